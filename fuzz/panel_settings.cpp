// The panel's stored settings record (PanelSettings::fromBytes / toBytes).
// Oracles: only a record of exactly 1108 bytes is read; saving what was read gives the stored bytes back,
// except that each text ends inside its field; reading the saved bytes and saving again changes nothing;
// no text read reaches past its field.

#include "FuzzInput.h"
#include "settings/PanelSettings.h"

namespace {

constexpr std::size_t kTextOffsets[] = {offsetof(PanelSettings, wComPort), offsetof(PanelSettings, wPassword)};

bool isLastUnitOfText(qsizetype i) {
    for (std::size_t offset : kTextOffsets) {
        const std::size_t last = offset + 2 * (PanelSettings::kTextUnits - 1);
        if (std::size_t(i) == last || std::size_t(i) == last + 1)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray stored(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<PanelSettings> read = PanelSettings::fromBytes(stored);
    fuzzCheck(read.has_value() == (size == PanelSettings::kRecordSize), "record size");
    if (!read)
        return 0;
    const QByteArray saved = read->toBytes();
    fuzzCheck(saved.size() == PanelSettings::kRecordSize, "saved size");
    for (qsizetype i = 0; i < saved.size(); ++i)
        fuzzCheck(saved[i] == (isLastUnitOfText(i) ? '\0' : stored[i]), "saved bytes differ from the stored");
    const std::optional<PanelSettings> again = PanelSettings::fromBytes(saved);
    fuzzCheck(again && again->toBytes() == saved, "load(save(x)) != x");
    fuzzCheck(PanelSettings::text(read->wComPort).size() < PanelSettings::kTextUnits, "port text length");
    fuzzCheck(PanelSettings::text(read->wPassword).size() < PanelSettings::kTextUnits, "password text length");
    return 0;
}
