/*
 * Builds the seeded database and session that the student-record tests run against.
 * AlumnosDb::SetUp fills each catalogue row by row through filas, then sets the session's campus,
 * fourth-programme name and current date. alta writes one whole student through test::alumno, and
 * columna reads back a single stored column. FichaDb runs that setup first, then sets user and
 * role, clears the new-student save around every test, and hands out loaded controllers and
 * credential searches.
 */
#include "alumnos_fixture.h"

#include "session/dataaccess.h"
#include "support/escuela.h"

namespace kelba::test {

namespace {
// Runs the same parameterised statement once per value row, in list order; an empty list writes
// nothing.
void filas(db::Connection& c, const QString& sql, const QList<QVariantList>& valores) {
    for (const QVariantList& v : valores) c.exec(sql, v);
}
}  // namespace

void AlumnosDb::SetUp() {
    DbTest::SetUp();
    // When the base setup skipped or failed fatally, no rows are written and the session is left
    // untouched.
    if (IsSkipped() || HasFatalFailure()) return;
    db::Connection& c = conn();
    // Both campuses name "Chef" as CarreraVar but differ in minimoins (300.00 against 250.50).
    filas(c, QStringLiteral("INSERT INTO razon (bdplan, ln02, CarreraVar, libre, minimoins) VALUES (?, ?, ?, 0, ?)"),
          {{1, QStringLiteral("PLANTEL CENTRO"), QStringLiteral("Chef"), QStringLiteral("300.00")},
           {2, QStringLiteral("PLANTEL NORTE"), QStringLiteral("Chef"), QStringLiteral("250.50")}});
    c.exec(QStringLiteral("INSERT INTO parametros (id, bdcole, bdInscripcion) VALUES (1, 275.00, 500.00)"));
    filas(c, QStringLiteral("INSERT INTO estados (bdno, bdesta, bdcurp) VALUES (?, ?, ?)"),
          {{1, QStringLiteral("PUEBLA"), QStringLiteral("PL")},
           {2, QStringLiteral("JALISCO"), QStringLiteral("JC")},
           {3, QStringLiteral("CIUDAD DE MÉXICO"), QStringLiteral("DF")}});
    filas(c, QStringLiteral("INSERT INTO estudios (bdno, bdestu) VALUES (?, ?)"),
          {{2, QStringLiteral("SECUNDARIA")}, {1, QStringLiteral("PREPARATORIA")}});
    // bdtipo takes 0, 1 and 2 for ordinary rows, plus 5 on programme 60.
    filas(c, QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (?, ?, ?)"),
          {{1, QStringLiteral("COMPUTACION"), 0},
           {2, QStringLiteral("INGLES"), 0},
           {30, QStringLiteral("BELLEZA INTEGRAL"), 1},
           {50, QStringLiteral("CHEF PROFESIONAL"), 2},
           {60, QStringLiteral("CARRERA RARA"), 5}});
    filas(c, QStringLiteral("INSERT INTO estatus (bdno, bdstat) VALUES (?, ?)"),
          {{1, QStringLiteral("INICIO")}, {2, QStringLiteral("ALTA")}, {4, QStringLiteral("BAJA DEFINITIVA")}});
    filas(c, QStringLiteral("INSERT INTO modulos (bdno, bdmodu) VALUES (?, ?)"),
          {{1, QStringLiteral("MODULO 1")},
           {2, QStringLiteral("MODULO 2")},
           {20, QStringLiteral("COCINA BASICA")},
           {1000, QStringLiteral("NO ASIGNADO")},
           {1001, QStringLiteral("MODULO ESPECIAL")}});
    filas(c, QStringLiteral("INSERT INTO Modulos2 (bdNo, bdModulo) VALUES (?, ?)"),
          {{1, QStringLiteral("SIN MODULO")}, {3, QStringLiteral("COLORIMETRIA")}, {2, QStringLiteral("CORTE")}});
    filas(c, QStringLiteral("INSERT INTO niving (bdno, bdnivi) VALUES (?, ?)"),
          {{1, QStringLiteral("SIN NIVEL")}, {2, QStringLiteral("BASICO 1")}});
    // Schedule 0 exists beside 1 "NO ASIGNADO", so a zero reference still finds a row.
    filas(c, QStringLiteral("INSERT INTO horarios (bdno, bdhora) VALUES (?, ?)"),
          {{0, QStringLiteral("CERO")},
           {1, QStringLiteral("NO ASIGNADO")},
           {2, QStringLiteral("08:00 A 10:00 LV")},
           {3, QStringLiteral("09:00 A 14:00 SABADOS")}});
    // Staff 1 is offered to every beauty list: here of another campus, inactive.
    filas(c, QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat) VALUES (?, ?, ?, ?, ?)"),
          {{1, QStringLiteral("SIN INSTRUCTOR"), 99, 2, 0},
           {10, QStringLiteral("SIN PROFESOR"), 0, 0, 1},
           {11, QStringLiteral("PROF COMPU"), 7, 1, 1},
           {12, QStringLiteral("TEACHER UNO"), 6, 1, 1},
           {13, QStringLiteral("ESTILISTA ZETA"), 15, 1, 1},
           {17, QStringLiteral("ESTILISTA ALFA"), 15, 1, 1},
           {14, QStringLiteral("CHEF UNO"), 16, 1, 1},
           {15, QStringLiteral("PROF COMPU NORTE"), 7, 2, 1},
           {16, QStringLiteral("PROF INACTIVO"), 7, 1, 0},
           {18, QStringLiteral("ESTILISTA NORTE"), 15, 2, 1}});
    // These values are set after the rows, so "Chef" matches campus 1's CarreraVar inserted above;
    // kHoy is 2025-03-10.
    sesion().intPlantel = 1;
    sesion().strCarreraVar = QStringLiteral("Chef");
    sesion().datFechaActual = kHoy;
}

void AlumnosDb::alta(const QString& cred, const QString& nombre, const QString& paterno, const QVariant& materno,
                     int plantel) {
    // Pairs a column name with its value; the names here are ASCII, so Latin-1 conversion keeps
    // them as written.
    const auto col = [](const char* nombre, const QVariant& v) { return qMakePair(QString::fromLatin1(nombre), v); };
    // The first list holds personal columns and the second enrolment columns. bdProfBeza 1 points
    // at staff row 1 (campus 2, status 0), bdModChef 1000 at "NO ASIGNADO", and bdProfChef 10 at
    // "SIN PROFESOR".
    test::alumno(conn(), {cred, plantel, nombre, paterno, QString(),
                          {col("bdamat", materno), col("bdsexo", QStringLiteral("M")), col("bdfnac", QDate(2004, 5, 17)),
                           col("bdesta", QStringLiteral("PL")), col("bdedo", 2), col("bdestu", 1),
                           col("bdcurp", QStringLiteral("CURP000000")), col("bddomi", QStringLiteral("CALLE 1")),
                           col("bdciudtxt", QStringLiteral("PUEBLA")), col("bdcpos", QStringLiteral("72000")),
                           col("bdtele", QStringLiteral("2221")), col("bdtelC", QStringLiteral("2229")),
                           col("email", QStringLiteral("a@b.mx")), col("redsocial", QStringLiteral("@ana")),
                           col("bdtuto", QStringLiteral("PAPA"))},
                          {col("bdcarr", 1), col("bdmodu", 1), col("bdhcom", 2), col("bdpcom", 11), col("bdnivi", 1),
                           col("bdhing", 1), col("bdping", 10), col("bdModBeza", 1), col("bdHBeza", 1),
                           col("bdProfBeza", 1), col("bdModChef", 1000), col("bdHChef", 1), col("bdProfChef", 10),
                           col("bdscom", 2), col("bdsing", 2), col("bdStatBeza", 2), col("bdStatChef", 2),
                           col("bdases", QStringLiteral("ASESOR")), col("bdgere", QStringLiteral("GERENTE")),
                           col("coordinador", QStringLiteral("COORDINA")), col("bdfalt", QDate(2025, 3, 3)),
                           col("bdfins", QDate(2025, 3, 1)), col("bdfsis", kHoy), col("bdcole", QStringLiteral("250.00")),
                           col("bdcolevac", QStringLiteral("250.00")), col("bdhvac", QStringLiteral("LV")),
                           col("bdInscrip", QStringLiteral("500.00")), col("bdRegistro", QStringLiteral("300.00"))}});
}

void FichaDb::SetUp() {
    AlumnosDb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sesion().lngUsuario = 27;
    sesion().intPuesto = rol::kAdministrador;
    // The save is cleared here and again in TearDown, so a save registered by one test never
    // reaches the next.
    students::setGuardarAlumnoNuevo({});
}

void FichaDb::TearDown() {
    // The save is cleared before the base teardown runs, while the fixture's state still exists.
    students::setGuardarAlumnoNuevo({});
    AlumnosDb::TearDown();
}

std::unique_ptr<students::FichaControlador> FichaDb::cargado() {
    auto f = std::make_unique<students::FichaControlador>();
    // Callers receive the controller already in its loaded state and can search or read it at
    // once.
    f->Form_Load();
    return f;
}

void FichaDb::buscar(students::FichaControlador& f, const QString& cred) {
    f.p.txticlave = cred;
    // Key code 13 is carriage return, so the handler acts as if Enter was pressed after typing the
    // credential.
    int k = 13;
    f.txticlave_KeyPress(k);
}

// Table and column are spliced into the text and only the credential is bound: columna("alumnos",
// "bdcole", c) runs SELECT bdcole FROM alumnos WHERE bdcred = ?.
QVariant AlumnosDb::columna(const QString& tabla, const QString& col, const QString& cred) {
    // Table and column names are the tests' own constants.
    return conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE bdcred = ?").arg(col, tabla), {cred});
}

}  // namespace kelba::test
