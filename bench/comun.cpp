/*
 * Holds the helpers the bench's operations share. These are the bench's own save kind and its
 * numbering of works, the registration run at start-up, and the median of run times. The file also
 * sets the fixed cashier session and the bare folio and guard statements. prepararAlumnoSep finds
 * the SEP student once, keeps him in a static, and clears his sep rows on every call.
 */
#include "comun.h"

#include "app/registro_programa.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <algorithm>
#include <atomic>

namespace kelba::bench {

namespace {
// Ignores all its arguments and always returns the statement SELECT 1.
std::optional<db::Statement> siempreVigente(const db::Connection&, const QJsonObject&, const QString&) {
    return db::Statement{QStringLiteral("SELECT 1"), {}};
}
}  // namespace

const cashier::TipoObra kObraBanco{QStringLiteral("banco"), QStringLiteral("la operación del banco"),
                                   QStringLiteral("córrela de nuevo"), siempreVigente};

QString siguienteObraBanco() {
    // A static atomic, so the first call returns "1" and no two calls, even on different threads,
    // return the same text.
    static std::atomic<qint64> obras{0};
    return QString::number(++obras);
}

void registrarBanco() {
    app::RegistrarPrograma();
    cashier::RegistrarTiposObra({kObraBanco});
}

// v is taken by value, so sorting leaves the caller's vector alone. {3, 1, 2} gives 2, and {4, 1,
// 3, 2} gives (2 + 3) / 2 = 2.5.
double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

void sesionCajero(const Escuela& e) {
    Sesion& s = sesion();
    s.intPlantel = kPlantel;
    s.lngUsuario = kCajero;
    s.intPuesto = rol::kCajero;
    s.strNombreUsuario = QStringLiteral("CAJERO BANCO");
    s.strPCLocal = QStringLiteral("CAJA-BANCO");
    s.datFechaActual = e.hoy;
    s.datHoraActual = QTime(10, 30, 0);
    s.intSemanaActual = 10;
    s.intTipoFolio = 0;
}

QList<QByteArray> foliosCrudos(PgCrudo& pg, std::initializer_list<const char*> columnas) {
    QList<QByteArray> out;
    // The column name is pasted into the SQL, and each column costs one UPDATE ... RETURNING.
    // COALESCE makes a NULL counter come back as 1.
    for (const char* col : columnas)
        out << pg.exec(QByteArray("UPDATE folios SET ") + col + " = COALESCE(" + col + ", 0) + 1 WHERE bdplan = $1 RETURNING " + col,
                       {n(kPlantel)})
                   .value(0)
                   .value(0)
                   .toUtf8();
    return out;
}

void guardiaBase(PgCrudo& pg, const QByteArray& cred) {
    pg.exec("SELECT bdcred, bdplan, bdscom, bdsing, bdhvac FROM academia WHERE bdcred = $1 FOR UPDATE", {cred});
    pg.exec("SELECT id, bdavig, bdspag, bdcome, bddesc FROM cobros WHERE bdcred = $1 ORDER BY id", {cred});
}

QString& credencialSep() {
    static QString c;
    return c;
}

void prepararAlumnoSep(const Escuela& e, Enlace& l) {
    sesionCajero(e);
    AbrirConexion();
    PgCrudo& pg = *l.crudo;
    // The student is searched only while the static is empty, so later calls reuse the first
    // credential found.
    if (credencialSep().isEmpty())
        credencialSep() = pg.exec("SELECT c.bdcred FROM academia c INNER JOIN alumnos a ON a.bdcred = c.bdcred "
                                  "INNER JOIN estatus s ON c.bdscom = s.bdno WHERE c.bdplan = $1 "
                                  "ORDER BY c.bdcred LIMIT 1",
                                  {n(kPlantel)})
                              .value(0)
                              .value(0);
    // Runs on every call, so each run starts with no sep rows for the student.
    pg.exec("DELETE FROM sep WHERE bdcred = $1", {credencialSep().toUtf8()});
}

}  // namespace kelba::bench
