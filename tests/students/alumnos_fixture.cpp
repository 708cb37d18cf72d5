#include "alumnos_fixture.h"

#include "session/dataaccess.h"

namespace kelba::test {

namespace {
void filas(db::Connection& c, const QString& sql, const QList<QVariantList>& valores) {
    for (const QVariantList& v : valores) c.exec(sql, v);
}
}  // namespace

void AlumnosDb::SetUp() {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db::Connection& c = conn();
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
    sesion().intPlantel = 1;
    sesion().strCarreraVar = QStringLiteral("Chef");
    sesion().datFechaActual = kHoy;
}

void AlumnosDb::alta(const QString& cred, const QString& nombre, const QString& paterno, const QVariant& materno,
                     int plantel) {
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat, bdsexo, bdfnac, bdesta, bdedo, "
                               "bdestu, bdcurp, bddomi, bdciudtxt, bdcpos, bdtele, bdtelC, email, redsocial, bdtuto) "
                               "VALUES (?, ?, ?, ?, 'M', ?, 'PL', 2, 1, 'CURP000000', 'CALLE 1', 'PUEBLA', '72000', "
                               "'2221', '2229', 'a@b.mx', '@ana', 'PAPA')"),
                {cred, nombre, paterno, materno, QDate(2004, 5, 17)});
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcarr, bdmodu, bdhcom, bdpcom, bdnivi, bdhing, "
                               "bdping, bdModBeza, bdHBeza, bdProfBeza, bdModChef, bdHChef, bdProfChef, bdscom, bdsing, "
                               "bdStatBeza, bdStatChef, bdases, bdgere, coordinador, bdfalt, bdfins, bdfsis, bdcole, "
                               "bdcolevac, bdhvac, bdInscrip, bdRegistro) "
                               "VALUES (?, ?, 1, 1, 2, 11, 1, 1, 10, 1, 1, 1, 1000, 1, 10, 2, 2, 2, 2, 'ASESOR', "
                               "'GERENTE', 'COORDINA', ?, ?, ?, 250.00, 250.00, 'LV', 500.00, 300.00)"),
                {cred, plantel, QDate(2025, 3, 3), QDate(2025, 3, 1), kHoy});
}

QVariant AlumnosDb::columna(const QString& tabla, const QString& col, const QString& cred) {
    // Table and column names are the tests' own constants.
    return conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE bdcred = ?").arg(col, tabla), {cred});
}

}  // namespace kelba::test
