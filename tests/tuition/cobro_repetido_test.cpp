// The repeated charge of the last week: the week chosen, the window, the one
// transaction under the campus lock, the duplicate mark and the receipt.
#include "cajero_fixture.h"
#include "cashier/totales_recibo.h"
#include "core/limites.h"
#include "tuition/cobro_repetido.h"
#include "tuition/ventana_cobro_repetido.h"
#include "support/buscar.h"
#include "session/dudas_propias.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/grabar.h"
#include "support/pregunta_repetir.h"
#include "support/respuesta_perdida.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;

// ---- the week chosen ------------------------------------------------------------

namespace {

struct CasoSemana {
    const char* nombre;
    int anio, semanaActual;
    std::vector<std::pair<int, int>> semanas;  // {week, year}, oldest first
    std::optional<std::pair<int, int>> vacaciones;  // bd1vac, bd2vac of every vacation year
    std::pair<int, int> esperada;
};

const CasoSemana kSemanas[] = {
    {"twoYearEndVacationWeeksPaidRightAfter_theSecond", 2025, 52, {{48, 2025}, {49, 2025}, {50, 2025}, {51, 2025}, {52, 2025}},
     {{51, 52}}, {52, 2025}},
    {"aGapBeforeTheVacationWeeks_theWeekBeforeTheGap", 2025, 52, {{44, 2025}, {45, 2025}, {51, 2025}, {52, 2025}},
     {{51, 52}}, {45, 2025}},
    {"theFirstVacationWeekRightAfter_itself", 2025, 51, {{49, 2025}, {50, 2025}, {51, 2025}}, {{51, 52}}, {51, 2025}},
    {"theFirstVacationWeekAfterAGap_theWeekBefore", 2025, 51, {{46, 2025}, {47, 2025}, {51, 2025}}, {{51, 52}}, {47, 2025}},
    {"weeks18to42_theLastRowWhateverItIs", 2025, 30, {{50, 2024}, {51, 2024}, {52, 2024}}, {{51, 52}}, {52, 2024}},
    {"week42_stillTheLastRow", 2025, 42, {{51, 2025}, {52, 2025}}, {{51, 52}}, {52, 2025}},
    {"earlyNextYear_vacationWeekInWeek1", 2026, 3, {{49, 2025}, {50, 2025}, {51, 2025}, {1, 2026}}, {{51, 1}}, {1, 2026}},
    {"earlyNextYear_lastPaidInTheOldYear", 2026, 3, {{48, 2025}, {51, 2025}, {52, 2025}}, {{51, 52}}, {48, 2025}},
    {"yearEndButNotAVacationWeek", 2025, 50, {{48, 2025}, {49, 2025}}, {{51, 52}}, {49, 2025}},
};

class ElegirSemanaTest : public ::testing::TestWithParam<CasoSemana> {};

TEST_P(ElegirSemanaTest, Candidate) {
    const CasoSemana& k = GetParam();
    QList<SemanaAnio> semanas;
    for (const auto& [s, a] : k.semanas) semanas.push_back({s, a});
    const SemanaRepetida r = ElegirSemanaRepetida(semanas, k.anio, k.semanaActual, [&](int anio) -> std::optional<VacacionesAnio> {
        if (!k.vacaciones) return std::nullopt;
        return VacacionesAnio{anio, k.vacaciones->first, k.vacaciones->second};
    });
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.semana.semana, k.esperada.first);
    EXPECT_EQ(r.semana.anio, k.esperada.second);
}

INSTANTIATE_TEST_SUITE_P(Casos, ElegirSemanaTest, ::testing::ValuesIn(kSemanas),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(ElegirSemana, NothingToChooseIsSaid) {
    auto sin = [](int) -> std::optional<VacacionesAnio> { return std::nullopt; };
    auto con = [](int anio) -> std::optional<VacacionesAnio> { return VacacionesAnio{anio, 51, 52}; };
    EXPECT_EQ(ElegirSemanaRepetida({}, 2025, 30, con).error,
              QStringLiteral("El alumno no tiene colegiaturas registradas; no hay semana que cobrar de nuevo."));
    EXPECT_EQ(ElegirSemanaRepetida({{52, 2025}}, 2025, 52, con).error,
              QStringLiteral("El alumno no tiene semanas pagadas antes de sus vacaciones; no hay semana que cobrar de nuevo."));
    EXPECT_EQ(ElegirSemanaRepetida({{52, 2025}}, 2025, 52, sin).error,
              QStringLiteral("Aun no existe configuracion de vacaciones para este año, favor de solicitarlo"));
}

TEST(ImportesCobroRepetido, AmountsOfTheReceipt) {
    const auto importes = [](qint64 pesos, int iva) {
        return cashier::totalesRecibo(cashier::ClaseTotales::CobroRepetido, Money::pesos(pesos),
                                      TasaIva::porcentaje(iva));
    };
    const cashier::TotalesRecibo a = importes(100, 16);
    EXPECT_EQ(a.textoSubtotal, QStringLiteral("86.21"));
    EXPECT_EQ(a.textoIva, QStringLiteral("13.79"));
    EXPECT_EQ(a.textoTotal, QStringLiteral("100.00"));
    EXPECT_EQ(a.conLetra(), QStringLiteral("(CIEN PESOS 00/100 M.N.)"));
    const cashier::TotalesRecibo b = importes(1400, 0);
    EXPECT_EQ(b.textoSubtotal, QStringLiteral("1400.00"));
    EXPECT_EQ(b.textoIva, QStringLiteral("0.00"));
    EXPECT_EQ(b.textoTotal, QStringLiteral("1,400.00"));
}

}  // namespace

// ---- the window -----------------------------------------------------------------

class CobroRepetidoTest : public test::CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conn().exec(QStringLiteral("INSERT INTO parametros (id, bdcole) VALUES (1, 420)"));
        vacaciones(2025, 51, 52);
        alumno(QStringLiteral("250101A01"));
        pagadas(QStringLiteral("250101A01"), 20, 30);
        // Another row of week 30: a justification, marked too.
        fila(QStringLiteral("250101A01"), 30, 2025, QStringLiteral("JUSTIF"));
    }
    struct Estado {
        QString cole;
        int filas;
        qint64 contador;
        int candado;
        bool operator==(const Estado&) const = default;
    };
    Estado estado() {
        AbrirConexion();
        return {Money::centavos(db::centavosFromVariant(
                    conn().scalar(QStringLiteral("SELECT bdcole FROM academia WHERE bdcred = '250101A01'"))))
                    .decimal(),
                filas(), contador(2), conn().scalar(QStringLiteral("SELECT vali FROM valida1 WHERE id = 1")).toInt()};
    }
    // Week 30 charged again at `w`, as the scenarios of a doubt drive it, its
    // rows those `filas` names.
    test::GuardadoDeVentana semana30(frmcobespecial& w, const QString& filas) {
        return {[&w] { w.btnreingreso_Click(); }, [this, filas] { return filasDe(filas); },
                QStringLiteral("el cobro repetido de $420.00 de la semana 30 del 2025 del alumno 250101A01"),
                {QStringLiteral("el recibo")}, QStringLiteral("1")};
    }
    // A charge again saved as the program saves it: its folio.
    qint64 repetir(const CobroRepetido& c) {
        return test::grabar(conn(), [&](db::SaveTx& t) { return GrabarCobroRepetido(t, c); });
    }
    // A charge again of week 30 of 2025 at 420, as the window hands it to the save.
    static CobroRepetido cobroDe(const QString& cred) {
        CobroRepetido c;
        c.credencial = cred;
        c.colegiatura = c.importe = Money::pesos(420);
        c.movimiento = QStringLiteral("C");
        c.semana = {30, 2025};
        c.estacion = {.usuario = 27, .plantel = 1, .fecha = kHoy, .hora = kHora, .semana = kSemana, .tipoFolio = 2};
        return c;
    }
};
KELBA_DB_TEST_SUITE(CobroRepetidoTest);

TEST_P(CobroRepetidoTest, RowsOfTheIgnoredCodesDoNotChooseTheWeek) {
    AbrirConexion();
    fila(QStringLiteral("250101A01"), 31, 2025, QStringLiteral("CANCEL"));
    fila(QStringLiteral("250101A01"), 32, 2025, QStringLiteral("ABOC"), 100, kHoy, 5, QStringLiteral("FOLIO FINAL 6"));
    fila(QStringLiteral("250101A01"), 33, 2025, QStringLiteral("AVAC"), 100, kHoy, 5, QStringLiteral("FOLIO FINAL 6"));
    fila(QStringLiteral("250101A01"), 34, 2025, QStringLiteral("CANCCPCI"));
    const auto a = LeerAlumnoCobroRepetido(conn(), QStringLiteral("250101A01"));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->abonoPendiente);
    EXPECT_TRUE(a->activo);
    ASSERT_FALSE(a->semanas.isEmpty());
    EXPECT_EQ(a->semanas.last(), (SemanaAnio{30, 2025}));  // a cancelled receipt paid nothing
    EXPECT_EQ(a->semanas.size(), 11);                       // 20..30, week 30 once
}

TEST_P(CobroRepetidoTest, TheLastWeekIsChargedAgainWithTheDuplicateMarkOnTheOlderRows) {
    frmcobespecial w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("2025-30"));
    EXPECT_EQ(w.txticoleg->text(), QStringLiteral("420.00"));
    EXPECT_FALSE(w.cred->isEnabled());
    w.txticoleg->setText(QStringLiteral("450"));
    w.Text2->setText(QStringLiteral("Pago repetido de d'Artagnan"));
    w.btnreingreso_Click();
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Deseas Realizar el cobro del alumno?"),
                                              QStringLiteral("El movimiento fue grabado correctamente")}));
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Reingresar"), QStringLiteral("KELBA")}));

    AbrirConexion();
    EXPECT_EQ(filas(QStringLiteral("bdspag = 30 AND bdjust = 'SemanaDuplicada Pago repetido de d''Artagnan'")), 2);
    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT bdfoli, bdcome, bdtipo, bdturn, bdimpc, bdusua, bdspag, bdavig, bdplan, bdfact, bdjust, bdserie "
        "FROM cobros WHERE bdfoli = 1"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.value(0, 1).toString(), QStringLiteral("C"));
    EXPECT_EQ(r.value(0, 2).toInt(), 2);
    EXPECT_EQ(r.value(0, 11).toString(), QStringLiteral("bdfoli2"));
    EXPECT_EQ(db::centavosFromVariant(r.value(0, 4)), 45000);
    EXPECT_EQ(r.value(0, 6).toInt(), 30);
    EXPECT_EQ(r.value(0, 7).toInt(), 2025);
    EXPECT_EQ(r.value(0, 8).toInt(), 1);
    EXPECT_EQ(r.value(0, 9).toInt(), 1);
    EXPECT_TRUE(r.value(0, 10).isNull());  // never the new row
    EXPECT_EQ(estado(), (Estado{QStringLiteral("450.00"), 13, 1, 1}));
    // The receipt, sent after the commit.
    ASSERT_EQ(impresora->count(), 1);
    const print::Page& p = impresora->lastPage();
    EXPECT_NE(p.find(QStringLiteral("30-(2025) Tipo:C")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Concepto: PAGO DE COLEGIATURA")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("$387.93")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("$62.07")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("$450.00")), nullptr);
    EXPECT_EQ(p.findStartingWith(QStringLiteral("Efectivo")), nullptr);
    // The window waits for the next credential.
    EXPECT_TRUE(w.cred->isEnabled());
    EXPECT_TRUE(w.cred->text().isEmpty());
}

TEST_P(CobroRepetidoTest, AnInstalmentOfTheWeek) {
    frmcobespecial w;
    buscar(w, QStringLiteral("250101A01"));
    w.optAbono->setChecked(true);
    w.optAbono_Click();
    EXPECT_FALSE(w.txtiAbono->isHidden());
    w.txtiAbono->setText(QStringLiteral("100"));
    w.btnreingreso_Click();
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdcome = 'ABOC' AND bdimpc = 100")), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("30-(2025) Tipo:ABOC")), nullptr);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("$86.21")), nullptr);
}

TEST_P(CobroRepetidoTest, AnsweringNoChangesNothingAndFreesTheLock) {
    const Estado antes = estado();
    frmcobespecial w;
    buscar(w, QStringLiteral("250101A01"));
    w.txticoleg->setText(QStringLiteral("999"));
    ui.script.queueAnswer(ui::Answer::No);
    w.btnreingreso_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¿Deseas Realizar el cobro del alumno?")});
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(antes.candado, 1);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_TRUE(w.cred->isEnabled());
    // "Cobrar" with no student does nothing.
    ui.script.clear();
    w.btnreingreso_Click();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(estado(), antes);
}

// A description the screen cannot show is refused in the save's words before
// the question: nothing asked or written, the campus lock freed, the student
// and what was typed kept for another try.
TEST_P(CobroRepetidoTest, ADescriptionTheScreenCannotShowIsRefusedBeforeTheQuestion) {
    const Estado antes = estado();
    frmcobespecial w;
    buscar(w, QStringLiteral("250101A01"));
    ASSERT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    w.Text2->setText(QString::fromUcs4(U"Pago repetido\u00AD"));
    w.btnreingreso_Click();
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("Descripción: tiene el carácter invisible U+00AD (de control o de formato), que "
                                         "la pantalla no muestra y que cambiaría lo que se imprime: bórrelo. No se grabó "
                                         "nada.")});
    EXPECT_EQ(titulos(), QStringList{QStringLiteral("¡Error!")});
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.Text2->text(), QString::fromUcs4(U"Pago repetido\u00AD"));
}

TEST_P(CobroRepetidoTest, AReadThatFailsAfterTheLockFreesItAndWritesNothing) {
    frmcobespecial w;
    buscar(w, QStringLiteral("250101A01"));
    ASSERT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    const Estado antes = estado();
    // The receipt's lines can no longer be read.
    conn().exec(isPg() ? QStringLiteral("DROP TABLE razon CASCADE") : QStringLiteral("DROP TABLE razon"));
    w.btnreingreso_Click();
    // Said before the question: no charge is asked for that cannot be made.
    ASSERT_EQ(ui.script.messages.size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("¡Error!"));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(antes.candado, 1);
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(CobroRepetidoTest, CobrarOnAFreshWindowDoesNothing) {
    const Estado antes = estado();
    frmcobespecial w;
    w.btnreingreso_Click();
    w.cred->setText(QStringLiteral("250101A01"));  // typed, not looked up
    w.btnreingreso_Click();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(estado(), antes);
}

TEST_P(CobroRepetidoTest, LookupRefusals) {
    alumno(QStringLiteral("250101A02"));
    pagadas(QStringLiteral("250101A02"), 20, 30);
    fila(QStringLiteral("250101A02"), 31, 2025, QStringLiteral("ABOC"), 100);
    Alumno baja{QStringLiteral("250101A03")};
    baja.scom = 4;
    alumno(baja);
    alumno(QStringLiteral("250102A01"));
    conn().exec(QStringLiteral("UPDATE academia SET bdplan = 2 WHERE bdcred = '250102A01'"));
    struct Caso {
        QString cred, mensaje, titulo;
    } casos[] = {
        {QStringLiteral("250101A02"), QStringLiteral("El Alumno cuenta con ABONO pendiente, No se realizará el cobro"), QStringLiteral("KELBA")},
        {QStringLiteral("250101A03"), QStringLiteral("No se localizó la credencial o su estatus no es Alta"), QStringLiteral("Atención")},
        {QStringLiteral("999999Z99"), QStringLiteral("No se localizó la credencial o su estatus no es Alta"), QStringLiteral("Atención")},
        {QStringLiteral("250102A01"), QString(), QStringLiteral("Plantel no seleccionado...")},
    };
    for (const Caso& c : casos) {
        frmcobespecial w;
        buscar(w, QStringLiteral("250101A01"));
        ASSERT_EQ(w.Label5->text(), QStringLiteral("2025-30"));
        // Looking up another student needs a fresh credential box.
        w.limpiar();
        ui.script.clear();
        buscar(w, c.cred);
        ASSERT_EQ(ui.script.messages.size(), 1) << c.cred.toStdString();
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(ui.script.messages[0].text, c.mensaje);
        }
        EXPECT_EQ(ui.script.messages[0].title, c.titulo);
        EXPECT_TRUE(w.lblnombre->text().isEmpty());
        EXPECT_TRUE(w.Label5->text().isEmpty());
        EXPECT_FALSE(w.btnreingreso->isEnabled());
        ui.script.clear();
        w.btnreingreso_Click();
        EXPECT_TRUE(ui.script.messages.isEmpty());
    }
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli > 0 AND bdcome <> 'ABOC'")), 0);
}

// A student who paid meanwhile at another cashier: the week shown is no longer
// the last one, and nothing is charged.
TEST_P(CobroRepetidoTest, AChangeMeanwhileRefusesTheChargeAndFreesTheLock) {
    frmcobespecial w;
    buscar(w, QStringLiteral("250101A01"));
    // The lookup closed the window's connection; the other cashier writes through it.
    AbrirConexion();
    fila(QStringLiteral("250101A01"), 31, 2025, QStringLiteral("C"), 400, kHoy, 3);
    const Estado antes = estado();
    w.btnreingreso_Click();
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Los pagos del alumno cambiaron mientras se capturaba el cobro; "
                                                       "búscalo de nuevo. No se grabó ningún movimiento."));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(impresora->count(), 0);
}

// The plain campus rule: a student of another campus is refused also where
// the campus works with students of every campus, at the lookup and in the
// save itself.
TEST_P(CobroRepetidoTest, AStudentOfAnotherCampusIsRefusedWhereTheCampusIsFree) {
    alumno(QStringLiteral("250102A01"));
    pagadas(QStringLiteral("250102A01"), 20, 30);
    conn().exec(QStringLiteral("UPDATE academia SET bdplan = 2 WHERE bdcred = '250102A01'"));
    sesion().intPlantelLibre = 1;
    frmcobespecial w;
    buscar(w, QStringLiteral("250102A01"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("El alumno no pertenece al plantel actual: 1")));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
    EXPECT_FALSE(w.btnreingreso->isEnabled());

    AbrirConexion();
    const CobroRepetido c = cobroDe(QStringLiteral("250102A01"));
    const Estado antes = estado();
    try {
        repetir(c);
        ADD_FAILURE() << "charged a student of another campus";
    } catch (const CobroRechazado& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("El alumno no pertenece al plantel actual: 1; no se grabó ningún movimiento."));
    }
    EXPECT_EQ(estado(), antes);
}

// Any movement since the lookup that leaves the week to charge again as it
// was (a receipt of an older week cancelled meanwhile) refuses the charge too.
TEST_P(CobroRepetidoTest, AMovementSinceTheLookupRefusesTheCharge) {
    frmcobespecial w;
    buscar(w, QStringLiteral("250101A01"));
    ASSERT_EQ(w.Label5->text(), QStringLiteral("2025-30"));
    AbrirConexion();
    fixture().exec(QStringLiteral("UPDATE cobros SET bdcome = 'CANCEL' WHERE bdcred = '250101A01' AND bdspag = 25"));
    const Estado antes = estado();
    w.btnreingreso_Click();
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("El alumno tuvo un movimiento en otra caja o en el mantenimiento semanal; búscalo de nuevo."));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_TRUE(w.cred->isEnabled());
}

// The save refuses what the columns cannot hold, naming the field, before the
// database sees it: the same message on both backends, nothing written.
TEST_P(CobroRepetidoTest, TextsAndAmountsTheColumnsCannotHoldAreRefused) {
    AbrirConexion();
    const struct {
        const char* que;
        std::function<void(CobroRepetido&)> cambia;
        QString mensaje;
    } casos[] = {
        {"SQL text", [](CobroRepetido& c) { c.credencial = QStringLiteral("' OR 1=1 --"); },
         QStringLiteral("Credencial: admite a lo más 9 caracteres y tiene 11. No se grabó nada.")},
        {"a description of 250", [](CobroRepetido& c) { c.descripcion = QString(250, QLatin1Char('d')); },
         QStringLiteral("Descripción: admite a lo más 255 caracteres y tiene 266. No se grabó nada.")},
        {"an amount of nothing", [](CobroRepetido& c) { c.importe = Money(); },
         QStringLiteral("Importe: debe ser mayor que cero. No se grabó nada.")},
        {"a tuition beyond the column", [](CobroRepetido& c) { c.colegiatura = Money::centavos(1'000'000'000'000); },
         QStringLiteral("Colegiatura: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
    };
    const Estado antes = estado();
    for (const auto& k : casos) {
        CobroRepetido c = cobroDe(QStringLiteral("250101A01"));
        k.cambia(c);
        try {
            repetir(c);
            ADD_FAILURE() << k.que << ": charged";
        } catch (const ValorRechazado& e) {
            EXPECT_EQ(e.texto(), k.mensaje) << k.que;
        }
        EXPECT_FALSE(conn().inTransaction()) << k.que;
    }
    EXPECT_EQ(estado(), antes);
}

// The answer to the charge's commit lost: not recorded, nothing was and the
// folio is free; recorded, the save returns its folio as any charge does.
TEST_P(CobroRepetidoTest, AChargeAgainWhoseAnswerWasLostSaysWhatTheServerHolds) {
    AbrirConexion();
    const CobroRepetido c = cobroDe(QStringLiteral("250101A01"));
    const Estado antes = estado();
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { repetir(c); },
        QStringLiteral("el cobro repetido de $420.00 de la semana 30 del 2025 del alumno 250101A01"));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return repetir(c); }), 1);
    EXPECT_EQ(estado(), (Estado{QStringLiteral("420.00"), 13, 1, 1}));
}

// A charge again whose answer was lost with the server out of reach: the
// window says that nobody knows, keeps it with its receipt (not printed) and
// frees the campus; its next "Cobrar" looks again before anything is
// written: found, its kept receipt is printed and the window goes on as after
// that charge, charging nothing; not there, it charges once and prints.
TEST_P(CobroRepetidoTest, AChargeAgainInDoubtIsLookedForAgainBeforeTheNextOne) {
    frmcobespecial w;
    int impresos = 0;
    const auto preparar = [&] {
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdfoli = 1"));
        fixture().exec(QStringLiteral("UPDATE cobros SET bdjust = NULL"));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL WHERE bdplan = 1"));
        conn().exec(QStringLiteral("UPDATE academia SET bdcole = 400"));
        buscar(w, QStringLiteral("250101A01"));
        ASSERT_FALSE(w.cred->isEnabled());
        impresos = impresora->count();
    };
    const test::GuardadoDeVentana g = semana30(w, QStringLiteral("bdfoli = 1"));
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        preparar();
        test::GuardarSinSaber(conn(), ui.script, g, grabada);
        // Its question and the doubt, said once: no second box for the same event.
        const QString pregunta = QStringLiteral("¿Deseas Realizar el cobro del alumno?");
        EXPECT_EQ(ui.script.texts(), (QStringList{pregunta, test::Dicho(dudas::TextoEnDuda(g.que, g.folio, g.papeles, true))}));
        EXPECT_EQ(estado().candado, 1) << "the campus is not left held";
        EXPECT_FALSE(w.cred->isEnabled()) << "the student stays for another try";
        EXPECT_EQ(impresora->count(), impresos);
        // With the server still away the question is never asked: no cash taken for nothing.
        test::GuardarConLaDudaSinServidor(ui.script, g);
        EXPECT_EQ(ui.script.texts(), (QStringList{test::Dicho(dudas::TextoSinServidor(g.que))}));
        EXPECT_EQ(estado().candado, 1) << "the campus is not left held";
        test::GuardarTrasLaDuda(ui.script, g, grabada, grabada ? 1 : 0);
        // Charged again once: the new row, the earlier rows of the week marked, the campus free.
        EXPECT_EQ(estado(), (Estado{QStringLiteral("420.00"), 13, 1, 1}));
        EXPECT_EQ(filasDe(QStringLiteral("bdspag = 30 AND bdjust LIKE 'SemanaDuplicada%'")), 2);
        // Printed once either way: the kept receipt, or the new charge's.
        ASSERT_EQ(impresora->count(), impresos + 1);
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("30-(2025) Tipo:C")), nullptr);
        EXPECT_EQ(w.lngFolio, 1);
        EXPECT_TRUE(w.cred->isEnabled());
        EXPECT_TRUE(w.cred->text().isEmpty());
    }
}

// Week 30 charged again in doubt, recorded on the server; then an
// instalment of 100 of the same student at the same window: another charge,
// never taken for that one. While the server is away nothing is asked and
// nothing written, and the campus is left free; once it answers, the
// verdict is said once (its receipt printed), nothing of the instalment is
// written or asked, and the student is looked up again.
TEST_P(CobroRepetidoTest, AnotherChargeOfTheSameStudentIsNeverTakenForTheOneInDoubt) {
    frmcobespecial w;
    buscar(w, QStringLiteral("250101A01"));
    const test::GuardadoDeVentana g = semana30(w, QStringLiteral("bdserie = 'bdfoli2'"));
    test::GuardarSinSaber(conn(), ui.script, g, true);
    const Estado grabado = estado();
    const QString otro = QStringLiteral("el cobro repetido del alumno 250101A01");
    const auto abonar = [&] {
        w.optAbono->setChecked(true);
        w.optAbono_Click();
        w.txtiAbono->setText(QStringLiteral("100"));
        w.btnreingreso_Click();
    };

    ui.script.clear();
    db::lookOutOfReachForTests(1);
    abonar();
    db::lookOutOfReachForTests(0);
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(g.que, otro))});
    EXPECT_EQ(estado(), grabado);
    EXPECT_EQ(impresora->count(), 0);

    ui.script.clear();
    abonar();
    EXPECT_EQ(ui.script.texts(),
              QStringList{yNoSeGrabo(test::Dicho(dudas::TextoGrabada(g.que, g.folio, g.papeles)),
                                     otro + QStringLiteral(" (un abono a la semana 30 del 2025 por $100.00)"))});
    EXPECT_EQ(estado(), grabado) << "the instalment was written";
    EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'ABOC'")), 0);
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("30-(2025) Tipo:C")), nullptr);
    // Looked up again, ready to be asked again.
    EXPECT_EQ(w.cred->text(), QStringLiteral("250101A01"));
    EXPECT_FALSE(w.cred->isEnabled());
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
}

// Ana's charge again in doubt, then Eva's at the same window: Eva's is never
// swallowed by Ana's. While the server is away it is refused, naming both, and
// the campus is left free; once it answers, Ana's verdict is said in its own
// words (her receipt printed where it stands), and Eva is charged with her own
// folio and receipt.
TEST_P(CobroRepetidoTest, AnotherStudentsChargeAgainHearsTheEarlierVerdictAndIsCharged) {
    const QString eva = QStringLiteral("250101A02");
    alumno(eva);
    pagadas(eva, 20, 30);
    // The rows a charge again adds: numbered in the folio series of type 2.
    const auto nuevasDe = [&](const QString& cred) {
        return filasDe(QStringLiteral("bdcred = '%1' AND bdserie = 'bdfoli2'").arg(cred));
    };
    for (const bool grabada : {true, false}) {
        AbrirConexion();
        fixture().exec(QStringLiteral("DELETE FROM cobros WHERE bdserie = 'bdfoli2'"));
        fixture().exec(QStringLiteral("UPDATE cobros SET bdjust = NULL"));
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli2 = NULL WHERE bdplan = 1"));
        impresora->clear();
        frmcobespecial w;
        buscar(w, QStringLiteral("250101A01"));
        ASSERT_FALSE(w.cred->isEnabled());
        const test::GuardadoDeVentana ana{
            [&] { w.btnreingreso_Click(); }, [&] { return nuevasDe(QStringLiteral("250101A01")); },
            QStringLiteral("el cobro repetido de $420.00 de la semana 30 del 2025 del alumno 250101A01"),
            {QStringLiteral("el recibo")},
            QStringLiteral("1")};
        const test::OtroSujeto otra{{[&] { w.btnreingreso_Click(); }, [&] { return nuevasDe(eva); }, QString()},
                                    QStringLiteral("el cobro repetido del alumno 250101A02"),
                                    QStringLiteral("cóbralo de nuevo"),
                                    [&] { buscar(w, eva); }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, ana, otra, grabada);
        // Eva's charge is hers: its folio follows Ana's only where Ana's stands.
        const qint64 folioEva = grabada ? 2 : 1;
        EXPECT_EQ(w.lngFolio, folioEva);
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A02' AND bdfoli = %1").arg(folioEva)), 1);
        EXPECT_EQ(estado().candado, 1) << "the campus is left free";
        // Ana's kept receipt where hers stands, then Eva's.
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        if (grabada) {
            EXPECT_NE(impresora->documents.first().pages.value(0).find(QStringLiteral("Credencial: 250101A01")), nullptr);
        }
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("Credencial: 250101A02")), nullptr)
            << impresora->lastPage().allTexts().join(QLatin1Char('|')).toStdString();
    }
}

// Two charges again alike, of one student's week 30 at one station in one
// second: the second, its answer lost before its commit, is not recorded
// while the first's row and marks stand; lost after it, it is recorded with
// its own folio; and out of reach, its doubt gives back its own folio.
TEST_P(CobroRepetidoTest, AChargeAgainInDoubtIsToldFromAnotherAlikeOfTheSameSecond) {
    AbrirConexion();
    const CobroRepetido c = cobroDe(QStringLiteral("250101A01"));
    ASSERT_EQ(repetir(c), 1);
    const Estado primero = estado();
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { repetir(c); },
        QStringLiteral("el cobro repetido de $420.00 de la semana 30 del 2025 del alumno 250101A01"));
    EXPECT_EQ(estado(), primero);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdspag = 30 AND bdjust IS NULL")), 1);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return repetir(c); }), 2);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 2 AND bdspag = 30")), 1);
    const std::any r = test::ResultadoDeLaDuda(conn(), [&] { repetir(c); });
    ASSERT_TRUE(std::any_cast<qint64>(&r));
    EXPECT_EQ(std::any_cast<qint64>(r), 3);
    EXPECT_EQ(contador(2), 3);
}

// Week 30 charged again in doubt, recorded, and said so at the same press
// again (its receipt printed). The student's next charge again at this
// station asks whether to charge it besides the one recorded, before the
// window's own question, on whose yes the cash is taken: Enter and "No"
// charge nothing, ask nothing more, print nothing and leave the campus free;
// "Sí" charges it once.
TEST_P(CobroRepetidoTest, AChargeAgainSaidRecordedAsksBeforeTheNextIsCharged) {
    frmcobespecial w;
    buscar(w, QStringLiteral("250101A01"));
    const test::GuardadoDeVentana g = semana30(w, QStringLiteral("bdfoli = 1"));
    test::GuardarSinSaber(conn(), ui.script, g, true);
    test::GuardarTrasLaDuda(ui.script, g, true, 1);
    ASSERT_EQ(impresora->count(), 1);
    const QString semana = QStringLiteral("la semana 30 del 2025 por $420.00");
    const QString grabada = QStringLiteral("el cobro repetido del alumno 250101A01 (%1)").arg(semana);
    const auto otro = [&] { return filasDe(QStringLiteral("bdfoli = 2")); };

    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "No");
        buscar(w, QStringLiteral("250101A01"));
        ui.script.clear();
        if (!enter) ui.script.queueAnswer(ui::Answer::No);
        w.btnreingreso_Click();
        test::NoSeCobroAlRepetir(ui.script, grabada, QStringLiteral("1"), semana);
        EXPECT_EQ(otro(), 0);
        EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1")), 1);
        EXPECT_EQ(estado().candado, 1) << "the campus is left held";
        EXPECT_EQ(impresora->count(), 1);
    }

    buscar(w, QStringLiteral("250101A01"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    w.btnreingreso_Click();
    test::SiSeCobraAlRepetir(ui.script, grabada, QStringLiteral("1"), semana,
                             {QStringLiteral("¿Deseas Realizar el cobro del alumno?"),
                              QStringLiteral("El movimiento fue grabado correctamente")});
    EXPECT_EQ(otro(), 1);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1")), 1);
    EXPECT_EQ(estado().candado, 1);
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_EQ(w.lngFolio, 2);
}
