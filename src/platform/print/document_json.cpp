// A drawn document kept as data, so that a workstation can hold a receipt
// whose save is in doubt until the program knows whether it was recorded,
// across a restart of the program, and send exactly those pages then.
#include "platform/print/print.h"

#include <QFile>
#include <QJsonArray>

namespace kelba::print {

namespace {

// A point is kept as the array [x, y]; the reader takes elements 0 and 1, and a missing or
// non-numeric element reads as 0.
QJsonArray punto(QPointF p) { return {p.x(), p.y()}; }
QPointF punto(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble()};
}
// A rectangle is kept as [x, y, width, height]; a missing array reads back as a zero-sized
// rectangle at the origin.
QJsonArray rect(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRectF rect(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble()};
}

// Every coordinate form the item keeps is written: the units of its mode, inches and cells. The
// reader restores all of them without recomputing any, and the mode goes as the enum's integer.
QJsonObject texto(const TextItem& t) {
    return {{QStringLiteral("texto"), t.text},       {QStringLiteral("modo"), int(t.mode)},
            {QStringLiteral("en"), punto(t.at)},      {QStringLiteral("pulgadas"), punto(t.inches)},
            {QStringLiteral("celdas"), punto(t.cells)}, {QStringLiteral("fuente"), t.fontName},
            {QStringLiteral("familia"), t.family},    {QStringLiteral("puntos"), t.size},
            {QStringLiteral("negrita"), t.bold},      {QStringLiteral("ancho"), t.width}};
}
// Absent keys read as empty strings, 0 and false. A missing "modo" casts 0 to ScaleMode::User, the
// first enumerator, not to the Characters default of TextItem.
TextItem texto(const QJsonObject& o) {
    TextItem t;
    t.text = o.value(QStringLiteral("texto")).toString();
    t.mode = ScaleMode(o.value(QStringLiteral("modo")).toInt());
    t.at = punto(o.value(QStringLiteral("en")));
    t.inches = punto(o.value(QStringLiteral("pulgadas")));
    t.cells = punto(o.value(QStringLiteral("celdas")));
    t.fontName = o.value(QStringLiteral("fuente")).toString();
    t.family = o.value(QStringLiteral("familia")).toString();
    t.size = o.value(QStringLiteral("puntos")).toDouble();
    t.bold = o.value(QStringLiteral("negrita")).toBool();
    t.width = o.value(QStringLiteral("ancho")).toDouble();
    return t;
}

// Both endpoints are kept in all three coordinate forms; "relleno" records whether the pair is the
// corners of a solid rectangle.
QJsonObject linea(const LineItem& l) {
    return {{QStringLiteral("modo"), int(l.mode)},
            {QStringLiteral("de"), punto(l.from)},
            {QStringLiteral("a"), punto(l.to)},
            {QStringLiteral("dePulgadas"), punto(l.fromInches)},
            {QStringLiteral("aPulgadas"), punto(l.toInches)},
            {QStringLiteral("deCeldas"), punto(l.fromCells)},
            {QStringLiteral("aCeldas"), punto(l.toCells)},
            {QStringLiteral("relleno"), l.filledBox}};
}
LineItem linea(const QJsonObject& o) {
    LineItem l;
    l.mode = ScaleMode(o.value(QStringLiteral("modo")).toInt());
    l.from = punto(o.value(QStringLiteral("de")));
    l.to = punto(o.value(QStringLiteral("a")));
    l.fromInches = punto(o.value(QStringLiteral("dePulgadas")));
    l.toInches = punto(o.value(QStringLiteral("aPulgadas")));
    l.fromCells = punto(o.value(QStringLiteral("deCeldas")));
    l.toCells = punto(o.value(QStringLiteral("aCeldas")));
    l.filledBox = o.value(QStringLiteral("relleno")).toBool();
    return l;
}

// Each bar is written as its own rectangle, in list order, so the reader rebuilds the same bars in
// the same order.
QJsonObject barras(const BarcodeItem& b) {
    QJsonArray cada;
    for (const QRectF& r : b.bars) cada.append(rect(r));
    return {{QStringLiteral("texto"), b.text},           {QStringLiteral("pulgadas"), rect(b.inches)},
            {QStringLiteral("barras"), cada},            {QStringLiteral("legible"), b.humanReadable},
            {QStringLiteral("puntosLegible"), b.humanReadableSize}};
}
BarcodeItem barras(const QJsonObject& o) {
    BarcodeItem b;
    b.text = o.value(QStringLiteral("texto")).toString();
    b.inches = rect(o.value(QStringLiteral("pulgadas")));
    // A missing "barras" key gives an empty array, so the restored symbol has no bars.
    for (const QJsonValue& v : o.value(QStringLiteral("barras")).toArray()) b.bars << rect(v);
    b.humanReadable = o.value(QStringLiteral("legible")).toString();
    b.humanReadableSize = o.value(QStringLiteral("puntosLegible")).toDouble();
    return b;
}

// A receipt's logo is some kilobytes; a picture beyond this is no logo.
constexpr qsizetype kTopeImagen = 2 * 1024 * 1024;

// Maps each item through `a`, keeping list order; used for a page's texts, lines and bar codes.
template <class T, class F>
QJsonArray lista(const QList<T>& items, F a) {
    QJsonArray out;
    for (const T& i : items) out.append(a(i));
    return out;
}

}  // namespace

QJsonObject documentToJson(const Document& d) {
    QJsonArray paginas;
    for (const Page& p : d.pages) {
        QJsonArray imagenes;
        for (const ImageItem& i : p.images) {
            // The picture travels with the document: printed later, from
            // whatever kept it, no path it names is read.
            QByteArray datos = i.data;
            // With no bytes of its own but a file named, at most kTopeImagen + 1 bytes are read.
            // The extra byte reveals a larger file, which is then dropped whole rather than cut
            // short. A file that cannot be opened leaves the bytes empty too.
            if (datos.isEmpty() && !i.file.isEmpty()) {
                QFile f(i.file);
                if (f.open(QIODevice::ReadOnly)) datos = f.read(kTopeImagen + 1);
                if (datos.size() > kTopeImagen) datos.clear();
            }
            // Only the bytes and the box are written, never the file path. Base64 is plain ASCII,
            // so the Latin-1 conversion loses nothing. An entry with empty bytes is still written;
            // the reader skips it.
            imagenes.append(QJsonObject{{QStringLiteral("datos"), QString::fromLatin1(datos.toBase64())},
                                        {QStringLiteral("pulgadas"), rect(i.inches)}});
        }
        paginas.append(QJsonObject{{QStringLiteral("textos"), lista(p.texts, [](const TextItem& t) { return texto(t); })},
                                   {QStringLiteral("lineas"), lista(p.lines, [](const LineItem& l) { return linea(l); })},
                                   {QStringLiteral("codigos"),
                                    lista(p.barcodes, [](const BarcodeItem& b) { return barras(b); })},
                                   {QStringLiteral("imagenes"), imagenes}});
    }
    // The paper size goes as [width, height] and the printable area as a rectangle; the device is
    // not recorded.
    return {{QStringLiteral("nombre"), d.name},
            {QStringLiteral("paginas"), paginas},
            {QStringLiteral("calidad"), d.printQuality},
            {QStringLiteral("apaisado"), d.landscape},
            {QStringLiteral("papel"), QJsonArray{d.geometry.paper.width(), d.geometry.paper.height()}},
            {QStringLiteral("imprimible"), rect(d.geometry.printable)}};
}

Document documentFromJson(const QJsonObject& o) {
    Document d;
    d.name = o.value(QStringLiteral("nombre")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("paginas")).toArray()) {
        const QJsonObject p = v.toObject();
        Page pagina;
        for (const QJsonValue& t : p.value(QStringLiteral("textos")).toArray()) pagina.texts << texto(t.toObject());
        for (const QJsonValue& l : p.value(QStringLiteral("lineas")).toArray()) pagina.lines << linea(l.toObject());
        for (const QJsonValue& b : p.value(QStringLiteral("codigos")).toArray()) pagina.barcodes << barras(b.toObject());
        for (const QJsonValue& i : p.value(QStringLiteral("imagenes")).toArray()) {
            // Its bytes alone: a path a kept document names is never read.
            const QByteArray datos =
                QByteArray::fromBase64(i.toObject().value(QStringLiteral("datos")).toString().toLatin1());
            // Empty entries (a picture unreadable when written, or bad base64) and oversize ones
            // are dropped. Every restored image therefore carries its own bytes.
            if (datos.isEmpty() || datos.size() > kTopeImagen) continue;
            // The file path is left empty, so printing relies only on the carried bytes.
            pagina.images << ImageItem{QString(), rect(i.toObject().value(QStringLiteral("pulgadas"))), datos};
        }
        d.pages << pagina;
    }
    // A missing "calidad" reads as 0, the device's own quality.
    d.printQuality = o.value(QStringLiteral("calidad")).toInt();
    d.landscape = o.value(QStringLiteral("apaisado")).toBool();
    const QJsonArray papel = o.value(QStringLiteral("papel")).toArray();
    // The paper size is replaced only by an array of exactly two numbers; otherwise the default
    // 8.5 by 11 in paper stays.
    if (papel.size() == 2) d.geometry.paper = QSizeF(papel.at(0).toDouble(), papel.at(1).toDouble());
    // Without the key, the default printable area {0.25, 0.25, 8.0, 10.5} stays.
    if (o.contains(QStringLiteral("imprimible"))) d.geometry.printable = rect(o.value(QStringLiteral("imprimible")));
    return d;
}

}  // namespace kelba::print
