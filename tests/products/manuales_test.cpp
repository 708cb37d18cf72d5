// The manuals: the stock rule and its refusals, one unit under the manual's
// row held, the repeat rule, the buyer's name, the slip, the stock sheet and
// its workbook, the listings and the book deposits.
#include "core/limites.h"
#include "platform/print/recorder.h"
#include "platform/workbook/workbook.h"
#include "products/manuales.h"
#include "productos_fixture.h"
#include "support/sin_operador.h"

#include <functional>
#include <latch>
#include <thread>

using namespace kelba;
using namespace kelba::products;

namespace {

class ManualesTest : public test::ProductosBase {
protected:
    void SetUp() override {
        ProductosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::alumno(conn(), {QStringLiteral("250301A01"), 1});
        test::alumno(conn(), {QStringLiteral("250302B07"), 2, QStringLiteral("LUIS"), QStringLiteral("PAZ"),
                              QStringLiteral("GIL")});
    }
};
KELBA_DB_TEST_SUITE(ManualesTest);

// Employee `usuario`, role 900, at campus 1 on the test's day.
Estacion estacion(qint32 usuario) {
    return Estacion{.usuario = usuario, .puesto = rol::kAdministrador, .plantel = 1, .fecha = test::kHoyProductos};
}

template <typename F>
std::pair<QString, QString> rechazo(F&& f) {
    try {
        f();
    } catch (const Rechazo& r) {
        return {r.texto(), r.titulo()};
    }
    return {QStringLiteral("(sin rechazo)"), {}};
}

}  // namespace

TEST(Manuales, TheSaleWordAndTheBuyersNameBounds) {
    for (const char* v : {"VENTA", "venta", " Venta ", "vEnTa"}) EXPECT_TRUE(EsVenta(QString::fromLatin1(v))) << v;
    for (const char* v : {"VENTAS", "", "250301A01"}) EXPECT_FALSE(EsVenta(QString::fromLatin1(v))) << v;
    EXPECT_FALSE(NombreCompradorValido(QString(9, QLatin1Char('A'))));
    EXPECT_TRUE(NombreCompradorValido(QString(10, QLatin1Char('A'))));
    EXPECT_TRUE(NombreCompradorValido(QString(49, QLatin1Char('A'))));
    EXPECT_FALSE(NombreCompradorValido(QString(50, QLatin1Char('A'))));
    EXPECT_FALSE(NombreCompradorValido(QStringLiteral("   ANA    ")));  // counted without the blanks around it
    EXPECT_FALSE(NombreCompradorValido({}));
}

TEST_P(ManualesTest, AcceptingRefusesUnknownNeverReceivedAndStockOfZeroOrLess) {
    manual(QStringLiteral("M1"), QStringLiteral("WORD"));
    manual(QStringLiteral("M2"), QStringLiteral("EXCEL"));
    manual(QStringLiteral("M3"), QStringLiteral("ACCESS"));
    manual(QStringLiteral("M4"), QStringLiteral("POWER POINT"));
    recibido(QStringLiteral("M1"), 5, 2);  // only another campus holds it
    recibido(QStringLiteral("M2"), 1);
    entregado(QStringLiteral("M2"), QStringLiteral("250301A01"));
    recibido(QStringLiteral("M3"), 1);
    entregado(QStringLiteral("M3"), QStringLiteral("250301A01"));
    entregado(QStringLiteral("M3"), QStringLiteral("250302B07"));
    recibido(QStringLiteral("M4"), 3);
    entregado(QStringLiteral("M4"), QStringLiteral("250301A01"));
    EXPECT_EQ(rechazo([&] { AceptarManual(conn(), QStringLiteral("NOPE"), 1); }).first, kManualNoExiste);
    EXPECT_EQ(rechazo([&] { AceptarManual(conn(), QStringLiteral("M1"), 1); }),
              std::pair(kExistenciaEnCero, kTituloAviso));
    EXPECT_EQ(rechazo([&] { AceptarManual(conn(), QStringLiteral("M2"), 1); }), std::pair(kNoSePuedenEgresos, kTituloAviso));
    EXPECT_EQ(rechazo([&] { AceptarManual(conn(), QStringLiteral("M3"), 1); }), std::pair(kNoSePuedenEgresos, kTituloAviso));
    const ManualAceptado a = AceptarManual(conn(), QStringLiteral(" M4 "), 1);
    EXPECT_EQ(a.existencia, 2);
    EXPECT_EQ(a.manual.modulo, QStringLiteral("POWER POINT"));
    EXPECT_EQ(AceptarManual(conn(), QStringLiteral("M1"), 2).existencia, 5);
}

TEST_P(ManualesTest, AUnitIsRecordedOnlyWhileTheCampusHoldsStock) {
    manual(QStringLiteral("M1"), QStringLiteral("WORD"));
    recibido(QStringLiteral("M1"), 1);
    int dibujos = 0;
    EXPECT_EQ(grabarEgresoManual(conn(), unidad(QStringLiteral("M1"), QStringLiteral("250302B07")), [&] { ++dibujos; }), 0);
    EXPECT_EQ(dibujos, 1);
    const db::Recordset r = conn().query(QStringLiteral("SELECT clavman, fecha, bdcred, bdusua, bdplan FROM egresos"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.date(QStringLiteral("fecha")), test::kHoyProductos);
    EXPECT_EQ(r.text(QStringLiteral("bdcred")), QStringLiteral("250302B07"));  // a student of another campus
    EXPECT_EQ(r.toInt(QStringLiteral("bdplan")), 1);                           // the row carries the operator's
    EXPECT_EQ(r.toInt(QStringLiteral("bdusua")), 5);
    EXPECT_EQ(rechazo([&] { grabarEgresoManual(conn(), unidad(QStringLiteral("M1"), QStringLiteral("250301A01"))); }),
              std::pair(kExistenciaEnCero, kTituloAviso));
    // A slip that fails to draw takes its unit back with it.
    recibido(QStringLiteral("M1"), 1);
    EXPECT_THROW(grabarEgresoManual(conn(), unidad(QStringLiteral("M1"), QStringLiteral("250301A01")),
                                    [] { throw std::runtime_error("sin papel"); }),
                 std::runtime_error);
    EXPECT_EQ(filas(QStringLiteral("egresos")), 1);
    EXPECT_EQ(rechazo([&] { grabarEgresoManual(conn(), unidad(QStringLiteral("M1"), QStringLiteral("999999Z99"))); }).first,
              kCredencialNoExiste);
}

TEST_P(ManualesTest, AKeyOfFiveCharactersGoesToAStudentOnceAKeyOfSixAgain) {
    manual(QStringLiteral("ABCDE"), QStringLiteral("WORD"));
    manual(QStringLiteral("ABCDEF"), QStringLiteral("EXCEL"));
    recibido(QStringLiteral("ABCDE"), 5);
    recibido(QStringLiteral("ABCDEF"), 5);
    entregado(QStringLiteral("ABCDE"), QStringLiteral("250301A01"), 2);  // at another campus
    EXPECT_TRUE(YaEntregado(conn(), QStringLiteral("ABCDE"), QStringLiteral("250301A01")));
    EXPECT_EQ(rechazo([&] { grabarEgresoManual(conn(), unidad(QStringLiteral("ABCDE"), QStringLiteral("250301A01"))); }).first,
              kYaSeLeDio);
    grabarEgresoManual(conn(), unidad(QStringLiteral("ABCDEF"), QStringLiteral("250301A01")));
    EXPECT_FALSE(YaEntregado(conn(), QStringLiteral("ABCDEF"), QStringLiteral("250301A01")));
    grabarEgresoManual(conn(), unidad(QStringLiteral("ABCDEF"), QStringLiteral("250301A01")));
    // Sales are never repeats.
    grabarEgresoManual(conn(), unidad(QStringLiteral("ABCDE"), QStringLiteral("JUAN PEREZ GOMEZ"), true));
    grabarEgresoManual(conn(), unidad(QStringLiteral("ABCDE"), QStringLiteral("  JUAN PEREZ GOMEZ  "), true));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM egresos WHERE bdcred = 'JUAN PEREZ GOMEZ'")).toInt(), 2);
    EXPECT_EQ(ExistenciaManual(conn(), QStringLiteral("ABCDE"), 1), 3);
    EXPECT_EQ(ExistenciaManual(conn(), QStringLiteral("ABCDEF"), 1), 3);
}

TEST_P(ManualesTest, ABuyersNameOutOfBoundsIsRefused) {
    manual(QStringLiteral("M1"), QStringLiteral("WORD"));
    recibido(QStringLiteral("M1"), 9);
    for (int n : {9, 50}) {
        EXPECT_EQ(rechazo([&] {
                      grabarEgresoManual(conn(), unidad(QStringLiteral("M1"), QString(n, QLatin1Char('N')), true));
                  }).first,
                  kPreguntaComprador)
            << n;
    }
    for (int n : {10, 49}) grabarEgresoManual(conn(), unidad(QStringLiteral("M1"), QString(n, QLatin1Char('N')), true));
    EXPECT_EQ(filas(QStringLiteral("egresos")), 2);
    // A NUL would cut the name short on one backend only: refused on both,
    // and so is a credential holding one.
    const struct {
        QString destino;
        bool venta;
        QString mensaje;
    } casos[] = {
        {QStringLiteral("COMPRADOR") + QChar(0) + QStringLiteral("XY"), true,
         QStringLiteral("Comprador: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {QStringLiteral("130101A") + QChar(0), false, kCredencialNoExiste},
    };
    for (const auto& k : casos)
        EXPECT_EQ(rechazo([&] { grabarEgresoManual(conn(), unidad(QStringLiteral("M1"), k.destino, k.venta)); }).first,
                  k.mensaje);
    EXPECT_EQ(filas(QStringLiteral("egresos")), 2);
}

TEST_P(ManualesTest, TwoStationsWithStockOneRecordOneUnit) {
    manual(QStringLiteral("M1"), QStringLiteral("WORD"));
    recibido(QStringLiteral("M1"), 1);
    std::latch salida(2);
    std::vector<QString> resultados(2);
    std::vector<std::thread> hilos;
    const QStringList creds{QStringLiteral("250301A01"), QStringLiteral("250302B07")};
    for (int caja = 0; caja < 2; ++caja)
        hilos.emplace_back([&, caja] {
            try {
                auto c = openAnother();
                salida.arrive_and_wait();
                grabarEgresoManual(*c, unidad(QStringLiteral("M1"), creds.at(caja)));
                resultados[caja] = QStringLiteral("grabado");
            } catch (const Rechazo& r) {
                resultados[caja] = r.texto();
            } catch (const std::exception& e) {
                resultados[caja] = QString::fromUtf8(e.what());
            }
        });
    for (auto& h : hilos) h.join();
    std::sort(resultados.begin(), resultados.end());
    EXPECT_EQ(resultados, (std::vector<QString>{kExistenciaEnCero, QStringLiteral("grabado")}));
    EXPECT_EQ(filas(QStringLiteral("egresos")), 1);
}

TEST(Manuales, TheSlipIsARuleAndEightLines) {
    print::ScopedRecorder grabadora;
    print::Printer p;
    DibujarValeManual(p, {QStringLiteral(" venta "), QStringLiteral("JUAN PEREZ GOMEZ"), QDate(2025, 3, 10), 11,
                          QStringLiteral("007"), QStringLiteral("WORD BASICO"), QStringLiteral("MARTA CAJERA")});
    p.endDoc();
    ASSERT_EQ(grabadora->count(), 1);
    EXPECT_EQ(grabadora->last().printQuality, print::kQualityHigh);
    EXPECT_EQ(print::cellLines(grabadora->lastPage()),
              (QStringList{QStringLiteral("0.00|============================"),
                           QStringLiteral("0.70|LLENAR CON NOMBRE Y FIRMA EL ALUMNO"),
                           QStringLiteral("1.40|ZORV COMPUTACIÓN E INGLES"), QStringLiteral("2.10|CRED: venta"),
                           QStringLiteral("2.80|NOMB: JUAN PEREZ GOMEZ"), QStringLiteral("3.50|FECHA: 10/03/2025  SEM:11"),
                           QStringLiteral("4.20|CLAVE DEL MANUAL ENTREGADO: 007"), QStringLiteral("4.90|MODULO: WORD BASICO"),
                           QStringLiteral("5.60|AUT: MARTA CAJERA")}));
    const print::TextItem* t = grabadora->lastPage().find(QStringLiteral("CRED: venta"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->fontName, QStringLiteral("Courier10 BT Bold"));
    EXPECT_EQ(t->size, 8);
}

TEST_P(ManualesTest, TheReceiptIsRecordedByNamedColumnsForCatalogueManualsOnly) {
    manual(QStringLiteral("007"), QStringLiteral("WORD"));
    grabarIngresoManual(conn(), {QStringLiteral(" 007 "), 12, estacion(5)});
    const db::Recordset r = conn().query(QStringLiteral("SELECT clavman, fecha, cantidad, bdusua, bdplan FROM ingresos"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("clavman")), QStringLiteral("007"));
    EXPECT_EQ(r.toInt(QStringLiteral("cantidad")), 12);
    EXPECT_EQ(r.toInt(QStringLiteral("bdusua")), 5);
    EXPECT_EQ(r.date(QStringLiteral("fecha")), test::kHoyProductos);
    EXPECT_EQ(rechazo([&] { grabarIngresoManual(conn(), {QStringLiteral("NOPE"), 1, estacion(5)}); }).first,
              kManualNoExiste);
    for (qint32 q : {0, -1, 32768})
        EXPECT_EQ(rechazo([&] { grabarIngresoManual(conn(), {QStringLiteral("007"), q, estacion(5)}); }).first,
                  kCantidadMayorACero);
    // Only the administrator below employee 400 receives manuals.
    EXPECT_EQ(rechazo([&] { grabarIngresoManual(conn(), {QStringLiteral("007"), 1, estacion(400)}); }).first,
              kSinPermiso);
    EXPECT_EQ(filas(QStringLiteral("ingresos")), 1);
}

// The hand-out, the manual stock-in and the deposit ask the role of the
// station they are given: one that names no operator is refused in the
// administrator's role too, and none of the three writes a row.
TEST_P(ManualesTest, AStationWithoutAnOperatorRecordsNoManualAndNoDeposit) {
    manual(QStringLiteral("M1"), QStringLiteral("WORD"));
    recibido(QStringLiteral("M1"), 3);
    const Deposito d = LeerDeposito(QDate(2025, 3, 7), QStringLiteral("12"), QStringLiteral("150"), QStringLiteral("1800"));
    for (const auto& c : test::EstacionesSinOperador(estacion(5))) {
        SCOPED_TRACE(c.nombre);
        EgresoManual e = unidad(QStringLiteral("M1"), QStringLiteral("250301A01"));
        e.estacion = c.estacion;
        EXPECT_EQ(rechazo([&] { grabarEgresoManual(conn(), e); }).first, kSinPermiso);
        EXPECT_EQ(rechazo([&] { grabarIngresoManual(conn(), {QStringLiteral("M1"), 1, c.estacion}); }).first, kSinPermiso);
        EXPECT_EQ(rechazo([&] { grabarDeposito(conn(), d, c.estacion); }).first, kSinPermiso);
    }
    EXPECT_EQ(filas(QStringLiteral("egresos")), 0);
    EXPECT_EQ(filas(QStringLiteral("ingresos")), 1);  // the fixture's receipt alone
    EXPECT_EQ(filas(QStringLiteral("depositoslib")), 0);
    // The same three from employee 5 are recorded.
    EgresoManual e = unidad(QStringLiteral("M1"), QStringLiteral("250301A01"));
    e.estacion = estacion(5);
    grabarEgresoManual(conn(), e);
    grabarIngresoManual(conn(), {QStringLiteral("M1"), 1, estacion(5)});
    grabarDeposito(conn(), d, estacion(5));
    EXPECT_EQ(filas(QStringLiteral("egresos")), 1);
    EXPECT_EQ(filas(QStringLiteral("ingresos")), 2);
    EXPECT_EQ(filas(QStringLiteral("depositoslib")), 1);
}

TEST_P(ManualesTest, TheStockSheetSkipsNeverReceivedAndZeroAndKeepsKeysAsText) {
    manual(QStringLiteral("007"), QStringLiteral("WORD"));
    manual(QStringLiteral("B2"), QStringLiteral("NUNCA RECIBIDO"));
    manual(QStringLiteral("C3"), QStringLiteral("AGOTADO"));
    manual(QStringLiteral("D4"), QStringLiteral("DE MAS"));
    recibido(QStringLiteral("007"), 3);
    recibido(QStringLiteral("007"), 2);
    entregado(QStringLiteral("007"), QStringLiteral("250301A01"));
    recibido(QStringLiteral("C3"), 1);
    entregado(QStringLiteral("C3"), QStringLiteral("250301A01"));
    recibido(QStringLiteral("D4"), 1);
    entregado(QStringLiteral("D4"), QStringLiteral("250301A01"));
    entregado(QStringLiteral("D4"), QStringLiteral("250302B07"));
    recibido(QStringLiteral("B2"), 8, 2);  // another campus
    const qint64 antes = conn().roundTrips();
    const QList<FilaExistencia> f = ExistenciasManuales(conn(), 1);
    EXPECT_EQ(conn().roundTrips() - antes, 1);
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f.at(0).clavman, QStringLiteral("007"));
    EXPECT_EQ(f.at(0).existencia, 4);
    EXPECT_EQ(f.at(1).clavman, QStringLiteral("D4"));
    EXPECT_EQ(f.at(1).existencia, -1);
    const QString archivo = tmp.filePath(QStringLiteral("existencias.xlsx"));
    ASSERT_EQ(EscribirHojaExistencias(archivo, {QStringLiteral("INSTITUTO"), QStringLiteral("PLANTEL 1"), {}}, f), QString());
    const auto libro = workbook::openWorkbook(archivo);
    EXPECT_EQ(libro->cell(1, 1), QVariant(QStringLiteral("INSTITUTO")));
    EXPECT_EQ(libro->cell(4, 1), QVariant(QStringLiteral("REPORTE DE EXISTENCIAS DE MANUALES")));
    EXPECT_EQ(libro->cell(6, 2), QVariant(QStringLiteral("MODULO")));
    EXPECT_EQ(libro->cell(7, 1), QVariant(QStringLiteral("007")));
    EXPECT_EQ(libro->cell(7, 3).toInt(), 4);
    EXPECT_EQ(libro->cell(8, 3).toInt(), -1);
    EXPECT_EQ(libro->lastRow(), 8);
    // A campus without receipts: the heads alone.
    ASSERT_EQ(EscribirHojaExistencias(archivo, {}, ExistenciasManuales(conn(), 3)), QString());
    EXPECT_EQ(workbook::openWorkbook(archivo)->lastRow(), 6);
}

TEST_P(ManualesTest, TheListingsShowTheCampusRangeWithNamesAndSales) {
    manual(QStringLiteral("007"), QStringLiteral("WORD"));
    recibido(QStringLiteral("007"), 3, 1, QDate(2025, 3, 3));
    recibido(QStringLiteral("GONE"), 2, 1, QDate(2025, 3, 10));
    recibido(QStringLiteral("007"), 9, 2, QDate(2025, 3, 5));
    recibido(QStringLiteral("007"), 1, 1, QDate(2025, 3, 11));
    entregado(QStringLiteral("007"), QStringLiteral("JUAN PEREZ GOMEZ"), 1, QDate(2025, 3, 4), 27);
    entregado(QStringLiteral("007"), QStringLiteral("250301A01"), 1, QDate(2025, 3, 3));
    entregado(QStringLiteral("007"), QStringLiteral("240101A99"), 1, QDate(2025, 3, 5));
    entregado(QStringLiteral("007"), QStringLiteral("250302B07"), 2, QDate(2025, 3, 5));
    const QList<FilaIngreso> i = ListarIngresos(conn(), 1, QDate(2025, 3, 3), QDate(2025, 3, 10));
    ASSERT_EQ(i.size(), 2);
    EXPECT_EQ(FechaListado(i.at(0).fecha), QStringLiteral("03/marzo/2025"));
    EXPECT_EQ(i.at(0).modulo, QStringLiteral("WORD"));
    EXPECT_EQ(i.at(1).modulo, QString());
    EXPECT_EQ(i.at(1).cantidad.toInt(), 2);
    const QList<FilaEgreso> e = ListarEgresos(conn(), 1, QDate(2025, 3, 1), QDate(2025, 3, 31));
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e.at(0).credencial, QStringLiteral("250301A01"));
    EXPECT_EQ(e.at(0).nombre, QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(e.at(1).credencial, QStringLiteral("Venta"));
    EXPECT_EQ(e.at(1).nombre, QStringLiteral("JUAN PEREZ GOMEZ"));
    EXPECT_EQ(e.at(1).usuario.toInt(), 27);
    EXPECT_EQ(e.at(2).credencial, QStringLiteral("240101A99"));
    EXPECT_EQ(e.at(2).nombre, QString());
    EXPECT_TRUE(ListarEgresos(conn(), 1, QDate(2025, 3, 31), QDate(2025, 3, 1)).isEmpty());
}

TEST_P(ManualesTest, ADepositKeepsItsValuesInTheirColumnsAndTheTotalsCountBooksForSale) {
    const Deposito d = LeerDeposito(QDate(2025, 3, 7), QStringLiteral(" 12 "), QStringLiteral("150"),
                                    QStringLiteral("1800"));
    grabarDeposito(conn(), d, estacion(5));
    grabarDeposito(conn(), LeerDeposito(QDate(2025, 3, 9), QStringLiteral("1"), QStringLiteral("150.50"),
                                        QStringLiteral("150.50")),
                   estacion(5));
    const db::Recordset r = conn().query(QStringLiteral("SELECT fecha, nolib, costo, imp, bdusua, bdplan FROM depositoslib "
                                                        "ORDER BY fecha"));
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.date(QStringLiteral("fecha")), QDate(2025, 3, 7));
    EXPECT_EQ(r.toInt(QStringLiteral("nolib")), 12);
    EXPECT_EQ(r.money(QStringLiteral("costo")), Money::pesos(150));
    EXPECT_EQ(r.money(QStringLiteral("imp")), Money::pesos(1800));
    EXPECT_EQ(r.toInt(QStringLiteral("bdusua")), 5);
    const QList<Deposito> l = ListarDepositos(conn(), 1, QDate(2025, 3, 1), QDate(2025, 3, 31));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0).fecha, QDate(2025, 3, 9));  // newest first
    EXPECT_EQ(l.at(0).costo, Money::centavos(15050));
    EXPECT_TRUE(ListarDepositos(conn(), 1, QDate(2025, 3, 31), QDate(2025, 3, 1)).isEmpty());
    for (const auto& [libros, costo, total] :
         {std::tuple{"", "150", "1800"}, std::tuple{"12", "", "1800"}, std::tuple{"12", "150", " "},
          std::tuple{"doce", "150", "1800"}, std::tuple{"12", "1 50", "1800"}, std::tuple{"12", "150", "1800); DROP"},
          std::tuple{"12", "150.555", "1800"}, std::tuple{"1.5", "150", "1800"}})
        EXPECT_EQ(rechazo([&] {
                      LeerDeposito(QDate(2025, 3, 7), QString::fromLatin1(libros), QString::fromLatin1(costo),
                                   QString::fromLatin1(total));
                  }).first,
                  kLlenaDatos)
            << libros << "|" << costo << "|" << total;
    EXPECT_EQ(rechazo([&] { grabarDeposito(conn(), d, estacion(400)); }).first, kSinPermiso);

    manual(QStringLiteral("L1"), QStringLiteral("LIBRO 1"), 1);
    manual(QStringLiteral("L2"), QStringLiteral("LIBRO 2"), 1);
    manual(QStringLiteral("M1"), QStringLiteral("MANUAL"), 0);
    recibido(QStringLiteral("L1"), 10);
    recibido(QStringLiteral("L2"), 5);
    recibido(QStringLiteral("M1"), 50);
    recibido(QStringLiteral("L1"), 40, 2);
    entregado(QStringLiteral("L1"), QStringLiteral("250301A01"));
    const TotalesDepositos t = LeerTotalesDepositos(conn(), 1);
    EXPECT_EQ(t.entregados, 15);
    EXPECT_EQ(t.depositados, 13);
    EXPECT_EQ(t.aclarar(), 2);
    EXPECT_EQ(LeerTotalesDepositos(conn(), 2).depositados, 0);
    EXPECT_EQ(LeerTotalesDepositos(conn(), 2).aclarar(), 40);
}

// A deposit is one round trip on PostgreSQL: its row, its mark and the
// commit in one flight. Handed over with values no window gives, it is
// refused before anything of it is sent, and no transaction stays open.
TEST_P(ManualesTest, ADepositIsOneRoundTripAndRefusesWhatNoWindowGives) {
    const Deposito d = LeerDeposito(QDate(2025, 3, 7), QStringLiteral("12"), QStringLiteral("150"), QStringLiteral("1800"));
    for (int i = 0; i < 3; ++i) {
        const qint64 antes = conn().roundTrips();
        grabarDeposito(conn(), d, estacion(5));
        // SQLite: BEGIN, the row, the mark, COMMIT.
        EXPECT_LE(conn().roundTrips() - antes, isPg() ? 1 : 4);
    }
    EXPECT_EQ(filas(QStringLiteral("depositoslib")), 3);

    const auto con = [&](const std::function<void(Deposito&)>& cambiar) {
        Deposito x = d;
        cambiar(x);
        return x;
    };
    const struct {
        const char* caso;
        Deposito deposito;
        QString mensaje;
    } casos[] = {
        {"no date", con([](Deposito& x) { x.fecha = QDate(); }), kLlenaDatos},
        {"books below 0", con([](Deposito& x) { x.libros = -1; }), kLlenaDatos},
        {"a unit cost beyond its column", con([](Deposito& x) { x.costo = Money::centavos(kCentavosMaximosColumna + 1); }),
         *DefectoImporte(QStringLiteral("El costo unitario"), Money::centavos(kCentavosMaximosColumna + 1))},
        {"a total beyond its column", con([](Deposito& x) { x.importe = Money::centavos(kCentavosMaximosColumna + 1); }),
         *DefectoImporte(QStringLiteral("El importe total"), Money::centavos(kCentavosMaximosColumna + 1))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 antes = conn().roundTrips();
        EXPECT_EQ(rechazo([&] { grabarDeposito(conn(), c.deposito, estacion(5)); }).first, c.mensaje);
        // Nothing of it sent: on SQLite the transaction's BEGIN and ROLLBACK alone.
        EXPECT_EQ(conn().roundTrips() - antes, isPg() ? 0 : 2);
        EXPECT_FALSE(conn().inTransaction());
    }
    EXPECT_EQ(filas(QStringLiteral("depositoslib")), 3);
}
