/*
 * Builds two aids for schema-step tests: a list of schema parts with chosen parts cut down to an
 * earlier step, and a view rendered as text lines that can be compared before and after a step.
 */
#include "support/esquema_anterior.h"

namespace kelba::test {

QList<server::SchemaPart> partesHasta(const QList<QPair<QString, int>>& hasta) {
    QList<server::SchemaPart> partes = server::allSchemaParts();
    for (server::SchemaPart& p : partes)
        for (const auto& [parte, version] : hasta)
            if (p.name == parte) {
                QList<server::SchemaStep> pasos;
                for (const server::SchemaStep& s : p.steps)
                    if (s.version <= version) pasos << s;
                p.steps = pasos;
            }
    return partes;
}

QStringList filasDeVista(db::Connection& c, const QString& vista, const QString& orden) {
    // The view and the order are pasted into the SQL text as given, so `orden` can be any ORDER BY
    // list.
    const db::Recordset r = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(vista, orden));
    QStringList out{r.columns().join(QLatin1Char('|'))};
    for (int i = 0; i < r.recordCount(); ++i) {
        QStringList fila;
        for (int j = 0; j < r.fieldCount(); ++j) {
            const QVariant v = r.value(i, j);
            // Each value carries its type name, so the integer 5 and the text "5" give different
            // lines.
            fila << (v.isNull() ? QStringLiteral("<null>") : QStringLiteral("%1:%2").arg(v.typeName(), v.toString()));
        }
        out << fila.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace kelba::test
