#pragma once
// The panel's command line: only the first argument after the program name counts, compared exactly.

#include <QStringList>

enum class StartOption {
    None,    // no argument
    Copy,    // "-copy": more than one copy may run
    Debug,   // "-debug": trace the panel link on standard error
    Unknown, // anything else: the usage box, then the end
};

class CommandLine {
public:
    // arguments[0] is the program; the rest as given, before the toolkit takes any of them.
    static StartOption parse(const QStringList& arguments);
};
