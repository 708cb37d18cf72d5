#include "tuition/ventana_alta_primer_pago.h"

#include "cashier/efectivo.h"
#include "cashier/envio.h"
#include "cashier/totales_recibo.h"
#include "cashier/recibo35.h"
#include "core/formato.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/alumno.h"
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
    TasaIva iva;
    // The look-ups, the campus lock's first attempt and, held by it, the week
    // of the start of classes in both calendars and the highest credential of
    // the prefix, in one flight. A lock found busy is waited for, and a step
    // that cannot be put in that flight (a date or campus the credential
    // refuses, a calendar missing) is taken alone, as the rules say.
    std::optional<QList<db::StatementResult>> leidosBajoCandado;
    bool tomado = false;
    try {
        AbrirConexion();
        const QList<db::Statement> busquedas{students::SentenciaBusquedasCatalogo(d, QString(), a.plantel),
                                             SentenciaTiposFolio(), sentenciaRazon(a.plantel),
                                             cashier::sentenciaTasaIva()};
        QList<db::Statement> bajoCandado;
        try {
            const ConsultaSql ultima = ConsultaUltimaCredencial(PrefijoCredencial(d.fechaAlta, a.plantel));
            bajoCandado = {SentenciaIntentoCandado(), SentenciaSemanaInicio(cnConexion, d.fechaAlta, 1),
                           SentenciaSemanaInicio(cnConexion, d.fechaAlta, 2), {ultima.sql, ultima.valores}};
        } catch (const std::exception&) {
            bajoCandado.clear();
        }
        QList<db::StatementResult> leidos;
        try {
            leidos = cnConexion.batch(busquedas + bajoCandado);
        } catch (const db::DbError& e) {
            if (bajoCandado.isEmpty() || !cnConexion.isOpen()) throw;
            // Where a failed flight is not undone whole, the attempt stood
            // alone and may hold the lock.
            if (!cnConexion.undoesFailedFlight() && !e.lockWait()) {
                try {
                    LiberarCandado();
                } catch (const std::exception&) {
                }
            }
            bajoCandado.clear();
            leidos = cnConexion.batch(busquedas);
        }
        if (!bajoCandado.isEmpty()) {
            tomado = CandadoTomadoEnVuelo(leidos[4]);
            if (tomado) leidosBajoCandado = leidos.mid(5);
        }
        a.ids = students::IdsDeCatalogo(leidos[0].rows, d);
        AplicarTiposFolio(leidos[1].rows);
        razon = razonDe(leidos[2].rows);
        iva = cashier::tasaIvaDe(leidos[3].rows).value_or(TasaIva());
    } catch (const students::ErrorActualizacion& e) {
        // Nobody waits for the campus while the operator reads why.
        if (tomado) {
            try {
                LiberarCandado();
            } catch (const std::exception&) {
            }
        }
        ui::MsgBox(e.texto() + QStringLiteral("\n") + kAlumnoNoGuardado, ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Aviso"));
        return resultado;
    } catch (const std::exception& e) {
        if (tomado) {
            try {
                LiberarCandado();
            } catch (const std::exception&) {
            }
        }
        MostrarError(e);
        return resultado;
    }

    // The wait for the lock is the workstation's wait for any lock.
    if (!tomado && !TomarCandado(cnConexion.settings().lockWaitMs)) return resultado;
    bool liberado = false;
    // The work under the lock; whatever happens there, the lock taken here is
    // set free again (with the save's commit when it records).
    const auto conCandado = [&]() {
        int semana = 0;
        QString prevista;
        try {
            const QString prefijo = PrefijoCredencial(d.fechaAlta, a.plantel);
            QList<db::StatementResult> leidos;
            if (leidosBajoCandado) {
                // The week of the career's calendar: monthly for a monthly career.
                leidos = {leidosBajoCandado->at(a.ids.tipoCarrera == 2 ? 1 : 0), leidosBajoCandado->at(2)};
            } else {
                const ConsultaSql ultima = ConsultaUltimaCredencial(prefijo);
                leidos = cnConexion.batch(
                    {SentenciaSemanaInicio(cnConexion, d.fechaAlta, a.ids.tipoCarrera), {ultima.sql, ultima.valores}});
            }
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
            prevista = CredencialSiguiente(prefijo, leidos[1].rows);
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
                resultado.credencial =
                    GrabarAlumnoNuevo(cnConexion, a, std::nullopt, {}, {SentenciaLiberarCandado()}).credencial;
                CandadoLiberadoConCommit();
                liberado = true;
            } catch (const std::exception& e) {
                MostrarError(e);
                ui::MsgBox(kErrorAlGrabarPago, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
            }
            return;
        }

        frmEfectivoInscrip dlg(ventana);
        dlg.lblAlumno->setText(students::NombreCompleto(d.paterno, d.materno, d.nombre, students::OrdenNombre::NombreApellidos));
        dlg.MostrarImportes(importes->inscripcion, importes->colegiatura, importes->registro);
        dlg.lblCredencial->setText(prevista);
        dlg.ParametrosPrimerPago(0, d.fechaAlta.year(), semana, false, !d.altaEscuela, 0);
        bool fallo = false;
        dlg.setGrabador([&](const PagoAceptado& p) {
            // The credential is the one the save takes, not the one foreseen.
            const MovimientoPrimerPago m = dlg.Movimiento(p);
            std::vector<std::unique_ptr<print::Printer>> impresoras;
            QStringList folios;
            try {
                const AltaGrabada g =
                    GrabarAlumnoNuevo(cnConexion, a, m, [&](const QString& cred, const FoliosPrimerPago& f) {
                        // A save run again draws again: what a rolled-back run drew is thrown away.
                        impresoras.clear();
                        folios.clear();
                        if (!razon) return;
                        PagoAceptado conClave = p;
                        conClave.credencial = cred;
                        for (const ReciboPrimerPago& r : RecibosDePago(conClave, f)) {
                            impresoras.push_back(std::make_unique<print::Printer>());
                            folios << r.folio;
                            dibujarReciboPrimerPago(*impresoras.back(), *razon, iva, r);
                        }
                    }, {SentenciaLiberarCandado()});
                CandadoLiberadoConCommit();
                liberado = true;
                resultado.credencial = g.credencial;
            } catch (const std::exception& e) {
                fallo = true;
                MostrarError(e);
                ui::MsgBox(kErrorAlGrabarPago, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
                return false;
            }
            if (!razon)
                cashier::AvisarNoSeImprimio(QStringLiteral("Se grabó el alumno %1 con su pago").arg(*resultado.credencial),
                                            QStringLiteral("el recibo"), cashier::kSinRazonRecibo);
            else
                EnviarRecibos(impresoras, folios, *resultado.credencial);
            return true;
        });
        ui::ShowModal(&dlg);
        if (!resultado.credencial && !fallo)
            ui::MsgBox(kAlumnoNoGuardado, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
    };
    Proteger(conCandado);
    if (liberado) return resultado;
    try {
        LiberarCandado();
    } catch (const std::exception&) {
        resultado.candadoSinLiberar = true;
    }
    return resultado;
}

void RegistrarAltaConPrimerPago() { students::setGuardarAlumnoNuevo(&GuardarAlumnoConPrimerPago); }

}  // namespace kelba::tuition
