/*
 * Asks the device for its version and, as a separate step, explains why its port would not open.
 * read() works through the tarvesk_io calls and reduces each failure to -1. portFailure() then
 * tries the port itself through SerialLine, because the system's error number is needed to tell a
 * busy port from a refused one.
 */
#include "app/VersionRegister.h"

#include "DeviceOwner.h"
#include "LogCategories.h"
#include "SerialLine.h"
#include "resources/ConfiguratorStrings.h"
#include "tarvesk_io.h"

#include <cerrno>
#include <cstring>

int VersionRegister::read(const LinkSettings& link, int reg) {
    if (reg == 0)
        return -1;
    const std::int32_t opened = link.openPort();
    if (opened != 0) {
        qCDebug(lcConfigurator) << "version read: port" << link.port << "not opened, code" << opened;
        return -1;
    }
    std::int32_t value = 0;
    const std::int32_t result =
        ReadSInt(static_cast<std::uint32_t>(link.address), static_cast<std::uint32_t>(reg), &value);
    // Comes before the result is judged, so the port is closed after a failed read too.
    ClosePort();
    qCDebug(lcConfigurator) << "version read: register" << reg << "code" << result << "value" << value;
    return result == 0 ? value : -1;
}

std::optional<QString> VersionRegister::portFailure(const LinkSettings& link) {
    // A port name without a device path leaves nothing to probe, and the caller keeps its general
    // failure text.
    const std::optional<std::string> path = SerialLine::devicePath(link.port.toStdU16String());
    if (!path)
        return std::nullopt;
    SerialLine line;
    const int error = line.open(*path);
    // These two errors have a text of their own; with any other result, the caller's message
    // stands.
    if (error != EBUSY && error != EACCES)
        return std::nullopt;
    const QString text =
        ConfiguratorText::portNotOpened.arg(link.port).arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    return error == EACCES ? text + accessAdvice(*path) : text;
}

QString VersionRegister::accessAdvice(const std::string& path) {
    const std::optional<std::string> group = DeviceOwner::groupOf(path);
    if (!group)
        return {};
    return ConfiguratorText::portAccessAdvice.arg(QString::fromLocal8Bit(*group),
                                                  QString::fromLocal8Bit(DeviceOwner::currentUser()));
}
