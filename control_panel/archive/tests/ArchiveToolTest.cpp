/*
 * Drives the archive command-line tool through its list, dump, check and starts commands and
 * compares output, error text and exit status with exact expectations. Many tests run the tool's
 * class inside the test process; others start the built program, where real exit codes, raw bytes,
 * blocking files or the locale matter. Input files are built byte by byte in the fixture's folder,
 * often by damaging a sound file at a known offset. One test records from the relay simulator
 * first, so values pass through the link, the writer and the file before they are dumped.
 */
#include "archive/ArchiveTool.h"
#include "ArchiveFiles.h"
#include "ScriptedMessageBoxes.h"
#include "SimulatorProcess.h"
#include "SimulatorSource.h"
#include "VKP417DLL.h"
#include "archive/ArchiveAlertBoxes.h"
#include "archive/ArchiveCsv.h"
#include "archive/ArchiveFileName.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveSettingsStore.h"
#include "archive/ArchiveToolStrings.h"
#include "archive/ArchiveWriterThread.h"
#include "archive/FileNameBytes.h"
#include "archive/MotorStarts.h"
#include "archive/SystemArchiveClock.h"
#include "platform/PanelFolders.h"
#include "resources/PanelStrings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using archivefiles::sample;

// The tests expect three statuses: 0 for success, 1 when a file or folder has a problem, and 2 for
// a command line that cannot be used.
struct ToolRun {
    int status;
    QString out;
    QString err;
};

// Runs the tool inside the test process, with both streams writing into the strings of the result.
// Normal output and errors stay apart, so a test can tell on which of the two a line appeared.
ToolRun runTool(const QStringList& args) {
    ToolRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = ArchiveTool(out, err).run(args);
    return run;
}

using ArchiveToolTest = archivefiles::ArchiveFolderTest;

TEST_F(ArchiveToolTest, ListShowsNameDateFirstTimeAndRecordCount) {
    archivefiles::write(path("05032024.db"),
                        archivefiles::file({5, 3, 2024}, {sample(1), sample(2), sample(3)}));
    // A header without records is still a sound file: it is listed with its date, a count of 0 and
    // 00:00:00 in place of a first record's time.
    archivefiles::write(path("06032024.db"), ArchiveFormat::header({6, 3, 2024}));
    archivefiles::write(path("bad.db"), "DB");
    // The temporary file holds a sound header too, so only its name can keep it out of the
    // expected listing.
    archivefiles::write(path(ArchiveFileName::temporary()), ArchiveFormat::header({6, 3, 2024}));
    const QString expected = "05032024.db\t05.03.2024\t01:07:13\t3\n"
                             "06032024.db\t06.03.2024\t00:00:00\t0\n"
                             "bad.db\t" +
                             ArchiveToolText::listDamaged + "\n";
    // Without a folder argument the tool lists the panel's own archive folder, which the fixture
    // makes the same folder, so both calls must print the same rows.
    for (const QStringList& args : {QStringList{"list", folder}, QStringList{"list"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, expected);
    }
    const ToolRun missing = runTool({"list", folder + "/none"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, ArchiveToolText::problemLine.arg(folder + "/none", ArchiveToolText::noFolder));
}

TEST_F(ArchiveToolTest, CheckReportsEveryProblemAndExitsWithOne) {
    QByteArray version12 = archivefiles::file({1, 2, 2024}, {});
    // Byte 7 is the low byte of the big-endian version, which is 14 in a sound header.
    version12[7] = 12;
    // Three faults in the records lie behind a header dated 30 February. While the date is wrong,
    // check reports the date alone; the bad link, the bad hour and the ten spare bytes must not
    // appear until the header is sound.
    QByteArray badRecords = archivefiles::file({30, 2, 2024}, {sample(1), sample(2)}) + QByteArray(10, '\0');
    badRecords[48 + 196 + 3] = 24; // hour 24 in record 2
    badRecords[48 + 1] = 2;        // link state 2 in record 1
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList problems;
    };
    using namespace ArchiveToolText;
    const Case cases[] = {
        {"good.db", archivefiles::file({1, 2, 2024}, {sample(1)}), {}},
        {"short.db", QByteArray("DB\0\0", 4), {shorterThanHeader.arg(4)}},
        {"nomark.db", QByteArray(60, 'a'), {noMark}},
        {"version.db", version12, {otherVersion.arg(12).arg(14)}},
        {"records.db", badRecords, {invalidDate.arg("30.02.2024")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archivefiles::write(path(c.name), c.bytes);
        const ToolRun run = runTool({"check", path(c.name)});
        QString expected;
        for (const QString& problem : c.problems)
            expected += problemLine.arg(path(c.name), problem);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.status, c.problems.isEmpty() ? 0 : 1);
    }
    badRecords[11] = 29; // 29.02.2024 is a real day: now the records speak
    archivefiles::write(path("records.db"), badRecords);
    // The sound file adds no line, and the problems follow the order of the arguments and, within
    // a file, the order of the records. One bad record does not stop the search: record 2 and the
    // torn end are reported after record 1. The missing file is reported in the same list.
    const ToolRun run = runTool({"check", path("good.db"), path("records.db"), path("gone.db")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              problemLine.arg(path("records.db"), badRecord.arg(1).arg(badLink.arg(2))) +
                  problemLine.arg(path("records.db"), badRecord.arg(2).arg(badTime.arg("24:14:26"))) +
                  problemLine.arg(path("records.db"), tornRecord.arg(10)) +
                  problemLine.arg(path("gone.db"), noSuchFile));
}

TEST_F(ArchiveToolTest, DumpRefusesMissingAndDamagedFiles) {
    archivefiles::write(path("bad.db"), QByteArray(30, 'x'));
    struct Case {
        QString file;
        QString problem;
    };
    const Case cases[] = {{path("gone.db"), ArchiveToolText::noSuchFile},
                          {path("bad.db"), ArchiveToolText::shorterThanHeader.arg(30)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const ToolRun run = runTool({"dump", c.file});
        EXPECT_EQ(run.status, 1);
        // Both files are refused before a single row, so not even the CSV header is written. The
        // problem goes to standard error here, while check writes the same line to standard
        // output.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err, ArchiveToolText::problemLine.arg(c.file, c.problem));
    }
}

// A file check refuses: the program writes the rows of the sound records it read, then check's first problem
// on standard error, and ends with 1; a header check refuses gives no rows at all.
TEST_F(ArchiveToolTest, DumpOfADamagedFileWritesTheSoundRecordsThenCheckProblem) {
    using namespace ArchiveToolText;
    const ArchiveDay day{5, 3, 2024};
    const QByteArray three = archivefiles::file(day, {sample(1), sample(2), sample(3)});
    // Works on a copy, so the cases all start from the same sound three-record file and differ
    // from it only in the bytes named.
    const auto changed = [&three](std::initializer_list<std::pair<int, char>> bytes) {
        QByteArray out = three;
        for (const auto& [offset, value] : bytes)
            out[offset] = value;
        return out;
    };
    // Offsets of the second and third record, 244 and 440. Within a record, byte 1 is the low byte
    // of the link state and byte 3 the low byte of the hour.
    constexpr int kRecord2 = 48 + 196, kRecord3 = 48 + 2 * 196;
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<int> rows; // the samples dumped; none for a header check refuses
        QString problem;       // none: a sound file
    };
    // A bad record is left out and the ones after it are still dumped, so midtime.db gives samples
    // 1 and 3. cut.db lacks one byte of its third record, which leaves a tail of 195. Faults in
    // the first 48 bytes give no rows: in length.db the stored 185 plus the 12 bytes before the
    // values makes the 197 reported.
    const Case cases[] = {
        {"sound.db", three, {1, 2, 3}, {}},
        {"torn.db", three + QByteArray(10, '\0'), {1, 2, 3}, tornRecord.arg(10)},
        {"cut.db", three.left(kRecord3 + 195), {1, 2}, tornRecord.arg(195)},
        {"lastlink.db", changed({{kRecord3 + 1, 7}}), {1, 2}, badRecord.arg(3).arg(badLink.arg(7))},
        {"midtime.db", changed({{kRecord2 + 3, 24}}), {1, 3}, badRecord.arg(2).arg(badTime.arg("24:14:26"))},
        {"firstbyte.db", changed({{48, 1}}), {2, 3}, badRecord.arg(1).arg(badRecordStart)},
        {"header.db", three.left(40), {}, shorterThanHeader.arg(40)},
        {"mark.db", changed({{0, 'X'}}), {}, noMark},
        {"version.db", changed({{7, 12}}), {}, otherVersion.arg(12).arg(14)},
        {"length.db", changed({{20, 185}}), {}, otherRecordLength.arg(197)},
        {"date.db", changed({{11, 30}, {13, 2}}), {}, invalidDate.arg("30.02.2024")},
        {"month.db", changed({{13, 13}}), {}, invalidDate.arg("05.13.2024")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archivefiles::write(path(c.name), c.bytes);
        // The CSV header row comes with a sound header: every case here with one has a sound record too.
        QString rows = c.rows.empty() ? QString() : ArchiveCsv::headerRow();
        for (int seed : c.rows)
            rows += ArchiveCsv::row(day, sample(seed));
        QProcess tool;
        // The built program is run here so that its real exit code and its two separate output
        // channels are tested.
        tool.start(program("vkp-archive"), {"dump", path(c.name)});
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), c.problem.isEmpty() ? 0 : 1);
        EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), rows);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_EQ(err, c.problem.isEmpty() ? QString() : problemLine.arg(path(c.name), c.problem));
        // dump stops at one problem while check may list several, so only check's first line is
        // compared. section() drops the line break, which is put back unless check wrote nothing.
        const ToolRun check = runTool({"check", path(c.name)});
        EXPECT_EQ(check.out.section('\n', 0, 0) + (check.out.isEmpty() ? "" : "\n"), err)
            << "the line check writes first";
    }
}

// vkp-archive with arguments as bytes, as a shell passes them: a name that is no UTF-8 cannot travel through
// QProcess's text arguments, so each goes through printf's octal escapes (no argument may end in a line break).
struct ByteRun {
    int status = -1;
    QByteArray out, err;
};

// Builds a shell script of plain ASCII, so QProcess has no odd bytes to convert, and lets printf
// turn the escapes back into the argument's bytes. The program's path is passed as $0, and exec
// replaces the shell with the program, so the exit code is the program's own. The double quotes
// keep spaces and tabs inside one argument.
ByteRun runWithBytes(const std::vector<QByteArray>& args) {
    QString script = QStringLiteral("exec \"$0\"");
    for (const QByteArray& arg : args) {
        QString octal;
        // The cast to an unsigned byte keeps values above 0x7F from turning negative. With three
        // octal digits, padded with zeros, an escape cannot run into the next one: 0xE9 becomes
        // \351 and a line break \012.
        for (char byte : arg)
            octal += QStringLiteral("\\%1").arg(unsigned(std::uint8_t(byte)), 3, 8, QChar(u'0'));
        script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
    }
    QProcess tool;
    tool.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, program("vkp-archive")});
    // On a timeout the default result is returned, and its status of -1 matches none of the tool's
    // own.
    if (!tool.waitForFinished(30000))
        return {};
    return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
}

// Creates the file through the C library, which takes the name as bytes, because a QString cannot
// be relied on to carry a name that is no UTF-8. A failed ASSERT leaves only this helper; the
// calling test goes on.
void writeNamed(const QByteArray& path, const QByteArray& bytes) {
    std::FILE* file = std::fopen(path.constData(), "wb");
    ASSERT_NE(file, nullptr) << path.toStdString();
    EXPECT_EQ(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
    std::fclose(file);
}

// Names with controls, escape sequences, a forged row, text turned right to left, and bytes that are no UTF-8:
// every command opens the file by its bytes and shows its name escaped, one row and one line each.
TEST_F(ArchiveToolTest, NamesAreOpenedByTheirBytesAndShownEscaped) {
    using namespace ArchiveToolText;
    const std::pair<QByteArray, QString> names[] = {
        {"a\nb.db", QStringLiteral("a\\x0Ab.db")},
        {"\x1B[31mred\x1B[0m.db", QStringLiteral("\\x1B[31mred\\x1B[0m.db")},
        {"evil.db\t01.01.2024\t00:00:00\t0\nforged.db",
         QStringLiteral("evil.db\\x0901.01.2024\\x0900:00:00\\x090\\x0Aforged.db")},
        {"back\\slash.db", QStringLiteral("back\\\\slash.db")},
        {"\xE2\x80\xAE" "bd.db", QStringLiteral("\\u202Ebd.db")},
        {"тест.db", QStringLiteral("тест.db")},
        {"\xFF\xFE.db", QStringLiteral("\\xFF\\xFE.db")},
        {"caf\xE9.db", QStringLiteral("caf\\xE9.db")},
    };
    const ArchiveDay day{5, 3, 2024};
    const QByteArray sound = archivefiles::file(day, {sample(1)});
    // The folder of the sound files has a name that is no UTF-8 either.
    const QByteArray soundFolder = QFile::encodeName(path("sound")) + "\xE9",
                     tornFolder = QFile::encodeName(path("torn"));
    ASSERT_EQ(::mkdir(soundFolder.constData(), 0700), 0);
    ASSERT_TRUE(QDir().mkpath(path("torn")));
    QStringList listed;
    for (const auto& [bytes, shown] : names) {
        SCOPED_TRACE(shown.toStdString());
        writeNamed(soundFolder + '/' + bytes, sound);
        // Four extra bytes after the only record make a file that is damaged but still opens, so
        // the name can also be checked inside a problem line.
        writeNamed(tornFolder + '/' + bytes, sound + "torn");
        const ByteRun check = runWithBytes({"check", soundFolder + '/' + bytes});
        EXPECT_EQ(check.status, 0) << check.out.toStdString();
        const ByteRun dump = runWithBytes({"dump", soundFolder + '/' + bytes});
        EXPECT_EQ(dump.status, 0) << dump.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(dump.out), ArchiveCsv::headerRow() + ArchiveCsv::row(day, sample(1)));
        const QString tornLine = problemLine.arg(path("torn") + '/' + shown, tornRecord.arg(4));
        const ByteRun tornCheck = runWithBytes({"check", tornFolder + '/' + bytes});
        EXPECT_EQ(tornCheck.status, 1);
        EXPECT_EQ(QString::fromUtf8(tornCheck.out), tornLine);
        const ByteRun tornDump = runWithBytes({"dump", tornFolder + '/' + bytes});
        EXPECT_EQ(tornDump.status, 1);
        EXPECT_EQ(QString::fromUtf8(tornDump.err), tornLine);
        listed << shown + QStringLiteral("\t05.03.2024\t01:07:13\t1");
    }
    // The folder's listing reads the folder by its bytes: a name that is no UTF-8 is listed too, escaped.
    const ByteRun list = runWithBytes({"list", soundFolder});
    EXPECT_EQ(list.status, 0);
    // Splitting at line breaks is itself part of the check: a name printed with a raw break would
    // give an extra row. Both sides are sorted because the order of the listing is not what this
    // test is about.
    QStringList rows = QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts);
    rows.sort();
    listed.sort();
    EXPECT_EQ(rows, listed);
    // The browser deletes a listed file by its name as listed; the rest go by hand, as Qt's own removal of the
    // test's folder cannot name the files that are no UTF-8.
    for (const auto& [bytes, shown] : names) {
        EXPECT_TRUE(ArchiveFolder::remove(FileNameBytes::decode(soundFolder), FileNameBytes::decode(bytes)))
            << shown.toStdString();
        EXPECT_EQ(::unlink((tornFolder + '/' + bytes).constData()), 0) << shown.toStdString();
    }
    EXPECT_TRUE(ArchiveFolder::list(FileNameBytes::decode(soundFolder)).empty());
    // rmdir succeeds only on an empty folder, so this also proves that the removals by name
    // reached the real files.
    EXPECT_EQ(::rmdir(soundFolder.constData()), 0);
    // An unknown command is echoed in the error message, so it needs the same escaping as a file
    // name. Printed raw, this one would set the title of a terminal window.
    const ByteRun unknown = runWithBytes({"\x1B]0;title\x07"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.startsWith(unknownCommand.arg("\\x1B]0;title\\x07").toUtf8()))
        << unknown.err.toStdString();
}

TEST_F(ArchiveToolTest, HelpForEachCommandAndUsageErrors) {
    const std::pair<QStringList, QString> helps[] = {
        {{"--help"}, ArchiveToolText::usage},
        {{"list", "--help"}, ArchiveToolText::listUsage.arg(PanelFolders::archiveFolder())},
        {{"dump", "--help"}, ArchiveToolText::dumpUsage},
        {{"check", "-h"}, ArchiveToolText::checkUsage},
        {{"starts", "--help"}, ArchiveToolText::startsUsage}};
    for (const auto& [args, text] : helps) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, text);
    }
    // The tool names the first thing wrong and then prints the general usage; with no command at
    // all there is only the usage. Options belong to their command: --csv is known to starts but
    // not to dump, --spreadsheet the other way round. An option alone does not count as a file, so
    // the file is still reported missing.
    const std::pair<QStringList, QString> errors[] = {
        {{}, QString()},
        {{"show"}, ArchiveToolText::unknownCommand.arg("show")},
        {{"dump"}, ArchiveToolText::missingFile},
        {{"check"}, ArchiveToolText::missingFile},
        {{"dump", "a.db", "b.db"}, ArchiveToolText::tooManyArguments},
        {{"dump", "--spreadsheet"}, ArchiveToolText::missingFile},
        {{"dump", "a.db", "--csv"}, ArchiveToolText::unknownOption.arg("--csv")},
        {{"starts"}, ArchiveToolText::missingFile},
        {{"starts", "--csv"}, ArchiveToolText::missingFile},
        {{"starts", "--spreadsheet", "a.db"}, ArchiveToolText::unknownOption.arg("--spreadsheet")}};
    for (const auto& [args, text] : errors) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, text + ArchiveToolText::usage);
    }
}

// The program itself on files no reader may read: every command ends at once with its line for each.
TEST_F(ArchiveToolTest, ProgramRefusesOddFilesAtOnce) {
    const archivefiles::OddFiles odd = archivefiles::makeOddFiles(folder);
    using namespace ArchiveToolText;
    const QString hugeLine =
        problemLine.arg(path(odd.huge), tooLarge.arg(odd.kHugeSize).arg(ArchiveFormat::kMaxFileSize));
    const auto notRegular = [this](const QString& name) {
        return problemLine.arg(path(name), notRegularFile);
    };
    struct Case {
        QStringList args;
        int status;
        QString out, err;
    };
    // list passes over the entries that are not regular files and shows the huge one as damaged,
    // still ending with 0. check writes one line for each argument on standard output and goes on
    // to the next; dump writes its line on standard error and leaves standard output empty.
    const Case cases[] = {
        {{"list", folder}, 0, odd.huge + '\t' + listDamaged + '\n', {}},
        {{"check", path(odd.fifo), path(odd.fifoLink), path(odd.zero), path(odd.folder), path(odd.huge)},
         1,
         notRegular(odd.fifo) + notRegular(odd.fifoLink) + notRegular(odd.zero) + notRegular(odd.folder) +
             hugeLine,
         {}},
        {{"dump", path(odd.fifo)}, 1, {}, notRegular(odd.fifo)},
        {{"dump", path(odd.fifoLink)}, 1, {}, notRegular(odd.fifoLink)},
        {{"dump", path(odd.zero)}, 1, {}, notRegular(odd.zero)},
        {{"dump", path(odd.huge)}, 1, {}, hugeLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess tool;
        tool.start(program("vkp-archive"), c.args);
        // Opening a FIFO for reading normally blocks until something opens it for writing, so a
        // tool that did so would hang here. The limit turns a hang into a failure, and the process
        // is killed and waited for before the next case starts.
        if (!tool.waitForFinished(30000)) {
            tool.kill();
            tool.waitForFinished();
            ADD_FAILURE() << "vkp-archive did not end";
            continue;
        }
        EXPECT_EQ(tool.exitCode(), c.status);
        EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), c.out);
        EXPECT_EQ(QString::fromUtf8(tool.readAllStandardError()), c.err);
    }
}

// The relay simulator holds a current of 12.3 A in phase 1 and 231 V in phase 1; the writer records it
// through the panel link, and the dump shows those values in their columns.
TEST_F(ArchiveToolTest, DumpOfARecordingShowsTheValuesTheRelayHeld) {
    ArchiveSettings settings = ArchiveSettings::defaults();
    ASSERT_TRUE(ArchiveSettingsStore::save(settings));
    SimulatorProcess sim;
    // The simulator takes raw integers: 123 at address 100 is value 0, shown in tenths as 12.3,
    // and 231 at address 114 is value 14, shown whole. They are set before the writer starts, so
    // the first record already holds them.
    ASSERT_EQ(sim.command("set 100 123"), "ok");
    ASSERT_EQ(sim.command("set 114 231"), "ok");
    ASSERT_EQ(sim.command("set 123 0"), "ok");
    dll_SetTimeOuts(200, 200);
    ASSERT_EQ(dll_comOpen(sim.link().toStdU16String().c_str(), 1, 0, 2, 0), 1);
    SimulatorSource source;
    SystemArchiveClock clock;
    ScriptedMessageBoxes boxes;
    ArchiveAlertBoxes alerts{boxes};
    auto state = std::make_shared<ArchiveState>();
    ArchiveWriterThread writer(state, folder, {source, clock, alerts});
    ASSERT_TRUE(writer.start());
    state->record();
    // 48 + 2 * 196 is 440 bytes, the header and two whole records. Waiting for the size instead of
    // a fixed time makes sure that the dump has at least two rows to check.
    ASSERT_TRUE(archivefiles::eventually(
        [&] { return QFile(path(ArchiveFileName::temporary())).size() >= 48 + 2 * 196; }));
    // Recording is stopped and the writer ended before the link is closed, because its source
    // reads through that link. While it runs, the recording lies under the temporary name;
    // afterwards it is looked for under the dated one.
    state->stopRecording();
    writer.end();
    dll_comClose();

    const QDate today = QDate::currentDate();
    const QString file = path(ArchiveFileName::dated({today.day(), today.month(), today.year()}, 0));
    const ToolRun run = runTool({"dump", file});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], ArchiveCsv::headerRow().chopped(2));
    for (const QString& line : lines.mid(1)) {
        SCOPED_TRACE(line.toStdString());
        const QStringList fields = line.split(',');
        // Four leading fields (date, time, link and alarms) and 46 values, so value n stands in
        // field 4 + n.
        ASSERT_EQ(fields.size(), 50);
        EXPECT_EQ(fields[0], today.toString(Qt::ISODate));
        EXPECT_EQ(fields[2], "1");
        EXPECT_EQ(fields[4 + 0], "12.3");
        EXPECT_EQ(fields[4 + 14], "231");
    }

    // The program itself writes the same bytes.
    QProcess tool;
    tool.start(program("vkp-archive"), {"dump", file});
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), run.out);
}

// The rows of a CSV file as Python's csv module reads them (strict: a stray quote is an error), a byte-order
// mark taken off; empty when the file does not read.
QList<QStringList> csvRows(const QString& file, const QString& separator) {
    // With -c, Python puts the file in argv[1] and the separator in argv[2]. newline='' leaves
    // line ends to the csv module, as it requires, and JSON brings the cells back without a second
    // parser for quotes and commas.
    static const char* kReader =
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], strict=True))))\n";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), kReader, file, separator});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// The program's standard output into a file; its exit status.
int runInto(const QStringList& args, const QString& file) {
    QProcess tool;
    tool.setStandardOutputFile(file);
    tool.start(program("vkp-archive"), args);
    if (!tool.waitForFinished(30000))
        return -1;
    return tool.exitCode();
}

using archivefiles::MotorPhase;

// Two starts, the second without the relay's own figures; a file whose motor runs from its first record on.
const std::vector<MotorPhase> kTwoStarts{{10, 1, 0, 20}, {2, 1, 300, 25}, {18, 1, 150, 30, 280, 3},
                                         {30, 1, 2, 40}, {5, 1, 80, 45},  {10, 1, 0, 50}};
// The first 10 seconds at 20.0 A are no start, because the file does not show the motor standing
// still before them. The one start counted is the 3 seconds at 11.0 A, which follow 5 seconds
// without current.
const std::vector<MotorPhase> kRunningAtStart{
    {10, 1, 200, 60}, {5, 1, 0, 55}, {3, 1, 110, 57}, {2, 1, 0, 58}};

TEST_F(ArchiveToolTest, StartsWritesATableAndASummaryPerFile) {
    using namespace ArchiveToolText;
    // The phases last 10, 2, 18, 30, 5 and 10 seconds from 08:00:00. Current flows from second 10
    // for 2 + 18 = 20 seconds with a peak of 30.0 A, then again from second 60 for 5 seconds. The
    // 0.2 A between them counts as stopped, otherwise the two starts would merge into one.
    archivefiles::write(path("two.db"),
                        archivefiles::file({5, 3, 2024}, archivefiles::motorRecording(8 * 3600, kTwoStarts)));
    archivefiles::write(path("running.db"),
                        archivefiles::file({6, 3, 2024}, archivefiles::motorRecording(0, kRunningAtStart)));
    // A single record spans no time, so the starts per hour cannot be worked out and are shown as
    // having no value, like the longest start and the peak.
    archivefiles::write(path("stopped.db"),
                        archivefiles::file({7, 3, 2024}, archivefiles::motorRecording(0, {{1, 1, 0, 0}})));
    const QString header = startsColumns.join('\t') + '\n';
    // The span runs from the first record to the last: 75 records a second apart make 74 seconds,
    // and 2 starts in 74 seconds are 2 * 3600 / 74 = 97.3 an hour. In the second file 1 * 3600 /
    // 19 gives 189.5. The longest run and the peak there come from the counted start, not from the
    // run already under way.
    const QString expected =
        startsFile.arg(path("two.db")) + header + "08:00:10\t20\t30.0\t28.0\t3\t20\t40\t" + endStopped +
        '\n' + "08:01:00\t5\t8.0\t" + noValue + '\t' + noValue + "\t40\t50\t" + endStopped + '\n' +
        summaryCount.arg(2) + summarySpan.arg(74) + summaryPerHour.arg("97.3") + summaryLongest.arg(20) +
        summaryPeak.arg("30.0") + '\n' + startsFile.arg(path("running.db")) + header + "00:00:15\t3\t11.0\t" +
        noValue + '\t' + noValue + "\t55\t58\t" + endStopped + '\n' + summaryCount.arg(1) +
        summarySpan.arg(19) + summaryPerHour.arg("189.5") + summaryLongest.arg(3) + summaryPeak.arg("11.0") +
        summaryRunningAtStart + '\n' + startsFile.arg(path("stopped.db")) + header + summaryCount.arg(0) +
        summarySpan.arg(0) + summaryPerHour.arg(noValue) + summaryLongest.arg(noValue) +
        summaryPeak.arg(noValue) + '\n';
    const ToolRun run = runTool({"starts", path("two.db"), path("running.db"), path("stopped.db")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected);
    EXPECT_TRUE(run.err.isEmpty());

    // The program itself, under the locale the tests run in, prints the same decimal points.
    QProcess tool;
    tool.start(program("vkp-archive"), {"starts", path("two.db"), path("running.db"), path("stopped.db")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), expected);
}

TEST_F(ArchiveToolTest, StartsHelpNamesTheThresholdsTheSearchUses) {
    // The thresholds are kept in tenths of an ampere. Formatting them here as the tool does ties
    // the help text to the constants, so changing one without the other fails.
    for (std::int32_t tenths : {MotorStarts::kStoppedBelow, MotorStarts::kRunningFrom}) {
        SCOPED_TRACE(tenths);
        EXPECT_TRUE(
            ArchiveToolText::startsUsage.contains(ArchiveCsv::scaled(tenths, 10) + QStringLiteral(" А")));
    }
}

// One row per start with the file's name first; what the relay did not record is an empty cell. A damaged
// file gives the starts of its sound records, then check's first problem; a missing one only the problem.
TEST_F(ArchiveToolTest, StartsAsCsvReadBackRowByRow) {
    using namespace ArchiveToolText;
    // The comma and the quotes in the name force the writer to quote the cell and double the
    // quotes inside it; reading the file back shows whether the name survived.
    const QString two = path("two, \"starts\".db");
    archivefiles::write(two,
                        archivefiles::file({5, 3, 2024}, archivefiles::motorRecording(8 * 3600, kTwoStarts)));
    archivefiles::write(path("torn.db"),
                        archivefiles::file({6, 3, 2024}, archivefiles::motorRecording(0, kRunningAtStart)) +
                            "torn");
    const QString out = path("starts.csv");
    QProcess tool;
    tool.setStandardOutputFile(out);
    tool.start(program("vkp-archive"), {"starts", "--csv", two, path("torn.db"), path("gone.db")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    // Two of the three files have a problem, so the status is 1 although starts were written for
    // the sound one and the torn one.
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardError()),
              problemLine.arg(path("torn.db"), tornRecord.arg(4)) +
                  problemLine.arg(path("gone.db"), noSuchFile));
    const QList<QStringList> expected{
        QStringList{startsFileColumn, startsDateColumn} + startsColumns,
        {two, "2024-03-05", "08:00:10", "20", "30.0", "28.0", "3", "20", "40", endStopped},
        {two, "2024-03-05", "08:01:00", "5", "8.0", "", "", "40", "50", endStopped},
        {path("torn.db"), "2024-03-06", "00:00:15", "3", "11.0", "", "", "55", "58", endStopped},
    };
    EXPECT_EQ(csvRows(out, ","), expected);
    // The CSV reader accepts other line ends as well, so the CR LF has to be looked for in the raw
    // bytes.
    EXPECT_TRUE(archivefiles::read(out).contains("\r\n"));
}

TEST_F(ArchiveToolTest, DumpRangeKeepsTheRecordsFromToInclusive) {
    const ArchiveDay day{5, 3, 2024};
    // 09:59:58 to 10:00:03.
    const std::vector<_tagSTRUCT_DATA> records = archivefiles::motorRecording(10 * 3600 - 2, {{6, 1, 42, 7}});
    archivefiles::write(path("range.db"), archivefiles::file(day, records));
    struct Case {
        QStringList options;
        int first, last; // the records dumped
    };
    // The six records lie one second apart, so index 2 is 10:00:00 and "10:00" means 10:00:00.
    // Both ends are included: up to 10:00:01 gives indexes 0 to 3. The order of the two options
    // does not matter, and the hour may have one digit. A pair of 6, 5 stands for no records; the
    // loop below then adds nothing and only the header row is expected, with status 0.
    const Case cases[] = {
        {{}, 0, 5},
        {{"--from", "10:00"}, 2, 5},
        {{"--to", "10:00:01"}, 0, 3},
        {{"--from", "9:59:59", "--to", "10:00:02"}, 1, 4},
        {{"--to", "10:00:02", "--from", "09:59:59"}, 1, 4},
        {{"--from", "10:00:03", "--to", "10:00:03"}, 5, 5},
        {{"--from", "10:00:04"}, 6, 5},
        {{"--to", "09:59:57", "--spreadsheet"}, 6, 5},
        {{"--from", "00:00", "--to", "23:59:59"}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const bool spreadsheet = c.options.contains("--spreadsheet");
        const ArchiveCsv::Dialect dialect = spreadsheet ? ArchiveCsv::kSpreadsheet : ArchiveCsv::kPlain;
        QString expected =
            (spreadsheet ? QString(ArchiveCsv::kByteOrderMark) : QString()) + ArchiveCsv::headerRow(dialect);
        for (int i = c.first; i <= c.last; ++i)
            expected += ArchiveCsv::row(day, records[size_t(i)], dialect);
        const ToolRun run = runTool(QStringList{"dump"} + c.options + QStringList{path("range.db")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, expected);
    }
}

TEST_F(ArchiveToolTest, DumpRefusesABadTimeWithAUsageError) {
    using namespace ArchiveToolText;
    archivefiles::write(path("range.db"), archivefiles::file({5, 3, 2024}, {sample(1)}));
    for (const char* option : {"--from", "--to"}) {
        // The hour must stay below 24, minutes and seconds below 60, and minutes need two digits.
        // The full-width digit counts as a digit in Unicode but is not accepted here. "-1:00"
        // begins like an option yet is taken as the value and refused as a time.
        for (const char* time : {"24:00", "10:60", "10:00:60", "10", "10:0", "ab:cd", "", "10:00:00:00",
                                 "-1:00", "１0:00", "10.00"}) {
            SCOPED_TRACE(std::string(option) + " " + time);
            const ToolRun run = runTool({"dump", option, time, path("range.db")});
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_EQ(run.err, badTimeOption.arg(time, option) + usage);
        }
    }
    // An option at the end of the line has no value, even though the file before it is valid. In
    // the last case 10:00 means 10:00:00, one second before the start of the range; a reversed
    // range is a usage error and not an empty dump.
    const std::pair<QStringList, QString> errors[] = {
        {{"dump", path("range.db"), "--from"}, missingOptionValue.arg("--from")},
        {{"dump", path("range.db"), "--to"}, missingOptionValue.arg("--to")},
        {{"dump", "--from", "10:00:01", "--to", "10:00", path("range.db")}, emptyRange},
    };
    for (const auto& [args, text] : errors) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, text + usage);
    }
}

// For a spreadsheet set up for Russian: the byte-order mark, ';' between cells, a decimal comma in every
// number, the rest as in the plain dump; both read back by a CSV reader cell for cell.
TEST_F(ArchiveToolTest, DumpForASpreadsheetHasAByteOrderMarkSemicolonsAndDecimalCommas) {
    // The three values cover the kinds of cell that matter: 123 in tenths becomes 12,3, -100 in
    // hundredths becomes -1,00, and -80 at index 28 gives a text in place of a number.
    _tagSTRUCT_DATA record = sample(2);
    record.nValue[0] = 123;
    record.nValue[45] = -100;
    record.nValue[28] = -80; // a shorted sensor: a text cell
    archivefiles::write(path("sheet.db"), archivefiles::file({5, 3, 2024}, {record, sample(3)}));
    ASSERT_EQ(runInto({"dump", "--spreadsheet", path("sheet.db")}, path("sheet.csv")), 0);
    ASSERT_EQ(runInto({"dump", path("sheet.db")}, path("plain.csv")), 0);
    const QByteArray bytes = archivefiles::read(path("sheet.csv"));
    // The mark is checked in the raw bytes because csvRows takes it off while reading.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "date;time;link;alarms;Действующее значение фазного тока Ф1, А;"))
        << bytes.left(80).toStdString();
    EXPECT_TRUE(bytes.contains("\r\n2024-03-05;02:14:26;0;1 6 32;12,3;"));
    EXPECT_TRUE(bytes.contains(";-1,00\r\n"));
    EXPECT_FALSE(archivefiles::read(path("plain.csv")).startsWith("\xEF\xBB\xBF"));

    const QList<QStringList> sheet = csvRows(path("sheet.csv"), ";");
    const QList<QStringList> plain = csvRows(path("plain.csv"), ",");
    ASSERT_EQ(sheet.size(), 3);
    ASSERT_EQ(plain.size(), 3);
    // Anchored at both ends, so only a cell that is a decimal number as a whole has its point
    // turned into a comma. Dates, times, whole numbers and the column names must be the same in
    // both dumps.
    const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    for (int r = 0; r < plain.size(); ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(sheet[r].size(), 50);
        ASSERT_EQ(plain[r].size(), 50);
        for (int c = 0; c < 50; ++c) {
            SCOPED_TRACE(c);
            QString cell = plain[r][c];
            if (decimal.match(cell).hasMatch())
                cell.replace('.', ',');
            EXPECT_EQ(sheet[r][c], cell);
        }
    }
    EXPECT_EQ(sheet[1][4 + 28], PanelText::sensorShorted);
    EXPECT_EQ(sheet[1][4 + 0], "12,3");
}

} // namespace
