// The report definitions name their status sets ("{estatus.kFuera}") from the
// home of the statuses, which hands the report engine each set by its name:
// every name a query of reportes/ writes between braces is one the home
// gives, and each name is its set's own.
#include "platform/report/definition.h"
#include "server/estatus_alumno.h"
#include "support/personal_datos.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

using namespace kelba;
namespace estatus = server::estatus;

namespace {

// Every query of a definition and of its subreports, file ones included.
void consultas(const report::Definition& d, const std::function<void(const report::Definition&)>& f) {
    f(d);
    for (const auto& s : d.subreports) consultas(*s, f);
}

QList<int> codigos(estatus::Conjunto c) {
    QList<int> out;
    for (estatus::Codigo x : c.codigos()) out << int(x);
    return out;
}

}  // namespace

TEST(ConjuntosReportes, EachNameGivesItsSetsCodes) {
    const report::CodeSets sets = server::ConjuntosParaReportes();
    const QList<QPair<const char*, estatus::Conjunto>> casos{
        {"estatus.kInscritos", estatus::kInscritos}, {"estatus.kActivos", estatus::kActivos},
        {"estatus.kBajas", estatus::kBajas},         {"estatus.kEgresados", estatus::kEgresados},
        {"estatus.kFuera", estatus::kFuera},         {"estatus.kTerminados", estatus::kTerminados},
    };
    // And the invoice marks' one set (server/marca_factura.h).
    EXPECT_EQ(sets.size(), casos.size() + 1);
    EXPECT_EQ(sets.value(QStringLiteral("factura.kRegistro")), (QList<int>{2, 102}));
    for (const auto& [nombre, conjunto] : casos) EXPECT_EQ(sets.value(QString::fromLatin1(nombre)), codigos(conjunto)) << nombre;
    // The set the definitions leave out: gone or graduated.
    EXPECT_EQ(sets.value(QStringLiteral("estatus.kFuera")), (QList<int>{3, 4, 7}));
}

TEST(ConjuntosReportes, EverySetADefinitionNamesIsOneTheHomeGives) {
    const report::CodeSets sets = server::ConjuntosParaReportes();
    static const QRegularExpression nombrado(QStringLiteral(R"(\{\s*([^{}]*?)\s*\})"));
    const QString carpeta = test::rutaFuente(QStringLiteral("reportes"));
    QStringList nombran;
    QDirIterator it(carpeta, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = QDir(carpeta).relativeFilePath(it.next());
        const report::Definition def = report::loadDefinition(carpeta, ruta.chopped(5) + QStringLiteral(".rpt"));
        consultas(def, [&](const report::Definition& d) {
            for (auto m = nombrado.globalMatch(d.source); m.hasNext();) {
                const QString nombre = m.next().captured(1);
                EXPECT_TRUE(sets.contains(nombre)) << ruta.toStdString() << " names " << nombre.toStdString();
                if (!nombran.contains(ruta)) nombran << ruta;
            }
        });
    }
    // The attendance sheets and the group lists of computing and English at least.
    for (const char* r : {"asist_c.json", "asist_i.json", "rptaltagc.json", "rptaltagi.json"})
        EXPECT_TRUE(nombran.contains(QString::fromLatin1(r))) << r;
}
