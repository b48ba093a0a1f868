#pragma once

#include <cstdint>
#include <string_view>

// The text for a device error (a Modbus exception code) in code page 1251, one byte a character,
// without the terminating zero. Codes 1 to 8 have their own texts, and so have a gateway's 10 and 11; 0 means no error, others
// are unknown.
std::string_view deviceErrorText(std::uint32_t deviceError);

// Copies the text for `deviceError` and its terminator into `buffer` of `size` bytes, zeroing the whole
// buffer first. A text that does not fit (or no buffer) leaves the buffer untouched: -3. Else 0.
std::int32_t copyDeviceErrorText(std::uint32_t deviceError, char* buffer, std::int32_t size);
