// kelba: the desktop administration program.
#include "cardex/registro.h"
#include "cuts/presupuesto_belleza.h"
#include "cuts/ventanas_cortes.h"
#include "consoles/consolas.h"
#include "receipts/ventanas_recibos.h"
#include "grades/ventanas_calificaciones.h"
#include "lifecycle/mantenimiento.h"
#include "lifecycle/ventanas_ciclo.h"
#include "session/aplicacion.h"
#include "session/main_window.h"
#include "staff/ventanas_personal.h"
#include "studio/ventanas_estudio.h"
#include "students/ventanas_alumnos.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/procedimientos_cobros.h"
#include "tuition/ventanas_colegiatura.h"

int main(int argc, char** argv) {
    kelba::Aplicacion app(argc, argv);
    kelba::tuition::registrarProcedimientosCobros();
    kelba::cuts::registrarProcedimientosCortes();
    // The windows the consoles open by name, one registration per subsystem.
    kelba::RegistrarVentanasPersonal();
    kelba::RegistrarVentanasEstudio();
    kelba::RegistrarVentanasColegiatura();
    kelba::RegistrarVentanasConsolas();
    kelba::RegistrarVentanasCortes();
    kelba::RegistrarVentanasAlumnos();
    // The record window's save of a new student records his first payment with him.
    kelba::tuition::RegistrarAltaConPrimerPago();
    // The tuition cashier's first payments and instalments go through the cash dialog.
    kelba::tuition::RegistrarDialogosEfectivo();
    kelba::RegistrarVentanasRecibos();
    kelba::RegistrarVentanasCiclo();
    kelba::RegistrarVentanasCalificaciones();
    kelba::cardex::Registrar();
    // The weekly maintenance that the administrative console starts.
    kelba::lifecycle::InstalarMantenimientoSemanal();
    // A successful login opens the console of the workstation's setting.
    kelba::setConsolaInicial([]() -> QWidget* { return kelba::AbrirConsolaConfigurada(); });
    return app.correr();
}
