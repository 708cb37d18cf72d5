/*
 * Keeps saves left in doubt in one JSON file, {"dudas":[...]}, at the ArchivoDudas path, shared by
 * the station's programs through a QLockFile beside it. This process also keeps what the file
 * cannot hold: doubts the file refused, a one-time notice that a file was set aside, a block that
 * stays until the file is readable, and each doubt's result function by mark. Leer reads without
 * the lock and takes it only to set an unreadable file aside; Guardar and Tomar read, change and
 * rewrite the whole file under the lock. One mutex serializes every call that touches the file or
 * this state; the Texto functions word each outcome in Spanish.
 */
#include "session/dudas_guardadas.h"

#include "platform/file/read.h"
#include "platform/file/write.h"
#include "session/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QMutex>

namespace kelba::dudas {

namespace {

// A doubt is a few kilobytes (its receipt's texts); a file beyond this is no file of ours.
constexpr qint64 kTopeArchivo = 16 * 1024 * 1024;
// Another program of the station holds the file's lock only while it reads and writes it.
constexpr int kEsperaCandadoMs = 5000;

// "trabajo" is written only when it is known, so deJson can use the key's presence to tell an
// unknown work from an empty one.
QJsonObject aJson(const DudaGuardada& d) {
    QJsonArray papeles;
    for (const PapelEnDuda& p : d.papeles)
        papeles.append(QJsonObject{{QStringLiteral("nombre"), p.nombre},
                                   {QStringLiteral("documento"), print::documentToJson(p.documento)}});
    QJsonObject o{{QStringLiteral("estacion"), d.estacion},
                  {QStringLiteral("obra"), d.obra},
                  {QStringLiteral("sujeto"), d.sujeto},
                  {QStringLiteral("repetir"), d.repetir},
                  {QStringLiteral("sinPapel"), d.sinPapel},
                  {QStringLiteral("cuando"), d.cuando.toString(Qt::ISODate)},
                  {QStringLiteral("duda"), db::doubtToJson(d.duda)},
                  {QStringLiteral("papeles"), papeles}};
    if (d.trabajoConocido) o.insert(QStringLiteral("trabajo"), d.trabajo);
    return o;
}

// An absent field reads as an empty string, and an absent or non-ISO "cuando" gives an invalid
// QDateTime. The doubt's result function never comes from the file; Leer restores it from
// `resultados`.
DudaGuardada deJson(const QJsonObject& o) {
    DudaGuardada d;
    d.estacion = o.value(QStringLiteral("estacion")).toString();
    d.obra = o.value(QStringLiteral("obra")).toString();
    d.sujeto = o.value(QStringLiteral("sujeto")).toString();
    d.trabajoConocido = o.contains(QStringLiteral("trabajo"));
    d.trabajo = o.value(QStringLiteral("trabajo")).toString();
    d.repetir = o.value(QStringLiteral("repetir")).toString();
    d.sinPapel = o.value(QStringLiteral("sinPapel")).toString();
    d.cuando = QDateTime::fromString(o.value(QStringLiteral("cuando")).toString(), Qt::ISODate);
    d.duda = db::doubtFromJson(o.value(QStringLiteral("duda")).toObject());
    for (const QJsonValue& v : o.value(QStringLiteral("papeles")).toArray())
        d.papeles << PapelEnDuda{v.toObject().value(QStringLiteral("nombre")).toString(),
                                 print::documentFromJson(v.toObject().value(QStringLiteral("documento")).toObject())};
    return d;
}

// What this program keeps beside the file: the doubts the file could not
// take, the word of a file set aside still to be said, and a file that could
// not even be set aside.
struct Proceso {
    // Doubts Guardar could not put in the file (lock not taken, file blocked, write failed) live
    // only in this process's memory. Leer adds them to its station's list, and Tomar looks for a
    // mark here before it opens the file.
    QList<DudaGuardada> soloAqui;
    // Handed out once, by the next Leer, which clears it with std::exchange.
    std::optional<Apartado> aviso;
    // Set while the file can be neither read nor set aside. Leer returns it whenever no notice is
    // pending, and Guardar refuses with its text. It is cleared by a good read or a successful
    // rename.
    std::optional<Apartado> bloqueo;
    // What this program's own doubts give back once found (db::Doubt::result),
    // by their mark: no file keeps a function.
    QHash<QString, std::function<std::any(const QList<db::StatementResult>&)>> resultados;
};
// Built on first use and kept for the life of the process, so doubts and results saved by one call
// are seen by the next.
Proceso& proceso() {
    static Proceso p;
    return p;
}
// Windows live on the interface's thread; a pass or the bench may save from
// others: what this program keeps beside the file is touched by one at a time.
QMutex& enUso() {
    static QMutex m;
    return m;
}

// Taken through ajustes() on every call rather than kept here.
QString ruta() { return ajustes().archivoDudas; }

// leer returns early on Missing and never passes None, so those two only fall through, with
// CannotOpen, to "no se pudo abrir".
QString razonDe(file::ReadFailure f) {
    switch (f) {
    case file::ReadFailure::Folder: return QStringLiteral("es una carpeta");
    case file::ReadFailure::NoPermission: return QStringLiteral("el usuario del programa no tiene permiso de leerlo");
    case file::ReadFailure::TooBig: return QStringLiteral("es más grande que cualquier archivo de dudas");
    case file::ReadFailure::NotEnded: return QStringLiteral("no terminó de leerse");
    case file::ReadFailure::CannotRead: return QStringLiteral("falló su lectura");
    case file::ReadFailure::CannotOpen:
    case file::ReadFailure::Missing:
    case file::ReadFailure::None: break;
    }
    return QStringLiteral("no se pudo abrir");
}

// The file as it is now: its doubts, or why it cannot be read. A file that
// is not there, or holds nothing, holds no doubt.
struct Leido {
    QList<DudaGuardada> dudas;
    std::optional<QString> ilegible;
};

// A single entry that is not an object, or whose duda.marca is missing or empty, makes the whole
// file unreadable. For example, {"dudas":[{"duda":{}}]} fails here and is set aside whole.
bool deNuestraForma(const QJsonDocument& doc) {
    if (!doc.isObject() || !doc.object().value(QStringLiteral("dudas")).isArray()) return false;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("dudas")).toArray())
        if (!v.isObject() || v.toObject().value(QStringLiteral("duda")).toObject().value(QStringLiteral("marca")).toString().isEmpty())
            return false;
    return true;
}

Leido leer(const QString& r) {
    Leido l;
    const file::ReadResult f = file::readWhole(r, kTopeArchivo, std::chrono::seconds(2));
    // A missing file holds no doubt; it is not treated as unreadable. This is what leer finds
    // after apartar has renamed the file away.
    if (f.failure == file::ReadFailure::Missing) return l;
    if (f.failure != file::ReadFailure::None) {
        l.ilegible = razonDe(f.failure);
        return l;
    }
    // An empty or whitespace-only file also counts as holding no doubt, not as damaged.
    if (f.data.trimmed().isEmpty()) return l;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.data, &error);
    if (error.error != QJsonParseError::NoError || !deNuestraForma(doc)) {
        l.ilegible = QStringLiteral("no es un archivo de grabaciones en duda de este programa: está dañado o lo escribió "
                                    "otro programa");
        return l;
    }
    for (const QJsonValue& v : doc.object().value(QStringLiteral("dudas")).toArray()) l.dudas << deJson(v.toObject());
    return l;
}

// A file that cannot be read is set aside whole, beside it, and a new one is
// begun: it is never written over. Called with the lock held.
void apartar(const QString& r, const QString& razon) {
    // The name is the path plus ".ilegible-" and the local time to the second. If a file by that
    // name exists, -2, -3 and so on are tried until one is free, so no earlier set-aside file is
    // written over.
    const QString base = r + QStringLiteral(".ilegible-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString destino = base;
    for (int n = 2; QFileInfo::exists(destino); ++n) destino = base + QStringLiteral("-%1").arg(n);
    // After the rename nothing is left at the path: the next leer finds it Missing, and the next
    // write starts the file again.
    if (QDir().rename(r, destino)) {
        proceso().bloqueo.reset();
        proceso().aviso = Apartado{
            QStringLiteral("El archivo de las grabaciones en duda de esta estación (%1) no se pudo leer: %2. Se apartó tal "
                           "como estaba, como %3, y se empezó uno nuevo. Las grabaciones que tenía en duda ya no se "
                           "revisan desde el programa: revísalas a mano en el servidor (en el corte del día en que se "
                           "hicieron) antes de volver a grabarlas.")
                .arg(QDir::toNativeSeparators(r), razon, QDir::toNativeSeparators(destino)),
            false};
        return;
    }
    // The rename failed, so the block is set; Guardar refuses to write until a later read or
    // rename succeeds.
    proceso().bloqueo = Apartado{
        QStringLiteral("El archivo de las grabaciones en duda de esta estación (%1) no se pudo leer (%2) ni apartar. "
                       "Hasta que se corrija no se graba nada en esta estación, porque antes se deben revisar las "
                       "grabaciones que tenga en duda: avisa al administrador del sistema.")
            .arg(QDir::toNativeSeparators(r), razon),
        true};
}

// The file's lock, beside it, held while one program reads and changes it.
class Candado {
public:
    // The folder is made first because QLockFile needs it to create the lock file. An empty path
    // never takes the lock, and tryLock waits up to five seconds. The lock is freed when the
    // Candado is destroyed.
    explicit Candado(const QString& r) : lock_(r + QStringLiteral(".lock")) {
        if (!r.isEmpty()) QDir().mkpath(QFileInfo(r).absolutePath());
        tomado_ = !r.isEmpty() && lock_.tryLock(kEsperaCandadoMs);
    }
    bool tomado() const { return tomado_; }

private:
    QLockFile lock_;
    bool tomado_ = false;
};

// The file's doubts now, under the lock: an unreadable file set aside first.
Leido leerBajoCandado(const QString& r) {
    // An unreadable file is set aside and its doubts count as none. A readable one lifts any
    // earlier block.
    Leido l = leer(r);
    if (l.ilegible) {
        apartar(r, *l.ilegible);
        l.dudas.clear();
    } else {
        proceso().bloqueo.reset();
    }
    return l;
}

// Always writes the whole list again, so the caller must hold the lock and must pass the list it
// just read plus its change. The return is the reason for a failure, or empty.
QString escribir(const QString& r, const QList<DudaGuardada>& dudas) {
    QJsonArray lista;
    for (const DudaGuardada& d : dudas) lista.append(aJson(d));
    return file::writeData(r, QJsonDocument(QJsonObject{{QStringLiteral("dudas"), lista}}).toJson());
}

QString conMayuscula(QString s) {
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

// "el recibo", "el recibo y el pase".
QString enumerar(QStringList n) {
    // For example, {"el recibo","el pase","la nota"} gives "el recibo, el pase y la nota". One
    // name comes back as is; none gives an empty string.
    if (n.size() <= 1) return n.value(0);
    const QString ultimo = n.takeLast();
    return n.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

// Commas on both sides let it sit in the "%1%2 y" slot of the texts: with folio "12", "sí se
// grabó, con el folio 12, y no se vuelve…".
QString conFolio(const QString& folio) {
    return folio.isEmpty() ? QString() : QStringLiteral(", con el folio %1,").arg(folio);
}

}  // namespace

Lectura Leer(const QString& estacion) {
    const QMutexLocker uno(&enUso());
    const QString r = ruta();
    // The first read takes no lock; the lock is sought only when the file cannot be read and must
    // be set aside.
    Leido l = leer(r);
    if (l.ilegible) {
        const Candado candado(r);
        if (candado.tomado()) {
            l = leerBajoCandado(r);
        } else {
            // Neither readable nor to be set aside now: nothing is saved until it is.
            proceso().bloqueo = Apartado{
                QStringLiteral("El archivo de las grabaciones en duda de esta estación (%1) no se pudo leer (%2), y otro "
                               "programa de esta estación lo tiene tomado. Hasta revisarlo no se graba nada en esta "
                               "estación; intenta de nuevo en un momento.")
                    .arg(QDir::toNativeSeparators(r), *l.ilegible),
                true};
            l.dudas.clear();
        }
    } else {
        proceso().bloqueo.reset();
    }
    Lectura out;
    // Each doubt is copied so its missing result can be filled in without changing `l`.
    for (DudaGuardada d : l.dudas) {
        // Doubts of other stations stay in the file but are not returned.
        if (d.estacion != estacion) continue;
        // A function cannot be stored in a file, so only doubts this process saved get their
        // result back, by mark; the others stay without one.
        if (!d.duda.result) d.duda.result = proceso().resultados.value(d.duda.mark);
        out.dudas << d;
    }
    // Doubts held only in memory are listed after the file's, also filtered by station.
    for (const DudaGuardada& d : proceso().soloAqui)
        if (d.estacion == estacion) out.dudas << d;
    // A pending notice wins over the block and is cleared here, so a DeEstacion call also uses it
    // up. The block keeps being returned until something clears it.
    if (proceso().aviso)
        out.apartado = std::exchange(proceso().aviso, std::nullopt);
    else
        out.apartado = proceso().bloqueo;
    return out;
}

QList<DudaGuardada> DeEstacion(const QString& estacion) { return Leer(estacion).dudas; }

QString Guardar(const DudaGuardada& d) {
    const QMutexLocker uno(&enUso());
    // The result is kept before anything else, so a doubt left only in memory still has it for
    // Leer.
    if (d.duda.result) proceso().resultados.insert(d.duda.mark, d.duda.result);
    const QString r = ruta();
    const Candado candado(r);
    QString razon;
    if (!candado.tomado()) {
        razon = QStringLiteral("otro programa de esta estación tiene tomado el archivo %1").arg(QDir::toNativeSeparators(r));
    } else {
        // If the file was unreadable and has just been set aside, the block is cleared and `l` is
        // empty, so the new file holds `d` alone.
        Leido l = leerBajoCandado(r);
        if (proceso().bloqueo) {
            razon = proceso().bloqueo->texto;
        } else {
            l.dudas << d;
            razon = escribir(r, l.dudas);
        }
    }
    // Any failure keeps the doubt in this process's memory, and the reason is still returned to
    // the caller.
    if (!razon.isEmpty()) proceso().soloAqui << d;
    return razon;
}

Toma Tomar(const QString& marca) {
    const QMutexLocker uno(&enUso());
    const auto esa = [&](const DudaGuardada& d) { return d.duda.mark == marca; };
    // Its result is read (Leer) before it is taken; it is of no use after.
    proceso().resultados.remove(marca);
    // A doubt held only in memory is taken without touching the file or its lock.
    if (proceso().soloAqui.removeIf(esa) > 0) return Toma::Tomada;
    const QString r = ruta();
    const Candado candado(r);
    if (!candado.tomado()) return Toma::Ocupado;
    Leido l = leerBajoCandado(r);
    // A file set aside just now held it: it is this program's to say.
    if (l.ilegible) return Toma::Tomada;
    if (l.dudas.removeIf(esa) == 0) return Toma::YaNoEsta;
    // The rewrite's reason is not looked at, so the call returns Tomada either way.
    escribir(r, l.dudas);
    return Toma::Tomada;
}

// Resets the memory-only doubts, both notices and every kept result.
void OlvidarProcesoParaPruebas() {
    const QMutexLocker uno(&enUso());
    proceso() = Proceso{};
}

QString TextoEnDuda(const QString& que, const QString& folio, const QStringList& papeles) {
    // With no folio the slot is just ","; with folio "12" it reads ", que llevaría el folio 12 si
    // se grabó,".
    QString t = QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba %1%2 y no se pudo revisar "
                               "si se grabó: todavía no se sabe. Antes de grabar cualquier otra cosa en esta estación se "
                               "revisará en el servidor y se te dirá; si lo repites aquí, se revisa primero y no queda "
                               "dos veces.")
                    .arg(que, folio.isEmpty() ? QStringLiteral(",")
                                              : QStringLiteral(", que llevaría el folio %1 si se grabó,").arg(folio));
    // The verb agrees with the count: {"el recibo","el pase"} gives " El recibo y el pase no se
    // imprimieron: …".
    if (!papeles.isEmpty())
        t += (papeles.size() > 1 ? QStringLiteral(" %1 no se imprimieron: se imprimirán cuando se sepa que se grabó.")
                                 : QStringLiteral(" %1 no se imprimió: se imprimirá cuando se sepa que se grabó."))
                 .arg(conMayuscula(enumerar(papeles)));
    return t;
}

QString TextoGrabada(const QString& que, const QString& folio, const QStringList& papeles, const QString& sinPapel) {
    QString t = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: sí se "
                               "grabó%2 y no se vuelve a grabar.")
                    .arg(que, folio.isEmpty() ? QStringLiteral(",") : conFolio(folio));
    // Papers are named when there are any. Otherwise sinPapel is added, its "%1" replaced by the
    // folio: "pide el folio %1" with folio "12" gives "pide el folio 12".
    if (!papeles.isEmpty())
        t += QStringLiteral(" Se imprime ahora %1.").arg(enumerar(papeles));
    else if (!sinPapel.isEmpty())
        t += QLatin1Char(' ') + (sinPapel.contains(QLatin1String("%1")) ? sinPapel.arg(folio) : sinPapel);
    return t;
}

QString TextoGrabadaCancelada(const QString& que, const QString& folio, const QStringList& papeles) {
    QString t = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: sí se "
                               "grabó%2 pero después se canceló, y no se vuelve a grabar.")
                    .arg(que, folio.isEmpty() ? QStringLiteral(",") : conFolio(folio));
    // These papers are named only to say they are not printed, because the save was cancelled
    // after it was recorded.
    if (!papeles.isEmpty())
        t += (papeles.size() > 1 ? QStringLiteral(" No se imprimen %1: ya no valen.") : QStringLiteral(" No se imprime %1: ya no vale."))
                 .arg(enumerar(papeles));
    return t;
}

QString TextoNoGrabada(const QString& que, const QString& repetir) {
    QString t = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: no está, no "
                               "se grabó.")
                    .arg(que);
    // A doubt kept by an older program may not say what to do.
    if (!repetir.trimmed().isEmpty()) t += QLatin1Char(' ') + conMayuscula(repetir.trimmed()) + QLatin1Char('.');
    return t;
}

// The folio is left out when it is empty or still holds the "%1" pattern. The days the server
// keeps marks come from db::kMarksKeptDays, and the date is written as dd/MM/yyyy.
QString TextoYaNoSeRevisa(const QString& que, const QString& folio, int dias, const QDate& fecha) {
    return QStringLiteral("%1 quedó en duda al perderse la conexión hace %2 días, el %3, y ya no se puede revisar desde el "
                          "programa si se grabó: el servidor guarda %4 días lo que lo diría. Revísalo a mano en el "
                          "servidor, en el corte de ese día%5, antes de volver a grabarlo.")
        .arg(conMayuscula(que))
        .arg(dias)
        .arg(fecha.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(db::kMarksKeptDays)
        .arg(folio.isEmpty() || folio.contains(QLatin1String("%1")) ? QString()
                                                                     : QStringLiteral(" (con el folio %1, si se grabó)").arg(folio));
}

QString TextoSinServidor(const QString& que, const QString& otra) {
    QString t = QStringLiteral("Todavía no se puede revisar en el servidor si se grabó %1, que había quedado en duda al "
                               "perderse la conexión.")
                    .arg(que);
    // `otra` names a save refused now because this doubt is still open; when it is empty, the text
    // only says the doubt was not saved again.
    if (!otra.isEmpty())
        t += QStringLiteral(" Hasta saberlo no se graba nada más en esta estación: no se grabó %1.").arg(otra);
    else
        t += QStringLiteral(" No se volvió a grabar.");
    return t + QStringLiteral(" Intenta de nuevo cuando haya conexión con el servidor.");
}

QString TextoGrabadaConFalla(const QString& que, const QString& folio, const QString& causa, const QStringList& papeles) {
    // The cause sits after the folio's commas, and the text insists the save must not be repeated.
    QString t = QStringLiteral("Se grabó %1%2 pero después falló algo: %3. Ya está grabado: no lo vuelvas a grabar.")
                    .arg(que, folio.isEmpty() ? QStringLiteral(",") : conFolio(folio), causa);
    if (!papeles.isEmpty()) t += QStringLiteral(" Se imprime ahora %1.").arg(enumerar(papeles));
    return t;
}

}  // namespace kelba::dudas
