// The beauty cardex report window: driven headless the way the group
// cashier console drives it, its twelve parameters (the week of enrolment,
// the payment counts, what a missing row leaves), its refusals and the
// viewer without export.
#include "cardex/cardex_belleza.h"
#include "cardex/frmrptcardexcalifica.h"
#include "cardex_fixture.h"
#include "session/calendario.h"
#include "session/settings.h"
#include "students/frmbuskeda.h"
#include "support/eleccion_alumno.h"
#include "support/conducida.h"
#include "support/teclas.h"
#include "support/visor.h"

#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::cardex;

class FrmRptCardexCalificaTest : public test::CardexBase {
protected:
    void SetUp() override {
        CardexBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        guardados_ = ajustes();
        ajustes().carpetaReportes = qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/reportes");
        // Ana follows the beauty career too, which this cardex covers; Luis
        // is of English alone.
        conn().execScript(QStringLiteral("INSERT INTO carreras (bdno, bdcarr) VALUES (30, 'BELLEZA INTEGRAL');"
                                         "UPDATE academia SET bdCarrBeza = 30 WHERE bdcred = '120601A01'"));
    }
    void TearDown() override {
        if (!IsSkipped()) ajustes() = guardados_;
        CardexBase::TearDown();
    }

    std::shared_ptr<test::VistaReporte> ver() { return test::VerReporte(ui.script); }
    // The way the group cashier console drives it: the credential, then Enter,
    // before the window is ever shown.
    static void enter(frmrptcardexcalifica& w, const QString& cred) {
        w.txtcred->setText(cred);
        int k = 13;
        w.txtcred_KeyPress(k);
    }

    Ajustes guardados_;
};
KELBA_DB_TEST_SUITE(FrmRptCardexCalificaTest);

TEST_P(FrmRptCardexCalificaTest, EnterShowsTheReportWithItsTwelveParametersBeforeTheWindowIsShown) {
    // Ana enrolled on Monday 4 June 2012: week 23 of 2012.
    cobro(kAna, QStringLiteral("CPCI"), 22, 2012);
    cobro(kAna, QStringLiteral("C"), 23, 2012);
    cobro(kAna, QStringLiteral("CRA"), 24, 2012);
    cobro(kAna, QStringLiteral("ABOC"), 25, 2012);
    cobro(kAna, QStringLiteral("JUSTIF"), 1, 2013);
    cobro(kAna, QStringLiteral("CANCEL"), 4, 2013);
    primerPago(kAna, true);
    conn().execScript(QStringLiteral("INSERT INTO Modulos2 (bdNo, bdModulo) VALUES (1, 'CORTE BASICO');"
                                     "INSERT INTO Modulos2 (bdNo, bdModulo) VALUES (2, 'COLORIMETRIA')"));
    belleza(kAna, kProfesorCompu, 2, QDate(2012, 9, 3), QDate(2012, 10, 26), QStringLiteral("9.5"));
    belleza(kAna, kProfesorCompu, 1, QDate(2012, 6, 4), QDate(2012, 8, 31), QStringLiteral("8"));
    belleza(kLuis, kProfesorCompu, 1, QDate(2012, 6, 4), QDate(2012, 8, 31), QStringLiteral("7"));
    frmrptcardexcalifica w;
    const auto v = ver();
    enter(w, QStringLiteral("120601a01"));
    ASSERT_TRUE(v->abierto);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(v->titulo, QStringLiteral("CARDEX DE CALIFICACIONES"));
    EXPECT_FALSE(v->exporta);
    EXPECT_TRUE(v->imprime);
    const QMap<QString, QVariant> esperados{
        {QStringLiteral("nombre"), QStringLiteral("RUIZ SOTO ANA")},
        {QStringLiteral("dom"), QStringLiteral("AV. VALLARTA 10")},
        {QStringLiteral("tel"), QStringLiteral("33-1111-2222")},
        {QStringLiteral("sta"), QStringLiteral("ALTA")},
        {QStringLiteral("credencial"), kAna},
        {QStringLiteral("ciu"), QStringLiteral("GUADALAJARA")},
        {QStringLiteral("si"), 23},
        {QStringLiteral("usr"), 1},  // the justified week of 2013 is the latest; the cancel never counts
        {QStringLiteral("sp"), 3},   // C, CRA and the settled first payment
        {QStringLiteral("sj"), 1},
        {QStringLiteral("responsable"), QStringLiteral("ANA OPERADORA")},
        {QStringLiteral("plan"), 1},
    };
    ASSERT_EQ(v->parametros.keys(), esperados.keys());
    for (auto it = esperados.begin(); it != esperados.end(); ++it)
        EXPECT_EQ(v->parametros.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    // Her beauty grades only, the oldest first.
    ASSERT_EQ(v->filas.size(), 2);
    EXPECT_EQ(v->filas[0][1].toString(), QStringLiteral("CORTE BASICO"));
    EXPECT_EQ(v->filas[1][1].toString(), QStringLiteral("COLORIMETRIA"));
    EXPECT_EQ(v->filas[1][2].toString(), QStringLiteral("ROBERTO DIAZ"));

    // "Ver Reporte" does the same, and the window keeps the credential.
    const auto otra = ver();
    w.Command1_Click();
    EXPECT_TRUE(otra->abierto);
    EXPECT_EQ(otra->parametros.value(QStringLiteral("si")).toInt(), 23);
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("120601a01"));
}

TEST_P(FrmRptCardexCalificaTest, AnUnknownCredentialIsSaidAndNoReportOpens) {
    frmrptcardexcalifica w;
    for (const QString& cred : {QStringLiteral("999999Z99"), QStringLiteral("' OR '1'='1"), QString()}) {
        enter(w, cred);
        EXPECT_EQ(ui.script.texts(), QStringList{kCredencialInexistente}) << cred.toStdString();
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("aviso"));
        EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::None);
        EXPECT_EQ(w.txtcred->text(), QString());
        EXPECT_TRUE(ui.script.modalShown.isEmpty());
        ui.script.clear();
    }
}

TEST_P(FrmRptCardexCalificaTest, TheCredentialBoxTakesEveryKey) {
    frmrptcardexcalifica w;
    // No credential mask: letters first, blanks and more than nine characters all reach the box.
    test::teclear(w.txtcred, QStringLiteral("ab 12-X99Z77"));
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("ab 12-X99Z77"));
    int k = 13;
    w.txtcred_KeyPress(k);
    EXPECT_EQ(ui.script.texts(), QStringList{kCredencialInexistente});
}

TEST_P(FrmRptCardexCalificaTest, AStudentOfAnotherProgrammeIsToldSoInsteadOfAnEmptyCardex) {
    frmrptcardexcalifica w;
    enter(w, kLuis);
    EXPECT_TRUE(ui.script.modalShown.isEmpty());  // no viewer
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text,
              QStringLiteral("El alumno 120601A02 es de INGLES EJECUTIVO, no de Belleza: este cardex solo muestra "
                             "calificaciones de Belleza y él no tiene ninguna.\nEl cardex de las demás carreras está en "
                             "\"Reportes\" → \"Cardex de Calif.\" → \"Manual\"."));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("aviso"));
    // The window keeps the credential, as after a report.
    EXPECT_EQ(w.txtcred->text(), kLuis);

    // Whoever the cardex has rows of, or of a beauty career by either column, gets it.
    struct Caso {
        const char* que;
        const char* sql;
    };
    for (const Caso& c : {Caso{"una calificación de Belleza", nullptr},
                          Caso{"la carrera de Belleza", "UPDATE academia SET bdcarr = 30 WHERE bdcred = '120601A02'"}}) {
        ui.script.clear();
        if (c.sql)
            conn().exec(QString::fromLatin1(c.sql));
        else
            belleza(kLuis, kProfesorCompu, 1, QDate(2012, 6, 4), QDate(2012, 8, 31), QStringLiteral("7"));
        const auto otra = ver();
        enter(w, kLuis);
        EXPECT_TRUE(otra->abierto) << c.que;
        EXPECT_TRUE(ui.script.messages.isEmpty()) << c.que;
        conn().exec(QStringLiteral("DELETE FROM CalifBeza"));
    }
}

TEST_P(FrmRptCardexCalificaTest, MissingRowsGiveEmptyParametersAndNoWeek) {
    // Eva: no academia row (no status, no enrolment date), no city, no tuition.
    frmrptcardexcalifica w;
    const auto v = ver();
    enter(w, kSinFicha);
    ASSERT_TRUE(v->abierto);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    for (const char* p : {"dom", "tel", "sta", "ciu"})
        EXPECT_EQ(v->parametros.value(QString::fromLatin1(p)).toString(), QString()) << p;
    for (const char* p : {"si", "usr", "sp", "sj"})
        EXPECT_EQ(v->parametros.value(QString::fromLatin1(p)).toInt(), 0) << p;
    EXPECT_TRUE(v->filas.isEmpty());

    // Ana with a status and a city the catalogues lack.
    conn().exec(QStringLiteral("UPDATE academia SET bdscom = 77 WHERE bdcred = ?"), {kAna});
    conn().exec(QStringLiteral("UPDATE alumnos SET bdciud = 99 WHERE bdcred = ?"), {kAna});
    const auto a = ver();
    enter(w, kAna);
    EXPECT_EQ(a->parametros.value(QStringLiteral("sta")).toString(), QString());
    EXPECT_EQ(a->parametros.value(QStringLiteral("ciu")).toString(), QString());
    EXPECT_EQ(a->parametros.value(QStringLiteral("nombre")).toString(), QStringLiteral("RUIZ SOTO ANA"));
}

TEST_P(FrmRptCardexCalificaTest, TheWeekOfEnrolmentIsTheOneThatHoldsTheDay) {
    // 2012's weeks run Monday to Sunday from 2 January (week 23: 4 to 10 June).
    const struct {
        const char* alta;
        int si;
    } casos[] = {
        {"2012-06-04", 23},           // its first day
        {"2012-06-10", 23},           // its last day
        {"2012-06-10 18:45:00", 23},  // a time part on the last day
        {"2012-06-11", 24},
        {"2012-01-02", 1},
        {"2012-01-01", 0},            // before the calendar's first week
    };
    frmrptcardexcalifica w;
    for (const auto& c : casos) {
        conn().exec(QStringLiteral("UPDATE academia SET bdfalt = ? WHERE bdcred = ?"),
                    {QString::fromLatin1(c.alta), kAna});
        const auto v = ver();
        enter(w, kAna);
        EXPECT_EQ(v->parametros.value(QStringLiteral("si")).toInt(), c.si) << c.alta;
        EXPECT_TRUE(ui.script.messages.isEmpty()) << c.alta;
    }
    EXPECT_EQ(SemanaDeInscripcion(conn(), QDate()).si, 0);
    EXPECT_FALSE(SemanaDeInscripcion(conn(), QDate()).faltante);
}

TEST_P(FrmRptCardexCalificaTest, AYearWithoutItsCalendarIsSaidAndTheReportGoesOnWithWeekZero) {
    conn().exec(QStringLiteral("UPDATE academia SET bdfalt = '2011-09-05' WHERE bdcred = ?"), {kAna});
    frmrptcardexcalifica w;
    const auto v = ver();
    enter(w, kAna);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.texts()[0], CalendarioFaltante(2011).texto());
    EXPECT_TRUE(ui.script.texts()[0].contains(QStringLiteral("2011")));
    ASSERT_TRUE(v->abierto);
    EXPECT_EQ(v->parametros.value(QStringLiteral("si")).toInt(), 0);
}

TEST_P(FrmRptCardexCalificaTest, TheSearchFillsTheBoxButNeverShowsTheReport) {
    frmrptcardexcalifica w;
    w.txtcred->setText(QStringLiteral("120601A02"));
    // Closed without a choice: the box keeps what it had.
    ui.script.queueModal([](QDialog*) { return 0; });
    w.cmdBuscarAlum_Click();
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("120601A02"));
    ui.script.queueModal([](QDialog* d) { return test::elegirAlumno(d, QStringLiteral("120601A01")); });
    w.cmdBuscarAlum_Click();
    EXPECT_EQ(w.txtcred->text(), kAna);
    EXPECT_EQ(ui.script.modalShown, (QList<QString>{students::frmbuskeda::kNombreVentana, students::frmbuskeda::kNombreVentana}));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(FrmRptCardexCalificaTest, TheStudentsReadIsOneFlightAndTheConnectionIsLeftAsFound) {
    for (int s = 1; s <= 40; ++s) cobro(kAna, QStringLiteral("C"), s, 2012);
    const qint64 antes = conn().roundTrips();
    const std::optional<DatosCardexBelleza> d = LeerCardexBelleza(conn(), kAna);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pagos.cargos, 40);
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    // A console that keeps the connection open keeps it; a closed one is closed again.
    frmrptcardexcalifica w;
    ver();
    enter(w, kAna);
    EXPECT_TRUE(cnConexion.isOpen());
    CerrarConexion();
    ver();
    enter(w, kAna);
    EXPECT_FALSE(cnConexion.isOpen());
}

// Enter typed in the credential box and the entry point the group cashier
// console drives show the same cardex: the same screen, messages and viewer
// (its title and the values it was given), for a beauty student, one of
// another programme and an unknown credential.
TEST_P(FrmRptCardexCalificaTest, EnterInTheBoxAndTheDrivenLookUpEndAlike) {
    cobro(kAna, QStringLiteral("C"), 23, 2012);
    const struct {
        const char* nombre;
        QString cred;
        bool reporte;
    } casos[] = {
        {"a beauty student", kAna, true},
        {"a student of another programme", kLuis, false},
        {"unknown", QStringLiteral("999999Z99"), false},
    };
    for (const auto& caso : casos) {
        std::shared_ptr<test::VistaReporte> vista;
        const std::function<void(frmrptcardexcalifica&)> antes = [&](frmrptcardexcalifica&) {
            vista = caso.reporte ? ver() : std::make_shared<test::VistaReporte>();
        };
        const std::function<QStringList(frmrptcardexcalifica&)> pantalla = [&](frmrptcardexcalifica& w) {
            QStringList p{w.txtcred->text(), vista->titulo};
            for (auto it = vista->parametros.cbegin(); it != vista->parametros.cend(); ++it)
                p << it.key() + QLatin1Char('=') + it.value().toString();
            return p;
        };
        const test::Desenlace tecleado =
            test::BuscarTecleando<frmrptcardexcalifica>(ui.script, caso.cred, pantalla, antes);
        const test::Desenlace conducido =
            test::BuscarConducida<frmrptcardexcalifica>(ui.script, caso.cred, pantalla, antes);
        EXPECT_EQ(conducido, tecleado) << caso.nombre;
        EXPECT_EQ(tecleado.modales.size(), caso.reporte ? 1 : 0) << caso.nombre;
        EXPECT_EQ(tecleado.mensajes.size(), caso.reporte ? 0 : 1) << caso.nombre;
    }
}
