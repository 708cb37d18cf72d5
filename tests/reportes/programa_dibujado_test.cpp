// The reports that print a student's schedule and module draw, on the page,
// those of his own programme, whole: the enrolments on a landscape page and
// the graduations on an upright one, over a student of each programme.
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "server/estatus_alumno.h"
#include "support/dbtest.h"
#include "support/personal_datos.h"

#include <QFile>
#include <algorithm>
#include <optional>

using namespace kelba;

namespace {

// One student of each programme of the fixture and what his row shows.
struct Esperado {
    const char* credencial;
    const char* horario;
    const char* modulo;
};
const Esperado kAlumnos[] = {
    {"250301B01", "L-V 08:00-10:00", "WINDOWS"},              // computing
    {"250301B06", "16:00 A 18:00 LV", "BASICO 2"},            // English: his level
    {"250301B10", "09:00 A 14:00 DOMINGOS", "INTERMEDIO 1"},  // English career, computing finished
    {"250301B02", "17:00 A 19:00 LV", "CORTE DE CABELLO"},    // beauty
    {"250301B03", "SABADO 09:00-14:00", "COCINA BASICA"},     // chef
    {"250301B07", "MARTES 15:00-19:00", "PATRONAJE"},         // the campus's other fourth programme
};

// The lines drawn under the heading `columna` in the row whose credential
// cell is `credencial`, joined by a blank as they were broken; "-" when the
// page draws no such row or column.
QString celda(const report::Document& d, const QString& columna, const QString& credencial) {
    for (const report::Page& p : d.pages) {
        std::optional<double> x, xCredencial, fila;
        for (const report::Item& it : p.items) {
            if (it.kind != report::Item::Text) continue;
            if (it.text == columna) x = it.rect.left();
            if (it.text == QLatin1String("Credencial")) xCredencial = it.rect.left();
            if (it.text == credencial) fila = it.rect.top();
        }
        if (!x || !xCredencial || !fila) continue;
        // The row ends where the next one's credential (or the total) starts.
        double fin = d.size.height();
        for (const report::Item& it : p.items)
            if (it.kind == report::Item::Text && qFuzzyCompare(it.rect.left(), *xCredencial) && it.rect.top() > *fila)
                fin = std::min(fin, it.rect.top());
        QStringList lineas;
        for (const report::Item& it : p.items)
            if (it.kind == report::Item::Text && qFuzzyCompare(it.rect.left(), *x) && it.rect.top() >= *fila &&
                it.rect.top() < fin)
                lineas << it.text;
        return lineas.join(QLatin1Char(' '));
    }
    return QStringLiteral("-");
}

}  // namespace

class ProgramaDibujadoTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QFile f(test::rutaFixture(QStringLiteral("reportes")) + QStringLiteral("/horarios_programas.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fixture().execScript(QString::fromUtf8(f.readAll()));
    }
    // The report of week 10 of 2025 at campus 3, laid out on its pages.
    report::Document dibujado(const char* archivo) {
        auto r = report::Report::open(test::rutaFuente(QStringLiteral("reportes")), QString::fromLatin1(archivo),
                                      server::ConjuntosParaReportes());
        r->logon(conn(), report::Database::Central, true);
        for (const auto& [nombre, valor] : {std::pair{"fecha1", "2025-03-03"}, std::pair{"fecha2", "2025-03-09"},
                                            std::pair{"sem", "10"}, std::pair{"responsable", "DIRECTORA"},
                                            std::pair{"plan", "3"}})
            r->setParameterText(QString::fromLatin1(nombre), QString::fromLatin1(valor));
        return report::layOut(r->run());
    }
};
KELBA_DB_TEST_SUITE(ProgramaDibujadoTest);

TEST_P(ProgramaDibujadoTest, TheLandscapeEnrolmentsDrawEachStudentsOwnSchedule) {
    const report::Document d = dibujado("rptaltas.rpt");
    ASSERT_TRUE(d.landscape);
    for (const Esperado& e : kAlumnos)
        EXPECT_EQ(celda(d, QStringLiteral("Horario"), QString::fromLatin1(e.credencial)), QString::fromUtf8(e.horario))
            << e.credencial;
}

TEST_P(ProgramaDibujadoTest, TheUprightGraduationsDrawEachStudentsOwnScheduleAndModule) {
    const report::Document d = dibujado("rptegresos.rpt");
    ASSERT_FALSE(d.landscape);
    for (const Esperado& e : kAlumnos) {
        const QString cred = QString::fromLatin1(e.credencial);
        EXPECT_EQ(celda(d, QStringLiteral("Horario"), cred), QString::fromUtf8(e.horario)) << e.credencial;
        EXPECT_EQ(celda(d, QStringLiteral("Módulo"), cred), QString::fromUtf8(e.modulo)) << e.credencial;
    }
}
