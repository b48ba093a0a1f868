/*
 * Expands typed text into single addresses, giving no list at all as soon as one item is wrong.
 */
#include "command_line/AddressList.h"

#include "SlaveAddress.h"

#include <algorithm>

namespace {

// Keeps the first place of a repeated address: 5,3-6 gives 5, 3, 4, 6.
void add(std::vector<int>& addresses, int address) {
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
        addresses.push_back(address);
}

} // namespace

std::optional<std::vector<int>> AddressList::parse(const QString& text) {
    std::vector<int> addresses;
    for (const QString& item : text.split(u',')) {
        const qsizetype dash = item.indexOf(u'-');
        // Without a dash the item is a range of one, so 5 runs from 5 to 5. Only the first dash
        // divides.
        const std::optional<int> first = SlaveAddress::parse(item.left(dash < 0 ? item.size() : dash).toStdU16String());
        const std::optional<int> last = dash < 0 ? first : SlaveAddress::parse(item.mid(dash + 1).toStdU16String());
        if (!first || !last || *first > *last)
            return std::nullopt;
        for (int address = *first; address <= *last; ++address)
            add(addresses, address);
    }
    return addresses;
}
