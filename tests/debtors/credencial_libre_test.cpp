// The free ID card: the validity proposed and checked, the card's file by its
// kind, and exactly the typed values on the card.
#include "consoles/menu_principal.h"
#include "debtors/credencial_libre.h"
#include "debtors/frmrptcred.h"
#include "debtors/ventanas_deudores.h"
#include "platform/print/recorder.h"
#include "platform/report/form2.h"
#include "deudores_fixture.h"
#include "support/visor.h"
#include "widgets/ventanas.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace kelba::test {
namespace {

// Both proposals are 183 days after their start: 31/12/2025 gives 02/07/2026 here, and 20/03/2025
// gives 19/09/2025 in the window below. The check accepts only an end strictly after the start, so
// an equal or earlier end is refused.
TEST(CredencialLibre, TheValidityEndMustComeAfterItsStart) {
    const QDate d(2025, 12, 31);
    EXPECT_EQ(debtors::FinVigenciaPropuesta(d), QDate(2026, 7, 2));
    EXPECT_FALSE(debtors::ValidarVigencia(d, d));
    EXPECT_FALSE(debtors::ValidarVigencia(d, d.addDays(-1)));
    EXPECT_TRUE(debtors::ValidarVigencia(d, d.addDays(1)));
}

class VentanaCredencialLibre : public DeudoresBase {};
KELBA_DB_TEST_SUITE(VentanaCredencialLibre);

TEST_P(VentanaCredencialLibre, OpensWithHalfAYearAndRefusesEqualDates) {
    sesion().datFechaActual = QDate(2025, 3, 20);
    debtors::frmrptcred w;
    // A new window takes the session's working date as its start and the proposed end, so with no
    // typing the range is already valid.
    EXPECT_EQ(w.dtpFechaIni->date(), QDate(2025, 3, 20));
    EXPECT_EQ(w.dtpFechaFin->date(), QDate(2025, 9, 19));
    // With the end set equal to the start, the click must stop at the validity check, so exactly
    // one message is shown and no report is opened.
    w.dtpFechaFin->setDate(QDate(2025, 3, 20));
    w.Command1->click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages.at(0).text, QStringLiteral("La fecha final de vigencia debe ser mayor a la fecha inicial..."));
    EXPECT_EQ(ui.script.messages.at(0).title, QStringLiteral("Fechas Incorrectas..."));
}

// One day of validity is enough; lower case reaches the card as typed.
TEST_P(VentanaCredencialLibre, ShowsTheTypedValuesOnTheCardOfItsKind) {
    sesion().datFechaActual = QDate(2025, 3, 20);
    sesion().intPlantel = 3;
    // Each kind gets a fresh window, so nothing typed or chosen for the computing card carries
    // into the beauty card.
    for (const bool belleza : {false, true}) {
        debtors::frmrptcred w;
        w.TipoCredencial(belleza);
        w.txtcred->setText(QStringLiteral("000123A01"));
        w.txtnomb->setText(QStringLiteral("maría o'neil"));
        w.txtcarr->setText(QStringLiteral("COMPUTACION"));
        w.txttele->setText(QStringLiteral("5551234"));
        w.txtciud->setText(QStringLiteral("PUEBLA"));
        w.txtdirec->setText(QStringLiteral("AV. 5 DE MAYO 10"));
        w.dtpFechaFin->setDate(QDate(2025, 3, 21));
        // The viewer is hooked before the click so that it catches the report the click opens.
        auto vista = VerReporte(ui.script);
        w.Command1->click();
        // On failure the last message shown, if any, is printed, since a refused run leaves no
        // report to inspect.
        ASSERT_TRUE(vista->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
        EXPECT_EQ(vista->titulo, QStringLiteral("EMISION DE CREDENCIAL"));
        EXPECT_TRUE(vista->imprime);
        EXPECT_TRUE(vista->exporta);
        EXPECT_EQ(vista->parametros.value(QStringLiteral("nomb")).toString(), QStringLiteral("maría o'neil"));
        // The campus parameter comes from the session (campus 3), not from any box on the window.
        EXPECT_EQ(vista->parametros.value(QStringLiteral("plan")).toInt(), 3);
        EXPECT_EQ(vista->parametros.value(QStringLiteral("FechaFin")).toDate(), QDate(2025, 3, 21));
        EXPECT_TRUE(vista->contiene(QStringLiteral("maría o'neil")));
        // Only the heading text tells the two card files apart, so it is the check that the kind
        // reached the report.
        EXPECT_TRUE(vista->contiene(belleza ? QStringLiteral("CREDENCIAL DE BELLEZA") : QStringLiteral("CREDENCIAL DE COMPUTACIÓN")))
            << vista->textos.join(QLatin1Char('|')).toStdString();
    }
}

// A card printed to a PDF folder is filed under its validity as it reads,
// start first.
TEST_P(VentanaCredencialLibre, ThePrintedCardIsNamedWithItsValidityStartFirst) {
    sesion().datFechaActual = QDate(2025, 3, 20);
    // The recorder catches print jobs for as long as it lives, so the printed card can be counted
    // and named.
    print::ScopedRecorder impresora;
    debtors::frmrptcred w;
    w.TipoCredencial(false);
    w.txtcred->setText(QStringLiteral("250101A01"));
    w.txtnomb->setText(QStringLiteral("ANA"));
    // The report form is modal, so the print button has to be clicked from the queued handler
    // while the form is open; it returns 0 as the dialog's result.
    ui.script.queueModal([](QDialog* d) {
        if (auto* f = qobject_cast<report::Form2*>(d)) f->btnImprimir->click();
        return 0;
    });
    w.Command1->click();
    ASSERT_EQ(impresora->count(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // The end date was never touched, so the name carries the proposed end, 2025-09-19, after the
    // start 2025-03-20.
    EXPECT_EQ(impresora->last().name, QStringLiteral("CREDENCIAL DE COMPUTACIÓN 250101A01 2025-03-20 2025-09-19"));
}

TEST(CredencialLibre, TheParametersGoInTheReportsOrder) {
    const debtors::CredencialLibre c{QStringLiteral("c"), QStringLiteral("n"), QStringLiteral("k"), QStringLiteral("t"),
                                     QStringLiteral("u"), QStringLiteral("d"), QDate(2025, 1, 1), QDate(2025, 1, 2), 3};
    QStringList nombres;
    // Only the names are compared, in the order the list gives them.
    for (const auto& p : debtors::ParametrosCredencialLibre(c)) nombres << p.first;
    EXPECT_EQ(nombres, (QStringList{"credencial", "nomb", "carr", "tele", "ciud", "direc", "plan", "FechaIni", "FechaFin"}));
    // False picks the computing file and true picks the beauty file.
    EXPECT_EQ(debtors::ArchivoCredencialLibre(false), QStringLiteral("credencialfree.rpt"));
    EXPECT_EQ(debtors::ArchivoCredencialLibre(true), QStringLiteral("credencialBezaFree.rpt"));
}

// The beauty entry hands True, the computing entry False.
TEST(CredencialLibre, TheMenuEntriesNameTheCardKind) {
    // The window registry is cleared before and after, so windows other tests registered neither
    // help nor leak here.
    OlvidarVentanas();
    debtors::RegistrarVentanasDeudores();
    for (const auto& [control, belleza] : {std::pair{"opcCredCompLib", false}, std::pair{"opcCredBezaLib", true}}) {
        const consolas::ItemMenu* item = consolas::BuscarItem(QString::fromLatin1(control));
        ASSERT_NE(item, nullptr) << control;
        EXPECT_TRUE(VentanaDisponible(item->destino)) << control;
        // With no caller arguments, the first prepared argument is the entry's card kind.
        EXPECT_EQ(consolas::ArgumentosPreparados(*item, {}).value(0).toBool(), belleza) << control;
    }
    OlvidarVentanas();
}

}  // namespace
}  // namespace kelba::test
