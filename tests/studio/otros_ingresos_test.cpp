// Recording other-income rows under the campus's folio series, and the reads
// of the cashier and the deposit windows.
#include "otros_ingresos_fixture.h"
#include "cashier/efectivo.h"
#include "cashier/plantel_alumno.h"
#include "core/limites.h"
#include "platform/db/messages.h"
#include "studio/otros_ingresos.h"
#include "support/respuesta_perdida.h"

#include <QSet>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using namespace kelba;
using namespace kelba::studio;

class OtrosIngresosTest : public test::OtrosIngresosBase {};
KELBA_DB_TEST_SUITE(OtrosIngresosTest);

TEST_P(OtrosIngresosTest, ChargeStoresEveryColumnOfTheRowIntact) {
    MovimientoOtroIngreso m = movimiento(1, QStringLiteral("0"), 35000, QStringLiteral("Constancia de O'Higgins\n2 copias"));
    m.nombre = QStringLiteral("JOSÉ O'NEILL");
    m.direccion = QStringLiteral("CALLE 5 #10");
    m.telefono = QStringLiteral("33-1234");
    m.rfc = QStringLiteral("ONJ800101AB1");
    m.ciudad = QStringLiteral("ZAPOPAN, JAL.");
    EXPECT_EQ(grabar(m).folio, 1);

    auto r = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("Folio")), 1);
    EXPECT_EQ(r.date(QStringLiteral("FechaCobro")), kHoy);
    EXPECT_EQ(r.time(QStringLiteral("HoraCobro")), kHora);
    EXPECT_EQ(r.toInt(QStringLiteral("SemanaCobro")), 11);
    EXPECT_EQ(r.text(QStringLiteral("Credencial")), QStringLiteral("0"));
    EXPECT_EQ(r.centavos(QStringLiteral("Importe")), 35000);
    EXPECT_EQ(r.toInt(QStringLiteral("UsuarioCobro")), 27);
    EXPECT_EQ(r.text(QStringLiteral("PCCobro")), QStringLiteral("CAJA-01"));
    EXPECT_EQ(r.text(QStringLiteral("DescripcionTexto")), QStringLiteral("Constancia de O'Higgins\n2 copias"));
    EXPECT_EQ(r.toInt(QStringLiteral("TurnoCobro")), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("PlantelId")), 1);
    EXPECT_EQ(r.text(QStringLiteral("NombreLibre")), QStringLiteral("JOSÉ O'NEILL"));
    EXPECT_EQ(r.text(QStringLiteral("DireccionLibre")), QStringLiteral("CALLE 5 #10"));
    EXPECT_EQ(r.text(QStringLiteral("TelefonoLibre")), QStringLiteral("33-1234"));
    EXPECT_EQ(r.text(QStringLiteral("RFCLibre")), QStringLiteral("ONJ800101AB1"));
    EXPECT_EQ(r.text(QStringLiteral("CiudadyEstadoLibre")), QStringLiteral("ZAPOPAN, JAL."));
    EXPECT_TRUE(r.isNull(QStringLiteral("TipoMovimiento")));
    EXPECT_EQ(r.text(QStringLiteral("Estatus")), QStringLiteral("C"));
    EXPECT_TRUE(r.isNull(QStringLiteral("Tipo")));
    EXPECT_EQ(ultimoFolio(1), 1);
}

TEST_P(OtrosIngresosTest, ChargesAndDepositsOfACampusShareOneSeriesStudioFoliosAreApart) {
    lineaEstudio(1, 1, QStringLiteral("CORTE"), 15000);
    lineaEstudio(1, 1, QStringLiteral("TINTE"), 45000);
    EXPECT_EQ(grabar(movimiento(1, QStringLiteral("0"), 100, QStringLiteral("a"))).folio, 1);
    const MovimientoOtroIngreso dep = movimiento(1, QStringLiteral("0"), 900000, QStringLiteral("deposito"), true);
    EXPECT_EQ(grabar(dep).folio, 2);
    EXPECT_EQ(grabar(movimiento(2, QStringLiteral("0"), 100, QStringLiteral("b"))).folio, 1);
    EXPECT_EQ(grabar(movimiento(1, QStringLiteral("0"), 100, QStringLiteral("c"))).folio, 3);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT TipoMovimiento FROM OtrosIngresos WHERE Folio = 2 AND PlantelId = 1")).toInt(), 1);
}

TEST_P(OtrosIngresosTest, AFailedInsertLeavesNoRowAndTheCounterUnchanged) {
    grabar(movimiento(1, QStringLiteral("0"), 100, QStringLiteral("a")));
    // A row already holding the next folio makes the insert fail after the counter moved.
    fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (2, 1, '0')"));
    MovimientoOtroIngreso malo = movimiento(1, QStringLiteral("0"), 100, QStringLiteral("b"));
    EXPECT_THROW(grabar(malo), db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(ultimoFolio(1), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE DescripcionTexto = 'b'")).toInt(), 0);
}

TEST_P(OtrosIngresosTest, EightWorkstationsChargingAtOnceGetEightDistinctFolios) {
    constexpr int kCajas = 8;
    std::vector<qint64> folios(kCajas, 0);
    std::vector<std::string> errores(kCajas);
    std::atomic<int> listos{0};
    std::vector<std::thread> cajas;
    const db::ConnectionSettings s = settings();
    for (int i = 0; i < kCajas; ++i) {
        cajas.emplace_back([&, i] {
            db::Connection c;  // a connection lives in the thread that opened it
            if (!c.open(s)) {
                errores[i] = "no abre";
                return;
            }
            ++listos;
            while (listos.load() < kCajas) std::this_thread::yield();
            try {
                folios[i] = grabar(c, movimiento(1, QStringLiteral("0"), 100 * (i + 1),
                                                       QStringLiteral("caja %1").arg(i))).folio;
            } catch (const std::exception& e) {
                errores[i] = e.what();
            }
        });
    }
    for (auto& t : cajas) t.join();
    QSet<qint64> distintos;
    for (int i = 0; i < kCajas; ++i) {
        EXPECT_EQ(errores[i], "") << "caja " << i;
        distintos.insert(folios[i]);
    }
    EXPECT_EQ(distintos, (QSet<qint64>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ultimoFolio(1), kCajas);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT Folio) FROM OtrosIngresos WHERE PlantelId = 1")).toInt(),
              kCajas);
}

TEST_P(OtrosIngresosTest, AChargeIsOneRoundTrip) {
    for (int i = 0; i < 3; ++i) {
        const qint64 antes = conn().roundTrips();
        grabar(movimiento(1, QStringLiteral("0"), 100, QStringLiteral("a")));
        // PostgreSQL: counter, row, mark and commit in one flight; SQLite:
        // BEGIN, the three, COMMIT.
        EXPECT_LE(conn().roundTrips() - antes, isPg() ? 1 : 5);
    }
    EXPECT_EQ(ultimoFolio(1), 3);
}

TEST_P(OtrosIngresosTest, ACounterHeldByAnotherWorkstationRefusesTheChargeAfterTheBound) {
    grabar(movimiento(1, QStringLiteral("0"), 100, QStringLiteral("a")));
    auto detenida = holdFolios(1);
    auto caja = openAnother(800);
    ASSERT_TRUE(detenida && caja);
    try {
        grabar(*caja, movimiento(1, QStringLiteral("0"), 100, QStringLiteral("b")));
        FAIL() << "the charge waited past the bound";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), db::kBusyMessage);
    }
    EXPECT_FALSE(caja->inTransaction());
    detenida->rollback();
    EXPECT_EQ(ultimoFolio(1), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 1);
    EXPECT_EQ(grabar(*caja, movimiento(1, QStringLiteral("0"), 100, QStringLiteral("b"))).folio, 2);
}

TEST_P(OtrosIngresosTest, ReloadByFolioFindsOnlyChargesOfTheCampus) {
    // folio 1: charge of campus 1; folio 2: deposit of campus 1; folio 1 of campus 2;
    // a studio line numbered like the charge; a justification row (folio 0).
    MovimientoOtroIngreso c1 = movimiento(1, QStringLiteral("0"), 12300, QStringLiteral("credencial"));
    c1.nombre = QStringLiteral("ANA");
    grabar(c1);
    const MovimientoOtroIngreso dep = movimiento(1, QStringLiteral("0"), 500000, QStringLiteral("deposito"), true);
    grabar(dep);
    grabar(movimiento(2, QStringLiteral("0"), 100, QStringLiteral("otro plantel")));
    lineaEstudio(1, 1, QStringLiteral("CORTE DE CABELLO"), 15000);
    lineaEstudio(1, 7, QStringLiteral("PEINADO"), 20000);
    justificacion(1, QStringLiteral("250301A01"), QStringLiteral("VACACIONES"));

    auto g = CargarFolioOtroIngreso(conn(), 1, 1);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->descripcion, QStringLiteral("credencial"));
    EXPECT_EQ(g->nombre, QStringLiteral("ANA"));
    EXPECT_EQ(g->importe, Money::centavos(12300));
    EXPECT_EQ(g->fecha, kHoy);
    EXPECT_FALSE(g->cancelado());

    EXPECT_FALSE(CargarFolioOtroIngreso(conn(), 1, 2).has_value());  // deposit
    EXPECT_FALSE(CargarFolioOtroIngreso(conn(), 1, 0).has_value());  // justification
    EXPECT_FALSE(CargarFolioOtroIngreso(conn(), 1, 7).has_value());  // studio line only
    EXPECT_FALSE(CargarFolioOtroIngreso(conn(), 3, 1).has_value());  // campus without it
    EXPECT_EQ(CargarFolioOtroIngreso(conn(), 2, 1)->descripcion, QStringLiteral("otro plantel"));

    fixture().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE PlantelId = 1 AND Folio = 1 AND Credencial = '0'"));
    EXPECT_TRUE(CargarFolioOtroIngreso(conn(), 1, 1)->cancelado());
}

TEST_P(OtrosIngresosTest, TheHistoryIsTheStudentsAndDepositsKeepToTheirCampus) {
    // Every row of the credential: any campus, cancelled and justification rows too.
    grabar(movimiento(1, QStringLiteral("250301A01"), 100, QStringLiteral("aqui")));
    grabar(movimiento(2, QStringLiteral("250301A01"), 200, QStringLiteral("alla")));
    grabar(movimiento(2, QStringLiteral("250301A01"), 300, QStringLiteral("cancelado")));
    fixture().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE DescripcionTexto = 'cancelado'"));
    justificacion(1, QStringLiteral("250301A01"), QStringLiteral("VACACIONES"));
    grabar(movimiento(1, QStringLiteral("250301A02"), 400, QStringLiteral("de otro alumno")));
    auto h = HistorialOtrosIngresos(conn(), QStringLiteral(" 250301A01 "));
    QStringList conceptos;
    for (int i = 0; i < h.recordCount(); ++i) conceptos << h.value(i, 4).toString();
    EXPECT_EQ(conceptos, (QStringList{QStringLiteral("aqui"), QStringLiteral("alla"), QStringLiteral("cancelado"),
                                      QStringLiteral("VACACIONES")}));
    // The headings as written, on both backends.
    EXPECT_EQ(h.columns(), (QStringList{QStringLiteral("Folio"), QStringLiteral("FechaCobro"), QStringLiteral("Importe"),
                                        QStringLiteral("SemanaCobro"), QStringLiteral("DescripcionTexto"),
                                        QStringLiteral("UsuarioCobro")}));

    const MovimientoOtroIngreso dep = movimiento(3, QStringLiteral("0"), 700000, QStringLiteral("banco"), true);
    grabar(dep);
    grabar(dep);
    fixture().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE PlantelId = 3 AND Folio = 2"));
    grabar(movimiento(3, QStringLiteral("0"), 100, QStringLiteral("cargo")));
    auto d = DepositosDePlantel(conn(), 3);
    ASSERT_EQ(d.recordCount(), 2);  // the cancelled one included, the charge left out
    EXPECT_EQ(d.columns(), (QStringList{QStringLiteral("Folio"), QStringLiteral("FechaDeposito"), QStringLiteral("Importe"),
                                        QStringLiteral("DescripcionTexto")}));
    EXPECT_EQ(DepositosDePlantel(conn(), 1).recordCount(), 0);
}

TEST_P(OtrosIngresosTest, StudentLookupTakesTheLatestTuitionRow) {
    alumno(QStringLiteral("250301A01"), QStringLiteral("LUISA"), QStringLiteral("PEREZ"), QString(), 1, 55000, 50,
           2024, QDate(2024, 12, 14));
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdcred, bdspag, bdavig, bdfcob) VALUES ('250301A01', 3, 2025, '2025-01-18')"));
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdcred, bdspag, bdavig, bdfcob) VALUES ('250301A01', 52, 2024, '2024-12-28')"));
    auto a = BuscarAlumnoOtrosIngresos(conn(), QStringLiteral("250301A01 "));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->nombreAlumno, QStringLiteral("LUISA PEREZ "));
    EXPECT_EQ(a->bdstat, QStringLiteral("ALTA"));
    EXPECT_EQ(a->bdcole, Money::centavos(55000));
    EXPECT_EQ(a->spag, 3);
    EXPECT_EQ(a->bdplan, 1);

    alumno(QStringLiteral("250301A02"), QStringLiteral("RAUL"), QStringLiteral("DIAZ"), QStringLiteral("SOTO"), 2);
    auto b = BuscarAlumnoOtrosIngresos(conn(), QStringLiteral("250301A02"));
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->spag, 0);
    EXPECT_TRUE(b->bdfcob.isNull());
    EXPECT_EQ(b->bdplan, 2);
    EXPECT_FALSE(BuscarAlumnoOtrosIngresos(conn(), QStringLiteral("999999Z99")).has_value());
    EXPECT_EQ(BuscarAlumnoOtrosIngresos(conn(), QStringLiteral(" 250301a02")).value().bdcred, QStringLiteral("250301A02"));
}

TEST(OtrosIngresosReglas, ChangeIsCashLessAmountNeverBelowZero) {
    struct Caso {
        const char* efectivo;
        const char* importe;
        const char* cambio;
    } casos[] = {{"500", "150", "350.00"}, {"100", "150", "0.00"}, {"150", "150", "0.00"},
                 {"", "0", "0.00"},       {"20", "", "20.00"},    {"abc", "5", "0.00"}};
    // The window's change: the kit's, over the whole pesos typed (none reads 0).
    const auto pesos = [](const char* t) { return cashier::ImporteTecleado(QString::fromLatin1(t)).value_or(Money()); };
    for (const auto& c : casos)
        EXPECT_EQ(cashier::Cambio(pesos(c.efectivo), pesos(c.importe)).formato(QStringLiteral("0.00")),
                  QString::fromLatin1(c.cambio))
            << c.efectivo << " - " << c.importe;
}

// What the rule refuses itself, whatever its window let through: the same
// message on both backends, and nothing written (no row, no folio taken).
TEST_P(OtrosIngresosTest, TheRuleRefusesAmountsAndTextsItsColumnsCannotHoldNamingTheField) {
    const QString mil(1001, QLatin1Char('a'));
    const struct {
        const char* caso;
        std::function<void(MovimientoOtroIngreso&)> cambia;
        QString mensaje;
    } casos[] = {
        {"cero", [](MovimientoOtroIngreso& m) { m.importe = Money(); },
         QStringLiteral("Importe: debe ser mayor que cero. No se grabó nada.")},
        {"negativo", [](MovimientoOtroIngreso& m) { m.importe = Money::pesos(-5); },
         QStringLiteral("Importe: debe ser mayor que cero. No se grabó nada.")},
        {"mas alla de la columna", [](MovimientoOtroIngreso& m) { m.importe = Money::centavos(1'000'000'000'000); },
         QStringLiteral("Importe: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
        {"descripcion larga", [&](MovimientoOtroIngreso& m) { m.descripcion = mil; },
         QStringLiteral("Descripción: admite a lo más 1000 caracteres y tiene 1001. No se grabó nada.")},
        {"nombre con NUL", [](MovimientoOtroIngreso& m) { m.nombre = QStringLiteral("ANA") + QChar(0) + QStringLiteral("X"); },
         QStringLiteral("Nombre: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"rfc largo", [](MovimientoOtroIngreso& m) { m.rfc = QString(31, QLatin1Char('X')); },
         QStringLiteral("RFC: admite a lo más 30 caracteres y tiene 31. No se grabó nada.")},
        {"retorno de carro solo en la descripcion", [](MovimientoOtroIngreso& m) { m.descripcion = QStringLiteral("a\rb"); },
         QStringLiteral("Descripción: tiene el carácter invisible U+000D (de control o de formato), que la pantalla no "
                        "muestra y que cambiaría lo que se imprime: bórrelo. No se grabó nada.")},
        {"salto de Windows en el nombre", [](MovimientoOtroIngreso& m) { m.nombre = QStringLiteral("ANA\r\nRUIZ"); },
         QStringLiteral("Nombre: tiene un salto de línea (U+000D), que este campo de un solo renglón no admite. No se "
                        "grabó nada.")},
        {"serie de otro plantel", [](MovimientoOtroIngreso& m) { m.plantel = 2; },
         QStringLiteral("Plantel: el cobro va a la serie de folios del plantel 2 y la sesión es del plantel 1. No se "
                        "grabó nada.")},
    };
    for (const auto& c : casos) {
        MovimientoOtroIngreso m = movimiento(1, QStringLiteral("0"), 100, QStringLiteral("a"));
        c.cambia(m);
        try {
            grabar(m);
            ADD_FAILURE() << c.caso << ": recorded";
        } catch (const ValorRechazado& e) {
            EXPECT_EQ(e.texto(), c.mensaje) << c.caso;
        }
        EXPECT_FALSE(conn().inTransaction()) << c.caso;
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);
    EXPECT_EQ(ultimoFolio(1), 0);
    EXPECT_EQ(ultimoFolio(2), 0);
    // A deposit is recorded for the campus it is made for.
    MovimientoOtroIngreso deposito = movimiento(2, QStringLiteral("0"), 100, QStringLiteral("banco"), true);
    deposito.estacion.plantel = 1;
    EXPECT_EQ(grabar(deposito).folio, 1);
    fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
    // At the limits the row is whole.
    MovimientoOtroIngreso m = movimiento(1, QStringLiteral("0"), 999'999'999'999, QString(1000, QLatin1Char('z')));
    m.rfc = QString(30, QLatin1Char('X'));
    EXPECT_EQ(grabar(m).folio, 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT DescripcionTexto FROM OtrosIngresos")).toString().size(), 1000);
    EXPECT_EQ(conn().query(QStringLiteral("SELECT Importe FROM OtrosIngresos")).centavos(QStringLiteral("Importe")),
              999'999'999'999);
}

// A description whose lines end as a Windows program ends them (CR LF, as a
// school's rows carry them) is a description of several lines: recorded as it
// came, its line breaks untouched, on both backends.
TEST_P(OtrosIngresosTest, ADescriptionWithWindowsLineBreaksIsRecordedAsItCame) {
    const QString descripcion = QStringLiteral("Constancia\r\n2 copias\r\nY KARDEX\n");
    EXPECT_EQ(grabar(movimiento(1, QStringLiteral("0"), 100, descripcion)).folio, 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT DescripcionTexto FROM OtrosIngresos")).toString(), descripcion);
}

TEST_P(OtrosIngresosTest, TheRuleRefusesAStudentOfAnotherCampusUnlessTheCampusIsFree) {
    alumno(QStringLiteral("250302A01"), QStringLiteral("LUIS"), QStringLiteral("DIAZ"), QStringLiteral("LARA"), 2);
    alumno(QStringLiteral("250301A01"), QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"), 1);
    const qint64 antes = conn().roundTrips();
    try {
        grabar(movimiento(1, QStringLiteral("250302a01"), 100, QStringLiteral("a")));
        ADD_FAILURE() << "recorded";
    } catch (const cashier::PlantelAjeno& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("El alumno no pertenece al plantel actual: 1\nPor favor cambia al plantel: 2 "
                                            "para procesar la información...\nNo se grabó nada."));
    }
    // One flight on PostgreSQL, its rollback and the read that names the
    // campus once nothing of it stays.
    EXPECT_LE(conn().roundTrips() - antes, isPg() ? 3 : 8);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);
    EXPECT_EQ(ultimoFolio(1), 0);

    // The campus's own student, a named person and a deposit go through; so does
    // the other campus's student where the campus is free.
    EXPECT_EQ(grabar(movimiento(1, QStringLiteral("250301A01"), 100, QStringLiteral("b"))).folio, 1);
    EXPECT_EQ(grabar(movimiento(1, QStringLiteral("0"), 100, QStringLiteral("c"))).folio, 2);
    EXPECT_EQ(grabar(movimiento(1, QStringLiteral("0"), 100, QStringLiteral("d"), true)).folio, 3);
    MovimientoOtroIngreso libre = movimiento(1, QStringLiteral("250302A01"), 100, QStringLiteral("e"));
    libre.estacion.plantelLibre = true;
    EXPECT_EQ(grabar(libre).folio, 4);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE PlantelId = 1")).toInt(), 4);
}

// The answer to a charge's or a deposit's commit lost (its folio comes with
// the commit): not recorded, nothing was and the folio is free; recorded, the
// save returns the folio it read where the row was found.
TEST_P(OtrosIngresosTest, AChargeAndADepositWhoseAnswerWasLostSayWhatTheServerHolds) {
    for (bool deposito : {false, true}) {
        const MovimientoOtroIngreso m = movimiento(1, QStringLiteral("0"), 35000, QStringLiteral("Constancia"), deposito);
        const qint64 folio = ultimoFolio(1) + 1;
        test::NoGrabadaConRespuestaPerdida(
            conn(), [&] { grabar(m); },
            deposito ? QStringLiteral("el depósito de ") : QStringLiteral("el cobro de "));
        EXPECT_EQ(ultimoFolio(1), folio - 1);
        EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return grabar(m); }).folio, folio);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Folio = ?"), {folio}).toInt(), 1);
    }
}

// Two movements alike in one second (the same cashier, whom, amount and
// time): the second lost before its commit is not recorded while the first
// stands and its folio stays free; lost after it, it is found as its own,
// with the next folio. What each names is as the operator reads it.
TEST_P(OtrosIngresosTest, TwoMovementsAlikeInOneSecondAreToldApartAfterALostAnswer) {
    alumno(QStringLiteral("250301A01"), QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"), 1);
    const struct {
        const char* nombre;
        QString cred;
        bool deposito;
        QString que;
    } casos[] = {
        {"a student's charge", QStringLiteral("250301A01"), false, QStringLiteral("el cobro de $150.00 al alumno 250301A01")},
        {"a named person's charge", QStringLiteral("0"), false, QStringLiteral("el cobro de $150.00 a PEDRO LOPEZ")},
        {"a deposit", QStringLiteral("0"), true, QStringLiteral("el depósito de $150.00 del plantel 1")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        MovimientoOtroIngreso m = movimiento(1, caso.cred, 15000, QStringLiteral("Constancia"), caso.deposito);
        if (caso.cred == QLatin1String("0") && !caso.deposito) m.nombre = QStringLiteral("PEDRO LOPEZ");
        const qint64 primero = grabar(m).folio;
        const auto conFolio = [&](qint64 folio) {
            return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Folio = ?"), {folio}).toInt();
        };
        test::NoGrabadaConRespuestaPerdida(conn(), [&] { grabar(m); }, caso.que);
        EXPECT_EQ(conFolio(primero), 1);
        EXPECT_EQ(conFolio(primero + 1), 0);
        EXPECT_EQ(ultimoFolio(1), primero);
        EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return grabar(m); }).folio, primero + 1);
        EXPECT_EQ(conFolio(primero + 1), 1);
        EXPECT_EQ(ultimoFolio(1), primero + 1);
    }
}

// A student's charge while another station moves his campus: the counter, the
// row and the commit's mark agree whatever the move, and a lost answer says
// what the server holds. On PostgreSQL a trigger of the test's own holds the
// row's statement 1.5 s and the other station moves the student meanwhile
// (the charge holds his row from its first statement, so the move waits for
// its commit); SQLite's write transaction holds the whole database, so there
// the move comes after. Moved away while charged: recorded, its own folio,
// found by the look. Moved in while refused: nothing recorded, never "found"
// with the campus's last folio, another student's.
TEST_P(OtrosIngresosTest, AStudentMovedWhileChargedLeavesTheCounterTheRowAndTheMarkAgreeing) {
    alumno(QStringLiteral("250301A02"), QStringLiteral("RAUL"), QStringLiteral("DIAZ"), QStringLiteral("SOTO"), 1);
    const struct {
        const char* caso;
        int antes, despues;  // the student's campus before and after the move
        bool grabado;
    } casos[] = {{"moved away while charged", 1, 2, true}, {"moved in while refused", 2, 1, false}};
    const QString cred = QStringLiteral("250301A01");
    const QString que = QStringLiteral("el cobro de $100.00 al alumno 250301A01");
    if (isPg())
        conn().exec(QStringLiteral("CREATE FUNCTION prueba_dormir() RETURNS trigger AS "
                                   "'BEGIN PERFORM pg_sleep(1.5); RETURN NULL; END' LANGUAGE plpgsql"));
    for (const auto& caso : casos) {
        for (bool perdida : {false, true}) {
            SCOPED_TRACE(std::string(caso.caso) + (perdida ? ", its answer lost" : ""));
            fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios; DELETE FROM alumnos "
                                                "WHERE bdcred = '250301A01'; DELETE FROM academia WHERE bdcred = '250301A01'"));
            alumno(cred, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"), caso.antes);
            // The campus's last folio is another student's.
            ASSERT_EQ(grabar(movimiento(1, QStringLiteral("250301A02"), 500, QStringLiteral("a"))).folio, 1);
            if (isPg())
                conn().exec(QStringLiteral("CREATE TRIGGER prueba_dormir BEFORE INSERT ON OtrosIngresos FOR EACH STATEMENT "
                                           "EXECUTE FUNCTION prueba_dormir()"));
            std::string errorOtra;
            std::thread otra([&] {
                const auto c = openAnother();
                try {
                    // On PostgreSQL, once the charge's row statement sleeps.
                    for (int i = 0; isPg() && i < 1000; ++i) {
                        if (c->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                                                     "AND datname = current_database() AND pid <> pg_backend_pid()"))
                                .toInt() > 0)
                            break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                    c->exec(QStringLiteral("UPDATE academia SET bdplan = ? WHERE bdcred = ?"), {caso.despues, cred});
                } catch (const std::exception& e) {
                    errorOtra = e.what();
                }
            });
            if (!isPg()) otra.join();  // SQLite: the move first, then the charge
            const MovimientoOtroIngreso m = movimiento(1, cred, 10000, QStringLiteral("b"));
            if (perdida) conn().loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommit);
            std::optional<qint64> folio;
            QString falla;
            try {
                folio = grabar(m).folio;
            } catch (const db::DbError& e) {
                falla = e.text();
            } catch (const Negativa& e) {
                falla = e.texto();
            }
            if (otra.joinable()) otra.join();
            conn().loseNextCommitAnswer(std::nullopt);
            if (isPg()) conn().exec(QStringLiteral("DROP TRIGGER prueba_dormir ON OtrosIngresos"));
            EXPECT_EQ(errorOtra, "");
            // On SQLite the move came first: its campus is the one after it.
            const bool grabado = isPg() ? caso.grabado : caso.despues == 1;
            const int filas =
                conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Credencial = ?"), {cred}).toInt();
            EXPECT_EQ(filas, grabado ? 1 : 0);
            EXPECT_EQ(ultimoFolio(1), grabado ? 2 : 1);
            if (grabado) {
                EXPECT_EQ(folio, 2) << falla.toStdString();
                EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Folio FROM OtrosIngresos WHERE Credencial = ?"), {cred}).toInt(), 2);
            } else {
                EXPECT_FALSE(folio) << "recorded with folio " << folio.value_or(0);
                // Its mark read no row: the flight failed before any answer
                // could be lost, and the refusal names the student's campus.
                EXPECT_TRUE(falla.startsWith(QStringLiteral("El alumno no pertenece al plantel actual"))) << falla.toStdString();
            }
            EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdplan FROM academia WHERE bdcred = ?"), {cred}).toInt(), caso.despues);
        }
    }
}

// The commit's mark names only the row its own flight wrote. A row already
// under the counter's folio with the same station, student, amount, concept
// and second (charged while his campus was free) is no row of a charge that
// the campus rule stopped: that charge's mark reads no row, so its flight
// fails before any answer can be lost, refused by the rule, never recorded
// under the earlier row's folio.
TEST_P(OtrosIngresosTest, AChargeTheCampusRuleStoppedIsNotFoundInAnEarlierIdenticalRow) {
    alumno(QStringLiteral("250302A01"), QStringLiteral("LUIS"), QStringLiteral("DIAZ"), QStringLiteral("LARA"), 2);
    MovimientoOtroIngreso libre = movimiento(1, QStringLiteral("250302A01"), 10000, QStringLiteral("Constancia"));
    libre.estacion.plantelLibre = true;
    ASSERT_EQ(grabar(libre).folio, 1);

    const MovimientoOtroIngreso m = movimiento(1, QStringLiteral("250302A01"), 10000, QStringLiteral("Constancia"));
    conn().loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommit);
    std::optional<qint64> folio;
    QString falla;
    try {
        folio = grabar(m).folio;
    } catch (const db::DbError& e) {
        falla = e.text();
    } catch (const Negativa& e) {
        falla = e.texto();
    }
    EXPECT_FALSE(conn().losesNextCommitAnswer()) << "the save left nothing to look for";
    conn().loseNextCommitAnswer(std::nullopt);
    EXPECT_FALSE(folio) << "recorded with folio " << folio.value_or(0);
    EXPECT_TRUE(falla.startsWith(QStringLiteral("El alumno no pertenece al plantel actual"))) << falla.toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 1);
    EXPECT_EQ(ultimoFolio(1), 1);
    EXPECT_FALSE(conn().inTransaction());
}
