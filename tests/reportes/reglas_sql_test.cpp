// Rules of the program that a report's own SQL restates, held to their one
// home: the reports that print a student's schedule read the column of his
// own programme as the student store says it. A report's SQL cannot call the
// rule; these tests fail when the two part ways.
#include "platform/report/definition.h"
#include "students/academia.h"
#include "support/personal_datos.h"

using namespace kelba;

namespace {

report::Definition definicion(const char* reporte) {
    return report::loadDefinition(test::rutaFuente(QStringLiteral("reportes")), QString::fromLatin1(reporte));
}

}  // namespace

TEST(ReglasEnSql, TheReportsPrintTheScheduleOfTheStudentsOwnProgramme) {
    const QString carrera = QStringLiteral("LEFT JOIN carreras ca ON ca.bdno = a.bdcarr");
    const QString horario = QStringLiteral("LEFT JOIN horarios h ON h.bdno = ") +
                            students::sqlColumnaDelPrograma(&students::ColumnasPrograma::horario);
    for (const char* reporte : {"rptaltas.rpt", "rptbajasvol.rpt", "rptbajasvoly.rpt", "rptegresos.rpt"}) {
        SCOPED_TRACE(reporte);
        const QString fuente = definicion(reporte).source;
        EXPECT_TRUE(fuente.contains(carrera)) << fuente.toStdString();
        EXPECT_TRUE(fuente.contains(horario)) << fuente.toStdString();
        // No other schedule join is left beside it.
        EXPECT_EQ(fuente.count(QStringLiteral("JOIN horarios")), 1);
    }
}
