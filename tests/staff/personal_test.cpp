// Staff records, staff query with short numbers, staff transfer and the
// operator's campus switch, driven headless through their controls.
#include "support/personal_datos.h"
#include "session/dataaccess.h"
#include "staff/frmConsultaPersonal.h"
#include "staff/frmcambioplan.h"
#include "staff/frmpersonal.h"
#include "staff/frmpertransfer.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/dbtest.h"
#include "support/teclas.h"
#include "support/rol.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <functional>

using namespace kelba;
using namespace kelba::staff;
using namespace kelba::test;

namespace {
QString texto(db::Connection& c, const QString& sql, const QVariantList& p = {}) {
    return c.scalar(sql, p).toString();
}
}  // namespace

// ------------------------------------------------------------ staff records

class PersonalTest : public DbTest {
protected:
    // The base SetUp may skip the test when its backend is unavailable, or fail fatally; returning
    // early keeps the fixture from writing to a connection that is not there. Two campuses are
    // seeded, with employees 2, 5, 7 and 800 on campus 1 and 9 on campus 2. Campus 1 becomes the
    // session's campus, which is the campus every window below filters on.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dosPlanteles(conn());
        empleado(conn(), {2, QStringLiteral("ANA LOPEZ"), 1});
        // Employee 5's extra fields are the ones the paging test reads back as status BAJA, state
        // MICHOACAN, city MORELIA and role DIRECTOR.
        empleado(conn(), {5, QStringLiteral("BETO RUIZ"), 1, 2, 0, 2, 4});
        empleado(conn(), {7, QStringLiteral("CARLA DIAZ"), 1});
        empleado(conn(), {800, QStringLiteral("OCHOCIENTOS"), 1});
        empleado(conn(), {9, QStringLiteral("DANIEL SOTO"), 2});
        sesion().intPlantel = 1;
    }
    // The windows close the connection when their work is done, as the system does.
    db::Connection& bd() {
        // EXPECT_TRUE records a failed reopen but still returns the connection, so a broken reopen
        // shows up as a failure in the test that needed it rather than as an abort here.
        if (!conn().isOpen()) {
            EXPECT_TRUE(conn().open(settings()));
        }
        return conn();
    }
    // This looks up the toolbar action by its key and reports whether it is enabled. The tests use
    // it to check which tools each mode leaves available.
    static bool habilitada(frmpersonal& w, const char* clave) {
        return w.herramienta(QString::fromLatin1(clave))->isEnabled();
    }
    // The window looks the employee up by number and starts editing him.
    // The columns of an employee's row, "|"-joined: "-" for NULL, "''" for the empty text.
    QString textosGuardados(int bdno, const QList<const char*>& columnas) {
        // Column names are spliced into the SELECT as given, while the employee number is bound as
        // a parameter. NULL is checked before emptiness, so a NULL never reads as ''. For example,
        // a NULL title, the phone 3336150000 and an empty mail give "-|3336150000|''".
        QStringList cols;
        for (const char* c : columnas) cols << QString::fromLatin1(c);
        const db::Recordset r =
            bd().query(QStringLiteral("SELECT %1 FROM personal WHERE bdno = ?").arg(cols.join(QStringLiteral(", "))), {bdno});
        QStringList out;
        for (const QString& c : cols)
            out << (r.isNull(c) ? QStringLiteral("-") : r.text(c).isEmpty() ? QStringLiteral("''") : r.text(c));
        return out.join(QLatin1Char('|'));
    }
    static void modificar(frmpersonal& w, const QString& numero) {
        // The order matters: Buscar opens the number box, Return looks the number up, and only
        // then does Modificar act on the employee found. Clicking Modificar first would edit
        // whoever the window was showing.
        w.herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
        teclear(w.txtino, numero);
        tecla(w.txtino, Qt::Key_Return);
        w.herratas_ButtonClick(QStringLiteral("ID_btnmodificar"));
    }
};
// This registers the fixture's TEST_P cases. isPg() below tells a run on PostgreSQL from one on
// SQLite.
KELBA_DB_TEST_SUITE(PersonalTest);

TEST_P(PersonalTest, PagesThroughTheCampusStaffAndStopsAtTheEnds) {
    // The window opens on the campus's first employee, so the "first" tool is disabled and "next"
    // is enabled.
    frmpersonal w;
    EXPECT_EQ(w.txtino->text(), QStringLiteral("2"));
    EXPECT_FALSE(habilitada(w, "ID_btnprimero"));
    EXPECT_TRUE(habilitada(w, "ID_btnsiguiente"));
    w.herratas_ButtonClick(QStringLiteral("id_btnSiguiente"));  // keys match without regard to case
    EXPECT_EQ(w.txtinombre->text(), QStringLiteral("BETO RUIZ"));
    EXPECT_EQ(w.txtistatus->text(), QStringLiteral("BAJA"));
    EXPECT_EQ(w.cbiestado->currentText(), QStringLiteral("MICHOACAN"));
    EXPECT_EQ(w.cbiciudad->currentText(), QStringLiteral("MORELIA"));
    EXPECT_EQ(w.cbipuesto->currentText(), QStringLiteral("DIRECTOR"));
    // Two steps from 5: the first reaches 7 and the second finds nothing beyond it. Number 800
    // sits on campus 1 but never appears in the paging, and 9 is on campus 2.
    w.herratas_ButtonClick(QStringLiteral("ID_btnsiguiente"));
    w.herratas_ButtonClick(QStringLiteral("ID_btnsiguiente"));  // past the last: 800 and other campuses never listed
    EXPECT_EQ(w.txtino->text(), QStringLiteral("7"));
    EXPECT_FALSE(habilitada(w, "ID_btnsiguiente"));
    EXPECT_FALSE(habilitada(w, "ID_btnultimo"));
    EXPECT_TRUE(habilitada(w, "ID_btnprimero"));
    // After the end was reached, the test expects the number shown to stay 7 while "next" becomes
    // enabled again.
    w.herratas_ButtonClick(QStringLiteral("ID_btnatras"));
    EXPECT_EQ(w.txtino->text(), QStringLiteral("7"));
    EXPECT_TRUE(habilitada(w, "ID_btnsiguiente"));
}

TEST_P(PersonalTest, SearchByNumberFindsOnlyTheCampusStaff) {
    struct Caso {
        const char* numero;
        const char* nombre;  // nullptr: not found
    };
    // These cases cover 9, which lives on the other campus, and 800, which is on campus 1 but
    // outside the listing. The number 1 belongs to no employee. "007" is accepted with its leading
    // zeros and finds employee 7.
    const Caso casos[] = {{"7", "CARLA DIAZ"}, {"9", nullptr}, {"800", nullptr}, {"1", nullptr}, {"007", "CARLA DIAZ"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        frmpersonal w;
        // Moving to employee 5 first means that, after a successful search, the back tool is
        // expected to stay enabled. After a failed one, it is expected to be disabled again.
        w.herratas_ButtonClick(QStringLiteral("ID_btnsiguiente"));  // the search must not depend on the position
        // Clearing the script after the window is built leaves only the search's own messages to
        // be checked.
        ui.script.clear();
        w.herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
        // Entering search mode empties the name and disables Modificar until a lookup finishes.
        EXPECT_FALSE(habilitada(w, "ID_btnmodificar"));
        EXPECT_TRUE(w.txtinombre->text().isEmpty());
        teclear(w.txtino, QString::fromLatin1(c.numero));
        tecla(w.txtino, Qt::Key_Return);
        EXPECT_TRUE(habilitada(w, "ID_btnmodificar"));
        EXPECT_TRUE(habilitada(w, "ID_btnbuscar"));
        if (c.nombre) {
            EXPECT_TRUE(ui.script.messages.isEmpty());
            EXPECT_EQ(w.txtinombre->text(), QString::fromLatin1(c.nombre));
            EXPECT_TRUE(habilitada(w, "ID_btnatras"));  // the navigation tools keep their states
        } else {
            // A number that is not found sends the window back to employee 2, the first one, which
            // is why the back tool is expected to be disabled.
            ASSERT_EQ(ui.script.texts(), QStringList{QStringLiteral("El Número No Existe")});
            EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("KELBA"));
            EXPECT_EQ(w.txtino->text(), QStringLiteral("2"));
            EXPECT_FALSE(habilitada(w, "ID_btnatras"));
        }
        EXPECT_TRUE(w.txtino->isReadOnly());
    }
}

TEST_P(PersonalTest, SearchByNameTypesCapitalsKeepsAccentsAndRefusesDigits) {
    frmpersonal w;
    w.herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
    // Tab on an empty number box opens the name box for a search by name instead.
    tecla(w.txtino, Qt::Key_Tab);  // empty number box: on to the name box
    EXPECT_FALSE(w.txtinombre->isReadOnly());
    teclear(w.txtinombre, QStringLiteral("carla2 díaz*"));
    EXPECT_EQ(w.txtinombre->text(), QStringLiteral("CARLA DÍAZ"));  // digit and symbol refused, the accent kept
    w.txtinombre->clear();
    // Blanks around the name are expected to be ignored. The name is typed without its accent and
    // still finds CARLA DÍAZ, employee 7, whose name is stored with one.
    teclear(w.txtinombre, QStringLiteral("  carla diaz "));
    tecla(w.txtinombre, Qt::Key_Return);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.txtino->text(), QStringLiteral("7"));

    w.herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
    tecla(w.txtino, Qt::Key_Tab);
    teclear(w.txtinombre, QStringLiteral("daniel soto"));  // another campus
    tecla(w.txtinombre, Qt::Key_Return);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("El Nombre No Existe")});
    EXPECT_EQ(w.txtino->text(), QStringLiteral("2"));
}

// A NUL pasted into the name box is refused as a save refuses it, and the
// window goes back to the first employee as after a name not found.
TEST_P(PersonalTest, SearchByNameRefusesANulPastedIntoTheBox) {
    frmpersonal w;
    w.herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
    tecla(w.txtino, Qt::Key_Tab);
    // setText goes around the box's key filter, so the NUL reaches the search. The refusal reuses
    // the save validator's wording, with the field named "Nombre".
    w.txtinombre->setText(QStringLiteral("CARLA") + QChar(0) + QStringLiteral(" DÍAZ"));
    tecla(w.txtinombre, Qt::Key_Return);
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("Nombre: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")});
    EXPECT_EQ(w.txtino->text(), QStringLiteral("2"));
    EXPECT_TRUE(habilitada(w, "ID_btnbuscar"));
}

// The search by name finds the employee whichever way his accents are
// typed; of two alike but for them, the one spelt as typed. Ñ is a letter of
// its own.
TEST_P(PersonalTest, SearchByNameFindsTheNameTypedWithOrWithoutItsAccents) {
    empleado(conn(), {11, QStringLiteral("JOSÉ PÉREZ"), 1});
    empleado(conn(), {12, QStringLiteral("JOSE PEREZ"), 1});
    // Employees 11 and 12 differ only by their accents. Employee 13 has both an Ñ and a Ü.
    empleado(conn(), {13, QStringLiteral("ANA NUÑEZ ÜBER"), 1});
    const struct {
        const char* tecleado;
        const char* numero;  // empty: "El Nombre No Existe"
    } casos[] = {
        {"jose perez", "12"},     {"josé pérez", "11"},       {"josé perez", "11"}, {"carla díaz", "7"},
        {"ana núñez uber", "13"}, {"ana nunez uber", ""},     {"beto ruíz", "5"},
    };
    // One window serves every case. Each search starts from a fresh Buscar, and the script is
    // cleared so that only that case's messages count.
    frmpersonal w;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        ui.script.clear();
        w.herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
        tecla(w.txtino, Qt::Key_Tab);
        teclear(w.txtinombre, QString::fromUtf8(c.tecleado));
        tecla(w.txtinombre, Qt::Key_Return);
        // An empty number marks a case that is expected to fail. Ü typed as U still finds employee
        // 13, but Ñ typed as N does not. "beto ruíz" finds employee 5 even though his stored name
        // has no accent.
        if (*c.numero) {
            EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join('|').toStdString();
            EXPECT_EQ(w.txtino->text(), QString::fromLatin1(c.numero));
        } else {
            EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("El Nombre No Existe")});
            EXPECT_EQ(w.txtino->text(), QStringLiteral("2"));  // back on the first employee
        }
    }
}

// A state, city or role typed in its box without its accents names the
// catalogue's entry, as the list's own spelling would (the window opens the
// state and the city to the operator; the role is shown).
TEST_P(PersonalTest, AStateCityOrRoleTypedWithoutItsAccentsIsTheCataloguesEntry) {
    // The new state MÉXICO (number 3) gets two cities: 6, whose name is accented, and 7, TOLUCA.
    // Role 100 is renamed with an accent so the role lookup also has an accent to ignore.
    bd().exec(QStringLiteral("INSERT INTO estados (bdno, bdesta, bdcurp) VALUES (3, ?, 'MC')"), {QStringLiteral("MÉXICO")});
    bd().exec(QStringLiteral("INSERT INTO ciudades (bdno, bdciud, bdedo) VALUES (6, ?, 3), (7, 'TOLUCA', 3)"),
              {QStringLiteral("NAUCALPAN DE JUÁREZ")});
    bd().exec(QStringLiteral("UPDATE puestos SET bdpues = ? WHERE bdno = 100"), {QStringLiteral("CAJERO ÚNICO")});
    // The state is typed in lower case and without its accent, yet it still yields both of its
    // cities.
    EXPECT_EQ(CiudadesDelEstado(bd(), QStringLiteral("mexico")).size(), 2);
    // Nothing shown before: every name is looked up.
    const CambioEmpleado n = NumerosDeNombres(bd(), staff::Empleado{}, QStringLiteral("MEXICO"),
                                              QStringLiteral("naucalpan de juarez"), QStringLiteral("CAJERO UNICO"));
    EXPECT_EQ(n.bdesta, 3);
    EXPECT_EQ(n.bdciud, 6);
    EXPECT_EQ(n.bdpues, rol::kCajero);

    // In the window, leaving the state box picks the state's first city by name. NAUCALPAN DE
    // JUÁREZ sorts before TOLUCA, so it is shown. The city typed afterwards as "toluca" is then
    // stored as city 7.
    frmpersonal w;
    modificar(w, QStringLiteral("7"));
    w.cbiestado->setEditText(QStringLiteral("méxico"));
    w.cbiestado_LostFocus();
    EXPECT_EQ(w.cbiciudad->currentText(), QStringLiteral("NAUCALPAN DE JUÁREZ"));
    w.cbiciudad->setEditText(QStringLiteral("toluca"));
    ui.script.queueAnswer(ui::Answer::Yes);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se Actualizo Corectamente"));
    const db::Recordset r = bd().query(QStringLiteral("SELECT bdesta, bdciud, bdpues FROM personal WHERE bdno = 7"));
    EXPECT_EQ(r.toInt(QStringLiteral("bdesta")), 3);
    EXPECT_EQ(r.toInt(QStringLiteral("bdciud")), 7);
    EXPECT_EQ(r.toInt(QStringLiteral("bdpues")), 100);
}

TEST_P(PersonalTest, NoAtTheConfirmationLeavesTheRowUnchanged) {
    frmpersonal w;
    // In edit mode, Actualizar is enabled and Buscar is disabled. The state shown is the one
    // employee 2 was read with.
    w.herratas_ButtonClick(QStringLiteral("ID_btnmodificar"));
    EXPECT_TRUE(habilitada(w, "ID_btnactualizar"));
    EXPECT_FALSE(habilitada(w, "ID_btnbuscar"));
    EXPECT_EQ(w.cbiestado->currentText(), QStringLiteral("JALISCO"));
    w.txtidomicilio->setText(QStringLiteral("OTRA CALLE 9"));
    // The apostrophe in the title checks that the text reaches its column intact. The Yes test
    // below reads "ING'" back from the database.
    w.txtititulo->setText(QStringLiteral("ING'"));
    ui.script.queueAnswer(ui::Answer::No);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("¿Desea Actualizar los Datos del Personal?"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Reingresar"));
    EXPECT_EQ(ui.script.messages[0].buttons, ui::Buttons::YesNo);
    // After No, the stored address and title keep their old values and no transaction is left
    // open. The edit stays on screen, and Modificar is offered again.
    EXPECT_EQ(texto(bd(), QStringLiteral("SELECT bddomi FROM personal WHERE bdno = 2")), QStringLiteral("CALLE 1"));
    EXPECT_EQ(texto(bd(), QStringLiteral("SELECT bdtitu FROM personal WHERE bdno = 2")), QStringLiteral("LIC"));
    EXPECT_FALSE(bd().inTransaction());
    EXPECT_EQ(w.txtidomicilio->text(), QStringLiteral("OTRA CALLE 9"));  // the edit stays on screen
    EXPECT_TRUE(habilitada(w, "ID_btnmodificar"));
}

TEST_P(PersonalTest, YesStoresTheEditAndTheFirstCityOfTheState) {
    frmpersonal w;
    w.herratas_ButtonClick(QStringLiteral("ID_btnmodificar"));
    w.txtidomicilio->setText(QStringLiteral("OTRA CALLE 9"));
    w.txtititulo->setText(QStringLiteral("ING'"));
    // Employee 2's state is JALISCO, so leaving the state box sets the city box to GUADALAJARA,
    // which is stored as city 2.
    w.cbiestado_LostFocus();  // passing through the state box picks its first city by name
    EXPECT_EQ(w.cbiciudad->currentText(), QStringLiteral("GUADALAJARA"));
    ui.script.queueAnswer(ui::Answer::Yes);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se Actualizo Corectamente"));
    const db::Recordset r = bd().query(QStringLiteral("SELECT bddomi, bdtitu, bdciud, bdesta, bdpues FROM personal WHERE bdno = 2"));
    EXPECT_EQ(r.text(QStringLiteral("bddomi")), QStringLiteral("OTRA CALLE 9"));
    EXPECT_EQ(r.text(QStringLiteral("bdtitu")), QStringLiteral("ING'"));
    EXPECT_EQ(r.toInt(QStringLiteral("bdciud")), 2);
    EXPECT_EQ(r.toInt(QStringLiteral("bdesta")), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("bdpues")), 100);  // the role shown is written back as it was
    // After a successful save the boxes return to read-only.
    EXPECT_TRUE(w.txtidomicilio->isReadOnly());
}

TEST_P(PersonalTest, TheWindowShowsWhatIsStoredAndNeverWritesWhatTheUserDidNotSee) {
    frmpersonal w;
    w.herratas_ButtonClick(QStringLiteral("ID_btnmodificar"));
    w.txtidomicilio->setText(QStringLiteral("NUEVA 1"));
    ui.script.queueAnswer(ui::Answer::Yes);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se Actualizo Corectamente"));

    // Away and back, the address shown is the stored one.
    const struct {
        const char* paso;
        const char* herramienta;
        const char* numero;
        const char* domicilio;
    } pasos[] = {
        {"next", "ID_btnsiguiente", "5", "CALLE 1"},
        {"back", "ID_btnatras", "2", "NUEVA 1"},
        {"last", "ID_btnultimo", "7", "CALLE 1"},
        {"first", "ID_btnprimero", "2", "NUEVA 1"},
    };
    for (const auto& p : pasos) {
        // Each step rereads the row. Employee 5 still shows CALLE 1, and going back to 2 shows the
        // NUEVA 1 just saved, not a value held by the window. "last" lands on 7 because 800 is
        // never part of the listing.
        w.herratas_ButtonClick(QString::fromLatin1(p.herramienta));
        EXPECT_EQ(w.txtino->text(), QString::fromLatin1(p.numero)) << p.paso;
        EXPECT_EQ(w.txtidomicilio->text(), QString::fromLatin1(p.domicilio)) << p.paso;
    }

    // Modificar and Actualizar without an edit write back what is stored.
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnmodificar"));
    ui.script.queueAnswer(ui::Answer::Yes);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    EXPECT_EQ(texto(bd(), QStringLiteral("SELECT bddomi FROM personal WHERE bdno = 2")), QStringLiteral("NUEVA 1"));

    // Another workstation changes the title: Modificar starts from it...
    auto otro = openAnother();
    ASSERT_TRUE(otro);
    otro->exec(QStringLiteral("UPDATE personal SET bdtitu = 'DRA' WHERE bdno = 2"));
    // Modificar rereads the row, so the edit begins from DRA rather than from the title read when
    // the window first showed employee 2.
    w.herratas_ButtonClick(QStringLiteral("ID_btnmodificar"));
    EXPECT_EQ(w.txtititulo->text(), QStringLiteral("DRA"));
    // ... and a change made there while this one is being edited refuses the update.
    otro->exec(QStringLiteral("UPDATE personal SET bdtitu = 'MTRA' WHERE bdno = 2"));
    w.txtidomicilio->setText(QStringLiteral("OTRA 2"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    // The row changed between Modificar and Actualizar, so the update is refused before the
    // question: only the refusal is shown. The window then reloads the stored row, which shows
    // MTRA and drops the address typed here.
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    ASSERT_EQ(ui.script.messages.size(), 1);  // no question
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("Otro usuario cambió los datos de este empleado")));
    EXPECT_EQ(texto(bd(), QStringLiteral("SELECT bddomi FROM personal WHERE bdno = 2")), QStringLiteral("NUEVA 1"));
    EXPECT_EQ(texto(bd(), QStringLiteral("SELECT bdtitu FROM personal WHERE bdno = 2")), QStringLiteral("MTRA"));
    EXPECT_EQ(w.txtititulo->text(), QStringLiteral("MTRA"));
    EXPECT_EQ(w.txtidomicilio->text(), QStringLiteral("NUEVA 1"));
    EXPECT_FALSE(bd().inTransaction());
}

TEST_P(PersonalTest, TheCityStoredIsTheOneOfTheChosenState) {
    // Two cities called GUADALAJARA, in two states.
    bd().exec(QStringLiteral("INSERT INTO ciudades (bdno, bdciud, bdedo) VALUES (5, 'GUADALAJARA', 2)"));
    const struct {
        const char* numero;
        const char* estado;
        int ciudad;
    } casos[] = {{"5", "MICHOACAN", 5}, {"7", "JALISCO", 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        frmpersonal w;
        modificar(w, QString::fromLatin1(c.numero));
        // Employee 5 is set to MICHOACAN and employee 7 to JALISCO. Each should get the
        // GUADALAJARA of its own state, 5 or 2 respectively.
        w.cbiestado->setCurrentIndex(w.cbiestado->findText(QString::fromLatin1(c.estado)));
        w.cbiestado_LostFocus();
        EXPECT_EQ(w.cbiciudad->currentText(), QStringLiteral("GUADALAJARA"));
        // The web page is shown, never opened: the update does not write it.
        EXPECT_TRUE(w.txtiweb->isReadOnly());
        ui.script.queueAnswer(ui::Answer::Yes);
        w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
        const db::Recordset r = bd().query(QStringLiteral("SELECT bdciud, bdesta, bdhttp FROM personal WHERE bdno = ?"),
                                           {QString::fromLatin1(c.numero).toInt()});
        EXPECT_EQ(r.toInt(QStringLiteral("bdciud")), c.ciudad);
        EXPECT_EQ(r.text(QStringLiteral("bdhttp")), QStringLiteral("WWW.KELBA.MX"));
        EXPECT_EQ(w.cbiciudad->currentText(), QStringLiteral("GUADALAJARA"));
    }
}

TEST_P(PersonalTest, AnEmployeeHeldByAnotherWorkstationIsWaitedForABoundedTime) {
    // Another workstation at its question: the employee's row updated, its transaction open.
    auto otro = openAnother();
    ASSERT_TRUE(otro);
    // The open transaction keeps the other connection's lock on employee 2's row until the
    // rollback below.
    otro->begin();
    otro->exec(QStringLiteral("UPDATE personal SET bdtitu = 'DRA' WHERE bdno = 2"));

    // The wait is the workstation's EsperaBloqueo setting, as every lock wait.
    const int esperaAntes = ajustes().esperaBloqueoMs;
    // The setting is changed only around the window's construction and is restored right after.
    // The window keeps the value it was built with, which is why esperaBloqueoMs is still expected
    // to be 300.
    ajustes().esperaBloqueoMs = 300;
    frmpersonal w;
    ajustes().esperaBloqueoMs = esperaAntes;
    EXPECT_EQ(w.esperaBloqueoMs, 300);
    w.herratas_ButtonClick(QStringLiteral("ID_btnmodificar"));
    w.txtidomicilio->setText(QStringLiteral("NUEVA 1"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    // A single message means the lock refusal came before the question was asked. The queued Yes
    // is never used.
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text,
              QStringLiteral("Otro usuario está actualizando los datos de este empleado. No se actualizó nada; intenta de "
                             "nuevo en un momento."));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));
    EXPECT_FALSE(bd().inTransaction());
    // Releasing the lock also undoes the other workstation's DRA, so the retry below meets the row
    // as originally read and finds no conflicting change.
    otro->rollback();
    EXPECT_EQ(texto(bd(), QStringLiteral("SELECT bddomi FROM personal WHERE bdno = 2")), QStringLiteral("CALLE 1"));

    // Once the other workstation is done, the update goes through.
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnmodificar"));
    w.txtidomicilio->setText(QStringLiteral("NUEVA 1"));
    ui.script.queueAnswer(ui::Answer::Yes);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se Actualizo Corectamente"));
    EXPECT_EQ(texto(bd(), QStringLiteral("SELECT bddomi FROM personal WHERE bdno = 2")), QStringLiteral("NUEVA 1"));
}

// An employee whose optional texts are empty, in whichever form the row holds
// them (NULL where the demo data and older SQLite files leave them, '' where
// PostgreSQL wrote them), saved unchanged is saved, on both backends, and
// keeps them in the form it held. A phone given meanwhile by another
// workstation still refuses the save.
TEST_P(PersonalTest, AnEmployeeWithEmptyOptionalTextsSavedUnchangedIsSaved) {
    // The title and phone literals are spliced into the SQL, and the same literal fills both phone
    // columns. For example, insertar(12, "NULL", "NULL") stores a NULL title, phone and mobile.
    // The address and mail are always ''.
    const auto insertar = [&](int bdno, const char* titulo, const char* telefonos) {
        bd().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu, bddomi, bdtele, "
                                 "bdtelc, bdmail, bdfalt, bdesta, bdciud) VALUES (?, 'VACIO', 100, 1, 1, %1, '', %2, %2, "
                                 "'', ?, 1, 1)")
                      .arg(QLatin1String(titulo), QLatin1String(telefonos)),
                  {bdno, QDate(2025, 1, 1)});
    };
    // The demo's own rows: title '', phones left out.
    bd().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdcont, bdpues, bdplan, bdstat, bdtitu, bddomi, bdmail, "
                             "bdhttp, bdfalt, bdesta, bdciud) VALUES (?, 'COMO DEMO', '', 100, 1, 1, '', '', '', '', ?, 1, 1)"),
              {11, QDate(2025, 1, 1)});
    insertar(12, "NULL", "NULL");  // an older database's row
    insertar(13, "''", "''");      // PostgreSQL's row
    const struct {
        const char* que;
        const char* numero;
        const char* quedan;  // bdtitu, bdtele, bdtelc as the row held them
    } casos[] = {{"demo row", "11", "''|-|-"}, {"NULL texts", "12", "-|-|-"}, {"empty texts", "13", "''|''|''"}};
    // Each case saves the employee without touching a box. The expected string then shows that
    // each column kept the form it was read in: NULL stays NULL and '' stays ''.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        frmpersonal w;
        modificar(w, QString::fromLatin1(k.numero));
        ASSERT_EQ(w.txtino->text(), QString::fromLatin1(k.numero));
        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se Actualizo Corectamente"));
        EXPECT_EQ(textosGuardados(QString::fromLatin1(k.numero).toInt(), {"bdtitu", "bdtele", "bdtelc"}),
                  QString::fromLatin1(k.quedan));
    }

    // The empty phone shown, given by another workstation meanwhile.
    insertar(14, "NULL", "NULL");
    frmpersonal w;
    modificar(w, QStringLiteral("14"));
    auto otro = openAnother();
    ASSERT_TRUE(otro);
    // The other workstation fills the phone that the window showed as empty. That counts as a
    // change made meanwhile, so the save is refused. The window then shows the new phone, and the
    // NULL title is left as it was.
    otro->exec(QStringLiteral("UPDATE personal SET bdtele = '(333) - 555 - 12 - 34' WHERE bdno = 14"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("Otro usuario cambió los datos de este empleado")));
    EXPECT_EQ(w.txtiTelefono->text(), QStringLiteral("(333) - 555 - 12 - 34"));
    EXPECT_TRUE(bd().query(QStringLiteral("SELECT bdtitu FROM personal WHERE bdno = 14")).isNull(QStringLiteral("bdtitu")));
}

// A box the operator did not change leaves its column exactly as read: a NULL
// title or phone stays NULL, a phone kept without the box's mask stays so,
// an address keeps its end blanks. A changed box writes what it shows.
TEST_P(PersonalTest, AnUnchangedBoxLeavesItsColumnAsReadAndAChangedOneWritesWhatItShows) {
    // Each case's lambda is held in a std::function so that lambdas of different types fit one
    // array.
    const QList<const char*> columnas{"bdtitu", "bddomi", "bdtele", "bdtelc", "bdmail"};
    const struct {
        const char* que;
        std::function<void(frmpersonal&)> cambia;
        const char* quedan;
    } casos[] = {
        {"nothing changed", [](frmpersonal&) {}, "-|CALLE 1  |3336150000|-|''"},
        {"the title typed", [](frmpersonal& w) { w.txtititulo->setText(QStringLiteral(" LIC ")); },
         "LIC|CALLE 1  |3336150000|-|''"},
        {"the phone retyped", [](frmpersonal& w) { w.txtiTelefono->setText(QStringLiteral("3336150001")); },
         "-|CALLE 1  |(333) - 615 - 00 - 01|-|''"},
        {"the phone emptied", [](frmpersonal& w) { w.txtiTelefono->clear(); }, "-|CALLE 1  |''|-|''"},
        {"a mobile given", [](frmpersonal& w) { w.txticelular->setText(QStringLiteral("3312345678")); },
         "-|CALLE 1  |3336150000|(331) - 234 - 56 - 78|''"},
        {"the address's end blanks typed away", [](frmpersonal& w) { w.txtidomicilio->setText(QStringLiteral("CALLE 1")); },
         "-|CALLE 1|3336150000|-|''"},
    };
    // Pre-increment gives the cases numbers 41 to 46. Each gets a fresh row and a distinct name,
    // so no case sees another's save.
    int numero = 40;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        ++numero;
        // The stored row has a NULL title, an address with two trailing blanks, a phone without
        // the mask, a NULL mobile and an empty mail.
        bd().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu, bddomi, bdtele, bdtelc, "
                                 "bdmail, bdfalt, bdesta, bdciud) VALUES (?, ?, 100, 1, 1, NULL, 'CALLE 1  ', '3336150000', "
                                 "NULL, '', ?, 1, 1)"),
                  {numero, QStringLiteral("EMPLEADO %1").arg(numero), QDate(2025, 1, 1)});
        frmpersonal w;
        modificar(w, QString::number(numero));
        ASSERT_EQ(w.txtino->text(), QString::number(numero));
        // The box shows the phone in its mask form. The unchanged case expects the column to keep
        // the unmasked 3336150000 all the same.
        EXPECT_EQ(w.txtiTelefono->text(), QStringLiteral("(333) - 615 - 00 - 00"));
        // A retyped phone or a new mobile is stored in the mask form the box shows. An emptied
        // phone is stored as '', not NULL. The title " LIC " is stored trimmed to "LIC".
        k.cambia(w);
        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
        EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se Actualizo Corectamente"));
        EXPECT_EQ(textosGuardados(numero, columnas), QString::fromLatin1(k.quedan));
    }
}

// An employee whose state, city or role number is missing (NULL, or on an
// older SQLite file the empty text) or names no catalogue row, saved
// unchanged, keeps those numbers as the row held them: none stays none,
// never the 0 of an empty box, and a number stays itself.
TEST_P(PersonalTest, AnUnchangedSaveKeepsTheNumbersItRead) {
    const struct {
        const char* que;
        const char* estado;
        const char* ciudad;
        const char* puesto;
        bool soloSqlite;
        const char* queda;  // bdesta|bdciud|bdpues after the save: "-" NULL, "''" the empty text
    } casos[] = {
        {"no city", "1", "NULL", "100", false, "1|-|100"},
        {"no state and no city", "NULL", "NULL", "100", false, "-|-|100"},
        {"a city the catalogue lacks", "1", "99", "100", false, "1|99|100"},
        {"a role the catalogue lacks", "1", "2", "55", false, "1|2|55"},
        {"an empty city", "1", "''", "100", true, "1|''|100"},
        {"empty state, city and role", "''", "''", "''", true, "''|''|''"},
    };
    // Cases are numbered from 31. The skip comes before the increment, so on PostgreSQL the four
    // shared cases still take 31 to 34, and row 31 exists on both backends for the check at the
    // end.
    int numero = 30;
    for (const auto& k : casos) {
        if (k.soloSqlite && isPg()) continue;  // a PostgreSQL number column holds no text
        SCOPED_TRACE(k.que);
        ++numero;
        // The state, city and role values are spliced in as SQL literals. This lets a case store
        // NULL, a number the catalogue lacks, or, on SQLite, the empty text.
        bd().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu, bddomi, bdmail, "
                                 "bdhttp, bdfalt, bdesta, bdciud) VALUES (?, ?, %1, 1, 1, 'LIC', 'CALLE 1', '', '', ?, "
                                 "%2, %3)")
                      .arg(QLatin1String(k.puesto), QLatin1String(k.estado), QLatin1String(k.ciudad)),
                  {numero, QStringLiteral("EMPLEADO %1").arg(QChar(u'A' + numero - 31)), QDate(2025, 1, 1)});
        frmpersonal w;
        modificar(w, QString::number(numero));
        ASSERT_EQ(w.txtino->text(), QString::number(numero));
        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
        // Exactly the question followed by the success message is expected. An unknown state, city
        // or role therefore draws no extra warning.
        EXPECT_EQ(ui.script.texts().join(QLatin1Char('|')), QStringLiteral("¿Desea Actualizar los Datos del Personal?|"
                                                                           "Se Actualizo Corectamente"));
        const db::Recordset r =
            bd().query(QStringLiteral("SELECT bdesta, bdciud, bdpues FROM personal WHERE bdno = ?"), {numero});
        QStringList queda;
        for (const char* col : {"bdesta", "bdciud", "bdpues"}) {
            const QString c = QString::fromLatin1(col);
            const QVariant v = r.field(c);
            // NULL is written as "-" and empty text as "''". Anything else goes through
            // toLongLong, so 100 reads "100" whatever numeric type the backend returns.
            queda << (v.isNull() ? QStringLiteral("-")
                      : v.toString().isEmpty() ? QStringLiteral("''")
                                               : QString::number(v.toLongLong()));
        }
        EXPECT_EQ(queda.join(QLatin1Char('|')), QString::fromLatin1(k.queda));
        EXPECT_EQ(texto(bd(), QStringLiteral("SELECT bddomi FROM personal WHERE bdno = ?"), {numero}),
                  QStringLiteral("CALLE 1"));
    }

    // No city shown, given by another workstation meanwhile: refused, and
    // the city given stays.
    frmpersonal w;
    // Employee 31 was stored with state 1 and no city. The other workstation gives it city 2, and
    // the window, which showed no city, is refused. Reloading then shows GUADALAJARA.
    modificar(w, QStringLiteral("31"));
    auto otro = openAnother();
    ASSERT_TRUE(otro);
    otro->exec(QStringLiteral("UPDATE personal SET bdciud = 2 WHERE bdno = 31"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("Otro usuario cambió los datos de este empleado")));
    EXPECT_EQ(bd().scalar(QStringLiteral("SELECT bdciud FROM personal WHERE bdno = 31")).toInt(), 2);
    EXPECT_EQ(w.cbiciudad->currentText(), QStringLiteral("GUADALAJARA"));
}

// The update refuses what the staff row cannot hold, naming the field, the
// same on both backends: nothing is written and the question is not asked.
TEST_P(PersonalTest, AnUpdateRefusesTextsItsColumnsCannotHold) {
    // The row is read once as the "shown" employee. Each case starts from a change equal to it, so
    // only the one field under test differs.
    const std::optional<staff::Empleado> mostrado = staff::LeerEmpleado(bd(), 2);
    ASSERT_TRUE(mostrado);
    const struct {
        const char* que;
        std::function<void(staff::CambioEmpleado&)> cambia;
        QString mensaje;
    } casos[] = {
        {"address of 61", [](staff::CambioEmpleado& k) { k.bddomi = QString(61, QLatin1Char('D')); },
         QStringLiteral("Domicilio: admite a lo más 60 caracteres y tiene 61. No se grabó nada.")},
        {"a NUL in the title", [](staff::CambioEmpleado& k) { k.bdtitu = QStringLiteral("LIC") + QChar(0); },
         QStringLiteral("Título: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"mail of 61", [](staff::CambioEmpleado& k) { k.bdmail = QString(61, QLatin1Char('m')); },
         QStringLiteral("Correo electrónico: admite a lo más 60 caracteres y tiene 61. No se grabó nada.")},
    };
    const QString antes = texto(bd(), QStringLiteral("SELECT bdtitu || '|' || bddomi || '|' || bdmail FROM personal WHERE bdno = 2"));
    for (const auto& k : casos) {
        // The fields are copied in the order CambioEmpleado expects: title, address, phone,
        // mobile, mail, state, city, role.
        staff::CambioEmpleado cambio{mostrado->bdtitu, mostrado->bddomi, mostrado->bdtele, mostrado->bdtelc, mostrado->bdmail,
                                     mostrado->bdesta, mostrado->bdciud, mostrado->bdpues};
        k.cambia(cambio);
        bool preguntado = false;
        try {
            // The confirmation callback records that it was called and returns true. A refusal
            // must throw ActualizacionRechazada before this callback ever runs. Returning normally
            // counts as a failure.
            staff::ActualizarEmpleado(bd(), *mostrado, cambio, [&] { return preguntado = true; });
            ADD_FAILURE() << k.que << ": updated";
        } catch (const staff::ActualizacionRechazada& e) {
            // The limits in play are 60 characters, so 61 characters are refused with a message
            // that names the field and both counts.
            EXPECT_EQ(e.texto(), k.mensaje) << k.que;
        }
        EXPECT_FALSE(preguntado) << k.que;
        EXPECT_FALSE(bd().inTransaction()) << k.que;
    }
    // Title, address and mail are compared together, so a write to any of the three fields would
    // show up.
    EXPECT_EQ(texto(bd(), QStringLiteral("SELECT bdtitu || '|' || bddomi || '|' || bdmail FROM personal WHERE bdno = 2")), antes);
}

// A staff record's address turned by U+202E, as pasted from elsewhere, is
// refused by the window's update with words that name the field and the code,
// before the question, and the row stays as it was.
TEST_P(PersonalTest, TheWindowRefusesAnAddressTheScreenCannotShowNamingTheCode) {
    frmpersonal w;
    modificar(w, QStringLiteral("2"));
    const QString antes = textosGuardados(2, {"bddomi"});
    // U+202E is a right-to-left override. The refusal names the field and the code point before
    // any question is asked, so the queued Yes stays unused.
    w.txtidomicilio->setText(QString::fromUcs4(U"CALLE \u202E5 ONIMAC"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral(
                                     "Domicilio: tiene el carácter invisible U+202E (de control o de formato), que la "
                                     "pantalla no muestra y que cambiaría lo que se imprime: bórrelo. No se grabó nada.")});
    EXPECT_EQ(textosGuardados(2, {"bddomi"}), antes);
}

// ------------------------------------------------------ staff short numbers

class ConsultaPersonalTest : public PersonalTest {
protected:
    // The added employees are 399, just under 400; 400, with extra fields; and 401, whose fifth
    // field is 0 and which the listing leaves out as inactive. There are also 405, 8244 and 500 on
    // campus 2. The operator is 405, which still appears in the list.
    void SetUp() override {
        PersonalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        empleado(bd(), {399, QStringLiteral("MENOR"), 1});
        empleado(bd(), {400, QStringLiteral("EVA MORA"), 1, 100, 1, 1, 1, 4});
        empleado(bd(), {401, QStringLiteral("INACTIVO"), 1, 100, 0});
        empleado(bd(), {405, QStringLiteral("FEDE SOLIS"), 1});
        empleado(bd(), {8244, QStringLiteral("EXCLUIDO"), 1});
        empleado(bd(), {500, QStringLiteral("OTRO PLANTEL"), 2});
        sesion().lngUsuario = 405;
    }
    // This collects column 0 of every grid row, the employee numbers, in display order.
    static QStringList numeros(const frmConsultaPersonal& w) {
        QStringList out;
        for (int i = 0; i < w.grdDetails->rowCount(); ++i) out << w.grdDetails->item(i, 0)->text();
        return out;
    }
};
KELBA_DB_TEST_SUITE(ConsultaPersonalTest);

TEST_P(ConsultaPersonalTest, ListsTheActiveStaffFrom400WithTheCampusLetter) {
    frmConsultaPersonal w;
    // Only 400, 405 and 800 appear. The fixture's 2, 5, 7 and 399 fall below 400, 401 is inactive,
    // 500 and 9 belong to campus 2, and 8244 is left out as well.
    EXPECT_EQ(numeros(w), (QStringList{QStringLiteral("400"), QStringLiteral("405"), QStringLiteral("800")}));
    // Column 2 shows the campus letter and column 3 the short number.
    EXPECT_EQ(w.grdDetails->item(0, 2)->text(), QStringLiteral("A"));
    EXPECT_EQ(w.grdDetails->item(0, 3)->text(), QStringLiteral("4"));
    // The grid is filled when the window is built. After campus 1 is marked inactive in razon, a
    // newly built window lists no rows.
    bd().exec(QStringLiteral("UPDATE razon SET bdActivo = 0 WHERE bdplan = 1"));
    frmConsultaPersonal inactivo;
    EXPECT_EQ(inactivo.grdDetails->rowCount(), 0);
}

TEST_P(ConsultaPersonalTest, OnlyRole900EditsShortNumbers) {
    for (Rol puesto : {rol::kCajero, rol::kSupervisor, rol::kAdministrador}) {
        SCOPED_TRACE(puesto);
        sesion().intPuesto = puesto;
        // The short number is reset to 4 on every pass, so each role starts from the same stored
        // value whatever the previous pass wrote.
        bd().exec(QStringLiteral("UPDATE personal SET ConsecutivoID = 4 WHERE bdno = 400"));
        frmConsultaPersonal w;
        QTableWidgetItem* celda = w.grdDetails->item(0, 3);
        EXPECT_EQ(bool(celda->flags() & Qt::ItemIsEditable), puesto == rol::kAdministrador);
        // Columns 0 to 2 are never editable for any role. Only column 3 depends on the role.
        for (int col = 0; col < 3; ++col) EXPECT_FALSE(w.grdDetails->item(0, col)->flags() & Qt::ItemIsEditable);
        celda->setText(QStringLiteral("17"));  // as the grid writes an edit
        // For roles that may not edit, the stored 4 stays and the cell is put back to 4, with no
        // message.
        w.grdDetails_LostFocus();
        const int guardado = bd().scalar(QStringLiteral("SELECT ConsecutivoID FROM personal WHERE bdno = 400")).toInt();
        EXPECT_EQ(guardado, puesto == rol::kAdministrador ? 17 : 4);
        EXPECT_EQ(celda->text(), puesto == rol::kAdministrador ? QStringLiteral("17") : QStringLiteral("4"));
        EXPECT_TRUE(ui.script.messages.isEmpty());
    }
}

TEST_P(ConsultaPersonalTest, AShortNumberChangedMeanwhileIsNotOverwritten) {
    sesion().intPuesto = rol::kAdministrador;
    frmConsultaPersonal w;
    auto otro = openAnother();
    ASSERT_TRUE(otro);
    // The other workstation stores 8 after this grid read 4. The grid's 12 is then refused as a
    // stale edit.
    otro->exec(QStringLiteral("UPDATE personal SET ConsecutivoID = 8 WHERE bdno = 400"));
    otro->close();
    // No LostFocus call follows. Editing the cell alone is expected to trigger the save, which is
    // refused, and to reload the cell with 8 along with one message.
    w.grdDetails->item(0, 3)->setText(QStringLiteral("12"));
    EXPECT_EQ(bd().scalar(QStringLiteral("SELECT ConsecutivoID FROM personal WHERE bdno = 400")).toInt(), 8);
    EXPECT_EQ(w.grdDetails->item(0, 3)->text(), QStringLiteral("8"));
    EXPECT_EQ(ui.script.messages.size(), 1);
    // Emptying the number stores no number at all.
    w.grdDetails->item(1, 3)->setText(QString());
    EXPECT_TRUE(bd().scalar(QStringLiteral("SELECT ConsecutivoID FROM personal WHERE bdno = 405")).isNull());
}

// ------------------------------------------------------------ staff transfer

class TransferenciaTest : public PersonalTest {
protected:
    void SetUp() override {
        PersonalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The session user is recorded as bdClvPer in the history. The session city is shown as
        // the destination campus.
        sesion().lngUsuario = 1;
        sesion().intPuesto = rol::kAdministrador;
        sesion().strCiudadPlantel = QStringLiteral("GUADALAJARA");
    }
    db::Recordset historial() {
        return bd().query(QStringLiteral("SELECT bdno, bdplanorigen, bdClvPer, bdplandestino FROM Mov_TransferXPersonal ORDER BY id"));
    }
    // This types the number into the credential box and presses Return to run the lookup.
    void buscar(frmpertransfer& w, const QString& numero) {
        w.cred->setText(numero);
        tecla(w.cred, Qt::Key_Return);
    }
};
KELBA_DB_TEST_SUITE(TransferenciaTest);

TEST_P(TransferenciaTest, MovesTheLookedUpEmployeeAndRecordsItsOriginCampus) {
    frmpertransfer w;
    buscar(w, QStringLiteral("9"));
    EXPECT_EQ(w.lblnombre->text(), QStringLiteral("DANIEL SOTO"));
    EXPECT_EQ(w.lblplantelactual->text(), QStringLiteral("ZAPOPAN"));
    EXPECT_EQ(w.lblplantelatransferir->text(), QStringLiteral("GUADALAJARA"));
    // The transfer uses the employee found by the lookup, 9, not the number now in the box.
    // Employee 5 stays on campus 1.
    w.cred->setText(QStringLiteral("5"));  // edited after the lookup: the looked-up employee is moved
    w.cmdgrabar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("personal Transferido correctamente")});
    EXPECT_EQ(bd().scalar(QStringLiteral("SELECT bdplan FROM personal WHERE bdno = 9")).toInt(), 1);
    EXPECT_EQ(bd().scalar(QStringLiteral("SELECT bdplan FROM personal WHERE bdno = 5")).toInt(), 1);
    const db::Recordset h = historial();
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.toInt(QStringLiteral("bdno")), 9);
    // The history row records the origin campus (2) read before the move, the session user (1) and
    // the destination (1).
    EXPECT_EQ(h.toInt(QStringLiteral("bdplanorigen")), 2);
    EXPECT_EQ(h.toInt(QStringLiteral("bdClvPer")), 1);
    EXPECT_EQ(h.toInt(QStringLiteral("bdplandestino")), 1);
    // After saving, the box is cleared while the credential label keeps the number transferred.
    EXPECT_TRUE(w.cred->text().isEmpty());
    EXPECT_EQ(w.lblcredencial->text(), QStringLiteral("9"));
}

TEST_P(TransferenciaTest, SameCampusStillWritesAHistoryRow) {
    frmpertransfer w;
    // Employee 7 is already on campus 1, and the transfer still writes a history row whose origin
    // and destination are both 1.
    buscar(w, QStringLiteral("7"));
    w.cmdgrabar_Click();
    const db::Recordset h = historial();
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.toInt(QStringLiteral("bdplanorigen")), 1);
    EXPECT_EQ(h.toInt(QStringLiteral("bdplandestino")), 1);
}

TEST_P(TransferenciaTest, RefusalsChangeNothing) {
    // Another role: neither the lookup nor the transfer does anything.
    sesion().intPuesto = rol::kCajero;
    {
        frmpertransfer w;
        buscar(w, QStringLiteral("9"));
        EXPECT_TRUE(w.lblnombre->text().isEmpty());
        // Setting the found employee directly shows that the role check is in the save itself, not
        // only in the lookup.
        w.empleadoEncontrado = 9;  // even with an employee in hand
        w.cmdgrabar_Click();
        EXPECT_TRUE(ui.script.messages.isEmpty());
    }
    sesion().intPuesto = rol::kAdministrador;
    frmpertransfer w;
    buscar(w, QStringLiteral("9"));
    // The failed lookup clears the labels and the box and forgets employee 9, so the save that
    // follows writes no history and leaves 9 on campus 2.
    buscar(w, QStringLiteral("4321"));  // unknown: the previous employee is forgotten
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No se localizó al usuario")});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Atención"));
    EXPECT_TRUE(w.lblnombre->text().isEmpty());
    EXPECT_TRUE(w.cred->text().isEmpty());
    w.cmdgrabar_Click();
    EXPECT_EQ(historial().recordCount(), 0);
    EXPECT_EQ(bd().scalar(QStringLiteral("SELECT bdplan FROM personal WHERE bdno = 9")).toInt(), 2);
}

TEST_P(TransferenciaTest, AnyRoleOpensTheTransferReport) {
    const QString antes = ajustes().carpetaReportes;
    // Pointing the report folder at the source tree's reportes lets the report load. The setting
    // is restored right after the call.
    ajustes().carpetaReportes = rutaFuente(QStringLiteral("reportes"));
    sesion().intPuesto = rol::kCajero;
    QString titulo;
    // The modal hook records the dialog's title and returns 0, which closes the dialog without
    // user input.
    ui.script.queueModal([&](QDialog* d) {
        titulo = d->windowTitle();
        return 0;
    });
    frmpertransfer w;
    w.Command1_Click();
    ajustes().carpetaReportes = antes;
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.script.modalShown, QList<QString>{QStringLiteral("Form2")});
    EXPECT_EQ(titulo, QStringLiteral("REPORTE GENERAL DE TRANSFERENCIAS DEL PERSONAL"));
}

// ------------------------------------------------------ operator campus switch

class CambioPlantelTest : public PersonalTest {
protected:
    void SetUp() override {
        PersonalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Campus 3 exists but gets no logo file below. That makes it the case where the switch
        // must be refused.
        plantel(bd(), 3, QStringLiteral("TLAQUEPAQUE"), QStringLiteral("TLAQUEPAQUE"), QStringLiteral("TLAQUEPAQUE"));
        // Campuses 2 and 3 have a fourth programme of their own, written with blanks around.
        bd().exec(QStringLiteral("UPDATE razon SET CarreraVar = ' Barberia ' WHERE bdplan IN (2, 3)"));
        // Campus 2 gets folio type 3 for turn 0 and 4 for turn 1, the same on every day of the
        // week.
        bd().exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                                 "VALUES (2, 0, 3, 3, 3, 3, 3, 3, 3), (2, 1, 4, 4, 4, 4, 4, 4, 4)"));
        // The report folder is redirected to a temporary directory. TearDown puts it back.
        carpetaAntes_ = ajustes().carpetaReportes;
        ajustes().carpetaReportes = tmp.path();
        // logo.bmp is the current campus's logo. A switch replaces it with the file named after
        // the first four letters of the new campus's name, such as logoPATR.bmp for PATRIA.
        // TLAQUEPAQUE would need logoTLAQ.bmp, which does not exist.
        escribir(QStringLiteral("logo.bmp"), "CENTRO");
        escribir(QStringLiteral("logoCENT.bmp"), "CENTRO");
        escribir(QStringLiteral("logoPATR.bmp"), "PATRIA");
        Sesion& s = sesion();
        s.lngUsuario = 2;
        s.strNombreUsuario = QStringLiteral("ANA LOPEZ");
        s.intPuesto = rol::kCajero;
        s.strNombrePlantel = QStringLiteral("CENTRO GUADALAJARA");
        s.strCiudadPlantel = QStringLiteral("GUADALAJARA");
        s.strCarreraVar = QStringLiteral("Chef");
        s.intPlantelLibre = 1;
        s.intMinimoIns = 300;
        s.datFechaActual = QDate(2013, 1, 7);
        s.datHoraActual = QTime(13, 0);
        s.intTipoFolioMatutino = 1;
        s.intTipoFolioVespertino = 2;
        // The session starts on folio type 2, which equals its afternoon type, at 13:00. After the
        // switch, campus 2's afternoon value 4 is expected.
        s.intTipoFolio = 2;
        // The hook captures the city sent to the console. An empty string means the console was
        // never told to switch.
        setCajaPlantelConsola([this](const QString& t) { cajaConsola_ = t; });
    }
    void TearDown() override {
        // The hook is cleared before the fixture is destroyed, because its lambda captures this.
        setCajaPlantelConsola({});
        ajustes().carpetaReportes = carpetaAntes_;
        DbTest::TearDown();
    }
    void escribir(const QString& nombre, const QByteArray& contenido) {
        QFile f(tmp.filePath(nombre));
        // An ASSERT in a void helper only ends the helper, so a failed open is recorded and the
        // file is left unwritten.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray logo() {
        QFile f(tmp.filePath(QStringLiteral("logo.bmp")));
        // A missing logo yields a marker that matches no expected content, so the comparison fails
        // visibly instead of matching empty data.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin logo)");
    }
    void cambiar(frmcambioplan& w, const QString& destino) {
        w.Text1->setText(destino);
        tecla(w.Text1, Qt::Key_Return);
    }
    void sinCambios() {
        const Sesion& s = sesion();
        EXPECT_EQ(s.intPlantel, 1);
        EXPECT_EQ(s.strNombrePlantel, QStringLiteral("CENTRO GUADALAJARA"));
        EXPECT_EQ(s.strCiudadPlantel, QStringLiteral("GUADALAJARA"));
        EXPECT_EQ(s.strCarreraVar, QStringLiteral("Chef"));
        EXPECT_EQ(s.intTipoFolio, 2);
        // Employee 2 is the session's operator. A completed switch moves that row's campus, so it
        // must still be 1 after a refusal.
        EXPECT_EQ(bd().scalar(QStringLiteral("SELECT bdplan FROM personal WHERE bdno = 2")).toInt(), 1);
        EXPECT_EQ(logo(), QByteArray("CENTRO"));
        EXPECT_TRUE(cajaConsola_.isEmpty());
    }
    QString carpetaAntes_;
    QString cajaConsola_;
};
KELBA_DB_TEST_SUITE(CambioPlantelTest);

TEST_P(CambioPlantelTest, RefusalsLeaveTheSessionAsItWas) {
    struct Caso {
        QString destino;
        QString mensaje;
    };
    const QList<Caso> casos{
        {QStringLiteral(" "), QStringLiteral("INTRODUCE UN NUMERO DE PLANTEL")},
        {QStringLiteral("7"), QStringLiteral("NUMERO DE PLANTEL INVALIDO")},
        {QStringLiteral("0"), QStringLiteral("NUMERO DE PLANTEL INVALIDO")},
        // Campus 3 has no logo file: nothing is half switched.
        {QStringLiteral("3"), QStringLiteral("No se encontró el logo del plantel \"logoTLAQ.bmp\" en la carpeta de "
                                             "reportes. No se realizó el cambio de plantel.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino.toStdString());
        ui.script.clear();
        // Each case gets a new window and a clean script. Label7, showing the current campus, is
        // expected to stay 1.
        frmcambioplan w;
        cambiar(w, c.destino);
        ASSERT_EQ(ui.script.texts(), QStringList{c.mensaje});
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("AVISO"));
        EXPECT_EQ(w.Label7->text(), QStringLiteral("1"));
        sinCambios();
    }
}

TEST_P(CambioPlantelTest, AGoodSwitchMovesSessionRowLogoAndFolioTypes) {
    frmcambioplan w;
    // Label4 and Label6 show the operator's number and name. The grid lists the three campuses.
    EXPECT_EQ(w.Label4->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("ANA LOPEZ"));
    EXPECT_EQ(w.Grid1->rowCount(), 3);
    cambiar(w, QStringLiteral("2"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("SE RELIZO EL CAMBIO CORRECTAMENTE")});
    const Sesion& s = sesion();
    EXPECT_EQ(s.intPlantel, 2);
    EXPECT_EQ(s.strNombrePlantel, QStringLiteral("PATRIA ZAPOPAN"));
    EXPECT_EQ(s.strCiudadPlantel, QStringLiteral("ZAPOPAN"));
    EXPECT_EQ(s.intTipoFolioMatutino, 3);
    EXPECT_EQ(s.intTipoFolioVespertino, 4);
    // The current folio type follows to the new campus's afternoon value, 4, as the session was on
    // its afternoon type before.
    EXPECT_EQ(s.intTipoFolio, 4);
    // Its fourth programme, whose lists a student enrolled there is offered,
    // as the console's load reads it.
    EXPECT_EQ(s.strCarreraVar, QStringLiteral("Barberia"));
    // The previous campus's other settings stay until a console loads the session again.
    EXPECT_EQ(s.intPlantelLibre, 1);
    EXPECT_EQ(s.intMinimoIns, 300);
    EXPECT_EQ(bd().scalar(QStringLiteral("SELECT bdplan FROM personal WHERE bdno = 2")).toInt(), 2);
    // The campus's own logo file is copied over logo.bmp. The check below also expects no
    // "logo.bmp.anterior" backup to remain afterwards.
    EXPECT_EQ(logo(), QByteArray("PATRIA"));
    EXPECT_EQ(cajaConsola_, QStringLiteral("ZAPOPAN"));
    EXPECT_EQ(w.Label7->text(), QStringLiteral("2"));
    EXPECT_TRUE(w.Text1->text().isEmpty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("logo.bmp.anterior"))));
}

TEST_P(CambioPlantelTest, TheBoxTakesDigitsAndBackspaceEmptiesIt) {
    frmcambioplan w;
    // The box takes only digits, so "2x" keeps just the 2 and a second digit is appended to give
    // "21".
    teclear(w.Text1, QStringLiteral("2x"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("2"));
    teclear(w.Text1, QStringLiteral("1"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("21"));
    // A single Backspace empties the whole box rather than removing one digit: "21" becomes empty.
    tecla(w.Text1, Qt::Key_Backspace);
    EXPECT_TRUE(w.Text1->text().isEmpty());
}
