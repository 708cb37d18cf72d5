// Reading .xlsx packages: libzip for the package, QXmlStreamReader for its parts.
#include "platform/workbook/reader_impl.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <zip.h>

namespace kelba::workbook {

namespace {

constexpr zip_uint64_t kMaxPart = 256u * 1024u * 1024u;

QString attr(const QXmlStreamReader& x, QLatin1StringView name) {
    return x.attributes().value(name).toString();
}

// "r:id" whatever prefix the relationships namespace was given.
QString relationshipId(const QXmlStreamReader& x) {
    for (const auto& a : x.attributes())
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) return a.value().toString();
    return {};
}

// Excel writes characters that XML cannot carry as _xHHHH_.
QString unescapeOoxml(QString s) {
    if (!s.contains(QLatin1String("_x"))) return s;
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out;
}

// The text of an <si> or <is> element: its <t> and the <t> of its runs,
// leaving out the phonetic guides (<rPh>). Ends on the element's end tag.
QString richText(QXmlStreamReader& x) {
    const QString element = x.name().toString();
    QString text;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh")) x.skipCurrentElement();
            else if (x.name() == QLatin1String("t")) text += x.readElementText();
        } else if (x.isEndElement() && x.name() == element) {
            break;
        }
    }
    return unescapeOoxml(text);
}

QString joinPath(const QString& base, const QString& target) {
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    QStringList parts = base.isEmpty() ? QStringList() : base.split(QLatin1Char('/'));
    for (const QString& p : target.split(QLatin1Char('/'))) {
        if (p == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
        } else if (!p.isEmpty() && p != QLatin1String(".")) {
            parts << p;
        }
    }
    return parts.join(QLatin1Char('/'));
}

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// "B7" -> (7, 2); a reference without digits or letters gives 0 for that part.
void splitRef(const QString& r, int& row, int& col) {
    qsizetype i = 0;
    while (i < r.size() && r[i].isLetter()) ++i;
    col = columnNumber(r.left(i));
    row = r.mid(i).toInt();
}

class XlsxReader : public Reader {
public:
    XlsxReader(const QString& path, const QByteArray& content) : path_(path), content_(content) {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_buffer_create(content_.constData(), zip_uint64_t(content_.size()), 0, &err);
        if (src) {
            zip_.reset(zip_open_from_source(src, ZIP_RDONLY, &err));
            if (!zip_) zip_source_free(src);
        }
        zip_error_fini(&err);
        if (!zip_) fail(QStringLiteral("el paquete está dañado"));
        loadWorkbook();
        selectSheet(active_);
    }

    using Reader::cell;
    using Reader::selectSheet;
    QStringList sheetNames() const override {
        QStringList names;
        for (const auto& s : sheets_) names << s.name;
        return names;
    }
    int currentSheet() const override { return current_; }
    void selectSheet(int index) override {
        if (index < 0 || index >= sheets_.size())
            throw Error(QStringLiteral("El libro %1 no tiene la hoja %2").arg(path_).arg(index + 1));
        loadSheet(sheets_[index].part);
        current_ = index;
    }
    QVariant cell(int row, int col) const override { return cells_.value((quint64(row) << 16) | quint64(col)); }
    int lastRow() const override { return lastRow_; }
    int lastColumn() const override { return lastCol_; }

private:
    struct SheetInfo {
        QString name;
        QString part;
    };

    [[noreturn]] void fail(const QString& why) const {
        throw Error(QStringLiteral("No se pudo leer el libro %1: %2").arg(path_, why));
    }

    bool hasPart(const QString& name) const { return zip_name_locate(zip_.get(), name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0; }

    QByteArray part(const QString& name) const {
        const zip_int64_t index = zip_name_locate(zip_.get(), name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0) fail(QStringLiteral("falta la parte %1").arg(name));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_.get(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPart)
            fail(QStringLiteral("la parte %1 no se puede leer").arg(name));
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(zip_.get(), zip_uint64_t(index), 0);
        if (!f) fail(QStringLiteral("la parte %1 no se puede leer").arg(name));
        const zip_int64_t n = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (n < 0 || zip_uint64_t(n) != st.size) fail(QStringLiteral("la parte %1 está dañada").arg(name));
        return data;
    }

    void checkXml(const QXmlStreamReader& x, const QString& name) const {
        if (x.hasError()) fail(QStringLiteral("%1: %2").arg(name, x.errorString()));
    }

    // Relationship id -> (type, target part) of a part's .rels.
    QHash<QString, QPair<QString, QString>> relationships(const QString& ofPart) const {
        const QString folder = folderOf(ofPart);
        const QString rels = joinPath(folder, QStringLiteral("_rels/") + ofPart.mid(folder.isEmpty() ? 0 : folder.size() + 1) +
                                                  QStringLiteral(".rels"));
        QHash<QString, QPair<QString, QString>> out;
        if (!hasPart(rels)) return out;
        QXmlStreamReader x(part(rels));
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != QLatin1String("Relationship")) continue;
            if (attr(x, QLatin1String("TargetMode")) == QLatin1String("External")) continue;
            out.insert(attr(x, QLatin1String("Id")),
                       {attr(x, QLatin1String("Type")), joinPath(folder, attr(x, QLatin1String("Target")))});
        }
        checkXml(x, rels);
        return out;
    }

    static QString byType(const QHash<QString, QPair<QString, QString>>& rels, QLatin1StringView type) {
        for (const auto& r : rels)
            if (r.first.endsWith(type)) return r.second;
        return {};
    }

    void loadWorkbook() {
        QString wbPart = byType(relationships(QString()), QLatin1String("/officeDocument"));
        if (wbPart.isEmpty()) wbPart = QStringLiteral("xl/workbook.xml");
        const auto rels = relationships(wbPart);

        QXmlStreamReader x(part(wbPart));
        int activeTab = 0;
        int tab = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const QString v = attr(x, QLatin1String("date1904"));
                date1904_ = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (x.name() == QLatin1String("workbookView")) {
                activeTab = attr(x, QLatin1String("activeTab")).toInt();
            } else if (x.name() == QLatin1String("sheet")) {
                const auto rel = rels.value(relationshipId(x));
                // Chart sheets and dialog sheets hold no cells to read.
                if (rel.first.endsWith(QLatin1String("/worksheet")) && !rel.second.isEmpty()) {
                    if (tab == activeTab) active_ = int(sheets_.size());
                    sheets_.push_back({attr(x, QLatin1String("name")), rel.second});
                }
                ++tab;
            }
        }
        checkXml(x, wbPart);
        if (sheets_.isEmpty()) fail(QStringLiteral("no tiene hojas de cálculo"));

        const QString sst = byType(rels, QLatin1String("/sharedStrings"));
        if (!sst.isEmpty() && hasPart(sst)) loadSharedStrings(sst);
        const QString styles = byType(rels, QLatin1String("/styles"));
        if (!styles.isEmpty() && hasPart(styles)) loadStyles(styles);
    }

    void loadSharedStrings(const QString& name) {
        QXmlStreamReader x(part(name));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) shared_ << richText(x);
        }
        checkXml(x, name);
    }

    void loadStyles(const QString& name) {
        QHash<int, QString> codes;
        QXmlStreamReader x(part(name));
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("numFmt")) {
                    codes.insert(attr(x, QLatin1String("numFmtId")).toInt(), attr(x, QLatin1String("formatCode")));
                } else if (x.name() == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (inCellXfs && x.name() == QLatin1String("xf")) {
                    const int id = attr(x, QLatin1String("numFmtId")).toInt();
                    xfKinds_ << dateKindOfFormat(id, codes.value(id));
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        checkXml(x, name);
    }

    void loadSheet(const QString& name) {
        cells_.clear();
        lastRow_ = lastCol_ = 0;
        QXmlStreamReader x(part(name));
        int row = 0;
        int col = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("row")) {
                const QString r = attr(x, QLatin1String("r"));
                row = r.isEmpty() ? row + 1 : r.toInt();
                col = 0;
            } else if (x.name() == QLatin1String("c")) {
                int r = 0;
                int c = 0;
                splitRef(attr(x, QLatin1String("r")), r, c);
                if (r <= 0) r = row;
                if (c <= 0) c = col + 1;
                col = c;
                readCell(x, r, c);
            }
        }
        checkXml(x, name);
    }

    // The <c> element at (row, col); ends on its end tag.
    void readCell(QXmlStreamReader& x, int row, int col) {
        const QString type = attr(x, QLatin1String("t"));
        const int style = attr(x, QLatin1String("s")).toInt();
        QString v;
        bool hasV = false;
        QVariant value;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("v")) {
                    v = x.readElementText();
                    hasV = true;
                } else if (x.name() == QLatin1String("is")) {
                    value = richText(x);
                } else {
                    x.skipCurrentElement();
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                break;
            }
        }
        if (type == QLatin1String("inlineStr")) {
            // the value came from <is>
        } else if (!hasV) {
            return;
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = v.toInt(&ok);
            if (!ok || i < 0 || i >= shared_.size()) fail(QStringLiteral("texto compartido %1 inexistente en %2").arg(v, cellAddress(row, col)));
            value = shared_[i];
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            value = unescapeOoxml(v);
        } else if (type == QLatin1String("b")) {
            value = v.trimmed() == QLatin1String("1") || v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (type == QLatin1String("d")) {
            QDateTime dt = QDateTime::fromString(v, Qt::ISODateWithMs);
            if (!dt.isValid()) dt = QDateTime(QDate::fromString(v, Qt::ISODate), QTime(0, 0));
            if (!dt.isValid()) value = v;
            else if (dt.time() == QTime(0, 0)) value = dt.date();
            else value = dt;
        } else {
            bool ok = false;
            const double n = v.toDouble(&ok);
            if (!ok) fail(QStringLiteral("número no válido en %1").arg(cellAddress(row, col)));
            value = serialValue(n, xfKinds_.value(style, DateKind::None), date1904_);
        }
        if (!value.isValid()) return;
        cells_.insert((quint64(row) << 16) | quint64(col), value);
        lastRow_ = std::max(lastRow_, row);
        lastCol_ = std::max(lastCol_, col);
    }

    QString path_;
    QByteArray content_;
    struct ZipClose {
        void operator()(zip_t* z) const { zip_discard(z); }
    };
    std::unique_ptr<zip_t, ZipClose> zip_;
    QVector<SheetInfo> sheets_;
    QStringList shared_;
    QVector<DateKind> xfKinds_;
    bool date1904_ = false;
    int active_ = 0;
    int current_ = 0;
    QHash<quint64, QVariant> cells_;
    int lastRow_ = 0;
    int lastCol_ = 0;
};

}  // namespace

std::unique_ptr<Reader> openXlsx(const QString& path, const QByteArray& content) {
    return std::make_unique<XlsxReader>(path, content);
}

}  // namespace kelba::workbook
