/*
 * Turns a report definition plus the values a caller sets into SQL, runs it and returns a Result
 * with columns, rows, parameters and formulas for the report and each subreport. Reports form a
 * tree like their definition's subreports; a subreport uses the nearest connection up the tree
 * and, through `from`, can take a parent's parameter value. sql() rewrites named parameters and
 * code sets into positional form, then wraps the query for the selection formula and the group and
 * sort order. run() needs a logon() somewhere up the tree; it sends its own read, the leaf
 * subreports' reads on the same connection and the clock read together, and may carry a pending
 * commit.
 */
#include "platform/report/report.h"

#include "core/money.h"
#include "platform/db/db.h"
#include "platform/report/formula.h"

#include <QRegularExpression>

namespace kelba::report {

namespace {

// ":name" placeholders become "?" with their values in order, and a named
// set of codes "{name}" its codes; quoted text, quoted names, comments and
// "::" casts are left alone.
QString positional(const Definition& d, const QString& source, const std::function<QVariant(const ParameterDef&)>& value,
                   const CodeSets& sets, QVariantList& out) {
    QString sql;
    const int n = source.size();
    int i = 0;
    while (i < n) {
        const QChar c = source[i];
        // Quoted text and names are copied whole; a doubled quote inside stays part of them, and
        // an unclosed quote runs to the end.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (source[j] == c) {
                    if (j + 1 < n && source[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            sql += source.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && source[i + 1] == QLatin1Char('-')) {
            // A "--" comment is dropped up to its newline, which is kept.
            const int j = source.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
        } else if (c == QLatin1Char(':') && i + 1 < n && source[i + 1] == QLatin1Char(':')) {
            sql += QStringLiteral("::");
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && (source[i + 1].isLetter() || source[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (source[j].isLetterOrNumber() || source[j] == QLatin1Char('_'))) ++j;
            const QString name = source.mid(i + 1, j - i - 1);
            const ParameterDef* p = d.parameter(name);
            if (!p)
                throw ReportError(QStringLiteral("El archivo del reporte '%1' no es válido: la consulta usa el parámetro '%2' que no declara.")
                                      .arg(d.name, name));
            sql += QLatin1Char('?');
            // Values are appended in the order their placeholders appear, so the same name used
            // twice gives two values.
            out << value(*p);
            i = j;
        } else if (c == QLatin1Char('{')) {
            // The set's codes are written in as a comma list; a name that is missing, unknown or
            // empty throws.
            const int j = source.indexOf(QLatin1Char('}'), i);
            const QString name = j < 0 ? QString() : source.mid(i + 1, j - i - 1).trimmed();
            const auto set = sets.constFind(name);
            if (name.isEmpty() || set == sets.cend() || set->isEmpty())
                throw ReportError(
                    QStringLiteral("El archivo del reporte '%1' no es válido: la consulta nombra el conjunto de códigos '%2', "
                                   "que el programa no conoce.")
                        .arg(d.name, j < 0 ? source.mid(i, 40) : name));
            QStringList codes;
            for (int code : *set) codes << QString::number(code);
            sql += codes.join(QStringLiteral(", "));
            i = j + 1;
        } else if (c == QLatin1Char('?')) {
            // A bare '?' would upset the match between placeholders and values, so it is refused.
            throw ReportError(QStringLiteral("El archivo del reporte '%1' no es válido: la consulta lleva '?'; los parámetros se nombran con ':'.")
                                  .arg(d.name));
        } else {
            sql += c;
            ++i;
        }
    }
    return sql.trimmed();
}

// Only a plain name with an optional ASC or DESC is accepted, then qualified by the wrapping
// query's alias: "name desc" becomes "q.name DESC".
QString orderColumn(const Definition& d, const QString& entry) {
    static const QRegularExpression re(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)(\\s+(?:asc|desc))?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(entry.trimmed());
    if (!m.hasMatch())
        throw ReportError(QStringLiteral("El archivo del reporte '%1' no es válido: orden '%2'.").arg(d.name, entry));
    return QStringLiteral("q.") + m.captured(1) + m.captured(2).toUpper();
}

}  // namespace

// Case-insensitive index of a result column, or -1.
int Result::column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Report::Report(std::shared_ptr<const Definition> def, Report* parent) : def_(std::move(def)), parent_(parent) {
    // Each subreport gets its own Report whose parent is this one.
    for (const auto& s : def_->subreports) subs_.push_back(std::make_unique<Report>(s, this));
}

Report::~Report() = default;

std::unique_ptr<Report> Report::open(const QString& folder, const QString& reportFile, CodeSets sets) {
    auto r = std::make_unique<Report>(std::make_shared<Definition>(loadDefinition(folder, reportFile)));
    r->setCodeSets(std::move(sets));
    return r;
}

void Report::logon(db::Connection& c, Database kind, bool subreportsToo) {
    // A report refuses a connection to the other kind of database; subreports are checked too when
    // asked.
    if (def_->database != kind)
        throw ReportError(kind == Database::Local
                              ? QStringLiteral("El reporte '%1' lee la base de datos central, no la local.").arg(name())
                              : QStringLiteral("El reporte '%1' lee la base de datos local, no la central.").arg(name()));
    conn_ = &c;
    if (subreportsToo)
        for (auto& s : subs_) s->logon(c, kind, true);
}

db::Connection* Report::connection() const {
    // The own connection first, else the nearest one up the tree.
    if (conn_) return conn_;
    return parent_ ? parent_->connection() : nullptr;
}

void Report::setParameter(const QString& n, const QVariant& value) {
    const ParameterDef* p = def_->parameter(n);
    if (!p) throw ReportError(QStringLiteral("El reporte '%1' no tiene el parámetro '%2'.").arg(name(), n));
    bool ok = false;
    QVariant v = value;
    // Only the parameter's type is accepted: Text wants a QString, Int16 an integer from -32768 to
    // 32767 (40000 fails), Number any integer or double.
    switch (p->type) {
    case ParamType::Text:
        ok = value.metaType().id() == QMetaType::QString;
        break;
    case ParamType::Int16:
        if (isIntegerValue(value)) {
            const qint64 x = value.toLongLong();
            ok = x >= -32768 && x <= 32767;
            v = int(x);
        }
        break;
    case ParamType::Number:
        ok = isIntegerValue(value) || value.metaType().id() == QMetaType::Double;
        if (ok && isIntegerValue(value)) v = value.toLongLong();
        break;
    case ParamType::Date:
        ok = value.metaType().id() == QMetaType::QDate && value.toDate().isValid();
        break;
    case ParamType::Money:
        // Exact: an amount never travels as a binary float.
        ok = value.metaType() == QMetaType::fromType<Money>() || isIntegerValue(value);
        // An integer amount counts as whole pesos: 150 becomes 150 pesos.
        if (ok && isIntegerValue(value)) v = QVariant::fromValue(Money::pesos(value.toLongLong()));
        break;
    }
    if (!ok)
        throw ReportError(QStringLiteral("El parámetro '%1' del reporte '%2' espera %3.").arg(p->name, name(), typeName(p->type)));
    // Keys are lowercased, so lookups ignore case.
    values_.insert(p->name.toLower(), v);
}

namespace {
// A parameter's value from its text, in the parameter's type.
QVariant valueFromText(const ParameterDef& p, const QString& text, bool& ok) {
    const QString t = text.trimmed();
    ok = true;
    QVariant v;
    switch (p.type) {
    // Text keeps its blanks; other types read the trimmed text.
    case ParamType::Text: v = text; break;
    case ParamType::Int16: v = int(t.toShort(&ok)); break;
    case ParamType::Number:
        // An integer reading is tried before a double, so "12" stays exact.
        v = t.toLongLong(&ok);
        if (!ok) v = t.toDouble(&ok);
        break;
    case ParamType::Date: {
        QDate d;
        // Year-first forms come before day-first; the first valid reading wins.
        for (const char* f : {"yyyy-MM-dd", "yyyy/MM/dd", "dd/MM/yyyy"}) {
            d = QDate::fromString(t, QString::fromLatin1(f));
            if (d.isValid()) break;
        }
        ok = d.isValid();
        v = d;
        break;
    }
    case ParamType::Money: {
        const auto m = Money::parse(t);
        ok = m.has_value();
        if (ok) v = QVariant::fromValue(*m);
        break;
    }
    }
    return v;
}
}  // namespace

void Report::setParameterText(const QString& n, const QString& text) {
    const ParameterDef* p = def_->parameter(n);
    if (!p) throw ReportError(QStringLiteral("El reporte '%1' no tiene el parámetro '%2'.").arg(name(), n));
    bool ok = true;
    const QVariant v = valueFromText(*p, text, ok);
    if (!ok)
        throw ReportError(QStringLiteral("El parámetro '%1' del reporte '%2' espera %3.").arg(p->name, name(), typeName(p->type)));
    // The parsed value goes through setParameter, so both paths store the same types.
    setParameter(p->name, v);
}

QVariant Report::parameter(const QString& n) const { return values_.value(n.toLower()); }

void Report::setSelection(const QString& formula) {
    parseSelection(formula, db::Backend::SQLite);  // refuses a formula it cannot read, before anything runs
    selection_ = formula;
}

// The override is stored under the definition's spelling of the name, so names differing only in
// case share one entry.
void Report::setFormula(const QString& n, const QString& text) {
    for (auto it = def_->formulas.cbegin(); it != def_->formulas.cend(); ++it) {
        if (it.key().compare(n, Qt::CaseInsensitive) == 0) {
            formulas_.insert(it.key(), text);
            return;
        }
    }
    throw ReportError(QStringLiteral("El reporte '%1' no tiene el campo de fórmula '%2'.").arg(name(), n));
}

// The caller's text when set, else the definition's; empty for a name the definition lacks.
QString Report::formula(const QString& n) const {
    for (auto it = def_->formulas.cbegin(); it != def_->formulas.cend(); ++it)
        if (it.key().compare(n, Qt::CaseInsensitive) == 0) return formulas_.value(it.key(), it.value());
    return {};
}

// Matched trimmed and without case; ReportError when no subreport has the name.
Report& Report::subreport(const QString& n) {
    for (auto& s : subs_)
        if (s->name().trimmed().compare(n.trimmed(), Qt::CaseInsensitive) == 0) return *s;
    throw ReportError(QStringLiteral("El reporte '%1' no tiene el subreporte '%2'.").arg(name(), n.trimmed()));
}

QVariant Report::valueFor(const ParameterDef& p) const {
    // Order: a value set on this report, then the parent's value for `from`, then the default
    // text, else ReportError.
    const QString k = p.name.toLower();
    if (values_.contains(k)) return values_.value(k);
    if (!p.from.isEmpty() && parent_) {
        const ParameterDef* up = parent_->definition().parameter(p.from);
        if (up) return parent_->valueFor(*up);
    }
    if (p.defaultText) {
        // An empty default of a number or a date: the report shows nothing there.
        if (p.type != ParamType::Text && p.defaultText->trimmed().isEmpty()) return QVariant();
        bool ok = true;
        const QVariant v = valueFromText(p, *p.defaultText, ok);
        if (ok) return v;
        throw ReportError(QStringLiteral("El valor por omisión del parámetro '%1' del reporte '%2' no es %3.")
                              .arg(p.name, name(), typeName(p.type)));
    }
    throw ReportError(QStringLiteral("Falta el valor del parámetro '%1' del reporte '%2'.").arg(p.name, name()));
}

QString Report::sql(db::Backend backend, QVariantList* values) const {
    QVariantList vals;
    QString base = def_->source.trimmed();
    while (base.endsWith(QLatin1Char(';'))) base.chop(1);
    base = positional(
        *def_, base,
        [this](const ParameterDef& p) {
            const QVariant v = valueFor(p);
            // An amount goes to the server as its exact decimal text.
            return p.type == ParamType::Money ? QVariant(v.value<Money>().decimal()) : v;
        },
        codeSets(), vals);
    const Condition cond = parseSelection(selection_, backend);
    QStringList order;
    // Group fields come before the sort, so each group's rows arrive together for the layout's
    // change test.
    for (const auto& g : def_->groups) order << orderColumn(*def_, g.field);
    for (const auto& s : def_->sort) order << orderColumn(*def_, s);
    QString out = base;
    if (!cond.empty() || !order.isEmpty()) {
        // The selection reads the result's columns: {table.column} is "column" of q.
        out = QStringLiteral("SELECT * FROM (%1) q").arg(base);
        if (!cond.empty()) {
            out += QStringLiteral(" WHERE ") + cond.sql;
            // Condition values follow the placeholder values, as its WHERE follows the inner
            // query.
            vals << cond.values;
        }
        if (!order.isEmpty()) out += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    if (values) *values = vals;
    return out;
}

Result Report::run(db::Transaction* commit) {
    db::Connection* c = connection();
    if (!c || !c->isOpen())
        throw ReportError(QStringLiteral("El reporte '%1' no está conectado a la base de datos.").arg(name()));
    // This report's read, the time it is printed at and the reads of the
    // subreports on the same connection go to the server in one flight: a
    // report costs one round trip however many subreports it has.
    std::vector<Report*> juntos{this};
    // Only subreports on the same connection without subreports of their own join this batch; the
    // others run themselves afterwards.
    for (auto& s : subs_)
        if (s->connection() == c && s->subs_.empty()) juntos.push_back(s.get());
    std::vector<Result> resultados(juntos.size());
    QList<db::Statement> lecturas;
    for (size_t i = 0; i < juntos.size(); ++i) {
        Report* rep = juntos[i];
        Result& r = resultados[i];
        r.def = rep->def_;
        QVariantList vals;
        const QString statement = rep->sql(c->backend(), &vals);
        // Each report's parameters and formulas are resolved here, so a missing value throws
        // before anything is sent.
        for (const auto& p : rep->def_->parameters) r.parameters.insert(p.name, rep->valueFor(p));
        for (auto it = rep->def_->formulas.cbegin(); it != rep->def_->formulas.cend(); ++it)
            r.formulas.insert(it.key(), formulaValue(rep->formulas_.value(it.key(), it.value())));
        lecturas << db::Statement{statement, vals};
    }
    // Only the top report reads the clock; its result comes last in the batch.
    if (!parent_) lecturas << c->clockStatement();
    // Every subreport in this flight: the commit can travel with it.
    const bool conCommit = commit && juntos.size() == subs_.size() + 1;
    try {
        const Report* top = this;
        while (top->parent_ && !top->cancelled_) top = top->parent_;
        const QList<db::StatementResult> filas = conCommit ? commit->commitWithLongReads(lecturas, top->cancelled_)
                                                           : c->queryLongBatch(lecturas, top->cancelled_);
        for (size_t i = 0; i < juntos.size(); ++i) {
            resultados[i].columns = filas[int(i)].rows.columns();
            resultados[i].rows = filas[int(i)].rows.rows();
        }
        // Subreports get the top report's print time below.
        resultados[0].printed = parent_ ? QDateTime() : db::Connection::clockFrom(filas.last().rows);
    } catch (const db::DbError& e) {
        throw ReportError(QStringLiteral("No se pudieron leer los datos del reporte '%1': %2").arg(name(), e.text()));
    }
    Result r = std::move(resultados[0]);
    r.logo = logo_;
    size_t siguiente = 1;
    for (auto& s : subs_) {
        // Batched results are taken in subreport order; a subreport outside the batch runs its own
        // reads.
        Result sub = siguiente < juntos.size() && juntos[siguiente] == s.get() ? std::move(resultados[siguiente++]) : s->run();
        sub.printed = r.printed;
        r.subreports.push_back(sub);
    }
    // A commit that could not travel with the reads runs after all of them.
    if (commit && !conCommit) commit->commit();
    return r;
}

}  // namespace kelba::report
