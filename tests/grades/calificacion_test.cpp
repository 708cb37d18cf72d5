// The grade as a value: its texts, its rounding for display, its words, and
// the grade box's key, warning and leaving rules.
#include "grades/calificacion.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace kelba::grades;

namespace {
// The words of a figure, written out here apart from the program's table.
QString palabra(int cifra) {
    static const char* const p[] = {"CERO", "UNO",  "DOS",   "TRES",  "CUATRO", "CINCO",
                                    "SEIS", "SIETE", "OCHO", "NUEVE", "DIEZ"};
    return QString::fromLatin1(p[cifra]);
}
}  // namespace

TEST(Calificacion, TextsAreReadExactlyAndShownWithOneDecimalHalvesAwayFromZero) {
    const struct {
        const char* texto;
        int decimas;
        const char* mostrada;
    } casos[] = {
        {"8.25", 83, "8.3"}, {"7.46", 75, "7.5"}, {"9", 90, "9.0"},    {"10", 100, "10.0"}, {"8.24", 82, "8.2"},
        {"8.35", 84, "8.4"}, {".5", 5, "0.5"},    {"8.", 80, "8.0"},   {" 8.5 ", 85, "8.5"}, {"0", 0, "0.0"},
        {"10.0", 100, "10.0"}, {"9.95", 100, "10.0"}, {"010", 100, "10.0"}, {"10.5", 105, "10.5"},
        {"8.2500001", 83, "8.3"}, {"8.2499999", 82, "8.2"},
    };
    for (const auto& c : casos) {
        const auto g = CalificacionDeTexto(QString::fromLatin1(c.texto));
        ASSERT_TRUE(g) << c.texto;
        EXPECT_EQ(g->decimas(), c.decimas) << c.texto;
        EXPECT_EQ(g->texto(), QString::fromLatin1(c.mostrada)) << c.texto;
    }
    for (const char* t : {"", " ", ".", "1.2.", "8a", "-1", "1,5", "..5", "1 2"})
        EXPECT_FALSE(CalificacionDeTexto(QString::fromLatin1(t))) << t;
    EXPECT_TRUE(CalificacionDeTexto(QStringLiteral("10"))->enEscala());
    EXPECT_FALSE(CalificacionDeTexto(QStringLiteral("10.5"))->enEscala());
    EXPECT_FALSE(CalificacionDeTexto(QStringLiteral("123456789012345"))->enEscala());
    EXPECT_EQ(CalificacionDeTexto(QStringLiteral("8.3"))->decimal(), QStringLiteral("8.3"));
}

TEST(Calificacion, StoredValuesWhateverTheDriverHandsBack) {
    EXPECT_EQ(CalificacionDeValor(QVariant(8.3))->decimas(), 83);       // SQLite's REAL
    EXPECT_EQ(CalificacionDeValor(QVariant(10))->decimas(), 100);       // SQLite's INTEGER for 10.0
    EXPECT_EQ(CalificacionDeValor(QVariant(QStringLiteral("8.3")))->decimas(), 83);  // PostgreSQL's numeric text
    EXPECT_EQ(CalificacionDeValor(QVariant(QStringLiteral("0.0")))->decimas(), 0);
    EXPECT_FALSE(CalificacionDeValor(QVariant()));
    EXPECT_FALSE(CalificacionDeValor(QVariant(QMetaType(QMetaType::Double))));
}

TEST(Calificacion, AllHundredAndOneGradesInWordsThroughEveryTextForm) {
    // The report-card windows read "0.0" ("8.0", "10.0"); the capture box
    // holds the same form; the group grid and the capture once read the
    // shortest form ("8", "8.5", "10"). Every form gives the same words.
    for (int d = 0; d <= 100; ++d) {
        const QString esperado = palabra(d / 10) + QStringLiteral(" PUNTO ") + palabra(d % 10);
        const Calificacion c = Calificacion::decimas(d);
        const QString corta = d % 10 ? c.texto() : QString::number(d / 10);
        for (const QString& forma : {c.texto(), corta}) {
            const auto leida = CalificacionDeTexto(forma);
            ASSERT_TRUE(leida) << forma.toStdString();
            EXPECT_EQ(gradeInWords(*leida), esperado) << forma.toStdString();
        }
    }
    EXPECT_EQ(gradeInWords(Calificacion::decimas(85)), QStringLiteral("OCHO PUNTO CINCO"));
    EXPECT_EQ(gradeInWords(Calificacion::decimas(100)), QStringLiteral("DIEZ PUNTO CERO"));
    EXPECT_EQ(gradeInWords(Calificacion::decimas(5)), QStringLiteral("CERO PUNTO CINCO"));
    // Outside the scale no card prints words.
    EXPECT_TRUE(gradeInWords(Calificacion::decimas(105)).isEmpty());
    EXPECT_TRUE(gradeInWords(Calificacion::decimas(-1)).isEmpty());
}

TEST(CajaCalificacion, KeysWarningAndLeaving) {
    EXPECT_EQ(TeclaCalificacion(','), '.');
    EXPECT_EQ(TeclaCalificacion('.'), '.');
    EXPECT_EQ(TeclaCalificacion('7'), '7');
    EXPECT_EQ(TeclaCalificacion('a'), 0);
    EXPECT_EQ(TeclaCalificacion('-'), 0);
    EXPECT_EQ(TeclaCalificacion(13), 13);
    EXPECT_EQ(TeclaCalificacion(8), 8);

    // The number the text starts with, against 0 to 10.
    for (const char* t : {"10.5", "11", "100", "10.01", "99", "10.5."})
        EXPECT_TRUE(FueraDeEscala(QString::fromLatin1(t))) << t;
    for (const char* t : {"", "1", "10", "10.", "10.0", "10.00", "9.9", ".", "1.2.", "0010"})
        EXPECT_FALSE(FueraDeEscala(QString::fromLatin1(t))) << t;

    const struct {
        const char* antes;
        const char* despues;
    } salidas[] = {{"", "0.0"}, {".5", "0.5"}, {"9", "9.0"}, {"10", "10.0"}, {"8.25", "8.3"},
                   {".", "."},  {"1.2.", "1.2."}, {"10.5", "10.5"}, {"7.46", "7.5"}};
    for (const auto& s : salidas)
        EXPECT_EQ(TextoAlSalir(QString::fromLatin1(s.antes)), QString::fromLatin1(s.despues)) << s.antes;
}
