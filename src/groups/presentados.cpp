/*
 * Implements the presentados registration windows: each programme's SQL is built from its
 * register's table name, and the student look-up and the register test run in one batch.
 * RegistrarPresentado checks the role and lengths before any database work. It then opens a
 * transaction, locks the three registers, and batches the register count, the view count and the
 * look-up. It refuses, reports or inserts in that order. SentenciasPresentados lists every built
 * statement of every programme so each can be checked.
 */
#include "groups/presentados.h"

#include "core/limites.h"
#include "session/roles.h"
#include "students/academia.h"
#include "students/alumno.h"

namespace kelba::groups {

namespace {

// Every programme, in enum order; SentenciasPresentados walks it so each programme's statement
// variants are listed.
const QList<Programa> kProgramas{Programa::ComputacionIngles, Programa::Belleza, Programa::CarreraVar};

// The inner join finds nothing for a credential that has an alumnos row but no academia row.
// Placeholders run credential, then campus, so callers append the campus only for the programmes
// that get the extra condition.
QString buscarAlumno(Programa p) {
    const QString sql = QStringLiteral(
        "SELECT a.bdcred, al.bdnomb, al.bdapat, al.bdamat, a.bdscom, a.bdsing FROM alumnos al "
        "INNER JOIN academia a ON a.bdcred = al.bdcred WHERE al.bdcred = ?");
    // The beauty and fourth-programme windows know only their campus's students.
    return p == Programa::ComputacionIngles ? sql : sql + QStringLiteral(" AND a.bdplan = ?");
}

// Placeholders in order: start, campus, credential.
QString enRegistro(Programa p) {
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdnini = ? AND bdplan = ? AND bdcred = ?").arg(TablaPresentados(p));
}

// The fourth programme's window asks the view about this start only.
db::Statement enVista(Programa p, const QString& credencial, const QString& inicio, int plantel) {
    // Only the fourth programme restricts to this start; for the other two, a row for the student
    // at this campus under any start counts. The values follow the placeholders in order.
    if (p == Programa::CarreraVar)
        return {QStringLiteral("SELECT COUNT(*) FROM vPresentados WHERE bdnini = ? AND bdplan = ? AND bdcred = ?"),
                {inicio, plantel, credencial}};
    return {QStringLiteral("SELECT COUNT(*) FROM vPresentados WHERE bdplan = ? AND bdcred = ?"), {plantel, credencial}};
}

// Values must come as credential, date, start, campus, user, matching the column list.
QString insercion(Programa p) {
    return QStringLiteral("INSERT INTO %1 (bdcred, bdfpre, bdnini, bdplan, bdusua) VALUES (?, ?, ?, ?, ?)").arg(TablaPresentados(p));
}

QString borrado(Programa p) {
    return QStringLiteral("DELETE FROM %1 WHERE bdnini = ? AND bdplan = ? AND bdcred = ?").arg(TablaPresentados(p));
}

// Computing and English lists by idno descending, so the latest inserted comes first; the others
// list by day, and credentials break ties within a day.
QString lectura(Programa p) {
    return QStringLiteral("SELECT bdcred, bdfpre FROM %1 WHERE bdnini = ? AND bdplan = ? ORDER BY %2")
        .arg(TablaPresentados(p), p == Programa::ComputacionIngles ? QStringLiteral("idno DESC")
                                                                    : QStringLiteral("bdfpre DESC, bdcred"));
}

// The single COUNT(*) of a count statement's result, as an int.
int cuentaPresentados(const db::StatementResult& r) { return r.rows.value(0, 0).toInt(); }

// A status as read holds the code (a Null holds none).
bool tiene(const QVariant& v, students::estatus::Codigo c) { return !v.isNull() && v.toInt() == c; }

}  // namespace

QString TablaPresentados(Programa p) {
    switch (p) {
    case Programa::ComputacionIngles: return QStringLiteral("presentados");
    case Programa::Belleza: return QStringLiteral("presentadosBeza");
    case Programa::CarreraVar: return QStringLiteral("presentadosChef");
    }
    // Reached only for a value outside the enum, which gives an empty table name.
    return {};
}

QString CodigoPrograma(Programa p) {
    switch (p) {
    case Programa::ComputacionIngles: return {};
    case Programa::Belleza: return QStringLiteral("Beza");
    case Programa::CarreraVar: return QStringLiteral("Chef");
    }
    return {};
}

QString MensajeEgresadoOBaja(Programa p) {
    return p == Programa::ComputacionIngles
               ? QStringLiteral("El alumno Egresó o está dado de Baja Difinitiva, Verifica su Reingreso y luego lo registras como Presentado")
               : QStringLiteral("El alumno Egresó o está dado de Baja Definitiva, Verifica su Reingreso y luego lo registras como Presentado");
}

// Only the fourth programme's text says the start belongs to another programme.
QString MensajeYaEnVista(Programa p) {
    return p == Programa::CarreraVar ? QStringLiteral("** PREVIAMENTE REGISTRADO EN INICIO DE OTRA CARRERA**")
                                     : QStringLiteral("** PREVIAMENTE REGISTRADO EN INICIO **");
}

bool PuedeRegistrarPresentados(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        // Administrator and personalized-options roles always pass; supervisor and director pass
        // only with a user number at or above rol::kPrimerUsuarioConMovimientos; every other role
        // fails.
        if (o.puesto == rol::kAdministrador || o.puesto == rol::kOpcionesPersonalizadas) return true;
        return (o.puesto == rol::kSupervisor || o.puesto == rol::kDirector) &&
               o.usuario >= rol::kPrimerUsuarioConMovimientos;
    });
}

bool PuedeBorrarPresentados(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }

// For example " a1234 " becomes "A1234", so the look-up, tests, insert and delete all use the same
// form.
QString CredencialPresentado(const QString& escrita) { return escrita.trimmed().toUpper(); }

bool EgresadoOBaja(const AlumnoPresentado& a) {
    using namespace students::estatus;
    // Both statuses must hold the same code: computing graduated with English dropped matches
    // neither pair, so the student is not refused.
    return (tiene(a.bdscom, BajaDefinitiva) && tiene(a.bdsing, BajaDefinitiva)) ||
           (tiene(a.bdscom, Egresado) && tiene(a.bdsing, Egresado));
}

ConsultaPresentado ConsultarPresentado(db::Connection& c, Programa p, const QString& escrita, const QString& inicio,
                                       int plantel) {
    // Normalized once so that the look-up and the register count compare the same credential.
    const QString credencial = CredencialPresentado(escrita);
    QVariantList valores{credencial};
    if (p != Programa::ComputacionIngles) valores << plantel;
    // Results come back in statement order: the look-up at index 0, the register count at 1.
    const QList<db::StatementResult> r =
        c.batch({{buscarAlumno(p), valores}, {enRegistro(p), {inicio, plantel, credencial}}});
    ConsultaPresentado out;
    // Set even when no student is found, since the count does not depend on the look-up.
    out.registrado = cuentaPresentados(r.value(1)) > 0;
    const db::Recordset& a = r.value(0).rows;
    // An empty look-up leaves alumno as nullopt; nombre is built from the same row through
    // AlumnoDeFila.
    if (!a.empty()) {
        AlumnoPresentado alumno;
        alumno.credencial = a.text(QStringLiteral("bdcred")).trimmed();
        alumno.nombre = students::NombreCompleto(students::AlumnoDeFila(a));
        alumno.bdscom = a.field(QStringLiteral("bdscom"));
        alumno.bdsing = a.field(QStringLiteral("bdsing"));
        out.alumno = alumno;
    }
    return out;
}

QList<Presentado> LeerPresentados(db::Connection& c, Programa p, const QString& inicio, int plantel) {
    db::Recordset r = c.query(lectura(p), {inicio, plantel});
    QList<Presentado> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << Presentado{r.text(QStringLiteral("bdcred")).trimmed(), r.date(QStringLiteral("bdfpre"))};
    return out;
}

ResultadoRegistro RegistrarPresentado(db::Connection& c, const Registro& r) {
    // Role, emptiness and length are checked before the transaction opens, so a refusal sends
    // nothing to the database.
    if (!PuedeRegistrarPresentados(r.estacion)) throw Rechazo(kSinPermisoPresentados);
    const QString credencial = CredencialPresentado(r.credencial);
    if (credencial.isEmpty() || r.inicio.trimmed().isEmpty()) throw Rechazo(kNoSeGrabo);
    if (const auto defecto = DefectoTexto(QStringLiteral("Credencial"), credencial, kLargoCredencial)) throw Rechazo(*defecto);
    // The start is checked as given, not trimmed, against its column's length.
    if (const auto defecto = DefectoTexto(QStringLiteral("Inicio"), r.inicio, kLargoNombreInicio)) throw Rechazo(*defecto);
    db::Transaction t(c);
    // Every register is locked: the view test reads all three.
    QList<db::Statement> s = c.writeLockStatements(
        {QStringLiteral("presentados"), QStringLiteral("presentadosBeza"), QStringLiteral("presentadosChef")});
    // The number of lock statements varies with the connection, so k marks where the three tests
    // start: the register count at k, the view count at k+1, the look-up at k+2.
    const int k = int(s.size());
    s << db::Statement{enRegistro(r.programa), {r.inicio, r.estacion.plantel, credencial}};
    s << enVista(r.programa, credencial, r.inicio, r.estacion.plantel);
    // The student as the window's look-up finds him, read again here.
    QVariantList alumno{credencial};
    if (r.programa != Programa::ComputacionIngles) alumno << r.estacion.plantel;
    s << db::Statement{buscarAlumno(r.programa), alumno};
    const QList<db::StatementResult> res = c.batch(s);
    const db::Recordset& a = res.value(k + 2).rows;
    if (a.empty()) throw Rechazo(QStringLiteral("No se localizó la credencial %1; no se grabó nada.").arg(credencial));
    // Only the statuses matter to the test, so the name is left empty.
    if (EgresadoOBaja({credencial, {}, a.field(QStringLiteral("bdscom")), a.field(QStringLiteral("bdsing"))}))
        throw Rechazo(MensajeEgresadoOBaja(r.programa));
    // Order decides the outcome: a student who is both already registered and dropped gets the
    // drop refusal, and a registered one is reported before the view is considered.
    if (cuentaPresentados(res.value(k)) > 0) return ResultadoRegistro::YaRegistrado;
    if (cuentaPresentados(res.value(k + 1)) > 0) return ResultadoRegistro::EnVista;
    // The insert records the station's working date and user, not the current time.
    t.commitWith(
        {{insercion(r.programa), {credencial, r.estacion.fecha, r.inicio, r.estacion.plantel, r.estacion.usuario}}});
    return ResultadoRegistro::Registrado;
}

int BorrarPresentado(db::Connection& c, Programa p, const QString& escrita, const QString& inicio,
                     const Estacion& estacion) {
    if (!PuedeBorrarPresentados(estacion)) throw Rechazo(kSinPermisoBorrarPresentados);
    const QString credencial = CredencialPresentado(escrita);
    if (const auto defecto = DefectoTexto(QStringLiteral("Credencial"), credencial, kLargoCredencial)) throw Rechazo(*defecto);
    if (const auto defecto = DefectoTexto(QStringLiteral("Inicio"), inicio, kLargoNombreInicio)) throw Rechazo(*defecto);
    // No existence test: the returned count is 0 when nothing matched.
    return c.exec(borrado(p), {inicio, estacion.plantel, credencial});
}

QStringList SentenciasPresentados() {
    QStringList out;
    for (Programa p : kProgramas)
        out << buscarAlumno(p) << enRegistro(p) << enVista(p, {}, {}, 0).sql << insercion(p) << borrado(p) << lectura(p);
    return out;
}

}  // namespace kelba::groups
