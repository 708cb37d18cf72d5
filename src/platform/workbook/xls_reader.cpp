// Reading .xls (BIFF) workbooks through libfreexl.
#include "platform/workbook/reader_impl.h"

#include <QFile>
#include <freexl.h>

namespace kelba::workbook {

namespace {

constexpr int kProtected = 1;

class XlsReader : public Reader {
public:
    explicit XlsReader(const QString& path) : path_(path) {
        const QByteArray file = QFile::encodeName(path);
        const void* h = nullptr;
        const int rc = freexl_open(file.constData(), &h);
        // The handle is stored before the result is checked, so that fail can close whatever
        // freexl_open left in h.
        handle_ = h;
        if (rc != FREEXL_OK) fail(rc);
        unsigned int password = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
            fail(kProtected);
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0) fail(rc);
        for (unsigned short i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, i, &name) != FREEXL_OK) fail(rc);
            // A null name from the library becomes an empty sheet name.
            names_ << QString::fromUtf8(name ? name : "");
        }
        // Selecting the first sheet fills rows_ and cols_ before any cell is read.
        selectSheet(0);
    }
    ~XlsReader() override {
        if (handle_) freexl_close(handle_);
    }

    using Reader::cell;
    using Reader::selectSheet;
    QStringList sheetNames() const override { return names_; }
    int currentSheet() const override { return current_; }
    void selectSheet(int index) override {
        // The error shows the index one-based, so index 2 is reported as sheet 3.
        if (index < 0 || index >= names_.size())
            throw Error(QStringLiteral("El libro %1 no tiene la hoja %2").arg(path_).arg(index + 1));
        if (freexl_select_active_worksheet(handle_, (unsigned short)index) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows_, &cols_) != FREEXL_OK)
            throw Error(QStringLiteral("No se pudo leer la hoja %1 del libro %2").arg(names_[index], path_));
        // current_ changes only after both library calls succeed, so a failed selection leaves
        // currentSheet on the previous sheet.
        current_ = index;
    }

    // Row and column are one-based here and zero-based in the library, so (1,1) reads library cell
    // (0,0). Anything outside the cached dimensions, or a cell the library cannot read, yields an
    // empty QVariant.
    QVariant cell(int row, int col) const override {
        if (row < 1 || col < 1 || unsigned(row) > rows_ || unsigned(col) > cols_) return {};
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle_, unsigned(row - 1), (unsigned short)(col - 1), &v) != FREEXL_OK) return {};
        const auto text = [&] { return QString::fromUtf8(v.value.text_value ? v.value.text_value : ""); };
        switch (v.type) {
        // Integers come back as double, so callers meet one numeric type however the file stored
        // the number.
        case FREEXL_CELL_INT: return double(v.value.int_value);
        case FREEXL_CELL_DOUBLE: return v.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: return text();
        // The library hands dates and times over as text, which is parsed back with the layout it
        // writes.
        case FREEXL_CELL_DATE: return QDate::fromString(text(), QStringLiteral("yyyy-MM-dd"));
        case FREEXL_CELL_DATETIME: return QDateTime::fromString(text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case FREEXL_CELL_TIME: return QTime::fromString(text(), QStringLiteral("HH:mm:ss"));
        default: return {};
        }
    }

    // Scans from the bottom row up and returns the first row with any valued cell. With cells only
    // at (3,2) in a five-row sheet, rows 5 and 4 are checked in full and 3 is returned. An empty
    // sheet gives 0.
    int lastRow() const override {
        for (int r = int(rows_); r >= 1; --r)
            for (int c = 1; c <= int(cols_); ++c)
                if (cell(r, c).isValid()) return r;
        return 0;
    }
    // The same scan by columns, from the rightmost inward.
    int lastColumn() const override {
        for (int c = int(cols_); c >= 1; --c)
            for (int r = 1; r <= int(rows_); ++r)
                if (cell(r, c).isValid()) return c;
        return 0;
    }

private:
    // Closes the handle itself because a throw from the constructor skips the destructor, and
    // clears handle_ so it is never closed twice.
    [[noreturn]] void fail(int rc) {
        if (handle_) freexl_close(handle_);
        handle_ = nullptr;
        const QString why = rc == FREEXL_FILE_NOT_FOUND ? QStringLiteral("no se encontró el archivo")
                            : rc == kProtected     ? QStringLiteral("está protegido con contraseña")
                            : (rc == FREEXL_BIFF_INVALID_BOF || rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
                                ? QStringLiteral("no es un libro de Excel")
                                : QStringLiteral("el archivo está dañado (código %1)").arg(rc);
        throw Error(QStringLiteral("No se pudo leer el libro %1: %2").arg(path_, why));
    }

    QString path_;
    const void* handle_ = nullptr;
    QStringList names_;
    int current_ = 0;
    unsigned int rows_ = 0;
    unsigned short cols_ = 0;
};

}  // namespace

std::unique_ptr<Reader> openXls(const QString& path) { return std::make_unique<XlsReader>(path); }

}  // namespace kelba::workbook
