// Staff attendance report: the report file by role, the dates and campus it
// selects, and its rows held against golden CSV files of the exporter.
#include "support/personal_datos.h"
#include "platform/report/export.h"
#include "platform/report/form2.h"
#include "session/dataaccess.h"
#include "staff/frmrptasistencia.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/dbtest.h"

#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace kelba;
using namespace kelba::test;

namespace {
QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no se pudo leer %1)").arg(ruta);
}
}  // namespace

class AsistenciaTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        carpetaAntes_ = ajustes().carpetaReportes;
        ajustes().carpetaReportes = rutaFuente(QStringLiteral("reportes"));
        dosPlanteles(conn());
        empleado(conn(), {401, QStringLiteral("EVA MORA"), 1});
        empleado(conn(), {402, QStringLiteral("JUAN PEREZ"), 1, 100, 0});
        empleado(conn(), {403, QStringLiteral("OTRO PLANTEL"), 2});
        struct Checada {
            int bdno;
            const char* cuando;
            int tipo;
            int plantel;
        };
        const Checada checadas[] = {
            {401, "2013-01-04 23:59:00", 0, 1},  // the day before the range
            {401, "2013-01-05 08:00:00", 0, 1}, {401, "2013-01-05 14:00:00", 1, 1},
            {401, "2013-01-05 15:00:00", 0, 1}, {401, "2013-01-05 19:30:00", 1, 1},
            {402, "2013-01-05 07:30:00", 0, 1}, {402, "2013-01-05 07:00:00", 1, 1},  // an exit before its entry counts no time
            {402, "2013-01-05 16:15:00", 0, 1},
            {403, "2013-01-05 08:00:00", 0, 2},  // another campus
            {401, "2013-01-07 09:00:00", 0, 1}, {401, "2013-01-07 13:45:00", 1, 1},
            {401, "2013-01-08 09:00:00", 0, 1},  // the day after the range
        };
        for (const Checada& c : checadas)
            conn().exec(QStringLiteral("INSERT INTO asist2004per (bdno, bdfecha, bdhora, detipo, bdusua, tipo, usrtipo, bdplan) "
                                       "VALUES (?, ?, ?, ?, 1, 3, 1, ?)"),
                        {c.bdno, QString::fromLatin1(c.cuando), QString::fromLatin1(c.cuando), c.tipo, c.plantel});
        Sesion& s = sesion();
        s.intPlantel = 1;
        s.datFechaActual = QDate(2013, 1, 7);
    }
    void TearDown() override {
        ajustes().carpetaReportes = carpetaAntes_;
        DbTest::TearDown();
    }
    // The rows as the exporter writes them, with its parameters given as text.
    QString exportar(const QString& archivo) {
        auto r = report::Report::open(ajustes().carpetaReportes, archivo);
        r->logon(conn(), report::Database::Central, true);
        r->setParameterText(QStringLiteral("fini"), QStringLiteral("2013-01-05"));
        r->setParameterText(QStringLiteral("ffin"), QStringLiteral("2013-01-07"));
        r->setParameterText(QStringLiteral("plan"), QStringLiteral("1"));
        return report::csvText(r->run());
    }
    struct Visto {
        QString titulo;
        bool imprimir = true;
        QStringList textos;
    };
    std::shared_ptr<Visto> ver() {
        auto v = std::make_shared<Visto>();
        ui.script.queueModal([v](QDialog* d) {
            auto* f = qobject_cast<report::Form2*>(d);
            if (!f) return 0;
            v->titulo = f->windowTitle();
            v->imprimir = !f->btnImprimir->isHidden() && f->btnImprimir->isEnabled();
            for (const auto& p : f->document().pages) v->textos << p.texts();
            return 0;
        });
        return v;
    }
    QString carpetaAntes_;
};
KELBA_DB_TEST_SUITE(AsistenciaTest);

TEST_P(AsistenciaTest, EachReportMatchesItsGoldenCsv) {
    for (const char* nombre : {"asistper_QTAStudio", "asistperRP"}) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(exportar(QString::fromLatin1(nombre) + QStringLiteral(".rpt")).toStdString(),
                  leer(rutaFixture(QStringLiteral("reportes/%1.csv").arg(QString::fromLatin1(nombre)))).toStdString());
    }
}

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
        sesion().intPuesto = c.puesto;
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
    sesion().intPuesto = 100;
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
