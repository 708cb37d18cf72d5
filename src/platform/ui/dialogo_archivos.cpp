#include "platform/ui/dialogo_archivos.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace kelba::ui {

namespace {
// QFileSystemModel's columns: name, size, type, date modified.
constexpr int kColumnaTipo = 2;
constexpr int kColumnaFecha = 3;

// A file's kind is its MIME type's description, in the default locale
// already; a folder's and a drive's are words Qt's Spanish catalogue lacks.
QString TipoEnEspanol(const QString& tipo) {
    if (tipo == QLatin1String("Folder")) return QStringLiteral("Carpeta");
    if (tipo == QLatin1String("Drive")) return QStringLiteral("Unidad");
    return tipo;
}
}  // namespace

QVariant ArchivosEnEspanol::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole) {
        if (const auto* fs = qobject_cast<const QFileSystemModel*>(sourceModel())) {
            if (index.column() == kColumnaFecha)
                return QLocale().toString(fs->lastModified(mapToSource(index)), QLocale::ShortFormat);
            if (index.column() == kColumnaTipo) return TipoEnEspanol(fs->type(mapToSource(index)));
        }
    }
    return QIdentityProxyModel::data(index, role);
}

void PrepararDialogoArchivos(QFileDialog& d, bool guardar) {
    // The desktop's own dialog would speak the desktop's language.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setProxyModel(new ArchivosEnEspanol(&d));
    d.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
}

}  // namespace kelba::ui
