/*
 * Tests the CURP stem of sixteen characters that GenerarCurp builds from DatosCurp. The stem has
 * four letters from the surnames and the given name, the birth date as yymmdd, H or M for the sex,
 * the two-letter state code, and one inner consonant from each name. Particles are removed from
 * surnames and common first given names are skipped before letters are taken, and a word on the
 * inconvenient list has its second letter replaced by X. CurpTrasRaiz decides whether the text
 * already in a box survives a new stem. CodigoEstadoCurp looks up the state code in the estados
 * catalogue.
 */
#include "session/dataaccess.h"
#include "students/curp.h"
#include "support/dbtest.h"

using namespace kelba;

namespace {

struct Caso {
    const char* paterno;
    const char* materno;
    const char* nombre;
    QDate nacimiento;
    bool mujer;
    const char* estado;
    const char* raiz;
};

// Converts a case's UTF-8 fields into the DatosCurp order: paternal, maternal, given name, birth
// date, sex, state.
DatosCurp datos(const Caso& c) {
    return {QString::fromUtf8(c.paterno), QString::fromUtf8(c.materno), QString::fromUtf8(c.nombre), c.nacimiento,
            c.mujer, QString::fromUtf8(c.estado)};
}

}  // namespace

// Worked example: PEREZ gives P and its first inner vowel E, LOPEZ gives L, JUAN gives J. Then
// come 900507, H and JC, followed by the first inner consonants R, P and N. An empty part, a
// missing inner vowel or consonant, and an Ñ all become X, which is why ÑUÑEZ starts with X and
// IÑIGO ends in X. BUEI is on the inconvenient list, so it becomes BXEI. MARIANA is not treated as
// MARIA, and a MARIA or JOSE with nothing after it is used as it stands.
TEST(GenerarCurp, StemsOfKnownPeople) {
    const Caso casos[] = {
        {"PEREZ", "LOPEZ", "JUAN", QDate(1990, 5, 7), false, "JC", "PELJ900507HJCRPN"},
        {"GARCIA", "", "MARIA DE LOS ANGELES", QDate(2001, 11, 23), true, "DF", "GAXA011123MDFRXN"},
        {"DE LA FUENTE", "MC GREGOR", "ANA", QDate(1985, 1, 2), true, "NL", "FUGA850102MNLNRN"},
        {"ÑUÑEZ", "ORTIZ", "IÑIGO", QDate(1999, 12, 31), false, "JC", "XUOI991231HJCXRX"},
        {"BUENO", "ESPINOSA", "IGNACIO", QDate(2000, 2, 29), false, "JC", "BXEI000229HJCNSG"},
        {"O", "LUNA", "JOSEFINA", QDate(2002, 6, 15), true, "JC", "OXLJ020615MJCXNS"},
        {"MARIANA", "ROSAS", "JOSE LUIS", QDate(2002, 6, 15), false, "JC", "MARL020615HJCRSS"},
        {"ORTIZ", "Ñ", "LUIS", QDate(1990, 1, 1), false, "JC", "OIXL900101HJCRXS"},
        {"PEREZ", "LOPEZ", "ÑANDU", QDate(1990, 1, 1), false, "JC", "PELX900101HJCRPN"},
        {"PEREZ", "LOPEZ", "MARIA", QDate(1990, 1, 1), true, "JC", "PELM900101MJCRPR"},
        {"PEREZ", "LOPEZ", "JOSE", QDate(1990, 1, 1), false, "JC", "PELJ900101HJCRPS"},
        // A bare particle stays: nothing follows it.
        {"DE", "LA", "EVA", QDate(1990, 1, 1), true, "JC", "DELE900101MJCXXV"},
        {"PEREZ", "LOPEZ", "", QDate(1990, 1, 1), false, "JC", "PELX900101HJCRPX"},
    };
    for (const Caso& c : casos) EXPECT_EQ(GenerarCurp(datos(c)), QString::fromUtf8(c.raiz)) << c.paterno;
}

TEST(GenerarCurp, InconvenientWordsOnlyFromTheList) {
    // PUTA is on the list, so its second letter becomes X, giving PXTA.
    EXPECT_EQ(GenerarCurp({QStringLiteral("PUENTE"), QStringLiteral("TAPIA"), QStringLiteral("ANA"),
                           QDate(1990, 1, 1), true, QStringLiteral("JC")})
                  .left(4),
              QStringLiteral("PXTA"));
    // PETA is not on the list.
    EXPECT_EQ(GenerarCurp({QStringLiteral("PEREZ"), QStringLiteral("TAPIA"), QStringLiteral("ANA"),
                           QDate(1990, 1, 1), true, QStringLiteral("JC")})
                  .left(4),
              QStringLiteral("PETA"));
    // The check works on exact four-letter words from the list, not on similar spellings.
    EXPECT_TRUE(EsPalabraInconveniente(QStringLiteral("RUIN")));
    EXPECT_FALSE(EsPalabraInconveniente(QStringLiteral("RUNA")));
}

TEST(GenerarCurp, SeparatorAfterTheFirstLetterGivesX) {
    // X in position 2 even though a vowel follows.
    for (const QString& paterno : {QStringLiteral("D-ANGELO"), QStringLiteral("D'ANGELO"), QStringLiteral("D/ANGELO")})
        EXPECT_EQ(GenerarCurp({paterno, QStringLiteral("RUIZ"), QStringLiteral("PEDRO"), QDate(1995, 8, 3), false,
                               QStringLiteral("JC")})
                      .left(4),
                  QStringLiteral("DXRP"))
            << paterno.toStdString();
}

TEST(GenerarCurp, NoSexOptionMeansHombre) {
    // Only four fields are given, so the sex field keeps its default.
    DatosCurp d{QStringLiteral("PEREZ"), QStringLiteral("LOPEZ"), QStringLiteral("JUAN"), QDate(1990, 5, 7)};
    d.codigoEstado = QStringLiteral("JC");
    // Index 10 is the eleventh character, the sex letter.
    EXPECT_EQ(GenerarCurp(d).mid(10, 1), QStringLiteral("H"));
}

TEST(GenerarCurp, MissingStateOrPaternalSurnameGiveShortTexts) {
    // No state code: the consonants move up to positions 12 to 14.
    EXPECT_EQ(GenerarCurp({QStringLiteral("PEREZ"), QStringLiteral("LOPEZ"), QStringLiteral("JUAN"),
                           QDate(1990, 5, 7), false, QString()}),
              QStringLiteral("PELJ900507HRPN"));
    // No paternal surname: the maternal one gives positions 2 and 3 and the
    // building stops after the paternal consonant.
    EXPECT_EQ(GenerarCurp({QString(), QStringLiteral("LUNA"), QStringLiteral("JUAN"), QDate(1990, 5, 7), false,
                           QStringLiteral("JC")}),
              QStringLiteral("XLUJ900507HJCX"));
}

// The stem is compared without regard to case or surrounding blanks. A box that starts with it
// keeps its text exactly, small letters and blanks included. Any other box, including an empty
// one, is given the bare stem.
TEST(CurpTrasRaiz, TheBoxKeepsItsTextOnlyWhileItBeginsWithTheStem) {
    const QString raiz = QStringLiteral("PELJ900507HJCRPN");
    const struct {
        const char* que;
        const char* caja;
        const char* queda;
    } casos[] = {
        {"a CURP loaded whole", "PELJ900507HJCRPN04", "PELJ900507HJCRPN04"},
        {"the two characters typed after the stem", "PELJ900507HJCRPNA7", "PELJ900507HJCRPNA7"},
        {"one character typed after it", "PELJ900507HJCRPN0", "PELJ900507HJCRPN0"},
        {"the stem alone", "PELJ900507HJCRPN", "PELJ900507HJCRPN"},
        {"an empty box (a new student)", "", "PELJ900507HJCRPN"},
        {"another birth date", "PELJ900508HJCRPN04", "PELJ900507HJCRPN"},
        {"another sex", "PELJ900507MJCRPN04", "PELJ900507HJCRPN"},
        {"another state", "PELJ900507HPLRPN04", "PELJ900507HJCRPN"},
        {"another name's last consonant", "PELJ900507HJCRPS04", "PELJ900507HJCRPN"},
        {"a stem cut short", "PELJ900507HJC", "PELJ900507HJCRPN"},
        // Stored so by another tool: kept as it stands, not cut to the stem.
        {"in small letters", "pelj900507hjcrpn04", "pelj900507hjcrpn04"},
        {"after a blank", " PELJ900507HJCRPN04", " PELJ900507HJCRPN04"},
        {"both, and blanks after it", "  Pelj900507hjcRPN04 ", "  Pelj900507hjcRPN04 "},
        {"in small letters, another date", "pelj900508hjcrpn04", "PELJ900507HJCRPN"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(CurpTrasRaiz(QString::fromLatin1(k.caja), raiz), QString::fromLatin1(k.queda)) << k.que;

    // A state the catalogue lacks gives fourteen characters, which replace
    // a complete CURP and are kept while nothing changes.
    const QString corta = QStringLiteral("PELJ900507HRPN");
    // The complete CURP does not begin with the fourteen-character stem, so it is replaced by that
    // stem.
    EXPECT_EQ(CurpTrasRaiz(QStringLiteral("PELJ900507HJCRPN04"), corta), corta);
    EXPECT_EQ(CurpTrasRaiz(corta, corta), corta);
}

// Leading particles are removed from a surname, but one made only of particles is kept as it is.
// When the particles are not at the start, the words are joined without blanks, as in GARCIADELAO.
// For given names, a leading JOSE or MARIA is skipped when more words follow, along with any
// particles after it. ANA is not skipped, so "ANA DE LOS SANTOS" stays whole.
TEST(CurpParticulas, SurnameAndFirstNameRules) {
    const std::pair<const char*, const char*> apellidos[] = {
        {"DE LA FUENTE", "FUENTE"}, {"MC GREGOR", "GREGOR"}, {"DE", "DE"},           {"VAN DER BERG", "BERG"},
        {"DEL VALLE", "VALLE"},     {"Y ORTIZ", "ORTIZ"},    {"GARCIA DE LA O", "GARCIADELAO"},
        {"DELA ROSA", "DELAROSA"},  {"", ""},
    };
    for (const auto& [texto, limpio] : apellidos)
        EXPECT_EQ(QuitarParticulas(QString::fromUtf8(texto), particulasApellido()), QString::fromUtf8(limpio)) << texto;

    const std::pair<const char*, const char*> nombres[] = {
        {"JOSE LUIS", "LUIS"},         {"MARIA DE LOS ANGELES", "ANGELES"}, {"JOSEFINA", "JOSEFINA"},
        {"MARIANA", "MARIANA"},        {"MARIA DEL CARMEN", "CARMEN"},      {"JOSE", "JOSE"},
        {"  JOSE DE JESUS ", "JESUS"}, {"MARIA LA PAZ", "LAPAZ"},           {"ANA DE LOS SANTOS", "ANA DE LOS SANTOS"},
    };
    for (const auto& [texto, usado] : nombres)
        EXPECT_EQ(NombreUsadoCurp(QString::fromUtf8(texto)), QString::fromUtf8(usado)) << texto;
}

class CurpEstado : public test::DbTest {};
KELBA_DB_TEST_SUITE(CurpEstado);

// The state name is trimmed before it is looked up, and an apostrophe in it is matched literally.
// An unknown or empty name gives an empty code. The lookup leaves the connection open and shows no
// message.
TEST_P(CurpEstado, StateCodeFromTheCatalogue) {
    conn().exec(QStringLiteral("INSERT INTO estados (bdno, bdesta, bdcurp) VALUES (?, ?, ?)"),
                {14, QStringLiteral("JALISCO"), QStringLiteral("JC")});
    conn().exec(QStringLiteral("INSERT INTO estados (bdno, bdesta, bdcurp) VALUES (?, ?, ?)"),
                {99, QStringLiteral("D'ESTADO"), QStringLiteral("NE")});
    EXPECT_EQ(CodigoEstadoCurp(QStringLiteral(" JALISCO ")), QStringLiteral("JC"));
    EXPECT_EQ(CodigoEstadoCurp(QStringLiteral("D'ESTADO")), QStringLiteral("NE"));
    EXPECT_EQ(CodigoEstadoCurp(QStringLiteral("NARNIA")), QString());
    EXPECT_EQ(CodigoEstadoCurp(QString()), QString());
    EXPECT_TRUE(cnConexion.isOpen());
    EXPECT_TRUE(ui.script.messages.isEmpty());
}
