#include "server/folios.h"

#include "server/errores.h"

namespace kelba::server {

namespace {
db::DbError errorFolio(const QString& texto) { return db::DbError(errorPropio(texto)); }
}  // namespace

const QStringList& columnasFolio() {
    static const QStringList columnas = [] {
        QStringList l;
        for (int i = 0; i <= 9; ++i) l << QStringLiteral("bdfoli%1").arg(i);
        l << QStringLiteral("folioIns") << QStringLiteral("FolioOtrosIngresos") << QStringLiteral("folioProd")
          << QStringLiteral("bdfsep1com") << QStringLiteral("bdfsep2com") << QStringLiteral("bdfsep1ing")
          << QStringLiteral("bdfsep2ing") << QStringLiteral("FolioSep1Estilista") << QStringLiteral("FolioSep2Estilista")
          << QStringLiteral("FolioSep1Chef") << QStringLiteral("FolioSep2Chef");
        return l;
    }();
    return columnas;
}

QString columnaFolio(const QString& nombre) {
    const QString n = nombre.trimmed();
    for (const QString& c : columnasFolio())
        if (c.compare(n, Qt::CaseInsensitive) == 0) return c;
    return {};
}

QString columnaFolioTipo(int tipo) { return QStringLiteral("bdfoli%1").arg(tipo); }

db::Statement sentenciaSiguienteFolio(const db::Connection& c, int plantel, const QString& columna) {
    if (!c.inTransaction())
        throw errorFolio(QStringLiteral("El folio debe tomarse dentro de la transacción que registra el movimiento."));
    const QString col = columnaFolio(columna);
    if (col.isEmpty())
        throw errorFolio(QStringLiteral("No existe la serie de folios '%1' en la tabla de folios.").arg(columna.trimmed()));
    // The counter row is created when the campus has none (the key keeps one
    // when two workstations do it at once) and stays locked until the end of
    // the caller's transaction.
    return {QStringLiteral("INSERT INTO folios (bdplan, %1) VALUES (?, 1) ON CONFLICT (bdplan) "
                           "DO UPDATE SET %1 = COALESCE(folios.%1, 0) + 1 RETURNING %1")
                .arg(col),
            {plantel}};
}

db::Statement sentenciaSiguienteFolioSi(const db::Connection& c, int plantel, const QString& columna,
                                        const db::Statement& condicion) {
    // Refused, as there, outside a transaction and for a column that is not a counter.
    sentenciaSiguienteFolio(c, plantel, columna);
    const QString col = columnaFolio(columna);
    // The SELECT keeps a WHERE of its own: SQLite reads an upsert's ON CONFLICT
    // after a SELECT only then.
    QVariantList v{plantel};
    v << condicion.params;
    return {QStringLiteral("INSERT INTO folios (bdplan, %1) SELECT %2, 1 WHERE %3 ON CONFLICT (bdplan) "
                           "DO UPDATE SET %1 = COALESCE(folios.%1, 0) + 1 RETURNING %1")
                .arg(col, c.param(db::SqlType::Integer), condicion.sql),
            v};
}

qint64 folioTomado(const db::StatementResult& r) {
    if (r.rows.empty()) throw errorFolio(QStringLiteral("No se pudo tomar el folio."));
    return r.rows.value(0, 0).toLongLong();
}

QString folioEnTransaccion(const QString& columna) {
    const QString col = columnaFolio(columna);
    if (col.isEmpty())
        throw errorFolio(QStringLiteral("No existe la serie de folios '%1' en la tabla de folios.").arg(columna.trimmed()));
    return QStringLiteral("(SELECT %1 FROM folios WHERE bdplan = ?)").arg(col);
}

qint64 siguienteFolio(db::Connection& c, int plantel, const QString& columna) {
    const db::Statement s = sentenciaSiguienteFolio(c, plantel, columna);
    return folioTomado(c.batch({s}).value(0));
}

}  // namespace kelba::server
