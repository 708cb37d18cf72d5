// The beauty academic record: the lists and their "NO ASIGNADO" defaults,
// the student loaded with his track and status, the checks, the save (the
// active status only where none shows, the vacation code, a student without
// a record at the campus), the student unloaded by a refusal or an edited
// credential, and the roles.
#include "belleza_fixture.h"
#include "grades/alumnos_belleza.h"
#include "grades/frmbezaacademico.h"
#include "session/general.h"
#include "session/roles.h"
#include "session/settings.h"
#include "support/personal_datos.h"
#include "support/visor.h"
#include "support/rol.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

using namespace kelba;
using namespace kelba::grades;

// Helpers for the beauty academic window. credencial types a credential and sends Enter (key code
// 13) to the box's key handler. ficha reads the saved record. elegir picks a list entry by its
// text, and a missing text leaves no entry selected.
class FrmBezaAcademicoTest : public test::BellezaBase {
protected:
    void credencial(frmBezaAcademico& w, const QString& cred) {
        w.txtcred->setText(cred);
        int enter = 13;
        w.txtcred_KeyPress(enter);
    }
    db::Recordset ficha(const QString& cred) {
        return conn().query(QStringLiteral("SELECT bdCarrBeza, bdModBeza, bdHBeza, bdProfBeza, bdhvac, bdStatBeza "
                                           "FROM academia WHERE bdcred = ?"),
                            {cred});
    }
    static void elegir(QComboBox* c, const QString& texto) { c->setCurrentIndex(c->findText(texto)); }
};
KELBA_DB_TEST_SUITE(FrmBezaAcademicoTest);

// A window with no student loaded disables the record frame, has no career chosen, and defaults
// module, schedule and teacher to their "NO ASIGNADO" entries.
TEST_P(FrmBezaAcademicoTest, TheListsAndTheStudentLoaded) {
    // A second "NO ASIGNADO" schedule: the last one is the default.
    conn().exec(QStringLiteral("INSERT INTO horarios (bdno, bdhora) VALUES (9, 'NO ASIGNADO ')"));
    frmBezaAcademico w;
    EXPECT_FALSE(w.fraAcademia->isEnabled());
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("Alta"));
    EXPECT_EQ(w.cbbCarrera->count(), 2);
    EXPECT_EQ(w.cbbCarrera->currentIndex(), -1);
    EXPECT_EQ(w.cbbModulo->currentText(), QStringLiteral("NO ASIGNADO"));
    // The schedule inserted with id 9 and a trailing space counts as "NO ASIGNADO" too, and the
    // later one wins.
    EXPECT_EQ(w.cbbHorario->currentData().toInt(), 9);
    EXPECT_EQ(w.cbbProfesor->currentData().toInt(), 1);

    // An empty credential asks for one. An unknown one says so and clears the box.
    credencial(w, QString());
    EXPECT_EQ(ui.script.texts(), QStringList{kEscribaCredencial});
    ui.script.clear();
    credencial(w, QStringLiteral("999999Z99"));
    EXPECT_EQ(ui.script.texts(), QStringList{kAlumnoNoEncontrado});
    EXPECT_TRUE(w.txtcred->text().isEmpty());

    ui.script.clear();
    // Loading fills the name, keeps the credential in the tooltip, selects the saved track and
    // enables the frame.
    credencial(w, kBella);
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_EQ(w.lblNombreAlum->text(), QStringLiteral("ROSA LUNA MAR"));
    EXPECT_EQ(w.lblNombreAlum->toolTip(), kBella);
    EXPECT_EQ(w.cbbCarrera->currentData().toInt(), kEstilismo);
    EXPECT_EQ(w.cbbModulo->currentData().toInt(), kCorte);
    EXPECT_EQ(w.cbbHorario->currentData().toInt(), kHorarioBelleza);
    EXPECT_EQ(w.cbbProfesor->currentData().toInt(), kEstilista);
    EXPECT_EQ(w.txtStatus->text(), QStringLiteral("ALTA"));
    EXPECT_TRUE(w.fraAcademia->isEnabled());

    // A student with NULL name parts and a teacher who left: empty parts,
    // his teacher shown all the same.
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('140101N01', 'NIEVES', "
                               "NULL, 'SOLA')"));
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdCarrBeza, bdProfBeza, bdStatBeza) VALUES "
                               "('140101N01', 1, 40, 31, 9)"));
    // NULL name parts are dropped from the joined name. Career 40 is not listed, so none is
    // selected. Status 9 shows as empty text.
    credencial(w, QStringLiteral("140101N01"));
    EXPECT_EQ(w.lblNombreAlum->text(), QStringLiteral("NIEVES SOLA"));
    EXPECT_EQ(w.cbbCarrera->currentIndex(), -1);
    EXPECT_EQ(w.cbbProfesor->currentData().toInt(), kEstilistaBaja);
    EXPECT_TRUE(w.txtStatus->text().isEmpty());
    ui.script.clear();
    // A save with no career selected stops at that check.
    w.cmdGuardar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Seleccione carrera...")});
}

// Saves the same picks for a student with a NULL status and one with status 4. A save costs at
// most 2 round trips on PostgreSQL.
TEST_P(FrmBezaAcademicoTest, TheSaveWritesTheTrackAndTheActiveStatusOnlyWhereNoneShows) {
    const QString sinEstatus = QStringLiteral("140101B01");
    bella(sinEstatus, QVariant(), QStringLiteral("SOL"));
    conn().exec(QStringLiteral("UPDATE academia SET bdStatBeza = 4 WHERE bdcred = ?"), {kBella});
    frmBezaAcademico w;
    for (const QString& cred : {sinEstatus, kBella}) {
        SCOPED_TRACE(cred.toStdString());
        credencial(w, cred);
        elegir(w.cbbCarrera, QStringLiteral("MAQUILLAJE"));
        elegir(w.cbbModulo, QStringLiteral("COLORIMETRIA"));
        elegir(w.cbbHorario, QStringLiteral("MAR-JUE 16:00-18:00"));
        elegir(w.cbbProfesor, QStringLiteral("SOFIA BELTRAN"));
        ui.script.clear();
        const qint64 antes = conn().roundTrips();
        w.cmdGuardar_Click();
        if (isPg()) {
            EXPECT_LE(conn().roundTrips() - antes, 2);
        }
        EXPECT_EQ(ui.script.texts(), QStringList{kInformacionActualizada});
        const db::Recordset r = ficha(cred);
        EXPECT_EQ(r.value(0, 0).toInt(), kMaquillaje);
        EXPECT_EQ(r.value(0, 1).toInt(), kColor);
        EXPECT_EQ(r.value(0, 2).toInt(), kHorarioBelleza);
        EXPECT_EQ(r.value(0, 3).toInt(), kEstilista);
        // The vacation code is the one CodigoHorarioVacaciones builds from "ADO" and the chosen
        // schedule's text.
        EXPECT_EQ(r.value(0, 4).toString(), CodigoHorarioVacaciones(QStringLiteral("ADO"),
                                                                    QStringLiteral("MAR-JUE 16:00-18:00")));
    }
    // No status became active; a named one (a drop) is kept.
    EXPECT_EQ(ficha(sinEstatus).value(0, 5).toInt(), 2);
    EXPECT_EQ(ficha(kBella).value(0, 5).toInt(), 4);
}

// A saved teacher missing from the list is shown by name, or by number when no staff row exists.
// Saving keeps that id until the operator picks another.
TEST_P(FrmBezaAcademicoTest, ATeacherNoLongerListedIsShownAndKeptUnlessAnotherIsChosen) {
    struct Caso {
        const char* cred;
        int profesor;
        const char* mostrado;
    };
    const QList<Caso> casos{{"140101K01", kEstilistaBaja, "BERTA BAJA"},
                            {"140101K02", kEstilistaOtro, "OTRO PLANTEL"},
                            {"140101K03", 77, "77"}};  // no staff row left at all
    frmBezaAcademico w;
    const int listados = w.cbbProfesor->count();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cred);
        const QString cred = QString::fromLatin1(c.cred);
        bella(cred, 2, QStringLiteral("SOL"), QStringLiteral("X"), QStringLiteral("Y"), 1, kEstilismo, kCorte,
              kHorarioBelleza, c.profesor);
        credencial(w, cred);
        EXPECT_EQ(w.cbbProfesor->currentText(), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(w.cbbProfesor->currentData().toInt(), c.profesor);
        ui.script.clear();
        w.cmdGuardar_Click();
        EXPECT_EQ(ui.script.texts(), QStringList{kInformacionActualizada});
        EXPECT_EQ(ficha(cred).value(0, 3).toInt(), c.profesor);
        // Picked by the operator, another teacher is written.
        elegir(w.cbbProfesor, QStringLiteral("SOFIA BELTRAN"));
        w.cmdGuardar_Click();
        EXPECT_EQ(ficha(cred).value(0, 3).toInt(), kEstilista);
    }
    // The entry was the loaded student's only.
    credencial(w, kBella);
    EXPECT_EQ(w.cbbProfesor->count(), listados);
    EXPECT_EQ(w.cbbProfesor->findText(QStringLiteral("BERTA BAJA")), -1);
}

// Each case has the record changed by another workstation between load and save. The save must be
// refused with the record untouched, the student unloaded and the typed credential kept.
TEST_P(FrmBezaAcademicoTest, ASaveRefusesARecordAnotherWorkstationChangedSinceTheLoad) {
    struct Caso {
        const char* nombre;
        const char* cambio;
    };
    const QList<Caso> casos{{"modulo", "bdModBeza = 4"},
                            {"horario", "bdHBeza = 1"},
                            {"profesor", "bdProfBeza = 31"},
                            {"carrera vaciada", "bdCarrBeza = NULL"},
                            {"estatus", "bdStatBeza = 4"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Resets the record to known values so each case changes exactly one column, or empties
        // the career.
        conn().exec(QStringLiteral("UPDATE academia SET bdCarrBeza = 30, bdModBeza = 3, bdHBeza = 8, bdProfBeza = 30, "
                                   "bdStatBeza = 2, bdhvac = 'DOS' WHERE bdcred = ?"),
                    {kBella});
        frmBezaAcademico w;
        credencial(w, kBella);
        elegir(w.cbbModulo, QStringLiteral("COLORIMETRIA"));
        // Another workstation saves the student meanwhile.
        conn().exec(QStringLiteral("UPDATE academia SET %1 WHERE bdcred = ?").arg(QLatin1String(c.cambio)), {kBella});
        const db::Recordset antes = ficha(kBella);
        ui.script.clear();
        w.cmdGuardar_Click();
        EXPECT_EQ(ui.script.texts(), QStringList{kAcademicoCambiado});
        // Comparing every row shows the refused save wrote nothing.
        EXPECT_EQ(ficha(kBella).rows(), antes.rows());
        EXPECT_TRUE(w.credencialCargada().isEmpty());
        EXPECT_FALSE(w.fraAcademia->isEnabled());
        EXPECT_EQ(w.txtcred->text(), kBella);
    }
    // Loaded again, the student saves; and saves again from the same window.
    frmBezaAcademico w;
    credencial(w, kBella);
    elegir(w.cbbCarrera, QStringLiteral("ESTILISMO PROFESIONAL"));
    // Two saves in a row both succeed, so the window's own save does not trip the change check.
    for (const char* modulo : {"COLORIMETRIA", "CORTE BASICO"}) {
        elegir(w.cbbModulo, QString::fromLatin1(modulo));
        ui.script.clear();
        w.cmdGuardar_Click();
        EXPECT_EQ(ui.script.texts(), QStringList{kInformacionActualizada}) << modulo;
    }
    EXPECT_EQ(ficha(kBella).value(0, 1).toInt(), kCorte);

    // A record made at the campus after a student without one was loaded.
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('140101S01', 'SIN', "
                               "'FICHA', 'AQUI')"));
    // Loaded without a record at the campus, then one is made elsewhere. The save is refused and
    // keeps that record's career.
    credencial(w, QStringLiteral("140101S01"));
    elegir(w.cbbCarrera, QStringLiteral("MAQUILLAJE"));
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdCarrBeza) VALUES ('140101S01', 1, 30)"));
    ui.script.clear();
    w.cmdGuardar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kAcademicoCambiado});
    EXPECT_EQ(ficha(QStringLiteral("140101S01")).value(0, 0).toInt(), kEstilismo);
}

// A student with no record at this campus can be edited, but the save reports that nothing was
// updated.
TEST_P(FrmBezaAcademicoTest, AStudentWithoutARecordHereIsToldNothingWasUpdated) {
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('140101S01', 'SIN', "
                               "'FICHA', 'AQUI')"));
    frmBezaAcademico w;
    credencial(w, QStringLiteral("140101S01"));
    EXPECT_TRUE(w.fraAcademia->isEnabled());
    elegir(w.cbbCarrera, QStringLiteral("MAQUILLAJE"));
    ui.script.clear();
    w.cmdGuardar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kNoSeActualizo});
}

// Loading a credential that is refused, or deleting a character from a loaded one, unloads the
// student and disables the frame. A save then asks for a credential.
TEST_P(FrmBezaAcademicoTest, ARefusalOrAnEditedCredentialUnloadsTheStudent) {
    bella(QStringLiteral("140201A01"), 2, QStringLiteral("OTRA"), QStringLiteral("X"), QStringLiteral("Y"), 2);
    frmBezaAcademico w;
    credencial(w, kBella);
    ASSERT_EQ(w.credencialCargada(), kBella);
    ui.script.clear();
    credencial(w, QStringLiteral("140201A01"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(w.credencialCargada().isEmpty());
    EXPECT_FALSE(w.fraAcademia->isEnabled());
    EXPECT_TRUE(w.lblNombreAlum->text().isEmpty());

    credencial(w, kBella);
    w.txtcred->setFocus();
    QTest::keyClick(w.txtcred, Qt::Key_Backspace);
    EXPECT_TRUE(w.credencialCargada().isEmpty());
    EXPECT_FALSE(w.fraAcademia->isEnabled());
    ui.script.clear();
    w.cmdGuardar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Escriba el número de credencial...")});
}

// The ID card prints for the loaded student even when other text was put in the box. The queued
// handler rejects the modal dialog that printing raises.
TEST_P(FrmBezaAcademicoTest, TheIdCardIsTheLoadedStudents) {
    const QString carpeta = ajustes().carpetaReportes;
    ajustes().carpetaReportes = test::rutaFuente(QStringLiteral("reportes"));
    frmBezaAcademico w;
    credencial(w, kBella);
    // Text put in the box without typing leaves the loaded student.
    w.txtcred->setText(kAna);
    ui.script.queueModal([](QDialog* d) {
        d->reject();
        return 0;
    });
    const auto vista = test::VerReporte(ui.script);
    w.ImprimirCredencial();
    // Restored before the checks so a failing check cannot leave the report folder changed.
    ajustes().carpetaReportes = carpeta;
    EXPECT_TRUE(vista->abierto);
    EXPECT_EQ(vista->titulo, QStringLiteral("EMISION DE CREDENCIAL DE ALUMNOS DE BELLEZA"));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("credencial")).toString(), kBella);
    EXPECT_TRUE(vista->contiene(QStringLiteral("ROSA"))) << vista->textos.join(QLatin1Char('|')).toStdString();
}

// PuedeEditarAcademicoBelleza decides by employee number and role. The window applies it on save,
// so a coordinator is refused and the record keeps its career.
TEST_P(FrmBezaAcademicoTest, TheRolesTheMenuGivesAreCheckedInTheSave) {
    const struct {
        int usuario;
        Rol puesto;
        bool puede;
    } casos[] = {{1, rol::kAdministrador, true}, {500, rol::kCajero, true},     {399, rol::kSupervisor, false},
                 {500, rol::kCoordinador, false}, {500, rol::kReportesProcesos, false},
                 {500, rol::kAsistenciaRP, false}, {500, rol::kOpcionesPersonalizadas, false}};
    for (const auto& c : casos)
        EXPECT_EQ(PuedeEditarAcademicoBelleza({.usuario = c.usuario, .puesto = c.puesto}), c.puede) << c.puesto;
    sesion().intPuesto = rol::kCoordinador;
    frmBezaAcademico w;
    credencial(w, kBella);
    elegir(w.cbbCarrera, QStringLiteral("MAQUILLAJE"));
    ui.script.clear();
    w.cmdGuardar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoAcademico});
    EXPECT_EQ(ficha(kBella).value(0, 0).toInt(), kEstilismo);
}
