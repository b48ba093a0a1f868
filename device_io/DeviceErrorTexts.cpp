#include "DeviceErrorTexts.h"

#include "ResultCode.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// Indexed by device error; the last one stands for every code without its own text.
constexpr std::array<std::string_view, 10> textsUtf8 = {
    "Нет ошибки.",
    "Принятый код функции не может быть обработан на подчиненном.",
    "Адрес данных указанный в запросе недоступен данному подчиненному.",
    "Величина содержащаяся в поле данных запроса является не допустимой величиной.",
    "Пока ведомый пытался выполнить затребованное действие произошла не восстанавливаемая ошибка.",
    "Ведомый принял запрос и обрабатывает его, но это требует много времени.",
    "Ведомый занят обработкой комманды.",
    "Ведомый не может выполнить программную функцию, принятую в запросе.",
    "Ведомый пытается читать расширенную память, но обнаружил ошибку паритета.",
    "Неизвестная ошибка.",
};
constexpr std::size_t unknownError = textsUtf8.size() - 1;

// The texts hold ASCII and Russian letters only: one or two UTF-8 bytes a character.
std::string toCp1251(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        const char32_t letter = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (letter == U'Ё')
            out += '\xA8';
        else if (letter == U'ё')
            out += '\xB8';
        else
            out += static_cast<char>(0xC0 + (letter - U'А'));
    }
    return out;
}

const std::array<std::string, textsUtf8.size()>& textsCp1251() {
    static const std::array<std::string, textsUtf8.size()> texts = [] {
        std::array<std::string, textsUtf8.size()> converted;
        for (std::size_t i = 0; i < textsUtf8.size(); ++i)
            converted[i] = toCp1251(textsUtf8[i]);
        return converted;
    }();
    return texts;
}

} // namespace

std::string_view deviceErrorText(std::uint32_t deviceError) {
    return textsCp1251()[deviceError < unknownError ? deviceError : unknownError];
}

std::int32_t copyDeviceErrorText(std::uint32_t deviceError, char* buffer, std::int32_t size) {
    const std::string_view text = deviceErrorText(deviceError);
    if (size <= 0 || text.size() >= static_cast<std::size_t>(size))
        return resultCode::bufferTooSmall;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    std::memcpy(buffer, text.data(), text.size());
    return resultCode::success;
}
