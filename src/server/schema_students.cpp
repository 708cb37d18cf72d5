#include "server/schema_parts.h"
#include "server/vistas_carrera.h"

#include "core/acentos.h"

#include <QSet>

namespace kelba::server {

namespace {

// The programme, group, status, money, date and adviser columns of an
// enrolment, and the payment summary the cashiers' grids show. Every
// programme's four columns exist for every student, whatever he follows.
const char* const kColumnasAcademia[] = {
    "bdmodu INTEGER",       "bdhcom INTEGER",         "bdcarr INTEGER",        "bdCarrBeza INTEGER",
    "bdCarrChef INTEGER",   "bdpcom INTEGER",         "bdnivi INTEGER",        "bdhing INTEGER",
    "bdping INTEGER",       "bdases VARCHAR(100)",    "bdfalt DATE",           "bdfins DATE",
    "bdfsis DATE",          "bdcole NUMERIC(12,2)",   "bdcolevac NUMERIC(12,2)", "bdscom INTEGER",
    "bdsing INTEGER",       "bdHBeza INTEGER",        "bdProfBeza INTEGER",    "bdModBeza INTEGER",
    "bdStatBeza INTEGER",   "bdHChef INTEGER",        "bdProfChef INTEGER",    "bdModChef INTEGER",
    "bdStatChef INTEGER",   "bdgere VARCHAR(100)",    "coordinador VARCHAR(100)", "bdInscrip NUMERIC(12,2)",
    "bdRegistro NUMERIC(12,2)", "bdfbaj DATE",        "bdbajv INTEGER",        "bdbusr INTEGER",
    "bdfegr DATE",          "bdeusr INTEGER",         "bdfrin DATE",           "bdfrsi DATE",
    "Uspag INTEGER",        "Ufcob DATE",             "Ucome VARCHAR(10)",     "uspagtotal INTEGER",
    "Vac1 VARCHAR(10)",     "Vac2 VARCHAR(10)",
};

void studentsV2(db::Connection& c) {
    // Personal data. The names are matched whole (load by name, duplicate
    // check) ignoring trailing blanks, hence the index on the trimmed names.
    ddl(c, QStringLiteral(R"(
CREATE TABLE alumnos (
  bdcred VARCHAR(9) NOT NULL PRIMARY KEY,
  bdnomb VARCHAR(60),
  bdapat VARCHAR(60),
  bdamat VARCHAR(60),
  bdsexo VARCHAR(1),
  bdfnac DATE,
  bdesta VARCHAR(2),
  bdcurp VARCHAR(20),
  bddomi VARCHAR(150),
  bdciudtxt VARCHAR(80),
  bdedo INTEGER,
  bdcpos VARCHAR(10),
  bdtele VARCHAR(30),
  bdtelC VARCHAR(30),
  email VARCHAR(100),
  redsocial VARCHAR(100),
  bdtuto VARCHAR(100),
  bdestu INTEGER,
  bdciud INTEGER);
CREATE INDEX ix_alumnos_nombre ON alumnos (rtrim(bdapat), rtrim(bdamat), rtrim(bdnomb));

CREATE TABLE rfc (
  bdcred VARCHAR(9) NOT NULL PRIMARY KEY,
  bdnomb VARCHAR(150),
  bddomi VARCHAR(150),
  bdciud VARCHAR(100),
  bdrfc VARCHAR(20));

CREATE TABLE PrimerPago (
  IdPrimerPago %ID%,
  CredAlum VARCHAR(9) NOT NULL,
  ClvPlan INTEGER NOT NULL,
  cantPagar NUMERIC(12,2) NOT NULL DEFAULT 0,
  bolPagado INTEGER NOT NULL DEFAULT 0);
CREATE INDEX ix_primerpago_cred ON PrimerPago (CredAlum, ClvPlan, bolPagado);

CREATE VIEW V_DatosAlumno AS
  SELECT bdcred, bdnomb, bdapat, bdamat, bdsexo, bdfnac, bdesta, bdcurp, bddomi, bdciudtxt, bdedo, bdcpos,
         bdtele, bdtelC, email, redsocial, bdtuto, bdestu
  FROM alumnos;
)"));
    for (const char* col : kColumnasAcademia)
        c.exec(QStringLiteral("ALTER TABLE academia ADD COLUMN ") + QString::fromLatin1(col));
    // The groups of a teacher, the beauty groups, and the enrolments of a day.
    ddl(c, QStringLiteral(R"(
CREATE INDEX ix_academia_pcom ON academia (bdpcom);
CREATE INDEX ix_academia_ping ON academia (bdping);
CREATE INDEX ix_academia_beza ON academia (bdProfBeza, bdHBeza, bdModBeza);
CREATE INDEX ix_academia_chef ON academia (bdProfChef);
CREATE INDEX ix_academia_fsis ON academia (bdplan, bdfsis);
CREATE INDEX ix_academia_falt ON academia (bdplan, bdfalt);
)"));
    // The fourth programme's lists of the campuses named Chef, as they were
    // then: every module (step 5 gives each programme its own).
    c.exec(QStringLiteral("CREATE VIEW vModulosChef AS SELECT bdno, bdmodu FROM modulos"));
    c.exec(QStringLiteral("CREATE VIEW vHChef AS SELECT bdno, bdhora FROM horarios"));
}

// Each campus's fourth programme's views made again, and Chef's of the schema.
// One view per name as the engines tell them apart: the first spelling.
void rehacerVistasModulosCarrera(db::Connection& c) {
    QStringList programas{QStringLiteral("Chef")};
    const db::Recordset r =
        c.query(QStringLiteral("SELECT CarreraVar FROM razon WHERE CarreraVar IS NOT NULL ORDER BY bdplan"));
    for (const auto& fila : r.rows()) programas << fila.value(0).toString().trimmed();
    QSet<QString> hechas;
    for (const QString& programa : programas) {
        const QString vista = vistaModulosCarrera(programa);
        if (vista.isEmpty() || hechas.contains(claveNombreEsquema(vista))) continue;
        hechas.insert(claveNombreEsquema(vista));
        if (c.tableExists(vista)) c.exec(QStringLiteral("DROP VIEW %1").arg(vista));
        crearVistasCarrera(c, programa);
    }
}

}  // namespace

SchemaPart schemaStudents() {
    SchemaPart p;
    p.name = QStringLiteral("students");
    // The enrolment row of a student: its key, campus and vacation-schedule code.
    // The groups, statuses, money and dates join it in later steps.
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE TABLE academia (
  bdcred VARCHAR(9) NOT NULL PRIMARY KEY,
  bdplan INTEGER NOT NULL,
  bdhvac VARCHAR(3));
CREATE INDEX ix_academia_bdplan ON academia (bdplan);
)"));
    }});
    // The whole student: personal data, the rest of the enrolment, tax data,
    // the first-payment obligation, the personal-data view and the fourth
    // programme's list views.
    p.steps.push_back({2, studentsV2});
    // The names are matched with or without accents (the duplicate check,
    // the load by names): the index holds the trimmed names folded as those
    // look-ups compare them, and the index on the names as spelt goes.
    p.steps.push_back({3, [](db::Connection& c) {
        const auto plegado = [](const char* col) {
            return db::foldedName(QStringLiteral("rtrim(%1)").arg(QLatin1String(col)));
        };
        c.exec(QStringLiteral("DROP INDEX ix_alumnos_nombre"));
        c.exec(QStringLiteral("CREATE INDEX ix_alumnos_nombre_plegado ON alumnos (%1, %2, %3)")
                   .arg(plegado("bdapat"), plegado("bdamat"), plegado("bdnomb")));
    }});
    // The same index in the form any tool computes alike: step 3's called
    // translate(), which only the program's SQLite connections have, so the
    // stock tools could neither check, copy nor write the file, and a file
    // they copied came back without it (hence IF EXISTS).
    p.steps.push_back({4, [](db::Connection& c) {
        const auto plegado = [&c](const char* col) {
            return c.indexedFoldedName(QStringLiteral("rtrim(%1)").arg(QLatin1String(col)));
        };
        c.exec(QStringLiteral("DROP INDEX IF EXISTS ix_alumnos_nombre_plegado"));
        c.exec(QStringLiteral("CREATE INDEX ix_alumnos_nombre_plegado ON alumnos (%1, %2, %3)")
                   .arg(plegado("bdapat"), plegado("bdamat"), plegado("bdnomb")));
    }});
    // A module says whose list offers it (modulos.programa, config step 3):
    // each campus's programme offers its own modules and those of none. The
    // rows already kept name none, so every list offers what it offered.
    p.steps.push_back({5, rehacerVistasModulosCarrera});
    // The lists compare a module's programme as the start file does, trimmed
    // and without case or accents: 'chef' is Chef's.
    p.steps.push_back({6, rehacerVistasModulosCarrera});
    return p;
}

QString vistaModulosCarrera(const QString& carreraVar) {
    const QString n = carreraVar.trimmed();
    if (n.isEmpty() || n.size() > 40) return {};
    for (const QChar ch : n)
        if (!ch.isLetter()) return {};
    return QStringLiteral("vModulos") + n;
}

QString vistaHorariosCarrera(const QString& carreraVar) {
    const QString m = vistaModulosCarrera(carreraVar);
    return m.isEmpty() ? QString() : QStringLiteral("vH") + carreraVar.trimmed();
}

QString claveNombreEsquema(const QString& nombre) {
    QString out = nombre;
    for (QChar& ch : out)
        if (ch.unicode() < 0x80) ch = ch.toLower();
    return out;
}

QString programaComputacion() { return QStringLiteral("Computacion"); }

QList<VistaCarrera> vistasCarrera(const db::ConnectionSettings& forma, const QString& carreraVar) {
    const QString modulos = vistaModulosCarrera(carreraVar);
    if (modulos.isEmpty()) return {};
    // The name is letters alone (vistaModulosCarrera), so it is written in
    // the view as it is, folded: a view binds no value. The fold is the one
    // an index holds, which a stock tool on the file computes as the program
    // does. The schedule catalogue carries no programme of its own: every
    // programme offers all of it.
    const QString horarios = vistaHorariosCarrera(carreraVar);
    return {{modulos, QStringLiteral("CREATE VIEW %1 AS SELECT bdno, bdmodu FROM modulos WHERE %2 IN ('', '%3')")
                          .arg(modulos, db::indexedFoldedName(forma, QStringLiteral("trim(COALESCE(programa, ''))")),
                               PlegarNombre(carreraVar.trimmed()))},
            {horarios, QStringLiteral("CREATE VIEW %1 AS SELECT bdno, bdhora FROM horarios").arg(horarios)}};
}

void crearVistasCarrera(db::Connection& c, const QString& carreraVar) {
    // The views of vistasCarrera alone, which the schema check makes again
    // when lost: a view made here beside them would be lost for good.
    for (const VistaCarrera& v : vistasCarrera(c.settings(), carreraVar))
        if (!c.tableExists(v.nombre)) c.exec(v.sql);
}

}  // namespace kelba::server
