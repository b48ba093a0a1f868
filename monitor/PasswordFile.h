#pragma once
// The broker password kept in a file of its own. A file that its group or others may read is refused:
// the password must stay with the monitor's user (root for the service).

#include <QString>

class PasswordFile {
public:
    struct Result {
        bool ok = false;
        QString password; // the first line, without its line end
        QString error;
    };
    static Result read(const QString& path);
};
