#pragma once
// A full disk, made deterministic: while a DiscoLleno lives, no file of this
// process may grow past `bytes` (RLIMIT_FSIZE), so a write beyond fails as it
// would on a full disk (EFBIG), also for root. /dev/full does the same for a
// file written in place (ENOSPC); use it only where the code writes the path
// itself, never where it would replace it.
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

namespace kelba::test {

class DiscoLleno {
public:
    explicit DiscoLleno(rlim_t bytes) {
        previo_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the process
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit lleno = antes_;
        lleno.rlim_cur = bytes;
        activo_ = setrlimit(RLIMIT_FSIZE, &lleno) == 0;
    }
    ~DiscoLleno() {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, previo_);
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;
    bool activo() const { return activo_; }

private:
    rlimit antes_{};
    void (*previo_)(int) = SIG_DFL;
    bool activo_ = false;
};

// The device that refuses every write with "no space left" (Linux).
inline const char* kDispositivoLleno = "/dev/full";
inline bool hayDispositivoLleno() { return QFileInfo(QString::fromLatin1(kDispositivoLleno)).exists(); }

}  // namespace kelba::test
