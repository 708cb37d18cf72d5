// The record's "Datos Académicos": the keys and focus events of the academic
// tab that do more than the Enter chain (ficha_controlador.cpp runs the
// others): a programme not taken, the school's own enrolment filling in the
// advisers, the dates and the money boxes, and the tax tab opened at the end.
#include "students/ficha_controlador.h"

namespace kelba::students {

// ---------------------------------------------------------------- the academic tab's keys

void FichaControlador::cbimodulo_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || p.cbimodulo.isEmpty()) return;
    if (SinAsignar(p.cbimodulo)) {
        p.cbihorario = kNoAsignado;
        p.cbiprofesor = kNoAsignado;
    }
    seguirCadena(QStringLiteral("cbimodulo"), p.cbimodulo);
    encender(QStringLiteral("cbimodulo"), false);
}

void FichaControlador::cbinivelingles_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || p.cbinivelingles.isEmpty()) return;
    if (SinAsignar(p.cbinivelingles)) {
        p.cbihorarioi = kNoAsignado;
        p.cbiprofesori = kNoAsignado;
    }
    seguirCadena(QStringLiteral("cbinivelingles"), p.cbinivelingles);
}

void FichaControlador::cbirp3_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    // The cover of the date the chain goes on to steps aside first.
    const std::optional<QString> siguiente =
        SiguienteEnCadena(QStringLiteral("cbirp3"), ValoresCadena{p.cbirp3, p.cbimodulo, intModo});
    if (!siguiente) return;
    if (*siguiente == QLatin1String("fechalta")) p.cbifechalta = false;
    else p.cbifechinscripcion = false;
    irA(*siguiente);
    encender(QStringLiteral("cbirp"), false);
    encender(QStringLiteral("cbirp2"), false);
}

void FichaControlador::txticoleg_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || PesosDeCaja(p.txticoleg).isEmpty()) return;
    encender(QStringLiteral("txtInscripcion"), true);
    encender(QStringLiteral("txtRegistro"), false);
    seguirCadena(QStringLiteral("txticoleg"), PesosDeCaja(p.txticoleg));
}

void FichaControlador::txtInscripcion_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    p.pestanaHabilitada[2] = true;
    // The tax tab is shown without the click's focus: the chain hands it on.
    elegirPestana(2, false);
    seguirCadena(QStringLiteral("txtInscripcion"), p.txtInscripcion);
    tras(EventoFicha::FinDeCadena);
}

// ---------------------------------------------------------------- its focus and clicks

void FichaControlador::fechalta_LostFocus() {
    p.cbifechinscripcion = false;
    irA(QStringLiteral("fechinscripcion"));
}

void FichaControlador::fechinscripcion_LostFocus() {
    encender(QStringLiteral("txticoleg"), true);
    pintarBlanco(QStringLiteral("txticoleg"));
}

// With "Alta Tipo Escuela" ticked, each adviser box passes itself on: the
// focus coming to it is Enter in it.
void FichaControlador::enterSiEscuela(void (FichaControlador::*tecla)(int&)) {
    if (!p.chkTipoEsc) return;
    int k = 13;
    (this->*tecla)(k);
}

void FichaControlador::cbirp_GotFocus() { enterSiEscuela(&FichaControlador::cbirp_KeyPress); }
void FichaControlador::cbirp2_GotFocus() { enterSiEscuela(&FichaControlador::cbirp2_KeyPress); }
void FichaControlador::cbirp3_GotFocus() { enterSiEscuela(&FichaControlador::cbirp3_KeyPress); }

void FichaControlador::chkTipoEsc_Click() {
    if (!p.chkTipoEsc) return;
    p.cbirp = p.cbirp2 = p.cbirp3 = kEscuela;
}

}  // namespace kelba::students
