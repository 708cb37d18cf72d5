// The attendance lists (the week heading, active teachers only, the group's
// students without drops) and the export of the groups without grades (the
// proposed name, the empty view's message, every campus).
#include "calificaciones_fixture.h"
#include "grades/frmlistas.h"
#include "grades/frmrptxlslistanegra.h"
#include "session/settings.h"
#include "support/escuela.h"
#include "support/visor.h"
#include "widgets/excel.h"
#include "widgets/exportar_xl.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kelba;
using namespace kelba::grades;

class ListasExportacionTest : public test::CalificacionesBase {
protected:
    // The whole settings object is copied before the report folder is changed, so TearDown can put
    // back every field as it stood; on a skip or fatal failure SetUp returns before either step.
    void SetUp() override {
        CalificacionesBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        guardados_ = ajustes();
        ajustes().carpetaReportes = qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/reportes");
    }
    void TearDown() override {
        // A skipped test returned from SetUp before taking the copy, so guardados_ then holds no
        // saved settings and is not written back.
        if (!IsSkipped()) ajustes() = guardados_;
        CalificacionesBase::TearDown();
    }
    Ajustes guardados_;
};

KELBA_DB_TEST_SUITE(ListasExportacionTest);

// FormulaSemanaLista(15) must give the quoted, space-padded text "' 15'"; the UPDATE then puts
// kAna in teacher 11, schedule 5 and module 7, the group the three combos pick by their texts, and
// with week 15 in the session the report shows "Semana:  15" and one row.
TEST_P(ListasExportacionTest, TheAttendanceListSendsTheGroupAndTheCurrentWeek) {
    EXPECT_EQ(FormulaSemanaLista(15), QStringLiteral("' 15'"));
    conn().exec(QStringLiteral("UPDATE academia SET bdpcom = 11, bdhcom = 5, bdmodu = 7 WHERE bdcred = ?"), {kAna});
    sesion().intSemanaActual = 15;
    frmlistas w;
    EXPECT_LT(w.profesores->findText(QStringLiteral("JUAN BAJA")), 0);  // active teachers only
    w.profesores->setCurrentIndex(w.profesores->findText(QStringLiteral("ROBERTO DIAZ")));
    w.horarios->setCurrentIndex(w.horarios->findText(QStringLiteral("LUN-VIE 08:00-10:00")));
    w.modulos->setCurrentIndex(w.modulos->findText(QStringLiteral("WINDOWS")));
    // A fresh VerReporte is set up before each click and read afterward through abierto; when no
    // report opened, the assertion prints the last scripted message so the failure shows why.
    auto v = test::VerReporte(ui.script);
    w.Command1_Click();
    ASSERT_TRUE(v->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
    EXPECT_EQ(v->titulo, QStringLiteral("LISTAS DE ASISTENCIA"));
    EXPECT_EQ(v->parametros.value(QStringLiteral("prof")).toString(), QStringLiteral("ROBERTO DIAZ"));
    EXPECT_TRUE(v->contiene(QStringLiteral("Semana:  15")));
    ASSERT_EQ(v->filas.size(), 1);
    // A drop leaves the list; an empty combo still shows the report.
    conn().exec(QStringLiteral("UPDATE academia SET bdscom = 4 WHERE bdcred = ?"), {kAna});
    v = test::VerReporte(ui.script);
    w.Command1_Click();
    ASSERT_TRUE(v->abierto);
    EXPECT_TRUE(v->filas.isEmpty());
    v = test::VerReporte(ui.script);
    w.Command2_Click();
    ASSERT_TRUE(v->abierto);
}

// For 9 December 2026 the proposed name ends in "Export_ListaSinCalif" followed by the month's
// Spanish name and the day, "diciembre9".
TEST_P(ListasExportacionTest, TheExportOfGroupsWithoutGradesProposesItsNameAndSaysWhenEmpty) {
    EXPECT_TRUE(NombrePropuestoExportXL(QStringLiteral("ListaSinCalif"), QDate(2026, 12, 9))
                    .endsWith(QStringLiteral("/Export_ListaSinCalifdiciembre9_0_0.xlsx")));
    frmrptxlslistanegra w;
    // With nothing yet in the history tables the export shows exactly one message,
    // kSinDatosListaNegra.
    w.Command2_Click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, kSinDatosListaNegra);

    // Rows spread over weeks 2024-09, 2024-10 and 2099-10 and campuses 1 and 2, with one graded
    // row (Calificacion 9) among the ungraded ones.
    conn().execScript(QStringLiteral(
        "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera) VALUES (2, 'COLORIMETRIA', 30);"
        "INSERT INTO PresupuestoBellezaHistoricoSemanas (semanaAnio, anio, semana, FechaInicial, FechaFinal) VALUES "
        "('2024-09', 2024, 9, '2024-02-26', '2024-03-03'), ('2024-10', 2024, 10, '2024-03-04', '2024-03-10'), "
        "('2099-10', 2099, 10, '2099-03-02', '2099-03-08');"
        "INSERT INTO PresupuestoBellezaHistorico (semanaAnio, Plantel, bdHBeza, bdModBeza, bdProfBeza, bdcred, Calificacion) VALUES "
        "('2024-09', 1, 5, 2, 12, '120601A01', NULL), ('2024-10', 1, 5, 2, 12, '120601A01', NULL), "
        "('2024-10', 1, 5, 2, 12, '120601A02', NULL), ('2024-10', 2, 6, 2, 14, '120601A03', NULL), "
        "('2024-10', 1, 6, 2, 11, '120601A01', 9), ('2099-10', 1, 5, 7, 13, '120601A02', NULL)"));
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("sincalif.xlsx"));
    // queueFileName answers the save dialog with a path inside a temporary directory; if no file
    // appears there, the assertion prints the last message shown.
    ui.script.queueFileName(archivo);
    w.Command2_Click();
    ASSERT_TRUE(QFile::exists(archivo)) << ui.script.messages.last().text.toStdString();
    // The view is read directly and ordered by campus, so row 0 is campus 1 and row 1 is campus 2;
    // the other columns are checked by position.
    const db::Recordset rs = conn().query(QStringLiteral("SELECT * FROM v_listanegracalificaciones ORDER BY \"Plantel\""));
    ASSERT_EQ(rs.recordCount(), 2);  // every campus; the graded group and the week to come are not listed
    EXPECT_EQ(rs.value(0, 0).toInt(), 1);
    EXPECT_EQ(rs.value(0, 5).toInt(), 10);
    EXPECT_EQ(rs.value(0, 7).toInt(), 2);
    EXPECT_EQ(rs.value(1, 0).toInt(), 2);
}
