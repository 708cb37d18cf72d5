// What the key router hands a cashier's credential box, typed as an operator
// types: a character of the workstation's code page ("€" is its 128, "é" its
// 233) reaches the box's handler within 1 to 255 and is typed; one the code
// page lacks reaches it as its Unicode number, 256 or more, and the handler's
// guard refuses it with the bell, as the workstation's did. The box's mask
// takes any character but a blank in its seventh place, so there the guard
// alone decides.
#include "sep/sep_fixture.h"

#include "sep_earlier/frmpagosep1.h"
#include "support/teclas.h"

#include <QLineEdit>

using namespace kelba;
using namespace kelba::sep_earlier;

class TeclasCredencialTest : public test::SepBase {};
KELBA_DB_TEST_SUITE(TeclasCredencialTest);

TEST_P(TeclasCredencialTest, ACharacterTheCodePageLacksIsRefusedAndOneItHoldsIsTyped) {
    struct Caso {
        const char* nombre;
        QString tecla;
        bool tecleada;
    };
    const Caso casos[] = {
        {"a digit", QStringLiteral("2"), true},
        {"a capital", QStringLiteral("A"), true},
        {"the euro sign, 128 of the code page", QStringLiteral("€"), true},
        {"an accented letter, 233", QStringLiteral("é"), true},
        {"a letter the code page lacks, 256", QStringLiteral("Ā"), false},
        {"a Cyrillic letter, 1046", QStringLiteral("Ж"), false},
        {"an emoji beyond the basic plane", QString::fromUcs4(U"\U0001F600"), false},
    };
    frmpagosep1 w;
    for (const Caso& c : casos) {
        w.txtcredencial->clear();
        test::teclear(w.txtcredencial, QStringLiteral("250101"));
        test::tecla(w.txtcredencial, 0, c.tecla);
        EXPECT_EQ(w.txtcredencial->text(), QStringLiteral("250101") + (c.tecleada ? c.tecla : QString())) << c.nombre;
    }
    EXPECT_TRUE(ui.script.texts().isEmpty());
}
