/*
 * Binds a device library and picks the version record that the main window works with. run() does
 * both steps for either mode. online() gives it a reader that asks the device and, when that fails
 * although the library was bound, probes the port for a more exact message.
 */
#include "app/DeviceStart.h"

#include "LogCategories.h"
#include "app/VersionRegister.h"
#include "resources/ConfiguratorStrings.h"

DeviceStart::Outcome DeviceStart::run(DeviceLibraryReader& reader, const std::string& path,
                                      std::optional<int> offlineIndex, const VersionReader& readVersion) {
    switch (reader.bind(path)) {
    case DeviceLibraryReader::Outcome::cannotLoad:
        return {-1, ConfiguratorText::libraryNotLoaded};
    case DeviceLibraryReader::Outcome::symbolMissing:
        return {-1, ConfiguratorText::librarySymbolMissing};
    case DeviceLibraryReader::Outcome::bound:
        break;
    }
    const auto& versions = reader.contents().versions;
    // An index outside the list, such as -1, ends in the failure below and does not reach
    // readVersion, which may be empty offline.
    if (offlineIndex && *offlineIndex >= 0 && *offlineIndex < static_cast<int>(versions.size()))
        return {*offlineIndex, {}};
    if (offlineIndex)
        return {-1, ConfiguratorText::deviceNotFound};
    const int reported = readVersion(reader.contents().versionAddress);
    qCDebug(lcConfigurator) << "device reports version" << reported;
    // -1 is the reader's mark for failure, so it is not looked up among the records.
    const std::optional<int> index = reported == -1 ? std::nullopt : firstMatching(versions, reported);
    if (!index)
        return {-1, ConfiguratorText::deviceNotFound};
    return {*index, {}};
}

DeviceStart::Outcome DeviceStart::online(DeviceLibraryReader& reader, const std::string& path,
                                         const LinkSettings& link) {
    const Outcome outcome =
        run(reader, path, std::nullopt, [&link](int reg) { return VersionRegister::read(link, reg); });
    // When the library itself did not bind, its own message stands and the port is not probed.
    if (outcome.failure.isEmpty() || !reader.isBound())
        return outcome;
    if (const std::optional<QString> port = VersionRegister::portFailure(link))
        return {-1, *port, ConfiguratorText::comErrorCaption};
    return outcome;
}

// With numbers 3, 5, 5 a search for 5 gives index 1.
std::optional<int> DeviceStart::firstMatching(const std::vector<DeviceVersion>& versions, int number) {
    for (std::size_t i = 0; i < versions.size(); ++i)
        if (versions[i].number == number)
            return static_cast<int>(i);
    return std::nullopt;
}
