/*
 * Turns the JSON text of a report definition into a Definition, checking each part and throwing a
 * ReportError with a Spanish message at the first fault. loadAt maps a report name to a file path,
 * reads the file and hands the bytes to parseAt, which parses the JSON and calls parseObject.
 * parseObject fills each field, using a default where one is given. It parses inline subreports
 * recursively at the same depth, and loads file subreports through loadAt one level deeper,
 * adjusting the copy it gets. The public functions start at depth 0.
 */
#include "platform/report/definition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kelba::report {

namespace {

// Being [[noreturn]] lets the parse helpers end on a call to it without a return statement after
// it.
[[noreturn]] void invalid(const QString& name, const QString& why) {
    throw ReportError(QStringLiteral("El archivo del reporte '%1' no es válido: %2").arg(name, why));
}

// An absent or empty value gives the caller's default; any other text that is not one of the three
// names is refused.
Align parseAlign(const QString& name, const QString& v, Align def) {
    if (v.isEmpty()) return def;
    if (v == QLatin1String("left")) return Align::Left;
    if (v == QLatin1String("center")) return Align::Center;
    if (v == QLatin1String("right")) return Align::Right;
    invalid(name, QStringLiteral("alineación desconocida '%1'").arg(v));
}

Format parseFormat(const QString& name, const QString& v) {
    static const QMap<QString, Format> m{{QStringLiteral("text"), Format::Text},
                                         {QStringLiteral("integer"), Format::Integer},
                                         {QStringLiteral("number"), Format::Number},
                                         {QStringLiteral("money"), Format::Money},
                                         {QStringLiteral("date"), Format::Date},
                                         {QStringLiteral("datetime"), Format::DateTime}};
    // An absent format means text; unlike alignment, the caller gives no default here.
    if (v.isEmpty()) return Format::Text;
    if (!m.contains(v)) invalid(name, QStringLiteral("formato desconocido '%1'").arg(v));
    return m.value(v);
}

ParamType parseType(const QString& name, const QString& v) {
    static const QMap<QString, ParamType> m{{QStringLiteral("text"), ParamType::Text},
                                            {QStringLiteral("int16"), ParamType::Int16},
                                            {QStringLiteral("number"), ParamType::Number},
                                            {QStringLiteral("date"), ParamType::Date},
                                            {QStringLiteral("money"), ParamType::Money}};
    // There is no default type: a parameter without "type" reads as the empty string and is
    // refused.
    if (!m.contains(v)) invalid(name, QStringLiteral("tipo de parámetro desconocido '%1'").arg(v));
    return m.value(v);
}

// Every function other than "count", including a missing one, means a sum; a total without a field
// is kept with an empty field.
QList<TotalDef> parseTotals(const QJsonArray& a) {
    QList<TotalDef> out;
    for (const auto& v : a) {
        const QJsonObject o = v.toObject();
        out.push_back({o.value(QLatin1String("field")).toString(),
                       o.value(QLatin1String("function")).toString() == QLatin1String("count")});
    }
    return out;
}

QList<TextLine> parseLines(const QString& name, const QJsonArray& a, bool titleFirst) {
    QList<TextLine> out;
    for (const auto& v : a) {
        TextLine l;
        if (v.isString()) {
            l.text = v.toString();
            // A plain string is a centred 9-point line, except when it is the very first entry of
            // a page header, which becomes a bold 12-point title; if an object comes first, no
            // string gets the title style.
            if (titleFirst && out.isEmpty()) {
                l.bold = true;
                l.size = 12;
            }
        } else {
            const QJsonObject o = v.toObject();
            l.text = o.value(QLatin1String("text")).toString();
            // Object lines default to centred, regular and 9 points, the same values a TextLine
            // starts with.
            l.align = parseAlign(name, o.value(QLatin1String("align")).toString(), Align::Center);
            l.bold = o.value(QLatin1String("bold")).toBool(false);
            l.size = o.value(QLatin1String("size")).toDouble(9);
        }
        out.push_back(l);
    }
    return out;
}

// Subreports may name another definition file of the folder ("file"), so that
// one report serves as a report of its own and inside others; a file that
// includes itself stops at this depth.
constexpr int kMaxInclusion = 4;

// Declared ahead because parseObject loads file subreports through it, while loadAt itself reaches
// parseObject through parseAt.
std::shared_ptr<Definition> loadAt(const QString& folder, const QString& reportFile, const QString& name, int depth);

std::shared_ptr<Definition> parseObject(const QJsonObject& o, const QString& name, const QString& path, int depth) {
    auto d = std::make_shared<Definition>();
    d->name = name;
    d->path = path;
    d->title = o.value(QLatin1String("title")).toString();
    d->landscape = o.value(QLatin1String("orientation")).toString() == QLatin1String("landscape");
    d->logo = o.value(QLatin1String("logo")).toBool(false);
    // A missing database means the central one; any name other than central or local is refused.
    const QString dbName = o.value(QLatin1String("database")).toString(QStringLiteral("central"));
    if (dbName == QLatin1String("central")) d->database = Database::Central;
    else if (dbName == QLatin1String("local")) d->database = Database::Local;
    else invalid(name, QStringLiteral("base de datos desconocida '%1'").arg(dbName));
    d->source = o.value(QLatin1String("source")).toString();
    // A source made only of blanks counts as missing.
    if (d->source.trimmed().isEmpty()) invalid(name, QStringLiteral("no tiene consulta (source)"));
    for (const auto& v : o.value(QLatin1String("sort")).toArray()) d->sort << v.toString();
    for (const auto& v : o.value(QLatin1String("parameters")).toArray()) {
        const QJsonObject p = v.toObject();
        ParameterDef def;
        def.name = p.value(QLatin1String("name")).toString();
        def.type = parseType(name, p.value(QLatin1String("type")).toString());
        def.from = p.value(QLatin1String("from")).toString();
        // A default that is not a string is kept as its variant text, so "default": 5 gives "5"
        // and true gives "true".
        if (p.contains(QLatin1String("default"))) {
            const QJsonValue d = p.value(QLatin1String("default"));
            def.defaultText = d.isString() ? d.toString() : d.toVariant().toString();
        }
        // The name is checked only after the type, so a nameless parameter with a bad type reports
        // the type.
        if (def.name.isEmpty()) invalid(name, QStringLiteral("un parámetro no tiene nombre"));
        d->parameters.push_back(def);
    }
    const QJsonObject f = o.value(QLatin1String("formulas")).toObject();
    // Formula values that are not strings become empty texts.
    for (auto it = f.begin(); it != f.end(); ++it) d->formulas.insert(it.key(), it.value().toString());
    d->pageHeader = parseLines(name, o.value(QLatin1String("pageHeader")).toArray(), true);
    d->pageFooter = parseLines(name, o.value(QLatin1String("pageFooter")).toArray(), false);
    for (const auto& v : o.value(QLatin1String("columns")).toArray()) {
        const QJsonObject c = v.toObject();
        ColumnDef col;
        col.field = c.value(QLatin1String("field")).toString();
        // The heading defaults to the field name and the width to 25; the numeric formats
        // (integer, number, money) default to right alignment, and all others default to left.
        col.heading = c.value(QLatin1String("heading")).toString(col.field);
        col.width = c.value(QLatin1String("width")).toDouble(25);
        col.format = parseFormat(name, c.value(QLatin1String("format")).toString());
        const bool numeric = col.format == Format::Integer || col.format == Format::Number || col.format == Format::Money;
        col.align = parseAlign(name, c.value(QLatin1String("align")).toString(), numeric ? Align::Right : Align::Left);
        col.decimals = c.value(QLatin1String("decimals")).toInt(2);
        // A zero or negative width is refused, and so is an empty field; the check below also
        // requires at least one column.
        if (col.field.isEmpty() || col.width <= 0) invalid(name, QStringLiteral("una columna no tiene campo o ancho"));
        d->columns.push_back(col);
    }
    if (d->columns.isEmpty()) invalid(name, QStringLiteral("no tiene columnas"));
    for (const auto& v : o.value(QLatin1String("groups")).toArray()) {
        const QJsonObject g = v.toObject();
        GroupDef grp;
        grp.field = g.value(QLatin1String("field")).toString();
        grp.header = g.value(QLatin1String("header")).toString();
        grp.footer = g.value(QLatin1String("footer")).toString();
        grp.totals = parseTotals(g.value(QLatin1String("totals")).toArray());
        if (grp.field.isEmpty()) invalid(name, QStringLiteral("un grupo no tiene campo"));
        d->groups.push_back(grp);
    }
    d->totals = parseTotals(o.value(QLatin1String("totals")).toArray());
    d->totalsLabel = o.value(QLatin1String("totalsLabel")).toString(QStringLiteral("Total"));
    for (const auto& v : o.value(QLatin1String("subreports")).toArray()) {
        const QJsonObject s = v.toObject();
        const QString subName = s.value(QLatin1String("name")).toString();
        if (subName.isEmpty()) invalid(name, QStringLiteral("un subreporte no tiene nombre"));
        const QString file = s.value(QLatin1String("file")).toString();
        // A subreport without "file" is defined inline: it is parsed from the same object and
        // shares the parent's path and depth, so nesting inline subreports does not count toward
        // the inclusion limit.
        if (file.isEmpty()) {
            d->subreports.push_back(parseObject(s, subName, path, depth));
            continue;
        }
        // Including needs the parent's own file path to resolve against, so a definition parsed
        // from text without a path cannot include files. Once depth 4 is reached the include is
        // refused, so a file that includes itself fails after four nested loads.
        if (path.isEmpty() || depth >= kMaxInclusion)
            invalid(name, QStringLiteral("no se puede incluir el subreporte '%1'").arg(file));
        // The file is loaded from the including file's folder, takes the subreport's own name, and
        // is copied into a new Definition, which the parameter and label changes below then
        // modify.
        auto sub = std::make_shared<Definition>(*loadAt(QFileInfo(path).absolutePath(), file, subName, depth + 1));
        // "from": {"its parameter": "the main report's"}: the values an included
        // file takes from the report that includes it.
        const QJsonObject from = s.value(QLatin1String("from")).toObject();
        for (auto it = from.begin(); it != from.end(); ++it) {
            // Parameter names match regardless of case; every matching parameter takes the
            // mapping, and a key that matches none is refused.
            bool found = false;
            for (auto& p : sub->parameters)
                if (p.name.compare(it.key(), Qt::CaseInsensitive) == 0) {
                    p.from = it.value().toString();
                    found = true;
                }
            if (!found) invalid(name, QStringLiteral("el subreporte '%1' no tiene el parámetro '%2'").arg(subName, it.key()));
        }
        // What its grand total sums up here: the day's other income of the
        // daily cut is a week's inside the weekly one.
        if (s.contains(QLatin1String("totalsLabel"))) sub->totalsLabel = s.value(QLatin1String("totalsLabel")).toString();
        d->subreports.push_back(sub);
    }
    return d;
}

}  // namespace

// The lookup ignores case and returns the first match; the pointer points into parameters.
const ParameterDef* Definition::parameter(const QString& n) const {
    for (const auto& p : parameters)
        if (p.name.compare(n, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// Both names are compared with surrounding blanks trimmed and case ignored; the first match is
// returned, or null when there is none.
std::shared_ptr<Definition> Definition::subreport(const QString& n) const {
    for (const auto& s : subreports)
        if (s->name.trimmed().compare(n.trimmed(), Qt::CaseInsensitive) == 0) return s;
    return nullptr;
}

// Empty for a definition parsed without a path.
QString Definition::folder() const { return path.isEmpty() ? QString() : QFileInfo(path).absolutePath(); }

// Every enum value has a case; the empty string after the switch is reached only for a value
// outside the enum.
QString typeName(ParamType t) {
    switch (t) {
    case ParamType::Text: return QStringLiteral("un texto");
    case ParamType::Int16: return QStringLiteral("un número entero de 16 bits");
    case ParamType::Number: return QStringLiteral("un número");
    case ParamType::Date: return QStringLiteral("una fecha");
    case ParamType::Money: return QStringLiteral("un importe");
    }
    return {};
}

namespace {

std::shared_ptr<Definition> parseAt(const QByteArray& json, const QString& name, const QString& path, int depth) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // Text that parses but is not an object is refused too, with whatever err holds in the
    // message.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        invalid(name, QStringLiteral("%1 (posición %2)").arg(err.errorString()).arg(err.offset));
    return parseObject(doc.object(), name, path, depth);
}

// The definition file of a report name; empty when the name is not valid.
QString definitionPath(const QString& folder, const QString& name) {
    // Native separators become slashes first, so a name written with them is split and checked for
    // ".." in the same way.
    QString rel = QDir::fromNativeSeparators(name);
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (name.isEmpty() || parts.contains(QStringLiteral("..")) || QDir::isAbsolutePath(rel)) return {};
    // Only a trailing ".rpt", in any case, is dropped: "rptbajasvol.rpt" and "rptbajasvol" both
    // give rptbajasvol.json, while "a.txt" gives a.txt.json.
    if (rel.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) rel.chop(4);
    return QDir(folder).filePath(rel + QStringLiteral(".json"));
}

std::shared_ptr<Definition> loadAt(const QString& folder, const QString& reportFile, const QString& name, int depth) {
    // The name is trimmed before the lookup, so trailing blanks in a window's name still find the
    // file, and the error messages show the trimmed name.
    const QString file = reportFile.trimmed();
    const QString path = definitionPath(folder, file);
    if (path.isEmpty()) throw ReportError(QStringLiteral("El nombre del reporte '%1' no es válido.").arg(file));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("No se encontró el reporte '%1' en la carpeta de reportes (%2).")
                              .arg(file, QDir::toNativeSeparators(folder)));
    // The absolute file path is stored so that nested includes resolve from this file's folder.
    return parseAt(f.readAll(), name, QFileInfo(path).absoluteFilePath(), depth);
}

}  // namespace

// Only checks that a regular file exists at the path; its content is not parsed.
bool definitionExists(const QString& folder, const QString& reportFile) {
    const QString path = definitionPath(folder, reportFile.trimmed());
    return !path.isEmpty() && QFileInfo(path).isFile();
}

Definition parseDefinition(const QByteArray& json, const QString& name, const QString& path) {
    // Returns a copy of the parsed definition; its subreports are still shared pointers.
    return *parseAt(json, name, path, 0);
}

Definition loadDefinition(const QString& folder, const QString& reportFile) {
    // The trimmed file name also becomes the definition's name.
    return *loadAt(folder, reportFile, reportFile.trimmed(), 0);
}

}  // namespace kelba::report
