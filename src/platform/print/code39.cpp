/*
 * Turns text into Code 39 bar geometry, using a table that gives nine wide or narrow flags per
 * character. Both code39Modules and code39Bars get each character's flags from code39Pattern. Both
 * skip characters the table lacks and add one narrow gap between encoded characters, so
 * code39Modules(text) × narrow equals the width the bars span. A wide element counts as three
 * narrow units.
 */
#include "platform/print/code39.h"

#include <QHash>

namespace kelba::print {

namespace {

// Wide elements of each character, bar and space alternating from a bar.
const QHash<QChar, const char*>& table() {
    // A function-local static, built once on the first call.
    static const QHash<QChar, const char*> t = {
        {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
        {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
        {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
        {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
        {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
        {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
        {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
        {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
        {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
        {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
        {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
    };
    return t;
}

constexpr int kWide = 3;

}  // namespace

QList<bool> code39Pattern(QChar c) {
    // Upper-casing lets lower-case letters share the upper-case entries. A character missing from
    // the table yields nullptr and then an empty pattern.
    const char* p = table().value(c.toUpper(), nullptr);
    QList<bool> out;
    if (!p) return out;
    // '1' marks a wide element. Every entry holds exactly nine flags.
    for (int i = 0; i < 9; ++i) out << (p[i] == '1');
    return out;
}

int code39Modules(const QString& text) {
    int modules = 0;
    int chars = 0;
    for (QChar c : text) {
        const QList<bool> pat = code39Pattern(c);
        if (pat.isEmpty()) continue;
        for (bool wide : pat) modules += wide ? kWide : 1;
        ++chars;
    }
    // Example: two characters with three wide elements each give 2 × (3×3 + 6) modules plus one
    // gap, which is 31.
    return chars > 0 ? modules + (chars - 1) : 0;
}

QList<QRectF> code39Bars(const QString& text, double x, double y, double narrow, double height) {
    QList<QRectF> bars;
    double at = x;
    bool first = true;
    for (QChar c : text) {
        const QList<bool> pat = code39Pattern(c);
        if (pat.isEmpty()) continue;
        if (!first) at += narrow;  // the gap between characters
        first = false;
        for (int i = 0; i < pat.size(); ++i) {
            const double w = pat[i] ? kWide * narrow : narrow;
            // Even positions are bars and become rectangles. Odd positions are spaces and only
            // move the position along.
            if (i % 2 == 0) bars << QRectF(at, y, w, height);
            at += w;
        }
    }
    return bars;
}

// Example: a 15-point face gives 15 × 0.015 / 30 = 0.0075 inch.
double code39NarrowInches(double points) {
    // A 30-point face gives the symbols of Printer::code39.
    return points * kCode39Narrow / 30.0;
}

}  // namespace kelba::print
