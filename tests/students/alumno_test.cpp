/*
 * Tests how a student's full name is built in C++ and in SQL, and how student rows are read back.
 * A table of name cases checks both NombreCompleto overloads against the text each order and
 * trimming must print. The database tests use the DbTest fixture: they build the read statements,
 * run them in a batch or a query, and map the rows with AlumnoDeFila, AlumnoUnido and
 * AlumnoConUltimoCobroDe. The SQL name test takes the C++ name as its yardstick, so a change to
 * NombreCompleto's rules must be matched in sqlNombreCompleto.
 */
#include "core/limites.h"
#include "platform/db/db.h"
#include "students/alumno.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/nombres_alumno.h"

using namespace kelba;
using students::NombreCompleto;
using students::OrdenNombre;
using students::RecorteNombre;

// Every screen and paper keeps the name it always printed: the order and the
// trimming are the caller's, the single blanks between the names are not.
TEST(NombreAlumno, EachFormPrintsWhatItsScreensPrinted) {
    // Short aliases keep each case row on one line: AN puts the surnames first and NA puts the
    // given name first.
    constexpr auto AN = OrdenNombre::ApellidosNombre, NA = OrdenNombre::NombreApellidos;
    // ComoEsta joins the three stored values untouched, with one blank between each, so "PEREZ " +
    // " " + "LOPEZ  " + " " + " JUAN" gives "PEREZ  LOPEZ    JUAN". CadaNombre trims each value
    // but keeps both joining blanks, so an empty second surname still leaves two blanks. SinVacios
    // trims each value and drops any that trims to nothing, together with its blank.
    constexpr auto tal = RecorteNombre::ComoEsta, cada = RecorteNombre::CadaNombre, sin = RecorteNombre::SinVacios;
    // SinBordes trims only the ends of the joined text: " PEREZ " + " " + "LOPEZ" + " " + "JUAN "
    // gives "PEREZ  LOPEZ JUAN". SinMaternoVacio trims the second surname and drops it when empty,
    // but leaves the other values' padding: "PEREZ ", "", " JUAN" gives "PEREZ   JUAN".
    constexpr auto bordes = RecorteNombre::SinBordes, materno = RecorteNombre::SinMaternoVacio;
    // Each case holds a label printed on failure, the three stored values as UTF-8, the form to
    // print, and the text that form must give. The accented capitals check that such letters reach
    // the result unchanged.
    const struct {
        const char* caso;
        const char *paterno, *materno, *nombre;
        OrdenNombre orden;
        RecorteNombre recorte;
        const char* esperado;
    } casos[] = {
        {"plain, surnames first", "PEREZ", "LOPEZ", "JUAN", AN, tal, "PEREZ LOPEZ JUAN"},
        {"plain, given name first", "PEREZ", "LOPEZ", "JUAN", NA, tal, "JUAN PEREZ LOPEZ"},
        {"plain, trimmed", "PEREZ", "LOPEZ", "JUAN", AN, cada, "PEREZ LOPEZ JUAN"},
        {"plain, blanks left out", "PEREZ", "LOPEZ", "JUAN", NA, sin, "JUAN PEREZ LOPEZ"},
        {"two given names", "PEREZ", "LOPEZ", "JUAN CARLOS", AN, sin, "PEREZ LOPEZ JUAN CARLOS"},
        {"accents and eñe", "NÚÑEZ", "ÁLVAREZ", "MARÍA JOSÉ", AN, tal, "NÚÑEZ ÁLVAREZ MARÍA JOSÉ"},
        {"accents, given name first", "NÚÑEZ", "ÁLVAREZ", "MARÍA JOSÉ", NA, cada, "MARÍA JOSÉ NÚÑEZ ÁLVAREZ"},
        {"stored padding kept as stored", "PEREZ ", "LOPEZ  ", " JUAN", AN, tal, "PEREZ  LOPEZ    JUAN"},
        {"stored padding trimmed", "PEREZ ", "LOPEZ  ", " JUAN", AN, cada, "PEREZ LOPEZ JUAN"},
        {"stored padding, given first", "PEREZ ", "LOPEZ  ", " JUAN", NA, cada, "JUAN PEREZ LOPEZ"},
        {"padding, blanks left out", "PEREZ ", "LOPEZ  ", " JUAN", AN, sin, "PEREZ LOPEZ JUAN"},
        {"no second surname, as stored", "PEREZ", "", "JUAN", AN, tal, "PEREZ  JUAN"},
        {"no second surname, trimmed", "PEREZ", "  ", "JUAN", AN, cada, "PEREZ  JUAN"},
        {"no second surname, left out", "PEREZ", "  ", "JUAN", AN, sin, "PEREZ JUAN"},
        {"no second surname, given first", "PEREZ", "", "JUAN", NA, tal, "JUAN PEREZ "},
        {"no second surname, given first, left out", "PEREZ", "", "JUAN", NA, sin, "JUAN PEREZ"},
        {"no given name, left out", "PEREZ", "LOPEZ", " ", AN, sin, "PEREZ LOPEZ"},
        {"nothing at all, as stored", "", "", "", AN, tal, "  "},
        {"nothing at all, left out", " ", "", " ", AN, sin, ""},
        {"inner blanks are his", "DE LA CRUZ", "DEL  RIO", "ANA", AN, cada, "DE LA CRUZ DEL  RIO ANA"},
        {"the whole trimmed: plain", "PEREZ", "LOPEZ", "JUAN", AN, bordes, "PEREZ LOPEZ JUAN"},
        {"the whole trimmed: no second surname", "PEREZ", "", "JUAN", AN, bordes, "PEREZ  JUAN"},
        {"the whole trimmed: given first, no second surname", "PEREZ", "", "JUAN", NA, bordes, "JUAN PEREZ"},
        {"the whole trimmed: inner padding kept", " PEREZ ", "LOPEZ", "JUAN ", AN, bordes, "PEREZ  LOPEZ JUAN"},
        {"blank second surname left out", "PEREZ", "  ", "JUAN", AN, materno, "PEREZ JUAN"},
        {"second surname trimmed", "PEREZ", " LOPEZ ", "JUAN", AN, materno, "PEREZ LOPEZ JUAN"},
        {"only the second surname is left out", "PEREZ ", "", " JUAN", AN, materno, "PEREZ   JUAN"},
        {"no first surname", "", "LOPEZ", "JUAN", AN, materno, "LOPEZ JUAN"},
        {"second surname left out, given first", "PEREZ", "", "JUAN", NA, materno, "JUAN PEREZ"},
    };
    // Every case goes through both overloads, the one taking a student and the one taking the
    // three strings, so the two must stay in step.
    for (const auto& c : casos) {
        students::Alumno a;
        a.paterno = QString::fromUtf8(c.paterno);
        a.materno = QString::fromUtf8(c.materno);
        a.nombre = QString::fromUtf8(c.nombre);
        EXPECT_EQ(NombreCompleto(a, c.orden, c.recorte), QString::fromUtf8(c.esperado)) << c.caso;
        EXPECT_EQ(NombreCompleto(a.paterno, a.materno, a.nombre, c.orden, c.recorte), QString::fromUtf8(c.esperado))
            << c.caso;
    }
    // Without a form, the lists' order as stored.
    students::Alumno a;
    a.paterno = QStringLiteral("PEREZ");
    a.materno = QStringLiteral("LOPEZ");
    a.nombre = QStringLiteral("JUAN");
    // With no order or trimming given, the surnames come first and plain values are joined by
    // single blanks.
    EXPECT_EQ(NombreCompleto(a), QStringLiteral("PEREZ LOPEZ JUAN"));
}

// The fixture supplies conn() and isPg(). The tests below run once per backend, and isPg() tells
// the server apart from SQLite where results differ.
class AlumnoDb : public test::DbTest {};
KELBA_DB_TEST_SUITE(AlumnoDb);

// The name read maps back his names as stored, in the caller's own flight.
TEST_P(AlumnoDb, TheNameReadGivesHisRowAsStored) {
    // An empty second surname and a trailing blank in the given name are stored so the read can be
    // checked to return them untouched.
    test::alumno(conn(), {.cred = QStringLiteral("240303A01"), .nombre = QStringLiteral("MARÍA JOSÉ "),
                          .apat = QStringLiteral("NÚÑEZ"), .amat = QString()});
    // Counting from here measures only the batch below.
    const qint64 antes = conn().roundTrips();
    // The four results come back in statement order: the name read and the existence read for the
    // stored credential, then both for a credential with no row.
    const QList<db::StatementResult> r = conn().batch(
        {students::SentenciaNombreAlumno(QStringLiteral("240303A01")), students::SentenciaNombreAlumno(QStringLiteral("X")),
         students::SentenciaExisteAlumno(QStringLiteral("240303A01")), students::SentenciaExisteAlumno(QStringLiteral("X"))});
    // The reads ride the caller's batch: one trip to the server, one step per statement on SQLite.
    EXPECT_EQ(conn().roundTrips() - antes, isPg() ? 1 : 4);
    // The assertion stops the test here, because mapping an empty recordset would read no row.
    ASSERT_EQ(r[0].rows.recordCount(), 1);
    const students::Alumno a = students::AlumnoDeFila(r[0].rows);
    EXPECT_EQ(a.credencial, QStringLiteral("240303A01"));
    EXPECT_EQ(a.nombre, QStringLiteral("MARÍA JOSÉ "));
    EXPECT_EQ(a.paterno, QStringLiteral("NÚÑEZ"));
    EXPECT_TRUE(a.materno.isEmpty());
    EXPECT_TRUE(a.domicilio.isEmpty());  // not selected
    // CadaNombre trims the given name's trailing blank, while the empty second surname keeps both
    // of its joining blanks, which leaves two blanks after the first surname.
    EXPECT_EQ(NombreCompleto(a, OrdenNombre::ApellidosNombre, RecorteNombre::CadaNombre), QStringLiteral("NÚÑEZ  MARÍA JOSÉ"));
    EXPECT_TRUE(r[1].rows.empty());
    // The existence read gives one row for a stored credential and none for an unknown one.
    EXPECT_EQ(r[2].rows.recordCount(), 1);
    EXPECT_TRUE(r[3].rows.empty());
}

// A credential holding a NUL is no key of a student: each read by credential
// refuses it before it is sent, in the save's words.
TEST_P(AlumnoDb, TheReadsByCredentialRefuseANul) {
    // A NUL is appended to an otherwise valid credential, so the refusal can only come from the
    // NUL.
    const QString cred = QStringLiteral("240303A01") + QChar(0);
    const QString mensaje = QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.");
    // std::function lets the three builders, each taking a credential and returning a statement,
    // run through one loop.
    const std::function<db::Statement(const QString&)> lecturas[] = {
        students::SentenciaNombreAlumno, students::SentenciaExisteAlumno, students::SentenciaAlumnoConUltimoCobro};
    for (const auto& leer : lecturas) {
        try {
            leer(cred);
            // This line runs only if the builder returned a statement instead of throwing, which
            // counts as a failure.
            ADD_FAILURE() << "built";
        } catch (const ValorRechazado& e) {
            // The message is compared word for word, since it must match the save's text.
            EXPECT_EQ(e.texto(), mensaje);
        }
    }
}

// Every column of the row reaches its field; a join that found no student
// gives none.
TEST_P(AlumnoDb, TheMapperReadsEveryColumnAndAMissingJoinGivesNoStudent) {
    // Each extra column gets a distinct value, so a field mapped from the wrong column fails its
    // check. The names keep the helper's defaults.
    test::alumno(conn(), {.cred = QStringLiteral("240303A01"),
                          .alumnos = {{QStringLiteral("bdsexo"), QStringLiteral("M")},
                                      {QStringLiteral("bdfnac"), QDate(2001, 2, 3)},
                                      {QStringLiteral("bdesta"), QStringLiteral("JC")},
                                      {QStringLiteral("bdcurp"), QStringLiteral("RUSA010203MJCZTN09")},
                                      {QStringLiteral("bddomi"), QStringLiteral("HIDALGO 5")},
                                      {QStringLiteral("bdciudtxt"), QStringLiteral("GUADALAJARA")},
                                      {QStringLiteral("bdedo"), 14},
                                      {QStringLiteral("bdcpos"), QStringLiteral("44100")},
                                      {QStringLiteral("bdtele"), QStringLiteral("3312345678")},
                                      {QStringLiteral("bdtelC"), QStringLiteral("3398765432")},
                                      {QStringLiteral("email"), QStringLiteral("ana@example.com")},
                                      {QStringLiteral("redsocial"), QStringLiteral("@ana")},
                                      {QStringLiteral("bdtuto"), QStringLiteral("LUIS RUIZ")},
                                      {QStringLiteral("bdestu"), 3},
                                      {QStringLiteral("bdciud"), 7}}});
    // academia is the left side of the join, so the row exists even when no alumnos row matches,
    // and al.* brings only the student columns.
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT al.* FROM academia a LEFT JOIN alumnos al ON al.bdcred = a.bdcred WHERE a.bdcred = ?"),
        {QStringLiteral("240303A01")});
    const std::optional<students::Alumno> a = students::AlumnoUnido(r);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->credencial, QStringLiteral("240303A01"));
    // These are the helper's default names, printed surnames first.
    EXPECT_EQ(NombreCompleto(*a), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(a->sexo, QStringLiteral("M"));
    EXPECT_EQ(a->fechaNacimiento, QDate(2001, 2, 3));
    EXPECT_EQ(a->estadoNacimiento, QStringLiteral("JC"));
    EXPECT_EQ(a->curp, QStringLiteral("RUSA010203MJCZTN09"));
    EXPECT_EQ(a->domicilio, QStringLiteral("HIDALGO 5"));
    EXPECT_EQ(a->ciudadTexto, QStringLiteral("GUADALAJARA"));
    EXPECT_EQ(a->estado, 14);
    EXPECT_EQ(a->codigoPostal, QStringLiteral("44100"));
    EXPECT_EQ(a->telefono, QStringLiteral("3312345678"));
    EXPECT_EQ(a->celular, QStringLiteral("3398765432"));
    EXPECT_EQ(a->email, QStringLiteral("ana@example.com"));
    EXPECT_EQ(a->redSocial, QStringLiteral("@ana"));
    EXPECT_EQ(a->tutor, QStringLiteral("LUIS RUIZ"));
    EXPECT_EQ(a->estudios, 3);
    EXPECT_EQ(a->ciudad, 7);

    // An enrolment row whose student row is gone, and the end of the rows.
    conn().exec(QStringLiteral("DELETE FROM alumnos WHERE bdcred = ?"), {QStringLiteral("240303A01")});
    // After the delete, the LEFT JOIN still yields the enrolment row, with the student columns
    // null.
    db::Recordset sin = conn().query(
        QStringLiteral("SELECT a.bdcred, al.bdapat, al.bdamat, al.bdnomb FROM academia a "
                       "LEFT JOIN alumnos al ON al.bdcred = a.bdcred WHERE a.bdcred = ?"),
        {QStringLiteral("240303A01")});
    ASSERT_EQ(sin.recordCount(), 1);
    // Null student columns give no student, not a student with empty names.
    EXPECT_FALSE(students::AlumnoUnido(sin));
    // Past its only row the recordset is at its end, and AlumnoUnido gives no student there
    // either.
    sin.moveNext();
    EXPECT_FALSE(students::AlumnoUnido(sin));
}

// The SQL name is the C++ name, in every order and trimming, on both
// backends: a list whose names the server made and a window that makes them
// itself print the same text. Null names count as empty ones.
TEST_P(AlumnoDb, TheSqlNameIsTheCppNameInEveryForm) {
    test::alumnosConNombres(conn());
    QList<db::Statement> lecturas;
    QList<std::pair<OrdenNombre, RecorteNombre>> formas;
    // Two orders by five trimmings make ten forms. Each form adds two statements, so form i's
    // results sit at 2i and 2i+1.
    for (OrdenNombre o : {OrdenNombre::ApellidosNombre, OrdenNombre::NombreApellidos})
        for (RecorteNombre r : {RecorteNombre::ComoEsta, RecorteNombre::CadaNombre, RecorteNombre::SinVacios,
                                RecorteNombre::SinBordes, RecorteNombre::SinMaternoVacio}) {
            formas.push_back({o, r});
            // The aliased read also selects the raw columns, so AlumnoDeFila can rebuild the
            // student and the expected name comes from the same row.
            lecturas << db::Statement{QStringLiteral("SELECT al.bdcred, al.bdapat, al.bdamat, al.bdnomb, %1 AS nombre "
                                                     "FROM alumnos al ORDER BY al.bdcred")
                                          .arg(students::sqlNombreCompleto(QStringLiteral("al"), o, r)),
                                      {}};
            // Without an alias, the bare columns.
            lecturas << db::Statement{QStringLiteral("SELECT bdcred, %1 AS nombre FROM alumnos ORDER BY bdcred")
                                          .arg(students::sqlNombreCompleto(QString(), o, r)),
                                      {}};
        }
    // All twenty reads go in one batch, and their results come back in the order they were pushed.
    const QList<db::StatementResult> r = conn().batch(lecturas);
    for (qsizetype i = 0; i < formas.size(); ++i) {
        db::Recordset conAlias = r[2 * i].rows, sinAlias = r[2 * i + 1].rows;
        ASSERT_EQ(conAlias.recordCount(), test::nombresDePrueba().size());
        ASSERT_EQ(sinAlias.recordCount(), test::nombresDePrueba().size());
        // Both reads sort by bdcred, so stepping them together pairs each student's two texts.
        for (conAlias.moveFirst(), sinAlias.moveFirst(); !conAlias.eof(); conAlias.moveNext(), sinAlias.moveNext()) {
            // The C++ name built from the row's own stored values is the expected text for both
            // SQL forms.
            const QString esperado = NombreCompleto(students::AlumnoDeFila(conAlias), formas[i].first, formas[i].second);
            // The label names the credential and the form, the latter as the enums' integer
            // values.
            const std::string caso = conAlias.text(QStringLiteral("bdcred")).toStdString() + " in form " +
                                     std::to_string(int(formas[i].first)) + "/" + std::to_string(int(formas[i].second));
            EXPECT_EQ(conAlias.text(QStringLiteral("nombre")), esperado) << caso;
            EXPECT_EQ(sinAlias.text(QStringLiteral("nombre")), esperado) << caso << ", without an alias";
        }
    }
}

// One student with his latest tuition row, as both the other-income and the
// SEP cashiers show him: the highest year, then week, of any row; a student
// without rows comes back with week 0 and no date; one without a status row
// of the catalogue, or without an enrolment row, does not.
TEST_P(AlumnoDb, TheStudentWithHisLatestTuitionRow) {
    // The catalogue holds one status, number 2. A student whose enrolment points at any other
    // number finds no status.
    test::insertar(conn(), QStringLiteral("estatus"), {{QStringLiteral("bdno"), 2}, {QStringLiteral("bdstat"), QStringLiteral("ALTA")}});
    // This enrolment has status 2, a tuition amount and a plantel of 3, all of which the read must
    // return.
    test::alumno(conn(), {.cred = QStringLiteral("250101A01"), .plantel = 3,
                          .academia = {{QStringLiteral("bdscom"), 2}, {QStringLiteral("bdcole"), QStringLiteral("450.50")}}});
    // This student has the same status, no second surname and no tuition rows.
    test::alumno(conn(), {.cred = QStringLiteral("250101A02"), .amat = QString(),
                          .academia = {{QStringLiteral("bdscom"), 2}}});
    // Status 9 has no catalogue row, so this student must not be returned.
    test::alumno(conn(), {.cred = QStringLiteral("250101A03"), .academia = {{QStringLiteral("bdscom"), 9}}});
    test::alumno(conn(), {.cred = QStringLiteral("250101A04")});
    // The delete leaves an alumnos row with no enrolment row.
    conn().exec(QStringLiteral("DELETE FROM academia WHERE bdcred = ?"), {QStringLiteral("250101A04")});
    // Of the three rows, the one for 2025 week 3 wins over 2025 week 2 and over 2024 week 50,
    // comparing year first and week second, even though it carries a CANCEL comment.
    test::cobro(conn(), {.cred = QStringLiteral("250101A01"), .anio = 2024, .semana = 50, .fecha = QDate(2024, 12, 9)});
    test::cobro(conn(), {.cred = QStringLiteral("250101A01"), .anio = 2025, .semana = 2, .fecha = QDate(2025, 1, 13)});
    test::cobro(conn(), {.cred = QStringLiteral("250101A01"), .anio = 2025, .semana = 3, .come = QStringLiteral("CANCEL"),
                         .fecha = QDate(2025, 1, 20)});

    // The statement runs on its own through query, not in a batch, and its recordset is then
    // mapped.
    const auto leer = [&](const QString& cred) {
        const db::Statement s = students::SentenciaAlumnoConUltimoCobro(cred);
        return students::AlumnoConUltimoCobroDe(conn().query(s.sql, s.params));
    };
    // The read trims and upper-cases the credential, so this finds 250101A01.
    const auto a = leer(QStringLiteral(" 250101a01 "));  // trimmed, in capitals
    ASSERT_TRUE(a);
    EXPECT_EQ(a->alumno.credencial, QStringLiteral("250101A01"));
    EXPECT_EQ(NombreCompleto(a->alumno, OrdenNombre::NombreApellidos), QStringLiteral("ANA RUIZ SOTO"));
    EXPECT_EQ(a->estatus, QStringLiteral("ALTA"));
    EXPECT_EQ(a->colegiatura, *Money::parse(QStringLiteral("450.50")));
    EXPECT_EQ(a->plantel, 3);
    // The week and date come from the 2025 week 3 row, the latest one.
    EXPECT_EQ(a->semana, 3);
    EXPECT_EQ(a->fecha, QDate(2025, 1, 20));
    EXPECT_FALSE(a->fechaTal.isNull());

    const auto sinPagos = leer(QStringLiteral("250101A02"));
    ASSERT_TRUE(sinPagos);
    EXPECT_EQ(sinPagos->semana, 0);
    EXPECT_TRUE(sinPagos->fechaTal.isNull());
    EXPECT_FALSE(sinPagos->fecha.isValid());
    // No bdcole was set for this enrolment, so the amount is the default Money.
    EXPECT_EQ(sinPagos->colegiatura, Money());
    // With the given name first and an empty second surname, the joining blank is left at the end.
    EXPECT_EQ(NombreCompleto(sinPagos->alumno, OrdenNombre::NombreApellidos), QStringLiteral("ANA RUIZ "));

    // A status missing from the catalogue, a deleted enrolment and an unknown credential each give
    // no result.
    EXPECT_FALSE(leer(QStringLiteral("250101A03")));
    EXPECT_FALSE(leer(QStringLiteral("250101A04")));
    EXPECT_FALSE(leer(QStringLiteral("999999X99")));
}
