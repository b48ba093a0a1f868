#pragma once
// Every text the device I/O library hands out, in one place.

#include <array>
#include <cstdint>
#include <string_view>

namespace DeviceIoText {

// The texts of DeviceErrToStr, indexed by device error: 0 no error, 1 to 8 the Modbus exception codes; the
// last one stands for every other code. Written here in UTF-8; the library hands them out in code page 1251.
inline constexpr std::array<std::string_view, 10> deviceErrors = {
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

// The texts of the two exceptions a gateway answers for the device behind it: 10 (no path to the device)
// and 11 (the device did not answer).
inline constexpr std::uint32_t firstGatewayError = 10;
inline constexpr std::array<std::string_view, 2> gatewayErrors = {
    "Шлюз: нет пути к устройству.",
    "Шлюз: устройство не ответило.",
};

} // namespace DeviceIoText
