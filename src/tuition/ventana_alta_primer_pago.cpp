#include "tuition/ventana_alta_primer_pago.h"

#include "cashier/efectivo.h"
#include "cashier/recibo35.h"
#include "core/formato.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/clave.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"

#include <QLabel>
#include <memory>
#include <vector>

namespace kelba::tuition {

using students::DatosAlumnoNuevo;

students::ResultadoAlta GuardarAlumnoConPrimerPago(QWidget* ventana, const DatosAlumnoNuevo& d) {
    students::ResultadoAlta resultado;
    Sesion& s = sesion();
    QString motivo;
    // What the columns cannot hold is said before the lock and the payment.
    if (const auto defecto = students::DefectoDatosAlumno(d)) {
        ui::MsgBox(*defecto, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        return resultado;
    }
    const std::optional<ImportesAlta> importes = ImportesDeAlta(d, &motivo);
    if (!importes) {
        ui::MsgBox(motivo, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        return resultado;
    }
    AlumnoNuevo a;
    a.datos = d;
    a.importes = *importes;
    a.plantel = s.intPlantel;
    a.hoy = s.datFechaActual;
    std::optional<LineasRazon> razon;
    Money iva;
    // Every look-up before the lock: the catalogue ids, today's folio types,
    // the campus's receipt lines and the tax rate, in one flight.
    try {
        AbrirConexion();
        const auto leidos = cnConexion.batch({students::SentenciaBusquedasCatalogo(d, QString(), a.plantel),
                                              SentenciaTiposFolio(), sentenciaRazon(a.plantel), SentenciaIva()});
        a.ids = students::IdsDeCatalogo(leidos[0].rows, d);
        AplicarTiposFolio(leidos[1].rows);
        razon = razonDe(leidos[2].rows);
        iva = IvaDe(leidos[3].rows);
    } catch (const students::ErrorActualizacion& e) {
        ui::MsgBox(e.detalle() + QStringLiteral("\n") + kAlumnoNoGuardado, ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Aviso"));
        return resultado;
    } catch (const std::exception& e) {
        MostrarError(e);
        return resultado;
    }

    // The wait for the lock is the workstation's wait for any lock.
    if (!TomarCandado(cnConexion.settings().lockWaitMs)) return resultado;
    // The work under the lock; whatever happens there, the lock taken here is
    // set free again.
    const auto conCandado = [&]() {
        int semana = 0;
        QString prevista;
        try {
            const ConsultaSql ultima = ConsultaUltimaCredencial(PrefijoCredencial(d.fechaAlta, a.plantel));
            const auto leidos = cnConexion.batch(
                {SentenciaSemanaInicio(cnConexion, d.fechaAlta, a.ids.tipoCarrera), {ultima.sql, ultima.valores}});
            if (leidos[0].rows.empty()) {
                ui::MsgBox(QStringLiteral("La fecha de inicio de clases %1 no está en el calendario %2 de %3.\n%4")
                               .arg(d.fechaAlta.toString(QStringLiteral("dd/MM/yyyy")),
                                    a.ids.tipoCarrera == 2 ? QStringLiteral("mensual") : QStringLiteral("semanal"))
                               .arg(d.fechaAlta.year())
                               .arg(kAlumnoNoGuardado),
                           ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
                return;
            }
            semana = static_cast<int>(leidos[0].rows.value(0, 0).toLongLong());
            prevista = CredencialSiguiente(PrefijoCredencial(d.fechaAlta, a.plantel), leidos[1].rows);
        } catch (const ErrorCredencial& e) {
            ui::MsgBox(e.texto() + QStringLiteral("\n") + kAlumnoNoGuardado, ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Aviso"));
            return;
        } catch (const std::exception& e) {
            MostrarError(e);
            return;
        }

        ui::MsgBox(kVerificaImpresora, ui::Buttons::Ok, ui::Icon::None, ui::kProgramTitle);
        s.intPlantelAlumno = s.intPlantel;

        // Nothing to pay: the student is recorded with his obligation settled.
        const SaldoPrimerPago saldo{importes->registro, importes->inscripcion, importes->colegiatura, Money()};
        if (saldo.adeudo() <= Money()) {
            try {
                resultado.credencial = GrabarAlumnoNuevo(cnConexion, a, std::nullopt).credencial;
            } catch (const std::exception& e) {
                MostrarError(e);
                ui::MsgBox(kErrorAlGrabarPago, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
            }
            return;
        }

        frmEfectivoInscrip dlg(ventana);
        dlg.lblAlumno->setText(d.nombre + QStringLiteral(" ") + d.paterno + QStringLiteral(" ") + d.materno);
        dlg.MostrarImportes(importes->inscripcion, importes->colegiatura, importes->registro);
        dlg.lblCredencial->setText(prevista);
        dlg.ParametrosPrimerPago(0, d.fechaAlta.year(), semana, false, !d.altaEscuela, 0);
        bool fallo = false;
        dlg.setGrabador([&](const PagoAceptado& p) {
            // The credential is the one the save takes, not the one foreseen.
            const MovimientoPrimerPago m = dlg.Movimiento(p);
            std::vector<std::unique_ptr<print::Printer>> impresoras;
            try {
                const AltaGrabada g =
                    GrabarAlumnoNuevo(cnConexion, a, m, [&](const QString& cred, const FoliosPrimerPago& f) {
                        if (!razon) return;
                        PagoAceptado conClave = p;
                        conClave.credencial = cred;
                        for (const ReciboPrimerPago& r : RecibosDePago(conClave, f)) {
                            impresoras.push_back(std::make_unique<print::Printer>());
                            dibujarReciboPrimerPago(*impresoras.back(), *razon, iva, r);
                        }
                    });
                resultado.credencial = g.credencial;
            } catch (const std::exception& e) {
                fallo = true;
                MostrarError(e);
                ui::MsgBox(kErrorAlGrabarPago, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
                return false;
            }
            if (!razon)
                ui::MsgBox(QStringLiteral("Se grabó el alumno %1 con su pago, pero no se imprimió el recibo: el plantel no "
                                          "tiene sus datos de recibo (razon).")
                               .arg(*resultado.credencial),
                           ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Grabado"));
            else
                EnviarRecibos(impresoras);
            return true;
        });
        ui::ShowModal(&dlg);
        if (!resultado.credencial && !fallo)
            ui::MsgBox(kAlumnoNoGuardado, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
    };
    Proteger(conCandado);
    try {
        LiberarCandado();
    } catch (const std::exception&) {
        resultado.candadoSinLiberar = true;
    }
    return resultado;
}

void RegistrarAltaConPrimerPago() { students::setGuardarAlumnoNuevo(&GuardarAlumnoConPrimerPago); }

}  // namespace kelba::tuition
