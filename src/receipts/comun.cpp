#include "receipts/comun.h"

namespace kelba::receipts {

QString NombreAlumno(db::Connection& c, const QString& credencial) {
    const db::Recordset r =
        c.query(QStringLiteral("SELECT bdapat, bdamat, bdnomb FROM alumnos WHERE bdcred = ?"), {credencial.trimmed()});
    return r.empty() ? QString() : NombreAlumno(r);
}

QString NombreAlumno(const db::Recordset& r) {
    const QString apat = QStringLiteral("bdapat"), amat = QStringLiteral("bdamat"), nomb = QStringLiteral("bdnomb");
    if (r.eof() || (r.isNull(apat) && r.isNull(amat) && r.isNull(nomb))) return {};
    return r.text(apat) + QLatin1Char(' ') + r.text(amat) + QLatin1Char(' ') + r.text(nomb);
}

std::optional<qint64> FolioDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

}  // namespace kelba::receipts
