// Reading .xlsx packages: libzip for the package, QXmlStreamReader for its
// parts. A part is inflated as the XML reader asks for it, so that reading a
// sheet holds the cells kept, never the whole document; and the package is
// held to bounds that a hostile or broken file (a zip bomb, a cell far outside
// the sheet) cannot push past.
#include "platform/workbook/reader_impl.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <zip.h>

namespace kelba::workbook {

namespace {

// Inflated size of a sheet or of the shared texts, and of any other part
// (relationships, the workbook, styles).
constexpr zip_uint64_t kMaxBigPart = 64u * 1024u * 1024u;
constexpr zip_uint64_t kMaxSmallPart = 16u * 1024u * 1024u;
// What one sheet and the shared texts may hold in memory.
constexpr int kMaxCells = 1000000;
constexpr int kMaxSharedStrings = 1000000;
constexpr qsizetype kMaxSharedChars = 16 * 1024 * 1024;
constexpr qsizetype kMaxText = 32767;  // Excel's limit for one cell
// Bounds the number formats and the cellXfs entries, each on its own.
constexpr int kMaxStyles = 65536;

// One part of the package, inflated as it is read.
class PartDevice : public QIODevice {
public:
    // Takes ownership of f and closes it in the destructor. The device opens itself unbuffered, so
    // each read from QXmlStreamReader goes straight to readData and inflates only what is asked
    // for.
    PartDevice(zip_file_t* f, zip_uint64_t limit) : f_(f), limit_(limit) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    ~PartDevice() override {
        close();
        zip_fclose(f_);
    }
    bool isSequential() const override { return true; }
    bool tooBig() const { return tooBig_; }
    bool damaged() const { return damaged_; }

protected:
    // Once either flag is set, every later read returns -1. The XML reader sees that as a broken
    // document, and finish then reports the real cause. The limit is checked after each chunk, so
    // with a 16 MiB limit the read that brings the total to 16 MiB plus one byte is refused.
    qint64 readData(char* data, qint64 maxSize) override {
        if (tooBig_ || damaged_) return -1;
        const zip_int64_t n = zip_fread(f_, data, zip_uint64_t(maxSize));
        if (n < 0) {
            damaged_ = true;
            return -1;
        }
        read_ += zip_uint64_t(n);
        if (read_ > limit_) {
            tooBig_ = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* f_;
    zip_uint64_t limit_;
    zip_uint64_t read_ = 0;
    bool tooBig_ = false;
    bool damaged_ = false;
};

QString attr(const QXmlStreamReader& x, QLatin1StringView name) {
    return x.attributes().value(name).toString();
}

// "r:id" whatever prefix the relationships namespace was given.
QString relationshipId(const QXmlStreamReader& x) {
    // Any attribute named id that carries a namespace counts. An id with no namespace is passed
    // over.
    for (const auto& a : x.attributes())
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) return a.value().toString();
    return {};
}

// Excel writes characters that XML cannot carry as _xHHHH_.
QString unescapeOoxml(QString s) {
    // Text without "_x" is returned unchanged, skipping the regular expression.
    if (!s.contains(QLatin1String("_x"))) return s;
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the text between escapes, then the decoded character. "a_x0041_b" becomes "aAb".
        // Text that does not match the pattern is kept as written.
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out;
}

QString joinPath(const QString& base, const QString& target) {
    // A leading slash makes the target relative to the package root. Otherwise it resolves against
    // base, so ("xl/worksheets", "../sharedStrings.xml") gives "xl/sharedStrings.xml". A ".."
    // above the root is dropped.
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
    // "xl/workbook.xml" gives "xl". A name without a slash gives an empty folder.
    return slash < 0 ? QString() : part.left(slash);
}

// A row number as the file writes it: digits only, no sign, no blanks; 0
// when it is none or does not fit.
qint64 rowNumber(QStringView digits) {
    // Ten digits at most keeps n far inside qint64. The caller compares the result with the
    // sheet's row limit.
    if (digits.isEmpty() || digits.size() > 10) return 0;
    qint64 n = 0;
    for (const QChar ch : digits) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return 0;
        n = n * 10 + (ch.unicode() - '0');
    }
    return n;
}

// "B7" -> (7, 2): one to three letters, then digits; false for anything else.
bool splitRef(const QString& r, qint64& row, int& col) {
    qsizetype i = 0;
    while (i < r.size() && r[i].toUpper() >= QLatin1Char('A') && r[i].toUpper() <= QLatin1Char('Z')) ++i;
    if (i == 0 || i > 3) return false;
    col = 0;
    for (qsizetype k = 0; k < i; ++k) col = col * 26 + (r[k].toUpper().unicode() - 'A' + 1);
    row = rowNumber(QStringView(r).mid(i));
    // A reference with no digits, or with anything after them, gives row 0 and is rejected. The
    // column is not range-checked here. The caller compares it with kMaxCol.
    return row > 0;
}

class XlsxReader : public Reader {
public:
    // The package is opened over content_ without copying, so content_ must outlive zip_. Shared
    // strings and styles are loaded once here, and the workbook's active sheet is read before the
    // constructor returns.
    XlsxReader(const QString& path, const QByteArray& content) : path_(path), content_(content) {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_buffer_create(content_.constData(), zip_uint64_t(content_.size()), 0, &err);
        if (src) {
            zip_.reset(zip_open_from_source(src, ZIP_RDONLY, &err));
            // On a failed open the source still belongs to this code and is freed. On success the
            // archive owns it.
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
        loadSheet(sheets_[index]);
        current_ = index;
    }
    QVariant cell(int row, int col) const override {
        // The bounds check keeps the packed key unambiguous. Without it, an out-of-range column
        // could spill into the row bits.
        if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol) return {};
        return sheet_.cells.value(key(row, col));
    }
    // Only cells that were stored with a value count, so trailing empty cells do not move these
    // bounds.
    int lastRow() const override { return sheet_.lastRow; }
    int lastColumn() const override { return sheet_.lastCol; }

private:
    struct SheetInfo {
        QString name;
        QString part;
    };
    struct Cells {
        QHash<quint64, QVariant> cells;
        int lastRow = 0;
        int lastCol = 0;
    };

    // The row goes in the high bits and the column in the low 16, so key(3, 2) is 3*65536+2 =
    // 196610.
    static quint64 key(int row, int col) { return (quint64(row) << 16) | quint64(col); }

    [[noreturn]] void fail(const QString& why) const {
        throw Error(QStringLiteral("No se pudo leer el libro %1: %2").arg(path_, why));
    }

    // The lookup ignores case, as in openPart.
    bool hasPart(const QString& name) const { return zip_name_locate(zip_.get(), name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0; }

    // A part opened for reading as it inflates; refused when it says it is
    // larger than `limit`, and stopped when it turns out to be.
    std::unique_ptr<PartDevice> openPart(const QString& name, zip_uint64_t limit) const {
        // The size in the archive's directory allows a cheap early refusal, but it is only what
        // the file claims. The PartDevice limit catches a part that inflates past it anyway.
        const zip_int64_t index = zip_name_locate(zip_.get(), name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0) fail(QStringLiteral("falta la parte %1").arg(name));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_.get(), zip_uint64_t(index), 0, &st) != 0)
            fail(QStringLiteral("la parte %1 no se puede leer").arg(name));
        if ((st.valid & ZIP_STAT_SIZE) && st.size > limit) tooBig(name, limit);
        zip_file_t* f = zip_fopen_index(zip_.get(), zip_uint64_t(index), 0);
        if (!f) fail(QStringLiteral("la parte %1 no se puede leer").arg(name));
        return std::make_unique<PartDevice>(f, limit);
    }

    [[noreturn]] void tooBig(const QString& name, zip_uint64_t limit) const {
        fail(QStringLiteral("la parte %1 excede los %2 MB que se admiten").arg(name).arg(limit / (1024 * 1024)));
    }

    // Every part is read the same way: token by token from its device, which
    // is checked once the reader stops.
    struct Parse {
        // Declared before xml, so the reader is destroyed before the device it reads from.
        std::unique_ptr<PartDevice> device;
        QXmlStreamReader xml;
    };
    std::unique_ptr<Parse> parse(const QString& name, zip_uint64_t limit) const {
        auto p = std::make_unique<Parse>();
        p->device = openPart(name, limit);
        p->xml.setDevice(p->device.get());
        return p;
    }
    // The next token; a document type declaration (never in a workbook, and
    // the way to blow entities up) is refused.
    void next(QXmlStreamReader& x, const QString& name) const {
        if (x.readNext() == QXmlStreamReader::DTD) fail(QStringLiteral("la parte %1 declara un tipo de documento").arg(name));
    }
    // The device's state is checked before the XML error, because a refused read surfaces in the
    // reader only as a premature end. That would hide whether the part was too big or damaged.
    void finish(const Parse& p, const QString& name, zip_uint64_t limit) const {
        if (p.device->tooBig()) tooBig(name, limit);
        if (p.device->damaged()) fail(QStringLiteral("la parte %1 está dañada").arg(name));
        if (p.xml.hasError()) fail(QStringLiteral("%1: %2").arg(name, p.xml.errorString()));
    }

    // The text of an <si> or <is> element: its <t> and the <t> of its runs,
    // leaving out the phonetic guides (<rPh>). Ends on the element's end tag.
    QString richText(QXmlStreamReader& x, const QString& part) const {
        // inT counts open <t> elements, and only characters inside one are kept. The raw text is
        // bounded loosely while reading, since escapes shrink on decoding. The exact cell limit is
        // applied after unescapeOoxml.
        const QString element = x.name().toString();
        QString text;
        int inT = 0;
        while (!x.atEnd()) {
            next(x, part);
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("rPh")) x.skipCurrentElement();
                else if (x.name() == QLatin1String("t")) ++inT;
            } else if (x.isEndElement()) {
                if (x.name() == QLatin1String("t") && inT > 0) --inT;
                else if (x.name() == element) break;
            } else if (inT > 0 && x.isCharacters()) {
                text += x.text();
                if (text.size() > kMaxText * 6)  // escapes (_xHHHH_) take six characters for one
                    fail(QStringLiteral("un texto de %1 excede los %2 caracteres de una celda").arg(part).arg(kMaxText));
            }
        }
        text = unescapeOoxml(text);
        if (text.size() > kMaxText)
            fail(QStringLiteral("un texto de %1 excede los %2 caracteres de una celda").arg(part).arg(kMaxText));
        return text;
    }

    // The text of a simple element (<v>), bounded as a cell's text is.
    QString elementText(QXmlStreamReader& x, const QString& part) const {
        // Characters are joined across tokens. Child elements are skipped whole, so only the
        // element's own text is kept.
        const QString element = x.name().toString();
        QString text;
        while (!x.atEnd()) {
            next(x, part);
            if (x.isCharacters()) {
                text += x.text();
                if (text.size() > kMaxText)
                    fail(QStringLiteral("un valor de %1 excede los %2 caracteres de una celda").arg(part).arg(kMaxText));
            } else if (x.isStartElement()) {
                x.skipCurrentElement();
            } else if (x.isEndElement() && x.name() == element) {
                break;
            }
        }
        return text;
    }

    // Relationship id -> (type, target part) of a part's .rels.
    QHash<QString, QPair<QString, QString>> relationships(const QString& ofPart) const {
        const QString folder = folderOf(ofPart);
        // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". The package root, an empty name,
        // gives "_rels/.rels".
        const QString rels = joinPath(folder, QStringLiteral("_rels/") + ofPart.mid(folder.isEmpty() ? 0 : folder.size() + 1) +
                                                  QStringLiteral(".rels"));
        QHash<QString, QPair<QString, QString>> out;
        // A part with no relationships file yields an empty map, not an error.
        if (!hasPart(rels)) return out;
        auto p = parse(rels, kMaxSmallPart);
        QXmlStreamReader& x = p->xml;
        while (!x.atEnd()) {
            next(x, rels);
            if (!x.isStartElement() || x.name() != QLatin1String("Relationship")) continue;
            // External targets name nothing inside the package and are left out.
            if (attr(x, QLatin1String("TargetMode")) == QLatin1String("External")) continue;
            // Targets resolve against the folder of the part owning the .rels, not against the
            // .rels file's own folder.
            out.insert(attr(x, QLatin1String("Id")),
                       {attr(x, QLatin1String("Type")), joinPath(folder, attr(x, QLatin1String("Target")))});
        }
        finish(*p, rels, kMaxSmallPart);
        return out;
    }

    // Matches on the type's suffix, so the namespace in front does not matter. With several
    // matches, QHash order decides which one is returned.
    static QString byType(const QHash<QString, QPair<QString, QString>>& rels, QLatin1StringView type) {
        for (const auto& r : rels)
            if (r.first.endsWith(type)) return r.second;
        return {};
    }

    void loadWorkbook() {
        QString wbPart = byType(relationships(QString()), QLatin1String("/officeDocument"));
        // A package whose root relationships name no workbook falls back to the usual workbook
        // location.
        if (wbPart.isEmpty()) wbPart = QStringLiteral("xl/workbook.xml");
        const auto rels = relationships(wbPart);

        auto p = parse(wbPart, kMaxSmallPart);
        QXmlStreamReader& x = p->xml;
        int activeTab = 0;
        // tab counts every <sheet>, chart sheets included, because activeTab indexes the
        // workbook's tabs while active_ indexes sheets_. With tabs [Chart1, Data] and activeTab 1,
        // Data becomes sheets_[0] and active_ is 0. An active chart sheet leaves active_ at 0.
        int tab = 0;
        while (!x.atEnd()) {
            next(x, wbPart);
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
        finish(*p, wbPart, kMaxSmallPart);
        if (sheets_.isEmpty()) fail(QStringLiteral("no tiene hojas de cálculo"));

        // Shared strings and styles must be loaded before any sheet, because readCell resolves
        // string indices and date styles as it reads each cell.
        const QString sst = byType(rels, QLatin1String("/sharedStrings"));
        if (!sst.isEmpty() && hasPart(sst)) loadSharedStrings(sst);
        const QString styles = byType(rels, QLatin1String("/styles"));
        if (!styles.isEmpty() && hasPart(styles)) loadStyles(styles);
    }

    void loadSharedStrings(const QString& name) {
        auto p = parse(name, kMaxBigPart);
        QXmlStreamReader& x = p->xml;
        qsizetype chars = 0;
        while (!x.atEnd()) {
            next(x, name);
            if (!x.isStartElement() || x.name() != QLatin1String("si")) continue;
            if (shared_.size() >= kMaxSharedStrings)
                fail(QStringLiteral("tiene más de %1 textos compartidos").arg(kMaxSharedStrings));
            // A string's index is the position of its <si>, which is what a cell of type "s"
            // refers to.
            shared_ << richText(x, name);
            // The character total is counted after unescaping, across all strings.
            chars += shared_.last().size();
            if (chars > kMaxSharedChars)
                fail(QStringLiteral("sus textos compartidos exceden los %1 caracteres").arg(kMaxSharedChars));
        }
        finish(*p, name, kMaxBigPart);
    }

    void loadStyles(const QString& name) {
        QHash<int, QString> codes;
        auto p = parse(name, kMaxSmallPart);
        QXmlStreamReader& x = p->xml;
        bool inCellXfs = false;
        while (!x.atEnd()) {
            next(x, name);
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("numFmt")) {
                    if (codes.size() >= kMaxStyles) fail(QStringLiteral("tiene más de %1 formatos de número").arg(kMaxStyles));
                    // Custom formats are expected before cellXfs, where they are looked up.
                    // Built-in ids have no entry, and codes.value gives an empty code for them.
                    codes.insert(attr(x, QLatin1String("numFmtId")).toInt(), attr(x, QLatin1String("formatCode")));
                } else if (x.name() == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (inCellXfs && x.name() == QLatin1String("xf")) {
                    if (xfKinds_.size() >= kMaxStyles) fail(QStringLiteral("tiene más de %1 estilos de celda").arg(kMaxStyles));
                    const int id = attr(x, QLatin1String("numFmtId")).toInt();
                    xfKinds_ << dateKindOfFormat(id, codes.value(id));
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        finish(*p, name, kMaxSmallPart);
    }

    // The sheet's cells, read as they stream by. Rows and cells come in
    // order; a row or a cell reference that is not one of the sheet's, or that
    // disagrees with where it stands, stops the reading: taking it would put
    // later values in the wrong cells.
    void loadSheet(const SheetInfo& sheet) {
        // Built apart and moved into sheet_ at the end. A sheet that fails midway leaves the
        // previous sheet's cells, and selectSheet leaves current_ unchanged.
        Cells loaded;  // taken only once the whole sheet was read
        const QString& name = sheet.part;
        auto p = parse(name, kMaxBigPart);
        QXmlStreamReader& x = p->xml;
        bool inData = false;
        int row = 0;  // the row being read; 0 between rows
        int lastRowSeen = 0;
        int col = 0;
        auto bad = [&](const QString& why) { fail(QStringLiteral("la hoja \"%1\" %2").arg(sheet.name, why)); };
        while (!x.atEnd()) {
            next(x, name);
            if (x.isEndElement()) {
                if (x.name() == QLatin1String("row")) row = 0;
                else if (x.name() == QLatin1String("sheetData")) inData = false;
                continue;
            }
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("sheetData")) {
                inData = true;
            } else if (!inData) {
                continue;
            } else if (x.name() == QLatin1String("row")) {
                const QString r = attr(x, QLatin1String("r"));
                // A row without r is the one after the last row seen. After row 4, an unnumbered
                // row is row 5.
                qint64 n = lastRowSeen + 1;
                if (x.attributes().hasAttribute(QLatin1String("r"))) {
                    n = rowNumber(r);
                    if (n <= 0) bad(QStringLiteral("tiene un número de fila no válido: \"%1\"").arg(r.left(20)));
                }
                if (n > kMaxRow) bad(QStringLiteral("tiene la fila %1, fuera de las %2 filas de una hoja").arg(n).arg(kMaxRow));
                // Rows must strictly increase, which also keeps keys from repeating.
                if (n <= lastRowSeen) bad(QStringLiteral("repite la fila %1 o la pone fuera de orden").arg(n));
                row = lastRowSeen = int(n);
                col = 0;
            } else if (x.name() == QLatin1String("c")) {
                if (row == 0) bad(QStringLiteral("tiene una celda fuera de las filas"));
                const QString ref = attr(x, QLatin1String("r"));
                // A cell without r is the one after the previous cell in its row. Each new row
                // restarts col at 0, so the first unnumbered cell is column 1.
                int c = col + 1;
                if (x.attributes().hasAttribute(QLatin1String("r"))) {
                    qint64 r = 0;
                    if (!splitRef(ref, r, c))
                        bad(QStringLiteral("tiene una referencia de celda no válida: \"%1\"").arg(ref.left(20)));
                    if (c > kMaxCol)
                        bad(QStringLiteral("tiene la celda %1, fuera de las columnas de una hoja (A a %2)")
                                .arg(ref.left(20), columnLetters(kMaxCol)));
                    // A reference must name the row it sits in.
                    if (r != row) bad(QStringLiteral("pone la celda %1 en la fila %2").arg(ref.left(20)).arg(row));
                }
                // This also bounds a column reached by counting unnumbered cells.
                if (c > kMaxCol) bad(QStringLiteral("tiene más de %1 columnas en la fila %2").arg(kMaxCol).arg(row));
                if (c <= col) bad(QStringLiteral("repite la celda %1 o la pone fuera de orden").arg(cellAddress(row, c)));
                col = c;
                readCell(x, name, row, c, loaded);
            }
        }
        finish(*p, name, kMaxBigPart);
        sheet_ = std::move(loaded);
    }

    // The <c> element at (row, col); ends on its end tag.
    void readCell(QXmlStreamReader& x, const QString& part, int row, int col, Cells& into) const {
        const QString type = attr(x, QLatin1String("t"));
        // A missing or unreadable s gives style 0.
        const int style = attr(x, QLatin1String("s")).toInt();
        QString v;
        bool hasV = false;
        QVariant value;
        while (!x.atEnd()) {
            next(x, part);
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("v")) {
                    v = elementText(x, part);
                    hasV = true;
                } else if (x.name() == QLatin1String("is")) {
                    value = richText(x, part);
                } else {
                    x.skipCurrentElement();
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                break;
            }
        }
        // For inlineStr, value is set only if an <is> was met. Without one, value stays empty and
        // the cell is not stored.
        if (type == QLatin1String("inlineStr")) {
            // the value came from <is>
        } else if (!hasV) {
            // A cell without <v> holds no value and is left out of the sheet.
            return;
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = v.toInt(&ok);
            // A shared index must be a whole number within the list loaded from the shared strings
            // part.
            if (!ok || i < 0 || i >= shared_.size()) fail(QStringLiteral("texto compartido %1 inexistente en %2").arg(v.left(20), cellAddress(row, col)));
            value = shared_[i];
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            value = unescapeOoxml(v);
        } else if (type == QLatin1String("b")) {
            // Surrounding blanks are ignored, and "1" or "true" in any case is true. Anything else
            // is false.
            value = v.trimmed() == QLatin1String("1") || v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (type == QLatin1String("d")) {
            // An ISO date-time is tried first, then a plain date at midnight. A result at midnight
            // is kept as a QDate, and text that parses neither way is kept as it is.
            QDateTime dt = QDateTime::fromString(v, Qt::ISODateWithMs);
            if (!dt.isValid()) dt = QDateTime(QDate::fromString(v, Qt::ISODate), QTime(0, 0));
            if (!dt.isValid()) value = v;
            else if (dt.time() == QTime(0, 0)) value = dt.date();
            else value = dt;
        } else {
            bool ok = false;
            const double n = v.toDouble(&ok);
            if (!ok) fail(QStringLiteral("número no válido en %1").arg(cellAddress(row, col)));
            // A style index outside xfKinds_ counts as no date style.
            value = serialValue(n, xfKinds_.value(style, DateKind::None), date1904_);
        }
        if (!value.isValid()) return;
        // The limit counts stored cells only. Empty cells cost nothing toward it.
        if (into.cells.size() >= kMaxCells) fail(QStringLiteral("la hoja tiene más de %1 celdas con datos").arg(kMaxCells));
        into.cells.insert(key(row, col), value);
        into.lastRow = std::max(into.lastRow, row);
        into.lastCol = std::max(into.lastCol, col);
    }

    QString path_;
    QByteArray content_;
    // Discarding closes the archive without writing anything back to the read-only buffer.
    struct ZipClose {
        void operator()(zip_t* z) const { zip_discard(z); }
    };
    // Declared after content_, so the archive is destroyed before the buffer it reads.
    std::unique_ptr<zip_t, ZipClose> zip_;
    QVector<SheetInfo> sheets_;
    QStringList shared_;
    QVector<DateKind> xfKinds_;
    bool date1904_ = false;
    int active_ = 0;
    int current_ = 0;
    Cells sheet_;
};

}  // namespace

std::unique_ptr<Reader> openXlsx(const QString& path, const QByteArray& content) {
    // The whole package is already in memory as content. path only names the workbook in error
    // messages.
    return std::make_unique<XlsxReader>(path, content);
}

}  // namespace kelba::workbook
