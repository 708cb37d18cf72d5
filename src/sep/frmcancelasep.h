#pragma once
// "Cancelación de Pagos de Arancel" (`frmcancelasep`, rows of `sep`) and
// "Cancelación de Justificaciones de Arancel de la S.E.P."
// (`frmcanceljustsep`, rows of `justificasep`): one design
// (ventana_cancelacion_sep.h), each with its table and show button.
#include "sep/ventana_cancelacion_sep.h"

namespace kelba::sep {

class frmcancelasep : public VentanaCancelacionArancel {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmcancelasep");
    explicit frmcancelasep(QWidget* parent = nullptr);
    QPushButton* Command1;
    void Command1_Click() { busca(); }
};

class frmcanceljustsep : public VentanaCancelacionArancel {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmcanceljustsep");
    explicit frmcanceljustsep(QWidget* parent = nullptr);
    QPushButton* btnmostrar;
    void btnmostrar_Click() { busca(); }
};

}  // namespace kelba::sep
