// The studio sale as a rule: folio of the bdfoli series, the rows it writes,
// the lines it marks, what it leaves alone, and what a failure leaves behind.
#include "cashier/efectivo.h"
#include "core/numeros.h"
#include "studio/venta_estudio.h"
#include "support/dbtest.h"
#include "support/grabar.h"
#include "support/respuesta_perdida.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace kelba;
using namespace kelba::studio;

// Test fixture whose helpers build a sale, save it, read the campus's folio counter, count rows
// and pending cart lines, and start several workstations at once, each on its own connection.
class VentaEstudioTest : public test::DbTest {
protected:
    static VentaEstudio venta(qint32 plantel, const QList<LineaCarrito>& lineas, int tipo = 0, int turno = 0) {
        VentaEstudio v;
        v.estacion = {.usuario = 2, .plantel = plantel, .pc = QStringLiteral("CAJA-1"), .fecha = QDate(2025, 3, 11),
                      .hora = QTime(10, 5, 9), .semana = 10, .turno = turno, .tipoFolio = tipo};
        v.cliente = QStringLiteral("  Mostrador ");
        v.lineas = lineas;
        v.efectivo = TotalCarrito(lineas);
        return v;
    }
    // The sale saved as its console saves it (through the one call), on the
    // test's connection or another workstation's.
    static VentaGrabada grabar(db::Connection& c, const VentaEstudio& v,
                               const std::function<void(const ResultadoVenta&)>& dentro = {}) {
        return test::grabar(c, [&](db::SaveTx& t) { return GrabarVentaEstudio(t, v, dentro); });
    }
    // Same save, on the test's own connection.
    VentaGrabada grabar(const VentaEstudio& v, const std::function<void(const ResultadoVenta&)>& dentro = {}) {
        return grabar(conn(), v, dentro);
    }
    // Reads the counter column of the series straight from the campus's folios row. For example,
    // plantel 1 and tipo 3 query bdfoli3 WHERE bdplan = 1.
    qint64 contador(qint32 plantel, int tipo) {
        return conn().scalar(QStringLiteral("SELECT bdfoli%1 FROM folios WHERE bdplan = ?").arg(tipo), {plantel}).toLongLong();
    }
    // The argument is raw SQL appended after WHERE. The default "1=1" counts every OtrosIngresos
    // row.
    int filas(const QString& where = QStringLiteral("1=1")) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE ") + where).toInt();
    }
    // `n` workstations, each on a connection of its own, start `trabajo` at
    // the same moment; what each one threw is kept by workstation.
    std::vector<std::string> enParalelo(int n, const std::function<void(int, db::Connection&)>& trabajo) {
        std::vector<std::string> errores(static_cast<size_t>(n));
        // Each thread increments this once its connection is open, then spins until all `n` have
        // opened, so the sales really overlap.
        std::atomic<int> listos{0};
        std::vector<std::thread> cajas;
        const db::ConnectionSettings s = settings();
        for (int i = 0; i < n; ++i) {
            cajas.emplace_back([&, i] {
                db::Connection c;  // a connection lives in the thread that opened it
                if (!c.open(s)) {
                    errores[size_t(i)] = "no abre";
                    return;
                }
                ++listos;
                while (listos.load() < n) std::this_thread::yield();
                try {
                    trabajo(i, c);
                } catch (const VentaRechazada&) {
                    errores[size_t(i)] = "rechazada";
                } catch (const std::exception& e) {
                    errores[size_t(i)] = e.what();
                }
            });
        }
        // The threads capture `errores`, `listos` and `trabajo` by reference, so all of them must
        // finish before this frame returns.
        for (auto& t : cajas) t.join();
        return errores;
    }
    // Cart lines of the campus not yet marked as recorded (GRABADO = 0). A successful sale brings
    // the count for its shown lines down to zero.
    int pendientes(qint32 plantel) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = ?"),
                             {plantel}).toInt();
    }
};
KELBA_DB_TEST_SUITE(VentaEstudioTest);

TEST_P(VentaEstudioTest, TwoLinesAreRecordedUnderTheFirstFolioWithEveryColumn) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Pestañas Mink Clásicas"), Money::centavos(80000));
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Retoque de Pestañas"), Money::centavos(40000));
    const auto lineas = LeerCarrito(conn(), 1);
    ASSERT_EQ(lineas.size(), 2);
    // 80000 + 40000 centavos = 120000 centavos, which is $1,200.00.
    EXPECT_EQ(TotalCarrito(lineas), Money::centavos(120000));

    // Folio type 3 and shift 1: every row must carry Tipo 3 and TurnoCobro 1.
    EXPECT_EQ(grabar(venta(1, lineas, 3, 1)).venta.folio, 1);
    EXPECT_EQ(contador(1, 3), 1);
    // Ordered by Importe descending, so row 0 is the 800.00 line and row 1 is the 400.00 line,
    // matching `importes` and `conceptos`.
    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, Importe, UsuarioCobro, PCCobro, "
        "DescripcionTexto, TurnoCobro, PlantelId, NombreLibre, DireccionLibre, TelefonoLibre, RFCLibre, "
        "CiudadyEstadoLibre, Tipo, TipoMovimiento, Estatus FROM OtrosIngresos ORDER BY Importe DESC"));
    ASSERT_EQ(r.recordCount(), 2);
    const qint64 importes[] = {80000, 40000};
    const char* conceptos[] = {"Pestañas Mink Clásicas", "Retoque de Pestañas"};
    for (int i = 0; i < 2; ++i) {
        // Each pass copies the recordset and moves the copy to row i, leaving `r` untouched.
        db::Recordset f = r;
        f.move(i);
        EXPECT_EQ(f.toInt(QStringLiteral("Folio")), 1);
        EXPECT_EQ(f.date(QStringLiteral("FechaCobro")), QDate(2025, 3, 11));
        EXPECT_EQ(f.time(QStringLiteral("HoraCobro")), QTime(10, 5, 9));
        EXPECT_EQ(f.toInt(QStringLiteral("SemanaCobro")), 10);
        // A studio sale has no student, so Credencial holds "N/A". Estatus "C" and a null
        // TipoMovimiento are checked below.
        EXPECT_EQ(f.text(QStringLiteral("Credencial")), QStringLiteral("N/A"));
        EXPECT_EQ(f.centavos(QStringLiteral("Importe")), importes[i]);
        EXPECT_EQ(f.toInt(QStringLiteral("UsuarioCobro")), 2);
        EXPECT_EQ(f.text(QStringLiteral("PCCobro")), QStringLiteral("CAJA-1"));
        EXPECT_EQ(f.text(QStringLiteral("DescripcionTexto")), QString::fromUtf8(conceptos[i]));
        EXPECT_EQ(f.toInt(QStringLiteral("TurnoCobro")), 1);
        EXPECT_EQ(f.toInt(QStringLiteral("PlantelId")), 1);
        EXPECT_EQ(f.text(QStringLiteral("NombreLibre")), QStringLiteral("Mostrador"));
        for (const char* vacia : {"DireccionLibre", "TelefonoLibre", "RFCLibre", "CiudadyEstadoLibre"})
            EXPECT_EQ(f.text(QString::fromLatin1(vacia)), QString()) << vacia;
        EXPECT_EQ(f.toInt(QStringLiteral("Tipo")), 3);
        EXPECT_TRUE(f.isNull(QStringLiteral("TipoMovimiento")));
        EXPECT_EQ(f.text(QStringLiteral("Estatus")), QStringLiteral("C"));
    }
    // Both cart lines are now marked GRABADO = 1, and none is left pending.
    EXPECT_EQ(pendientes(1), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresosSalon WHERE GRABADO = 1")).toInt(), 2);

    // The next sale of the series follows; another folio type has its own counter.
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::centavos(250000));
    EXPECT_EQ(grabar(venta(1, LeerCarrito(conn(), 1), 3)).venta.folio, 2);
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::centavos(250000));
    EXPECT_EQ(grabar(venta(1, LeerCarrito(conn(), 1), 0)).venta.folio, 1);
}

// Only the lines read before the save are charged. Lines added afterwards, here or on another
// campus, stay in their carts.
TEST_P(VentaEstudioTest, LinesAddedElsewhereAfterTheRefreshStayPending) {
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::centavos(250000));
    const auto mostradas = LeerCarrito(conn(), 1);
    // Added after `mostradas` was read, so this line is not part of the sale.
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Retoque de Pestañas"), Money::centavos(40000));  // another workstation
    AgregarLineaCarrito(conn(), 2, QStringLiteral("Paquete Novia"), Money::centavos(250000));       // another campus

    EXPECT_EQ(grabar(venta(1, mostradas)).venta.folio, 1);
    EXPECT_EQ(filas(), 1);
    // Importe is read in pesos: 250000 centavos come back as 2500.0.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(Importe) FROM OtrosIngresos")).toString().toDouble(), 2500.0);
    const auto quedan = LeerCarrito(conn(), 1);
    ASSERT_EQ(quedan.size(), 1);
    EXPECT_EQ(quedan[0].concepto, QStringLiteral("Retoque de Pestañas"));
    // The campus 2 cart is untouched.
    EXPECT_EQ(pendientes(2), 1);
}

// Each case changes the second shown line after the cart was read, then expects the sale of the
// stale lines to be refused as a whole.
TEST_P(VentaEstudioTest, AShownLineThatChangedRefusesTheWholeSale) {
    const struct {
        const char* caso;
        std::function<void(db::Connection&, const LineaCarrito&)> otraEstacion;
    } casos[] = {
        {"amount changed", [](db::Connection& c, const LineaCarrito& l) { CambiarImporteLinea(c, 1, l, Money::centavos(100)); }},
        {"line deleted", [](db::Connection& c, const LineaCarrito& l) { BorrarLineaCarrito(c, 1, l); }},
        {"cart emptied", [](db::Connection& c, const LineaCarrito&) { LimpiarCarrito(c, 1); }},
        {"already recorded", [](db::Connection& c, const LineaCarrito& l) { grabar(c, venta(1, {l})); }},
    };
    for (const auto& k : casos) {
        // Each case starts from a fresh cart of two lines.
        LimpiarCarrito(conn(), 1);
        AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::centavos(250000));
        AgregarLineaCarrito(conn(), 1, QStringLiteral("Retoque de Pestañas"), Money::centavos(40000));
        const auto mostradas = LeerCarrito(conn(), 1);
        const int antes = filas();
        const qint64 folio = contador(1, 0);
        // Only "already recorded" writes rows and draws a folio of its own. The other cases change
        // the cart alone.
        k.otraEstacion(conn(), mostradas[1]);
        const int despues = filas();
        const auto carrito = LeerCarrito(conn(), 1);
        EXPECT_THROW(grabar(venta(1, mostradas)), VentaRechazada) << k.caso;
        // A refusal leaves no transaction open on the connection.
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(filas(), despues) << k.caso;
        EXPECT_EQ(LeerCarrito(conn(), 1), carrito) << k.caso;
        // A refused sale draws no folio. When the other station recorded a sale, the counter moved
        // once for that sale, for example 0 → 1; otherwise it stays where it was.
        EXPECT_EQ(contador(1, 0), despues == antes ? folio : folio + 1) << k.caso;
    }
    // A sale with no lines at all is refused too.
    EXPECT_THROW(grabar(venta(1, {})), VentaRechazada);
}

TEST_P(VentaEstudioTest, AFreeConceptAtNothingRidesAlongAndOnlyASaleOfNothingIsRefused) {
    // Only free concepts still at 0: the counter's own words, nothing written.
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Cortesía"), Money());
    try {
        grabar(venta(1, LeerCarrito(conn(), 1)));
        ADD_FAILURE() << "recorded";
    } catch (const VentaRechazada& e) {
        // The text shown to the cashier, word for word.
        EXPECT_EQ(e.texto(), QStringLiteral("Escribe una Cantidad o Captura un Movimiento"));
    }
    EXPECT_EQ(filas(), 0);
    // The refused zero line stays pending in the cart.
    EXPECT_EQ(pendientes(1), 1);
    // A priced line beside it: the sale goes through with both lines, so a
    // forgotten 0 line never blocks the campus's cart.
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Corte"), Money::centavos(15000));
    const auto ambas = LeerCarrito(conn(), 1);
    // Both lines are recorded, and the total counts only the priced line: 0 + 15000 centavos.
    const ResultadoVenta r = grabar(venta(1, ambas)).venta;
    EXPECT_EQ(r.total, Money::centavos(15000));
    EXPECT_EQ(filas(QStringLiteral("Importe = 0 AND DescripcionTexto = 'Cortesía'")), 1);
    EXPECT_EQ(filas(QStringLiteral("Importe = 150 AND DescripcionTexto = 'Corte'")), 1);
    EXPECT_EQ(pendientes(1), 0);
}

// A client name one character over its limit of 100 is refused before anything is written. No
// folio is drawn, and the cart is untouched.
TEST_P(VentaEstudioTest, ATooLongClientIsRefusedWithNothingWritten) {
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Corte"), Money::centavos(15000));
    const auto lineas = LeerCarrito(conn(), 1);
    VentaEstudio largo = venta(1, {lineas[0]});
    largo.cliente = QString(101, QLatin1Char('c'));
    try {
        grabar(largo);
        ADD_FAILURE() << "recorded";
    } catch (const VentaRechazada& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Cliente: admite a lo más 100 caracteres y tiene 101. No se grabó nada."));
    }
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(contador(1, 0), 0);
    EXPECT_EQ(LeerCarrito(conn(), 1), lineas);

    // A concept longer than the cart's column is refused whole, never cut.
    try {
        // A 256-character concept, one over the 255 limit, is rejected with std::invalid_argument
        // rather than VentaRechazada.
        AgregarLineaCarrito(conn(), 1, QString(256, QLatin1Char('x')), Money::centavos(100));
        ADD_FAILURE() << "added";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("Concepto: admite a lo más 255 caracteres y tiene 256. No se grabó nada."));
    }
    EXPECT_EQ(LeerCarrito(conn(), 1), lineas);
}

TEST_P(VentaEstudioTest, AFailureInTheMiddleLeavesNothingAndDrawsNothingThatCounts) {
    // The counter stands at 4, so this sale would take folio 5.
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, bdfoli0) VALUES (1, 4)"));
    // A row already holding folio 5 of this series under a test-only unique
    // key: the sale's insert fails after the counter moved.
    conn().exec(QStringLiteral("CREATE UNIQUE INDEX ux_prueba_folio ON OtrosIngresos (PlantelId, Folio, Tipo)"));
    // Folio 5 is already taken under the test index, so the sale's insert collides after the
    // counter was advanced.
    fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Tipo) VALUES (5, 1, 'N/A', 0)"));
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::centavos(250000));
    const auto lineas = LeerCarrito(conn(), 1);
    bool dibujado = false;
    // The callback never runs because the insert fails first.
    EXPECT_THROW(grabar(venta(1, lineas), [&](const ResultadoVenta&) { dibujado = true; }), db::DbError);
    EXPECT_FALSE(dibujado);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(contador(1, 0), 4);
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(LeerCarrito(conn(), 1), lineas);

    // A failure of the drawing inside the transaction rolls back too.
    conn().exec(QStringLiteral("DROP INDEX ux_prueba_folio"));
    // Removes the blocking row, so this time only the callback fails.
    fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
    EXPECT_THROW(grabar(venta(1, lineas), [](const ResultadoVenta&) { throw std::runtime_error("sin papel"); }),
                 std::runtime_error);
    // The callback's exception undoes the counter, the rows and the cart mark alike.
    EXPECT_EQ(contador(1, 0), 4);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(pendientes(1), 1);
}

TEST_P(VentaEstudioTest, TwoWorkstationsSellingAtOnceGetTheirOwnFolioAndLines) {
    // Each workstation gets two lines with amounts of its own, for example caja 2: 30000 and 300
    // centavos.
    constexpr int kCajas = 6;
    std::vector<QList<LineaCarrito>> mostradas(kCajas);
    for (int i = 0; i < kCajas; ++i) {
        AgregarLineaCarrito(conn(), 1, QStringLiteral("caja %1 a").arg(i), Money::centavos(10000 * (i + 1)));
        AgregarLineaCarrito(conn(), 1, QStringLiteral("caja %1 b").arg(i), Money::centavos(100 * (i + 1)));
        // The trailing space in the prefix keeps one workstation's lines apart from another whose
        // number starts with the same digit.
        for (const auto& l : LeerCarrito(conn(), 1))
            if (l.concepto.startsWith(QStringLiteral("caja %1 ").arg(i))) mostradas[i] << l;
    }
    std::vector<qint64> folios(kCajas, 0);
    const auto errores = enParalelo(kCajas, [&](int i, db::Connection& c) {
        VentaEstudio v = venta(1, mostradas[size_t(i)]);
        v.estacion.pc = QStringLiteral("CAJA-%1").arg(i);
        // Each thread writes only its own slot of `folios`.
        folios[size_t(i)] = grabar(c, v).venta.folio;
    });
    QSet<qint64> distintos;
    for (int i = 0; i < kCajas; ++i) {
        EXPECT_EQ(errores[i], "") << "caja " << i;
        distintos.insert(folios[i]);
        // Each folio must hold exactly that workstation's two lines, ordered so "a" comes before
        // "b", and carry its own PC name.
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT DescripcionTexto, PCCobro FROM OtrosIngresos WHERE Folio = ? ORDER BY DescripcionTexto"),
            {folios[i]});
        ASSERT_EQ(r.recordCount(), 2) << "caja " << i;
        EXPECT_EQ(r.value(0, 0).toString(), QStringLiteral("caja %1 a").arg(i));
        EXPECT_EQ(r.value(1, 0).toString(), QStringLiteral("caja %1 b").arg(i));
        EXPECT_EQ(r.value(0, 1).toString(), QStringLiteral("CAJA-%1").arg(i));
    }
    // Six distinct folios, and a counter at 6: no folio was given twice or skipped.
    EXPECT_EQ(distintos.size(), kCajas);
    EXPECT_EQ(contador(1, 0), kCajas);
    EXPECT_EQ(pendientes(1), 0);
}

// Both stations charge the same shown line. Exactly one records it, and the other is refused, so
// one row and one folio result.
TEST_P(VentaEstudioTest, TwoWorkstationsChargingTheSameLinesRecordThemOnce) {
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::centavos(250000));
    const auto mostradas = LeerCarrito(conn(), 1);
    const auto errores =
        enParalelo(2, [&](int, db::Connection& c) { grabar(c, venta(1, mostradas)); });
    const int grabadas = int(std::count(errores.begin(), errores.end(), std::string()));
    const int rechazadas = int(std::count(errores.begin(), errores.end(), std::string("rechazada")));
    EXPECT_EQ(grabadas, 1);
    EXPECT_EQ(rechazadas, 1);
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(contador(1, 0), 1);
}

TEST_P(VentaEstudioTest, ASaleTakesTwoRoundTripsWhateverItsLines) {
    for (int n : {1, 3, 12}) {
        for (int i = 0; i < n; ++i) AgregarLineaCarrito(conn(), 1, QStringLiteral("línea %1").arg(i), Money::centavos(10000 + i));
        const auto lineas = LeerCarrito(conn(), 1);
        ASSERT_EQ(lineas.size(), n);
        // The sale's cost is measured as a difference in the connection's round-trip count.
        const qint64 antes = conn().roundTrips();
        grabar(venta(1, lineas));
        // PostgreSQL: the counter, the copy and the mark in one flight, then
        // the commit with the trace's key and the cart it leaves. SQLite
        // counts its statements: BEGIN, the three, the key, the cart, COMMIT.
        EXPECT_LE(conn().roundTrips() - antes, isPg() ? 2 : 7) << n << " lines";
        EXPECT_EQ(pendientes(1), 0);
    }
    EXPECT_EQ(filas(), 16);
}

// Another transaction holds the campus's folios. A sale from a connection opened with
// openAnother(800) is refused with the busy message instead of waiting indefinitely.
TEST_P(VentaEstudioTest, ACounterHeldByAnotherWorkstationRefusesTheSaleAfterTheBound) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, bdfoli0) VALUES (1, 4)"));
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::centavos(250000));
    const auto lineas = LeerCarrito(conn(), 1);
    auto detenida = holdFolios(1);
    auto caja = openAnother(800);
    ASSERT_TRUE(detenida && caja);
    try {
        grabar(*caja, venta(1, lineas));
        FAIL() << "the sale waited past the bound";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("El plantel está ocupado por otra operación. No se grabó nada; intenta de "
                                           "nuevo en unos momentos."));
    }
    // The refused sale leaves that connection with no transaction open.
    EXPECT_FALSE(caja->inTransaction());
    detenida->rollback();
    EXPECT_EQ(contador(1, 0), 4);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(LeerCarrito(conn(), 1), lineas);
    // Free again, the same sale goes through.
    EXPECT_EQ(grabar(*caja, venta(1, lineas)).venta.folio, 5);
}

TEST(VentaEstudioTexto, TotalInWords) {
    // $1,200 in words, with centavos as 00/100. Zero is spelled out as CERO.
    EXPECT_EQ(ImporteConLetra(Money::pesos(1200)), QStringLiteral("(MIL DOSCIENTOS PESOS 00/100 M.N.)"));
    EXPECT_EQ(ImporteConLetra(Money()), QStringLiteral("(CERO PESOS 00/100 M.N.)"));
}

// ImporteTecleado accepts whole pesos only, with surrounding spaces and leading zeros allowed. It
// refuses empty text, decimals, signs and letters. A value beyond 999999999999999 comes back
// clamped to that value, so it is still known to be too large.
TEST(VentaEstudioTexto, TypedPesosAndTheirBounds) {
    const struct {
        const char* texto;
        std::optional<Money> pesos;
        bool dentro;  // within the largest amount
    } casos[] = {
        {"0", Money(), true},
        {" 400 ", Money::pesos(400), true},
        {"099999", Money::pesos(99999), true},
        {"100000", Money::pesos(100000), false},
        {"999999999999999", Money::pesos(999999999999999), false},
        {"12345678901234567890", Money::pesos(999999999999999), false},  // only known as too large
        {"", std::nullopt, false},
        {"12.5", std::nullopt, false},
        {"-3", std::nullopt, false},
        {"abc", std::nullopt, false},
    };
    for (const auto& c : casos) {
        const auto p = cashier::ImporteTecleado(QString::fromLatin1(c.texto));
        EXPECT_EQ(p, c.pesos) << c.texto;
        // An empty text from DefectoImporteEstudio means the amount is accepted: 99999 pesos
        // passes, and 100000 does not.
        if (p) {
            EXPECT_EQ(DefectoImporteEstudio(*p, QStringLiteral("El importe")).isEmpty(), c.dentro) << c.texto;
        }
    }
    EXPECT_EQ(DefectoImporteEstudio(Money::pesos(-1), QStringLiteral("El importe")),
              QStringLiteral("El importe no puede ser negativo."));
    // Change is cash minus total, 1000 − 400 = 600. Short cash gives zero change, never a negative
    // amount.
    EXPECT_EQ(cashier::Cambio(Money::pesos(1000), Money::pesos(400)), Money::pesos(600));
    EXPECT_EQ(cashier::Cambio(Money::pesos(300), Money::pesos(400)), Money());
    EXPECT_EQ(TextoTotalEstudio(Money::pesos(300)), QStringLiteral("$ 300.00"));
    EXPECT_EQ(TextoTotalEstudio(Money()), QStringLiteral("$ 0.00"));
}

// The answer to the sale's commit lost: not recorded, nothing was and the
// cart is as it was; recorded, the sale returns its folio and the cart it
// left, read again with what was looked for.
TEST_P(VentaEstudioTest, ASaleWhoseAnswerWasLostSaysWhatTheServerHolds) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Corte"), Money::centavos(15000));
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Peinado"), Money::centavos(20000));
    const QList<LineaCarrito> lineas = LeerCarrito(conn(), 1);
    // $350.00 is the 150 + 200 of the two lines, as the loss message describes them.
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabar(venta(1, lineas)); },
        QStringLiteral("la venta de estudio de $350.00 a Mostrador"));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(pendientes(1), 2);
    // A line added meanwhile stays pending.
    AgregarLineaCarrito(conn(), 1, QStringLiteral("Tinte"), Money::centavos(30000));
    const VentaGrabada g =
        test::GrabadaConRespuestaPerdida(conn(), [&] { return grabar(venta(1, lineas)); });
    const QList<LineaCarrito>& despues = g.carrito;
    EXPECT_EQ(g.venta.folio, 1);
    EXPECT_EQ(filas(QStringLiteral("Folio = 1")), 2);
    ASSERT_EQ(despues.size(), 1);
    EXPECT_EQ(despues[0].concepto, QStringLiteral("Tinte"));
}

// Two sales alike in one second (the same concept, amount, client and
// time): the second lost before its commit is not recorded while the
// first's rows stand and its folio stays free; lost after it, it is found
// as its own, with the next folio.
TEST_P(VentaEstudioTest, TwoSalesAlikeInOneSecondAreToldApartAfterALostAnswer) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
    // Each call adds one 150-peso "Corte" line and reads the cart. After the first sale marks its
    // line, the second cart holds only the new one.
    const auto carrito = [&] {
        AgregarLineaCarrito(conn(), 1, QStringLiteral("Corte"), Money::pesos(150));
        return LeerCarrito(conn(), 1);
    };
    ASSERT_EQ(grabar(venta(1, carrito())).venta.folio, 1);
    const QList<LineaCarrito> segunda = carrito();
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabar(venta(1, segunda)); },
        QStringLiteral("la venta de estudio de $150.00 a Mostrador"));
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(filas(QStringLiteral("Folio = 1")), 1);
    // The lost second sale left no row and no folio, and its line stays pending.
    EXPECT_EQ(contador(1, 0), 1);
    EXPECT_EQ(pendientes(1), 1);
    const VentaGrabada g =
        test::GrabadaConRespuestaPerdida(conn(), [&] { return grabar(venta(1, segunda)); });
    const QList<LineaCarrito>& despues = g.carrito;
    // Found after the loss, the second sale has folio 2 and its own total, and the cart is empty.
    EXPECT_EQ(g.venta.folio, 2);
    EXPECT_EQ(g.venta.total, Money::pesos(150));
    EXPECT_EQ(filas(QStringLiteral("Folio = 2")), 1);
    EXPECT_EQ(contador(1, 0), 2);
    EXPECT_TRUE(despues.isEmpty());
}
