// Whoever settles a work, the window that made it tells its verdict, a
// window known by an identity of its own (never by its address, nor by the
// kind and subject of what it shows). Two windows of one program (two
// callers of the one call, each at its own student's charge): A's charge
// left in doubt, the server out of reach. While A lives, B's charge goes on
// without a word of it; A, pressed again, says its verdict, counts a
// recorded charge once and never charges it again. A closed, the station's
// next press (B's) says it, and a window opened after it (even at A's
// student) never inherits it. With two programs of the station: the doubt
// this program left is this program's to tell while it runs; another program
// passes it by.
#include "caja_de_prueba.h"
#include "session/dudas_propias.h"
#include "session/textos_duda.h"
#include "support/dicho.h"
#include "support/programa_hijo.h"

#include <memory>
#include <utility>

using namespace kelba;
using namespace kelba::cashier;
using test::CobroDePrueba;
using Perdida = db::Connection::LostAnswer;

namespace {

// A window at one student's charge: what it took is its running total
// ("Total cobrado"), counted from what the one call hands back.
struct Ventana {
    CobroDePrueba cobro;
    int efectivos = 0;  // its cash dialogs
    qint64 total = 0;   // pesos
    std::unique_ptr<IdentidadVentana> identidad = std::make_unique<IdentidadVentana>();
    Desenlace<int> pulsar(db::Connection& c) {
        cobro.ventana = identidad->numero();
        Desenlace<int> d = test::cobrarPrueba(c, cobro, [this] {
            ++efectivos;
            return true;
        });
        if (d.grabada() || (d.yaGrabada() && d.valor)) total += 100;
        total += 100 * d.halladas.size();
        return d;
    }
};

struct CasoVentana {
    const char* nombre;
    bool leeAlSujeto;
    bool grabada;
};
const CasoVentana kVentanas[] = {
    {"a window that reads its student again, its charge recorded", true, true},
    {"a window that reads its student again, its charge not recorded", true, false},
    {"a window that does not read its subject again, its charge recorded", false, true},
    {"a window that does not read its subject again, its charge not recorded", false, false},
};

class VeredictoEnSuVentanaTest : public test::CajaDePruebaBase {
protected:
    // A's charge with its answer lost and the server out of reach: kept.
    void enDuda(Ventana& a, bool grabada) {
        a.cobro.como = grabada ? Perdida::AfterCommitOutOfReach : Perdida::BeforeCommitOutOfReach;
        ASSERT_EQ(a.pulsar(conn()).fin, Fin::EnDuda);
        a.cobro.como.reset();
        ASSERT_EQ(filas(a.cobro.cred), grabada ? 1 : 0);
        EXPECT_EQ(a.total, 0);
        a.efectivos = 0;
        ui.script.clear();
        impresora->clear();
    }
    // A's window pressed again at its own charge, its doubt kept by this
    // program alone meanwhile: its verdict in its own words, from the books,
    // before any cash; recorded, its receipt printed here and counted once,
    // never charged again; not recorded, charged now, once.
    void suVentanaLoDice(Ventana& a, bool grabada) {
        const Desenlace<int> d = a.pulsar(conn());
        if (grabada) {
            EXPECT_EQ(d.fin, Fin::YaGrabada);
            EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(a.cobro.cred), QString::number(a.cobro.folio),
                                                                {test::kReciboPrueba}))});
            EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO %1 %2").arg(a.cobro.folio).arg(a.cobro.cred)});
            EXPECT_EQ(a.efectivos, 0) << "cash asked for a charge recorded";
        } else {
            EXPECT_TRUE(d.grabada()) << todoDicho().toStdString();
            EXPECT_EQ(a.efectivos, 1);
        }
        EXPECT_EQ(a.total, 100) << "the window's total counts " << a.total / 100 << " charges";
        EXPECT_EQ(filas(a.cobro.cred), 1) << "charged twice, or not at all";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }

    static inline const QString kEva = QStringLiteral("250101A02");
};
KELBA_DB_TEST_SUITE(VeredictoEnSuVentanaTest);

}  // namespace

TEST_P(VeredictoEnSuVentanaTest, WhileTheWindowThatMadeASaveLivesItAloneTellsItsVerdict) {
    int n = 0;
    for (const CasoVentana& caso : kVentanas) {
        SCOPED_TRACE(caso.nombre);
        const QString ana = QStringLiteral("250101A1%1").arg(++n);
        const QString eva = QStringLiteral("250101A2%1").arg(n);
        Ventana a{.cobro = {.cred = ana, .folio = 10 + n, .leeAlSujeto = caso.leeAlSujeto}};
        Ventana b{.cobro = {.cred = eva, .folio = 20 + n}};
        enDuda(a, caso.grabada);

        // B's charge of another student: A's doubt is A's to tell.
        EXPECT_TRUE(b.pulsar(conn()).grabada()) << todoDicho().toStdString();
        EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
        EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO %1 %2").arg(b.cobro.folio).arg(eva)});
        EXPECT_EQ(b.total, 100);
        EXPECT_EQ(dudas::EnElDiario().size(), 1);
        ui.script.clear();
        impresora->clear();

        // A pressed again: its verdict, in its own words; recorded, its
        // receipt printed and counted, no cash; not, charged now once.
        const Desenlace<int> d = a.pulsar(conn());
        if (caso.grabada) {
            EXPECT_EQ(d.fin, Fin::YaGrabada);
            EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(ana), QString::number(a.cobro.folio), {test::kReciboPrueba}))});
            EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO %1 %2").arg(a.cobro.folio).arg(ana)});
            EXPECT_EQ(a.efectivos, 0);
        } else {
            EXPECT_TRUE(d.grabada());
            EXPECT_EQ(a.efectivos, 1);
        }
        EXPECT_EQ(a.total, 100) << "the window's total counts " << a.total / 100 << " charges";
        EXPECT_EQ(filas(ana), 1) << "charged twice, or not at all";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        // Said once: the next press of B's window hears nothing of it.
        ui.script.clear();
        b.cobro.folio += 100;
        b.cobro.trabajo = QStringLiteral("otra semana");
        EXPECT_TRUE(b.pulsar(conn()).grabada());
        EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
        ui.script.clear();
        impresora->clear();
    }
}

// A's window closed with its charge in doubt: the station's next press says
// its verdict (B's, of another student: A's receipt printed where it stands,
// not counted at B's window); a window opened after A, at A's very student
// and work, inherits nothing of it: it is charged as its own, its total its own.
TEST_P(VeredictoEnSuVentanaTest, AWindowGoneLeavesItsVerdictToTheNextPressAndANewWindowInheritsNothing) {
    int n = 0;
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        const QString ana = QStringLiteral("250101A4%1").arg(++n);
        const QString eva = QStringLiteral("250101A5%1").arg(n);
        Ventana a{.cobro = {.cred = ana, .folio = 50 + n}};
        Ventana b{.cobro = {.cred = eva, .folio = 60 + n}};
        enDuda(a, grabada);
        a.identidad.reset();  // A closed
        Ventana c{.cobro = {.cred = ana, .folio = 70 + n}};

        EXPECT_TRUE(b.pulsar(conn()).grabada()) << todoDicho().toStdString();
        EXPECT_EQ(dichos(), QStringList{grabada ? test::Dicho(dudas::TextoGrabada(que(ana), QString::number(a.cobro.folio), {test::kReciboPrueba}))
                                                : test::Dicho(dudas::TextoNoGrabada(que(ana), test::kCobroPrueba.repetir))});
        QStringList recibos{QStringLiteral("RECIBO %1 %2").arg(b.cobro.folio).arg(eva)};
        if (grabada) recibos.prepend(QStringLiteral("RECIBO %1 %2").arg(a.cobro.folio).arg(ana));
        EXPECT_EQ(impresos(), recibos);
        EXPECT_EQ(b.total, 100) << "A's charge counted at B's window, whose it is not";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        ui.script.clear();
        impresora->clear();

        // C at A's student: nothing of A's doubt, its own charge alone.
        const Desenlace<int> d = c.pulsar(conn());
        EXPECT_TRUE(d.grabada());
        EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
        EXPECT_EQ(c.total, 100);
        EXPECT_EQ(c.efectivos, 1);
        EXPECT_EQ(filas(ana), grabada ? 2 : 1);
        ui.script.clear();
        impresora->clear();
    }
}

// This program's charge left in doubt while another program of the station
// charges another student (a process of its own, run to its end): that
// program passes it by, saying and printing nothing of it, and leaves it in
// the journal; this program's window at that charge tells it from the books
// (a window that does not read its subject again too).
TEST_P(VeredictoEnSuVentanaTest, AnotherProgramPassesThisProgramsDoubtByAndItsWindowTellsIt) {
    int n = 0;
    for (const CasoVentana& caso : {kVentanas[0], kVentanas[1], kVentanas[2]}) {
        SCOPED_TRACE(caso.nombre);
        const bool grabada = caso.grabada;
        const QString ana = QStringLiteral("250101A3%1").arg(++n);
        Ventana a{.cobro = {.cred = ana, .folio = 30 + n, .leeAlSujeto = caso.leeAlSujeto}};
        enDuda(a, grabada);
        {
            // The other program's charge of another student, run to its end
            // (ObraDeOtroPrograma, programas_muertos_test.cpp).
            test::ProgramaHijo otro(QStringLiteral("ObraDeOtroPrograma.*"),
                                    QStringLiteral("libre:%1:%2").arg(kEva).arg(40 + n), settings(),
                                    tmp.filePath(QStringLiteral("pasos-%1").arg(n)));
            QString desenlace;
            ASSERT_TRUE(otro.esperar(QStringLiteral("DESENLACE "), &desenlace)) << otro.dicho().toStdString();
            EXPECT_TRUE(desenlace.startsWith(QStringLiteral("Grabada"))) << desenlace.toStdString();
            otro.seguir(QStringLiteral("fin"));
            EXPECT_TRUE(otro.terminar()) << otro.dicho().toStdString();
        }
        EXPECT_EQ(dudas::EnElDiario().size(), 1) << "the other program settled this program's doubt";
        suVentanaLoDice(a, grabada);
        ui.script.clear();
        impresora->clear();
    }
}
