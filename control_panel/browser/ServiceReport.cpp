/*
 * Builds the service report as one HTML string from the ServiceReportInput held by the object and
 * packs it in two ways. html() joins the sections in page order; htmlFile() gives it the picture
 * as a data: URI, pdfFile() gives it a resource name and lets a QTextDocument lay the same text
 * out. Names, notes and other free text pass through escaped() before they meet markup. A section
 * with nothing to list keeps its heading and says so in a sentence, so the page has the same
 * outline for any input.
 */
#include "browser/ServiceReport.h"

#include "archive/ArchiveToolStrings.h"
#include "archive/MotorStartText.h"
#include "browser/GraphGeometry.h"
#include "browser/TimeWindow.h"
#include "resources/PanelStrings.h"

#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

namespace {

// At 96 pixels to the inch an A4 page (210 mm) is about 793 pixels wide, and the 600-pixel picture
// about 159 mm. Changing the resolution alone would change the picture's printed size.
constexpr int kPdfResolution = 96;
// The picture's width in the PDF page's pixels, so that it fills the text width of an A4 page.
constexpr int kPdfGraphWidth = 600;
// Small enough that the starts' eight columns fit the width of A4.
constexpr int kPdfFontPoints = 8;

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString heading(const QString& text) {
    return QStringLiteral("<h2>") + escaped(text) + QStringLiteral("</h2>\n");
}

QString paragraph(const QString& text) {
    return QStringLiteral("<p>") + escaped(text) + QStringLiteral("</p>\n");
}

// One table row, with `tag` as the element of each cell: "th" for the header, "td" for data.
QString cells(const QStringList& texts, const char* tag) {
    QString row = QStringLiteral("<tr>");
    // Both values go into a single arg() call, so a cell whose own text holds "%1" or "%2" is not
    // substituted a second time.
    for (const QString& text : texts)
        row += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), escaped(text));
    return row + QStringLiteral("</tr>\n");
}

// Shared by table() and statisticsSection(), which writes its own rows, so that the tables look
// alike.
const QString kTableOpen = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n");

QString table(const QStringList& header, const std::vector<QStringList>& rows) {
    QString text = kTableOpen +
                   cells(header, "th");
    for (const QStringList& row : rows)
        text += cells(row, "td");
    return text + QStringLiteral("</table>\n");
}

// Only an absent value becomes the "no data" text; a present but empty string gives an empty cell,
// and a present 0 in the overload below prints as "0".
QString knownOr(const std::optional<QString>& text) {
    return text ? *text : PanelText::reportNoData;
}

QString knownOr(const std::optional<int>& number) {
    return number ? QString::number(*number) : PanelText::reportNoData;
}

} // namespace

QString ServiceReport::valueText(const std::optional<double>& value) {
    return value ? GraphGeometry::valueText(*value) : PanelText::reportNoData;
}

// The buffer writes straight into `bytes`, which is declared first and so outlives it.
QByteArray ServiceReport::png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString ServiceReport::dataUri(const QImage& image) {
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(image).toBase64());
}

// arg() binds to the <img> literal alone, before the pieces are joined, so a percent sign in a
// section's text is never taken for a placeholder. `graphSource` goes into the attribute as given
// and must not contain a double quote; base64 and the resource name have none.
QString ServiceReport::html(const QString& graphSource, int graphWidth) const {
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>") +
           escaped(PanelText::reportTitle) + QStringLiteral("</title></head>\n<body>\n<h1>") +
           escaped(PanelText::reportTitle) + QStringLiteral("</h1>\n") + relaySection() + recordingSection() +
           heading(PanelText::reportGraphHeading) +
           QStringLiteral("<p><img src=\"%1\" width=\"%2\" alt=\"%3\"></p>\n")
               .arg(graphSource, QString::number(graphWidth), escaped(PanelText::reportGraphHeading)) +
           statisticsSection() + startsSection() + alarmsSection() + noteSection() +
           QStringLiteral("</body></html>\n");
}

QString ServiceReport::relaySection() const {
    return heading(PanelText::reportRelayHeading) +
           table({PanelText::reportModel, PanelText::reportFirmware, PanelText::reportAddress},
                 {{knownOr(input_.model), knownOr(input_.firmware), knownOr(input_.address)}});
}

QString ServiceReport::recordingSection() const {
    const ArchiveDay& day = input_.day;
    return heading(PanelText::reportRecordingHeading) +
           table({PanelText::reportFile, PanelText::reportDay, PanelText::reportRange, PanelText::reportRecords},
                 {{input_.fileName,
                   PanelText::format(PanelText::browserDateFormat, day.day, day.month, day.year),
                   TimeWindow::timeText(input_.range.from) + QStringLiteral(" – ") + TimeWindow::timeText(input_.range.to),
                   QString::number(input_.records)}});
}

// The rows are written here and not by table(), because the first cell holds markup, a square in
// the trace's colour beside the graph's number, which cells() would escape into visible tags.
QString ServiceReport::statisticsSection() const {
    const QString title = heading(PanelText::reportStatisticsHeading);
    if (input_.graphs.empty())
        return title + paragraph(PanelText::reportNoGraphs);
    QString text = title + kTableOpen +
                   cells({PanelText::reportGraphColumn, PanelText::reportMeasurementColumn,
                          PanelText::reportMinColumn, PanelText::reportMaxColumn, PanelText::reportMeanColumn},
                         "th");
    for (const ServiceReportGraph& graph : input_.graphs) {
        // Without statistics the three value cells fall to valueText(nullopt), so the graph still
        // has its row, with "no data" in place of min, max and mean.
        const auto& stats = graph.statistics;
        text += QStringLiteral("<tr><td><font color=\"%1\">&#9632;</font> %2</td>")
                    .arg(graph.colour, QString::number(graph.number));
        for (const QString& cell :
             {graph.measurement, valueText(stats ? std::optional(stats->min) : std::nullopt),
              valueText(stats ? std::optional(stats->max) : std::nullopt),
              valueText(stats ? std::optional(stats->mean) : std::nullopt)})
            text += QStringLiteral("<td>") + escaped(cell) + QStringLiteral("</td>");
        text += QStringLiteral("</tr>\n");
    }
    return text + QStringLiteral("</table>\n");
}

QString ServiceReport::startsSection() const {
    const QString title = heading(PanelText::reportStartsHeading);
    QString summary = QStringLiteral("<p>");
    // The summary arrives as lines parted by '\n', which HTML would run together, so each line
    // gets its own <br>.
    for (const QString& line : MotorStartText::summary(input_.startSummary).split(u'\n', Qt::SkipEmptyParts))
        summary += escaped(line) + QStringLiteral("<br>");
    summary += QStringLiteral("</p>\n");
    // The summary follows in both cases, after the table or after the sentence that there were no
    // starts.
    if (input_.starts.empty())
        return title + paragraph(PanelText::reportNoStarts) + summary;
    std::vector<QStringList> rows;
    for (const MotorStart& start : input_.starts)
        rows.push_back(MotorStartText::cells(start, ArchiveToolText::noValue));
    return title + table(ArchiveToolText::startsColumns, rows) + summary;
}

QString ServiceReport::alarmsSection() const {
    const QString title = heading(PanelText::reportHistoryHeading);
    if (input_.alarms.empty())
        return title + paragraph(PanelText::reportNoAlarms);
    std::vector<QStringList> rows;
    for (const AlarmHistoryRow& row : input_.alarms)
        rows.push_back({row.number, row.name, row.code, row.time});
    return title + table({PanelText::browserHistoryNumber, PanelText::browserHistoryName,
                          PanelText::browserHistoryCode, PanelText::browserHistoryTime},
                         rows);
}

// A note of nothing but white space counts as no note.
QString ServiceReport::noteSection() const {
    const QString note = input_.note.trimmed();
    if (note.isEmpty())
        return heading(PanelText::reportNoteHeading) + paragraph(PanelText::reportNoNote);
    // Escaping comes before the line breaks; the other way round the inserted tags would be
    // escaped too. "a<b", a line break and "c" become "a&lt;b<br>c".
    QString lines = escaped(note);
    lines.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return heading(PanelText::reportNoteHeading) + QStringLiteral("<p>") + lines + QStringLiteral("</p>\n");
}

// The width is taken in device-independent pixels: an image 1400 pixels wide with a device pixel
// ratio of 2 is shown 700 wide, at full sharpness on a dense screen.
QByteArray ServiceReport::htmlFile(const QImage& graph) const {
    return html(dataUri(graph), int(graph.deviceIndependentSize().width())).toUtf8();
}

// The writer is set up before print(), which starts the painting, and the font and wrapping before
// setHtml(). print() ends its own painter, which completes the PDF, so `pdf` is whole when it is
// returned although the writer still exists.
QByteArray ServiceReport::pdfFile(const QImage& graph) const {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(kPdfResolution);
    writer.setTitle(PanelText::reportTitle);
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSize(kPdfFontPoints);
    document.setDefaultFont(font);
    QTextOption wrap = document.defaultTextOption(); // headings wrap between words, never inside one
    wrap.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrap);
    // The name must be the same one that html() gets below, since the document looks the picture
    // up by the address in the <img> tag.
    document.addResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(kGraphResource)), graph);
    document.setHtml(html(QString::fromLatin1(kGraphResource), kPdfGraphWidth));
    document.print(&writer);
    return pdf;
}
