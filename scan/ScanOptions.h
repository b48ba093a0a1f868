#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <vector>

// vkp-scan's command line.
struct ScanOptions {
    QString port;
    std::vector<std::uint32_t> speeds;
    int from = 1;
    int to = 247;
    std::chrono::milliseconds budget{50};
    bool first = false;
    bool csv = false;
    bool help = false;
    QString pluginDir; // empty: plugins beside the program

    // Arguments without the program name. On a mistake returns false and says why.
    bool parse(const QStringList& args, QString& error);
};
