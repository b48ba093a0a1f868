#pragma once
// The printable service report of a shown range of a recording, in Russian: the relay (model, firmware and
// address where known, "нет данных" where not), the recording's file, day and range, the graph as drawn,
// min / max / mean of each shown graph over the range, the motor's starts, the alarms that became active and
// the technician's note. One HTML text for both forms: the HTML file (the picture inside as a data: URI) and
// the PDF (the picture as a resource of the text document, printed by Qt).

#include "archive/ArchiveFormat.h"
#include "archive/ArchiveRange.h"
#include "archive/MotorStarts.h"
#include "browser/AlarmHistory.h"
#include "browser/GraphMarkers.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

struct ServiceReportGraph {
    int number = 0;      // 1 to 5
    QString measurement; // name and unit
    QString colour;      // #rrggbb of the trace
    std::optional<MarkerStatistics> statistics; // none without a record with link in the range
};

struct ServiceReportInput {
    // What the recording itself does not say stays empty.
    std::optional<QString> model;
    std::optional<int> firmware;
    std::optional<int> address;
    QString fileName;
    ArchiveDay day;
    ArchiveRange range;
    qint64 records = 0; // in the range
    std::vector<ServiceReportGraph> graphs;
    std::vector<MotorStart> starts;
    MotorStartSummary startSummary;
    std::vector<AlarmHistoryRow> alarms;
    QString note;
};

class ServiceReport {
public:
    // The name by which the PDF's text document finds the picture.
    static constexpr const char* kGraphResource = "graph.png";

    explicit ServiceReport(ServiceReportInput input) : input_(std::move(input)) {}

    // The page, with `graphSource` as the picture's address; `graphWidth` its width in the page's pixels.
    QString html(const QString& graphSource, int graphWidth) const;
    // The HTML file: UTF-8, the picture inside.
    QByteArray htmlFile(const QImage& graph) const;
    // The PDF file, A4, printed from the same page.
    QByteArray pdfFile(const QImage& graph) const;

    static QByteArray png(const QImage& image);
    static QString dataUri(const QImage& image);
    // A value as the browser's graph texts print it (a decimal point under any locale).
    static QString valueText(const std::optional<double>& value);

private:
    QString relaySection() const;
    QString recordingSection() const;
    QString statisticsSection() const;
    QString startsSection() const;
    QString alarmsSection() const;
    QString noteSection() const;

    ServiceReportInput input_;
};
