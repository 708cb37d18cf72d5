/*
 * Tests how student credentials are numbered. A credential is a six-digit prefix (two digits each
 * for year, month and campus) followed by a sequence of a capital letter and two digits.
 * PrefijoCredencial builds the prefix. UltimaSecuencia takes the sequence off a stored key,
 * SiguienteSecuencia steps it, and SiguienteCredencial puts them together against the alumnos
 * table, so its result depends on what that table holds for the same prefix.
 * ConsultaNombreDuplicado is also checked: it must match only on all three names.
 */
#include "platform/db/db.h"
#include "students/clave.h"
#include "support/dbtest.h"

#include <QLocale>

using namespace kelba;

// Within a letter the digits run up to 99. The step after 99 moves to the next letter at 01, so
// A99 gives B01 and B00 is never produced. A00 is only the start value, and it gives A01.
TEST(Credencial, NextSequencePart) {
    const std::pair<const char*, const char*> casos[] = {
        {"A00", "A01"}, {"A05", "A06"}, {"A09", "A10"}, {"A10", "A11"}, {"A98", "A99"},
        {"A99", "B01"}, {"B01", "B02"}, {"Y99", "Z01"}, {"Z98", "Z99"},
    };
    for (const auto& [ultima, siguiente] : casos)
        EXPECT_EQ(SiguienteSecuencia(QString::fromUtf8(ultima)), QString::fromUtf8(siguiente)) << ultima;
}

TEST(Credencial, AfterZ99TheSequenceIsRefusedWithAMessage) {
    try {
        SiguienteSecuencia(QStringLiteral("Z99"));
        FAIL() << "Z99 must not be continued";
    } catch (const ErrorCredencial& e) {
        // The refusal names the exhausted sequence and the credentials it belongs to, so the
        // message explains itself.
        EXPECT_TRUE(e.texto().contains(QStringLiteral("Z99"))) << e.what();
        EXPECT_TRUE(e.texto().contains(QStringLiteral("credenciales"))) << e.what();
    }
    // Keys that are not a letter and two digits cannot be continued either.
    for (const char* malo : {"", "A1", "a01", "[01", "AB1", "A0١", "A001"})
        EXPECT_THROW(SiguienteSecuencia(QString::fromUtf8(malo)), ErrorCredencial) << malo;
}

TEST(Credencial, LastSequenceFromTheHighestKey) {
    // With no stored key, or with a key that is a bare prefix, the result is A00, so the next
    // sequence is A01.
    EXPECT_EQ(UltimaSecuencia(std::nullopt), QStringLiteral("A00"));
    EXPECT_EQ(UltimaSecuencia(QStringLiteral("240303")), QStringLiteral("A00"));
    // Trailing blanks are dropped before the sequence is read, so "240303   " counts as a bare
    // prefix and "240303B17 " gives B17.
    EXPECT_EQ(UltimaSecuencia(QStringLiteral("240303   ")), QStringLiteral("A00"));
    EXPECT_EQ(UltimaSecuencia(QStringLiteral("240303A05")), QStringLiteral("A05"));
    EXPECT_EQ(UltimaSecuencia(QStringLiteral("240303B17 ")), QStringLiteral("B17"));
    EXPECT_EQ(SiguienteSecuencia(UltimaSecuencia(QStringLiteral("240303"))), QStringLiteral("A01"));
}

TEST(Credencial, PrefixFromTheDatePartsNotFromTheHostLocale) {
    // The default locale is set to English so that a prefix taken from a localized date format
    // would show up. The parts must come from the date numbers: 2024-03-15 on campus 3 gives 24,
    // 03 and 03, that is 240303.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        QDate fecha;
        int plantel;
        const char* prefijo;
    } casos[] = {
        {QDate(2024, 3, 15), 3, "240303"},  {QDate(2024, 3, 15), 12, "240312"}, {QDate(2024, 10, 1), 3, "241003"},
        {QDate(2024, 9, 30), 0, "240900"},  {QDate(2024, 12, 31), 7, "241207"}, {QDate(2025, 1, 2), 7, "250107"},
        {QDate(2000, 1, 1), 99, "000199"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PrefijoCredencial(c.fecha, c.plantel), QString::fromUtf8(c.prefijo)) << c.prefijo;
    // The default locale is put back to C before the failing cases, so tests that run later are
    // not affected.
    QLocale::setDefault(QLocale::c());
    // The campus must fit in two digits, from 0 to 99. An invalid date is refused as well.
    EXPECT_THROW(PrefijoCredencial(QDate(2024, 3, 15), 100), ErrorCredencial);
    EXPECT_THROW(PrefijoCredencial(QDate(2024, 3, 15), -1), ErrorCredencial);
    EXPECT_THROW(PrefijoCredencial(QDate(), 3), ErrorCredencial);
}

// Fixture for the credential functions that read the alumnos table.
class CredencialDb : public test::DbTest {
protected:
    // Inserts with bound parameters, so names that contain quotes are stored as they are.
    void alta(const QString& cred, const QString& nombre = QStringLiteral("ANA"),
              const QString& paterno = QStringLiteral("PEREZ"), const QString& materno = QStringLiteral("LOPEZ")) {
        conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES (?, ?, ?, ?)"),
                    {cred, nombre, paterno, materno});
    }
    // Runs the duplicate-name query in a one-statement batch and counts the rows it returns.
    int coincidencias(const QString& nombre, const QString& paterno, const QString& materno) {
        return conn().batch({ConsultaNombreDuplicado(conn(), nombre, paterno, materno)}).value(0).rows.recordCount();
    }
};
KELBA_DB_TEST_SUITE(CredencialDb);

// Only keys that start with 240303 count for campus 3 in March 2024. The bare prefix gives A01;
// Z50 of campus 4 and the April and February keys are ignored. A09 leads to A10, and A99 leads to
// B01. April's highest key, C07, leads to C08. Once Z99 is stored, no further credential exists.
TEST_P(CredencialDb, NextCredentialOfTheCampusAndMonth) {
    const QDate marzo(2024, 3, 15);
    EXPECT_EQ(SiguienteCredencial(conn(), marzo, 3), QStringLiteral("240303A01"));
    alta(QStringLiteral("240303"));
    EXPECT_EQ(SiguienteCredencial(conn(), marzo, 3), QStringLiteral("240303A01"));
    // Other campuses and months keep their own sequences.
    alta(QStringLiteral("240304Z50"));
    alta(QStringLiteral("240403C07"));
    alta(QStringLiteral("240203D07"));
    alta(QStringLiteral("240303A09"));
    EXPECT_EQ(SiguienteCredencial(conn(), marzo, 3), QStringLiteral("240303A10"));
    alta(QStringLiteral("240303A10"));
    alta(QStringLiteral("240303A99"));
    EXPECT_EQ(SiguienteCredencial(conn(), marzo, 3), QStringLiteral("240303B01"));
    EXPECT_EQ(SiguienteCredencial(conn(), QDate(2024, 4, 1), 3), QStringLiteral("240403C08"));
    alta(QStringLiteral("240303Z99"));
    EXPECT_THROW(SiguienteCredencial(conn(), marzo, 3), ErrorCredencial);
}

TEST_P(CredencialDb, DuplicateNameQueryNeedsAllThreeNames) {
    alta(QStringLiteral("240303A01"), QStringLiteral("JUAN"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ"));
    alta(QStringLiteral("240303A02"), QStringLiteral("O'HARA"), QStringLiteral("D'ANGELO"), QStringLiteral("RUIZ"));
    EXPECT_EQ(coincidencias(QStringLiteral("JUAN"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ")), 1);
    // Trailing blanks in a part do not prevent a match.
    EXPECT_EQ(coincidencias(QStringLiteral("JUAN"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ  ")), 1);
    EXPECT_EQ(coincidencias(QStringLiteral("JUAN"), QStringLiteral("PEREZ"), QStringLiteral("GOMEZ")), 0);
    EXPECT_EQ(coincidencias(QStringLiteral("JUAN"), QStringLiteral("RAMOS"), QStringLiteral("LOPEZ")), 0);
    EXPECT_EQ(coincidencias(QStringLiteral("PEDRO"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ")), 0);
    // Names containing apostrophes match exactly, and the injection text matches no one.
    EXPECT_EQ(coincidencias(QStringLiteral("O'HARA"), QStringLiteral("D'ANGELO"), QStringLiteral("RUIZ")), 1);
    EXPECT_EQ(coincidencias(QStringLiteral("' OR '1'='1"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ")), 0);
}
