// The ID card window of the administrative console's two menu items.
#include "alumnos_fixture.h"
#include "platform/report/form2.h"
#include "session/settings.h"
#include "students/frmDatosAlumno.h"
#include "support/eleccion_alumno.h"
#include "support/personal_datos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::students;

// Seeds three students for every test: 250301A01 and 250301A02 on the current campus, the latter
// with career 30, and 250302A01 with a trailing 2 that the campus messages below report as campus
// 2.
class CredencialesTest : public test::AlumnosDb {
protected:
    void SetUp() override {
        AlumnosDb::SetUp();
        // When the base fixture skipped or failed, nothing is seeded and the reports folder is
        // left as it was.
        if (IsSkipped() || HasFatalFailure()) return;
        // Kept so TearDown can restore it; the card layouts are read from the source tree's
        // "reportes" folder meanwhile.
        carpeta_ = ajustes().carpetaReportes;
        ajustes().carpetaReportes = test::rutaFuente(QStringLiteral("reportes"));
        alta(QStringLiteral("250301A01"), QStringLiteral("ANA"), QStringLiteral("LOPEZ"), QStringLiteral("RUIZ"));
        // The maternal name is a null QVariant, so the window later shows "BETO CRUZ " with a
        // trailing blank.
        alta(QStringLiteral("250301A02"), QStringLiteral("BETO"), QStringLiteral("CRUZ"), QVariant());
        // Career 30 makes this student the case where the card's title follows the menu item
        // rather than the career.
        conn().exec(QStringLiteral("UPDATE academia SET bdcarr = 30 WHERE bdcred = '250301A02'"));
        alta(QStringLiteral("250302A01"), QStringLiteral("LUIS"), QStringLiteral("DIAZ"), QStringLiteral("LARA"), 2);
    }
    void TearDown() override {
        ajustes().carpetaReportes = carpeta_;
        AlumnosDb::TearDown();
    }
    void enter(frmDatosAlumno& w) {
        // 13 is the Enter key code; the handler takes it by reference.
        int k = 13;
        w.txtcred_KeyPress(k);
    }
    // The card launched by "Cre&dencial": the viewer's caption and first text.
    QStringList credencial(frmDatosAlumno& w) {
        // Shared so the queued handler can still write to it for as long as the script keeps that
        // handler.
        auto visto = std::make_shared<QStringList>();
        // Handlers run in queue order: the first modal dialog is rejected, and the second, when it
        // is the Form2 viewer, yields its caption and every page's texts.
        ui.script.queueModal([](QDialog* d) {
            d->reject();
            return 0;
        });
        ui.script.queueModal([visto](QDialog* d) {
            if (auto* f = qobject_cast<report::Form2*>(d)) {
                *visto << f->windowTitle();
                for (const auto& p : f->document().pages) *visto << p.texts();
            }
            return 0;
        });
        w.cmdCreden_Click();
        // The window must be usable again after the card, whatever the dialogs did.
        EXPECT_TRUE(w.isEnabled());
        return *visto;
    }
    QString carpeta_;
};
KELBA_DB_TEST_SUITE(CredencialesTest);

TEST_P(CredencialesTest, EnterShowsTheNameOfAStudentOfTheCampus) {
    frmDatosAlumno w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Datos del Alumno"));
    EXPECT_EQ(w.cmdCreden->text(), QStringLiteral("Cre&dencial"));
    enter(w);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Escriba Número de credencial...")});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Falta Credencial..."));

    ui.script.clear();
    // Typed in lower case: the label's tooltip shows the credential upper-cased by the lookup.
    w.txtcred->setText(QStringLiteral("250301a02"));
    enter(w);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.lblNombreAlum->text(), QStringLiteral("BETO CRUZ "));
    EXPECT_EQ(w.lblNombreAlum->toolTip(), QStringLiteral("250301A02"));

    // Another campus: its message, and nothing of the student shown before stays.
    w.txtcred->setText(QStringLiteral("250302A01"));
    // The student belongs to campus 2 while the session is on campus 1, so the window refuses him
    // and clears what the previous lookup showed.
    enter(w);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("El alumno no pertenece al plantel actual: 1\nPor favor cambia al "
                                                         "plantel: 2 para procesar la información..."));
    EXPECT_TRUE(w.lblNombreAlum->text().isEmpty());
    EXPECT_TRUE(w.lblNombreAlum->toolTip().isEmpty());
    EXPECT_TRUE(w.txtcred->text().isEmpty());

    // Not on file: said, and box and name emptied.
    ui.script.clear();
    w.txtcred->setText(QStringLiteral("250301A77"));
    // A well-formed credential that no row holds.
    enter(w);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Alumno no encontrado...")});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Dato no encontrado"));
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_TRUE(w.lblNombreAlum->text().isEmpty());
}

TEST_P(CredencialesTest, TheMenuItemChoosesTheCardAndOnlyAStudentOnFileGetsOne) {
    // With "250301A02" of career 30 printing the regular title, the menu item's flag, not the
    // career, picks the card.
    const struct {
        bool belleza;
        const char* cred;
        const char* titulo;
    } casos[] = {{false, "250301A02", "CREDENCIAL DEL ALUMNO"},  // a beauty student from the computing item
                 {true, "250301A01", "CREDENCIAL DEL ALUMNO DE BELLEZA"}};
    for (const auto& c : casos) {
        frmDatosAlumno w;
        w.Parametros(c.belleza);
        // The credential is typed without Enter, so the click itself must look the student up.
        w.txtcred->setText(QString::fromLatin1(c.cred));
        ui.script.clear();
        const QStringList visto = credencial(w);
        EXPECT_TRUE(ui.script.messages.isEmpty()) << c.cred;
        ASSERT_GE(visto.size(), 2) << c.cred;
        EXPECT_EQ(visto[0], QStringLiteral("EMISION DE CREDENCIAL DE ALUMNOS"));
        EXPECT_EQ(visto[1], QString::fromLatin1(c.titulo)) << c.cred;
        EXPECT_TRUE(visto.contains(QString::fromLatin1(c.cred))) << c.cred;
    }

    // Empty box, then a credential nobody has: nothing is printed.
    frmDatosAlumno w;
    ui.script.clear();
    w.cmdCreden_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Escriba el número de credencial...")});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Falta número de credencial"));
    ui.script.clear();
    w.txtcred->setText(QStringLiteral("250301A77"));
    w.cmdCreden_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Alumno no encontrado...")});
    // No dialog opened at all, so neither the date range nor the viewer was reached.
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    EXPECT_TRUE(w.isEnabled());

    // A student of another campus, shown or only typed: the campus rule's message and no card.
    for (const bool conEnter : {true, false}) {
        frmDatosAlumno otro;
        otro.txtcred->setText(QStringLiteral("250301A01"));
        enter(otro);
        otro.txtcred->setText(QStringLiteral("250302a01"));
        if (conEnter) enter(otro);
        // Set again because the Enter of the true case empties the box.
        otro.txtcred->setText(QStringLiteral("250302a01"));
        ui.script.clear();
        otro.cmdCreden_Click();
        ASSERT_EQ(ui.script.messages.size(), 1) << conEnter;
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado...")) << conEnter;
        EXPECT_TRUE(ui.script.modalShown.isEmpty()) << conEnter;
        EXPECT_TRUE(otro.lblNombreAlum->text().isEmpty()) << conEnter;
        EXPECT_TRUE(otro.txtcred->text().isEmpty()) << conEnter;
        EXPECT_TRUE(otro.isEnabled()) << conEnter;
    }
}

TEST_P(CredencialesTest, SearchButtonWritesTheChosenCredential) {
    frmDatosAlumno w;
    // Picks 250301A01 in the search dialog, which the window opens under the name "frmbuskeda".
    ui.script.queueModal([](QDialog* d) { return test::elegirAlumno(d, QStringLiteral("250301A01")); });
    w.cmdBuscar_Click();
    EXPECT_EQ(ui.script.modalShown, QList<QString>{QStringLiteral("frmbuskeda")});
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("250301A01"));
}
