/*
 * Reads and writes a beauty student's data over a db::Connection: the pick lists for a group, the
 * student with his beauty career, his grade history, the campus director's signature text, and his
 * `academia` track. The readers that need several statements send them through c.batch, so they
 * travel in one round trip and their results are read by position. The track's save sends the
 * write and a COUNT in one batch, so a write that touched no row can be sorted into a vanished row
 * or a changed one. No state is kept between calls: the caller holds the AcademicoBelleza it
 * loaded and passes it back to GuardarAcademicoBelleza.
 */
#include "grades/alumnos_belleza.h"

#include "grades/captura.h"
#include "session/general.h"
#include "session/roles.h"
#include "students/academia.h"
#include "students/alumno.h"
#include "students/programa_alumno.h"

namespace kelba::grades {

namespace {

// Inclusive bounds of the beauty career numbers, shared by the career list and the module filter,
// so a career outside 30 to 35 shows in neither.
constexpr int kPrimeraCarrera = 30;
constexpr int kUltimaCarrera = 35;

// Turns a two-column result (number, text) into entries in row order; a null number reads as 0
// through toInt.
QList<EntradaLista> entradas(const db::Recordset& filas) {
    QList<EntradaLista> out;
    for (int i = 0; i < filas.recordCount(); ++i)
        out << EntradaLista{filas.value(i, 0).toInt(), filas.value(i, 1).toString().trimmed()};
    return out;
}

// Keeps SQL NULL apart from 0: a null column gives nullopt, so the save can compare against
// "nothing stored" rather than against 0.
std::optional<qint32> entero(const db::Recordset& r, int fila, int columna) {
    const QVariant v = r.value(fila, columna);
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

QString texto(const db::Recordset& r, int fila, int columna) { return r.value(fila, columna).toString().trimmed(); }

// A student's beauty grades with their module, schedule and teacher (his
// title and name as the papers print them).
QString sqlCalificacionesBelleza() {
    // The same teacher column feeds both helpers, so the title and the name come back as separate
    // columns 4 and 5, which CalificacionesBelleza joins itself.
    const QString profesor = QStringLiteral("g.bdProfBeza");
    return QStringLiteral("SELECT g.bdModBeza, m.bdModulo, g.bdCali, h.bdhora, %1, %2, g.bdFini, g.bdFfin, "
                          "g.bdClas FROM CalifBeza g LEFT JOIN horarios h ON h.bdno = g.bdHBeza "
                          "LEFT JOIN Modulos2 m ON m.bdNo = g.bdModBeza "
                          "WHERE g.bdcred = ? ORDER BY g.bdFini DESC, g.bdFfin DESC, g.bdModBeza")
        .arg(students::sqlTituloProfesor(profesor), students::sqlNombreProfesor(profesor));
}

// His beauty record, the stored teacher's name as the papers print it.
QString sqlAcademicoBelleza() {
    // Column 4 comes from the joined status catalogue and is null when bdStatBeza has no row
    // there; column 5 is the raw code the save compares against.
    return QStringLiteral("SELECT a.bdCarrBeza, a.bdHBeza, a.bdProfBeza, a.bdModBeza, e.bdstat, a.bdStatBeza, %1 "
                          "FROM academia a LEFT JOIN estatus e ON e.bdno = a.bdStatBeza WHERE a.bdcred = ? AND a.bdplan = ?")
        .arg(students::sqlNombreProfesor(QStringLiteral("a.bdProfBeza")));
}

}  // namespace

ListasBelleza LeerListasBelleza(db::Connection& c, qint32 plantel) {
    // The four results come back in the order the statements are listed, and the return line's
    // indices 0 to 3 rely on that order.
    const QList<db::StatementResult> r = c.batch(
        {{QStringLiteral("SELECT bdno, bdcarr FROM carreras WHERE bdno >= ? AND bdno <= ? ORDER BY bdcarr"),
          {kPrimeraCarrera, kUltimaCarrera}},
         {QStringLiteral("SELECT bdNo, bdModulo FROM Modulos2 WHERE bdCarrera IS NULL OR (bdCarrera >= ? AND "
                         "bdCarrera <= ?) ORDER BY bdModulo"),
          {kPrimeraCarrera, kUltimaCarrera}},
         {QStringLiteral("SELECT bdno, bdhora FROM horarios ORDER BY bdhora"), {}},
         {QStringLiteral("SELECT bdno, bdnomb FROM personal WHERE (bdstat = 1 AND bdpues = ? AND bdplan = ?) OR "
                         "bdno = 1 ORDER BY bdnomb"),
          {rol::ValorColumna(rol::kMaestroBelleza), plantel}}});
    return {entradas(r[0].rows), entradas(r[1].rows), entradas(r[2].rows), entradas(r[3].rows)};
}

int PosicionNoAsignado(const QList<EntradaLista>& lista) {
    // Scans from the end, so when the name appears twice the last one wins; the text is trimmed
    // again before comparing, so "NO ASIGNADO " also matches.
    for (qsizetype i = lista.size() - 1; i >= 0; --i)
        if (lista[i].texto.trimmed() == kNoAsignado) return int(i);
    return -1;
}

std::optional<AlumnoBelleza> BuscarAlumnoBelleza(db::Connection& c, const QString& credencial) {
    // The INNER JOINs drop a student without an `academia` row or whose bdCarrBeza names no
    // career, so both end as nullopt like an unknown credential; with several matching rows only
    // the first is used.
    const db::Recordset r = c.query(
        QStringLiteral("SELECT a.bdcred, a.bdapat, a.bdamat, a.bdnomb, k.bdcarr FROM alumnos a "
                       "INNER JOIN academia ac ON ac.bdcred = a.bdcred INNER JOIN carreras k ON k.bdno = ac.bdCarrBeza "
                       "WHERE a.bdcred = ?"),
        {credencial.trimmed().toUpper()});
    if (r.empty()) return std::nullopt;
    return AlumnoBelleza{texto(r, 0, 0),
                         NombreGrado(r.value(0, 1).toString(), r.value(0, 2).toString(), r.value(0, 3).toString()),
                         texto(r, 0, 4)};
}

QList<CalificacionBelleza> CalificacionesBelleza(db::Connection& c, const QString& credencial) {
    // A grade whose schedule, module or teacher left the catalogue is still
    // the student's grade: it is listed with those names empty.
    const db::Recordset r = c.query(sqlCalificacionesBelleza(), {credencial.trimmed().toUpper()});
    QList<CalificacionBelleza> out;
    for (int i = 0; i < r.recordCount(); ++i) {
        CalificacionBelleza g;
        g.clave = r.value(i, 0).toString();
        g.materia = texto(r, i, 1);
        // A value that CalificacionDeValor cannot turn into a grade leaves the text empty.
        const std::optional<Calificacion> cali = CalificacionDeValor(r.value(i, 2));
        g.calificacion = cali ? cali->texto() : QString();
        g.horario = texto(r, i, 3);
        const QString titulo = texto(r, i, 4);
        const QString nombre = texto(r, i, 5);
        // Puts one blank between title and name only when both are present: ("LIC", "ANA") gives
        // "LIC ANA", ("", "ANA") gives "ANA", ("LIC", "") gives "LIC".
        g.profesor = titulo.isEmpty() ? nombre : nombre.isEmpty() ? titulo : titulo + QLatin1Char(' ') + nombre;
        g.inicio = r.value(i, 6).toDate();
        g.fin = r.value(i, 7).toDate();
        g.clase = texto(r, i, 8);
        out << g;
    }
    return out;
}

QString DirectorBelleza(db::Connection& c, qint32 plantel) {
    // SentenciaDirector is sent as a one-statement batch, because DirectorDe reads its rows from a
    // batch result.
    const Firmante d = DirectorDe(c.batch({SentenciaDirector(plantel)})[0].rows);
    // Without a name there is no signature, even when a title is stored.
    if (d.nombre.trimmed().isEmpty()) return {};
    return d.titulo.trimmed().isEmpty() ? d.nombre.trimmed() : d.titulo.trimmed() + QLatin1Char(' ') + d.nombre.trimmed();
}

ResultadoCaptura GuardarCalificacionBelleza(db::Connection& c, const RegistroCalificacion& r) {
    return GuardarCalificacionIndividual(c, TablaCalificaciones::belleza(), r);
}

bool PuedeEditarAcademicoBelleza(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        using namespace rol;
        // Employee numbers below kPrimerUsuarioConMovimientos are refused unless their post is the
        // administrator; everyone else still goes through the role exclusions below.
        if (o.usuario < kPrimerUsuarioConMovimientos && o.puesto != kAdministrador) return false;
        for (Rol sin : {kCoordinador, kReportesProcesos, kAsistenciaRP, kOpcionesPersonalizadas})
            if (o.puesto == sin) return false;
        return true;
    });
}

std::optional<AcademicoBelleza> LeerAcademicoBelleza(db::Connection& c, const QString& credencial, qint32 plantel) {
    const QString cred = credencial.trimmed().toUpper();
    const QList<db::StatementResult> r = c.batch(
        {students::SentenciaNombreAlumno(cred),
         {sqlAcademicoBelleza(), {cred, plantel}}});
    const db::Recordset& alumno = r[0].rows;
    // An unknown credential gives nullopt even when an `academia` row exists. A known student
    // without a row gives a record with conFicha false and every track field empty.
    if (alumno.empty()) return std::nullopt;
    AcademicoBelleza a;
    a.nombre = students::NombreCompleto(students::AlumnoDeFila(alumno), students::OrdenNombre::NombreApellidos,
                                        students::RecorteNombre::SinVacios);
    const db::Recordset& ficha = r[1].rows;
    if (!ficha.empty()) {
        a.conFicha = true;
        a.carrera = entero(ficha, 0, 0);
        a.horario = entero(ficha, 0, 1);
        a.profesor = entero(ficha, 0, 2);
        a.modulo = entero(ficha, 0, 3);
        a.estatus = texto(ficha, 0, 4);
        a.codigoEstatus = entero(ficha, 0, 5);
        a.nombreProfesor = texto(ficha, 0, 6);
    }
    return a;
}

GuardadoAcademico GuardarAcademicoBelleza(db::Connection& c, const QString& credencial, AcademicoBelleza& ficha,
                                          const CambioAcademico& d) {
    const QString cred = credencial.trimmed().toUpper();
    const qint32 plantel = d.estacion.plantel;
    const db::Statement existe{QStringLiteral("SELECT COUNT(*) FROM academia WHERE bdcred = ? AND bdplan = ?"),
                               {cred, plantel}};
    if (!ficha.conFicha) {
        // Loaded without a row here: one made since is another's.
        const bool hay = c.batch({existe}).value(0).rows.value(0, 0).toInt() > 0;
        return hay ? GuardadoAcademico::Cambiado : GuardadoAcademico::SinFicha;
    }
    // Written only over the values loaded, an empty one included.
    const auto id = [](const std::optional<qint32>& v) { return v ? std::optional<qint64>(*v) : std::nullopt; };
    using students::estatus::Codigo;
    const students::GrupoAcademia nuevo{d.modulo, d.horario, d.profesor,
                                        d.darAlta ? std::optional<Codigo>(students::estatus::Alta) : std::nullopt};
    // The stored code is mapped through DeCatalogo so it is in the same form as the new status; a
    // record with no stored code stays nullopt.
    const std::optional<Codigo> estatusLeido =
        ficha.codigoEstatus ? std::optional(students::estatus::DeCatalogo(*ficha.codigoEstatus)) : std::nullopt;
    const students::GrupoAcademia leido{id(ficha.modulo), id(ficha.horario), id(ficha.profesor), estatusLeido};
    const db::Statement escribir = students::SentenciaAcademicoBelleza(
        cred, plantel, nuevo, CodigoHorarioVacaciones(QStringLiteral("ADO"), d.nombreHorario), d.carrera, leido,
        id(ficha.carrera));
    // The write and the count go in one batch, so the count sees the row just after the write was
    // tried. When no row was affected, a count of 0 means the row is gone (SinFicha) and any other
    // count means its values no longer match the loaded ones (Cambiado).
    const QList<db::StatementResult> r = c.batch({escribir, existe});
    if (r.value(0).affected == 0)
        return r.value(1).rows.value(0, 0).toInt() > 0 ? GuardadoAcademico::Cambiado : GuardadoAcademico::SinFicha;
    // ficha takes the new values only after a successful write, so a second save compares against
    // what was just written; its estatus and nombreProfesor texts keep what was loaded.
    ficha.carrera = d.carrera;
    ficha.modulo = d.modulo;
    ficha.horario = d.horario;
    ficha.profesor = d.profesor;
    if (d.darAlta) ficha.codigoEstatus = students::estatus::Alta;
    return GuardadoAcademico::Guardado;
}

// Builds the statements with the same functions the readers send them from, so the schema check
// sees the same SQL.
QStringList SentenciasAlumnosBelleza() { return {sqlCalificacionesBelleza(), sqlAcademicoBelleza()}; }

}  // namespace kelba::grades
