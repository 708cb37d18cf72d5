/*
 * Reads a whole file into memory within a byte limit and a time limit, and lists the names in a
 * folder that match patterns with at most one star. readWhole opens the path without blocking and
 * uses fstat to sort it. A regular file is refused by its size before any read. Anything else is
 * read only after poll reports it ready, and every poll shares one deadline. Reads never ask for
 * more than limit+1 bytes in all, so one extra byte shows that a stream is too long. namesIn
 * splits each pattern once and tests each listed name against its prefix and suffix.
 */
#include "platform/file/read.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelba::file {

namespace {

// Failures carry empty data, as ReadResult's callers expect.
ReadResult failed(ReadFailure f) { return {{}, f}; }

// Closes the descriptor on every return made after a successful open.
struct ClosedAtEnd {
    int fd;
    ~ClosedAtEnd() { ::close(fd); }
};

}  // namespace

ReadResult readWhole(const QString& path, qint64 limit, std::chrono::milliseconds wait) {
    if (QFileInfo(path).isDir()) return failed(ReadFailure::Folder);
    // Opened without waiting for a pipe's writer: the wait is the reads'.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT and ENOTDIR mean Missing, EACCES and EPERM mean NoPermission, and any other errno
        // means CannotOpen.
        switch (errno) {
        case ENOENT:
        case ENOTDIR: return failed(ReadFailure::Missing);
        case EACCES:
        case EPERM: return failed(ReadFailure::NoPermission);
        default: return failed(ReadFailure::CannotOpen);
        }
    }
    const ClosedAtEnd closed{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed(ReadFailure::CannotRead);
    if (S_ISDIR(st.st_mode)) return failed(ReadFailure::Folder);
    const bool regular = S_ISREG(st.st_mode);
    // Only a regular file's size is trusted. A pipe or device reports no useful size, so it is
    // bounded by the read loop instead.
    if (regular && st.st_size > limit) return failed(ReadFailure::TooBig);
    // One deadline covers the whole read, so each poll waits only for the time that remains.
    const QDeadlineTimer deadline(wait);
    QByteArray data;
    char chunk[65536];
    // The loop stops once data holds limit+1 bytes, and the check after the loop turns that into
    // TooBig.
    while (data.size() <= limit) {
        if (!regular) {
            // A pipe no writer has opened yet reads as ended: only a pipe
            // that poll() says is ready, with bytes or with its writer gone,
            // is read.
            pollfd ready{fd, POLLIN, 0};
            // The remaining time is clamped to between 0 and 60000 ms, which keeps the int timeout
            // in range. A clamped timeout that ends early loops back through the r == 0 branch.
            const int r = ::poll(&ready, 1, int(qBound(qint64(0), deadline.remainingTime(), qint64(60'000))));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return failed(ReadFailure::CannotRead);
            if (r == 0) {
                if (deadline.hasExpired()) return failed(ReadFailure::NotEnded);
                continue;
            }
        }
        // Example: with limit 100 and 90 bytes held, at most 11 bytes are requested. If all 11
        // arrive, the size is 101 and the result is TooBig.
        const ssize_t n = ::read(fd, chunk, size_t(qMin<qint64>(qint64(sizeof chunk), limit + 1 - data.size())));
        // EAGAIN comes from O_NONBLOCK when nothing can be read yet; the loop then polls again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return failed(ReadFailure::CannotRead);
        if (n == 0) break;
        data.append(chunk, n);
    }
    // Also catches a regular file that grew after fstat.
    if (data.size() > limit) return failed(ReadFailure::TooBig);
    return {data, ReadFailure::None};
}

QStringList namesIn(const QString& folder, const QStringList& patterns, QDir::Filters filters, QDir::SortFlags sort) {
    const Qt::CaseSensitivity cs = filters.testFlag(QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    struct Pattern {
        QString before, after;
        bool star;
    };
    QList<Pattern> ps;
    for (const QString& p : patterns) {
        // Only the first star splits the pattern. A later star stays literal text in the part
        // after it.
        const qsizetype star = p.indexOf(QLatin1Char('*'));
        ps.append(star < 0 ? Pattern{p, {}, false} : Pattern{p.left(star), p.mid(star + 1), true});
    }
    const auto matches = [&](const QString& name) {
        return std::any_of(ps.cbegin(), ps.cend(), [&](const Pattern& p) {
            if (!p.star) return name.compare(p.before, cs) == 0;
            // The length check keeps the prefix and suffix from overlapping. For example, "ab*ba"
            // does not match "aba", even though that name starts with "ab" and ends with "ba".
            return name.size() >= p.before.size() + p.after.size() && name.startsWith(p.before, cs) &&
                   name.endsWith(p.after, cs);
        });
    };
    QStringList out;
    // QDir gets no name filters here, so it builds no regular expressions; the patterns are tested
    // name by name.
    for (const QString& name : QDir(folder).entryList(filters, sort))
        if (matches(name)) out << name;
    return out;
}

}  // namespace kelba::file
