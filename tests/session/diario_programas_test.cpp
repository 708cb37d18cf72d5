// The station's journal is every program's of the station: several of them
// (real processes here: this test program run again as another program)
// keep and take entries at once, and none loses another's nor takes one
// another took; a program killed at any step leaves its entry whole to the
// next one, whatever it was writing; a full disk is told as it is, with
// nothing half-written left as an entry.
#include "diario_prueba.h"
#include "support/disco_lleno.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace kelba;
using namespace kelba::prueba_diario;

namespace {

const char* const kOrdenOtro = "KELBA_DIARIO_OTRO";
const char* const kCarpetaOtro = "KELBA_DIARIO_OTRO_CARPETA";
const char* const kAnteriorOtro = "KELBA_DIARIO_OTRO_ANTERIOR";

// A line the other program says to the test that runs it.
void decirAlTest(const QString& linea) {
    std::printf("%s\n", linea.toUtf8().constData());
    std::fflush(stdout);
}

// Waits for the test's word to begin, so that the programs start at once.
void esperarLaSalida() {
    char linea[16];
    if (!std::fgets(linea, sizeof linea, stdin)) return;
}

// Holds what it holds until it is killed (or its test is gone).
[[noreturn]] void quedarseHastaMorir() {
    char linea[64];
    while (std::fgets(linea, sizeof linea, stdin)) {
    }
    std::_Exit(0);
}

// A rewrite too large for what the file may grow to (the entry's notes).
EntradaDiario conNotaLarga(EntradaDiario e) {
    e.datos.insert(QStringLiteral("nota"), QString(64 * 1024, QLatin1Char('n')));
    return e;
}

// From here the process may write no file past `bytes`, and a write beyond
// kills it halfway, as a power cut or a kill would (no core left).
void morirAlEscribirMasDe(rlim_t bytes) {
    const rlimit sinCore{0, 0};
    setrlimit(RLIMIT_CORE, &sinCore);
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
}

// Another program of the station, doing `orden` on the test's journal.
class OtroPrograma {
public:
    OtroPrograma(const QString& orden, const QString& carpeta, const QString& anterior) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kOrdenOtro), orden);
        env.insert(QLatin1String(kCarpetaOtro), carpeta);
        env.insert(QLatin1String(kAnteriorOtro), anterior);
        p_.setProcessEnvironment(env);
        p_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DiarioDeOtroPrograma.*")});
        EXPECT_TRUE(p_.waitForStarted(60000)) << p_.errorString().toStdString();
    }
    ~OtroPrograma() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(60000);
        }
    }
    OtroPrograma(const OtroPrograma&) = delete;
    OtroPrograma& operator=(const OtroPrograma&) = delete;

    qint64 pid() const { return p_.processId(); }
    bool corriendo() {
        p_.waitForFinished(0);
        return p_.state() != QProcess::NotRunning;
    }
    void empezar() {
        p_.write("\n");
        p_.waitForBytesWritten(10000);
    }
    // Waits for its line that begins with `prefijo`.
    bool esperar(const QString& prefijo) {
        const QDeadlineTimer hasta(120000);
        for (;;) {
            while (p_.canReadLine()) {
                const QString l = QString::fromUtf8(p_.readLine()).trimmed();
                lineas_ << l;
                if (l.startsWith(prefijo)) return true;
            }
            if (hasta.hasExpired()) return false;
            if (!p_.waitForReadyRead(1000) && p_.state() == QProcess::NotRunning && !p_.canReadLine()) return false;
        }
    }
    void matar() {
        ::kill(pid_t(p_.processId()), SIGKILL);
        EXPECT_TRUE(p_.waitForFinished(60000));
        EXPECT_EQ(p_.exitStatus(), QProcess::CrashExit);
    }
    // Its end, as it should come: a whole run (`caida` false) or killed on
    // its way; the rest of each line it said that begins with `prefijo`.
    QStringList terminar(const QString& prefijo, bool caida = false) {
        p_.closeWriteChannel();
        if (p_.state() != QProcess::NotRunning) {
            EXPECT_TRUE(p_.waitForFinished(180000));
        }
        const QString salida = QString::fromUtf8(p_.readAllStandardOutput());
        if (caida) {
            EXPECT_EQ(p_.exitStatus(), QProcess::CrashExit) << salida.toStdString();
        } else {
            EXPECT_EQ(p_.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p_.exitCode(), 0) << salida.toStdString() << p_.readAllStandardError().toStdString();
        }
        lineas_ << salida.split(QLatin1Char('\n'));
        QStringList dichas;
        for (const QString& l : lineas_)
            if (l.startsWith(prefijo)) dichas << l.mid(prefijo.size()).trimmed();
        return dichas;
    }

private:
    QProcess p_;
    QStringList lineas_;
};

using Programas = std::vector<std::unique_ptr<OtroPrograma>>;

}  // namespace

// What another program of the station does, run as a process of its own by
// the tests below:
// - guardar:<p>:<n>: n entries kept and completed ("<p>-<i>", folio i);
// - tomar:<m1>,<m2>…: each taken and taken out, said as it is taken;
// - abrir:<m> / escribir:<m> / retener:<m>: keeps a new entry, or completes
//   it, or takes one kept, and holds it until killed;
// - lleno:<bytes>:<m>: keeps an entry on a disk full past `bytes`;
//   relleno:<bytes>:<m>: keeps it, then completes it on that disk;
//   tomar-lleno:<bytes>:<m>: takes one kept, on that disk;
// - cortar:<bytes>:<m> / cortar-abrir:<bytes>:<m>: killed halfway through
//   the write that completes the entry, or through the one that keeps it.
TEST(DiarioDeOtroPrograma, Trabaja) {
    const QString orden = qEnvironmentVariable(kOrdenOtro);
    if (orden.isEmpty()) GTEST_SKIP() << "run as another program by the tests of the station's journal";
    test::AjustesGuardados guardados;
    ajustes().diarioGrabaciones = qEnvironmentVariable(kCarpetaOtro);
    ajustes().archivoDudas = qEnvironmentVariable(kAnteriorOtro);
    const QStringList p = orden.split(QLatin1Char(':'));
    const QString que = p.value(0);
    const QString marca = p.value(p.size() - 1);
    const EntradaDiario cobro = entradaDeCobro(QStringLiteral("el cobro de $640.00 del alumno 250101A01"), marca);

    if (que == QLatin1String("guardar")) {
        decirAlTest(QStringLiteral("PREPARADO"));
        esperarLaSalida();
        for (int i = 0; i < p.value(2).toInt(); ++i) {
            EntradaDiario e = entradaDeCobro(QStringLiteral("%1-%2").arg(p.value(1)).arg(i));
            std::variant<diario::Asiento, QString> v = diario::Guardar(e);
            ASSERT_TRUE(std::holds_alternative<diario::Asiento>(v)) << std::get<QString>(v).toStdString();
            e.folio = QString::number(i);
            e.enviada = true;
            EXPECT_EQ(std::get<diario::Asiento>(v).Escribir(e), QString());
            decirAlTest(QStringLiteral("GUARDADA ") + e.marca);
        }
    } else if (que == QLatin1String("tomar")) {
        decirAlTest(QStringLiteral("PREPARADO"));
        esperarLaSalida();
        for (const QString& m : p.value(1).split(QLatin1Char(','))) {
            diario::Toma t = diario::Tomar(m);
            EXPECT_FALSE(std::holds_alternative<diario::Apartada>(t)) << m.toStdString();
            if (auto* a = std::get_if<diario::Asiento>(&t)) {
                EXPECT_EQ(a->Quitar(), QString());
                decirAlTest(QStringLiteral("TOMADA ") + m);
            }
        }
    } else if (que == QLatin1String("abrir") || que == QLatin1String("escribir")) {
        std::variant<diario::Asiento, QString> v = diario::Guardar(cobro);
        ASSERT_TRUE(std::holds_alternative<diario::Asiento>(v));
        if (que == QLatin1String("escribir")) {
            ASSERT_EQ(std::get<diario::Asiento>(v).Escribir(completada(cobro)), QString());
        }
        decirAlTest(QStringLiteral("LISTO"));
        quedarseHastaMorir();
    } else if (que == QLatin1String("retener")) {
        const diario::Toma t = diario::Tomar(marca);
        ASSERT_TRUE(std::holds_alternative<diario::Asiento>(t));
        decirAlTest(QStringLiteral("LISTO"));
        quedarseHastaMorir();
    } else if (que == QLatin1String("lleno")) {
        const test::DiscoLleno lleno(p.value(1).toULongLong());
        ASSERT_TRUE(lleno.activo());
        const std::variant<diario::Asiento, QString> v = diario::Guardar(conNotaLarga(cobro));
        decirAlTest(std::holds_alternative<QString>(v) ? QStringLiteral("FALLA ") + std::get<QString>(v) : QStringLiteral("GUARDADA"));
    } else if (que == QLatin1String("tomar-lleno")) {
        const test::DiscoLleno lleno(p.value(1).toULongLong());
        ASSERT_TRUE(lleno.activo());
        const diario::Toma t = diario::Tomar(marca);
        ASSERT_TRUE(std::holds_alternative<diario::SinCandado>(t));
        decirAlTest(QStringLiteral("SIN CANDADO ") + std::get<diario::SinCandado>(t).razon);
    } else if (que == QLatin1String("relleno")) {
        std::variant<diario::Asiento, QString> v = diario::Guardar(cobro);
        ASSERT_TRUE(std::holds_alternative<diario::Asiento>(v));
        const test::DiscoLleno lleno(p.value(1).toULongLong());
        ASSERT_TRUE(lleno.activo());
        decirAlTest(QStringLiteral("FALLA ") + std::get<diario::Asiento>(v).Escribir(conNotaLarga(completada(cobro))));
    } else if (que == QLatin1String("cortar") || que == QLatin1String("cortar-abrir")) {
        if (que == QLatin1String("cortar-abrir")) morirAlEscribirMasDe(p.value(1).toULongLong());
        std::variant<diario::Asiento, QString> v = diario::Guardar(que == QLatin1String("cortar") ? cobro : conNotaLarga(cobro));
        ASSERT_TRUE(std::holds_alternative<diario::Asiento>(v));
        morirAlEscribirMasDe(p.value(1).toULongLong());
        std::get<diario::Asiento>(v).Escribir(conNotaLarga(completada(cobro)));
        decirAlTest(QStringLiteral("NO MURIÓ"));
    } else {
        FAIL() << "unknown order " << orden.toStdString();
    }
}

// Three programs keep entries at the same time, while this one reads the
// journal: every reading finds whole entries alone, and afterwards every one
// of them is there, once, as its program completed it.
TEST_F(DiarioTest, SeveralProgramsKeepEntriesAtOnceAndNoneIsLost) {
    const QStringList prefijos{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    Programas programas;
    for (const QString& prefijo : prefijos)
        programas.push_back(std::make_unique<OtroPrograma>(QStringLiteral("guardar:%1:25").arg(prefijo), carpeta(), anterior()));
    for (auto& p : programas) ASSERT_TRUE(p->esperar(QStringLiteral("PREPARADO")));
    for (auto& p : programas) p->empezar();

    static const QRegularExpression suyas(QStringLiteral("^[abc]-\\d+$"));
    const QDeadlineTimer guardia(180000);
    int lecturas = 0;
    while (std::any_of(programas.begin(), programas.end(), [](auto& p) { return p->corriendo(); }) && !guardia.hasExpired()) {
        const diario::Lectura l = diario::Leer();
        ++lecturas;
        ASSERT_FALSE(l.fallaCarpeta) << l.fallaCarpeta->toStdString();
        ASSERT_TRUE(l.apartadas.isEmpty()) << diario::TextoApartada(l.apartadas.at(0)).toStdString();
        for (const EntradaDiario& e : l.entradas) ASSERT_TRUE(suyas.match(e.que).hasMatch()) << e.que.toStdString();
    }
    EXPECT_GT(lecturas, 0);

    QStringList guardadas;
    for (auto& p : programas) guardadas << p->terminar(QStringLiteral("GUARDADA "));
    EXPECT_EQ(guardadas.size(), 75);
    const diario::Lectura l = diario::Leer();
    EXPECT_TRUE(l.apartadas.isEmpty());
    const QStringList hay = marcasDe(l.entradas);
    EXPECT_EQ(hay.size(), 75);
    EXPECT_EQ(QSet<QString>(hay.begin(), hay.end()), QSet<QString>(guardadas.begin(), guardadas.end()));
    QSet<QString> folios;
    for (const EntradaDiario& e : l.entradas) {
        EXPECT_TRUE(e.enviada);
        EXPECT_EQ(e.que.section(QLatin1Char('-'), 1), e.folio) << e.que.toStdString();
        folios << e.que;
    }
    EXPECT_EQ(folios.size(), 75);
    // Nothing but the entries: no lock, no temporary left.
    for (const QString& n : nombres()) EXPECT_TRUE(n.endsWith(QStringLiteral(".json")) && !n.startsWith(QLatin1Char('.'))) << n.toStdString();
}

// Three programs try to take the same entries at once: each entry is taken
// (and taken out) by exactly one of them.
TEST_F(DiarioTest, EachEntryIsTakenByOneProgramAlone) {
    QStringList todas;
    for (int i = 0; i < 30; ++i) {
        const EntradaDiario e = entradaDeCobro(QStringLiteral("el cobro %1").arg(i));
        abierta(e);
        todas << e.marca;
    }
    Programas programas;
    for (int i = 0; i < 3; ++i)
        programas.push_back(std::make_unique<OtroPrograma>(QStringLiteral("tomar:") + todas.join(QLatin1Char(',')), carpeta(), anterior()));
    for (auto& p : programas) ASSERT_TRUE(p->esperar(QStringLiteral("PREPARADO")));
    for (auto& p : programas) p->empezar();
    QStringList tomadas;
    for (auto& p : programas) tomadas << p->terminar(QStringLiteral("TOMADA "));
    EXPECT_EQ(tomadas.size(), todas.size()) << tomadas.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QSet<QString>(tomadas.begin(), tomadas.end()), QSet<QString>(todas.begin(), todas.end()));
    EXPECT_TRUE(diario::Leer().entradas.isEmpty());
    EXPECT_EQ(nombres(), QStringList{});
}

// A program killed (SIGKILL) while it holds an entry, at each step: while it
// lives its lock names it; once dead, the entry is still there, as it last
// wrote it, and the next program takes it, once.
TEST_F(DiarioTest, AKilledProgramLeavesItsEntryToTheNextOnce) {
    struct Caso {
        const char* nombre;
        const char* orden;
        bool completada;
    };
    for (const Caso& c : {Caso{"killed after keeping it", "abrir", false}, Caso{"killed after completing it", "escribir", true},
                          Caso{"killed after taking it", "retener", false}}) {
        SCOPED_TRACE(c.nombre);
        const EntradaDiario cobro = entradaDeCobro(QStringLiteral("el cobro de $640.00 del alumno 250101A01"));
        if (QLatin1String(c.orden) == QLatin1String("retener")) abierta(cobro);
        OtroPrograma otro(QStringLiteral("%1:%2").arg(QLatin1String(c.orden), cobro.marca), carpeta(), anterior());
        ASSERT_TRUE(otro.esperar(QStringLiteral("LISTO")));

        const diario::Toma mientras = diario::Tomar(cobro.marca);
        ASSERT_TRUE(std::holds_alternative<diario::Ocupada>(mientras));
        const QString quien = std::get<diario::Ocupada>(mientras).quien;
        EXPECT_TRUE(quien.contains(QStringLiteral("(proceso %1) de esta estación, desde las ").arg(otro.pid()))) << quien.toStdString();
        EXPECT_EQ(marcasDe(diario::Leer().entradas), QStringList{cobro.marca});

        otro.matar();
        diario::Toma toma = diario::Tomar(cobro.marca);
        ASSERT_TRUE(std::holds_alternative<diario::Asiento>(toma));
        EXPECT_EQ(camposDe(std::get<diario::Asiento>(toma).entrada()), camposDe(c.completada ? completada(cobro) : cobro));
        EXPECT_TRUE(std::holds_alternative<diario::Ocupada>(diario::Tomar(cobro.marca)));
        EXPECT_EQ(std::get<diario::Asiento>(toma).Quitar(), QString());
        EXPECT_TRUE(std::holds_alternative<diario::YaNoEsta>(diario::Tomar(cobro.marca)));
        EXPECT_EQ(nombres(), QStringList{});
    }
}

// A program killed halfway through writing an entry leaves its temporary
// beside the journal's entries: never read as one, nor set aside; the entry
// is as it was before that write (or not there, when it was its first); the
// temporary it left goes at that reading.
TEST_F(DiarioTest, ATemporaryLeftByAKilledWriteIsNeverReadAsAnEntry) {
    struct Caso {
        const char* nombre;
        const char* orden;
        bool quedaLaAnterior;
    };
    for (const Caso& c : {Caso{"killed while keeping it", "cortar-abrir", false},
                          Caso{"killed while completing it", "cortar", true}}) {
        SCOPED_TRACE(c.nombre);
        const EntradaDiario cobro = entradaDeCobro(QStringLiteral("el cobro de $640.00 del alumno 250101A01"));
        OtroPrograma otro(QStringLiteral("%1:8192:%2").arg(QLatin1String(c.orden), cobro.marca), carpeta(), anterior());
        EXPECT_TRUE(otro.terminar(QStringLiteral("NO MURIÓ"), true).isEmpty());

        QStringList temporales;
        for (const QString& n : nombres())
            if (n.startsWith(QStringLiteral(".~") + cobro.marca)) temporales << n;
        ASSERT_EQ(temporales.size(), 1) << nombres().join(QLatin1Char(' ')).toStdString();
        const QString temporal = QDir(carpeta()).filePath(temporales.at(0));
        EXPECT_EQ(QFileInfo(temporal).size(), 8192) << "killed halfway";

        const diario::Lectura l = diario::Leer();
        EXPECT_TRUE(l.apartadas.isEmpty());
        EXPECT_EQ(marcasDe(l.entradas), c.quedaLaAnterior ? QStringList{cobro.marca} : QStringList{});
        diario::Toma toma = diario::Tomar(cobro.marca);
        if (c.quedaLaAnterior) {
            ASSERT_TRUE(std::holds_alternative<diario::Asiento>(toma));
            EXPECT_EQ(camposDe(std::get<diario::Asiento>(toma).entrada()), camposDe(cobro));
            EXPECT_EQ(std::get<diario::Asiento>(toma).Quitar(), QString());
        } else {
            EXPECT_TRUE(std::holds_alternative<diario::YaNoEsta>(toma));
        }
        EXPECT_EQ(nombres(), QStringList{}) << "the killed write's temporary and lock go at the next reading";
    }
}

// A full disk (no file of that program may grow past the bound) refuses the
// save with the journal's path and the true reason, before anything is
// sent: nothing half-written left as an entry, no lock held; an entry kept
// before the disk filled stays as it was.
TEST_F(DiarioTest, AFullDiskIsToldAsItIsAndLeavesNothingHalfWritten) {
    const QString razon = QStringLiteral("No se pudo guardar la grabación en el diario de esta estación (%1): el archivo excede el "
                                         "tamaño permitido.")
                              .arg(QDir::toNativeSeparators(carpeta()));
    // Not even its lock fits; the lock fits and the entry does not.
    for (const int bytes : {0, 1024}) {
        SCOPED_TRACE(bytes);
        const QString marca = db::newSaveMark();
        OtroPrograma otro(QStringLiteral("lleno:%1:%2").arg(bytes).arg(marca), carpeta(), anterior());
        EXPECT_EQ(otro.terminar(QStringLiteral("FALLA ")), QStringList{razon});
        EXPECT_EQ(nombres(), QStringList{});
        EXPECT_TRUE(std::holds_alternative<diario::YaNoEsta>(diario::Tomar(marca)));
    }
    const EntradaDiario cobro = entradaDeCobro(QStringLiteral("el cobro de $640.00 del alumno 250101A01"));
    OtroPrograma otro(QStringLiteral("relleno:4096:%1").arg(cobro.marca), carpeta(), anterior());
    EXPECT_EQ(otro.terminar(QStringLiteral("FALLA ")), QStringList{razon});
    EXPECT_EQ(nombres(), QStringList{cobro.marca + QStringLiteral(".json")});
    const diario::Lectura l = diario::Leer();
    ASSERT_EQ(l.entradas.size(), 1);
    EXPECT_EQ(camposDe(l.entradas.at(0)), camposDe(cobro));

    // Its lock cannot be written either, and nobody holds it: the path and the true reason.
    OtroPrograma toma(QStringLiteral("tomar-lleno:0:%1").arg(cobro.marca), carpeta(), anterior());
    EXPECT_EQ(toma.terminar(QStringLiteral("SIN CANDADO ")),
              QStringList{QStringLiteral("el candado de la grabación (%1) no se pudo tomar: el archivo excede el tamaño "
                                         "permitido")
                              .arg(QDir::toNativeSeparators(candadoDe(cobro.marca)))});
    EXPECT_EQ(nombres(), QStringList{cobro.marca + QStringLiteral(".json")});
}
