#pragma once
// A report definition: our own declarative file in the reportes folder (JSON),
// found by the base name of the file a window names ("rptbajasvol.rpt" ->
// "rptbajasvol.json"). It holds the title and layout, the data source with its
// named typed parameters, formula fields with their default text, and the
// subreports. The format is described in reportes/README.md.
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace kelba::report {

// Every refusal of the engine (missing file, unknown parameter, wrong type,
// invalid selection, failed query): a Spanish message for the launching window.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

enum class ParamType { Text, Int16, Number, Date, Money };
enum class Align { Left, Center, Right };
enum class Format { Text, Integer, Number, Money, Date, DateTime };
enum class Database { Central, Local };

struct ParameterDef {
    QString name;
    ParamType type = ParamType::Text;
    // Subreports only: the main report's parameter whose value this one takes
    // when the window gives it none.
    QString from;
    // The value (as text, the way --param takes it) a report uses when the
    // window gives none; without one a missing value is refused.
    std::optional<QString> defaultText;
};

struct ColumnDef {
    QString field;
    QString heading;
    double width = 25;  // millimetres
    Align align = Align::Left;
    Format format = Format::Text;
    int decimals = 2;   // Format::Number
};

struct TotalDef {
    QString field;
    bool count = false;  // false: sum
};

struct GroupDef {
    QString field;
    QString header;  // template; empty: the field's value
    QString footer;  // label of the group's totals line
    QList<TotalDef> totals;
};

// One line of a page header or footer.
struct TextLine {
    QString text;  // template: {Title} {?param} {@formula} {PageNumber} {TotalPageCount} {PrintDate}
    Align align = Align::Center;
    bool bold = false;
    double size = 9;  // points
};

struct Definition {
    QString name;       // the name the window used, e.g. "rptbajasvol.rpt"
    QString path;       // the definition file read
    QString title;
    bool landscape = false;
    bool logo = false;  // the campus logo (logo.bmp of the reportes folder) at the top left
    Database database = Database::Central;
    QString source;     // SQL with :name parameters
    QStringList sort;   // result columns the rows are ordered by (after the groups)
    QList<ParameterDef> parameters;
    QMap<QString, QString> formulas;  // formula field -> default formula text
    QList<TextLine> pageHeader;
    QList<TextLine> pageFooter;
    QList<ColumnDef> columns;
    QList<GroupDef> groups;
    QList<TotalDef> totals;
    QString totalsLabel;
    QList<std::shared_ptr<Definition>> subreports;

    const ParameterDef* parameter(const QString& name) const;
    std::shared_ptr<Definition> subreport(const QString& name) const;
    QString folder() const;  // folder of the definition file (the logo sits there)
};

// "rptbajasvol.rpt" (trailing blanks allowed, subfolders allowed, never "..")
// -> folder/rptbajasvol.json. Throws ReportError when the file is missing or
// not a valid definition.
Definition loadDefinition(const QString& folder, const QString& reportFile);
// Whether the folder holds the definition of that report file (a name that
// is not valid is never there).
bool definitionExists(const QString& folder, const QString& reportFile);
// Parses the text of a definition (tests and the loader).
Definition parseDefinition(const QByteArray& json, const QString& name, const QString& path = {});

QString typeName(ParamType t);  // "un texto", "una fecha" ... for messages

// The named sets of codes a definition's query may name, written between
// braces where a list of codes goes: "a.bdscom NOT IN ({estatus.kFuera})".
// The engine writes the set's codes there ("3, 4, 7"), integers only; the
// program's homes of those codes give the sets (the student statuses:
// server/estatus_alumno.h), and the engine knows none of its own.
using CodeSets = QMap<QString, QList<int>>;

}  // namespace kelba::report
