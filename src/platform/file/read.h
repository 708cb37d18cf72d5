#pragma once
// Files the program reads whole (a school's start file), bounded in size and
// in wait: a file larger than the caller allows is refused by its size before
// it is read, and a pipe or a device, which tells no size, is read up to one
// byte past the bound and never waited for without end. Opening a pipe waits
// for a writer and reading it waits for his bytes; a pipe nobody writes to
// would hold the program for good.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <chrono>

namespace kelba::file {

enum class ReadFailure {
    None,
    Missing,       // no such file (or a link to none)
    Folder,        // a folder, not a file
    NoPermission,  // this user may not read it
    CannotOpen,    // any other reason it did not open
    TooBig,        // more than the bound
    NotEnded,      // a pipe or device whose end did not come within the wait
    CannotRead,    // a failure while reading
};

struct ReadResult {
    QByteArray data;  // the whole file; empty on a failure
    ReadFailure failure = ReadFailure::None;
};

// Reads the file at `path` whole when it holds at most `limit` bytes. A pipe
// or device is read for at most `wait` in all: its writer never came, or never
// finished, within it (NotEnded). A regular file is read without that bound.
ReadResult readWhole(const QString& path, qint64 limit, std::chrono::milliseconds wait);

// The names in `folder` that QDir::entryList(patterns, filters, sort) gives,
// for patterns of at most one "*" ("*.json", ".~*.tmp"): matched as the
// pattern's text before and after its star, without the regular expression
// that QDir makes of every name filter at every listing (a save's path lists
// its journal's folder several times). Without QDir::CaseSensitive in
// `filters` a pattern matches in any case, as QDir's do.
QStringList namesIn(const QString& folder, const QStringList& patterns, QDir::Filters filters,
                    QDir::SortFlags sort = QDir::NoSort);

}  // namespace kelba::file
