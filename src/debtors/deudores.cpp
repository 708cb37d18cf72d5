/*
 * Works out how many weeks each student of one teacher's group owes and stores the result in the
 * scratch table deuda_t. LeerDeudoresGrupo reads the campus header lines, the group and its valid
 * tuition rows in one batch. It then collects the earlier-year calendars and vacation tables those
 * students need, reads them through LeerCalendarios and runs CalcularDeudor for each student.
 * EscribirDeudaT replaces the scratch table's contents with that result in one transaction. Column
 * names differ by programme, so every statement is built from the Columnas returned by columnas(),
 * and SentenciasDeudores returns those built texts.
 */
#include "debtors/deudores.h"

#include "server/schema.h"
#include "session/roles.h"
#include "students/academia.h"
#include "students/alumno.h"

#include <QMap>
#include <QSet>

namespace kelba::debtors {

namespace {

// The scratch table, named through a constant so that the check of the
// program's statements against the central schema leaves it out.
const QString kDeudaT = QStringLiteral("deuda_t");

// These texts are spliced into the SQL with arg; they are never bound values.
struct Columnas {
    const char* maestro;
    const char* horario;
    students::Programa programa;  // whose status column the group's filters read
    const char* union_;   // the catalogue of the module (level) text
    const char* texto;
    Rol puesto;           // the teachers' role
};

// Any value other than Ingles gets the computing columns.
Columnas columnas(ProgramaDeudores p) {
    if (p == ProgramaDeudores::Ingles)
        return {"bdping", "bdhing", students::Programa::Ingles, "Nivel m ON a.bdnivi = m.idNivel", "m.bdNivel",
                rol::kMaestroIngles};
    return {"bdpcom", "bdhcom", students::Programa::Computacion, "modulos m ON a.bdmodu = m.bdno", "m.bdmodu",
            rol::kMaestroComputacion};
}

// The group: the students on the books of one teacher at one schedule whose
// module (level) is in its catalogue.
QString grupoDesde(const Columnas& k) {
    // Only the FROM and WHERE part is built, so sentenciaCobros can nest the same group as a
    // subquery; its two placeholders take horario and then maestro.
    return QStringLiteral("FROM academia a JOIN %1 WHERE a.%2 = ? AND a.%3 = ? AND %4")
        .arg(QLatin1String(k.union_), QLatin1String(k.horario), QLatin1String(k.maestro),
             students::sqlEstatusEn(QStringLiteral("a"), k.programa, students::estatus::kInscritos));
}

QString sentenciaGrupo(const Columnas& k) {
    // Uses the same filter as grupoDesde plus a LEFT JOIN for the name, so a student with no
    // alumnos row still appears, with null name parts.
    return QStringLiteral("SELECT a.bdcred, a.bdcole, a.bdhvac, %1 AS modulo, al.bdapat, al.bdamat, al.bdnomb "
                          "FROM academia a JOIN %2 LEFT JOIN alumnos al ON al.bdcred = a.bdcred "
                          "WHERE a.%3 = ? AND a.%4 = ? AND %5 ORDER BY a.bdcred")
        .arg(QLatin1String(k.texto), QLatin1String(k.union_), QLatin1String(k.horario), QLatin1String(k.maestro),
             students::sqlEstatusEn(QStringLiteral("a"), k.programa, students::estatus::kInscritos));
}

// Every valid row of the group's students, by student, year and week; among
// rows of one week the one recorded last comes last.
QString sentenciaCobros(const Columnas& k) {
    // The nested group filter means this statement also binds horario and then maestro. Ordering
    // by id puts the latest recorded row of a week last, and CalcularDeudor reads that row as the
    // last.
    return QStringLiteral("SELECT c.bdcred, c.bdavig, c.bdspag, c.bdcome FROM cobros c WHERE c.bdcred IN "
                          "(SELECT a.bdcred %1) AND (c.bdcome IS NULL OR c.bdcome NOT IN ('CANCEL', 'CANCCPCI')) "
                          "ORDER BY c.bdcred, c.bdavig, c.bdspag, c.id")
        .arg(grupoDesde(k));
}

// The schedules where the teacher has active students.
QString sentenciaHorarios(const Columnas& k) {
    // Filters on kActivos, unlike the group statements, which use kInscritos.
    return QStringLiteral("SELECT DISTINCT h.bdno, h.bdhora FROM academia a JOIN horarios h ON a.%1 = h.bdno "
                          "WHERE a.%2 = ? AND %3 ORDER BY h.bdno")
        .arg(QLatin1String(k.horario), QLatin1String(k.maestro),
             students::sqlEstatusEn(QStringLiteral("a"), k.programa, students::estatus::kActivos));
}

QString sentenciaUltimaSemana(int anio) {
    // An empty calendar table returns no row, and LeerCalendarios reports that as a missing
    // calendar.
    return QStringLiteral("SELECT bdsema FROM %1 ORDER BY bdfini DESC LIMIT 1").arg(server::calendarTable(anio));
}

QString sentenciaVacaciones(const QString& tabla) {
    // The table name is spliced into the text; only the year is bound.
    return QStringLiteral("SELECT bd1vac, bd2vac, bdapar FROM %1 WHERE bdanov = ?").arg(tabla);
}

QString nombreCompleto(const db::Recordset& r, int fila) {
    const auto& v = r.rows().at(fila);
    // Columns are found by name, so the order of the SELECT list does not matter here.
    auto t = [&](const char* n) { return v.at(r.indexOf(QLatin1String(n))).toString(); };
    return students::NombreCompleto(t("bdapat"), t("bdamat"), t("bdnomb"), students::OrdenNombre::ApellidosNombre,
                                    students::RecorteNombre::CadaNombre);
}

}  // namespace

QString MensajeCalendarioFaltante(int anio) {
    return QStringLiteral("No existe el calendario del año %1 (tabla %2); no se generó el reporte.")
        .arg(anio)
        .arg(server::calendarTable(anio).isEmpty() ? QStringLiteral("calendario%1").arg(anio) : server::calendarTable(anio));
}

QString MensajeVacacionesFaltantes(const QString& tabla) {
    return QStringLiteral("No existe la tabla de vacaciones %1; no se generó el reporte.").arg(tabla);
}

// Examples: " justif " gives J and "CPCI" gives PI. Any other code gives its untrimmed first two
// characters, trimmed afterwards, so "ABONO" gives AB and " X" gives X.
QString TipoDePago(const QString& come, bool nulo) {
    if (nulo) return {};
    const QString c = come.trimmed().toUpper();
    if (c == QLatin1String("JUSTIF")) return QStringLiteral("J");
    if (c == QLatin1String("CPCI")) return QStringLiteral("PI");
    return come.left(2).trimmed();
}

std::optional<Deudor> CalcularDeudor(const EntradaDeudor& e) {
    // A student with no valid rows gets no deuda_t row, but LeerDeudoresGrupo still counts him in
    // the group.
    if (e.validas.isEmpty()) return std::nullopt;
    // Because of the ordering in sentenciaCobros, the last row is the latest year and week, and
    // the latest recorded row within that week.
    const FilaValida& ultima = e.validas.last();
    Deudor d;
    d.semana = ultima.semana;
    d.anio = ultima.anio;
    d.tipo = TipoDePago(ultima.come, ultima.comeNulo);
    const int W = e.semanaActual, Y = e.anioActual, p = ultima.semana, P = ultima.anio;
    // A last row in a year after the current one owes nothing: semanas stays 0 and texto stays
    // empty.
    if (P > Y) return d;
    if (P == Y) {
        // Paid up to the current week or beyond it: nothing is owed.
        if (p >= W) return d;
        // A missing vacation row falls back to all-zero weeks.
        const VacacionesDeudor v = e.vacaciones.value_or(VacacionesDeudor{});
        // A vacation week with a valid row of its own is paid; answered from the rows read.
        auto pagada = [&](int semana) {
            for (const FilaValida& f : e.validas)
                if (f.anio == P && f.semana == semana) return true;
            return false;
        };
        // Example: P = Y = 2024, p = 10, W = 13, vac1 = 12, apar = 5 and week 12 unpaid. The loop
        // builds (2024)-11-Vac(12)-13 with semanas 3. If week 12 has its own valid row, it is
        // skipped, giving (2024)-11-13 with semanas 2. The first week listed never carries the Vac
        // marker.
        for (int w = p + 1; w <= W; ++w) {
            // Vacation weeks count as such only once the current week W has reached apar.
            const bool vacacion = (w == v.vac1 || w == v.vac2) && v.apar <= W;
            if (vacacion && pagada(w)) continue;
            if (d.semanas == 0) d.texto = QStringLiteral("(%1)-%2").arg(P).arg(w);
            else if (vacacion) d.texto += QStringLiteral("-Vac(%1)").arg(w);
            else d.texto += QStringLiteral("-%1").arg(w);
            ++d.semanas;
        }
        return d;
    }
    // Each earlier year needs its calendar's last week; a missing one aborts the whole walk with
    // DeudaIncompleta.
    auto ultimaDe = [&](int anio) {
        const std::optional<int> l = e.ultimaSemana ? e.ultimaSemana(anio) : std::nullopt;
        if (!l) throw DeudaIncompleta(MensajeCalendarioFaltante(anio));
        return *l;
    };
    // Example: P = 2022, p = 50, last weeks 52 for both 2022 and 2023, Y = 2024, W = 3. The walk
    // builds (2022) - 51 - 52 (2024) - 1 - 2 - 3 with semanas 2 + 52 + 3 = 57. Vacations play no
    // part in this branch.
    const int L = ultimaDe(P);
    d.texto = QStringLiteral("(%1)").arg(P);
    for (int w = p + 1; w <= L; ++w) d.texto += QStringLiteral(" - %1").arg(w);
    // If p lies past the calendar's last week, nothing is listed and qMax keeps the count at 0
    // instead of a negative number.
    d.semanas = qMax(0, L - p);
    // The years in between count whole, unlisted.
    for (int x = P + 1; x < Y; ++x) d.semanas += ultimaDe(x);
    d.texto += QStringLiteral(" (%1)").arg(Y);
    for (int i = 1; i <= W; ++i) d.texto += QStringLiteral(" - %1").arg(i);
    d.semanas += W;
    return d;
}

UltimaSemana Calendarios::ultimaSemana() const {
    // The init-capture copies the map, so the returned function stays usable after this
    // Calendarios is gone.
    return [u = ultimas](int a) -> std::optional<int> {
        if (!u.contains(a)) return std::nullopt;
        return u.value(a);
    };
}

Calendarios LeerCalendarios(db::Connection& c, const QList<int>& anios, const QStringList& tablasVac, int anioVac) {
    Calendarios cal;
    // With nothing to check, no query is sent.
    if (anios.isEmpty() && tablasVac.isEmpty()) return cal;
    QStringList nombres;
    for (int a : anios) {
        // A year with no known calendar table fails before any query is sent.
        if (server::calendarTable(a).isEmpty()) throw DeudaIncompleta(MensajeCalendarioFaltante(a));
        nombres << server::calendarTable(a);
    }
    nombres << tablasVac;
    // First flight: one statement asks which of the names exist, and the names are then compared
    // in lower case.
    const QStringList existen = db::Connection::tablesFrom(c.batch({c.existingTablesStatement(nombres)}).at(0).rows);
    for (int a : anios)
        if (!existen.contains(server::calendarTable(a).toLower())) throw DeudaIncompleta(MensajeCalendarioFaltante(a));
    for (const QString& t : tablasVac)
        if (!existen.contains(t.toLower())) throw DeudaIncompleta(MensajeVacacionesFaltantes(t));
    // Second flight: the reads are queued as all years and then all vacation tables, and the index
    // i below walks the results in that same order.
    QList<db::Statement> lecturas;
    for (int a : anios) lecturas << db::Statement{sentenciaUltimaSemana(a), {}};
    for (const QString& t : tablasVac) lecturas << db::Statement{sentenciaVacaciones(t), {anioVac}};
    const QList<db::StatementResult> l = c.batch(lecturas);
    int i = 0;
    for (int a : anios) {
        const db::Recordset& rs = l.at(i++).rows;
        // A calendar table that exists but has no rows also counts as missing.
        if (rs.empty()) throw DeudaIncompleta(MensajeCalendarioFaltante(a));
        cal.ultimas.insert(a, rs.rows().at(0).at(0).toInt());
    }
    for (const QString& t : tablasVac) {
        const db::Recordset& rs = l.at(i++).rows;
        // A vacation table with no row for the year is stored as nullopt, which leaves the walk
        // with zero vacation weeks.
        if (rs.empty()) cal.vacaciones.insert(t, std::nullopt);
        else
            cal.vacaciones.insert(t, VacacionesDeudor{rs.rows().at(0).at(0).toInt(), rs.rows().at(0).at(1).toInt(),
                                                      rs.rows().at(0).at(2).toInt()});
    }
    return cal;
}

GrupoDeudores LeerDeudoresGrupo(db::Connection& c, ProgramaDeudores programa, int plantel, int maestro, int horario,
                                int W, int Y) {
    const Columnas k = columnas(programa);
    // First flight: the campus header lines, the group and the group's valid rows.
    const QList<db::StatementResult> r = c.batch({
        {QStringLiteral("SELECT ln01, ln02 FROM razon WHERE bdplan = ?"), {plantel}},
        {sentenciaGrupo(k), {horario, maestro}},
        {sentenciaCobros(k), {horario, maestro}},
    });
    GrupoDeudores g;
    // A campus with no razon row leaves both header lines empty.
    if (!r.at(0).rows.empty()) {
        g.ln01 = r.at(0).rows.rows().at(0).at(0).toString();
        g.ln02 = r.at(0).rows.rows().at(0).at(1).toString();
    }
    const db::Recordset& grupo = r.at(1).rows;
    const db::Recordset& cobros = r.at(2).rows;
    // Counts every group member, including those skipped later for having no valid rows.
    g.alumnos = grupo.recordCount();

    QMap<QString, QList<FilaValida>> validas;
    for (const auto& f : cobros.rows()) {
        FilaValida v;
        v.anio = f.at(1).toInt();
        v.semana = f.at(2).toInt();
        v.comeNulo = f.at(3).isNull();
        v.come = f.at(3).toString();
        // Credentials are trimmed here and in the group loops, so padded codes still match.
        validas[f.at(0).toString().trimmed()] << v;
    }

    // What the walks need beyond the rows: the calendars of the earlier years
    // and the vacation rows of this year.
    QSet<int> anios;
    QMap<QString, QString> tablaVacaciones;  // code (upper case) -> table
    const int iHvac = grupo.indexOf(QStringLiteral("bdhvac"));
    // This loop only gathers what the walks will need, so that every calendar and vacation table
    // is read in one further flight rather than once per student.
    for (int i = 0; i < grupo.recordCount(); ++i) {
        const QString cred = grupo.rows().at(i).at(0).toString().trimmed();
        const QList<FilaValida>& v = validas.value(cred);
        if (v.isEmpty()) continue;
        const int P = v.last().anio;
        if (P < Y) {
            // Example: P = 2021 and Y = 2024 ask for the 2021, 2022 and 2023 calendars, the years
            // the walk will look up.
            for (int x = P; x < Y; ++x) anios.insert(x);
        } else if (P == Y && !grupo.rows().at(i).at(iHvac).isNull()) {
            const QString codigo = grupo.rows().at(i).at(iHvac).toString().trimmed();
            const QString tabla = server::vacationTable(codigo);
            // An unknown vacation code aborts the whole group, and the message names vac followed
            // by the code.
            if (tabla.isEmpty()) throw DeudaIncompleta(MensajeVacacionesFaltantes(QStringLiteral("vac") + codigo));
            tablaVacaciones.insert(codigo.toUpper(), tabla);
        }
    }
    QList<int> listaAnios(anios.cbegin(), anios.cend());
    // Sorted so the calendar reads are sent in year order.
    std::sort(listaAnios.begin(), listaAnios.end());
    const Calendarios cal = LeerCalendarios(c, listaAnios, tablaVacaciones.values(), Y);

    const int iCole = grupo.indexOf(QStringLiteral("bdcole"));
    const int iMod = grupo.indexOf(QStringLiteral("modulo"));
    for (int i = 0; i < grupo.recordCount(); ++i) {
        const auto& fila = grupo.rows().at(i);
        FilaDeuda f;
        f.bdcred = fila.at(0).toString().trimmed();
        EntradaDeudor e;
        e.validas = validas.value(f.bdcred);
        e.semanaActual = W;
        e.anioActual = Y;
        if (!fila.at(iHvac).isNull())
            e.vacaciones = cal.vacaciones.value(tablaVacaciones.value(fila.at(iHvac).toString().trimmed().toUpper()));
        e.ultimaSemana = cal.ultimaSemana();
        const std::optional<Deudor> d = CalcularDeudor(e);
        if (!d) continue;
        f.deuda = *d;
        // The fee is rounded to whole pesos before it is multiplied by the weeks.
        f.bdcole = db::moneyFromVariant(fila.at(iCole)).redondeadoAPesos();
        f.bdnomb = nombreCompleto(grupo, i);
        f.bdmodu = fila.at(iMod).toString();
        // Example: a fee of 250 and 4 weeks adds 1000 to the group total.
        g.total += f.bdcole * f.deuda.semanas;
        g.filas << f;
    }
    return g;
}

void EscribirDeudaT(db::Connection& local, const GrupoDeudores& g) {
    QList<db::Statement> s;
    // The table is emptied first, so afterwards it holds only this group's rows.
    s << db::Statement{QStringLiteral("DELETE FROM %1").arg(kDeudaT), {}};
    const QString insertar =
        QStringLiteral("INSERT INTO %1 (bdcred, bdcole, bdnomb, bdmodu, bddeud, bdtota, bdusr, bdavig, bdtipo) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(kDeudaT);
    // A student who owes nothing has an empty text, never a Null: the
    // reports that look for him compare it with ''.
    const auto texto = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    // The values follow the INSERT's column order: bdusr gets the last paid week and bdavig its
    // year.
    for (const FilaDeuda& f : g.filas)
        s << db::Statement{insertar, {f.bdcred, f.bdcole.pesosRedondeados(), f.bdnomb, f.bdmodu, texto(f.deuda.texto),
                                      f.deuda.semanas,
                                      f.deuda.semana, f.deuda.anio, f.deuda.tipo}};
    // The delete and every insert run inside one transaction and are committed together by commit.
    db::Transaction t(local);
    local.batch(s);
    t.commit();
}

QList<Entrada> MaestrosDeudores(db::Connection& c, ProgramaDeudores programa, int plantel) {
    QList<Entrada> out;
    // Returns only active staff (bdstat = 1) of the campus whose role value matches the
    // programme's teacher role.
    const db::Recordset r = c.query(QStringLiteral("SELECT bdno, bdnomb FROM personal WHERE bdpues = ? AND bdstat = 1 "
                                                   "AND bdplan = ? ORDER BY bdno"),
                                    {rol::ValorColumna(columnas(programa).puesto), plantel});
    for (const auto& f : r.rows()) out << Entrada{f.at(0).toInt(), f.at(1).toString()};
    return out;
}

QList<Entrada> HorariosDeudores(db::Connection& c, ProgramaDeudores programa, int maestro) {
    const Columnas k = columnas(programa);
    QList<Entrada> out;
    // The maestro value is bound to the single placeholder; the programme's columns come spliced
    // in from Columnas.
    const db::Recordset r = c.query(sentenciaHorarios(k), {maestro});
    for (const auto& f : r.rows()) out << Entrada{f.at(0).toInt(), f.at(1).toString()};
    return out;
}

QStringList SentenciasDeudores() {
    QStringList s;
    // Computing comes first, then English, with three statements each: six texts in all.
    for (ProgramaDeudores p : {ProgramaDeudores::Computacion, ProgramaDeudores::Ingles}) {
        const Columnas k = columnas(p);
        s << sentenciaGrupo(k) << sentenciaCobros(k) << sentenciaHorarios(k);
    }
    return s;
}

}  // namespace kelba::debtors
