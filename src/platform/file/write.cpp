#include "platform/file/write.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelba::file {

namespace {

QAtomicInt g_serial;
std::atomic<qint64> g_syncs{0};

// Pushes what the system still holds for the file to the disk, where a full
// disk may only show up at this point.
bool syncToDisk(QFile& f) {
#ifdef Q_OS_UNIX
    ++g_syncs;
    return ::fsync(f.handle()) == 0 || errno == EINVAL;  // EINVAL: a device that keeps nothing to sync
#else
    Q_UNUSED(f);
    return true;
#endif
}

QString failed(int err, const QString& fallback) { return err != 0 ? reason(err) : fallback; }

}  // namespace

QString reason(int err) {
    switch (err) {
    case ENOSPC: return QStringLiteral("no queda espacio en el disco");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("se agotó el espacio asignado en el disco");
#endif
    case EFBIG: return QStringLiteral("el archivo excede el tamaño permitido");
    case ENOENT: return QStringLiteral("la carpeta no existe");
    case ENOTDIR: return QStringLiteral("la ruta no es una carpeta");
    case EISDIR: return QStringLiteral("es una carpeta");
    case EACCES:
    case EPERM: return QStringLiteral("no hay permiso para escribir ahí");
    case EROFS: return QStringLiteral("el disco es de solo lectura");
    case EIO: return QStringLiteral("error de lectura o escritura del disco");
    case ENAMETOOLONG: return QStringLiteral("el nombre del archivo es demasiado largo");
    default: return QStringLiteral("error del sistema %1").arg(err);
    }
}

QString writeTo(const QString& target, const QByteArray& data) {
    QFile f(target);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(errno, QStringLiteral("no se pudo crear el archivo"));
    errno = 0;
    if (f.write(data) != data.size()) return failed(errno, QStringLiteral("la escritura no se completó"));
    errno = 0;
    if (!f.flush() || !syncToDisk(f)) return failed(errno, QStringLiteral("la escritura no se completó"));
    errno = 0;
    f.close();
    if (f.error() != QFileDevice::NoError) return failed(errno, QStringLiteral("el archivo no se pudo cerrar"));
    return {};
}

namespace {
// `synced`: the writer syncs the file itself (writeTo), so it is not synced twice.
QString writeWholeSynced(const QString& path, const std::function<QString(const QString& target)>& write, bool synced);
}  // namespace

QString writeWhole(const QString& path, const std::function<QString(const QString& target)>& write) {
    return writeWholeSynced(path, write, false);
}

namespace {
// The temporary a file is written under beside `path` before it is put in place.
QString temporaryBeside(const QString& path) {
    const QFileInfo dest(path);
    return dest.absoluteDir().filePath(QStringLiteral(".~%1.%2.%3.tmp")
                                           .arg(dest.fileName())
                                           .arg(QCoreApplication::applicationPid())
                                           .arg(g_serial.fetchAndAddRelaxed(1)));
}
}  // namespace

namespace {
QString writeWholeSynced(const QString& path, const std::function<QString(const QString& target)>& write, bool synced) {
    const QFileInfo dest(path);
    if (dest.isDir()) return reason(EISDIR);
    // A device (a printer port, /dev/...) is no file to replace.
    if (dest.exists() && !dest.isFile()) return write(path);
    if (!dest.absoluteDir().exists()) return reason(ENOENT);

    const QString temp = temporaryBeside(path);
    QString why;
    try {
        why = write(temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    if (why.isEmpty() && !synced) {
        // Whatever the writer left unsynced goes to the disk before the file counts.
        QFile f(temp);
        errno = 0;
        if (!f.open(QIODevice::ReadWrite) || !syncToDisk(f)) why = failed(errno, QStringLiteral("la escritura no se completó"));
    }
    if (why.isEmpty()) {
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(path).toStdString(), ec);
        if (ec) why = failed(ec.value(), QStringLiteral("no se pudo reemplazar el archivo"));
    }
    if (!why.isEmpty()) QFile::remove(temp);
    return why;
}

}  // namespace

QString writeData(const QString& path, const QByteArray& data) {
    return writeWholeSynced(path, [&](const QString& target) { return writeTo(target, data); }, true);
}

QString syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    errno = 0;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return failed(errno, QStringLiteral("no se pudo abrir la carpeta"));
    ++g_syncs;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(fd);
    if (!ok) return failed(err, QStringLiteral("la escritura no se completó"));
#else
    Q_UNUSED(folder);
#endif
    return {};
}

QString writeDurable(const QString& path, const QByteArray& data) {
    // Always put in place whole: a pipe or a device found at the path is
    // never written in place (a pipe would hold the program until a reader
    // came, and a half-written file could be read).
    const QFileInfo at(path);
    if (at.exists() && !at.isFile() && !at.isDir()) return QStringLiteral("en su lugar hay algo que no es un archivo común");
    const QString why = writeData(path, data);
    if (!why.isEmpty()) return why;
    return syncFolder(QFileInfo(path).absolutePath());
}

QString removeFile(const QString& path) {
#ifdef Q_OS_UNIX
    errno = 0;
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return failed(errno, QStringLiteral("no se pudo borrar el archivo"));
#else
    if (QFileInfo::exists(path) && !QFile::remove(path)) return QStringLiteral("no se pudo borrar el archivo");
#endif
    return {};
}

QString removeDurable(const QString& path) {
    if (const QString why = removeFile(path); !why.isEmpty()) return why;
    return syncFolder(QFileInfo(path).absolutePath());
}

qint64 syncsSoFar() { return g_syncs.load(); }

FileAhead::~FileAhead() { drop(); }

FileAhead::FileAhead(FileAhead&& o) noexcept
    : path_(std::move(o.path_)), temp_(std::move(o.temp_)), fd_(std::exchange(o.fd_, -1)) {}

FileAhead& FileAhead::operator=(FileAhead&& o) noexcept {
    if (this != &o) {
        drop();
        path_ = std::move(o.path_);
        temp_ = std::move(o.temp_);
        fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
}

void FileAhead::drop() {
#ifdef Q_OS_UNIX
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(QFile::encodeName(temp_).constData());
#endif
}

namespace {
#ifdef Q_OS_UNIX
// All of `size` bytes written at `offset`, whatever a signal cut short.
bool writeAllAt(int fd, const char* data, qint64 size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}
#endif
}  // namespace

QString FileAhead::make(const QString& path, qint64 reserve) {
    drop();
#ifdef Q_OS_UNIX
    const QFileInfo dest(path);
    if (dest.isDir()) return reason(EISDIR);
    if (dest.exists() && !dest.isFile()) return QStringLiteral("en su lugar hay algo que no es un archivo común");
    path_ = path;
    temp_ = temporaryBeside(path);
    errno = 0;
    const int fd = ::open(QFile::encodeName(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failed(errno, QStringLiteral("no se pudo crear el archivo"));
    fd_ = fd;
    // Room for the content, taken now: a full disk refuses here, not at the put.
    const QByteArray room(int(qMax<qint64>(reserve, 0)), ' ');
    errno = 0;
    if (!writeAllAt(fd_, room.constData(), room.size(), 0)) {
        const QString why = failed(errno, QStringLiteral("la escritura no se completó"));
        drop();
        return why;
    }
    return {};
#else
    Q_UNUSED(path);
    Q_UNUSED(reserve);
    return QStringLiteral("no se pudo crear el archivo");
#endif
}

QString FileAhead::put(const QByteArray& data) {
#ifdef Q_OS_UNIX
    if (fd_ < 0) return QStringLiteral("el archivo no se preparó");
    QString why;
    errno = 0;
    if (!writeAllAt(fd_, data.constData(), data.size(), 0) || ::ftruncate(fd_, off_t(data.size())) != 0)
        why = failed(errno, QStringLiteral("la escritura no se completó"));
    // Its content on the disk before its name: a file in place is whole.
    if (why.isEmpty()) {
        ++g_syncs;
        errno = 0;
        if (::fdatasync(fd_) != 0 && errno != EINVAL) why = failed(errno, QStringLiteral("la escritura no se completó"));
    }
    const int fd = std::exchange(fd_, -1);
    errno = 0;
    if (::close(fd) != 0 && why.isEmpty()) why = failed(errno, QStringLiteral("el archivo no se pudo cerrar"));
    // What is no regular file (a pipe, a device) is never put in place of.
    if (why.isEmpty() && QFileInfo::exists(path_) && !QFileInfo(path_).isFile())
        why = QStringLiteral("en su lugar hay algo que no es un archivo común");
    if (why.isEmpty()) {
        errno = 0;
        if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(path_).constData()) != 0)
            why = failed(errno, QStringLiteral("no se pudo reemplazar el archivo"));
    }
    if (!why.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        return why;
    }
    // Its name not known to be on the disk: it is taken back, not left half kept.
    why = syncFolder(QFileInfo(path_).absolutePath());
    if (!why.isEmpty()) ::unlink(QFile::encodeName(path_).constData());
    return why;
#else
    Q_UNUSED(data);
    return QStringLiteral("el archivo no se preparó");
#endif
}

bool isWholePdf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() < 32) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.read(5) != "%PDF-") return false;
    // A PDF ends with its trailer's end marker, possibly followed by a line end.
    const qint64 tail = std::min<qint64>(info.size(), 64);
    f.seek(info.size() - tail);
    return f.read(tail).trimmed().endsWith("%%EOF");
}

}  // namespace kelba::file
