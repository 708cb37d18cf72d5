// The earlier version's file of doubts (the ArchivoDudas setting), taken
// into the station's journal the first time the journal is read.
#include "session/diario_interno.h"

#include "platform/db/save.h"
#include "platform/file/read.h"
#include "platform/file/write.h"
#include "session/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <cerrno>

namespace kelba::diario::interno {

namespace {
// That file was read under its lock for at most this long.
constexpr int kEsperaAnteriorMs = 5000;
}  // namespace

// The earlier version's file of doubts, taken into the journal once: each
// doubt an entry of its own (its words, kind, subject, mark, folio and
// papers; never what the file held to run), the file then set aside as taken.
void TraerArchivoAnterior(Lectura& l) {
    const QString r = ajustes().archivoDudas;
    if (r.trimmed().isEmpty() || !QFileInfo::exists(r) || QFileInfo(r).absoluteFilePath() == QFileInfo(Carpeta()).absoluteFilePath())
        return;
    QLockFile candado(r + QStringLiteral(".lock"));
    if (!candado.tryLock(kEsperaAnteriorMs)) return;  // the earlier program's, or the next reading's
    if (!QFileInfo::exists(r)) return;
    const file::ReadResult f = file::readWhole(r, 64 * 1024 * 1024, std::chrono::seconds(2));
    QJsonParseError error;
    const QJsonDocument doc = f.failure == file::ReadFailure::None ? QJsonDocument::fromJson(f.data, &error) : QJsonDocument();
    if (f.failure != file::ReadFailure::None || error.error != QJsonParseError::NoError ||
        !doc.object().value(QStringLiteral("dudas")).isArray()) {
        Apartada a = ApartarArchivo(r, f.failure != file::ReadFailure::None ? RazonDeLectura(f.failure)
                                                                          : QStringLiteral("está dañado"),
                                    f.data);
        a.anterior = true;
        l.apartadas << a;
        return;
    }
    QStringList noPasaron, todas, escritas;
    QString porQue;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("dudas")).toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonObject d = o.value(QStringLiteral("duda")).toObject();
        EntradaDiario e;
        e.marca = d.value(QStringLiteral("marca")).toString();
        e.que = d.value(QStringLiteral("que")).toString().trimmed();
        if (!e.que.isEmpty()) todas << e.que;
        if (!db::isSaveMark(e.marca)) {
            if (!e.que.isEmpty()) noPasaron << e.que;
            porQue = QStringLiteral("algunas de sus grabaciones no tienen la marca de una grabación de este programa");
            continue;
        }
        e.estacion = o.value(QStringLiteral("estacion")).toString();
        e.obra = o.value(QStringLiteral("obra")).toString();
        e.sujeto = o.value(QStringLiteral("sujeto")).toString();
        e.trabajo = o.value(QStringLiteral("trabajo")).toString();
        e.repetir = o.value(QStringLiteral("repetir")).toString();
        e.sinPapel = o.value(QStringLiteral("sinPapel")).toString();
        e.folio = d.value(QStringLiteral("folio")).toString();
        e.enviada = true;
        e.perdida = true;  // that version kept only answers lost
        e.equipo = QDateTime::fromString(o.value(QStringLiteral("cuando")).toString(), Qt::ISODate);
        for (const QJsonValue& p : o.value(QStringLiteral("papeles")).toArray())
            e.papeles << PapelEnDuda{p.toObject().value(QStringLiteral("nombre")).toString(),
                                     print::documentFromJson(p.toObject().value(QStringLiteral("documento")).toObject())};
        const QString destino = ArchivoDe(e.marca);
        if (QFileInfo::exists(destino)) continue;  // taken in by a reading that was cut short
        if (const QString why = file::writeDurable(destino, BytesDeEntrada(e));
            !why.isEmpty()) {
            if (!e.que.isEmpty()) noPasaron << e.que;
            porQue = QStringLiteral("algunas de sus grabaciones no se pudieron guardar en el diario (%1)").arg(why);
            continue;
        }
        escritas << e.marca;
    }
    Apartada a;
    if (!porQue.isEmpty()) {
        // What could not be taken stays in the file, set aside whole and named.
        a = ApartarArchivo(r, porQue, f.data);
        a.obras = noPasaron;
    } else {
        // Put aside as taken: a file left in its place would be taken in
        // again at every reading, its saves settled since among them.
        const QString pasado = NombreLibre(r, QStringLiteral(".pasado-al-diario-"));
        errno = 0;
        if (QDir().rename(r, pasado)) {
            file::syncFolder(QFileInfo(pasado).absolutePath());
            return;
        }
        a.archivo = r;
        a.razon = QStringLiteral("no se le pudo cambiar el nombre para dejarlo como ya pasado");
        a.razonApartar = errno != 0 ? file::reason(errno) : QStringLiteral("no se pudo cambiar su nombre");
        a.obras = todas;
    }
    a.anterior = true;
    l.apartadas << a;
    // A file left in its place gives nothing: what it gave would come back
    // at the next reading, also once settled.
    if (a.destino.isEmpty())
        for (const QString& m : escritas) file::removeDurable(ArchivoDe(m));
}

}  // namespace kelba::diario::interno
