// Loading a student into the record window and writing him back.
#include "alumnos_fixture.h"
#include "session/dataaccess.h"
#include "session/roles.h"
#include "students/ficha_alumno.h"
#include "support/columnas_nulas.h"
#include "support/rol.h"

#include <functional>

using namespace kelba;
using namespace kelba::students;

// Each test starts from the student 250301A01 that SetUp registers. A case takes what the record
// window shows from mostrado, changes one or a few fields and calls ActualizarAlumno, directly or
// through error. It then reads single columns back, or compares a foto taken before with one taken
// after to prove a refused update wrote nothing.
class FichaAlumnoTest : public test::AlumnosDb {
protected:
    // What the record window shows after loading the fixture's student
    // 250301A01 (every list showing the stored value).
    CambiosAlumno mostrado() {
        // A new value is built on every call, so a case can edit its copy freely and start again
        // from the shown state; changing a single field then tests that field alone. The rfc
        // member is left at its default here, empty boxes.
        CambiosAlumno d;
        d.credencial = QStringLiteral("250301A01");
        d.nombre = QStringLiteral("ANA");
        d.paterno = QStringLiteral("PEREZ");
        d.materno = QStringLiteral("LOPEZ");
        // mujer true matches the "M" the load test reads from bdsexo; setting it false stores an
        // empty text, as the supervisor and empty-box tests expect.
        d.mujer = true;
        d.fechaNacimiento = QDate(2004, 5, 17);
        d.estadoNacimiento = QStringLiteral("PUEBLA");
        d.estadoDomicilio = QStringLiteral("JALISCO");
        d.estudios = QStringLiteral("PREPARATORIA");
        d.domicilio = QStringLiteral("CALLE 1");
        d.tutor = QStringLiteral("PAPA");
        d.telefono = QStringLiteral("2221");
        d.celular = QStringLiteral("2229");
        d.email = QStringLiteral("a@b.mx");
        d.redsocial = QStringLiteral("@ana");
        d.ciudad = QStringLiteral("PUEBLA");
        d.curp = QStringLiteral("CURP000000");
        d.codigoPostal = QStringLiteral("72000");
        d.carrera = QStringLiteral("COMPUTACION");
        d.moduloComputacion = QStringLiteral("MODULO 1");
        d.horarioComputacion = QStringLiteral("08:00 A 10:00 LV");
        d.profesorComputacion = QStringLiteral("PROF COMPU");
        // The English, beauty and fourth-programme groups are shown by the placeholder names of
        // the fixture's stored ids. The load test changes those ids first and therefore expects
        // real catalogue names instead.
        d.nivelIngles = QStringLiteral("SIN NIVEL");
        d.horarioIngles = QStringLiteral("NO ASIGNADO");
        d.profesorIngles = QStringLiteral("SIN PROFESOR");
        d.moduloBelleza = QStringLiteral("SIN MODULO");
        d.horarioBelleza = QStringLiteral("NO ASIGNADO");
        d.profesorBelleza = QStringLiteral("SIN INSTRUCTOR");
        d.moduloCuarto = QStringLiteral("NO ASIGNADO");
        d.horarioCuarto = QStringLiteral("NO ASIGNADO");
        d.profesorCuarto = QStringLiteral("SIN PROFESOR");
        // Tuition is the text typed in the box; the fixture's stored tuition reads back as 25000
        // centavos when nothing may change it.
        d.colegiatura = QStringLiteral("250");
        d.asesor = QStringLiteral("ASESOR");
        d.gerente = QStringLiteral("GERENTE");
        d.coordinador = QStringLiteral("COORDINA");
        return d;
    }
    // Returns early when the base setup skipped the backend or failed fatally, so alta runs only
    // after a setup that succeeded.
    void SetUp() override {
        AlumnosDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // With no last argument, alta gives the student bdplan 1, as the load test expects. The
        // name test passes 2 and reads bdplan 2.
        alta(QStringLiteral("250301A01"), QStringLiteral("ANA"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ"));
    }
    // Every stored column of the three rows of a student, to see that a
    // refused or failed update changed nothing.
    QString foto(const QString& cred) {
        // Joins every column of every row the credential has in alumnos, academia and rfc as
        // name=value, separated by '|'. Two snapshots are equal only if no stored value changed
        // and no row appeared or vanished in those tables.
        QStringList out;
        for (const char* t : {"alumnos", "academia", "rfc"}) {
            // The table name comes from the fixed list above and is formatted in; the credential
            // is passed as a bound value.
            const db::Recordset r =
                conn().query(QStringLiteral("SELECT * FROM %1 WHERE bdcred = ?").arg(QLatin1String(t)), {cred});
            for (int i = 0; i < r.recordCount(); ++i)
                for (int c = 0; c < r.fieldCount(); ++c) out << r.fieldName(c) + QLatin1Char('=') + r.value(i, c).toString();
        }
        return out.join(QLatin1Char('|'));
    }
    // Runs the update as user 27 at campus 1 with the given role, cashier by default. Returns the
    // text of the ErrorActualizacion it throws, or an empty string when the update succeeds; any
    // other exception reaches the test.
    QString error(const CambiosAlumno& d, Rol puesto = rol::kCajero) {
        try {
            ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = puesto, .plantel = 1});
        } catch (const ErrorActualizacion& e) {
            return e.texto();
        }
        return {};
    }
};
KELBA_DB_TEST_SUITE(FichaAlumnoTest);

TEST_P(FichaAlumnoTest, LoadByCredentialFillsEveryFieldWithItsCatalogueName) {
    // Gives the student a tax row so the load fills f->rfc. The academia ids set next point at
    // named catalogue entries: for example, bdStatBeza = 4 loads as the text "BAJA DEFINITIVA".
    conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("250301A01"), QStringLiteral("ANA PEREZ"), QStringLiteral("CALLE 2"),
                 QStringLiteral("PUEBLA, PUE."), QStringLiteral("PELA040517AB1")});
    conn().exec(QStringLiteral("UPDATE academia SET bdModBeza = 2, bdHBeza = 3, bdProfBeza = 13, bdStatBeza = 4, "
                               "bdModChef = 20, bdHChef = 3, bdProfChef = 14, bdnivi = 2, bdhing = 3, bdping = 12 "
                               "WHERE bdcred = '250301A01'"));
    // Typed in lower case with blanks: credentials are kept trimmed in capitals.
    const auto f = CargarAlumnoPorCredencial(conn(), QStringLiteral(" 250301a01  "));
    // ASSERT stops the test here, because every later line dereferences f.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->bdcred, QStringLiteral("250301A01"));
    EXPECT_EQ(f->bdnomb + f->bdapat + f->bdamat, QStringLiteral("ANAPEREZLOPEZ"));
    EXPECT_EQ(f->bdsexo, QStringLiteral("M"));
    EXPECT_EQ(f->bdfnac, QDate(2004, 5, 17));
    EXPECT_EQ(f->bdesta, QStringLiteral("PL"));
    EXPECT_EQ(f->estadoNacimiento, QStringLiteral("PUEBLA"));   // by its CURP code
    EXPECT_EQ(f->estadoDomicilio, QStringLiteral("JALISCO"));   // by its number
    EXPECT_EQ(f->estudios, QStringLiteral("PREPARATORIA"));
    EXPECT_EQ(f->bdcurp, QStringLiteral("CURP000000"));
    // Several fields are compared as one joined string: a mismatch prints the whole join, and the
    // order of the parts must match the expected text.
    EXPECT_EQ(f->bddomi + f->bdciudtxt + f->bdcpos, QStringLiteral("CALLE 1PUEBLA72000"));
    EXPECT_EQ(f->bdtele + f->bdtelC + f->email + f->redsocial + f->bdtuto, QStringLiteral("22212229a@b.mx@anaPAPA"));
    ASSERT_TRUE(f->tieneAcademia);
    EXPECT_EQ(f->bdplan, 1);
    EXPECT_EQ(f->carrera, QStringLiteral("COMPUTACION"));
    // These dates and fees come from the fixture's alta, not from anything this test writes.
    EXPECT_EQ(f->bdfalt, QDate(2025, 3, 3));
    EXPECT_EQ(f->bdfins, QDate(2025, 3, 1));
    // Money::pesos(250) is 250 whole pesos; the raw column tests compare the same amount as 25000
    // centavos.
    EXPECT_EQ(f->bdcole, Money::pesos(250));
    EXPECT_EQ(f->bdInscrip, Money::pesos(500));
    EXPECT_EQ(f->bdRegistro, Money::pesos(300));
    EXPECT_EQ(f->bdases + f->bdgere + f->coordinador, QStringLiteral("ASESORGERENTECOORDINA"));
    const auto textos = [](const GrupoPrograma& g) {
        return QStringList{g.textoModulo, g.textoHorario, g.textoProfesor, g.textoEstatus};
    };
    EXPECT_EQ(textos(f->computacion),
              (QStringList{QStringLiteral("MODULO 1"), QStringLiteral("08:00 A 10:00 LV"), QStringLiteral("PROF COMPU"),
                           QStringLiteral("ALTA")}));
    EXPECT_EQ(textos(f->ingles), (QStringList{QStringLiteral("BASICO 1"), QStringLiteral("09:00 A 14:00 SABADOS"),
                                              QStringLiteral("TEACHER UNO"), QStringLiteral("ALTA")}));
    EXPECT_EQ(textos(f->belleza), (QStringList{QStringLiteral("CORTE"), QStringLiteral("09:00 A 14:00 SABADOS"),
                                               QStringLiteral("ESTILISTA ZETA"), QStringLiteral("BAJA DEFINITIVA")}));
    EXPECT_EQ(textos(f->cuarto), (QStringList{QStringLiteral("COCINA BASICA"), QStringLiteral("09:00 A 14:00 SABADOS"),
                                              QStringLiteral("CHEF UNO"), QStringLiteral("ALTA")}));
    // Beside the texts, the load keeps the numeric ids, so module 2 and professor 14 written above
    // read back unchanged.
    EXPECT_EQ(f->belleza.modulo, 2);
    EXPECT_EQ(f->cuarto.profesor, 14);
    ASSERT_TRUE(f->rfc);
    EXPECT_EQ(f->rfc->bdnomb + f->rfc->bddomi + f->rfc->bdciud + f->rfc->bdrfc,
              QStringLiteral("ANA PEREZCALLE 2PUEBLA, PUE.PELA040517AB1"));

    // A credential not on file gives an empty result rather than an exception. The quoted text
    // matches no row because the credential is compared as a value.
    EXPECT_FALSE(CargarAlumnoPorCredencial(conn(), QStringLiteral("250301A02")));
    EXPECT_FALSE(CargarAlumnoPorCredencial(conn(), QStringLiteral("' OR '1'='1")));
}

TEST_P(FichaAlumnoTest, EmptyBeautyAndFourthProgrammeIdsReadAsOneAndMissingValuesStayMissing) {
    // Sets every beauty and fourth-programme id and both fees to NULL, to see how the load reads
    // missing values.
    conn().exec(QStringLiteral("UPDATE academia SET bdModBeza = NULL, bdHBeza = NULL, bdProfBeza = NULL, "
                               "bdStatBeza = NULL, bdModChef = NULL, bdHChef = NULL, bdProfChef = NULL, "
                               "bdStatChef = NULL, bdInscrip = NULL, bdRegistro = NULL WHERE bdcred = '250301A01'"));
    const auto f = CargarAlumnoPorCredencial(conn(), QStringLiteral("250301A01"));
    ASSERT_TRUE(f);
    // A NULL id reads as 1 in both groups, and its texts are those of entry 1 in each catalogue.
    for (const GrupoPrograma* g : {&f->belleza, &f->cuarto}) {
        EXPECT_EQ(g->modulo, 1);
        EXPECT_EQ(g->horario, 1);
        EXPECT_EQ(g->profesor, 1);
        EXPECT_EQ(g->estatus, 1);
        EXPECT_EQ(g->textoHorario, QStringLiteral("NO ASIGNADO"));
        EXPECT_EQ(g->textoProfesor, QStringLiteral("SIN INSTRUCTOR"));
        EXPECT_EQ(g->textoEstatus, QStringLiteral("INICIO"));
    }
    EXPECT_EQ(f->belleza.textoModulo, QStringLiteral("SIN MODULO"));
    // The two module catalogues are separate: entry 1 is "SIN MODULO" for beauty and "MODULO 1"
    // for the fourth programme.
    EXPECT_EQ(f->cuarto.textoModulo, QStringLiteral("MODULO 1"));
    // The boxes keep what they showed; the tax tab is emptied.
    EXPECT_FALSE(f->bdInscrip);
    EXPECT_FALSE(f->bdRegistro);
    EXPECT_FALSE(f->rfc);

    // A student without an enrolment row still loads his personal data.
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('250301A09', 'SOLO', "
                               "'PERSONAL', 'DATOS')"));
    // The row inserted above has no academia row, so tieneAcademia is false and enrolment fields
    // such as carrera stay empty.
    const auto p = CargarAlumnoPorCredencial(conn(), QStringLiteral("250301A09"));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->tieneAcademia);
    EXPECT_EQ(p->bdapat, QStringLiteral("PERSONAL"));
    EXPECT_TRUE(p->carrera.isEmpty());
}

// Four students share the given and paternal names. Three also share the maternal one: 250301A01
// from SetUp, 250302A07 with plan 2, and 240301A03. The load must pick 250302A07, the highest of
// the three credentials.
TEST_P(FichaAlumnoTest, LoadByNameTakesTheHighestCredentialOfAnyCampus) {
    alta(QStringLiteral("250302A07"), QStringLiteral("ANA"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ"), 2);
    alta(QStringLiteral("240301A03"), QStringLiteral("ANA"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ"));
    alta(QStringLiteral("250301A05"), QStringLiteral("ANA"), QStringLiteral("PEREZ"), QStringLiteral("RUIZ"));
    // The trailing blanks of the typed names are dropped before comparing; otherwise no row would
    // match.
    const auto f = CargarAlumnoPorNombre(conn(), QStringLiteral("ANA"), QStringLiteral("PEREZ "), QStringLiteral("LOPEZ  "));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->bdcred, QStringLiteral("250302A07"));
    EXPECT_EQ(f->bdplan, 2);
    EXPECT_EQ(f->carrera, QStringLiteral("COMPUTACION"));
    // The three names must all be equal.
    EXPECT_FALSE(CargarAlumnoPorNombre(conn(), QStringLiteral("ANA"), QStringLiteral("PEREZ"), QStringLiteral("LOP")));
    // A longer given name is no match either: the comparison is whole equality, not a prefix or
    // contains search.
    EXPECT_FALSE(CargarAlumnoPorNombre(conn(), QStringLiteral("ANA MARIA"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ")));
    // Quote and comment text in a name is compared as a value and finds nobody.
    EXPECT_FALSE(CargarAlumnoPorNombre(conn(), QStringLiteral("ANA' --"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ")));
}

// "ESCUELA" is accepted in any case and with surrounding blanks; extra words, or a null string,
// are not.
TEST(AltaEscuela, ReadsEscuelaTrimmedInAnyCase) {
    EXPECT_TRUE(EsAltaEscuela(QStringLiteral("ESCUELA")));
    EXPECT_TRUE(EsAltaEscuela(QStringLiteral("  escuela ")));
    EXPECT_FALSE(EsAltaEscuela(QStringLiteral("ESCUELA 2")));
    EXPECT_FALSE(EsAltaEscuela(QString()));
    // Of the three roles tried, only the administrator may edit names. This is the rule that
    // refuses the supervisor's name change in the next test.
    EXPECT_TRUE(PuedeEditarNombres({.usuario = 27, .puesto = rol::kAdministrador}));
    EXPECT_FALSE(PuedeEditarNombres({.usuario = 27, .puesto = rol::kSupervisor}));
    EXPECT_FALSE(PuedeEditarNombres({.usuario = 27, .puesto = rol::kCajero}));
}

// As supervisor, the personal data and the programme ids are written, while tuition, advisers,
// statuses and dates keep their stored values.
TEST_P(FichaAlumnoTest, UpdateWritesWhatTheWindowShowsAndLeavesTheRoleColumnsToTheAdministrator) {
    CambiosAlumno d = mostrado();
    d.mujer = false;  // neither sex: stored empty
    // Catalogue texts are turned into stored codes: the expected results are bdesta "DF", bdedo 1
    // and bdestu 2 for these three names.
    d.estadoNacimiento = QStringLiteral("CIUDAD DE MÉXICO");
    d.estadoDomicilio = QStringLiteral("PUEBLA");
    d.estudios = QStringLiteral("SECUNDARIA");
    // The address has blanks around it and an apostrophe: it is stored trimmed with the apostrophe
    // kept.
    d.domicilio = QStringLiteral("  AV. O'DONNELL 5 ");
    d.ciudad = QStringLiteral("CHOLULA ");  // written as checked: trimmed
    d.fechaNacimiento = QDate(2003, 1, 31);
    d.moduloComputacion = QStringLiteral("MODULO 2");
    d.horarioComputacion = QStringLiteral("09:00 A 14:00 SABADOS");
    d.profesorComputacion = QStringLiteral("SIN PROFESOR");  // role 0 serves every campus
    d.moduloBelleza = QStringLiteral("CORTE");
    d.colegiatura = QStringLiteral("999");
    d.asesor = QStringLiteral("OTRO");
    // No exception is expected: a supervisor's update of these fields must go through.
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kSupervisor, .plantel = 1});
    const QString c = QStringLiteral("250301A01");
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdsexo"), c).toString(), QString());
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdesta"), c).toString(), QStringLiteral("DF"));
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdedo"), c).toInt(), 1);
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdestu"), c).toInt(), 2);
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bddomi"), c).toString(), QStringLiteral("AV. O'DONNELL 5"));
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdciudtxt"), c).toString(), QStringLiteral("CHOLULA"));
    // The birth date is read through the loader, so the comparison is between QDate values
    // whatever form the backend stores.
    EXPECT_EQ(CargarAlumnoPorCredencial(conn(), c)->bdfnac, QDate(2003, 1, 31));
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdmodu"), c).toInt(), 2);
    // "SIN PROFESOR" resolves to professor id 10 even though the station is campus 1.
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdpcom"), c).toInt(), 10);
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdModBeza"), c).toInt(), 2);
    // Vacation code from the computing schedule: a Saturday group.
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdhvac"), c).toString(), QStringLiteral("DOS"));
    // Not the administrator: tuition and advisers as stored; statuses and dates never.
    EXPECT_EQ(db::centavosFromVariant(columna(QStringLiteral("academia"), QStringLiteral("bdcole"), c)), 25000);
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdases"), c).toString(), QStringLiteral("ASESOR"));
    // The stored computing status 2 stays, although the window's status texts are not part of
    // CambiosAlumno anyway.
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdscom"), c).toInt(), 2);
    EXPECT_EQ(CargarAlumnoPorCredencial(conn(), c)->bdfalt, QDate(2025, 3, 3));

    // Another role may not change the names: refused, nothing written.
    const QString antes = foto(c);
    // A fresh mostrado makes the name the only difference, so the refusal can only come from the
    // role check, before any write.
    d = mostrado();
    d.nombre = QStringLiteral("ANITA");
    EXPECT_EQ(error(d, rol::kSupervisor), QStringLiteral("Solo el administrador puede cambiar el nombre del alumno."));
    EXPECT_EQ(foto(c), antes);
}

TEST_P(FichaAlumnoTest, TheAdministratorWritesNamesTuitionAndAdvisers) {
    const QString c = QStringLiteral("250301A01");
    CambiosAlumno d = mostrado();
    // The blanks around " ANITA " are trimmed: the column reads "ANITA".
    d.nombre = QStringLiteral(" ANITA ");
    d.materno = QStringLiteral("LOPEZ DE LA O");
    // A decimal text is read as pesos and cents: "312.50" is stored as 31250 centavos.
    d.colegiatura = QStringLiteral("312.50");
    d.inscripcion = QStringLiteral("  ");  // empty: the fee stays
    d.asesor = QStringLiteral(" ESCUELA ");
    d.gerente = QStringLiteral(" ESCUELA ");
    d.coordinador = QStringLiteral("ESCUELA");
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1});
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdnomb"), c).toString(), QStringLiteral("ANITA"));
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdamat"), c).toString(), QStringLiteral("LOPEZ DE LA O"));
    EXPECT_EQ(db::centavosFromVariant(columna(QStringLiteral("academia"), QStringLiteral("bdcole"), c)), 31250);
    // The blank fee box left the fixture's 500 pesos (50000 centavos) in place.
    EXPECT_EQ(db::centavosFromVariant(columna(QStringLiteral("academia"), QStringLiteral("bdInscrip"), c)), 50000);
    // The three advisers trimmed, as they were checked.
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdases"), c).toString(), QStringLiteral("ESCUELA"));
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdgere"), c).toString(), QStringLiteral("ESCUELA"));
    // The tuition of a vacation week is not the record window's.
    EXPECT_EQ(db::centavosFromVariant(columna(QStringLiteral("academia"), QStringLiteral("bdcolevac"), c)), 25000);

    // A second update in the same test shows that a typed fee replaces the stored one: "650"
    // becomes 65000 centavos.
    d.nombre = QStringLiteral("ANITA");
    d.inscripcion = QStringLiteral("650");
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1});
    EXPECT_EQ(db::centavosFromVariant(columna(QStringLiteral("academia"), QStringLiteral("bdInscrip"), c)), 65000);

    // A tuition text that is not an amount is refused, quoting the typed text, and the snapshot
    // shows nothing was written before the refusal.
    const QString antes = foto(c);
    d.colegiatura = QStringLiteral("doscientos");
    EXPECT_EQ(error(d, rol::kAdministrador), QStringLiteral("La colegiatura \"doscientos\" no es un importe."));
    EXPECT_EQ(foto(c), antes);
}

// Each career name is stored as its bdcarr id. Its type decides which copy is filled: BELLEZA
// INTEGRAL (30) fills only bdCarrBeza, CHEF PROFESIONAL (50) only bdCarrChef, and INGLES (2)
// neither. The cases run in order on one student, so the chef case expecting bdCarrBeza NULL again
// shows each update clears the copy it does not fill.
TEST_P(FichaAlumnoTest, CareerTypeSetsTheCareerCopies) {
    const QString c = QStringLiteral("250301A01");
    const struct {
        const char* carrera;
        int bdcarr;
        QVariant beza, chef;
    } casos[] = {
        {"BELLEZA INTEGRAL", 30, 30, QVariant()},
        {"CHEF PROFESIONAL", 50, QVariant(), 50},
        {"INGLES", 2, QVariant(), QVariant()},
    };
    for (const auto& k : casos) {
        CambiosAlumno d = mostrado();
        d.carrera = QString::fromUtf8(k.carrera);
        // Runs as cashier: the career may be changed without the administrator's role.
        ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kCajero, .plantel = 1});
        EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdcarr"), c).toInt(), k.bdcarr) << k.carrera;
        const QVariant beza = columna(QStringLiteral("academia"), QStringLiteral("bdCarrBeza"), c);
        const QVariant chef = columna(QStringLiteral("academia"), QStringLiteral("bdCarrChef"), c);
        EXPECT_EQ(beza.isNull(), k.beza.isNull()) << k.carrera;
        EXPECT_EQ(chef.isNull(), k.chef.isNull()) << k.carrera;
        if (!k.beza.isNull()) {
            EXPECT_EQ(beza.toInt(), k.beza.toInt());
        }
        if (!k.chef.isNull()) {
            EXPECT_EQ(chef.toInt(), k.chef.toInt());
        }
    }
    // A type the system does not know is refused in words, nothing written.
    const QString antes = foto(c);
    CambiosAlumno d = mostrado();
    d.carrera = QStringLiteral("CARRERA RARA");
    // The message names the career and its stored type 5, and lists the types the update knows.
    EXPECT_EQ(error(d), QStringLiteral("La carrera \"CARRERA RARA\" tiene el tipo 5 en el catálogo de carreras; solo se "
                                       "conocen los tipos 0, 1 (Belleza) y 2 (cuarto programa)."));
    EXPECT_EQ(foto(c), antes);
}

// Beauty names that are not found fall back to id 1. Each of the thirteen other look-ups, when it
// misses, refuses the whole update instead.
TEST_P(FichaAlumnoTest, BeautyNamesFallBackToOneAndEveryOtherMissWritesNothing) {
    const QString c = QStringLiteral("250301A01");
    CambiosAlumno d = mostrado();
    d.moduloBelleza = QStringLiteral("NO EXISTE");
    d.horarioBelleza = QStringLiteral("NO EXISTE");
    d.profesorBelleza = QStringLiteral("ESTILISTA NORTE");  // another campus's instructor
    // The beauty ids are first set to 3, 3 and 13, so a fallback to 1 is visible; had they been 1
    // already, the checks would prove nothing.
    conn().exec(QStringLiteral("UPDATE academia SET bdModBeza = 3, bdHBeza = 3, bdProfBeza = 13 WHERE bdcred = ?"), {c});
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kCajero, .plantel = 1});
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdModBeza"), c).toInt(), 1);
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdHBeza"), c).toInt(), 1);
    EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdProfBeza"), c).toInt(), 1);

    const QString antes = foto(c);
    const struct {
        // A member pointer lets one loop set each looked-up field in turn, with the message its
        // miss must produce.
        QString CambiosAlumno::*campo;
        const char* mensaje;
    } casos[] = {
        {&CambiosAlumno::estadoNacimiento, "No se encontró \"X\" en el catálogo de estados (estado de nacimiento)."},
        {&CambiosAlumno::estadoDomicilio, "No se encontró \"X\" en el catálogo de estados (estado del domicilio)."},
        {&CambiosAlumno::estudios, "No se encontró \"X\" en el catálogo de estudios."},
        {&CambiosAlumno::moduloComputacion, "No se encontró \"X\" en el catálogo de módulos de Computación."},
        {&CambiosAlumno::horarioComputacion, "No se encontró \"X\" en el catálogo de horarios (Computación)."},
        {&CambiosAlumno::carrera, "No se encontró \"X\" en el catálogo de carreras."},
        {&CambiosAlumno::profesorComputacion, "No se encontró \"X\" en el catálogo de profesores de Computación del plantel."},
        {&CambiosAlumno::nivelIngles, "No se encontró \"X\" en el catálogo de niveles de Inglés."},
        {&CambiosAlumno::horarioIngles, "No se encontró \"X\" en el catálogo de horarios (Inglés)."},
        {&CambiosAlumno::profesorIngles, "No se encontró \"X\" en el catálogo de profesores de Inglés del plantel."},
        {&CambiosAlumno::moduloCuarto, "No se encontró \"X\" en el catálogo de módulos del cuarto programa."},
        {&CambiosAlumno::horarioCuarto, "No se encontró \"X\" en el catálogo de horarios (cuarto programa)."},
        {&CambiosAlumno::profesorCuarto, "No se encontró \"X\" en el catálogo de profesores del cuarto programa del plantel."},
    };
    // Each case also changes the address, so an equal snapshot shows a failed look-up stops the
    // update before the address is written.
    for (const auto& k : casos) {
        CambiosAlumno m = mostrado();
        m.domicilio = QStringLiteral("NUEVO DOMICILIO");
        m.*k.campo = QStringLiteral("X");
        EXPECT_EQ(error(m), QString::fromUtf8(k.mensaje));
        EXPECT_EQ(foto(c), antes) << k.mensaje;
    }
    // A teacher of another campus, or an inactive one of this campus with
    // the role, is looked up as the window's list offers it.
    CambiosAlumno m = mostrado();
    m.profesorComputacion = QStringLiteral("PROF COMPU NORTE");
    EXPECT_EQ(error(m), QStringLiteral("No se encontró \"PROF COMPU NORTE\" en el catálogo de profesores de Computación del plantel."));
    // The order of the look-ups decides which is reported first.
    m = mostrado();
    m.estudios = QStringLiteral("X");
    m.carrera = QStringLiteral("X");
    // Both fields miss, but only the studies are reported: look-ups stop at the first miss, in a
    // fixed order.
    EXPECT_EQ(error(m), QStringLiteral("No se encontró \"X\" en el catálogo de estudios."));
    // A credential that is not on file.
    m = mostrado();
    // An unknown credential is refused by name rather than updating zero rows in silence.
    m.credencial = QStringLiteral("250301A99");
    EXPECT_EQ(error(m), QStringLiteral("No existe el alumno con la credencial 250301A99."));
}

// Tax rows follow these rules: no row and all boxes empty writes nothing; no row and some boxes
// typed is refused; all four boxes typed inserts a row; with a row present, every box is written.
TEST_P(FichaAlumnoTest, TaxDataIsInsertedUpdatedOrLeftAlone) {
    const QString c = QStringLiteral("250301A01");
    const auto filasRfc = [&] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM rfc WHERE bdcred = ?"), {c}).toInt();
    };
    // No row and nothing typed: nothing to write.
    CambiosAlumno d = mostrado();
    // A name of one blank counts as empty: after trimming, all four boxes are empty, so no row is
    // inserted.
    d.rfc = {QStringLiteral(" "), QString(), QString(), QString()};
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kCajero, .plantel = 1});
    EXPECT_EQ(filasRfc(), 0);
    // No row and some boxes typed: refused, so that nothing typed is lost.
    const QString antes = foto(c);
    // The address changes too, so the snapshot would show any write made before the tax refusal.
    d.domicilio = QStringLiteral("OTRO");
    d.rfc = {QStringLiteral("ANA PEREZ"), QStringLiteral("CALLE 2"), QString(), QStringLiteral("PELA040517AB1")};
    EXPECT_EQ(error(d), QStringLiteral("Para registrar los datos fiscales llena los cuatro campos de la pestaña R. F. C. "
                                       "(nombre, domicilio, ciudad y estado, R. F. C.)."));
    EXPECT_EQ(foto(c), antes);
    // All four: the row is inserted, trimmed.
    d.rfc = {QStringLiteral(" ANA PEREZ "), QStringLiteral("CALLE 2"), QStringLiteral("PUEBLA"), QStringLiteral("PELA040517AB1")};
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kCajero, .plantel = 1});
    EXPECT_EQ(filasRfc(), 1);
    EXPECT_EQ(columna(QStringLiteral("rfc"), QStringLiteral("bdnomb"), c).toString(), QStringLiteral("ANA PEREZ"));
    // With a row, every box is written, empty ones too.
    d.rfc = {QStringLiteral("ANA P."), QString(), QString(), QString()};
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kCajero, .plantel = 1});
    EXPECT_EQ(filasRfc(), 1);
    EXPECT_EQ(columna(QStringLiteral("rfc"), QStringLiteral("bdnomb"), c).toString(), QStringLiteral("ANA P."));
    EXPECT_EQ(columna(QStringLiteral("rfc"), QStringLiteral("bdrfc"), c).toString(), QString());
}

// The R. F. C. box gives what was typed of its mask: a tax number typed in
// part is refused wherever the tab is written, naming what it holds, and
// nothing of the student changes; the same number typed whole is written.
TEST_P(FichaAlumnoTest, AnRfcTypedInPartIsNeverWritten) {
    const QString c = QStringLiteral("250301A01");
    const struct {
        const char* nombre;
        bool conFila;  // the student already has his tax row
        const char* rfc;
    } casos[] = {
        {"a first row, the digits cut short", false, "AINS - 09 -"},
        {"a first row, the key missing", false, "AINS - 090101 -"},
        {"a first row, one letter", false, "A -  -"},
        {"the row's update, the key cut short", true, "PELA - 040517 - A"},
        {"the row's update, a letter among the digits", true, "PELA - 04O517 - AB1"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The table is emptied on every round so that conFila alone decides whether the student
        // has a tax row.
        conn().exec(QStringLiteral("DELETE FROM rfc"));
        if (k.conFila)
            conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) VALUES (?, 'ANA PEREZ', "
                                       "'CALLE 2', 'PUEBLA', 'PELA040517AB1')"),
                        {c});
        const QString antes = foto(c);
        CambiosAlumno d = mostrado();
        d.domicilio = QStringLiteral("OTRO");
        // The other three boxes are filled so that only the R. F. C. can cause the refusal; the
        // address changes so a partial write would show.
        d.rfc = {QStringLiteral("ANA PEREZ"), QStringLiteral("CALLE 2"), QStringLiteral("PUEBLA"), QString::fromUtf8(k.rfc)};
        // kRfcIncompleto is a format whose %1 takes the text exactly as typed, separators and
        // blanks included.
        EXPECT_EQ(error(d), kRfcIncompleto.arg(QString::fromUtf8(k.rfc)));
        EXPECT_EQ(foto(c), antes);
    }
    CambiosAlumno d = mostrado();
    // The masked text filled whole is stored exactly as typed, separators included.
    d.rfc = {QStringLiteral("ANA PEREZ"), QStringLiteral("CALLE 2"), QStringLiteral("PUEBLA"), QStringLiteral("PELA - 040517 - AB1")};
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kCajero, .plantel = 1});
    EXPECT_EQ(columna(QStringLiteral("rfc"), QStringLiteral("bdrfc"), c).toString(), QStringLiteral("PELA - 040517 - AB1"));
}

// Throws an injected DbError from the callback ActualizarAlumno calls with each table's name, once
// per table. Each time, the update must report the fault, leave the stored rows as they were and
// close its transaction.
TEST_P(FichaAlumnoTest, AnErrorDuringTheWritesUndoesTheWholeUpdate) {
    const QString c = QStringLiteral("250301A01");
    const QString antes = foto(c);
    for (const char* donde : {"alumnos", "academia", "rfc"}) {
        CambiosAlumno d = mostrado();
        d.nombre = QStringLiteral("OTRO NOMBRE");
        d.domicilio = QStringLiteral("OTRO DOMICILIO");
        d.moduloComputacion = QStringLiteral("MODULO 2");
        d.colegiatura = QStringLiteral("400");
        d.rfc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("ABCD - 010101 - XY1")};
        try {
            // Throwing at "rfc" lets the callback pass alumnos and academia first, so an equal
            // snapshot shows their writes were undone too.
            ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1}, [donde](const QString& tabla) {
                if (tabla == QLatin1String(donde))
                    throw db::DbError({-1, QStringLiteral("falla inyectada"), {}, {}, 0});
            });
            // Reached only if the update returned without throwing, which would mean the fault was
            // swallowed.
            ADD_FAILURE() << "the update went through at " << donde;
        } catch (const ErrorActualizacion& e) {
            EXPECT_EQ(e.texto(), QStringLiteral("falla inyectada"));
            // texto is the database's message alone; mensaje wraps it with a heading and the note
            // that nothing was saved.
            EXPECT_EQ(e.mensaje(), QStringLiteral("ERROR AL ACTUALIZAR\n\nfalla inyectada\n\nNo se guardó ningún cambio."));
        }
        EXPECT_EQ(foto(c), antes) << donde;
        // No transaction may stay open after the failure, or the next round would run inside it.
        EXPECT_FALSE(conn().inTransaction());
    }
    // The same update without the fault goes through whole.
    CambiosAlumno d = mostrado();
    d.domicilio = QStringLiteral("OTRO DOMICILIO");
    d.rfc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("ABCD - 010101 - XY1")};
    QStringList escritas;
    // With a callback that only records, the three tables are reported once each, in the order
    // alumnos, academia, rfc.
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kCajero, .plantel = 1}, [&](const QString& t) { escritas << t; });
    EXPECT_EQ(escritas, (QStringList{QStringLiteral("alumnos"), QStringLiteral("academia"), QStringLiteral("rfc")}));
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bddomi"), c).toString(), QStringLiteral("OTRO DOMICILIO"));
}

// The update refuses what the columns cannot hold, naming the field, the
// same on both backends, and writes nothing.
TEST_P(FichaAlumnoTest, TextsItsColumnsCannotHoldAreRefusedNamingTheField) {
    // One snapshot serves every case, since each refused update must leave the student exactly as
    // set up.
    const QString c = QStringLiteral("250301A01");
    const QString antes = foto(c);
    const struct {
        const char* que;
        std::function<void(CambiosAlumno&)> cambia;
        QString mensaje;
    } casos[] = {
        {"address of 10002", [](CambiosAlumno& d) { d.domicilio = QString(10002, QLatin1Char('D')); },
         QStringLiteral("Domicilio: admite a lo más 150 caracteres y tiene 10002. No se grabó nada.")},
        {"CURP of 27", [](CambiosAlumno& d) { d.curp = QString(27, QLatin1Char('C')); },
         QStringLiteral("CURP: admite a lo más 20 caracteres y tiene 27. No se grabó nada.")},
        {"a NUL in the city", [](CambiosAlumno& d) { d.ciudad = QStringLiteral("PUE") + QChar(0) + QStringLiteral("BLA"); },
         QStringLiteral("Ciudad: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"a NUL in the career's name", [](CambiosAlumno& d) { d.carrera += QChar(0); },
         QStringLiteral("Carrera: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"tax name of 151", [](CambiosAlumno& d) { d.rfc.bdnomb = QString(151, QLatin1Char('N')); },
         QStringLiteral("Nombre fiscal: admite a lo más 150 caracteres y tiene 151. No se grabó nada.")},
        {"a credential of SQL text", [](CambiosAlumno& d) { d.credencial = QStringLiteral("' OR 1=1 --"); },
         QStringLiteral("Credencial: admite a lo más 9 caracteres y tiene 11. No se grabó nada.")},
    };
    for (const auto& k : casos) {
        CambiosAlumno d = mostrado();
        k.cambia(d);
        // Runs as administrator so the name and tuition rules cannot refuse first; only the length
        // or NUL check may answer.
        EXPECT_EQ(error(d, rol::kAdministrador), k.mensaje) << k.que;
        EXPECT_EQ(foto(c), antes) << k.que;
    }
}

// Boxes left empty are stored as empty texts, never as NULL, the same on both
// backends: the cleared R. F. C. of a student's tax row and his empty
// contact data and sex.
TEST_P(FichaAlumnoTest, EmptyBoxesAreStoredAsEmptyTextsOnBothBackends) {
    const QString c = QStringLiteral("250301A01");
    // A complete tax row exists beforehand, so clearing its boxes must overwrite stored values,
    // not just insert blanks.
    conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) VALUES (?, 'ANA PEREZ', "
                               "'CALLE 2', 'PUEBLA', 'PELA040517AB1')"),
                {c});
    CambiosAlumno d = mostrado();
    d.mujer = false;
    // The chained assignment empties five contact fields at once.
    d.email = d.redsocial = d.tutor = d.celular = d.codigoPostal = QString();
    d.rfc = {QStringLiteral("ANA PEREZ"), QString(), QString(), QString()};
    ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kCajero, .plantel = 1});
    const db::Recordset rfc = conn().query(QStringLiteral("SELECT bddomi, bdciud, bdrfc FROM rfc WHERE bdcred = ?"), {c});
    const db::Recordset alumno = conn().query(
        QStringLiteral("SELECT email, redsocial, bdtuto, bdtelC, bdcpos, bdsexo FROM alumnos WHERE bdcred = ?"), {c});
    for (const db::Recordset* fila : {&rfc, &alumno}) {
        ASSERT_EQ(fila->recordCount(), 1);
        // No column may read as NULL, and each must hold an empty text.
        EXPECT_EQ(test::ColumnasNulas(*fila), QStringList{});
        for (int i = 0; i < fila->fieldCount(); ++i)
            EXPECT_EQ(fila->text(fila->fieldName(i)), QString()) << fila->fieldName(i).toStdString();
    }
}

// Each text is written as it was checked (trimmed): a blank around a text that
// fits its column is dropped, the same on both backends, and a text that does
// not fit once trimmed is refused naming its field, nothing written.
TEST_P(FichaAlumnoTest, TheAdvisersAndTheCityAreWrittenAsTheyWereChecked) {
    // For each of the four fields, a text exactly as long as its column, padded with blanks, is
    // written trimmed. One more character is then refused, with the limit and the length after
    // trimming.
    const QString c = QStringLiteral("250301A01");
    const struct {
        const char* campo;
        QString CambiosAlumno::*texto;
        const char* tabla;
        const char* columna;
        int largo;
    } campos[] = {
        {"Asesor", &CambiosAlumno::asesor, "academia", "bdases", 100},
        {"Gerente", &CambiosAlumno::gerente, "academia", "bdgere", 100},
        {"Coordinador", &CambiosAlumno::coordinador, "academia", "coordinador", 100},
        {"Ciudad", &CambiosAlumno::ciudad, "alumnos", "bdciudtxt", 80},
    };
    for (const auto& k : campos) {
        SCOPED_TRACE(k.campo);
        const QString lleno(k.largo, QLatin1Char('A'));
        CambiosAlumno d = mostrado();
        // One blank before and two after: untrimmed, the text would exceed the column and be
        // refused.
        d.*k.texto = QLatin1Char(' ') + lleno + QStringLiteral("  ");
        ActualizarAlumno(conn(), d, Estacion{.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1});
        EXPECT_EQ(columna(QString::fromLatin1(k.tabla), QString::fromLatin1(k.columna), c).toString(), lleno);

        const QString antes = foto(c);
        // After trimming, the leading blank is gone, so the text holds largo + 1 characters and
        // the message reports that, not largo + 2.
        d.*k.texto = QLatin1Char(' ') + lleno + QLatin1Char('B');
        EXPECT_EQ(error(d, rol::kAdministrador),
                  QStringLiteral("%1: admite a lo más %2 caracteres y tiene %3. No se grabó nada.")
                      .arg(QString::fromLatin1(k.campo))
                      .arg(k.largo)
                      .arg(k.largo + 1));
        EXPECT_EQ(foto(c), antes);
    }
}
