#pragma once
// vkp-archive: the archive files for spreadsheets and scripts. "list [FOLDER]", "dump FILE.db" (CSV),
// "check FILE...", "starts [--csv] FILE..." (the motor's starts); "--help" for each. Exit status 0 on
// success, 1 when a file is missing, damaged or unsound (dump then writes the sound records it read and the
// first problem check reports), 2 for a wrong command line.

#include <QStringList>
#include <QTextStream>

class ArchiveTool {
public:
    ArchiveTool(QTextStream& out, QTextStream& err) : out_(out), err_(err) {}

    // args without the program name.
    int run(const QStringList& args);

private:
    int list(const QStringList& args);
    int dump(const QStringList& args);
    int check(const QStringList& args);
    int starts(const QStringList& args);
    // The starts of one file as a table and its summary, or as CSV rows; false when check refuses the file.
    bool startsOfFile(const QString& path, bool csv);
    int usageError(const QString& text);

    QTextStream& out_;
    QTextStream& err_;
};
