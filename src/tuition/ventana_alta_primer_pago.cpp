#include "tuition/ventana_alta_primer_pago.h"

#include "cashier/envio.h"
#include "cashier/reglas_antes_de_repetir.h"
#include "cashier/repeticion.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "students/alumno.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"

#include <QLabel>

namespace kelba::tuition {

using students::DatosAlumnoNuevo;

students::ResultadoAlta GuardarAlumnoConPrimerPago(QWidget* ventana, const DatosAlumnoNuevo& d) {
    // A yes to a repeat's question holds through the first payment's dialog, and no longer.
    const cashier::PulsacionDeCobro pulsacion;
    students::ResultadoAlta resultado;
    bool sinEnlace = false;  // the save ended in doubt with its link to the server gone
    // What the one call that runs the save left: false when nothing was
    // recorded (said once, in its words).
    const auto tomar = [&](const cashier::Desenlace<AltaGrabada>& g) {
        sinEnlace = g.fin == cashier::Fin::EnDuda && !cnConexion.isOpen();
        if (g.yaGrabada()) {
            // Found recorded by an earlier save of the same student: said,
            // its receipts printed; the record goes on as after it.
            resultado.yaGrabada = true;
            if (g.valor) resultado.credencial = g.valor->credencial;
            return true;
        }
        if (!g.grabada()) {
            cashier::MostrarDesenlace(g, ui::Icon::Critical, QStringLiteral("Error"));
            return false;
        }
        resultado.credencial = g.valor->credencial;
        return true;
    };
    Sesion& s = sesion();
    AltaConPrimerPago alta(s.intPlantel, s.datFechaActual);
    // Each step's refusal said as it is: false, nothing more is done.
    const auto paso = [](const std::function<void()>& hacer) {
        try {
            hacer();
            return true;
        } catch (const AltaRechazada& e) {
            ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        } catch (const std::exception& e) {
            MostrarError(e);
        }
        return false;
    };
    // What was typed is refused first, before anything is settled or asked.
    if (!paso([&] { alta.revisar(d); })) return resultado;
    // Then what a lost answer left on this station is settled, before the
    // window's question of the names on the books, the look-ups, the campus
    // lock and the cash (this student's enrolment found recorded: the record
    // goes on as after it, nothing asked). An enrolment of his said recorded
    // is asked about after the rules read under the lock, before the cash.
    const cashier::Obra obra{
        .tipo = kObraAltaAlumno, .sujeto = SujetoAlumnoNuevo(d), .trabajoTexto = alta.trabajoTexto(), .ventana = d.ventana};
    if (const std::optional<cashier::Desenlace<AltaGrabada>> saldada =
            cashier::SaldarAntesDeLasReglas<AltaGrabada>(cnConexion, estacionActual(), obra)) {
        tomar(*saldada);
        return resultado;
    }
    if (d.preguntarNombre && !d.preguntarNombre()) return resultado;
    if (!paso([&] { alta.consultar(d); })) return resultado;
    if (!alta.tomarCandado()) return resultado;

    // The work under the lock; whatever happens there, the lock is set free
    // again (with the save's commit when it records).
    const auto conCandado = [&]() {
        if (!paso([&] { alta.leerBajoCandado(); })) return;
        if (const std::optional<cashier::Desenlace<AltaGrabada>> saldada =
                cashier::SaldarAntesDelDialogo<AltaGrabada>(cnConexion, estacionActual(), obra)) {
            tomar(*saldada);
            return;
        }
        ui::MsgBox(kVerificaImpresora, ui::Buttons::Ok, ui::Icon::None, ui::kProgramTitle);
        s.intPlantelAlumno = s.intPlantel;

        // Nothing to pay: the student is recorded with his obligation settled.
        if (alta.adeudo() <= Money()) {
            tomar(alta.grabarSinPago());
            return;
        }

        const AlumnoNuevo& a = alta.alumno();
        frmEfectivoInscrip dlg(ventana);
        dlg.lblAlumno->setText(students::NombreCompleto(d.paterno, d.materno, d.nombre, students::OrdenNombre::NombreApellidos));
        dlg.MostrarImportes(a.importes.inscripcion, a.importes.colegiatura, a.importes.registro);
        dlg.lblCredencial->setText(alta.prevista());
        dlg.ParametrosPrimerPago(0, d.fechaAlta.year(), alta.semana(), false, !d.altaEscuela, 0);
        bool fallo = false;
        dlg.setGrabador([&](const PagoAceptado& p) {
            AltaConPrimerPago::RecibosAlta recibos;
            const cashier::Desenlace<AltaGrabada> g = alta.grabar(dlg.Movimiento(p), p, recibos);
            if (!tomar(g)) {
                fallo = true;
                return false;
            }
            if (!g.grabada()) return true;  // found recorded: its receipts went with the word
            if (!alta.conRazon())
                cashier::AvisarNoSeImprimio(QStringLiteral("Se grabó el alumno %1 con su pago").arg(*resultado.credencial),
                                            QStringLiteral("el recibo"), cashier::kSinRazonRecibo);
            else
                EnviarRecibos(recibos.dibujados(), recibos.folios, *resultado.credencial);
            return true;
        });
        ui::ShowModal(&dlg);
        if (!resultado.grabado() && !fallo)
            ui::MsgBox(kAlumnoNoGuardado, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
    };
    Proteger(conCandado);
    // The doubt was said once: nothing more is said now of a server out of reach.
    if (sinEnlace) {
        alta.dejarCandado();
        resultado.candadoSinLiberar = true;
    } else {
        resultado.candadoSinLiberar = !alta.liberar();
    }
    return resultado;
}

void RegistrarAltaConPrimerPago() { students::setGuardarAlumnoNuevo(&GuardarAlumnoConPrimerPago); }

}  // namespace kelba::tuition
