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

qint64 siguienteFolio(db::Connection& c, int plantel, const QString& columna) {
    if (!c.inTransaction())
        throw errorFolio(QStringLiteral("El folio debe tomarse dentro de la transacción que registra el movimiento."));
    const QString col = columnaFolio(columna);
    if (col.isEmpty())
        throw errorFolio(QStringLiteral("No existe la serie de folios '%1' en la tabla de folios.").arg(columna.trimmed()));
    const QString tomar =
        QStringLiteral("UPDATE folios SET %1 = COALESCE(%1, 0) + 1 WHERE bdplan = ? RETURNING %1").arg(col);
    db::Recordset r = c.query(tomar, {plantel});
    if (r.empty()) {
        // A campus without its counter row: create it (another workstation may
        // be doing the same; the key keeps one) and take the first folio.
        c.exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (?) ON CONFLICT (bdplan) DO NOTHING"), {plantel});
        r = c.query(tomar, {plantel});
        if (r.empty())
            throw errorFolio(QStringLiteral("No se pudo tomar el folio del plantel %1.").arg(plantel));
    }
    return r.toInt(r.fieldName(0));
}

}  // namespace kelba::server
