/*
 * Turns the device libraries into a lookup from a firmware number to model names. load fills the
 * catalog; identify gathers the models that list the relay's number and lets onlyIn pick the
 * register to ask about. Candidates are pointers into the loaded models, so the catalog must not
 * change during a call.
 */
#include "RelayCatalog.h"

#include "DeviceLibraryReader.h"

#include <algorithm>

RelayCatalog RelayCatalog::load(const QString& pluginDir) {
    RelayCatalog catalog;
    for (const _tagSTRUCT_LIB& library : DeviceLibraryReader::scan(pluginDir.toStdString())) {
        DeviceLibraryReader reader;
        // A library that does not bind is skipped, and the rest still load.
        if (reader.bind(library.wPath) != DeviceLibraryReader::Outcome::bound)
            continue;
        const DeviceLibraryContents& contents = reader.contents();
        Model model{QString::fromStdU16String(contents.nameLong), {}};
        for (const DeviceVersion& version : contents.versions) {
            Firmware firmware{version.number, {}};
            for (const ParameterRow& row : version.rows)
                firmware.registers.push_back(row.address);
            // onlyIn searches these lists with binary_search, which needs them sorted.
            std::sort(firmware.registers.begin(), firmware.registers.end());
            model.firmwares.push_back(std::move(firmware));
        }
        // Tested before the push below, so the first library that binds sets the register and
        // later ones cannot change it.
        if (catalog.models_.empty())
            catalog.versionRegister_ = contents.versionAddress;
        catalog.models_.push_back(std::move(model));
    }
    return catalog;
}

const RelayCatalog::Firmware* RelayCatalog::Model::find(int number) const {
    auto found = std::find_if(firmwares.begin(), firmwares.end(),
                              [number](const Firmware& firmware) { return firmware.number == number; });
    return found == firmwares.end() ? nullptr : &*found;
}

// Gives the lowest register absent from all the other lists: own 1, 2, 5 against 1, 3 and 2 gives
// 5.
std::optional<int> RelayCatalog::onlyIn(const Firmware& own, const std::vector<const Firmware*>& others) {
    for (int reg : own.registers)
        if (std::none_of(others.begin(), others.end(), [reg](const Firmware* other) {
                return std::binary_search(other->registers.begin(), other->registers.end(), reg);
            }))
            return reg;
    return std::nullopt;
}

RelayCatalog::Identity RelayCatalog::identify(int firmware, const std::function<bool(int)>& answers) const {
    std::vector<std::pair<const Model*, const Firmware*>> candidates;
    for (const Model& model : models_)
        if (const Firmware* found = model.find(firmware))
            candidates.emplace_back(&model, found);
    Identity identity;
    for (const auto& [model, own] : candidates) {
        std::vector<const Firmware*> others;
        for (const auto& other : candidates)
            if (other.second != own)
                others.push_back(other.second);
        // A model with no register of its own stays a candidate; so does one whose register reads.
        const std::optional<int> reg = candidates.size() > 1 ? onlyIn(*own, others) : std::nullopt;
        // A single candidate is accepted without asking the relay. With two, if A's own register
        // does not read and B has none of its own, B alone remains.
        if (!reg || answers(*reg))
            identity.models.append(model->name);
    }
    return identity;
}
