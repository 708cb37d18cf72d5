/*
 * Keeps the station's notes on saves found recorded, one file per save mark named `<mark>.dicha`,
 * in the journal's folder. GuardarDicha checks the mark and the folder, then writes a note
 * durably. LeerDichas learns each note's mark from its file name alone, never its content, and
 * sets aside any file whose name is not a save mark. QuitarDicha removes a note without syncing.
 * TextoDichaApartada words a note that was set aside for the operator.
 */
#include "session/diario.h"
#include "session/diario_interno.h"

#include "platform/db/save.h"
#include "platform/file/read.h"
#include "platform/file/write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace kelba::diario {

namespace {
const QString kExtension = QStringLiteral(".dicha");
QString rutaDicha(const QString& marca) { return QDir(Carpeta()).filePath(marca + kExtension); }
// What a note may hold for the eyes of whoever opens the folder: a few
// hundred bytes; more is read for its words only when it is set aside.
constexpr qint64 kTopeDicha = 64 * 1024;
}  // namespace

QString GuardarDicha(const QString& marca, const QJsonObject& dicha) {
    // Only a real save mark may name a note, so every name written here is one LeerDichas accepts
    // back.
    if (!db::isSaveMark(marca)) return QStringLiteral("su marca no es la de una grabación de este programa");
    if (const QString r = interno::CarpetaLista(); !r.isEmpty()) return interno::FallaEnCarpeta(r);
    const QString why = file::writeDurable(rutaDicha(marca), QJsonDocument(dicha).toJson(QJsonDocument::Compact));
    return why.isEmpty() ? QString() : interno::FallaEnCarpeta(why);
}

Dichas LeerDichas() {
    Dichas out;
    if (!QFileInfo(Carpeta()).isDir()) return out;
    // Only plain files with the extension are listed, sorted by name, so the marks come back in
    // that order.
    for (const QString& n : file::namesIn(Carpeta(), {QStringLiteral("*") + kExtension}, QDir::Files, QDir::Name)) {
        const QString marca = n.chopped(kExtension.size());
        // Its name is the save it names: whatever its content holds (cut
        // short, edited), the books say what it was.
        if (db::isSaveMark(marca)) {
            out.marcas << marca;
            continue;
        }
        const QString ruta = QDir(Carpeta()).filePath(n);
        // Only the first 64 KiB is read, within one second, and only to name what the note held;
        // what cannot be read still leaves the file set aside.
        out.apartadas << interno::ApartarArchivo(
            ruta, QStringLiteral("su nombre no es el de una grabación de este programa"),
            file::readWhole(ruta, kTopeDicha, std::chrono::seconds(1)).data);
    }
    return out;
}

QString QuitarDicha(const QString& marca) {
    // A string that is not a mark cannot name a note written here, so nothing is removed and no
    // failure is reported.
    if (!db::isSaveMark(marca)) return {};
    const QString why = file::removeFile(rutaDicha(marca));
    return why.isEmpty() ? QString()
                         : QStringLiteral("No se pudo quitar la nota del cobro ya grabado del diario de esta estación "
                                          "(%1): %2.")
                               .arg(QDir::toNativeSeparators(rutaDicha(marca)), why);
}

QString TextoDichaApartada(const Apartada& a) {
    QString t = QStringLiteral("Una nota de un cobro ya grabado del diario de esta estación (%1) no se pudo leer: %2.")
                    .arg(QDir::toNativeSeparators(a.archivo), a.razon);
    if (!a.obras.isEmpty()) t += QStringLiteral(" Lo que se alcanza a leer de ella: %1.").arg(a.obras.join(QStringLiteral("; ")));
    t += a.destino.isEmpty()
             ? QStringLiteral(" Tampoco se pudo apartar (%1); avisa al administrador del sistema.").arg(a.razonApartar)
             : QStringLiteral(" Se apartó tal como estaba, como %1.").arg(QDir::toNativeSeparators(a.destino));
    return t + QStringLiteral(" Puede ser de un cobro que ya se grabó: antes de cobrarle de nuevo a alguien, revisa en el "
                              "corte lo que ya pagó.");
}

}  // namespace kelba::diario
