/*
 * Formats a found relay as text for people or as a CSV row. Both forms tell apart a device without
 * a version, a version no library knows, and a known one that may fit several models.
 */
#include "ScanReport.h"

#include "ScanStrings.h"

namespace {

const QString kModelSeparator = QStringLiteral(" / ");

} // namespace

QString ScanReport::modelText(const FoundRelay& relay) {
    return relay.supported() ? relay.models.join(kModelSeparator) : ScanText::unknownModel;
}

QString ScanReport::line(const FoundRelay& relay) {
    const QString what = relay.firmware
                             ? ScanText::relayLine.arg(modelText(relay))
                                   .arg(*relay.firmware)
                                   .arg(relay.supported() ? ScanText::supported : ScanText::notSupported)
                             : ScanText::noVersionRegister + ", " + ScanText::notSupported;
    // The description goes in last, so a percent sign in it is not taken for a placeholder.
    return ScanText::foundLine.arg(relay.address).arg(relay.baud).arg(what);
}

QString ScanReport::csvField(const QString& text) {
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n'))
        return text;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    return '"' + QString(text).replace('"', QStringLiteral("\"\"")) + '"';
}

// Models A and B with version 12 at address 5 give "5,9600,A / B,12,1"; a device without a version
// gives "5,9600,,,0". The three texts go in by one arg call, so a "%4" in a model name stays as it
// is.
QString ScanReport::csvRow(const FoundRelay& relay) {
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(relay.address)
        .arg(relay.baud)
        .arg(csvField(relay.supported() ? relay.models.join(kModelSeparator) : QString()),
             relay.firmware ? QString::number(*relay.firmware) : QString(), relay.supported() ? "1" : "0");
}
