/*
 * Tests what is exported for the time range shown on the graph, and the service report made from
 * it. The RangeExport tests follow the path from window to range, then from range and records to
 * alarms, graph statistics, motor starts and the file name, all gathered in a ServiceReportInput.
 * The ServiceReport tests begin with a ready input and check the HTML and the PDF rendered from
 * it. Expected alarm and measurement names are read from the DLL's own tables, so they follow any
 * change there.
 */
#include "archive/ArchiveToolStrings.h"
#include "browser/GraphGeometry.h"
#include "browser/RangeExport.h"
#include "resources/PanelStrings.h"
#include "VKP417DLL.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Only value 0 is filled, and the time is split into hour, minute and second, so a second must lie
// within one day.
_tagSTRUCT_DATA record(int second, std::int32_t current, std::uint32_t mask = 0, bool link = true) {
    _tagSTRUCT_DATA r{};
    r.nLink = link ? 1 : 0;
    r.nHour = std::uint16_t(second / 3600);
    r.nMinute = std::uint16_t(second / 60 % 60);
    r.nSecond = std::uint16_t(second % 60);
    r.nAlarmMask = mask;
    r.nValue[0] = current;
    return r;
}

QString alarmName(int alarm) {
    return QString::fromUtf16(dll_nErrInfo[alarm].wName);
}

// Joins name and time, so one list comparison checks which alarms came, when, and in what order.
QStringList namesOf(const std::vector<AlarmHistoryRow>& rows) {
    QStringList names;
    for (const AlarmHistoryRow& row : rows)
        names << row.name + ' ' + row.time;
    return names;
}

GraphScale scaleOf(int measurement, bool shown = true) {
    GraphScale scale;
    scale.measurement = measurement;
    // kNone means no measurement, so the table must not be read with it as an index.
    scale.divisor = measurement == GraphScale::kNone ? 1 : dll_nMeasureInfo[measurement].nDivisor;
    // Red is in the lowest byte, so the report has to give this colour as red DC, green 34, blue
    // 30.
    scale.colour = 0x3034DC;
    scale.shown = shown;
    return scale;
}

} // namespace

TEST(RangeExport, TheShownRangeRunsFromTheWindowsStartSecondToItsEndWithinTheDay) {
    struct Case {
        const char* name;
        int first, last; // zoomTo; -1 for the whole day
        ArchiveRange range;
    };
    // The span of 10 s is widened around its middle: 105 - 30 = 75 and 105 + 30 = 135. A window
    // that ends at midnight gives kLastSecond, the last second a range can hold.
    const Case cases[] = {{"whole day", -1, -1, {0, ArchiveRange::kLastSecond}},
                          {"an hour", 3600, 7200, {3600, 7200}},
                          {"a short span widened to 60 s", 100, 110, {75, 135}},
                          {"up to midnight", 86000, 86400, {86000, ArchiveRange::kLastSecond}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeWindow window;
        // With -1 the window stays as constructed, which is the whole day.
        if (c.first >= 0)
            window.zoomTo(c.first, c.last);
        const ArchiveRange range = RangeExport::shownRange(window);
        EXPECT_EQ(range.from, c.range.from);
        EXPECT_EQ(range.to, c.range.to);
    }
}

TEST(RangeExport, AlarmsOfTheRangeAreThoseThatBecameActiveInsideIt) {
    // Alarm 0 is active before the range and stays on; alarm 1 comes, goes and comes again inside it;
    // alarm 2 comes after it.
    const std::vector<_tagSTRUCT_DATA> records = {
        record(100, 0, 0b001), record(200, 0, 0b001), record(300, 0, 0b011), record(400, 0, 0b001),
        record(500, 0, 0b011), record(600, 0, 0b111), record(700, 0, 0)};
    struct Case {
        const char* name;
        ArchiveRange range;
        QStringList rows;
    };
    // An alarm is listed at the record where its bit appears, judged against the record before it
    // even if that one is outside the range. Alarm 0 is therefore missing from 150 to 550, where
    // it was already on, but counts at 100 s, which has no earlier record. Alarm 1 gets two rows,
    // at 300 s and 500 s.
    const Case cases[] = {
        {"inside", {150, 550}, {alarmName(1) + " 00:05:00", alarmName(1) + " 00:08:20"}},
        {"from the first record", {0, 250}, {alarmName(0) + " 00:01:40"}},
        {"the last alarm only", {600, 700}, {alarmName(2) + " 00:10:00"}},
        {"no record inside", {801, 900}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namesOf(RangeExport::alarms(records, c.range)), c.rows);
    }
}

TEST(RangeExport, EachShownGraphGetsItsStatisticsOverTheRangesLinkedRecordsAndNoneWithoutThem) {
    const std::vector<_tagSTRUCT_DATA> records = {record(10, 500), record(20, 120), record(30, 80),
                                                  record(40, 900, 0, false), record(50, 100), record(60, 999),
                                                  record(70, 300, 0, false)};
    const GraphScale scales[] = {scaleOf(0), scaleOf(GraphScale::kNone), scaleOf(0, false), scaleOf(1),
                                 scaleOf(0)};
    // Both ends of the range count. Of the records from 20 to 50 s the one at 40 s has no link,
    // which leaves raw 120, 80 and 100: least 8.0, greatest 12.0 and mean 10.0 after the divisor
    // of 10. The 500 and 999 just outside would change each figure if the ends were off by one
    // record.
    const std::vector<ServiceReportGraph> graphs = RangeExport::graphs(records, scales, {20, 50});
    ASSERT_EQ(graphs.size(), 3u); // graph 2 has no measurement, graph 3 is hidden
    EXPECT_EQ(graphs[0].number, 1);
    EXPECT_EQ(graphs[0].colour, QColor(0xDC, 0x34, 0x30).name());
    EXPECT_EQ(graphs[0].measurement, QString::fromUtf16(dll_nMeasureInfo[0].wName) + ", А");
    ASSERT_TRUE(graphs[0].statistics);
    EXPECT_DOUBLE_EQ(graphs[0].statistics->min, 8.0);
    EXPECT_DOUBLE_EQ(graphs[0].statistics->max, 12.0);
    EXPECT_DOUBLE_EQ(graphs[0].statistics->mean, 10.0);
    // Numbers are the graph's place among all of them, so leaving out graphs 2 and 3 does not
    // renumber the later ones.
    EXPECT_EQ(graphs[1].number, 4);
    EXPECT_EQ(graphs[2].number, 5);
    // The only record in this range has no link. The graphs are still listed, but without
    // statistics.
    const std::vector<ServiceReportGraph> unlinked = RangeExport::graphs(records, scales, {35, 45});
    ASSERT_EQ(unlinked.size(), 3u);
    EXPECT_FALSE(unlinked[0].statistics);
}

TEST(RangeExport, TheReportTakesTheRangesRecordsStartsAndAlarms) {
    std::vector<_tagSTRUCT_DATA> records;
    for (int second = 0; second < 600; second += 10) // a start at 100 s running to 200 s, another at 400 s
        records.push_back(record(second, (second >= 100 && second < 200) || second >= 400 ? 150 : 0,
                                 second >= 420 ? 1u : 0u));
    const std::vector<_tagSTRUCT_DATA>* all = &records;
    const GraphScale scales[] = {scaleOf(0)};
    const ServiceReportInput input =
        RangeExport::report({"05032024.db", {5, 3, 2024}, all}, scales, {300, 590}, "проверка");
    // From 300 to 590 s in steps of 10 s, both ends included, makes 30 records.
    EXPECT_EQ(input.records, 30);
    // The run from 100 to 200 s is over before the range begins, so only the start at 400 s,
    // 00:06:40, is left.
    ASSERT_EQ(input.starts.size(), 1u);
    EXPECT_EQ(input.starts[0].minute, 6);
    EXPECT_EQ(input.startSummary.count, 1);
    ASSERT_EQ(input.alarms.size(), 1u);
    EXPECT_EQ(input.alarms[0].time, "00:07:00");
    EXPECT_FALSE(input.model || input.firmware || input.address); // the recording keeps none of them
    EXPECT_EQ(input.note, "проверка");
    EXPECT_EQ(RangeExport::rangeText(input.day, input.range), "Диапазон: 05.03.2024, 00:05:00 – 00:09:50");
    // The suggested name drops the recording's extension and writes the times without colons,
    // which file names on Windows cannot contain.
    EXPECT_EQ(RangeExport::suggestedName("05032024p1.db", input.range, "pdf"), "05032024p1_000500-000950.pdf");
}

namespace {

// Each test takes a fresh copy and changes only what it needs. Graph 2 has no statistics, so the
// words for missing data appear, and the note holds angle brackets, an ampersand, quotes and a
// line break, which HTML needs converted.
ServiceReportInput reportInput() {
    ServiceReportInput input;
    input.fileName = "05032024.db";
    input.day = {5, 3, 2024};
    input.range = {8 * 3600, 9 * 3600};
    input.records = 2;
    input.graphs = {{1, "Ток, А", "#30dc34", MarkerStatistics{1.5, 42.3, 20.0}}, {2, "Напряжение, В", "#000000", {}}};
    MotorStart start;
    start.hour = 8;
    start.minute = 15;
    start.duration = 12;
    // Peak current is a raw value in tenths, shown as 31.5 in the report.
    start.peak = 315;
    input.starts = {start};
    input.startSummary.count = 1;
    input.alarms = {{3, "4", "Перегрев", "A4", "08:30:00"}};
    input.note = "Контактор <K1> & \"реле\"\nзаменён";
    return input;
}

// Extracts the text of a PDF with the external pdftotext program, which must be installed on the
// machine that runs the tests. The temporary directory lives until the function returns, so the
// file is there for as long as the program reads it.
QString pdfText(const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing writes out what is still buffered; the other process might otherwise read an
    // incomplete file.
    file.close();
    QProcess text;
    // The final "-" sends the text to standard output, from where it is read below.
    text.start("pdftotext", {"-enc", "UTF-8", "-layout", path, "-"});
    // Also false when the program could not be started, hence the hint about the package.
    EXPECT_TRUE(text.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    EXPECT_EQ(text.exitCode(), 0);
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

TEST(ServiceReport, TheHtmlHasEverySectionTheNoteEscapedAndNoNumberForWhatIsUnknown) {
    const QString html = ServiceReport(reportInput()).html("graph.png", 640);
    for (const QString& text :
         {PanelText::reportTitle, PanelText::reportRelayHeading, PanelText::reportStatisticsHeading,
          PanelText::reportStartsHeading, PanelText::reportHistoryHeading, PanelText::reportNoteHeading,
          QString("05.03.2024"), QString("08:00:00 – 09:00:00"), QString("Перегрев"), QString("08:15:00"),
          QString("31.5"), QString("42.3"), QString("1.5"), QString("20.0"),
          QString("Контактор &lt;K1&gt; &amp; &quot;реле&quot;<br>заменён"), QString("src=\"graph.png\"")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(html.contains(text));
    }
    // The escaped form is expected above; the raw one must not appear as well, since a browser
    // would take it for a tag.
    EXPECT_FALSE(html.contains("<K1>"));
    // Model, firmware and address unknown, and graph 2's three values without a record.
    EXPECT_EQ(html.count("<td>" + PanelText::reportNoData + "</td>"), 6);

    ServiceReportInput known = reportInput();
    known.model = "ВКП-417-01";
    known.firmware = 27;
    known.address = 12;
    const QString knownHtml = ServiceReport(known).html("graph.png", 640);
    EXPECT_TRUE(knownHtml.contains("<td>ВКП-417-01</td><td>27</td><td>12</td>"));
    // With model, firmware and address known, three of the six empty cells are filled and only
    // those of graph 2 remain.
    EXPECT_EQ(knownHtml.count("<td>" + PanelText::reportNoData + "</td>"), 3);
}

TEST(ServiceReport, EmptySectionsSaySoInWords) {
    ServiceReportInput input = reportInput();
    input.graphs.clear();
    input.starts.clear();
    input.alarms.clear();
    // A note of nothing but spaces and line breaks counts as no note.
    input.note = "  \n ";
    const QString html = ServiceReport(input).html("graph.png", 640);
    for (const QString& text : {PanelText::reportNoGraphs, PanelText::reportNoStarts, PanelText::reportNoAlarms,
                                PanelText::reportNoNote}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(html.contains(text));
    }
}

TEST(ServiceReport, ThePdfReadsBackWithItsHeadingsTheNoteAndTheValues) {
    QImage graph(640, 330, QImage::Format_RGB32);
    graph.fill(Qt::white);
    const QString text = pdfText(ServiceReport(reportInput()).pdfFile(graph));
    // The two lines of the note are looked for separately, because the break between them may come
    // back with other spacing. Escaping must be undone by now, so the brackets and quotes read as
    // typed.
    for (const QString& expected :
         {PanelText::reportTitle, PanelText::reportStatisticsHeading, PanelText::reportStartsHeading,
          PanelText::reportHistoryHeading, PanelText::reportNoteHeading, QString("Контактор <K1> & \"реле\""),
          QString("заменён"), QString("42.3"), QString("1.5"), PanelText::reportNoData}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    }
}
