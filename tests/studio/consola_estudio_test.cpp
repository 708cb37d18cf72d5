// The studio console driven as a cashier drives it: services into the
// campus's cart, the grid, total, words and change, the refusals, the sale
// with its receipt, and what a failure or another workstation leaves behind.
#include "platform/print/recorder.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "studio/frmprincipalQTAStudio.h"
#include "studio/venta_estudio.h"
#include "studio/sesion_estudio.h"
#include "support/dbtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace kelba;

class ConsolaEstudioTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        guardada_ = sesion();
        test::sesionEstudio(QDate(2025, 3, 11), QTime(15, 30, 0), 10);
        conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, ln13, ln17, bdciud, CarreraVar, libre, minimoins) "
                                   "VALUES (1, 'VELMORA', 'STUDIO CENTRO', 'GRACIAS', 'ATENDIO: ', 'GDL', 'Chef', 0, 300)"));
        conn().exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                                   "VALUES (1, 0, 2, 2, 2, 2, 2, 2, 2), (1, 1, 3, 3, 3, 3, 3, 3, 3)"));
        w_ = new frmprincipalQTAStudio;
        w_->ActualizarCarrito();
    }
    void TearDown() override {
        delete w_;
        if (!IsSkipped()) sesion() = guardada_;
        DbTest::TearDown();
    }
    QPushButton* boton(const char* nombre) { return w_->findChild<QPushButton*>(QString::fromLatin1(nombre)); }
    int filasGrabadas() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(); }
    int pendientes() {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresosSalon WHERE GRABADO = 0")).toInt();
    }
    QStringList textos() const {
        QStringList t;
        for (const auto& m : ui.script.messages) t << m.text;
        return t;
    }

    Sesion guardada_;
    frmprincipalQTAStudio* w_ = nullptr;
};
KELBA_DB_TEST_SUITE(ConsolaEstudioTest);

TEST_P(ConsolaEstudioTest, ServicesFillTheCartWithTotalWordsAndChange) {
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Velmora Studio"));
    EXPECT_EQ(w_->txtinombre->text(), QStringLiteral("Mostrador"));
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
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("2000"));
    EXPECT_EQ(w_->Label31->text(), QStringLiteral("(DOS MIL PESOS 00/100 M.N.)"));

    // The amount cell takes digits only; the edit goes to the table.
    const std::initializer_list<std::pair<int, bool>> teclas = {{'7', true}, {8, true},   {'a', false},
                                                                 {'-', false}, {'.', false}, {13, false}};
    for (const auto& [tecla, pasa] : teclas) {
        int k = tecla;
        w_->grdDetails_KeyPress(k);
        EXPECT_EQ(k == tecla, pasa) << tecla;
    }
    w_->grdDetails->item(2, 1)->setText(QStringLiteral("350"));
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("2350"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(IMPORTE) FROM OtrosIngresosSalon")).toString().toDouble(), 2350.0);

    w_->txtefec->setText(QStringLiteral("3000"));
    EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("650.00"));
    w_->txtefec->setText(QStringLiteral("1000"));
    EXPECT_EQ(w_->lblCambio->text(), QStringLiteral("0.00"));
    int bs = 8;
    w_->txtefec_KeyPress(bs);
    EXPECT_EQ(w_->txtefec->text(), QString());
    EXPECT_EQ(w_->lblCambio->text(), QString());

    // Deleting the last lines shows 0; "Limpiar" empties the whole campus cart.
    w_->grdDetails->selectRow(2);
    w_->grdDetails_BorrarSeleccion();
    EXPECT_EQ(w_->grdDetails->rowCount(), 2);
    studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("de otra caja"), 10000);
    boton("LaVolpeButton5")->click();
    EXPECT_EQ(w_->grdDetails->rowCount(), 0);
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("0"));
    EXPECT_EQ(pendientes(), 0);
}

TEST_P(ConsolaEstudioTest, RefusalsWriteNothing) {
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
    };
    print::ScopedRecorder impresora;
    for (const auto& k : casos) {
        studio::LimpiarCarrito(conn(), 1);
        if (k.lineas) {
            studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), 80000);
            studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("Retoque de Pestañas"), 40000);
        }
        w_->ActualizarCarrito();
        w_->txtinombre->setText(k.cliente);
        w_->txtefec->setText(k.efectivo);
        ui.script.clear();
        for (auto a : k.respuestas) ui.script.queueAnswer(a);
        w_->SSCommand8->click();
        ASSERT_FALSE(ui.script.messages.isEmpty()) << k.caso;
        EXPECT_EQ(ui.script.messages.last().text, k.mensaje) << k.caso;
        EXPECT_EQ(filasGrabadas(), 0) << k.caso;
        EXPECT_EQ(pendientes(), k.lineas ? 2 : 0) << k.caso;
    }
    EXPECT_EQ(impresora->count(), 0);
    // Without a name no service adds a line either.
    w_->txtinombre->clear();
    ui.script.clear();
    boton("SSCommand9")->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Captura el Nombre de la persona")});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(pendientes(), 2);
}

TEST_P(ConsolaEstudioTest, ASaleRecordsTheShownLinesAndPrintsTheirTotal) {
    print::ScopedRecorder impresora;
    boton("SSCommand1")->click();  // 800
    boton("cbo1C")->click();       // 400
    // Another workstation adds a line after this window's refresh.
    studio::AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), 250000);
    int enter = 13;
    w_->txtefec->setText(QStringLiteral("2000"));
    w_->txtefec_KeyPress(enter);

    EXPECT_EQ(textos(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                     QStringLiteral("Se grabo el movimiento")}));
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("Grabado"));
    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT COUNT(*) AS n, SUM(Importe) AS total, MIN(Folio) AS f1, MAX(Folio) AS f2, MIN(TurnoCobro) AS turno, "
        "MIN(Tipo) AS tipo FROM OtrosIngresos"));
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
    const auto fila = [&](const QString& etiqueta) {
        for (const QString& l : lineas) {
            const QString texto = l.section(QLatin1Char('|'), 1).simplified();
            if (texto.startsWith(etiqueta)) return texto;
        }
        return QString();
    };
    EXPECT_EQ(fila(QStringLiteral("TOTAL --->")), QStringLiteral("TOTAL ---> $1200.00"));
    EXPECT_EQ(fila(QStringLiteral("Efectivo --->")), QStringLiteral("Efectivo ---> $2000.00"));
    EXPECT_EQ(fila(QStringLiteral("Cambio --->")), QStringLiteral("Cambio ---> $800.00"));
    EXPECT_TRUE(hoja.find(QStringLiteral("(MIL DOSCIENTOS PESOS 00/100 M.N.)")));

    // The other workstation's line is what the cart shows now.
    ASSERT_EQ(w_->grdDetails->rowCount(), 1);
    EXPECT_EQ(w_->grdDetails->item(0, 0)->text(), QStringLiteral("Paquete Novia"));
}

TEST_P(ConsolaEstudioTest, APrinterFailureAfterTheCommitSaysTheSaleWasRecorded) {
    print::ScopedRecorder impresora;
    impresora->notReady = true;
    boton("SSCommand2")->click();
    w_->txtefec->setText(QStringLiteral("1000"));
    w_->SSCommand8->click();
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_TRUE(ui.script.messages[1].text.startsWith(
        QStringLiteral("Se grabó el movimiento con el folio 1, pero no se imprimió el recibo")))
        << ui.script.messages[1].text.toStdString();
    EXPECT_FALSE(textos().contains(QStringLiteral("Se grabo el movimiento")));
    EXPECT_EQ(filasGrabadas(), 1);
    EXPECT_EQ(pendientes(), 0);
}

TEST_P(ConsolaEstudioTest, AFailureInsideTheSaleSendsNoReceiptAndKeepsTheCart) {
    print::ScopedRecorder impresora;
    conn().exec(QStringLiteral("CREATE UNIQUE INDEX ux_prueba_folio ON OtrosIngresos (PlantelId, Folio, Tipo)"));
    conn().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Tipo) VALUES (1, 1, 'N/A', 3)"));
    boton("SSCommand5")->click();
    w_->txtefec->setText(QStringLiteral("1200"));
    w_->SSCommand8->click();
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("¡Error!"));
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(filasGrabadas(), 1);
    EXPECT_EQ(pendientes(), 1);
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT bdfoli3 FROM folios WHERE bdplan = 1")).isNull());
    EXPECT_FALSE(cnConexion.inTransaction());
    EXPECT_EQ(w_->grdDetails->rowCount(), 1);

    // A shown line changed by another workstation refuses the sale the same way.
    ui.script.clear();
    conn().exec(QStringLiteral("UPDATE OtrosIngresosSalon SET IMPORTE = 1 WHERE GRABADO = 0"));
    w_->SSCommand8->click();
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_TRUE(ui.script.messages[1].text.startsWith(QStringLiteral("El carrito cambió en otra estación")));
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(w_->txtAbono->text(), QStringLiteral("1"));  // the refreshed cart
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
    const qint64 antes = cnConexion.roundTrips();
    w_->SSCommand8->click();
    ASSERT_EQ(textos().value(1), QStringLiteral("Se grabo el movimiento"));
    // Folio types and receipt lines, the save (two), the refreshed cart.
    if (isPg()) {
        EXPECT_LE(cnConexion.roundTrips() - antes, 4);
    } else {
        EXPECT_LE(cnConexion.roundTrips() - antes, 8);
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
    detenida->rollback();
    EXPECT_EQ(filasGrabadas(), 0);
    EXPECT_EQ(pendientes(), 1);
    EXPECT_FALSE(cnConexion.inTransaction());
}
