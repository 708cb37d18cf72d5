#pragma once
// The presentados report windows: "Reporte de Presentados" (computing and
// English) and frmRptBezaPresen, prepared with the beauty or the fourth
// programme's code and title. A start is chosen by name (or typed); the
// report groups its presentados by date or schedule, or counts them on every
// active campus through the workstation's scratch table.
#include "groups/reportes_presentados.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelba::groups {

class VentanaReportePresentados : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QComboBox* cboinicio;
    QGroupBox* Frame1;
    QRadioButton* Option4;  // "Fecha Coleg Esp." (computing and English only)
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QPushButton* Command1;

    void Form_Load();
    void Command1_Click();
    // The option selected.
    OpcionReporte opcion() const;

protected:
    VentanaReportePresentados(const QString& nombre, const QString& titulo, bool conColegEsp, QWidget* parent);
    // The programme reported and the viewer's caption; nullopt: not prepared.
    virtual std::optional<Programa> programaReporte() const = 0;
    virtual QString tituloVisor() const = 0;
};

class frmrptpresen : public VentanaReportePresentados {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptpresen");
    explicit frmrptpresen(QWidget* parent = nullptr);

protected:
    std::optional<Programa> programaReporte() const override { return Programa::ComputacionIngles; }
    QString tituloVisor() const override { return QStringLiteral("REPORTE DE INICIOS"); }
};

class frmRptBezaPresen : public VentanaReportePresentados {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmRptBezaPresen");
    explicit frmRptBezaPresen(QWidget* parent = nullptr);
    // The programme code ("Beza" or "Chef") and the title, which becomes the
    // window's and the viewer's caption.
    void Parametros(const QString& strNombRpt, const QString& strTitRpt);

protected:
    std::optional<Programa> programaReporte() const override;
    QString tituloVisor() const override { return titulo_; }

private:
    QString codigo_;
    QString titulo_;
};

}  // namespace kelba::groups
