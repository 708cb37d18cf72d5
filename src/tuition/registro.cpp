#include "tuition/registro.h"

#include "tuition/justificacion.h"
#include "tuition/cobro_repetido.h"
#include "tuition/cobros.h"
#include "tuition/primer_pago.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/demo_cobros.h"
#include "tuition/ventana_alta_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/procedimientos_cobros.h"
#include "tuition/ventanas_colegiatura.h"

namespace kelba::tuition {

void Registrar() {
    // The kinds of money work its saves keep in the station's journal.
    cashier::RegistrarTiposObra({kObraJustificacion, kObraAltaAlumno, kObraPrimerPago, kObraCobroRepetido, kObraCobroColegiatura, kObraCierreAbonos});
    // Server procedures the windows run by name.
    registrarProcedimientosCobros();
    // Windows the consoles open by name.
    RegistrarVentanasColegiatura();
    // Hooks: the record window's save of a new student records his first
    // payment with him;
    RegistrarAltaConPrimerPago();
    // the tuition cashier's first payments and instalments go through the
    // cash dialog.
    RegistrarDialogosEfectivo();
}

void RegistrarDemo() {
    server::registrarParteDemo(QStringLiteral("tuition"), &CargarDemoCobros, QStringLiteral("los pagos de los alumnos"));
}

}  // namespace kelba::tuition
