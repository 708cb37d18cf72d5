// The three presentados registration windows: the start in force, the
// student's look-up per programme, the status and view refusals, the
// administrator's removal, the operator's confirmation and two workstations
// registering one student.
#include "grupos_fixture.h"

#include "groups/frmpresen.h"
#include "groups/presentados.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <memory>

using namespace kelba;
using namespace kelba::groups;

namespace {

const QString kCred = QStringLiteral("250101A01");   // campus 1
const QString kOtro = QStringLiteral("250102B02");   // campus 2
// The March start, which SetUp opens at both campuses from 1 to 15 March 2025; every registration
// below is made under it.
const QString kInicio = QStringLiteral("MAR 25");

// Builds the window of programme p behind the shared VentanaPresentados interface, so one test
// body can drive all three windows; a Programa value outside the switch yields nullptr.
std::unique_ptr<VentanaPresentados> abrir(Programa p) {
    switch (p) {
    case Programa::ComputacionIngles: return std::make_unique<frmpresen>();
    case Programa::Belleza: return std::make_unique<frmBezaPresent>();
    case Programa::CarreraVar: return std::make_unique<frmChefPresent>();
    }
    return nullptr;
}

// A message service that lets another workstation act while the operator
// reads the registration question.
class ServicioConPausaRegistro : public ui::ScriptedService {
public:
    // Runs, when set, just before the registration question is answered; the two-workstation test
    // uses this gap to let a second connection write first.
    std::function<void()> alPreguntar;
    ui::Answer message(const QString& text, const QString& title, ui::Buttons b, ui::Icon i,
                       ui::DefaultButton d, ui::Escape e) override {
        // Only the registration question, recognised by its opening text, triggers the callback;
        // every message is still recorded and answered by the scripted base.
        if (text.startsWith(QStringLiteral("¿ DESEAS REGISTRAR")) && alPreguntar) alPreguntar();
        return ScriptedService::message(text, title, b, i, d, e);
    }
};

}  // namespace

class PresentadosTest : public test::GruposBase {
protected:
    void SetUp() override {
        GruposBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Campus 1 gets a January start and the March start, and campus 2 gets the March start
        // too, so a March working date resolves to kInicio at either campus while the January
        // start stays an earlier one.
        inicio(QStringLiteral("ENE 25"), QDate(2025, 1, 6), QDate(2025, 1, 20), 1);
        inicio(kInicio, QDate(2025, 3, 1), QDate(2025, 3, 15), 1);
        inicio(kInicio, QDate(2025, 3, 1), QDate(2025, 3, 15), 2);
        alumno(kCred, 1);
        // kOtro is at campus 2, with both status columns at 2 and a name of his own; kCred is at
        // campus 1 with the fixture's default statuses.
        alumno(kOtro, 2, 2, 2, QStringLiteral("LUIS"), QStringLiteral("PEREZ"), QStringLiteral("MORA"));
    }
    static void registrar(VentanaPresentados& w, const QString& cred) {
        // Types the credential and presses Return, the path the windows take to register; whether
        // the box is kept or cleared afterwards shows how the window ended.
        w.txtcred->setText(cred);
        test::tecla(w.txtcred, Qt::Key_Return);
    }
    int registros(Programa p, const QString& cred) {
        // Counts the credential's rows in whichever table TablaPresentados names for the
        // programme.
        return contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdcred = ?").arg(TablaPresentados(p)), {cred});
    }
    static QStringList rejilla(const VentanaPresentados& w) {
        QStringList out;
        // Flattens the grid into "credential date" strings from its first two columns, in
        // displayed row order, so the tests can also compare order.
        for (int f = 0; f < w.UGrid->rowCount(); ++f) out << w.UGrid->item(f, 0)->text() + QLatin1Char(' ') + w.UGrid->item(f, 1)->text();
        return out;
    }
};
KELBA_DB_TEST_SUITE(PresentadosTest);

TEST_P(PresentadosTest, RegistrationOpensOnlyInsideAStartsWindow) {
    // Both ends of the March start are inside it: the window finds kInicio, raises no message,
    // enables the box and titles the grid with the start's dates.
    for (const QDate& dia : {QDate(2025, 3, 1), QDate(2025, 3, 15)}) {
        sesion().datFechaActual = dia;
        frmpresen w;
        EXPECT_TRUE(ui.script.messages.isEmpty());
        EXPECT_EQ(w.strInicio(), kInicio);
        EXPECT_EQ(w.marcoGrid->title(), QStringLiteral("ALUMNOS PRESENTADOS DEL 01/03/2025 al 15/03/2025"));
        EXPECT_TRUE(w.txtcred->isEnabled());
    }
    // The day after the start ends lies in no start, so the window warns once, disables the box,
    // the button and the grid, and keeps its plain title.
    sesion().datFechaActual = QDate(2025, 3, 16);
    frmBezaPresent w;
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, kFechaNoAutorizada);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("AVISO"));
    EXPECT_FALSE(w.txtcred->isEnabled());
    EXPECT_FALSE(w.SSCommand1->isEnabled());
    EXPECT_FALSE(w.UGrid->isEnabled());
    EXPECT_EQ(w.marcoGrid->title(), QStringLiteral("Presentados de Belleza Capturados"));
    // Calling the save directly while no start is in force still writes nothing to the beauty
    // table.
    w.grabarpresentado();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM presentadosBeza")), 0);
}

TEST_P(PresentadosTest, ARegistrationRecordsTheStartCampusDayAndOperator) {
    sesion().datFechaActual = QDate(2025, 3, 3);
    frmpresen w;
    // Surrounding spaces and lower case are accepted: " 250101a01 " is stored as 250101A01, which
    // is kCred.
    registrar(w, QStringLiteral(" 250101a01 "));
    // No answer is queued here, and the registration goes ahead: first the OK/Cancel question
    // naming the student, then the confirmation.
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("¿ DESEAS REGISTRAR COMO PRESENTADO A RUIZ SOTO ANA ?"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("¿SEGURO DE REGISTRARLO?"));
    EXPECT_EQ(ui.script.messages[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(ui.script.messages[1].text, kRegistradoCorrectamente);
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("AVISO"));
    const db::Recordset r = bd().query(QStringLiteral("SELECT bdcred, bdfpre, bdnini, bdplan, bdusua FROM presentados"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("bdcred")), kCred);
    EXPECT_EQ(r.date(QStringLiteral("bdfpre")), QDate(2025, 3, 3));  // the working date, not the clock
    EXPECT_EQ(r.text(QStringLiteral("bdnini")), kInicio);
    EXPECT_EQ(r.toInt(QStringLiteral("bdplan")), 1);
    // The operator column holds the session's user, 27 here.
    EXPECT_EQ(r.toInt(QStringLiteral("bdusua")), 27);
    // After success the box is emptied and the grid read again, showing the new row with the
    // working date.
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_EQ(rejilla(w), QStringList{QStringLiteral("250101A01 03/03/2025")});
}

TEST_P(PresentadosTest, GraduatedOrDroppedStudentsAreRefusedOnBothColumns) {
    const struct {
        QVariant scom, sing;
        bool refused;
    } casos[] = {{4, 4, true}, {7, 7, true}, {4, 2, false}, {7, 4, false}, {QVariant(), QVariant(), false}, {4, QVariant(), false}};
    int n = 0;
    for (const auto& c : casos) {
        // Credentials 250101C01 to 250101C06 in case order, all at campus 1; the windows below try
        // the first, which has 4 on both statuses.
        const QString cred = QStringLiteral("25010%1C01").arg(++n);
        alumno(cred, 1, c.scom, c.sing);
        SCOPED_TRACE(cred.toStdString());
        AlumnoPresentado a;
        a.bdscom = c.scom;
        a.bdsing = c.sing;
        EXPECT_EQ(EgresadoOBaja(a), c.refused);
    }
    // Every window reads the computing and English statuses, whatever its programme.
    for (Programa p : {Programa::ComputacionIngles, Programa::Belleza, Programa::CarreraVar}) {
        ui.script.clear();
        const auto w = abrir(p);
        registrar(*w, QStringLiteral("250101C01"));
        ASSERT_EQ(ui.script.messages.size(), 1);
        // The refusal text differs by programme, and the box keeps the credential so it can be
        // corrected.
        EXPECT_EQ(ui.script.messages[0].text, MensajeEgresadoOBaja(p));
        EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
        EXPECT_EQ(w->txtcred->text(), QStringLiteral("250101C01"));  // kept
        EXPECT_EQ(registros(p, QStringLiteral("250101C01")), 0);
    }
    EXPECT_NE(MensajeEgresadoOBaja(Programa::ComputacionIngles).indexOf(QStringLiteral("Difinitiva")), -1);
    EXPECT_NE(MensajeEgresadoOBaja(Programa::Belleza).indexOf(QStringLiteral("Definitiva")), -1);
}

TEST_P(PresentadosTest, EachWindowFindsItsStudentsAndAsksTheView) {
    // A student of another campus: computing registers him under this campus.
    const struct {
        Programa p;
        QString mensaje;
    } otroPlantel[] = {{Programa::ComputacionIngles, kRegistradoCorrectamente},
                       {Programa::Belleza, kNoExisteCredencial},
                       {Programa::CarreraVar, kNoExisteCredencial}};
    // kOtro is at campus 2 while the session's campus is 1. Computing registers him anyway, the
    // other two report no such credential, and each window empties the box.
    for (const auto& c : otroPlantel) {
        ui.script.clear();
        const auto w = abrir(c.p);
        registrar(*w, kOtro);
        EXPECT_EQ(ui.script.messages.last().text, c.mensaje) << TablaPresentados(c.p).toStdString();
        EXPECT_TRUE(w->txtcred->text().isEmpty());
    }
    // contar returns the query's first value, here his one row's bdplan: 1, the session's campus,
    // not his own 2.
    EXPECT_EQ(contar(QStringLiteral("SELECT bdplan FROM presentados WHERE bdcred = ?"), {kOtro}), 1);
    // This last message came from the design window, which titles the unknown-credential notice
    // "Aviso" rather than "AVISO".
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Aviso"));
    // The view sees only the computing row just written.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM vPresentados")), 1);

    // A beauty presentado of an earlier start at this campus: computing and
    // beauty refuse him; the fourth programme looks at this start only.
    presentado(QStringLiteral("presentadosBeza"), kCred, QStringLiteral("ENE 25"), 1);
    // A beauty row under ENE 25 makes kCred previously registered for both the computing and the
    // beauty windows, even though the start in force is MAR 25.
    for (Programa p : {Programa::ComputacionIngles, Programa::Belleza}) {
        ui.script.clear();
        const auto w = abrir(p);
        registrar(*w, kCred);
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("** PREVIAMENTE REGISTRADO EN INICIO **"));
        EXPECT_TRUE(w->txtcred->text().isEmpty());
    }
    EXPECT_EQ(registros(Programa::ComputacionIngles, kCred), 0);
    ui.script.clear();
    // The design window looks at the current start only, so the January beauty row does not stop
    // kCred.
    auto chef = abrir(Programa::CarreraVar);
    EXPECT_EQ(chef->windowTitle(), QStringLiteral("Control de Presentados de Diseño"));
    registrar(*chef, kCred);
    EXPECT_EQ(ui.script.texts().last(), kRegistradoCorrectamente);
    // Registered in this start by another programme: the fourth programme's own message.
    alumno(QStringLiteral("250101D01"), 1);
    // 250101D01 is registered under kInicio in the computing table, so the design window refuses
    // him with its own wording and writes nothing to its table.
    presentado(QStringLiteral("presentados"), QStringLiteral("250101D01"), kInicio, 1);
    registrar(*chef, QStringLiteral("250101D01"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("** PREVIAMENTE REGISTRADO EN INICIO DE OTRA CARRERA**"));
    EXPECT_EQ(registros(Programa::CarreraVar, QStringLiteral("250101D01")), 0);
}

TEST_P(PresentadosTest, TheAdministratorMayRemoveARegistration) {
    // kCred is already registered for this start, so pressing Enter offers removal instead of
    // registration.
    presentado(QStringLiteral("presentados"), kCred, kInicio, 1);
    frmpresen w;
    // No: nothing goes, the box is emptied and the grid read again.
    ui.script.queueAnswer(ui::Answer::No);
    // With No queued, the one question is titled KELBA and the row stays.
    registrar(w, kCred);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("deseas borrarlo??")});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("KELBA"));
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_EQ(registros(Programa::ComputacionIngles, kCred), 1);
    // Another role is told it is there.
    ui.script.clear();
    // A supervisor, user 450, is only told the credential is already there, and calling
    // BorrarPresentado directly with a supervisor station throws Rechazo.
    sesion().intPuesto = rol::kSupervisor;
    sesion().lngUsuario = 450;
    registrar(w, kCred);
    EXPECT_EQ(ui.script.texts(), QStringList{kPreviamenteRegistrado});
    EXPECT_EQ(registros(Programa::ComputacionIngles, kCred), 1);
    EXPECT_THROW(BorrarPresentado(bd(), Programa::ComputacionIngles, kCred, kInicio, test::estacionGrupos(27, rol::kSupervisor)),
                 Rechazo);
    // A credential holding a NUL removes nothing, the same on both backends.
    try {
        // A trailing NUL makes the credential unstorable; the refusal names the field, and the
        // existing row is untouched.
        BorrarPresentado(bd(), Programa::ComputacionIngles, kCred + QChar(0), kInicio, test::estacionGrupos());
        ADD_FAILURE() << "removed";
    } catch (const Rechazo& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada."));
    }
    EXPECT_EQ(registros(Programa::ComputacionIngles, kCred), 1);
    // Yes: gone.
    ui.script.clear();
    // Back as administrator with no answer queued, the removal proceeds: two messages, no row, and
    // an empty grid.
    sesion().intPuesto = rol::kAdministrador;
    registrar(w, kCred);
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("deseas borrarlo??"), kAlumnoBorrado}));
    EXPECT_EQ(registros(Programa::ComputacionIngles, kCred), 0);
    EXPECT_TRUE(rejilla(w).isEmpty());
}

TEST_P(PresentadosTest, CancelKeepsTheBoxAndBackspaceEmptiesIt) {
    frmBezaPresent w;
    // Cancel at the question keeps the credential in the box and reports kNoSeGrabo; Backspace
    // then clears the whole box, not one character.
    ui.script.queueAnswer(ui::Answer::Cancel);
    registrar(w, kCred);
    EXPECT_EQ(ui.script.texts().last(), kNoSeGrabo);
    EXPECT_EQ(w.txtcred->text(), kCred);
    EXPECT_EQ(registros(Programa::Belleza, kCred), 0);
    test::tecla(w.txtcred, Qt::Key_Backspace);
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    // An unknown credential empties the box.
    registrar(w, QStringLiteral("999999Z99"));
    EXPECT_EQ(ui.script.texts().last(), kNoExisteCredencial);
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    // "Agregar" registers as Enter does.
    w.txtcred->setText(kCred);
    // The button runs the same registration as Return and ends with the same confirmation.
    w.SSCommand1->click();
    EXPECT_EQ(ui.script.texts().last(), kRegistradoCorrectamente);
    EXPECT_EQ(registros(Programa::Belleza, kCred), 1);
}

TEST_P(PresentadosTest, ARoleTheMenuDoesNotGiveRegistersNothing) {
    // A cashier is refused by the window before any question and by RegistrarPresentado itself, so
    // the role rule holds away from the UI too.
    sesion().intPuesto = rol::kCajero;
    frmpresen w;
    registrar(w, kCred);
    EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoPresentados});
    EXPECT_EQ(registros(Programa::ComputacionIngles, kCred), 0);
    Registro r{Programa::ComputacionIngles, kCred, kInicio, test::estacionGrupos(27, rol::kCajero)};
    EXPECT_THROW(RegistrarPresentado(bd(), r), Rechazo);
}

TEST_P(PresentadosTest, ARegistrationRefusesWhatItsColumnsCannotHold) {
    const struct {
        QString credencial, inicio, mensaje;
    } casos[] = {
        {QStringLiteral("250101A011"), kInicio,
         QStringLiteral("Credencial: admite a lo más 9 caracteres y tiene 10. No se grabó nada.")},
        {QStringLiteral("2501") + QChar(0) + QStringLiteral("1A01"), kInicio,
         QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {kCred, QStringLiteral("INICIO DE MARZO 2025"),
         QStringLiteral("Inicio: admite a lo más 15 caracteres y tiene 20. No se grabó nada.")},
    };
    // The column limits are 9 characters for the credential (10 given), 15 for the start (20
    // given), and no NUL; each refusal names the field, and no case writes a row.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        Registro r{Programa::ComputacionIngles, c.credencial, c.inicio, test::estacionGrupos(27, rol::kAdministrador)};
        try {
            RegistrarPresentado(bd(), r);
            ADD_FAILURE() << "registered";
        } catch (const Rechazo& e) {
            EXPECT_EQ(e.texto(), c.mensaje);
        }
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM presentados")), 0);
}

// The save finds the student again as its window does: a credential of no
// student (a pattern character too), a student the programme's window does
// not know at the campus, a graduated or dropped one: refused, nothing written.
TEST_P(PresentadosTest, ARegistrationFindsTheStudentAgainAndRefusesWhomItsWindowRefuses) {
    // 250101A09 has 4 on both statuses, the refused pair.
    alumno(QStringLiteral("250101A09"), 1, 4, 4);
    // Under a LIKE match, 250101A_1 would fit 250101A01 with _ standing for its 0, and % would fit
    // any credential; here both are reported as not located, so the look-up matches exactly.
    const struct {
        Programa programa;
        QString credencial, mensaje;
    } casos[] = {
        {Programa::ComputacionIngles, QStringLiteral("%"), QStringLiteral("No se localizó la credencial %; no se grabó nada.")},
        {Programa::ComputacionIngles, QStringLiteral("250101A_1"),
         QStringLiteral("No se localizó la credencial 250101A_1; no se grabó nada.")},
        {Programa::Belleza, kOtro, QStringLiteral("No se localizó la credencial 250102B02; no se grabó nada.")},
        {Programa::ComputacionIngles, QStringLiteral("250101A09"), MensajeEgresadoOBaja(Programa::ComputacionIngles)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.credencial.toStdString());
        Registro r{c.programa, c.credencial, kInicio, test::estacionGrupos(27, rol::kAdministrador)};
        try {
            RegistrarPresentado(bd(), r);
            ADD_FAILURE() << "registered";
        } catch (const Rechazo& e) {
            EXPECT_EQ(e.texto(), c.mensaje);
        }
        // Each refusal leaves no transaction open on the connection.
        EXPECT_FALSE(bd().inTransaction());
    }
    for (const char* t : {"presentados", "presentadosBeza", "presentadosChef"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
    // The campus's own student is registered.
    EXPECT_EQ(RegistrarPresentado(bd(), {Programa::ComputacionIngles, kCred, kInicio, test::estacionGrupos(27, rol::kAdministrador)}),
              ResultadoRegistro::Registrado);
}

TEST_P(PresentadosTest, TwoStationsRegisteringOneStudentLeaveOneRow) {
    ServicioConPausaRegistro pausa;
    // The pausing service replaces the installed one until the registration ends, and the previous
    // one is put back afterwards.
    ui::Service* antes = ui::install(&pausa);
    frmpresen w;
    // A second database connection plays the other workstation.
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    // While the operator's question is still open, the other workstation registers kCred as user
    // 31.
    pausa.alPreguntar = [&] {
        Registro r{Programa::ComputacionIngles, kCred, kInicio, test::estacionGrupos(31, rol::kAdministrador)};
        EXPECT_EQ(RegistrarPresentado(*otra, r), ResultadoRegistro::Registrado);
    };
    registrar(w, kCred);
    ui::install(antes);
    ASSERT_EQ(pausa.messages.size(), 2);
    // When the first workstation goes on after its question, it finds the row and reports
    // kPreviamenteRegistrado. One row remains, written by user 31, and the grid shows it.
    EXPECT_EQ(pausa.messages[1].text, kPreviamenteRegistrado);
    EXPECT_EQ(registros(Programa::ComputacionIngles, kCred), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT bdusua FROM presentados")), 31);
    EXPECT_EQ(rejilla(w), QStringList{QStringLiteral("250101A01 05/03/2025")});
}

TEST_P(PresentadosTest, TheGridShowsTheStartAtTheCampusInTheWindowsOrder) {
    alumno(QStringLiteral("250101E01"), 1);
    presentado(QStringLiteral("presentados"), QStringLiteral("250101E01"), kInicio, 1, QDate(2025, 3, 2));
    // kCred is inserted after 250101E01 but with an earlier day, and this is what tells the two
    // grid orderings apart.
    presentado(QStringLiteral("presentados"), kCred, kInicio, 1, QDate(2025, 3, 1));
    // kOtro's campus-2 row and kCred's January beauty row fall outside this campus's start, so
    // neither grid shows them.
    presentado(QStringLiteral("presentados"), kOtro, kInicio, 2, QDate(2025, 3, 4));
    presentado(QStringLiteral("presentadosBeza"), QStringLiteral("250101E01"), kInicio, 1, QDate(2025, 3, 2));
    presentado(QStringLiteral("presentadosBeza"), kCred, kInicio, 1, QDate(2025, 3, 3));
    presentado(QStringLiteral("presentadosBeza"), kCred, QStringLiteral("ENE 25"), 1, QDate(2025, 1, 7));
    frmpresen comp;  // the latest registered first
    EXPECT_EQ(rejilla(comp), (QStringList{QStringLiteral("250101A01 01/03/2025"), QStringLiteral("250101E01 02/03/2025")}));
    frmBezaPresent beza;  // the latest day first
    EXPECT_EQ(rejilla(beza), (QStringList{QStringLiteral("250101A01 03/03/2025"), QStringLiteral("250101E01 02/03/2025")}));
}
