#include "core/limites.h"

#include <QRegularExpression>

namespace kelba {

namespace {
QString nadaGrabado(const QString& campo, const QString& falta) {
    return QStringLiteral("%1: %2. No se grabó nada.").arg(campo, falta);
}
}  // namespace

std::optional<QString> DefectoBusqueda(const QString& campo, const QString& texto) {
    if (texto.contains(QChar(0)))
        return nadaGrabado(campo, QStringLiteral("contiene un carácter nulo, que no puede grabarse"));
    return std::nullopt;
}

std::optional<QString> DefectoTexto(const QString& campo, const QString& texto, int largo) {
    if (auto nulo = DefectoBusqueda(campo, texto)) return nulo;
    // A column counts characters; a character outside the basic plane is one.
    const qsizetype n = texto.toUcs4().size();
    if (n > largo)
        return nadaGrabado(campo, QStringLiteral("admite a lo más %1 caracteres y tiene %2").arg(largo).arg(n));
    return std::nullopt;
}

std::optional<QString> DefectoImporte(const QString& campo, Money importe, bool positivo) {
    if (positivo && importe <= Money()) return nadaGrabado(campo, QStringLiteral("debe ser mayor que cero"));
    if (importe.centavos() > kCentavosMaximosColumna || importe.centavos() < -kCentavosMaximosColumna)
        return nadaGrabado(campo, QStringLiteral("excede el máximo de $%1")
                                      .arg(Money::centavos(kCentavosMaximosColumna).formato(QStringLiteral("0,0.00"))));
    return std::nullopt;
}

std::optional<QString> DefectoImporteNoNegativo(const QString& campo, Money importe) {
    if (importe < Money()) return nadaGrabado(campo, QStringLiteral("no puede ser negativo"));
    return DefectoImporte(campo, importe);
}

std::optional<QString> DefectoImporteTecleado(const QString& campo, const QString& texto) {
    static const QRegularExpression decimales(QStringLiteral("\\.\\d{3,}\\s*$"));
    if (decimales.match(texto).hasMatch()) return nadaGrabado(campo, QStringLiteral("admite a lo más dos decimales"));
    if (const std::optional<Money> m = Money::parse(texto)) return DefectoImporte(campo, *m);
    return std::nullopt;
}

void RevisarTexto(const QString& campo, const QString& texto, int largo) {
    if (const auto d = DefectoTexto(campo, texto, largo)) throw ValorRechazado(*d);
}

void RevisarBusqueda(const QString& campo, const QString& texto) {
    if (const auto d = DefectoBusqueda(campo, texto)) throw ValorRechazado(*d);
}

void RevisarImporte(const QString& campo, Money importe, bool positivo) {
    if (const auto d = DefectoImporte(campo, importe, positivo)) throw ValorRechazado(*d);
}

}  // namespace kelba
