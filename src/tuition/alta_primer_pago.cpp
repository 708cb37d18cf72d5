#include "tuition/alta_primer_pago.h"

#include "cashier/efectivo.h"
#include "cashier/recibo35.h"
#include "core/limites.h"
#include "core/formato.h"
#include "platform/db/retry.h"
#include "platform/print/print.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/clave.h"

#include <memory>
#include <vector>

namespace kelba::tuition {

using students::DatosAlumnoNuevo;

namespace {
const QString kSqlPrimerPago =
    QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, ?, ?, ?)");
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
    // The obligation is tuition and inscription; the "Reporte" amount is paid
    // with the first payment but owed apart.
    l << db::Statement{kSqlPrimerPago,
                       {cred, a.plantel, (a.importes.colegiatura + a.importes.inscripcion).decimal(),
                        pagado ? 1 : 0}};
    return l;
}


// An amount box of the record window: an amount as written, empty is 0,
// rounded to whole pesos.
std::optional<Money> pesosEnterosAlta(const QString& texto) {
    const std::optional<Money> m = cashier::ImporteTecleado(texto, cashier::Captura::Importe, cashier::Vacio::Cero);
    if (!m) return std::nullopt;
    return m->redondeadoAPesos();
}
}  // namespace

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

AltaGrabada GrabarAlumnoNuevo(db::Connection& c, const AlumnoNuevo& a, std::optional<MovimientoPrimerPago> pago,
                              const std::function<void(const QString&, const FoliosPrimerPago&)>& dibujar,
                              const QList<db::Statement>& candado) {
    if (const auto defecto = students::DefectoDatosAlumno(a.datos)) throw ValorRechazado(*defecto);
    for (const auto& [campo, importe] : {std::pair{QStringLiteral("Colegiatura"), a.importes.colegiatura},
                                         std::pair{QStringLiteral("Inscripción"), a.importes.inscripcion},
                                         std::pair{QStringLiteral("Reporte"), a.importes.registro}})
        RevisarImporte(campo, importe);
    const QString prefijo = PrefijoCredencial(a.datos.fechaAlta, a.plantel);
    const ConsultaSql ultima = ConsultaUltimaCredencial(prefijo);
    return db::retryOnceOnConflict(c, [&] {
        db::Transaction tx(c);
        // The campus lock's row first (its release, seen by the others with
        // the commit), then the credential and the folios, in one flight: the
        // order every save takes its holds in. The campus lock keeps other
        // enrolments of the campus out, the key of alumnos backs it up.
        QList<db::Statement> lecturas = candado;
        const int iUltima = int(lecturas.size());
        lecturas << db::Statement{ultima.sql, ultima.valores};
        if (pago) lecturas << SentenciasFoliosPrimerPago(c, *pago);
        const QList<db::StatementResult> r = c.batch(lecturas);
        AltaGrabada g;
        g.credencial = CredencialSiguiente(prefijo, r.value(iUltima).rows);
        if (pago) {
            pago->credencial = g.credencial;
            g.folios = FoliosDe(*pago, r, iUltima + 1);
        }
        if (dibujar) dibujar(g.credencial, g.folios);
        const Money debe = a.importes.colegiatura + a.importes.inscripcion + a.importes.registro;
        const Money paga = pago ? pago->filas.importeReporte + pago->filas.importePrincipal : Money();
        QList<db::Statement> escribir = filasAlumno(a, g.credencial, debe - paga <= Money());
        if (pago) escribir << SentenciasCobrosPrimerPago(*pago, g.folios);
        tx.commitWith(escribir);
        return g;
    });
}


}  // namespace kelba::tuition
