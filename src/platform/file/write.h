#pragma once
// Files the program writes (exports, workbooks, PDF documents): every write,
// the flush to the disk and the close are checked, so that a full disk or a
// lost folder is reported as a failure, never as a file written; and a file
// takes the place of an earlier one only once it is whole.
#include <QByteArray>
#include <QString>
#include <functional>

namespace kelba::file {

// Writes `path` through `write`, which writes the file named by its argument
// and returns an empty text when it succeeded, else the reason in Spanish.
// A new or regular file is written beside `path` under a temporary name,
// flushed to the disk and only then put in place, so that a failure leaves any
// earlier file as it was and no half-written one behind. A path that names a
// device is written in place. Returns an empty text, or the reason of the
// failure in Spanish.
QString writeWhole(const QString& path, const std::function<QString(const QString& target)>& write);

// `data` as the whole content of `path`, as writeWhole() does.
QString writeData(const QString& path, const QByteArray& data);

// Writes `data` to the file at `target` (created or truncated), checking the
// write, the flush and the close; returns the reason of a failure, or empty.
QString writeTo(const QString& target, const QByteArray& data);

// The same, and then the folder that holds `path` synced, so that the file
// being in place (its name) survives a crash of the machine: a journal's entry.
// Always written beside and put in place whole: a path that names a pipe or a
// device is refused, never written in place.
QString writeDurable(const QString& path, const QByteArray& data);
// Removes the file at `path` and syncs its folder: the reason of a failure
// (a file already gone is no failure), or empty.
QString removeDurable(const QString& path);
// Syncs the folder `folder` (its names) to the disk: the reason of a failure, or empty.
QString syncFolder(const QString& folder);
// The syncs to the disk this program asked for so far (a file's content, a
// folder's names), from any thread: what a test counts, as it counts round trips.
qint64 syncsSoFar();
// Removes the file at `path`, not synced: the reason of a failure (a file
// already gone is no failure), or empty. Gone at once for every program; on
// the disk once its folder is synced next (syncFolder, a FileAhead put).
QString removeFile(const QString& path);

// A file made ahead of its content, so that the one synced write of it is
// all that is left to do when the content is known (a journal's entry before
// its COMMIT): made now beside `path` under a temporary name, holding
// `reserve` bytes (not synced: a folder that cannot be written or a full disk
// says so now); put() then writes the content into it, syncs it, puts it in
// place whole and syncs its folder. Never put, its temporary goes with it; a
// program killed meanwhile leaves it, named as writeWhole() names its own
// (".~<name>.<process>.<n>.tmp"), to whoever cleans the folder.
class FileAhead {
public:
    FileAhead() = default;
    ~FileAhead();
    FileAhead(FileAhead&& o) noexcept;
    FileAhead& operator=(FileAhead&& o) noexcept;
    FileAhead(const FileAhead&) = delete;
    FileAhead& operator=(const FileAhead&) = delete;

    // The reason it could not be made, or empty.
    QString make(const QString& path, qint64 reserve);
    bool made() const { return fd_ >= 0; }
    // `data` whole at the path given to make(), synced with its folder: the
    // reason of a failure (nothing put in place then), or empty. Either way
    // the temporary is used up.
    QString put(const QByteArray& data);

private:
    void drop();
    QString path_;
    QString temp_;
    int fd_ = -1;
};

// Whether `path` is a regular file that holds a whole PDF document: writers
// that cannot report a failed write (Qt's PDF engine) are judged by what they
// left.
bool isWholePdf(const QString& path);

// The reason a system call failed with `err` (an errno value), in Spanish.
QString reason(int err);

}  // namespace kelba::file
