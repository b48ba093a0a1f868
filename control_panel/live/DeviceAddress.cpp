/*
 * Turns typed text into a slave address, refusing signs, spaces and non-ASCII digits before any
 * conversion.
 */
#include "live/DeviceAddress.h"

#include <algorithm>

std::optional<std::int32_t> DeviceAddress::parse(const QString& text) {
    const bool digitsOnly =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitsOnly)
        return std::nullopt;
    bool ok = false;
    // Leading zeros pass, so "007" gives 7; too many digits clear ok.
    const qlonglong address = text.toLongLong(&ok);
    if (!ok || !valid(address))
        return std::nullopt;
    return static_cast<std::int32_t>(address);
}
