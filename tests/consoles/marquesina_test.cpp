/*
 * Checks that a marquee given the marked-up notice text from MarcadoAvisos returns that text
 * unchanged from texto(). Its visible text must number each notice, show a long notice uncut and
 * contain no angle-bracket tag.
 */
#include "consoles/frmprincipal.h"
#include "session/general.h"

#include <gtest/gtest.h>

using namespace kelba;

TEST(Marquesina, ShowsTheNoticesWholeWithoutTheirMarkup) {
    const QString largo = QStringLiteral("EL CORTE SEMANAL SE ENTREGA EL SABADO ANTES DE LAS DOCE DEL DIA");
    // Each pair is a notice and an optional version; the second argument is the version compared
    // against them.
    const QString marcado = MarcadoAvisos({{largo, QVariant()}, {QStringLiteral("NUEVA VERSION"), QStringLiteral("1.09")}},
                                          QStringLiteral("1.08"));
    Marquesina m;
    m.setTexto(marcado);
    EXPECT_EQ(m.texto(), marcado);
    EXPECT_TRUE(m.textoVisible().startsWith(QStringLiteral("AVISOS: 1.- ") + largo)) << m.textoVisible().toStdString();
    EXPECT_TRUE(m.textoVisible().contains(QStringLiteral("2.- NUEVA VERSION")));
    EXPECT_FALSE(m.textoVisible().contains(QLatin1Char('<')));
}
