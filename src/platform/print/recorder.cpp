/*
 * Implements the recording print device, the text rendering of a page drawn in cells, and the
 * scoped installer. send either fails once while notReady is set or appends the document, and last
 * and lastPage read the newest document. cellLines merges rules and texts into rows keyed by their
 * rounded row position. ScopedRecorder swaps the device factory in its constructor and restores
 * the saved factory in its destructor.
 */
#include "platform/print/recorder.h"

#include <QMap>
#include <cmath>

namespace kelba::print {

void Recorder::send(const Document& doc) {
    // The flag is cleared before throwing, so only this one send fails, and the document it
    // carried is not kept.
    if (notReady) {
        notReady = false;
        throw PrinterNotReady(QStringLiteral("impresora fuera de línea"));
    }
    documents << doc;
}

const Document& Recorder::last() const {
    if (documents.isEmpty()) throw std::logic_error("no document was sent");
    return documents.last();
}

// Goes through last(), so it throws the same logic_error when no document was sent.
const Page& Recorder::lastPage() const { return last().pages.last(); }

QStringList cellLines(const Page& page) {
    // Rows keyed in ten-thousandths so that 0.7 steps group exactly.
    QMap<qint64, QString> rows;
    auto key = [](double row) { return qint64(std::llround(row * 10000.0)); };
    auto put = [](QString& line, int col, const QString& text) {
        int skip = 0;
        // A text that starts left of column 0 loses its first -col characters: "abcd" at column -2
        // writes "cd" at column 0.
        if (col < 0) {
            skip = -col;
            col = 0;
        }
        const QString part = text.mid(skip);
        // The line is padded with blanks only when it is too short, so a later item overwrites an
        // earlier one where they overlap; texts are put after rules, so a text wins over a rule.
        if (line.size() < col + part.size()) line = line.leftJustified(col + part.size(), QLatin1Char(' '));
        line.replace(col, part.size(), part);
    };
    for (const LineItem& l : page.lines) {
        // Only unfilled horizontal lines become runs of "="; boxes, and lines whose two ends
        // differ in row by more than 1e-9, are skipped.
        if (l.filledBox || std::abs(l.fromCells.y() - l.toCells.y()) > 1e-9) continue;
        // The ends are widened to whole cells: from 2.9999999999 to 5.0000000001 gives a=3 and
        // b=5, so two "=" are drawn, and the 1e-9 keeps rounding noise from adding a cell.
        const int a = int(std::floor(std::min(l.fromCells.x(), l.toCells.x()) + 1e-9));
        const int b = int(std::ceil(std::max(l.fromCells.x(), l.toCells.x()) - 1e-9));
        put(rows[key(l.fromCells.y())], a, QString(b - a, QLatin1Char('=')));
    }
    for (const TextItem& t : page.texts)
        put(rows[key(t.cells.y())], int(std::floor(t.cells.x() + 1e-9)), t.text);
    QStringList out;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // The QMap keeps its keys in ascending order, so rows come out top to bottom; the key 7000
        // prints as "0.70|".
        QString line = QString::number(double(it.key()) / 10000.0, 'f', 2) + QLatin1Char('|') + it.value();
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        out << line;
    }
    return out;
}

ScopedRecorder::ScopedRecorder() : recorder_(std::make_shared<Recorder>()) {
    std::shared_ptr<Recorder> r = recorder_;
    // The factory captures a copy of the shared pointer, so every Printer made while this scope
    // lives gets this same Recorder.
    previous_ = setDeviceFactory([r]() -> std::shared_ptr<Device> { return r; });
}

// Puts back the factory that was installed before the constructor ran.
ScopedRecorder::~ScopedRecorder() { setDeviceFactory(std::move(previous_)); }

}  // namespace kelba::print
