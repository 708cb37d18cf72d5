#include "session/selectora.h"

#include "session/comandos.h"
#include "session/sesion.h"

#include <optional>

namespace kelba {

QString ClaveSelectora() {
    const Sesion& s = sesion();
    return ClaveIdx(QString::number(s.lngUsuario) + QLatin1Char('_') + s.strPCLocal);
}

QString FilaSelectora(db::Connection& c, TablaSelectora tabla, qint32 plantel, const QDate& inicio, const QDate& fin) {
    const QString clave = ClaveSelectora();
    std::optional<db::Transaction> propia;
    if (!c.inTransaction()) propia.emplace(c);
    if (tabla == TablaSelectora::Corte) {
        c.exec(QStringLiteral("DELETE FROM TmpSelectoraCorte WHERE Idx = ?"), {clave});
        c.exec(QStringLiteral("INSERT INTO TmpSelectoraCorte (Idx, plantelId, FechaInicio, FechaFinal) VALUES (?, ?, ?, ?)"),
               {clave, plantel, inicio, fin});
    } else {
        c.exec(QStringLiteral("DELETE FROM TmpSelectoraCorteOtrosIngresos WHERE Idx = ?"), {clave});
        c.exec(QStringLiteral("INSERT INTO TmpSelectoraCorteOtrosIngresos (Idx, plantelId, FechaInicio, FechaFinal) "
                              "VALUES (?, ?, ?, ?)"),
               {clave, plantel, inicio, fin});
    }
    if (propia) propia->commit();
    return clave;
}

QString FilaSelectora(db::Connection& c, qint32 plantel, const QDate& inicio, const QDate& fin) {
    return FilaSelectora(c, TablaSelectora::CorteOtrosIngresos, plantel, inicio, fin);
}

}  // namespace kelba
