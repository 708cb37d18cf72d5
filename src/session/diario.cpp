#include "session/diario.h"
#include "session/diario_interno.h"

#include "platform/db/save.h"
#include "platform/file/read.h"
#include "platform/file/write.h"
#include "session/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>
#include <utility>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelba::diario {

// An entry's lock: a lock file beside it that names its holder (program,
// process, host) and dies with it. Never stale by its age: a save or a
// verdict said may take long; only when its holder is gone.
struct Asiento::Candado {
    explicit Candado(const QString& ruta) : lock(ruta), ruta(ruta) { lock.setStaleLockTime(0); }
    ~Candado() { soltarNuevo(); }
    Candado(const Candado&) = delete;
    Candado& operator=(const Candado&) = delete;
    // A new save's lock (Abrir), made as QLockFile makes one but not synced;
    // false with errno (EEXIST: there is one already).
    bool hacerNuevo();
    void soltarNuevo();
    // A lock taken as it is found (Tomar): a dead holder's taken over.
    QLockFile lock;
    QString ruta;
    int nuevo = -1;  // the new save's lock file, held
    // A new save's entry file, made ahead under its lock (Abrir): before its
    // COMMIT only its content is left to write, sync and put in place.
    file::FileAhead porEscribir;
};

namespace {

// What the journal writes to know that it can keep a save: about an entry's size.
constexpr int kPruebaEscritura = 2 * 1024;
// An entry is a few kilobytes (its receipt's texts); a file beyond this is no entry of ours.
constexpr qint64 kTopeEntrada = 8 * 1024 * 1024;
// A lock file's holder writes its name into it the moment it made it; one
// that names nobody this long after it was made names a holder that stopped.
constexpr qint64 kCandadoSinNombreS = 10;

QString rutaCandado(const QString& marca) { return QDir(Carpeta()).filePath(marca + QStringLiteral(".lock")); }
// What a save in its window's step or its body names of itself, under its
// lock, before its entry is whole: whose work it is, so that another program
// of the station does not take the same subject meanwhile.
QString rutaEnCurso(const QString& marca) { return QDir(Carpeta()).filePath(marca + QStringLiteral(".en-curso")); }
// That a save's answer came, recorded, before its papers went out: beside
// its entry until the entry leaves.
QString rutaRespondida(const QString& marca) { return QDir(Carpeta()).filePath(marca + QStringLiteral(".respondida")); }

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

QJsonObject aJson(const EntradaDiario& e);

// An entry's bytes: its words first, so that a file cut short (a disk that
// failed under it) still says which save it held; then the rest, as JSON
// keeps it (its keys in order).
QByteArray bytesDe(const EntradaDiario& e) {
    QByteArray resto = QJsonDocument(aJson(e)).toJson(QJsonDocument::Compact);
    const QByteArray palabras = QJsonDocument(QJsonArray{e.que}).toJson(QJsonDocument::Compact);
    // "[\"...\"]" -> "\"...\"": the text as JSON writes it.
    return "{\"que\":" + palabras.mid(1, palabras.size() - 2) + "," + resto.mid(1);
}

// A time with the offset from UTC it was kept under, to the millisecond.
QString conZona(const QDateTime& t) {
    return t.isValid() ? t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs) : QString();
}

QJsonObject aJson(const EntradaDiario& e) {
    QJsonArray papeles;
    for (const PapelEnDuda& p : e.papeles)
        papeles.append(QJsonObject{{QStringLiteral("nombre"), p.nombre},
                                   {QStringLiteral("documento"), print::documentToJson(p.documento)}});
    return QJsonObject{{QStringLiteral("diario"), 1},
                       {QStringLiteral("marca"), e.marca},
                       {QStringLiteral("estacion"), e.estacion},
                       {QStringLiteral("obra"), e.obra},
                       {QStringLiteral("sujeto"), e.sujeto},
                       {QStringLiteral("trabajo"), e.trabajo},
                       {QStringLiteral("trabajoTexto"), e.trabajoTexto},
                       {QStringLiteral("contenido"), e.contenido},
                       {QStringLiteral("repetir"), e.repetir},
                       {QStringLiteral("sinPapel"), e.sinPapel},
                       {QStringLiteral("enviada"), e.enviada},
                       {QStringLiteral("perdida"), e.perdida},
                       // A folio that comes with the commit is not known before it.
                       {QStringLiteral("folio"), e.folio.contains(QLatin1String("%1")) ? QString() : e.folio},
                       {QStringLiteral("folioConElCommit"), e.folio.contains(QLatin1String("%1"))},
                       {QStringLiteral("datos"), e.datos},
                       {QStringLiteral("base"), e.base},
                       {QStringLiteral("proceso"), e.proceso ? QJsonValue(QJsonObject{
                                                                     {QStringLiteral("pid"), QString::number(e.proceso->pid)},
                                                                     {QStringLiteral("inicio"), QString::number(e.proceso->startUs)},
                                                                     {QStringLiteral("nombre"), e.proceso->name}})
                                                               : QJsonValue()},
                       {QStringLiteral("equipo"), conZona(e.equipo)},
                       {QStringLiteral("servidor"), conZona(e.servidor)},
                       {QStringLiteral("papeles"), papeles}};
}

// An entry read back: every field of ours there with its kind of value, its
// mark a save's key and the one its file is named by; else why it is none.
std::optional<EntradaDiario> deJson(const QJsonObject& o, const QString& marcaDelArchivo, QString& porQue) {
    const auto texto = [&](const char* k) { return o.value(QLatin1String(k)).isString(); };
    for (const char* k : {"marca", "estacion", "obra", "sujeto", "trabajo", "que", "folio", "equipo"})
        if (!texto(k)) {
            porQue = QStringLiteral("no es una grabación del diario de este programa: está dañada o la escribió otro programa");
            return std::nullopt;
        }
    EntradaDiario e;
    e.marca = o.value(QStringLiteral("marca")).toString();
    if (!db::isSaveMark(e.marca) || e.marca != marcaDelArchivo) {
        porQue = QStringLiteral("su marca no es la de una grabación de este programa o no es la de su nombre");
        return std::nullopt;
    }
    e.estacion = o.value(QStringLiteral("estacion")).toString();
    e.obra = o.value(QStringLiteral("obra")).toString();
    e.sujeto = o.value(QStringLiteral("sujeto")).toString();
    e.trabajo = o.value(QStringLiteral("trabajo")).toString();
    e.trabajoTexto = o.value(QStringLiteral("trabajoTexto")).toString();
    e.contenido = o.value(QStringLiteral("contenido")).toString();
    e.que = o.value(QStringLiteral("que")).toString();
    e.repetir = o.value(QStringLiteral("repetir")).toString();
    e.sinPapel = o.value(QStringLiteral("sinPapel")).toString();
    e.enviada = o.value(QStringLiteral("enviada")).toBool();
    e.perdida = o.value(QStringLiteral("perdida")).toBool();
    e.folio = o.value(QStringLiteral("folioConElCommit")).toBool() ? QStringLiteral("%1")
                                                                   : o.value(QStringLiteral("folio")).toString();
    e.datos = o.value(QStringLiteral("datos")).toObject();
    e.base = o.value(QStringLiteral("base")).toString();
    if (const QJsonObject p = o.value(QStringLiteral("proceso")).toObject(); !p.isEmpty()) {
        bool pidBien = false, inicioBien = false;
        db::ServerProcess sp;
        sp.pid = p.value(QStringLiteral("pid")).toString().toLongLong(&pidBien);
        sp.startUs = p.value(QStringLiteral("inicio")).toString().toLongLong(&inicioBien);
        sp.name = p.value(QStringLiteral("nombre")).toString();
        if (pidBien && inicioBien && sp.pid > 0) e.proceso = sp;
    }
    e.equipo = QDateTime::fromString(o.value(QStringLiteral("equipo")).toString(), Qt::ISODateWithMs).toLocalTime();
    e.servidor = QDateTime::fromString(o.value(QStringLiteral("servidor")).toString(), Qt::ISODateWithMs).toLocalTime();
    for (const QJsonValue& v : o.value(QStringLiteral("papeles")).toArray())
        e.papeles << PapelEnDuda{v.toObject().value(QStringLiteral("nombre")).toString(),
                                 print::documentFromJson(v.toObject().value(QStringLiteral("documento")).toObject())};
    return e;
}

QString razonLectura(file::ReadFailure f) {
    switch (f) {
    case file::ReadFailure::Folder: return QStringLiteral("es una carpeta, no un archivo");
    case file::ReadFailure::NoPermission: return QStringLiteral("el usuario del programa no tiene permiso de leerlo");
    case file::ReadFailure::TooBig: return QStringLiteral("es más grande que cualquier grabación del diario");
    case file::ReadFailure::NotEnded: return QStringLiteral("no terminó de leerse (no es un archivo común)");
    case file::ReadFailure::CannotRead: return QStringLiteral("falló su lectura");
    case file::ReadFailure::CannotOpen:
    case file::ReadFailure::Missing:
    case file::ReadFailure::None: break;
    }
    return QStringLiteral("no se pudo abrir");
}

// The words of the saves a damaged file still shows: each "que" that can be
// read whole, with its folio where it has one.
QStringList obrasLegibles(const QByteArray& datos) {
    QStringList out;
    static const QRegularExpression que(QStringLiteral("\"que\"\\s*:\\s*(\"(?:[^\"\\\\]|\\\\.)*\")"));
    const QString texto = QString::fromUtf8(datos);
    for (auto m = que.globalMatch(texto); m.hasNext();) {
        const QJsonDocument d = QJsonDocument::fromJson(("[" + m.next().captured(1) + "]").toUtf8());
        const QString t = d.array().isEmpty() ? QString() : d.array().at(0).toString().trimmed();
        if (!t.isEmpty() && !out.contains(t)) out << t;
    }
    return out;
}

// A name beside `ruta` that nothing has: `ruta` with `como` and the time.
QString nombreLibre(const QString& ruta, const QString& como) {
    const QString base = ruta + como + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString destino = base;
    for (int n = 2; QFileInfo::exists(destino) || QFileInfo(destino).isSymLink(); ++n)
        destino = base + QStringLiteral("-%1").arg(n);
    return destino;
}

// A file that cannot be read, set aside whole beside it, never written over.
Apartada apartarArchivo(const QString& ruta, const QString& razon, const QByteArray& leido) {
    Apartada a;
    a.archivo = ruta;
    a.razon = razon;
    a.obras = obrasLegibles(leido);
    const QString destino = nombreLibre(ruta, QStringLiteral(".ilegible-"));
    errno = 0;
    if (QDir().rename(ruta, destino)) {
        a.destino = destino;
        file::syncFolder(QFileInfo(destino).absolutePath());
    } else {
        a.razonApartar = errno != 0 ? file::reason(errno) : QStringLiteral("no se pudo cambiar su nombre");
    }
    return a;
}

// The folder exists (made when missing) and is a folder: the reason otherwise.
QString carpetaLista() {
    const QString c = Carpeta();
    if (c.trimmed().isEmpty()) return QStringLiteral("no está configurado (DiarioGrabaciones)");
    const QFileInfo fi(c);
    if (fi.exists() && !fi.isDir()) return QStringLiteral("no es una carpeta");
    if (!fi.exists()) {
        errno = 0;
        if (!QDir().mkpath(c)) return errno != 0 ? file::reason(errno) : QStringLiteral("no se pudo crear la carpeta");
    }
    return {};
}

QString fallaEnCarpeta(const QString& razon) {
    return QStringLiteral("No se pudo guardar la grabación en el diario de esta estación (%1): %2.")
        .arg(nativa(Carpeta()), razon);
}

QString quienTiene(const QString& rutaLock) {
    QLockFile l(rutaLock);
    qint64 pid = 0;
    QString equipo, programa;
    QString quien;
    if (l.getLockInfo(&pid, &equipo, &programa)) {
        if (pid == QCoreApplication::applicationPid())
            quien = QStringLiteral("este mismo programa");
        else
            quien = QStringLiteral("el programa %1 (proceso %2) %3")
                        .arg(programa.isEmpty() ? QStringLiteral("kelba") : programa)
                        .arg(pid)
                        .arg(equipo.isEmpty() || equipo == QSysInfo::machineHostName()
                                 ? QStringLiteral("de esta estación")
                                 : QStringLiteral("del equipo %1").arg(equipo));
    } else {
        quien = QStringLiteral("otro programa de esta estación");
    }
    const QDateTime desde = QFileInfo(rutaLock).lastModified();
    if (desde.isValid())
        quien += desde.date() == QDate::currentDate()
                     ? QStringLiteral(", desde las %1").arg(desde.toString(QStringLiteral("HH:mm:ss")))
                     : QStringLiteral(", desde el %1").arg(desde.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    return quien;
}

bool nombraDueno(const QString& rutaLock) {
    qint64 pid = 0;
    QString equipo, programa;
    return QLockFile(rutaLock).getLockInfo(&pid, &equipo, &programa);
}

// A lock file that names no holder: its program stopped between making it
// and writing its name into it (or the machine stopped then). With a stale
// time of 0 Qt frees a lock only by its holder's name, so this one would hold
// its entry for good. A live holder holds the system's lock on the file from
// the moment it made it: one that nobody holds, made longer ago than a
// holder takes to write its name, is removed, under the same guard Qt's own
// removal of a dead holder's lock takes, and only while the name is still
// that file.
bool liberarSinDueno(const QString& rutaLock) {
    if (nombraDueno(rutaLock)) return false;
    QLockFile guarda(rutaLock + QStringLiteral(".rmlock"));
    if (!guarda.tryLock(0)) return false;
    const QByteArray ruta = QFile::encodeName(rutaLock);
    const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat abierto {}, nombrado {};
    const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &abierto) == 0 &&
                       ::stat(ruta.constData(), &nombrado) == 0 && abierto.st_dev == nombrado.st_dev &&
                       abierto.st_ino == nombrado.st_ino && !nombraDueno(rutaLock) &&
                       QDateTime::fromSecsSinceEpoch(abierto.st_mtime).secsTo(QDateTime::currentDateTime()) >= kCandadoSinNombreS &&
                       ::unlink(ruta.constData()) == 0;
    ::close(fd);
    return libre;
}

// What a lock file of Qt's holds, a line each (its process, its program as
// the system names the process's file, the machine's name and ids), so that
// any QLockFile reads who holds it and takes it over once that process is
// gone, as it does its own.
QByteArray contenidoDeCandado() {
    static const QByteArray contenido = [] {
        QByteArray exe(4096, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", exe.data(), size_t(exe.size()));
        exe.resize(n > 0 ? qsizetype(n) : 0);
        if (exe.endsWith(" (deleted)")) exe.chop(10);
        return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + exe.mid(exe.lastIndexOf('/') + 1) + '\n' +
               QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
               QSysInfo::bootUniqueId() + '\n';
    }();
    return contenido;
}

}  // namespace

// Made only where none is, the system's lock on it held from then on, its
// holder named in it: QLockFile's own way, without its sync. A new save's
// lock is not worth a synced write of its own (a program that dies leaves
// its entry's temporary, and the lock, to the next reading either way).
bool Asiento::Candado::hacerNuevo() {
    const QByteArray nombre = QFile::encodeName(ruta);
    errno = 0;
    const int fd = ::open(nombre.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const QByteArray datos = contenidoDeCandado();
    bool bien = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    for (qsizetype hecho = 0; bien && hecho < datos.size();) {
        const ssize_t n = ::write(fd, datos.constData() + hecho, size_t(datos.size() - hecho));
        if (n < 0 && errno == EINTR) continue;
        bien = n > 0;
        hecho += n > 0 ? n : 0;
    }
    if (!bien) {
        const int err = errno != 0 ? errno : EIO;
        ::unlink(nombre.constData());
        ::close(fd);
        errno = err;
        return false;
    }
    nuevo = fd;
    return true;
}

// Its name goes first, then the system's lock: no one finds it there unheld.
void Asiento::Candado::soltarNuevo() {
    if (nuevo < 0) return;
    ::unlink(QFile::encodeName(ruta).constData());
    ::close(nuevo);
    nuevo = -1;
}

namespace {

// An entry's lock taken now: a dead holder's freed (by Qt, by its name), and
// one that names no holder freed as above.
bool tomarCandado(QLockFile& lock, const QString& rutaLock) {
    if (lock.tryLock(0)) return true;
    return lock.error() == QLockFile::LockFailedError && liberarSinDueno(rutaLock) && lock.tryLock(0);
}

enum class Leida { Bien, NoEsta, Ilegible };
struct LecturaEntrada {
    Leida como = Leida::NoEsta;
    std::optional<EntradaDiario> entrada;
    QString razon;
    QByteArray datos;
};
LecturaEntrada leerEntrada(const QString& ruta, const QString& marca) {
    LecturaEntrada out;
    const file::ReadResult f = file::readWhole(ruta, kTopeEntrada, std::chrono::seconds(2));
    if (f.failure == file::ReadFailure::Missing) return out;
    out.como = Leida::Ilegible;
    if (f.failure != file::ReadFailure::None) {
        out.razon = razonLectura(f.failure);
        return out;
    }
    out.datos = f.data;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        out.razon = QStringLiteral("no es una grabación del diario de este programa: está dañada, cortada o la escribió "
                                   "otro programa");
        return out;
    }
    out.entrada = deJson(doc.object(), marca, out.razon);
    if (out.entrada) {
        out.como = Leida::Bien;
        out.entrada->respondida = QFileInfo::exists(rutaRespondida(marca));
    }
    return out;
}

// Whether the process `pid` of this machine still runs.
bool vive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// What a program killed while it wrote left: an entry's temporary (named
// after its program's process, file::writeDurable), and the lock of an
// entry that never was written, whose holder is gone, with what it named of
// its work in progress (handed back, to be said).
void limpiarRestos(QList<Abandonada>& abandonadas) {
    const QDir carpeta(Carpeta());
    static const QRegularExpression temporal(QStringLiteral(R"(^\.~.+\.json\.(\d+)\.\d+\.tmp$)"));
    static const QRegularExpression prueba(QStringLiteral(R"(^\.prueba-(\d+)\.tmp$)"));
    for (const QString& nombre :
         file::namesIn(Carpeta(), {QStringLiteral(".~*.tmp"), QStringLiteral(".prueba-*.tmp")}, QDir::Files | QDir::Hidden)) {
        QRegularExpressionMatch m = temporal.match(nombre);
        if (!m.hasMatch()) m = prueba.match(nombre);
        if (m.hasMatch() && !vive(m.captured(1).toLongLong())) QFile::remove(carpeta.filePath(nombre));
    }
    for (const QString& nombre : file::namesIn(Carpeta(), {QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)) {
        const QString marca = nombre.chopped(5);
        if (!db::isSaveMark(marca) || QFileInfo::exists(ArchivoDe(marca))) continue;
        QLockFile suyo(carpeta.filePath(nombre));
        suyo.setStaleLockTime(0);
        // Taken, it was a dead holder's: gone with the unlock, and what it
        // named of its work in progress with it.
        if (tomarCandado(suyo, carpeta.filePath(nombre))) {
            const QJsonObject o = QJsonDocument::fromJson(
                                      file::readWhole(rutaEnCurso(marca), 64 * 1024, std::chrono::seconds(1)).data.trimmed())
                                      .object();
            if (const QString que = o.value(QStringLiteral("que")).toString(); !que.isEmpty())
                abandonadas << Abandonada{marca, o.value(QStringLiteral("obra")).toString(), que};
            QFile::remove(rutaEnCurso(marca));
            suyo.unlock();
        }
    }
    for (const QString& nombre : file::namesIn(Carpeta(), {QStringLiteral("*.en-curso")}, QDir::Files)) {
        const QString marca = nombre.chopped(9);
        if (db::isSaveMark(marca) && !QFileInfo::exists(rutaCandado(marca))) QFile::remove(carpeta.filePath(nombre));
    }
    // An answer's note whose entry left (its removal went first).
    for (const QString& nombre : file::namesIn(Carpeta(), {QStringLiteral("*.respondida")}, QDir::Files)) {
        const QString marca = nombre.chopped(11);
        if (db::isSaveMark(marca) && !QFileInfo::exists(ArchivoDe(marca))) QFile::remove(carpeta.filePath(nombre));
    }
}

// The saves other programs of the station have in their step or body now:
// each under a live lock, with whose work it is.
QList<EnCurso> enCursoDeOtros() {
    QList<EnCurso> out;
    const QDir carpeta(Carpeta());
    for (const QString& nombre : file::namesIn(Carpeta(), {QStringLiteral("*.en-curso")}, QDir::Files)) {
        const QString marca = nombre.chopped(9);
        if (!db::isSaveMark(marca) || QFileInfo::exists(ArchivoDe(marca))) continue;
        QLockFile suyo(rutaCandado(marca));
        suyo.setStaleLockTime(0);
        qint64 pid = 0;
        QString equipo, programa;
        if (!suyo.getLockInfo(&pid, &equipo, &programa) || !vive(pid)) continue;
        const QJsonObject o = QJsonDocument::fromJson(file::readWhole(carpeta.filePath(nombre), 64 * 1024,
                                                                     std::chrono::seconds(1))
                                                          .data.trimmed())
                                  .object();
        out << EnCurso{marca,
                       o.value(QStringLiteral("sujeto")).toString(),
                       o.value(QStringLiteral("trabajo")).toString(),
                       o.value(QStringLiteral("mostrador")).toBool(),
                       o.value(QStringLiteral("contenido")).toString(),
                       o.value(QStringLiteral("que")).toString(),
                       quienTiene(rutaCandado(marca)),
                       pid == QCoreApplication::applicationPid()};
    }
    return out;
}

}  // namespace

// The journal's own reach into an entry's lock, for the functions that make one.
class Diario {
public:
    static Asiento hacer(EntradaDiario e, std::unique_ptr<Asiento::Candado> c) { return Asiento(std::move(e), std::move(c)); }
    static std::unique_ptr<Asiento::Candado>& candado(Asiento& a) { return a.candado_; }
    static bool& escrita(Asiento& a) { return a.escrita_; }
};

namespace interno {
QByteArray BytesDeEntrada(const EntradaDiario& e) { return bytesDe(e); }
QString RazonDeLectura(file::ReadFailure f) { return razonLectura(f); }
QString NombreLibre(const QString& ruta, const QString& como) { return nombreLibre(ruta, como); }
Apartada ApartarArchivo(const QString& ruta, const QString& razon, const QByteArray& leido) {
    return apartarArchivo(ruta, razon, leido);
}
QString CarpetaLista() { return carpetaLista(); }
QString FallaEnCarpeta(const QString& razon) { return fallaEnCarpeta(razon); }
}  // namespace interno

QString Carpeta() { return ajustes().diarioGrabaciones; }

QString ArchivoDe(const QString& marca) { return QDir(Carpeta()).filePath(marca + QStringLiteral(".json")); }

Asiento::Asiento(EntradaDiario e, std::unique_ptr<Candado> c)
    : entrada_(std::move(e)), candado_(std::move(c)), enCurso_(rutaEnCurso(entrada_.marca)) {}
// The one moved from holds nothing: its Quitar takes nothing out.
Asiento::Asiento(Asiento&& o) noexcept
    : entrada_(std::move(o.entrada_)), candado_(std::move(o.candado_)), enCurso_(std::move(o.enCurso_)),
      escrita_(std::exchange(o.escrita_, false)) {}
Asiento::~Asiento() {
    // What it named of its work in progress goes with its lock.
    if (candado_ && !enCurso_.isEmpty()) QFile::remove(enCurso_);
}

QString Asiento::Escribir(const EntradaDiario& e) {
    const QByteArray datos = bytesDe(e);
    // Written, it would be read back as no entry of ours and set aside.
    if (datos.size() > kTopeEntrada)
        return fallaEnCarpeta(QStringLiteral("es más grande que cualquier grabación que el diario pueda leer de vuelta"));
    // A new save's entry goes into the file made for it ahead: its one
    // synced write. An entry written again is written whole anew.
    const QString why = candado_ && candado_->porEscribir.made() ? candado_->porEscribir.put(datos)
                                                                 : file::writeDurable(ArchivoDe(e.marca), datos);
    if (why.isEmpty()) {
        entrada_ = e;
        escrita_ = true;
    }
    return why.isEmpty() ? QString() : fallaEnCarpeta(why);
}

Asiento Asiento::Retener() && {
    // No longer a work in progress: its whole entry tells the rest.
    if (!enCurso_.isEmpty()) QFile::remove(enCurso_);
    return std::move(*this);
}

Asiento::Releida Asiento::Releer(QString* razon) {
    const LecturaEntrada l = leerEntrada(ArchivoDe(entrada_.marca), entrada_.marca);
    switch (l.como) {
    case Leida::NoEsta:
        escrita_ = false;
        return Releida::YaNoEsta;
    case Leida::Ilegible:
        if (razon) *razon = l.razon;
        return Releida::Ilegible;
    case Leida::Bien: break;
    }
    entrada_ = *l.entrada;
    return Releida::Bien;
}

void Asiento::MarcarRespondida() {
    // Not synced: a machine that stops before it reaches the disk finds the
    // entry as a program closed before its answer, which is said so.
    QFile f(rutaRespondida(entrada_.marca));
    if (f.open(QIODevice::WriteOnly)) entrada_.respondida = true;
}

void Asiento::Soltar() {
    if (!enCurso_.isEmpty()) QFile::remove(enCurso_);
    escrita_ = false;
    candado_.reset();
}

QString Asiento::Quitar() {
    if (!enCurso_.isEmpty()) QFile::remove(enCurso_);
    // An entry never written leaves only its lock.
    if (!escrita_) {
        candado_.reset();
        return {};
    }
    // Not synced: a save's path holds one synced write of the journal, its
    // entry's. Gone at once for every program of the station, the removal
    // reaches the disk with the folder's next sync (the next save's entry);
    // a machine that stops before it finds the entry again, recorded, and
    // says it once.
    const QString why = file::removeFile(ArchivoDe(entrada_.marca));
    if (why.isEmpty()) {
        QFile::remove(rutaRespondida(entrada_.marca));
        candado_.reset();
    }
    return why.isEmpty() ? QString()
                         : QStringLiteral("No se pudo quitar la grabación del diario de esta estación (%1): %2.")
                               .arg(nativa(ArchivoDe(entrada_.marca)), why);
}

namespace {

// `contenido` written whole at `ruta`, not synced: a folder that cannot be
// written or a full disk says so now, and the only synced write of a save is
// its entry's, before its COMMIT.
QString escribirSinSincronizar(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fallaEnCarpeta(errno != 0 ? file::reason(errno) : QStringLiteral("no se pudo escribir en ella"));
    errno = 0;
    const bool escrito = f.write(contenido) == contenido.size() && f.flush();
    const int err = errno;
    f.close();
    if (!escrito) {
        QFile::remove(ruta);
        return fallaEnCarpeta(err != 0 ? file::reason(err) : QStringLiteral("no se pudo escribir en ella"));
    }
    return {};
}

}  // namespace

QString ComprobarEscritura() {
    if (const QString r = carpetaLista(); !r.isEmpty()) return fallaEnCarpeta(r);
    const QString prueba = QDir(Carpeta()).filePath(
        QStringLiteral(".prueba-%1.tmp").arg(QCoreApplication::applicationPid()));
    // About an entry's size.
    const QString falla = escribirSinSincronizar(prueba, QByteArray(kPruebaEscritura, ' '));
    QFile::remove(prueba);
    return falla;
}


std::variant<Asiento, QString> Abrir(const EntradaDiario& e) {
    if (const QString r = carpetaLista(); !r.isEmpty()) return fallaEnCarpeta(r);
    auto c = std::make_unique<Asiento::Candado>(rutaCandado(e.marca));
    if (!c->hacerNuevo()) {
        const int err = errno;
        return fallaEnCarpeta(err == EEXIST ? QStringLiteral("su candado ya lo tiene %1").arg(quienTiene(rutaCandado(e.marca)))
                              : err != 0    ? file::reason(err)
                                            : QStringLiteral("no se pudo crear el candado de la grabación"));
    }
    // Its entry's file made now, with room for an entry (a journal that
    // cannot keep it says so here): before its COMMIT only its content is
    // left to write (Escribir).
    if (const QString falla = c->porEscribir.make(ArchivoDe(e.marca), kPruebaEscritura); !falla.isEmpty())
        return fallaEnCarpeta(falla);
    // Whose work it is, under its lock; its entry is written, whole, before
    // its COMMIT (Escribir). This write also tells a journal that cannot keep it.
    const QJsonObject enCurso{{QStringLiteral("sujeto"), e.sujeto},
                              {QStringLiteral("trabajo"), e.trabajo},
                              {QStringLiteral("mostrador"), !e.contenido.isEmpty()},
                              {QStringLiteral("contenido"), e.contenido},
                              {QStringLiteral("obra"), e.obra},
                              {QStringLiteral("que"), e.que}};
    if (const QString falla = escribirSinSincronizar(rutaEnCurso(e.marca), QJsonDocument(enCurso).toJson(QJsonDocument::Compact));
        !falla.isEmpty())
        return falla;
    return Diario::hacer(e, std::move(c));
}

std::variant<Asiento, QString> Guardar(const EntradaDiario& e) {
    std::variant<Asiento, QString> a = Abrir(e);
    if (auto* asiento = std::get_if<Asiento>(&a))
        if (const QString why = asiento->Escribir(e); !why.isEmpty()) {
            file::removeDurable(ArchivoDe(e.marca));
            return why;
        }
    return a;
}

Toma Tomar(const QString& marca) {
    if (!db::isSaveMark(marca)) return YaNoEsta{};
    auto c = std::make_unique<Asiento::Candado>(rutaCandado(marca));
    errno = 0;
    if (!tomarCandado(c->lock, rutaCandado(marca))) {
        const int err = errno;
        qint64 pid = 0;
        QString equipo, programa;
        const bool nombra = c->lock.getLockInfo(&pid, &equipo, &programa);
        const bool deEsteEquipo = equipo.isEmpty() || equipo == QSysInfo::machineHostName();
        if (c->lock.error() == QLockFile::LockFailedError && (!nombra || !deEsteEquipo || vive(pid)))
            return Ocupada{quienTiene(rutaCandado(marca)), nombra && deEsteEquipo && pid == QCoreApplication::applicationPid()};
        // A dead program's lock that could not be taken over, or one that
        // could not be made: the folder's failure, said as it is.
        const QString porQue = !QFileInfo(Carpeta()).isWritable() ? QStringLiteral("no se puede escribir en la carpeta")
                               : err != 0                         ? file::reason(err)
                                                                  : QStringLiteral("no se pudo crear");
        return SinCandado{nombra && !vive(pid)
                              ? QStringLiteral("el candado que dejó el programa %1 (proceso %2), que ya no corre, no se pudo "
                                               "quitar (%3): %4")
                                    .arg(programa.isEmpty() ? QStringLiteral("kelba") : programa)
                                    .arg(pid)
                                    .arg(nativa(rutaCandado(marca)), porQue)
                              : QStringLiteral("el candado de la grabación (%1) no se pudo tomar: %2")
                                    .arg(nativa(rutaCandado(marca)), porQue)};
    }
    const QString ruta = ArchivoDe(marca);
    LecturaEntrada l = leerEntrada(ruta, marca);
    switch (l.como) {
    case Leida::NoEsta: return YaNoEsta{};
    case Leida::Ilegible: return apartarArchivo(ruta, l.razon, l.datos);
    case Leida::Bien: break;
    }
    Asiento a = Diario::hacer(*l.entrada, std::move(c));
    Diario::escrita(a) = true;
    return a;
}

Apartada Apartar(Asiento&& a, const QString& razon) {
    const QString ruta = ArchivoDe(a.entrada().marca);
    const file::ReadResult f = file::readWhole(ruta, kTopeEntrada, std::chrono::seconds(2));
    Apartada out = apartarArchivo(ruta, razon, f.data);
    if (out.obras.isEmpty() && !a.entrada().que.isEmpty()) out.obras << a.entrada().que;
    QFile::remove(rutaEnCurso(a.entrada().marca));
    Diario::candado(a).reset();
    return out;
}

Lectura Leer() {
    Lectura l;
    const QFileInfo carpeta(Carpeta());
    if (carpeta.exists() && !carpeta.isDir()) {
        l.fallaCarpeta = QStringLiteral("El diario de las grabaciones de esta estación (%1) no es una carpeta.")
                             .arg(nativa(Carpeta()));
        return l;
    }
    // The earlier version's saves in doubt go in first, read with the rest.
    if (QFileInfo::exists(ajustes().archivoDudas) && carpetaLista().isEmpty()) interno::TraerArchivoAnterior(l);
    if (!QFileInfo::exists(Carpeta())) return l;
    if (!carpeta.isReadable() || !carpeta.isExecutable()) {
        l.fallaCarpeta = QStringLiteral("El diario de las grabaciones de esta estación (%1) no se puede leer: el usuario "
                                        "del programa no tiene permiso.")
                             .arg(nativa(Carpeta()));
        return l;
    }
    for (const QString& nombre : file::namesIn(Carpeta(), {QStringLiteral("*.json")},
                                               QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QFileInfo fi(QDir(Carpeta()).filePath(nombre));
        const QString marca = fi.completeBaseName();
        const LecturaEntrada e = leerEntrada(fi.filePath(), marca);
        if (e.como == Leida::NoEsta) continue;  // taken out meanwhile
        if (e.como == Leida::Ilegible) {
            // An entry is written whole or not at all: one that cannot be read
            // was never ours, or was damaged since; its live holder says it.
            QLockFile suyo(rutaCandado(marca));
            suyo.setStaleLockTime(0);
            if (db::isSaveMark(marca) && !tomarCandado(suyo, rutaCandado(marca))) continue;
            l.apartadas << apartarArchivo(fi.filePath(), e.razon, e.datos);
            continue;
        }
        // The folder is the station's: a save kept under another name of
        // it (the workstation renamed since) is its too.
        l.entradas << *e.entrada;
    }
    limpiarRestos(l.abandonadas);
    l.enCurso = enCursoDeOtros();
    std::stable_sort(l.entradas.begin(), l.entradas.end(),
                     [](const EntradaDiario& a, const EntradaDiario& b) { return a.equipo < b.equipo; });
    return l;
}

QList<EntradaDiario> Entradas() {
    QList<EntradaDiario> out;
    for (const QString& n : file::namesIn(Carpeta(), {QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        if (const LecturaEntrada e = leerEntrada(QDir(Carpeta()).filePath(n), n.chopped(5)); e.entrada) out << *e.entrada;
    std::stable_sort(out.begin(), out.end(), [](const EntradaDiario& a, const EntradaDiario& b) { return a.equipo < b.equipo; });
    return out;
}

QString TextoApartada(const Apartada& a) {
    QString t;
    if (a.anterior) {
        t = QStringLiteral("El archivo de las grabaciones en duda de la versión anterior del programa (%1) no pasó entero al "
                           "diario de esta estación: %2.")
                .arg(nativa(a.archivo), a.razon);
        t += a.obras.isEmpty() ? QStringLiteral(" No se alcanza a leer qué grabaciones tenía.")
                               : QStringLiteral(" Lo que se alcanza a leer de él: %1.").arg(a.obras.join(QStringLiteral("; ")));
    } else {
        t = QStringLiteral("Una grabación del diario de esta estación (%1) no se pudo leer: %2.").arg(nativa(a.archivo), a.razon);
        t += a.obras.isEmpty() ? QStringLiteral(" No se alcanza a leer qué grabación era.")
                               : QStringLiteral(" Lo que se alcanza a leer de ella: %1.").arg(a.obras.join(QStringLiteral("; ")));
    }
    if (a.destino.isEmpty())
        return t + QStringLiteral(" Tampoco se pudo apartar (%1): hasta que se corrija no se graba nada en esta estación. "
                                  "Avisa al administrador del sistema.")
                       .arg(a.razonApartar);
    if (a.anterior)
        return t + QStringLiteral(" Se apartó tal como estaba, como %1, y ya no se revisa desde el programa: revisa a mano en "
                                  "el servidor (en el corte del día en que se hicieron) las grabaciones que tenía antes de "
                                  "volver a grabarlas.")
                       .arg(nativa(a.destino));
    return t + QStringLiteral(" Se apartó tal como estaba, como %1, y ya no se revisa desde el programa: revísala a mano "
                              "en el servidor (en el corte del día en que se hizo) antes de volver a grabarla.")
                   .arg(nativa(a.destino));
}

}  // namespace kelba::diario
