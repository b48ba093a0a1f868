/*
 * Runs one command of the archive tool and returns its exit status. run() picks the command from a
 * table, answers help requests and checks the number of arguments before the command itself sees
 * them. dump, check and starts read files through ArchiveCheck::problems, which returns the
 * problems as texts and, for dump and starts, hands over the header and the records by callback.
 * Results go to out_ and failures to err_, except that check writes its problems to out_.
 */
#include "archive/ArchiveTool.h"

#include "archive/ArchiveCheck.h"
#include "archive/ArchiveCsv.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveRangeCsv.h"
#include "archive/ArchiveToolStrings.h"
#include "archive/FileNameBytes.h"
#include "archive/MotorStartText.h"
#include "platform/PanelFolders.h"

#include <QRegularExpression>
#include <climits>
#include <optional>
#include <sys/stat.h>
#include <variant>

using namespace ArchiveToolText;

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

bool asksForHelp(const QStringList& args) {
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

// A name never reaches the terminal raw: an escape sequence or a line break in it would forge output.
QString problem(const QString& path, const QString& text) {
    // Both arguments go into one arg() call, which fills the places in a single pass, so a %2
    // inside a file name stays as it is.
    return problemLine.arg(FileNameBytes::shown(path), text);
}

// By the bytes of its name, as the listing reads it.
bool isFolder(const QString& path) {
    struct stat status {};
    // stat() follows symbolic links, so a link to a folder counts; a path that cannot be examined
    // is no folder.
    return ::stat(FileNameBytes::encode(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

QString listingLine(const ArchiveListing& entry) {
    const QString name = FileNameBytes::shown(entry.fileName);
    // A damaged file or one of another version gets two columns, name and verdict, against the
    // four of a sound file: name, date, time and record count.
    switch (entry.verdict) {
    case ArchiveFormat::HeaderVerdict::damaged:
        return name + '\t' + listDamaged;
    case ArchiveFormat::HeaderVerdict::otherVersion:
        return name + '\t' + listOtherVersion;
    case ArchiveFormat::HeaderVerdict::sound:
        break;
    }
    return name + '\t' +
           QString::asprintf("%.2d.%.2d.%.4d\t%.2d:%.2d:%.2d\t", entry.day.day, entry.day.month,
                             entry.day.year, entry.hour, entry.minute, entry.second) +
           QString::number(entry.records);
}

// HH:MM or HH:MM:SS (the hour may have one digit) as the second of the day.
std::optional<int> secondOfDay(const QString& text) {
    // Minutes and seconds need two digits: 7:05 matches and 7:5 does not. The pattern is compiled
    // once and kept.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hour = match.captured(1).toInt(), minute = match.captured(2).toInt(),
              second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    // 24:00 matches the pattern and is refused here.
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // 7:05 gives 7 * 3600 + 5 * 60 = 25500.
    return hour * 3600 + minute * 60 + second;
}

struct DumpRequest {
    QString path;
    ArchiveRange range;
    bool spreadsheet = false;
};

// The request dump's arguments make, or the text of the usage error they are.
std::variant<DumpRequest, QString> dumpRequest(const QStringList& args) {
    DumpRequest request;
    bool havePath = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QStringLiteral("--spreadsheet")) {
            request.spreadsheet = true;
        } else if (arg == QStringLiteral("--from") || arg == QStringLiteral("--to")) {
            if (i + 1 == args.size())
                return missingOptionValue.arg(arg);
            // ++i consumes the value, so the loop does not take it for a path. A repeated option
            // overwrites the earlier value, and an omitted one leaves its end of the range at the
            // start or end of the day.
            const std::optional<int> second = secondOfDay(args[++i]);
            if (!second)
                return badTimeOption.arg(FileNameBytes::shown(args[i]), arg);
            (arg == QStringLiteral("--from") ? request.range.from : request.range.to) = *second;
        } else if (arg.startsWith(QStringLiteral("--"))) {
            return unknownOption.arg(FileNameBytes::shown(arg));
        } else if (havePath) {
            return tooManyArguments;
        } else {
            request.path = arg;
            // A flag of its own, because an empty argument counts as a path too.
            havePath = true;
        }
    }
    if (!havePath)
        return missingFile;
    // Equal ends pass, since both belong to the range: --from 7:05 --to 7:05 keeps second 25500
    // alone.
    if (request.range.from > request.range.to)
        return emptyRange;
    return request;
}

} // namespace

int ArchiveTool::run(const QStringList& args) {
    if (args.isEmpty())
        return usageError(QString());
    if (args.first() == QStringLiteral("--help") || args.first() == QStringLiteral("-h")) {
        out_ << usage;
        return 0;
    }
    struct Command {
        QString name;
        QString help;
        int minArgs, maxArgs;
        int (ArchiveTool::*run)(const QStringList&);
    };
    // INT_MAX leaves the upper bound open: dump counts its paths itself, because its options and
    // their values are arguments here too.
    const Command commands[] = {
        {QStringLiteral("list"), listUsage.arg(PanelFolders::archiveFolder()), 0, 1, &ArchiveTool::list},
        {QStringLiteral("dump"), dumpUsage, 1, INT_MAX, &ArchiveTool::dump},
        {QStringLiteral("check"), checkUsage, 1, INT_MAX, &ArchiveTool::check},
        {QStringLiteral("starts"), startsUsage, 1, INT_MAX, &ArchiveTool::starts},
    };
    const QStringList rest = args.mid(1);
    for (const Command& command : commands) {
        if (command.name != args.first())
            continue;
        // Help is answered before the arguments are counted or parsed, so it works next to a wrong
        // argument.
        if (asksForHelp(rest)) {
            out_ << command.help;
            return 0;
        }
        if (rest.size() < command.minArgs)
            return usageError(missingFile);
        if (rest.size() > command.maxArgs)
            return usageError(tooManyArguments);
        return (this->*command.run)(rest);
    }
    return usageError(unknownCommand.arg(FileNameBytes::shown(args.first())));
}

int ArchiveTool::list(const QStringList& args) {
    const QString folder = args.isEmpty() ? PanelFolders::archiveFolder() : args.first();
    if (!isFolder(folder)) {
        err_ << problem(folder, noFolder);
        return kFailure;
    }
    for (const ArchiveListing& entry : ArchiveFolder::list(folder))
        out_ << listingLine(entry) << '\n';
    return 0;
}

// The rows of the records check finds sound and the range holds, as they are read; then the first problem
// check would report.
int ArchiveTool::dump(const QStringList& args) {
    const std::variant<DumpRequest, QString> parsed = dumpRequest(args);
    if (const QString* error = std::get_if<QString>(&parsed))
        return usageError(*error);
    const DumpRequest& request = std::get<DumpRequest>(parsed);
    ArchiveRangeCsv csv(request.range, request.spreadsheet);
    // The callbacks write to out_ while the file is being read, so rows already written stay even
    // if a later record is bad.
    const QStringList problems =
        ArchiveCheck::problems(request.path, {[&](const ArchiveDay& header) { out_ << csv.begin(header); },
                                              [&](const _tagSTRUCT_DATA& record) { out_ << csv.add(record); }});
    if (problems.isEmpty())
        return 0;
    // Pushes the buffered rows out ahead of the message when both streams reach one terminal.
    out_.flush();
    err_ << problem(request.path, problems.first());
    return kFailure;
}

int ArchiveTool::check(const QStringList& args) {
    int status = 0;
    for (const QString& path : args) {
        for (const QString& text : ArchiveCheck::problems(path)) {
            out_ << problem(path, text);
            // One problem in any file settles the status, and the remaining files are still
            // checked.
            status = kFailure;
        }
    }
    return status;
}

int ArchiveTool::starts(const QStringList& args) {
    QStringList paths = args;
    // --csv may stand anywhere and more than once; removing it leaves the paths and any unknown
    // options.
    const bool csv = paths.removeAll(QStringLiteral("--csv")) > 0;
    // All arguments are looked at first, so a wrong option stops the command before any output.
    for (const QString& path : paths)
        if (path.startsWith(QStringLiteral("--")))
            return usageError(unknownOption.arg(FileNameBytes::shown(path)));
    if (paths.isEmpty())
        return usageError(missingFile);
    // One header row serves all files, hence the file and date columns in front of each row.
    if (csv)
        out_ << ArchiveCsv::line(QStringList{startsFileColumn, startsDateColumn} + startsColumns);
    int status = 0;
    for (const QString& path : paths)
        if (!startsOfFile(path, csv))
            status = kFailure;
    return status;
}

bool ArchiveTool::startsOfFile(const QString& path, bool csv) {
    // Stays empty when the header callback is not called; then neither a table nor CSV rows are
    // written.
    std::optional<ArchiveDay> day;
    MotorStarts found;
    const QStringList problems =
        ArchiveCheck::problems(path, {[&day](const ArchiveDay& header) { day = header; },
                                      [&found](const _tagSTRUCT_DATA& record) { found.add(record); }});
    found.finish();
    const QString name = FileNameBytes::shown(path);
    if (day && csv) {
        const QString date = ArchiveCsv::date(*day);
        for (const MotorStart& start : found.starts())
            out_ << ArchiveCsv::line(QStringList{name, date} + MotorStartText::cells(start, QString()));
    } else if (day) {
        out_ << startsFile.arg(name) << startsColumns.join('\t') << '\n';
        for (const MotorStart& start : found.starts())
            out_ << MotorStartText::cells(start, noValue).join('\t') << '\n';
        out_ << MotorStartText::summary(found.summary()) << '\n';
    }
    if (problems.isEmpty())
        return true;
    out_.flush();
    err_ << problem(path, problems.first());
    return false;
}

int ArchiveTool::usageError(const QString& text) {
    // An empty text leaves just the usage, as run() wants without arguments.
    err_ << text << usage;
    return kUsage;
}
