// The SEP group windows: the generation window (specialty, payers, selection
// rules, group list or manual entry, "Generar Reporte" with its refusals and
// the documents) and the reprint window, driven headless on both backends;
// the documents' file, parameters and caption.
#include "sep_fixture.h"

#include "grupo_guardado.h"

#include "consoles/menu_principal.h"
#include "platform/report/form2.h"
#include "sep/documentos_sep.h"
#include "sep/frmrptcreasep.h"
#include "sep/frmrptgrupsep.h"
#include "sep/grupos_sep.h"
#include "sep/justificacion_sep.h"
#include "session/settings.h"
#include "support/ajustes_guardados.h"
#include "support/personal_datos.h"
#include "support/visor.h"
#include "support/rol.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace kelba;
using namespace kelba::sep;

namespace {

// Refusal text the window shows both for a 26th selected row and for a student of another group;
// the tests compare message texts against it, so it must match the window's wording character for
// character.
const QString kLleno = QStringLiteral("NO SELECCIONAR MAS DE 25 REGISTROS O ALUMNOS CON GRUPO ASIGNADO");

}  // namespace

// ------------------------------------------------------------------ rules

TEST(ReglasVentanaGruposSEP, GeneratingIsForWhomTheConsoleOffersTheEntry) {
    // Ten roles by five employee numbers, 50 cases, each checking that the window's rule agrees
    // with whether the console's menu reaches the "opcrptcreasep" entry; 399 and 400 sit on either
    // side of the cut pinned below.
    for (Rol puesto : {rol::kSinProfesor, rol::kDirector, rol::kAsistenciaRP, rol::kProductos, rol::kCajero, rol::kReportesProcesos, rol::kOpcionesPersonalizadas, rol::kCoordinador, rol::kSupervisor, rol::kAdministrador})
        for (qint32 usuario : {1, 27, 399, 400, 450}) {
            // Labels a failure with the role's text and the employee number so one of the 50 cases
            // can be told from another.
            SCOPED_TRACE(QStringLiteral("puesto %1 usuario %2").arg(rol::Texto(puesto)).arg(usuario).toStdString());
            // Built from the same employee and role passed to PuedeCrearGruposSEP, so both sides
            // judge the same station.
            const consolas::EstadoMenu e = consolas::PermisosMenu({.usuario = usuario, .puesto = puesto});
            EXPECT_EQ(PuedeCrearGruposSEP({.usuario = usuario, .puesto = puesto}),
                      consolas::EntradaAlcanzable(e, QStringLiteral("opcrptcreasep")));
        }
    // Fixed points that don't lean on the menu: a cashier numbered 27 may generate, while an
    // administrator at 400 and a coordinator, products or RP attendance role at 27 may not.
    EXPECT_TRUE(PuedeCrearGruposSEP({.usuario = 27, .puesto = rol::kCajero}));
    EXPECT_FALSE(PuedeCrearGruposSEP({.usuario = 400, .puesto = rol::kAdministrador}));  // employee numbers from 400 on never had it
    EXPECT_FALSE(PuedeCrearGruposSEP({.usuario = 27, .puesto = rol::kCoordinador}));
    EXPECT_FALSE(PuedeCrearGruposSEP({.usuario = 27, .puesto = rol::kProductos}));
    EXPECT_FALSE(PuedeCrearGruposSEP({.usuario = 27, .puesto = rol::kAsistenciaRP}));
    // A station never filled (employee 0, role 0), refused as the SEP fee's
    // justification refuses it.
    EXPECT_FALSE(PuedeCrearGruposSEP({}));
    // The SEP fee's check refuses the same empty station.
    EXPECT_FALSE(PuedeOperarArancel({}));
    // Employee 0 is refused even in the cashier role that employee 27 is allowed with.
    EXPECT_FALSE(PuedeCrearGruposSEP({.usuario = 0, .puesto = rol::kCajero}));
    EXPECT_FALSE(PuedeOperarArancel({.usuario = 0, .puesto = rol::kAdministrador}));
}

// Pins three pure helpers: the proposed end date, the per-click selection rule and the matching of
// stored lines to listed payments.
TEST(ReglasVentanaGruposSEP, EndDateSelectionRulesAndTheGroupsRows) {
    // 2011-03-01 gives 2012-02-29, while 2013-05-06 gives 2014-05-06 a year later; the window's
    // end field shows the same pair below.
    EXPECT_EQ(TerminoGrupoSEP(QDate(2011, 3, 1)), QDate(2012, 2, 29));
    EXPECT_EQ(TerminoGrupoSEP(QDate(2013, 5, 6)), QDate(2014, 5, 6));

    // n is the count selected with the new row, fila the group of the clicked row (empty for
    // none), mostrado the group shown in the combo, permitido the expected answer.
    struct Caso {
        int n;
        const char* fila;
        const char* mostrado;
        bool permitido;
    };
    // Under "NUEVO GRUPO" ungrouped rows pass up to 25 and the 26th fails; a grouped row passes
    // only when its own group is shown, never under another or an empty one, and 26 fails even
    // then.
    for (const Caso& c : {Caso{1, "", "NUEVO GRUPO", true}, Caso{25, "", "NUEVO GRUPO", true},
                          Caso{26, "", "NUEVO GRUPO", false}, Caso{3, "2013-02", "NUEVO GRUPO", false},
                          Caso{3, "2013-02", "2013-02", true}, Caso{3, "2013-02", "2013-03", false},
                          Caso{3, "2013-02", "", false}, Caso{26, "2013-02", "2013-02", false}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.n).arg(QString::fromLatin1(c.fila), QString::fromLatin1(c.mostrado)).toStdString());
        EXPECT_EQ(SeleccionPermitidaSEP(c.n, QString::fromLatin1(c.fila), QString::fromLatin1(c.mostrado)), c.permitido);
    }

    QList<PagadorGrupoSEP> p(4);
    p[0].credencial = QStringLiteral("250301A01");
    p[1].credencial = QStringLiteral("250301A02");
    p[2].credencial = QStringLiteral("250301A01");  // the same student's second payment
    p[3].credencial = QStringLiteral("250301a03");
    QList<LineaGrupoSEP> l(5);
    l[0].credencial = QStringLiteral(" 250301A03 ");  // trimmed, without regard to case
    l[1].credencial = QStringLiteral("250301A01");
    l[2].credencial = QString();                       // a blank line
    l[3].credencial = QStringLiteral("259999Z99");     // no longer listed
    l[4].credencial = QStringLiteral("250301A0");      // a prefix is no match
    EXPECT_EQ(FilasDelGrupoSEP(p, l), (QList<int>{3, 0}));
}

TEST(ReglasVentanaGruposSEP, TheDocumentIsTheCampusAndAreaFileOfTheSepFolder) {
    // Plan 12 and area "est" give "sep/12est.rpt": the plan number, then the area code, in the sep
    // folder.
    const DocumentoSEP d = DocumentoGrupoSEP(12, QStringLiteral("est"), QStringLiteral("2013-04"));
    EXPECT_EQ(d.archivo, QStringLiteral("sep/12est.rpt"));
    EXPECT_EQ(d.plan, 12);
    EXPECT_EQ(d.grupo, QStringLiteral("2013-04"));
    // The caption the viewer shows for every SEP document, generation and reprint alike.
    EXPECT_EQ(kTituloDocumentosSEP, QStringLiteral("REPORTE RIAP E IEAP"));
}

// ------------------------------------------------------------------ windows

class VentanaGruposSEPTest : public test::SepBase {
protected:
    // Returns early when the base fixture skipped or failed, so the inserts don't run without a
    // database; then fixes today at 2013-05-06, adds three schedules with code 1 as "NO ASIGNADO",
    // and points the reports folder at the sources so the documents are found.
    void SetUp() override {
        SepBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().datFechaActual = k2013;
        for (const auto& [no, hora] : QList<QPair<int, const char*>>{{1, "NO ASIGNADO"}, {2, "8 A 10 HRS"}, {3, "LUNES 9 A 1"}})
            test::insertar(conn(), QStringLiteral("horarios"), {{QStringLiteral("bdno"), no}, {QStringLiteral("bdhora"), QString::fromLatin1(hora)}});
        ajustes().carpetaReportes = test::rutaFuente(QStringLiteral("reportes"));
    }
    // `n` payers of the area at campus 1, credentials 1303010001.. (newest folio last).
    QStringList pagadores(int n, const QString& area = QStringLiteral("com")) {
        // Returns the credentials in creation order, which the tests index as c[0], c[1] and so
        // on.
        QStringList out;
        for (int i = 1; i <= n; ++i) {
            // The number is zero-padded to two digits: i = 1 gives "130301A", i = 12 gives
            // "130312A".
            const QString cred = QStringLiteral("1303%1A").arg(i, 2, 10, QLatin1Char('0'));
            test::alumno(conn(), {cred, 1, QStringLiteral("ALUMNO %1").arg(i), QStringLiteral("PEREZ"), QStringLiteral("LUNA"), {},
                                  {{QStringLiteral("bdscom"), 2}}});
            // The last argument rises with i (501, 502, ...), so each later student's payment
            // carries a higher value.
            pagoPrevio(cred, 1, 400, {{QStringLiteral("bdarea"), area}}, 500 + i);
            out << cred;
        }
        return out;
    }
    // A stored group: its students on the first lines, blank lines after.
    void grupo(int espe, const QString& nombre, const QStringList& creds, const QString& primero, int plantel = 1) {
        // Every stored group gets the same dates and schedule, which the tests expect the window
        // to load back when the group is chosen.
        test::GrupoGuardado(conn(), plantel, espe, nombre, creds, primero,
                            {{QStringLiteral("bdfini"), QDate(2013, 2, 4)},
                             {QStringLiteral("bdffin"), QDate(2014, 2, 4)},
                             {QStringLiteral("bdfela"), QDate(2013, 2, 1)},
                             {QStringLiteral("bdhora"), QStringLiteral("LUNES 9 A 1")}});
    }
    // Counts the stored group lines; used to show that a refusal or a reprint left them as they
    // were.
    int filasTabla() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM tmpgensep")).toInt(); }
    // The row of the grid with this credential (the first one).
    static int fila(frmrptcreasep& w, const QString& cred) {
        // Column 1 holds the credential; returns the first matching row, or -1 when none matches.
        for (int i = 0; i < w.UGrid->topLevelItemCount(); ++i)
            if (w.UGrid->topLevelItem(i)->text(1) == cred) return i;
        return -1;
    }
    // Only selects the row; the window's own reaction to the selection updates lblsel and raises
    // the refusals the tests check.
    static void clic(frmrptcreasep& w, int i) { w.UGrid->topLevelItem(i)->setSelected(true); }
    static void elegirGrupo(frmrptcreasep& w, const QString& g) {
        // findText gives -1 for a name not in the list, which leaves the combo with no current
        // item; the click handler is then called explicitly so the group loads.
        w.cbgrupo->setCurrentIndex(w.cbgrupo->findText(g));
        w.cbgrupo_Click();
    }
    QStringList lineas(int espe, const QString& g) {
        QStringList out;
        // Each line reads credential/control, so a blank line shows as "/".
        for (const auto& l : LineasGrupoSEP(conn(), 1, espe, g)) out << l.credencial + QLatin1Char('/') + l.control;
        return out;
    }

    // The session's today, also the expected elaboration date of a manually typed group.
    static inline const QDate k2013{2013, 5, 6};
    test::AjustesGuardados ajustes_;  // the reports folder comes back after every test
};
// Runs every test of the fixture once per database backend.
KELBA_DB_TEST_SUITE(VentanaGruposSEPTest);

TEST_P(VentanaGruposSEPTest, ComputingWithoutGroupsTypesTheFirstNumberAndEnglishContinuesOrTypesIt) {
    // Two computing payers ("com" by default) and no stored group at the campus.
    pagadores(2);
    frmrptcreasep w;
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblTituloGrid"))->text(),
              QStringLiteral("Pagos de la SEP Especialidad ** COMPUTACIÓN **"));
    EXPECT_EQ(w.UGrid->topLevelItemCount(), 2);
    // With no group at the campus the window starts in manual entry and hides the group list.
    EXPECT_TRUE(w.modoManual());
    EXPECT_TRUE(w.cbgrupo->isHidden());
    EXPECT_EQ(w.fechaini->date(), k2013);
    // The end field is TerminoGrupoSEP of today: 2013-05-06 gives 2014-05-06.
    EXPECT_EQ(w.fechater->date(), QDate(2014, 5, 6));
    EXPECT_EQ(w.cbhorarios->currentText(), QStringLiteral("8 A 10 HRS"));  // schedules from code 2 on

    // English with no control number anywhere at the campus: typed as well.
    w.Option2->setChecked(true);
    // Called by hand after checking the radio, as the tests do for every option change.
    w.Option2_Click();
    EXPECT_TRUE(w.modoManual());
    // Once the campus has one, English's first group continues after it.
    grupo(3, QStringLiteral("2013-01"), {QStringLiteral("1303X1A")}, QStringLiteral("13345678A0075"));
    // Calling the handler again rereads the groups: English has none of its own, so the list holds
    // only "NUEVO GRUPO".
    w.Option2_Click();
    EXPECT_FALSE(w.modoManual());
    EXPECT_EQ(w.cbgrupo->count(), 1);
    EXPECT_EQ(w.cbgrupo->currentText(), kNuevoGrupoSEP);
    // Beauty has a group: the list, "NUEVO GRUPO" first, then its groups.
    w.Option3_Click();
    EXPECT_FALSE(w.modoManual());
    EXPECT_EQ(w.cbgrupo->itemText(1), QStringLiteral("2013-01"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblTituloGrid"))->text(),
              QStringLiteral("Pagos de la SEP Especialidad ** SERVICIOS DE BELLEZA **"));
}

TEST_P(VentanaGruposSEPTest, ATwentySixthRowIsRefusedAndTwentyFiveStay) {
    // 26 payers, so the 26th row exists to be refused.
    pagadores(26);
    frmrptcreasep w;
    for (int i = 0; i < 25; ++i) clic(w, i);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("25"));
    // The 26th click raises the AVISO, leaves the count at 25 and takes the row back out of the
    // selection.
    clic(w, 25);
    EXPECT_EQ(ui.script.texts(), QStringList{kLleno});
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("AVISO"));
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("25"));
    EXPECT_FALSE(w.UGrid->selectedItems().contains(w.UGrid->topLevelItem(25)));
    EXPECT_EQ(w.UGrid->selectedItems().size(), 25);
}

TEST_P(VentanaGruposSEPTest, GroupedStudentsOnlyUnderTheirGroupAndAChosenGroupLoadsItself) {
    const QStringList c = pagadores(4);
    // c[3] is stored in lower case to show the match ignores case.
    grupo(1, QStringLiteral("2013-02"), {c[1], c[3].toLower()}, QStringLiteral("13345678A0031"));
    // A second computing group with a credential no payer has, giving three entries in the list.
    grupo(1, QStringLiteral("2013-03"), {QStringLiteral("OTRO00001")}, QStringLiteral("13345678A0033"));
    frmrptcreasep w;
    ASSERT_FALSE(w.modoManual());
    EXPECT_EQ(w.cbgrupo->count(), 3);
    EXPECT_EQ(w.UGrid->topLevelItem(fila(w, c[1]))->text(3), QStringLiteral("2013-02"));
    // Column 8 reads "1" for this payer.
    EXPECT_EQ(w.UGrid->topLevelItem(fila(w, c[1]))->text(8), QStringLiteral("1"));  // PAGOSSEP

    // "NUEVO GRUPO": a student of a group is refused, one without a group is not.
    clic(w, fila(w, c[1]));
    EXPECT_EQ(ui.script.texts(), QStringList{kLleno});
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("0"));
    clic(w, fila(w, c[0]));
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("1"));

    // Choosing 2013-02 clears the selection, loads its dates and schedule and
    // selects its students (the credential matched without regard to case).
    w.cbhorarios->setCurrentIndex(0);
    elegirGrupo(w, QStringLiteral("2013-02"));
    EXPECT_EQ(w.fechaini->date(), QDate(2013, 2, 4));
    EXPECT_EQ(w.fechater->date(), QDate(2014, 2, 4));
    EXPECT_EQ(w.fechaela->date(), QDate(2013, 2, 1));
    EXPECT_EQ(w.cbhorarios->currentText(), QStringLiteral("LUNES 9 A 1"));
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("2"));
    // The selected rows come back in grid order: c[1], then c[3].
    EXPECT_EQ(w.filasSeleccionadas(), (QList<int>{fila(w, c[1]), fila(w, c[3])}));
    // Still the single message from before: loading a group raises no refusal.
    EXPECT_EQ(ui.script.messages.size(), 1);
    // Its own students and students without a group can be chosen under it.
    clic(w, fila(w, c[2]));
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("3"));
    EXPECT_EQ(ui.script.messages.size(), 1);

    // Back to "NUEVO GRUPO": the selection goes, the dates and schedule stay.
    elegirGrupo(w, kNuevoGrupoSEP);
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.UGrid->selectedItems().isEmpty());
    EXPECT_EQ(w.fechaini->date(), QDate(2013, 2, 4));
    EXPECT_EQ(w.cbhorarios->currentText(), QStringLiteral("LUNES 9 A 1"));

    // The oldest group of computing switches to the manual entry.
    elegirGrupo(w, QStringLiteral("2013-02"));
    EXPECT_TRUE(w.modoManual());
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("2"));
}

TEST_P(VentanaGruposSEPTest, AStartDateProposesTheEndDate) {
    frmrptcreasep w;
    // Setting the start date alone proposes the end date, the same leap-year pair as the pure
    // helper.
    w.fechaini->setDate(QDate(2011, 3, 1));
    EXPECT_EQ(w.fechater->date(), QDate(2012, 2, 29));
}

TEST_P(VentanaGruposSEPTest, TheThreeRefusalsAndAnOperatorWithoutTheEntryChangeNothing) {
    const QStringList c = pagadores(2);
    frmrptcreasep w;
    ASSERT_TRUE(w.modoManual());
    // Nothing selected: the first refusal comes before any other check.
    w.SSCommand3_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("SELECCIONA POR LO MENOS UN ALUMNO PARA CREAR UN GRUPO")});
    clic(w, 0);
    // Twelve characters fail the format check; the next value has thirteen and passes it.
    w.txtcontrol->setText(QStringLiteral("12345678A010"));  // twelve characters
    w.txtgrupo->setText(QStringLiteral("7"));
    w.SSCommand3_Click();
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("INTRODUCE CORRECTAMENTE EL NUMERO DE CONTROL Y EL GRUPO"));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("AVISO"));
    w.txtcontrol->setText(QStringLiteral("12345678A0100"));
    // Only now does the permission check speak, so the checks run selection, format, then
    // permission.
    sesion().lngUsuario = 450;  // the console never offers the entry to him
    w.SSCommand3_Click();
    EXPECT_EQ(ui.script.texts().last(), kSinPermisoGruposSEP);
    // None of the three refusals writes a line, drops the selection or opens a viewer.
    EXPECT_EQ(filasTabla(), 0);
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("1"));
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
}

TEST_P(VentanaGruposSEPTest, ManualEntryWritesTheGroupShowsItsDocumentsAndCloses) {
    const QStringList c = pagadores(3);
    frmrptcreasep w;
    ASSERT_TRUE(w.modoManual());
    // Chosen in this order: the lines follow it.
    clic(w, fila(w, c[2]));
    clic(w, fila(w, c[0]));
    // The first line gets this control number, and each following student the next: 0100, then
    // 0101.
    w.txtcontrol->setText(QStringLiteral("12345678A0100"));
    w.txtgrupo->setText(QStringLiteral("7"));
    // The group name joins the start year and the typed group: 2013 and "7" give "2013-07".
    w.fechaini->setDate(QDate(2013, 3, 1));
    const auto visor = test::VerReporte(ui.script);
    w.SSCommand3_Click();
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // Two student lines, then a blank line shown as "/".
    EXPECT_EQ(lineas(1, QStringLiteral("2013-07")).mid(0, 3),
              (QStringList{c[2] + QStringLiteral("/12345678A0100"), c[0] + QStringLiteral("/12345678A0101"),
                           QStringLiteral("/")}));
    ASSERT_TRUE(visor->abierto);
    EXPECT_EQ(visor->titulo, QStringLiteral("REPORTE RIAP E IEAP"));
    EXPECT_EQ(visor->parametros.value(QStringLiteral("plan")), QVariant(1));
    EXPECT_EQ(visor->parametros.value(QStringLiteral("grupo")), QVariant(QStringLiteral("2013-07")));
    // The document has kLineasGrupoSEP rows, the blank lines included.
    EXPECT_EQ(visor->filas.size(), kLineasGrupoSEP);
    EXPECT_TRUE(visor->contiene(QStringLiteral("12345678A0101")));
    EXPECT_TRUE(visor->contiene(QStringLiteral("RIAP")));
    EXPECT_TRUE(visor->contiene(QStringLiteral("IEAP")));
    // After a successful generation the window closes as accepted.
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    const auto l = LineasGrupoSEP(conn(), 1, 1, QStringLiteral("2013-07"));
    EXPECT_EQ(l[0].inicio, QDate(2013, 3, 1));
    // The end is a year after the start, elaboration is today and the schedule is the default
    // first entry.
    EXPECT_EQ(l[0].termino, QDate(2014, 3, 1));
    EXPECT_EQ(l[0].elaboracion, k2013);
    EXPECT_EQ(l[0].horario, QStringLiteral("8 A 10 HRS"));
}

TEST_P(VentanaGruposSEPTest, ANewGroupFromTheListTakesAStudentListedTwiceOnceAndAMissingDocumentSaysTheGroupWasRecorded) {
    const QStringList c = pagadores(3);
    // Beauty holds the campus's highest control number, 0075, so a new computing group continues
    // from it.
    grupo(3, QStringLiteral("2013-03"), {QStringLiteral("OTRO00001")}, QStringLiteral("13345678A0075"));  // highest, another specialty
    // Computing's own latest group, 2013-03, makes the new name 2013-04.
    grupo(1, QStringLiteral("2013-03"), {c[2]}, QStringLiteral("13345678A0040"));
    // A second payment for c[0], so that student has two rows in the grid.
    pagoPrevio(c[0], 1, 400, {{QStringLiteral("bdarea"), QStringLiteral("com")}}, 700);  // listed twice
    QTemporaryDir vacia;
    // An empty reports folder, so the document file can't be found.
    ajustes().carpetaReportes = vacia.path();
    frmrptcreasep w;
    ASSERT_FALSE(w.modoManual());
    // Both rows of the student listed twice, then another: two lines.
    QList<int> deC0;
    for (int i = 0; i < w.UGrid->topLevelItemCount(); ++i)
        if (w.UGrid->topLevelItem(i)->text(1) == c[0]) deC0 << i;
    ASSERT_EQ(deC0.size(), 2);
    clic(w, deC0[0]);
    clic(w, deC0[1]);
    clic(w, fila(w, c[1]));
    // Three rows count as three selected, but c[0] goes into the group once.
    EXPECT_EQ(w.lblsel->text(), QStringLiteral("3"));
    w.SSCommand3_Click();
    // Controls continue the campus sequence: 0076 and 0077, then a blank line.
    EXPECT_EQ(lineas(1, QStringLiteral("2013-04")).mid(0, 3),
              (QStringList{c[0] + QStringLiteral("/13345678A0076"), c[1] + QStringLiteral("/13345678A0077"),
                           QStringLiteral("/")}));
    ASSERT_EQ(ui.script.messages.size(), 1);
    const QString m = ui.script.messages.last().text;
    // The message names the missing file, plan 1 and area "com", and says the group was still
    // recorded.
    EXPECT_TRUE(m.contains(QStringLiteral("sep/1com.rpt"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("El grupo 2013-04 sí quedó grabado"))) << m.toStdString();
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
}

TEST_P(VentanaGruposSEPTest, AClashIsSaidAndTheWindowStaysOpen) {
    const QStringList c = pagadores(3);
    grupo(1, QStringLiteral("2013-02"), {QStringLiteral("OTRO00001")}, QStringLiteral("13345678A0040"));
    // The group holding c[0] with 0041; adding c[1] needs 0041 and 0042.
    grupo(1, QStringLiteral("2013-03"), {c[0]}, QStringLiteral("13345678A0041"));
    grupo(3, QStringLiteral("2013-01"), {QStringLiteral("OTRO00002")}, QStringLiteral("13345678A0042"));
    frmrptcreasep w;
    elegirGrupo(w, QStringLiteral("2013-03"));
    // 0042 already belongs to beauty's 2013-01, so the clash message names that group.
    clic(w, fila(w, c[1]));  // two students now: 0042 is beauty's
    w.SSCommand3_Click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages.last().text.contains(QStringLiteral("2013-01"))) << ui.script.messages.last().text.toStdString();
    // The stored group keeps its single original line and the window stays open.
    EXPECT_EQ(lineas(1, QStringLiteral("2013-03")).front(), c[0] + QStringLiteral("/13345678A0041"));
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
}

TEST_P(VentanaGruposSEPTest, TheReprintListsTheCampusGroupsAndShowsTheChosenOne) {
    grupo(1, QStringLiteral("2013-09"), {QStringLiteral("OTRO00001")}, QStringLiteral("13345678A0001"));
    grupo(1, QStringLiteral("2013-10"), {QStringLiteral("OTRO00002")}, QStringLiteral("13345678A0002"));
    // A group of campus 2, which the reprint list must leave out.
    grupo(1, QStringLiteral("2013-11"), {QStringLiteral("OTRO00003")}, QStringLiteral("13345678A0003"), 2);
    grupo(3, QStringLiteral("2012-14"), {QStringLiteral("OTRO00004")}, QStringLiteral("12345678A0350"));
    frmrptgrupsep w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reportes de la SEP"));
    EXPECT_TRUE(w.Option1->isChecked());
    ASSERT_EQ(w.cbgrupo->count(), 2);  // the other campus's group never enters
    // Two computing groups of campus 1; the current one is 2013-10.
    EXPECT_EQ(w.cbgrupo->currentText(), QStringLiteral("2013-10"));
    EXPECT_TRUE(w.Command1->isEnabled());
    w.Option2->setChecked(true);
    // English has no group here, so the list empties and printing is disabled.
    w.Option2_Click();
    EXPECT_EQ(w.cbgrupo->count(), 0);
    EXPECT_FALSE(w.Command1->isEnabled());
    w.Option3->setChecked(true);
    // Beauty's 2012-14 is listed and printing is enabled again.
    w.Option3_Click();
    EXPECT_TRUE(w.Command1->isEnabled());
    const auto visor = test::VerReporte(ui.script);
    w.Command1_Click();
    ASSERT_TRUE(visor->abierto);
    EXPECT_EQ(visor->titulo, QStringLiteral("REPORTE RIAP E IEAP"));
    EXPECT_EQ(visor->parametros.value(QStringLiteral("grupo")), QVariant(QStringLiteral("2012-14")));
    EXPECT_TRUE(visor->contiene(QStringLiteral("12345678A0350")));
    EXPECT_TRUE(visor->contiene(QStringLiteral("SERVICIOS DE BELLEZA")));
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    // The four stored groups' lines are still all there: the reprint only shows.
    EXPECT_EQ(filasTabla(), 100);  // it writes nothing
}

TEST_P(VentanaGruposSEPTest, NoControlNumberLeftToContinueFromIsRefusedAndOffersTheManualEntry) {
    // One English payer ("ing").
    const QStringList c = pagadores(1, QStringLiteral("ing"));
    // Beauty's group gives the campus a control number, so English opens the list rather than
    // manual entry.
    grupo(3, QStringLiteral("2013-01"), {QStringLiteral("OTRO00001")}, QStringLiteral("13345678A0075"));
    frmrptcreasep w;
    w.Option2->setChecked(true);
    w.Option2_Click();
    ASSERT_FALSE(w.modoManual());
    clic(w, 0);
    // Meanwhile the campus's only group went away: nothing to continue from.
    conn().exec(QStringLiteral("DELETE FROM tmpgensep"));
    w.SSCommand3_Click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages.last().text.contains(QStringLiteral("NO HAY NUMERO DE CONTROL")))
        << ui.script.messages.last().text.toStdString();
    EXPECT_EQ(filasTabla(), 0);
    // The refusal writes nothing and switches the window to manual entry.
    EXPECT_TRUE(w.modoManual());
    // Typed values from 0001; with today's 2013 start the group becomes 2013-01.
    w.txtcontrol->setText(QStringLiteral("13345678A0001"));
    w.txtgrupo->setText(QStringLiteral("1"));
    const auto visor = test::VerReporte(ui.script);
    w.SSCommand3_Click();
    // The group is stored under English, specialty 2, with the typed control number.
    EXPECT_EQ(lineas(2, QStringLiteral("2013-01")).front(), c[0] + QStringLiteral("/13345678A0001"));
    EXPECT_TRUE(visor->abierto);
}
