#include "core/acentos.h"

#include <gtest/gtest.h>

using namespace kelba;

// The spellings a person may type for a stored name, and the names that only
// look alike: the same table is run against the SQL fold on both backends
// (tests/platform/db_test.cpp).
TEST(Acentos, NamesAreTheSameWithOrWithoutTheirAccentsButNotWithoutTheirEne) {
    const struct {
        const char* a;
        const char* b;
        bool mismo;
    } casos[] = {
        {"MARÍA", "MARIA", true},
        {"MARÍA", "maría", true},
        {"MARÍA", "María", true},
        {"MARIA", "maria", true},
        {"PÉREZ", "PEREZ", true},
        {"LÓPEZ", "lopez", true},
        {"ÁNGEL", "ángel", true},
        {"ÚRSULA", "ursula", true},
        {"ÍÑIGO", "IÑIGO", true},
        {"ÜBER", "UBER", true},
        {"GÜEMES", "güemes", true},
        {"NUÑEZ", "nuñez", true},
        {"NUÑEZ", "NUNEZ", false},  // Ñ is a letter of its own
        {"MUÑOZ", "MUNOZ", false},
        {"PEÑA", "PENA", false},
        {"JOSÉ", "JOSÈ", false},    // only Á É Í Ó Ú and Ü fold
        {"JOSE", "JOSE ", false},   // blanks are the caller's to trim
        {"ANA MARÍA", "ANA MARIA", true},
        {"O'BRIEN", "o'brien", true},
        {"", "", true},
    };
    for (const auto& c : casos) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(PlegarNombre(a) == PlegarNombre(b), c.mismo) << c.a << " / " << c.b;
    }
    EXPECT_EQ(PlegarNombre(QStringLiteral("maría nuñez güemes")), QStringLiteral("MARIA NUÑEZ GUEMES"));
    EXPECT_EQ(PlegarNombre(QStringLiteral("100% a_b!")), QStringLiteral("100% A_B!"));
}

TEST(Acentos, ANameSpeltAsTypedIsFoundBeforeOneAlikeButForItsAccents) {
    const QStringList nombres{QStringLiteral("JOSÉ PÉREZ"), QStringLiteral("JOSE PEREZ"), QStringLiteral("ANA NUÑEZ")};
    const struct {
        const char* buscado;
        std::optional<qsizetype> posicion;
    } casos[] = {
        {"JOSE PEREZ", 1}, {"JOSÉ PÉREZ", 0}, {"JOSE PÉREZ", 0}, {"jose perez", 0},
        {"ANA NUNEZ", std::nullopt}, {"ana nuñez", 2}, {"PEDRO", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PosicionDeNombre(nombres, QString::fromUtf8(c.buscado)), c.posicion) << c.buscado;
}
