// The annual presentados export and the shared export step: the procedure of
// the role before the dialog, the six views, the proposed file name, and no
// workbook for a cancelled dialog or a start without rows.
#include "grupos_fixture.h"

#include "groups/frmrptpresenAsesores.h"
#include "groups/presentados_anuales.h"
#include "server/procedimientos.h"
#include "widgets/excel.h"
#include "widgets/exportar_xl.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

using namespace kelba;
using namespace kelba::groups;

namespace {

// The save dialog of the test: it records the name proposed to it and
// answers with the next queued file (none: cancelled).
class DialogoGuardar : public ui::ScriptedService {
public:
    // The `dir` argument of each call, which is the full path the export step proposes.
    QStringList propuestos;
    // One ordered log shared with the procedures that `procedimientosQueAnotan` registers, so a
    // test can check that a role's procedure ran before the dialog opened.
    QStringList eventos;
    // Records the call, then lets `ScriptedService` return the next queued file name.
    QString saveFileName(const QString& titulo, const QString& dir, const QString& filtro) override {
        propuestos << dir;
        eventos << QStringLiteral("dialogo");
        return ScriptedService::saveFileName(titulo, dir, filtro);
    }
};

}  // namespace

// For 5 March 2025 the name is "Export_", then the words, then the Spanish month "marzo" and the
// day 5, then "_0_0.xlsx", inside the documents folder; 31 December gives "diciembre31".
TEST(ExportXL, TheProposedNameHasTheWordsAndTheWorkingDatesSpanishMonth) {
    const QString n = NombrePropuestoExportXL(QStringLiteral("xcarrerayplantel"), QDate(2025, 3, 5));
    EXPECT_EQ(QFileInfo(n).fileName(), QStringLiteral("Export_xcarrerayplantelmarzo5_0_0.xlsx"));
    // Taking the parent of a made-up child of the documents folder normalises that folder the same
    // way `QFileInfo` normalises the proposed path.
    EXPECT_EQ(QFileInfo(n).absolutePath(), QFileInfo(CarpetaDocumentos() + QStringLiteral("/x")).absolutePath());
    EXPECT_EQ(QFileInfo(NombrePropuestoExportXL(QStringLiteral("3carrerasCoordinador"), QDate(2025, 12, 31))).fileName(),
              QStringLiteral("Export_3carrerasCoordinadordiciembre31_0_0.xlsx"));
}

class ExportacionAnualTest : public test::GruposBase {
protected:
    void SetUp() override {
        GruposBase::SetUp();
        // A skipped or failed base setup leaves no database, so nothing else is installed or
        // inserted.
        if (IsSkipped() || HasFatalFailure()) return;
        // `install` returns the service it replaces; `TearDown` puts that one back.
        anterior_ = ui::install(&dialogo);
        // Registers the annual procedures by role; a later registration under the same name
        // replaces one, as `procedimientosQueAnotan` and the failing procedure below rely on.
        RegistrarProcedimientosAnuales();
        // Programme 1 is computing (type 0) and programme 30 is beauty (type 1); `estudiante`
        // gives every student both, as `bdcarr` and `bdCarrBeza`.
        bd().execScript(QStringLiteral(
            "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (1, 'COMPUTACION', 0);"
            "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (30, 'ESTILISMO', 1)"));
        // "MAR 25" at both campuses and "DIC 24" at campus 1 give the window the years 2025 and
        // 2024.
        inicio(QStringLiteral("MAR 25"), QDate(2025, 3, 1), QDate(2025, 3, 15), 1);
        inicio(QStringLiteral("MAR 25"), QDate(2025, 3, 1), QDate(2025, 3, 15), 2);
        inicio(QStringLiteral("DIC 24"), QDate(2024, 12, 1), QDate(2024, 12, 15), 1);
        estudiante(QStringLiteral("250101A01"), 1, QStringLiteral("ASESOR UNO"), QStringLiteral("COORD A"));
        estudiante(QStringLiteral("250101A02"), 1, QStringLiteral("ASESOR DOS"), QStringLiteral("COORD A"));
        estudiante(QStringLiteral("250102A03"), 2, QStringLiteral("ASESOR UNO"), QStringLiteral("COORD B"));
        // The three 2025 presentados are A01 (computing, Guadalajara), A02 (beauty, Guadalajara)
        // and A03 (computing, Zapopan); the "DIC 24" row, dated 2 December 2024, counts only for
        // 2024.
        presentado(QStringLiteral("presentados"), QStringLiteral("250101A01"), QStringLiteral("MAR 25"), 1);
        presentado(QStringLiteral("presentadosBeza"), QStringLiteral("250101A02"), QStringLiteral("MAR 25"), 1);
        presentado(QStringLiteral("presentados"), QStringLiteral("250102A03"), QStringLiteral("MAR 25"), 2);
        presentado(QStringLiteral("presentados"), QStringLiteral("250101A02"), QStringLiteral("DIC 24"), 1, QDate(2024, 12, 2));
    }
    void TearDown() override {
        ui::install(anterior_);
        // Registers the procedures again, so a replacement made by one test does not outlive it.
        RegistrarProcedimientosAnuales();
        GruposBase::TearDown();
    }
    // A student at `plantel` with his adviser and coordinator; each one has computing programme 1
    // and beauty programme 30.
    void estudiante(const QString& cred, int plantel, const QString& asesor, const QString& coordinador) {
        alumno(cred, plantel);
        bd().exec(QStringLiteral("UPDATE academia SET bdases = ?, coordinador = ?, bdcarr = 1, bdCarrBeza = 30 WHERE bdcred = ?"),
                    {asesor, coordinador, cred});
    }
    // Each role's procedure, recording its call in the dialog's event list.
    void procedimientosQueAnotan() {
        // Both roles' procedures are replaced by ones that do nothing but log their name.
        for (RolAnual r : {RolAnual::Asesor, RolAnual::Coordinador})
            server::registrarProcedimiento(ProcedimientoAnual(r), [this, r](db::Connection&, server::Parametros&) {
                dialogo.eventos << ProcedimientoAnual(r);
            });
    }
    DialogoGuardar dialogo;
    ui::Service* anterior_ = nullptr;
};
KELBA_DB_TEST_SUITE(ExportacionAnualTest);

TEST_P(ExportacionAnualTest, TheWindowListsTheYearsAndProposesItsWords) {
    frmrptpresenAsesores w;
    QStringList anios;
    for (int i = 0; i < w.cboinicio->count(); ++i) anios << w.cboinicio->itemText(i);
    // The years come newest first, and the newest one is selected.
    EXPECT_EQ(anios, (QStringList{QStringLiteral("2025"), QStringLiteral("2024")}));
    EXPECT_EQ(w.cboinicio->currentText(), QStringLiteral("2025"));
    EXPECT_TRUE(w.Option1->isChecked());
    EXPECT_TRUE(w.Option5->isChecked());
    procedimientosQueAnotan();
    // Cancelled: the procedure ran before the dialog, nothing is written, nothing said.
    w.Command2->click();
    // Option5 is the adviser role, whose procedure is "SP_RPANUAL"; its name comes before
    // "dialogo" in the log.
    EXPECT_EQ(dialogo.eventos, (QStringList{QStringLiteral("SP_RPANUAL"), QStringLiteral("dialogo")}));
    ASSERT_EQ(dialogo.propuestos.size(), 1);
    // The name carries the working date 05/03/2025 as "marzo5", and Option1 gives the words
    // "xcarrerayplantel".
    EXPECT_EQ(QFileInfo(dialogo.propuestos[0]).fileName(), QStringLiteral("Export_xcarrerayplantelmarzo5_0_0.xlsx"));
    EXPECT_TRUE(dialogo.messages.isEmpty());
    EXPECT_FALSE(cnConexion.isOpen());  // the step closes what it opened

    // Option6 selects the coordinator and Option2 the three-programme grouping, so the words
    // become "3carrerasCoordinador".
    w.Option6->click();
    w.Option2->click();
    dialogo.eventos.clear();
    w.Command2->click();
    EXPECT_EQ(dialogo.eventos, (QStringList{QStringLiteral("SP_RPANUALCoordinador"), QStringLiteral("dialogo")}));
    EXPECT_EQ(QFileInfo(dialogo.propuestos.last()).fileName(), QStringLiteral("Export_3carrerasCoordinadormarzo5_0_0.xlsx"));
}

TEST_P(ExportacionAnualTest, EachCombinationReadsItsOwnView) {
    frmrptpresenAsesores w;
    // Each case is a grouping button, a role button, the view's expected header row and its
    // expected 2025 rows, e.g. ASESOR UNO with 2 computing presentados (A01 and A03) under three
    // programmes.
    const struct {
        QRadioButton* grupo;
        QRadioButton* rol;
        QStringList encabezados;
        QList<QVariantList> filas;
    } casos[] = {
        {w.Option1, w.Option5,
         {QStringLiteral("Inicio"), QStringLiteral("Plantel"), QStringLiteral("Carrera"), QStringLiteral("Asesor"), QStringLiteral("Presentados")},
         {{QStringLiteral("2025"), QStringLiteral("PLANTEL GUADALAJARA"), QStringLiteral("COMPUTACION"), QStringLiteral("ASESOR UNO"), 1.0},
          {QStringLiteral("2025"), QStringLiteral("PLANTEL GUADALAJARA"), QStringLiteral("ESTILISMO"), QStringLiteral("ASESOR DOS"), 1.0},
          {QStringLiteral("2025"), QStringLiteral("PLANTEL ZAPOPAN"), QStringLiteral("COMPUTACION"), QStringLiteral("ASESOR UNO"), 1.0}}},
        {w.Option2, w.Option5,
         {QStringLiteral("Inicio"), QStringLiteral("Asesor"), QStringLiteral("ComputacionIngles"), QStringLiteral("Belleza"),
          QStringLiteral("CuartaCarrera"), QStringLiteral("Total")},
         {{QStringLiteral("2025"), QStringLiteral("ASESOR DOS"), 0.0, 1.0, 0.0, 1.0},
          {QStringLiteral("2025"), QStringLiteral("ASESOR UNO"), 2.0, 0.0, 0.0, 2.0}}},
        {w.Option3, w.Option6,
         {QStringLiteral("Inicio"), QStringLiteral("Plantel"), QStringLiteral("Coordinador"), QStringLiteral("ComputacionIngles"),
          QStringLiteral("Belleza"), QStringLiteral("CuartaCarrera"), QStringLiteral("Total")},
         {{QStringLiteral("2025"), QStringLiteral("PLANTEL GUADALAJARA"), QStringLiteral("COORD A"), 1.0, 1.0, 0.0, 2.0},
          {QStringLiteral("2025"), QStringLiteral("PLANTEL ZAPOPAN"), QStringLiteral("COORD B"), 1.0, 0.0, 0.0, 1.0}}},
    };
    int n = 0;
    for (const auto& c : casos) {
        c.grupo->click();
        c.rol->click();
        // Each case gets its own file (anual1, anual2, anual3), so a workbook left by an earlier
        // case cannot satisfy the existence check.
        const QString archivo = tmp.filePath(QStringLiteral("anual%1.xlsx").arg(++n));
        dialogo.queueFileName(archivo);
        w.Command2->click();
        // On failure, prints the view the window's current grouping and role select.
        ASSERT_TRUE(QFile::exists(archivo)) << VistaAnual(w.agrupacion(), w.rol()).toStdString();
        EXPECT_EQ(dialogo.messages.last().text, QStringLiteral("The data has been exported !!"));
        // Cells are addressed from 1: row 1 holds the headers and the data starts at row 2.
        auto libro = ObtenerExcel(archivo);
        QStringList encabezados;
        for (int col = 1; col <= c.encabezados.size(); ++col) encabezados << libro->cell(1, col).toString();
        EXPECT_EQ(encabezados, c.encabezados);
        // The rows in the view's order do not matter: compare them sorted by their text.
        QStringList leidas, esperadas;
        for (int f = 0; f < c.filas.size(); ++f) {
            QStringList l, e;
            for (int col = 1; col <= c.encabezados.size(); ++col) {
                l << libro->cell(f + 2, col).toString();
                // Expected values pass through `QVariant::toString` just as the cells read back
                // do, so 1.0 is compared as the same text either way.
                e << c.filas[f].value(col - 1).toString();
            }
            leidas << l.join(QLatin1Char('|'));
            esperadas << e.join(QLatin1Char('|'));
        }
        leidas.sort();
        esperadas.sort();
        EXPECT_EQ(leidas, esperadas);
        // The row after the last expected one is empty, so the view adds no row, e.g. none for the
        // 2024 presentado.
        EXPECT_FALSE(libro->cell(c.filas.size() + 2, 1).isValid());
    }
    // Six views, one per combination, and no other name.
    QStringList vistas;
    // Three groupings times two roles, in the order of the expected list.
    for (auto g : {AgrupacionAnual::XCarreraYPlantel, AgrupacionAnual::TresCarreras, AgrupacionAnual::TresCarrerasYPlantel})
        for (auto r : {RolAnual::Asesor, RolAnual::Coordinador}) vistas << VistaAnual(g, r);
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("v_Presentadosxcarrerayplantel"), QStringLiteral("v_PresentadosxcarrerayplantelCoordinador"),
                                   QStringLiteral("v_Presentados3carreras"), QStringLiteral("v_Presentados3carrerasCoordinador"),
                                   QStringLiteral("v_Presentados3carrerasyplantel"),
                                   QStringLiteral("v_Presentados3carrerasyplantelCoordinador")}));
    for (const QString& v : vistas) EXPECT_TRUE(bd().tableExists(v)) << v.toStdString();
}

TEST_P(ExportacionAnualTest, AStartWithoutRowsWritesNoWorkbook) {
    frmrptpresenAsesores w;
    // "2023" has no starts and an empty text names none; neither may write a file or show a
    // message.
    for (const QString& inicio : {QStringLiteral("2023"), QString()}) {
        w.cboinicio->setEditText(inicio);
        const QString archivo = tmp.filePath(QStringLiteral("vacio.xlsx"));
        dialogo.queueFileName(archivo);
        w.Command2->click();
        EXPECT_FALSE(QFile::exists(archivo));
        EXPECT_TRUE(dialogo.messages.isEmpty());
    }
    // A failing procedure stops the step with its message, before the dialog.
    server::registrarProcedimiento(QStringLiteral("SP_RPANUAL"), [](db::Connection&, server::Parametros&) {
        throw db::DbError({-1, QStringLiteral("falló el procedimiento"), {}, {}, 0});
    });
    // Cleared so that the check below sees only this click.
    dialogo.propuestos.clear();
    w.Command2->click();
    ASSERT_EQ(dialogo.messages.size(), 1);
    EXPECT_EQ(dialogo.messages[0].text, QStringLiteral("falló el procedimiento"));
    // The message title names the shared export step rather than the window.
    EXPECT_EQ(dialogo.messages[0].title, QStringLiteral("Sub: ExportXL"));
    EXPECT_EQ(dialogo.messages[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(dialogo.propuestos.isEmpty());
}
