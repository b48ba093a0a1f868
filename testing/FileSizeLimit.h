#pragma once
// A full disk for this process without root: RLIMIT_FSIZE stops every file at a chosen size (with SIGXFSZ
// ignored, a write past it falls short or fails with EFBIG, as one on a full disk does with ENOSPC). The
// limit and the signal's handling are put back when the object goes.

#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    FileSizeLimit();
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // No file may grow past bytes.
    void set(qint64 bytes);
    // Files grow as before again.
    void lift();

private:
    rlimit saved_{};
    struct sigaction savedAction_ {};
};
