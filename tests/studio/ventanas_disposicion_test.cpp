// Every window opens at a size where its controls and captions show whole, on
// screens of 1024x768 and 1280x1024.
#include "platform/report/form2.h"
#include "session/sesion.h"
#include "staff/frmConsultaPersonal.h"
#include "staff/frmLeerChecadas.h"
#include "staff/frmcambioplan.h"
#include "staff/frmpersonal.h"
#include "staff/frmpertransfer.h"
#include "staff/frmrptasistencia.h"
#include "studio/Form4.h"
#include "studio/frmCobrosOtrosIngresos.h"
#include "studio/frmDepositosOtrosIngresos.h"
#include "studio/sesion_estudio.h"
#include "support/dbtest.h"
#include "support/disposicion.h"
#include "widgets/frmEntreFechas.h"
#include "widgets/frmpassword.h"

#include <QCoreApplication>
#include <functional>
#include <memory>

using namespace kelba;

class VentanasDisposicionTest : public test::DbTest {};
KELBA_DB_TEST_SUITE(VentanasDisposicionTest);

// Opens each window in turn under a studio session and checks that it fits the smaller screen and
// that no caption is cut off.
TEST_P(VentanasDisposicionTest, EveryWindowShowsItsCaptionsWholeAndFitsACommonScreen) {
    test::sesionEstudio(QDate(2025, 3, 11), QTime(10, 0, 0), 10);
    // A long cashier name tests captions that show the user.
    sesion().strNombreUsuario = QStringLiteral("NOMBRE LARGO DE UNA CAJERA DEL PLANTEL");
    const struct {
        const char* nombre;
        std::function<std::unique_ptr<QWidget>()> abrir;
    } ventanas[] = {
        {"Form4", [] { return std::make_unique<studio::Form4>(); }},
        {"Form2", [] { return std::make_unique<report::Form2>(); }},
        {"frmCobrosOtrosIngresos", [] { return std::make_unique<studio::frmCobrosOtrosIngresos>(); }},
        {"frmDepositosOtrosIngresos", [] { return std::make_unique<studio::frmDepositosOtrosIngresos>(); }},
        {"frmpersonal", [] { return std::make_unique<staff::frmpersonal>(); }},
        {"frmConsultaPersonal", [] { return std::make_unique<staff::frmConsultaPersonal>(); }},
        {"frmpertransfer", [] { return std::make_unique<staff::frmpertransfer>(); }},
        {"frmcambioplan", [] { return std::make_unique<staff::frmcambioplan>(); }},
        {"frmLeerChecadas", [] { return std::make_unique<staff::frmLeerChecadas>(); }},
        {"frmrptasistencia", [] { return std::make_unique<staff::frmrptasistencia>(); }},
        {"frmEntreFechas", [] { return std::make_unique<widgets::frmEntreFechas>(); }},
        {"frmpassword", [] { return std::make_unique<widgets::frmpassword>(); }},
    };
    for (const auto& v : ventanas) {
        SCOPED_TRACE(v.nombre);
        // The test connection is reopened whenever it is found closed before a window opens.
        if (!conn().isOpen()) {
            ASSERT_TRUE(conn().open(settings()));
        }
        std::unique_ptr<QWidget> w = v.abrir();
        w->show();
        // Lets pending show and layout events run, so the sizes below are the laid-out ones.
        QCoreApplication::processEvents();
        // Within the smaller screen, its frame and task bar aside.
        EXPECT_LE(w->width(), 1024 - 16);
        EXPECT_LE(w->height(), 768 - 72);
        // Checks that every caption in the window shows whole; the window's name labels any
        // failure.
        test::ComprobarTextosCompletos(w.get(), QString::fromLatin1(v.nombre));
        w->close();
    }
}
