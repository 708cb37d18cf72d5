#pragma once
// The file chooser the message service shows: Qt's own dialog, in Spanish
// throughout. Qt writes a file's date in the system's locale, which is
// English on a workstation set up without a Spanish one ("13 Dec"), and a
// folder's kind in English ("Folder"); the dialog's model here writes the
// date in the program's locale (es_MX: "13/12/26 21:40") and the folder's
// kind in Spanish ("Carpeta").
#include <QIdentityProxyModel>

class QFileDialog;

namespace kelba::ui {

// Over a QFileSystemModel: the "date modified" column in the default
// locale, the "type" column in Spanish.
class ArchivosEnEspanol : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// A file chooser to open (`guardar` false) or save a file.
void PrepararDialogoArchivos(QFileDialog& d, bool guardar);

}  // namespace kelba::ui
