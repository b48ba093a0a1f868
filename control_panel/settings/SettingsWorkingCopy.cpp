/*
 * Carries settings between the stored record and the window's working copy, and judges what its
 * number, address, time-out and port entries hold. fromRecord fills a copy and leaves the colours
 * to chooseStyle; storeInto writes the copy back over a record that still holds its old values, so
 * whatever the copy has no value for survives. The copy keeps no link to the record, which is why
 * it is passed in again at each step.
 */
#include "settings/SettingsWorkingCopy.h"

#include "settings/LinkTimeOut.h"
#include "SlaveAddress.h"

namespace {

SettingsWorkingCopy::Colors recordColors(const PanelSettings& record) {
    return {record.crBackground, record.crText, record.crParam};
}

} // namespace

SettingsWorkingCopy SettingsWorkingCopy::fromRecord(const PanelSettings& record, const Colors& system) {
    SettingsWorkingCopy copy;
    copy.speed = record.nSpeed;
    copy.dataBits = record.nDataBits;
    copy.parity = record.nParity;
    copy.stopBits = record.nStopBits;
    copy.devAddress = record.nDevAddress;
    copy.timeWrite = record.nTimeWrite;
    copy.timeRead = record.nTimeRead;
    copy.pollInterval = record.nPollInterval;
    copy.topMost = record.bTopMost != 0;
    copy.autostart = record.bAutostart != 0;
    copy.autoConnect = record.bAutoConnect != 0;
    copy.password = record.bPassword != 0;
    // Bits outside 1 to 5 are dropped here and again on storing: 0xFF becomes 0x3E.
    copy.askPassword = record.nAskPassword & kAskBits;
    // Any stored style other than 1 counts as 0, so a record with style 7 opens with the system
    // colours.
    copy.chooseStyle(record.nStyle == 1 ? 1 : 0, record, system);
    return copy;
}

void SettingsWorkingCopy::chooseStyle(int newStyle, const PanelSettings& record, const Colors& system) {
    style = newStyle;
    colors = style == 1 ? recordColors(record) : system;
}

void SettingsWorkingCopy::storeInto(PanelSettings& record) const {
    // With style 0 the copy holds the system's colours. Writing them would destroy the record's
    // own, which chooseStyle reads when style 1 is picked again.
    if (style == 1) {
        record.crBackground = colors.background;
        record.crText = colors.text;
        record.crParam = colors.value;
    }
    if (addressAccepted())
        record.nDevAddress = *devAddress;
    if (port)
        PanelSettings::setText(record.wComPort, *port);
    record.nSpeed = speed;
    record.nDataBits = dataBits;
    record.nParity = parity;
    record.nStopBits = stopBits;
    record.nTimeWrite = timeWrite.value_or(record.nTimeWrite);
    record.nTimeRead = timeRead.value_or(record.nTimeRead);
    record.nPollInterval = pollInterval.value_or(record.nPollInterval);
    record.bTopMost = topMost ? 1 : 0;
    record.bAutostart = autostart ? 1 : 0;
    record.nStyle = style;
    record.bPassword = password ? 1 : 0;
    record.bAutoConnect = autoConnect ? 1 : 0;
    record.nAskPassword = askPassword & kAskBits;
}

bool SettingsWorkingCopy::numberBoxAccepts(const QString& text, std::uint32_t largest) {
    std::uint64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        // The value so far is at most `largest`, a 32-bit number, so ten times it plus a digit
        // cannot overflow 64 bits. With a limit of 255, "256" goes 2, 25, 256 and is refused at
        // the third digit.
        value = value * 10 + static_cast<std::uint64_t>(c.unicode() - u'0');
        if (value > largest)
            return false;
    }
    return true;
}

std::optional<std::uint32_t> SettingsWorkingCopy::numberBoxValue(const QString& text, std::uint32_t largest) {
    if (text.isEmpty() || !numberBoxAccepts(text, largest))
        return std::nullopt;
    // The check above has proved the text to be digits within 32 bits, so neither the conversion
    // nor the cast loses anything.
    return static_cast<std::uint32_t>(text.toULongLong());
}

std::optional<std::int32_t> SettingsWorkingCopy::addressBoxValue(const QString& text) {
    return SlaveAddress::parse(text.toStdU16String());
}

bool SettingsWorkingCopy::addressAccepted() const { return devAddress && SlaveAddress::valid(*devAddress); }

bool SettingsWorkingCopy::timeOutAccepted(const std::optional<std::uint32_t>& value) {
    return !value || LinkTimeOut::sane(*value);
}

int SettingsWorkingCopy::portPosition(const QStringList& ports, const QString& stored) {
    // With the ports COM1 and COM3, a stored "com3" gives 1 and a stored "COM9" gives 0.
    for (int i = 0; i < ports.size(); ++i)
        if (ports[i].compare(stored, Qt::CaseInsensitive) == 0)
            return i;
    return ports.isEmpty() ? -1 : 0;
}
