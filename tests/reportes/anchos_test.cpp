// Each definition of the reportes folder gives its columns the room their
// contents need: together they fit the page's body (a subreport, the page of
// the report it prints in), no word of a heading is wider than its column,
// and a date, an amount, a count or a credential fits its column on one line.
// Longer texts wrap within their column (the renderer's part); these are the
// ones that must never wrap.
#include "platform/report/definition.h"
#include "platform/report/render.h"
#include "support/personal_datos.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kelba;

namespace {

// The widest text a column of this kind holds on one line, and whether its
// total (drawn bold) does too.
QString muestra(const report::ColumnDef& c) {
    switch (c.format) {
    case report::Format::Date: return QStringLiteral("31/12/2025");
    case report::Format::DateTime: return QStringLiteral("31/12/2025 23:59:59");
    case report::Format::Money: return QStringLiteral("999,999.99");
    case report::Format::Integer: return QStringLiteral("99999");
    case report::Format::Number:
        return QStringLiteral("9,999") + (c.decimals > 0 ? QStringLiteral(".") + QString(c.decimals, QLatin1Char('9')) : QString());
    case report::Format::Text: break;
    }
    if (c.field.contains(QLatin1String("cred"), Qt::CaseInsensitive)) return QStringLiteral("260101A02");
    return {};
}

bool conTotal(const report::Definition& d, const report::ColumnDef& c) {
    auto suma = [&](const QList<report::TotalDef>& ts) {
        for (const auto& t : ts)
            if (t.field.compare(c.field, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    if (suma(d.totals)) return true;
    for (const auto& g : d.groups)
        if (suma(g.totals)) return true;
    return false;
}

QStringList faltas(const report::Definition& d, double cuerpo, const QString& donde) {
    QStringList out;
    double suma = 0;
    for (const auto& c : d.columns) suma += c.width;
    if (suma > cuerpo + 1e-9)
        out << QStringLiteral("%1: columns of %2 mm on a body of %3 mm").arg(donde).arg(suma).arg(cuerpo);
    for (const auto& c : d.columns) {
        const double cabe = c.width - 2 * report::kCellPadding;
        for (const QString& palabra : c.heading.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (report::bodyTextWidth(palabra, true) > cabe)
                out << QStringLiteral("%1: heading word \"%2\" of %3 needs %4 mm, has %5")
                           .arg(donde, palabra, c.field)
                           .arg(report::bodyTextWidth(palabra, true) + 2 * report::kCellPadding, 0, 'f', 1)
                           .arg(c.width);
        const QString m = muestra(c);
        if (m.isEmpty()) continue;
        const double necesita = report::bodyTextWidth(m, conTotal(d, c));
        if (necesita > cabe)
            out << QStringLiteral("%1: %2 \"%3\" needs %4 mm, has %5")
                       .arg(donde, c.field, m)
                       .arg(necesita + 2 * report::kCellPadding, 0, 'f', 1)
                       .arg(c.width);
    }
    return out;
}

}  // namespace

TEST(Anchos, EveryDefinitionGivesItsColumnsTheRoomTheyNeed) {
    const QString carpeta = test::rutaFuente(QStringLiteral("reportes"));
    QStringList archivos = QDir(carpeta).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& sub : QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& f : QDir(carpeta + QLatin1Char('/') + sub).entryList({QStringLiteral("*.json")}, QDir::Files))
            archivos << sub + QLatin1Char('/') + f;
    ASSERT_GT(archivos.size(), 60);
    QStringList todas;
    for (const QString& archivo : archivos) {
        const report::Definition d = report::loadDefinition(carpeta, archivo.chopped(5) + QStringLiteral(".rpt"));
        const double cuerpo = report::bodyWidth(d.landscape);
        todas << faltas(d, cuerpo, archivo);
        for (const auto& s : d.subreports) todas << faltas(*s, cuerpo, archivo + QStringLiteral(" > ") + s->name);
    }
    EXPECT_EQ(todas, QStringList{}) << todas.join(QLatin1Char('\n')).toStdString();
}

// The measure itself: a column too narrow for its date, a heading word
// wider than its column, columns wider than the page, each found; a
// definition that gives each its room passes.
TEST(Anchos, TheMeasureFindsEachShortfall) {
    const struct {
        const char* nombre;
        const char* columnas;
        int faltas;
    } casos[] = {
        {"room for all", R"([{"field": "f", "heading": "Fecha", "width": 20, "format": "date"},
                             {"field": "bdcred", "heading": "Credencial", "width": 20},
                             {"field": "n", "heading": "Nombre del alumno", "width": 40}])", 0},
        {"a date cut", R"([{"field": "f", "heading": "Fecha", "width": 12, "format": "date"}])", 1},
        {"a credential cut", R"([{"field": "bdcred", "heading": "Cred.", "width": 12}])", 1},
        {"a heading word cut", R"([{"field": "c", "heading": "Calificación", "width": 12}])", 1},
        {"wider than the page", R"([{"field": "a", "heading": "A", "width": 120}, {"field": "b", "heading": "B", "width": 80}])", 1},
    };
    for (const auto& c : casos) {
        const report::Definition d = report::parseDefinition(
            QStringLiteral(R"({"title": "X", "source": "SELECT 1", "columns": %1})").arg(QString::fromUtf8(c.columnas)).toUtf8(),
            QStringLiteral("x.rpt"));
        EXPECT_EQ(faltas(d, report::bodyWidth(false), QStringLiteral("x")).size(), c.faltas) << c.nombre;
    }
}
