#include "server/estatus_alumno.h"
#include "server/nombre_alumno.h"
#include "server/schema_parts.h"

namespace kelba::server {

namespace {

// The last three characters of a schedule text, trimmed, as the vacation code
// is read from it (a Null schedule reads as an empty text).
QString finDeHorario(const QString& columna) {
    return QStringLiteral("TRIM(SUBSTR(COALESCE(%1, ''), LENGTH(COALESCE(%1, '')) - 2, 3))").arg(columna);
}

// The students of the vacation analysis, one row per student and schedule
// with its vacation frame, as its view makes them: computing students by
// their computing schedule and, when they have one, their English schedule;
// beauty students by their beauty schedule, each taken by the programme's
// status filter.
// The codes a schedule's last letters name.
const QStringList kCodigosHorario{QStringLiteral("NES"), QStringLiteral("ADO"), QStringLiteral("LV"),
                                  QStringLiteral("GOS"), QStringLiteral("DOS")};

// `expr` with the letters of those codes in capitals, without UPPER(): the
// program's SQLite connections give UPPER() Unicode's case and another tool
// on the file does not, so a view that called it would answer otherwise
// there. A text holding any other letter is no code in either form.
QString letrasDeCodigoEnCapitales(const QString& expr) {
    QString letras;
    for (const QString& codigo : kCodigosHorario)
        for (const QChar l : codigo)
            if (!letras.contains(l)) letras += l;
    QString out = expr;
    for (const QChar l : letras) out = QStringLiteral("REPLACE(%1, '%2', '%3')").arg(out, QString(l.toLower()), QString(l));
    return out;
}

// Which schedule names the frame: the student's own (p), or the other (o)
// when his own is "NO ASIGNADO" (its last letters "ADO" in any case).
QString elegidoConUpper() { return QStringLiteral("CASE WHEN UPPER(p) = 'ADO' THEN UPPER(o) ELSE p END"); }
QString elegidoSinUpper() {
    return QStringLiteral("CASE WHEN %1 = 'ADO' THEN %2 ELSE p END")
        .arg(letrasDeCodigoEnCapitales(QStringLiteral("p")), letrasDeCodigoEnCapitales(QStringLiteral("o")));
}

QString vistaVacacionesAcademia(const QString& estadoComputacion, const QString& estadoBelleza,
                                const QString& elegido = elegidoConUpper()) {
    // A schedule's frame: the last three letters of its text, or of the
    // student's other schedule when this one is "NO ASIGNADO"; Friday ("NES")
    // keeps its own frame, anything unknown is Saturday's.
    const QString codigo = QStringLiteral(
        "CASE WHEN c = 'NES' THEN 'NES' WHEN c = 'ADO' THEN 'LV' WHEN c IN ('LV', 'GOS', 'DOS') THEN c ELSE 'DOS' END");
    const auto rama = [&](const QString& propio, const QString& otro, const QString& filtro, int tipo) {
        return QStringLiteral("SELECT bdcred, bdplan, %1 AS bdtipo, %2 AS HorarioTMP FROM ("
                              "SELECT bdcred, bdplan, %3 AS c FROM ("
                              "SELECT a.bdcred, a.bdplan, %4 AS p, %5 AS o FROM academia a "
                              "LEFT JOIN horarios h1 ON h1.bdno = a.%6 LEFT JOIN horarios h2 ON h2.bdno = a.%7 "
                              "WHERE %8) x) y")
            .arg(tipo)
            .arg(codigo, elegido, finDeHorario(QStringLiteral("h1.bdhora")), finDeHorario(QStringLiteral("h2.bdhora")),
                 propio, otro, filtro);
    };
    const QString conIngles = QStringLiteral("a.bdhing IS NOT NULL AND ") + estadoComputacion;
    return QStringLiteral("CREATE VIEW vBalanceGeneralVacacionesAcademia AS ") +
           rama(QStringLiteral("bdhcom"), QStringLiteral("bdhing"), estadoComputacion, 0) + QStringLiteral(" UNION ") +
           rama(QStringLiteral("bdhing"), QStringLiteral("bdhcom"), conIngles, 0) + QStringLiteral(" UNION ") +
           rama(QStringLiteral("bdHBeza"), QStringLiteral("bdHBeza"), estadoBelleza, 1);
}

// The vacation-period debtor analysis: the schedule choices and the students'
// ten-week payment grids of each run, keyed by employee and workstation; the
// students of a campus and programme with the vacation frame of each of their
// schedules; the open instalments of a week; and what the report prints, with
// the debtor judgement of each row.
void vacacionesV2(db::Connection& c) {
    ddl(c, QStringLiteral(R"(
CREATE TABLE tmpProcesaSemyVac (
  idx VARCHAR(150) NOT NULL,
  Horario VARCHAR(3) NOT NULL,
  SemanaEvaluar SMALLINT NOT NULL,
  DescripcionVac1 VARCHAR(200) NOT NULL,
  DescripcionVac2 VARCHAR(200) NOT NULL,
  AnioAnalisis INTEGER NOT NULL,
  PRIMARY KEY (idx, Horario));

CREATE TABLE TmpProcesaDeudoresVacaciones (
  idx VARCHAR(150) NOT NULL,
  bdcred VARCHAR(9) NOT NULL,
  sem1 VARCHAR(20) NOT NULL DEFAULT '',
  sem2 VARCHAR(20) NOT NULL DEFAULT '',
  sem3 VARCHAR(20) NOT NULL DEFAULT '',
  sem4 VARCHAR(20) NOT NULL DEFAULT '',
  sem5 VARCHAR(20) NOT NULL DEFAULT '',
  sem6 VARCHAR(20) NOT NULL DEFAULT '',
  sem7 VARCHAR(20) NOT NULL DEFAULT '',
  sem8 VARCHAR(20) NOT NULL DEFAULT '',
  sem9 VARCHAR(20) NOT NULL DEFAULT '',
  sem10 VARCHAR(20) NOT NULL DEFAULT '',
  Horario VARCHAR(3) NOT NULL,
  PRIMARY KEY (idx, bdcred, Horario));

CREATE INDEX ix_academia_bdStatBeza ON academia (bdplan, bdStatBeza);
CREATE INDEX ix_academia_bdscom ON academia (bdplan, bdscom);

CREATE VIEW v_SumaAbonosAlumno AS
SELECT bdcred, bdspag, bdavig, SUM(bdimpc) AS Cobrado
FROM cobros
WHERE bdcome IN ('ABOC', 'AVAC') AND bddesc IS NULL
GROUP BY bdcred, bdspag, bdavig;
)"));
    c.exec(vistaVacacionesAcademia(QStringLiteral("a.bdscom IN (1, 2, 5, 6)"), QStringLiteral("a.bdStatBeza IN (1, 2, 5, 6)")));
    const QString evaluada = QStringLiteral("CASE WHEN s.SemanaEvaluar = 1 THEN d.sem4 ELSE d.sem3 END");
    c.exec(QStringLiteral(
               "CREATE VIEW vBalanceGeneralVacaciones AS "
               "SELECT d.idx AS Idx, a.bdplan, d.bdcred, "
               "TRIM(COALESCE(al.bdapat, '')) || ' ' || TRIM(COALESCE(al.bdamat, '')) || ' ' || "
               "TRIM(COALESCE(al.bdnomb, '')) AS Nombre, "
               "d.Horario, CASE d.Horario WHEN 'LV' THEN 1 WHEN 'NES' THEN 2 WHEN 'DOS' THEN 3 ELSE 4 END AS OrdenHorario, "
               "CASE d.Horario WHEN 'LV' THEN 'Lunes a Jueves' WHEN 'NES' THEN 'Viernes' WHEN 'DOS' THEN 'Sabados' "
               "ELSE 'Domingos' END AS NombreHorario, "
               "d.sem1, d.sem2, d.sem3, d.sem4, d.sem5, d.sem6, d.sem7, d.sem8, d.sem9, d.sem10, "
               "s.SemanaEvaluar, s.DescripcionVac1, s.DescripcionVac2, s.AnioAnalisis, %1 AS SemanaEvaluada, "
               "CASE WHEN %1 <> 'P' AND NOT EXISTS (SELECT 1 FROM OtrosIngresos o WHERE o.Credencial = d.bdcred "
               "AND o.Estatus <> 'CANCEL' AND o.Descripcion <> 'N' "
               "AND o.Descripcion IN (s.DescripcionVac1, s.DescripcionVac2) AND %2 = s.AnioAnalisis) "
               "THEN 1 ELSE 0 END AS Deudor "
               "FROM TmpProcesaDeudoresVacaciones d "
               "JOIN tmpProcesaSemyVac s ON s.idx = d.idx AND s.Horario = d.Horario "
               "LEFT JOIN academia a ON a.bdcred = d.bdcred "
               "LEFT JOIN alumnos al ON al.bdcred = d.bdcred")
               .arg(evaluada, c.yearOf(QStringLiteral("o.FechaCobro"))));
}

}  // namespace

// debtors: the registrations ("altas") by the date they were entered into the
// system, every campus, as the registrations report exports them. The column
// names are quoted so that the workbook's headings are the same on both backends.
SchemaPart schemaDebtors() {
    SchemaPart p;
    p.name = QStringLiteral("debtors");
    p.steps.push_back({1, [](db::Connection& c) {
        ddl(c, QStringLiteral(R"(
CREATE VIEW V_ALUMNOSALTAINGRESO AS
  SELECT a.bdcred AS "Credencial", al.bdapat AS "Paterno", al.bdamat AS "Materno", al.bdnomb AS "Nombre",
         a.bdplan AS "Plantel", a.bdfsis AS "IngresoSistema", a.bdfalt AS "FechaAlta", a.bdfins AS "FechaInscripcion",
         a.bdases AS "Asesor", a.bdcole AS "Colegiatura", a.bdInscrip AS "Inscripcion", a.bdRegistro AS "Registro"
  FROM academia a LEFT JOIN alumnos al ON al.bdcred = a.bdcred
  WHERE a.bdfsis IS NOT NULL;
)"));
    }});
    p.steps.push_back({2, vacacionesV2});
    // The vacation debtors' names from the one name expression (the same
    // text: surnames first, each name trimmed).
    p.steps.push_back({3, [](db::Connection& c) {
        c.exec(QStringLiteral("DROP VIEW vBalanceGeneralVacaciones"));
        const QString evaluada = QStringLiteral("CASE WHEN s.SemanaEvaluar = 1 THEN d.sem4 ELSE d.sem3 END");
        c.exec(QStringLiteral(
                   "CREATE VIEW vBalanceGeneralVacaciones AS "
                   "SELECT d.idx AS Idx, a.bdplan, d.bdcred, %3 AS Nombre, "
                   "d.Horario, CASE d.Horario WHEN 'LV' THEN 1 WHEN 'NES' THEN 2 WHEN 'DOS' THEN 3 ELSE 4 END AS OrdenHorario, "
                   "CASE d.Horario WHEN 'LV' THEN 'Lunes a Jueves' WHEN 'NES' THEN 'Viernes' WHEN 'DOS' THEN 'Sabados' "
                   "ELSE 'Domingos' END AS NombreHorario, "
                   "d.sem1, d.sem2, d.sem3, d.sem4, d.sem5, d.sem6, d.sem7, d.sem8, d.sem9, d.sem10, "
                   "s.SemanaEvaluar, s.DescripcionVac1, s.DescripcionVac2, s.AnioAnalisis, %1 AS SemanaEvaluada, "
                   "CASE WHEN %1 <> 'P' AND NOT EXISTS (SELECT 1 FROM OtrosIngresos o WHERE o.Credencial = d.bdcred "
                   "AND o.Estatus <> 'CANCEL' AND o.Descripcion <> 'N' "
                   "AND o.Descripcion IN (s.DescripcionVac1, s.DescripcionVac2) AND %2 = s.AnioAnalisis) "
                   "THEN 1 ELSE 0 END AS Deudor "
                   "FROM TmpProcesaDeudoresVacaciones d "
                   "JOIN tmpProcesaSemyVac s ON s.idx = d.idx AND s.Horario = d.Horario "
                   "LEFT JOIN academia a ON a.bdcred = d.bdcred "
                   "LEFT JOIN alumnos al ON al.bdcred = d.bdcred")
                   .arg(evaluada, c.yearOf(QStringLiteral("o.FechaCobro")),
                        sqlNombreCompleto(QStringLiteral("al"), OrdenNombre::ApellidosNombre, RecorteNombre::CadaNombre)));
    }});
    // The students of the analysis with their status filters from the one
    // home of the statuses (the same rows: those on the school's books).
    p.steps.push_back({4, [](db::Connection& c) {
        c.exec(QStringLiteral("DROP VIEW vBalanceGeneralVacacionesAcademia"));
        const QString a = QStringLiteral("a");
        c.exec(vistaVacacionesAcademia(sqlEstatusEn(a, Programa::Computacion, estatus::kInscritos),
                                       sqlEstatusEn(a, Programa::Belleza, estatus::kInscritos)));
    }});
    // The same rows without UPPER(), so that any tool on a SQLite file reads
    // the view as the program does.
    p.steps.push_back({5, [](db::Connection& c) {
        c.exec(QStringLiteral("DROP VIEW IF EXISTS vBalanceGeneralVacacionesAcademia"));
        const QString a = QStringLiteral("a");
        c.exec(vistaVacacionesAcademia(sqlEstatusEn(a, Programa::Computacion, estatus::kInscritos),
                                       sqlEstatusEn(a, Programa::Belleza, estatus::kInscritos), elegidoSinUpper()));
    }});
    return p;
}

}  // namespace kelba::server
