#pragma once
// Grade workbooks for the tests: written by our writer, filled in by openpyxl
// the way a teacher's spreadsheet program saves them, and read back by
// openpyxl as an independent reader.
#include "grades/libro_calificaciones.h"
#include "platform/workbook/workbook.h"
#include "support/openpyxl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace kelba::test {

// Writes the workbook of `d` to `ruta`.
inline QString EscribirLibro(const grades::DatosLibro& d, const QString& ruta) {
    workbook::Writer w;
    grades::EscribirHojaCalificaciones(w.addSheet(), d);
    w.save(ruta);
    return ruta;
}

// Saves `origen` as `destino` with the cells of `celdas` written by openpyxl
// (a number, a text, null to clear, {"date": iso}); "1904" saves it in the
// 1904 date system.
inline QString LlenarConOpenpyxl(const QString& python, const QString& origen, const QString& destino,
                                 const QJsonObject& celdas, const QString& epoca = QStringLiteral("1900")) {
    const QJsonObject spec{{QStringLiteral("cells"), celdas}, {QStringLiteral("epoch"), epoca}};
    const PythonResult r = runFixtureScript(python, QStringLiteral("workbook/fill_xlsx.py"),
                                            {origen, destino, QString::fromUtf8(QJsonDocument(spec).toJson(QJsonDocument::Compact))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return destino;
}

inline QJsonObject Fecha(const char* iso) { return QJsonObject{{QStringLiteral("date"), QLatin1String(iso)}}; }

// The first sheet of an openpyxl dump, and one of its cells (empty object
// when openpyxl found neither a value nor a style there).
inline QJsonObject HojaVolcada(const QJsonDocument& d) {
    return d.object()[QStringLiteral("sheets")].toArray().first().toObject();
}
inline QJsonObject CeldaVolcada(const QJsonObject& hoja, const QString& celda) {
    return hoja[QStringLiteral("cells")].toObject()[celda].toObject();
}
inline QString TextoVolcado(const QJsonObject& hoja, const QString& celda) {
    return CeldaVolcada(hoja, celda)[QStringLiteral("value")].toObject()[QStringLiteral("value")].toVariant().toString();
}

}  // namespace kelba::test
