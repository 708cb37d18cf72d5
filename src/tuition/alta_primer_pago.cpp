#include "tuition/alta_primer_pago.h"

#include "cashier/datos_obra.h"
#include "cashier/efectivo.h"
#include "cashier/recibo35.h"
#include "cashier/totales_recibo.h"
#include "core/acentos.h"
#include "core/limites.h"
#include "core/formato.h"
#include "platform/print/print.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/alumno.h"
#include "students/clave.h"

#include <memory>
#include <vector>

namespace kelba::tuition {

using students::DatosAlumnoNuevo;

namespace {
const QString kSqlPrimerPago =
    QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, ?, ?, ?)");
// What the new student's save says it wrote when the answer to its commit
// was lost (the credential it gave him, his names, what he paid and under
// which folios), and what the record window goes on with once that is known
// recorded: the credential and the folios.
db::Commit<AltaGrabada> huellaAlta(const AlumnoNuevo& a, const AltaGrabada& g, const std::optional<MovimientoPrimerPago>& pago,
                                   QList<db::Statement> escribir) {
    // Named by the names typed: the credential, like a folio, is his only once recorded.
    QString que = QStringLiteral("el alta del alumno %1")
                      .arg(students::NombreCompleto(a.datos.paterno.trimmed(), a.datos.materno.trimmed(),
                                                    a.datos.nombre.trimmed(), students::OrdenNombre::NombreApellidos)
                               .simplified());
    QStringList folios;
    if (pago) {
        for (const std::optional<qint64>& f : {g.folios.f2, g.folios.f1})
            if (f) folios << QString::number(*f);
        que += QStringLiteral(" y su primer pago de %1").arg(pago->filas.total().textoMoneda());
    }
    db::Commit<AltaGrabada> k = db::Commit<AltaGrabada>::known(que, g, std::move(escribir), folios.join(QStringLiteral(" y ")));
    k.data = DatosAlta(g.credencial, a.plantel, pago ? ReciboCobrosPrimerPago(*pago, g.folios) : std::nullopt);
    return k;
}

QList<db::Statement> filasAlumno(const AlumnoNuevo& a, const QString& cred, bool pagado) {
    const DatosAlumnoNuevo& d = a.datos;
    // A new student's groups start with the status "ALTA".
    students::FilaAcademia academia = students::AcademiaDeCambios(d, a.ids, cred);
    for (students::Programa p : {students::Programa::Computacion, students::Programa::Ingles,
                                 students::Programa::Belleza, students::Programa::Cuarto})
        academia.grupo(p).estatus = students::estatus::Alta;
    academia.fechaAlta = d.fechaAlta;
    academia.fechaInscripcion = d.fechaInscripcion;
    academia.fechaSistema = a.hoy;
    academia.colegiatura = academia.colegiaturaVacaciones = a.importes.colegiatura;
    academia.plantel = a.plantel;
    academia.inscripcion = a.importes.inscripcion;
    academia.registro = a.importes.registro;
    QList<db::Statement> l{students::SentenciaInsertarAlumno(students::AlumnoDeCambios(d, a.ids, cred)),
                           students::SentenciaInsertarAcademia(academia)};
    // The tax data typed in his "R. F. C." tab go with him.
    if (const std::optional<db::Statement> rfc = students::SentenciaInsertarRfc(cred, d.rfc)) l << *rfc;
    // The obligation is tuition and inscription; the "Reporte" amount is paid
    // with the first payment but owed apart.
    l << db::Statement{kSqlPrimerPago,
                       {cred, a.plantel, (a.importes.colegiatura + a.importes.inscripcion).decimal(),
                        pagado ? 1 : 0}};
    return l;
}


// A new student's first payment: all of it due, nothing paid toward it yet.
SaldoPrimerPago saldoAlta(const AlumnoNuevo& a) {
    return SaldoPrimerPago::enPesos(a.importes.registro, a.importes.inscripcion, a.importes.colegiatura, Money());
}

// An amount box of the record window: an amount as written, empty is 0,
// rounded to whole pesos.
std::optional<Money> pesosEnterosAlta(const QString& texto) {
    const std::optional<Money> m = cashier::ImporteTecleado(texto, cashier::Captura::Importe, cashier::Vacio::Cero);
    if (!m) return std::nullopt;
    return m->redondeadoAPesos();
}
}  // namespace

cashier::Sujeto SujetoAlumnoNuevo(const DatosAlumnoNuevo& d) {
    const QString nombres =
        students::NombreCompleto(d.paterno.trimmed(), d.materno.trimmed(), d.nombre.trimmed(),
                                 students::OrdenNombre::NombreApellidos)
            .simplified();
    return {QStringLiteral("alumno nuevo ") + PlegarNombre(nombres), QStringLiteral("del alumno nuevo ") + nombres};
}

QJsonObject DatosAlta(const QString& credencial, int plantel, const std::optional<cashier::ReciboCobros>& recibo) {
    if (recibo) return cashier::DatosDeRecibo(*recibo);
    return {{QStringLiteral("plantel"), plantel}, {QStringLiteral("credencial"), credencial}};
}

std::optional<db::Statement> VigenteAlta(const db::Connection&, const QJsonObject& datos, const QString&) {
    std::optional<db::Statement> recibo;
    if (datos.contains(QStringLiteral("folio"))) {
        const std::optional<cashier::ReciboCobros> r = cashier::ReciboDeDatos(datos);
        if (!r) return std::nullopt;
        recibo = SentenciaReciboVigente(*r);
    }
    const std::optional<QString> credencial = cashier::datos::texto(datos, QStringLiteral("credencial"));
    if (!cashier::datos::numero(datos, QStringLiteral("plantel")) || !credencial) return std::nullopt;
    const db::Statement alumno = students::SentenciaExisteAlumno(*credencial);
    db::Statement s{QStringLiteral("SELECT 1 WHERE EXISTS (%1)").arg(alumno.sql), alumno.params};
    if (recibo) {
        s.sql += QStringLiteral(" AND EXISTS (%1)").arg(recibo->sql);
        s.params += recibo->params;
    }
    return s;
}

QString CredencialSiguiente(const QString& prefijo, const db::Recordset& masAlta) {
    const std::optional<QString> alta =
        masAlta.empty() ? std::nullopt : std::optional<QString>(masAlta.value(0, 0).toString());
    return prefijo + SiguienteSecuencia(UltimaSecuencia(alta));
}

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
        Money* destino;
        const char* que;
    } cajas[] = {{&d.colegiatura, &r.colegiatura, "La colegiatura"},
                 {&d.inscripcion, &r.inscripcion, "La inscripción"},
                 {&d.registro, &r.registro, "El importe de Reporte"}};
    for (const auto& c : cajas) {
        const std::optional<Money> p = pesosEnterosAlta(*c.texto);
        if (!p) {
            if (motivo) *motivo = QStringLiteral("%1 \"%2\" no es un importe.").arg(QString::fromUtf8(c.que), *c.texto);
            return std::nullopt;
        }
        *c.destino = *p;
    }
    return r;
}

db::Commit<AltaGrabada> GrabarAlumnoNuevo(db::SaveTx& t, const AlumnoNuevo& a, std::optional<MovimientoPrimerPago> pago,
                                          const std::function<void(const QString&, const FoliosPrimerPago&)>& alDibujar,
                                          const QList<db::Statement>& candado) {
    if (const auto defecto = students::DefectoDatosAlumno(a.datos)) throw ValorRechazado(*defecto);
    if (const auto defecto = students::DefectoPrimerosDatosFiscales(a.datos.rfc))
        throw AltaRechazada(*defecto + QStringLiteral("\n") + kAlumnoNoGuardado);
    for (const auto& [campo, importe] : {std::pair{QStringLiteral("Colegiatura"), a.importes.colegiatura},
                                         std::pair{QStringLiteral("Inscripción"), a.importes.inscripcion},
                                         std::pair{QStringLiteral("Reporte"), a.importes.registro}})
        RevisarImporte(campo, importe);
    const QString prefijo = PrefijoCredencial(a.datos.fechaAlta, a.plantel);
    const ConsultaSql ultima = ConsultaUltimaCredencial(prefijo);
    // The campus lock's row first (its release, seen by the others with
    // the commit), then the credential and the folios, in one flight: the
    // order every save takes its holds in. The campus lock keeps other
    // enrolments of the campus out, the key of alumnos backs it up.
    QList<db::Statement> lecturas = candado;
    const int iUltima = int(lecturas.size());
    lecturas << db::Statement{ultima.sql, ultima.valores};
    if (pago) lecturas << SentenciasFoliosPrimerPago(t.connection(), *pago);
    const QList<db::StatementResult> r = t.batch(lecturas);
    AltaGrabada g;
    g.credencial = CredencialSiguiente(prefijo, r.value(iUltima).rows);
    if (pago) {
        pago->credencial = g.credencial;
        g.folios = FoliosDe(*pago, r, iUltima + 1);
    }
    if (alDibujar) alDibujar(g.credencial, g.folios);
    // Settled with him when his first payment pays what is due, by the rule of every first payment.
    const Money paga = pago ? pago->filas.total() : Money();
    QList<db::Statement> escribir = filasAlumno(a, g.credencial, saldoAlta(a).saldadoCon(paga));
    if (pago) escribir << SentenciasCobrosPrimerPago(*pago, g.folios);
    return huellaAlta(a, g, pago, escribir);
}

// ---- the save, step by step --------------------------------------------------

AltaConPrimerPago::AltaConPrimerPago(int plantel, const QDate& hoy) {
    a_.plantel = plantel;
    a_.hoy = hoy;
}

AltaConPrimerPago::~AltaConPrimerPago() {
    if (tomado_ && !liberado_) liberarSiTomado();
}

void AltaConPrimerPago::liberarSiTomado() {
    if (!tomado_) return;
    tomado_ = false;
    try {
        LiberarCandado();
    } catch (const std::exception&) {
    }
}

void AltaConPrimerPago::revisar(const DatosAlumnoNuevo& d) {
    // What the columns cannot hold, and tax data typed in part, are said
    // before the lock and the payment, as the update says them.
    if (const auto defecto = students::DefectoDatosAlumno(d)) throw AltaRechazada(*defecto);
    if (const auto defecto = students::DefectoPrimerosDatosFiscales(d.rfc))
        throw AltaRechazada(*defecto + QStringLiteral("\n") + kAlumnoNoGuardado);
    QString motivo;
    const std::optional<ImportesAlta> importes = ImportesDeAlta(d, &motivo);
    if (!importes) throw AltaRechazada(motivo);
    a_.datos = d;
    a_.importes = *importes;
}

void AltaConPrimerPago::consultar(const DatosAlumnoNuevo& d) {
    revisar(d);
    // The look-ups, the campus lock's first attempt and, held by it, the week
    // of the start of classes in both calendars and the highest credential of
    // the prefix, in one flight. A lock found busy is waited for, and a step
    // that cannot be put in that flight (a date or campus the credential
    // refuses, a calendar missing) is taken alone, as the rules say.
    try {
        AbrirConexion();
        const QList<db::Statement> busquedas{students::SentenciaBusquedasCatalogo(d, QString(), a_.plantel),
                                             SentenciaTiposFolio(), sentenciaRazon(a_.plantel),
                                             cashier::sentenciaTasaIva()};
        QList<db::Statement> bajoCandado;
        try {
            const ConsultaSql ultima = ConsultaUltimaCredencial(PrefijoCredencial(d.fechaAlta, a_.plantel));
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
            tomado_ = CandadoTomadoEnVuelo(leidos[4]);
            if (tomado_) leidosBajoCandado_ = leidos.mid(5);
        }
        a_.ids = students::IdsDeCatalogo(leidos[0].rows, d);
        AplicarTiposFolio(leidos[1].rows);
        razon_ = razonDe(leidos[2].rows);
        iva_ = cashier::tasaIvaDe(leidos[3].rows).value_or(TasaIva());
    } catch (const students::ErrorActualizacion& e) {
        // Nobody waits for the campus while the operator reads why.
        liberarSiTomado();
        throw AltaRechazada(e.texto() + QStringLiteral("\n") + kAlumnoNoGuardado);
    } catch (...) {
        liberarSiTomado();
        throw;
    }
}

bool AltaConPrimerPago::tomarCandado() {
    // The wait for the lock is the workstation's wait for any lock.
    if (!tomado_) tomado_ = TomarCandado(cnConexion.settings().lockWaitMs);
    return tomado_;
}

void AltaConPrimerPago::leerBajoCandado() {
    const DatosAlumnoNuevo& d = a_.datos;
    try {
        const QString prefijo = PrefijoCredencial(d.fechaAlta, a_.plantel);
        QList<db::StatementResult> leidos;
        if (leidosBajoCandado_) {
            // The week of the career's calendar: monthly for a monthly career.
            leidos = {leidosBajoCandado_->at(a_.ids.tipoCarrera == 2 ? 1 : 0), leidosBajoCandado_->at(2)};
        } else {
            const ConsultaSql ultima = ConsultaUltimaCredencial(prefijo);
            leidos = cnConexion.batch(
                {SentenciaSemanaInicio(cnConexion, d.fechaAlta, a_.ids.tipoCarrera), {ultima.sql, ultima.valores}});
        }
        if (leidos[0].rows.empty())
            throw AltaRechazada(QStringLiteral("La fecha de inicio de clases %1 no está en el calendario %2 de %3.\n%4")
                                    .arg(d.fechaAlta.toString(QStringLiteral("dd/MM/yyyy")),
                                         a_.ids.tipoCarrera == 2 ? QStringLiteral("mensual") : QStringLiteral("semanal"))
                                    .arg(d.fechaAlta.year())
                                    .arg(kAlumnoNoGuardado));
        semana_ = static_cast<int>(leidos[0].rows.value(0, 0).toLongLong());
        prevista_ = CredencialSiguiente(prefijo, leidos[1].rows);
    } catch (const ErrorCredencial& e) {
        throw AltaRechazada(e.texto() + QStringLiteral("\n") + kAlumnoNoGuardado);
    }
}

Money AltaConPrimerPago::adeudo() const { return saldoAlta(a_).adeudo(); }

QString AltaConPrimerPago::trabajoTexto(const std::optional<Money>& pago) const {
    if (adeudo() <= Money()) return QStringLiteral("el alta sin nada que pagar");
    return pago ? QStringLiteral("el alta con su primer pago de %1").arg(pago->textoMoneda())
                : QStringLiteral("el alta con su primer pago");
}

AltaConPrimerPago::RecibosAlta::RecibosAlta()
    : pago(std::make_unique<print::Printer>()), reporte(std::make_unique<print::Printer>()) {}

QList<print::Printer*> AltaConPrimerPago::RecibosAlta::dibujados() const {
    QList<print::Printer*> l;
    for (print::Printer* p : {pago.get(), reporte.get()})
        if (p->hasContent()) l << p;
    return l;
}

cashier::Desenlace<AltaGrabada> AltaConPrimerPago::grabarSinPago() {
    const cashier::Desenlace<AltaGrabada> d = cashier::GrabarObra(
        cnConexion, estacionActual(),
        {.tipo = kObraAltaAlumno,
         .sujeto = SujetoAlumnoNuevo(a_.datos),
         .trabajoTexto = trabajoTexto(),
         .ventana = a_.datos.ventana,
         .papeles = {},
         .cajas = CajasErrorAlGrabarPago()},
        [&](db::SaveTx& t) { return GrabarAlumnoNuevo(t, a_, std::nullopt, {}, {SentenciaLiberarCandado()}); });
    trasGrabar(d.grabada());
    return d;
}

cashier::Desenlace<AltaGrabada> AltaConPrimerPago::grabar(const MovimientoPrimerPago& m, const PagoAceptado& p,
                                                          RecibosAlta& recibos) {
    // The credential is the one the save takes, not the one foreseen.
    const auto dibujar = [&](const QString& cred, const FoliosPrimerPago& f) {
        // A save run again draws again: what a rolled-back run drew is thrown away.
        recibos.pago->killDoc();
        recibos.reporte->killDoc();
        recibos.folios.clear();
        if (!razon_) return;
        PagoAceptado conClave = p;
        conClave.credencial = cred;
        const QList<ReciboPrimerPago> l = RecibosDePago(conClave, f);
        for (qsizetype i = 0; i < l.size() && i < 2; ++i) {
            recibos.folios << l[i].folio;
            dibujarReciboPrimerPago(i == 0 ? *recibos.pago : *recibos.reporte, *razon_, iva_, l[i]);
        }
    };
    const cashier::Desenlace<AltaGrabada> d = cashier::GrabarObra(
        cnConexion, estacionActual(),
        {.tipo = kObraAltaAlumno,
         .sujeto = SujetoAlumnoNuevo(a_.datos),
         .trabajoTexto = trabajoTexto(m.filas.total()),
         .ventana = a_.datos.ventana,
         .papeles = {{recibos.pago.get(), QStringLiteral("el recibo")},
                     {recibos.reporte.get(), QStringLiteral("el recibo de Reporte")}},
         .cajas = CajasErrorAlGrabarPago()},
        [&](db::SaveTx& t) { return GrabarAlumnoNuevo(t, a_, m, dibujar, {SentenciaLiberarCandado()}); });
    trasGrabar(d.grabada());
    return d;
}

void AltaConPrimerPago::trasGrabar(bool grabada) {
    // The save's first statement freed the lock with its commit.
    if (!grabada) return;
    CandadoLiberadoConCommit();
    liberado_ = true;
}

void AltaConPrimerPago::dejarCandado() {
    liberado_ = true;
    tomado_ = false;
}

bool AltaConPrimerPago::liberar() {
    if (liberado_) return true;
    liberado_ = true;
    tomado_ = false;
    try {
        LiberarCandado();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace kelba::tuition
