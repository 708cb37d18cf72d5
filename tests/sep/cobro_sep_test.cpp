// The SEP cashier's reads and writes on both backends: the debt rows, the
// look-up with the campus rule, the payment under the folios of its area,
// the justification row and the folio loader.
#include "sep_fixture.h"

#include "core/limites.h"

#include "sep/cuotas_sep.h"
#include "session/roles.h"
#include "studio/otros_ingresos.h"
#include "support/columnas_nulas.h"
#include "support/grabar.h"
#include "support/respuesta_perdida.h"
#include "support/sin_operador.h"

#include <QSet>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace kelba;
using namespace kelba::sep;

// Fixture for the SEP cashier tests. Its helpers build stations and justifications, read debt rows
// straight from the statement, and run the look-up and the payment through CobroSEP, so each test
// states only credentials and peso amounts.
class CobroSEPTest : public test::SepBase {
protected:
    // The station of cashier `usuario` on the test's day, in week 11.
    static Estacion caja(qint32 usuario, const QTime& hora = kHora) {
        // Week 11 and kHoy are what the payment rows' bdsema and bdfcob are later checked against.
        // `hora` reaches bdhcob, not the shift, which the look-up time decides.
        return {.usuario = usuario, .fecha = kHoy, .hora = hora, .semana = 11};
    }
    // A stylist justification of Ana at campus 1, shift 1, as the window hands it over.
    static JustificacionSEP justificacion() {
        // The justification tests copy this value and change one field each, so every refusal they
        // see comes from that one change.
        JustificacionSEP j;
        j.credencial = kAna;
        j.area = QStringLiteral("est");
        j.estacion = caja(27, QTime(16, 20, 5));
        // The administrator role is the only one the justification accepts, as the role test below
        // shows. Without it every justification here would be refused before its texts were looked
        // at.
        j.estacion.puesto = rol::kAdministrador;
        // A short name, well inside the 100 characters the workstation column admits, so only the
        // case that lengthens it is refused.
        j.estacion.pc = QStringLiteral("CAJA-01");
        j.turno = 1;
        j.plantel = 1;
        return j;
    }
    // Runs the debt statement on its own, without CobroSEP, so its filtering by area, mode and
    // campus can be checked apart from the look-up. Area defaults to "est" and mode to 0.
    QList<AdeudoSEP> adeudos(const QString& cred, const QString& area = QStringLiteral("est"), int modo = 0) {
        const db::Statement s = SentenciaAdeudosSEP(cred, area, modo);
        return AdeudosSEPDe(conn().query(s.sql, s.params));
    }
    // Instalment number, amount already paid, amount still owed, and the covered mark. For example
    // fila(1, 900, -100) is a first instalment overpaid by 100.
    static AdeudoSEP fila(int n, int ingresado, int adeudo, bool pagado = false) {
        return {n, Money::pesos(ingresado), Money::pesos(adeudo), pagado};
    }
    // Looks the student up at campus 1 with the free-campus flag off. `hora` is the look-up time,
    // and that time fixes the shift written later on the payment rows.
    CobroSEP buscado(const QString& cred, const QTime& hora = QTime(9, 0)) {
        CobroSEP c;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void. A failed look-up is recorded and the empty object is still returned.
        EXPECT_EQ(c.consultar(conn(), cred, 1, false, hora), CobroSEP::Consulta::Encontrado);
        return c;
    }
    // Pays through test::grabar, which supplies the SaveTx. The station is cashier 27 at 16:20:05,
    // the time later read back from bdhcob.
    ResultadoPagoSEP pagar(const CobroSEP& c, int pesos, int efectivo = 0) {
        return test::grabar(conn(), [&](db::SaveTx& t) {
            // A zero `efectivo` means the cash handed over equals the amount. So pagar(c, 950)
            // hands 950 and leaves no change.
            return c.grabar(t, Money::pesos(pesos), Money::pesos(efectivo ? efectivo : pesos), caja(27, QTime(16, 20, 5)));
        });
    }
};
// Instantiates the parameterised tests. Inside a test, isPg() tells which backend is running, and
// round-trip counts are held exact only on that backend.
KELBA_DB_TEST_SUITE(CobroSEPTest);

// Base fees in this data: Ana at campus 1, mode 0, owes 800 and 700. In mode 1 she owes 600 and
// 500. Luis, whose debt comes from campus 2, owes 900 and 100.
TEST_P(CobroSEPTest, DebtRowsCountOnlyThisAreaModeCampusAndLivePayments) {
    // Nothing paid: both fees of the mode, of the student's campus.
    EXPECT_EQ(adeudos(kAna), (QList<AdeudoSEP>{fila(1, 0, 800), fila(2, 0, 700)}));
    EXPECT_EQ(adeudos(kAna, QStringLiteral("est"), 1), (QList<AdeudoSEP>{fila(1, 0, 600), fila(2, 0, 500)}));
    EXPECT_EQ(adeudos(kLuis), (QList<AdeudoSEP>{fila(1, 0, 900), fila(2, 0, 100)}));

    // None of these counts towards area "est", mode 0, campus 1.
    pagoPrevio(kAna, 1, 50, {{QStringLiteral("modo"), 1}});
    pagoPrevio(kAna, 1, 60, {{QStringLiteral("bdarea"), QStringLiteral("com")}});
    pagoPrevio(kAna, 1, 70, {{QStringLiteral("bdplan"), 2}});
    pagoPrevio(kAna, 1, 80, {{QStringLiteral("bdcanc"), 1}});
    // A NULL mode is not read as mode 0; the row is left out.
    pagoPrevio(kAna, 1, 90, {{QStringLiteral("modo"), QVariant()}});
    // A NULL cancel mark is not read as live either, so the row is left out.
    pagoPrevio(kAna, 1, 95, {{QStringLiteral("bdcanc"), QVariant()}});
    // Another student's payment at the same campus must not reach Ana's rows.
    pagoPrevio(kLuis, 1, 99);
    EXPECT_EQ(adeudos(kAna), (QList<AdeudoSEP>{fila(1, 0, 800), fila(2, 0, 700)}));

    // Counted payments, one of them above the fee.
    pagoPrevio(kAna, 1, 500);
    pagoPrevio(kAna, 1, 400);
    pagoPrevio(kAna, 2, 200);
    EXPECT_EQ(adeudos(kAna), (QList<AdeudoSEP>{fila(1, 900, -100), fila(2, 200, 500)}));
    // Credentials compare trimmed and in capitals.
    EXPECT_EQ(adeudos(QStringLiteral(" 250301a01 ")), adeudos(kAna));
}

// A row with pagocubierto 1 forms its own row, marked paid and owing 0, even though only 300 of
// 800 came in. Marks 0 and NULL fall together: 100 + 50 = 150 against 700 leaves 550.
TEST_P(CobroSEPTest, CoveredMarkOwesNothingAndStandsApart) {
    pagoPrevio(kAna, 1, 300, {{QStringLiteral("pagocubierto"), 1}});
    pagoPrevio(kAna, 2, 100, {{QStringLiteral("pagocubierto"), 0}});
    pagoPrevio(kAna, 2, 50);  // no mark: the same group as 0
    EXPECT_EQ(adeudos(kAna), (QList<AdeudoSEP>{fila(1, 300, 0, true), fila(2, 150, 550)}));
}

// History spans every area of the student, while the debt counts only area "est". The cancelled
// row (folio 7) shows in neither.
TEST_P(CobroSEPTest, LookUpShowsStudentHistoryNewestFirstAndDebtInAtMostThreeRoundTrips) {
    pagoPrevio(kAna, 1, 800, {{QStringLiteral("bdfcob"), QDate(2025, 1, 2)}}, 5);
    pagoPrevio(kAna, 2, 100, {{QStringLiteral("bdfcob"), QDate(2025, 2, 2)}, {QStringLiteral("bdarea"), QStringLiteral("com")}}, 6);
    pagoPrevio(kAna, 2, 300, {{QStringLiteral("bdcanc"), 1}}, 7);
    CobroSEP c;
    // Counting starts after the fixture's inserts, so only the look-up's own statements are
    // measured.
    const qint64 antes = conn().roundTrips();
    ASSERT_EQ(c.consultar(conn(), kAna, 1, false, QTime(9, 0)), CobroSEP::Consulta::Encontrado);
    EXPECT_LE(conn().roundTrips() - antes, 3);
    if (isPg()) {
        // On PostgreSQL the whole look-up is one round trip; the bound above allows SQLite's
        // separate statements.
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    ASSERT_TRUE(c.alumno());
    EXPECT_EQ(c.alumno()->nombre, QStringLiteral("ANA RUIZ SOTO"));
    EXPECT_EQ(c.alumno()->bdstat, QStringLiteral("ALTA"));
    // The tuition amount comes from the fixture's student row, not from any sep payment.
    EXPECT_EQ(c.alumno()->bdcole, Money::pesos(550));
    EXPECT_EQ(c.alumno()->spag, 0);
    EXPECT_EQ(c.alumno()->bdplan, 1);
    // Newest first by collection date: folio 6 (2 Feb, area "com") comes before folio 5 (2 Jan).
    ASSERT_EQ(c.historial().size(), 2);  // the cancelled one is not listed
    EXPECT_EQ(c.historial()[0].folio, 6);
    // The history's description carries the area code of the payment.
    EXPECT_EQ(c.historial()[0].descripcion, QStringLiteral("com"));
    EXPECT_EQ(c.historial()[1].folio, 5);
    EXPECT_EQ(c.adeudos(), (QList<AdeudoSEP>{fila(1, 800, 0), fila(2, 0, 700)}));
    // Instalment 1 is settled by the 800, so the line names the first one still open: instalment 2
    // with 700.
    EXPECT_EQ(c.lineaAdeudo(), QStringLiteral("PagoSEP#2 est--$700--"));

    // Not found: nothing of the student before stays.
    EXPECT_EQ(c.consultar(conn(), QStringLiteral("999999X99"), 1, false, QTime(9, 0)), CobroSEP::Consulta::NoExiste);
    // A failed look-up leaves no student, debt or history from the previous success, so a later
    // payment cannot act on stale data.
    EXPECT_FALSE(c.alumno());
    EXPECT_TRUE(c.adeudos().isEmpty());
    EXPECT_TRUE(c.historial().isEmpty());
    // A blank credential is reported as not existing rather than raising.
    EXPECT_EQ(c.consultar(conn(), QStringLiteral("  "), 1, false, QTime(9, 0)), CobroSEP::Consulta::NoExiste);
}

// The SEP cashier and the other-income cashier read a student with the one
// statement of the student store: the same name (given names first, a blank
// kept where a surname is missing), status, tuition, campus and latest
// tuition row (the highest year, then week, of any row).
TEST_P(CobroSEPTest, TheSepAndOtherIncomeCashiersReadAStudentAlike) {
    // A student with no maternal surname, a tuition amount with centavos and no tuition rows of
    // her own.
    const QString sinMaterno = QStringLiteral("250301A05");
    test::alumno(conn(), {.cred = sinMaterno, .nombre = QStringLiteral("EVA MARÍA"), .apat = QStringLiteral("NÚÑEZ"),
                          .amat = QString(), .academia = {{QStringLiteral("bdscom"), 2}, {QStringLiteral("bdcole"), QStringLiteral("610.50")}}});
    // Three tuition rows for Ana. The latest is chosen by year, then week, and the cancelled one
    // still counts.
    test::cobro(conn(), {.cred = kAna, .anio = 2024, .semana = 51, .fecha = QDate(2024, 12, 16)});
    test::cobro(conn(), {.cred = kAna, .anio = 2025, .semana = 4, .come = QStringLiteral("CANCEL"), .fecha = QDate(2025, 1, 27)});
    test::cobro(conn(), {.cred = kAna, .anio = 2025, .semana = 2, .fecha = QDate(2025, 1, 13)});
    // Both cashiers must agree field by field, for a complete name and for one with a missing
    // surname.
    for (const QString& cred : {kAna, sinMaterno}) {
        CobroSEP c;
        ASSERT_EQ(c.consultar(conn(), cred, 1, false, QTime(9, 0)), CobroSEP::Consulta::Encontrado);
        const std::optional<studio::AlumnoOtrosIngresos> o = studio::BuscarAlumnoOtrosIngresos(conn(), cred);
        ASSERT_TRUE(c.alumno() && o);
        EXPECT_EQ(c.alumno()->bdcred, o->bdcred);
        EXPECT_EQ(c.alumno()->nombre, o->nombreAlumno);
        EXPECT_EQ(c.alumno()->bdstat, o->bdstat);
        EXPECT_EQ(c.alumno()->bdcole, o->bdcole);
        EXPECT_EQ(c.alumno()->spag, o->spag);
        EXPECT_EQ(c.alumno()->fechaCobro, o->fechaCobro);
        EXPECT_EQ(c.alumno()->bdplan, o->bdplan);
    }
    CobroSEP c;
    ASSERT_EQ(c.consultar(conn(), kAna, 1, false, QTime(9, 0)), CobroSEP::Consulta::Encontrado);
    // 2025 week 4 beats 2024 week 51 (the year comes first) and 2025 week 2, even though its come
    // is CANCEL.
    EXPECT_EQ(c.alumno()->spag, 4);
    EXPECT_EQ(c.alumno()->fechaCobro, QDate(2025, 1, 27));
    ASSERT_EQ(c.consultar(conn(), sinMaterno, 1, false, QTime(9, 0)), CobroSEP::Consulta::Encontrado);
    // The missing surname leaves a trailing blank after "NÚÑEZ".
    EXPECT_EQ(c.alumno()->nombre, QStringLiteral("EVA MARÍA NÚÑEZ "));
    EXPECT_EQ(c.alumno()->bdcole, *Money::parse(QStringLiteral("610.50")));
    // No tuition rows give spag 0.
    EXPECT_EQ(c.alumno()->spag, 0);
}

// Luis belongs to campus 2, and the station works at campus 1.
TEST_P(CobroSEPTest, CampusRuleWithLibreZeroAndOne) {
    CobroSEP c;
    ASSERT_EQ(c.consultar(conn(), kAna, 1, false, QTime(9, 0)), CobroSEP::Consulta::Encontrado);
    // Without the free-campus flag the student is refused, and the campus that caused it stays
    // readable.
    EXPECT_EQ(c.consultar(conn(), kLuis, 1, false, QTime(9, 0)), CobroSEP::Consulta::PlantelAjeno);
    EXPECT_EQ(c.plantelRechazado(), 2);
    // The refusal clears the student and the debt, so nothing from the earlier Ana look-up
    // survives.
    EXPECT_FALSE(c.alumno());
    EXPECT_TRUE(c.adeudos().isEmpty());
    // A free campus charges him, on the fees and folios of his own campus.
    ASSERT_EQ(c.consultar(conn(), kLuis, 1, true, QTime(9, 0)), CobroSEP::Consulta::Encontrado);
    EXPECT_EQ(c.adeudos(), (QList<AdeudoSEP>{fila(1, 0, 900), fila(2, 0, 100)}));
    // 950 covers instalment 1 (900) and puts 50 on instalment 2. The folio is taken from campus
    // 2's counter row, as the next two checks show.
    const auto r = pagar(c, 950);
    EXPECT_EQ(r.folio1, 1);
    EXPECT_EQ(contador(QStringLiteral("FolioSep1Estilista"), 2), 1);
    EXPECT_EQ(contador(QStringLiteral("FolioSep1Estilista"), 1), 0);
    // The row is written under the student's campus, 2, not the station's.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT MAX(bdplan) FROM sep")).toInt(), 2);
}

// Campus 3 has no fees row: the look-up says so, and a payment on that object is refused without
// writing.
TEST_P(CobroSEPTest, CampusWithoutFeesRowIsSaid) {
    test::alumno(conn(), {QStringLiteral("250303A01"), 3, QStringLiteral("EVA"), QStringLiteral("LARA"),
                          QStringLiteral("MATA"), {}, {{QStringLiteral("bdscom"), 2}}});
    CobroSEP c;
    EXPECT_EQ(c.consultar(conn(), QStringLiteral("250303A01"), 3, false, QTime(9, 0)), CobroSEP::Consulta::SinCuotas);
    EXPECT_TRUE(c.adeudos().isEmpty());
    EXPECT_THROW(pagar(c, 800), PagoSEPRechazado);
    EXPECT_EQ(filasSep(), 0);
}

TEST_P(CobroSEPTest, PaymentWritesOneRowPerInstalmentUnderItsFolioInAtMostTwoRoundTrips) {
    // Campus 1's counters start at 41 for instalment 1 and at NULL for instalment 2.
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, FolioSep1Estilista, FolioSep2Estilista) VALUES (1, 41, NULL)"));
    // The untrimmed lowercase credential still finds Ana, and 12:00:00 sets the morning shift.
    CobroSEP c = buscado(QStringLiteral(" 250301a01 "), QTime(12, 0, 0));
    const qint64 antes = conn().roundTrips();
    // Through the one call that settles what a lost answer left: with nothing
    // kept on the station it costs no round trip of its own.
    const cashier::Desenlace<ResultadoPagoSEP> d =
        c.cobrar(conn(), Money::pesos(1000), Money::pesos(1200), caja(27, QTime(16, 20, 5)), nullptr);
    ASSERT_TRUE(d.grabada()) << cashier::TextoDeFalla(d).toStdString();
    const ResultadoPagoSEP r = *d.valor;
    // The bound is 2 on PostgreSQL and looser on SQLite, which counts each statement.
    EXPECT_LE(conn().roundTrips() - antes, isPg() ? 2 : 10);  // SQLite counts every statement
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 2);
    }
    // 41 + 1. 1000 puts 800 on instalment 1 under folio 42 and 200 on instalment 2 under a fresh
    // folio 1. Change is 1200 - 1000 = 200.
    EXPECT_EQ(r.folio1, 42);
    EXPECT_EQ(r.folio2, 1);  // a NULL counter starts at 1
    // folio() gives folio1 here. When folio1 is 0 it gives folio2, as the instalment-two case
    // below shows.
    EXPECT_EQ(r.folio(), 42);
    EXPECT_EQ(r.cambio, Money::pesos(200));
    ASSERT_TRUE(r.razon);
    EXPECT_EQ((*r.razon)[1], QStringLiteral("INSTITUTO VELMORA"));

    // Ordered by bdnuco, instalment 1's row comes first.
    auto s = conn().query(QStringLiteral("SELECT * FROM sep ORDER BY bdnuco"));
    ASSERT_EQ(s.recordCount(), 2);
    EXPECT_EQ(s.text(QStringLiteral("bdcred")), kAna);  // the credential found, trimmed
    EXPECT_EQ(s.toInt(QStringLiteral("bdfoli")), 42);
    EXPECT_EQ(s.money(QStringLiteral("bdimp")), Money::pesos(800));
    // The shift comes from the look-up time (12:00:00 is still MAT), not from the payment time
    // 16:20:05.
    EXPECT_EQ(s.text(QStringLiteral("bdturn")), QStringLiteral("MAT"));  // looked up at 12:00:00
    EXPECT_EQ(s.text(QStringLiteral("bdip")), QStringLiteral("ip"));
    EXPECT_EQ(s.text(QStringLiteral("bdpc")), QStringLiteral("pc"));
    EXPECT_EQ(s.toInt(QStringLiteral("bdcanc")), 0);
    EXPECT_EQ(s.toInt(QStringLiteral("modo")), 0);
    EXPECT_EQ(s.toInt(QStringLiteral("bdsema")), 11);
    EXPECT_EQ(s.toInt(QStringLiteral("bdplan")), 1);
    EXPECT_EQ(s.toInt(QStringLiteral("bdusua")), 27);
    EXPECT_EQ(s.text(QStringLiteral("bdarea")), QStringLiteral("est"));
    EXPECT_EQ(s.date(QStringLiteral("bdfcob")), kHoy);
    // The collection time is the station's, unlike the shift.
    EXPECT_EQ(s.time(QStringLiteral("bdhcob")), QTime(16, 20, 5));
    s.moveNext();
    EXPECT_EQ(s.toInt(QStringLiteral("bdfoli")), 1);
    EXPECT_EQ(s.money(QStringLiteral("bdimp")), Money::pesos(200));
    // Both counters end at the folios just used, so each payment advances each counter at most by
    // one.
    EXPECT_EQ(contador(QStringLiteral("FolioSep1Estilista")), 42);
    EXPECT_EQ(contador(QStringLiteral("FolioSep2Estilista")), 1);
    // After the payment: instalment 1 fully paid, and 700 - 200 = 500 left on instalment 2.
    EXPECT_EQ(adeudos(kAna), (QList<AdeudoSEP>{fila(1, 800, 0), fila(2, 200, 500)}));
}

TEST_P(CobroSEPTest, ShiftIsThatOfTheLookUpTime) {
    // The boundary is noon itself: 12:00:00 is MAT and one second later is VES.
    for (const auto& [hora, turno] : {std::pair{QTime(12, 0, 0), "MAT"}, std::pair{QTime(12, 0, 1), "VES"}}) {
        // Emptied each round so that the scalar reads the one row of this round.
        fixture().exec(QStringLiteral("DELETE FROM sep"));
        CobroSEP c = buscado(kAna, hora);
        pagar(c, 800);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdturn FROM sep")).toString(), QString::fromLatin1(turno))
            << hora.toString().toStdString();
    }
}

// Two students of the same area draw successive folios from the same instalment-1 counter. 800
// settles instalment 1 exactly, so the instalment-2 counter is never touched.
TEST_P(CobroSEPTest, ConsecutiveStudentsTakeConsecutiveFoliosAndInstalmentTwoAloneAdvancesOneCounter) {
    test::alumno(conn(), {QStringLiteral("250301A02"), 1, QStringLiteral("EVA"), QStringLiteral("LARA"),
                          QStringLiteral("MATA"), {}, {{QStringLiteral("bdscom"), 2}, {QStringLiteral("bdcarr"), kBelleza}}});
    EXPECT_EQ(pagar(buscado(kAna), 800).folio1, 1);
    EXPECT_EQ(pagar(buscado(QStringLiteral("250301A02")), 800).folio1, 2);
    EXPECT_EQ(contador(QStringLiteral("FolioSep1Estilista")), 2);
    EXPECT_EQ(contador(QStringLiteral("FolioSep2Estilista")), 0);

    // Instalment 1 settled: 300 goes to instalment 2 alone.
    const ResultadoPagoSEP r = pagar(buscado(kAna), 300);
    EXPECT_EQ(r.folio1, 0);
    EXPECT_EQ(r.folio2, 1);
    EXPECT_EQ(r.folio(), 1);
    EXPECT_EQ(contador(QStringLiteral("FolioSep1Estilista")), 2);
    EXPECT_EQ(contador(QStringLiteral("FolioSep2Estilista")), 1);
    EXPECT_EQ(r.lineasAdeudo, (QStringList{QStringLiteral("PagoSEP#1 Estilista Adeudas--$0--"),
                                           QStringLiteral("PagoSEP#2 Estilista Adeudas--$400--")}));
    // Another area keeps its own series.
    CobroSEP com;
    com.elegirArea(*AreaDeCodigo(QStringLiteral("com")));
    ASSERT_EQ(com.consultar(conn(), kAna, 1, false, QTime(9, 0), CobroSEP::Area::Elegida), CobroSEP::Consulta::Encontrado);
    EXPECT_EQ(pagar(com, 800).folio1, 1);
    EXPECT_EQ(contador(QStringLiteral("bdfsep1com")), 1);
}

TEST_P(CobroSEPTest, RefusedPaymentsWriteNothing) {
    CobroSEP c = buscado(kAna);
    // Three refusals in turn: 500 leaves the 800 first instalment partly paid, 1600 exceeds the
    // 1500 open, and 700 cash is below an 800 amount.
    for (const auto& [pesos, efectivo, texto] :
         {std::tuple{500, 500, QStringLiteral("Debes liquidar el importe total del 1er pago")},
          std::tuple{1600, 1600, QStringLiteral("El importe es mayor que el adeudo de la especialidad ($1500): escribe a lo "
                                                "más el adeudo.")},
          std::tuple{800, 700, QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar")}}) {
        try {
            test::grabar(conn(), [&](db::SaveTx& t) {
                return c.grabar(t, Money::pesos(pesos), Money::pesos(efectivo), caja(27));
            });
            // Reached only if no refusal was thrown.
            ADD_FAILURE() << pesos;
        } catch (const PagoSEPRechazado& e) {
            EXPECT_EQ(e.texto(), texto);
        }
    }
    EXPECT_EQ(filasSep(), 0);
    // Not even a folios row is created, so a refusal consumes no folio.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM folios")).toInt(), 0);
}

// The payment's rows name who charged: a station that names no operator is
// refused before anything is sent, whatever role it carries, and no folio is
// taken; the same payment from the cashier's station is recorded.
TEST_P(CobroSEPTest, APaymentFromAStationWithoutAnOperatorWritesNothing) {
    CobroSEP c = buscado(kAna);
    // Every variant of cashier 27's station that names no operator must be refused with the same
    // text.
    for (const auto& k : test::EstacionesSinOperador(caja(27))) {
        SCOPED_TRACE(k.nombre);
        const qint64 antes = conn().roundTrips();
        try {
            test::grabar(conn(), [&](db::SaveTx& t) {
                return c.grabar(t, Money::pesos(800), Money::pesos(800), k.estacion);
            });
            ADD_FAILURE() << "paid";
        } catch (const PagoSEPRechazado& e) {
            EXPECT_EQ(e.texto(), kEstacionSinOperador);
        }
        // Nothing reaches the server (SQLite counts the BEGIN and ROLLBACK of
        // the save's own transaction, on the workstation).
        if (isPg()) {
            // On PostgreSQL the refusal happens before anything is sent.
            EXPECT_EQ(conn().roundTrips(), antes);
        }
        // The refused save leaves no transaction open on the connection.
        EXPECT_FALSE(conn().inTransaction());
    }
    EXPECT_EQ(filasSep(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM folios")).toInt(), 0);
    // The same payment from the named cashier then takes folio 1, so the refusals took none.
    EXPECT_EQ(pagar(c, 800).folio1, 1);
    EXPECT_EQ(filasSep(), 1);
}

// c looked the debt up, and then another connection paid the same instalment. c's payment must be
// refused instead of charging twice.
TEST_P(CobroSEPTest, DebtThatChangedSinceTheLookUpIsRefusedAndNothingIsTaken) {
    CobroSEP c = buscado(kAna);
    // Another workstation charged the same instalment meanwhile.
    auto otra = openAnother();
    CobroSEP c2;
    // The second look-up happens on the other connection, which must see the same student and
    // debt.
    ASSERT_EQ(c2.consultar(*otra, kAna, 1, false, QTime(9, 0)), CobroSEP::Consulta::Encontrado);
    test::grabar(*otra, [&](db::SaveTx& t) { return c2.grabar(t, Money::pesos(800), Money::pesos(800), caja(28)); });
    try {
        pagar(c, 800);
        ADD_FAILURE() << "charged twice";
    } catch (const PagoSEPRechazado& e) {
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("El adeudo del alumno cambió desde la consulta"))) << e.texto().toStdString();
    }
    // Only the other workstation's row exists, and the counter stays at the one folio it took.
    EXPECT_EQ(filasSep(), 1);
    EXPECT_EQ(contador(QStringLiteral("FolioSep1Estilista")), 1);
}

TEST_P(CobroSEPTest, TwoWorkstationsAtOnceNeverShareAFolioNorChargeTwice) {
    test::alumno(conn(), {QStringLiteral("250301A02"), 1, QStringLiteral("EVA"), QStringLiteral("LARA"),
                          QStringLiteral("MATA"), {}, {{QStringLiteral("bdscom"), 2}, {QStringLiteral("bdcarr"), kBelleza}}});
    // Each workstation looks its student up and charges the first instalment,
    // on a connection of its own thread, both at the same moment.
    const auto enParalelo = [this](const QStringList& creds) {
        QList<qint64> folios(creds.size());
        QStringList errores(creds.size());
        std::atomic<int> listos{0};
        std::vector<std::thread> cajas;
        db::ConnectionSettings s = settings();
        // A generous lock wait, so the second writer waits for the first's lock instead of failing
        // on it.
        s.lockWaitMs = 5000;
        for (int i = 0; i < creds.size(); ++i) {
            // i and the settings are captured by value; each thread writes only its own index of
            // folios and errores.
            cajas.emplace_back([&, i, s] {
                // The connection lives in the thread that opened it.
                db::Connection c;  // a connection lives in the thread that opened it
                if (!c.open(s)) {
                    errores[i] = QStringLiteral("no abre");
                    return;
                }
                try {
                    CobroSEP cobro;
                    if (cobro.consultar(c, creds[i], 1, false, QTime(9, 0)) != CobroSEP::Consulta::Encontrado) return;
                    // Spin barrier: no thread pays until every look-up has finished, so both
                    // payments work from debt read before either write.
                    ++listos;
                    while (listos.load() < creds.size()) std::this_thread::yield();
                    folios[i] = test::grabar(c, [&](db::SaveTx& t) {
                                    return cobro.grabar(t, Money::pesos(800), Money::pesos(800), caja(i + 1));
                                }).folio1;
                } catch (const PagoSEPRechazado& e) {
                    errores[i] = e.texto();
                } catch (const std::exception& e) {
                    errores[i] = QString::fromUtf8(e.what());
                }
            });
        }
        for (auto& t : cajas) t.join();
        return std::pair{folios, errores};
    };
    const auto [folios, errores] = enParalelo({kAna, QStringLiteral("250301A02")});
    // Two empty strings: neither workstation failed.
    EXPECT_EQ(errores, QStringList(2));
    // Two different students get folios 1 and 2, in whatever order, and never the same one.
    EXPECT_EQ(QSet<qint64>(folios.begin(), folios.end()), QSet<qint64>({1, 2}));
    EXPECT_EQ(contador(QStringLiteral("FolioSep1Estilista")), 2);

    // The same student at two workstations: charged once, the other refused.
    fixture().exec(QStringLiteral("DELETE FROM sep"));
    // Both threads read the same open debt of Ana.
    const auto [f2, e2] = enParalelo({kAna, kAna});
    EXPECT_EQ(filasSep(), 1);
    // A folio of 0 marks the thread whose payment was refused.
    EXPECT_EQ(f2.count(0), 1);
    // The refusal is the stale-debt one, not a lock or connection error.
    EXPECT_EQ(e2.filter(QStringLiteral("El adeudo del alumno cambió desde la consulta")).size(), 1) << e2.join(QLatin1Char('|')).toStdString();
}

// The SEP justification's row and the payment refuse what their columns
// cannot hold, naming the field, the same on both backends.
TEST_P(CobroSEPTest, TextsTheColumnsCannotHoldAreRefusedNamingTheField) {
    const JustificacionSEP j = justificacion();
    const struct {
        const char* que;
        std::function<void(JustificacionSEP&)> cambia;
        QString mensaje;
    } casos[] = {
        {"an answer of 1000", [](JustificacionSEP& k) { k.respuesta = QString(1000, QLatin1Char('r')); },
         QStringLiteral("Justificación: admite a lo más 1000 caracteres y tiene 1004. No se grabó nada.")},
        {"a NUL in the answer", [](JustificacionSEP& k) { k.respuesta = QStringLiteral("BECA") + QChar(0); },
         QStringLiteral("Justificación: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"a workstation of 101", [](JustificacionSEP& k) { k.estacion.pc = QString(101, QLatin1Char('P')); },
         QStringLiteral("Equipo: admite a lo más 100 caracteres y tiene 101. No se grabó nada.")},
    };
    // Each case starts from a fresh copy, so exactly one field is wrong.
    for (const auto& k : casos) {
        JustificacionSEP x = j;
        k.cambia(x);
        try {
            test::grabar(conn(), [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, x); });
            ADD_FAILURE() << k.que << ": recorded";
        } catch (const ValorRechazado& e) {
            EXPECT_EQ(e.texto(), k.mensaje) << k.que;
        }
    }
    // None of the refused justifications left a row.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);

    // Built by hand, without a look-up, so that only the NUL in the credential can cause the
    // refusal.
    PagoSEP p;
    p.credencial = QStringLiteral("250301") + QChar(0) + QStringLiteral("A01");
    p.area = QStringLiteral("est");
    p.importe = Money::pesos(800);
    p.efectivo = Money::pesos(800);
    p.plantel = 1;
    p.estacion = caja(27);
    // Two open instalments of 800 and 700; 800 would be a valid payment but for the credential.
    p.adeudos = {{1, Money(), Money::pesos(800), false}, {2, Money(), Money::pesos(700), false}};
    try {
        test::grabar(conn(), [&](db::SaveTx& t) { return GrabarPagoSEP(t, p); });
        ADD_FAILURE() << "paid";
    } catch (const PagoSEPRechazado& e) {
        // The payment reports this as PagoSEPRechazado, while the justification raised
        // ValorRechazado.
        EXPECT_EQ(e.texto(), QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada."));
    }
    EXPECT_EQ(filasSep(), 0);
}

TEST_P(CobroSEPTest, JustificationWritesItsOtherIncomeRow) {
    // Credential and answer are given untrimmed and in lower case to check how they are stored.
    JustificacionSEP j = justificacion();
    j.credencial = QStringLiteral(" 250301a01 ");
    j.respuesta = QStringLiteral(" beca d'honor ");
    test::grabar(conn(), [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, j); });
    auto r = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos"));
    ASSERT_EQ(r.recordCount(), 1);
    // A justification row: status JUSTI, covered mark 1, no folio, zero amount, movement type 2.
    EXPECT_EQ(r.text(QStringLiteral("Estatus")), QStringLiteral("JUSTI"));
    EXPECT_EQ(r.toInt(QStringLiteral("pagocubierto")), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("Folio")), 0);
    EXPECT_EQ(r.toInt(QStringLiteral("TipoMovimiento")), 2);
    EXPECT_EQ(r.money(QStringLiteral("Importe")), Money());
    // The credential is stored trimmed and in capitals.
    EXPECT_EQ(r.text(QStringLiteral("Credencial")), kAna);
    // The area code, a blank, then the trimmed answer.
    EXPECT_EQ(r.text(QStringLiteral("DescripcionTexto")), QStringLiteral("est beca d'honor"));
    EXPECT_EQ(r.text(QStringLiteral("Descripcion")), QStringLiteral("est"));
    EXPECT_EQ(r.toInt(QStringLiteral("TurnoCobro")), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("PlantelId")), 1);
    EXPECT_EQ(r.date(QStringLiteral("FechaCobro")), kHoy);
    // The SEP debt does not read it.
    EXPECT_EQ(adeudos(kAna), (QList<AdeudoSEP>{fila(1, 0, 800), fila(2, 0, 700)}));
}

// The justification asks the role of the station it is given, not only its
// window: any role but the administrator's is refused with the window's
// message, before the texts are checked, and nothing is written.
TEST_P(CobroSEPTest, AJustificationFromAStationThatMayNotJustifyWritesNothing) {
    // Each of these roles is refused with the same fixed text.
    for (const auto puesto : {rol::kCajero, rol::kSupervisor, rol::kCoordinador, rol::kSinProfesor}) {
        JustificacionSEP j = justificacion();
        j.estacion.puesto = puesto;
        // An answer that the length check would refuse; getting the role message instead proves
        // the role is checked first.
        j.respuesta = QString(1000, QLatin1Char('r'));  // the role is refused first
        try {
            test::grabar(conn(), [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, j); });
            ADD_FAILURE() << "role " << static_cast<int>(puesto) << " justified";
        } catch (const JustificacionSEPRechazada& e) {
            EXPECT_EQ(e.texto(), QStringLiteral("Solo el administrador puede justificar pagos de la SEP."));
        }
    }
    // Nor does a station that names no operator, in whatever role.
    for (const auto& c : test::EstacionesSinOperador(justificacion().estacion)) {
        SCOPED_TRACE(c.nombre);
        JustificacionSEP j = justificacion();
        j.estacion = c.estacion;
        try {
            test::grabar(conn(), [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, j); });
            ADD_FAILURE() << "justified";
        } catch (const JustificacionSEPRechazada& e) {
            EXPECT_EQ(e.texto(), kSinPermisoJustificarSEP);
        }
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);
    // The unchanged administrator justification writes one row, so the refusals above came from
    // the changed field.
    test::grabar(conn(), [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, justificacion()); });
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 1);
}

// What the writers have nothing for keeps the table's NULL; the free texts the
// justification blanks stay empty texts.
TEST_P(CobroSEPTest, PaymentAndJustificationRowsLeaveNullOnlyWhatTheyNeverWrite) {
    // 1000 covers both instalments, giving two sep rows.
    pagar(buscado(kAna), 1000);
    test::grabar(conn(), [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, justificacion()); });
    const db::Recordset pago = conn().query(QStringLiteral("SELECT * FROM sep"));
    ASSERT_EQ(pago.recordCount(), 2);
    // Only pagocubierto, which the payment never writes, is NULL in the payment rows.
    EXPECT_EQ(test::ColumnasNulas(pago), QStringList{QStringLiteral("pagocubierto")});
    const db::Recordset otro = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos"));
    ASSERT_EQ(otro.recordCount(), 1);
    // Of the justification row only these two columns stay NULL.
    EXPECT_EQ(test::ColumnasNulas(otro), (QStringList{QStringLiteral("direccionlibre"), QStringLiteral("tipo")}));
    // The blanked free texts are empty strings rather than NULL.
    for (const char* vacia : {"NombreLibre", "TelefonoLibre", "RFCLibre", "CiudadyEstadoLibre"})
        EXPECT_EQ(otro.field(QString::fromLatin1(vacia)).toString(), QString()) << vacia;
}

TEST_P(CobroSEPTest, FolioLoaderFindsAnyMovementOfTheCampusAndItsStudent) {
    // Inserts an other-income movement with a fixed amount and payer name, varying folio,
    // credential, campus and movement type.
    const auto otro = [this](int folio, const QString& cred, int plantel, int tipo) {
        test::insertar(conn(), QStringLiteral("OtrosIngresos"),
                       {{QStringLiteral("Folio"), folio}, {QStringLiteral("Credencial"), cred},
                        {QStringLiteral("Importe"), QStringLiteral("150.00")},
                        {QStringLiteral("DescripcionTexto"), QStringLiteral("CONSTANCIA")},
                        {QStringLiteral("PlantelId"), plantel}, {QStringLiteral("TipoMovimiento"), tipo},
                        {QStringLiteral("NombreLibre"), QStringLiteral("PEDRO")},
                        {QStringLiteral("FechaCobro"), kHoy}});
    };
    // Folio 7 of Ana at campus 1, type 0.
    otro(7, kAna, 1, 0);
    // Credential "0": a payer with no student.
    otro(8, QStringLiteral("0"), 1, 0);
    // Type 1, which the loader also accepts (see below).
    otro(9, kAna, 1, 1);
    // The same folio number at another campus; the loader works at campus 1.
    otro(7, kAna, 2, 0);
    pagoPrevio(kAna, 1, 800);

    CobroSEP c;
    // Non-numbers, zero, a negative, a folio with extra text, and a folio that exists nowhere all
    // load nothing.
    for (const char* malo : {"abc", "0", "-7", "7 OR 1=1", "70"})
        EXPECT_FALSE(c.cargarFolio(conn(), QString::fromLatin1(malo), 1, QTime(9, 0))) << malo;
    // The blanks around the number are trimmed before the search.
    const auto g = c.cargarFolio(conn(), QStringLiteral(" 7 "), 1, QTime(9, 0));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->importe, Money::pesos(150));
    EXPECT_EQ(g->nombre, QStringLiteral("PEDRO"));
    ASSERT_TRUE(c.alumno());
    EXPECT_EQ(c.alumno()->bdcred, kAna);
    // Ana's one sep payment, the 800 of pagoPrevio.
    EXPECT_EQ(c.historial().size(), 1);
    // The loaded student's debt, not an earlier one's.
    EXPECT_EQ(c.lineaAdeudo(), QStringLiteral("PagoSEP#2 est--$700--"));
    // A deposit qualifies too; a free payer leaves no student.
    EXPECT_TRUE(c.cargarFolio(conn(), QStringLiteral("9"), 1, QTime(9, 0)));
    ASSERT_TRUE(c.cargarFolio(conn(), QStringLiteral("8"), 1, QTime(9, 0)));
    // The free payer clears the student and the debt loaded with folio 7.
    EXPECT_FALSE(c.alumno());
    EXPECT_TRUE(c.adeudos().isEmpty());
}

// The answer to a save's commit lost: not recorded, nothing was; recorded,
// the save returns as it does after any commit.
TEST_P(CobroSEPTest, APaymentWhoseAnswerWasLostSaysWhatTheServerHolds) {
    // const: grabar is called on a const object, so saving does not change the looked-up state.
    const CobroSEP c = buscado(kAna);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { pagar(c, 800); }, QStringLiteral("el pago de arancel de $800.00 del alumno 250301A01"));
    EXPECT_EQ(filasSep(), 0);
    // When the commit did go through, the result comes back as usual, with folio 1.
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return pagar(c, 800); }).folio(), 1);
    EXPECT_EQ(filasSep(), 1);
}

TEST_P(CobroSEPTest, AJustificationRowWhoseAnswerWasLostSaysWhatTheServerHolds) {
    // Counts rows on the test's own connection after each case.
    const auto filas = [this] { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(); };
    const auto justificar = [&] {
        test::grabar(conn(), [&](db::SaveTx& t) { return GrabarJustificacionSEP(t, justificacion()); });
    };
    test::NoGrabadaConRespuestaPerdida(conn(), justificar,
                                       QStringLiteral("la justificación de arancel «est» del alumno 250301A01"));
    EXPECT_EQ(filas(), 0);
    test::GrabadaConRespuestaPerdida(conn(), justificar);
    EXPECT_EQ(filas(), 1);
}
