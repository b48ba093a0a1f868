/*
 * Reads the command line into ScanOptions in one pass, then checks what depends on several
 * arguments. Two tables drive the pass: flags that set a bool, and options whose function checks
 * and stores a value. What is in neither table and does not look like an option is the port. The
 * helpers write their result only on success, but a mistake later in the line leaves earlier
 * options already stored.
 */
#include "ScanOptions.h"

#include "ScanPlan.h"
#include "ScanStrings.h"
#include "SlaveAddress.h"
#include "TarveskScanLink.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Both limits are allowed: for the budget 10 and 5000 pass, while 9, 5001 and "50ms" fail.
bool numberIn(const QString& text, int min, int max, int& out) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < min || n > max)
        return false;
    out = n;
    return true;
}

bool slaveAddress(const QString& text, int& out) {
    const std::optional<int> address = SlaveAddress::parse(text.toStdU16String());
    if (address)
        out = *address;
    return address.has_value();
}

// One bad item refuses the whole list, and so does an empty one, as in "9600,". Repeats are
// dropped and the order is kept: 9600,4800,9600 gives 9600, 4800.
bool speedList(const QString& text, std::vector<std::uint32_t>& out) {
    std::vector<std::uint32_t> speeds;
    for (const QString& item : text.split(',')) {
        bool ok = false;
        const std::uint32_t baud = item.toUInt(&ok);
        std::uint32_t code = 0;
        if (!ok || !TarveskScanLink::speedCode(baud, code))
            return false;
        if (std::find(speeds.begin(), speeds.end(), baud) == speeds.end())
            speeds.push_back(baud);
    }
    out = speeds;
    return true;
}

} // namespace

bool ScanOptions::parse(const QStringList& args, QString& error) {
    speeds = ScanPlan::relaySpeeds();
    // A plain int for numberIn to fill; it goes back into budget after the loop.
    int budgetMs = static_cast<int>(budget.count());
    const std::map<QString, std::function<bool(const QString&)>> withValue = {
        {"--speeds", [this](const QString& v) { return speedList(v, speeds); }},
        {"--from", [this](const QString& v) { return slaveAddress(v, from); }},
        {"--to", [this](const QString& v) { return slaveAddress(v, to); }},
        {"--budget", [&budgetMs](const QString& v) { return numberIn(v, 10, 5000, budgetMs); }},
        {"--plugins", [this](const QString& v) { return !(pluginDir = v).isEmpty(); }},
    };
    const std::map<QString, bool*> flags = {
        {"--first", &first}, {"--csv", &csv}, {"--help", &help}, {"-h", &help}};
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i], value;
        const qsizetype eq = name.indexOf('=');
        // Only names with two dashes are split at "=", so a port that contains "=" stays whole.
        const bool inlineValue = name.startsWith("--") && eq > 0;
        if (inlineValue) {
            // The value is copied out before the name is cut: "--from=5" gives "5" and "--from".
            value = name.mid(eq + 1);
            name.truncate(eq);
        }
        // A flag takes no value: "--csv=1" passes both tables and ends as an unknown option.
        if (auto flag = flags.find(name); flag != flags.end() && !inlineValue) {
            *flag->second = true;
            continue;
        }
        if (auto option = withValue.find(name); option != withValue.end()) {
            if (!inlineValue && i + 1 >= args.size()) {
                error = ScanText::needsValue.arg(name);
                return false;
            }
            // The next argument is taken whatever it looks like, so "--from --to" reports "--to"
            // as a bad value. The increment keeps the loop from reading it again.
            if (!inlineValue)
                value = args[++i];
            if (!option->second(value)) {
                error = ScanText::badValue.arg(name, value);
                return false;
            }
            continue;
        }
        // A lone "-" is not an option and falls through to the port.
        if (name.startsWith('-') && name != "-") {
            error = ScanText::unknownOption.arg(args[i]);
            return false;
        }
        if (!port.isEmpty()) {
            error = ScanText::extraArgument.arg(name);
            return false;
        }
        port = args[i];
    }
    budget = std::chrono::milliseconds(budgetMs);
    // Help needs neither a port nor a proper range, but a mistake found in the loop has already
    // returned false.
    if (help)
        return true;
    if (port.isEmpty()) {
        error = ScanText::noPort;
        return false;
    }
    // Checked after the loop because --from and --to may come in either order; equal ends search
    // one address.
    if (from > to) {
        error = ScanText::rangeReversed;
        return false;
    }
    return true;
}
