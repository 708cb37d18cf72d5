// A charge left in doubt and then said recorded: its words invite the
// operator to repeat it, and the station's next charge of that kind for the
// same person asks first, naming what was recorded, before any cash; Enter
// and Escape charge nothing. The question outlives the program and is every
// program's of the station, until the station records a charge. A walk-in's
// sale asks nothing of it (its own question tells it).
#include "caja_de_prueba.h"
#include "session/diario.h"
#include "session/dudas_propias.h"
#include "session/textos_duda.h"
#include "support/dicho.h"

using namespace kelba;
using namespace kelba::cashier;
using test::CobroDePrueba;
using Perdida = db::Connection::LostAnswer;

namespace {

class RepetirCobroTest : public test::CajaDePruebaBase {
protected:
    // Ana's week 1 in doubt, recorded on the server; then said recorded at
    // the same work's next press, its receipt printed then.
    void semanaUnoDichaGrabada() {
        CobroDePrueba k = semana(1);
        k.como = Perdida::AfterCommitOutOfReach;
        const Desenlace<int> duda = cobrar(k);
        ASSERT_EQ(duda.fin, Fin::EnDuda);
        EXPECT_EQ(TextoDeFalla(duda), test::Dicho(dudas::TextoEnDuda(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}, true)));
        ASSERT_EQ(cobrar(semana(1)).fin, Fin::YaGrabada);
        EXPECT_EQ(dichos(), (QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}))}));
        ASSERT_EQ(filas(kAna), 1);
        limpiar();
    }
    void limpiar() {
        ui.script.clear();
        impresora->clear();
        efectivos = 0;
    }
    // A week of Ana's, of the kind that asks, charged at the test's window.
    CobroDePrueba semana(int n, const QString& cred = kAna) const {
        return {.cred = cred,
                .folio = n,
                .trabajo = QStringLiteral("semana %1").arg(n),
                .trabajoTexto = QStringLiteral("la semana %1 por $100.00").arg(n),
                .ventana = ventana.numero(),
                .pregunta = true};
    }
    // The question the next week asks, naming week 1 as recorded.
    static QString pregunta(int siguiente) {
        return dudas::TextoCobrarAdemas(
            {dudas::TextoGrabadaAntes(QStringLiteral("el cobro de prueba del alumno %1 (la semana 1 por $100.00)").arg(kAna),
                                      QStringLiteral("1"), QStringLiteral("a las 00:00"))},
            QStringLiteral("la semana %1 por $100.00").arg(siguiente));
    }

    IdentidadVentana ventana;
    static inline const QString kAna = QStringLiteral("250101A01");
    static inline const QString kEva = QStringLiteral("250101A02");
};
KELBA_DB_TEST_SUITE(RepetirCobroTest);

}  // namespace

// The next week of hers asks first; Enter and Escape charge nothing, take no
// cash and say so; "Sí" charges it, once, its cash asked after the question.
// Then nothing more is asked.
TEST_P(RepetirCobroTest, TheNextChargeOfThePersonSaidRecordedAsksFirst) {
    semanaUnoDichaGrabada();
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Enter");
        if (escape) ui.script.queueEscape();
        const Desenlace<int> d = cobrar(semana(2));
        EXPECT_EQ(d.fin, Fin::Desistida);
        EXPECT_EQ(dichos(), (QStringList{pregunta(2), dudas::TextoNoSeCobroAdemas(QStringLiteral("la semana 2 por $100.00"))}));
        ASSERT_FALSE(ui.script.messages.isEmpty());
        EXPECT_EQ(ui.script.messages[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));
        EXPECT_EQ(efectivos, 0) << "cash taken for a charge that may be a repeat";
        EXPECT_EQ(filas(kAna), 1);
        EXPECT_EQ(impresora->count(), 0);
        limpiar();
    }
    ui.script.queueAnswer(ui::Answer::Yes);
    const Desenlace<int> d = cobrar(semana(2));
    EXPECT_EQ(d.fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{pregunta(2)});
    EXPECT_EQ(efectivos, 1);
    EXPECT_EQ(filas(kAna), 2);
    limpiar();
    EXPECT_EQ(cobrar(semana(3)).fin, Fin::Grabada) << "asked again after the station recorded a charge";
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
}

// The question is the station's: a restart of the program, or another window,
// asks it alike; the station's next charge recorded (another student's)
// ends it. Another student's charge never asks.
TEST_P(RepetirCobroTest, TheQuestionIsTheStationsUntilItRecordsACharge) {
    semanaUnoDichaGrabada();
    dudas::OlvidarProcesoParaPruebas();
    IdentidadVentana otra;
    CobroDePrueba k = semana(2);
    k.ventana = otra.numero();
    EXPECT_EQ(cobrar(k).fin, Fin::Desistida);
    EXPECT_EQ(dichos().value(0), pregunta(2));
    EXPECT_EQ(filas(kAna), 1);
    limpiar();
    EXPECT_EQ(cobrar(semana(5, kEva)).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    limpiar();
    EXPECT_EQ(cobrar(semana(2)).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    EXPECT_EQ(filas(kAna), 2);
}

// Before a cash dialog the window opens itself, the question comes first;
// its "Sí" holds for the save that follows, which asks nothing again; its
// "No" stops the window before any cash.
TEST_P(RepetirCobroTest, BeforeAWindowsOwnCashDialogItIsAskedOnce) {
    semanaUnoDichaGrabada();
    const CobroDePrueba k = semana(2);
    const Obra o{.tipo = test::kCobroPruebaQuePregunta,
                 .sujeto = SujetoAlumno(kAna),
                 .trabajoTexto = k.trabajoTexto,
                 .ventana = k.ventana};
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), test::cajaPrueba(), o), TrasLasDudas::Detener);
    EXPECT_EQ(dichos().size(), 2);
    limpiar();
    ui.script.queueAnswer(ui::Answer::Yes);
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), test::cajaPrueba(), o), TrasLasDudas::Seguir);
    EXPECT_EQ(dichos(), QStringList{pregunta(2)});
    limpiar();
    EXPECT_EQ(cobrar(k).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << "asked twice: " << todoDicho().toStdString();
    EXPECT_EQ(efectivos, 1);
}

// A walk-in's sale is the sale rung: the next customer's is never asked about
// here, whatever was said of the earlier one.
TEST_P(RepetirCobroTest, AWalkInsSaleAsksNothingOfIt) {
    CobroDePrueba k = semana(1);
    k.contenido = QStringLiteral("un corte por $100.00");
    k.como = Perdida::AfterCommitOutOfReach;
    ASSERT_EQ(cobrar(k).fin, Fin::EnDuda);
    k.como.reset();
    ASSERT_EQ(cobrar(k).fin, Fin::YaGrabada);
    limpiar();
    CobroDePrueba otra = semana(2);
    otra.contenido = QStringLiteral("un corte por $100.00");
    EXPECT_EQ(cobrar(otra).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
}

// A save of no window is its program's own: once something else said it
// recorded, the same work pressed again by that program is told so, never
// recorded twice nor its cash asked.
TEST_P(RepetirCobroTest, ASaveOfNoWindowIsItsProgramsOwn) {
    CobroDePrueba k = semana(1);
    k.ventana = 0;
    k.pregunta = false;
    k.como = Perdida::AfterCommitOutOfReach;
    ASSERT_EQ(cobrar(k).fin, Fin::EnDuda);
    const QString marca = dudas::EnElDiario().value(0).marca;
    // Its entry let go and settled elsewhere (a hand that took it out).
    dudas::PropiaDe(marca)->asiento->Soltar();
    {
        diario::Toma t = diario::Tomar(marca);
        ASSERT_TRUE(std::holds_alternative<diario::Asiento>(t));
        EXPECT_TRUE(std::get<diario::Asiento>(t).Quitar().isEmpty());
    }
    limpiar();
    k.como.reset();
    const Desenlace<int> d = cobrar(k);
    EXPECT_EQ(d.fin, Fin::Releer);
    EXPECT_EQ(filas(kAna), 1);
    EXPECT_EQ(efectivos, 0);
    ASSERT_EQ(dichos().size(), 1);
    EXPECT_TRUE(dichos()[0].startsWith(test::Dicho(dudas::TextoRevisadaEnOtraParte(que(kAna), true, QStringLiteral("1"), {test::kReciboPrueba}))))
        << todoDicho().toStdString();
}

// A walk-in's sale is its capture and what it holds: the same capture
// pressed again with another content, whatever changed it (a window's own
// code, not the operator's typing), is another customer's sale. The earlier
// one's verdict is said on its own, with the words that the one on screen is
// the next customer's, and hers is recorded; pressed again untouched, it is
// that same sale.
TEST_P(RepetirCobroTest, AWalkInsCaptureWithAnotherContentIsAnotherSale) {
    CobroDePrueba k = semana(1);
    k.pregunta = false;
    k.trabajo = QStringLiteral("captura 1");
    k.contenido = QStringLiteral("un corte por $100.00");
    k.leeAlSujeto = false;
    k.como = Perdida::AfterCommitOutOfReach;
    ASSERT_EQ(cobrar(k).fin, Fin::EnDuda);
    limpiar();
    CobroDePrueba otra = k;
    otra.como.reset();
    otra.folio = 2;
    otra.contenido = QStringLiteral("un tinte por $100.00");
    EXPECT_EQ(cobrar(otra).fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::ConAparte(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}),
                                                     dudas::TextoAhoraSeGrabaLaDeOtroCliente(QStringLiteral("el cobro de prueba"))))});
    EXPECT_EQ(filas(kAna), 2);
    EXPECT_EQ(efectivos, 1);
}
