/*
 * Loads the contents of the device libraries in a folder once, then answers lookups by name and
 * firmware from that memory. A library that fails to bind is left out, so find() does not know its
 * devices.
 */
#include "command_line/DeviceTables.h"

#include "DeviceLibraryReader.h"
#include "app/DeviceStart.h"

DeviceTables::DeviceTables(const QString& folder) {
    for (const _tagSTRUCT_LIB& library : DeviceLibraryReader::scan(folder.toStdString())) {
        DeviceLibraryReader reader;
        if (reader.bind(library.wPath) == DeviceLibraryReader::Outcome::bound)
            libraries_.push_back(reader.contents());
    }
}

std::optional<DeviceTables::Table> DeviceTables::find(const QString& nameLong, int version) const {
    for (const DeviceLibraryContents& library : libraries_) {
        if (QString::fromStdU16String(library.nameLong) != nameLong)
            continue;
        // Without a matching version the search goes on, since another library may carry the same
        // name.
        if (const std::optional<int> index = DeviceStart::firstMatching(library.versions, version)) {
            const DeviceVersion& record = library.versions[static_cast<std::size_t>(*index)];
            return Table{{nameLong, library.versionAddress, record.number, record.rows},
                         QString::fromStdU16String(library.nameShort)};
        }
    }
    return std::nullopt;
}
