#pragma once
// vkp-config's command line: the command, its arguments and the line options.

#include "settings/LinkSettings.h"

#include <QString>
#include <QStringList>

#include <vector>

struct ConfigOptions {
    enum class Command { none, read, write, compare, diff, sheet };

    Command command = Command::none;
    QString port;          // read, write, compare
    QStringList files;     // write, compare: one; diff: two; sheet: one
    QString output;        // read, sheet
    std::vector<int> addresses{1};
    bool verify = true;
    bool help = false;
    QString pluginDir;     // empty: plugins beside the program
    LinkSettings link;     // speed, parity, stop bits and budget as given, the port; the address per relay

    // Arguments without the program name. On a mistake returns false and says why.
    bool parse(const QStringList& args, QString& error);
    // Whether the command talks to relays.
    bool usesLine() const { return command == Command::read || command == Command::write || command == Command::compare; }
    static QString name(Command command);
};
