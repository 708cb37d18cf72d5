#include "consoles/consola_fixture.h"
#include "cashier/grabar_obra.h"
#include "consoles/registro.h"
#include "platform/print/recorder.h"
#include "session/carga_consola.h"
#include "session/dudas_propias.h"
#include "support/dicho.h"
#include "support/grabar.h"
#include "support/reloj_falso.h"
#include "support/ventanas_abiertas.h"
#include "consoles/ventanas_consolas.h"
#include "consoles/frmacerca.h"
#include "consoles/frmprincipalQTA.h"
#include "session/frmkey.h"
#include "session/main_window.h"
#include "studio/frmprincipalQTAStudio.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::consolas;
using namespace kelba::session;

// The whole start on the administrative console: login, load, menu, log-out.
class ArranqueConsolaTest : public test::ConsolaDb {
protected:
    void SetUp() override {
        ConsolaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        semanaPrincipal(2025, 3, 9);
        sesion() = Sesion{};
        setConsolaInicial([]() -> QWidget* { return AbrirConsolaConfigurada(); });
        db::Connection::pinServerNow(QDateTime(QDate(2025, 3, 11), QTime(10, 0, 0)));
        cnConexion.close();
    }
    void TearDown() override {
        setConsolaInicial(nullptr);
        setTrasCargaConsola(nullptr);
        ConsolaDb::TearDown();
    }
    template <typename T>
    static QList<T*> abiertas() {
        return test::VentanasAbiertas<T>();
    }
    static void entrar(const QString& usuario, const QString& clave) {
        auto login = abiertas<frmkey>();
        ASSERT_EQ(login.size(), 1);
        login[0]->txtUserName->setText(usuario);
        login[0]->txtpassword->setText(clave);
        login[0]->btnaceptar->click();
    }
};
KELBA_DB_TEST_SUITE(ArranqueConsolaTest);

TEST_P(ArranqueConsolaTest, FromTheLoginToTheLogOut) {
    ajustes().consola = QStringLiteral("administrativa");
    test::RelojFalso reloj;
    Main();
    entrar(QStringLiteral("1"), QStringLiteral("admin"));
    auto consolas = abiertas<frmprincipal>();
    ASSERT_EQ(consolas.size(), 1) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(abiertas<frmkey>().isEmpty());
    frmprincipal* w = consolas[0];
    EXPECT_EQ(w->windowTitle(), QStringLiteral("KELBA Integral ·::· LOCAL ·::·"));
    EXPECT_EQ(w->Panel1->text(), QStringLiteral("Hoy es martes, 11 marzo 2025  Semana (11) Mes(3)"));
    EXPECT_EQ(w->Panel3->text(), QStringLiteral("Son las 10:00 horas"));
    EXPECT_EQ(sesion().strNombreUsuario, QStringLiteral("ADMINISTRADOR DEMO"));
    // A second later the clock ticks, a window of the menu, then F5.
    reloj.ms += 1000;
    w->Timer1_Timer();
    EXPECT_EQ(sesion().datHoraActual, QTime(10, 0, 1));
    RegistrarVentanaModal<frmacerca>(frmacerca::kNombreVentana);
    w->Entrada(QStringLiteral("cpacerca"))->trigger();
    EXPECT_EQ(ui.script.modalShown, QStringList{frmacerca::kNombreVentana});
    EXPECT_EQ(w->Entrada(QStringLiteral("cmdsesion"))->shortcut(), QKeySequence(Qt::Key_F5));
    w->Entrada(QStringLiteral("cmdsesion"))->trigger();

    EXPECT_TRUE(abiertas<frmprincipal>().isEmpty());
    auto login = abiertas<frmkey>();
    ASSERT_EQ(login.size(), 1);
    EXPECT_TRUE(login[0]->txtUserName->text().isEmpty());
    // Nothing of the session stays behind for the next operator.
    const Sesion& s = sesion();
    EXPECT_EQ(s.lngUsuario, 0);
    EXPECT_EQ(s.intPuesto, Rol{});
    EXPECT_TRUE(s.strNombreUsuario.isEmpty());
    EXPECT_EQ(s.intPlantel, 0);
    EXPECT_EQ(s.strServidor, QStringLiteral("Enlace1"));

    // The next operator gets a console of their own.
    entrar(QStringLiteral("2"), QStringLiteral("cajero"));
    consolas = abiertas<frmprincipal>();
    ASSERT_EQ(consolas.size(), 1);
    EXPECT_EQ(sesion().strNombreUsuario, QStringLiteral("CAJERO DEMO"));
    EXPECT_FALSE(consolas[0]->Entrada(QStringLiteral("opctransfper"))->isVisible());
}

TEST_P(ArranqueConsolaTest, TheWorkstationSettingChoosesTheConsole) {
    struct Caso {
        const char* ajuste;
        bool estudio;
        bool administrativa;
        const char* mensaje;
        bool grupos = false;
    };
    const QList<Caso> casos{
        {"estudio", true, false, nullptr},
        {"", true, false, nullptr},
        {"Administrativa", false, true, nullptr},
        {"grupos", false, false, nullptr, true},
        {"caja", false, false, "El ajuste Consola de esta estación (\"caja\") no es válido: usa \"estudio\", "
                               "\"administrativa\" o \"grupos\"."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        ui.script.clear();
        ajustes().consola = QString::fromLatin1(c.ajuste);
        Main();
        entrar(QStringLiteral("1"), QStringLiteral("admin"));
        EXPECT_EQ(abiertas<studio::frmprincipalQTAStudio>().size(), c.estudio ? 1 : 0);
        EXPECT_EQ(abiertas<frmprincipal>().size(), c.administrativa ? 1 : 0);
        EXPECT_EQ(abiertas<frmprincipalQTA>().size(), c.grupos ? 1 : 0);
        // A console that does not open leaves the login window where it was.
        EXPECT_EQ(abiertas<frmkey>().size(), c.estudio || c.administrativa || c.grupos ? 0 : 1);
        // The group console opens on the campus as it is (here without beauty groups), saying nothing.
        if (c.grupos) {
            EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
        }
        if (c.mensaje) {
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensaje)});
        }
        cerrarConsolas();
    }
}

// A save this workstation left in doubt in an earlier run (kept only in its
// file) is settled as soon as a console's load reaches the server, before the
// operator records anything: its verdict said in its own words, its receipt
// printed where it stands, and nothing left to settle.
TEST_P(ArranqueConsolaTest, ASaveLeftInDoubtIsSettledWhenTheConsoleLoads) {
    ajustes().consola = QStringLiteral("administrativa");
    consolas::Registrar();
    print::ScopedRecorder impresora;
    const QString que = QStringLiteral("el cobro de $320.00 del alumno 250101A01");
    // A kind of the test's own, registered as the program registers its kinds.
    const cashier::TipoObra kObraCobroDePrueba{QStringLiteral("prueba-cobro"), QStringLiteral("el cobro"),
                                               QStringLiteral("cóbralo de nuevo"), test::siempreVigente};
    cashier::RegistrarTiposObra({kObraCobroDePrueba});
    {
        db::Connection c;
        ASSERT_TRUE(c.open(settings()));
        print::Printer recibo;
        c.loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommitOutOfReach);
        const auto d = cashier::GrabarObra(
            c, Estacion{.usuario = 1, .plantel = 1, .pc = NombreEquipoLocal()},
            {.tipo = kObraCobroDePrueba,
             .sujeto = cashier::SujetoAlumno(QStringLiteral("250101A01")),
             .papeles = {{&recibo, QStringLiteral("el recibo")}}},
            [&](db::SaveTx&) {
                recibo.printAt(1, 1, QStringLiteral("RECIBO 7"));
                return db::Commit<int>::known(
                    que, 7,
                    {{QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (7, 1, '250101A01')"),
                      {}}},
                    QStringLiteral("7"));
            });
        ASSERT_EQ(d.fin, cashier::Fin::EnDuda);
    }
    // A new run of the program reads the same file afresh.
    dudas::OlvidarProcesoParaPruebas();
    ui.script.clear();
    test::RelojFalso reloj;
    Main();
    entrar(QStringLiteral("1"), QStringLiteral("admin"));
    ASSERT_EQ(abiertas<frmprincipal>().size(), 1) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.script.texts().count(test::Dicho(dudas::TextoGrabada(que, QStringLiteral("7"), {QStringLiteral("el recibo")}))), 1)
        << textos().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(impresora->last().pages.value(0).allTexts(), QStringList{QStringLiteral("RECIBO 7")});
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    abiertas<frmprincipal>()[0]->Entrada(QStringLiteral("cmdsesion"))->trigger();
}
