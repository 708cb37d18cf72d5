#include "tuition/alta_primer_pago.h"

#include "cashier/recibo35.h"
#include "core/formato.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/clave.h"
#include "tuition/frmEfectivoInscrip.h"

#include <QLabel>
#include <memory>
#include <vector>

namespace kelba::tuition {

using students::DatosAlumnoNuevo;

namespace {
const QString kSqlAlumno = QStringLiteral(
    "INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat, bddomi, bdtuto, bdtele, bdtelC, bdsexo, bdfnac, bdciudtxt, "
    "bdesta, bdedo, bdestu, bdcurp, bdcpos, email, redsocial) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kSqlAcademia = QStringLiteral(
    "INSERT INTO academia (bdcred, bdmodu, bdhcom, bdcarr, bdCarrBeza, bdCarrChef, bdpcom, bdnivi, bdhing, bdping, "
    "bdases, bdfalt, bdfins, bdfsis, bdcole, bdcolevac, bdhvac, bdscom, bdsing, bdHBeza, bdProfBeza, bdModBeza, "
    "bdStatBeza, bdHChef, bdProfChef, bdModChef, bdStatChef, bdgere, coordinador, bdplan, bdInscrip, bdRegistro) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kSqlPrimerPago =
    QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, ?, ?, ?)");
// A new student's groups start with the status "ALTA".
constexpr int kEstatusAlta = 2;

QVariant fecha(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }
QVariant nulo() { return QVariant(QMetaType::fromType<qlonglong>()); }

QList<db::Statement> filasAlumno(const AlumnoNuevo& a, const QString& cred, bool pagado) {
    const DatosAlumnoNuevo& d = a.datos;
    const QHash<QString, QVariant>& id = a.ids.id;
    const auto v = [&id](const char* k) { return id.value(QLatin1String(k)); };
    const QString sexo = d.mujer ? QStringLiteral("M") : d.hombre ? QStringLiteral("H") : QString();
    const QString colegiatura = Money::pesos(a.importes.colegiatura).decimal();
    QList<db::Statement> l;
    l << db::Statement{kSqlAlumno,
                       {cred, d.nombre.trimmed(), d.paterno.trimmed(), d.materno.trimmed(), d.domicilio.trimmed(),
                        d.tutor.trimmed(), d.telefono.trimmed(), d.celular.trimmed(), sexo, fecha(d.fechaNacimiento),
                        d.ciudad.trimmed(), v("estadoNac").toString().trimmed(), v("estadoDom"), v("estudios"),
                        d.curp.trimmed(), d.codigoPostal.trimmed(), d.email.trimmed(), d.redsocial.trimmed()}};
    l << db::Statement{kSqlAcademia,
                       {cred,
                        v("modCom"),
                        v("horCom"),
                        a.ids.carrera,
                        a.ids.tipoCarrera == 1 ? QVariant(a.ids.carrera) : nulo(),
                        a.ids.tipoCarrera == 2 ? QVariant(a.ids.carrera) : nulo(),
                        v("profCom"),
                        v("nivIng"),
                        v("horIng"),
                        v("profIng"),
                        d.asesor.trimmed(),
                        fecha(d.fechaAlta),
                        fecha(d.fechaInscripcion),
                        fecha(a.hoy),
                        colegiatura,
                        colegiatura,
                        CodigoHorarioVacaciones(d.horarioComputacion, d.horarioIngles),
                        kEstatusAlta,
                        kEstatusAlta,
                        v("horBeza"),
                        v("profBeza"),
                        v("modBeza"),
                        kEstatusAlta,
                        v("horChef"),
                        v("profChef"),
                        v("modChef"),
                        kEstatusAlta,
                        d.gerente.trimmed(),
                        d.coordinador.trimmed(),
                        a.plantel,
                        Money::pesos(a.importes.inscripcion).decimal(),
                        Money::pesos(a.importes.registro).decimal()}};
    // The obligation is tuition and inscription; the "Reporte" amount is paid
    // with the first payment but owed apart.
    l << db::Statement{kSqlPrimerPago,
                       {cred, a.plantel, Money::pesos(a.importes.colegiatura + a.importes.inscripcion).decimal(),
                        pagado ? 1 : 0}};
    return l;
}

// The credential after the highest one of the prefix (the rows of ConsultaUltimaCredencial).
QString credencialSiguiente(const QString& prefijo, const db::Recordset& masAlta) {
    const std::optional<QString> alta =
        masAlta.empty() ? std::nullopt : std::optional<QString>(masAlta.value(0, 0).toString());
    return prefijo + SiguienteSecuencia(UltimaSecuencia(alta));
}

std::optional<qint64> pesosEnteros(const QString& texto) {
    if (texto.trimmed().isEmpty()) return 0;
    const std::optional<Money> m = Money::parse(texto);
    if (!m || m->centavos() < 0) return std::nullopt;
    return m->pesosRedondeados();
}
}  // namespace

db::Statement SentenciaSemanaInicio(db::Connection& c, const QDate& fechalta, qint64 tipoCarrera) {
    const int anio = fechalta.isValid() ? fechalta.year() : 0;
    const QString tabla = tipoCarrera == 2 ? server::monthlyCalendarTable(anio) : server::calendarTable(anio);
    if (tabla.isEmpty())
        throw std::runtime_error("Falta una fecha de inicio de clases válida para buscar la semana.");
    return {QStringLiteral("SELECT bdsema FROM %1 WHERE %2 <= %4 AND %3 >= %4 ORDER BY bdfini LIMIT 1")
                .arg(tabla, c.typed(QStringLiteral("bdfini"), db::SqlType::Date),
                     c.typed(QStringLiteral("bdffin"), db::SqlType::Date), c.param(db::SqlType::Date)),
            {fechalta, fechalta}};
}

std::optional<ImportesAlta> ImportesDeAlta(const DatosAlumnoNuevo& d, QString* motivo) {
    ImportesAlta r;
    const struct {
        const QString* texto;
        qint64* destino;
        const char* que;
    } cajas[] = {{&d.colegiatura, &r.colegiatura, "La colegiatura"},
                 {&d.inscripcion, &r.inscripcion, "La inscripción"},
                 {&d.registro, &r.registro, "El importe de Reporte"}};
    for (const auto& c : cajas) {
        const std::optional<qint64> p = pesosEnteros(*c.texto);
        if (!p) {
            if (motivo) *motivo = QStringLiteral("%1 \"%2\" no es un importe.").arg(QString::fromUtf8(c.que), *c.texto);
            return std::nullopt;
        }
        *c.destino = *p;
    }
    return r;
}

AltaGrabada GrabarAlumnoNuevo(db::Connection& c, const AlumnoNuevo& a, std::optional<MovimientoPrimerPago> pago,
                              const std::function<void(const QString&, const FoliosPrimerPago&)>& dibujar) {
    const QString prefijo = PrefijoCredencial(a.datos.fechaAlta, a.plantel);
    const ConsultaSql ultima = ConsultaUltimaCredencial(prefijo);
    db::Transaction tx(c);
    // The credential and the folios in one flight: the campus lock keeps other
    // enrolments of the campus out, the key of alumnos backs it up.
    QList<db::Statement> lecturas{{ultima.sql, ultima.valores}};
    if (pago) lecturas << SentenciasFoliosPrimerPago(c, *pago);
    const QList<db::StatementResult> r = c.batch(lecturas);
    AltaGrabada g;
    g.credencial = credencialSiguiente(prefijo, r.value(0).rows);
    if (pago) {
        pago->credencial = g.credencial;
        g.folios = FoliosDe(*pago, r, 1);
    }
    if (dibujar) dibujar(g.credencial, g.folios);
    const qint64 debe = a.importes.colegiatura + a.importes.inscripcion + a.importes.registro;
    const qint64 paga = pago ? pago->filas.importeReporte + pago->filas.importePrincipal : 0;
    QList<db::Statement> escribir = filasAlumno(a, g.credencial, debe - paga <= 0);
    if (pago) escribir << SentenciasCobrosPrimerPago(*pago, g.folios);
    tx.commitWith(escribir);
    return g;
}

students::ResultadoAlta GuardarAlumnoConPrimerPago(QWidget* ventana, const DatosAlumnoNuevo& d) {
    students::ResultadoAlta resultado;
    Sesion& s = sesion();
    QString motivo;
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
            prevista = credencialSiguiente(PrefijoCredencial(d.fechaAlta, a.plantel), leidos[1].rows);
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
        const SaldoPrimerPago saldo{importes->registro, importes->inscripcion, importes->colegiatura, 0};
        if (saldo.adeudo() <= 0) {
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
        dlg.lblIncrip->setText(formatoImporte(Money::pesos(importes->inscripcion), QStringLiteral("0,0.00")));
        dlg.lblRegistro->setText(formatoImporte(Money::pesos(importes->registro), QStringLiteral("0,0.00")));
        dlg.lblColeg->setText(formatoImporte(Money::pesos(importes->colegiatura), QStringLiteral("0,00.00")));
        dlg.lblCredencial->setText(prevista);
        dlg.ParametrosPrimerPago(QString(), QString::number(d.fechaAlta.year()), QString::number(semana), false,
                                 !d.altaEscuela, 0);
        bool fallo = false;
        dlg.setGrabador([&](const PagoAceptado& p) {
            MovimientoPrimerPago m;
            m.plantel = s.intPlantelAlumno;
            m.fecha = s.datFechaActual;
            m.hora = s.datHoraActual;
            m.usuario = s.lngUsuario;
            m.tipoFolio = p.tipoFolio;
            m.turno = p.turno;
            m.anioVig = d.fechaAlta.year();
            m.semanaCob = semana;
            m.folioIns = !d.altaEscuela;
            m.filas = p.filas;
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
