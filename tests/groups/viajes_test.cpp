// Round trips of each write of the course starts on the server: the tests
// and the lock in one flight, the write with the commit in another, however
// many campuses or registrations there are.
#include "grupos_fixture.h"

#include "groups/frmpresen.h"
#include "groups/inicios.h"
#include "groups/presentados.h"
#include "groups/seguimiento_inicios.h"

#include <QLineEdit>
#include <functional>

using namespace kelba;
using namespace kelba::groups;

// The fixture seeds nothing of its own; the test adds what each write needs.
class ViajesGruposTest : public test::GruposBase {};
KELBA_DB_TEST_SUITE(ViajesGruposTest);

TEST_P(ViajesGruposTest, EachWriteIsAHandfulOfRoundTrips) {
    if (!isPg()) GTEST_SKIP() << "round trips are counted against the server";
    // These are nine more active campuses, so a new start is written for eleven, and the counts
    // show the trips do not grow with them.
    for (int p = 4; p <= 12; ++p)
        bd().exec(QStringLiteral("INSERT INTO razon (bdplan, bdciud, ln02, bdActivo) VALUES (?, 'OTRO', 'PLANTEL OTRO', 1)"), {p});
    inicio(QStringLiteral("MAR 25"), QDate(2025, 3, 1), QDate(2025, 3, 15), 1);
    alumno(QStringLiteral("250101A01"), 1);
    const GrupoInicio g{2017, 18, 1, 10, 1, 20};
    // Each case names an operation, the round trips it may cost and the call that runs it. The
    // cases run in order on shared state, and the later ones work on the ABR 25 start that the
    // first one made.
    const struct {
        const char* operacion;
        qint64 viajes;
        std::function<void()> correr;
    } casos[] = {
        {"new start for eleven campuses", 2,
         [&] {
             EXPECT_EQ(GuardarInicio(bd(), {true, QStringLiteral("ABR 25"), QDate(2025, 4, 1), QDate(2025, 4, 15),
                                            test::estacionGrupos()}),
                       11);
         }},
        {"new dates for a start", 2,
         [&] {
             GuardarInicio(bd(), {false, QStringLiteral("ABR 25"), QDate(2025, 4, 2), QDate(2025, 4, 16),
                                  test::estacionGrupos()});
         }},
        {"a grid edit", 2,
         [&] {
             // The id look-up costs a trip of its own, so this case counts only around the edit.
             const qint64 id = bd().scalar(QStringLiteral("SELECT MIN(idno) FROM inicios WHERE bdnini = 'ABR 25'")).toLongLong();
             const qint64 antes = bd().roundTrips();
             CambiarFechasFila(bd(), id, QDate(2025, 4, 3), QDate(2025, 4, 16), test::estacionGrupos());
             EXPECT_EQ(bd().roundTrips() - antes, 2);
         }},
        {"a deletion", 2,
         [&] {
             EXPECT_EQ(BorrarInicio(bd(), QStringLiteral("ABR 25"), QStringLiteral("Chef"), test::estacionGrupos()),
                       11);
         }},
        {"the look-up before the question", 1,
         [&] { ConsultarPresentado(bd(), Programa::Belleza, QStringLiteral("250101A01"), QStringLiteral("MAR 25"), 1); }},
        {"a registration", 2,
         [&] {
             Registro r{Programa::ComputacionIngles, QStringLiteral("250101A01"), QStringLiteral("MAR 25"),
                        test::estacionGrupos(27, rol::kAdministrador)};
             EXPECT_EQ(RegistrarPresentado(bd(), r), ResultadoRegistro::Registrado);
         }},
        {"a start group's next module", 1, [&] { GuardarSiguienteModulo(bd(), g.id(), 4, test::estacionGrupos()); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.operacion);
        // Any work bd() does on first use happens here, before the count starts.
        bd();
        const qint64 antes = bd().roundTrips();
        ASSERT_TRUE(Proteger(c.correr));
        // The grid edit already checked its own count inside the case.
        if (QByteArray(c.operacion) != "a grid edit") {
            EXPECT_EQ(bd().roundTrips() - antes, c.viajes);
        }
    }
    // The whole registration in its window: look-up, question, write, grid.
    bd().exec(QStringLiteral("DELETE FROM presentados"));
    frmpresen w;
    const qint64 antes = bd().roundTrips();
    w.txtcred->setText(QStringLiteral("250101A01"));
    test::tecla(w.txtcred, Qt::Key_Return);
    EXPECT_EQ(ui.script.texts().last(), kRegistradoCorrectamente);
    // Four is the look-up (1) and the registration (2) as counted above, plus one for the grid.
    EXPECT_EQ(bd().roundTrips() - antes, 4);
}
