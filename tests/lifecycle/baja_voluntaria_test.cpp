// The voluntary withdrawal: the role and payment check, the status written,
// the look-up, the question before any write, what is written and removed,
// and the slip only after a committed withdrawal.
#include "ciclo_fixture.h"
#include "core/limites.h"
#include "lifecycle/baja_voluntaria.h"
#include "lifecycle/egreso.h"
#include "lifecycle/frmbajvol.h"
#include "platform/print/recorder.h"
#include "session/dataaccess.h"
#include "support/buscar.h"
#include "support/rol.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::lifecycle;
using test::buscar;

// These rule checks use no database: role numbers are weighed against the paid week given, with 5
// as the working week.
TEST(BajaVoluntariaReglas, RoleAgainstPaymentState) {
    // The working week is 5; the previous one 4.
    const std::optional<int> nada, actual = 5, anterior = 4;
    struct Caso {
        int puesto;
        std::optional<int> pago;
        bool permitida;
    };
    // The only refused rows pair the previous week 4 with role numbers 100, 2 or 600. Role numbers
    // 700, 800 and 900 pass even then, and 100 passes with no payment or with week 5.
    const Caso casos[] = {
        {100, nada, true},     {100, actual, true},    {100, anterior, false},
        {2, anterior, false},  {600, anterior, false},
        {700, anterior, true}, {800, anterior, true},  {900, anterior, true},
        {700, nada, true},     {900, actual, true},
    };
    // Role numbers go through test::rolNumero; the failure message names the role and the week,
    // with -1 standing for no payment.
    for (const Caso& c : casos)
        EXPECT_EQ(BajaVoluntariaPermitida({.usuario = 27, .puesto = test::rolNumero(c.puesto)}, c.pago, 5), c.permitida)
            << c.puesto << " " << (c.pago ? *c.pago : -1);
    // Status 3 only for the administrator who asks for it.
    EXPECT_EQ(EstatusBajaVoluntaria(true, {.usuario = 27, .puesto = rol::kAdministrador}), 3);
    EXPECT_EQ(EstatusBajaVoluntaria(false, {.usuario = 27, .puesto = rol::kAdministrador}), 4);
    // Asking for the promotion drop as cashier, coordinator or supervisor still gives 4.
    for (Rol puesto : {rol::kCajero, rol::kCoordinador, rol::kSupervisor}) EXPECT_EQ(EstatusBajaVoluntaria(true, {.usuario = 27, .puesto = puesto}), 4) << puesto;
}

// The fixture covers the withdrawal window and its recording, with one enrolled student and a
// print recorder.
class BajaVoluntariaTest : public test::CicloBase {
protected:
    static inline const QString kCred = QStringLiteral("110601A01");
    // Employee 27 at campus 1 on the test's working date, in the role given.
    static Estacion cajero(Rol puesto) { return {.usuario = 27, .puesto = puesto, .plantel = 1, .fecha = kHoy}; }

    void SetUp() override {
        CicloBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Every test drops this student, enrolled at campus 1; the tests reset the four status
        // columns to 2 between runs.
        alumno({kCred, 1, 2, 2, 2, 2});
    }

    // Adds a re-enrolment for the student dated dia, so the tests can tell which one the
    // withdrawal removes.
    void reingresoDe(const QDate& dia, const QString& semana) {
        conn().exec(QStringLiteral("INSERT INTO reingresos (bdcred, bdrfsi, bdtipo, bdases, bdsant, bdspag, bdavig, "
                                   "bdimpc, bddesc) VALUES (?, ?, 0, 'ESCUELA', ?, 6, 2013, 450, 'REINGRESO')"),
                    {kCred, dia, semana});
    }
    // The column name is spliced into the SQL, and the callers here pass only literal column
    // names.
    int estatus(const char* col) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM academia WHERE bdcred = ?").arg(QLatin1String(col)), {kCred})
            .toInt();
    }

    // Captures printed pages so the tests can count slips and read them; it can also be set not
    // ready.
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(BajaVoluntariaTest);

// In these database payment cases, weeks 4 and 5 of 2013 act as the previous and current weeks,
// and rows of other weeks do not count.
TEST_P(BajaVoluntariaTest, RoleAndPaymentStateOnTheDatabase) {
    struct Caso {
        const char* que;
        int puesto;
        QList<int> semanas2013;  // weekly tuition rows of 2013
        bool dada;
    };
    const Caso casos[] = {
        {"no weekly tuition", 100, {}, true},
        {"paid the current week", 100, {4, 5}, true},
        {"paid neither week", 100, {2, 3}, true},
        {"paid the previous week only", 100, {3, 4}, false},
        {"the coordinator, previous week only", 700, {3, 4}, true},
        {"the supervisor, previous week only", 800, {3, 4}, true},
        {"the administrator, previous week only", 900, {3, 4}, true},
    };
    for (const Caso& c : casos) {
        // Each case starts with no payments, no withdrawals and all four statuses at 2, so the
        // student can be found again.
        fixture().exec(QStringLiteral("DELETE FROM cobros"));
        conn().exec(QStringLiteral("DELETE FROM bajas"));
        conn().exec(QStringLiteral("UPDATE academia SET bdscom = 2, bdsing = 2, bdStatBeza = 2, bdStatChef = 2, "
                                   "bdbajv = NULL"));
        for (int s : c.semanas2013) fila(kCred, 2013, s);
        // A row of another code in the current week is no weekly tuition.
        fila(kCred, 2013, 5, QStringLiteral("JUSTIF"));
        sesion().intPuesto = test::rolNumero(c.puesto);
        ui.script.clear();
        frmbajvol w;
        w.show();
        buscar(w, kCred);
        w.btnbajavoluntaria_Click();
        // A withdrawal that goes through asks first and then confirms; a refusal shows only the
        // debt text, with no question.
        const QStringList esperado = c.dada
                                         ? QStringList{QStringLiteral("¿Desea dar de Baja al alumno?"),
                                                       QStringLiteral("Se dio de baja Exitosamente")}
                                         : QStringList{kTextoAdeudoBaja};
        EXPECT_EQ(ui.script.texts(), esperado) << c.que;
        // The computing status moves from 2 to 4 only when the withdrawal went through.
        EXPECT_EQ(estatus("bdscom"), c.dada ? 4 : 2) << c.que;
        EXPECT_EQ(cuenta(QStringLiteral("bajas")), c.dada ? 1 : 0) << c.que;
        // The window closes both after a withdrawal and after a refusal for debt.
        EXPECT_FALSE(w.isVisible()) << c.que;
    }
}

TEST_P(BajaVoluntariaTest, WritesTheDropTheDescriptionAndRemovesTodaysReEnrolmentRecord) {
    reingresoDe(kHoy, QStringLiteral("2012-45"));
    reingresoDe(kHoy.addDays(-1), QStringLiteral("2012-40"));
    frmbajvol w;
    buscar(w, kCred);
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("RUIZ SOTO ANA"));
    // After a successful look-up the credential box locks and the withdrawal button opens; the
    // description starts as Capturar followed by a newline.
    EXPECT_FALSE(w.txticlave->isEnabled());
    EXPECT_TRUE(w.btnbajavoluntaria->isEnabled());
    EXPECT_EQ(w.txtdesc->toPlainText(), QStringLiteral("Capturar\n"));
    // The semicolon and the quote in the description are stored as typed.
    w.txtdesc->setPlainText(QStringLiteral("SE CAMBIA DE CIUDAD; LO DICE O'HARA"));
    w.btnbajavoluntaria_Click();

    // Without the promotion option, each of the four statuses becomes 4.
    for (const char* col : {"bdscom", "bdsing", "bdStatBeza", "bdStatChef"}) EXPECT_EQ(estatus(col), 4) << col;
    // The student row records the flag 1, user 27 and today's date as the withdrawal date.
    EXPECT_EQ(cuenta(QStringLiteral("academia"), QStringLiteral("bdbajv = 1 AND bdbusr = 27 AND bdfbaj = ?"), {kHoy}),
              1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bddesc FROM bajas WHERE bdcred = ?"), {kCred}).toString(),
              QStringLiteral("SE CAMBIA DE CIUDAD; LO DICE O'HARA"));
    // Today's record goes; yesterday's stays.
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("reingresos"), QStringLiteral("bdrfsi = ?"), {kHoy.addDays(-1)}), 1);
    // The slip was not asked for.
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(BajaVoluntariaTest, PromotionDropOnlyForTheAdministrator) {
    for (Rol puesto : {rol::kAdministrador, rol::kSupervisor}) {
        conn().exec(QStringLiteral("UPDATE academia SET bdscom = 2, bdsing = 2, bdStatBeza = 2, bdStatChef = 2"));
        sesion().intPuesto = puesto;
        frmbajvol w;
        EXPECT_EQ(w.optBajaProm->isEnabled(), puesto == rol::kAdministrador);
        buscar(w, kCred);
        // For the supervisor the option is disabled yet still checked here by code, and the status
        // must still come out 4, not 3.
        w.optBajaProm->setChecked(true);
        w.btnbajavoluntaria_Click();
        for (const char* col : {"bdscom", "bdsing", "bdStatBeza", "bdStatChef"})
            EXPECT_EQ(estatus(col), puesto == rol::kAdministrador ? 3 : 4) << puesto << " " << col;
    }
    // The rule holds for the recording itself, whatever the caller asks.
    conn().exec(QStringLiteral("UPDATE academia SET bdscom = 2, bdsing = 2"));
    // A cashier's recording with the promotion flag set is still written, with status 4.
    BajaVoluntaria b{kCred, cajero(rol::kCajero), true, QStringLiteral("X"), std::nullopt, {2013, 5}};
    EXPECT_EQ(GrabarBajaVoluntaria(conn(), b), ResultadoBaja::Grabada);
    EXPECT_EQ(estatus("bdscom"), 4);
}

TEST_P(BajaVoluntariaTest, NoWritesNothingAndPrintsNothing) {
    reingresoDe(kHoy, QStringLiteral("2012-45"));
    frmbajvol w;
    w.show();
    buscar(w, kCred);
    // The slip is asked for, yet a No answer must print nothing.
    w.Check1->setChecked(true);
    ui.script.clear();
    // The queued No answers the question, and the second message confirms that nothing was done.
    ui.script.queueAnswer(ui::Answer::No);
    w.btnbajavoluntaria_Click();
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Desea dar de Baja al alumno?"),
                                              QStringLiteral("No se dio de baja Exitosamente")}));
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Reingresar"));
    EXPECT_EQ(estatus("bdscom"), 2);
    EXPECT_EQ(cuenta(QStringLiteral("bajas")), 0);
    // Today's re-enrolment record is left in place, since nothing was written.
    EXPECT_EQ(cuenta(QStringLiteral("reingresos")), 1);
    EXPECT_EQ(impresora->count(), 0);
    // The window closes after the No as well.
    EXPECT_FALSE(w.isVisible());
}

TEST_P(BajaVoluntariaTest, TheSlipIsPrintedAfterTheCommit) {
    frmbajvol w;
    buscar(w, kCred);
    // Check1 asks for the slip, which is printed only once the withdrawal has committed.
    w.Check1->setChecked(true);
    w.txtdesc->setPlainText(QStringLiteral("CAMBIO DE DOMICILIO"));
    w.btnbajavoluntaria_Click();
    ASSERT_EQ(impresora->count(), 1);
    const print::Page& p = impresora->lastPage();
    EXPECT_NE(p.find(QStringLiteral("INSTITUTO VELMORA")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Credencial: 110601A01")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Horario: LUN-VIE 08:")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Prof.(a): ROBERTO DIAZ PEÑA")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Fecha de Movimiento: 28/ene/2013")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Descripción: CAMBIO DE DOMICILIO")), nullptr);

    // A printer that fails leaves the withdrawal recorded and says so.
    conn().exec(QStringLiteral("UPDATE academia SET bdscom = 2, bdsing = 2"));
    // With the printer not ready, the slip fails after the withdrawal is recorded.
    impresora->notReady = true;
    ui.script.clear();
    frmbajvol w2;
    buscar(w2, kCred);
    w2.Check1->setChecked(true);
    ui.script.queueAnswer(ui::Answer::Yes);
    ui.script.queueAnswer(ui::Answer::Cancel);  // not sent again at the message
    w2.btnbajavoluntaria_Click();
    // Exactly two texts appear: the question, and the message naming the credential and the failed
    // slip.
    ASSERT_EQ(ui.script.texts().size(), 2);
    EXPECT_TRUE(ui.script.texts().at(1).startsWith(QStringLiteral("Se dio de baja al alumno 110601A01, pero no se imprimió el formato de baja")))
        << ui.script.texts().at(1).toStdString();
    // Both withdrawals are in bajas, the second one despite the failed slip.
    EXPECT_EQ(cuenta(QStringLiteral("bajas")), 2);
}

// The slip names each programme's student with his own programme's
// schedule and teacher ("NO ASIGNADO" for a group without one), never the
// computing group he does not take. (The student of the English career who
// finished computing is not looked up: the withdrawal takes only students
// whose computing and English statuses have not ended.)
TEST_P(BajaVoluntariaTest, TheSlipNamesTheGroupOfTheStudentsOwnProgramme) {
    for (const test::AlumnoDePrograma& a : test::escuelaDeProgramas(conn())) {
        if (a.cred.endsWith(QLatin1String("P03"))) continue;
        SCOPED_TRACE(a.cred.toStdString());
        frmbajvol w;
        buscar(w, a.cred);
        // The look-up must enable the button for each student; on failure the messages shown are
        // printed.
        ASSERT_TRUE(w.btnbajavoluntaria->isEnabled()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        w.Check1->setChecked(true);  // the slip
        w.txtdesc->setPlainText(QStringLiteral("CAMBIO DE DOMICILIO"));
        w.btnbajavoluntaria_Click();
        ASSERT_GT(impresora->count(), 0);
        const print::Page& p = impresora->lastPage();
        EXPECT_NE(p.find(QStringLiteral("Credencial: ") + a.cred), nullptr);
        // Only the first 11 characters of the schedule are matched, the same length as the LUN-VIE
        // 08: check above.
        EXPECT_NE(p.find(QStringLiteral("Horario: ") + a.horario.left(11)), nullptr) << p.allTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(p.find(QStringLiteral("Prof.(a): ") + a.profesor), nullptr) << p.allTexts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_P(BajaVoluntariaTest, LookUpFindsOnlyStudentsOfTheCampusNotDroppedNorGraduated) {
    alumno({QStringLiteral("110601A02"), 2, 2, 2});  // another campus
    alumno({QStringLiteral("110601A03"), 1, 4, 2});
    alumno({QStringLiteral("110601A04"), 1, 2, 7});
    alumno({QStringLiteral("110601A05"), 1, 3, 3});  // an earlier promotion drop
    frmbajvol w;
    // A02 is at campus 2, A03 and A04 carry the values 4 and 7 in their status fields, and A99
    // does not exist. Each gets the same Atención message and leaves the credential box open.
    for (const char* cred : {"110601A02", "110601A03", "110601A04", "110601A99"}) {
        ui.script.clear();
        buscar(w, QString::fromLatin1(cred));
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No se localizó la credencial")}) << cred;
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
        EXPECT_FALSE(w.btnbajavoluntaria->isEnabled()) << cred;
        EXPECT_TRUE(w.txticlave->isEnabled()) << cred;
    }
    ui.script.clear();
    // The earlier promotion drop does not block a look-up: there is no message and the button is
    // enabled.
    buscar(w, QStringLiteral("110601A05"));
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_TRUE(w.btnbajavoluntaria->isEnabled());
    // Backspace forgets him.
    int atras = 8;
    w.txticlave_KeyPress(atras);
    EXPECT_FALSE(w.btnbajavoluntaria->isEnabled());
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
}

TEST_P(BajaVoluntariaTest, AnEmptyDescriptionIsAskedForAndTheWindowStays) {
    frmbajvol w;
    w.show();
    buscar(w, kCred);
    // The description is cleared after the look-up prefilled it.
    w.txtdesc->clear();
    w.btnbajavoluntaria_Click();
    // Only the request for a description appears; no question is asked.
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Inserta la descripcion correspondiente")});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.btnbajavoluntaria->isEnabled());
    EXPECT_EQ(cuenta(QStringLiteral("bajas")), 0);
}

TEST_P(BajaVoluntariaTest, TheRecordingReadsAgainWhatTheQuestionRestedOn) {
    // Between the question and the recording the student paid the previous
    // week only (a correction elsewhere), or another workstation dropped him.
    fila(kCred, 2013, 4);
    BajaVoluntaria b{kCred, cajero(rol::kCajero), false, QStringLiteral("X"), SemanaAnio{2013, 4}, {2013, 5}};
    EXPECT_EQ(GrabarBajaVoluntaria(conn(), b), ResultadoBaja::Adeudo);
    EXPECT_EQ(estatus("bdscom"), 2);
    EXPECT_EQ(cuenta(QStringLiteral("bajas")), 0);

    // An administrator passes the payment rule, but with computing status 4 the student counts as
    // dropped, so the recording returns NoLocalizada.
    b.estacion.puesto = rol::kAdministrador;
    conn().exec(QStringLiteral("UPDATE academia SET bdscom = 4"));
    EXPECT_EQ(GrabarBajaVoluntaria(conn(), b), ResultadoBaja::NoLocalizada);
    EXPECT_EQ(cuenta(QStringLiteral("bajas")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("academia"), QStringLiteral("bdbajv = 1")), 0);
}

TEST_P(BajaVoluntariaTest, ThePreviousWeekComesFromTheCalendar) {
    // The previous week of the working date is week 4 of 2013, the week the payment cases treat as
    // previous.
    EXPECT_EQ(SemanaAnteriorBaja(conn(), kHoy), (SemanaAnio{2013, 4}));
    // 7 January 2013 minus seven days is 31 December 2012: week 1 of 2013.
    EXPECT_EQ(SemanaAnteriorBaja(conn(), QDate(2013, 1, 7)), (SemanaAnio{2013, 1}));
    // No calendar holds the day: no previous week.
    EXPECT_EQ(SemanaAnteriorBaja(conn(), QDate(2016, 6, 1)), std::nullopt);
}

// The recording refuses what its columns cannot hold, naming the field, the
// same on both backends: nothing written.
TEST_P(BajaVoluntariaTest, TheRecordingRefusesTextsItsColumnsCannotHold) {
    // Each case hits a different limit: 11 characters against 9 for the credential, 240 against
    // 239 for the description, and a NUL character.
    const struct {
        QString credencial, descripcion, mensaje;
    } casos[] = {
        {QStringLiteral("' OR 1=1 --"), QStringLiteral("X"),
         QStringLiteral("Credencial: admite a lo más 9 caracteres y tiene 11. No se grabó nada.")},
        {kCred, QString(240, QLatin1Char('d')),
         QStringLiteral("Descripción: admite a lo más 239 caracteres y tiene 240. No se grabó nada.")},
        {kCred, QStringLiteral("CAMBIO") + QChar(0) + QStringLiteral("X"),
         QStringLiteral("Descripción: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
    };
    for (const auto& k : casos) {
        BajaVoluntaria b{k.credencial, cajero(rol::kAdministrador), false, k.descripcion, std::nullopt, {2013, 5}};
        try {
            GrabarBajaVoluntaria(conn(), b);
            ADD_FAILURE() << k.mensaje.toStdString();
        } catch (const ValorRechazado& e) {
            EXPECT_EQ(e.texto(), k.mensaje);
        }
        // Each refusal leaves no transaction open on the connection.
        EXPECT_FALSE(conn().inTransaction());
    }
    EXPECT_EQ(cuenta(QStringLiteral("bajas")), 0);
    // Nothing was recorded, and the student's computing status is still 2.
    EXPECT_EQ(estatus("bdscom"), 2);
    // A NUL in the credential of a graduation is refused the same way.
    try {
        GrabarEgreso(conn(), QStringLiteral("1306") + QChar(0) + QStringLiteral("01A01"), estacionOperador(kHoy));
        ADD_FAILURE() << "graduated";
    } catch (const ValorRechazado& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada."));
    }
}
