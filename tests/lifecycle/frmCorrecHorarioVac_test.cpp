// The vacation schedule and paid-week correction window: the vacation year
// of the lookup, the code "ADO", the payments list, the move of a paid week
// with and without a folio at the operator's campus only, and the code change.
#include "correcciones_fixture.h"

#include "lifecycle/correcciones.h"
#include "lifecycle/frmCorrecHorarioVac.h"
#include "server/schema.h"
#include "support/buscar.h"
#include "session/dudas_propias.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/grabar.h"
#include "support/respuesta_perdida.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

using namespace kelba;
using namespace kelba::lifecycle;
using test::tecla;
using test::teclear;
using test::buscar;

class CorrecHorarioVacTest : public test::CorreccionesBase {
protected:
    void SetUp() override {
        CorreccionesBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bd().execScript(QStringLiteral(
            "INSERT INTO vacLV (bdanov, bd1vac, bd2vac) VALUES (2012, 30, 5);"
            "INSERT INTO vacLV (bdanov, bd1vac, bd2vac) VALUES (2013, 31, 6)"));
        // The school years a paid week may be moved to: 52 weeks each.
        for (const auto& [anio, lunes] : {std::pair{2012, QDate(2012, 1, 2)}, std::pair{2013, QDate(2012, 12, 31)}}) {
            server::createCalendarTables(bd(), anio);
            for (int semana = 1; semana <= 52; ++semana)
                bd().exec(QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)").arg(server::calendarTable(anio)),
                          {semana, lunes.addDays(7 * (semana - 1)), lunes.addDays(7 * (semana - 1) + 6)});
        }
    }
    void pago(const QString& cred, QVariant folio, int semana, int anio, int plantel = 1,
              const QString& codigo = QStringLiteral("C"), const QDate& fecha = QDate(2013, 3, 4)) {
        fixture().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdimpc, bdspag, bdavig, "
                                      "bdfact) VALUES (?, 1, ?, ?, ?, ?, 400, ?, ?, 1)"),
                       {folio, cred, plantel, codigo, fecha, semana, anio});
    }
    // Rows of the list as "folio|week|year|date|amount".
    static QStringList lista(const frmCorrecHorarioVac& w) {
        QStringList out;
        for (int i = 0; i < w.lsvPagos->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < 5; ++c) celdas << w.lsvPagos->topLevelItem(i)->text(c);
            out << celdas.join(QLatin1Char('|'));
        }
        return out;
    }
    // Chooses the list row of `folio`, week and year, then types the target and confirms.
    void mover(frmCorrecHorarioVac& w, int fila, const QString& semana, const QString& anio,
               ui::Answer respuesta = ui::Answer::Yes) {
        w.lsvPagos_ItemClick(w.lsvPagos->topLevelItem(fila));
        w.txtSemCorrec->setText(semana);
        w.txtAnioCorrect->setText(anio);
        ui.script.queueAnswer(respuesta);
        tecla(w.txtAnioCorrect, Qt::Key_Return);
    }
    QList<std::tuple<QVariant, int, int, int>> filas(const QString& cred) {
        QList<std::tuple<QVariant, int, int, int>> out;
        const db::Recordset r = bd().query(
            QStringLiteral("SELECT bdfoli, bdspag, bdavig, bdplan FROM cobros WHERE bdcred = ? ORDER BY id"), {cred});
        for (const auto& f : r.rows())
            out.push_back({f[0].isNull() ? QVariant() : QVariant(f[0].toInt()), f[1].toInt(), f[2].toInt(), f[3].toInt()});
        return out;
    }
};
KELBA_DB_TEST_SUITE(CorrecHorarioVacTest);

TEST(AnioVacaciones, WeeksBeforeTwentyBelongToThePreviousYear) {
    EXPECT_EQ(AnioVacacionesCorreccion(QDate(2013, 3, 20), 12), 2012);
    EXPECT_EQ(AnioVacacionesCorreccion(QDate(2013, 5, 6), 19), 2012);
    EXPECT_EQ(AnioVacacionesCorreccion(QDate(2013, 5, 13), 20), 2013);
}

TEST_P(CorrecHorarioVacTest, TheVacationYearSwitchesAtWeekTwenty) {
    frmCorrecHorarioVac w;
    EXPECT_TRUE(w.Option3->isChecked());
    buscar(w, QStringLiteral("130101A01"));
    EXPECT_EQ(w.lblNombreAlum->text(), QStringLiteral("ANA RUIZ SOTO"));
    EXPECT_EQ(w.lblNombreAlum->toolTip(), QStringLiteral("130101A01"));
    EXPECT_EQ(w.Label10->text(), QStringLiteral("LV"));
    EXPECT_EQ(w.lblSem01Vac->text(), QStringLiteral("30"));
    EXPECT_EQ(w.lblSem02Vac->text(), QStringLiteral("5"));
    sesion().intSemanaActual = 20;
    sesion().datFechaActual = QDate(2013, 5, 15);
    buscar(w, QStringLiteral("130101A01"));
    EXPECT_EQ(w.lblSem01Vac->text(), QStringLiteral("31"));
    EXPECT_EQ(w.lblSem02Vac->text(), QStringLiteral("6"));
    // A year without its row: no weeks, no payments.
    sesion().datFechaActual = QDate(2015, 5, 15);
    pago(QStringLiteral("130101A01"), 10, 5, 2015);
    buscar(w, QStringLiteral("130101A01"));
    EXPECT_EQ(w.lblSem01Vac->text(), QStringLiteral("No especificada"));
    EXPECT_EQ(w.lblSem02Vac->text(), QStringLiteral("No especificada"));
    EXPECT_EQ(w.lsvPagos->topLevelItemCount(), 0);
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(CorrecHorarioVacTest, ADOHasNoVacations) {
    alumno(QStringLiteral("130101A03"), 1, QStringLiteral("EVA"), QStringLiteral("LARA"), QString(), QStringLiteral("ADO "));
    pago(QStringLiteral("130101A03"), 1, 5, 2013);
    frmCorrecHorarioVac w;
    buscar(w, QStringLiteral("130101A03"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("No se asigno vacaciones para este alumno..."));
    EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
    EXPECT_EQ(w.lblSem01Vac->text(), QStringLiteral("No especificada"));
    EXPECT_EQ(w.lblSem02Vac->text(), QStringLiteral("No especificada"));
    EXPECT_EQ(w.lsvPagos->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblNombreAlum->text(), QStringLiteral("EVA LARA "));
}

TEST_P(CorrecHorarioVacTest, PaymentsNewestYearFirstWithoutCancelledRows) {
    const QString a = QStringLiteral("130101A01");
    pago(a, 10, 50, 2012, 1, QStringLiteral("C"), QDate(2012, 12, 10));
    pago(a, 11, 3, 2013, 1, QStringLiteral("C"), QDate(2013, 1, 21));
    pago(a, 12, 4, 2013, 1, QStringLiteral("CANCEL"));
    pago(a, 13, 5, 2013, 1, QStringLiteral("CANCCPCI"));
    pago(a, QVariant(), 7, 2013, 2, QStringLiteral("JUSTIF"), QDate(2013, 2, 4));  // another campus: listed
    pago(a, 14, 1, 2013, 1, QStringLiteral("CPCI"), QDate(2013, 1, 2));
    frmCorrecHorarioVac w;
    buscar(w, a);
    EXPECT_EQ(lista(w), (QStringList{QStringLiteral("|7|2013|04-feb-2013|400.00"),
                                     QStringLiteral("11|3|2013|21-ene-2013|400.00"),
                                     QStringLiteral("14|1|2013|02-ene-2013|400.00"),
                                     QStringLiteral("10|50|2012|10-dic-2012|400.00")}));
    // Another student's lookup of another campus is refused and clears the list.
    buscar(w, QStringLiteral("130102A02"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
    EXPECT_EQ(w.lsvPagos->topLevelItemCount(), 0);
    EXPECT_TRUE(w.lblNombreAlum->toolTip().isEmpty());
}

TEST_P(CorrecHorarioVacTest, AMoveWithAFolioMovesThatFolioOnly) {
    const QString a = QStringLiteral("130101A01");
    pago(a, 20, 8, 2013);
    pago(a, 21, 8, 2013);
    pago(a, 22, 8, 2013, 2);  // the same week recorded at campus 2
    frmCorrecHorarioVac w;
    buscar(w, a);
    // The list is ordered by year and week: the three rows of week 8, newest recorded first.
    ASSERT_EQ(w.lsvPagos->topLevelItemCount(), 3);
    int fila20 = -1;
    for (int i = 0; i < 3; ++i)
        if (w.lsvPagos->topLevelItem(i)->text(0) == QLatin1String("20")) fila20 = i;
    ASSERT_GE(fila20, 0);
    mover(w, fila20, QStringLiteral("9"), QStringLiteral("2013"));
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("¡¡¡Datos actualizados correctamente!!!"));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Actualización correcta"));
    EXPECT_EQ(ui.script.messages.first().text, QStringLiteral("Esta seguro de cambiar la semana: 8 por la semana: 9"));
    EXPECT_EQ(ui.script.messages.first().title, QStringLiteral("Confirmacion de cambio de semana"));
    EXPECT_EQ(filas(a), (QList<std::tuple<QVariant, int, int, int>>{
                            {20, 9, 2013, 1}, {21, 8, 2013, 1}, {22, 8, 2013, 2}}));
    EXPECT_TRUE(w.lblSem->text().isEmpty());
    EXPECT_TRUE(w.lblAnioCorres->text().isEmpty());
    EXPECT_EQ(w.txtSemCorrec->text(), QStringLiteral("9"));
}

TEST_P(CorrecHorarioVacTest, AMoveWithoutAFolioMovesTheWeekAtThisCampusOnly) {
    const QString a = QStringLiteral("130101A01");
    pago(a, QVariant(), 8, 2013);
    pago(a, 21, 8, 2013);
    pago(a, QVariant(), 8, 2013, 2);
    pago(QStringLiteral("130102A02"), QVariant(), 8, 2013, 1);  // another student
    frmCorrecHorarioVac w;
    buscar(w, a);
    int sinFolio = -1;
    for (int i = w.lsvPagos->topLevelItemCount() - 1; i >= 0; --i)
        if (w.lsvPagos->topLevelItem(i)->text(0).isEmpty()) sinFolio = i;
    ASSERT_GE(sinFolio, 0);
    // The typed box is another credential by now: the student shown is moved.
    w.txtcred->setText(QStringLiteral("130102A02"));
    mover(w, sinFolio, QStringLiteral("10"), QStringLiteral("2012"));
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("¡¡¡Datos actualizados correctamente!!!"));
    const auto r = filas(a);
    EXPECT_EQ(std::get<1>(r[0]), 10);
    EXPECT_EQ(std::get<2>(r[0]), 2012);
    EXPECT_EQ(std::get<1>(r[1]), 10);  // the folio row of that week too
    EXPECT_EQ(std::get<1>(r[2]), 8);   // campus 2's row stays
    EXPECT_EQ(std::get<1>(filas(QStringLiteral("130102A02"))[0]), 8);
}

TEST_P(CorrecHorarioVacTest, AMoveThatMatchesNothingSaysSo) {
    const QString a = QStringLiteral("130101A01");
    pago(a, 30, 6, 2013, 2);  // recorded at campus 2 only
    frmCorrecHorarioVac w;
    buscar(w, a);
    ASSERT_EQ(w.lsvPagos->topLevelItemCount(), 1);
    mover(w, 0, QStringLiteral("7"), QStringLiteral("2013"));
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_EQ(ui.script.messages[1].text, QStringLiteral("No hay pagos de la semana 6 del 2013 registrados en este plantel "
                                                         "para este alumno; no se cambió nada."));
    EXPECT_EQ(std::get<1>(filas(a)[0]), 6);
    // Declining the question changes nothing and says nothing more.
    ui.script.clear();
    pago(a, 31, 9, 2013);
    buscar(w, a);
    mover(w, 0, QStringLiteral("10"), QStringLiteral("2013"), ui::Answer::No);
    EXPECT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(std::get<1>(filas(a)[1]), 9);
}

TEST_P(CorrecHorarioVacTest, TheTargetWeekAndYearAreChecked) {
    const QString a = QStringLiteral("130101A01");
    pago(a, 30, 6, 2013);
    frmCorrecHorarioVac w;
    buscar(w, a);
    // Nothing chosen yet.
    w.txtAnioCorrect->setText(QStringLiteral("2013"));
    tecla(w.txtAnioCorrect, Qt::Key_Return);
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("Seleccione un dato de la lista de pagos"));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Falta seleccionar semana origen"));
    // 60 becomes the second vacation week when the box is left.
    w.txtSemCorrec->setText(QStringLiteral("60"));
    w.txtSemCorrec_LostFocus();
    EXPECT_EQ(w.txtSemCorrec->text(), QStringLiteral("5"));
    // An empty year is refused before anything is written.
    ui.script.clear();
    mover(w, 0, QStringLiteral("7"), QString());
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_EQ(ui.script.messages[1].text, QStringLiteral("Escriba la semana (1 a 53) y el año correctos; no se cambió nada."));
    EXPECT_EQ(std::get<1>(filas(a)[0]), 6);
    // Only digits reach the boxes.
    w.txtSemCorrec->clear();
    teclear(w.txtSemCorrec, QStringLiteral("1a2"));
    EXPECT_EQ(w.txtSemCorrec->text(), QStringLiteral("12"));
}

// The weekly pass counts only weeks of the year's calendar: a payment moved
// to week 53 of a 52-week year would seem unpaid. Such a week, or a year
// without its calendar, is refused with a message and nothing is written.
TEST_P(CorrecHorarioVacTest, AWeekItsYearsCalendarLacksIsRefused) {
    const QString a = QStringLiteral("130101A01");
    pago(a, 30, 6, 2013);
    frmCorrecHorarioVac w;
    buscar(w, a);
    const struct {
        const char* semana;
        const char* anio;
        const char* mensaje;
    } casos[] = {
        {"53", "2013", "La semana 53 no existe en el calendario del año 2013; no se cambió nada."},
        {"7", "2011", "No existe el calendario del año 2011; no se cambió nada."},
    };
    for (const auto& c : casos) {
        ui.script.clear();
        mover(w, 0, QString::fromLatin1(c.semana), QString::fromLatin1(c.anio));
        ASSERT_EQ(ui.script.messages.size(), 2) << c.semana;
        EXPECT_EQ(ui.script.messages[1].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("Semana no válida"));
        EXPECT_EQ(filas(a), (QList<std::tuple<QVariant, int, int, int>>{{30, 6, 2013, 1}})) << c.semana;
        EXPECT_EQ(w.lblSem->text(), QStringLiteral("6"));  // still chosen, for another try
    }
    // The rule refuses it too, whoever calls it.
    MovimientoSemana m;
    m.credencial = a;
    m.plantel = 1;
    m.semana = 6;
    m.anio = 2013;
    m.semanaNueva = 53;
    m.anioNuevo = 2013;
    const auto moverSemana = [&] { return test::grabar(bd(), [&](db::SaveTx& t) { return MoverSemanaPagada(t, m); }); };
    EXPECT_THROW(moverSemana(), CorreccionRechazada);
    m.semanaNueva = 52;
    EXPECT_EQ(moverSemana(), 1);
    EXPECT_EQ(filas(a), (QList<std::tuple<QVariant, int, int, int>>{{30, 52, 2013, 1}}));
}

TEST_P(CorrecHorarioVacTest, TheVacationCodeOfTheStudentShownAtThisCampus) {
    frmCorrecHorarioVac w;
    // Nobody shown yet: nothing to change.
    w.Command1_Click();
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("Primero localiza al alumno; no se grabó nada."));
    buscar(w, QStringLiteral("130101A01"));
    w.Option2->setChecked(true);
    w.Command1_Click();
    EXPECT_EQ(valor(QStringLiteral("SELECT bdhvac FROM academia WHERE bdcred = '130101A01'")).toString(), QStringLiteral("DOS"));
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("¡¡¡Datos actualizados correctamente!!!"));
    EXPECT_EQ(w.Label10->text(), QStringLiteral("DOS"));
    // The student moved to another campus meanwhile: no false success.
    bd().exec(QStringLiteral("UPDATE academia SET bdplan = 2 WHERE bdcred = '130101A01'"));
    w.Option1->setChecked(true);
    w.Command1_Click();
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("El alumno 130101A01 no está inscrito en este plantel; no se grabó nada."));
    EXPECT_EQ(valor(QStringLiteral("SELECT bdhvac FROM academia WHERE bdcred = '130101A01'")).toString(), QStringLiteral("DOS"));
    // A role the menu does not give this window to.
    bd().exec(QStringLiteral("UPDATE academia SET bdplan = 1 WHERE bdcred = '130101A01'"));
    sesion().intPuesto = rol::kCajero;
    w.Command1_Click();
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Permiso denegado"));
    EXPECT_EQ(valor(QStringLiteral("SELECT bdhvac FROM academia WHERE bdcred = '130101A01'")).toString(), QStringLiteral("DOS"));
}

TEST_P(CorrecHorarioVacTest, AQuoteInTheCredentialIsOnlyText) {
    frmCorrecHorarioVac w;
    w.txtcred->setText(QStringLiteral("13'0101A"));
    tecla(w.txtcred, Qt::Key_Return);
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("Alumno no encontrado..."));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM academia")), 2);
}

// A move of a paid week whose answer was lost with the server out of reach:
// the window says that nobody knows and keeps it; its next move looks again
// before anything is written: found, the student is read again as after the
// move and nothing is moved twice (the week the row went to keeps it); not
// there, the row is moved once.
TEST_P(CorrecHorarioVacTest, AMoveInDoubtIsLookedForAgainBeforeTheNextMove) {
    const QString a = QStringLiteral("130101A01");
    frmCorrecHorarioVac w;
    const auto preparar = [&] {
        fixture().exec(QStringLiteral("DELETE FROM cobros"));
        pago(a, QVariant(), 8, 2013);
        pago(a, QVariant(), 9, 2013);
        buscar(w, a);
        ASSERT_EQ(w.lsvPagos->topLevelItemCount(), 2);
    };
    // Week 8 (the list's second row) to week 9, where a payment already stands.
    const test::GuardadoDeVentana g{[&] { mover(w, 1, QStringLiteral("9"), QStringLiteral("2013")); },
                                    [&] {
                                        return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdspag = 9"))
                                            .toInt() -
                                               1;
                                    },
                                    QStringLiteral("el cambio de la semana 8 del 2013 del alumno 130101A01 a la semana 9 "
                                                   "del 2013")};
    // Its question and the doubt, said once, and again on the refused try:
    // no second box for the same event.
    const QString pregunta = QStringLiteral("Esta seguro de cambiar la semana: 8 por la semana: 9");
    int vez = 0;
    const test::ComprobarVentana ver{.enDuda = [&](bool) {
        const QString dicho = vez++ % 2 == 0 ? test::Dicho(dudas::TextoEnDuda(g.que, {}, {})) : test::Dicho(dudas::TextoSinServidor(g.que));
        EXPECT_EQ(ui.script.texts(), (QStringList{pregunta, dicho}));
    }};
    for (const bool grabada : {true, false}) {
        preparar();
        test::DudaSaldada(bd(), ui.script, g, grabada, ver);
    }
    // Moved once, and the student on show read again.
    EXPECT_EQ(filas(a), (QList<std::tuple<QVariant, int, int, int>>{{QVariant(), 9, 2013, 1}, {QVariant(), 9, 2013, 1}}));
    EXPECT_EQ(w.lsvPagos->topLevelItem(0)->text(1), QStringLiteral("9"));
    EXPECT_TRUE(w.lblSem->text().isEmpty());
}

// Ana's move of week 8 to week 9 in doubt with the server out of reach,
// recorded there; then, at the same window, the move of her week 10 (another
// work of hers): the first's verdict is said once, nothing more is moved, and
// the window reads her again, her payments as the server holds them.
TEST_P(CorrecHorarioVacTest, AnotherMoveOfTheSameStudentFoundRecordedReadsHerAgain) {
    const QString a = QStringLiteral("130101A01");
    pago(a, QVariant(), 8, 2013);
    pago(a, QVariant(), 10, 2013);
    frmCorrecHorarioVac w;
    buscar(w, a);
    ASSERT_EQ(w.lsvPagos->topLevelItemCount(), 2);
    const auto fila = [&](const QString& semana) {
        for (int i = 0; i < w.lsvPagos->topLevelItemCount(); ++i)
            if (w.lsvPagos->topLevelItem(i)->text(1) == semana) return i;
        return -1;
    };
    const auto en = [&](int semana) {
        return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdspag = ?"), {semana}).toInt();
    };
    const QString que = QStringLiteral("el cambio de la semana 8 del 2013 del alumno 130101A01 a la semana 9 del 2013");
    const auto moverOcho = [&] { mover(w, fila(QStringLiteral("8")), QStringLiteral("9"), QStringLiteral("2013")); };
    test::GuardarSinSaber(bd(), ui.script, {moverOcho, [&] { return en(9); }, que}, true);
    ASSERT_EQ(en(9), 1);

    ui.script.clear();
    mover(w, fila(QStringLiteral("10")), QStringLiteral("11"), QStringLiteral("2013"));
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("Esta seguro de cambiar la semana: 10 por la semana: 11"),
                           dudas::ConAparte(test::Dicho(dudas::TextoGrabada(que, {}, {})),
                                            dudas::TextoNoSeGraboAhora(QStringLiteral(
                                                                           "el cambio de semana pagada del alumno 130101A01 "
                                                                           "(semana 10 del 2013) (a la semana 11 del 2013)"),
                                                                       true))}));
    EXPECT_EQ(en(10), 1);
    EXPECT_EQ(en(11), 0);
    EXPECT_EQ(filas(a), (QList<std::tuple<QVariant, int, int, int>>{{QVariant(), 9, 2013, 1}, {QVariant(), 10, 2013, 1}}));
    // Read again: weeks 9 and 10, nothing chosen.
    EXPECT_NE(fila(QStringLiteral("9")), -1);
    EXPECT_NE(fila(QStringLiteral("10")), -1);
    EXPECT_EQ(fila(QStringLiteral("8")), -1);
    EXPECT_TRUE(w.lblSem->text().isEmpty());
}

// Ana's move of week 8 in doubt, then Luis's move at the same window: Luis's
// is never swallowed by Ana's. While the server is away it is refused, naming
// both; once it answers, Ana's verdict is said in its own words and Luis's
// week is moved, the window showing Luis.
TEST_P(CorrecHorarioVacTest, AnotherStudentsMoveHearsTheEarlierVerdictAndIsRecorded) {
    const QString ana = QStringLiteral("130101A01");
    const QString luis = QStringLiteral("130102A02");
    bd().exec(QStringLiteral("UPDATE academia SET bdplan = 1"));
    const auto en = [&](const QString& cred, int semana) {
        return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcred = ? AND bdspag = ?"), {cred, semana})
            .toInt();
    };
    for (const bool grabada : {true, false}) {
        fixture().exec(QStringLiteral("DELETE FROM cobros"));
        for (const QString& cred : {ana, luis}) pago(cred, QVariant(), 8, 2013);
        frmCorrecHorarioVac w;
        buscar(w, ana);
        ASSERT_EQ(w.lsvPagos->topLevelItemCount(), 1);
        const test::GuardadoDeVentana primero{
            [&] { mover(w, 0, QStringLiteral("9"), QStringLiteral("2013")); }, [&] { return en(ana, 9); },
            QStringLiteral("el cambio de la semana 8 del 2013 del alumno 130101A01 a la semana 9 del 2013")};
        const test::OtroSujeto otro{{[&] { mover(w, 0, QStringLiteral("10"), QStringLiteral("2013")); },
                                     [&] { return en(luis, 10); }, QString()},
                                    QStringLiteral("el cambio de semana pagada del alumno 130102A02 (semana 8 del 2013)"),
                                    QStringLiteral("vuelve a cambiarla"),
                                    [&] { buscar(w, luis); }};
        test::OtroSujetoTrasLaDuda(bd(), ui.script, primero, otro, grabada);
        EXPECT_EQ(en(luis, 8), 0);
        EXPECT_EQ(en(ana, 8), grabada ? 0 : 1);
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("¡¡¡Datos actualizados correctamente!!!"));
        // The window shows Luis, read again after his move.
        EXPECT_EQ(w.alumnoMostrado(), luis);
        ASSERT_EQ(w.lsvPagos->topLevelItemCount(), 1);
        EXPECT_EQ(w.lsvPagos->topLevelItem(0)->text(1), QStringLiteral("10"));
    }
}

// Two moves alike of one student's paid weeks in one second: the second, its
// answer lost before its commit, is not recorded while the first stands;
// lost after it, it is recorded with its rows moved; out of reach, its doubt
// gives back the rows it moved. A move that matches nothing is refused and
// commits nothing, so no answer of it can be lost.
TEST_P(CorrecHorarioVacTest, AMoveInDoubtIsToldFromAnotherAlikeOfTheSameSecond) {
    const QString a = QStringLiteral("130101A01");
    for (int semana : {8, 10, 12}) pago(a, QVariant(), semana, 2013);
    const auto mover = [&](int semana) {
        return test::grabar(bd(), [&](db::SaveTx& t) {
            return MoverSemanaPagada(t, {a, 1, std::nullopt, semana, 2013, semana + 1, 2013});
        });
    };
    const auto en = [&](int semana) {
        return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdspag = ?"), {semana}).toInt();
    };
    ASSERT_EQ(mover(8), 1);
    test::NoGrabadaConRespuestaPerdida(
        bd(), [&] { mover(10); }, QStringLiteral("el cambio de la semana 10 del 2013 del alumno 130101A01 a la semana 11 del 2013"));
    EXPECT_EQ(en(9), 1);
    EXPECT_EQ(en(10), 1);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(bd(), [&] { return mover(10); }), 1);
    EXPECT_EQ(en(11), 1);
    // Nothing left at week 8: nothing moved and nothing committed.
    bd().loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommitOutOfReach);
    EXPECT_THROW(mover(8), SinPagosQueMover);
    EXPECT_TRUE(bd().losesNextCommitAnswer());
    bd().loseNextCommitAnswer(std::nullopt);
    EXPECT_FALSE(bd().inTransaction());
    EXPECT_EQ(en(9), 1);
    const std::any r = test::ResultadoDeLaDuda(bd(), [&] { mover(12); });
    ASSERT_TRUE(std::any_cast<int>(&r));
    EXPECT_EQ(std::any_cast<int>(r), 1);
    EXPECT_EQ(en(13), 1);
}
