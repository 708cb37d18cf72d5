// The products and manuals windows driven through their controls and
// handlers, and how they meet the administrative console: registered by the
// names its menu gives, each write's role rule the menu's own.
#include "productos_fixture.h"

#include "consoles/menu_principal.h"
#include "platform/db/messages.h"
#include "platform/print/recorder.h"
#include "products/frmIngresaProduct.h"
#include "products/frmProductVenta.h"
#include "products/frmdep.h"
#include "products/frmegresos.h"
#include "products/frmingresos.h"
#include "products/frmrptexmanuales.h"
#include "products/registro.h"
#include "products/ventana_listados_manuales.h"
#include "session/dudas_propias.h"
#include "session/settings.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/menu_ventanas.h"
#include "support/personal_datos.h"
#include "support/servidor_caido.h"
#include "support/teclas.h"
#include "support/visor.h"
#include "widgets/excel.h"
#include "widgets/ventanas.h"
#include "support/rol.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace kelba;
using namespace kelba::products;

namespace {

// A script that puts the printer back on line when the operator is told the
// ticket did not print, as an operator who fixed it and asks again.
class GuionImpresora : public ui::ScriptedService {
public:
    std::function<void()> alFallar;
    ui::Answer message(const QString& text, const QString& title, ui::Buttons b, ui::Icon i,
                       ui::DefaultButton d, ui::Escape e) override {
        if (alFallar && text.contains(QStringLiteral("no se imprimió"))) alFallar();
        return ScriptedService::message(text, title, b, i, d, e);
    }
};

void tecla(std::function<void(int&)> h, int k = 13) {
    int key = k;
    h(key);
}

}  // namespace

TEST(MenuProductos, EveryWindowTheMenuNamesIsRegistered) {
    OlvidarVentanas();
    products::Registrar();
    for (const QString& v : {frmProductVenta::kNombreVentana, frmIngresaProduct::kNombreVentana,
                             frmingresos::kNombreVentana, frmegresos::kNombreVentana, frmdep::kNombreVentana,
                             frmrptexmanuales::kNombreVentana, frmrptingresos::kNombreVentana,
                             frmrptegresosman::kNombreVentana, frmrptmanporalumno::kNombreVentana,
                             frmrptdepositos::kNombreVentana}) {
        EXPECT_TRUE(VentanaDisponible(v)) << v.toStdString();
        bool enMenu = false;
        for (const consolas::ItemMenu& i : consolas::MenuPrincipal()) enMenu = enMenu || i.destino == v;
        EXPECT_TRUE(enMenu) << v.toStdString();
    }
    OlvidarVentanas();
}

TEST(MenuProductos, EachWritesRoleRuleIsTheMenusOwn) {
    for (int numero : {0, 1, 2, 5, 8, 10, 12, 14, 16, 100, 600, 650, 700, 800, 900}) {
        const Rol puesto = *rol::DeColumna(numero);  // any number the staff table may hold
        for (qint32 usuario : {27, 399, 400, 1200}) {
            SCOPED_TRACE(QStringLiteral("puesto %1 usuario %2").arg(numero).arg(usuario).toStdString());
            const Estacion quien{.usuario = usuario, .puesto = puesto};
            const consolas::EstadoMenu e = consolas::PermisosMenu({.usuario = usuario, .puesto = puesto});
            EXPECT_EQ(PuedeVenderProductos(quien), test::MenuAbreVentana(e, frmProductVenta::kNombreVentana));
            EXPECT_EQ(PuedeIngresarProductos(quien), test::MenuAbreVentana(e, frmIngresaProduct::kNombreVentana));
            EXPECT_EQ(PuedeEgresarManuales(quien), test::MenuAbreVentana(e, frmegresos::kNombreVentana));
            EXPECT_EQ(PuedeIngresarManuales(quien), test::MenuAbreVentana(e, frmingresos::kNombreVentana));
            EXPECT_EQ(PuedeRegistrarDepositos(quien), test::MenuAbreVentana(e, frmdep::kNombreVentana));
        }
    }
    // The stock-in is the administrator's and the products role's.
    EXPECT_TRUE(PuedeIngresarProductos({.usuario = 27, .puesto = rol::kAdministrador}));
    EXPECT_TRUE(PuedeIngresarProductos({.usuario = 500, .puesto = rol::kProductos}));
    EXPECT_FALSE(PuedeIngresarProductos({.usuario = 500, .puesto = rol::kCajero}));
}

class VentanasProductosTest : public test::ProductosBase {
protected:
    void SetUp() override {
        ProductosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        producto(QStringLiteral("P1"), QStringLiteral("PLUMA AZUL"), 1, 5, 12);
        producto(QStringLiteral("C1"), QStringLiteral("CUADERNO"), 1, 10, 45);
        producto(QStringLiteral("X0"), QStringLiteral("AGOTADO"), 1, 0, 9);
    }
    // Chooses a product by its key and types a quantity, as the cashier does.
    static void agregar(frmProductVenta& w, const QString& clave, const QString& cantidad) {
        w.txtClavePro->setText(clave);
        w.txtClavePro_LostFocus();
        w.txtCantidad_GotFocus();
        w.txtCantidad->setText(cantidad);
        tecla([&](int& k) { w.txtCantidad_KeyPress(k); });
    }
    static void cobrar(frmProductVenta& w, const QString& efectivo) {
        w.txtImporte->setText(efectivo);
        tecla([&](int& k) { w.txtImporte_KeyPress(k); });
    }
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(VentanasProductosTest);

TEST_P(VentanasProductosTest, ASaleThroughTheWindowRecordsPrintsAndEmptiesIt) {
    frmProductVenta w;
    EXPECT_EQ(w.cbbProducDescrip->count(), 2);  // the sold-out product is not offered
    agregar(w, QStringLiteral(" P1 "), QStringLiteral("2"));
    // The line is added: the key is emptied, the last product stays in view.
    EXPECT_EQ(w.txtClavePro->text(), QString());
    EXPECT_EQ(w.txtPrecio->text(), QStringLiteral("12"));
    agregar(w, QStringLiteral("P1"), QStringLiteral("3"));
    ASSERT_EQ(w.lineas().size(), 1);
    EXPECT_EQ(w.lineas().at(0).cantidad, 5);
    EXPECT_EQ(w.lblTotalPagar->text(), QStringLiteral("60"));
    EXPECT_EQ(w.lblCantLetra->text(), QStringLiteral("(SESENTA PESOS 00/100 M.N.)"));
    agregar(w, QStringLiteral("P1"), QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts(), QStringList{kAsignarMasQueExistencia});
    EXPECT_EQ(w.lineas().at(0).cantidad, 5);
    ui.script.clear();
    agregar(w, QStringLiteral("C1"), QStringLiteral("1"));
    w.txtImporte->setText(QStringLiteral("150.5"));
    EXPECT_EQ(w.lblCambio->text(), QStringLiteral("45.50"));
    cobrar(w, QStringLiteral("150.5"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Seguro de registrar la venta?"),
                                              QStringLiteral("Prepare su impresora para continuar..."),
                                              QStringLiteral("Datos registrados correctamente...")}));
    ASSERT_EQ(impresora->count(), 1);
    const print::Page& ticket = impresora->lastPage();
    EXPECT_TRUE(ticket.find(QStringLiteral("$150.50")));  // cash typed with one decimal prints as money
    EXPECT_TRUE(ticket.find(QStringLiteral("$45.50")));
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 2);
    EXPECT_EQ(existencia(QStringLiteral("P1")), 0);
    EXPECT_TRUE(w.lineas().isEmpty());
    EXPECT_EQ(w.txtImporte->text(), QStringLiteral("0"));
    EXPECT_EQ(w.lblTotalPagar->text(), QString());
}

TEST_P(VentanasProductosTest, TheChangeShowsWholePesosAsTheAmountToPayDoes) {
    frmProductVenta w;
    agregar(w, QStringLiteral("P1"), QStringLiteral("4"));
    ASSERT_EQ(w.lblTotalPagar->text(), QStringLiteral("48"));
    for (const auto& [efectivo, cambio] : {std::pair{"60", "12"}, std::pair{"60.5", "12.50"}, std::pair{"48", "0"},
                                           std::pair{"40", "0"}}) {
        w.txtImporte->setText(QString::fromLatin1(efectivo));
        EXPECT_EQ(w.lblCambio->text(), QString::fromLatin1(cambio)) << efectivo;
    }
    cobrar(w, QStringLiteral("60"));
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("$12.00")));  // the ticket adds the cents
}

// A failure of the sale before its commit: the window's failure box, then
// the failure's own words, whole, in the error box, even where they say
// already that the sale was not recorded (nothing says the same sentence
// twice). Nothing is written or printed, and the sale stays on screen.
TEST_P(VentanasProductosTest, AFailureOfTheSaleShowsItsBoxThenItsOwnWords) {
    producto(QStringLiteral("L1"), QStringLiteral("LIBRO DE LUJO"), 1, 5, 123456789);
    const struct {
        const char* caso;
        QString clave, efectivo;
        std::function<void()> preparar;
        QString palabras;  // the failure's own
    } casos[] = {
        {"a ticket line too long to print", QStringLiteral("L1"), QStringLiteral("123456789"), [] {},
         QStringLiteral("El renglón de L1 no cabe en el ticket (cantidad de más de 6 cifras o precio de más de 8); "
                        "la venta no se grabó.")},
        {"its commit's answer lost before the server had it", QStringLiteral("C1"), QStringLiteral("50"),
         [] { cnConexion.loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit); },
         db::notRecordedAfterLostAnswer(QStringLiteral("la venta de productos de $45.00"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui.script.clear();
        frmProductVenta w;
        agregar(w, c.clave, QStringLiteral("1"));
        c.preparar();
        cobrar(w, c.efectivo);
        cnConexion.loseNextCommitAnswer(std::nullopt);
        ASSERT_EQ(ui.script.messages.size(), 4) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ui.script.messages[2].text, kNoSeRegistroLaVenta);
        EXPECT_EQ(ui.script.messages[2].title, kErrorAlRegistrar);
        EXPECT_EQ(ui.script.messages[2].icon, ui::Icon::Critical);
        EXPECT_EQ(ui.script.messages[3].text, c.palabras);
        EXPECT_EQ(ui.script.messages[3].title, QStringLiteral("¡Error!"));
        EXPECT_EQ(ui.script.messages[3].icon, ui::Icon::Critical);
        EXPECT_EQ(filas(QStringLiteral("productVenta")), 0);
        EXPECT_EQ(existencia(QStringLiteral("L1")), 5);
        EXPECT_TRUE(folioProd().isNull());
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_EQ(w.lineas().size(), 1);  // the sale stays on screen
    }
}

TEST_P(VentanasProductosTest, RefusalsOnScreenWriteNothing) {
    frmProductVenta w;
    // An unknown key, or one typed in another case, empties what was shown.
    agregar(w, QStringLiteral("C1"), QString());
    EXPECT_EQ(w.txtPrecio->text(), QStringLiteral("45"));
    w.txtClavePro->setText(QStringLiteral("c1"));
    w.txtClavePro_LostFocus();
    EXPECT_EQ(ui.script.texts(), QStringList{kClaveNoEncontrada});
    EXPECT_EQ(w.txtProducto->text(), QString());
    EXPECT_EQ(w.txtPrecio->text(), QString());
    EXPECT_EQ(w.txtExistencia->text(), QString());
    ui.script.clear();
    // A product whose stock row went away since the list was filled: nothing to sell.
    w.txtClavePro->setText(QStringLiteral("P1"));
    w.txtClavePro_LostFocus();
    fixture().exec(QStringLiteral("DELETE FROM productExitencia WHERE idProduct = 'P1'"));
    w.txtCantidad_GotFocus();
    EXPECT_EQ(w.txtExistencia->text(), QString());
    w.txtCantidad->setText(QStringLiteral("1"));
    tecla([&](int& k) { w.txtCantidad_KeyPress(k); });
    EXPECT_EQ(ui.script.texts(), QStringList{kVenderMasQueExistencia});
    EXPECT_TRUE(w.lineas().isEmpty());
    ui.script.clear();
    // Only digits reach the quantity box; a decimal point does not.
    tecla([&](int& k) {
        w.txtCantidad_KeyPress(k);
        EXPECT_EQ(k, 0);
    }, '.');
    agregar(w, QStringLiteral("C1"), QStringLiteral("2"));
    // Cash of three decimals, or below the total, is refused.
    cobrar(w, QStringLiteral("90.555"));
    cobrar(w, QStringLiteral("89"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("El importe debe ser una cantidad con dos decimales a lo más."),
                                              QStringLiteral("¡¡¡El importe tiene que ser mayor o igual al total a pagar!!!")}));
    ui.script.clear();
    // No to the question: the sale stays on screen, nothing written.
    ui.script.queueAnswer(ui::Answer::No);
    cobrar(w, QStringLiteral("90"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Seguro de registrar la venta?"),
                                              QStringLiteral("¡¡¡Venta no registrada!!!")}));
    EXPECT_EQ(w.lineas().size(), 1);
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 0);
    EXPECT_EQ(impresora->count(), 0);
    // Another station sold the stock meanwhile: the sale is refused whole and stays on screen.
    fixture().exec(QStringLiteral("UPDATE productExitencia SET existencia = 1 WHERE idProduct = 'C1'"));
    ui.script.clear();
    cobrar(w, QStringLiteral("90"));
    EXPECT_TRUE(ui.script.texts().last().startsWith(kVenderMasQueExistencia));
    EXPECT_EQ(w.lineas().size(), 1);
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 0);
    EXPECT_TRUE(folioProd().isNull());
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(VentanasProductosTest, APrinterFailureAfterTheCommitSaysSoAndSendsAgain) {
    GuionImpresora guion;
    ui::Service* antes = ui::install(&guion);
    frmProductVenta w;
    agregar(w, QStringLiteral("C1"), QStringLiteral("1"));
    impresora->notReady = true;
    guion.queueAnswer(ui::Answer::Yes);
    guion.queueAnswer(ui::Answer::Ok);
    guion.queueAnswer(ui::Answer::Retry);
    cobrar(w, QStringLiteral("50"));
    ASSERT_GE(guion.messages.size(), 3);
    EXPECT_TRUE(guion.messages[2].text.startsWith(QStringLiteral("Se registró la venta con el folio 1, pero no se imprimió")))
        << guion.messages[2].text.toStdString();
    EXPECT_EQ(guion.messages[2].buttons, ui::Buttons::RetryCancel);
    EXPECT_EQ(impresora->count(), 1);  // sent again, once
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 1);
    EXPECT_TRUE(w.lineas().isEmpty());
    ui::install(antes);
}

TEST_P(VentanasProductosTest, TheStockInGoesToTheChosenCampus) {
    producto(QStringLiteral("N1"), QStringLiteral("NUEVO"), 1, -1);
    frmIngresaProduct w;
    EXPECT_EQ(w.cbbPlantel->currentData().toInt(), 1);
    EXPECT_EQ(w.txtPlantel->text(), QStringLiteral("PLANTEL 1"));
    EXPECT_EQ(w.cbbProducDescrip->count(), 4);  // the whole catalogue
    w.cbbPlantel->setCurrentIndex(1);
    EXPECT_EQ(w.txtPlantel->text(), QStringLiteral("PLANTEL 2"));
    w.txtClavePro->setText(QStringLiteral("N1"));
    w.txtClavePro_LostFocus();
    w.txtCantidad_GotFocus();
    EXPECT_EQ(w.txtExistencia->text(), QString());
    for (const QString& malo : {QStringLiteral("99999")}) {
        w.txtCantidad->setText(malo);
        tecla([&](int& k) { w.txtCantidad_KeyPress(k); });
    }
    EXPECT_EQ(ui.script.texts(), QStringList{kCantidadMayorACero});
    ui.script.clear();
    w.txtCantidad->setText(QStringLiteral("10"));
    tecla([&](int& k) { w.txtCantidad_KeyPress(k); });
    EXPECT_EQ(ui.script.texts(), QStringList{kIngresoExitoso});
    EXPECT_EQ(existencia(QStringLiteral("N1"), 2), 10);
    EXPECT_EQ(w.txtClavePro->text(), QString());
    EXPECT_EQ(w.cbbPlantel->currentData().toInt(), 2);  // the campus stays for the next product
}

TEST_P(VentanasProductosTest, AServerOutOfReachIsSaidOnceAndNothingIsRecorded) {
    // A sale: the connection's message alone, nothing asked of a sale that
    // cannot be recorded.
    frmProductVenta venta;
    agregar(venta, QStringLiteral("P1"), QStringLiteral("2"));
    frmIngresaProduct ingreso;
    ingreso.txtClavePro->setText(QStringLiteral("C1"));
    ingreso.txtClavePro_LostFocus();
    ingreso.txtCantidad_GotFocus();
    {
        test::ServidorCaido caido(settings());
        ui.script.clear();
        cobrar(venta, QStringLiteral("100"));
        EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_EQ(venta.lineas().size(), 1);  // the sale is still on screen

        ui.script.clear();
        ingreso.txtCantidad->setText(QStringLiteral("10"));
        tecla([&](int& k) { ingreso.txtCantidad_KeyPress(k); });
        EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});

        // A window opened meanwhile says it once, with empty lists.
        ui.script.clear();
        frmProductVenta otra;
        EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
        EXPECT_EQ(otra.cbbProducDescrip->count(), 0);
    }
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 0);
    EXPECT_EQ(existencia(QStringLiteral("P1")), 5);
    EXPECT_EQ(existencia(QStringLiteral("C1")), 10);
}

// A sale whose answer is lost with the server out of reach: the window says
// only that nobody knows, keeps the sale on screen and its ticket unsent; the
// next sale looks for it first, before its questions. Still away, refused and
// nothing asked; recorded, it says so, asks nothing, prints the ticket the
// lost sale drew and goes on as after it (emptied, the sale kept for a
// reprint), writing nothing; not recorded, it asks and is sold once.
TEST_P(VentanasProductosTest, ASaleWhoseAnswerWasLostIsLookedForAtTheNextSale) {
    const QString que = QStringLiteral("la venta de productos de $45.00");
    frmProductVenta w;
    for (bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded before the answer was lost" : "lost before it reached the server");
        impresora->clear();
        agregar(w, QStringLiteral("C1"), QStringLiteral("1"));
        // The lost sale not recorded gave its folio back: the sale takes it again.
        const int folio = grabada ? 1 : 2;
        const test::GuardadoDeVentana g{[&] { cobrar(w, QStringLiteral("50")); },
                                        [&] { return filas(QStringLiteral("productVenta")); }, que,
                                        {QStringLiteral("el ticket")}, QString::number(folio)};
        const int antes = g.filas();
        test::GuardarSinSaber(cnConexion, ui.script, g, grabada);
        EXPECT_EQ(w.lineas().size(), 1);
        EXPECT_EQ(impresora->count(), 0);
        test::GuardarConLaDudaSinServidor(ui.script, g);
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(que))});
        EXPECT_EQ(w.lineas().size(), 1);
        EXPECT_EQ(impresora->count(), 0);
        test::GuardarTrasLaDuda(ui.script, g, grabada, antes + (grabada ? 1 : 0));
        EXPECT_EQ(ui.script.texts(),
                  grabada ? QStringList{test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el ticket")}))}
                          : (QStringList{test::Dicho(dudas::TextoNoGrabada(que, {})), QStringLiteral("¿Seguro de registrar la venta?"),
                                         QStringLiteral("Prepare su impresora para continuar..."),
                                         QStringLiteral("Datos registrados correctamente...")}));
        EXPECT_TRUE(w.lineas().isEmpty());
        ASSERT_TRUE(w.ultima());
        EXPECT_EQ(w.ultima()->folio, folio);
        EXPECT_EQ(w.ultima()->total, Money::pesos(45));
        // Printed once either way: the kept ticket, or the new sale's.
        ASSERT_EQ(impresora->count(), 1);
        EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("Folio: %1").arg(folio)));
    }
    EXPECT_EQ(existencia(QStringLiteral("C1")), 8);
}

// A sale in doubt, and the next customer's first line, the same product, over
// the doubt's product left on screen or after the window was emptied: while
// the doubt cannot be looked for, no line joins that sale (its product stays,
// one of it, and the window says whose it is where it is on screen); once it
// can, the line tells that sale's verdict first, once and as its own, and
// starts the next sale from an empty cart with no cash of the earlier
// customer on it, the stock read again and the earlier sale the one a
// reprint gives; hers is then recorded with her own folio, ticket and
// change, nothing said of the earlier again.
TEST_P(VentanasProductosTest, TheFirstLineAfterADoubtSettlesItAndStartsTheNextSaleEmpty) {
    const QString que = QStringLiteral("la venta de productos de $45.00");
    const auto ventas = [&] { return filas(QStringLiteral("productVenta")); };
    for (const bool vaciada : {false, true})
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(std::string(vaciada ? "the window emptied, " : "its product on screen, ") +
                     (grabada ? "the first recorded" : "the first not recorded"));
        fixture().execScript(QStringLiteral("DELETE FROM productVenta; UPDATE folios SET folioProd = 0; "
                                       "UPDATE productExitencia SET existencia = 10 WHERE idProduct = 'C1'"));
        impresora->clear();
        frmProductVenta w;
        agregar(w, QStringLiteral("C1"), QStringLiteral("1"));
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { cobrar(w, QStringLiteral("50")); }, ventas, que, {QStringLiteral("el ticket")},
                               QStringLiteral("1")},
                              grabada);
        if (vaciada) {
            ui.script.queueAnswer(ui::Answer::Yes);
            w.cmdCancelar_Click();
        }
        const int antes = ventas();

        ui.script.clear();
        db::lookOutOfReachForTests(1);
        agregar(w, QStringLiteral("C1"), QStringLiteral("1"));
        db::lookOutOfReachForTests(0);
        QStringList dichos{test::Dicho(dudas::TextoSinServidor(que, QStringLiteral("nada de la venta siguiente")))};
        if (!vaciada) dichos << kProductosDeLaDuda;
        EXPECT_EQ(ui.script.texts(), dichos);
        ASSERT_EQ(w.lineas().size(), vaciada ? 0 : 1);
        if (!vaciada) {
            EXPECT_EQ(w.lineas().first().cantidad, 1) << "a line joined the sale in doubt";
            EXPECT_EQ(w.lblTotalPagar->text(), QStringLiteral("45"));
            EXPECT_EQ(w.txtImporte->text(), QStringLiteral("50")) << "that sale's, while it is on screen";
        }
        EXPECT_EQ(ventas(), antes);
        EXPECT_EQ(impresora->count(), 0);

        ui.script.clear();
        agregar(w, QStringLiteral("C1"), QStringLiteral("1"));
        EXPECT_EQ(ui.script.texts(),
                  QStringList{test::Dicho(grabada ? dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el ticket")})
                                                  : dudas::TextoNoGrabada(que, QStringLiteral("cóbrala de nuevo")))});
        ASSERT_EQ(w.lineas().size(), 1);
        EXPECT_EQ(w.lineas().first().cantidad, 1);
        EXPECT_EQ(w.lineas().first().existencia, grabada ? 9 : 10) << "the stock as the verdict left it";
        EXPECT_EQ(w.lblTotalPagar->text(), QStringLiteral("45"));
        EXPECT_EQ(w.txtImporte->text(), QStringLiteral("0")) << "the earlier customer's cash";
        EXPECT_EQ(w.lblCambio->text(), QStringLiteral("0"));
        EXPECT_EQ(impresora->count(), grabada ? 1 : 0);
        EXPECT_EQ(w.ultima().has_value(), grabada);
        if (grabada) {
            EXPECT_EQ(w.ultima()->folio, 1);
        }
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());

        ui.script.clear();
        cobrar(w, QStringLiteral("100"));
        EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Seguro de registrar la venta?"),
                                                  QStringLiteral("Prepare su impresora para continuar..."),
                                                  QStringLiteral("Datos registrados correctamente...")}));
        EXPECT_EQ(ventas(), antes + 1);
        ASSERT_TRUE(w.ultima());
        EXPECT_EQ(w.ultima()->folio, grabada ? 2 : 1);
        EXPECT_EQ(w.ultima()->cambio, Money::pesos(55));
        EXPECT_EQ(existencia(QStringLiteral("C1")), grabada ? 8 : 9);
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("Folio: %1").arg(grabada ? 2 : 1)));
    }
}

// A sale in doubt, and the next customer's sale pressed over its products
// on screen: hers is another sale, never taken for the first. The bill typed
// again: the first's verdict is said on its own (its ticket printed where it
// stands), then hers is sold with its own folio and ticket. Only a key typed,
// the earlier customer's cash still on screen: her cash is asked for first,
// nothing said or written, and once typed the same follows.
TEST_P(VentanasProductosTest, TheNextCustomersSameProductsAreHerOwnSale) {
    const QString que = QStringLiteral("la venta de productos de $45.00");
    const auto ventas = [&] { return filas(QStringLiteral("productVenta")); };
    for (const bool conSuImporte : {true, false})
    for (bool grabada : {true, false}) {
        SCOPED_TRACE(std::string(conSuImporte ? "the same bill typed again, " : "a key typed, the bill not, ") +
                     (grabada ? "the first recorded" : "the first not recorded"));
        fixture().execScript(QStringLiteral("DELETE FROM productVenta; UPDATE folios SET folioProd = 0; "
                                       "UPDATE productExitencia SET existencia = 10 WHERE idProduct = 'C1'"));
        impresora->clear();
        frmProductVenta w;
        agregar(w, QStringLiteral("C1"), QStringLiteral("1"));
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { cobrar(w, QStringLiteral("50")); }, ventas, que, {QStringLiteral("el ticket")},
                               QStringLiteral("1")},
                              grabada);
        ui.script.clear();
        QStringList dichos;
        if (!conSuImporte) {
            test::teclear(w.txtClavePro, QStringLiteral("P"));
            tecla([&](int& k) { w.txtImporte_KeyPress(k); });
            dichos << kImporteDeLaDuda;
            EXPECT_EQ(ui.script.texts(), dichos);
            EXPECT_EQ(w.txtImporte->text(), QStringLiteral("0"));
            EXPECT_EQ(w.lblCambio->text(), QStringLiteral("0"));
            EXPECT_EQ(ventas(), grabada ? 1 : 0);
            EXPECT_FALSE(dudas::EnElDiario().isEmpty()) << "settled before her cash";
        }
        w.txtImporte->clear();
        test::teclear(w.txtImporte, QStringLiteral("50"));
        tecla([&](int& k) { w.txtImporte_KeyPress(k); });
        const QString veredicto = grabada ? dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el ticket")})
                                          : dudas::TextoNoGrabada(que, QStringLiteral("cóbrala de nuevo"));
        const QString ahora = dudas::TextoAhoraSeGrabaLaDeOtroCliente(QStringLiteral("la venta de productos"));
        dichos << test::Dicho(dudas::ConAparte(veredicto, ahora)) << QStringLiteral("¿Seguro de registrar la venta?")
               << QStringLiteral("Prepare su impresora para continuar...")
               << QStringLiteral("Datos registrados correctamente...");
        EXPECT_EQ(ui.script.texts(), dichos);
        EXPECT_EQ(ventas(), grabada ? 2 : 1) << "hers recorded as her own";
        ASSERT_TRUE(w.ultima());
        EXPECT_EQ(w.ultima()->folio, grabada ? 2 : 1);
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("Folio: %1").arg(grabada ? 2 : 1)));
    }
}

// A sale left in doubt and found recorded by a program started again (its
// answer lost and said), or by the next program after one closed before it
// knew its answer, whose new window rings the same products: the program
// cannot tell the next customer from the same one, and asks, naming the
// earlier sale by its folio, time, amount, cash and cashier. The question is
// its verdict, told once with its true cause; whatever the answer, what
// follows only prints its ticket (a copy where its program closed) and says
// what becomes of the sale on screen. Enter and Escape (and closing the box)
// answer "Sí": nothing is sold or charged now, the window emptied with no
// cash on it, the stock as it was, and the words say how to sell it as
// another customer's. "No": hers is sold.
TEST_P(VentanasProductosTest, TheSameProductsRungAfterARestartAreAskedAbout) {
    const QString que = QStringLiteral("la venta de productos de $45.00");
    const QString pregunta = dudas::TextoEsLaMismaVenta(
        que, QStringLiteral("1"),
        QStringLiteral("a las %1, por $45.00, con $50.00 de efectivo recibido, y la cobró MARTA CAJERA")
            .arg(test::kHoraProductos.toString(QStringLiteral("HH:mm"))));
    const QStringList ticket{QStringLiteral("el ticket")};
    const auto ventas = [&] { return filas(QStringLiteral("productVenta")); };
    const QString misma = dudas::TextoMismaVentaNoSeGraboAhora(QStringLiteral("1"));
    const QString otra = dudas::TextoAhoraSeGrabaLaDeOtroCliente(QStringLiteral("la venta de productos"));
    const QStringList suya{QStringLiteral("¿Seguro de registrar la venta?"),
                           QStringLiteral("Prepare su impresora para continuar..."),
                           QStringLiteral("Datos registrados correctamente...")};
    const struct {
        const char* caso;
        bool cerrado;  // its program closed before it knew its answer
        std::optional<ui::Answer> respuesta;  // none: Escape
        int ventas;
    } casos[] = {
        {"restarted, Enter", false, ui::Answer::Yes, 1},
        {"restarted, Escape", false, std::nullopt, 1},
        {"restarted, No", false, ui::Answer::No, 2},
        {"closed at its commit, Enter", true, ui::Answer::Yes, 1},
        {"closed at its commit, No", true, ui::Answer::No, 2},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        fixture().execScript(QStringLiteral("DELETE FROM productVenta; UPDATE folios SET folioProd = 0; "
                                       "UPDATE productExitencia SET existencia = 10 WHERE idProduct = 'C1'"));
        impresora->clear();
        {
            frmProductVenta antes;
            agregar(antes, QStringLiteral("C1"), QStringLiteral("1"));
            test::GuardarSinSaber(cnConexion, ui.script,
                                  {[&] { cobrar(antes, QStringLiteral("50")); }, ventas, que, ticket, QStringLiteral("1")},
                                  true);
        }
        if (caso.cerrado)
            test::ComoCerradoAlConfirmar();
        else
            dudas::OlvidarProcesoParaPruebas();
        frmProductVenta w;
        agregar(w, QStringLiteral("C1"), QStringLiteral("1"));
        ui.script.clear();
        if (caso.respuesta)
            ui.script.queueAnswer(*caso.respuesta);
        else
            ui.script.queueEscape();
        cobrar(w, QStringLiteral("50"));
        const QString seImprime =
            caso.cerrado ? dudas::TextoSeImprimeCopia(ticket) : dudas::TextoSeImprimeAhora(QStringLiteral("1"), ticket);
        QStringList esperados{test::Dicho(caso.cerrado ? dudas::PorCierre(pregunta) : pregunta),
                              test::Dicho(dudas::ConAparte(seImprime, caso.ventas == 1 ? misma : otra))};
        if (caso.ventas == 2) esperados << suya;
        // The session clock runs: the time the question names is the sale's, to the minute.
        QStringList dichos = ui.script.texts();
        if (!dichos.isEmpty())
            dichos[0].replace(QRegularExpression(QStringLiteral("a las \\d\\d:\\d\\d")),
                              QStringLiteral("a las ") + test::kHoraProductos.toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(dichos, esperados);
        // One verdict, with one cause.
        EXPECT_EQ(dichos.filter(QStringLiteral("sí se grabó")).size(), 1);
        EXPECT_EQ(dichos.filter(QStringLiteral("al perderse la conexión")).size(), caso.cerrado ? 0 : 1);
        EXPECT_EQ(dichos.filter(QStringLiteral("al cerrarse el programa")).size(), caso.cerrado ? 1 : 0);
        EXPECT_EQ(ui.script.messages.value(0).escape, ui::Escape::Default);
        EXPECT_EQ(ventas(), caso.ventas);
        EXPECT_EQ(existencia(QStringLiteral("C1")), 10 - caso.ventas);
        EXPECT_TRUE(w.lineas().isEmpty());
        EXPECT_EQ(w.txtImporte->text(), QStringLiteral("0")) << "cash shown taken";
        EXPECT_EQ(w.lblCambio->text(), QStringLiteral("0"));
        ASSERT_EQ(impresora->count(), caso.ventas);
        const print::Page& primero = impresora->documents.first().pages.value(0);
        EXPECT_TRUE(primero.find(QStringLiteral("Folio: 1")));
        EXPECT_EQ(primero.allTexts().join(QLatin1Char(' ')).contains(dudas::kMarcaCopia), caso.cerrado);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// An entry of stock whose answer is lost with the server out of reach is
// looked for at the next entry: recorded, nothing more is written and the
// window is ready for the next product; the stock is what the books hold.
TEST_P(VentanasProductosTest, AStockEntryWhoseAnswerWasLostIsLookedForAtTheNextEntry) {
    frmIngresaProduct w;
    const test::GuardadoDeVentana g{[&] {
                                        w.txtCantidad->setText(QStringLiteral("5"));
                                        tecla([&](int& k) { w.txtCantidad_KeyPress(k); });
                                    },
                                    [&] { return filas(QStringLiteral("ProductIngresa")); },
                                    QStringLiteral("la entrada de 5 piezas del producto C1 al plantel 1")};
    test::DudaSaldadaAntesDeRepetir(
        cnConexion, ui.script,
        [&] {
            w.txtClavePro->setText(QStringLiteral("C1"));
            w.txtClavePro_LostFocus();
            w.txtCantidad_GotFocus();
        },
        g);
    EXPECT_EQ(existencia(QStringLiteral("C1")), 20);
    EXPECT_EQ(w.txtClavePro->text(), QString());
    EXPECT_EQ(w.txtCantidad->text(), QString());
}

// An entry of one product in doubt, then one of another product: the other
// hears the first's verdict and is recorded, once.
TEST_P(VentanasProductosTest, AnotherProductsEntryHearsTheEarlierVerdictAndIsRecorded) {
    const auto entradasDe = [&](const QString& clave) {
        return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM ProductIngresa WHERE idProduct = ?"), {clave}).toInt();
    };
    const auto entrar = [](frmIngresaProduct& w, const QString& clave) {
        w.txtClavePro->setText(clave);
        w.txtClavePro_LostFocus();
        w.txtCantidad_GotFocus();
        w.txtCantidad->setText(QStringLiteral("5"));
        tecla([&](int& k) { w.txtCantidad_KeyPress(k); });
    };
    for (bool grabada : {true, false}) {
        frmIngresaProduct w;
        const int c1 = existencia(QStringLiteral("C1")), p1 = existencia(QStringLiteral("P1"));
        const test::GuardadoDeVentana primera{[&] { entrar(w, QStringLiteral("C1")); },
                                              [&] { return entradasDe(QStringLiteral("C1")); },
                                              QStringLiteral("la entrada de 5 piezas del producto C1 al plantel 1")};
        const test::OtroSujeto otra{{[&] { entrar(w, QStringLiteral("P1")); }, [&] { return entradasDe(QStringLiteral("P1")); },
                                     QString()},
                                    QStringLiteral("la entrada de 5 piezas del producto P1 al plantel 1"),
                                    QStringLiteral("regístrala de nuevo")};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primera, otra, grabada);
        EXPECT_EQ(existencia(QStringLiteral("C1")), c1 + (grabada ? 5 : 0));
        EXPECT_EQ(existencia(QStringLiteral("P1")), p1 + 5);
        EXPECT_EQ(ui.script.texts().last(), kIngresoExitoso);
    }
}

class VentanasManualesTest : public test::ProductosBase {
protected:
    void SetUp() override {
        ProductosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::alumno(bd(), {QStringLiteral("250301A01"), 1});
        test::alumno(bd(), {QStringLiteral("250302B07"), 2});
        manual(QStringLiteral("007"), QStringLiteral("WORD BASICO"), 1);
    }
    static void credencial(frmegresos& w, const QString& c) {
        w.txtNumCred->setText(c);
        tecla([&](int& k) { w.txtNumCred_KeyPress(k); });
    }
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(VentanasManualesTest);

TEST_P(VentanasManualesTest, WithStockOneTheFirstCredentialRecordsAndTheNextClosesTheWindow) {
    recibido(QStringLiteral("007"), 1);
    frmegresos w;
    w.txtclavman->setText(QStringLiteral("007"));
    tecla([&](int& k) { w.txtclavman_KeyPress(k); });
    EXPECT_FALSE(w.txtclavman->isEnabled());
    EXPECT_TRUE(w.txtNumCred->isEnabled());
    EXPECT_EQ(w.txtmodulo->text(), QStringLiteral("WORD BASICO"));
    credencial(w, QStringLiteral("250302B07"));
    EXPECT_EQ(w.lblaviso->text(), QStringLiteral("REGISTRO EXITOSO AL ALUMNO 250302B07"));
    EXPECT_EQ(w.txtnombre->text(), QStringLiteral("ANA RUIZ SOTO"));
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("CRED: 250302B07")));
    EXPECT_TRUE(ui.script.texts().isEmpty());
    credencial(w, QStringLiteral("250301A01"));
    EXPECT_EQ(ui.script.texts(), QStringList{kExistenciaEnCero});
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(filas(QStringLiteral("egresos")), 1);
    EXPECT_EQ(impresora->count(), 1);
}

TEST_P(VentanasManualesTest, AManualWithNoStockLeftIsRefusedWithOkAndCancel) {
    recibido(QStringLiteral("007"), 1);
    entregado(QStringLiteral("007"), QStringLiteral("250301A01"));
    for (const ui::Answer respuesta : {ui::Answer::Ok, ui::Answer::Cancel}) {
        ui.script.clear();
        ui.script.queueAnswer(respuesta);
        frmegresos w;
        w.txtclavman->setText(QStringLiteral("007"));
        tecla([&](int& k) { w.txtclavman_KeyPress(k); });
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_EQ(ui.script.messages[0].text, kNoSePuedenEgresos);
        EXPECT_EQ(ui.script.messages[0].title, kTituloAviso);
        EXPECT_EQ(ui.script.messages[0].buttons, ui::Buttons::OkCancel);
        // Either answer leaves the key box empty for another manual.
        EXPECT_EQ(w.txtclavman->text(), QString());
        EXPECT_TRUE(w.txtclavman->isEnabled());
        EXPECT_FALSE(w.txtNumCred->isEnabled());
    }
    // A manual that never came in keeps its notice with OK alone.
    ui.script.clear();
    manual(QStringLiteral("008"), QStringLiteral("EXCEL"), 1);
    frmegresos w;
    w.txtclavman->setText(QStringLiteral("008"));
    tecla([&](int& k) { w.txtclavman_KeyPress(k); });
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, kExistenciaEnCero);
    EXPECT_EQ(ui.script.messages[0].buttons, ui::Buttons::Ok);
}

TEST_P(VentanasManualesTest, AServerOutOfReachIsSaidOnceAndNoManualGoesOut) {
    recibido(QStringLiteral("007"), 2);
    frmegresos w;
    w.txtclavman->setText(QStringLiteral("007"));
    tecla([&](int& k) { w.txtclavman_KeyPress(k); });
    {
        test::ServidorCaido caido(settings());
        ui.script.clear();
        credencial(w, QStringLiteral("250302B07"));
        EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
    }
    EXPECT_EQ(filas(QStringLiteral("egresos")), 0);
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(VentanasManualesTest, ASaleAsksTheBuyersNameUntilItFitsAndCancelWritesNothing) {
    recibido(QStringLiteral("007"), 5);
    frmegresos w;
    w.txtclavman->setText(QStringLiteral("007"));
    tecla([&](int& k) { w.txtclavman_KeyPress(k); });
    ui.script.queueInput(QString(9, QLatin1Char('A')));
    ui.script.queueInput(std::nullopt);
    credencial(w, QStringLiteral(" venta "));
    EXPECT_EQ(ui.script.prompts.size(), 2);
    EXPECT_EQ(filas(QStringLiteral("egresos")), 0);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(w.txtNumCred->text(), QString());
    ui.script.clear();
    ui.script.queueInput(QString(50, QLatin1Char('B')));
    ui.script.queueInput(QString());
    ui.script.queueInput(QStringLiteral("  JUAN PEREZ G  "));
    credencial(w, QStringLiteral("Venta"));
    EXPECT_EQ(ui.script.prompts.size(), 3);
    EXPECT_EQ(bd().scalar(QStringLiteral("SELECT bdcred FROM egresos")).toString(), QStringLiteral("JUAN PEREZ G"));
    EXPECT_EQ(w.lblaviso->text(), QStringLiteral("REGISTRO EXITOSO DE Venta"));
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("NOMB:   JUAN PEREZ G  ")));
    EXPECT_EQ(w.intExistencia(), 4);
    // A repeat of a key of five characters or less is refused, an unknown credential too.
    ui.script.clear();
    entregado(QStringLiteral("007"), QStringLiteral("250301A01"), 2);
    credencial(w, QStringLiteral("250301A01"));
    credencial(w, QStringLiteral("999999Z99"));
    EXPECT_EQ(ui.script.texts(), (QStringList{kYaSeLeDio, kCredencialNoExiste}));
    EXPECT_EQ(filas(QStringLiteral("egresos")), 2);
}

TEST_P(VentanasManualesTest, TheReceiptWindowRefusesABadQuantityAndClosesOnceRecorded) {
    frmingresos w;
    w.txtclavman->setText(QStringLiteral("NOPE"));
    tecla([&](int& k) { w.txtclavman_KeyPress(k); });
    EXPECT_EQ(ui.script.texts(), QStringList{kManualNoExiste});
    EXPECT_EQ(w.txtclavman->text(), QString());
    ui.script.clear();
    w.txtclavman->setText(QStringLiteral("007"));
    tecla([&](int& k) { w.txtclavman_KeyPress(k); });
    EXPECT_TRUE(w.ingreso->isEnabled());
    EXPECT_EQ(w.txtPrecio->text(), QStringLiteral("150"));
    for (const char* malo : {"", "0", "40000"}) {
        w.txtCantidad->setText(QString::fromLatin1(malo));
        w.ingreso_Click();
    }
    EXPECT_EQ(ui.script.texts(), (QStringList{kCantidadMayorACero, kCantidadMayorACero, kCantidadMayorACero}));
    ui.script.clear();
    w.txtCantidad->setText(QStringLiteral("12"));
    w.ingreso_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kIngresoExitoso});
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(ExistenciaManual(bd(), QStringLiteral("007"), 1), 12);
}

TEST_P(VentanasManualesTest, TheStockSheetAndListingsShowTheCampus) {
    setCarpetaDocumentos(tmp.path());
    recibido(QStringLiteral("007"), 3);
    entregado(QStringLiteral("007"), QStringLiteral("250301A01"));
    entregado(QStringLiteral("007"), QStringLiteral("COMPRADOR DE LIBRO"));
    frmrptexmanuales w;
    // The headings are padded with the blanks that set the columns' widths.
    const QStringList titulos{QStringLiteral("Clave") + QString(15, QLatin1Char(' ')),
                              QStringLiteral("Modulo") + QString(121, QLatin1Char(' ')),
                              QString(8, QLatin1Char(' ')) + QStringLiteral("Existencia")};
    for (int c = 0; c < 3; ++c) EXPECT_EQ(w.fgrid->horizontalHeaderItem(c)->text(), titulos.at(c)) << c;
    EXPECT_EQ(w.fgrid->horizontalHeaderItem(2)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_GT(w.fgrid->columnWidth(1), 4 * w.fgrid->columnWidth(0));
    ASSERT_EQ(w.fgrid->rowCount(), 1);
    EXPECT_EQ(w.fgrid->item(0, 0)->text(), QStringLiteral("007"));
    EXPECT_EQ(w.fgrid->item(0, 2)->text(), QStringLiteral("1"));
    w.Command1_Click();
    ASSERT_EQ(ui.script.opened.size(), 1);
    EXPECT_EQ(ui.script.opened.at(0), w.archivo());
    EXPECT_EQ(workbook::openWorkbook(w.archivo())->cell(7, 1), QVariant(QStringLiteral("007")));
    setCarpetaDocumentos({});

    frmrptegresosman e;
    ASSERT_EQ(e.ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(e.ListView1->topLevelItem(0)->text(4), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(e.ListView1->topLevelItem(1)->text(3), QStringLiteral("Venta"));
    e.DTPicker2->setDate(QDate(2025, 3, 9));
    EXPECT_EQ(e.ListView1->topLevelItemCount(), 0);
    frmrptingresos i;
    ASSERT_EQ(i.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(i.ListView1->topLevelItem(0)->text(3), QStringLiteral("3"));
}

TEST_P(VentanasManualesTest, TheStudentsReportTakesAKnownCredentialOfAnyCampus) {
    entregado(QStringLiteral("007"), QStringLiteral("250302B07"), 2);
    const Ajustes guardados = ajustes();
    ajustes().carpetaReportes = test::rutaFuente(QStringLiteral("reportes"));
    frmrptmanporalumno w;
    w.txtcred->setText(QStringLiteral("999999Z99"));
    w.VerReporte();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("no existe clave en la bd, verifícalo")});
    ui.script.clear();
    const auto vista = test::VerReporte(ui.script);
    w.txtcred->setText(QStringLiteral("250302B07"));
    w.VerReporte();
    EXPECT_TRUE(ui.script.texts().isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(vista->abierto);
    EXPECT_EQ(vista->titulo, QStringLiteral("REPORTE DE ENTREGA DE MANUALES INDIVIDUAL"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("responsable")).toString(), QStringLiteral("MARTA CAJERA"));
    EXPECT_EQ(vista->filas.size(), 1);
    ajustes() = guardados;
}

// A unit handed out whose answer is lost with the server out of reach is
// looked for before the next credential is recorded: recorded, the window
// says so, prints the slip the lost save drew and shows whom it went to and
// the stock it left, writing nothing; not recorded, it goes out once. A key
// of more than five characters may go to a student again.
TEST_P(VentanasManualesTest, AUnitWhoseAnswerWasLostIsLookedForAtTheNextCredential) {
    manual(QStringLiteral("CURSO-WORD"), QStringLiteral("WORD AVANZADO"), 1);
    recibido(QStringLiteral("CURSO-WORD"), 5);
    frmegresos w;
    w.txtclavman->setText(QStringLiteral("CURSO-WORD"));
    tecla([&](int& k) { w.txtclavman_KeyPress(k); });
    const test::GuardadoDeVentana g{[&] { credencial(w, QStringLiteral("250301A01")); },
                                    [&] { return filas(QStringLiteral("egresos")); },
                                    QStringLiteral("la entrega del manual CURSO-WORD a 250301A01"),
                                    {QStringLiteral("el vale")}};
    for (bool grabada : {true, false}) {
        impresora->clear();
        w.lblaviso->clear();
        test::DudaSaldada(cnConexion, ui.script, g, grabada,
                          {.enDuda =
                               [&](bool) {
                                   EXPECT_EQ(w.lblaviso->text(), QString());
                                   EXPECT_EQ(impresora->count(), 0);
                               },
                           .saldada =
                               [&](bool estaba) {
                                   EXPECT_EQ(w.lblaviso->text(), QStringLiteral("REGISTRO EXITOSO AL ALUMNO 250301A01"));
                                   EXPECT_EQ(w.intExistencia(), estaba ? 4 : 3);
                                   EXPECT_EQ(w.txtNumCred->text(), QString());
                                   // One slip either way: the kept one, or the new unit's.
                                   ASSERT_EQ(impresora->count(), 1);
                                   EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("CRED: 250301A01")));
                               }});
    }
}

// A unit of a key of five characters (which goes to a student once) in doubt
// with the server out of reach, recorded there; the same credential again:
// what a lost answer left is settled before the rule reads what he was given,
// so the verdict is said (the slip printed) and the window goes on as after
// that unit, never refusing it as given before; nothing is written twice.
TEST_P(VentanasManualesTest, AUnitInDoubtIsSettledBeforeTheRuleOfAUnitGivenOnce) {
    recibido(QStringLiteral("007"), 5);
    frmegresos w;
    w.txtclavman->setText(QStringLiteral("007"));
    tecla([&](int& k) { w.txtclavman_KeyPress(k); });
    const QString que = QStringLiteral("la entrega del manual 007 a 250301A01");
    test::GuardarSinSaber(cnConexion, ui.script,
                          {[&] { credencial(w, QStringLiteral("250301A01")); },
                           [&] { return filas(QStringLiteral("egresos")); }, que, {QStringLiteral("el vale")}},
                          true);
    ASSERT_EQ(w.lblaviso->text(), QString());

    ui.script.clear();
    credencial(w, QStringLiteral("250301A01"));
    EXPECT_FALSE(ui.script.texts().contains(kYaSeLeDio));
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(que, QString(), {QStringLiteral("el vale")}))});
    EXPECT_EQ(filas(QStringLiteral("egresos")), 1);
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("CRED: 250301A01")));
    EXPECT_EQ(w.lblaviso->text(), QStringLiteral("REGISTRO EXITOSO AL ALUMNO 250301A01"));
    EXPECT_EQ(w.intExistencia(), 4);
    EXPECT_EQ(w.txtNumCred->text(), QString());
}

// A unit for one student in doubt, then one for another: the other student's
// is never taken for the first. It hears the first's verdict (the first's
// slip printed when it stands), and is handed out with its own slip.
TEST_P(VentanasManualesTest, AnotherStudentsUnitHearsTheEarlierVerdictAndIsHandedOut) {
    test::alumno(bd(), {QStringLiteral("250301A02"), 1});
    recibido(QStringLiteral("007"), 5);
    const auto entregasA = [&](const QString& cred) {
        return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM egresos WHERE bdcred = ?"), {cred}).toInt();
    };
    for (bool grabada : {true, false}) {
        fixture().exec(QStringLiteral("DELETE FROM egresos"));
        impresora->clear();
        frmegresos w;
        w.txtclavman->setText(QStringLiteral("007"));
        tecla([&](int& k) { w.txtclavman_KeyPress(k); });
        const test::GuardadoDeVentana primera{[&] { credencial(w, QStringLiteral("250301A01")); },
                                              [&] { return entregasA(QStringLiteral("250301A01")); },
                                              QStringLiteral("la entrega del manual 007 a 250301A01"),
                                              {QStringLiteral("el vale")}};
        const test::OtroSujeto otra{{[&] { credencial(w, QStringLiteral("250301A02")); },
                                     [&] { return entregasA(QStringLiteral("250301A02")); }, QString()},
                                    QStringLiteral("la entrega del manual 007 a 250301A02"),
                                    QStringLiteral("entrégalo de nuevo")};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primera, otra, grabada);
        EXPECT_EQ(w.lblaviso->text(), QStringLiteral("REGISTRO EXITOSO AL ALUMNO 250301A02"));
        EXPECT_EQ(w.intExistencia(), grabada ? 3 : 4);
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("CRED: 250301A02")));
    }
}

// A receipt of manuals whose answer is lost with the server out of reach is
// looked for at the next "Ingresar": recorded, the window says so (that
// alone) and closes as after it, writing nothing; not recorded, it is
// recorded once.
TEST_P(VentanasManualesTest, AnEntryOfManualsWhoseAnswerWasLostIsLookedForAtTheNextIngresar) {
    const QString que = QStringLiteral("la entrada de 12 manuales 007");
    for (bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded before the answer was lost" : "lost before it reached the server");
        frmingresos w;
        w.txtclavman->setText(QStringLiteral("007"));
        tecla([&](int& k) { w.txtclavman_KeyPress(k); });
        const test::GuardadoDeVentana g{[&] {
                                            w.txtCantidad->setText(QStringLiteral("12"));
                                            w.ingreso_Click();
                                        },
                                        [&] { return filas(QStringLiteral("ingresos")); }, que};
        const int antes = g.filas();
        test::GuardarSinSaber(cnConexion, ui.script, g, grabada);
        test::GuardarConLaDudaSinServidor(ui.script, g);
        EXPECT_NE(w.result(), QDialog::Accepted);
        test::GuardarTrasLaDuda(ui.script, g, grabada, antes + (grabada ? 1 : 0));
        EXPECT_EQ(ui.script.texts(), (grabada ? QStringList{test::Dicho(dudas::TextoGrabada(que, {}, {}))}
                                              : QStringList{test::Dicho(dudas::TextoNoGrabada(que, {})), kIngresoExitoso}));
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ExistenciaManual(bd(), QStringLiteral("007"), 1), 24);
}

// An entry of one manual in doubt, then an entry of another: the other hears
// the first's verdict and is recorded, once; its window closes as after it.
TEST_P(VentanasManualesTest, AnotherManualsEntryHearsTheEarlierVerdictAndIsRecorded) {
    manual(QStringLiteral("008"), QStringLiteral("EXCEL BASICO"), 1);
    const auto entradasDe = [&](const QString& clave) {
        return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM ingresos WHERE clavman = ?"), {clave}).toInt();
    };
    for (bool grabada : {true, false}) {
        fixture().exec(QStringLiteral("DELETE FROM ingresos"));
        bool cerrada = false;
        const auto entrar = [&](const QString& clave) {
            frmingresos w;
            w.txtclavman->setText(clave);
            tecla([&](int& k) { w.txtclavman_KeyPress(k); });
            w.txtCantidad->setText(QStringLiteral("12"));
            w.ingreso_Click();
            cerrada = w.result() == QDialog::Accepted;
        };
        const test::GuardadoDeVentana primera{[&] { entrar(QStringLiteral("007")); },
                                              [&] { return entradasDe(QStringLiteral("007")); },
                                              QStringLiteral("la entrada de 12 manuales 007")};
        const test::OtroSujeto otra{{[&] { entrar(QStringLiteral("008")); }, [&] { return entradasDe(QStringLiteral("008")); },
                                     QString()},
                                    QStringLiteral("la entrada de 12 manuales 008"),
                                    QStringLiteral("regístrala de nuevo")};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primera, otra, grabada);
        EXPECT_TRUE(cerrada);
        EXPECT_EQ(ui.script.texts().last(), kIngresoExitoso);
        EXPECT_EQ(ExistenciaManual(bd(), QStringLiteral("008"), 1), 12);
    }
}
