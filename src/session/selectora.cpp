/*
 * Writes a selector row keyed by employee and workstation, replacing the key's earlier row, and
 * supplies what the cut reports share: the key's selection formula, the week label and the week of
 * a cut's day.
 */
#include "session/selectora.h"

#include "platform/report/definition.h"
#include "session/calendario.h"
#include "session/comandos.h"
#include "session/sesion.h"

#include <optional>

namespace kelba {

QString ClaveSelectora() {
    const Sesion& s = sesion();
    // The underscore keeps the employee number apart from the workstation name before ClaveIdx
    // turns the joined text into the key.
    return ClaveIdx(QString::number(s.lngUsuario) + QLatin1Char('_') + s.strPCLocal);
}

namespace {

void escribirFila(db::Connection& c, TablaSelectora tabla, const QString& clave, qint32 plantel, const QDate& inicio,
                  const QDate& fin) {
    // The key's earlier row goes and the new one comes together.
    const bool corte = tabla == TablaSelectora::Corte;
    const QList<db::Statement> fila{
        {corte ? QStringLiteral("DELETE FROM TmpSelectoraCorte WHERE Idx = ?")
               : QStringLiteral("DELETE FROM TmpSelectoraCorteOtrosIngresos WHERE Idx = ?"),
         {clave}},
        {corte ? QStringLiteral("INSERT INTO TmpSelectoraCorte (Idx, plantelId, FechaInicio, FechaFinal) VALUES (?, ?, ?, ?)")
               : QStringLiteral("INSERT INTO TmpSelectoraCorteOtrosIngresos (Idx, plantelId, FechaInicio, FechaFinal) "
                                "VALUES (?, ?, ?, ?)"),
         {clave, plantel, inicio, fin}}};
    if (c.inTransaction()) {
        // Inside the launch's transaction the row travels with the reads that use it.
        c.defer(fila);
        return;
    }
    db::Transaction propia(c);
    propia.commitWith(fila);
}

}  // namespace

// The key is computed once and returned, so the caller builds the report's selection from the same
// value that was written.
QString FilaSelectora(db::Connection& c, TablaSelectora tabla, qint32 plantel, const QDate& inicio, const QDate& fin) {
    const QString clave = ClaveSelectora();
    escribirFila(c, tabla, clave, plantel, inicio, fin);
    return clave;
}

// Always writes TmpSelectoraCorteOtrosIngresos, the same table BorrarFilaSelectora clears.
void FilaSelectora(db::Connection& c, const QString& clave, qint32 plantel, const QDate& inicio, const QDate& fin) {
    escribirFila(c, TablaSelectora::CorteOtrosIngresos, clave, plantel, inicio, fin);
}

// Clears only the cuts' table, so a key's row in TmpSelectoraCorte stays.
void BorrarFilaSelectora(db::Connection& c, const QString& clave) {
    c.exec(QStringLiteral("DELETE FROM TmpSelectoraCorteOtrosIngresos WHERE Idx = ?"), {clave});
}

QString FilaSelectora(db::Connection& c, qint32 plantel, const QDate& inicio, const QDate& fin) {
    return FilaSelectora(c, TablaSelectora::CorteOtrosIngresos, plantel, inicio, fin);
}

QString SeleccionClave(const QString& vista, const QString& clave) {
    // The key is pasted between quotes: view V and key IDX1_A give "{V.Idx} = 'IDX1_A' " with a
    // trailing blank.
    return QStringLiteral("{%1.Idx} = '").arg(vista) + clave + QStringLiteral("' ");
}

QString TextoSemana(int semana) { return QStringLiteral(" (%1)").arg(semana); }

int SemanaDelCorte(db::Connection& c, const QDate& dia) {
    const Sesion& s = sesion();
    // The working date takes the session's week without reading the database; any other day asks
    // the calendar through SemanaDeFecha.
    if (dia == s.datFechaActual) return s.intSemanaActual;
    if (const auto semana = SemanaDeFecha(c, dia)) return semana->semana;
    throw report::ReportError(QStringLiteral("El día %1 no está en ningún calendario de semanas; no se puede hacer su corte.")
                                  .arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
}

}  // namespace kelba
