// Round trips of a whole cut launch on the server (selector row, week,
// enrolment total, report and subreport reads, commit): a handful, however
// many rows the period holds, so a cut stays quick from a remote campus.
#include "cuts/cortes.h"
#include "cuts/cortes_fixture.h"
#include "cuts/frmrptmes.h"
#include "session/calendario.h"

#include <QLineEdit>
#include <functional>

using namespace kelba;
using namespace kelba::cuts;

class CortesViajesTest : public test::CortesDb {};
KELBA_DB_TEST_SUITE(CortesViajesTest);

TEST_P(CortesViajesTest, ACutIsAHandfulOfRoundTrips) {
    if (!isPg()) GTEST_SKIP() << "round trips are counted against the server";
    const struct {
        const char* corte;
        qint64 maximo;
        std::function<void()> lanzar;
    } casos[] = {
        {"diario", 5, [] { cuts::CorteDiarioEstandar(nullptr, QDate(2012, 5, 7)); }},
        {"semanal", 6,
         [] {
             const auto semana = BuscarSemana(cnConexion, 2012, 19);
             ASSERT_TRUE(semana.has_value());
             cuts::CorteSemanal(nullptr, *semana, 19);
         }},
        {"mensual", 3,
         [] {
             frmrptmes f;
             f.Text2->setText(QStringLiteral("2012"));
             f.Text1->setText(QStringLiteral("5"));
             ASSERT_TRUE(f.ConsultarMes());
             f.Command1_Click();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corte);
        ui.script.clear();
        AbrirConexion();  // as a console leaves it: its start-up is not the cut's
        ASSERT_TRUE(cnConexion.isOpen());
        // A second launch of the same cut: the first one's rows are in place.
        for (int vez = 0; vez < 2; ++vez) {
            auto v = ver();
            const qint64 antes = cnConexion.roundTrips();
            ASSERT_TRUE(Proteger(c.lanzar)) << ui.script.texts().join(QLatin1Char('|')).toStdString();
            const qint64 viajes = cnConexion.roundTrips() - antes;
            ASSERT_TRUE(v->mostrado);
            EXPECT_LE(viajes, c.maximo) << "vez " << vez;
        }
    }
}
