/*
 * Moves the link settings between the store and a LinkSettings value, and opens the port from
 * them. load() fills absent keys from the struct's defaults, and openPort() turns the list
 * positions, time-outs and port name into tarvesk_io arguments. Loading checks only the address;
 * the time-outs are checked when the port is opened, so a loaded value can still hold one outside
 * the range.
 */
#include "settings/LinkSettings.h"

#include "settings/ConfiguratorStore.h"
#include "SlaveAddress.h"
#include "tarvesk_io.h"

#include <QFileInfo>

#include <iterator>

LinkSettings LinkSettings::load() {
    ConfiguratorStore store;
    const LinkSettings defaults;
    LinkSettings link;
    link.port = store.value(QStringLiteral("com_port"), defaults.port).toString();
    link.speed = store.value(QStringLiteral("com_speed"), defaults.speed).toInt();
    link.dataBits = store.value(QStringLiteral("com_bites"), defaults.dataBits).toInt();
    link.parity = store.value(QStringLiteral("com_parity"), defaults.parity).toInt();
    link.stopBits = store.value(QStringLiteral("com_stop"), defaults.stopBits).toInt();
    link.writeTimeout = store.value(QStringLiteral("com_timeWr"), defaults.writeTimeout).toInt();
    link.readTimeout = store.value(QStringLiteral("com_timeRd"), defaults.readTimeout).toInt();
    // A stored address no device answers at (an old setting, an edited file) is never used: 0 would reach
    // every device of the line, above 255 it would be cut to another one on the wire.
    link.address = SlaveAddress::usable(store.value(QStringLiteral("com_adress"), defaults.address).toLongLong());
    link.control = store.value(QStringLiteral("com_control"), defaults.control).toInt();
    link.rs485 = store.value(QStringLiteral("com_rs485"), defaults.rs485).toBool();
    return link;
}

void LinkSettings::store() const {
    // The local object hides this method's name; its setValue() is the one that readies the file
    // before the first write.
    ConfiguratorStore store;
    store.setValue(QStringLiteral("com_port"), port);
    store.setValue(QStringLiteral("com_speed"), speed);
    store.setValue(QStringLiteral("com_bites"), dataBits);
    store.setValue(QStringLiteral("com_parity"), parity);
    store.setValue(QStringLiteral("com_stop"), stopBits);
    store.setValue(QStringLiteral("com_timeWr"), writeTimeout);
    store.setValue(QStringLiteral("com_timeRd"), readTimeout);
    store.setValue(QStringLiteral("com_adress"), address);
    store.setValue(QStringLiteral("com_rs485"), rs485);
}

std::uint32_t LinkSettings::speedCode() const {
    return speed == 3 ? 4u : static_cast<std::uint32_t>(speed);
}

bool LinkSettings::timeoutAllowed(int milliseconds) {
    return milliseconds >= kShortestTimeout && milliseconds <= kLongestTimeout;
}

// 9600 gives 2; 115200 matches no entry and gives none, which leaves the fallback to the caller.
std::optional<int> LinkSettings::speedPosition(std::uint32_t baud) {
    for (int position = 0; position < static_cast<int>(std::size(kListSpeeds)); ++position)
        if (kListSpeeds[position] == baud)
            return position;
    return std::nullopt;
}

namespace {

// Replaces instead of clamping: 0 or 20000 becomes 100, not 1 or 10000. Checking before the cast
// also keeps a negative value from turning into a huge unsigned one.
std::uint32_t usableTimeout(int milliseconds) {
    return static_cast<std::uint32_t>(LinkSettings::timeoutAllowed(milliseconds) ? milliseconds
                                                                                 : LinkSettings::kDefaultTimeout);
}

} // namespace

QString LinkSettings::libraryPortName() const {
    if (!port.startsWith(u'/') || port.size() <= kLongestLibraryPath)
        return port;
    // Follows symbolic links to the real device. The result is empty when the path does not exist,
    // and then the stored name is passed on unchanged.
    const QString device = QFileInfo(port).canonicalFilePath();
    return device.isEmpty() ? port : device;
}

std::int32_t LinkSettings::openPort() const {
    SetupTimeoutRW(usableTimeout(writeTimeout), usableTimeout(readTimeout));
    // The RS-485 mode takes effect on open, so it has to be set before OpenPort.
    SetRs485Mode(rs485 ? 1 : 0);
    // The temporary UTF-16 string lives until the whole call expression ends, so the pointer stays
    // valid during OpenPort.
    return OpenPort(libraryPortName().toStdU16String().c_str(), speedCode(), static_cast<std::uint32_t>(dataBits),
                    static_cast<std::uint32_t>(parity), static_cast<std::uint32_t>(stopBits));
}
