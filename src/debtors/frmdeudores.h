#pragma once
// The debtor lists of one group: frmdeudorescomp (computing) and
// frmdeudoresing (English). "&Vista Previa" works out every student's weeks
// owed, writes them into the scratch table deuda_t and shows "deudores.rpt".
#include "debtors/deudores.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTabWidget;

namespace kelba::debtors {

class VentanaDeudoresGrupo : public QDialog {
    Q_OBJECT
public:
    VentanaDeudoresGrupo(ProgramaDeudores programa, const QString& nombre, QWidget* parent);

    QComboBox* profesores;  // profesoresi in the English window
    QComboBox* horarios;    // horariosi
    QPushButton* btnvp;
    QTabWidget* SSActiveTabs1;

    void Form_Load();
    void profesores_Click();
    void btnvp_Click();

    // W and Y as the window keeps them from its opening.
    int semanaActual() const { return W_; }
    int anioActual() const { return Y_; }

private:
    ProgramaDeudores programa_;
    int W_ = 0;
    int Y_ = 0;
};

class frmdeudorescomp : public VentanaDeudoresGrupo {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmdeudorescomp");
    explicit frmdeudorescomp(QWidget* parent = nullptr);
};

class frmdeudoresing : public VentanaDeudoresGrupo {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmdeudoresing");
    explicit frmdeudoresing(QWidget* parent = nullptr);
};

// The caption of the lists' tab: "lunes, 04 marzo 2013 (Sem. 10)".
QString CaptionDeudores(const QDate& fecha, int semana);

}  // namespace kelba::debtors
