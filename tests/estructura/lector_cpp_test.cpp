// The reader the one-home rules read statements with (estructura/lector_cpp.h):
// the texts it builds from small sources, each a case of the forms the code
// builds a statement in.
#include "estructura/lector_cpp.h"

#include <gtest/gtest.h>

namespace {

using estructura::Huecos;

// Puts the source under the path x/x.cpp, adds the headers after it, and returns only that path's
// texts, each written with its holes showing their source. The headers lend their constants but
// their own texts are never listed.
QStringList textos(const QString& fuente, const QList<estructura::Fuente>& cabeceras = {}) {
    QList<estructura::Fuente> fuentes{{QStringLiteral("x/x.cpp"), fuente}};
    fuentes += cabeceras;
    QStringList out;
    // value() gives an empty list when the path has no entry, so a source without any text yields
    // an empty QStringList.
    for (const estructura::Texto& t : estructura::sentenciasDe(fuentes).value(QStringLiteral("x/x.cpp")))
        out << estructura::plano(t, Huecos::ConFuente);
    return out;
}

// Each row lists the texts in the order sentenciasDe gives them. An inner text (an .arg()
// argument, a constant's definition, each side of +=) comes before the whole it builds, so "%1-%2"
// with "a" then "b" gives "a", "b", "a-b". In the field-width row only %1 is filled, with the hole
// ⟨n⟩, and QLatin1Char('0') is listed as its own text "0".
TEST(LectorCpp, BuildsTheTextsAsTheCodeBuildsThem) {
    const struct {
        const char* caso;
        const char* fuente;
        QStringList textos;
    } casos[] = {
        {"literals side by side, over lines", "f(QStringLiteral(\"UPDATE \"\n    \"t SET a = 1\"));", {QStringLiteral("UPDATE t SET a = 1")}},
        {"joined with +, a hole keeps its source", R"(s = QStringLiteral("SELECT ") + r.text(k) + QLatin1Char(';');)",
         {QStringLiteral("SELECT ⟨r.text(k)⟩;")}},
        {"escapes decoded", R"(f("a\"b\tc");)", {QStringLiteral("a\"b\tc")}},
        {"a raw literal", "f(R\"x(SELECT \"a\" FROM t)x\");", {QStringLiteral("SELECT \"a\" FROM t")}},
        {"u\"\" and a suffix", R"(f(u"DELETE FROM t"_s);)", {QStringLiteral("DELETE FROM t")}},
        {"comments and preprocessor lines left out", "#include \"a.h\"\n// f(\"no\");\n/* \"no\" */ f(\"sí\");",
         {QStringLiteral("sí")}},
        {".arg() of several texts", R"(f(QStringLiteral("%2 and %1").arg(QStringLiteral("a"), b));)",
         {QStringLiteral("a"), QStringLiteral("⟨b⟩ and a")}},
        {".arg() one by one, lowest first", R"(f(QStringLiteral("%1-%2").arg(QStringLiteral("a")).arg(QStringLiteral("b")));)",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a-b")}},
        {".arg() with a field width", R"(f(QStringLiteral("%1-%2").arg(n, 2, 10, QLatin1Char('0')));)",
         {QStringLiteral("0"), QStringLiteral("⟨n⟩-%2")}},
        {"a file's constant", "const QString kT = QStringLiteral(\"t\");\nvoid g() { f(QStringLiteral(\"DELETE FROM \") + kT); }",
         {QStringLiteral("t"), QStringLiteral("DELETE FROM t")}},
        {"a bare constant read where it is given", "const QString kS = QStringLiteral(\"UPDATE t\");\nvoid g() { f(kS); }",
         {QStringLiteral("UPDATE t")}},
        {"a variable of another function not read",
         "void g() { const QString t = QStringLiteral(\"x\"); }\nvoid h(const QString& t) { f(QStringLiteral(\"a \") + t); }",
         {QStringLiteral("x"), QStringLiteral("a ⟨t⟩")}},
        {"a text grown with +=", "QString s = QStringLiteral(\"UPDATE \");\ns += QStringLiteral(\"t SET a = 1\");",
         {QStringLiteral("UPDATE "), QStringLiteral("t SET a = 1"), QStringLiteral("UPDATE t SET a = 1")}},
        {"a list joined", R"(f(QStringList{QStringLiteral("a"), b}.join(QStringLiteral(", "))));)",
         {QStringLiteral("a"), QStringLiteral(", "), QStringLiteral("a, ⟨b⟩")}},
        {"a text read on before another call", R"(f(QStringLiteral("UPDATE t SET a = 1").trimmed());)",
         {QStringLiteral("UPDATE t SET a = 1")}},
        {"a call's arguments read inside a condition", R"(if (ok && g(QStringLiteral("x"))) h();)", {QStringLiteral("x")}},
    };
    // Sources are decoded as UTF-8 so "sí" and the ⟨ ⟩ marks compare as QStrings. The case name is
    // streamed so a failing row can be told apart.
    for (const auto& c : casos) EXPECT_EQ(textos(QString::fromUtf8(c.fuente)), c.textos) << c.caso;
}

// With one header, a::kT takes that header's text "t". When a second header defines kT as "u", the
// reader cannot choose between them, so the use stays a hole with its source.
TEST(LectorCpp, ReadsAHeadersConstantUnlessTwoHeadersDisagree) {
    const QString uso = QStringLiteral(R"(f(QStringLiteral("DELETE FROM %1").arg(a::kT));)");
    const estructura::Fuente una{QStringLiteral("a/a.h"), QStringLiteral(R"(inline const QString kT = QStringLiteral("t");)")};
    const estructura::Fuente otra{QStringLiteral("b/b.h"), QStringLiteral(R"(inline const QString kT = QStringLiteral("u");)")};
    EXPECT_EQ(textos(uso, {una}), QStringList{QStringLiteral("DELETE FROM t")});
    EXPECT_EQ(textos(uso, {una, otra}), QStringList{QStringLiteral("DELETE FROM ⟨a::kT⟩")});
}

TEST(LectorCpp, EachPieceKeepsItsLine) {
    const QList<estructura::Texto> t = estructura::sentenciasDe({{QStringLiteral("x.cpp"), QStringLiteral("\n"
                                                                                                              "f(\"UPDATE \"\n"
                                                                                                              "  \"t\" + x);\n"
                                                                                                              "g(R\"(a\n"
                                                                                                              "b)\");")}})
                                           .value(QStringLiteral("x.cpp"));
    // ASSERT stops the test here so that at(0) and at(1) are never read past the list's end.
    ASSERT_EQ(t.size(), 2);
    QVector<int> lineas;
    EXPECT_EQ(estructura::plano(t.at(0), Huecos::Opacos, &lineas), QStringLiteral("UPDATE t⟨⟩"));
    EXPECT_EQ(lineas.first(), 2);
    EXPECT_EQ(lineas.at(7), 3);
    // Cleared so the next comparison holds only the second text's lines.
    lineas.clear();
    EXPECT_EQ(estructura::plano(t.at(1), Huecos::Opacos, &lineas), QStringLiteral("a\nb"));
    EXPECT_EQ(lineas, (QVector<int>{4, 4, 5}));
}

}  // namespace
