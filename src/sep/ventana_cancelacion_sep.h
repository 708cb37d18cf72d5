#pragma once
// The one design of the two SEP cancellation windows: a date range, the rows
// of the operator's campus in it, F10 cancels the selected line's own row.
// `frmcancelasep` and `frmcanceljustsep` (frmcancelasep.h) differ in their
// table, caption and show button only.
#include "sep/cancelacion_sep.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace kelba::sep {

class VentanaCancelacionArancel : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QLabel* Label2;
    QDateEdit* DTPicker1;  // Desde
    QDateEdit* DTPicker2;  // Hasta
    QTreeWidget* ListView1;
    QStatusBar* StatusBar1;

    void Form_Load();
    void busca();
    void ListView1_KeyUp(int KeyCode, int Shift = 0);

    TablaArancel tabla() const { return tabla_; }
    // The lines shown, in list order.
    const QList<LineaCancelacion>& lineas() const { return lineas_; }

protected:
    VentanaCancelacionArancel(QWidget* parent, TablaArancel tabla, const QString& nombre, const QString& titulo,
                              const char* boton);
    bool eventFilter(QObject* o, QEvent* e) override;
    QPushButton* mostrar_ = nullptr;

private:
    void Cancelar();

    TablaArancel tabla_;
    QList<LineaCancelacion> lineas_;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::sep
