/*
 * Opens the SEP documents of one group: the group's campus and area give a report file path, which
 * is checked for in the reports folder and then shown in the viewer with the group as parameters.
 * A missing file or any exception while showing it is reported in a notice box and returns false.
 * When the group was already recorded, each notice adds that fact.
 */
#include "sep/documentos_sep.h"

#include "platform/report/definition.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/settings.h"
#include "widgets/lanzador.h"

#include <QDir>

namespace kelba::sep {

DocumentoSEP DocumentoGrupoSEP(int plantel, const QString& area, const QString& grupo) {
    // Campus 12, area " EST " and group " A1 " give "sep/12est.rpt", plan 12 and group "A1".
    return {QStringLiteral("sep/%1%2.rpt").arg(plantel).arg(area.trimmed().toLower()), plantel, grupo.trimmed()};
}

bool MostrarDocumentosSEP(int plantel, const QString& area, const QString& grupo, QWidget* ventana, bool grabado) {
    const DocumentoSEP d = DocumentoGrupoSEP(plantel, area, grupo);
    const QString grabadoYa =
        grabado ? QStringLiteral("\n\nEl grupo %1 sí quedó grabado; sus documentos se pueden ver después desde "
                                 "\"Documentos para la SEP\".")
                      .arg(d.grupo)
                : QString();
    // Checked first, so a missing file is reported with the folder's path.
    if (!report::definitionExists(ajustes().carpetaReportes, d.archivo)) {
        ui::MsgBox(QStringLiteral("No se encontró el documento de la SEP %1 del plantel %2 en la carpeta de reportes (%3).%4")
                       .arg(d.archivo, QString::number(plantel), QDir::toNativeSeparators(ajustes().carpetaReportes),
                            grabadoYa),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("AVISO"));
        return false;
    }
    // An exception from any step below ends here and returns false.
    try {
        LanzadorReporte l(ventana);
        l.AbrirReporte(d.archivo);
        l.ConectarReporte(true);
        l.AsignarParametro(QStringLiteral("plan"), d.plan);
        l.AsignarParametro(QStringLiteral("grupo"), d.grupo);
        l.MostrarReporte(kTituloDocumentosSEP);
        return true;
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("No se pudo mostrar el documento de la SEP %1: %2%3")
                       .arg(d.archivo, TextoError(e), grabadoYa),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("AVISO"));
        return false;
    }
}

}  // namespace kelba::sep
