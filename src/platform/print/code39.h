#pragma once
// Code 39 bar codes drawn as bars by our own code (no bar-code font needed).
#include <QList>
#include <QRectF>
#include <QString>

namespace kelba::print {

// Nine elements per character, bar and space alternating from a bar;
// true marks a wide element. Empty for a character Code 39 cannot encode.
QList<bool> code39Pattern(QChar c);

// The bars of `text` (upper-cased; characters Code 39 lacks are left out) from
// (x, y), `height` high, with narrow elements `narrow` wide, wide ones three
// times that and one narrow gap between characters. Same units in and out.
QList<QRectF> code39Bars(const QString& text, double x, double y, double narrow, double height);
// Width of the symbol in narrow elements.
int code39Modules(const QString& text);

// Narrow element, in inches, of the symbols that stand in for a bar-code
// face of `points` size.
double code39NarrowInches(double points);
// Narrow element of the symbols drawn with Printer::code39, in inches.
inline constexpr double kCode39Narrow = 0.015;

}  // namespace kelba::print
