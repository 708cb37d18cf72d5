// The studio console's sale whose commit's answer is lost: out of reach, the
// console keeps the sale (and the receipt it drew) and looks for it again at
// its next "Grabar", whatever sale that is; a second sale of the same second
// lost before its commit is not recorded, and its folio is the next sale's,
// never printed twice.
#include "consola_fixture.h"
#include "folios_impresos.h"
#include "platform/db/messages.h"
#include "cashier/grabar_obra.h"
#include "platform/print/recorder.h"
#include "session/dudas_propias.h"
#include "session/estacion.h"
#include "session/textos_duda.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/marca_copia.h"
#include "support/servidor_caido.h"
#include "support/teclas.h"

#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>

using namespace kelba;

namespace {

class DudaConsolaTest : public test::ConsolaEstudioBase {
protected:
    // One line of $800 in the cart and $1,000 of cash, ready for "Grabar".
    void prepararVenta() {
        boton("SSCommand1")->click();
        w_->txtefec->setText(QStringLiteral("1000"));
    }
    int ventas() {
        return conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT Folio) FROM OtrosIngresos WHERE Credencial = 'N/A'")).toInt();
    }
    qint64 contador() {
        return conn().scalar(QStringLiteral("SELECT COALESCE(bdfoli3, 0) FROM folios WHERE bdplan = 1")).toLongLong();
    }
};
KELBA_DB_TEST_SUITE(DudaConsolaTest);

}  // namespace

// The next "Grabar" looks for the lost sale before its question. Still out
// of reach, refused with the lines kept on screen and nothing asked;
// recorded, it says so, asks nothing, writes nothing, prints the receipt the
// lost sale drew and shows the console as after that sale; not recorded, it
// asks and is sold once.
TEST_P(DudaConsolaTest, ASaleWhoseAnswerWasLostIsLookedForAtTheNextGrabar) {
    const QString que = QStringLiteral("la venta de estudio de $800.00 a Mostrador");
    print::ScopedRecorder impresora;
    for (bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded before the answer was lost" : "lost before it reached the server");
        impresora->clear();
        prepararVenta();
        // The lost sale not recorded gave its folio back: the sale takes it again.
        const int folio = grabada ? 1 : 2;
        const test::GuardadoDeVentana g{[&] { w_->SSCommand8->click(); }, [&] { return ventas(); }, que,
                                        {QStringLiteral("el recibo")}, QString::number(folio)};
        const int antes = g.filas();
        test::GuardarSinSaber(cnConexion, ui.script, g, grabada);
        EXPECT_EQ(w_->lineas().size(), 1);
        EXPECT_EQ(impresora->count(), 0);
        test::GuardarConLaDudaSinServidor(ui.script, g);
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(que))});
        EXPECT_EQ(w_->lineas().size(), 1);
        EXPECT_EQ(impresora->count(), 0);
        test::GuardarTrasLaDuda(ui.script, g, grabada, antes + (grabada ? 1 : 0));
        EXPECT_EQ(ui.script.texts(),
                  grabada ? QStringList{test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")}))}
                          : (QStringList{test::Dicho(dudas::TextoNoGrabada(que, QString())),
                                         QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                         QStringLiteral("Se grabo el movimiento")}));
        EXPECT_TRUE(w_->lineas().isEmpty());
        EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("200.00"));
        EXPECT_EQ(pendientes(), 0);
        // Printed once either way: the kept receipt, or the new sale's.
        EXPECT_EQ(test::foliosImpresos(*impresora), QStringList{QStringLiteral("Folio: %1").arg(folio)});
    }
    EXPECT_EQ(contador(), 2);
}

// A sale recorded and told only at the next start. Its program closed after
// its COMMIT was sent: its kept receipt, which may have come out then, is
// printed again marked as a copy where nothing else of it is drawn (the
// studio receipt begins at the very top of its paper), the words saying it
// may be the customer's only receipt. Its lines changed by hand before its
// verdict: corrected, it is told with the books' amount, its receipt printed
// as it was drawn and said so; deleted, it is said gone from the books and
// its receipt is not printed.
TEST_P(DudaConsolaTest, ASaleToldAtTheNextStartAsTheBooksReadIt) {
    const QString que = QStringLiteral("la venta de estudio de $800.00 a Mostrador");
    const QStringList recibo{QStringLiteral("el recibo")};
    print::ScopedRecorder impresora;
    const struct {
        const char* nombre;
        QString aMano;
        bool cerrado;  // its program closed after its COMMIT was sent
        QString dicho;
        int impresos;
        int ventas;
    } casos[] = {
        {"its program closed at its commit", {}, true,
         dudas::PorCierre(dudas::TextoGrabada(que, QStringLiteral("1"), {})) + QLatin1Char(' ') +
             dudas::TextoSeImprimeCopia(recibo),
         1, 1},
        {"corrected by hand to $850.00", QStringLiteral("UPDATE OtrosIngresos SET Importe = 850 WHERE Folio = 1"), false,
         dudas::TextoGrabada(QStringLiteral("la venta de estudio de $850.00 a Mostrador"), QStringLiteral("1"), recibo) +
             QLatin1Char(' ') + dudas::TextoImporteCorregido(QStringLiteral("$800.00"), QStringLiteral("$850.00"), recibo),
         1, 1},
        {"deleted by hand", QStringLiteral("DELETE FROM OtrosIngresos WHERE Folio = 1"), false,
         dudas::TextoGrabadaQuitada(que, QStringLiteral("1"), recibo), 0, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM OtrosIngresosSalon; DELETE FROM folios"));
        w_->ActualizarCarrito();
        impresora->clear();
        prepararVenta();
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { w_->SSCommand8->click(); }, [&] { return ventas(); }, que, recibo, QStringLiteral("1")},
                              true);
        if (!caso.aMano.isEmpty()) fixture().exec(caso.aMano);
        if (caso.cerrado)
            test::ComoCerradoAlConfirmar();
        else
            dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        cashier::SaldarDudasAlEntrar(cnConexion, estacionActual());
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(caso.dicho)});
        ASSERT_EQ(impresora->count(), caso.impresos);
        EXPECT_EQ(ventas(), caso.ventas);
        if (caso.impresos) {
            const print::Page& papel = impresora->last().pages.first();
            EXPECT_NE(papel.find(QStringLiteral("Folio: 1")), nullptr);
            // Drawn then: the amount of then, whatever the books say now.
            EXPECT_NE(papel.find(QStringLiteral("$800.00")), nullptr) << papel.allTexts().join(QLatin1Char('|')).toStdString();
            // Its line for the cashier: the mark alone.
            EXPECT_NE(papel.find(QStringLiteral("ATENDIO: CAJERO DEMO")), nullptr);
            if (caso.cerrado) {
                EXPECT_TRUE(test::MarcaLegible(papel, dudas::kMarcaCopia));
            } else {
                EXPECT_FALSE(papel.allTexts().contains(dudas::kMarcaCopia));
            }
        }
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// A sale in doubt keeps its line on screen; the first change of the cart
// after it (a service rung for the next walk-in, that line deleted or its
// amount changed, the cart emptied) settles it first. While the doubt cannot
// be looked for (the look out of reach, or the server itself), the cart is
// not touched and the window says the lines are that sale's, never that
// another station changed them. Once it can, its verdict is said once, as
// its own, its line leaves the cart (sold with it, or taken out), its cash
// and change leave the screen, and what was asked is done on the next sale's
// cart: her service alone, sold then with her cash and change; an amount
// typed on that sale's line is said not kept, the line being that sale's.
TEST_P(DudaConsolaTest, TheFirstCartChangeAfterADoubtSettlesItFirst) {
    const QString que = QStringLiteral("la venta de estudio de $800.00 a Mostrador");
    enum class Cambio { Servicio, Borrar, Importe, Limpiar };
    const struct {
        const char* nombre;
        Cambio cambio;
        QStringList trasElVeredicto;
        int lineas;  // the cart once the verdict was said
    } casos[] = {
        {"a service rung for the next walk-in", Cambio::Servicio, {}, 1},
        {"its line deleted", Cambio::Borrar, {}, 0},
        {"its line's amount changed", Cambio::Importe, {studio::kLineaDeLaDuda}, 0},
        {"the cart emptied", Cambio::Limpiar, {}, 0},
    };
    const auto cambiar = [&](Cambio c) {
        switch (c) {
        case Cambio::Servicio: boton("SSCommand1")->click(); break;
        case Cambio::Borrar:
            w_->grdDetails->selectRow(0);
            w_->grdDetails_BorrarSeleccion();
            break;
        case Cambio::Importe: editarImporte(0, QStringLiteral("900")); break;
        case Cambio::Limpiar: w_->LaVolpeButton5->click(); break;
        }
    };
    print::ScopedRecorder impresora;
    for (const auto& caso : casos)
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(std::string(caso.nombre) + (grabada ? ", the sale recorded" : ", the sale not recorded"));
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM OtrosIngresosSalon; DELETE FROM folios"));
        w_->ActualizarCarrito();
        impresora->clear();
        prepararVenta();
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { w_->SSCommand8->click(); }, [&] { return ventas(); }, que,
                               {QStringLiteral("el recibo")}, QStringLiteral("1")},
                              grabada);
        const qint64 suya = w_->lineas().value(0).id;
        const auto igualQueEnDuda = [&] {
            ASSERT_EQ(w_->lineas().size(), 1);
            EXPECT_EQ(w_->lineas().first().id, suya);
            EXPECT_EQ(w_->grdDetails->item(0, 1)->text(), QStringLiteral("800"));
            EXPECT_EQ(w_->txtefec->text(), QStringLiteral("1000")) << "that sale's, while it is on screen";
            EXPECT_EQ(pendientes(), grabada ? 0 : 1);
            EXPECT_EQ(ventas(), grabada ? 1 : 0);
            EXPECT_EQ(impresora->count(), 0);
        };

        ui.script.clear();
        db::lookOutOfReachForTests(1);
        cambiar(caso.cambio);
        db::lookOutOfReachForTests(0);
        EXPECT_EQ(ui.script.texts(),
                  (QStringList{test::Dicho(dudas::TextoSinServidor(que, QStringLiteral("nada de la venta siguiente"))),
                               studio::kLineasDeLaDuda}));
        igualQueEnDuda();
        {
            test::ServidorCaido caido(settings());
            ui.script.clear();
            cambiar(caso.cambio);
            EXPECT_EQ(ui.script.texts(), (QStringList{test::kSinServidor, studio::kLineasDeLaDuda}));
        }
        igualQueEnDuda();

        ui.script.clear();
        cambiar(caso.cambio);
        const QStringList dichos =
            QStringList{test::Dicho(grabada ? dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})
                                            : dudas::TextoNoGrabada(que, QStringLiteral("cóbrala de nuevo")))} +
            caso.trasElVeredicto;
        EXPECT_EQ(ui.script.texts(), dichos);
        ASSERT_EQ(w_->lineas().size(), caso.lineas);
        if (caso.lineas) {
            EXPECT_NE(w_->lineas().first().id, suya) << "the next sale's own line";
        }
        EXPECT_EQ(pendientes(), caso.lineas);
        EXPECT_TRUE(w_->txtefec->text().isEmpty()) << "the earlier customer's cash";
        EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("0.00"));
        EXPECT_EQ(ventas(), grabada ? 1 : 0);
        EXPECT_EQ(test::foliosImpresos(*impresora), grabada ? QStringList{QStringLiteral("Folio: 1")} : QStringList{});
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        if (caso.cambio != Cambio::Servicio) continue;

        // Hers, with her cash: nothing said of the earlier sale again.
        w_->txtefec->setText(QStringLiteral("900"));
        ui.script.clear();
        w_->SSCommand8->click();
        EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                                  QStringLiteral("Se grabo el movimiento")}));
        EXPECT_EQ(ventas(), grabada ? 2 : 1);
        EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("100.00"));
        EXPECT_EQ(pendientes(), 0);
    }
}

// A sale recorded whose answer was lost out of reach, and the program closed
// (its cart rows marked recorded, nothing of it left in memory): a console
// started again shows no line of it (or the program closed before it knew
// its answer), and the cashier rings the same services again, in another
// order, and presses "Grabar". The program cannot tell whether the same
// services to the same client (typed in other capitals) are that sale or the
// next walk-in's: it asks, before anything is written, naming the earlier
// sale by its folio, time, amount, cash and cashier. The question is its
// verdict, told once with its true cause; after it, its kept receipt is
// printed (a copy where its program closed) and only what becomes of the
// sale on screen is said. Yes (what Enter and Escape answer): nothing
// recorded, the lines rung again leave the cart and no cash shows taken, and
// the words say how to record it as another customer's. No: this one sold
// with the next folio. Another client's are another sale: nothing asked of
// it, the earlier verdict said as its own.
TEST_P(DudaConsolaTest, TheSameServicesRungAgainAfterARestartAreAskedAbout) {
    print::ScopedRecorder impresora;
    const QString que = QStringLiteral("la venta de estudio de $1,800.00 a Mostrador");
    const QString pregunta = QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?");
    const QString cajero = sesion().strNombreUsuario.trimmed();
    // Asked in words true wherever it is asked: no word of a restart, and the
    // place of the books as the station's database is.
    const QString esLaMisma =
        QStringLiteral("Se revisó en %1 %2, que había quedado en duda al perderse la conexión: sí se grabó, con el "
                       "folio 1, y tiene lo mismo que esta venta. Esa venta se grabó %3.\n\n¿Es esta la misma venta? "
                       "Sí: no se vuelve a grabar ni a cobrar. No: es de otro cliente, y se graba como suya.")
            .arg(isPg() ? QStringLiteral("el servidor") : QStringLiteral("la base de datos"), que,
                 QStringLiteral("a las 15:30, por $1,800.00, con $2,000.00 de efectivo recibido") +
                     (cajero.isEmpty() ? QString() : QStringLiteral(", y la cobró ") + cajero));
    const QStringList recibo{QStringLiteral("el recibo")};
    const QString seImprime = dudas::TextoSeImprimeAhora(QStringLiteral("1"), recibo);
    const QString misma = dudas::TextoMismaVentaNoSeGraboAhora(QStringLiteral("1"));
    const QString ahora = dudas::TextoAhoraSeGrabaLaDeOtroCliente(QStringLiteral("la venta de estudio"));
    // Taken for it, or the one on screen recorded as the next customer's.
    const QString tomada = test::Dicho(dudas::ConAparte(seImprime, misma));
    const QString deOtra = test::Dicho(dudas::ConAparte(seImprime, ahora));
    // Not asked (another client): the earlier sale's verdict as its own.
    const QString deOtroCliente =
        test::Dicho(dudas::ConAparte(dudas::TextoGrabada(que, QStringLiteral("1"), recibo), ahora));
    const QString grabo = QStringLiteral("Se grabo el movimiento");
    const struct {
        const char* caso;
        QString cliente;
        std::optional<ui::Answer> respuesta;  // none: Enter
        bool escape;
        bool cerrado;  // its program closed before it knew its answer
        QStringList dichos;
        int ventas;
        QStringList impresos;
    } casos[] = {
        {"the same client, the same sale", QStringLiteral("MOSTRADOR"), std::nullopt, false, false, {esLaMisma, tomada},
         1, {QStringLiteral("Folio: 1")}},
        {"the same client, Escape", QStringLiteral("MOSTRADOR"), std::nullopt, true, false, {esLaMisma, tomada}, 1,
         {QStringLiteral("Folio: 1")}},
        {"the same client, another customer", QStringLiteral("mostrador"), ui::Answer::No, false, false,
         {esLaMisma, deOtra, pregunta, grabo}, 2, {QStringLiteral("Folio: 1"), QStringLiteral("Folio: 2")}},
        {"another client", QStringLiteral("Ana Ruiz"), std::nullopt, false, false, {deOtroCliente, pregunta, grabo}, 2,
         {QStringLiteral("Folio: 1"), QStringLiteral("Folio: 2")}},
        {"its program closed at its commit, the same sale", QStringLiteral("Mostrador"), std::nullopt, false, true,
         {dudas::PorCierre(esLaMisma), test::Dicho(dudas::ConAparte(dudas::TextoSeImprimeCopia(recibo), misma))}, 1,
         {QStringLiteral("Folio: 1")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM OtrosIngresosSalon; DELETE FROM folios"));
        impresora->clear();
        w_->ActualizarCarrito();
        w_->txtinombre->setText(QStringLiteral("Mostrador"));
        boton("SSCommand1")->click();
        boton("SSCommand2")->click();
        w_->txtefec->setText(QStringLiteral("2000"));
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { w_->SSCommand8->click(); }, [&] { return ventas(); }, que,
                               {QStringLiteral("el recibo")}, QStringLiteral("1")},
                              true);
        ASSERT_EQ(pendientes(), 0);

        // The program started again: a new console, nothing remembered.
        if (caso.cerrado)
            test::ComoCerradoAlConfirmar();
        else
            dudas::OlvidarProcesoParaPruebas();
        delete w_;
        w_ = new studio::frmprincipalQTAStudio;
        w_->ActualizarCarrito();
        EXPECT_TRUE(w_->lineas().isEmpty());
        boton("SSCommand2")->click();
        boton("SSCommand1")->click();
        w_->txtinombre->setText(caso.cliente);
        w_->txtefec->setText(QStringLiteral("2000"));
        ui.script.clear();
        if (caso.respuesta) ui.script.queueAnswer(*caso.respuesta);
        if (caso.escape) ui.script.queueEscape();
        w_->SSCommand8->click();
        // The session clock runs: the time the question names is the sale's, to the minute.
        QStringList dichos = ui.script.texts();
        if (!dichos.isEmpty())
            dichos[0].replace(QRegularExpression(QStringLiteral("a las \\d\\d:\\d\\d")), QStringLiteral("a las 15:30"));
        EXPECT_EQ(dichos, caso.dichos);
        // One verdict, with one cause.
        EXPECT_EQ(dichos.filter(QStringLiteral("sí se grabó")).size(), 1);
        EXPECT_EQ(dichos.filter(QStringLiteral("al perderse la conexión")).size(), caso.cerrado ? 0 : 1);
        if (caso.ventas == 1) {
            // Nothing taken: no cash on screen, no change of it.
            EXPECT_TRUE(w_->txtefec->text().isEmpty());
            EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("0.00"));
        }
        EXPECT_EQ(ventas(), caso.ventas);
        EXPECT_EQ(contador(), caso.ventas);
        EXPECT_EQ(pendientes(), 0);
        EXPECT_TRUE(w_->lineas().isEmpty());
        EXPECT_EQ(test::foliosImpresos(*impresora), caso.impresos);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());

        // Said once: the next sale hears nothing of it.
        boton("SSCommand1")->click();
        w_->txtefec->setText(QStringLiteral("1000"));
        ui.script.clear();
        w_->SSCommand8->click();
        EXPECT_EQ(ui.script.texts(), (QStringList{pregunta, grabo}));
        EXPECT_EQ(ventas(), caso.ventas + 1);
    }
}

// In the same run of the program, the next walk-in buying the same services
// after a sale left in doubt is another sale, rung into other rows: the
// earlier sale's verdict is said as its own at her first line (its receipt,
// its cash), nothing is asked, and hers is recorded with her own cash and
// change. Not recorded, the earlier is said so, and hers is recorded all the
// same.
TEST_P(DudaConsolaTest, TheNextWalkInsSameServicesAreHerOwnSale) {
    print::ScopedRecorder impresora;
    const QString que = QStringLiteral("la venta de estudio de $800.00 a Mostrador");
    const QString pregunta = QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?");
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM OtrosIngresosSalon; DELETE FROM folios"));
        impresora->clear();
        w_->ActualizarCarrito();
        w_->txtinombre->setText(QStringLiteral("Mostrador"));
        boton("SSCommand1")->click();
        w_->txtefec->setText(QStringLiteral("1000"));
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { w_->SSCommand8->click(); }, [&] { return ventas(); }, que,
                               {QStringLiteral("el recibo")}, QStringLiteral("1")},
                              grabada);
        // The first customer's lines taken off the screen (she left); the
        // next walk-in rings the same service into a row of her own.
        w_->ActualizarCarrito();
        for (const auto& l : w_->lineas()) conn().exec(QStringLiteral("DELETE FROM OtrosIngresosSalon WHERE id = ?"), {l.id});
        w_->ActualizarCarrito();
        ui.script.clear();
        impresora->clear();
        boton("SSCommand1")->click();
        w_->txtinombre->setText(QStringLiteral("Mostrador"));
        w_->txtefec->setText(QStringLiteral("900"));
        w_->SSCommand8->click();
        const QString veredicto = test::Dicho(grabada ? dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})
                                                      : dudas::TextoNoGrabada(que, QStringLiteral("cóbrala de nuevo")));
        EXPECT_EQ(ui.script.texts(), (QStringList{veredicto, pregunta, QStringLiteral("Se grabo el movimiento")}));
        EXPECT_EQ(ventas(), grabada ? 2 : 1) << "hers recorded as her own";
        // The earlier sale's kept receipt, then hers, with her change.
        EXPECT_EQ(impresora->count(), grabada ? 2 : 1);
        EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("100.00"));
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// A sale left in doubt keeps its lines on screen; the next walk-in is typed
// over them (her name, her cash) and "Grabar" pressed: the earlier sale's
// verdict is said, with the words that the one on screen is the next
// customer's, and hers is recorded with those services: the very lines where
// the earlier was not recorded, the same services rung again for her where
// it took them. Never a refusal of the cart as changed elsewhere, and her
// change is her own. Her name alone typed, the earlier customer's cash on
// screen: her cash is asked for first, nothing said or written before it.
TEST_P(DudaConsolaTest, TheNextWalkInTypedOverTheLinesADoubtLeftIsRecordedAsHers) {
    print::ScopedRecorder impresora;
    const QString que = QStringLiteral("la venta de estudio de $800.00 a Mostrador");
    const QString pregunta = QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?");
    for (const bool suEfectivo : {true, false})
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(std::string(suEfectivo ? "her cash typed, " : "her name alone typed, ") +
                     (grabada ? "recorded" : "not recorded"));
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM OtrosIngresosSalon; DELETE FROM folios"));
        impresora->clear();
        w_->ActualizarCarrito();
        w_->txtinombre->setText(QStringLiteral("Mostrador"));
        boton("SSCommand1")->click();
        w_->txtefec->setText(QStringLiteral("1000"));
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { w_->SSCommand8->click(); }, [&] { return ventas(); }, que,
                               {QStringLiteral("el recibo")}, QStringLiteral("1")},
                              grabada);
        ASSERT_EQ(w_->lineas().size(), 1) << "the lines stay on screen";
        w_->txtinombre->clear();
        test::teclear(w_->txtinombre, QStringLiteral("Ana Ruiz"));
        ui.script.clear();
        impresora->clear();
        QStringList dichos;
        if (!suEfectivo) {
            w_->SSCommand8->click();
            dichos << studio::kEfectivoDeLaDuda;
            EXPECT_EQ(ui.script.texts(), dichos);
            EXPECT_TRUE(w_->txtefec->text().isEmpty());
            EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("0.00"));
            EXPECT_EQ(ventas(), grabada ? 1 : 0);
            EXPECT_EQ(w_->lineas().size(), 1);
            EXPECT_FALSE(dudas::EnElDiario().isEmpty()) << "settled before her cash";
        }
        w_->txtefec->clear();
        test::teclear(w_->txtefec, QStringLiteral("900"));
        w_->SSCommand8->click();
        const QString veredicto = test::Dicho(dudas::ConAparte(
            grabada ? dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})
                    : dudas::TextoNoGrabada(que, QStringLiteral("cóbrala de nuevo")),
            dudas::TextoAhoraSeGrabaLaDeOtroCliente(QStringLiteral("la venta de estudio"))));
        dichos << veredicto << pregunta << QStringLiteral("Se grabo el movimiento");
        EXPECT_EQ(ui.script.texts(), dichos);
        EXPECT_EQ(ventas(), grabada ? 2 : 1) << "hers not recorded";
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE NombreLibre = 'Ana Ruiz' AND Importe = 800"))
                      .toInt(),
                  1);
        EXPECT_EQ(pendientes(), 0);
        EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("100.00"));
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        EXPECT_TRUE(impresora->lastPage().allTexts().join(QLatin1Char(' ')).contains(QStringLiteral("Ana Ruiz")));
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

TEST_P(DudaConsolaTest, ASecondSaleOfTheSameSecondLostBeforeItsCommitLeavesItsFolioToTheNext) {
    print::ScopedRecorder impresora;
    prepararVenta();
    w_->SSCommand8->click();
    ASSERT_EQ(ventas(), 1);
    // The same service, cash, client and second.
    prepararVenta();
    ui.script.clear();
    cnConexion.loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    w_->SSCommand8->click();
    EXPECT_FALSE(cnConexion.losesNextCommitAnswer());
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                           db::notRecordedAfterLostAnswer(QStringLiteral("la venta de estudio de $800.00 a Mostrador"))}));
    EXPECT_EQ(ventas(), 1);
    EXPECT_EQ(contador(), 1);
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(w_->lineas().size(), 1);
    // The next "Grabar" sells it with folio 2; each folio is printed once.
    ui.script.clear();
    w_->SSCommand8->click();
    EXPECT_EQ(ui.script.texts().value(1), QStringLiteral("Se grabo el movimiento"));
    EXPECT_EQ(ventas(), 2);
    EXPECT_EQ(contador(), 2);
    EXPECT_EQ(test::foliosImpresos(*impresora), (QStringList{QStringLiteral("Folio: 1"), QStringLiteral("Folio: 2")}));
}
