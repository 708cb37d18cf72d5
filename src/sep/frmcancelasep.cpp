/*
 * The two cancellation windows differ only in what they hand VentanaCancelacionArancel: table,
 * object name, title and the show button's name.
 */
#include "sep/frmcancelasep.h"

namespace kelba::sep {

frmcancelasep::frmcancelasep(QWidget* parent)
    : VentanaCancelacionArancel(parent, TablaArancel::Pagos, kNombreVentana,
                                QStringLiteral("Cancelación de Pagos de Arancel"), "Command1"),
      Command1(mostrar_) {}

frmcanceljustsep::frmcanceljustsep(QWidget* parent)
    : VentanaCancelacionArancel(parent, TablaArancel::Justificaciones, kNombreVentana,
                                QStringLiteral("Cancelación de Justificaciones de Arancel de la S.E.P."), "btnmostrar"),
      btnmostrar(mostrar_) {}

}  // namespace kelba::sep
