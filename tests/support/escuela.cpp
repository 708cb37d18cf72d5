/*
 * Builds a test school's data through a database connection: students with their academic row,
 * charges, calendar weeks and months, a campus's receipt header, and a small set of programmes
 * with five students. Every row goes through insertar, which starts from the helper's columns,
 * lets the caller's changes replace or add columns, and writes one parameterised INSERT; a row of
 * a money table is written inside a MoneyOutsideSaves scope, as a fixture's row with no save of
 * the program's. The calendar helpers call server::createCalendarTables for the year before they
 * insert into its tables. escuelaDeProgramas adds placeholder catalogue rows only where missing
 * and returns, per student, what the program is expected to show.
 */
#include "support/escuela.h"

#include "platform/db/money_guard.h"
#include "server/schema.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <tuple>

namespace kelba::test {

// A change matches a column by name case-insensitively and replaces its value in place, keeping
// the helper's spelling; an unmatched name is appended at the end. Passing "BDPLAN" with 3 over a
// default "bdplan" writes bdplan = 3.
void insertar(db::Connection& c, const QString& tabla, const Columnas& columnas, const Columnas& cambios) {
    Columnas fila = columnas;
    for (const auto& [nombre, valor] : cambios) {
        auto it = std::find_if(fila.begin(), fila.end(),
                               [&](const auto& p) { return p.first.compare(nombre, Qt::CaseInsensitive) == 0; });
        if (it != fila.end()) it->second = valor;
        else fila.append({nombre, valor});
    }
    // The three lists are built in one pass so the nth "?" binds the nth value.
    QStringList nombres, marcas;
    QVariantList valores;
    for (const auto& [nombre, valor] : fila) {
        nombres << nombre;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    // A money row of the fixture's school, written with no save of the program's.
    std::optional<db::MoneyOutsideSaves> dinero;
    if (server::tablasDeDinero().contains(tabla, Qt::CaseInsensitive)) dinero.emplace(c);
    // Table and column names are spliced into the SQL text; only the values are bound.
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
           valores);
}

// Two rows keyed by the same credential: a.alumnos changes apply to the alumnos row only,
// a.academia to the academia row only.
void alumno(db::Connection& c, const AlumnoPrueba& a) {
    insertar(c, QStringLiteral("alumnos"),
             {{QStringLiteral("bdcred"), a.cred},
              {QStringLiteral("bdnomb"), a.nombre},
              {QStringLiteral("bdapat"), a.apat},
              {QStringLiteral("bdamat"), a.amat}},
             a.alumnos);
    insertar(c, QStringLiteral("academia"), {{QStringLiteral("bdcred"), a.cred}, {QStringLiteral("bdplan"), a.plantel}},
             a.academia);
}

void cobro(db::Connection& c, const CobroPrueba& f) {
    // The amount is written as its decimal value rather than the Money object.
    Columnas fila{{QStringLiteral("bdcred"), f.cred},     {QStringLiteral("bdplan"), f.plantel},
                  {QStringLiteral("bdcome"), f.come},     {QStringLiteral("bdavig"), f.anio},
                  {QStringLiteral("bdspag"), f.semana},   {QStringLiteral("bdimpc"), f.importe.decimal()},
                  {QStringLiteral("bdturn"), f.turno}};
    // An invalid date or time, or a null folio or type, leaves that column out of the INSERT
    // altogether.
    if (f.fecha.isValid()) fila.append({QStringLiteral("bdfcob"), f.fecha});
    if (f.hora.isValid()) fila.append({QStringLiteral("bdhcob"), f.hora});
    if (!f.folio.isNull()) fila.append({QStringLiteral("bdfoli"), f.folio});
    if (!f.tipo.isNull()) fila.append({QStringLiteral("bdtipo"), f.tipo});
    // f.mas goes last through insertar, so it can replace any column above, optional ones
    // included.
    insertar(c, QStringLiteral("cobros"), fila, f.mas);
}

// n consecutive rows numbered from primera, each starting 7 days after the previous and lasting
// dias days: starting Monday 5 January 2026 with dias 7, the first row runs 5 to 11 January and
// the next starts 12 January.
void semanas(db::Connection& c, int anio, const QDate& inicio, int n, int primera, int dias) {
    server::createCalendarTables(c, anio);
    QList<db::Statement> filas;
    for (int i = 0; i < n; ++i) {
        const QDate ini = inicio.addDays(7 * i);
        filas.push_back({QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                             .arg(server::calendarTable(anio)),
                         {primera + i, ini, ini.addDays(dias - 1)}});
    }
    c.batch(filas);
}

// A single calendar row with an explicit end, for weeks that do not follow the regular step.
void semana(db::Connection& c, int anio, int numero, const QDate& inicio, const QDate& fin) {
    server::createCalendarTables(c, anio);
    c.exec(QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)").arg(server::calendarTable(anio)),
           {numero, inicio, fin});
}

// Month m runs from its 1st to the day before the next month's 1st: February 2024 ends on the
// 29th.
void meses(db::Connection& c, int anio) {
    server::createCalendarTables(c, anio);
    QList<db::Statement> filas;
    for (int m = 1; m <= 12; ++m) {
        const QDate ini(anio, m, 1);
        filas.push_back({QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                             .arg(server::monthlyCalendarTable(anio)),
                         {m, ini, ini.addMonths(1).addDays(-1)}});
    }
    c.batch(filas);
}

// The year's weeks run from the Monday on or before 1 January to the Sunday before the Monday on
// or before next 1 January. For 2026: 1 January is a Thursday, so primero is 29 December 2025; 1
// January 2027 is a Friday, so ultimo is 27 December 2026; 364 days give 52 weeks.
void anioEscolar(db::Connection& c, int anio) {
    // dayOfWeek is 1 for Monday through 7 for Sunday, so a Thursday moves back 3 days.
    const auto lunesDe = [](const QDate& d) { return d.addDays(1 - d.dayOfWeek()); };
    const QDate primero = lunesDe(QDate(anio, 1, 1));
    const QDate ultimo = lunesDe(QDate(anio + 1, 1, 1)).addDays(-1);
    semanas(c, anio, primero, int((primero.daysTo(ultimo) + 1) / 7));
    QList<db::Statement> filas;
    // January starts at primero and December ends at ultimo, so the months cover exactly the same
    // days as the weeks.
    for (int m = 1; m <= 12; ++m) {
        const QDate ini(anio, m, 1);
        filas.push_back({QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                             .arg(server::monthlyCalendarTable(anio)),
                         {m, m == 1 ? primero : ini, m == 12 ? ultimo : ini.addMonths(1).addDays(-1)}});
    }
    c.batch(filas);
}

// The campus's receipt header with fixed lines and the campus number on the second; cambios may
// replace any of them.
void plantelConRecibo(db::Connection& c, int plantel, const Columnas& cambios) {
    insertar(c, QStringLiteral("razon"),
             {{QStringLiteral("bdplan"), plantel},
              {QStringLiteral("ln01"), QStringLiteral("INSTITUTO VELMORA")},
              {QStringLiteral("ln02"), QStringLiteral("PLANTEL %1").arg(plantel)},
              {QStringLiteral("ln03"), QStringLiteral("AV. JUAREZ 120")},
              {QStringLiteral("ln13"), QStringLiteral("GRACIAS POR SU PAGO")},
              {QStringLiteral("ln17"), QStringLiteral("Atendio: ")},
              {QStringLiteral("bdciud"), QStringLiteral("GDL")},
              {QStringLiteral("libre"), 0},
              {QStringLiteral("bdActivo"), 1}},
             cambios);
}

}  // namespace kelba::test

namespace kelba::test {

namespace {

// A catalogue row, unless the fixture holds that number already.
void siFalta(db::Connection& c, const QString& tabla, const Columnas& fila) {
    // Only the first column is checked, by name and value, so an existing row with that number is
    // left as it is even if its other columns differ.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabla, fila.first().first), {fila.first().second})
            .toInt() == 0)
        insertar(c, tabla, fila);
}

// One programme's group: module (or level), schedule, teacher, status.
struct Grupo {
    int modulo, horario, profesor, estatus;
};

}  // namespace

QList<AlumnoDePrograma> escuelaDeProgramas(db::Connection& c, int plantel) {
    const auto fila = [&](const char* tabla, const Columnas& f) { insertar(c, QString::fromLatin1(tabla), f); };
    const auto col = [](const char* n, const QVariant& v) { return qMakePair(QString::fromLatin1(n), v); };
    // What stands for no group, and employee 1 as the demo has him.
    siFalta(c, QStringLiteral("horarios"), {col("bdno", 1), col("bdhora", QStringLiteral("NO ASIGNADO"))});
    siFalta(c, QStringLiteral("modulos"), {col("bdno", 1000), col("bdmodu", QStringLiteral("NO ASIGNADO"))});
    siFalta(c, QStringLiteral("Modulos2"), {col("bdNo", 1), col("bdModulo", QStringLiteral("NO ASIGNADO"))});
    siFalta(c, QStringLiteral("niving"), {col("bdno", 1), col("bdnivi", QStringLiteral("NO ASIGNADO"))});
    siFalta(c, QStringLiteral("personal"),
            {col("bdno", 1), col("bdnomb", QStringLiteral("ADMINISTRADOR DEMO")), col("bdpues", 900), col("bdplan", plantel)});
    siFalta(c, QStringLiteral("estatus"), {col("bdno", 2), col("bdstat", QStringLiteral("ALTA"))});
    siFalta(c, QStringLiteral("estatus"), {col("bdno", 7), col("bdstat", QStringLiteral("EGRESADO"))});

    const QList<std::pair<int, const char*>> horarios{{901, "08:00 A 10:00 LV"}, {902, "16:00 A 18:00 LV"},
                                                      {903, "09:00 A 14:00 DOMINGOS"}, {904, "17:00 A 19:00 LV"},
                                                      {905, "09:00 A 14:00 SABADOS"}};
    for (const auto& [no, h] : horarios) fila("horarios", {col("bdno", no), col("bdhora", QString::fromUtf8(h))});
    fila("modulos", {col("bdno", 901), col("bdmodu", QStringLiteral("MODULO 1 SISTEMA OPERATIVO"))});
    fila("modulos", {col("bdno", 902), col("bdmodu", QStringLiteral("COCINA BASICA"))});
    fila("Modulos2", {col("bdNo", 902), col("bdModulo", QStringLiteral("CORTE DE CABELLO"))});
    fila("niving", {col("bdno", 901), col("bdnivi", QStringLiteral("BASICO 1"))});
    fila("niving", {col("bdno", 902), col("bdnivi", QStringLiteral("INTERMEDIO 1"))});
    // Each programme as number, name, bdtipo and the ingles flag; the names are kept to fill the
    // expected rows.
    const QList<std::tuple<int, const char*, int, int>> carreras{
        {901, "COMPUTACION", 0, 0}, {902, "INGLES", 0, 1}, {903, "BELLEZA INTEGRAL", 1, 0}, {904, "CHEF PROFESIONAL", 2, 0}};
    QHash<int, QString> nombreCarrera;
    for (const auto& [no, nombre, tipo, ingles] : carreras) {
        fila("carreras", {col("bdno", no), col("bdcarr", QString::fromUtf8(nombre)), col("bdtipo", tipo), col("ingles", ingles)});
        nombreCarrera.insert(no, QString::fromUtf8(nombre));
    }
    const QList<std::tuple<int, const char*, int>> profesores{
        {901, "ROBERTO DIAZ PEÑA", 7}, {902, "LAURA MEDINA CRUZ", 6}, {903, "PATRICIA NUÑEZ ORTEGA", 15},
        {904, "MIGUEL ANGEL ROJAS IBARRA", 16}};
    for (const auto& [no, nombre, puesto] : profesores)
        fila("personal", {col("bdno", no), col("bdnomb", QString::fromUtf8(nombre)), col("bdpues", puesto), col("bdplan", plantel)});

    // Fields in the order module, schedule, teacher, status. Computing and the fourth programme
    // take module 1000 (modulos), English level 1 (niving) and beauty 1 (Modulos2), each table's
    // own placeholder.
    constexpr Grupo sinComputacion{1000, 1, 1, 2}, sinIngles{1, 1, 1, 2}, sinBelleza{1, 1, 1, 2}, sinCuarto{1000, 1, 1, 2};
    struct Alumno {
        const char* nombre;
        int carrera;
        Grupo computacion, ingles, belleza, cuarto;
        const char* horario;
        const char* modulo;
        const char* profesor;
    };
    const Alumno alumnos[] = {
        {"LUIS", 901, {901, 901, 901, 2}, sinIngles, sinBelleza, sinCuarto, "08:00 A 10:00 LV", "MODULO 1 SISTEMA OPERATIVO",
         "ROBERTO DIAZ PEÑA"},
        {"JORGE", 902, sinComputacion, {901, 902, 902, 2}, sinBelleza, sinCuarto, "16:00 A 18:00 LV", "BASICO 1",
         "LAURA MEDINA CRUZ"},
        // Finished computing, now in an English group that has no teacher yet.
        {"HUGO", 902, {901, 901, 901, 7}, {902, 903, 1, 2}, sinBelleza, sinCuarto, "09:00 A 14:00 DOMINGOS", "INTERMEDIO 1",
         "NO ASIGNADO"},
        {"MARIA", 903, sinComputacion, sinIngles, {902, 904, 903, 2}, sinCuarto, "17:00 A 19:00 LV", "CORTE DE CABELLO",
         "PATRICIA NUÑEZ ORTEGA"},
        {"ANA", 904, sinComputacion, sinIngles, sinBelleza, {902, 905, 904, 2}, "09:00 A 14:00 SABADOS", "COCINA BASICA",
         "MIGUEL ANGEL ROJAS IBARRA"},
    };
    QList<AlumnoDePrograma> out;
    int n = 0;
    for (const Alumno& a : alumnos) {
        // "2603", the campus in two digits, "P" and the student's position in two digits: campus
        // 5's third student is 260305P03.
        const QString cred = QStringLiteral("2603%1P%2").arg(plantel, 2, 10, QLatin1Char('0')).arg(++n, 2, 10, QLatin1Char('0'));
        const auto grupo = [&](const char* m, const char* h, const char* p, const char* s, const Grupo& g) {
            return Columnas{col(m, g.modulo), col(h, g.horario), col(p, g.profesor), col(s, g.estatus)};
        };
        // bdCarrBeza and bdCarrChef are null except for a student of programme 903 or 904
        // respectively; every group's four columns are always written, placeholders included.
        alumno(c, {.cred = cred, .plantel = plantel, .nombre = QString::fromLatin1(a.nombre), .apat = QStringLiteral("PRUEBA"),
                   .amat = QStringLiteral("PROGRAMA"),
                   .academia = Columnas{col("bdcarr", a.carrera), col("bdfalt", QDate(2026, 3, 2)), col("bdcole", 250),
                                        col("bdCarrBeza", a.carrera == 903 ? QVariant(903) : QVariant()),
                                        col("bdCarrChef", a.carrera == 904 ? QVariant(904) : QVariant())} +
                               grupo("bdmodu", "bdhcom", "bdpcom", "bdscom", a.computacion) +
                               grupo("bdnivi", "bdhing", "bdping", "bdsing", a.ingles) +
                               grupo("bdModBeza", "bdHBeza", "bdProfBeza", "bdStatBeza", a.belleza) +
                               grupo("bdModChef", "bdHChef", "bdProfChef", "bdStatChef", a.cuarto)});
        // The expected display comes from the literals in the table, not from the database: HUGO's
        // group holds employee 1, yet his expected teacher is "NO ASIGNADO".
        out << AlumnoDePrograma{cred, nombreCarrera.value(a.carrera), QString::fromUtf8(a.horario),
                                QString::fromUtf8(a.modulo), QString::fromUtf8(a.profesor)};
    }
    return out;
}

}  // namespace kelba::test
