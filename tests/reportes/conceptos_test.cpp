// The concepts a report's own query writes into a column (the labels of a
// CASE ... END AS column, as the cuts name the movement codes) print whole:
// the column is wide enough for the longest of them, never cut on the page.
#include "platform/report/definition.h"
#include "platform/report/render.h"
#include "support/personal_datos.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kelba;

namespace {

// The literal texts a CASE of the query writes into `campo`, if any.
QStringList etiquetasDe(const QString& fuente, const QString& campo) {
    const QRegularExpression caso(
        QStringLiteral(R"(CASE\b((?:(?!\bCASE\b).)*?)\bEND\s+AS\s+"?%1"?\b)").arg(QRegularExpression::escape(campo)),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression literal(QStringLiteral(R"(\b(?:THEN|ELSE)\s+'([^']*)')"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    auto c = caso.globalMatch(fuente);
    while (c.hasNext()) {
        auto l = literal.globalMatch(c.next().captured(1));
        while (l.hasNext()) {
            const QString t = l.next().captured(1);
            if (!t.isEmpty()) out << t;
        }
    }
    return out;
}

// Every drawn text of the report's pages laid out with one row per label of
// column `i` (the other cells empty or zero).
QStringList dibujado(const std::shared_ptr<report::Definition>& def, int i, const QStringList& etiquetas) {
    report::Result r;
    r.def = def;
    for (const auto& c : def->columns) r.columns << c.field;
    for (const auto& g : def->groups)
        if (!r.columns.contains(g.field, Qt::CaseInsensitive)) r.columns << g.field;
    for (const QString& e : etiquetas) {
        QVector<QVariant> fila;
        for (int k = 0; k < r.columns.size(); ++k) {
            const bool numero = k < def->columns.size() && def->columns[k].format != report::Format::Text;
            fila << (k == i ? QVariant(e) : numero ? QVariant(0) : QVariant(QStringLiteral("X")));
        }
        r.rows << fila;
    }
    QStringList textos;
    for (const auto& p : report::layOut(r).pages) textos << p.texts();
    return textos;
}

TEST(Conceptos, EveryConceptAReportsQueryWritesPrintsWhole) {
    const QString carpeta = test::rutaFuente(QStringLiteral("reportes"));
    int columnas = 0;
    for (const QString& archivo : QDir(carpeta).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString rpt = archivo.chopped(5) + QStringLiteral(".rpt");
        auto def = std::make_shared<report::Definition>(report::loadDefinition(carpeta, rpt));
        for (int i = 0; i < def->columns.size(); ++i) {
            const QStringList etiquetas = etiquetasDe(def->source, def->columns[i].field);
            if (etiquetas.isEmpty()) continue;
            ++columnas;
            const QStringList textos = dibujado(def, i, etiquetas);
            for (const QString& e : etiquetas) {
                EXPECT_TRUE(textos.contains(e)) << archivo.toStdString() << ": " << e.toStdString();
                for (const QString& t : textos)
                    EXPECT_FALSE(t.size() < e.size() && !etiquetas.contains(t) && e.startsWith(t) && t.size() > e.size() / 2)
                        << archivo.toStdString() << ": \"" << e.toStdString() << "\" drawn cut as \"" << t.toStdString()
                        << "\"";
            }
        }
    }
    // The daily and weekly cuts' concept columns are among them.
    EXPECT_GE(columnas, 3);
}

}  // namespace
