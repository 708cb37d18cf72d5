#include "platform/ui/enrutar.h"
#include "support/teclas.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kelba;
using test::tecla;

namespace {
int cp(const char* utf8) { return CodigoTecla(QString::fromUtf8(utf8).at(0)); }
}  // namespace

TEST(Teclas, CodePage1252) {
    EXPECT_EQ(cp("ñ"), 0xF1);
    EXPECT_EQ(cp("Ñ"), 0xD1);
    EXPECT_EQ(cp("€"), 0x80);
    EXPECT_EQ(cp("Ÿ"), 0x9F);
    EXPECT_EQ(CodigoTecla(QChar(0x0416)), 0);  // Cyrillic: no character of the code page
    EXPECT_TRUE(CaracterTecla(0x81).isNull());
    EXPECT_TRUE(CaracterTecla(256).isNull());
    EXPECT_EQ(CaracterTecla(0xE9), QChar(0xE9));
}

TEST(Teclas, SoloNumeros) {
    const std::pair<int, int> casos[] = {
        {'0', '0'}, {'7', '7'}, {'9', '9'}, {'.', '.'}, {13, 13}, {8, 8},
        {',', 0},   {'a', 0},   {'-', 0},   {' ', 0},   {9, 0},   {27, 0}, {0xF1, 0}, {0x81, 0}, {300, 0},
    };
    for (auto [tecla, esperado] : casos) EXPECT_EQ(SoloNumeros(tecla), esperado) << tecla;
}

// The credential and description boxes refuse what the code page cannot
// write, and let every key it can go on to the rest of their handler.
TEST(Teclas, TeclaFueraDePagina) {
    const struct {
        const char* nombre;
        int tecla;
        bool rechazada;
    } casos[] = {
        {"no key", 0, true},           {"the first code", 1, false},  {"Backspace", 8, false},
        {"Enter", 13, false},          {"a letter", 'a', false},      {"the euro sign", 128, false},
        {"y with diaeresis", 255, false}, {"A with macron", 256, true}, {"Cyrillic zhe", 0x416, true},
        {"an emoji", 0x1F600, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        int k = c.tecla;
        EXPECT_EQ(TeclaFueraDePagina(k), c.rechazada);
        EXPECT_EQ(k, c.rechazada ? 7 : c.tecla);
    }
}

TEST(Teclas, FiltrarTecla) {
    const QString enteros = QStringLiteral("1234567890");
    const QString importe = QStringLiteral("1234567890.");
    struct Caso {
        const QString& permitidos;
        int tecla, esperado;
    } casos[] = {
        {enteros, '5', '5'}, {enteros, 13, 0},   {enteros, 8, 8},     {enteros, '.', 0}, {enteros, 'x', 0},
        {importe, '.', '.'}, {importe, 13, 0},   {importe, ',', 0},
        {QStringLiteral("\r0"), 13, 13},  // Enter passes only when allowed
        {QStringLiteral("ñ"), 0xF1, 0xF1}, {QStringLiteral("abc"), 0x8D, 0}, {QStringLiteral("abc"), -1, 0},
    };
    for (const auto& c : casos) EXPECT_EQ(FiltrarTecla(c.permitidos, c.tecla), c.esperado) << c.tecla;
}

TEST(Teclas, ConvertirMayusculas) {
    const std::pair<int, int> casos[] = {
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'5', '5'}, {' ', ' '}, {13, 13}, {8, 8},
        {cp("ñ"), cp("Ñ")}, {cp("á"), cp("Á")}, {cp("é"), cp("É")}, {cp("ü"), cp("Ü")},
        {cp("š"), cp("Š")}, {cp("ÿ"), cp("Ÿ")},
        {cp("ß"), cp("ß")}, {cp("µ"), cp("µ")},  // no capital of its own in the code page
        {0x81, 0x81}, {0, 0},
    };
    for (auto [tecla, esperado] : casos) {
        int k = tecla;
        ConvertirMayusculas(k);
        EXPECT_EQ(k, esperado) << tecla;
    }
}

// The one filter of every box that holds a person's name.
TEST(Teclas, FiltroNombreKeepsCapitalsAccentedCapitalsAndEnieAndRefusesTheRest) {
    const auto filtrar = [](const char* utf8) {
        int k = cp(utf8);
        FiltroNombre(k);
        return k == 0 ? QString() : QString(CaracterTecla(k));
    };
    const std::pair<const char*, const char*> casos[] = {
        // letters in capitals
        {"a", "A"}, {"z", "Z"}, {"M", "M"}, {" ", " "},
        // accented capitals and Ñ are part of names
        {"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"ü", "Ü"},
        {"Á", "Á"}, {"É", "É"}, {"Í", "Í"}, {"Ó", "Ó"}, {"Ú", "Ú"}, {"Ü", "Ü"}, {"ñ", "Ñ"}, {"Ñ", "Ñ"},
        // other accents, digits, the apostrophe and the symbols never are
        {"ä", ""}, {"Ä", ""}, {"ë", ""}, {"Ï", ""}, {"ö", ""}, {"¨", ""}, {"´", ""}, {"'", ""},
        {"0", ""}, {"7", ""}, {"*", ""}, {"-", ""}, {"_", ""}, {"+", ""}, {"/", ""}, {"!", ""}, {"¡", ""},
        {"¿", ""}, {"?", ""}, {"(", ""}, {")", ""}, {"%", ""}, {"$", ""},
        // other marks a name may carry
        {".", "."}, {",", ","},
    };
    for (const auto& [tecla, queda] : casos) EXPECT_EQ(filtrar(tecla), QString::fromUtf8(queda)) << tecla;
    // Enter and Backspace go on to the box's handler.
    for (int k : {13, 8}) {
        int t = k;
        FiltroNombre(t);
        EXPECT_EQ(t, k);
    }
    // The name searches take the same letters and let the symbols through.
    const std::pair<const char*, const char*> busqueda[] = {
        {"á", "Á"}, {"ü", "Ü"}, {"ñ", "Ñ"}, {"%", "%"}, {"-", "-"}, {"7", ""}, {"'", ""}, {"ä", ""}, {"´", ""},
    };
    for (const auto& [tecla, queda] : busqueda) {
        int k = cp(tecla);
        FiltroLetrasNombre(k);
        EXPECT_EQ(k == 0 ? QString() : QString(CaracterTecla(k)), QString::fromUtf8(queda)) << tecla;
    }
}

// A box that takes letters and blanks alone (the tutor's) takes a name's
// accented capitals too.
TEST(Teclas, TheLettersOfANameHoldItsAccentedCapitals) {
    const QRegularExpression letras(QStringLiteral("^[%1 ]*$").arg(kLetrasNombre));
    for (const char* nombre : {"MARÍA ÁVILA", "JOSÉ NÚÑEZ", "ÜRSULA GÜEMES", "INÉS ÓRTIZ ÚRSUA"})
        EXPECT_TRUE(letras.match(QString::fromUtf8(nombre)).hasMatch()) << nombre;
    for (const char* nombre : {"maría", "PEDRO 2", "O'HARA", "ÄNNE"})
        EXPECT_FALSE(letras.match(QString::fromUtf8(nombre)).hasMatch()) << nombre;
}

TEST(Teclas, KeyPressesReachTheWindowsHandler) {
    QLineEdit caja;
    QList<int> vistas;
    EnrutarTeclas(&caja, [&](int& KeyAscii) {
        vistas << KeyAscii;
        if (KeyAscii == 13) return;
        KeyAscii = SoloNumeros(KeyAscii);
    });
    tecla(&caja, Qt::Key_1, QStringLiteral("1"));
    tecla(&caja, Qt::Key_A, QStringLiteral("a"));  // cancelled
    tecla(&caja, Qt::Key_Period, QStringLiteral("."));
    tecla(&caja, Qt::Key_5, QStringLiteral("5"));
    tecla(&caja, Qt::Key_Backspace);
    tecla(&caja, Qt::Key_Left);  // no character: not routed, moves the cursor
    tecla(&caja, Qt::Key_2, QStringLiteral("2"));
    tecla(&caja, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(caja.text(), QStringLiteral("12."));
    EXPECT_EQ(vistas, (QList<int>{'1', 'a', '.', '5', 8, '2', 13}));
}

TEST(Teclas, ACharacterTheCodePageLacksComesAsItsOwnNumber) {
    QLineEdit caja;
    QList<int> vistas;
    // The handler of the system's boxes: a code outside 1 to 255 rings and is dropped.
    EnrutarTeclas(&caja, [&](int& KeyAscii) {
        vistas << KeyAscii;
        if (KeyAscii < 1 || KeyAscii > 255) KeyAscii = 7;
    });
    for (const QString& t : {QStringLiteral("1"), QStringLiteral("Ā"), QStringLiteral("2"), QStringLiteral("Ж"),
                             QString::fromUcs4(U"\U0001F600"), QStringLiteral("€")})
        tecla(&caja, 0, t);
    EXPECT_EQ(caja.text(), QStringLiteral("12€"));
    EXPECT_EQ(vistas, (QList<int>{'1', 0x100, '2', 0x416, 0x1F600, 0x80}));
}

// The range a handler sees: every key the router hands on is a code of 1 or
// more (the code page's 1 to 255, or a character it lacks as its number, 256
// or more); a key that types nothing, a control character, a shortcut (a
// paste included) and a code-page gap never reach the handler, so it is never
// handed 0.
TEST(Teclas, TheRouterHandsOnlyCodesOfOneOrMore) {
    struct Caso {
        const char* nombre;
        int key;
        Qt::KeyboardModifiers mods;
        QString texto;
        QList<int> vistas;
    };
    const Caso casos[] = {
        {"a letter", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), {'a'}},
        {"the euro sign", 0, Qt::NoModifier, QStringLiteral("€"), {0x80}},
        {"the last of the code page", 0, Qt::NoModifier, QStringLiteral("ÿ"), {0xFF}},
        {"the first it lacks", 0, Qt::NoModifier, QStringLiteral("Ā"), {0x100}},
        {"an emoji", 0, Qt::NoModifier, QString::fromUcs4(U"\U0001F600"), {0x1F600}},
        {"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), {13}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, QString(), {8}},
        {"an arrow", Qt::Key_Left, Qt::NoModifier, QString(), {}},
        {"a NUL", 0, Qt::NoModifier, QString(QChar(0)), {}},
        {"a control character", 0, Qt::NoModifier, QStringLiteral("\x01"), {}},
        {"a gap of the code page (U+0081)", 0, Qt::NoModifier, QString(QChar(0x81)), {}},
        {"a paste", Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"), {}},
        {"two characters at once", 0, Qt::NoModifier, QStringLiteral("ab"), {}},
    };
    for (const Caso& c : casos) {
        QLineEdit caja;
        QList<int> vistas;
        EnrutarTeclas(&caja, [&](int& KeyAscii) { vistas << KeyAscii; });
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.texto);
        QCoreApplication::sendEvent(&caja, &e);
        EXPECT_EQ(vistas, c.vistas) << c.nombre;
    }
}

TEST(Teclas, HandlerMayTypeAnotherKey) {
    QLineEdit caja;
    EnrutarTeclas(&caja, [](int& KeyAscii) { ConvertirMayusculas(KeyAscii); });
    tecla(&caja, Qt::Key_A, QStringLiteral("a"));
    tecla(&caja, 0, QStringLiteral("ñ"));
    tecla(&caja, Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(caja.text(), QStringLiteral("AÑ3"));
}

// Escape belongs to the window, whatever the box's handler lets through: a
// dialog whose box takes digits alone still closes with it.
TEST(Teclas, EscapeClosesTheWindowWhateverTheBoxTakes) {
    QDialog d;
    auto* caja = new QLineEdit(&d);
    QList<int> vistas;
    EnrutarTeclas(caja, [&](int& KeyAscii) {
        vistas << KeyAscii;
        KeyAscii = SoloNumeros(KeyAscii);
    });
    bool rechazado = false;
    QObject::connect(&d, &QDialog::rejected, [&] { rechazado = true; });
    d.show();
    tecla(caja, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(rechazado);
    EXPECT_TRUE(vistas.isEmpty());
}
