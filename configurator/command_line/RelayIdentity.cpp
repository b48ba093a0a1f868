/*
 * Finds the parameter table of a relay by reading its firmware number, letting the catalog name
 * the models that fit, and taking the first model with a table for that firmware. When the
 * firmware cannot be read, it works out whether to report the port or a relay that does not
 * answer, and returns one text for that.
 */
#include "command_line/RelayIdentity.h"

#include "app/VersionRegister.h"
#include "command_line/ConfigToolStrings.h"
#include "tarvesk_io.h"

#include <cerrno>
#include <cstring>

namespace Text = ConfigToolText;

RelayIdentity::Found RelayIdentity::identify(const RelayCatalog& catalog, const DeviceTables& tables,
                                             const LinkSettings& link) {
    const int firmware = VersionRegister::read(link, catalog.versionRegister());
    if (firmware == -1) {
        // A port that another program holds or this user may not open is named as the configurator names it.
        if (const std::optional<QString> port = VersionRegister::portFailure(link))
            return {std::nullopt, QString(*port).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))};
        const std::int32_t opened = link.openPort();
        // Saved before ClosePort(), which may change errno.
        const int error = errno;
        ClosePort();
        if (opened != DeviceIoResult::success)
            return {std::nullopt, Text::cannotOpen.arg(link.port, QString::fromLocal8Bit(std::strerror(error)))};
        return {std::nullopt, Text::noRelay.arg(link.address)};
    }
    // The callback tells the catalog whether a register can be read; -1 means it cannot.
    const RelayCatalog::Identity identity = catalog.identify(firmware, [&link](int reg) {
        return VersionRegister::read(link, reg) != -1;
    });
    for (const QString& model : identity.models)
        if (auto table = tables.find(model, firmware))
            return {std::move(table), {}};
    return {std::nullopt, Text::unsupportedFirmware.arg(link.address).arg(firmware)};
}
