/*
 * Builds a reproducible school in a PostgreSQL database for the bench, and saves or reloads a
 * description of it. generarEscuela first works through the program's own layers over a
 * db::Connection in one transaction: the schema, the demo data, extra campuses, cashiers and older
 * calendars. It then reads the folio counters, closes that connection, and draws students, weekly
 * tuition payments and other-income rows in memory from one seeded generator. It bulk-loads them
 * through PgCrudo's COPY in a single transaction, writes the advanced counters back and runs
 * VACUUM ANALYZE. Each Tabla maps a generated struct to column text, and cargar keeps only the
 * columns the live schema has. guardarEscuela writes the options and row counts to an INI file,
 * and escuelaGuardada checks that file against the requested options before the database is
 * reused.
 */
#include "escuela.h"

#include "core/money.h"
#include "pgcrudo.h"
#include "platform/db/db.h"
#include "server/demo.h"
#include "server/schema.h"
#include "session/claves.h"
#include "tuition/registro.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

namespace kelba::bench {

OpcionesEscuela OpcionesEscuela::rapida() { return {}; }

// The larger preset. Every field not set here keeps the header's default, so the seed stays 1 and
// an invalid hoy makes generarEscuela use the current date.
OpcionesEscuela OpcionesEscuela::completa() {
    OpcionesEscuela o;
    o.planteles = 10;
    o.alumnos = 50000;
    o.anios = 3;
    o.cargosPorDia = 12;
    return o;
}

namespace {

// ---------------------------------------------------------------- what is generated

struct Alumno {
    // Nine characters: two digits for the year of alta, two for the campus and a five-digit
    // serial.
    QString cred;
    int plantel = 0;
    QString nombre, apat, amat;
    QDate alta, fin;        // enrolled from alta; pays weekly until fin
    qint64 colegiatura = 0; // centavos a week
    // Set to 4 when fin falls more than 14 days before hoy, otherwise 2. It is written to bdscom.
    int estatus = 2;
    QString horario;
};

// One weekly tuition payment. alumno points into generarEscuela's alumnos vector, so that vector
// must not grow or be destroyed while these rows exist.
struct Cobro {
    const Alumno* alumno = nullptr;
    qint64 folio = 0;
    // Either 0 or 1. It picks the hour range (8–12 or 13–20) and the folio counter, and it is also
    // written as bdturn.
    int tipo = 0;
    QDate fecha;
    QTime hora;
    // Taken from the payment's nominal weekly date, not from fecha, which can be up to five days
    // later.
    int semana = 0, anio = 0;
    int usuario = 0;
};

// One OtrosIngresos row. tipoMovimiento and tipo stay null unless a kind of row sets them, and a
// null is written as an empty QString.
struct OtroIngreso {
    qint64 folio = 0;
    QDate fecha;
    QTime hora;
    int semana = 0;
    QString credencial;
    qint64 importe = 0;
    int usuario = 0;
    QString pc, descripcion, nombre;
    int turno = 0, plantel = 0;
    QVariant tipoMovimiento, tipo;
};

// A table the generator fills: each column's value worked out from what was
// generated. Columns the schema lacks are left out and a table it lacks is
// skipped, so a table or column added to the schema later needs only its
// line here.
template <typename T>
struct Columna {
    // Compared case-insensitively with information_schema in cargar, so the schema's own
    // capitalisation does not matter.
    QString nombre;
    std::function<QString(const T&)> valor;
};
template <typename T>
struct Tabla {
    QString nombre;
    QList<Columna<T>> columnas;
};

QString fecha(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString numero(qint64 n) { return QString::number(n); }
// Tuition and other amounts are kept in integer centavos and turned into Money's decimal text only
// when a COPY line is built.
QString dinero(qint64 centavos) { return Money::centavos(centavos).decimal(); }

// Both student tables are filled from the same Alumno rows. An argument of 0 selects alumnos, and
// any other value selects academia. The statics are built on the first call.
const Tabla<Alumno>& tablasAlumno(int i) {
    static const Tabla<Alumno> alumnos{
        QStringLiteral("alumnos"),
        {{QStringLiteral("bdcred"), [](const Alumno& a) { return a.cred; }},
         {QStringLiteral("bdnomb"), [](const Alumno& a) { return a.nombre; }},
         {QStringLiteral("bdapat"), [](const Alumno& a) { return a.apat; }},
         {QStringLiteral("bdamat"), [](const Alumno& a) { return a.amat; }},
         {QStringLiteral("bdplan"), [](const Alumno& a) { return numero(a.plantel); }},
         {QStringLiteral("bdfalt"), [](const Alumno& a) { return fecha(a.alta); }}}};
    static const Tabla<Alumno> academia{
        QStringLiteral("academia"),
        {{QStringLiteral("bdcred"), [](const Alumno& a) { return a.cred; }},
         {QStringLiteral("bdplan"), [](const Alumno& a) { return numero(a.plantel); }},
         {QStringLiteral("bdhvac"), [](const Alumno& a) { return a.horario; }},
         {QStringLiteral("bdcole"), [](const Alumno& a) { return dinero(a.colegiatura); }},
         {QStringLiteral("bdscom"), [](const Alumno& a) { return numero(a.estatus); }},
         {QStringLiteral("bdfalt"), [](const Alumno& a) { return fecha(a.alta); }}}};
    return i == 0 ? alumnos : academia;
}

// bdcome and bdfact are constants. bddesc carries the week, so semana 7 gives "COLEGIATURA SEMANA
// 7".
const Tabla<Cobro>& tablaCobros() {
    static const Tabla<Cobro> t{
        QStringLiteral("cobros"),
        {{QStringLiteral("bdfoli"), [](const Cobro& c) { return numero(c.folio); }},
         {QStringLiteral("bdtipo"), [](const Cobro& c) { return numero(c.tipo); }},
         {QStringLiteral("bdcred"), [](const Cobro& c) { return c.alumno->cred; }},
         {QStringLiteral("bdplan"), [](const Cobro& c) { return numero(c.alumno->plantel); }},
         {QStringLiteral("bdcome"), [](const Cobro&) { return QStringLiteral("COL"); }},
         {QStringLiteral("bdfcob"), [](const Cobro& c) { return fecha(c.fecha); }},
         {QStringLiteral("bdhcob"), [](const Cobro& c) { return c.hora.toString(QStringLiteral("HH:mm:ss")); }},
         {QStringLiteral("bdturn"), [](const Cobro& c) { return numero(c.tipo); }},
         {QStringLiteral("bdimpc"), [](const Cobro& c) { return dinero(c.alumno->colegiatura); }},
         {QStringLiteral("bdusua"), [](const Cobro& c) { return numero(c.usuario); }},
         {QStringLiteral("bdspag"), [](const Cobro& c) { return numero(c.semana); }},
         {QStringLiteral("bdavig"), [](const Cobro& c) { return numero(c.anio); }},
         {QStringLiteral("bdfact"), [](const Cobro&) { return QStringLiteral("0"); }},
         {QStringLiteral("bddesc"), [](const Cobro& c) { return QStringLiteral("COLEGIATURA SEMANA %1").arg(c.semana); }}}};
    return t;
}

const Tabla<OtroIngreso>& tablaOtrosIngresos() {
    static const Tabla<OtroIngreso> t{
        QStringLiteral("OtrosIngresos"),
        {{QStringLiteral("Folio"), [](const OtroIngreso& o) { return numero(o.folio); }},
         {QStringLiteral("FechaCobro"), [](const OtroIngreso& o) { return fecha(o.fecha); }},
         {QStringLiteral("HoraCobro"), [](const OtroIngreso& o) { return o.hora.toString(QStringLiteral("HH:mm:ss")); }},
         {QStringLiteral("SemanaCobro"), [](const OtroIngreso& o) { return numero(o.semana); }},
         {QStringLiteral("Credencial"), [](const OtroIngreso& o) { return o.credencial; }},
         {QStringLiteral("Importe"), [](const OtroIngreso& o) { return dinero(o.importe); }},
         {QStringLiteral("UsuarioCobro"), [](const OtroIngreso& o) { return numero(o.usuario); }},
         {QStringLiteral("PCCobro"), [](const OtroIngreso& o) { return o.pc; }},
         {QStringLiteral("DescripcionTexto"), [](const OtroIngreso& o) { return o.descripcion; }},
         {QStringLiteral("TurnoCobro"), [](const OtroIngreso& o) { return numero(o.turno); }},
         {QStringLiteral("PlantelId"), [](const OtroIngreso& o) { return numero(o.plantel); }},
         {QStringLiteral("NombreLibre"), [](const OtroIngreso& o) { return o.nombre; }},
         {QStringLiteral("TipoMovimiento"),
          [](const OtroIngreso& o) { return o.tipoMovimiento.isNull() ? QString() : o.tipoMovimiento.toString(); }},
         {QStringLiteral("Tipo"), [](const OtroIngreso& o) { return o.tipo.isNull() ? QString() : o.tipo.toString(); }}}};
    return t;
}

// Loads `rows` into the table with the columns the schema has.
template <typename T>
qint64 cargar(PgCrudo& pg, const Tabla<T>& tabla, const std::vector<T>& rows) {
    // Both sides are lowercased, so a mixed-case table such as OtrosIngresos still matches. The
    // result is -1 when the table is absent, otherwise the number of rows COPY reports.
    const auto cols = pg.exec("SELECT lower(column_name) FROM information_schema.columns "
                              "WHERE table_schema = current_schema() AND lower(table_name) = lower($1)",
                              {tabla.nombre.toUtf8()});
    QSet<QString> hay;
    for (const auto& c : cols) hay.insert(c.value(0));
    if (hay.isEmpty()) return -1;  // the schema has no such table yet
    // usadas holds indexes into tabla.columnas in declaration order, so the COPY column list and
    // each line's fields stay aligned.
    QList<int> usadas;
    QStringList nombres;
    for (int i = 0; i < tabla.columnas.size(); ++i)
        if (hay.contains(tabla.columnas[i].nombre.toLower())) {
            usadas << i;
            nombres << tabla.columnas[i].nombre;
        }
    // The table's indexes are built again after the load, each in one sorted
    // pass, instead of taking millions of rows one at a time (those of its
    // constraints stay).
    const auto indices = pg.exec("SELECT format('DROP INDEX %I', indexname), indexdef FROM pg_indexes i "
                                 "WHERE schemaname = current_schema() AND lower(tablename) = lower($1) "
                                 "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = "
                                 "format('%I.%I', i.schemaname, i.indexname)::regclass)",
                                 {tabla.nombre.toUtf8()});
    // The drops run inside the caller's open transaction, so a failure later in the load rolls
    // them back together with the rows.
    for (const auto& i : indices) pg.exec(i.value(0).toUtf8());
    // Index of the next row to send. The callback returns false once every row has gone out, which
    // ends the COPY.
    size_t k = 0;
    const qint64 n = pg.copy(tabla.nombre, nombres, [&](QByteArray& line) {
        if (k >= rows.size()) return false;
        bool first = true;
        for (int i : usadas) {
            // `first` is true only for the first used column of each line.
            campo(line, tabla.columnas[i].valor(rows[k]), first);
            first = false;
        }
        ++k;
        return true;
    });
    // SET LOCAL lasts until the transaction ends, so the extra memory also serves later tables'
    // index rebuilds in the same transaction.
    pg.exec("SET LOCAL maintenance_work_mem = '1GB'");
    for (const auto& i : indices) pg.exec(i.value(1).toUtf8());
    return n;
}

// Week 1 of a year's table is the Monday..Sunday week holding 1 January.
QDate inicioAnio(int anio) {
    const QDate d(anio, 1, 1);
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday). If 1 January falls on a Thursday (4), the
    // function steps back 3 days to the Monday before it.
    return d.addDays(1 - d.dayOfWeek());
}

// anio receives the year whose table holds d. Days on or after next year's week-1 Monday count in
// that year. For example, when next 1 January is a Wednesday, the two December days before it
// become week 1 of the next year. A date 10 days after its year's week-1 Monday is in week 10/7+1
// = 2.
int semanaDe(const QDate& d, int& anio) {
    anio = d.year();
    if (d >= inicioAnio(anio + 1)) ++anio;
    return int(inicioAnio(anio).daysTo(d) / 7) + 1;
}

void calendarios(db::Connection& c, int anio) {
    // A year whose weekly table already exists is left alone. This keeps the demo's and earlier
    // runs' calendars.
    if (c.tableExists(server::calendarTable(anio))) return;
    server::createCalendarTables(c, anio);
    QList<db::Statement> filas;
    // fin is the Sunday before next year's week 1, so the weekly rows number 52 or 53. January
    // starts at the week-1 Monday and December ends at fin, so the monthly table covers the same
    // days as the weekly one.
    const QDate fin = inicioAnio(anio + 1).addDays(-1);
    int n = 1;
    for (QDate lunes = inicioAnio(anio); lunes <= fin; lunes = lunes.addDays(7), ++n)
        filas << db::Statement{QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                                   .arg(server::calendarTable(anio)),
                               {n, lunes, lunes.addDays(6)}};
    for (int m = 1; m <= 12; ++m)
        filas << db::Statement{QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                                   .arg(server::monthlyCalendarTable(anio)),
                               {m, m == 1 ? inicioAnio(anio) : QDate(anio, m, 1),
                                m == 12 ? fin : QDate(anio, m + 1, 1).addDays(-1)}};
    c.batch(filas);
}

// A copy of one row of `tabla` under another key, every column the schema
// has included; `cambios` overrides columns (names are this file's constants).
void copiarFila(db::Connection& c, const QString& tabla, const QString& clave, const QVariant& desde,
                const QVariantMap& cambios) {
    // Columns come in ordinal order, and each one is either copied by name or replaced by a
    // placeholder.
    const db::Recordset cols = c.query(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                                      "WHERE table_schema = current_schema() AND lower(table_name) = lower(?) "
                                                      "ORDER BY ordinal_position"),
                                       {tabla});
    QStringList nombres, valores;
    QVariantList params;
    for (const auto& row : cols.rows()) {
        const QString n = row.value(0).toString();
        nombres << n;
        bool cambiado = false;
        for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
            if (it.key().compare(n, Qt::CaseInsensitive) == 0) {
                valores << QStringLiteral("?");
                params << it.value();
                cambiado = true;
            }
        if (!cambiado) valores << n;
    }
    // desde is the last parameter because the WHERE placeholder follows every override placeholder
    // in the statement. If no row has that key, the INSERT…SELECT adds nothing.
    params << desde;
    c.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?")
               .arg(tabla, nombres.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")), clave),
           params);
}

// The lists are indexed with entre(0,19), entre(0,7) and entre(0,4), so adding entries needs those
// bounds changed too.
const char* const kNombres[] = {"ANA", "LUIS", "MARIA", "JOSE", "SOFIA", "CARLOS", "LUCIA", "JORGE", "ELENA", "PEDRO",
                                "CARMEN", "MIGUEL", "ROSA", "JUAN", "PAOLA", "DIEGO", "VALERIA", "RAUL", "ISABEL", "HUGO"};
const char* const kApellidos[] = {"GARCIA", "LOPEZ", "MARTINEZ", "HERNANDEZ", "GONZALEZ", "PEREZ", "RODRIGUEZ",
                                  "SANCHEZ", "RAMIREZ", "CRUZ", "FLORES", "GOMEZ", "MORALES", "VAZQUEZ", "REYES",
                                  "JIMENEZ", "TORRES", "DIAZ", "GUTIERREZ", "RUIZ"};
const char* const kConceptos[] = {"CONSTANCIA DE ESTUDIOS", "REPOSICION DE CREDENCIAL", "EXAMEN EXTRAORDINARIO",
                                  "UNIFORME", "KIT DE MAQUILLAJE", "CERTIFICADO", "CURSO DE VERANO", "MATERIAL DE TALLER"};
const char* const kServicios[] = {"Paquete Novia", "Pestañas Mink Clásicas", "Maquillaje con Bases Normales",
                                  "Retoque de Pestañas", "Maquillaje con Aerógrafo"};

}  // namespace

Escuela generarEscuela(const QByteArray& conninfo, const OpcionesEscuela& o) {
    Escuela e;
    e.hoy = o.hoy.isValid() ? o.hoy : QDate::currentDate();
    // At least two campuses, the same clamp escuelaGuardada applies when it compares options.
    e.planteles = qMax(2, o.planteles);
    // The credential holds the campus in two digits, and the program refuses
    // to make one for a campus past 99.
    if (e.planteles > 99) throw std::runtime_error("la credencial admite a lo sumo 99 planteles");
    // When serials count per campus, the highest is (alumnos-1)/planteles. 500,000 students over 5
    // campuses reach 99,999 and pass, while over 4 campuses they would need 124,999 and throw.
    if (o.alumnos > 99999 && (o.alumnos - 1) / e.planteles > 99999)
        throw std::runtime_error("la credencial admite a lo sumo 99,999 alumnos por plantel");
    QElapsedTimer paso;
    paso.start();
    // Appends "label N.N s" to e.tiempos, separated by "; ", and restarts the timer so each entry
    // times only its own step.
    const auto anotar = [&e, &paso](const char* que) {
        if (!e.tiempos.isEmpty()) e.tiempos += QStringLiteral("; ");
        e.tiempos += QStringLiteral("%1 %2 s").arg(QString::fromUtf8(que)).arg(paso.elapsed() / 1000.0, 0, 'f', 1);
        paso.restart();
    };
    e.cajeroClave = QStringLiteral("cajero");
    // Every row below comes from this one generator in a fixed draw order. Adding, removing or
    // reordering a draw changes all later data for the same seed.
    std::mt19937 rnd(o.semilla);
    auto entre = [&rnd](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };

    // Configuration through the program's own layers: the schema, the demo
    // campuses, then more campuses and older calendars.
    db::Connection c;
    if (!c.open(db::ConnectionSettings::fromPgConnInfo(QString::fromUtf8(conninfo))))
        throw std::runtime_error("no se pudo abrir la base del banco de pruebas");
    server::ensureSchema(c);
    tuition::RegistrarDemo();
    server::cargarDemo(c, e.hoy);
    {
        db::Transaction tx(c);
        // Cashiers whose password verifies quickly: the login is measured, not Argon2id.
        setLimitesClaveMinimos(true);
        c.exec(QStringLiteral("UPDATE personal SET bdcont = ? WHERE bdno = 2"), {hashClave(e.cajeroClave)});
        // Campuses from 3 upward are cloned from campus 1's settings, and campuses 1 and 2 are not
        // created here.
        for (int p = 3; p <= e.planteles; ++p) {
            copiarFila(c, QStringLiteral("razon"), QStringLiteral("bdplan"), 1,
                       {{QStringLiteral("bdplan"), p}, {QStringLiteral("ln02"), QStringLiteral("PLANTEL %1").arg(p)}});
            for (int turno : {1, 2})
                c.exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                                      "SELECT ?, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7 FROM ConfigFoliType "
                                      "WHERE bdplan = 1 AND bdTurn = ?"),
                       {p, turno});
            // ON CONFLICT keeps any counter row that already exists for the campus.
            c.exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (?) ON CONFLICT (bdplan) DO NOTHING"), {p});
            server::createLockTable(c, p);
        }
        // Employees 1000 + p are copies of employee 2, so they must follow the password update
        // above to carry the same hash. Each generated payment's usuario is 1000 + plantel.
        for (int p = 1; p <= e.planteles; ++p)
            copiarFila(c, QStringLiteral("personal"), QStringLiteral("bdno"), 2,
                       {{QStringLiteral("bdno"), 1000 + p}, {QStringLiteral("bdplan"), p}});
        // Years from hoy.year()-anios to the year before hoy's. The first of them also covers
        // primerDia, which can fall in that year's last December days.
        for (int anio = e.hoy.year() - o.anios; anio < e.hoy.year(); ++anio) calendarios(c, anio);
        tx.commit();
    }
    // The demo's own receipts hold the first folios: the school's go on after them.
    QMap<int, qint64> folioTipo;  // plantel * 10 + tipo -> last folio
    QMap<int, qint64> folioOtros;  // plantel -> last FolioOtrosIngresos
    {
        const db::Recordset f = c.query(QStringLiteral(
            "SELECT bdplan, COALESCE(bdfoli0, 0), COALESCE(bdfoli1, 0), COALESCE(FolioOtrosIngresos, 0) FROM folios"));
        for (int i = 0; i < f.recordCount(); ++i) {
            const int p = f.value(i, 0).toInt();
            folioTipo[p * 10] = f.value(i, 1).toLongLong();
            folioTipo[p * 10 + 1] = f.value(i, 2).toLongLong();
            folioOtros[p] = f.value(i, 3).toLongLong();
        }
    }
    // The bulk load uses its own PgCrudo connection, so this one is closed first.
    c.close();
    anotar("configuración");

    // Students, their tuition and the campuses' other income: bulk loaded.
    const QDate primerDia = inicioAnio(e.hoy.year() - o.anios + 1);
    const int dias = int(primerDia.daysTo(e.hoy));
    std::vector<Alumno> alumnos;
    alumnos.reserve(size_t(o.alumnos));
    QMap<int, std::vector<int>> porPlantel;
    for (int i = 0; i < o.alumnos; ++i) {
        Alumno a;
        // Students are dealt out round-robin: student i goes to campus 1 + i % planteles.
        a.plantel = 1 + i % e.planteles;
        // Enrolment comes at least 7 days before hoy. qMax keeps the range from inverting when
        // fewer than 7 days exist.
        a.alta = primerDia.addDays(entre(0, qMax(0, dias - 7)));
        a.fin = qMin(e.hoy, a.alta.addDays(7 * entre(20, 100)));
        // For example, student 42 on campus 3 enrolled in a year ending in 25 gets "250300042".
        a.cred = QStringLiteral("%1%2%3")
                     .arg(a.alta.year() % 100, 2, 10, QLatin1Char('0'))
                     .arg(a.plantel, 2, 10, QLatin1Char('0'))
                     // Five digits of serial keep the credential in its nine
                     // characters: past 99,999 students it counts per campus.
                     .arg(o.alumnos > 99999 ? i / e.planteles : i, 5, 10, QLatin1Char('0'));
        a.nombre = QString::fromUtf8(kNombres[entre(0, 19)]);
        a.apat = QString::fromUtf8(kApellidos[entre(0, 19)]);
        a.amat = QString::fromUtf8(kApellidos[entre(0, 19)]);
        // Tuition runs from 25,000 to 45,000 centavos in steps of 1,000.
        a.colegiatura = qint64(entre(25, 45)) * 1000;
        a.estatus = a.fin < e.hoy.addDays(-14) ? 4 : 2;
        a.horario = QStringLiteral("LV");
        // porPlantel holds positions in alumnos, which the other-income rows use to pick a
        // campus's own students.
        porPlantel[a.plantel].push_back(i);
        alumnos.push_back(a);
    }

    std::vector<Cobro> cobros;
    for (const Alumno& a : alumnos) {
        for (QDate d = a.alta; d <= a.fin; d = d.addDays(7)) {
            Cobro k;
            // alumnos is not touched after this loop, so these pointers stay valid through the
            // load.
            k.alumno = &a;
            // Payment lands 0–5 days after the nominal weekly date, but never after hoy.
            k.fecha = qMin(e.hoy, d.addDays(entre(0, 5)));
            k.tipo = entre(0, 1);
            k.hora = QTime(k.tipo ? entre(13, 20) : entre(8, 12), entre(0, 59), entre(0, 59));
            // Pre-increment, so the first generated folio is one past the demo's last.
            k.folio = ++folioTipo[a.plantel * 10 + k.tipo];
            k.semana = semanaDe(d, k.anio);
            k.usuario = 1000 + a.plantel;
            cobros.push_back(k);
        }
    }

    std::vector<OtroIngreso> otros;
    for (int p = 1; p <= e.planteles; ++p) {
        const std::vector<int>& suyos = porPlantel[p];
        for (QDate d = primerDia; d <= e.hoy; d = d.addDays(1)) {
            // Sundays have no other income.
            if (d.dayOfWeek() == 7) continue;
            int anio = 0;
            const int semana = semanaDe(d, anio);
            auto fila = [&](int turno) {
                OtroIngreso r;
                r.fecha = d;
                r.turno = turno;
                r.hora = QTime(turno ? entre(13, 20) : entre(8, 12), entre(0, 59), entre(0, 59));
                r.semana = semana;
                r.usuario = 1000 + p;
                r.pc = QStringLiteral("CAJA-%1").arg(p);
                r.plantel = p;
                return r;
            };
            // Between half of cargosPorDia and all of it, so 6 gives 3 to 6 charges.
            for (int k = entre(o.cargosPorDia / 2, o.cargosPorDia); k > 0; --k) {
                OtroIngreso r = fila(entre(0, 1));
                r.folio = ++folioOtros[p];
                // About one charge in five, and every charge on a campus with no students, goes to
                // credential "0" with the name PUBLICO EN GENERAL.
                r.credencial = suyos.empty() || entre(0, 4) == 0 ? QStringLiteral("0")
                                                                 : alumnos[size_t(suyos[size_t(entre(0, int(suyos.size()) - 1))])].cred;
                r.nombre = r.credencial == QLatin1String("0") ? QStringLiteral("PUBLICO EN GENERAL") : QString();
                r.importe = qint64(entre(5, 60)) * 1000;
                r.descripcion = QString::fromUtf8(kConceptos[entre(0, 7)]);
                otros.push_back(r);
            }
            // Each Saturday brings one afternoon deposit of 500,000–2,000,000 centavos, marked
            // with tipoMovimiento 1.
            if (d.dayOfWeek() == 6) {
                OtroIngreso r = fila(1);
                r.folio = ++folioOtros[p];
                r.credencial = QStringLiteral("0");
                r.importe = qint64(entre(50, 200)) * 10000;
                r.descripcion = QStringLiteral("DEPOSITO SEMANAL");
                r.tipoMovimiento = 1;
                otros.push_back(r);
            }
            // Zero to three studio sales. Each takes one folio from the same counters as tuition,
            // and its 1–3 lines share that folio, hour and turno, which is also stored in tipo.
            for (int v = entre(0, 3); v > 0; --v) {
                const int turno = entre(0, 1);
                const qint64 folio = ++folioTipo[p * 10 + turno];
                const QTime hora = QTime(turno ? entre(13, 20) : entre(8, 12), entre(0, 59), entre(0, 59));
                for (int l = entre(1, 3); l > 0; --l) {
                    OtroIngreso r = fila(turno);
                    r.hora = hora;
                    r.folio = folio;
                    r.credencial = QStringLiteral("N/A");
                    r.nombre = QStringLiteral("Mostrador");
                    r.importe = qint64(entre(4, 25)) * 10000;
                    r.descripcion = QString::fromUtf8(kServicios[entre(0, 4)]);
                    r.tipo = turno;
                    otros.push_back(r);
                }
            }
        }
    }

    anotar("filas en memoria");

    // A single transaction holds every load and the counter update, so a failure leaves none of
    // the bulk rows behind.
    PgCrudo pg(conninfo);
    pg.exec("BEGIN");
    for (int i : {0, 1}) e.filas[tablasAlumno(i).nombre] = cargar(pg, tablasAlumno(i), alumnos);
    anotar("carga de alumnos");
    e.filas[tablaCobros().nombre] = cargar(pg, tablaCobros(), cobros);
    anotar("carga de cobros");
    e.filas[tablaOtrosIngresos().nombre] = cargar(pg, tablaOtrosIngresos(), otros);
    anotar("carga de OtrosIngresos");
    // The advanced counters are written back so the program's next folios follow the generated
    // ones. A campus missing from a map writes 0.
    for (int p = 1; p <= e.planteles; ++p)
        pg.exec("UPDATE folios SET bdfoli0 = $2, bdfoli1 = $3, FolioOtrosIngresos = $4 WHERE bdplan = $1",
                {QByteArray::number(p), QByteArray::number(folioTipo.value(p * 10)),
                 QByteArray::number(folioTipo.value(p * 10 + 1)), QByteArray::number(folioOtros.value(p))});
    pg.exec("COMMIT");
    anotar("COMMIT");
    // What a live server's autovacuum does after a bulk load (inserts alone
    // start it): the statistics and the visibility map, so that index-only
    // scans read no heap. Done here, not left to autovacuum's timing, so
    // that every run starts from the same state.
    pg.exec("VACUUM ANALYZE");
    anotar("VACUUM ANALYZE");
    return e;
}

// Returns nullopt when no file exists and throws when the options differ. hoy is compared only
// when the caller fixes one, otherwise the stored day is used.
std::optional<Escuela> escuelaGuardada(const QString& archivo, const OpcionesEscuela& o) {
    if (!QFile::exists(archivo)) return std::nullopt;
    QSettings s(archivo, QSettings::IniFormat);
    const bool igual = s.value(QStringLiteral("semilla")).toUInt() == o.semilla &&
                       s.value(QStringLiteral("planteles")).toInt() == qMax(2, o.planteles) &&
                       s.value(QStringLiteral("alumnos")).toInt() == o.alumnos &&
                       s.value(QStringLiteral("anios")).toInt() == o.anios &&
                       s.value(QStringLiteral("cargosPorDia")).toInt() == o.cargosPorDia &&
                       (!o.hoy.isValid() || QDate::fromString(s.value(QStringLiteral("hoy")).toString(), Qt::ISODate) == o.hoy);
    if (!igual)
        throw std::runtime_error("la escuela conservada se generó con otras opciones (tamaño, semilla o día): "
                                 "use otra carpeta o las mismas opciones");
    Escuela e;
    e.hoy = QDate::fromString(s.value(QStringLiteral("hoy")).toString(), Qt::ISODate);
    e.planteles = s.value(QStringLiteral("planteles")).toInt();
    e.cajeroClave = s.value(QStringLiteral("cajeroClave")).toString();
    s.beginGroup(QStringLiteral("filas"));
    // Keys are the table names guardarEscuela wrote. A table the schema lacked was stored as -1.
    for (const QString& t : s.childKeys()) e.filas[t] = s.value(t).toLongLong();
    s.endGroup();
    // The cashiers' stored password was hashed with these limits.
    setLimitesClaveMinimos(true);
    return e;
}

// Stores e.planteles, which has already been clamped, so escuelaGuardada's comparison against
// qMax(2, o.planteles) matches on reuse. sync and status catch a failed write before returning.
void guardarEscuela(const QString& archivo, const OpcionesEscuela& o, const Escuela& e) {
    QSettings s(archivo, QSettings::IniFormat);
    s.setValue(QStringLiteral("semilla"), o.semilla);
    s.setValue(QStringLiteral("planteles"), e.planteles);
    s.setValue(QStringLiteral("alumnos"), o.alumnos);
    s.setValue(QStringLiteral("anios"), o.anios);
    s.setValue(QStringLiteral("cargosPorDia"), o.cargosPorDia);
    s.setValue(QStringLiteral("hoy"), e.hoy.toString(Qt::ISODate));
    s.setValue(QStringLiteral("cajeroClave"), e.cajeroClave);
    s.beginGroup(QStringLiteral("filas"));
    for (auto it = e.filas.cbegin(); it != e.filas.cend(); ++it) s.setValue(it.key(), it.value());
    s.endGroup();
    s.sync();
    if (s.status() != QSettings::NoError) throw std::runtime_error("no se pudo guardar la descripción de la escuela");
}

}  // namespace kelba::bench
