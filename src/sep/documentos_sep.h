#pragma once
// The RIAP and IEAP documents of a SEP group: one report file per campus and
// area in the `sep` folder of the reports ("sep/5com.rpt"), given the campus
// and the group by name.
#include <QString>
#include <QVariant>

class QWidget;

namespace kelba::sep {

inline const QString kTituloDocumentosSEP = QStringLiteral("REPORTE RIAP E IEAP");

// What a group's documents are opened with.
struct DocumentoSEP {
    QString archivo;  // "sep/12est.rpt"
    int plan = 0;     // the parameter "plan"
    QString grupo;    // the parameter "grupo"
};
DocumentoSEP DocumentoGrupoSEP(int plantel, const QString& area, const QString& grupo);

// Opens the group's documents in the viewer, modally over `ventana`. A
// missing file (or any other refusal of the report) is said naming the file;
// with `grabado` the message also says that the group was recorded, since the
// generation window calls this after the rewrite's commit. True when the
// viewer was shown.
bool MostrarDocumentosSEP(int plantel, const QString& area, const QString& grupo, QWidget* ventana, bool grabado = false);

}  // namespace kelba::sep
