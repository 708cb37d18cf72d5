// The studio daily cut: the selector row of the employee at the workstation,
// the parameters and selections the report and its subreports get, and the
// launch from the console and from "Cortes". The cut of a day is held against
// its golden CSV by the report goldens (tests/reportes).
#include "platform/report/export.h"
#include "platform/report/form2.h"
#include "platform/report/report.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "widgets/lanzador.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "studio/Form4.h"
#include "studio/corte_diario.h"
#include "studio/venta_estudio.h"
#include "platform/report/render.h"
#include "studio/frmprincipalQTAStudio.h"
#include "studio/sesion_estudio.h"
#include "support/dbtest.h"
#include "support/escuela.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace kelba;
using namespace kelba::studio;

namespace {

// Builds an absolute path under the source tree named by KELBA_SOURCE_DIR, so report folders and
// fixtures are found wherever the tests run from; when the variable is unset, the path starts at
// "/".
QString fuente(const QString& relativo) { return qEnvironmentVariable("KELBA_SOURCE_DIR") + QLatin1Char('/') + relativo; }

// Returns the whole file decoded as UTF-8, or an empty string when it cannot be opened.
QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class CorteDiarioTest : public test::DbTest {
protected:
    // Session and settings are saved before anything changes them, so TearDown can put them back.
    // The report folder points at the source tree's reports, and the working day is 4 February
    // 2025 in week 5. A second campus in razon gives the selection "{razon.bdplan}=1" a row to
    // leave out.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        guardada_ = sesion();
        guardados_ = ajustes();
        ajustes().carpetaReportes = fuente(QStringLiteral("reportes"));
        test::sesionEstudio(QDate(2025, 2, 4), QTime(9, 0, 0), 5);
        conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, bdciud, CarreraVar, libre, minimoins) "
                                   "VALUES (1, 'VELMORA', 'STUDIO CENTRO', 'GDL', 'Chef', 0, 300), "
                                   "(2, 'VELMORA', 'STUDIO NORTE', 'GDL', 'Chef', 0, 300)"));
    }
    // Restores only when the test ran, matching the early return in SetUp that skips the saves.
    void TearDown() override {
        if (!IsSkipped()) {
            sesion() = guardada_;
            ajustes() = guardados_;
        }
        DbTest::TearDown();
    }
    // Rows come ordered by Idx as text, so "IDX123_CAJA_1" sorts before "IDX7_CAJA_1": the "1"
    // after "IDX" is compared before the "7".
    db::Recordset selectoras() {
        return conn().query(QStringLiteral(
            "SELECT Idx, plantelId, FechaInicio, FechaFinal FROM TmpSelectoraCorteOtrosIngresos ORDER BY Idx"));
    }
    // Captures what the viewer of the next launch was given.
    struct Visto {
        QString titulo;
        QStringList textos;
        // Matches substrings, so a page text only has to contain t, such as "Fecha 04/02/2025"
        // within a longer line.
        bool conTexto(const QString& t) const {
            for (const auto& x : textos)
                if (x.contains(t)) return true;
            return false;
        }
    };
    // Queues a handler for the next modal dialog. When that dialog is a report::Form2, its title
    // and every page's texts are copied into the shared Visto. Any other dialog leaves Visto
    // empty. The handler returns 0 as the dialog's result. The shared pointer keeps Visto alive
    // both in the queued lambda and in the test.
    std::shared_ptr<Visto> ver() {
        auto v = std::make_shared<Visto>();
        ui.script.queueModal([v](QDialog* d) {
            if (auto* f = qobject_cast<report::Form2*>(d)) {
                v->titulo = f->windowTitle();
                for (const auto& p : f->document().pages) v->textos << p.texts();
            }
            return 0;
        });
        return v;
    }

    Sesion guardada_;
    Ajustes guardados_;
};
KELBA_DB_TEST_SUITE(CorteDiarioTest);

TEST_P(CorteDiarioTest, TheReportAndItsSubreportsGetTheirParametersAndSelections) {
    // The key joins the session user (123) and the workstation, giving "IDX123_CAJA_1"; the campus
    // and the dates go into the row, not the key.
    const QString clave = FilaSelectora(conn(), 1, QDate(2025, 2, 4), QDate(2025, 2, 4));
    EXPECT_EQ(clave, QStringLiteral("IDX123_CAJA_1"));
    LanzadorReporte l;
    // The date given here, 30 January, becomes "fecha" even though the row was written for 4
    // February. The week 5 reaches the reports as " (5)".
    PrepararCorteDiarioEstudio(l, clave, QDate(2025, 1, 30), 5);
    report::Report& r = l.reporte();
    EXPECT_EQ(r.parameter(QStringLiteral("fecha")).toDate(), QDate(2025, 1, 30));
    EXPECT_EQ(r.parameter(QStringLiteral("sem")).toString(), QStringLiteral(" (5)"));
    EXPECT_EQ(r.parameter(QStringLiteral("turno")).toString(), QStringLiteral("TODOS"));
    EXPECT_EQ(r.parameter(QStringLiteral("responsable")).toString(), QStringLiteral("CAJERO DEMO"));
    EXPECT_EQ(r.parameter(QStringLiteral("plan")).toInt(), 1);
    EXPECT_EQ(r.selection(), QStringLiteral("{razon.bdplan}=1"));
    report::Report& otros = r.subreport(QStringLiteral("CorteDiarioOtrosIngresos.rpt"));
    EXPECT_EQ(otros.parameter(QStringLiteral("sem")).toString(), QStringLiteral(" (5)"));
    EXPECT_EQ(otros.parameter(QStringLiteral("turno")).toString(), QStringLiteral("TODOS"));
    EXPECT_EQ(otros.parameter(QStringLiteral("responsable")).toString(), QStringLiteral("CAJERO DEMO"));
    EXPECT_EQ(otros.selection(), QStringLiteral("{v_rptCorteDiarioOtrosIngresos.Idx} = 'IDX123_CAJA_1' "));
    EXPECT_EQ(r.subreport(QStringLiteral("rptInscripY1erCole_IncrusCorteDia.rpt")).selection(),
              QStringLiteral("{v_rptcortediarioCPCI.Idx} = 'IDX123_CAJA_1' "));
}

TEST_P(CorteDiarioTest, TwoLaunchesLeaveOneSelectorRowPerKey) {
    // Weeks 1 to 5 of 2025: 30 January is in week 4, 4 February in week 5.
    test::semanas(conn(), 2025, QDate(2025, 1, 6), 5);
    // Another employee at the same workstation keeps a row of its own.
    sesion().lngUsuario = 7;
    // A row for user 7 on campus 2, written before the user is set back to 123, stands for another
    // employee's cut at the same workstation.
    FilaSelectora(conn(), 2, QDate(2025, 1, 1), QDate(2025, 1, 7));
    sesion().lngUsuario = 123;

    frmprincipalQTAStudio consola;
    auto primero = ver();
    // Launches the cut for the session's working date, 4 February.
    consola.SSCommand6->click();  // the working date
    EXPECT_EQ(primero->titulo, QStringLiteral("CORTE POR FECHA "));
    EXPECT_TRUE(primero->conTexto(QStringLiteral("Fecha 04/02/2025"))) << primero->textos.join(QLatin1Char('|')).toStdString();

    Form4 cortes;
    EXPECT_EQ(cortes.windowTitle(), QStringLiteral("Cortes"));
    // Form4 opens on the session date; moving it to 30 January makes the second launch reuse key
    // IDX123_CAJA_1 with other dates.
    EXPECT_EQ(cortes.DTPicker1->date(), QDate(2025, 2, 4));
    cortes.DTPicker1->setDate(QDate(2025, 1, 30));
    auto segundo = ver();
    cortes.Command1->click();
    EXPECT_EQ(segundo->titulo, QStringLiteral("CORTE POR FECHA "));
    // A past day's cut carries that day's week.
    EXPECT_TRUE(segundo->conTexto(QStringLiteral("Fecha 30/01/2025   Semana (4)   Turno TODOS")))
        << segundo->textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.script.modalShown, (QList<QString>{QStringLiteral("Form2"), QStringLiteral("Form2")}));

    // Two rows, not three: the second launch rewrote user 123's row in place, so its dates now
    // read 30 January, and user 7's row is untouched.
    const db::Recordset r = selectoras();
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.value(0, 0).toString(), QStringLiteral("IDX123_CAJA_1"));
    db::Recordset f = r;
    f.moveFirst();
    EXPECT_EQ(f.toInt(QStringLiteral("plantelId")), 1);
    EXPECT_EQ(f.date(QStringLiteral("FechaInicio")), QDate(2025, 1, 30));
    EXPECT_EQ(f.date(QStringLiteral("FechaFinal")), QDate(2025, 1, 30));
    EXPECT_EQ(r.value(1, 0).toString(), QStringLiteral("IDX7_CAJA_1"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

namespace {
// Joins the main result's CSV with each subreport's CSV in order, one per line, so a single
// comparison covers every part of the cut.
QString csvDe(const report::Result& datos) {
    QString csv = report::csvText(datos);
    for (const auto& sub : datos.subreports) csv += QLatin1Char('\n') + report::csvText(sub);
    return csv;
}
}  // namespace

TEST_P(CorteDiarioTest, TheCommandLineCutIsTheWindowsCutWhateverSelectorRowsWereLeft) {
    // Deleting razon first lets the golden script insert its own campuses; the selector rows it
    // brings are then cleared so only the rows below exist.
    conn().exec(QStringLiteral("DELETE FROM razon"));  // the golden fixture brings its own campuses
    fixture().execScript(leer(fuente(QStringLiteral("tests/fixtures/reportes/corte_estudio.sql"))));
    conn().exec(QStringLiteral("DELETE FROM TmpSelectoraCorteOtrosIngresos"));  // the golden's own selection
    // Rows the desktop left: two employees' cuts of the day with the sales.
    sesion().lngUsuario = 7;
    // Users 7 and 8 leave rows on campus 1 for overlapping dates; the command-line cut must come
    // out the same with them present.
    FilaSelectora(conn(), 1, QDate(2025, 2, 4), QDate(2025, 2, 4));
    sesion().lngUsuario = 8;
    FilaSelectora(conn(), 1, QDate(2025, 2, 1), QDate(2025, 2, 6));
    sesion().lngUsuario = 123;
    // Counted after the leftover rows exist, so each pass must end with exactly this many rows.
    const int antes = selectoras().recordCount();

    const struct {
        QDate dia;
        QString esperado;
    } casos[] = {
        {QDate(2025, 2, 4), leer(fuente(QStringLiteral("tests/fixtures/reportes/rptCorteDiario_QTAStudio.csv")))},
        {QDate(2025, 2, 9), QString()},  // a day without sales: nothing but the headings
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dia.toString().toStdString());
        // As kelba-admin reads the request.
        auto r = report::Report::open(ajustes().carpetaReportes, QStringLiteral("rptCorteDiario_QTAStudio"));
        r->logon(conn(), report::Database::Central, true);
        for (const auto& [k, v] : {std::pair{QStringLiteral("fecha"), c.dia.toString(Qt::ISODate)},
                                   std::pair{QStringLiteral("plan"), QStringLiteral("1")},
                                   std::pair{QStringLiteral("sem"), QStringLiteral(" (5)")},
                                   std::pair{QStringLiteral("turno"), QStringLiteral("TODOS")},
                                   std::pair{QStringLiteral("responsable"), QStringLiteral("CAJERO DEMO")}})
            r->setParameterText(k, v);
        const report::Result herramienta = CorrerReporteFueraDelPrograma(conn(), *r);

        // The window's cut of the same day.
        const QString clave = FilaSelectora(conn(), 1, c.dia, c.dia);
        LanzadorReporte l;
        PrepararCorteDiarioEstudio(l, clave, c.dia, 5);
        const report::Result ventana = l.reporte().run();
        conn().exec(QStringLiteral("DELETE FROM TmpSelectoraCorteOtrosIngresos WHERE Idx = ?"), {clave});

        EXPECT_EQ(csvDe(herramienta), csvDe(ventana));
        // Only 4 February has a golden. The 9 February pass checks instead that every subreport
        // came back without rows.
        if (!c.esperado.isEmpty()) {
            EXPECT_EQ(csvDe(herramienta), c.esperado);
        } else {
            for (const auto& sub : herramienta.subreports) EXPECT_TRUE(sub.rows.isEmpty()) << csvDe(herramienta).toStdString();
        }
        EXPECT_EQ(selectoras().recordCount(), antes);  // its own row is gone again
    }
}

TEST_P(CorteDiarioTest, TheCommandLineRefusesAKeyedReportItCannotKeyAndACutWithoutItsDay) {
    // A report whose subreport reads selector rows, other than the studio cut.
    const QString carpeta = tmp.filePath(QStringLiteral("reportes"));
    // Writes a throwaway report whose subreport reads the keyed view v_rptCorteDiarioOtrosIngresos
    // but which is not the studio cut.
    QDir().mkpath(carpeta);
    QFile f(carpeta + QStringLiteral("/otro_corte.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"title": "OTRO", "source": "SELECT bdplan FROM razon",
        "columns": [{"field": "bdplan", "heading": "Plantel", "width": 20}],
        "subreports": [{"name": "sub.rpt", "source": "SELECT Idx, Folio FROM v_rptCorteDiarioOtrosIngresos",
                        "columns": [{"field": "Folio", "heading": "Folio", "width": 20}]}]})");
    f.close();
    auto otro = report::Report::open(carpeta, QStringLiteral("otro_corte.rpt"));
    otro->logon(conn(), report::Database::Central, true);
    // Refused because the command line has no way to key that subreport's rows.
    EXPECT_THROW(CorrerReporteFueraDelPrograma(conn(), *otro), report::ReportError);

    auto corte = report::Report::open(ajustes().carpetaReportes, QStringLiteral("rptCorteDiario_QTAStudio.rpt"));
    corte->logon(conn(), report::Database::Central, true);
    // The cut is given its campus but no "fecha", so it is refused for lacking its day.
    corte->setParameterText(QStringLiteral("plan"), QStringLiteral("1"));
    EXPECT_THROW(CorrerReporteFueraDelPrograma(conn(), *corte), report::ReportError);
    // Neither refusal may leave a selector row behind.
    EXPECT_EQ(selectoras().recordCount(), 0);
}

TEST_P(CorteDiarioTest, TheCutShowsTheLargestAmountsWhole) {
    // A hundred sales of the largest amount in one day and shift.
    QStringList filas;
    QVariantList valores;
    // Each of the 100 rows binds its own folio, 1 to 100, and the largest amount, all on 4
    // February in shift 0 on campus 1.
    for (int f = 1; f <= 100; ++f) {
        filas << QStringLiteral("(?, '2025-02-04', '09:10:00', 5, 'N/A', ?, 123, 'CAJA-1', 'Paquete Novia', 0, 1, 'Mostrador', 2)");
        valores << f << studio::kImporteMaximoEstudio.decimal();
    }
    fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, Importe, "
                                  "UsuarioCobro, PCCobro, DescripcionTexto, TurnoCobro, PlantelId, NombreLibre, Tipo) VALUES ") +
                    filas.join(QLatin1Char(',')),
                   valores);
    const QString clave = FilaSelectora(conn(), 1, QDate(2025, 2, 4), QDate(2025, 2, 4));
    LanzadorReporte l;
    PrepararCorteDiarioEstudio(l, clave, QDate(2025, 2, 4), 5);
    const report::Document d = report::layOut(l.reporte().run());
    QStringList textos;
    for (const auto& p : d.pages) textos << p.texts();
    // At least 100 because each sale shows the amount once; other lines may show it too.
    EXPECT_GE(textos.count(QStringLiteral("99,999.00")), 100);
    // The total is 100 × 99,999.00 = 9,999,900.00, which must be printed whole and not cut short.
    EXPECT_TRUE(textos.contains(QStringLiteral("9,999,900.00"))) << textos.join(QLatin1Char('|')).toStdString();
}
