// Group changes: the whole-group change of each programme, the individual
// computing change and the English group intake; what each writes, its
// question before one short write, its refusals and its round trips.
#include "grupos_fixture.h"

#include "groups/cambios_grupo.h"
#include "groups/frmcambioindi.h"
#include "groups/frmcambios.h"
#include "groups/frmingvarios.h"
#include "groups/ventana_comun.h"
#include "support/servidor_caido.h"
#include "support/rol.h"
#include "support/sin_operador.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <memory>

using namespace kelba;
using namespace kelba::groups;

namespace {

// Ids beyond 16 and 8 bits, and a name with an apostrophe.
constexpr qint32 kCompu1 = 40001, kCompu2 = 40002, kIngles1 = 40003, kIngles2 = 40004, kBeza1 = 40005, kBeza2 = 40006,
                 kChef1 = 40007, kChef2 = 40008;
// Schedule ids; kSabado's text is the lower-case "sabado" the vacation code cases use, and
// kViernes is "VIERNES".
constexpr qint32 kLV = 300, kSabados = 301, kViernes = 302, kSabado = 303;
// OFFICE and WINDOWS serve both computing and the fourth programme's groups below; the English
// levels and beauty modules come from their own tables.
constexpr qint32 kOffice = 70000, kWindows = 70001, kBasico1 = 500, kBasico2 = 501, kCorte = 600, kColor = 601;

// One programme's test data: its current and new group, the three academia columns those groups
// are written to, whether the vacation code is written, and how to open its window.
struct ProgramaCambio {
    ProgramaGrupo p;
    const char* nombre;
    // Groups are written as {teacher, module, schedule, {}}; ids() and enGrupos dereference the
    // first three, so each group here sets all three.
    Grupo actual, nuevo;
    const char* columnas[3];  // teacher, module, schedule
    bool vacaciones;          // writes bdhvac up to week 48
    // A factory so each test gets a new window of the programme's own class behind the
    // VentanaCambioGrupo interface.
    std::function<std::unique_ptr<VentanaCambioGrupo>()> abrir;
};

// Built once on first use; tests reach the programmes by position: 0 English, 1 computing, 2
// beauty, 3 the fourth programme.
const QList<ProgramaCambio>& programas() {
    static const QList<ProgramaCambio> lista{
        {ProgramaGrupo::Ingles, "English", {kIngles1, kBasico1, kLV, {}}, {kIngles2, kBasico2, kSabados, {}},
         {"bdping", "bdnivi", "bdhing"}, false, [] { return std::make_unique<frmcambios>(); }},
        {ProgramaGrupo::Computacion, "computing", {kCompu1, kOffice, kLV, {}}, {kCompu2, kWindows, kSabados, {}},
         {"bdpcom", "bdmodu", "bdhcom"}, true, [] { return std::make_unique<frmcambiosc>(); }},
        {ProgramaGrupo::Belleza, "beauty", {kBeza1, kCorte, kLV, {}}, {kBeza2, kColor, kSabados, {}},
         {"bdProfBeza", "bdModBeza", "bdHBeza"}, true, [] { return std::make_unique<frmBezaCambioGrup>(); }},
        {ProgramaGrupo::CarreraVar, "fourth programme", {kChef1, kOffice, kLV, {}}, {kChef2, kWindows, kSabados, {}},
         {"bdProfChef", "bdModChef", "bdHChef"}, false, [] { return std::make_unique<frmChefCambioGrup>(); }},
    };
    return lista;
}

// A message service that lets another workstation act while a question is up.
class ServicioConPausa : public ui::ScriptedService {
public:
    QString pregunta;
    std::function<void()> alPreguntar;
    // When the shown text equals pregunta and a hook is set, the hook runs before the scripted
    // answer is returned, so another connection can change the database while the window waits on
    // its question.
    ui::Answer message(const QString& text, const QString& title, ui::Buttons b, ui::Icon i,
                       ui::DefaultButton d, ui::Escape e) override {
        if (text == pregunta && alPreguntar) alPreguntar();
        return ScriptedService::message(text, title, b, i, d, e);
    }
};

// A whole-group change's station: the operator at campus 1 in week 48, the
// last week that writes the vacation code.
Estacion estacionCambio(qint32 usuario = 27, Rol puesto = rol::kAdministrador) {
    Estacion e = test::estacionGrupos(usuario, puesto);
    // Week 48 is the last week in which a computing or beauty change writes the vacation code; at
    // 49 no code is written.
    e.semana = 48;
    return e;
}

// ElegirId selects by the id kept in each item's data, not by the shown text, so names that repeat
// across lists don't matter.
void elegir(QComboBox* p, QComboBox* m, QComboBox* h, const Grupo& g) {
    ElegirId(p, g.profesor);
    ElegirId(m, g.modulo);
    ElegirId(h, g.horario);
}

// Fills both sets of combos: the group to find and the group to move it to.
void elegir(VentanaCambioGrupo& w, const Grupo& actual, const Grupo& nuevo) {
    elegir(w.profesorActual, w.moduloActual, w.horarioActual, actual);
    elegir(w.profesorNuevo, w.moduloNuevo, w.horarioNuevo, nuevo);
}

}  // namespace

class CambiosGrupoTest : public test::GruposBase {
protected:
    void SetUp() override {
        GruposBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().strCarreraVar = QStringLiteral("Chef");  // the schema's own views
        sesion().intSemanaActual = 48;
        // Staff rows: the first computing and the first English teacher share the name "O'CONNOR
        // PATRICK" under different ids, and staff number 1 sits at campus 2 with role 900.
        const struct {
            qint32 no;
            const char* nombre;
            int puesto, plantel;
        } personal[] = {{kCompu1, "O'CONNOR PATRICK", 7, 1}, {kCompu2, "LOPEZ MARIA", 7, 1}, {kIngles1, "O'CONNOR PATRICK", 6, 1},
                        {kIngles2, "SMITH JOHN", 6, 1},       {kBeza1, "ROSA MARTA", 15, 1},  {kBeza2, "LUNA SOFIA", 15, 1},
                        {kChef1, "CHEF UNO", 16, 1},          {kChef2, "CHEF DOS", 16, 1},    {1, "DIRECCION", 900, 2}};
        for (const auto& p : personal)
            test::insertar(bd(), QStringLiteral("personal"),
                           {{QStringLiteral("bdno"), p.no},
                            {QStringLiteral("bdnomb"), QString::fromUtf8(p.nombre)},
                            {QStringLiteral("bdpues"), p.puesto},
                            {QStringLiteral("bdplan"), p.plantel}});
        const QList<QPair<qint32, QString>> horarios{{kLV, QStringLiteral("L-V 08:00 LV")},
                                                     {kSabados, QStringLiteral("SABADOS")},
                                                     {kViernes, QStringLiteral("VIERNES")},
                                                     {kSabado, QStringLiteral("sabado")}};
        // Schedule texts decide the vacation code, so their exact case and endings matter to the
        // tests below.
        for (const auto& h : horarios) bd().exec(QStringLiteral("INSERT INTO horarios (bdno, bdhora) VALUES (?, ?)"), {h.first, h.second});
        bd().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu) VALUES (?, 'OFFICE'), (?, 'WINDOWS')"), {kOffice, kWindows});
        bd().exec(QStringLiteral("INSERT INTO niving (bdno, bdnivi) VALUES (?, 'BASICO 1'), (?, 'BASICO 2')"), {kBasico1, kBasico2});
        // Beauty modules: CORTE is active for career 30, COLOR is active with no career, VIEJO is
        // inactive and OTRA CARRERA belongs to career 40; only COLOR and CORTE should be offered.
        bd().exec(QStringLiteral("INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera, Activo) VALUES (?, 'CORTE', 30, 1), "
                                 "(?, 'COLOR', NULL, 1), (602, 'VIEJO', 30, 0), (603, 'OTRA CARRERA', 40, 1)"),
                  {kCorte, kColor});
        bd().exec(QStringLiteral("INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA'), (3, 'BAJA PROMOCION'), (4, 'BAJA'), "
                                 "(7, 'EGRESADO'), (300, 'OYENTE')"));
    }
    // A student in the current group of every programme, with vacation code GOS.
    void enGrupos(const QString& cred, int plantel, const QVariant& scom = 2, const QString& apat = QStringLiteral("RUIZ")) {
        // Every student starts with vacation code GOS, so any write of the code shows up as a
        // change from it.
        test::Columnas a{{QStringLiteral("bdhvac"), QStringLiteral("GOS")}, {QStringLiteral("bdscom"), scom},
                         {QStringLiteral("bdsing"), 2}};
        // Adds each programme's current-group columns, so one student sits in all four current
        // groups and a change of one programme can be checked against the other three.
        for (const ProgramaCambio& p : programas()) {
            a << qMakePair(QString::fromLatin1(p.columnas[0]), QVariant(*p.actual.profesor));
            a << qMakePair(QString::fromLatin1(p.columnas[1]), QVariant(*p.actual.modulo));
            a << qMakePair(QString::fromLatin1(p.columnas[2]), QVariant(*p.actual.horario));
        }
        test::alumno(bd(), {cred, plantel, QStringLiteral("ANA"), apat, QStringLiteral("SOTO"), {}, a});
    }
    // Column names are joined straight into the SQL, so only literal names may be passed; a NULL
    // column gives an empty QVariant, otherwise its value as text, in the order asked.
    QVariantList fila(const QString& cred, const QStringList& columnas) {
        const db::Recordset r = bd().query(QStringLiteral("SELECT %1 FROM academia WHERE bdcred = ?").arg(columnas.join(QLatin1Char(','))), {cred});
        QVariantList out;
        for (int i = 0; i < columnas.size(); ++i) out << (r.isNull(columnas[i]) ? QVariant() : QVariant(r.field(columnas[i]).toString()));
        return out;
    }
    // The student's teacher, module and schedule for the programme, as text, in the order of
    // p.columnas, ready to compare with ids().
    QStringList grupoDe(const QString& cred, const ProgramaCambio& p) {
        QStringList out;
        for (const QVariant& v : fila(cred, {QString::fromLatin1(p.columnas[0]), QString::fromLatin1(p.columnas[1]),
                                             QString::fromLatin1(p.columnas[2])}))
            out << v.toString();
        return out;
    }
    // The group's three ids as text, in the same order grupoDe reads them.
    static QStringList ids(const Grupo& g) {
        return {QString::number(*g.profesor), QString::number(*g.modulo), QString::number(*g.horario)};
    }
    QString vacaciones(const QString& cred) { return fila(cred, {QStringLiteral("bdhvac")}).value(0).toString(); }
};
KELBA_DB_TEST_SUITE(CambiosGrupoTest);

// ---------------------------------------------------------------- whole group

TEST_P(CambiosGrupoTest, EachProgrammeWritesItsOwnColumnsAndTheVacationCodeUpToWeek48) {
    // Each programme is run at weeks 48 and 49; every case clears academia and alumnos and adds
    // the student again, so one programme's write never carries over into the next case.
    for (int semana : {48, 49}) {
        for (const ProgramaCambio& p : programas()) {
            SCOPED_TRACE(QStringLiteral("%1 week %2").arg(QString::fromLatin1(p.nombre)).arg(semana).toStdString());
            bd().exec(QStringLiteral("DELETE FROM academia"));
            bd().exec(QStringLiteral("DELETE FROM alumnos"));
            enGrupos(QStringLiteral("250101A01"), 1);
            sesion().intSemanaActual = semana;
            ui.script.clear();
            const auto w = p.abrir();
            elegir(*w, p.actual, p.nuevo);
            w->boton->click();
            // Only the changed programme's columns may move; each of the other three must still
            // hold its current group.
            for (const ProgramaCambio& q : programas())
                EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), q), ids(q.p == p.p ? p.nuevo : q.actual)) << q.nombre;
            // "SABADOS": the last three letters, "DOS".
            EXPECT_EQ(vacaciones(QStringLiteral("250101A01")), p.vacaciones && semana == 48 ? QStringLiteral("DOS") : QStringLiteral("GOS"));
            // The first message is always the confirming question titled "Grabar"; only the
            // English window then says nothing more.
            ASSERT_FALSE(ui.script.messages.isEmpty());
            EXPECT_EQ(ui.script.messages[0].text, kSeguroCambios);
            EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Grabar"));
            // The English window says nothing after the change.
            if (p.p == ProgramaGrupo::Ingles) {
                EXPECT_EQ(ui.script.messages.size(), 1);
            } else {
                ASSERT_EQ(ui.script.messages.size(), 2);
                EXPECT_EQ(ui.script.messages[1].text, kCambioRealizado);
                EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("Cambio Completado..."));
            }
            // After the save the progress bar is hidden again and the button shown, so the window
            // can run another change.
            EXPECT_TRUE(w->progreso->isHidden());
            EXPECT_FALSE(w->boton->isHidden());
            EXPECT_EQ(IdElegido(w->profesorNuevo), p.nuevo.profesor);  // choices stay after a Yes
        }
    }
}

// Each case gives programme, week and schedule text and the code expected: week 49 or 53, English
// and the fourth programme give none, while beauty at week 1 still gives one.
TEST_P(CambiosGrupoTest, TheVacationCodeComesFromTheNewSchedulesText) {
    const struct {
        ProgramaGrupo p;
        int semana;
        const char* horario;
        std::optional<QString> codigo;
    } casos[] = {
        {ProgramaGrupo::Computacion, 48, "L-V 08:00 LV", QStringLiteral("LV")},
        {ProgramaGrupo::Computacion, 48, "SABADOS", QStringLiteral("DOS")},
        {ProgramaGrupo::Belleza, 1, "VIERNES", QStringLiteral("DOS")},  // "NES"
        {ProgramaGrupo::Belleza, 48, "sabado", QStringLiteral("LV")},   // "ADO" in any case
        {ProgramaGrupo::Computacion, 48, "DOMINGO", QStringLiteral("DOS")},
        {ProgramaGrupo::Computacion, 49, "L-V 08:00 LV", std::nullopt},
        {ProgramaGrupo::Belleza, 53, "SABADOS", std::nullopt},
        {ProgramaGrupo::Ingles, 10, "L-V 08:00 LV", std::nullopt},
        {ProgramaGrupo::CarreraVar, 10, "L-V 08:00 LV", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CodigoVacacionesDelCambio(c.p, c.semana, QString::fromLatin1(c.horario)), c.codigo) << c.horario << " " << c.semana;
    // Through the computing window: the "ADO" schedule gives LV.
    enGrupos(QStringLiteral("250101A01"), 1);
    // Through the window the schedule "sabado" (kSabado) gives "LV", as the table's "ADO" case
    // says.
    frmcambiosc w;
    const ProgramaCambio& p = programas()[1];
    elegir(w, p.actual, {kCompu2, kWindows, kSabado, {}});
    w.boton->click();
    EXPECT_EQ(vacaciones(QStringLiteral("250101A01")), QStringLiteral("LV"));
}

// After a No nothing is written and the seeded "GOS" remains; beauty and the fourth programme also
// say the operation was cancelled and clear all six combos, while English and computing keep them.
TEST_P(CambiosGrupoTest, NoChangesNothingAndKeepsOrClearsTheChoices) {
    enGrupos(QStringLiteral("250101A01"), 1);
    for (const ProgramaCambio& p : programas()) {
        SCOPED_TRACE(p.nombre);
        ui.script.clear();
        const auto w = p.abrir();
        elegir(*w, p.actual, p.nuevo);
        ui.script.queueAnswer(ui::Answer::No);
        w->boton->click();
        EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.actual));
        EXPECT_EQ(vacaciones(QStringLiteral("250101A01")), QStringLiteral("GOS"));
        const bool limpia = p.p == ProgramaGrupo::Belleza || p.p == ProgramaGrupo::CarreraVar;
        if (limpia) {
            ASSERT_EQ(ui.script.messages.size(), 2);
            EXPECT_EQ(ui.script.messages[1].text, kOperacionCancelada);
            EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("Se cancelo la operación"));
        } else {
            EXPECT_EQ(ui.script.messages.size(), 1);
        }
        // Each of the six combos must have no selection exactly when the programme clears on
        // cancel.
        for (QComboBox* c : {w->profesorActual, w->moduloActual, w->horarioActual, w->profesorNuevo, w->moduloNuevo, w->horarioNuevo})
            EXPECT_EQ(c->currentIndex() < 0, limpia) << c->objectName().toStdString();
        EXPECT_FALSE(w->boton->isHidden());
        EXPECT_TRUE(w->progreso->isHidden());
    }
}

// The beauty change still asks and saves when current and new groups are the same, and still
// rewrites the vacation code from the new schedule's text.
TEST_P(CambiosGrupoTest, TheSameGroupAsCurrentAndNewStillRuns) {
    enGrupos(QStringLiteral("250101A01"), 1);
    frmBezaCambioGrup w;
    const ProgramaCambio& p = programas()[2];
    elegir(w, p.actual, p.actual);
    w.boton->click();
    EXPECT_EQ(ui.script.texts(), (QStringList{kSeguroCambios, kCambioRealizado}));
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.actual));
    EXPECT_EQ(vacaciones(QStringLiteral("250101A01")), QStringLiteral("LV"));  // rewritten from "L-V 08:00 LV"
}

// Both students are put in beauty teacher 1's group, one at campus 1 and one at campus 2; the
// change runs from a campus-1 station.
TEST_P(CambiosGrupoTest, OnlyTheOperatorsCampusMovesEvenForStaffNumberOne) {
    // Staff number 1 is offered at every campus; its group at campus 2 stays.
    for (const QString& cred : {QStringLiteral("250101A01"), QStringLiteral("250102A01")}) {
        // Credentials ending in "2A01" go to campus 2, the others to campus 1.
        enGrupos(cred, cred.endsWith(QStringLiteral("2A01")) ? 2 : 1);
        bd().exec(QStringLiteral("UPDATE academia SET bdProfBeza = 1 WHERE bdcred = ?"), {cred});
    }
    frmBezaCambioGrup w;
    ASSERT_GE(w.profesorActual->findData(1), 0);
    const ProgramaCambio& p = programas()[2];
    elegir(w, {1, kCorte, kLV, {}}, p.nuevo);
    w.boton->click();
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.nuevo));
    // The campus-2 student keeps teacher 1 with CORTE and the weekday schedule.
    EXPECT_EQ(grupoDe(QStringLiteral("250102A01"), p), (QStringList{QStringLiteral("1"), QString::number(kCorte), QString::number(kLV)}));
    // A group whose only students are at another campus is not found here.
    ui.script.clear();
    frmcambiosc c;
    // Every enrolment is moved to campus 2, so the computing window at campus 1 finds no student
    // of its current group and says kSinCoincidencia under the title "Atención".
    bd().exec(QStringLiteral("UPDATE academia SET bdplan = 2"));
    elegir(c, programas()[1].actual, programas()[1].nuevo);
    c.boton->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kSinCoincidencia});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Atención"));
}

// A new group without a module is refused with kFaltanDatos, titled "Error" with the critical
// icon.
TEST_P(CambiosGrupoTest, MissingOrVanishedChoicesWriteNothing) {
    enGrupos(QStringLiteral("250101A01"), 1);
    const ProgramaCambio& p = programas()[1];
    {
        frmcambiosc w;
        elegir(w, p.actual, {kCompu2, std::nullopt, kSabados, {}});
        w.boton->click();
        EXPECT_EQ(ui.script.texts(), QStringList{kFaltanDatos});
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Critical);
    }
    // An entry its table no longer has: refused before the question.
    ui.script.clear();
    frmcambiosc w;
    elegir(w, p.actual, p.nuevo);
    // The module is deleted after the combos are filled and before the click, so the window's list
    // still shows it but the save refuses it before asking.
    bd().exec(QStringLiteral("DELETE FROM modulos WHERE bdno = ?"), {kWindows});
    w.boton->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltanDatos});
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.actual));
    // One that goes while the question is up: nothing written either.
    bd().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu) VALUES (?, 'WINDOWS')"), {kWindows});
    ServicioConPausa pausa;
    pausa.pregunta = kSeguroCambios;
    // install returns the service it replaces, and that one is put back right after the click.
    ui::Service* antes = ui::install(&pausa);
    auto otra = openAnother();
    pausa.alPreguntar = [&] { otra->exec(QStringLiteral("DELETE FROM personal WHERE bdno = ?"), {kCompu2}); };
    w.boton->click();
    ui::install(antes);
    EXPECT_EQ(pausa.texts(), (QStringList{kSeguroCambios, kFaltanDatos}));
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.actual));
}

// The computing change offers the computing list's modules and guards the
// new group against that list, not the whole catalogue: a module given to
// the fourth programme while the window shows it writes nothing.
TEST_P(CambiosGrupoTest, TheComputingChangeOffersAndGuardsTheComputingListAlone) {
    // COCINA BASICA belongs to the fourth programme, so the computing module lists must leave it
    // out.
    bd().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu, programa) VALUES (70002, 'COCINA BASICA', 'Chef')"));
    enGrupos(QStringLiteral("250101A01"), 1);
    const ProgramaCambio& p = programas()[1];
    frmcambiosc w;
    // Both module combos list OFFICE and WINDOWS only.
    for (QComboBox* c : {w.moduloActual, w.moduloNuevo}) {
        QStringList modulos;
        for (int i = 0; i < c->count(); ++i) modulos << c->itemText(i);
        EXPECT_EQ(modulos, (QStringList{QStringLiteral("OFFICE"), QStringLiteral("WINDOWS")}));
    }
    elegir(w, p.actual, p.nuevo);
    // WINDOWS is moved to the fourth programme after it was chosen; the save refuses it and the
    // group stays.
    bd().exec(QStringLiteral("UPDATE modulos SET programa = 'Chef' WHERE bdno = ?"), {kWindows});
    w.boton->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltanDatos});
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.actual));
}

// A second student of the same group is updated from another connection while the question is up;
// that UPDATE reporting one row means the window held no lock on it, and the change then still
// moves that student.
TEST_P(CambiosGrupoTest, NoStudentRowIsHeldWhileTheQuestionIsUp) {
    enGrupos(QStringLiteral("250101A01"), 1);
    enGrupos(QStringLiteral("250101A02"), 1);
    for (const ProgramaCambio& p : programas()) {
        SCOPED_TRACE(p.nombre);
        // Every student is put back in the programme's current group before that programme's
        // window runs.
        bd().exec(QStringLiteral("UPDATE academia SET %1 = ?, %2 = ?, %3 = ?")
                      .arg(QString::fromLatin1(p.columnas[0]), QString::fromLatin1(p.columnas[1]), QString::fromLatin1(p.columnas[2])),
                  {*p.actual.profesor, *p.actual.modulo, *p.actual.horario});
        ServicioConPausa pausa;
        pausa.pregunta = kSeguroCambios;
        ui::Service* antes = ui::install(&pausa);
        auto otra = openAnother(500);
        const auto w = p.abrir();
        elegir(*w, p.actual, p.nuevo);
        pausa.alPreguntar = [&] {
            EXPECT_EQ(otra->exec(QStringLiteral("UPDATE academia SET bdcole = 250 WHERE bdcred = '250101A02'")), 1);
        };
        w->boton->click();
        ui::install(antes);
        EXPECT_EQ(grupoDe(QStringLiteral("250101A02"), p), ids(p.nuevo));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM academia WHERE bdcole = 250")), 1);
    }
}

// A shorter lock wait lets the click, blocked by the other connection's uncommitted update of the
// same row, fail with db::kBusyMessage without a long pause.
TEST_P(CambiosGrupoTest, ADatabaseErrorIsShownAndLeavesTheWindowUsable) {
    enGrupos(QStringLiteral("250101A01"), 1);
    shortLockWait(300);
    for (const ProgramaCambio& p : programas()) {
        SCOPED_TRACE(p.nombre);
        ui.script.clear();
        const auto w = p.abrir();
        elegir(*w, p.actual, p.nuevo);
        auto otra = openAnother();
        // The other connection keeps its transaction open until after the click and then rolls
        // back, so the only error comes from the held row.
        otra->begin();
        otra->exec(QStringLiteral("UPDATE academia SET bdcole = 1 WHERE bdcred = '250101A01'"));
        w->boton->click();
        otra->rollback();
        ASSERT_EQ(ui.script.messages.size(), 2);
        EXPECT_EQ(ui.script.messages[1].text,
                  QStringLiteral("Atención, no se guardo ningun movimiento, ocurrio el siguiente error: \r\n\r\n") +
                      db::kBusyMessage);
        EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("¡¡¡Error!!!"));
        EXPECT_EQ(ui.script.messages[1].icon, ui::Icon::Critical);
        EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.actual));
        EXPECT_FALSE(w->boton->isHidden());
        EXPECT_TRUE(w->progreso->isHidden());
        // And the next run goes through.
        ui.script.clear();
        w->boton->click();
        EXPECT_EQ(ui.script.texts().value(0), kSeguroCambios);
        EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.nuevo));
    }
}

// While ServidorCaido is in scope the click shows only kSinServidor and no question; after it ends
// the group is unchanged and the button is visible.
TEST_P(CambiosGrupoTest, AServerOutOfReachIsSaidOnceAndNothingIsAsked) {
    enGrupos(QStringLiteral("250101A01"), 1);
    for (const ProgramaCambio& p : programas()) {
        SCOPED_TRACE(p.nombre);
        const std::unique_ptr<VentanaCambioGrupo> w = p.abrir();
        elegir(*w, p.actual, p.nuevo);
        {
            test::ServidorCaido caido(settings());
            ui.script.clear();
            w->boton->click();
            EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
        }
        EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.actual));
        EXPECT_FALSE(w->boton->isHidden());
    }
}

TEST_P(CambiosGrupoTest, ListsKeepIdsSoNamesakesAndApostrophesWork) {
    frmcambiosc w;
    // Only the two computing teachers are offered; English, beauty and the fourth programme's
    // staff, and staff number 1, are not in this list.
    EXPECT_EQ(w.profesorActual->count(), 2);
    const int i = w.profesorActual->findData(kCompu1);
    ASSERT_GE(i, 0);
    EXPECT_EQ(w.profesorActual->itemText(i), QStringLiteral("O'CONNOR PATRICK"));
    // The namesake English teacher is another entry of another list.
    frmcambios e;
    // Searching the English list by the shared name finds the English teacher's id, not the
    // computing one.
    EXPECT_EQ(e.profesorActual->itemData(e.profesorActual->findText(QStringLiteral("O'CONNOR PATRICK"))).toInt(), kIngles1);
    // Beauty lists: the active modules of its careers or none, and staff number 1.
    frmBezaCambioGrup b;
    QStringList modulos;
    for (int k = 0; k < b.moduloActual->count(); ++k) modulos << b.moduloActual->itemText(k);
    // The beauty module list holds COLOR and CORTE in that order; the inactive module and the
    // other career's module are not offered.
    EXPECT_EQ(modulos, (QStringList{QStringLiteral("COLOR"), QStringLiteral("CORTE")}));
    EXPECT_GE(b.profesorNuevo->findData(1), 0);
    frmChefCambioGrup c;
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Cambios de Grupo de Alumnos de Chef"));
    // The fourth programme's window takes its title from the session's programme name and offers
    // WINDOWS among its modules.
    EXPECT_EQ(c.moduloActual->findData(kWindows) >= 0, true);
}

TEST_P(CambiosGrupoTest, EachSaveChecksTheMenusRole) {
    enGrupos(QStringLiteral("250101A01"), 1);
    const ProgramaCambio& p = programas()[1];
    // Role number, user number and whether the save may run: role 2 is refused at user 399 and
    // allowed at 500, roles 700 and 14 are refused and 800 is allowed.
    for (const auto& [puesto, usuario, puede] : {std::tuple{2, 399, false}, std::tuple{700, 500, false}, std::tuple{2, 500, true},
                                                 std::tuple{800, 500, true}, std::tuple{14, 500, false}}) {
        SCOPED_TRACE(puesto);
        const CambioGrupo k{p.p, p.actual, p.nuevo, estacionCambio(usuario, test::rolNumero(puesto)), QStringLiteral("Chef")};
        if (puede) {
            // When allowed, the check reports Lista; when refused, both the check and the save
            // throw Rechazo.
            EXPECT_EQ(RevisarCambioGrupo(bd(), k).estado, EstadoRevision::Lista);
        } else {
            EXPECT_THROW(RevisarCambioGrupo(bd(), k), Rechazo);
            EXPECT_THROW(GrabarCambioGrupo(bd(), k), Rechazo);
        }
    }
    // None of the allowed checks writes, so the group is still the current one at the end.
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.actual));
}

// The whole-group change and the assignment to a group ask the role of the
// station they are given: one that names no operator is refused with the
// window's message in the administrator's role too, and no group moves.
TEST_P(CambiosGrupoTest, AStationWithoutAnOperatorMovesNoGroup) {
    enGrupos(QStringLiteral("250101A01"), 1);
    const ProgramaCambio& p = programas()[1];
    // Returns the refusal's text, or "(sin rechazo)" when the call throws nothing, so an
    // unexpected success fails the comparison with a readable value.
    const auto rechazo = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Rechazo& r) {
            return r.texto();
        }
        return QStringLiteral("(sin rechazo)");
    };
    // Each station without an operator is tried, with the other fields taken from the
    // administrator's week-48 station.
    for (const auto& c : test::EstacionesSinOperador(estacionCambio())) {
        SCOPED_TRACE(c.nombre);
        const CambioGrupo k{p.p, p.actual, p.nuevo, c.estacion, QStringLiteral("Chef")};
        EXPECT_EQ(rechazo([&] { RevisarCambioGrupo(bd(), k); }), kSinPermisoCambios);
        EXPECT_EQ(rechazo([&] { GrabarCambioGrupo(bd(), k); }), kSinPermisoCambios);
        // The assignment carries the programme, the target group, the credentials, an empty
        // optional, false and the station.
        const AsignacionGrupo a{p.p, p.nuevo, {QStringLiteral("250101A01")}, std::nullopt, false, c.estacion};
        EXPECT_EQ(rechazo([&] { RevisarAsignacion(bd(), a); }), kSinPermisoCambios);
        EXPECT_EQ(rechazo([&] { GrabarAsignacion(bd(), a); }), kSinPermisoCambios);
    }
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.actual));
    // The same assignment from the operator's station moves him.
    EXPECT_EQ(GrabarAsignacion(bd(), {p.p, p.nuevo, {QStringLiteral("250101A01")}, std::nullopt, false, estacionCambio()}).filas, 1);
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.nuevo));
}

// ---------------------------------------------------------------- individual change

class CambioIndividualTest : public CambiosGrupoTest {
protected:
    // Types each character as a separate key press into the grid, then Enter unless told not to.
    static void escribir(frmcambioindi& w, const QString& texto, bool enter = true) {
        for (QChar ch : texto) test::tecla(w.MSFlexGrid1, 0, QString(ch));
        if (enter) test::tecla(w.MSFlexGrid1, Qt::Key_Return);
    }
    // An empty string for a cell with no item yet.
    static QString celda(const frmcambioindi& w, int f, int c) {
        const QTableWidgetItem* i = w.MSFlexGrid1->item(f, c);
        return i ? i->text() : QString();
    }
    // Picks the computing new group, leaves the schedule list so the grid gets its first entry
    // row, and puts the cursor on row 1, column 0.
    static void listo(frmcambioindi& w) {
        const ProgramaCambio& p = programas()[1];
        elegir(w.profesores, w.modulos, w.horarios, p.nuevo);
        w.horarios_LostFocus();
        w.MSFlexGrid1->setCurrentCell(1, 0);
    }
};
KELBA_DB_TEST_SUITE(CambioIndividualTest);

// Each key sequence and the credential it must leave in the entry cell: capitals only, nine
// characters at most, letters only in the seventh place, and other characters dropped.
TEST_P(CambioIndividualTest, KeysBuildANineCharacterCredential) {
    const struct {
        const char* teclas;
        const char* celda;
    } casos[] = {
        {"250101a01", "250101A01"},   // a lower-case letter kept in capitals
        {"250101A012", "250101A01"},  // a tenth key adds nothing
        {"25A0101B01", "250101B01"},  // a letter before the seventh place adds nothing
        {"2501019A01", "250101A01"},  // a digit in the seventh adds nothing
        {"250101-A.01", "250101A01"},
    };
    for (const auto& c : casos) {
        frmcambioindi w;
        listo(w);
        escribir(w, QString::fromLatin1(c.teclas), false);
        EXPECT_EQ(celda(w, 1, 0), QString::fromLatin1(c.celda)) << c.teclas;
    }
    // Backspace and Delete.
    frmcambioindi w;
    listo(w);
    escribir(w, QStringLiteral("2501"), false);
    // Backspace removes the last character, so "2501" becomes "250"; Delete then empties the whole
    // cell.
    test::tecla(w.MSFlexGrid1, Qt::Key_Backspace);
    EXPECT_EQ(celda(w, 1, 0), QStringLiteral("250"));
    test::tecla(w.MSFlexGrid1, Qt::Key_Delete);
    EXPECT_EQ(celda(w, 1, 0), QString());
}

// Three students: the first carries an apostrophe in the surname, the second is at campus 2, and
// the third is typed but never confirmed with Enter.
TEST_P(CambioIndividualTest, WritesTheTypedRowsButNeverTheOpenEntryRow) {
    enGrupos(QStringLiteral("250101A01"), 1, 2, QStringLiteral("O'CONNOR"));
    enGrupos(QStringLiteral("250102A02"), 2);  // another campus is moved, as typed
    enGrupos(QStringLiteral("250101A03"), 1);
    const ProgramaCambio& p = programas()[1];
    frmcambioindi w;
    bool cerrada = false;
    QObject::connect(&w, &QDialog::finished, [&] { cerrada = true; });
    listo(w);
    escribir(w, QStringLiteral("250101a01"));
    // The name cell shows surname, second surname and first name, with the apostrophe kept.
    EXPECT_EQ(celda(w, 1, 1), QStringLiteral("O'CONNOR SOTO ANA"));
    // Enter on the last row adds a new entry row, so heading, one filled row and the new one make
    // three, with the cursor on row 2.
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 3);
    EXPECT_EQ(w.MSFlexGrid1->currentRow(), 2);
    escribir(w, QStringLiteral("250102A02"));
    escribir(w, QStringLiteral("250101A03"), false);  // no Enter: the open entry row
    // Two answers are queued: Yes to the confirming question and Yes to capturing more.
    ui.script.queueAnswer(ui::Answer::Yes);
    ui.script.queueAnswer(ui::Answer::Yes);
    test::tecla(w.MSFlexGrid1, Qt::Key_F10);
    EXPECT_EQ(ui.script.texts(), (QStringList{kSeguroCambios, QStringLiteral("¿Capturar mas calificaciones?")}));
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("¡Buen día!"));
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), p), ids(p.nuevo));
    EXPECT_EQ(grupoDe(QStringLiteral("250102A02"), p), ids(p.nuevo));
    // The row typed without Enter is not written, and its student keeps the current group.
    EXPECT_EQ(grupoDe(QStringLiteral("250101A03"), p), ids(p.actual));
    EXPECT_EQ(vacaciones(QStringLiteral("250101A01")), QStringLiteral("GOS"));  // never written here
    // Yes to another capture: the grid is back to its heading row, choices kept.
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 1);
    EXPECT_EQ(IdElegido(w.profesores), std::optional<qint32>(kCompu2));
    EXPECT_FALSE(cerrada);
}

// An unknown credential gets an empty name cell; F10 then names it in one message and asks
// nothing.
TEST_P(CambioIndividualTest, UnknownCredentialsAreNamedAndNothingIsAsked) {
    enGrupos(QStringLiteral("250101A01"), 1);
    frmcambioindi w;
    listo(w);
    escribir(w, QStringLiteral("250101A01"));
    escribir(w, QStringLiteral("999999Z99"));
    EXPECT_EQ(celda(w, 2, 1), QString());
    test::tecla(w.MSFlexGrid1, Qt::Key_F10);
    EXPECT_EQ(ui.script.texts(), QStringList{CredencialesSinAlumno({QStringLiteral("999999Z99")})});
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), programas()[1]), ids(programas()[1].actual));
}

// With only the heading row, typing and F10 change nothing and show nothing.
TEST_P(CambioIndividualTest, TheGridsLifeAndItsRefusals) {
    frmcambioindi w;
    bool cerrada = false;
    QObject::connect(&w, &QDialog::finished, [&] { cerrada = true; });
    // Heading row only: keys and F10 do nothing.
    w.MSFlexGrid1->setCurrentCell(0, 0);
    escribir(w, QStringLiteral("250101A01"));
    test::tecla(w.MSFlexGrid1, Qt::Key_F10);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 1);
    // Leaving the schedule list without the three choices.
    w.horarios_LostFocus();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Es necesario ingresar Profesor, Módulo y Horario")});
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 1);
    // Leaving it again after several rows cuts the grid to the first entry row.
    listo(w);
    escribir(w, QStringLiteral("250101A01"));
    escribir(w, QStringLiteral("250101A02"));
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 4);
    w.MSFlexGrid1->setCurrentCell(1, 0);
    test::tecla(w.MSFlexGrid1, Qt::Key_Return);  // Enter on a row other than the last adds none
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 4);
    // Leaving the schedule list again cuts the grid back to the heading and one entry row, two in
    // all.
    w.horarios_LostFocus();
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 2);
    // F10 with the first entry cell empty.
    ui.script.clear();
    // The first entry cell is emptied with Delete, so F10 says there is nothing to save, titled
    // "Atención".
    w.MSFlexGrid1->setCurrentCell(1, 0);
    test::tecla(w.MSFlexGrid1, Qt::Key_Delete);
    test::tecla(w.MSFlexGrid1, Qt::Key_F10);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No hay que guardar")});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Atención"));
    // One entry typed without Enter: nothing written, both questions asked;
    // No to the second closes the window.
    ui.script.clear();
    // A credential typed without Enter is not saved, yet F10 still asks both questions; No to the
    // second closes the window, which finished reports.
    escribir(w, QStringLiteral("250101A01"), false);
    ui.script.queueAnswer(ui::Answer::Yes);
    ui.script.queueAnswer(ui::Answer::No);
    test::tecla(w.MSFlexGrid1, Qt::Key_F10);
    EXPECT_EQ(ui.script.texts(), (QStringList{kSeguroCambios, QStringLiteral("¿Capturar mas calificaciones?")}));
    EXPECT_TRUE(cerrada);
}

// One student is confirmed before the server goes down; the next look-up and the save each show
// kSinServidor once, and the group stays.
TEST_P(CambioIndividualTest, AServerOutOfReachIsSaidOnceAtTheLookUpAndAtTheSave) {
    enGrupos(QStringLiteral("250101A01"), 1);
    frmcambioindi w;
    listo(w);
    escribir(w, QStringLiteral("250101A01"));
    {
        test::ServidorCaido caido(settings());
        ui.script.clear();
        escribir(w, QStringLiteral("250101A02"));
        EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        test::tecla(w.MSFlexGrid1, Qt::Key_F10);
        EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
    }
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), programas()[1]), ids(programas()[1].actual));
}

// No to the confirming question writes nothing, and two messages are shown in all.
TEST_P(CambioIndividualTest, NoToTheQuestionWritesNothing) {
    enGrupos(QStringLiteral("250101A01"), 1);
    frmcambioindi w;
    listo(w);
    escribir(w, QStringLiteral("250101A01"));
    ui.script.queueAnswer(ui::Answer::No);
    ui.script.queueAnswer(ui::Answer::Yes);
    test::tecla(w.MSFlexGrid1, Qt::Key_F10);
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), programas()[1]), ids(programas()[1].actual));
    EXPECT_EQ(ui.script.texts().size(), 2);
}

// ---------------------------------------------------------------- English intake

class IngresoInglesTest : public CambiosGrupoTest {
protected:
    // Each grid row as its first three cells joined by '|', with an empty string for a missing
    // cell.
    static QStringList rejilla(const frmingvarios& w) {
        QStringList out;
        for (int f = 0; f < w.MSFlexGrid1->rowCount(); ++f) {
            QStringList c;
            for (int k = 0; k < 3; ++k) c << (w.MSFlexGrid1->item(f, k) ? w.MSFlexGrid1->item(f, k)->text() : QString());
            out << c.join(QLatin1Char('|'));
        }
        return out;
    }
    const ProgramaCambio& ingles() const { return programas()[0]; }
    const ProgramaCambio& computo() const { return programas()[1]; }
};
KELBA_DB_TEST_SUITE(IngresoInglesTest);

// Students with status 2, 3, 4 and 7 are added; only 250102A01 (status 2) and the status-1 student
// 250101B01 are listed, so 3, 4 and 7 are left out.
TEST_P(IngresoInglesTest, ListsTheCurrentStudentsAndPutsTheMarkedOnesInOneEnglishGroup) {
    for (int s : {2, 3, 4, 7}) enGrupos(QStringLiteral("25010%1A01").arg(s), 1, s);
    enGrupos(QStringLiteral("250101B01"), 1, 1, QStringLiteral("O'CONNOR"));
    // An enrolment whose personal row is removed is still listed, with an empty name.
    test::alumno(bd(), {QStringLiteral("250101C01"), 1});
    bd().exec(QStringLiteral("DELETE FROM alumnos WHERE bdcred = '250101C01'"));  // an enrolment without personal data
    bd().exec(QStringLiteral("UPDATE academia SET bdpcom = ?, bdmodu = ?, bdhcom = ?, bdscom = 2 WHERE bdcred = '250101C01'"),
              {kCompu1, kOffice, kLV});
    frmingvarios w;
    // The English group frame stays hidden until a listing finds students.
    EXPECT_TRUE(w.marcoIngles->isHidden());
    elegir(w.profesores, w.modulos, w.horarios, computo().actual);
    w.btnmostrar->click();
    EXPECT_EQ(rejilla(w), (QStringList{QStringLiteral("INGLÉS|   CREDENCIAL|                    ALUMNO(S)"),
                                       QStringLiteral("SI|250101B01|O'CONNOR SOTO ANA"), QStringLiteral("SI|250101C01|"),
                                       QStringLiteral("SI|250102A01|RUIZ SOTO ANA")}));
    EXPECT_FALSE(w.marcoIngles->isHidden());
    // A double click toggles a student's mark and leaves the heading alone.
    w.MSFlexGrid1->setCurrentCell(2, 1);
    w.MSFlexGrid1_DblClick();
    w.MSFlexGrid1->setCurrentCell(0, 0);
    w.MSFlexGrid1_DblClick();
    EXPECT_EQ(rejilla(w).value(0), QStringLiteral("INGLÉS|   CREDENCIAL|                    ALUMNO(S)"));
    EXPECT_EQ(rejilla(w).value(2), QStringLiteral("NO|250101C01|"));
    elegir(w.profesoresi, w.modulosi, w.horariosi, ingles().nuevo);
    // Only the marked students move into the English group; 250101C01, unmarked, keeps the empty
    // English columns it started with.
    w.btnaceptar->click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¿Desea realmente darlos de alta en Inglés?")});
    EXPECT_EQ(grupoDe(QStringLiteral("250101B01"), ingles()), ids(ingles().nuevo));
    EXPECT_EQ(grupoDe(QStringLiteral("250102A01"), ingles()), ids(ingles().nuevo));
    EXPECT_EQ(grupoDe(QStringLiteral("250101C01"), ingles()), (QStringList{QString(), QString(), QString()}));
    // 250107A01, with status 7, was never listed and keeps its current English group.
    EXPECT_EQ(grupoDe(QStringLiteral("250107A01"), ingles()), ids(ingles().actual));
    EXPECT_EQ(fila(QStringLiteral("250101B01"), {QStringLiteral("bdsing")}).value(0).toInt(), 2);  // the status is not written here
    // Closed again; the grid keeps its rows and marks.
    EXPECT_TRUE(w.marcoIngles->isHidden());
    // After the save the frame hides, while the grid keeps its heading and three student rows.
    EXPECT_EQ(rejilla(w).size(), 4);
}

TEST_P(IngresoInglesTest, AllMarkedNoCommitsNothingAndAnEmptyListingClearsTheOlderOne) {
    enGrupos(QStringLiteral("250101A01"), 1);
    frmingvarios w;
    elegir(w.profesores, w.modulos, w.horarios, computo().actual);
    w.btnmostrar->click();
    // The only listed student is unmarked, so accepting moves nobody.
    w.MSFlexGrid1->setCurrentCell(1, 0);
    w.MSFlexGrid1_DblClick();
    elegir(w.profesoresi, w.modulosi, w.horariosi, ingles().nuevo);
    const qint64 antes = bd().roundTrips();
    w.btnaceptar->click();
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), ingles()), ids(ingles().actual));
    // Round trips are counted only on PostgreSQL; the bound shows that no write is sent when
    // nobody is marked.
    if (isPg()) {
        EXPECT_LE(bd().roundTrips() - antes, 2);  // the start-up and the check; no write sent
    }
    // A listing that finds nobody: the grid is emptied and "&Aceptar" has no list to act on.
    ui.script.clear();
    // The new computing group has no students, so the listing says so, the grid keeps only its
    // heading and the frame hides.
    elegir(w.profesores, w.modulos, w.horarios, computo().nuevo);
    w.btnmostrar->click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No se localizó alumno alguno en este grupo")});
    EXPECT_EQ(rejilla(w).size(), 1);
    EXPECT_TRUE(w.marcoIngles->isHidden());
    ui.script.clear();
    // Called directly, accepting with no listing shows no message.
    w.btnaceptar_Click();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    // An empty English choice after a listing.
    elegir(w.profesores, w.modulos, w.horarios, computo().actual);
    w.btnmostrar->click();
    // Clearing the English teacher after a valid listing gives kFaltanDatos.
    w.profesoresi->setCurrentIndex(-1);
    w.btnaceptar->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltanDatos});
}

TEST_P(IngresoInglesTest, OneStudentsIntakeWritesTheStatusForTheAdministratorOnly) {
    enGrupos(QStringLiteral("250101A01"), 1);
    frmaltaing w;
    // Lower-case input is accepted; Enter fills the name and preselects the student's English
    // teacher and status from the enrolment.
    w.txtcred->setText(QStringLiteral("250101a01"));
    test::tecla(w.txtcred, Qt::Key_Return);
    EXPECT_EQ(w.lblAlumno->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(IdElegido(w.profesoresi), std::optional<qint32>(kIngles1));
    EXPECT_EQ(IdElegido(w.status), std::optional<qint32>(2));
    elegir(w.profesoresi, w.modulosi, w.horariosi, ingles().nuevo);
    ElegirId(w.status, 300);
    // Role 2 reaches "Movimientos" from employee 400 on, but not this save.
    sesion().intPuesto = rol::kDirector;
    sesion().lngUsuario = 500;
    w.btnaceptar->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoEstatusIngles});
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), ingles()), ids(ingles().actual));
    // The administrator's save asks once, then writes both the new group and status 300 to bdsing.
    sesion().intPuesto = rol::kAdministrador;
    ui.script.clear();
    w.btnaceptar->click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¿Desea guardar los cambios?")});
    EXPECT_EQ(grupoDe(QStringLiteral("250101A01"), ingles()), ids(ingles().nuevo));
    EXPECT_EQ(fila(QStringLiteral("250101A01"), {QStringLiteral("bdsing")}).value(0).toInt(), 300);
    // Missing data.
    ui.script.clear();
    // Without a status the save is refused with the missing-data message.
    w.status->setCurrentIndex(-1);
    w.btnaceptar->click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No se puede grabar la información ya que faltan datos.")});
}

TEST_P(IngresoInglesTest, OneStudentsLookUpAndACredentialWithoutEnrolment) {
    enGrupos(QStringLiteral("250101A01"), 1);
    test::alumno(bd(), {QStringLiteral("250101B01"), 1, QStringLiteral("LUIS"), QStringLiteral("PEREZ"), QStringLiteral("MORA")});
    // The student keeps personal data but loses the enrolment row.
    bd().exec(QStringLiteral("DELETE FROM academia WHERE bdcred = '250101B01'"));
    frmaltaing w;
    w.txtcred->setText(QStringLiteral("250101A01"));
    test::tecla(w.txtcred, Qt::Key_Return);
    // Nobody: said, and the previous student's values go.
    w.txtcred->setText(QStringLiteral("999999Z99"));
    test::tecla(w.txtcred, Qt::Key_Return);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("La credencial no existe")});
    EXPECT_TRUE(w.lblAlumno->text().isEmpty());
    EXPECT_FALSE(IdElegido(w.profesoresi));
    // Personal data without enrolment: the name, and a save refused before any question.
    ui.script.clear();
    w.txtcred->setText(QStringLiteral("250101B01"));
    test::tecla(w.txtcred, Qt::Key_Return);
    // The name is found from personal data alone, but the save is refused with one message saying
    // nothing was written, without a question first.
    EXPECT_EQ(w.lblAlumno->text(), QStringLiteral("PEREZ MORA LUIS"));
    elegir(w.profesoresi, w.modulosi, w.horariosi, ingles().nuevo);
    ElegirId(w.status, 2);
    w.btnaceptar->click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.contains(QStringLiteral("no se grabó nada")));
}

// ---------------------------------------------------------------- round trips

TEST_P(CambiosGrupoTest, RoundTripsOfEachSave) {
    // Round trips are counted only against PostgreSQL, so other databases skip the test.
    if (!isPg()) GTEST_SKIP() << "round trips are counted against the server";
    const ProgramaCambio& p = programas()[1];
    // With one student and with 60, the check and the save each take one round trip.
    for (int n : {1, 60}) {
        bd().exec(QStringLiteral("DELETE FROM academia"));
        bd().exec(QStringLiteral("DELETE FROM alumnos"));
        // Credentials 250100A01 to 250159A01: the index is padded to two digits with zeros.
        for (int i = 0; i < n; ++i) enGrupos(QStringLiteral("2501%1A01").arg(i, 2, 10, QLatin1Char('0')), 1);
        const CambioGrupo k{p.p, p.actual, p.nuevo, estacionCambio(), QStringLiteral("Chef")};
        qint64 antes = bd().roundTrips();
        EXPECT_EQ(RevisarCambioGrupo(bd(), k).alumnos, n);
        EXPECT_EQ(bd().roundTrips() - antes, 1);
        antes = bd().roundTrips();
        EXPECT_EQ(GrabarCambioGrupo(bd(), k).filas, n);
        EXPECT_EQ(bd().roundTrips() - antes, 1) << n;  // one statement with its commit, whatever the group's size
    }
    // The individual change and the intakes in their windows: start-up, check, save.
    frmcambioindi w;
    elegir(w.profesores, w.modulos, w.horarios, p.actual);
    w.horarios_LostFocus();
    w.MSFlexGrid1->setCurrentCell(1, 0);
    for (int i = 0; i < 3; ++i) {
        for (QChar ch : QStringLiteral("2501%1A01").arg(i, 2, 10, QLatin1Char('0'))) test::tecla(w.MSFlexGrid1, 0, QString(ch));
        test::tecla(w.MSFlexGrid1, Qt::Key_Return);
    }
    ui.script.queueAnswer(ui::Answer::Yes);
    ui.script.queueAnswer(ui::Answer::Yes);
    qint64 antes = bd().roundTrips();
    test::tecla(w.MSFlexGrid1, Qt::Key_F10);
    // Two Yes answers are queued: the save plus the question after it must take at most four round
    // trips.
    EXPECT_LE(bd().roundTrips() - antes, 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM academia WHERE bdpcom = ?"), {kCompu1}), 3);
    // The English intake of 250100A01 takes at most four round trips and leaves kIngles2 as its
    // English teacher.
    frmaltaing a;
    a.txtcred->setText(QStringLiteral("250100A01"));
    test::tecla(a.txtcred, Qt::Key_Return);
    elegir(a.profesoresi, a.modulosi, a.horariosi, programas()[0].nuevo);
    antes = bd().roundTrips();
    a.btnaceptar->click();
    EXPECT_LE(bd().roundTrips() - antes, 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT bdping FROM academia WHERE bdcred = '250100A01'")), kIngles2);
}
