// The words of a paper printed again as a copy (a save whose program closed
// before it knew its answer): they agree with the papers named, one or
// several, and say that the copies may be the customer's only papers; the
// mark names the cashier who took the money where it is given.
#include "session/textos_duda.h"

#include <gtest/gtest.h>

using namespace kelba;

TEST(TextosCopia, TheCopiesAreNamedInAgreementAndMayBeTheOnlyPapers) {
    const struct {
        QStringList papeles;
        QString dicho;
    } casos[] = {
        {{QStringLiteral("el recibo")},
         QStringLiteral("El recibo pudo haberse impreso antes de que se cerrara el programa: se imprime ahora marcado "
                        "como copia; si no salió entonces, esta copia es su recibo.")},
        {{QStringLiteral("el recibo"), QStringLiteral("el pase")},
         QStringLiteral("El recibo y el pase pudieron haberse impreso antes de que se cerrara el programa: se imprimen "
                        "ahora marcados como copia; si no salieron entonces, estas copias son su recibo y su pase.")},
        {{QStringLiteral("los recibos")},
         QStringLiteral("Los recibos pudieron haberse impreso antes de que se cerrara el programa: se imprimen ahora "
                        "marcados como copia; si no salieron entonces, estas copias son sus recibos.")},
    };
    for (const auto& c : casos) EXPECT_EQ(dudas::TextoSeImprimeCopia(c.papeles), c.dicho);
    // Papers of a save in doubt named the same way.
    EXPECT_TRUE(dudas::TextoEnDuda(QStringLiteral("el cobro"), QStringLiteral("12"), {QStringLiteral("los recibos")})
                    .endsWith(QStringLiteral(" Los recibos no se imprimieron: se imprimirán cuando se sepa que se grabó.")));
}

TEST(TextosCopia, TheMarkNamesTheCashierWhereOneIsGiven) {
    EXPECT_EQ(dudas::MarcaCopia(QStringLiteral(" ANA LOPEZ ")), QStringLiteral("COPIA — cobró ANA LOPEZ"));
    EXPECT_EQ(dudas::MarcaCopia(QString()), dudas::kMarcaCopia);
    EXPECT_EQ(dudas::MarcaCopia(QStringLiteral("  ")), QStringLiteral("COPIA"));
}
