// The presentados report windows: the start box, each option's report file,
// parameters and caption, and the totals written into the workstation's
// scratch table before the totals report reads it.
#include "grupos_fixture.h"

#include "groups/frmrptpresen.h"
#include "groups/reportes_presentados.h"
#include "platform/report/form2.h"
#include "support/ajustes_guardados.h"
#include "support/personal_datos.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace kelba;
using namespace kelba::groups;

class ReportesPresentadosTest : public test::GruposBase {
protected:
    // Campus 1 gets ENE 25 and MAR 25, and campus 2 gets MAR 25 and SOLO ZAP. The computing
    // register gets five MAR 25 rows on campuses 1, 1, 2, 3 and 0, and the beauty register gets
    // one on campus 2. The totals checked below count exactly these rows.
    void SetUp() override {
        GruposBase::SetUp();
        // Seeding needs the database, so nothing runs when the base skipped this backend or failed
        // fatally.
        if (IsSkipped() || HasFatalFailure()) return;
        ajustes().carpetaReportes = test::rutaFuente(QStringLiteral("reportes"));
        // The totals report reads its scratch table from this local file, which totales() queries
        // through cnLocal.
        ajustes().bdLocal = tmp.filePath(QStringLiteral("bdtmp.db"));
        inicio(QStringLiteral("ENE 25"), QDate(2025, 1, 6), QDate(2025, 1, 20), 1);
        inicio(QStringLiteral("MAR 25"), QDate(2025, 3, 1), QDate(2025, 3, 15), 1);
        inicio(QStringLiteral("MAR 25"), QDate(2025, 3, 1), QDate(2025, 3, 15), 2);
        inicio(QStringLiteral("SOLO ZAP"), QDate(2025, 4, 1), QDate(2025, 4, 15), 2);
        for (const char* c : {"250101A01", "250101A02", "250102A03"}) alumno(QString::fromLatin1(c), 1);
        presentado(QStringLiteral("presentados"), QStringLiteral("250101A01"), QStringLiteral("MAR 25"), 1);
        presentado(QStringLiteral("presentados"), QStringLiteral("250101A02"), QStringLiteral("MAR 25"), 1);
        presentado(QStringLiteral("presentados"), QStringLiteral("250102A03"), QStringLiteral("MAR 25"), 2);
        presentado(QStringLiteral("presentados"), QStringLiteral("250102A03"), QStringLiteral("MAR 25"), 3);
        presentado(QStringLiteral("presentados"), QStringLiteral("250102A03"), QStringLiteral("MAR 25"), 0);
        presentado(QStringLiteral("presentadosBeza"), QStringLiteral("250101A01"), QStringLiteral("MAR 25"), 2);
    }
    void TearDown() override {
        LiberarConexionLocal();
        GruposBase::TearDown();
    }
    // The viewer a click opens: its caption and what it was given.
    struct Visto {
        QString titulo;
        report::Result datos;
    };
    // The handler is queued before the click because the click opens the viewer modally. The
    // handler copies the caption, keeps the data only when the dialog is a report::Form2, and
    // closes it with 0. Any other dialog leaves datos default, so the callers' ASSERT_TRUE on def
    // catches it.
    Visto verReporte(QPushButton* boton) {
        Visto v;
        ui.script.queueModal([&](QDialog* d) {
            v.titulo = d->windowTitle();
            if (auto* f = qobject_cast<report::Form2*>(d)) v.datos = f->data();
            return 0;
        });
        boton->click();
        return v;
    }
    // Rows come back in insertion (rowid) order as campus name, count and start, e.g. PLANTEL
    // ZAPOPAN 1 MAR 25.
    QStringList totales() {
        QStringList out;
        db::Recordset r = cnLocal.query(QStringLiteral("SELECT bdplan, bdpres, bdnini FROM totalinicios ORDER BY rowid"));
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << QStringLiteral("%1 %2 %3").arg(r.text(QStringLiteral("bdplan"))).arg(r.toInt(QStringLiteral("bdpres"))).arg(r.text(QStringLiteral("bdnini")));
        return out;
    }
    test::AjustesGuardados guardados_;
};
KELBA_DB_TEST_SUITE(ReportesPresentadosTest);

TEST_P(ReportesPresentadosTest, EachOptionRunsItsReportWithTheThreeParameters) {
    frmrptpresen w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reporte de Presentados"));
    ASSERT_EQ(w.cboinicio->count(), 2);  // the campus's starts, the latest first
    EXPECT_EQ(w.cboinicio->currentText(), QStringLiteral("MAR 25"));
    EXPECT_TRUE(w.Option1->isChecked());
    // Options 1 and 2 find the two MAR 25 registrations of campus 1, and option 4 finds none among
    // the seeded rows. Option 3 is the totals report and is tested apart.
    const struct {
        QRadioButton* opcion;
        const char* titulo;
        int filas;
    } casos[] = {{w.Option1, "REPORTE DE PRESENTADOS POR FECHA", 2},
                 {w.Option2, "REPORTE DE PRESENTADOS POR HORARIO", 2},
                 {w.Option4, "REPORTE DE PRESENTADOS CON COLEGIATURA ESPECIAL POR FECHA", 0}};
    for (const auto& c : casos) {
        c.opcion->setChecked(true);
        const Visto v = verReporte(w.Command1);
        // The viewer's caption is the same for every option; only the report definition's title
        // tells the options apart.
        EXPECT_EQ(v.titulo, QStringLiteral("REPORTE DE INICIOS"));
        ASSERT_TRUE(v.datos.def) << c.titulo;
        EXPECT_EQ(v.datos.def->title, QString::fromUtf8(c.titulo));
        EXPECT_EQ(v.datos.rows.size(), c.filas) << c.titulo;
        EXPECT_EQ(v.datos.parameters.value(QStringLiteral("inicio")).toString(), QStringLiteral("MAR 25"));
        EXPECT_EQ(v.datos.parameters.value(QStringLiteral("responsable")).toString(), QStringLiteral("ADMINISTRADOR DEMO"));
        EXPECT_EQ(v.datos.parameters.value(QStringLiteral("plan")).toInt(), 1);
    }
    // No message box may appear across the three runs; on failure the texts shown are printed.
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ReportesPresentadosTest, TheBeautyAndFourthProgrammeUsesTakeTheirCodeAndTitle) {
    const struct {
        const char* codigo;
        const char* titulo;
        const char* archivoFecha;
    } casos[] = {{"Beza", "REPORTE PRESENTADOS DE BELLEZA", "REPORTE DE PRESENTADOS DE BELLEZA POR FECHA"},
                 {"Chef", "REPORTE PRESENTADOS DE Diseño", "REPORTE DE PRESENTADOS DE LA CUARTA CARRERA POR FECHA"}};
    for (const auto& c : casos) {
        frmRptBezaPresen w;
        // The code picks the register and the report files, and the second argument becomes the
        // caption of both the window and the viewer.
        w.Parametros(QString::fromLatin1(c.codigo), QString::fromUtf8(c.titulo));
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.titulo));
        // The special tuition option stays hidden in this window.
        EXPECT_FALSE(w.Option4->isVisibleTo(&w));
        const Visto v = verReporte(w.Command1);
        EXPECT_EQ(v.titulo, QString::fromUtf8(c.titulo));
        ASSERT_TRUE(v.datos.def);
        EXPECT_EQ(v.datos.def->title, QString::fromUtf8(c.archivoFecha));
    }
    // File names are built from programme and option: Belleza with Horario gives
    // rptBezaPresentadosxH.rpt, and CarreraVar takes the Chef prefix.
    EXPECT_EQ(ArchivoReportePresentados(Programa::Belleza, OpcionReporte::Horario), QStringLiteral("rptBezaPresentadosxH.rpt"));
    EXPECT_EQ(ArchivoReportePresentados(Programa::CarreraVar, OpcionReporte::Fecha), QStringLiteral("rptChefPresentadosxF.rpt"));
    // A code of no programme names no register.
    frmRptBezaPresen w;
    // The text starts with a valid code, yet as a whole it matches no programme, so the click
    // shows the refusal and no viewer is queued or opened.
    w.Parametros(QStringLiteral("Beza; DROP TABLE inicios"), QStringLiteral("X"));
    w.Command1->click();
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("El reporte de presentados no se preparó para ningún programa."));
}

TEST_P(ReportesPresentadosTest, TotalsCountEveryActiveCampusButTheOffices) {
    frmrptpresen w;
    // Option 3 fills the scratch table before the totals report reads it.
    w.Option3->setChecked(true);
    Visto v = verReporte(w.Command1);
    EXPECT_EQ(v.titulo, QStringLiteral("REPORTE DE INICIOS"));
    ASSERT_TRUE(v.datos.def);
    EXPECT_EQ(v.datos.def->title, QStringLiteral("REPORTE GENERAL DE PRESENTADOS POR PLANTEL"));
    // Campus 0 and the inactive campus 3 are never counted; beauty rows are not computing's.
    EXPECT_EQ(totales(), (QStringList{QStringLiteral("PLANTEL GUADALAJARA 2 MAR 25"), QStringLiteral("PLANTEL ZAPOPAN 1 MAR 25")}));
    // The report shows one row per counted campus, here the same two.
    EXPECT_EQ(v.datos.rows.size(), 2);

    // A second request leaves only its own rows; a typed name of no start counts 0.
    w.cboinicio->setEditText(QStringLiteral("NO EXISTE"));
    v = verReporte(w.Command1);
    // The earlier rows (2 and 1 for MAR 25) are gone; only this request's two rows remain, each
    // with the typed name.
    EXPECT_EQ(totales(), (QStringList{QStringLiteral("PLANTEL GUADALAJARA 0 NO EXISTE"), QStringLiteral("PLANTEL ZAPOPAN 0 NO EXISTE")}));

    // The beauty window counts its own register only.
    frmRptBezaPresen beza;
    // With the Beza code only the beauty register is counted: its one MAR 25 row is on campus 2,
    // so Guadalajara shows 0 and Zapopan 1.
    beza.Parametros(QStringLiteral("Beza"), QStringLiteral("REPORTE PRESENTADOS DE BELLEZA"));
    beza.Option3->setChecked(true);
    v = verReporte(beza.Command1);
    EXPECT_EQ(v.titulo, QStringLiteral("REPORTE PRESENTADOS DE BELLEZA"));
    EXPECT_EQ(totales(), (QStringList{QStringLiteral("PLANTEL GUADALAJARA 0 MAR 25"), QStringLiteral("PLANTEL ZAPOPAN 1 MAR 25")}));
}

TEST_P(ReportesPresentadosTest, ACampusWithoutStartsReportsTheEmptyName) {
    // Campus 3 has no seeded start, so the start box opens empty.
    sesion().intPlantel = 3;
    frmrptpresen w;
    EXPECT_EQ(w.cboinicio->count(), 0);
    EXPECT_TRUE(w.cboinicio->currentText().isEmpty());
    w.Option3->setChecked(true);
    verReporte(w.Command1);
    // The empty start name leaves a trailing space after each count.
    EXPECT_EQ(totales(), (QStringList{QStringLiteral("PLANTEL GUADALAJARA 0 "), QStringLiteral("PLANTEL ZAPOPAN 0 ")}));
    w.Option1->setChecked(true);
    const Visto v = verReporte(w.Command1);
    // The date report gets the empty name as its inicio parameter and finds no rows.
    EXPECT_EQ(v.datos.parameters.value(QStringLiteral("inicio")).toString(), QString());
    EXPECT_EQ(v.datos.rows.size(), 0);
}
