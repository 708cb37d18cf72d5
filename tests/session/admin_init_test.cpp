// `kelba-admin init --escuela` on a new database of each backend, as a school
// runs it: a refused file writes nothing there (not even the SQLite file),
// two loads at once load one school and the other says so in Spanish, and
// the largest school a file may declare loads.
#include "archivos_escuela.h"
#include "platform/db/exclusive_run.h"
#include "server/vistas_carrera.h"
#include "support/admin_fixture.h"
#include "support/base_nueva.h"
#include "support/dbtest.h"

#include <QProcess>
#include <QStringEncoder>
#include <sys/stat.h>

using namespace kelba;
using test::BaseNueva;
using test::SalidaAdmin;

namespace {

class AdminInitTest : public test::AdminTest {
protected:
    // `bytes` as a start file in a folder of the test's.
    QString archivo(const QByteArray& bytes, const QString& nombre = QStringLiteral("escuela.txt")) {
        const QString ruta = tmp.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return ruta;
    }
    // A new database of the test's backend, its own folder beside.
    std::unique_ptr<BaseNueva> nueva() {
        const QString carpeta = tmp.filePath(QStringLiteral("base%1").arg(++bases_));
        QDir().mkpath(carpeta);
        auto b = std::make_unique<BaseNueva>(GetParam(), carpeta);
        EXPECT_TRUE(b->lista());
        return b;
    }
    int bases_ = 0;
};
KELBA_DB_TEST_SUITE(AdminInitTest);

qint64 contar(const BaseNueva& b, const QString& sql) {
    db::Connection c;
    if (!c.open(b.ajustes())) return -1;
    return c.scalar(sql).toLongLong();
}

// What an init is told while another works on its database.
QString otroTrabaja(const BaseNueva& b) {
    return QStringLiteral("Otro kelba-admin init trabaja en este momento en la base de datos %1 (hace su esquema o carga "
                          "una escuela). No se grabó nada; cuando termine, vuelva a correr el comando si todavía hace "
                          "falta.\n")
        .arg(b.ajustes().describe());
}

// Words of the engine or of the system that a Spanish message never carries.
::testing::AssertionResult SinIngles(const QString& t) {
    for (const char* w : {"Error: table", "already exists", "duplicate key", "no such", "No such file", "directory",
                          "Connection refused", "server running", "out of shared memory", "bad_alloc"})
        if (t.contains(QLatin1String(w), Qt::CaseInsensitive))
            return ::testing::AssertionFailure() << "«" << w << "» en: " << t.toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace

// Each file refused by its line, and the database left as it was: no SQLite
// file made, no table in the PostgreSQL database.
TEST_P(AdminInitTest, ARefusedFileWritesNothingAtAll) {
    using test::ejemploCambiado;
    using test::ejemploEscuela;
    using test::lineaDe;
    const int planteles = session::kMaxPlantelesEscuela;
    const QByteArray masPlanteles = test::escuelaDeTamano(planteles + 1, 2, 3);
    const QByteArray masRenglones = test::escuelaDeTamano(1, 2, session::kMaxRenglonesCatalogo + 1);
    struct Caso {
        const char* que;
        QByteArray archivo;
        int linea;
        QString mensaje;  // after "Línea N: "
    };
    const QList<Caso> casos{
        {"Latin-1", ejemploCambiado("linea17 = \"LE ATENDIÓ: \"", "linea17 = \"LE ATENDI\xd3: \""),
         lineaDe(ejemploEscuela(), "linea17 = \"LE ATENDIÓ: \""), QStringLiteral("el archivo no está guardado en UTF-8")},
        {"an overlong", ejemploCambiado("ciudad = GUADALAJARA", "ciudad = GUADALAJARA \xc0\xaf"),
         lineaDe(ejemploEscuela(), "ciudad = GUADALAJARA"), QStringLiteral("el archivo no está guardado en UTF-8")},
        {"a NUL in a number", ejemploCambiado("numero = 1", QByteArray("numero = 1\0 7", 13)),
         lineaDe(ejemploEscuela(), "numero = 1"), QStringLiteral("tiene un carácter nulo (código 0)")},
        {"an escape in a receipt's footer line", ejemploCambiado("linea13 = GRACIAS POR SU PAGO", "linea13 = GRACIAS\x1b POR SU PAGO"),
         lineaDe(ejemploEscuela(), "linea13 = GRACIAS POR SU PAGO"), QStringLiteral("tiene el carácter invisible U+001B")},
        {"a Hangul filler in a receipt's footer line",
         ejemploCambiado("linea13 = GRACIAS POR SU PAGO", "linea13 = GRACIAS\xe3\x85\xa4POR SU PAGO"),
         lineaDe(ejemploEscuela(), "linea13 = GRACIAS POR SU PAGO"), QStringLiteral("tiene el carácter U+3164")},
        {"a variation selector in a receipt's footer line",
         ejemploCambiado("linea13 = GRACIAS POR SU PAGO", "linea13 = GRACIAS\xef\xb8\x8f POR SU PAGO"),
         lineaDe(ejemploEscuela(), "linea13 = GRACIAS POR SU PAGO"), QStringLiteral("tiene el carácter U+FE0F")},
        // Drawn as nothing, where the campus's row and the staff's would keep them.
        {"the Khitan filler in a receipt's footer line",
         ejemploCambiado("linea13 = GRACIAS POR SU PAGO", "linea13 = GRACIAS\xf0\x96\xbf\xa4POR SU PAGO"),
         lineaDe(ejemploEscuela(), "linea13 = GRACIAS POR SU PAGO"), QStringLiteral("tiene el carácter U+16FE4")},
        {"the Khitan filler in the administrator's name",
         ejemploCambiado("nombre = ADMINISTRADOR DE LA ESCUELA", "nombre = ADMINISTRADOR\xf0\x96\xbf\xa4 DE LA ESCUELA"),
         lineaDe(ejemploEscuela(), "nombre = ADMINISTRADOR DE LA ESCUELA"), QStringLiteral("tiene el carácter U+16FE4")},
        {"a SignWriting fill modifier in a teacher's name",
         ejemploCambiado("11 | ROBERTO DIAZ PEÑA | 7 | 1", "11 | ROBERTO\xf0\x9d\xaa\x9b DIAZ PEÑA | 7 | 1"),
         lineaDe(ejemploEscuela(), "11 | ROBERTO DIAZ PEÑA | 7 | 1"), QStringLiteral("tiene el carácter U+1DA9B")},
        {"the null notehead in the campus's city", ejemploCambiado("ciudad = GUADALAJARA", "ciudad = GUADALAJARA\xf0\x9d\x85\x99"),
         lineaDe(ejemploEscuela(), "ciudad = GUADALAJARA"), QStringLiteral("tiene el carácter U+1D159")},
        // A code this program's Unicode tables do not know: refused as that.
        {"a code the program's tables do not know in a receipt's footer line",
         ejemploCambiado("linea13 = GRACIAS POR SU PAGO", "linea13 = GRACIAS\xf1\x90\x80\x80 POR SU PAGO"),
         lineaDe(ejemploEscuela(), "linea13 = GRACIAS POR SU PAGO"),
         QStringLiteral("tiene el carácter U+50000, que no conocen las tablas de caracteres de este programa (Unicode ")},
        {"a real schedule as schedule 1", ejemploCambiado("1 | NO ASIGNADO", "1 | 07:00 A 09:00 LV"),
         lineaDe(ejemploEscuela(), "1 | NO ASIGNADO"),
         QStringLiteral("el número 1 de [horarios] es el que el sistema lee como sin grupo")},
        {"a real teacher as staff row 1", ejemploCambiado("1 | NO ASIGNADO | 0 | 0", "1 | JUAN PEREZ SOLIS | 7 | 1"),
         lineaDe(ejemploEscuela(), "1 | NO ASIGNADO | 0 | 0"),
         QStringLiteral("el número 1 de [profesores] es el que el sistema lee como sin profesor")},
        {"saved as UTF-16", QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(QString::fromUtf8(ejemploEscuela())),
         1, QStringLiteral("el archivo está guardado en UTF-16")},
        {"a number with more after it", ejemploCambiado("primer_folio_tipo0 = 1", "primer_folio_tipo0 = 5 000"),
         lineaDe(ejemploEscuela(), "primer_folio_tipo0 = 1"),
         QStringLiteral("primer_folio_tipo0: «5 000» no es un número entero.")},
        {"more campuses than a school has", masPlanteles, lineaDe(masPlanteles, "[plantel]", planteles + 1),
         QStringLiteral("el archivo lleva a lo más %1 planteles").arg(planteles)},
        {"more rows than a catalogue has", masRenglones,
         lineaDe(masRenglones, "[puestos]") + session::kMaxRenglonesCatalogo + 1,
         QStringLiteral("[puestos] lleva a lo más %1 renglones").arg(session::kMaxRenglonesCatalogo)},
        {"more years than a school plans", test::escuelaDeTamano(1, session::kMaxAniosEscuela + 1, 3), 6,
         QStringLiteral("anios lleva a lo más %1 años").arg(session::kMaxAniosEscuela)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_GT(c.linea, 0);
        const auto base = nueva();
        const QString ruta = archivo(c.archivo);
        const SalidaAdmin s = base->correr({QStringLiteral("init"), QStringLiteral("--escuela"), ruta});
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("No se cargó %1. Línea %2: %3").arg(ruta).arg(c.linea).arg(c.mensaje)))
            << s.err.toStdString();
        EXPECT_TRUE(s.err.endsWith(QStringLiteral(" No se grabó nada.\n"))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_FALSE(base->algoEscrito());
    }
    // Files that are no school's: no line to name, nothing written either;
    // a pipe nobody writes to is not waited for without end.
    const QString tubo = tmp.filePath(QStringLiteral("tubo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    const QList<std::pair<QString, QString>> otros{
        {tubo, QStringLiteral("El archivo no terminó de llegar en 10 segundos: es una tubería o un dispositivo en el que "
                              "nadie escribe")},
        {QStringLiteral("/dev/zero"), QStringLiteral("El archivo pasa de 4 MB")},
        {tmp.filePath(QStringLiteral("no-existe.txt")), QStringLiteral("No existe el archivo.")},
        {tmp.path(), QStringLiteral("Es una carpeta, no un archivo.")},
    };
    for (const auto& [ruta, mensaje] : otros) {
        SCOPED_TRACE(ruta.toStdString());
        const auto base = nueva();
        const SalidaAdmin s = base->correr({QStringLiteral("init"), QStringLiteral("--escuela"), ruta});
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("No se cargó %1. %2").arg(ruta, mensaje))) << s.err.toStdString();
        EXPECT_TRUE(SinIngles(s.err));
        EXPECT_FALSE(base->algoEscrito());
    }
}

// Schedule 1 and teacher 1 both real ones: one refusal names both, each by
// its line and with the row to write, and the database is left as it was.
TEST_P(AdminInitTest, TwoWrongRowsReadAsNoneAreNamedInOneRefusalAndWriteNothing) {
    QList<QByteArray> l = test::ejemploEscuela().split('\n');
    const int horario = test::lineaDe(test::ejemploEscuela(), "1 | NO ASIGNADO");
    const int profesor = test::lineaDe(test::ejemploEscuela(), "1 | NO ASIGNADO | 0 | 0");
    ASSERT_GT(horario, 0);
    ASSERT_GT(profesor, 0);
    l[horario - 1] = "1 | 07:00 A 09:00 LV";
    l[profesor - 1] = "1 | JUAN PEREZ SOLIS | 7 | 1";
    const auto base = nueva();
    const QString ruta = archivo(l.join('\n'));
    const SalidaAdmin s = base->correr({QStringLiteral("init"), QStringLiteral("--escuela"), ruta});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err,
              QStringLiteral("No se cargó %1. Los renglones «NO ASIGNADO», los que el sistema lee como sin grupo o sin "
                             "profesor, tienen 2 errores; corríjalos todos y cargue el archivo de nuevo:\n"
                             "Línea %2: el número 1 de [profesores] es el que el sistema lee como sin profesor, y su nombre "
                             "es «NO ASIGNADO»: escriba «1 | NO ASIGNADO | 0 | 0» y dé otro número a «JUAN PEREZ SOLIS».\n"
                             "Línea %3: el número 1 de [horarios] es el que el sistema lee como sin grupo, y su nombre es "
                             "«NO ASIGNADO»: escriba «1 | NO ASIGNADO» y dé otro número a «07:00 A 09:00 LV».\n"
                             "No se grabó nada.\n")
                  .arg(ruta)
                  .arg(profesor)
                  .arg(horario));
    EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
    EXPECT_FALSE(base->algoEscrito());
}

// Two loads of one file at once on one new database, again and again: one
// school is loaded, and the other load says in Spanish that another was at
// work or that the school is there, and writes nothing of its own.
TEST_P(AdminInitTest, TwoLoadsAtOnceLoadOneSchool) {
    const QString ruta = archivo(test::ejemploEscuela());
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        SCOPED_TRACE(vuelta);
        const auto base = nueva();
        QProcess a, b;
        const QStringList args{QStringLiteral("init"), QStringLiteral("--escuela"), ruta};
        base->empezar(a, args);
        base->empezar(b, args);
        const SalidaAdmin sa = test::esperarAdmin(a), sb = test::esperarAdmin(b);
        ASSERT_NE(sa.codigo, -1);
        ASSERT_NE(sb.codigo, -1);
        EXPECT_EQ((sa.codigo == 0) + (sb.codigo == 0), 1) << sa.err.toStdString() << sb.err.toStdString();
        const SalidaAdmin& otra = sa.codigo == 0 ? sb : sa;
        EXPECT_EQ(otra.codigo, 1);
        EXPECT_TRUE(otra.err.startsWith(QStringLiteral("Otro kelba-admin init trabaja en este momento en la base de datos ")) ||
                    otra.err.startsWith(QStringLiteral("No se cargó %1. La base de datos ya tiene una escuela").arg(ruta)))
            << otra.err.toStdString();
        EXPECT_TRUE(SinIngles(otra.err));
        EXPECT_EQ(contar(*base, QStringLiteral("SELECT COUNT(*) FROM razon")), 1);
        EXPECT_EQ(contar(*base, QStringLiteral("SELECT COUNT(*) FROM personal")), 6);
        EXPECT_EQ(contar(*base, QStringLiteral("SELECT COUNT(*) FROM parametros")), 1);
    }
}

// While one init holds the database, another is refused at once, before it
// touches the schema; plain inits included.
TEST_P(AdminInitTest, AnInitWhileAnotherWorksIsToldSoAndWritesNothing) {
    const auto base = nueva();
    ASSERT_EQ(base->correr({QStringLiteral("init")}).codigo, 0);
    db::Connection otra;
    ASSERT_TRUE(otra.open(base->ajustes()));
    const qint64 tablas = contar(*base, isPg() ? QStringLiteral("SELECT COUNT(*) FROM pg_class")
                                               : QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    {
        const db::ExclusiveRun trabajando(otra, QStringLiteral("init"));
        ASSERT_TRUE(trabajando.held());
        for (const QStringList& args : {QStringList{QStringLiteral("init")},
                                        QStringList{QStringLiteral("init"), QStringLiteral("--escuela"),
                                                    archivo(test::ejemploEscuela())}}) {
            const SalidaAdmin s = base->correr(args);
            EXPECT_EQ(s.codigo, 1);
            EXPECT_EQ(s.err, otroTrabaja(*base));
            EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        }
    }
    EXPECT_EQ(contar(*base, QStringLiteral("SELECT COUNT(*) FROM razon")), 0);
    EXPECT_EQ(contar(*base, isPg() ? QStringLiteral("SELECT COUNT(*) FROM pg_class") : QStringLiteral("SELECT COUNT(*) FROM sqlite_master")),
              tablas);
    // Once it ends, the load goes through.
    EXPECT_EQ(base->correr({QStringLiteral("init"), QStringLiteral("--escuela"), archivo(test::ejemploEscuela())}).codigo, 0);
    EXPECT_EQ(contar(*base, QStringLiteral("SELECT COUNT(*) FROM razon")), 1);
}

// The second of two inits on a new database meets the first setting it up:
// on SQLite the first holds the new file's lock while it makes its journal
// and its tables, and an open that met that lock was told to look at the
// folder and its permissions. The second is told that another init works, at
// once, and writes nothing, as on PostgreSQL.
TEST_P(AdminInitTest, AnInitThatMeetsAnotherSettingUpTheDatabaseIsToldAnotherWorks) {
    const auto base = nueva();
    db::ConnectionSettings s = base->ajustes();
    s.createSqliteFile = true;
    db::Connection primera;
    const db::ExclusiveRun trabajando(primera, s, QStringLiteral("init"));
    ASSERT_TRUE(trabajando.held());
    const QString nombre = QStringLiteral("primera-init-%1").arg(isPg());
    if (isPg()) {
        primera.begin();
        primera.exec(QStringLiteral("CREATE TABLE kelba_schema (part VARCHAR(40) PRIMARY KEY, version INTEGER NOT NULL)"));
    } else {
        // The file as the first init has it while it sets it up: not yet in
        // its journal of many readers, and locked whole.
        primera.close();
        QSqlDatabase archivo = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        archivo.setDatabaseName(s.sqliteFile);
        ASSERT_TRUE(archivo.open());
        QSqlQuery q(archivo);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE kelba_schema (part VARCHAR(40) PRIMARY KEY, version INTEGER NOT NULL)")));
    }
    QProcessEnvironment espera = base->ajustesAdmin();
    espera.insert(QStringLiteral("KELBA_ESPERA_BLOQUEO"), QStringLiteral("1"));
    const SalidaAdmin otra = test::correrAdmin(base->enlace(), tmp.path(),
                                               {QStringLiteral("init"), QStringLiteral("--escuela"), archivo(test::ejemploEscuela())},
                                               {}, espera);
    EXPECT_EQ(otra.codigo, 1);
    EXPECT_EQ(otra.err, otroTrabaja(*base));
    EXPECT_TRUE(otra.out.isEmpty()) << otra.out.toStdString();
    // The first one stops without keeping anything: nothing of the second is there.
    if (isPg()) {
        primera.rollback();
        EXPECT_FALSE(base->algoEscrito());
    } else {
        {
            QSqlDatabase archivo = QSqlDatabase::database(nombre);
            QSqlQuery q(archivo);
            ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), 0);
            archivo.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    }
}

// The largest school a file may declare loads whole through the tool: every
// campus with its lock and its programme's lists, every year's calendars,
// every catalogue row.
TEST_P(AdminInitTest, TheLargestSchoolAFileMayDeclareLoads) {
    const auto base = nueva();
    const SalidaAdmin s = base->correr({QStringLiteral("init"), QStringLiteral("--escuela"), archivo(test::escuelaMayor())});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const int planteles = session::kMaxPlantelesEscuela;
    EXPECT_EQ(contar(*base, QStringLiteral("SELECT COUNT(*) FROM razon")), planteles);
    EXPECT_EQ(contar(*base, QStringLiteral("SELECT COUNT(*) FROM estudios")), session::kMaxRenglonesCatalogo);
    EXPECT_EQ(contar(*base, QStringLiteral("SELECT COUNT(*) FROM personal")), session::kMaxRenglonesCatalogo + 1);
    db::Connection c;
    ASSERT_TRUE(c.open(base->ajustes()));
    EXPECT_EQ(c.tablesStartingWith(QStringLiteral("valida")).size(), planteles);
    QStringList listas;
    for (int p = 1; p <= planteles; ++p) {
        const QString programa = QString::fromLatin1(test::programaDePlantel(p));
        listas << server::vistaModulosCarrera(programa) << server::vistaHorariosCarrera(programa);
    }
    EXPECT_EQ(c.existingTables(listas).size(), 2 * planteles);
    const int ultimo = 2026 + session::kMaxAniosEscuela - 1;
    EXPECT_TRUE(c.tableExists(QStringLiteral("calendario%1Mensual").arg(ultimo)));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM semanasprincipal")).toInt(), 12 * session::kMaxAniosEscuela);
}

// A fourth programme whose accent was typed apart from its letter loads, and
// is stored, as the one letter the editor shows: its lists are those of the
// name its modules write with the letter whole.
TEST_P(AdminInitTest, AnAccentTypedApartLoadsAsItsLetter) {
    QByteArray archivo = test::ejemploCambiado("cuarta_carrera = Chef", "cuarta_carrera = Panaderi\xcc\x81" "a");
    archivo.replace("| Chef", "| Panader\xc3\xad" "a");
    const auto base = nueva();
    const SalidaAdmin s = base->correr({QStringLiteral("init"), QStringLiteral("--escuela"), this->archivo(archivo)});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    db::Connection c;
    ASSERT_TRUE(c.open(base->ajustes()));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CarreraVar FROM razon WHERE bdplan = 1")).toString(), QStringLiteral("Panadería"));
    const QString vista = server::vistaModulosCarrera(QStringLiteral("Panadería"));
    ASSERT_FALSE(vista.isEmpty());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM modulos WHERE programa = ?"), {QStringLiteral("Panadería")}).toInt(), 2);
    EXPECT_EQ(c.existingTables({vista}).size(), 1);
}

// An emoji a phone offers, assigned in Unicode 15 (newer than Qt's own
// tables), loads in a receipt's footer line and is stored as written.
TEST_P(AdminInitTest, AnEmojiOfUnicode15LoadsAndIsStoredAsWritten) {
    const QByteArray archivo =
        test::ejemploCambiado("linea13 = GRACIAS POR SU PAGO", "linea13 = GRACIAS POR SU PAGO \xf0\x9f\xa9\xb7");
    ASSERT_FALSE(archivo.isEmpty());
    const auto base = nueva();
    const SalidaAdmin s = base->correr({QStringLiteral("init"), QStringLiteral("--escuela"), this->archivo(archivo)});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    db::Connection c;
    ASSERT_TRUE(c.open(base->ajustes()));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ln13 FROM razon WHERE bdplan = 1")).toString(),
              QString::fromUtf8("GRACIAS POR SU PAGO \xf0\x9f\xa9\xb7"));
}

// A database the tool cannot open is told in Spanish, with the setting to
// look at: a PostgreSQL database the server does not have, a SQLite file in
// a folder that cannot be made.
TEST_P(AdminInitTest, ADatabaseThatCannotBeOpenedIsToldInSpanish) {
    SalidaAdmin s;
    QString porque;
    if (isPg()) {
        const auto base = nueva();
        QProcessEnvironment otra = base->ajustesAdmin();
        otra.insert(QStringLiteral("KELBA_BASEDATOS"), QStringLiteral("no_existe_kelba"));
        s = test::correrAdmin(base->enlace(), tmp.path(), {QStringLiteral("init")}, {}, otra);
        db::ConnectionSettings a = base->ajustes();
        a.database = QStringLiteral("no_existe_kelba");
        porque = QStringLiteral("  En el servidor %1:%2 no existe la base de datos «no_existe_kelba» (BaseDatos en kelba.ini).\n")
                     .arg(a.host)
                     .arg(a.port);
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("No se estableció conexion con el servidor: %1\n").arg(a.describe())))
            << s.err.toStdString();
    } else {
        const QString ruta = QStringLiteral("/proc/kelba-no/kelba.db");
        s = test::correrAdmin(QStringLiteral("sqlite:") + ruta, tmp.path(), {QStringLiteral("init")});
        porque = QStringLiteral("  No se pudo abrir el archivo de la base de datos %1: revise que su carpeta exista y que "
                                "este usuario pueda leer y escribir en ella.\n")
                     .arg(ruta);
    }
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.endsWith(porque)) << s.err.toStdString();
    EXPECT_TRUE(SinIngles(s.err));
}
