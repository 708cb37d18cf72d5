/*
 * Tests three widget helpers against a scripted UI and, where needed, a test database: the
 * supervisor password dialog, the date-range dialog, and the filling of combo boxes from staff and
 * catalogue tables. The password tests queue a modal handler that types and clicks, then call
 * PedirPasswordSupervisor so that the handler plays the dialog. The date tests build the dialog
 * directly on a freshly reset session. The list tests seed rows in SetUp and then check what
 * LlenarListas wrote into combos that differ only by object name.
 */
#include "widgets/frmEntreFechas.h"
#include "widgets/frmpassword.h"
#include "widgets/llenar_listas.h"
#include "support/login_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::widgets;

// ---------------------------------------------------------------- frmpassword

class SupervisorTest : public test::LoginDb {
protected:
    // Shows the dialog with request 12 and types the passwords in turn.
    bool pedir(const QStringList& claves, int* fallos = nullptr) {
        // The handler is queued before PedirPasswordSupervisor opens the dialog, so the modal
        // dialog is played by it. claves and fallos are captured by reference, which holds because
        // the call finishes before pedir returns.
        ui.script.queueModal([&](QDialog* d) {
            auto* f = static_cast<frmpassword*>(d);
            for (const QString& c : claves) {
                f->txtpassword->setText(c);
                // displayText is what the box shows, not what was typed: one asterisk per
                // character, so a one-letter entry shows as one asterisk and an eight-letter one
                // as eight.
                mostrado << f->txtpassword->displayText();
                f->btnaceptar->click();
                // Typing stops once the dialog accepts or after the fourth failure, so any later
                // entries in the list are never typed. The refusal test's fifth, right entry
                // relies on this.
                if (f->result() == QDialog::Accepted || f->fallos() >= 4) break;
            }
            // fallos is optional; a null pointer skips recording the count.
            if (fallos) *fallos = f->fallos();
            return f->result();
        });
        return PedirPasswordSupervisor();
    }
    QStringList mostrado;  // what the password box showed of each password typed
};
KELBA_DB_TEST_SUITE(SupervisorTest);

TEST_P(SupervisorTest, ThreeWrongThenRightOpens) {
    int fallos = -1;
    // Three wrong entries leave the count at 3 when the fourth, right entry is accepted, and no
    // message is shown on the way.
    EXPECT_TRUE(pedir({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("director")}, &fallos));
    EXPECT_EQ(fallos, 3);
    EXPECT_EQ(mostrado, (QStringList{QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*"),
                                     QStringLiteral("********")}));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(ui.script.modalShown, QList<QString>{frmpassword::kNombreVentana});
    EXPECT_FALSE(cnConexion.isOpen());  // the dialog closes the shared connection
}

TEST_P(SupervisorTest, FourthWrongRefusesAndTheCountStartsAgain) {
    // The fourth wrong entry ends the dialog with false and one critical message, so the fifth,
    // right entry is never reached.
    EXPECT_FALSE(pedir({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                        QStringLiteral("director")}));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("Lo siento...No Tiene Acceso."));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("¡Password Incorrecto!"));
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Critical);
    // A new dialog counts from 0 again.
    ui.script.clear();
    EXPECT_TRUE(pedir({QStringLiteral("a"), QStringLiteral("admin1")}));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(SupervisorTest, EachPasswordAndOneHoldingAQuote) {
    EXPECT_TRUE(pedir({QStringLiteral("o'super")}));
    // Every entry here is refused. A quoted comparison is matched as plain text, and a leading
    // blank, capitals and an empty string all count as wrong; the empty string is the fourth
    // failure.
    EXPECT_FALSE(pedir({QStringLiteral("' or '1'='1"), QStringLiteral(" o'super"), QStringLiteral("O'SUPER"),
                        QStringLiteral("")}));  // typed as is: blanks and capitals count
}

TEST_P(SupervisorTest, EmptyPasswordNeverMatchesAndCancelAnswersNo) {
    // With the stored passwords set to blank and NULL, an empty entry must still fail rather than
    // match either one.
    conn().exec(QStringLiteral("UPDATE parametros SET bddire = '', bdsupe = NULL"));
    int fallos = -1;
    ui.script.queueModal([&](QDialog* d) {
        auto* f = static_cast<frmpassword*>(d);
        f->txtpassword->clear();
        f->btnaceptar->click();
        fallos = f->fallos();
        // Cancel ends the dialog with a result that is not Accepted, so the answer is false and no
        // message is shown.
        f->btncancelar->click();
        return f->result();
    });
    EXPECT_FALSE(PedirPasswordSupervisor());
    EXPECT_EQ(fallos, 1);
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

// ---------------------------------------------------------------- frmEntreFechas

TEST(EntreFechasTest, OpensOnTheWorkingDateAndHalfAYearLater) {
    ui::ScopedScript ui;
    // Resetting the session clears datFechaIni and datFechaFin left by earlier tests; the dialog
    // opens from datFechaActual.
    sesion() = Sesion{};
    sesion().datFechaActual = QDate(2025, 3, 10);
    frmEntreFechas f;
    // The first argument is empty. The second becomes the group box title, while the window title
    // stays fixed.
    f.Parametros(QString(), QStringLiteral("--> Seleccione Fechas de Vigencia <--"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleccionar Fechas"));
    EXPECT_EQ(f.fraVigencia->title(), QStringLiteral("--> Seleccione Fechas de Vigencia <--"));
    EXPECT_EQ(f.dtpFechaIni->date(), QDate(2025, 3, 10));
    // Opening on 2025-03-10 puts the end date at 2025-09-09.
    EXPECT_EQ(f.dtpFechaFin->date(), QDate(2025, 9, 9));
    f.show();
    // Accepting a valid range hides the dialog and writes both dates to the session.
    f.cmbAceptar->click();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(sesion().datFechaIni, QDate(2025, 3, 10));
    EXPECT_EQ(sesion().datFechaFin, QDate(2025, 9, 9));
}

TEST(EntreFechasTest, EqualDatesAreRefusedThenTheCloseBoxStoresTheRange) {
    ui::ScopedScript ui;
    sesion() = Sesion{};
    sesion().datFechaActual = QDate(2025, 3, 10);
    frmEntreFechas f;
    f.show();
    f.dtpFechaIni->setDate(QDate(2025, 4, 1));
    f.dtpFechaFin->setDate(QDate(2025, 4, 1));
    // Closing with equal dates is refused: the dialog stays up, one message appears, the end moves
    // to 2025-10-01 (six months after 2025-04-01) and the session keeps no dates.
    f.close();  // the close box
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("La fecha final debe ser mayor a la fecha inicial..."));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Fechas Incorrectas..."));
    EXPECT_EQ(f.dtpFechaFin->date(), QDate(2025, 10, 1));
    EXPECT_FALSE(sesion().datFechaIni.isValid());
    // The second close finds a valid range, so it closes with no new message and stores the moved
    // end date.
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(sesion().datFechaIni, QDate(2025, 4, 1));
    EXPECT_EQ(sesion().datFechaFin, QDate(2025, 10, 1));
}

// ---------------------------------------------------------------- LlenarListas

class ListasTest : public test::LoginDb {
protected:
    void SetUp() override {
        test::LoginDb::SetUp();
        // The base setup may skip or fail when no database is reachable; returning keeps the
        // inserts below from running without a connection.
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().intPlantel = 1;
        struct P {
            int no;
            const char* nombre;
            int puesto, activo, plantel;
        };
        // Puestos 7, 6 and 15 feed the three staff families. 702 is inactive and 703 belongs to
        // campus 2, so with flag 0 only 701 reaches the plain list.
        const P personal[] = {
            {701, "COMPU ACTIVO", 7, 1, 1}, {702, "COMPU BAJA", 7, 0, 1}, {703, "COMPU OTRO PLANTEL", 7, 1, 2},
            {601, "INGLES ACTIVO", 6, 1, 1}, {1501, "BELLEZA ACTIVA", 15, 1, 1},
        };
        for (const P& p : personal)
            conn().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat) VALUES (?, ?, ?, ?, ?)"),
                        {p.no, QString::fromLatin1(p.nombre), p.puesto, p.plantel, p.activo});
        conn().exec(QStringLiteral("INSERT INTO horarios (bdno, bdhora) VALUES (1, 'NO ASIGNADO'), (2, 'L-V 08:00 LV')"));
        // Inserted out of number order; the list still comes back OFFICE (1) before WINDOWS (2).
        conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu) VALUES (2, 'WINDOWS'), (1, 'OFFICE')"));
        conn().exec(QStringLiteral("INSERT INTO Modulos2 (bdNo, bdModulo) VALUES (1, 'CORTE'), (2, 'COLOR')"));
        conn().exec(QStringLiteral("INSERT INTO niving (bdno, bdnivi) VALUES (1, 'BASICO 1')"));
        conn().exec(QStringLiteral("INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA'), (4, 'BAJA')"));
    }
    QComboBox* combo(QWidget& w, const char* nombre) {
        // Parented to w, so each combo is destroyed with w and told apart only by its object name.
        auto* c = new QComboBox(&w);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    }
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};
KELBA_DB_TEST_SUITE(ListasTest);

TEST_P(ListasTest, FillsEveryListFamily) {
    QWidget w;
    auto* profesores = combo(w, "profesores");
    auto* modulos = combo(w, "modulos");
    auto* horarios = combo(w, "horarios");
    // A name with a suffix after profesoresi still receives the puesto 6 staff, not the puesto 7
    // list.
    auto* profesoresi = combo(w, "profesoresi2");
    auto* modulosi = combo(w, "modulosi");
    auto* horariosi = combo(w, "horariosi");
    auto* profesoresB = combo(w, "ProfesoresB");
    auto* modulosB = combo(w, "ModulosB");
    auto* horariosB = combo(w, "HorariosB");
    auto* status = combo(w, "status");
    // A name matching no family is left alone; its one entry must survive.
    auto* otro = combo(w, "cboOtro");
    otro->addItem(QStringLiteral("intacto"));
    AbrirConexion();
    LlenarListas(&w, 0);
    EXPECT_EQ(items(profesores), QStringList{QStringLiteral("COMPU ACTIVO")});
    EXPECT_EQ(items(modulos), (QStringList{QStringLiteral("OFFICE"), QStringLiteral("WINDOWS")}));
    EXPECT_EQ(items(horarios).size(), 2);
    EXPECT_EQ(items(profesoresi), QStringList{QStringLiteral("INGLES ACTIVO")});
    EXPECT_EQ(items(modulosi), QStringList{QStringLiteral("BASICO 1")});
    EXPECT_EQ(items(horariosi).size(), 2);
    EXPECT_EQ(items(profesoresB), QStringList{QStringLiteral("BELLEZA ACTIVA")});
    // CORTE (1) comes before COLOR (2): number order, not alphabetical.
    EXPECT_EQ(items(modulosB), (QStringList{QStringLiteral("CORTE"), QStringLiteral("COLOR")}));
    EXPECT_EQ(items(horariosB).size(), 2);
    EXPECT_EQ(items(status), (QStringList{QStringLiteral("ALTA"), QStringLiteral("BAJA")}));
    EXPECT_EQ(items(otro), QStringList{QStringLiteral("intacto")});
    EXPECT_FALSE(profesores->itemData(0).isValid());  // texts only
}

TEST_P(ListasTest, AllStaffFlagAndWritingOverEarlierEntries) {
    QWidget w;
    auto* profesores = combo(w, "profesores");
    // Three old entries against two matching rows show that rows overwrite entries from the top
    // and leave the rest in place.
    profesores->addItems({QStringLiteral("viejo 1"), QStringLiteral("viejo 2"), QStringLiteral("viejo 3")});
    auto* vacia = combo(w, "profesoresi");
    vacia->addItem(QStringLiteral("sin cambio"));
    // With no puesto 6 staff left, profesoresi gets no rows and keeps its single entry.
    conn().exec(QStringLiteral("DELETE FROM personal WHERE bdpues = 6"));
    AbrirConexion();
    // Flag 1 lets inactive staff of the campus in; staff of other campuses stay out.
    LlenarListas(&w, 1);
    // Inactive staff of the campus come in; another campus's never; entries beyond the rows stay.
    QStringList llenos = items(profesores);
    ASSERT_EQ(llenos.size(), 3);
    EXPECT_EQ(llenos.takeLast(), QStringLiteral("viejo 3"));
    llenos.sort();  // the rows come in the server's order
    EXPECT_EQ(llenos, (QStringList{QStringLiteral("COMPU ACTIVO"), QStringLiteral("COMPU BAJA")}));
    EXPECT_EQ(items(vacia), QStringList{QStringLiteral("sin cambio")});
}
