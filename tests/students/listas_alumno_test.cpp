// The pick lists of the record window and the new-student defaults.
#include "alumnos_fixture.h"
#include "server/vistas_carrera.h"
#include "students/listas_alumno.h"
#include "students/ventana_listas.h"

#include <QComboBox>

using namespace kelba;
using namespace kelba::students;

class ListasAlumnoTest : public test::AlumnosDb {
protected:
    // Returns the entries of the named control's list by way of ListasAlumno::entradas, taking the
    // control name as Latin-1 since every control name here is plain ASCII.
    QStringList de(const ListasAlumno& l, const char* control) { return l.entradas(QString::fromLatin1(control)); }
    // Builds the expected list from UTF-8 literals, so accented entries such as "CIUDAD DE MÉXICO"
    // compare equal to what the database returns.
    static QStringList L(std::initializer_list<const char*> xs) {
        QStringList out;
        for (const char* x : xs) out << QString::fromUtf8(x);
        return out;
    }
};
KELBA_DB_TEST_SUITE(ListasAlumnoTest);

TEST_P(ListasAlumnoTest, NewStudentLists) {
    // New-student mode for campus 1 and the programme "Chef"; the fourth programme's lists are
    // read into the controls ending in "Chef".
    const ListasAlumno l = LeerListasAlumno(conn(), ModoListas::Nuevo, 1, QStringLiteral("Chef"));
    // In the window's order of filling.
    QStringList orden;
    // Gathers the control names in the order LeerListasAlumno stored the lists, which is the order
    // the expectation below checks.
    for (const ListaAlumno& x : l.listas) orden << x.control;
    EXPECT_EQ(orden, L({"cbiestado", "cbiedo", "cbiestudio", "cbimodulo", "cbimoduloChef", "cbiprofesor", "cbiprofesorChef",
                        "cbiprofesori", "cbihorario", "cbihorarioi", "cbihorarioChef", "cbinivelingles", "cbimoduloB",
                        "cbiprofesorB", "cbihorarioB", "cbicarrera"}));
    // States by name, the same list in both state boxes.
    EXPECT_EQ(de(l, "cbiestado"), L({"CIUDAD DE MÉXICO", "JALISCO", "PUEBLA"}));
    // Both state boxes get the same list, so comparing one against the other is enough once the
    // first is checked.
    EXPECT_EQ(de(l, "cbiedo"), de(l, "cbiestado"));
    EXPECT_EQ(de(l, "cbiestudio"), L({"PREPARATORIA", "SECUNDARIA"}));
    // 'NO ASIGNADO' first; no module from 1000 up.
    EXPECT_EQ(de(l, "cbimodulo"), L({"NO ASIGNADO", "MODULO 1", "MODULO 2", "COCINA BASICA"}));
    EXPECT_EQ(de(l, "cbimoduloChef"), de(l, "cbimodulo"));
    // Active teachers of the campus with the role, and role 0 of any campus.
    EXPECT_EQ(de(l, "cbiprofesor"), L({"SIN PROFESOR", "PROF COMPU"}));
    // The English teacher list has its own head entry "SIN PROFESOR" and holds only the English
    // teacher of this campus.
    EXPECT_EQ(de(l, "cbiprofesori"), L({"SIN PROFESOR", "TEACHER UNO"}));
    EXPECT_EQ(de(l, "cbiprofesorChef"), L({"SIN PROFESOR", "CHEF UNO"}));
    // Staff 1 whatever its role, campus or status; by number.
    EXPECT_EQ(de(l, "cbiprofesorB"), L({"SIN INSTRUCTOR", "ESTILISTA ZETA", "ESTILISTA ALFA"}));
    // Schedules without number 0.
    EXPECT_EQ(de(l, "cbihorario"), L({"NO ASIGNADO", "08:00 A 10:00 LV", "09:00 A 14:00 SABADOS"}));
    EXPECT_EQ(de(l, "cbihorarioi"), de(l, "cbihorario"));
    EXPECT_EQ(de(l, "cbihorarioChef"), de(l, "cbihorario"));
    EXPECT_EQ(de(l, "cbihorarioB"), de(l, "cbihorario"));
    EXPECT_EQ(de(l, "cbinivelingles"), L({"SIN NIVEL", "BASICO 1"}));
    EXPECT_EQ(de(l, "cbimoduloB"), L({"SIN MODULO", "CORTE", "COLORIMETRIA"}));
    EXPECT_EQ(de(l, "cbicarrera"), L({"COMPUTACION", "INGLES", "BELLEZA INTEGRAL", "CHEF PROFESIONAL", "CARRERA RARA"}));
    // Shown: nothing for states and studies, the second career, the first entry elsewhere.
    EXPECT_EQ(l.lista(QStringLiteral("cbiestado"))->mostrar, -1);
    EXPECT_EQ(l.lista(QStringLiteral("cbiestudio"))->mostrar, -1);
    EXPECT_EQ(l.lista(QStringLiteral("cbicarrera"))->mostrar, 1);
    EXPECT_EQ(l.lista(QStringLiteral("cbimodulo"))->mostrar, 0);
    EXPECT_EQ(l.lista(QStringLiteral("cbiprofesorB"))->mostrar, 0);

    // Another campus sees its own teachers.
    const ListasAlumno norte = LeerListasAlumno(conn(), ModoListas::Nuevo, 2, QStringLiteral("Chef"));
    // Only the campus argument changes, from 1 to 2, and both teacher lists change with it: the
    // campus filters the staff.
    EXPECT_EQ(de(norte, "cbiprofesor"), L({"SIN PROFESOR", "PROF COMPU NORTE"}));
    EXPECT_EQ(de(norte, "cbiprofesorB"), L({"SIN INSTRUCTOR", "ESTILISTA NORTE"}));
}

TEST_P(ListasAlumnoTest, ModifyListsOfferTheWholeViewsAndKeepTheShownText) {
    // Modify mode for the same campus and programme: different rows, a different order and no
    // entry to select.
    const ListasAlumno l = LeerListasAlumno(conn(), ModoListas::Modificar, 1, QStringLiteral("Chef"));
    QStringList orden;
    for (const ListaAlumno& x : l.listas) {
        orden << x.control;
        // mostrar tests false for every list in this mode, so the fills below keep the text each
        // box already holds rather than selecting an entry.
        EXPECT_FALSE(x.mostrar) << x.control.toStdString();
    }
    // Unlike new mode, the beauty lists come right after the modules here.
    EXPECT_EQ(orden, L({"cbiestado", "cbiedo", "cbiestudio", "cbimodulo", "cbimoduloChef", "cbimoduloB", "cbiprofesorB",
                        "cbihorarioB", "cbiprofesor", "cbiprofesorChef", "cbiprofesori", "cbihorario", "cbihorarioi",
                        "cbihorarioChef", "cbinivelingles", "cbicarrera"}));
    // A module from 1000 up is there; no made-up row.
    EXPECT_EQ(de(l, "cbimodulo"), L({"MODULO 1", "MODULO 2", "COCINA BASICA", "NO ASIGNADO", "MODULO ESPECIAL"}));
    // Computing and fourth-programme schedules from number 2; beauty from 1.
    EXPECT_EQ(de(l, "cbihorario"), L({"08:00 A 10:00 LV", "09:00 A 14:00 SABADOS"}));
    EXPECT_EQ(de(l, "cbihorarioChef"), de(l, "cbihorario"));
    EXPECT_EQ(de(l, "cbihorarioB"), L({"NO ASIGNADO", "08:00 A 10:00 LV", "09:00 A 14:00 SABADOS"}));
    // Beauty instructors by name.
    EXPECT_EQ(de(l, "cbiprofesorB"), L({"ESTILISTA ALFA", "ESTILISTA ZETA", "SIN INSTRUCTOR"}));

    // Both state boxes keep their own value after the fill, and a second
    // fill leaves one entry per row.
    QComboBox nacimiento, domicilio, modulo;
    // The boxes must be editable, or setEditText could not show a value that is not among the
    // list's rows.
    for (QComboBox* cb : {&nacimiento, &domicilio, &modulo}) cb->setEditable(true);
    nacimiento.setEditText(QStringLiteral("PUEBLA"));
    domicilio.setEditText(QStringLiteral("JALISCO"));
    modulo.setEditText(QStringLiteral("MODULO RETIRADO"));  // not in the list: still shown
    // Filling twice checks that a refill clears the box first: three states stay three rows, not
    // six.
    for (int vez = 0; vez < 2; ++vez) {
        LlenarLista(&nacimiento, *l.lista(QStringLiteral("cbiestado")));
        LlenarLista(&domicilio, *l.lista(QStringLiteral("cbiedo")));
        LlenarLista(&modulo, *l.lista(QStringLiteral("cbimodulo")));
    }
    EXPECT_EQ(nacimiento.count(), 3);
    EXPECT_EQ(nacimiento.currentText(), QStringLiteral("PUEBLA"));
    EXPECT_EQ(domicilio.currentText(), QStringLiteral("JALISCO"));
    // Five modules, the list's own rows; the retired module's text is shown without being added as
    // a row.
    EXPECT_EQ(modulo.count(), 5);
    EXPECT_EQ(modulo.currentText(), QStringLiteral("MODULO RETIRADO"));
}

TEST_P(ListasAlumnoTest, ANewStudentFillShowsItsEntryAfterAnEarlierFill) {
    const ListasAlumno nuevo = LeerListasAlumno(conn(), ModoListas::Nuevo, 1, QStringLiteral("Chef"));
    QComboBox carrera, estado;
    carrera.setEditable(true);
    estado.setEditable(true);
    estado.setEditText(QStringLiteral("JALISCO"));
    // The second pass checks that a box filled once before still ends up on the entry its list
    // selects.
    for (int vez = 0; vez < 2; ++vez) {
        LlenarLista(&carrera, *nuevo.lista(QStringLiteral("cbicarrera")));
        LlenarLista(&estado, *nuevo.lista(QStringLiteral("cbiestado")));
    }
    EXPECT_EQ(carrera.count(), 5);
    // mostrar 1 selects the second career in the list, "INGLES".
    EXPECT_EQ(carrera.currentText(), QStringLiteral("INGLES"));
    // The state list's -1 clears the "JALISCO" typed earlier, leaving the text empty.
    EXPECT_EQ(estado.currentText(), QString());
    // A list shorter than the entry to show shows nothing.
    QComboBox corto;
    // An inline list with one entry asking for index 1: that index is past the end, so nothing is
    // selected and the index stays -1.
    LlenarLista(&corto, {QStringLiteral("cbicarrera"), {QStringLiteral("UNICA")}, 1});
    EXPECT_EQ(corto.currentIndex(), -1);
}

TEST_P(ListasAlumnoTest, NewStudentDefaultsComeFromTheParametersAndTheCampus) {
    const ValoresNuevoAlumno v = LeerValoresNuevoAlumno(conn(), 2, kHoy);
    EXPECT_EQ(v.colegiatura, Money::pesos(275));
    EXPECT_EQ(v.inscripcion, Money::pesos(500));
    // 25050 centavos is 250.50 pesos, so the first-payment minimum may carry cents that the
    // whole-peso fees do not.
    EXPECT_EQ(v.minimoPrimerPago, Money::centavos(25050));
    EXPECT_EQ(v.fechaAlta, kHoy);
    EXPECT_EQ(v.fechaInscripcion, kHoy);
    try {
        // Campus 7 has no configuration row; the error text names both what is missing and the
        // campus.
        LeerValoresNuevoAlumno(conn(), 7, kHoy);
        FAIL();
    } catch (const ErrorListas& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Falta la configuración (razon) del plantel 7."));
    }
    // With the parameters table empty, even campus 1, which read fine above, throws: the defaults
    // cannot come from the campus alone.
    conn().exec(QStringLiteral("DELETE FROM parametros"));
    EXPECT_THROW(LeerValoresNuevoAlumno(conn(), 1, kHoy), ErrorListas);
}

TEST_P(ListasAlumnoTest, TheFourthProgrammesViewsAreNamedFromLettersOnly) {
    // Surrounding spaces are trimmed and non-ASCII letters such as ñ are kept, so "Diseño" gives
    // "vHDiseño".
    EXPECT_EQ(server::vistaModulosCarrera(QStringLiteral(" Chef ")), QStringLiteral("vModulosChef"));
    EXPECT_EQ(server::vistaHorariosCarrera(QStringLiteral("Diseño")), QStringLiteral("vHDiseño"));
    // Empty text, punctuation, digits and inner spaces all give an empty view name.
    for (const char* malo : {"", "Chef; DROP TABLE alumnos", "Chef2", "Alta Cocina", "x'"})
        EXPECT_TRUE(server::vistaModulosCarrera(QString::fromUtf8(malo)).isEmpty()) << malo;
    // The same letters-only rule makes LeerListasAlumno throw for "Chef--".
    EXPECT_THROW(LeerListasAlumno(conn(), ModoListas::Nuevo, 1, QStringLiteral("Chef--")), ErrorListas);
    // A programme whose views were never made: a clear message.
    try {
        // The views for "Diseño" do not exist yet; the message names the first missing view and
        // the programme.
        LeerListasAlumno(conn(), ModoListas::Modificar, 1, QStringLiteral("Diseño"));
        FAIL();
    } catch (const ErrorListas& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("No existe en la base de datos la lista vModulosDiseño del programa Diseño."));
    }
    // Made, the programme's lists read like Chef's.
    server::crearVistasCarrera(conn(), QStringLiteral("Diseño"));
    const ListasAlumno l = LeerListasAlumno(conn(), ModoListas::Nuevo, 1, QStringLiteral("Diseño"));
    EXPECT_EQ(de(l, "cbimoduloChef"), L({"NO ASIGNADO", "MODULO 1", "MODULO 2", "COCINA BASICA"}));
}
