// A folder's names picked by patterns without QDir's regular expressions:
// the same names, in the same order, as QDir::entryList with those patterns
// as name filters, for the journal's patterns and the cases that decide them
// (hidden files, folders, letter case, the star at either end, a name as
// short as the pattern's text).
#include "platform/file/read.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelba;

namespace {

struct Caso {
    const char* nombre;
    QStringList patrones;
    QDir::Filters filtros;
    QDir::SortFlags orden;
};

TEST(NombresEnCarpeta, GivesWhatQDirGivesForTheSamePatterns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList archivos{
        QStringLiteral("b.json"), QStringLiteral("a.json"), QStringLiteral("C.JSON"), QStringLiteral("x.json.tmp"),
        QStringLiteral(".oculto.json"), QStringLiteral(".~a.json.12.3.tmp"), QStringLiteral(".~.tmp"),
        QStringLiteral(".prueba-7.tmp"), QStringLiteral("prueba-7.tmp"), QStringLiteral("a.lock"), QStringLiteral(".a.lock"),
        QStringLiteral("a.en-curso"), QStringLiteral("json"), QStringLiteral(".json"), QStringLiteral("a.en-curso.lock")};
    for (const QString& a : archivos) {
        QFile f(dir.filePath(a));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << a.toStdString();
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("carpeta.json")));

    const QList<Caso> casos{
        {"entries, folders too, by name", {QStringLiteral("*.json")},
         QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name},
        {"entries, files only", {QStringLiteral("*.json")}, QDir::Files, QDir::Name},
        {"entries, in their case only", {QStringLiteral("*.json")}, QDir::Files | QDir::CaseSensitive, QDir::Name},
        {"temporaries and tests, hidden", {QStringLiteral(".~*.tmp"), QStringLiteral(".prueba-*.tmp")},
         QDir::Files | QDir::Hidden, QDir::Name},
        {"hidden files left out", {QStringLiteral("*.tmp")}, QDir::Files, QDir::Name},
        {"locks, hidden", {QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden, QDir::Name},
        {"work in progress", {QStringLiteral("*.en-curso")}, QDir::Files, QDir::Name},
        {"a star at the end", {QStringLiteral("a.*")}, QDir::Files | QDir::Hidden, QDir::Name},
        {"a whole name, no star", {QStringLiteral("a.lock")}, QDir::Files, QDir::Name},
        {"a lone star", {QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDir::Name},
        {"no sort asked", {QStringLiteral("*.json")}, QDir::Files, QDir::NoSort},
    };
    for (const Caso& c : casos) {
        QStringList esperados = QDir(dir.path()).entryList(c.patrones, c.filtros, c.orden);
        QStringList dados = file::namesIn(dir.path(), c.patrones, c.filtros, c.orden);
        if (c.orden == QDir::NoSort) {
            // The disk's own order, whatever it is: the same names.
            esperados.sort();
            dados.sort();
        }
        EXPECT_EQ(dados, esperados) << c.nombre;
        EXPECT_FALSE(esperados.isEmpty()) << c.nombre << ": the case picks nothing and so shows nothing";
    }
}

TEST(NombresEnCarpeta, AFolderThatIsNotThereGivesNoNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(file::namesIn(dir.filePath(QStringLiteral("no-esta")), {QStringLiteral("*.json")}, QDir::Files).isEmpty());
}

}  // namespace
