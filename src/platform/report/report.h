#pragma once
// A report being prepared: its definition, the connection it was logged on
// to, parameter values set by name, the record-selection formula, formula
// fields, and its subreports, each with its own parameters and selection.
// run() reads the rows (one query per report and subreport); nothing is read
// before that, and every refusal is a ReportError.
#include "platform/db/db.h"
#include "platform/report/definition.h"

#include <QDateTime>
#include <QMap>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace kelba::report {

using db::isIntegerValue;

// What a report read: its rows and the values its layout prints.
struct Result {
    std::shared_ptr<const Definition> def;
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    QMap<QString, QVariant> parameters;  // by the definition's spelling
    QMap<QString, QVariant> formulas;    // formula field -> value shown
    QList<Result> subreports;
    QDateTime printed;                   // the server's clock when it was read
    QString logo;                        // drawn where the folder has no logo.bmp (setLogoSinPropio)

    int column(const QString& name) const;  // -1 when absent; without regard to case
};

// A whole-number value (any of the integer types the drivers hand back).

class Report {
public:
    explicit Report(std::shared_ptr<const Definition> def, Report* parent = nullptr);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Opens reportFile's definition in folder (see loadDefinition), with the
    // sets of codes its queries and its subreports' may name. A query that
    // names a set it was not given is refused when it runs.
    static std::unique_ptr<Report> open(const QString& folder, const QString& reportFile, CodeSets sets = {});
    void setCodeSets(CodeSets sets) { sets_ = std::move(sets); }
    // This report's sets: those of the report it belongs to, for a subreport.
    const CodeSets& codeSets() const { return parent_ ? parent_->codeSets() : sets_; }

    const Definition& definition() const { return *def_; }
    QString name() const { return def_->name; }

    // Logs the report on to a connection of the kind its definition reads;
    // with `subreportsToo`, every subreport as well. A subreport not logged on
    // reads through its report's connection.
    void logon(db::Connection& c, Database kind, bool subreportsToo);
    db::Connection* connection() const;

    // Typed value by name: text (QString), 16-bit integer, number (integer or
    // double), date (QDate). Unknown name or wrong type: ReportError.
    void setParameter(const QString& name, const QVariant& value);
    // The same from text, converted to the parameter's type (the exporter).
    void setParameterText(const QString& name, const QString& text);
    QVariant parameter(const QString& name) const;

    // Checked at once; an invalid formula is refused here.
    void setSelection(const QString& formula);
    QString selection() const { return selection_; }

    void setFormula(const QString& name, const QString& text);
    QString formula(const QString& name) const;

    Report& subreport(const QString& name);  // unknown name: ReportError
    int subreportCount() const { return int(subs_.size()); }
    Report& subreportAt(int i) { return *subs_[size_t(i)]; }

    // The statement and values run() sends (tests look at them).
    QString sql(db::Backend backend, QVariantList* values) const;

    // Reads the rows. Each query runs under the connection's time limit for
    // long reads and stops on the server when it passes it or when the
    // cancellation set here (asked while the query runs) answers true.
    // With `commit`, the open transaction the reads belong to (the launch
    // that wrote the selector row) commits in the reads' own flight, or
    // after the last subreport read apart from it.
    Result run(db::Transaction* commit = nullptr);
    void setCancellation(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
    // The picture a report with a logo draws when its folder has no logo.bmp.
    void setLogoSinPropio(const QString& archivo) { logo_ = archivo; }

private:
    QVariant valueFor(const ParameterDef& p) const;

    std::shared_ptr<const Definition> def_;
    Report* parent_;
    db::Connection* conn_ = nullptr;
    QMap<QString, QVariant> values_;  // lower-case name -> value
    QString selection_;
    QMap<QString, QString> formulas_;
    std::vector<std::unique_ptr<Report>> subs_;
    std::function<bool()> cancelled_;
    QString logo_;
    CodeSets sets_;
};

}  // namespace kelba::report
