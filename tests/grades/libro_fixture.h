#pragma once
// Grade workbooks for the tests: written by our writer, filled in by openpyxl
// the way a teacher's spreadsheet program saves them, and read back by
// openpyxl as an independent reader.
#include "calificaciones_fixture.h"
#include "grades/libro_calificaciones.h"
#include "platform/workbook/workbook.h"
#include "support/escuela.h"
#include "support/openpyxl.h"
#include "widgets/excel.h"

#include <QDir>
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
    const QJsonObject cambios{{QStringLiteral("cells"), celdas}, {QStringLiteral("epoch"), epoca}};
    const PythonResult r = runFixtureScript(python, QStringLiteral("workbook/fill_xlsx.py"),
                                            {origen, destino, QString::fromUtf8(QJsonDocument(cambios).toJson(QJsonDocument::Compact))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return destino;
}

// Writes the workbook of `d` with the cells a teacher typed into it (a
// number, a text, a QDate; a null QVariant clears the cell), through our own
// writer: what the import reads needs no spreadsheet program.
inline QString EscribirLibroLleno(const grades::DatosLibro& d, const QList<std::pair<QString, QVariant>>& celdas,
                                  const QString& ruta) {
    workbook::Writer w;
    workbook::Sheet& hoja = w.addSheet();
    grades::EscribirHojaCalificaciones(hoja, d);
    for (const auto& [celda, valor] : celdas) hoja.setValue(celda, valor);
    w.save(ruta);
    return ruta;
}

// The grade tests' campus with groups to put students in, and a documents
// folder of the test's own.
class LibroBase : public CalificacionesBase {
protected:
    void SetUp() override {
        CalificacionesBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        documentos = tmp.filePath(QStringLiteral("Documentos"));
        setCarpetaDocumentos(documentos);
    }
    void TearDown() override {
        setCarpetaDocumentos({});
        CalificacionesBase::TearDown();
    }

    // A student with his enrolment in a group of the programme (his status
    // in it, his campus); no `alumnos` row when `paterno` is null.
    void miembro(const QString& cred, grades::Programa programa, int horario, int profesor, int estatus,
                 const QString& paterno, const QString& materno = QStringLiteral("LOPEZ"),
                 const QString& nombre = QStringLiteral("ALUMNO"), int plantel = 1, int modulo = kModulo) {
        const bool ingles = programa == grades::Programa::Ingles;
        const Columnas grupo{{ingles ? QStringLiteral("bdhing") : QStringLiteral("bdhcom"), horario},
                             {ingles ? QStringLiteral("bdping") : QStringLiteral("bdpcom"), profesor},
                             {ingles ? QStringLiteral("bdsing") : QStringLiteral("bdscom"), estatus},
                             {ingles ? QStringLiteral("bdnivi") : QStringLiteral("bdmodu"), modulo}};
        if (paterno.isNull())
            insertar(conn(), QStringLiteral("academia"),
                     {{QStringLiteral("bdcred"), cred}, {QStringLiteral("bdplan"), plantel}}, grupo);
        else
            test::alumno(conn(), AlumnoPrueba{cred, plantel, nombre, paterno, materno, {}, grupo});
    }

    // The files the documents folder holds.
    QStringList archivos() const { return QDir(documentos).entryList(QDir::Files | QDir::Hidden); }

    QString documentos;
};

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
