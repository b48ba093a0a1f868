#include "archive/ArchiveTool.h"

#include "archive/ArchiveCheck.h"
#include "archive/ArchiveCsv.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveToolStrings.h"
#include "archive/FileNameBytes.h"
#include "platform/PanelFolders.h"

#include <climits>
#include <sys/stat.h>

using namespace ArchiveToolText;

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

bool asksForHelp(const QStringList& args) {
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

// A name never reaches the terminal raw: an escape sequence or a line break in it would forge output.
QString problem(const QString& path, const QString& text) {
    return problemLine.arg(FileNameBytes::shown(path), text);
}

// By the bytes of its name, as the listing reads it.
bool isFolder(const QString& path) {
    struct stat status {};
    return ::stat(FileNameBytes::encode(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

QString listingLine(const ArchiveListing& entry) {
    const QString name = FileNameBytes::shown(entry.fileName);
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
    const Command commands[] = {
        {QStringLiteral("list"), listUsage.arg(PanelFolders::archiveFolder()), 0, 1, &ArchiveTool::list},
        {QStringLiteral("dump"), dumpUsage, 1, 1, &ArchiveTool::dump},
        {QStringLiteral("check"), checkUsage, 1, INT_MAX, &ArchiveTool::check},
    };
    const QStringList rest = args.mid(1);
    for (const Command& command : commands) {
        if (command.name != args.first())
            continue;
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

// The rows of the records check finds sound, as they are read; then the first problem check would report.
int ArchiveTool::dump(const QStringList& args) {
    const QString& path = args.first();
    ArchiveDay day;
    const QStringList problems = ArchiveCheck::problems(
        path, {[this, &day](const ArchiveDay& header) {
                   day = header;
                   out_ << ArchiveCsv::headerRow();
               },
               [this, &day](const _tagSTRUCT_DATA& record) { out_ << ArchiveCsv::row(day, record); }});
    if (problems.isEmpty())
        return 0;
    out_.flush();
    err_ << problem(path, problems.first());
    return kFailure;
}

int ArchiveTool::check(const QStringList& args) {
    int status = 0;
    for (const QString& path : args) {
        for (const QString& text : ArchiveCheck::problems(path)) {
            out_ << problem(path, text);
            status = kFailure;
        }
    }
    return status;
}

int ArchiveTool::usageError(const QString& text) {
    err_ << text << usage;
    return kUsage;
}
