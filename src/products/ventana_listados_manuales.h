#pragma once
// The manual listings of the operator's campus: receipts and units handed
// out or sold between two dates (twin windows), and the report of the
// manuals delivered to one student.
#include "products/manuales.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kelba::products {

class VentanaListadoManuales : public QDialog {
public:
    QDateEdit* DTPicker1;
    QDateEdit* DTPicker2;
    QTreeWidget* ListView1;

    void busca();

protected:
    VentanaListadoManuales(const QString& nombre, const QString& titulo, const QStringList& columnas,
                           const QList<int>& anchos, QWidget* parent);
    // The rows of the range, one text per column.
    virtual QList<QStringList> filas(int plantel, const QDate& desde, const QDate& hasta) = 0;
    void cargar();
    QList<int> centradas_;
};

class frmrptingresos : public VentanaListadoManuales {
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptingresos");
    explicit frmrptingresos(QWidget* parent = nullptr);

protected:
    QList<QStringList> filas(int plantel, const QDate& desde, const QDate& hasta) override;
};

class frmrptegresosman : public VentanaListadoManuales {
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptegresosman");
    explicit frmrptegresosman(QWidget* parent = nullptr);

protected:
    QList<QStringList> filas(int plantel, const QDate& desde, const QDate& hasta) override;
};

class frmrptmanporalumno : public QDialog {
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptmanporalumno");
    explicit frmrptmanporalumno(QWidget* parent = nullptr);

    QLineEdit* txtcred;
    QPushButton* Command1;

    void VerReporte();
};

}  // namespace kelba::products
