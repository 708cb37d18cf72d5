/*
 * Parses a typed folio and words a receipt for a save. SujetoRecibo gives the key that tells one
 * receipt from another, plus the phrase shown to the operator. QueRecibo gives the sentence that
 * names what a save wrote. Both use delAlumno, so a blank credential names no student.
 */
#include "receipts/comun.h"

namespace kelba::receipts {

std::optional<qint64> FolioDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    // 18 digits always fit in a qint64, so toLongLong can't overflow. A sign is still accepted by
    // toLongLong, hence the check for negatives below.
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

namespace {
QString delAlumno(const QString& credencial) {
    const QString cred = credencial.trimmed().toUpper();
    // A blank credential gives an empty string, so the text reads just "con el folio 40".
    return cred.isEmpty() ? QString() : QStringLiteral(" del alumno ") + cred;
}
}  // namespace

cashier::Sujeto SujetoRecibo(const cashier::ReciboCobros& r) {
    const QString clase = r.clase == cashier::ClaseRecibo::PrimerPago ? QStringLiteral("primer pago")
                                                                      : QStringLiteral("colegiatura");
    // A receipt without a folio type still fills that field, with "-", so keys keep the same
    // shape.
    const QString tipo = r.tipoFolio ? QString::number(*r.tipoFolio) : QStringLiteral("-");
    // The series is trimmed and the credential upper-cased, so the same receipt always yields the
    // same key.
    return {QStringLiteral("recibo %1 plantel %2 tipo %3 serie %4 folio %5 alumno %6")
                .arg(clase)
                .arg(r.plantel)
                .arg(tipo, r.serie.trimmed())
                .arg(r.folio)
                .arg(r.credencial.trimmed().toUpper()),
            QStringLiteral("con el folio %1").arg(r.folio) + delAlumno(r.credencial)};
}

QString QueRecibo(const QString& obra, Money total, const QString& credencial, qint64 folio) {
    return QStringLiteral("%1 de %2%3 con el folio %4").arg(obra, total.textoMoneda(), delAlumno(credencial)).arg(folio);
}

}  // namespace kelba::receipts
