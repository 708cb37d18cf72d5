// The SEP cancellation windows and the payers lookup, driven through their
// controls: what the lists show, the row F10 cancels (its own, of the
// operator's campus), the roles, and the payers' prefix taken literally.
#include "sep_fixture.h"

#include "consoles/menu_principal.h"
#include "sep/frmbusqueda.h"
#include "sep/frmcancelasep.h"
#include "sep/frmjustisep.h"
#include "sep/pagadores_sep.h"
#include "sep/registro.h"
#include "widgets/ventanas.h"
#include "support/rol.h"
#include "support/grabar.h"
#include "support/respuesta_perdida.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

using namespace kelba;
using namespace kelba::sep;

// Fixture for the cancellation windows and the payers lookup; each test starts as administrator,
// so F10 passes the role check unless a test sets another role, as F10ChecksTheRoleInTheAction
// does.
class CancelacionSEPTest : public test::SepBase {
protected:
    void SetUp() override {
        SepBase::SetUp();
        // When the base setup skipped the test or failed fatally, the session is left untouched so
        // the test stops there.
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().intPuesto = rol::kAdministrador;
    }
    // A payment of campus `plantel` dated today.
    void pago(const QString& cred, int folio, int nuco, int pesos, const QString& area, int plantel = 1) {
        // Dates the payment today and sets its area and campus, so the windows, which default to
        // today and list the operator's campus, see it unless `plantel` differs.
        pagoPrevio(cred, nuco, pesos,
                   {{QStringLiteral("bdfcob"), kHoy}, {QStringLiteral("bdarea"), area}, {QStringLiteral("bdplan"), plantel}},
                   folio);
    }
    // Inserts one live justification row directly: instalment 1, $1,400, concept BECA, and a fixed
    // charge date of 14/02/2025, which is the date the justifications list shows, while `dia` is
    // the day it was recorded and the day the date range filters on.
    void justificacion(const QString& cred, int folio, const QString& area, int plantel = 1, const QDate& dia = kHoy) {
        test::insertar(conn(), QStringLiteral("justificasep"),
                       {{QStringLiteral("bdfoli"), folio},
                        {QStringLiteral("bdfjus"), dia},
                        {QStringLiteral("bdfant"), QDate(2025, 2, 14)},
                        {QStringLiteral("bdconc"), QStringLiteral("BECA")},
                        {QStringLiteral("bdarea"), area},
                        {QStringLiteral("bdnuco"), 1},
                        {QStringLiteral("bdimp"), Money::pesos(1400).decimal()},
                        {QStringLiteral("bdcred"), cred},
                        {QStringLiteral("bdcanc"), 0},
                        {QStringLiteral("bdplan"), plantel}});
    }
    // A student of campus 1 with surname `apat` and one computing payment.
    void pagadorCom(const char* cred, const char* apat) {
        // Each payer's folio comes from the credential's last two digits plus 20, so "250301C05"
        // gets folio 25 and no two payers share one.
        const QString c = QString::fromLatin1(cred);
        test::alumno(conn(), {c, 1, QStringLiteral("X"), QString::fromUtf8(apat), QStringLiteral("Y")});
        pago(c, c.right(2).toInt() + 20, 1, 400, QStringLiteral("com"));
    }
    // The credentials of the computing payers whose surname starts with `prefijo`.
    QStringList pagadoresCom(const QString& prefijo) {
        QStringList out;
        // Calls the lookup directly for area "com", without the window, so prefix matching can be
        // checked on its own.
        for (const PagadorSEP& p : BuscarPagadoresSEP(conn(), QStringLiteral("com"), prefijo)) out << p.credencial;
        return out;
    }
    // Reads the seven columns of one list line; as the tests expect them they are credential,
    // name, amount, folio, date, area and status, and the status reads "Cancelado" once cancelled.
    static QStringList linea(const QTreeWidget* l, int fila) {
        QStringList out;
        for (int c = 0; c < 7; ++c) out << l->topLevelItem(fila)->text(c);
        return out;
    }
    // A negative `fila` leaves the current item as it is, so a test can press the key with nothing
    // selected; 121 is the code passed to the list's key-up handler as F10.
    static void f10(VentanaCancelacionArancel& w, int fila) {
        if (fila >= 0) w.ListView1->setCurrentItem(w.ListView1->topLevelItem(fila));
        w.ListView1_KeyUp(121);
    }
    // Ordered by id, the flags follow insertion order, so {1, 0, 0} means only the first row
    // inserted was cancelled.
    QList<int> cancelados(const QString& tabla) {
        QList<int> out;
        db::Recordset r = conn().query(QStringLiteral("SELECT bdcanc FROM %1 ORDER BY id").arg(tabla));
        for (r.moveFirst(); !r.eof(); r.moveNext()) out << int(r.toInt(QStringLiteral("bdcanc")));
        return out;
    }
};
KELBA_DB_TEST_SUITE(CancelacionSEPTest);

// Of five payments only three are listed: the campus 2 row and the one not dated today drop out,
// while the row with no student and an unknown area still shows, with empty name and area columns.
TEST_P(CancelacionSEPTest, ThePaymentsListShowsTheDaysRowsOfTheCampusInOneQuery) {
    pago(kAna, 12, 2, 1400, QStringLiteral("est"));
    pago(kAna, 11, 1, 800, QStringLiteral("com"));
    pago(QStringLiteral("250301Z99"), 3, 1, 100, QStringLiteral("xyz"));  // no student, unknown area
    pago(kLuis, 13, 1, 900, QStringLiteral("ing"), 2);                    // another campus
    pagoPrevio(kAna, 1, 700, {{QStringLiteral("bdarea"), QStringLiteral("che")}}, 14);  // another day
    const qint64 antes = conn().roundTrips();
    frmcancelasep w;
    if (isPg()) {
        // On PostgreSQL building the window and filling its list costs a single round trip.
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cancelación de Pagos de Arancel"));
    EXPECT_EQ(w.DTPicker1->date(), kHoy);
    EXPECT_EQ(w.DTPicker2->date(), kHoy);
    EXPECT_EQ(w.Command1->text(), QStringLiteral("&Mostrar"));
    // The name header is padded with 35 spaces before its text.
    EXPECT_EQ(w.ListView1->headerItem()->text(1), QString(35, QLatin1Char(' ')) + QStringLiteral("Nombre"));
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 3);
    // By folio within the day.
    EXPECT_EQ(linea(w.ListView1, 0), (QStringList{QStringLiteral("250301Z99"), QString(), QStringLiteral("$100.00"),
                                                  QStringLiteral("3"), QStringLiteral("10/03/2025"), QString(), QString()}));
    EXPECT_EQ(linea(w.ListView1, 1), (QStringList{kAna, QStringLiteral("RUIZ SOTO ANA"), QStringLiteral("$800.00"),
                                                  QStringLiteral("11"), QStringLiteral("10/03/2025"),
                                                  QStringLiteral("1 Computación"), QString()}));
    // Amounts carry a thousands separator: 1400 pesos reads "$1,400.00".
    EXPECT_EQ(linea(w.ListView1, 2)[2], QStringLiteral("$1,400.00"));
    // The area column joins the instalment number with the area's name: instalment 2 of "est"
    // reads "2 Estilista Profesional".
    EXPECT_EQ(linea(w.ListView1, 2)[5], QStringLiteral("2 Estilista Profesional"));
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral("F10 - Cancela el registro seleccionado"));

    // A range without rows empties the list and leaves the status text.
    w.DTPicker1->setDate(QDate(2024, 1, 1));
    // A range in 2024 holds no rows; pressing Mostrar must empty the list and leave the F10 hint
    // in the status bar.
    w.DTPicker2->setDate(QDate(2024, 1, 2));
    w.Command1->click();
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral("F10 - Cancela el registro seleccionado"));
}

TEST_P(CancelacionSEPTest, F10CancelsTheSelectedLinesOwnRowOnly) {
    // Two identical rows but for their key, and the same values at another campus.
    pago(kAna, 12, 2, 1400, QStringLiteral("est"));
    // Same student, instalment, amount and folio 12 as the first row, but campus 2; the next row
    // is campus 1 with the same folio and area "ing", so only the key separates them.
    pagoPrevio(kAna, 2, 1400, {{QStringLiteral("bdfcob"), kHoy}, {QStringLiteral("bdnuco"), 2}, {QStringLiteral("bdfoli"), 12},
                               {QStringLiteral("bdplan"), 2}});
    pagoPrevio(kAna, 2, 1400, {{QStringLiteral("bdfcob"), kHoy}, {QStringLiteral("bdfoli"), 12}, {QStringLiteral("bdplan"), 1},
                               {QStringLiteral("bdarea"), QStringLiteral("ing")}});
    frmcancelasep w;
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
    // The two lines share folio 12, so the stylist line is found by its area text rather than by
    // position.
    const int fila = linea(w.ListView1, 0)[5] == QStringLiteral("2 Estilista Profesional") ? 0 : 1;

    // No: nothing changes and the list is not read again.
    ui.script.queueAnswer(ui::Answer::No);
    f10(w, fila);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¿Seguro de Cancelar el cobro del Folio 12?")});
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Grabar"));
    // Three zeros: after "No" none of the three rows changes.
    EXPECT_EQ(cancelados(QStringLiteral("sep")), (QList<int>{0, 0, 0}));

    ui.script.queueAnswer(ui::Answer::Yes);
    f10(w, fila);
    // Only the selected line's own row is cancelled; neither the "ing" row with the same folio and
    // campus nor the campus 2 row is touched.
    EXPECT_EQ(cancelados(QStringLiteral("sep")), (QList<int>{1, 0, 0}));
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(linea(w.ListView1, fila)[6], QStringLiteral("Cancelado"));

    // Again on the cancelled line: asked again, it stays 1.
    ui.script.queueAnswer(ui::Answer::Yes);
    // A cancelled line can be selected again and the question is asked again, yet its flag stays
    // 1.
    f10(w, fila);
    EXPECT_EQ(cancelados(QStringLiteral("sep")), (QList<int>{1, 0, 0}));
    EXPECT_EQ(linea(w.ListView1, fila)[6], QStringLiteral("Cancelado"));
}

TEST_P(CancelacionSEPTest, OneOfTwoIdenticalJustificationsIsCancelled) {
    // Folios 5 and 6 are identical but for their key; folio 7 is campus 2 and folio 8 was recorded
    // yesterday, so only 5 and 6 are listed today.
    justificacion(kAna, 5, QStringLiteral("est"));
    justificacion(kAna, 6, QStringLiteral("est"));
    justificacion(kLuis, 7, QStringLiteral("est"), 2);
    justificacion(kAna, 8, QStringLiteral("com"), 1, kHoy.addDays(-1));  // recorded another day
    frmcanceljustsep w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cancelación de Justificaciones de Arancel de la S.E.P."));
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
    // The date shown is that of the charge excused; the area is its name alone.
    EXPECT_EQ(linea(w.ListView1, 0), (QStringList{kAna, QStringLiteral("RUIZ SOTO ANA"), QStringLiteral("$1,400.00"),
                                                  QStringLiteral("5"), QStringLiteral("14/02/2025"),
                                                  QStringLiteral("Estilista Profesional"), QString()}));
    ui.script.queueAnswer(ui::Answer::Yes);
    f10(w, 1);
    EXPECT_EQ(cancelados(QStringLiteral("justificasep")), (QList<int>{0, 1, 0, 0}));
    // Without a selected line F10 does nothing.
    w.ListView1->clearSelection();
    // Clearing the selection alone is not enough; the current item is also reset so F10 finds no
    // line.
    w.ListView1->setCurrentItem(nullptr);
    ui.script.messages.clear();
    f10(w, -1);
    EXPECT_TRUE(ui.script.texts().isEmpty());
    // The earlier day shows with its own range.
    w.DTPicker1->setDate(kHoy.addDays(-1));
    w.btnmostrar->click();
    // Widening the range to yesterday adds folio 8; folio 7 stays out because it belongs to campus
    // 2.
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 3);
}

TEST_P(CancelacionSEPTest, ARowGoneFromTheCampusIsSaidAndNothingChanges) {
    pago(kAna, 12, 1, 800, QStringLiteral("com"));
    frmcancelasep w;
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 1);
    // Another workstation moved the row away meanwhile.
    fixture().exec(QStringLiteral("UPDATE sep SET bdplan = 2"));
    ui.script.queueAnswer(ui::Answer::Yes);
    f10(w, 0);
    ASSERT_EQ(ui.script.texts().size(), 2);
    EXPECT_EQ(ui.script.texts()[1], QStringLiteral("El folio 12 ya no está registrado en este plantel. No se canceló nada."));
    EXPECT_EQ(cancelados(QStringLiteral("sep")), QList<int>{0});
    // After the refusal the list is read again and the moved row is gone from it.
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 0);
}

TEST_P(CancelacionSEPTest, F10ChecksTheRoleInTheAction) {
    pago(kAna, 12, 1, 800, QStringLiteral("com"));
    // Each case gives the role number, the user number and whether the cancellation should go
    // through; only the last pair passes.
    for (const auto& [puesto, usuario, pasa] :
         {std::tuple{800, 100, false}, std::tuple{600, 450, false}, std::tuple{800, 450, true}}) {
        // Puts both numbers in one trace value: 800 and 450 read as 8000450.
        SCOPED_TRACE(puesto * 10000 + usuario);
        // Each case starts from a live row and a fresh window, so a cancellation from an earlier
        // case cannot hide a refusal.
        fixture().exec(QStringLiteral("UPDATE sep SET bdcanc = 0"));
        sesion().intPuesto = test::rolNumero(puesto);
        sesion().lngUsuario = usuario;
        frmcancelasep w;
        ui.script.messages.clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        // The window opens under every role; the refusal comes only when F10 acts, shown as the
        // no-permission text.
        f10(w, 0);
        EXPECT_EQ(cancelados(QStringLiteral("sep")), QList<int>{pasa ? 1 : 0});
        if (!pasa) {
            EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoCancelacion});
        }
    }
}

TEST_P(CancelacionSEPTest, TheMenuOpensEachWindowByName) {
    // Forgets the registered windows before and after, so this test's registrations do not carry
    // over into others.
    OlvidarVentanas();
    sep::Registrar();
    for (const QString& v : {frmjustisep::kNombreVentana, frmcancelasep::kNombreVentana, frmcanceljustsep::kNombreVentana,
                             frmbusqueda::kNombreVentana}) {
        EXPECT_TRUE(VentanaDisponible(v)) << v.toStdString();
        bool enMenu = false;
        // A window counts as reachable when any main menu item has it as its destination.
        for (const consolas::ItemMenu& i : consolas::MenuPrincipal()) enMenu = enMenu || i.destino == v;
        EXPECT_TRUE(enMenu) << v.toStdString();
    }
    const consolas::ItemMenu* pagadores = consolas::BuscarItem(QStringLiteral("opcpagadoressep"));
    ASSERT_NE(pagadores, nullptr);
    EXPECT_EQ(pagadores->menu, QStringLiteral("opcsep"));
    EXPECT_EQ(pagadores->caption, QStringLiteral("Pagadores de Arancel"));
    EXPECT_EQ(pagadores->destino, frmbusqueda::kNombreVentana);
    OlvidarVentanas();
}

// ---------------------------------------------------------------- payers

TEST_P(CancelacionSEPTest, EachPayerOnceAcrossCampusesCancelledIncluded) {
    // Three payers besides Ana: Juan's only payment is cancelled, Eva's is at campus 2, and Leo
    // paid only the stylist area, so the computing list holds Eva, Juan and Ana, each once despite
    // Ana's two payments.
    test::alumno(conn(), {QStringLiteral("250301B02"), 1, QStringLiteral("JUAN"), QStringLiteral("GARZA"), QStringLiteral("LOPEZ")});
    test::alumno(conn(), {QStringLiteral("250302B03"), 2, QStringLiteral("EVA"), QStringLiteral("GARCIA"), QStringLiteral("MAR")});
    test::alumno(conn(), {QStringLiteral("250301B04"), 1, QStringLiteral("LEO"), QStringLiteral("PEREZ"), QStringLiteral("SOL")});
    pago(kAna, 1, 1, 400, QStringLiteral("com"));
    pago(kAna, 2, 2, 400, QStringLiteral("com"));
    pago(QStringLiteral("250301B02"), 3, 1, 400, QStringLiteral("com"));
    fixture().exec(QStringLiteral("UPDATE sep SET bdcanc = 1 WHERE bdcred = '250301B02'"));
    pago(QStringLiteral("250302B03"), 4, 1, 400, QStringLiteral("com"), 2);
    pago(QStringLiteral("250301B04"), 5, 1, 400, QStringLiteral("est"));  // stylist only: never listed
    pago(kLuis, 6, 1, 400, QStringLiteral("ing"), 2);

    frmbusqueda w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reportes de Arancel"));
    EXPECT_TRUE(w.opccom->isChecked());
    QStringList creds;
    for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i) creds << w.ListView1->topLevelItem(i)->text(0);
    // The expected order follows the surnames GARCIA, GARZA, RUIZ.
    EXPECT_EQ(creds, (QStringList{QStringLiteral("250302B03"), QStringLiteral("250301B02"), kAna}));
    // The name column reads paternal surname, maternal surname, then first name.
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(1), QStringLiteral("GARCIA MAR EVA"));

    // "Gar" narrows to both, without regard to case.
    w.Text1->setText(QStringLiteral("Gar"));
    // "Gar" matches both GARCIA and GARZA, whatever the case; "GARZ" then leaves only Juan.
    w.Text1_KeyUp(Qt::Key_R);
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 2);
    w.Text1->setText(QStringLiteral("GARZ"));
    w.Text1_KeyUp(Qt::Key_Z);
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(0), QStringLiteral("250301B02"));

    // "Inglés" counts only from the next key released.
    w.opcing->setChecked(true);
    // Checking "Inglés" alone does not read the list again; the count stays 1 until the next
    // key-up.
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 1);
    w.Text1->clear();
    const qint64 antes = conn().roundTrips();
    w.Text1_KeyUp(Qt::Key_Backspace);
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    // Luis is the only English payer; he is listed although his campus is 2.
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(0), kLuis);
}

// A NUL pasted into the surname box cut the pattern short ("GA\0Z" listed
// every GA...): refused in the save's words, the list left empty.
TEST_P(CancelacionSEPTest, ANulInTheSurnameIsRefusedAndListsNobody) {
    pagadorCom("250301C01", "GARCIA");
    pagadorCom("250301C02", "GARZA");
    frmbusqueda w;
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
    ui.script.clear();
    // A surname box holding "GA", a NUL and "Z" must be refused outright rather than searched by
    // its first two letters.
    w.Text1->setText(QStringLiteral("GA") + QChar(0) + QStringLiteral("Z"));
    w.Text1_KeyUp(Qt::Key_Z);
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("Apellido paterno: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")});
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Exclamation);
    // The refusal empties the list instead of keeping the two earlier rows.
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 0);
}

TEST_P(CancelacionSEPTest, WildcardsAndQuotesInThePrefixAreLiteral) {
    struct Persona {
        const char* cred;
        const char* apat;
    };
    // Each surname that holds a wildcard or a quote has a twin with a plain letter in that place,
    // so a prefix taken as a pattern would match both.
    for (const Persona& p : {Persona{"250301C01", "100%REAL"}, Persona{"250301C02", "100XREAL"},
                             Persona{"250301C03", "A_B"}, Persona{"250301C04", "AXB"}, Persona{"250301C05", "O'HARA"},
                             Persona{"250301C06", "OHARA"}})
        pagadorCom(p.cred, p.apat);
    const auto creds = [&](const QString& prefijo) { return pagadoresCom(prefijo); };
    EXPECT_EQ(creds(QStringLiteral("100%")), QStringList{QStringLiteral("250301C01")});
    EXPECT_EQ(creds(QStringLiteral("A_")), QStringList{QStringLiteral("250301C03")});
    EXPECT_EQ(creds(QStringLiteral("O'")), QStringList{QStringLiteral("250301C05")});
    // No surname starts with "!" or "%", so both prefixes find nobody, while an empty prefix lists
    // all six payers.
    EXPECT_EQ(creds(QStringLiteral("!")), QStringList{});
    EXPECT_EQ(creds(QStringLiteral("%")), QStringList{});
    EXPECT_EQ(creds(QString()).size(), 6);
}

// Three payers: MUÑOZ, Ávila and MUNOZ.
TEST_P(CancelacionSEPTest, APrefixMatchesWithOrWithoutItsAccentsButKeepsItsEneWhateverCaseWasTyped) {
    pagadorCom("250301C01", "MUÑOZ");
    pagadorCom("250301C02", "Ávila");
    pagadorCom("250301C03", "MUNOZ");
    // "muñ" finds only MUÑOZ and "mun" only MUNOZ, so Ñ and N stay apart; "avi" and "ÁVI" both
    // find Ávila, so accents on vowels are folded.
    EXPECT_EQ(pagadoresCom(QStringLiteral("muñ")), QStringList{QStringLiteral("250301C01")});
    EXPECT_EQ(pagadoresCom(QStringLiteral("MUÑOZ")), QStringList{QStringLiteral("250301C01")});
    EXPECT_EQ(pagadoresCom(QStringLiteral("ÁVI")), QStringList{QStringLiteral("250301C02")});
    // With or without its accent.
    EXPECT_EQ(pagadoresCom(QStringLiteral("avi")), QStringList{QStringLiteral("250301C02")});
    EXPECT_EQ(pagadoresCom(QStringLiteral("ÁVILA")), QStringList{QStringLiteral("250301C02")});
    EXPECT_EQ(pagadoresCom(QStringLiteral("mun")), QStringList{QStringLiteral("250301C03")});
}

TEST_P(CancelacionSEPTest, TheCancellationIsOneStatementOnTheRowsKey) {
    pago(kAna, 12, 1, 800, QStringLiteral("com"));
    justificacion(kAna, 5, QStringLiteral("com"));
    for (TablaArancel t : {TablaArancel::Pagos, TablaArancel::Justificaciones}) {
        // Each table holds one live row of campus 1 dated today, so the search for that campus and
        // day returns exactly one line.
        const auto lineas = BuscarCancelables(conn(), t, 1, kHoy, kHoy);
        ASSERT_EQ(lineas.size(), 1);
        const qint64 antes = conn().roundTrips();
        // Through the one call that settles what a lost answer left: with
        // nothing kept on the station it costs no round trip of its own.
        const cashier::Desenlace<std::monostate> d = CancelarArancel(conn(), t, lineas[0], estacionOperador(), 0);
        // A failure fails the test with the text that cashier::TextoDeFalla gives for the outcome.
        EXPECT_TRUE(d.grabada()) << cashier::TextoDeFalla(d).toStdString();
        // PostgreSQL: the statement, its mark and the commit in one flight;
        // SQLite counts BEGIN, the two and COMMIT.
        EXPECT_EQ(conn().roundTrips() - antes, isPg() ? 1 : 4);
        // Another campus's operator cannot reach it.
        Estacion otroPlantel = estacionOperador();
        // The same station with campus 2 must be refused with CancelacionRechazada, even after the
        // row is already cancelled.
        otroPlantel.plantel = 2;
        EXPECT_THROW(test::grabar(conn(), [&](db::SaveTx& k) { return CancelarLinea(k, t, lineas[0], otroPlantel); }),
                     CancelacionRechazada);
    }
    EXPECT_EQ(cancelados(QStringLiteral("sep")), QList<int>{1});
    EXPECT_EQ(cancelados(QStringLiteral("justificasep")), QList<int>{1});
}

// The answer to a cancellation lost (one statement, committed as it runs):
// not recorded, the line stays live; recorded, it returns as after any
// cancellation.
TEST_P(CancelacionSEPTest, ACancellationWhoseAnswerWasLostSaysWhatTheServerHolds) {
    pago(kAna, 12, 1, 800, QStringLiteral("com"));
    justificacion(kAna, 5, QStringLiteral("com"));
    for (TablaArancel t : {TablaArancel::Pagos, TablaArancel::Justificaciones}) {
        const auto lineas = BuscarCancelables(conn(), t, 1, kHoy, kHoy);
        ASSERT_EQ(lineas.size(), 1);
        // The cancellation as the lost-answer helpers run it, through test::grabar with the
        // operator's own station.
        const auto cancelar = [&] {
            test::grabar(conn(), [&](db::SaveTx& k) { return CancelarLinea(k, t, lineas[0], estacionOperador()); });
        };
        // The description names the amount, the student and the folio of the cancelled row:
        // $800.00 and folio 12 for the payment, $1,400.00 and folio 5 for the justification.
        test::NoGrabadaConRespuestaPerdida(
            conn(), cancelar,
            t == TablaArancel::Pagos
                ? QStringLiteral("la cancelación del pago de arancel de $800.00 del alumno 250301A01 con el folio 12")
                : QStringLiteral("la cancelación de la justificación de arancel de $1,400.00 del alumno 250301A01 con "
                                 "el folio 5"));
        const QString tabla = t == TablaArancel::Pagos ? QStringLiteral("sep") : QStringLiteral("justificasep");
        // When the lost answer hid a cancellation that never committed, the row stays live; once
        // the helper lets one commit, it reads 1.
        EXPECT_EQ(cancelados(tabla), QList<int>{0});
        test::GrabadaConRespuestaPerdida(conn(), cancelar);
        EXPECT_EQ(cancelados(tabla), QList<int>{1});
    }
    EXPECT_EQ(cancelados(QStringLiteral("sep")), QList<int>{1});
    EXPECT_EQ(cancelados(QStringLiteral("justificasep")), QList<int>{1});
}
