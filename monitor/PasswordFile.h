#pragma once
// The broker password kept in a file of its own: a regular file that only its owner may use. A file with
// any permission for its group or others is refused (0640 as much as 0602): the password must stay with the
// monitor's user (root for the service). So is an empty one, a folder among them.

#include <QString>
#include <sys/types.h>

class PasswordFile {
public:
    struct Result {
        bool ok = false;
        QString password; // the first line, without its line end
        QString error;
    };
    static Result read(const QString& path, qint64 limit);
    // Whether permission bits give the group or others anything.
    static bool shared(mode_t mode) { return (mode & 077) != 0; }
    // The permission bits as chmod takes them: "0644".
    static QString modeText(mode_t mode) { return QStringLiteral("%1").arg(mode & 07777, 4, 8, QChar('0')); }
};
