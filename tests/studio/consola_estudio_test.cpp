// The studio console driven as a cashier drives it: services into the
// campus's cart, the grid, total, words and change, the refusals, the sale
// with its receipt, and what a failure or another workstation leaves behind.
#include "core/caracteres.h"
#include "core/numeros.h"
#include "platform/print/recorder.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "studio/frmprincipalQTAStudio.h"
#include "staff/ventanas_personal.h"
#include "consola_fixture.h"
#include "studio/venta_estudio.h"
#include "support/dbtest.h"
#include "support/disposicion.h"
#include "support/escuela.h"
#include "support/servidor_caido.h"
#include "support/teclas.h"
#include "widgets/boton_multilinea.h"
#include "widgets/ventanas.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::studio;

// The base fixture supplies the open console w_ and the helpers used below. pendientes counts cart
// lines not yet sold, and filasGrabadas counts rows recorded in OtrosIngresos.
class ConsolaEstudioTest : public test::ConsolaEstudioBase {};
KELBA_DB_TEST_SUITE(ConsolaEstudioTest);

TEST_P(ConsolaEstudioTest, ServicesFillTheCartWithTotalWordsAndChange) {
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Velmora Studio"));
    EXPECT_EQ(w_->txtinombre->text(), QStringLiteral("Mostrador"));
    // SSCommand1 adds 800 and cbo1AVac adds 1,200. The free-concept button, with its prompt
    // cancelled, still adds an empty line of 0, so the total is 800 + 1200 + 0 = 2000.
    boton("SSCommand1")->click();
    boton("cbo1AVac")->click();
    ui.script.queueInput(std::nullopt);  // the free concept box cancelled
    boton("cbo1V")->click();
    ASSERT_EQ(w_->grdDetails->rowCount(), 3);
    EXPECT_EQ(w_->grdDetails->item(0, 0)->text(), QStringLiteral("Pestañas Mink Clásicas"));
    EXPECT_EQ(w_->grdDetails->item(1, 0)->text(), QStringLiteral("Maquillaje con Aerógrafo"));
    EXPECT_EQ(w_->grdDetails->item(2, 0)->text(), QString());
    EXPECT_EQ(w_->grdDetails->item(2, 1)->text(), QStringLiteral("0"));
    EXPECT_EQ(ui.script.prompts.value(0), QStringLiteral("Describe brevemente el Concepto"));
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 2000.00"));
    EXPECT_EQ(w_->Label31->text(), QStringLiteral("(DOS MIL PESOS 00/100 M.N.)"));

    // The amount cell takes digits only; the edit goes to the table.
    const std::initializer_list<std::pair<int, bool>> teclas = {{'7', true}, {8, true},   {'a', false},
                                                                 {'-', false}, {'.', false}, {13, false}};
    for (const auto& [tecla, pasa] : teclas) {
        int k = tecla;
        w_->grdDetails_KeyPress(k);
        EXPECT_EQ(k == tecla, pasa) << tecla;
    }
    // After editing the empty line to 350, the total on screen and the table's SUM both read 2350.
    // The edit is written to OtrosIngresosSalon, not only shown.
    editarImporte(2, QStringLiteral("350"));
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 2350.00"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(IMPORTE) FROM OtrosIngresosSalon")).toString().toDouble(), 2350.0);

    // Change is cash minus total: 3000 - 2350 = 650. Cash of 1000, below the total, shows 0.00
    // rather than a negative amount.
    w_->txtefec->setText(QStringLiteral("3000"));
    EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("650.00"));
    w_->txtefec->setText(QStringLiteral("1000"));
    EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("0.00"));
    int bs = 8;
    // Backspace in the cash box clears both the box and the change label.
    w_->txtefec_KeyPress(bs);
    EXPECT_EQ(w_->txtefec->text(), QString());
    EXPECT_EQ(w_->lblCambio->text(), QString());

    // Deleting the last lines shows 0; "Limpiar" empties the whole campus cart.
    w_->grdDetails->selectRow(2);
    w_->grdDetails_BorrarSeleccion();
    EXPECT_EQ(w_->grdDetails->rowCount(), 2);
    // This 100-peso line belongs to campus 1 but was never shown in the grid. "Limpiar" still
    // removes it, so pendientes reads 0.
    studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("de otra caja"), Money::centavos(10000));
    boton("LaVolpeButton5")->click();
    EXPECT_EQ(w_->grdDetails->rowCount(), 0);
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 0.00"));
    EXPECT_EQ(pendientes(), 0);
}

TEST_P(ConsolaEstudioTest, ALineWithCentavosShowsThemAndIsLeftAsStoredWhenNotEdited) {
    // A line the cashiers cannot type, written by hand into the table: the
    // grid shows the amount it holds, not the whole pesos near it.
    conn().exec(QStringLiteral("INSERT INTO OtrosIngresosSalon (PLANTELID, CONCEPTO, IMPORTE, GRABADO) "
                               "VALUES (1, 'Retoque', 150.50, 0), (1, 'Peinado', 200, 0)"));
    // The two lines were inserted behind the console's back, so the cart is re-read before the
    // grid is checked.
    w_->ActualizarCarrito();
    ASSERT_EQ(w_->grdDetails->rowCount(), 2);
    EXPECT_EQ(w_->grdDetails->item(0, 1)->text(), QStringLiteral("150.50"));
    EXPECT_EQ(w_->grdDetails->item(1, 1)->text(), QStringLiteral("200"));
    // 150.50 + 200 is 350.50, or 35050 centavos. The total is kept in centavos, not rounded to
    // pesos.
    EXPECT_EQ(w_->total(), Money::centavos(35050));
    // The cell put back as shown is no edit: nothing is asked or written.
    editarImporte(0, QStringLiteral("150.50"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(db::centavosFromVariant(
                  conn().scalar(QStringLiteral("SELECT SUM(IMPORTE) FROM OtrosIngresosSalon WHERE GRABADO = 0"))),
              35050);
}

TEST_P(ConsolaEstudioTest, RefusalsWriteNothing) {
    // lineas decides whether the cart holds the two lines of 800 and 400 (total 1200). respuestas
    // are the answers queued for the confirmation question.
    const struct {
        const char* caso;
        bool lineas;
        QString cliente, efectivo;
        QList<ui::Answer> respuestas;
        QString mensaje;
    } casos[] = {
        {"no name", true, QStringLiteral("  "), QStringLiteral("2000"), {}, QStringLiteral("Captura el Nombre de la persona")},
        {"no total", false, QStringLiteral("Mostrador"), QStringLiteral("2000"), {},
         QStringLiteral("Escribe una Cantidad o Captura un Movimiento")},
        {"no cash", true, QStringLiteral("Mostrador"), QString(), {},
         QStringLiteral("Escribe una Cantidad o Captura un Movimiento")},
        {"cash below total", true, QStringLiteral("Mostrador"), QStringLiteral("1199"), {},
         QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar")},
        {"cancelled", true, QStringLiteral("Mostrador"), QStringLiteral("1200"), {ui::Answer::Cancel},
         QStringLiteral("Operacion cancelada, no se grabará ningún registro")},
        // What was typed is refused before the question, in the sale's words.
        {"a name the screen cannot show", true, QString::fromUcs4(U"Mostra\u200Bdor"), QStringLiteral("1200"), {},
         QStringLiteral("Cliente: tiene el carácter invisible U+200B (de control o de formato), que la pantalla no "
                        "muestra y que cambiaría lo que se imprime: bórrelo. No se grabó nada.")},
        {"a name holding a code the tables do not know", true, QString::fromUcs4(U"Mostrador \U0001FAF9"),
         QStringLiteral("1200"), {},
         QStringLiteral("Cliente: tiene el carácter U+1FAF9, que no conocen las tablas de caracteres de este programa "
                        "(Unicode %1): puede ser de una versión de Unicode más nueva o un código que aún no tiene "
                        "carácter, y el programa no puede saber cómo se ve ni cómo se imprimiría: bórrelo. No se grabó "
                        "nada.")
             .arg(VersionUnicode())},
    };
    print::ScopedRecorder impresora;
    for (const auto& k : casos) {
        // Every case rebuilds the campus cart from nothing, so the counts below come from that
        // case alone.
        studio::LimpiarCarrito(conn(), 1);
        if (k.lineas) {
            studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::centavos(80000));
            studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("Retoque de Pestañas"), Money::centavos(40000));
        }
        w_->ActualizarCarrito();
        w_->txtinombre->setText(k.cliente);
        w_->txtefec->setText(k.efectivo);
        // The script is cleared before the click. messages and textos then hold only what this
        // attempt said.
        ui.script.clear();
        for (auto a : k.respuestas) ui.script.queueAnswer(a);
        // SSCommand8 is the sale button. Each case must be refused with its own message, and
        // nothing may be recorded or removed from the cart.
        w_->SSCommand8->click();
        ASSERT_FALSE(ui.script.messages.isEmpty()) << k.caso;
        EXPECT_EQ(ui.script.messages.last().text, k.mensaje) << k.caso;
        // A refusal comes alone: nothing was asked before it.
        if (k.respuestas.isEmpty()) {
            EXPECT_EQ(textos(), QStringList{k.mensaje}) << k.caso;
        }
        EXPECT_EQ(filasGrabadas(), 0) << k.caso;
        // A refused sale leaves both cart lines pending. The "no total" case, which had none,
        // stays at 0.
        EXPECT_EQ(pendientes(), k.lineas ? 2 : 0) << k.caso;
    }
    // No case may reach the printer, including the case cancelled at the question.
    EXPECT_EQ(impresora->count(), 0);
    // Without a name no service adds a line either.
    w_->txtinombre->clear();
    ui.script.clear();
    // A service button with an empty client name is refused with an "Aviso" box before any line is
    // added, so the cart stays at two lines.
    boton("SSCommand9")->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Captura el Nombre de la persona")});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(pendientes(), 2);
}

TEST_P(ConsolaEstudioTest, ASaleRecordsTheShownLinesAndPrintsTheirTotal) {
    print::ScopedRecorder impresora;
    // The comments give each button's price: 800 + 400 = 1200 is the total this window shows.
    boton("SSCommand1")->click();  // 800
    boton("cbo1C")->click();       // 400
    // Another workstation adds a line after this window's refresh.
    studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::centavos(250000));
    int enter = 13;
    w_->txtefec->setText(QStringLiteral("2000"));
    // Enter in the cash box starts the same sale as the button. It asks the question first, then
    // confirms.
    w_->txtefec_KeyPress(enter);

    EXPECT_EQ(textos(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                     QStringLiteral("Se grabo el movimiento")}));
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("Grabado"));
    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT COUNT(*) AS n, SUM(Importe) AS total, MIN(Folio) AS f1, MAX(Folio) AS f2, MIN(TurnoCobro) AS turno, "
        "MIN(Tipo) AS tipo FROM OtrosIngresos"));
    // Both lines share folio 1, so one sale takes one folio. The campus row in folios then also
    // reads 1.
    EXPECT_EQ(r.toInt(QStringLiteral("n")), 2);
    EXPECT_EQ(r.centavos(QStringLiteral("total")), 120000);
    EXPECT_EQ(r.toInt(QStringLiteral("f1")), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("f2")), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("turno")), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("tipo")), 3);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli3 FROM folios WHERE bdplan = 1")).toInt(), 1);

    // The receipt: folio, both lines, and the recorded total.
    ASSERT_EQ(impresora->count(), 1);
    const auto& hoja = impresora->lastPage();
    EXPECT_TRUE(hoja.find(QStringLiteral("Folio: 1")));
    EXPECT_TRUE(hoja.find(QStringLiteral("Pestañas Mink Clásicas")));
    EXPECT_TRUE(hoja.find(QStringLiteral("Retoque de Pestañas")));
    EXPECT_FALSE(hoja.find(QStringLiteral("Paquete Novia")));
    const QStringList lineas = print::cellLines(hoja);
    // A receipt line's text is taken after its first '|' and whitespace is collapsed. The first
    // line that starts with the label is returned, or an empty string.
    const auto fila = [&](const QString& etiqueta) {
        for (const QString& l : lineas) {
            const QString texto = l.section(QLatin1Char('|'), 1).simplified();
            if (texto.startsWith(etiqueta)) return texto;
        }
        return QString();
    };
    EXPECT_EQ(fila(QStringLiteral("TOTAL --->")), QStringLiteral("TOTAL ---> $1200.00"));
    EXPECT_EQ(fila(QStringLiteral("Efectivo --->")), QStringLiteral("Efectivo ---> $2000.00"));
    // Change on the receipt is 2000 - 1200 = 800, with the total also printed in words.
    EXPECT_EQ(fila(QStringLiteral("Cambio --->")), QStringLiteral("Cambio ---> $800.00"));
    EXPECT_TRUE(hoja.find(QStringLiteral("(MIL DOSCIENTOS PESOS 00/100 M.N.)")));

    // The other workstation's line is what the cart shows now.
    ASSERT_EQ(w_->grdDetails->rowCount(), 1);
    EXPECT_EQ(w_->grdDetails->item(0, 0)->text(), QStringLiteral("Paquete Novia"));
}

TEST_P(ConsolaEstudioTest, APrinterFailureAfterTheCommitSaysTheSaleWasRecorded) {
    print::ScopedRecorder impresora;
    // With the recorder's printer not ready, the commit still happens. The message then gives
    // folio 1 and says that printing failed.
    impresora->notReady = true;
    boton("SSCommand2")->click();
    w_->txtefec->setText(QStringLiteral("1000"));
    ui.script.queueAnswer(ui::Answer::Ok);
    ui.script.queueAnswer(ui::Answer::Cancel);  // not sent again at the message
    w_->SSCommand8->click();
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_TRUE(ui.script.messages[1].text.startsWith(
        QStringLiteral("Se grabó el movimiento con el folio 1, pero no se imprimió el recibo")))
        << ui.script.messages[1].text.toStdString();
    // The plain success message is replaced, not added alongside the printer message.
    EXPECT_FALSE(textos().contains(QStringLiteral("Se grabo el movimiento")));
    EXPECT_EQ(filasGrabadas(), 1);
    // The sale's one row is recorded and the cart is emptied even though no receipt came out.
    EXPECT_EQ(pendientes(), 0);
}

TEST_P(ConsolaEstudioTest, AFailureInsideTheSaleSendsNoReceiptAndKeepsTheCart) {
    print::ScopedRecorder impresora;
    // The unique index plus an existing row with folio 1, campus 1 and type 3 make the sale's own
    // insert collide. The whole save must then roll back.
    conn().exec(QStringLiteral("CREATE UNIQUE INDEX ux_prueba_folio ON OtrosIngresos (PlantelId, Folio, Tipo)"));
    fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Tipo) VALUES (1, 1, 'N/A', 3)"));
    boton("SSCommand5")->click();
    w_->txtefec->setText(QStringLiteral("1200"));
    w_->SSCommand8->click();
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("¡Error!"));
    EXPECT_EQ(impresora->count(), 0);
    // Only the pre-inserted row remains. The cart line is still pending, and the folio counter
    // write was undone.
    EXPECT_EQ(filasGrabadas(), 1);
    EXPECT_EQ(pendientes(), 1);
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT bdfoli3 FROM folios WHERE bdplan = 1")).isNull());
    // No transaction is left open on the shared connection after the failure.
    EXPECT_FALSE(cnConexion.inTransaction());
    EXPECT_EQ(w_->grdDetails->rowCount(), 1);

    // A shown line changed by another workstation refuses the sale the same way.
    ui.script.clear();
    // The pending line's amount changes under the grid, which still shows 1200.
    conn().exec(QStringLiteral("UPDATE OtrosIngresosSalon SET IMPORTE = 1 WHERE GRABADO = 0"));
    w_->SSCommand8->click();
    // The confirmation question is still asked (two messages), but the sale is refused because the
    // cart changed. The grid then shows the refreshed total.
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_TRUE(ui.script.messages[1].text.startsWith(QStringLiteral("El carrito cambió desde que se mostró")));
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 1.00"));  // the refreshed cart
}

// ---- change, amounts on the receipt, bounds, the amount editor --------------

namespace {
// A row of the receipt's totals block: "TOTAL ---> $1200.00".
QString filaRecibo(const print::Page& hoja, const QString& etiqueta) {
    // This works the same way as the lambda in the sale test: the text after the first '|',
    // collapsed, and the first line starting with the label, or an empty string.
    for (const QString& l : print::cellLines(hoja)) {
        const QString texto = l.section(QLatin1Char('|'), 1).simplified();
        if (texto.startsWith(etiqueta)) return texto;
    }
    return QString();
}
}  // namespace

TEST_P(ConsolaEstudioTest, TheChangeFollowsTheTotalAndTheReceiptPrintsTheRecordedSale) {
    print::ScopedRecorder impresora;
    w_->txtefec->setText(QStringLiteral("1000"));
    // With an empty cart, the change is the whole cash: 1000 - 0.
    EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("1000.00"));
    const struct {
        const char* caso;
        std::function<void()> accion;
        const char* cambio;
    } pasos[] = {
        {"a line of 400 added", [&] { boton("cbo1C")->click(); }, "600.00"},
        {"a line of 800 added", [&] { boton("SSCommand1")->click(); }, "0.00"},
        {"the 800 deleted", [&] { w_->grdDetails->selectRow(1); w_->grdDetails_BorrarSeleccion(); }, "600.00"},
        {"the 400 edited to 250", [&] { editarImporte(0, QStringLiteral("250")); }, "750.00"},
        {"the cash typed again", [&] { w_->txtefec->setText(QStringLiteral("300")); }, "50.00"},
    };
    for (const auto& p : pasos) {
        p.accion();
        EXPECT_EQ(w_->lblCambio->text(), QString::fromLatin1(p.cambio)) << p.caso;
    }

    // Two sales in a row, the cash box left as it was: each receipt shows its
    // own total, the cash and their difference.
    const struct {
        const char* total;
        const char* efectivo;
        const char* cambio;
        const char* letra;
    } recibos[] = {
        {"$250.00", "$300.00", "$50.00", "(DOSCIENTOS CINCUENTA PESOS 00/100 M.N.)"},
        {"$400.00", "$300.00", "$0.00", ""},  // refused: cash below the total
        {"$400.00", "$1000.00", "$600.00", "(CUATROCIENTOS PESOS 00/100 M.N.)"},
    };
    w_->SSCommand8->click();
    ASSERT_EQ(impresora->count(), 1);
    // The cash text survives the sale, and the label shows that sale's own change of 50, not 300
    // against the emptied cart.
    EXPECT_EQ(w_->txtefec->text(), QStringLiteral("300"));  // the cash box keeps its text
    EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("50.00"));  // the sale's own change
    boton("cbo1C")->click();
    // Adding 400 begins a new sale: 300 is below 400, so the change shows 0.00.
    EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("0.00"));
    ui.script.clear();
    w_->SSCommand8->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar")});
    w_->txtefec->setText(QStringLiteral("1000"));
    EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("600.00"));
    w_->SSCommand8->click();
    ASSERT_EQ(impresora->count(), 2);
    // Receipts 0 and 2 map to printed documents 0 and 1, because the refused attempt printed
    // nothing.
    for (int i : {0, 2}) {
        const auto& hoja = impresora->documents.at(i == 0 ? 0 : 1).pages.first();
        const auto& r = recibos[i];
        EXPECT_EQ(filaRecibo(hoja, QStringLiteral("TOTAL --->")), QStringLiteral("TOTAL ---> ") + QString::fromLatin1(r.total));
        EXPECT_EQ(filaRecibo(hoja, QStringLiteral("Efectivo --->")),
                  QStringLiteral("Efectivo ---> ") + QString::fromLatin1(r.efectivo));
        EXPECT_EQ(filaRecibo(hoja, QStringLiteral("Cambio --->")), QStringLiteral("Cambio ---> ") + QString::fromLatin1(r.cambio));
        EXPECT_TRUE(hoja.find(QString::fromLatin1(r.letra))) << r.letra;
    }
    // The second recorded sale took folio 2 and holds only its 400.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(Importe) FROM OtrosIngresos WHERE Folio = 2")).toString().toDouble(), 400.0);
}

// After a sale the cart and the total clear, and the change shown is the
// recorded sale's, not the whole cash against the emptied cart, until the
// cashier begins the next sale.
TEST_P(ConsolaEstudioTest, TheChangeAfterASaleIsTheSalesOwnUntilTheNextSaleBegins) {
    print::ScopedRecorder impresora;
    const struct {
        const char* caso;
        std::function<void()> accion;
        const char* cambio;
    } siguientes[] = {
        {"the client typed again", [&] { w_->txtinombre->setText(QStringLiteral("Ana López")); }, "800.00"},
        {"the cart refreshed with nothing new", [&] { w_->ActualizarCarrito(); }, "800.00"},
        {"new cash typed", [&] { w_->txtefec->setText(QStringLiteral("500")); }, "500.00"},
        {"a line of 400 added", [&] { boton("cbo1C")->click(); }, "1600.00"},
        {"the cart emptied", [&] { boton("LaVolpeButton5")->click(); }, "2000.00"},
        {"the cash erased", [&] {
             int bs = 8;
             w_->txtefec_KeyPress(bs);
         }, ""},
    };
    for (const auto& p : siguientes) {
        // Each round sells 1,200 against 2000 (change 800), then runs one action and resets the
        // cart and client before the next round.
        boton("cbo1AVac")->click();  // 1,200
        w_->txtefec->setText(QStringLiteral("2000"));
        EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("800.00")) << p.caso;
        int enter = 13;
        w_->txtefec_KeyPress(enter);
        ASSERT_EQ(w_->grdDetails->rowCount(), 0) << p.caso;
        EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 0.00")) << p.caso;
        EXPECT_EQ(w_->txtefec->text(), QStringLiteral("2000")) << p.caso;
        // Right after the sale the cart and total read zero, yet the change still shows the sale's
        // 800.
        EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("800.00")) << p.caso;
        p.accion();
        // Typing the name or a refresh that finds nothing keeps 800. New cash of 500 shows 500 -
        // 0. Adding 400 shows 2000 - 400 = 1600. "Limpiar" shows 2000 - 0. Erasing the cash shows
        // nothing.
        EXPECT_EQ(w_->lblCambio->text(), QString::fromLatin1(p.cambio)) << p.caso;
        boton("LaVolpeButton5")->click();
        w_->txtinombre->setText(QStringLiteral("Mostrador"));
    }
    // One receipt per round: the follow-up action never records a second sale.
    EXPECT_EQ(impresora->count(), int(std::size(siguientes)));
}

TEST_P(ConsolaEstudioTest, AmountsBeyondTheLargestAreRefusedAndTheWordsFollowTheTotal) {
    const QString maximo = studio::kImporteMaximoEstudio.formato(QStringLiteral("0,0.00"));
    // The single limit applies to a line, the total and the cash alike, shown as 99,999.00.
    EXPECT_EQ(maximo, QStringLiteral("99,999.00"));
    const struct {
        const char* caso;
        std::function<void()> accion;
        QString mensaje;
    } casos[] = {
        {"a line far beyond", [&] { editarImporte(0, QStringLiteral("999999999999999")); },
         QStringLiteral("El importe de la línea no puede pasar de $99,999.00. No se guardó el cambio.")},
        {"a line just beyond", [&] { editarImporte(0, QStringLiteral("100000")); },
         QStringLiteral("El importe de la línea no puede pasar de $99,999.00. No se guardó el cambio.")},
        {"a line that takes the total beyond", [&] { editarImporte(0, QStringLiteral("99800")); },
         QStringLiteral("El total de la venta no puede pasar de $99,999.00. No se guardó el cambio.")},
        {"a service that takes the total beyond",
         [&] {
             editarImporte(0, QStringLiteral("97600"));
             ui.script.clear();
             boton("SSCommand9")->click();
         },
         QStringLiteral("El total de la venta no puede pasar de $99,999.00. No se agregó la línea.")},
        {"cash beyond",
         [&] {
             w_->txtefec->setText(QStringLiteral("100000"));
             w_->SSCommand8->click();
         },
         QStringLiteral("El efectivo recibido no puede pasar de $99,999.00. No se grabó el movimiento.")},
    };
    boton("cbo1C")->click();  // 400
    boton("cbo1C")->click();  // 400
    for (const auto& k : casos) {
        ui.script.clear();
        // The stored rows are taken before each action, so a refused line edit can be shown to
        // have changed nothing.
        const db::Recordset antes = conn().query(QStringLiteral("SELECT ID, IMPORTE FROM OtrosIngresosSalon ORDER BY ID"));
        const Money total = w_->total();
        k.accion();
        ASSERT_FALSE(ui.script.messages.isEmpty()) << k.caso;
        EXPECT_EQ(ui.script.messages.last().text, k.mensaje) << k.caso;
        EXPECT_EQ(filasGrabadas(), 0) << k.caso;
        // Only the line-edit cases restore the first cell to its stored 400. The service and cash
        // cases act on the cart the previous cases left.
        if (QString::fromLatin1(k.caso).startsWith(QStringLiteral("a line"))) {
            // Nothing stored; the line shows again as it is stored.
            const db::Recordset despues = conn().query(QStringLiteral("SELECT ID, IMPORTE FROM OtrosIngresosSalon ORDER BY ID"));
            EXPECT_EQ(despues.rows(), antes.rows()) << k.caso;
            EXPECT_EQ(w_->grdDetails->item(0, 1)->text(), QStringLiteral("400")) << k.caso;
            EXPECT_EQ(w_->total(), total) << k.caso;
        }
        // The total and its words always speak of the lines shown.
        EXPECT_EQ(w_->txtAbono->text(), studio::TextoTotalEstudio(w_->total())) << k.caso;
        EXPECT_EQ(w_->Label31->text(), ImporteConLetra(w_->total())) << k.caso;
        EXPECT_EQ(w_->total(), studio::TotalCarrito(studio::LeerCarrito(conn(), 1))) << k.caso;
    }
    EXPECT_EQ(pendientes(), 2);

    // The largest total is taken, shown in words and printed whole.
    print::ScopedRecorder impresora;
    // 99599 + 400 = 99999 is exactly the limit. It is taken, written out in words, and sold with
    // cash of 99999 for a change of 0.00.
    editarImporte(0, QStringLiteral("99599"));
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 99999.00"));
    EXPECT_EQ(w_->Label31->text(), QStringLiteral("(NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 00/100 M.N.)"));
    w_->txtefec->setText(QStringLiteral("99999"));
    ui.script.clear();
    w_->SSCommand8->click();
    EXPECT_EQ(textos().last(), QStringLiteral("Se grabo el movimiento"));
    ASSERT_EQ(impresora->count(), 1);
    const auto& hoja = impresora->lastPage();
    const print::TextItem* cifra = hoja.find(QStringLiteral("$99999.00"));
    const print::TextItem* etiqueta = hoja.find(QStringLiteral("TOTAL --->"));
    ASSERT_TRUE(cifra && etiqueta);
    // The amount starts at or after the end of its label's cells, so the largest figure does not
    // print over "TOTAL --->".
    EXPECT_GE(cifra->cells.x(), etiqueta->cells.x() + etiqueta->text.size());  // no overlap with its label
    EXPECT_EQ(filaRecibo(hoja, QStringLiteral("Cambio --->")), QStringLiteral("Cambio ---> $0.00"));
}

TEST_P(ConsolaEstudioTest, ARefusedEditClosesTheEditorAndTheGridGoesOnWorking) {
    // The window is shown so that editItem opens a real cell editor and focus can land on it.
    w_->show();
    boton("SSCommand1")->click();  // 800
    boton("cbo1C")->click();       // 400
    // Types into the cell's own editor and presses Enter, as the cashier does.
    auto editar = [&](int fila, const QString& texto) {
        QTableWidgetItem* celda = w_->grdDetails->item(fila, 1);
        w_->grdDetails->setCurrentItem(celda);
        w_->grdDetails->editItem(celda);
        // The editor is looked up through focus first. If focus did not move, the last QLineEdit
        // under the grid's viewport is used instead.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor) {
            const auto editores = w_->grdDetails->viewport()->findChildren<QLineEdit*>();
            editor = editores.isEmpty() ? nullptr : editores.last();
        }
        if (!editor) return false;
        editor->setText(texto);
        test::tecla(editor, Qt::Key_Return);
        // The grid commits after the key, and the window handles the edit after the commit.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        // The closed editor is only deleted on DeferredDelete. Without this step, the check that
        // no editor is left would find it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    };
    const struct {
        const char* texto;
        bool aceptado;
        const char* mostrado;
        const char* total;
    } casos[] = {
        {"999999999999999", false, "800", "$ 1200.00"},
        {"650", true, "650", "$ 1050.00"},
        {"100000", false, "650", "$ 1050.00"},
        {"700", true, "700", "$ 1100.00"},
    };
    for (const auto& k : casos) {
        ui.script.clear();
        ASSERT_TRUE(editar(0, QString::fromLatin1(k.texto))) << k.texto << ": no editor opened";
        EXPECT_EQ(ui.script.messages.size(), k.aceptado ? 0 : 1) << k.texto;
        EXPECT_TRUE(w_->grdDetails->viewport()->findChildren<QLineEdit*>().isEmpty()) << k.texto;
        EXPECT_EQ(w_->grdDetails->item(0, 1)->text(), QString::fromLatin1(k.mostrado)) << k.texto;
        EXPECT_EQ(w_->txtAbono->text(), QString::fromLatin1(k.total)) << k.texto;
        // The stored pending sum is compared with the total text after its "$ " prefix, for
        // example "$ 1050.00" becomes 1050.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(IMPORTE) FROM OtrosIngresosSalon WHERE GRABADO = 0"))
                      .toString()
                      .toDouble(),
                  QString::fromLatin1(k.total).mid(2).toDouble())
            << k.texto;
    }
    // "Limpiar" and a new line still work.
    boton("LaVolpeButton5")->click();
    boton("cbo1C")->click();
    EXPECT_EQ(w_->grdDetails->rowCount(), 1);
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 400.00"));
}

// ---- layout -------------------------------------------------------------------

TEST(ConsolaEstudioDisposicion, EveryCaptionAndBothCartColumnsShowAtCommonScreenSizes) {
    frmprincipalQTAStudio w;
    // The window lives on the stack, so it must not delete itself when closed.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // What a window may take of the screen, its frame and task bar aside.
    const QSize pantallas[] = {QSize(1024, 768), QSize(1280, 1024)};
    // Frame and task bar are taken off each screen. For both screens listed, 1000x680 already
    // fits, so both runs use that size.
    const QSize marco(16, 72);
    EXPECT_LE(w.minimumSizeHint().width(), 1024 - marco.width());
    EXPECT_LE(w.minimumSizeHint().height(), 768 - marco.height());
    for (const QSize& p : pantallas) {
        const QSize tamano = QSize(1000, 680).boundedTo(p - marco);
        w.resize(tamano);
        test::ComprobarTextosCompletos(&w, QStringLiteral("%1x%2").arg(p.width()).arg(p.height()));
        // Both cart columns in sight, the concept wide enough for every service.
        QHeaderView* h = w.grdDetails->horizontalHeader();
        // The amount column's right edge must lie inside the viewport, so no horizontal scrolling
        // is needed to see it.
        EXPECT_LE(h->sectionViewportPosition(1) + h->sectionSize(1), w.grdDetails->viewport()->width());
        int concepto = 0;
        // The concept column must be as wide as the widest service concept in the current font.
        // Services without a concept are skipped.
        for (const auto& s : studio::serviciosEstudio())
            if (s.concepto)
                concepto = std::max(concepto, w.grdDetails->fontMetrics().horizontalAdvance(QString::fromUtf8(s.concepto)));
        EXPECT_GE(h->sectionSize(0), concepto);
        EXPECT_GE(h->sectionSize(1), w.grdDetails->fontMetrics().horizontalAdvance(QStringLiteral("99999")));
    }
    // The resizer: a window made smaller than its layout needs does not hide them either.
    w.resize(w.minimumSizeHint());
    QCoreApplication::processEvents();
    QHeaderView* h = w.grdDetails->horizontalHeader();
    EXPECT_LE(h->sectionViewportPosition(1) + h->sectionSize(1), w.grdDetails->viewport()->width());
    for (QPushButton* b : w.servicios) {
        auto* m = dynamic_cast<BotonMultilinea*>(b);
        ASSERT_TRUE(m);
        const QRect area = m->areaTexto();
        // The height is left open (100000) so that only the button's text width limits the
        // wrapping, and both resulting sides must fit the text area.
        const QRect hace = b->fontMetrics().boundingRect(QRect(0, 0, area.width(), 100000),
                                                          Qt::AlignCenter | Qt::TextWordWrap, b->text());
        EXPECT_LE(hace.width(), area.width()) << b->text().toStdString();
        EXPECT_LE(hace.height(), area.height()) << b->text().toStdString();
    }
}

TEST_P(ConsolaEstudioTest, AddingALineAndTheWholeSaleTakeAHandfulOfRoundTrips) {
    print::ScopedRecorder impresora;
    const qint64 inicio = cnConexion.roundTrips();
    boton("SSCommand1")->click();
    // The line and the cart it joins in one round trip (SQLite: two statements).
    EXPECT_EQ(cnConexion.roundTrips() - inicio, isPg() ? 1 : 2);
    boton("cbo1C")->click();
    boton("SSCommand2")->click();
    w_->txtefec->setText(QStringLiteral("5000"));
    // Only the sale is counted: after the three lines and the cash are in place.
    const qint64 antes = cnConexion.roundTrips();
    w_->SSCommand8->click();
    ASSERT_EQ(textos().value(1), QStringLiteral("Se grabo el movimiento"));
    // Folio types and receipt lines, the save, the refreshed cart with the commit.
    if (isPg()) {
        EXPECT_LE(cnConexion.roundTrips() - antes, 3);
    } else {
        EXPECT_LE(cnConexion.roundTrips() - antes, 9);
    }
}

TEST_P(ConsolaEstudioTest, ABusyCampusIsSaidInSpanishAndNothingIsRecorded) {
    print::ScopedRecorder impresora;
    boton("SSCommand1")->click();
    w_->txtefec->setText(QStringLiteral("1000"));
    // Another workstation holds the campus's counters; this one waits one second.
    auto detenida = holdFolios(1);
    ASSERT_TRUE(detenida);
    shortLockWait(1000);
    w_->SSCommand8->click();
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_EQ(ui.script.messages[1].text, QStringLiteral("El plantel está ocupado por otra operación. No se grabó nada; "
                                                         "intenta de nuevo en unos momentos."));
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("¡Error!"));
    EXPECT_EQ(impresora->count(), 0);
    // The holder is released only after the checks, so the refusal came while it still held the
    // lock.
    detenida->rollback();
    EXPECT_EQ(filasGrabadas(), 0);
    EXPECT_EQ(pendientes(), 1);
    EXPECT_FALSE(cnConexion.inTransaction());
}

// The server out of reach at "Grabar": its opening says so once, nothing is
// asked of a sale that cannot be recorded, and its lines stay on screen.
TEST_P(ConsolaEstudioTest, AServerOutOfReachIsSaidOnceAndNothingIsAsked) {
    print::ScopedRecorder impresora;
    boton("SSCommand1")->click();
    w_->txtefec->setText(QStringLiteral("1000"));
    {
        // The server is unreachable only while this object lives. The checks after the block run
        // with it back.
        test::ServidorCaido caido(settings());
        ui.script.clear();
        w_->SSCommand8->click();
        EXPECT_EQ(textos(), QStringList{test::kSinServidor});
        // The one shown line stays in the window's own list even though the cart could not be
        // read.
        EXPECT_EQ(w_->lineas().size(), 1);
    }
    EXPECT_EQ(filasGrabadas(), 0);
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(impresora->count(), 0);
}

// The server out of reach at a cart button: its opening says so, one box
// (with its error list), and the cart on screen stays as it was; once the
// server is back the cart goes on from there.
TEST_P(ConsolaEstudioTest, AServerOutOfReachAtTheCartIsOneBoxAndTheCartStays) {
    boton("SSCommand1")->click();
    boton("cbo2c")->click();
    // Two lines of 800 each, a total of 1600, taken as the state each case must leave unchanged.
    const QList<LineaCarrito> antes = w_->lineas();
    ASSERT_EQ(antes.size(), 2);
    const struct {
        const char* caso;
        std::function<void()> accion;
        bool pideServidor = true;  // a refused amount asks nothing of it
    } casos[] = {
        {"a service", [&] { boton("SSCommand9")->click(); }},
        {"the free concept",
         [&] {
             ui.script.queueInput(QStringLiteral("Peinado"));
             boton("cbo1V")->click();
         }},
        {"Limpiar", [&] { boton("LaVolpeButton5")->click(); }},
        {"a line deleted",
         [&] {
             w_->grdDetails->selectRow(0);
             w_->grdDetails_BorrarSeleccion();
         }},
        {"an amount changed", [&] { editarImporte(0, QStringLiteral("900")); }},
        {"an amount refused", [&] { editarImporte(0, QStringLiteral("100000")); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            test::ServidorCaido caido(settings());
            ui.script.clear();
            c.accion();
            const QStringList dichos = textos();
            ASSERT_EQ(dichos.size(), 1) << dichos.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(dichos[0] == test::kSinServidor, c.pideServidor) << dichos[0].toStdString();
            // The opening's error list, with the one box.
            EXPECT_EQ(ui.script.modalShown.size(), c.pideServidor ? 1 : 0);
            EXPECT_EQ(w_->lineas(), antes);
            ASSERT_EQ(w_->grdDetails->rowCount(), 2);
            EXPECT_EQ(w_->grdDetails->item(0, 0)->text(), QStringLiteral("Pestañas Mink Clásicas"));
            EXPECT_EQ(w_->grdDetails->item(0, 1)->text(), QStringLiteral("800"));
            EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 1600.00"));
        }
        EXPECT_EQ(pendientes(), 2);
    }
    ui.script.clear();
    // With the server back, the 2500 service joins normally: 1600 + 2500 = 4100, with no message
    // or dialog.
    boton("SSCommand9")->click();
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    EXPECT_EQ(w_->grdDetails->rowCount(), 3);
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 4100.00"));
}

// A line shown that another station deleted, changed or sold meanwhile:
// deleting it or typing its amount writes nothing, says that another station
// changed the cart (it did) and shows the cart as it is now.
TEST_P(ConsolaEstudioTest, ALineAnotherStationChangedIsSaidSo) {
    const QString cambiada = QStringLiteral(
        "La línea cambió o ya no existe (otra estación modificó el carrito). Se muestra el carrito actualizado.");
    const struct {
        const char* nombre;
        QString enOtraEstacion;
        int quedan;  // pending lines after it
    } casos[] = {
        {"deleted there", QStringLiteral("DELETE FROM OtrosIngresosSalon WHERE CONCEPTO = 'Retoque de Pestañas'"), 1},
        {"its amount changed there", QStringLiteral("UPDATE OtrosIngresosSalon SET IMPORTE = 450 WHERE CONCEPTO = 'Retoque de Pestañas'"), 2},
        {"sold there", QStringLiteral("UPDATE OtrosIngresosSalon SET GRABADO = 1 WHERE CONCEPTO = 'Retoque de Pestañas'"), 1},
    };
    // Each of the three changes made elsewhere is tried once with a local delete and once with a
    // local amount edit, six runs in all.
    for (const bool borrar : {true, false})
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.nombre) + (borrar ? ", deleted here" : ", its amount typed here"));
        // The table is emptied directly and re-read, so each run starts with just the 400 line
        // (row 0) and the 800 line.
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresosSalon"));
        w_->ActualizarCarrito();
        boton("cbo1C")->click();
        boton("SSCommand1")->click();
        // The change is made to row 0's line behind the grid: deleted, repriced to 450, or marked
        // sold, which leaves it no longer pending.
        fixture().exec(caso.enOtraEstacion);
        ui.script.clear();
        if (borrar) {
            w_->grdDetails->selectRow(0);
            w_->grdDetails_BorrarSeleccion();
        } else {
            editarImporte(0, QStringLiteral("300"));
        }
        EXPECT_EQ(ui.script.texts(), QStringList{cambiada});
        // Deleted or sold elsewhere leaves one pending line. Repriced elsewhere leaves two,
        // because the local action was refused.
        EXPECT_EQ(w_->lineas().size(), caso.quedan);
        EXPECT_EQ(pendientes(), caso.quedan);
        // The amount typed here, 300, is never written for any of the six runs.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresosSalon WHERE IMPORTE = 300")).toInt(), 0);
    }
}

// A service that fails on the way (the campus held by another workstation)
// is said once, the cart on screen stays, and the next clicks say nothing of
// it.
TEST_P(ConsolaEstudioTest, AServiceThatFailedIsSaidOnceAndNotAgain) {
    boton("LaVolpeButton5")->click();
    boton("SSCommand1")->click();
    // The cart's table held by another workstation: SQLite's writer holds
    // the whole file, PostgreSQL's a lock on the table.
    std::unique_ptr<db::Connection> otra;
    // PostgreSQL: a SHARE lock on the cart table blocks inserts. SQLite: holdFolios takes the
    // writer, which covers the whole file.
    if (isPg()) {
        otra = openAnother();
        otra->begin();
        otra->exec(QStringLiteral("LOCK TABLE OtrosIngresosSalon IN SHARE MODE"));
    } else {
        otra = holdFolios(1);
    }
    ASSERT_TRUE(otra);
    // A 300 ms wait makes the blocked service fail quickly with the busy message.
    shortLockWait(300);
    ui.script.clear();
    boton("SSCommand9")->click();
    EXPECT_EQ(textos(), QStringList{db::kBusyMessage});
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    ASSERT_EQ(w_->grdDetails->rowCount(), 1);
    // The failed service leaves the grid at its one 800 line.
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("$ 800.00"));

    otra->rollback();
    // The lock is released and the other connection closed before the next clicks.
    otra.reset();
    ui.script.clear();
    boton("SSCommand9")->click();
    boton("cbo2c")->click();
    // The earlier failure is not repeated: two services join, for three pending lines (800, 2500,
    // 800).
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.script.modalShown.isEmpty()) << ui.script.modalShown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w_->grdDetails->rowCount(), 3);
    EXPECT_EQ(pendientes(), 3);
}

// The console's session ended by a server restart while the cashier was
// idle: the next service's opening knows it and opens it again, and the
// service joins the cart with nothing said.
TEST_P(ConsolaEstudioTest, AServiceAfterTheServerEndedTheSessionJoinsTheCart) {
    if (!isPg()) GTEST_SKIP() << "only a server ends a session";
    boton("LaVolpeButton5")->click();
    boton("SSCommand1")->click();
    {
        auto mira = openAnother();
        // The second argument waits up to 5000 ms for the console's backend to end. The watching
        // connection closes at the end of the block.
        ASSERT_TRUE(mira->scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {sessionOf(cnConexion)}).toBool());
    }
    ui.script.clear();
    boton("SSCommand9")->click();
    // The next service reopens the session without a word and adds its line, for two rows.
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    EXPECT_EQ(w_->grdDetails->rowCount(), 2);
    EXPECT_EQ(pendientes(), 2);
}

TEST_P(ConsolaEstudioTest, TheStaffWindowsOpenByTheirNames) {
    // Not registered yet: the console says so and opens nothing.
    OlvidarVentanas();
    w_->LaVolpeButton4->click();
    ASSERT_EQ(textos(), QStringList{kOpcionNoDisponible});
    // The staff subsystem registers them.
    RegistrarVentanasPersonal();
    ui.script.clear();
    QStringList abiertas;
    // Two modal handlers are queued, one for each button. Each records the dialog's object name
    // and returns 0, so no dialog waits for a user.
    for (int i = 0; i < 2; ++i)
        ui.script.queueModal([&abiertas](QDialog* d) {
            abiertas << d->objectName();
            return 0;
        });
    w_->LaVolpeButton4->click();
    w_->LaVolpeButton6->click();
    // LaVolpeButton4 opens the attendance report and LaVolpeButton6 the clock-in reader, in that
    // order.
    EXPECT_EQ(abiertas, (QStringList{QStringLiteral("frmrptasistencia"), QStringLiteral("frmLeerChecadas")}));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    // Registration is cleared again, so that later tests start with no staff windows registered.
    OlvidarVentanas();
}
