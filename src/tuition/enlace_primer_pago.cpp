/*
 * Keeps the two registered dialog callbacks in function-local statics created on first use.
 * Registering replaces the stored function, and readers receive a reference to it, which is empty
 * until something registers.
 */
#include "tuition/enlace_primer_pago.h"

namespace kelba::tuition {

namespace {
DialogoPrimerPago& primerPago() {
    static DialogoPrimerPago d;
    return d;
}
DialogoAbono& abono() {
    static DialogoAbono d;
    return d;
}
}  // namespace

void registrarDialogoPrimerPago(DialogoPrimerPago d) { primerPago() = std::move(d); }
void registrarDialogoAbono(DialogoAbono d) { abono() = std::move(d); }
const DialogoPrimerPago& dialogoPrimerPago() { return primerPago(); }
const DialogoAbono& dialogoAbono() { return abono(); }

}  // namespace kelba::tuition
