#pragma once
// A file the monitor reads or hands to libmosquitto: a regular file of a bounded size. A FIFO, a directory,
// a device or a socket is refused by its stat before it is opened, and the open itself never waits
// (O_NONBLOCK), so no configuration can hang the monitor or make it read without end.

#include <QByteArray>
#include <QString>
#include <sys/types.h>

class RegularFile {
public:
    struct Result {
        bool ok = false;
        QByteArray bytes;  // the whole file (read() only)
        mode_t mode = 0;   // its permission bits
        bool unopened = false; // the file could not be opened at all (missing, no permission)
        QString error;     // why it was refused, without the file's name
    };
    // Reads the whole file when it is regular and at most `limit` bytes long.
    static Result read(const QString& path, qint64 limit);
    // The same checks without reading: for a file that a library opens itself.
    static Result check(const QString& path, qint64 limit);

private:
    static Result open(const QString& path, qint64 limit, bool readAll);
};
