/*
 * Exports the rows of a query to a workbook the operator names, as one call driven by a
 * PasoExportXL. ExportXL opens the shared connection when the step asks for it and runs the step's
 * preparation. It then runs the query through the shared strSQL/rsConsulta pair, asks for a file
 * and hands the rows to exportExcel. The query is released on every path.
 */
#include "widgets/exportar_xl.h"

#include "core/formato.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/excel.h"

#include <QDir>

namespace kelba {

QString NombrePropuestoExportXL(const QString& palabras, const QDate& fechaTrabajo) {
    // The two-string arg fills %1 and %2 and the second call fills %3 with the unpadded day, so
    // the words "Bajas" and day 7 give Export_Bajas<month name>7_0_0.xlsx.
    return QDir(CarpetaDocumentos())
        .filePath(QStringLiteral("Export_%1%2%3_0_0.xlsx").arg(palabras, nombreMes(fechaTrabajo.month())).arg(fechaTrabajo.day()));
}

void AvisoExportXL(const QString& descripcion) {
    ui::SetPointer(ui::Pointer::Default);
    ui::MsgBox(descripcion, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Sub: ExportXL"));
}

bool ExportXL(const PasoExportXL& paso) {
    // Closes the connection on every way out, including early returns and exceptions, but only
    // when this step opened it.
    struct Cierre {
        bool cerrar;
        ~Cierre() {
            if (cerrar) CerrarConexion();
        }
    } cierre{paso.abreConexion};
    try {
        if (paso.abreConexion) {
            AbrirConexion();
            if (!cnConexion.isOpen()) return false;  // AbrirConexion has told the operator
        }
        if (paso.preparar) paso.preparar(cnConexion);
        strSQL = paso.consulta;
        AbrirConsulta(paso.valores);
        // Without a sinFilas text an empty result still goes on to the file dialog, and
        // exportExcel then writes nothing.
        if (rsConsulta.empty() && !paso.sinFilas.isEmpty()) {
            LiberarConsulta();
            ui::MsgBox(paso.sinFilas, ui::Buttons::Ok, ui::Icon::Information);
            return false;
        }
        const QString propuesto = NombrePropuestoExportXL(paso.palabras, sesion().datFechaActual);
        const QString archivo =
            ui::service().saveFileName(QStringLiteral("Exportar a Excel"), propuesto, QString()).trimmed();
        if (archivo.isEmpty()) {
            LiberarConsulta();
            return false;
        }
        // Taken before exportExcel, which closes rsConsulta.
        const bool conFilas = !rsConsulta.empty();
        exportExcel(cnConexion, rsConsulta, QStringLiteral("datos exportados"), QStringLiteral("Datos Exportados"),
                    QStringLiteral("Contact: SISTEMAS"), archivo, QStringLiteral("Datos Exportados"), QString(), 1, 4, 1, 1,
                    EstampaExportado(), QString());
        LiberarConsulta();
        return conFilas;
    } catch (const std::exception& e) {
        // The connection itself is closed afterwards by Cierre's destructor.
        LiberarConsulta();
        AvisoExportXL(QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace kelba
