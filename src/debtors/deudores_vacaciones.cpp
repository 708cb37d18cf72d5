#include "debtors/deudores_vacaciones.h"

#include "session/general.h"
#include "students/academia.h"

#include <algorithm>

namespace kelba::debtors {

SemanasAnalisis CalcularSemanasAnalisis(int semanaActual, int anioEscolar) {
    SemanasAnalisis s;
    if (semanaActual <= 2) {
        s.semana = 51;
        s.anio = anioEscolar - 1;
    } else {
        s.semana = semanaActual;
        s.anio = anioEscolar;
    }
    int semana = s.semana - 2;
    for (int& col : s.columnas) {
        col = semana;
        semana = semana >= 52 ? 1 : semana + 1;
    }
    return s;
}

QString HorarioTMP(const QString& horario, const QString& otroHorario) {
    QString fin = horario.right(3).trimmed();
    if (fin.toUpper() == QLatin1String("ADO")) fin = otroHorario.right(3).trimmed().toUpper();
    if (fin == QLatin1String("NES")) return fin;
    return CodigoHorarioVacaciones(horario, otroHorario);
}

QString TextoCeldaPago(Money cobrado) {
    return cobrado.esCero() ? QStringLiteral("P") : cobrado.textoSinCeros();
}

std::array<QString, 10> CeldasDelAlumno(const std::array<int, 10>& columnas, QList<PagoSemana> pagos) {
    std::stable_sort(pagos.begin(), pagos.end(), [](const PagoSemana& a, const PagoSemana& b) {
        return a.anio != b.anio ? a.anio < b.anio : a.semana < b.semana;
    });
    std::array<QString, 10> celdas;
    for (const PagoSemana& p : pagos)
        for (int k = 0; k < 10; ++k)
            if (columnas[k] == p.semana) celdas[k] = TextoCeldaPago(p.cobrado);
    return celdas;
}

bool EsDeudorVacaciones(const std::array<QString, 10>& celdas, bool siguiente, bool pagoPrograma) {
    return celdas[siguiente ? 3 : 2] != QLatin1String("P") && !pagoPrograma;
}

namespace {

QString insercionHorarios() {
    return QStringLiteral(
        "INSERT INTO tmpProcesaSemyVac (idx, Horario, SemanaEvaluar, DescripcionVac1, DescripcionVac2, AnioAnalisis) "
        "VALUES (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?)");
}

const QStringList kColumnasAlumno{QStringLiteral("idx"),  QStringLiteral("bdcred"), QStringLiteral("sem1"),
                                  QStringLiteral("sem2"), QStringLiteral("sem3"),   QStringLiteral("sem4"),
                                  QStringLiteral("sem5"), QStringLiteral("sem6"),   QStringLiteral("sem7"),
                                  QStringLiteral("sem8"), QStringLiteral("sem9"),   QStringLiteral("sem10"),
                                  QStringLiteral("Horario")};

// Every student row of a run in one statement: one bound value per column
// (never thousands of bound values for the server to parse).
db::Statement insercionAlumnos(const db::Connection& c, const QList<QVariantList>& filas) {
    const QList<db::SqlType> tipos(kColumnasAlumno.size(), db::SqlType::Text);
    return c.insertRows(QStringLiteral("TmpProcesaDeudoresVacaciones"), kColumnasAlumno, tipos, filas);
}

// The analysed students of the campus and programme (`tipo` 0 computing, 1
// beauty): those on the school's books, as the student view lists them.
QString alumnosAnalizados(int tipo) {
    const students::Programa p = tipo == 1 ? students::Programa::Belleza : students::Programa::Computacion;
    return QStringLiteral("a.bdplan = ? AND ") + students::sqlEstatusEn(QStringLiteral("a"), p, students::estatus::kInscritos);
}

// The students with the texts of their schedules, read from the tables: each
// frame is the rule's (HorarioTMP), worked out here rather than by the
// student view's expressions, which the server planned and evaluated for
// every row. Computing: his schedule beside the English one, and the English
// one (when he has it) beside his; beauty: the beauty schedule alone.
db::Statement sentenciaAlumnos(int plantel, int tipo) {
    const QString propio = tipo == 1 ? QStringLiteral("bdHBeza") : QStringLiteral("bdhcom");
    const QString otro = tipo == 1 ? QStringLiteral("bdHBeza") : QStringLiteral("bdhing");
    const QString segundo = tipo == 1 ? QStringLiteral("0") : QStringLiteral("CASE WHEN a.bdhing IS NULL THEN 0 ELSE 1 END");
    // The schedules are read once into a materialized CTE: joined straight
    // from the table, the server scanned the small table again for each
    // student and schedule, and each new scan asked the file system for its
    // size (6,000 system calls for 3,000 students).
    return {QStringLiteral("WITH h AS MATERIALIZED (SELECT bdno, bdhora FROM horarios) "
                           "SELECT a.bdcred, h1.bdhora, h2.bdhora, %1 AS segundo FROM academia a "
                           "LEFT JOIN h h1 ON h1.bdno = a.%2 LEFT JOIN h h2 ON h2.bdno = a.%3 "
                           "WHERE %4 ORDER BY a.bdcred")
                .arg(segundo, propio, otro, alumnosAnalizados(tipo)),
            {plantel}};
}

// Every valid row of the listed students from the first grid week of the
// analysis year on, with the open instalments of its week. Neither sorted nor
// made distinct on the server (sorting the school's rows cost more than the
// rest of the read): the grid puts each student's rows in year order itself,
// and rows repeated for one week carry the same instalments.
db::Statement sentenciaPagos(int plantel, int tipo, const SemanasAnalisis& s) {
    return {QStringLiteral(
                "SELECT c.bdcred, c.bdavig, c.bdspag, COALESCE(ab.Cobrado, 0) AS AbonoCobrado "
                "FROM cobros c LEFT JOIN v_SumaAbonosAlumno ab "
                "ON c.bdcred = ab.bdcred AND c.bdspag = ab.bdspag AND c.bdavig = ab.bdavig "
                "WHERE c.bdcred IN (SELECT a.bdcred FROM academia a WHERE %1) "
                "AND COALESCE(c.bdcome, '') NOT IN ('CANCEL', 'CANCCPCI') "
                "AND ((c.bdspag >= ? AND c.bdavig >= ?) OR c.bdavig >= ?)")
                .arg(alumnosAnalizados(tipo)),
            {plantel, s.columnas[0], s.anio, s.anio + 1}};
}

}  // namespace

ResultadoDeudoresVacaciones ProcesarDeudoresVacaciones(db::Connection& c, const QString& clave, int plantel, int tipo,
                                                       const SemanasAnalisis& semanas,
                                                       const std::array<EleccionHorario, 4>& horarios) {
    QVariantList valoresHorarios;
    for (int i = 0; i < 4; ++i)
        valoresHorarios << clave << QString::fromLatin1(kCodigosVacaciones[i]) << (horarios[i].siguiente ? 1 : 0)
                        << horarios[i].programa1 << horarios[i].programa2 << semanas.anio;
    // Every statement of a run keeps its text from run to run: its plan is
    // kept on the connection.
    QList<db::Statement> lectura{
        {QStringLiteral("DELETE FROM tmpProcesaSemyVac WHERE idx = ?"), {clave}},
        {QStringLiteral("DELETE FROM TmpProcesaDeudoresVacaciones WHERE idx = ?"), {clave}},
        {insercionHorarios(), valoresHorarios},
        sentenciaAlumnos(plantel, tipo),
        sentenciaPagos(plantel, tipo, semanas),
    };
    for (db::Statement& s : lectura) s.keepPlan = true;
    db::Transaction tx(c);
    const QList<db::StatementResult> leido = c.batch(lectura);
    const db::Recordset& alumnos = leido[3].rows;
    const db::Recordset& pagos = leido[4].rows;
    ResultadoDeudoresVacaciones r;
    if (alumnos.empty()) {
        tx.commit();
        return r;
    }
    QHash<QString, QList<PagoSemana>> pagosDe;
    for (int i = 0; i < pagos.recordCount(); ++i)
        pagosDe[pagos.value(i, 0).toString().trimmed()].push_back(
            {pagos.value(i, 2).toInt(), pagos.value(i, 1).toInt(), db::moneyFromVariant(pagos.value(i, 3))});
    QList<QVariantList> filas;
    filas.reserve(alumnos.recordCount() * 2);
    QString anterior;
    for (int i = 0; i < alumnos.recordCount(); ++i) {
        const QString cred = alumnos.value(i, 0).toString().trimmed();
        const QString horario = alumnos.value(i, 1).toString(), otro = alumnos.value(i, 2).toString();
        // His frames, each once, in the frames' order.
        QStringList marcos{HorarioTMP(horario, otro)};
        if (alumnos.value(i, 3).toInt() != 0) marcos << HorarioTMP(otro, horario);
        marcos.sort();
        marcos.removeDuplicates();
        const std::array<QString, 10> celdas = CeldasDelAlumno(semanas.columnas, pagosDe.value(cred));
        for (const QString& marco : marcos) {
            QVariantList fila{clave, cred};
            // An empty cell is an empty text, never Null.
            for (const QString& celda : celdas) fila << (celda.isEmpty() ? QStringLiteral("") : celda);
            fila << marco;
            filas.push_back(std::move(fila));
            ++r.filas;
        }
        if (cred != anterior) ++r.alumnos;
        anterior = cred;
    }
    db::Statement escritura = insercionAlumnos(c, filas);
    escritura.keepPlan = true;
    tx.commitWith({escritura});
    return r;
}

QStringList ProgramasVacaciones(db::Connection& c) {
    QStringList out{kSinPrograma};
    const db::Recordset r =
        c.query(QStringLiteral("SELECT Descripcion FROM VacConfigProg ORDER BY vacconfigprogid"));
    for (int i = 0; i < r.recordCount(); ++i) out << r.value(i, 0).toString();
    return out;
}

QString FormulaDeudoresVacaciones(int plantel, const QString& clave) {
    // The key is the selector key (letters, digits and "_"): it cannot close
    // the quoted text, and the formula reaches the server as bound values.
    return QStringLiteral(" {vBalanceGeneralVacaciones.bdplan}=%1 and {vBalanceGeneralVacaciones.Idx} = '%2'")
        .arg(plantel)
        .arg(clave);
}

QStringList SentenciasDeudoresVacaciones() {
    QStringList marcas;
    for (qsizetype i = 0; i < kColumnasAlumno.size(); ++i) marcas << QStringLiteral("?");
    QStringList out{insercionHorarios(), QStringLiteral("INSERT INTO TmpProcesaDeudoresVacaciones (%1) VALUES (%2)")
                                             .arg(kColumnasAlumno.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")))};
    for (int tipo : {0, 1}) out << sentenciaAlumnos(1, tipo).sql << sentenciaPagos(1, tipo, SemanasAnalisis{}).sql;
    return out;
}

}  // namespace kelba::debtors
