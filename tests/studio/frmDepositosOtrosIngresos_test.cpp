// Campus deposits driven through the window.
#include "otros_ingresos_fixture.h"
#include "platform/print/recorder.h"
#include "session/dataaccess.h"
#include "session/dudas_propias.h"
#include "studio/frmDepositosOtrosIngresos.h"
#include "studio/otros_ingresos.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/servidor_caido.h"
#include "support/teclas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <memory>

using namespace kelba;
using namespace kelba::studio;

class DepositosTest : public test::OtrosIngresosBase {
protected:
    void elegir(frmDepositosOtrosIngresos& w, int plantel) {
        const int i = w.cboPlanteles->findData(plantel);
        ASSERT_GE(i, 0) << plantel;
        w.cboPlanteles->setCurrentIndex(i);
    }
    static inline const QString kPregunta = QStringLiteral("¿Deseas grabar el movimiento ?");
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(DepositosTest);

TEST_P(DepositosTest, ADepositForAnotherCampusTakesThatCampusFolio) {
    campus(4, QStringLiteral("CERRADO"), false);
    const MovimientoOtroIngreso previo = movimiento(3, QStringLiteral("0"), 100);
    grabar(previo);  // campus 3 has issued folio 1
    grabar(previo);  // and 2

    frmDepositosOtrosIngresos w;
    // Active campuses other than 0, by number, showing the city.
    ASSERT_EQ(w.cboPlanteles->count(), 3);
    EXPECT_EQ(w.cboPlanteles->itemText(0), QStringLiteral("GUADALAJARA"));
    EXPECT_EQ(w.cboPlanteles->currentData().toInt(), 1);
    EXPECT_EQ(w.cboPlanteles->findData(4), -1);
    EXPECT_EQ(w.dtpFechaMov->date(), kHoy);

    elegir(w, 3);
    const QDate viernes(2025, 3, 7);
    w.dtpFechaMov->setDate(viernes);
    w.txtDeposito->setText(QStringLiteral("12500"));
    w.txtdesc->setPlainText(QStringLiteral("Depósito en O'Farrill Bank"));
    w.cmdSave_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¿Deseas grabar el movimiento ?")});

    auto r = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos WHERE TipoMovimiento = 1"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("Folio")), 3);
    EXPECT_EQ(r.toInt(QStringLiteral("PlantelId")), 3);
    EXPECT_EQ(r.date(QStringLiteral("FechaCobro")), viernes);
    EXPECT_EQ(r.toInt(QStringLiteral("SemanaCobro")), 11);  // the session's week, not the deposit day's
    EXPECT_EQ(r.time(QStringLiteral("HoraCobro")), kHora);
    EXPECT_EQ(r.toInt(QStringLiteral("TurnoCobro")), 1);
    EXPECT_EQ(r.text(QStringLiteral("Credencial")), QStringLiteral("0"));
    EXPECT_EQ(r.centavos(QStringLiteral("Importe")), 1250000);
    EXPECT_EQ(r.text(QStringLiteral("DescripcionTexto")), QStringLiteral("Depósito en O'Farrill Bank"));
    EXPECT_EQ(r.toInt(QStringLiteral("UsuarioCobro")), 27);
    EXPECT_TRUE(r.text(QStringLiteral("NombreLibre")).isEmpty());
    EXPECT_EQ(impresora->count(), 0);  // no receipt

    // Cleared, campus and date kept, the list refreshed with the new deposit.
    EXPECT_TRUE(w.txtDeposito->text().isEmpty());
    EXPECT_TRUE(w.txtdesc->toPlainText().isEmpty());
    EXPECT_EQ(w.cboPlanteles->currentData().toInt(), 3);
    EXPECT_EQ(w.dtpFechaMov->date(), viernes);
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 1);

    // The next other-income charge of campus 3 gets the folio after it.
    EXPECT_EQ(grabar(previo).folio, 4);
    EXPECT_EQ(ultimoFolio(1), 0);
}

TEST_P(DepositosTest, RefusalsAndAnEmptyDescription) {
    frmDepositosOtrosIngresos w;
    w.cmdSave_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Captura el Importe del depósito a grabar")});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));

    // A description the screen cannot show is refused before the question,
    // in the save's words: nothing asked or recorded, the capture kept.
    ui.script.clear();
    w.txtDeposito->setText(QStringLiteral("300"));
    w.txtdesc->setPlainText(QString::fromUcs4(U"banco\n\u200Bsucursal"));
    w.cmdSave_Click();
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("Descripción: tiene el carácter invisible U+200B (de control o de formato), "
                                         "que la pantalla no muestra y que cambiaría lo que se imprime: bórrelo. No se "
                                         "grabó nada.")});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("¡Error!"));
    EXPECT_EQ(w.txtDeposito->text(), QStringLiteral("300"));
    EXPECT_EQ(w.txtdesc->toPlainText(), QString::fromUcs4(U"banco\n\u200Bsucursal"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);

    ui.script.clear();
    w.txtDeposito->setText(QStringLiteral("300"));
    w.txtdesc->setPlainText(QStringLiteral("banco"));
    ui.script.queueAnswer(ui::Answer::Cancel);
    w.cmdSave_Click();
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento ?"),
                                              QStringLiteral("Operacion cancelada, no se grabará ningún registro")}));
    EXPECT_TRUE(w.txtDeposito->text().isEmpty());
    EXPECT_TRUE(w.txtdesc->toPlainText().isEmpty());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);

    w.txtDeposito->setText(QStringLiteral("300"));
    w.cmdSave_Click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE PlantelId = 1 AND Folio = 1")).toInt(), 1);
}

TEST_P(DepositosTest, TheListShowsTheChosenCampusDepositsCancelledOnesIncluded) {
    MovimientoOtroIngreso m = movimiento(2, QStringLiteral("0"), 50000, QString(), true);
    grabar(m);
    grabar(m);
    fixture().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE PlantelId = 2 AND Folio = 2"));
    m.deposito = false;
    grabar(m);  // a charge: not a deposit

    frmDepositosOtrosIngresos w;
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 0);
    elegir(w, 2);
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 2);
    EXPECT_EQ(w.grdHistoricoPagos->item(0, 2)->text(), QStringLiteral("500.00"));
    QStringList encabezados;
    for (int c = 0; c < w.grdHistoricoPagos->columnCount(); ++c) encabezados << w.grdHistoricoPagos->horizontalHeaderItem(c)->text();
    EXPECT_EQ(encabezados, (QStringList{QStringLiteral("Folio"), QStringLiteral("FechaDeposito"), QStringLiteral("Importe"),
                                        QStringLiteral("DescripcionTexto")}));
    // Closing the window closes the shared connection.
    w.reject();
    EXPECT_FALSE(cnConexion.isOpen());
}

// The server out of reach when the deposit is made: its opening says so
// once, nothing is asked and nothing written, and the capture stays.
TEST_P(DepositosTest, AServerOutOfReachIsSaidOnceAndNothingIsAsked) {
    frmDepositosOtrosIngresos w;
    {
        test::ServidorCaido caido(settings());
        ui.script.clear();
        w.txtDeposito->setText(QStringLiteral("300"));
        w.txtdesc->setPlainText(QStringLiteral("banco"));
        w.cmdSave_Click();
        EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);
    EXPECT_EQ(w.txtDeposito->text(), QStringLiteral("300"));
}

// A deposit whose answer is lost with the server out of reach is looked for
// at the next "Grabar", before its question: still away, refused and nothing
// asked; recorded, the window says so with the folio the look read (the
// doubt could not name it: it comes with the commit), asks nothing and goes
// on as after it (capture cleared, the list read again), writing nothing;
// not recorded, it asks and is recorded once.
TEST_P(DepositosTest, ADepositWhoseAnswerWasLostIsLookedForAtTheNextGrabar) {
    const QString que = QStringLiteral("el depósito de $500.00 del plantel 2");
    frmDepositosOtrosIngresos w;
    elegir(w, 2);
    const test::GuardadoDeVentana g{
        [&] { w.cmdSave_Click(); },
        [&] {
            return conn()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE TipoMovimiento = 1 AND PlantelId = 2"))
                .toInt();
        },
        que, {}, {}, /*folioConElCommit=*/true};
    for (bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded before the answer was lost" : "lost before it reached the server");
        w.txtDeposito->setText(QStringLiteral("500"));
        w.txtdesc->setPlainText(QStringLiteral("banco"));
        const int antes = g.filas();
        test::GuardarSinSaber(cnConexion, ui.script, g, grabada);
        test::GuardarConLaDudaSinServidor(ui.script, g);
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(que))});
        EXPECT_EQ(w.txtDeposito->text(), QStringLiteral("500"));  // kept for another try
        ui.script.clear();
        g.guardar();
        EXPECT_EQ(ui.script.texts(), (grabada ? QStringList{test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {}))}
                                              : QStringList{test::Dicho(dudas::TextoNoGrabada(que, QString())), kPregunta}));
        EXPECT_EQ(g.filas(), antes + 1);
        EXPECT_TRUE(w.txtDeposito->text().isEmpty());
    }
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 2);
    EXPECT_EQ(ultimoFolio(2), 2);
}

// A deposit of one campus in doubt, then another deposit, of another campus
// or of the same one: the other is never swallowed by the first. While the
// server is away it is refused, naming both, and nothing is asked; once it
// answers the first's verdict is said, with the one on screen said to be
// another, then the question, and the other is recorded under its campus's
// folio, and the list shows that campus's.
TEST_P(DepositosTest, AnotherDepositHearsTheEarlierVerdictAndIsRecorded) {
    const QString que = QStringLiteral("el depósito de $500.00 del plantel 2");
    const auto depositosDe = [&](int plantel, const QString& concepto) {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE TipoMovimiento = 1 AND PlantelId = ? AND "
                                   "DescripcionTexto = ?"),
                    {plantel, concepto})
            .toInt();
    };
    const struct {
        const char* caso;
        int plantel;  // the other deposit's
        QString nombre;
    } casos[] = {{"another campus", 3, QStringLiteral("el depósito del plantel 3")},
                 {"another deposit of the same campus", 2, QStringLiteral("el depósito del plantel 2")}};
    for (const auto& caso : casos) {
        for (bool grabada : {true, false}) {
            SCOPED_TRACE(std::string(caso.caso) + (grabada ? ", the first recorded" : ", the first not recorded"));
            fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios"));
            dudas::OlvidarProcesoParaPruebas();  // each round a program of its own
            frmDepositosOtrosIngresos w;
            const auto capturar = [&](int plantel, const QString& importe, const QString& concepto) {
                elegir(w, plantel);
                w.txtDeposito->setText(importe);
                w.txtdesc->setPlainText(concepto);
            };
            const auto delPrimero = [&] { return depositosDe(2, QStringLiteral("banco")); };
            const auto delOtro = [&] { return depositosDe(caso.plantel, QStringLiteral("ventanilla")); };
            // The other deposit typed key by key, as the cashier types it: a capture of its own.
            const auto depositarElOtro = [&] {
                elegir(w, caso.plantel);
                w.txtDeposito->clear();
                test::teclear(w.txtDeposito, QStringLiteral("700"));
                w.txtdesc->clear();
                test::teclear(w.txtdesc, QStringLiteral("ventanilla"));
                ui.script.clear();
                w.cmdSave_Click();
            };
            capturar(2, QStringLiteral("500"), QStringLiteral("banco"));
            test::GuardarSinSaber(cnConexion, ui.script,
                                  {[&] { w.cmdSave_Click(); }, delPrimero, que, {}, {}, /*folioConElCommit=*/true}, grabada);
            const int primero = grabada ? 1 : 0;

            db::lookOutOfReachForTests(1);
            depositarElOtro();
            db::lookOutOfReachForTests(0);
            EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(que, caso.nombre))});
            EXPECT_EQ(delOtro(), 0);
            EXPECT_EQ(delPrimero(), primero);

            depositarElOtro();
            // A walk-in's work: the one on screen is said to be another deposit.
            const QString veredicto = test::Dicho(dudas::ConAparte(
                grabada ? dudas::TextoGrabada(que, QStringLiteral("1"), {})
                        : dudas::TextoNoGrabada(que, QStringLiteral("regístralo de nuevo")),
                dudas::TextoAhoraSeGrabaOtroDeposito()));
            EXPECT_EQ(ui.script.texts(), (QStringList{veredicto, kPregunta}));
            EXPECT_EQ(delOtro(), 1);
            EXPECT_EQ(delPrimero(), primero);
            // The other's folio is its campus's next: after the first's only where the first stands.
            const bool mismo = caso.plantel == 2;
            EXPECT_EQ(conn()
                          .scalar(QStringLiteral("SELECT Folio FROM OtrosIngresos WHERE DescripcionTexto = 'ventanilla'"))
                          .toLongLong(),
                      mismo ? primero + 1 : 1);
            EXPECT_EQ(ultimoFolio(2), mismo ? primero + 1 : primero);
            EXPECT_TRUE(w.txtDeposito->text().isEmpty());
            EXPECT_EQ(w.grdHistoricoPagos->rowCount(), mismo ? primero + 1 : 1);
        }
    }
}

// A deposit left in doubt and found recorded, then rung again: a deposit is
// a walk-in's work, its content (campus, day, amount and description) kept
// with its save. Rung by a program started again with the same content, the
// program cannot tell a repeat from another deposit and asks, in a deposit's
// words, naming the earlier one by its folio, time, amount and who recorded
// it: Enter and Escape (closing the box) take it for that one, nothing is
// recorded, no question of the window's follows and the window goes on as
// after it; "No" records it apart. Typed again in the same run (another
// capture), or with another content, it is another deposit: the earlier
// verdict said on its own, then the window's question, then recorded.
TEST_P(DepositosTest, ADepositRungAgainIsAskedAboutOnlyWhereTheProgramCannotTell) {
    const QString que = QStringLiteral("el depósito de $500.00 del plantel 2");
    const QString pregunta = test::Dicho(QStringLiteral(
        "Se revisó en el servidor el depósito de $500.00 del plantel 2, que había quedado en duda al perderse la conexión: "
        "sí se grabó, con el folio 1, y tiene lo mismo que este depósito (plantel, fecha, importe y descripción). Ese depósito se grabó a "
        "las 16:20, por $500.00, y lo registró MARTA CAJERA.\n\n¿Es este el mismo depósito? Sí: no se vuelve a grabar. "
        "No: es otro depósito, y se graba aparte."));
    EXPECT_EQ(pregunta, test::Dicho(dudas::TextoEsElMismoDeposito(
                            que, QStringLiteral("1"), QStringLiteral("a las 16:20, por $500.00, y lo registró MARTA CAJERA"))));
    const QString grabado = dudas::TextoGrabada(que, QStringLiteral("1"), {});
    // The question told the verdict: after it, only what becomes of the deposit on screen.
    const QString tomado = dudas::TextoMismoDepositoNoSeGraboAhora(QStringLiteral("1"));
    const QString otroTrasLaPregunta = dudas::TextoAhoraSeGrabaOtroDeposito();
    const QString otro = test::Dicho(dudas::ConAparte(grabado, dudas::TextoAhoraSeGrabaOtroDeposito()));
    EXPECT_EQ(dudas::TextoMismoDepositoNoSeGraboAhora(QStringLiteral("1")),
              QStringLiteral("No se grabó nada ahora: el depósito que estaba en pantalla se tomó por el del folio 1, que "
                             "ya estaba grabado. Si es otro depósito, vuelve a capturarlo y grábalo: se grabará aparte."));
    const QDate otroDia(2025, 3, 7);
    // Enter takes every box's default; Escape and "No" answer the first box.
    enum class Tecla { Enter, Escape, No };
    const struct {
        const char* caso;
        bool reiniciado;  // rung by a program started again (a window of its own)
        int plantel;
        QDate fecha;
        QString importe, concepto;
        Tecla respuesta;  // to the first box
        QStringList dichos;
        int depositos;
    } casos[] = {
        {"the same after a restart, Enter", true, 2, kHoy, QStringLiteral("500"), QStringLiteral("banco"),
         Tecla::Enter, {pregunta, tomado}, 1},
        {"the same after a restart, Escape", true, 2, kHoy, QStringLiteral("500"), QStringLiteral("banco"), Tecla::Escape,
         {pregunta, tomado}, 1},
        {"the same after a restart, No", true, 2, kHoy, QStringLiteral("500"), QStringLiteral("banco"), Tecla::No,
         {pregunta, otroTrasLaPregunta, kPregunta}, 2},
        {"the same typed again in the same run", false, 2, kHoy, QStringLiteral("500"), QStringLiteral("banco"),
         Tecla::Enter, {otro, kPregunta}, 2},
        {"another amount after a restart", true, 2, kHoy, QStringLiteral("600"), QStringLiteral("banco"), Tecla::Enter,
         {otro, kPregunta}, 2},
        {"another day after a restart", true, 2, otroDia, QStringLiteral("500"), QStringLiteral("banco"), Tecla::Enter,
         {otro, kPregunta}, 2},
        {"another description after a restart", true, 2, kHoy, QStringLiteral("500"), QStringLiteral("ventanilla"),
         Tecla::Enter, {otro, kPregunta}, 2},
        {"another campus after a restart", true, 3, kHoy, QStringLiteral("500"), QStringLiteral("banco"), Tecla::Enter,
         {otro, kPregunta}, 2},
    };
    const auto depositos = [&] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE TipoMovimiento = 1")).toInt();
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios"));
        dudas::OlvidarProcesoParaPruebas();
        auto w = std::make_unique<frmDepositosOtrosIngresos>();
        elegir(*w, 2);
        w->txtDeposito->setText(QStringLiteral("500"));
        w->txtdesc->setPlainText(QStringLiteral("banco"));
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { w->cmdSave_Click(); }, depositos, que, {}, {}, /*folioConElCommit=*/true}, true);
        if (caso.reiniciado) {
            w.reset();
            dudas::OlvidarProcesoParaPruebas();
            w = std::make_unique<frmDepositosOtrosIngresos>();
        }
        // Rung as the cashier rings it: chosen and typed, a capture of its own.
        elegir(*w, caso.plantel);
        w->dtpFechaMov->setDate(caso.fecha);
        w->txtDeposito->clear();
        test::teclear(w->txtDeposito, caso.importe);
        w->txtdesc->clear();
        test::teclear(w->txtdesc, caso.concepto);
        ui.script.clear();
        if (caso.respuesta == Tecla::Escape) ui.script.queueEscape();
        if (caso.respuesta == Tecla::No) ui.script.queueAnswer(ui::Answer::No);
        w->cmdSave_Click();
        // The session clock runs: the time the question names is the deposit's, to the minute.
        QStringList dichos = ui.script.texts();
        if (!dichos.isEmpty())
            dichos[0].replace(QRegularExpression(QStringLiteral("a las \\d\\d:\\d\\d")), QStringLiteral("a las 16:20"));
        EXPECT_EQ(dichos, caso.dichos);
        if (caso.dichos.first() == pregunta) {
            EXPECT_EQ(ui.script.messages.value(0).escape, ui::Escape::Default);
            EXPECT_EQ(ui.script.messages.value(0).defaultButton, ui::DefaultButton::First);
        }
        EXPECT_EQ(depositos(), caso.depositos);
        EXPECT_EQ(ultimoFolio(2), caso.plantel == 2 ? caso.depositos : 1);
        // Gone on as after a deposit: the capture cleared, the campus's deposits read again.
        EXPECT_TRUE(w->txtDeposito->text().isEmpty());
        EXPECT_TRUE(w->txtdesc->toPlainText().isEmpty());
        EXPECT_EQ(w->grdHistoricoPagos->rowCount(), caso.plantel == 2 ? caso.depositos : 1);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}
