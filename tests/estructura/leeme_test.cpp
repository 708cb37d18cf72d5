// The folders' READMEs, read against the tree: each names every header of its
// folder, every file it names in backticks exists, and every C++-looking name
// it puts in backticks is still a word of the sources, so that a README does
// not go on naming a function that was renamed or removed. A README stays one
// screen and links docs/ARCHITECTURE.md ("How to add a subsystem", step 9).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace {
namespace leeme {

QString raizArbol() { return qEnvironmentVariable("KELBA_SOURCE_DIR") + QLatin1Char('/'); }

QString leerArchivo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The most a README may hold: one screen.
constexpr int kLineasMaximas = 60;
constexpr int kLargoMaximo = 200;

// Backticked names no source file can hold, and why.
struct Ausente {
    const char* nombre;
    const char* porque;
};
const QList<Ausente> kAusentes = {
};

// What a README is checked against: its folder's headers (paths from src/),
// whether a path exists, and whether a name is a word of the sources.
struct Arbol {
    std::function<bool(const QString& ruta)> existe;
    std::function<bool(const QString& palabra)> esPalabra;
};

// Every word (letters, digits, _) of every file under src/ but the READMEs
// (code, statements, CMake lines and the system's own names in strings), and
// of the test build files, which name the test programs a README points to.
const QSet<QString>& palabrasDelArbol() {
    static const QSet<QString> todas = [] {
        static const QRegularExpression palabra(QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
        QSet<QString> out;
        const auto agregar = [&](const QString& ruta) {
            auto m = palabra.globalMatch(leerArchivo(ruta));
            while (m.hasNext()) out.insert(m.next().captured());
        };
        QDirIterator it(raizArbol() + QStringLiteral("src"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            if (!ruta.endsWith(QLatin1String(".md"))) agregar(ruta);
        }
        QDirIterator pruebas(raizArbol() + QStringLiteral("tests"), {QStringLiteral("CMakeLists.txt"), QStringLiteral("*.cmake")},
                             QDir::Files, QDirIterator::Subdirectories);
        while (pruebas.hasNext()) agregar(pruebas.next());
        return out;
    }();
    return todas;
}

Arbol arbolReal() {
    return {[](const QString& ruta) { return QFileInfo::exists(raizArbol() + ruta); },
            [](const QString& palabra) { return palabrasDelArbol().contains(palabra); }};
}

// A path: no blanks, and a folder in it or a source's extension.
bool pareceRuta(const QString& t) {
    static const QRegularExpression ruta(QStringLiteral(R"(^[\w.\-/]+$)"), QRegularExpression::UseUnicodePropertiesOption);
    return ruta.match(t).hasMatch() && (t.contains(QLatin1Char('/')) || t.endsWith(QLatin1String(".h")) ||
                                        t.endsWith(QLatin1String(".cpp")));
}

// The words a C++-looking name rests on, or none when the text is no such
// name (a message, a command line, a SQL fragment, a pattern with "…").
// `Foo`, `ns::Foo`, `Foo<T>`, `Foo()`, `Foo(a, b)`, `tabla.columna`.
QStringList palabrasDelNombre(QString t) {
    static const QRegularExpression llamada(QStringLiteral(R"(^([\w:~<>, ]+?)\s*\(.*\)$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    if (const auto m = llamada.match(t); m.hasMatch()) t = m.captured(1);
    static const QRegularExpression plantilla(QStringLiteral("<[^<>]*>"));
    for (QString antes; antes != t;) {
        antes = t;
        t.replace(plantilla, QString());
    }
    static const QRegularExpression nombre(QStringLiteral(R"(^~?[^\W\d]\w*((::|\.)~?[^\W\d]\w*)*$)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    if (!nombre.match(t).hasMatch()) return {};
    QStringList out;
    for (QString parte : t.split(QRegularExpression(QStringLiteral("::|\\.")), Qt::SkipEmptyParts)) {
        if (parte.startsWith(QLatin1Char('~'))) parte.remove(0, 1);
        out << parte;
    }
    return out;
}

// What is wrong with the README of `carpeta` (a folder of src/), given its
// text and its headers (paths from src/).
QStringList faltasDelLeeme(const QString& carpeta, const QString& texto, const QStringList& cabeceras,
                           const Arbol& arbol) {
    QStringList out;
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    const qsizetype cuantas = lineas.size() - (texto.endsWith(QLatin1Char('\n')) ? 1 : 0);
    if (cuantas > kLineasMaximas)
        out << QStringLiteral("%1 lines; one screen is at most %2").arg(cuantas).arg(kLineasMaximas);
    for (qsizetype n = 0; n < lineas.size(); ++n)
        if (lineas[n].size() > kLargoMaximo)
            out << QStringLiteral("line %1 has %2 characters; at most %3").arg(n + 1).arg(lineas[n].size()).arg(kLargoMaximo);
    if (!texto.contains(QLatin1String("docs/ARCHITECTURE.md"))) out << QStringLiteral("no link to docs/ARCHITECTURE.md");

    QSet<QString> citados;
    static const QRegularExpression entreComillas(QStringLiteral("`([^`\n]+)`"));
    auto m = entreComillas.globalMatch(texto);
    while (m.hasNext()) citados.insert(m.next().captured(1).trimmed());

    for (const QString& h : cabeceras)
        if (!citados.contains(h)) out << QStringLiteral("header `%1` has no line").arg(h);

    for (const QString& c : citados) {
        if (pareceRuta(c)) {
            // Beside the README, from src/, from the root, or among the folder's tests.
            const QStringList donde{QStringLiteral("src/%1/%2").arg(carpeta, c), QStringLiteral("src/") + c, c,
                                    QStringLiteral("tests/%1/%2").arg(carpeta, c)};
            if (std::none_of(donde.cbegin(), donde.cend(), arbol.existe))
                out << QStringLiteral("`%1` names no file").arg(c);
            continue;
        }
        for (const QString& p : palabrasDelNombre(c)) {
            const bool ausente = std::any_of(kAusentes.cbegin(), kAusentes.cend(),
                                             [&](const Ausente& a) { return p == QLatin1String(a.nombre); });
            if (!ausente && !arbol.esPalabra(p)) out << QStringLiteral("`%1`: `%2` is no word of src/").arg(c, p);
        }
    }
    out.sort();
    return out;
}

// The headers of a folder, paths from src/: platform's are in its layers' folders.
QStringList cabecerasDe(const QString& carpeta) {
    QStringList out;
    const QDir dir(raizArbol() + QStringLiteral("src/") + carpeta);
    const QStringList subcarpetas = carpeta == QLatin1String("platform")
                                        ? dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                                        : QStringList{QString()};
    for (const QString& s : subcarpetas) {
        const QString prefijo = s.isEmpty() ? carpeta + QLatin1Char('/') : carpeta + QLatin1Char('/') + s + QLatin1Char('/');
        for (const QString& h : QDir(dir.filePath(s)).entryList({QStringLiteral("*.h")}, QDir::Files, QDir::Name))
            out << prefijo + h;
    }
    return out;
}

}  // namespace leeme
}  // namespace

// Every folder of src/ has its README, and each README holds to the tree.
TEST(Leeme, EveryFoldersReadmeNamesItsHeadersAndOnlyWhatExists) {
    const QStringList carpetas =
        QDir(leeme::raizArbol() + QStringLiteral("src")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_GT(carpetas.size(), 10) << "KELBA_SOURCE_DIR: " << leeme::raizArbol().toStdString();
    const leeme::Arbol arbol = leeme::arbolReal();
    for (const QString& carpeta : carpetas) {
        const QString ruta = QStringLiteral("src/%1/README.md").arg(carpeta);
        ASSERT_TRUE(arbol.existe(ruta)) << ruta.toStdString() << " is missing";
        const QStringList faltas = leeme::faltasDelLeeme(carpeta, leeme::leerArchivo(leeme::raizArbol() + ruta),
                                                         leeme::cabecerasDe(carpeta), arbol);
        EXPECT_TRUE(faltas.isEmpty()) << ruta.toStdString() << ":\n  " << faltas.join(QStringLiteral("\n  ")).toStdString();
    }
}

// The architecture stays something a newcomer reads in one sitting: the map
// and the rules; a subsystem's detail goes to its folder's README, the
// bench's to docs/PERFORMANCE.md.
TEST(Leeme, TheArchitectureIsReadInOneSitting) {
    constexpr qint64 kBytesMaximos = 60 * 1024;
    const QFileInfo arquitectura(leeme::raizArbol() + QStringLiteral("docs/ARCHITECTURE.md"));
    ASSERT_TRUE(arquitectura.exists());
    EXPECT_LE(arquitectura.size(), kBytesMaximos)
        << "docs/ARCHITECTURE.md has " << arquitectura.size() << " bytes: move a subsystem's detail to its folder's README";
}

// A name the tree holds no more, a file gone, a header left out: each is found.
TEST(Leeme, APlantedStaleNameIsFound) {
    const leeme::Arbol arbol{
        [](const QString& ruta) { return ruta == QLatin1String("src/caja/cobro.h") || ruta == QLatin1String("docs/ARCHITECTURE.md"); },
        [](const QString& p) {
            return QStringList{QStringLiteral("Cobrar"), QStringLiteral("caja"), QStringLiteral("Recibo"),
                               QStringLiteral("cobros"), QStringLiteral("bdcome"), QStringLiteral("T")}
                .contains(p);
        }};
    const QString base = QStringLiteral("# caja\nSee [`docs/ARCHITECTURE.md`](../../docs/ARCHITECTURE.md).\n"
                                        "- `caja/cobro.h`: `caja::Cobrar()`, `Recibo<T>`, `cobros.bdcome`; run `kelba-admin init --demo`.\n");
    const QStringList cabeceras{QStringLiteral("caja/cobro.h")};
    EXPECT_EQ(leeme::faltasDelLeeme(QStringLiteral("caja"), base, cabeceras, arbol), QStringList());

    struct Caso {
        const char* nombre;
        QString texto;
        QStringList cabeceras;
        QString falta;
    };
    const QString larga(leeme::kLargoMaximo + 1, QLatin1Char('x'));
    const Caso casos[] = {
        {"a function renamed", base + QStringLiteral("- `CobrarSemana()`\n"), cabeceras,
         QStringLiteral("`CobrarSemana()`: `CobrarSemana` is no word of src/")},
        {"a namespace gone", base + QStringLiteral("- `cajero::Cobrar`\n"), cabeceras,
         QStringLiteral("`cajero::Cobrar`: `cajero` is no word of src/")},
        {"a column gone", base + QStringLiteral("- `cobros.bdimpo`\n"), cabeceras,
         QStringLiteral("`cobros.bdimpo`: `bdimpo` is no word of src/")},
        {"a call with its arguments", base + QStringLiteral("- `Cobrar2(c, importe)`\n"), cabeceras,
         QStringLiteral("`Cobrar2(c, importe)`: `Cobrar2` is no word of src/")},
        {"a header gone", base + QStringLiteral("- `caja/recibo.h`\n"), cabeceras,
         QStringLiteral("`caja/recibo.h` names no file")},
        {"a file beside it gone", base + QStringLiteral("- `cobro.cpp`\n"), cabeceras,
         QStringLiteral("`cobro.cpp` names no file")},
        {"a header without its line", base, {QStringLiteral("caja/cobro.h"), QStringLiteral("caja/corte.h")},
         QStringLiteral("header `caja/corte.h` has no line")},
        {"a line past one screen's width", base + larga + QLatin1Char('\n'), cabeceras,
         QStringLiteral("line 4 has %1 characters; at most %2").arg(larga.size()).arg(leeme::kLargoMaximo)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(leeme::faltasDelLeeme(QStringLiteral("caja"), c.texto, c.cabeceras, arbol), QStringList{c.falta})
            << c.nombre;
    EXPECT_EQ(leeme::faltasDelLeeme(QStringLiteral("caja"), base + QString(leeme::kLineasMaximas, QLatin1Char('\n')),
                                    cabeceras, arbol),
              QStringList{QStringLiteral("%1 lines; one screen is at most %2").arg(leeme::kLineasMaximas + 3).arg(leeme::kLineasMaximas)});
}
