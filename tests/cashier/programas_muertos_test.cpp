// Programs of the station killed at each step of a money save (real
// processes: this test program run again as another program of the station,
// on the test's database and journal, and killed with SIGKILL): in its cash
// dialog, inside its save before the commit, after its answer was lost with
// the server out of reach. The next save of the station says once what
// became of it and records nothing twice; while it lives, its student waits
// for it, named by its process, and another student's save goes on.
#include "caja_de_prueba.h"
#include "session/diario.h"
#include "session/dudas_propias.h"
#include "session/textos_duda.h"
#include "support/dicho.h"
#include "support/programa_hijo.h"
#include "support/registro_escrituras.h"

#include <QDir>
#include <memory>

using namespace kelba;
using namespace kelba::cashier;
using test::CobroDePrueba;
using Perdida = db::Connection::LostAnswer;

namespace {

QString nombreFin(Fin f) {
    switch (f) {
    case Fin::Grabada: return QStringLiteral("Grabada");
    case Fin::YaGrabada: return QStringLiteral("YaGrabada");
    case Fin::Releer: return QStringLiteral("Releer");
    case Fin::NoGrabada: return QStringLiteral("NoGrabada");
    case Fin::EnDuda: return QStringLiteral("EnDuda");
    case Fin::Desistida: return QStringLiteral("Desistida");
    }
    return {};
}

class ProgramasMuertosTest : public test::CajaDePruebaBase {
protected:
    // Another program of the station saving the charge `orden` names
    // (ObraDeOtroPrograma below); its step files in a folder of its own.
    std::unique_ptr<test::ProgramaHijo> otroPrograma(const QString& orden) {
        return std::make_unique<test::ProgramaHijo>(QStringLiteral("ObraDeOtroPrograma.*"), orden, settings(),
                                                    tmp.filePath(QStringLiteral("pasos-%1").arg(++programas_)));
    }
    // A folio of its own for each charge of the test (a campus's folio is one row).
    int folio() { return ++folios_; }
    // A save's words before its body named it whole: its kind and student.
    static QString obra(const QString& cred) { return QStringLiteral("el cobro de prueba del alumno ") + cred; }

    // The words of a charge of `cred` refused while the program `pid` holds
    // that student's save, in the call's words, naming it by its process.
    static void nombraAlOtro(const QString& palabras, const QString& cred, qint64 pid) {
        const QString quien = palabras.section(QStringLiteral(" lo está grabando o revisando "), 1)
                                  .section(QStringLiteral("; hasta"), 0, 0);
        EXPECT_EQ(palabras, dudas::TextoOcupada(obra(cred), quien, obra(cred))) << palabras.toStdString();
        EXPECT_TRUE(quien.startsWith(QStringLiteral("el programa "))) << quien.toStdString();
        EXPECT_TRUE(quien.contains(QStringLiteral("(proceso %1) de esta estación").arg(pid))) << quien.toStdString();
    }
    // A save of `cred` by this program while the program `pid` holds that
    // student's save: refused, no cash asked, nothing written.
    void esperaAlOtro(const QString& cred, qint64 pid) {
        efectivos = 0;
        const int antes = filas(cred);
        const Desenlace<int> d = cobrar({cred, folio()});
        EXPECT_EQ(d.fin, Fin::NoGrabada);
        nombraAlOtro(cashier::TextoDeFalla(d), cred, pid);
        EXPECT_EQ(efectivos, 0);
        EXPECT_EQ(filas(cred), antes);
    }
    // After the other program was killed: the next save, of another student,
    // hears once that `cred`'s was never confirmed (killed before its commit,
    // in its cash dialog or with its rows already sent and waiting on the
    // server: nothing of it was recorded either way), and is recorded; the one
    // after says nothing; `cred`'s own charge is then recorded once, and what
    // the killed program left in the journal (its lock, its work in progress) goes.
    void laSiguienteLoDiceUnaVez(const QString& cred) {
        ui.script.clear();
        ASSERT_TRUE(cobrar({kOtro, folio()}).grabada()) << dichos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dichos(), QStringList{QStringLiteral("El cobro de prueba del alumno %1 quedó a medias al cerrarse el "
                                                       "programa, antes de confirmarse: no se grabó. Cóbralo de nuevo.")
                                            .arg(cred)});
        ui.script.clear();
        ASSERT_TRUE(cobrar({cred, folio()}).grabada());
        EXPECT_TRUE(dichos().isEmpty()) << dichos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(filas(cred), 1);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        EXPECT_TRUE(QDir(diario::Carpeta()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << QDir(diario::Carpeta()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    }

    static inline const QString kAna = QStringLiteral("250101A01");
    static inline const QString kEva = QStringLiteral("250101A02");
    static inline const QString kOtro = QStringLiteral("250101A09");

private:
    int programas_ = 0;
    int folios_ = 0;
};
KELBA_DB_TEST_SUITE(ProgramasMuertosTest);

}  // namespace

// What another program of the station does, run as a process of its own by
// the tests below and of entrada_hasta_papeles_test.cpp:
// "<paso>:<credencial>:<folio>[:<venta>]" charges that student (with a
// fourth part, a walk-in's sale of that capture) and stays at `paso`
// ("antes": its cash dialog; "cuerpo": inside its save, after the flight
// that wrote its row, before the commit; "papeles": its answer come, its
// receipt not sent, said as "RESPUESTA <fin>") until let go or killed; stops
// at "escritura", halfway through writing its entry, or at "commit", its
// entry whole and its COMMIT held (on PostgreSQL the test's link holds it,
// on SQLite the commit's hook waits), until killed; "duda-grabada" /
// "duda-no": its answer lost with the server out of reach, recorded or not.
// It then says how the call ended and stays alive, its journal as the call
// left it, until it is killed.
TEST(ObraDeOtroPrograma, Graba) {
    const QString orden = test::OrdenDelPadre();
    if (orden.isEmpty()) GTEST_SKIP() << "run as another program of the station by the tests of this file";
    ui::ScopedScript ui;
    print::ScopedRecorder impresora;
    test::EntrarComoHijo();
    const QStringList p = orden.split(QLatin1Char(':'));
    const QString paso = p.value(0);
    CobroDePrueba k{.cred = p.value(1), .folio = p.value(2).toInt()};
    if (p.size() > 3) {
        k.trabajo = p.value(3);
        k.contenido = QStringLiteral("un corte por $100.00");
    }
    k.enVuelo = QStringList{QStringLiteral("cuerpo"), QStringLiteral("escritura"), QStringLiteral("commit")}.contains(paso);
    if (paso == QLatin1String("duda-grabada")) k.como = Perdida::AfterCommitOutOfReach;
    if (paso == QLatin1String("duda-no")) k.como = Perdida::BeforeCommitOutOfReach;
    const Desenlace<int> d = test::cobrarPrueba(
        cnConexion, k,
        [&] {
            if (paso == QLatin1String("antes")) test::EsperarEnPaso(paso);
            return true;
        },
        [&] {
            if (paso == QLatin1String("cuerpo")) test::EsperarEnPaso(paso);
            if (paso == QLatin1String("escritura")) test::PararAlEscribir();
            if (paso == QLatin1String("commit") && cnConexion.backend() == db::Backend::SQLite)
                test::AntesDeCadaCommit([] { test::EsperarEnPaso(QStringLiteral("commit")); });
        },
        [&](const Desenlace<int>& respuesta) {
            if (paso != QLatin1String("papeles")) return;
            test::DecirAlPadre(QStringLiteral("RESPUESTA ") + nombreFin(respuesta.fin));
            test::EsperarEnPaso(paso);
        });
    test::DecirAlPadre(QStringLiteral("DESENLACE %1 %2").arg(nombreFin(d.fin), cashier::TextoDeFalla(d)));
    test::EsperarEnPaso(QStringLiteral("fin"));
}

// Killed in its cash dialog (a), or inside its save after its first flight,
// its transaction open (b): it never sent its commit. While it lives, its
// student waits for it; the next save says once that it was not recorded.
TEST_P(ProgramasMuertosTest, AProgramKilledBeforeItsCommitLeftNothingRecordedNorKept) {
    for (const char* paso : {"antes", "cuerpo"}) {
        SCOPED_TRACE(paso);
        const QString cred = QStringLiteral("250101A1%1").arg(paso[0] == 'a' ? 1 : 2);
        auto otro = otroPrograma(QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(paso), cred).arg(folio()));
        ASSERT_TRUE(otro->esperar(QStringLiteral("EN ") + QString::fromLatin1(paso))) << otro->dicho().toStdString();
        esperaAlOtro(cred, otro->pid());
        // Another student's charge goes on; where the other program's open
        // transaction holds the whole database (SQLite), it would wait for it.
        if (paso[0] == 'a' || isPg()) {
            ui.script.clear();
            efectivos = 0;
            EXPECT_TRUE(cobrar({kEva, folio()}).grabada()) << dichos().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(efectivos, 1);
            EXPECT_TRUE(dichos().isEmpty());
        }
        otro->matar();
        EXPECT_EQ(filas(cred), 0) << "what the killed program wrote stayed";
        laSiguienteLoDiceUnaVez(cred);
    }
}

// One program has a student's charge in its cash dialog: another program of
// the station charging him is refused before its own dialog or save, naming
// the first by its process; the other way round too (the first inside its
// save). The first killed, the next save says once that it was not recorded.
TEST_P(ProgramasMuertosTest, ASecondProgramNeverChargesAStudentTheFirstIsCharging) {
    const struct {
        const char* nombre;
        const char* primero;  // where the first program stays
        const char* segundo;  // where the second would stop, had it got there
    } casos[] = {
        {"the first in its cash dialog, the second would save", "antes", "cuerpo"},
        {"the first inside its save, the second would ask the cash", "cuerpo", "antes"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString cred = QStringLiteral("250101A2%1").arg(++n);
        auto primero = otroPrograma(QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(c.primero), cred).arg(folio()));
        ASSERT_TRUE(primero->esperar(QStringLiteral("EN ") + QString::fromLatin1(c.primero))) << primero->dicho().toStdString();
        auto segundo = otroPrograma(QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(c.segundo), cred).arg(folio()));
        QString desenlace;
        ASSERT_TRUE(segundo->esperar(QStringLiteral("DESENLACE "), &desenlace)) << segundo->dicho().toStdString();
        ASSERT_TRUE(desenlace.startsWith(QStringLiteral("NoGrabada "))) << desenlace.toStdString();
        nombraAlOtro(desenlace.mid(10), cred, primero->pid());
        EXPECT_FALSE(segundo->dicho().contains(QStringLiteral("EN ") + QString::fromLatin1(c.segundo)))
            << "the second program got to its " << c.segundo;
        segundo->seguir(QStringLiteral("fin"));
        EXPECT_TRUE(segundo->terminar()) << segundo->dicho().toStdString();
        primero->matar();
        EXPECT_EQ(filas(cred), 0);
        laSiguienteLoDiceUnaVez(cred);
    }
}

// Two programs of the station ring two walk-ins' sales at once (the same
// client at the counter, the same services): each is its own work, and the
// hold of one is no hold on the other. One program in its cash dialog, the
// other's sale is recorded; the first then killed, the next save says once
// that its sale was never sent.
TEST_P(ProgramasMuertosTest, TwoProgramsRingDifferentWalkInsAtOnce) {
    const QString cliente = QStringLiteral("MOSTRADOR");
    auto otro = otroPrograma(QStringLiteral("antes:%1:%2:captura del otro programa").arg(cliente).arg(folio()));
    ASSERT_TRUE(otro->esperar(QStringLiteral("EN antes"))) << otro->dicho().toStdString();
    ui.script.clear();
    efectivos = 0;
    CobroDePrueba suya{.cred = cliente, .folio = folio(), .trabajo = QStringLiteral("captura de este programa"),
                       .contenido = QStringLiteral("un corte por $100.00")};
    const Desenlace<int> d = cobrar(suya);
    EXPECT_TRUE(d.grabada()) << cashier::TextoDeFalla(d).toStdString();
    EXPECT_EQ(efectivos, 1);
    EXPECT_TRUE(dichos().isEmpty()) << dichos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(filas(cliente), 1);
    // The same sale of that other program (its capture) still waits for it.
    suya.folio = folio();
    suya.trabajo = QStringLiteral("captura del otro programa");
    efectivos = 0;
    const Desenlace<int> misma = cobrar(suya);
    EXPECT_EQ(misma.fin, Fin::NoGrabada);
    nombraAlOtro(cashier::TextoDeFalla(misma), cliente, otro->pid());
    EXPECT_EQ(efectivos, 0);
    otro->matar();
    ui.script.clear();
    ASSERT_TRUE(cobrar({kOtro, folio()}).grabada());
    EXPECT_EQ(dichos(), QStringList{dudas::TextoNuncaEnviada(obra(cliente), test::kCobroPrueba.repetir)});
    EXPECT_EQ(filas(cliente), 1);
}

// A program whose answer was lost with the server out of reach, killed
// afterwards: its save stays in the journal, and the next program settles it
// once. Recorded: this same charge is said found, its receipt printed from
// the journal, nothing written again and no cash asked. Not recorded: said
// so, before another student's charge, which is recorded.
TEST_P(ProgramasMuertosTest, ADoubtLeftByAKilledProgramIsSettledOnceByTheNext) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        const QString cred = grabada ? kAna : kEva;
        const int suyo = folio();
        auto otro = otroPrograma(QStringLiteral("%1:%2:%3")
                                     .arg(grabada ? QStringLiteral("duda-grabada") : QStringLiteral("duda-no"), cred)
                                     .arg(suyo));
        QString desenlace;
        ASSERT_TRUE(otro->esperar(QStringLiteral("DESENLACE "), &desenlace)) << otro->dicho().toStdString();
        EXPECT_EQ(desenlace,
                  QStringLiteral("EnDuda ") + test::Dicho(dudas::TextoEnDuda(que(cred), QString::number(suyo), {test::kReciboPrueba})));
        ASSERT_TRUE(otro->esperar(QStringLiteral("EN fin")));
        otro->matar();
        ASSERT_EQ(filas(cred), grabada ? 1 : 0);
        ASSERT_EQ(dudas::EnElDiario().size(), 1);

        ui.script.clear();
        impresora->clear();
        efectivos = 0;
        if (grabada) {
            const Desenlace<int> d = cobrar({cred, suyo});
            EXPECT_EQ(d.fin, Fin::YaGrabada);
            EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(cred), QString::number(suyo), {test::kReciboPrueba}))});
            ASSERT_EQ(impresora->count(), 1);
            EXPECT_TRUE(impresora->documents[0].pages.value(0).find(QStringLiteral("RECIBO %1 %2").arg(suyo).arg(cred)));
            EXPECT_EQ(efectivos, 0);
        } else {
            EXPECT_TRUE(cobrar({kOtro, folio()}).grabada());
            EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoNoGrabada(que(cred), test::kCobroPrueba.repetir))});
            // Its own receipt alone.
            ASSERT_EQ(impresora->count(), 1);
            EXPECT_FALSE(impresora->documents[0].pages.value(0).find(QStringLiteral("RECIBO %1 %2").arg(suyo).arg(cred)));
        }
        EXPECT_EQ(filas(cred), grabada ? 1 : 0);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        // Said once: the next save hears nothing of it.
        ui.script.clear();
        EXPECT_TRUE(cobrar({kOtro, folio()}).grabada());
        EXPECT_TRUE(dichos().isEmpty()) << dichos().join(QLatin1Char('|')).toStdString();
    }
}

// A program whose answer was lost keeps its doubt while it runs: another
// program of the station says and prints nothing of it, neither at its
// console's start nor at its presses; its charge of the same student is
// refused, naming the program that tells it; another student's is recorded.
// Once that program is gone, the next press tells it, from the books.
TEST_P(ProgramasMuertosTest, ADoubtIsToldByTheProgramThatMadeItWhileItRuns) {
    const int suyo = folio();
    auto otro = otroPrograma(QStringLiteral("duda-grabada:%1:%2").arg(kAna).arg(suyo));
    ASSERT_TRUE(otro->esperar(QStringLiteral("DESENLACE "))) << otro->dicho().toStdString();
    ASSERT_TRUE(otro->esperar(QStringLiteral("EN fin")));
    ASSERT_EQ(dudas::EnElDiario().size(), 1);

    ui.script.clear();
    SaldarDudasAlEntrar(conn(), test::cajaPrueba());
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    const int deEva = folio();
    EXPECT_TRUE(cobrar({kEva, deEva}).grabada());
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO %1 %2").arg(deEva).arg(kEva)});
    efectivos = 0;
    const Desenlace<int> d = cobrar({kAna, folio()});
    EXPECT_EQ(d.fin, Fin::NoGrabada);
    const QString palabras = TextoDeFalla(d);
    const QString quien = palabras.section(QStringLiteral(" quedó en duda en "), 1).section(QStringLiteral(", que sigue"), 0, 0);
    EXPECT_EQ(palabras, dudas::TextoEnOtroPrograma(que(kAna), quien, obra(kAna))) << palabras.toStdString();
    EXPECT_TRUE(quien.contains(QStringLiteral("(proceso %1) de esta estación").arg(otro->pid()))) << quien.toStdString();
    EXPECT_EQ(efectivos, 0);
    EXPECT_EQ(filas(kAna), 1);
    EXPECT_EQ(dudas::EnElDiario().size(), 1);

    otro->matar();
    ui.script.clear();
    impresora->clear();
    const Desenlace<int> dicha = cobrar({kAna, suyo});
    EXPECT_EQ(dicha.fin, Fin::YaGrabada);
    EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QString::number(suyo), {test::kReciboPrueba}))});
    EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO %1 %2").arg(suyo).arg(kAna)});
    EXPECT_EQ(filas(kAna), 1);
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
}

// The program that made a doubt closed as a cashier closes it, the doubt
// still held: it ends cleanly, its lock let go with it, and the station's
// next press tells the doubt.
TEST_P(ProgramasMuertosTest, AProgramClosedWithItsDoubtHeldEndsCleanlyAndTheNextPressTellsIt) {
    const int suyo = folio();
    auto otro = otroPrograma(QStringLiteral("duda-grabada:%1:%2").arg(kAna).arg(suyo));
    ASSERT_TRUE(otro->esperar(QStringLiteral("DESENLACE "))) << otro->dicho().toStdString();
    ASSERT_TRUE(otro->esperar(QStringLiteral("EN fin")));
    otro->seguir(QStringLiteral("fin"));
    EXPECT_TRUE(otro->terminar()) << "the program did not end cleanly: " << otro->dicho().toStdString();
    ui.script.clear();
    impresora->clear();
    EXPECT_EQ(cobrar({kAna, suyo}).fin, Fin::YaGrabada);
    EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QString::number(suyo), {test::kReciboPrueba}))});
    EXPECT_EQ(filas(kAna), 1);
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
}
