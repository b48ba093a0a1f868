#pragma once
// A full disk without root: while the object lives, no file of this process may grow beyond the given
// number of bytes (RLIMIT_FSIZE), and a write that would fails with EFBIG instead of ending the process
// (SIGXFSZ ignored). Both are put back as they were when it goes. The limit holds for every thread.

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &signalBefore_);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        applied_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::sigaction(SIGXFSZ, &signalBefore_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied() const { return applied_; }

private:
    rlimit before_{};
    struct sigaction signalBefore_ {};
    bool applied_ = false;
};
