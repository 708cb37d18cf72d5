// Staff attendance report: the report file by role and the dates and campus
// it selects. Its rows are held against golden CSV files by the report goldens
// (tests/reportes), on the fixture checadasDeAsistencia.
#include "support/personal_datos.h"
#include "platform/report/form2.h"
#include "session/dataaccess.h"
#include "staff/frmrptasistencia.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/dbtest.h"
#include "support/rol.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace kelba;
using namespace kelba::staff;
using namespace kelba::test;

// Each test runs on the checadasDeAsistencia fixture, with the report files read from the sources'
// reportes folder and a session of employee 27 at campus 1 whose working date is 2013-01-07.
class AsistenciaTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The report folder is global settings shared with every later test, so it is saved here
        // and put back in TearDown.
        carpetaAntes_ = ajustes().carpetaReportes;
        ajustes().carpetaReportes = rutaFuente(QStringLiteral("reportes"));
        checadasDeAsistencia(conn());
        Sesion& s = sesion();
        s.lngUsuario = 27;
        s.intPlantel = 1;
        // The window's pickers start from this working date: the tests expect the last day to be
        // 2013-01-07 and the first to be 2012-12-23.
        s.datFechaActual = QDate(2013, 1, 7);
    }
    void TearDown() override {
        ajustes().carpetaReportes = carpetaAntes_;
        DbTest::TearDown();
    }
    struct Visto {
        QString titulo;
        bool imprimir = true;
        QStringList textos;
    };
    // Queues a handler for the next modal dialog and returns the record it fills, so the caller
    // can read it after Command1_Click returns. Any dialog other than a report::Form2 is let
    // through untouched, which leaves the defaults: imprimir true and no texts.
    std::shared_ptr<Visto> ver() {
        auto v = std::make_shared<Visto>();
        ui.script.queueModal([v](QDialog* d) {
            auto* f = qobject_cast<report::Form2*>(d);
            if (!f) return 0;
            v->titulo = f->windowTitle();
            // Printing counts as allowed only when the button is both shown and enabled.
            v->imprimir = !f->btnImprimir->isHidden() && f->btnImprimir->isEnabled();
            for (const auto& p : f->document().pages) v->textos << p.texts();
            return 0;
        });
        return v;
    }
    QString carpetaAntes_;
};
KELBA_DB_TEST_SUITE(AsistenciaTest);

// Role 8 gets the per-day layout and roles 100 and 900 the general one. None of the three may
// print from the viewer, and only campus 1's staff appear.
TEST_P(AsistenciaTest, TheRoleChoosesTheFileAndTheViewerCannotPrint) {
    struct Caso {
        int puesto;
        QString titulo;
    };
    const QList<Caso> casos{{8, QStringLiteral("ASISTENCIAS DEL PERSONAL POR DÍA")},
                            {100, QStringLiteral("REPORTE DE ASISTENCIAS DEL PERSONAL")},
                            {900, QStringLiteral("REPORTE DE ASISTENCIAS DEL PERSONAL")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.puesto);
        sesion().intPuesto = test::rolNumero(c.puesto);
        frmrptasistencia w;
        EXPECT_TRUE(w.Option2->isChecked());
        EXPECT_EQ(w.DTPicker1->date(), QDate(2012, 12, 23));
        EXPECT_EQ(w.DTPicker2->date(), QDate(2013, 1, 7));
        auto v = ver();
        w.Command1_Click();
        EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(v->titulo, QStringLiteral("REPORTE DE ASISTENCIAS"));
        EXPECT_FALSE(v->imprimir);
        EXPECT_TRUE(v->textos.contains(c.titulo));
        EXPECT_TRUE(v->textos.contains(QStringLiteral("EVA MORA")));
        EXPECT_FALSE(v->textos.contains(QStringLiteral("OTRO PLANTEL")));
    }
}

TEST_P(AsistenciaTest, TodayAndReversedRangesSelectByTheDatesGiven) {
    sesion().intPuesto = rol::kCajero;
    frmrptasistencia w;
    // "Día de Hoy" is the session's working date, whatever the pickers hold.
    w.Option1->setChecked(true);
    auto hoy = ver();
    w.Command1_Click();
    EXPECT_TRUE(hoy->textos.contains(QStringLiteral("07/01/2013")));
    EXPECT_FALSE(hoy->textos.contains(QStringLiteral("05/01/2013")));
    EXPECT_FALSE(hoy->textos.contains(QStringLiteral("JUAN PEREZ")));
    // A first day after the last goes to the report as it is: no rows.
    w.Option2->setChecked(true);
    w.DTPicker1->setDate(QDate(2013, 1, 7));
    w.DTPicker2->setDate(QDate(2013, 1, 5));
    auto alReves = ver();
    w.Command1_Click();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_FALSE(alReves->textos.contains(QStringLiteral("EVA MORA")));
}
