// The SEP halves cashier windows driven through their controls and handlers,
// on both backends: the look-up and its slots, the charge of each case with
// its folios, rows and receipts, the fee-mode variant, the role and campus
// rules, two workstations at once, and the round trips.
#include "sep/sep_fixture.h"

#include "consoles/menu_principal.h"
#include "platform/print/recorder.h"
#include "sep_earlier/frmpagosep1.h"
#include "sep_earlier/registro.h"
#include "platform/db/messages.h"
#include "session/dataaccess.h"
#include "session/dudas_propias.h"
#include "support/buscar.h"
#include "support/columnas_nulas.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/grabar.h"
#include "support/teclas.h"
#include "widgets/ventanas.h"
#include "support/rol.h"
#include "support/sin_operador.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

using namespace kelba;
using namespace kelba::sep_earlier;
using test::buscar;

// Fixture for the earlier SEP halves cashier: it drives frmpagosep1, frmpagosep2 and the fee-mode
// frmpagosep through their controls, and calls CobrarMitades directly where a window cannot reach
// the case.
class PagoSepTest : public test::SepBase {
protected:
    // Computing's counters are reset to 41 and 17, so its next halves take folios 42 and 18; the
    // row gives no other column a value, and the chef's first charge takes folio 1. The local IP
    // set here is the one checked in `bdip`.
    void SetUp() override {
        SepBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cuota(800);
        sesion().intPuesto = rol::kAdministrador;
        sesion().strIPLocal = QStringLiteral("10.0.0.7");
        conn().exec(QStringLiteral("DELETE FROM folios"));
        test::insertar(conn(), QStringLiteral("folios"),
                       {{QStringLiteral("bdplan"), 1}, {QStringLiteral("bdfsep1com"), 41}, {QStringLiteral("bdfsep2com"), 17}});
    }
    // One live `sep` row of an area; `mas` replaces columns.
    void pago(const QString& area, int nuco, qint64 centavos, const QDate& fecha, const test::Columnas& mas = {}) {
        // The static counter keeps rising across tests in the process, so seeded folios never
        // repeat within a run; no test relies on their exact values.
        static int folio = 500;
        test::insertar(conn(), QStringLiteral("sep"),
                       {{QStringLiteral("bdfoli"), ++folio}, {QStringLiteral("bdcred"), kAna}, {QStringLiteral("bdplan"), 1},
                        {QStringLiteral("bdarea"), area}, {QStringLiteral("bdnuco"), nuco},
                        {QStringLiteral("bdimp"), Money::centavos(centavos).decimal()}, {QStringLiteral("bdfcob"), fecha},
                        {QStringLiteral("bdcanc"), 0}},
                       mas);
    }
    void justificacion(const QString& area, int nuco, qint64 centavos, const QDate& fecha) {
        static int folio = 900;
        test::insertar(conn(), QStringLiteral("justificasep"),
                       {{QStringLiteral("bdfoli"), ++folio}, {QStringLiteral("bdfjus"), fecha}, {QStringLiteral("bdfant"), fecha},
                        {QStringLiteral("bdconc"), QStringLiteral("BECA")}, {QStringLiteral("bdarea"), area},
                        {QStringLiteral("bdnuco"), nuco}, {QStringLiteral("bdimp"), Money::centavos(centavos).decimal()},
                        {QStringLiteral("bdcred"), kAna}, {QStringLiteral("bdcanc"), 0}, {QStringLiteral("bdplan"), 1}});
    }
    // Ticks the boxes and clicks the tab's button, answering the question.
    template <class W>
    void cobrar(W& w, int area, bool primera, bool segunda, ui::Answer respuesta = ui::Answer::Yes) {
        // Each area owns two boxes, its first half at 2*area and its second at 2*area+1; area 2
        // uses boxes 4 and 5. The answer is queued before the click so the confirmation question
        // finds it.
        const size_t f = size_t(2 * area);
        if (primera) w.chk[f]->setChecked(true);
        if (segunda) w.chk[f + 1]->setChecked(true);
        ui.script.queueAnswer(respuesta);
        (area == 0 ? w.Command1_Click() : area == 1 ? w.Command2_Click() : area == 2 ? w.Command3_Click() : w.Command4_Click());
    }
    // One `sep` row as compared by the tests; `modoNulo` is true when the fee-mode column is NULL.
    struct Fila {
        int nuco;
        QString imp;
        qint64 folio;
        QString cred;
        QString turno;
        bool modoNulo;
        bool operator==(const Fila&) const = default;
    };
    // Rows come back in instalment order, and the amount is read as money and then formatted, so
    // 40000 centavos compares as "400.00".
    QList<Fila> filas(const QString& area) {
        QList<Fila> out;
        auto r = conn().query(QStringLiteral("SELECT bdnuco, bdimp, bdfoli, bdcred, bdturn, modo FROM sep "
                                             "WHERE bdarea = ? ORDER BY bdnuco"),
                              {area});
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out.push_back({int(r.toInt(QStringLiteral("bdnuco"))), r.money(QStringLiteral("bdimp")).decimal(),
                           r.toInt(QStringLiteral("bdfoli")), r.text(QStringLiteral("bdcred")),
                           r.text(QStringLiteral("bdturn")), r.isNull(QStringLiteral("modo"))});
        return out;
    }
    QStringList mensajes() { return ui.script.texts(); }
    // The charge as the program runs it, on `c`'s workstation.
    static ResultadoMitades cobrarMitades(db::Connection& c, const CobroMitades& k,
                                          const std::function<void(const ResultadoMitades&)>& dentro = {}) {
        // `dentro` runs inside the charge's own save; the two-workstation test uses it to act
        // while this charge holds its folio but has not committed.
        return test::grabar(c, [&](db::SaveTx& t) { return CobrarMitades(t, k, dentro); });
    }
    // A charge of the administrator at campus 1, today, of one area's halves.
    static CobroMitades cobro(const QString& cred, int area, QList<MitadACobrar> mitades, const AreaMitades& visto = {}) {
        // An empty `visto` stands for a charge made without any earlier look-up of the area.
        CobroMitades k;
        k.credencial = cred;
        k.area = area;
        k.estacion = {.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .fecha = kHoy, .hora = kHora};
        k.visto = visto;
        k.mitades = std::move(mitades);
        return k;
    }

    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(PagoSepTest);

// Before any search the tabs are disabled and the fee label already shows 800; a search that finds
// Ana locks the credential box and leaves all eight slots open with zero totals.
TEST_P(PagoSepTest, NoRowsLeaveEightOpenSlots) {
    frmpagosep1 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cobros de la S.E.P."));
    EXPECT_EQ(w.lblimporte->text(), QStringLiteral("800"));
    EXPECT_FALSE(w.sstab->isEnabled());
    buscar(w, kAna);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_FALSE(w.txtcredencial->isEnabled());
    EXPECT_TRUE(w.sstab->isEnabled());
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(w.chk[size_t(i)]->isEnabled());
        EXPECT_FALSE(w.chk[size_t(i)]->isChecked());
        EXPECT_TRUE(w.lblcome[size_t(i)]->text().isEmpty());
    }
    for (QLabel* t : w.lbltotal) EXPECT_EQ(t->text(), QStringLiteral("0.00"));
}

TEST_P(PagoSepTest, APaymentAndAnEarlierJustificationAreCobradoThenJustificado) {
    pago(QStringLiteral("com"), 1, 37550, QDate(2025, 2, 3));
    justificacion(QStringLiteral("com"), 2, 37550, QDate(2025, 1, 3));
    pago(QStringLiteral("ing"), 1, 37650, QDate(2025, 2, 3));
    // The cancelled English second half leaves its box open, as the check of box 3 shows.
    pago(QStringLiteral("ing"), 2, 40000, QDate(2025, 2, 4), {{QStringLiteral("bdcanc"), 1}});  // cancelled
    // Chef at campus 1: the tab hides, the area is still read.
    pago(QStringLiteral("che"), 1, 40000, QDate(2025, 2, 3));
    pago(QStringLiteral("che"), 2, 40000, QDate(2025, 2, 4));
    justificacion(QStringLiteral("che"), 2, 40000, QDate(2025, 2, 5));  // a third row
    frmpagosep1 w;
    buscar(w, kAna);
    EXPECT_EQ(w.lblcome[0]->text(), QStringLiteral("Cobrado"));
    EXPECT_EQ(w.lblimp[0]->text(), QStringLiteral("375.50"));
    EXPECT_EQ(w.lblfecha[0]->text(), QStringLiteral("03/02/2025"));
    EXPECT_EQ(w.lblcome[1]->text(), QStringLiteral("Justificado"));
    EXPECT_FALSE(w.chk[1]->isEnabled());
    EXPECT_TRUE(w.chk[1]->isChecked());
    EXPECT_EQ(w.lbltotal[0]->text(), QStringLiteral("751.00"));  // 376 + 375
    EXPECT_EQ(w.lbltotal[1]->text(), QStringLiteral("376.00"));
    EXPECT_TRUE(w.chk[3]->isEnabled());
    EXPECT_FALSE(w.sstab->isTabVisible(3));
    EXPECT_EQ(w.lblcome[6]->text(), QStringLiteral("Cobrado"));
    EXPECT_EQ(w.lblcome[7]->text(), QStringLiteral("Cobrado"));
    // The chef total counts all three live rows of 400, including the third justification row:
    // 1200.00.
    EXPECT_EQ(w.lbltotal[3]->text(), QStringLiteral("1200.00"));
    // Moving the campus and the student to campus 3 makes a newly built window show the chef tab.
    sesion().intPlantel = 3;
    conn().exec(QStringLiteral("UPDATE razon SET bdplan = 3 WHERE bdplan = 1"));
    conn().exec(QStringLiteral("UPDATE academia SET bdplan = 3 WHERE bdcred = ?"), {kAna});
    frmpagosep1 chef;
    EXPECT_TRUE(chef.sstab->isTabVisible(3));
}

// Ticking English's second box alone is undone, and unticking the first box clears the second; the
// stylist's second box (5) stays ticked on its own.
TEST_P(PagoSepTest, TheCheckBoxRuleRunsOnEveryChange) {
    frmpagosep1 w;
    buscar(w, kAna);
    w.chk[3]->setChecked(true);
    EXPECT_FALSE(w.chk[3]->isChecked());
    w.chk[2]->setChecked(true);
    w.chk[3]->setChecked(true);
    w.chk[2]->setChecked(false);
    EXPECT_FALSE(w.chk[3]->isChecked());
    w.chk[5]->setChecked(true);
    EXPECT_TRUE(w.chk[5]->isChecked());
}

TEST_P(PagoSepTest, BothHalvesAdvanceBothCountersAndPrintTwoReceipts) {
    frmpagosep1 w;
    buscar(w, kAna);
    cobrar(w, 0, true, true);
    ASSERT_EQ(ui.script.messages.size(), 1) << mensajes().join(QLatin1Char('\n')).toStdString();
    // One question, with the whole 800 as the total, and nothing more for a charge that succeeds.
    EXPECT_EQ(mensajes()[0], QStringLiteral("¿Desea guardar los cambios? TOTAL A COBRAR $ 800"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Grabar"));
    EXPECT_EQ(filas(QStringLiteral("com")),
              (QList<Fila>{{1, QStringLiteral("400.00"), 42, kAna, QStringLiteral("VES"), true},
                           {2, QStringLiteral("400.00"), 18, kAna, QStringLiteral("VES"), true}}));
    // The first half advances `bdfsep1com` from 41 to 42 and the second advances `bdfsep2com` from
    // 17 to 18.
    EXPECT_EQ(contador(QStringLiteral("bdfsep1com")), 42);
    EXPECT_EQ(contador(QStringLiteral("bdfsep2com")), 18);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sep WHERE bdcanc = 0 AND bdip = '10.0.0.7' AND "
                                           "bdpc = 'CAJA-01' AND bdsema = 11 AND bdusua = 27 AND bdplan = 1"))
                  .toInt(),
              2);
    ASSERT_EQ(impresora->count(), 1);
    const print::Page& p = impresora->lastPage();
    const auto* primero = p.find(QStringLiteral("Concepto: 1er Pago SEP COMPUTACION"));
    const auto* segundo = p.find(QStringLiteral("Concepto: 2do Pago de la SEP COMPUTACION"));
    ASSERT_TRUE(primero && segundo);
    // Both receipts print on one page, the second-half block at least 10 units below the first.
    EXPECT_GT(segundo->cells.y(), primero->cells.y() + 10);
    EXPECT_NE(p.find(QStringLiteral("Folio: 42")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Folio: 18")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("ANA RUIZ SOTO")), nullptr);
    EXPECT_TRUE(w.isHidden());
    ASSERT_TRUE(w.cobrado());
    EXPECT_EQ(w.cobrado()->total, Money::pesos(800));
}

TEST_P(PagoSepTest, OddFeesGiveEvenHalves) {
    // Each half of the fee is rounded to the even peso: 801 gives 400.5, which becomes 400; 803
    // gives 401.5, which becomes 402. Both rows hold the same amount.
    for (const auto& [fee, mitad] : {std::pair{801, 400}, std::pair{803, 402}}) {
        fixture().exec(QStringLiteral("DELETE FROM sep"));
        cuota(fee);
        frmpagosep1 w;
        buscar(w, kAna);
        cobrar(w, 1, true, true);
        const auto f = filas(QStringLiteral("ing"));
        ASSERT_EQ(f.size(), 2);
        EXPECT_EQ(f[0].imp, Money::pesos(mitad).decimal());
        EXPECT_EQ(f[1].imp, Money::pesos(mitad).decimal());
    }
}

// With the first half already paid at 350, the second half alone charges 350 again, not half the
// 800 fee, and takes folio 18; the first-half counter stays at 41.
TEST_P(PagoSepTest, TheSecondHalfAloneRepeatsTheFirstAmount) {
    pago(QStringLiteral("com"), 1, 35000, QDate(2025, 1, 3));
    frmpagosep1 w;
    buscar(w, kAna);
    cobrar(w, 0, false, true);
    const auto f = filas(QStringLiteral("com"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[1], (Fila{2, QStringLiteral("350.00"), 18, kAna, QStringLiteral("VES"), true}));
    EXPECT_EQ(contador(QStringLiteral("bdfsep1com")), 41);
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Concepto: 2do Pago SEP COMPUTACION")), nullptr);
}

TEST_P(PagoSepTest, TheFirstHalfAdvancesOneCounter) {
    frmpagosep1 w;
    buscar(w, kAna);
    cobrar(w, 0, true, false);
    EXPECT_EQ(contador(QStringLiteral("bdfsep1com")), 42);
    EXPECT_EQ(contador(QStringLiteral("bdfsep2com")), 17);
    EXPECT_EQ(filas(QStringLiteral("com")).size(), 1);
}

// The first block ticks only the stylist's second box, which records nothing and closes the
// window; the second answers No to the question. Neither writes a row, advances a counter or
// prints.
TEST_P(PagoSepTest, NothingToChargeOrNoRecordsNothingAndCloses) {
    {
        frmpagosep1 w;
        buscar(w, kAna);
        w.show();
        w.chk[5]->setChecked(true);  // the stylist's second box alone stays ticked
        w.Command3_Click();
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No se registro algun nuevo cobro")});
        EXPECT_TRUE(w.isHidden());
    }
    ui.script.messages.clear();
    {
        frmpagosep1 w;
        buscar(w, kAna);
        cobrar(w, 2, true, true, ui::Answer::No);
        EXPECT_EQ(mensajes().size(), 1);
    }
    EXPECT_EQ(filasSep(), 0);
    EXPECT_EQ(contador(QStringLiteral("FolioSep1Estilista")), 0);
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(PagoSepTest, TheShiftChangesAfterNoon) {
    // The boundary is exclusive: 12:00:00 is still the morning shift and one second later is the
    // afternoon one. The session clock and the server's clock are both pinned to the same time.
    for (const auto& [hora, turno] : {std::pair{QTime(12, 0, 0), "MAT"}, std::pair{QTime(12, 0, 1), "VES"}}) {
        fixture().exec(QStringLiteral("DELETE FROM sep"));
        sesion().datHoraActual = hora;
        db::Connection::pinServerNow(QDateTime(kHoy, hora));
        frmpagosep1 w;
        buscar(w, kAna);
        cobrar(w, 0, true, false);
        const auto f = filas(QStringLiteral("com"));
        ASSERT_EQ(f.size(), 1);
        EXPECT_EQ(f[0].turno, QLatin1String(turno));
    }
}

// With neither the counters row nor the campus row, the fee label shows 0 and a click records
// nothing.
TEST_P(PagoSepTest, AMissingCounterRowIsCreatedAndAMissingCampusRowPrintsNoLines) {
    conn().exec(QStringLiteral("DELETE FROM folios"));
    conn().exec(QStringLiteral("DELETE FROM razon"));
    frmpagosep1 w;
    EXPECT_EQ(w.lblimporte->text(), QStringLiteral("0"));
    buscar(w, kAna);
    cobrar(w, 0, true, true);
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se registro algun nuevo cobro"));
    EXPECT_EQ(filasSep(), 0);

    // With a fee but no campus row for the lines: the counter row is made.
    conn().exec(QStringLiteral("DELETE FROM razon"));
    // Charged directly, with no campus row: the missing counters row is created, the first English
    // folio is 1, and the result carries no campus data.
    AbrirConexion();
    const CobroMitades k = cobro(kAna, 1, {{1, Money::pesos(40000), QStringLiteral("1er Pago SEP INGLES")}});
    const ResultadoMitades r = cobrarMitades(conn(), k);
    EXPECT_FALSE(r.razon);
    ASSERT_EQ(r.mitades.size(), 1);
    EXPECT_EQ(r.mitades[0].folio, 1);
    EXPECT_EQ(r.mitades[0].importe, Money::pesos(40000));
    EXPECT_EQ(contador(QStringLiteral("bdfsep1ing")), 1);
}

// A counter of 40000 gives folio 40001, and a fee of 70000 gives a half of 35000.00; both are
// beyond a signed 16-bit value's 32767.
TEST_P(PagoSepTest, FoliosAndAmountsArePast16Bits) {
    conn().exec(QStringLiteral("UPDATE folios SET bdfsep1com = 40000"));
    cuota(70000);
    frmpagosep1 w;
    buscar(w, kAna);
    cobrar(w, 0, true, false);
    const auto f = filas(QStringLiteral("com"));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].folio, 40001);
    EXPECT_EQ(f[0].imp, QStringLiteral("35000.00"));
}

TEST_P(PagoSepTest, TwoWorkstationsGetDistinctFoliosAndTheLaterSeesTheEarlier) {
    frmpagosep1 a;
    buscar(a, kAna);
    // A second workstation charges the English first half meanwhile.
    auto otra = openAnother();
    // The other connection takes folio 42 from the shared counter before this window clicks.
    const CobroMitades k = cobro(kAna, 0, {{1, Money::pesos(400), QStringLiteral("1er Pago SEP COMPUTACION")}});
    const auto r = cobrarMitades(*otra, k);
    EXPECT_EQ(r.mitades[0].folio, 42);
    // This window still shows the computing first half open: refused, nothing written.
    cobrar(a, 0, true, false);
    // The window still showed the first half open, so its click is refused: one row, the counter
    // still at 42, nothing printed.
    EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("El alumno tuvo otro cobro"))) << mensajes().last().toStdString();
    EXPECT_EQ(filasSep(), 1);
    EXPECT_EQ(contador(QStringLiteral("bdfsep1com")), 42);
    EXPECT_EQ(impresora->count(), 0);
    // Another area of the same campus: the next folio of its own series.
    frmpagosep1 b;
    buscar(b, kAna);
    cobrar(b, 0, false, true);
    const auto f = filas(QStringLiteral("com"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[1].folio, 18);
}

TEST_P(PagoSepTest, RolesAndCampusesAreChecked) {
    // The cashier role is refused with the halves-permission text and writes no row.
    sesion().intPuesto = rol::kCajero;
    {
        frmpagosep1 w;
        buscar(w, kAna);
        cobrar(w, 0, true, true);
        EXPECT_EQ(mensajes().last(), kSinPermisoMitades);
    }
    EXPECT_EQ(filasSep(), 0);
    // The menu shows the items to role 900 only.
    for (const auto& [usuario, puesto] : {std::pair{27, 100}, std::pair{450, 800}, std::pair{450, 100}, std::pair{27, 600}})
        for (const char* item : {"opcpagosep1", "opcpagosep"})
            EXPECT_FALSE(
                consolas::EntradaAlcanzable(consolas::PermisosMenu({.usuario = usuario, .puesto = test::rolNumero(puesto)}), QLatin1String(item)))
                << usuario << " " << puesto << " " << item;
    for (const char* item : {"opcpagosep1", "opcpagosep"})
        EXPECT_TRUE(consolas::EntradaAlcanzable(consolas::PermisosMenu({.usuario = 27, .puesto = rol::kAdministrador}), QLatin1String(item)))
            << item;

    sesion().intPuesto = rol::kAdministrador;
    ui.script.messages.clear();
    frmpagosep1 w;
    buscar(w, kAna);
    ASSERT_TRUE(w.alumno());
    // The box is enabled again by hand so a second search can run in the same window.
    w.txtcredencial->setEnabled(true);
    // Luis belongs to campus 2, so the search is refused and clears what the window had found.
    buscar(w, kLuis);  // campus 2
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("El alumno no pertenece al plantel actual")));
    EXPECT_FALSE(w.alumno());
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
    buscar(w, QStringLiteral("999999Z99"));
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se localizó el Alumno"));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Atención"));
    int k = 8;
    w.txtcredencial_KeyPress(k);
    EXPECT_TRUE(w.txtcredencial->text().isEmpty());
    // With `intPlantelLibre` set, the same student from campus 2 is accepted.
    sesion().intPlantelLibre = 1;
    buscar(w, kLuis);
    EXPECT_TRUE(w.alumno());
}

// The charge asks the role of the station it is given: one that names no
// operator is refused in the administrator's role too, before anything is
// sent, and no folio is taken.
TEST_P(PagoSepTest, AChargeFromAStationWithoutAnOperatorWritesNothing) {
    const CobroMitades base = cobro(kAna, 0, {{1, Money::pesos(400), QStringLiteral("1er Pago SEP COMPUTACION")}});
    // The counter is read first so the last line can show that no refused attempt took a folio:
    // the next real charge gets exactly one more.
    const auto folio = contador(QStringLiteral("bdfsep1com"));
    for (const auto& c : test::EstacionesSinOperador(base.estacion)) {
        SCOPED_TRACE(c.nombre);
        CobroMitades k = base;
        k.estacion = c.estacion;
        const qint64 antes = conn().roundTrips();
        try {
            cobrarMitades(conn(), k);
            ADD_FAILURE() << "charged";
        } catch (const CobroMitadesRechazado& e) {
            EXPECT_EQ(e.texto(), kSinPermisoMitades);
        }
        // Nothing reaches the server (SQLite counts the BEGIN and ROLLBACK of
        // the save's own transaction, on the workstation).
        if (isPg()) {
            EXPECT_EQ(conn().roundTrips(), antes);
        }
        // A refusal must leave no transaction open on the connection.
        EXPECT_FALSE(conn().inTransaction());
    }
    EXPECT_EQ(filasSep(), 0);
    EXPECT_EQ(contador(QStringLiteral("bdfsep1com")), folio);
    EXPECT_EQ(cobrarMitades(conn(), base).mitades.value(0).folio, folio + 1);
}

TEST_P(PagoSepTest, TheSecondNameIsTheSameWindow) {
    Registrar();
    for (const QString& nombre : {frmpagosep1::kNombreVentana, frmpagosep2::kNombreVentana, frmpagosep::kNombreVentana})
        EXPECT_TRUE(VentanaDisponible(nombre)) << nombre.toStdString();
    frmpagosep2 w;
    EXPECT_EQ(w.objectName(), frmpagosep2::kNombreVentana);
    // The second window has no fee-mode buttons, yet charges like the first.
    EXPECT_EQ(w.Modo[0], nullptr);
    buscar(w, kAna);
    cobrar(w, 0, true, false);
    EXPECT_EQ(filas(QStringLiteral("com")).size(), 1);
}

TEST_P(PagoSepTest, TheFeeModeWindowMarksModesAndSplitsComputingByTheThreshold) {
    pago(QStringLiteral("ing"), 1, 7500, QDate(2025, 1, 3));
    pago(QStringLiteral("est"), 1, 10000, QDate(2025, 1, 3));
    pago(QStringLiteral("est"), 2, 7500, QDate(2025, 1, 2), {{QStringLiteral("bdcanc"), 1}});
    pago(QStringLiteral("che"), 1, 10000, QDate(2025, 1, 3));
    justificacion(QStringLiteral("com"), 1, 7500, QDate(2025, 1, 3));
    // A fee of 601 feeds the fee-mode window; the expected mode marks follow the seeded rows, the
    // cancelled stylist second half among them.
    cuota(601);
    frmpagosep w;
    EXPECT_EQ(w.objectName(), frmpagosep::kNombreVentana);
    buscar(w, kAna);
    QList<bool> modos;
    for (QRadioButton* m : w.Modo) modos << m->isChecked();
    EXPECT_EQ(modos, (QList<bool>{false, false, true, false, false, true, false, true}));
    w.txtAbono->setText(QStringLiteral("250"));
    // The justified computing first half leaves nothing to tick, so the click records nothing.
    cobrar(w, 0, false, false);  // the justified first: nothing ticked
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se registro algun nuevo cobro"));

    fixture().exec(QStringLiteral("DELETE FROM justificasep"));
    frmpagosep v;
    buscar(v, kAna);
    v.txtAbono->setText(QStringLiteral("250"));
    cobrar(v, 0, true, true);
    // Without the justification, the total 350 is the two rows: a first half of 100.00 and a
    // second of 250.00 taken from the typed amount, with folios 42 and 18.
    EXPECT_EQ(mensajes().last(), QStringLiteral("¿Desea guardar los cambios? TOTAL A COBRAR $ 350"));
    const auto f = filas(QStringLiteral("com"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].imp, QStringLiteral("100.00"));
    EXPECT_EQ(f[1].imp, QStringLiteral("250.00"));
    EXPECT_EQ(f[0].folio, 42);
    EXPECT_EQ(f[1].folio, 18);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("(DOSCIENTOS CINCUENTA PESOS 00/100 M.N.)")), nullptr);
}

TEST_P(PagoSepTest, TheCredentialBoxTakesOnlyCharactersOfTheCodePage) {
    frmpagosep1 w;
    // "Ā" has no code in the code page: it rings and is dropped; "Ñ" has one.
    test::teclear(w.txtcredencial, QStringLiteral("250301Ā"));
    EXPECT_EQ(w.txtcredencial->text(), QStringLiteral("250301"));
    test::teclear(w.txtcredencial, QStringLiteral("Ñ01"));
    EXPECT_EQ(w.txtcredencial->text(), QStringLiteral("250301Ñ01"));
}

TEST_P(PagoSepTest, TheFeeModeAmountBoxShowsItsMask) {
    cuota(601);
    frmpagosep w;
    EXPECT_EQ(w.txtAbono->displayText(), QStringLiteral("$ _____.00"));
    buscar(w, kAna);
    // The mask keeps digits only, so "25x0" shows as 250 in the whole-peso places.
    test::teclear(w.txtAbono, QStringLiteral("25x0"));
    EXPECT_EQ(w.txtAbono->displayText(), QStringLiteral("$ 250__.00"));
    // The whole pesos typed are what the second half charges.
    cobrar(w, 0, true, true);
    EXPECT_EQ(mensajes().last(), QStringLiteral("¿Desea guardar los cambios? TOTAL A COBRAR $ 350"));
}

// A fee-mode second half with an empty amount box records nothing and leaves `bdfsep2com` at 17.
TEST_P(PagoSepTest, TheFeeModeSecondHalfWithAnEmptyBoxRecordsNothing) {
    pago(QStringLiteral("com"), 1, 10000, QDate(2025, 1, 3));
    frmpagosep w;
    buscar(w, kAna);
    EXPECT_TRUE(w.Modo[1]->isChecked());
    cobrar(w, 0, false, true);
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se registro algun nuevo cobro"));
    EXPECT_EQ(filas(QStringLiteral("com")).size(), 1);
    EXPECT_EQ(contador(QStringLiteral("bdfsep2com")), 17);
}

TEST_P(PagoSepTest, TheFeeModeSecondHalfAtOrBelowTheThresholdIsHalfTheFee) {
    // The first computing instalment cost 350; the fee is now 600.
    pago(QStringLiteral("com"), 1, 35000, QDate(2025, 1, 3));
    cuota(600);
    frmpagosep w;
    buscar(w, kAna);
    // The typed 999 is not used: the second half is half the fee of 600, so the question and the
    // row both say 300.
    w.txtAbono->setText(QStringLiteral("999"));
    cobrar(w, 0, false, true);
    EXPECT_EQ(mensajes().last(), QStringLiteral("¿Desea guardar los cambios? TOTAL A COBRAR $ 300"));
    const auto f = filas(QStringLiteral("com"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[1], (Fila{2, QStringLiteral("300.00"), 18, kAna, QStringLiteral("VES"), true}));
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("(TRESCIENTOS PESOS 00/100 M.N.)")), nullptr);
}

// The view exposes the same columns as `sep` and returns its one row, even though that row's mode
// is set.
TEST_P(PagoSepTest, TheViewHoldsEverySepRow) {
    pago(QStringLiteral("com"), 1, 7500, QDate(2025, 1, 3), {{QStringLiteral("modo"), 1}});
    const auto sep = conn().query(QStringLiteral("SELECT * FROM sep"));
    const auto vista = conn().query(QStringLiteral("SELECT * FROM vPagosSep"));
    EXPECT_EQ(vista.fieldCount(), sep.fieldCount());
    EXPECT_EQ(vista.recordCount(), 1);
}

// The earlier cashiers write no fee mode and no covered mark.
TEST_P(PagoSepTest, AChargeLeavesTheModeAndTheCoveredMarkNull) {
    const ConsultaMitades q = ConsultarMitades(conn(), kAna, Variante::Mitades);
    CobroMitades k =
        cobro(kAna, 0, MitadesACobrar(0, CasoCobro::Primera, {Money::pesos(800), {}, {}}, Variante::Mitades), q.areas[0]);
    k.estacion.ip = QStringLiteral("10.0.0.7");
    k.estacion.pc = QStringLiteral("CAJA-01");
    cobrarMitades(conn(), k);
    const db::Recordset r = conn().query(QStringLiteral("SELECT * FROM sep"));
    ASSERT_EQ(r.recordCount(), 1);
    // A direct charge sets every column but the fee mode and the covered mark.
    EXPECT_EQ(test::ColumnasNulas(r), (QStringList{QStringLiteral("modo"), QStringLiteral("pagocubierto")}));
    EXPECT_EQ(r.toInt(QStringLiteral("bdcanc")), 0);
}

TEST_P(PagoSepTest, TheLookUpAndTheSaveTakeTwoRoundTripsEach) {
    AbrirConexion();
    qint64 antes = conn().roundTrips();
    const ConsultaMitades q = ConsultarMitades(conn(), kAna, Variante::Mitades);
    ASSERT_TRUE(q.alumno);
    if (isPg()) {
        // The round-trip bound is checked only on PostgreSQL.
        EXPECT_LE(conn().roundTrips() - antes, 2);
    }
    // The credential is compared trimmed, as the box may hold blanks.
    EXPECT_TRUE(ConsultarMitades(conn(), QStringLiteral(" ") + kAna + QStringLiteral("  "), Variante::Modo).alumno);
    const CobroMitades k =
        cobro(kAna, 0, MitadesACobrar(0, CasoCobro::Ambas, {Money::pesos(800), {}, {}}, Variante::Mitades), q.areas[0]);
    antes = conn().roundTrips();
    cobrarMitades(conn(), k);
    if (isPg()) {
        EXPECT_LE(conn().roundTrips() - antes, 2);
    }
    EXPECT_EQ(filasSep(), 2);
}

TEST_P(PagoSepTest, TwoWorkstationsAtOnceNeverShareAFolio) {
    const QString otroAlumno = QStringLiteral("250301A02");
    estudiante(otroAlumno, 1);
    // The second connection gets a bounded lock wait, so its attempt inside the first charge ends
    // with the busy text instead of blocking.
    auto otra = openAnother(500);
    const auto cobroComputacion = [](const QString& cred, const AreaMitades& visto) {
        return cobro(cred, 0, {{1, Money::pesos(400), QStringLiteral("1er Pago SEP COMPUTACION")}}, visto);
    };
    AbrirConexion();
    const AreaMitades vistoOtro = ConsultarMitades(*otra, otroAlumno, Variante::Mitades).areas[0];
    // While this workstation's charge is between its folio and its commit,
    // the other waits its bounded time and is refused, nothing written.
    QString rechazo;
    // The callback runs while this charge holds folio 42 uncommitted; the other student's charge,
    // tried there, is refused and writes nothing.
    const ResultadoMitades r = cobrarMitades(conn(), cobroComputacion(kAna, {}), [&](const ResultadoMitades&) {
                                   try {
                                       cobrarMitades(*otra, cobroComputacion(otroAlumno, vistoOtro));
                                   } catch (const db::DbError& e) {
                                       rechazo = e.text();
                                   }
                               });
    EXPECT_EQ(rechazo, db::kBusyMessage);
    EXPECT_EQ(r.mitades[0].folio, 42);
    // Once it is committed, the other gets the next folio.
    EXPECT_EQ(cobrarMitades(*otra, cobroComputacion(otroAlumno, vistoOtro)).mitades[0].folio, 43);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT bdfoli) FROM sep WHERE bdarea = 'com' AND bdnuco = 1")).toInt(), 2);
}

// The campus's counters held elsewhere past the wait: the words that say
// nothing was recorded are said once, as they stand (never the window's own
// "no se grabó" before them).
TEST_P(PagoSepTest, AnErrorBeforeTheCommitRecordsNothingAndSaysSo) {
    // Campus 1's counters are held by another connection, and the short wait makes the charge give
    // up quickly.
    auto retiene = holdFolios(1);
    shortLockWait(500);
    frmpagosep1 w;
    buscar(w, kAna);
    cobrar(w, 0, true, true);
    // Two messages: the confirmation question, then the busy text alone, with nothing printed and
    // the counter still at 41.
    ASSERT_EQ(mensajes().size(), 2);
    EXPECT_EQ(mensajes()[1], db::kBusyMessage);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_FALSE(w.cobrado());
    retiene.reset();
    EXPECT_EQ(filasSep(), 0);
    EXPECT_EQ(contador(QStringLiteral("bdfsep1com")), 41);
}

TEST_P(PagoSepTest, APrinterFailureAfterTheCommitSaysTheChargeWasRecorded) {
    // The printer fails after the commit: the chef halves take folios 1 and 1 from their own
    // counters, both rows exist, and the message says the charge was recorded.
    impresora->notReady = true;
    frmpagosep1 w;
    buscar(w, kAna);
    cobrar(w, 3, true, true);  // chef: its own series, started at 1
    ASSERT_EQ(mensajes().size(), 2);
    EXPECT_TRUE(mensajes()[1].startsWith(QStringLiteral("Se grabó el cobro (folio 1, 1), pero no se imprimió el recibo")))
        << mensajes()[1].toStdString();
    EXPECT_EQ(filas(QStringLiteral("che")).size(), 2);
    EXPECT_EQ(contador(QStringLiteral("FolioSep1Chef")), 1);
}

// The charge refuses what its columns cannot hold, naming it, the same on
// both backends; the fee-mode box's typed amount is read as the box reads it:
// a third decimal or an amount beyond the column is refused, never rounded.
TEST_P(PagoSepTest, TheChargeRefusesAmountsAndTextsItsColumnsCannotHold) {
    const QString concepto = QStringLiteral("1er Pago SEP COMPUTACION");
    const struct {
        const char* que;
        std::function<void(CobroMitades&)> cambia;
        QString mensaje;
    } casos[] = {
        {"a half of 99,999,999,999", [&](CobroMitades& k) { k.mitades[0].importe = Money::pesos(99'999'999'999); },
         QStringLiteral("Importe del 1 pago: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
        {"a workstation of 101", [](CobroMitades& k) { k.estacion.pc = QString(101, QLatin1Char('P')); },
         QStringLiteral("Equipo: admite a lo más 100 caracteres y tiene 101. No se grabó nada.")},
        {"a NUL in the credential", [](CobroMitades& k) { k.credencial = QStringLiteral("250101") + QChar(0); },
         QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
    };
    for (const auto& c : casos) {
        CobroMitades k = cobro(kAna, 0, {{1, Money::pesos(400), concepto}});
        c.cambia(k);
        try {
            cobrarMitades(conn(), k);
            ADD_FAILURE() << c.que << ": recorded";
        } catch (const CobroMitadesRechazado& e) {
            EXPECT_EQ(e.texto(), c.mensaje) << c.que;
        }
        EXPECT_FALSE(conn().inTransaction()) << c.que;
    }
    EXPECT_EQ(filasSep(), 0);

    const struct {
        const char* abono;
        QString mensaje;
    } tecleados[] = {
        {"12.345", QStringLiteral("Abono: admite a lo más dos decimales. No se grabó nada.")},
        {"99999999999", QStringLiteral("Abono: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
    };
    cuota(601);
    for (const auto& t : tecleados) {
        try {
            // The typed amount is checked where the halves are built, before any window is
            // involved.
            MitadesACobrar(0, CasoCobro::Ambas, {Money::pesos(601), {}, QString::fromLatin1(t.abono)}, Variante::Modo);
            ADD_FAILURE() << t.abono << ": accepted";
        } catch (const CobroMitadesRechazado& e) {
            EXPECT_EQ(e.texto(), t.mensaje) << t.abono;
        }
        // The window says it and records nothing.
        ui.script.messages.clear();
        frmpagosep w;
        buscar(w, kAna);
        // What the box's mask keeps out, typed all the same.
        w.txtAbono->setValidator(nullptr);
        w.txtAbono->setInputMask(QString());
        w.txtAbono->setText(QString::fromLatin1(t.abono));
        cobrar(w, 0, true, true);
        EXPECT_EQ(mensajes().last(), t.mensaje) << t.abono;
    }
    EXPECT_EQ(filasSep(), 0);
}

// The link cut at the charge's commit: not recorded, the layer's words that
// nothing was are said once, alone; out of reach, the window says only that
// nobody knows, and the charge of a later opening finds it first (its receipt
// printed then) and charges nothing: the window shows the student again, and
// the other half is charged at the next click; recorded, the receipt is sent
// as after any charge.
TEST_P(PagoSepTest, AChargeWhoseAnswerWasLostSaysWhatTheServerHolds) {
    const QString que = QStringLiteral("el cobro de arancel «com» de $400.00 del alumno 250301A01");
    const QString folio = QStringLiteral("42");
    {
        // Cut before the commit: the row never lands, and the second message is the layer's own
        // not-recorded text.
        test::CorteAlGrabar corte(settings());
        frmpagosep1 w;
        buscar(w, kAna);
        corte.cortar(test::CorteAlGrabar::Momento::AntesDelCommit, "INSERT INTO sep");
        cobrar(w, 0, true, false);
        EXPECT_TRUE(corte.cortado());
        ASSERT_EQ(mensajes().size(), 2);
        EXPECT_EQ(mensajes()[1], db::notRecordedAfterLostAnswer(que));
        EXPECT_FALSE(w.cobrado());
        EXPECT_EQ(filasSep(), 0);
    }
    {
        ui.script.clear();
        test::CorteAlGrabar corte(settings());
        frmpagosep1 w;
        buscar(w, kAna);
        // Cut after the commit with no answer back: the window says the charge is in doubt with
        // folio 42, never that nothing was recorded, and prints nothing.
        corte.cortar(test::CorteAlGrabar::Momento::TrasElCommitSinVuelta, "INSERT INTO sep");
        cobrar(w, 0, true, false);
        corte.reabrir();
        EXPECT_TRUE(corte.cortado());
        EXPECT_TRUE(mensajes().contains(test::Dicho(dudas::TextoEnDuda(que, folio, {QStringLiteral("el recibo")}, true))))
            << mensajes().join(QLatin1Char('|')).toStdString();
        for (const QString& m : mensajes()) EXPECT_FALSE(m.contains(QStringLiteral("No se grab"))) << m.toStdString();
        EXPECT_EQ(impresora->count(), 0);
    }
    AbrirConexion();
    EXPECT_EQ(filasSep(), 1);  // that one was recorded
    {
        // The next opening shows the first half paid; its charge of the
        // second looks for the first first: there, its receipt is printed,
        // nothing is asked nor charged, and the window shows her again.
        ui.script.clear();
        frmpagosep1 w;
        w.show();
        buscar(w, kAna);
        // In the next opening the first half shows as paid, so only the second box is ticked; the
        // click first finds the doubted first half recorded, prints its kept receipt, and charges
        // nothing.
        w.chk[1]->setChecked(true);
        w.Command1_Click();
        EXPECT_EQ(mensajes(), QStringList{dudas::ConAparte(
                                  test::Dicho(dudas::TextoGrabada(que, folio, {QStringLiteral("el recibo")})),
                                  dudas::TextoNoSeGraboAhora(QStringLiteral("el cobro de arancel «com» del alumno 250301A01 "
                                                                            "(el arancel «com» 2 por $400.00)"),
                                                             true))});
        EXPECT_EQ(filasSep(), 1);
        EXPECT_EQ(impresora->count(), 1);
        EXPECT_FALSE(w.isHidden());
        EXPECT_FALSE(w.chk[0]->isEnabled());
        EXPECT_TRUE(w.chk[1]->isEnabled());
        // The half said recorded is named before the other is charged: a
        // family paying ahead answers yes.
        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        // The next click names the recorded first half and asks whether to charge the second as
        // well; after Yes and the total question, the second half is recorded and printed, and the
        // window closes.
        cobrar(w, 0, false, true);
        ASSERT_EQ(mensajes().size(), 2);
        EXPECT_TRUE(mensajes()[0].startsWith(
            QStringLiteral("Ya se grabó el cobro de arancel «com» del alumno 250301A01 (el arancel «com» 1 por $400.00), "
                           "con el folio 42, a las ")))
            << mensajes()[0].toStdString();
        EXPECT_TRUE(mensajes()[0].contains(QStringLiteral("¿Cobrar además el arancel «com» 2 por $400.00?")));
        EXPECT_EQ(mensajes()[1], QStringLiteral("¿Desea guardar los cambios? TOTAL A COBRAR $ 400"));
        EXPECT_EQ(filasSep(), 2);
        EXPECT_EQ(impresora->count(), 2);
        EXPECT_TRUE(w.isHidden());
    }
    ui.script.clear();
    test::CorteAlGrabar corte(settings());
    frmpagosep1 w;
    buscar(w, kAna);
    // Cut after a commit whose answer still arrives: the English charge counts as recorded and
    // printed like any other, leaving three rows and three receipts.
    corte.cortar(test::CorteAlGrabar::Momento::TrasElCommit, "INSERT INTO sep");
    cobrar(w, 1, true, false);
    EXPECT_TRUE(corte.cortado());
    EXPECT_TRUE(w.cobrado());
    EXPECT_EQ(filasSep(), 3);
    EXPECT_EQ(impresora->count(), 3);
}
