// The limits every save checks before it writes: texts for their columns,
// amounts for NUMERIC(12,2), typed amounts with their decimals.
#include "core/limites.h"

#include <gtest/gtest.h>

using namespace kelba;

TEST(Limites, TextsAreMeasuredInCharactersAndANulIsRefused) {
    const struct {
        QString texto;
        int largo;
        std::optional<QString> defecto;
    } casos[] = {
        {QString(), 5, std::nullopt},
        {QStringLiteral("PEÑA"), 4, std::nullopt},
        {QStringLiteral("ÁÉÍÓÚ"), 5, std::nullopt},
        {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), 2, std::nullopt},  // two characters outside the basic plane
        {QStringLiteral("abcdef"), 5, QStringLiteral("Nombre: admite a lo más 5 caracteres y tiene 6. No se grabó nada.")},
        {QStringLiteral("a") + QChar(0), 5,
         QStringLiteral("Nombre: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
    };
    for (const auto& c : casos) EXPECT_EQ(DefectoTexto(QStringLiteral("Nombre"), c.texto, c.largo), c.defecto) << c.texto.toStdString();
    EXPECT_THROW(RevisarTexto(QStringLiteral("Nombre"), QStringLiteral("abcdef"), 5), ValorRechazado);
    EXPECT_NO_THROW(RevisarTexto(QStringLiteral("Nombre"), QStringLiteral("abcde"), 5));
}

// A text typed to look something up is refused in the save's own words when
// it holds a NUL, wherever it stands; a long text is looked up, not refused.
TEST(Limites, ALookUpRefusesANulInTheSavesWords) {
    const QString nulo = QString(QChar(0));
    for (const QString& texto : {QStringLiteral("A") + nulo + QStringLiteral("B"), nulo, QStringLiteral("ANA") + nulo,
                                 nulo + QStringLiteral("ANA")}) {
        EXPECT_EQ(DefectoBusqueda(QStringLiteral("Nombre"), texto), DefectoTexto(QStringLiteral("Nombre"), texto, 60));
        EXPECT_EQ(DefectoBusqueda(QStringLiteral("Nombre"), texto),
                  QStringLiteral("Nombre: contiene un carácter nulo, que no puede grabarse. No se grabó nada."));
        EXPECT_THROW(RevisarBusqueda(QStringLiteral("Nombre"), texto), ValorRechazado);
    }
    for (const QString& texto : {QString(), QStringLiteral("MUÑOZ"), QString(200, QLatin1Char('A')), QStringLiteral("100%_!")}) {
        EXPECT_EQ(DefectoBusqueda(QStringLiteral("Nombre"), texto), std::nullopt) << texto.toStdString();
        EXPECT_NO_THROW(RevisarBusqueda(QStringLiteral("Nombre"), texto));
    }
}

TEST(Limites, AmountsWithinTheColumnAndPositiveWhereAsked) {
    const QString mayor = QStringLiteral("Importe: excede el máximo de $9,999,999,999.99. No se grabó nada.");
    const QString cero = QStringLiteral("Importe: debe ser mayor que cero. No se grabó nada.");
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(999'999'999'999)), std::nullopt);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(1'000'000'000'000)), mayor);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(-1'000'000'000'000)), mayor);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money()), std::nullopt);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money(), true), cero);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(-1), true), cero);
    EXPECT_EQ(DefectoImporte(QStringLiteral("Importe"), Money::centavos(1), true), std::nullopt);
    EXPECT_THROW(RevisarImporte(QStringLiteral("Importe"), Money(), true), ValorRechazado);
    // A price may be 0, never less, and stays within the column.
    EXPECT_EQ(DefectoImporteNoNegativo(QStringLiteral("Precio"), Money()), std::nullopt);
    EXPECT_EQ(DefectoImporteNoNegativo(QStringLiteral("Precio"), Money::pesos(-50)),
              QStringLiteral("Precio: no puede ser negativo. No se grabó nada."));
    EXPECT_EQ(DefectoImporteNoNegativo(QStringLiteral("Precio"), Money::centavos(1'000'000'000'000)),
              QStringLiteral("Precio: excede el máximo de $9,999,999,999.99. No se grabó nada."));
}

TEST(Limites, ATypedAmountKeepsAtMostTwoDecimals) {
    const QString decimales = QStringLiteral("Importe: admite a lo más dos decimales. No se grabó nada.");
    const struct {
        const char* texto;
        std::optional<QString> defecto;
    } casos[] = {
        {"0.004", decimales},
        {"12.345 ", decimales},
        {"12.50", std::nullopt},
        {"$ 1,250.5", std::nullopt},
        {"9999999999.99", std::nullopt},
        {"10000000000", QStringLiteral("Importe: excede el máximo de $9,999,999,999.99. No se grabó nada.")},
        {"abc", std::nullopt},  // not an amount at all: its caller's to say
    };
    for (const auto& c : casos)
        EXPECT_EQ(DefectoImporteTecleado(QStringLiteral("Importe"), QString::fromLatin1(c.texto)), c.defecto) << c.texto;
}
