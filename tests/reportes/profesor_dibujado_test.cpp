// The reports that print a group's teacher in the group's heading draw "NO
// ASIGNADO" for the teacher of none (1), never the name of employee 1, who is
// a person of the campus in the fixtures: the group report cards of the
// three programmes (a teacher's cards, the teacher chosen by the operator)
// and the beauty debtors by group.
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "server/estatus_alumno.h"
#include "support/dbtest.h"
#include "support/personal_datos.h"

#include <QFile>

using namespace kelba;

namespace {

struct Parametro {
    const char* nombre;
    const char* valor;
};

}  // namespace

class ProfesorDibujadoTest : public test::DbTest {
protected:
    void cargar(const char* archivo) {
        QFile f(test::rutaFixture(QStringLiteral("reportes/")) + QLatin1String(archivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fixture().execScript(QString::fromUtf8(f.readAll()));
    }
    // Every text the report draws, its pages in order.
    QStringList dibujado(const char* archivo, std::initializer_list<Parametro> parametros, const char* seleccion = nullptr) {
        auto r = report::Report::open(test::rutaFuente(QStringLiteral("reportes")), QString::fromLatin1(archivo),
                                      server::ConjuntosParaReportes());
        r->logon(conn(), report::Database::Central, true);
        for (const Parametro& p : parametros)
            r->setParameterText(QString::fromLatin1(p.nombre), QString::fromUtf8(p.valor));
        if (seleccion) r->setSelection(QString::fromLatin1(seleccion));
        QStringList out;
        for (const report::Page& p : report::layOut(r->run()).pages) out << p.texts();
        return out;
    }
};
KELBA_DB_TEST_SUITE(ProfesorDibujadoTest);

TEST_P(ProfesorDibujadoTest, TheCardsOfTheTeacherOfNoneSayNoAsignado) {
    cargar("calificaciones_grupales.sql");
    for (const char* reporte : {"rptCalificacionesComp.rpt", "rptCalificacionesIngles.rpt", "rptCalificacionesBeza.rpt"}) {
        SCOPED_TRACE(reporte);
        const QString todo = dibujado(reporte, {{"Idx", "IDX17_PC_3"}}).join(QLatin1Char('\n'));
        EXPECT_TRUE(todo.contains(QStringLiteral("Profesor: NO ASIGNADO   Horario: LUN-VIE 08:00-10:00"))) << todo.toStdString();
        EXPECT_FALSE(todo.contains(QStringLiteral("LAURA PRIMERA EMPLEADA"))) << todo.toStdString();
        // Another teacher's cards keep his name.
        EXPECT_TRUE(dibujado(reporte, {{"Idx", "IDX15_PC_1"}}).join(QLatin1Char('\n')).contains(QStringLiteral("Profesor: ")));
    }
    EXPECT_TRUE(dibujado("rptCalificacionesComp.rpt", {{"Idx", "IDX15_PC_1"}})
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Profesor: ROBERTO DIAZ")));
}

TEST_P(ProfesorDibujadoTest, TheBeautyDebtorsGroupOfNoTeacherSaysNoAsignado) {
    cargar("deudores_grupo_belleza.sql");
    const QStringList textos =
        dibujado("rptBezaDeudGen_QTA.rpt",
                 {{"sem", "10"}, {"RptSinAlum", "0"}, {"avig", "2025"}, {"responsable", "CAJERA DEMO"}, {"plan", "3"}},
                 "{academia.bdplan}=3 and {academia.bdStatBeza}=2");
    EXPECT_TRUE(textos.contains(QStringLiteral("Grupo: L-V 08:00-10:00 - CORTE I - NO ASIGNADO"))) << textos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Grupo: L-V 08:00-10:00 - CORTE I - ROSA MEDINA")));
    EXPECT_FALSE(textos.join(QLatin1Char('\n')).contains(QStringLiteral("ADMINISTRADOR DEMO")));
}
