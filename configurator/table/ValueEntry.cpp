#include "table/ValueEntry.h"

#include "SettingStep.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The text as a single-precision "%f" conversion would read it: a sign alone reads as 0. Empty when the
// number is beyond single precision.
std::optional<float> readNumber(const QString& text) {
    QByteArray digits = text.toLatin1();
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    float number = 0.0f;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), number);
    if (error == std::errc::result_out_of_range)
        return std::nullopt;
    return error == std::errc() ? number : 0.0f;
}

bool offTheStep(float x, int step) {
    if (step == 1)
        return false;
    const int quotient = static_cast<int>(x) / step;
    return x / static_cast<float>(step) - static_cast<float>(quotient) > 0.0f;
}

} // namespace

bool ValueEntry::charactersAllowed(const QString& text) {
    bool digitSeen = false;
    bool pointSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digitSeen = true;
        else if ((c == u'+' || c == u'-') && i == 0)
            continue;
        else if (c == u'.' && digitSeen && !pointSeen)
            pointSeen = true;
        else
            return false;
    }
    return true;
}

EntryVerdict ValueEntry::check(const QString& text, const ParameterRow& row, std::u16string_view shortName) {
    using Kind = EntryVerdict::Kind;
    if (!charactersAllowed(text))
        return {Kind::rejected};
    if (text.isEmpty())
        return {Kind::empty};
    const std::optional<float> number = readNumber(text);
    if (!number)
        return {Kind::rejected};
    const float x = row.divisor == 0 ? *number : *number * static_cast<float>(row.divisor);
    // The limits come before the step rule so that only values inside them are converted to integers.
    if (x > static_cast<float>(row.max) || x < static_cast<float>(row.min))
        return {Kind::rejected};
    if (offTheStep(x, settingStep(shortName, row.address)))
        return {Kind::rejected};
    return {Kind::accepted, static_cast<std::int32_t>(std::trunc(x))};
}
