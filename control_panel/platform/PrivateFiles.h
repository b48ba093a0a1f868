#pragma once
// Files and folders for their owner alone: folders are made 0700 and files 0600, less what the user's umask
// takes away (the system applies it as they are made), and a file that others could read loses those bits.
// Nothing is ever given a bit the umask or the file's own mode did not give it.

#include <QString>

class PrivateFiles {
public:
    // Makes the folder and every missing parent; an existing folder counts as success and is left as it is.
    static bool makeFolder(const QString& path);

    // Readies a file that another writer (QSettings) is about to write: its folder made as above, the file
    // created empty when missing, an existing one stripped of every bit but its owner's reading and writing.
    // The writer then keeps that mode, as QSettings does when it replaces an existing file.
    static bool prepareFile(const QString& path);

    // Strips the open file fd of every bit but its owner's reading and writing.
    static bool keepToOwner(int fd);
};
