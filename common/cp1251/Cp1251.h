#pragma once
// Code page 1251 (Windows Cyrillic): the code page of the journal report, the configuration files and the
// device error texts. One byte a character; no Qt, so the link libraries use it too.

#include <string>
#include <string_view>

namespace Cp1251 {

// The byte of a character; a character the code page does not have becomes '?'.
char fromUnicode(char32_t character);
// The character of a byte; 0x98, which has none, becomes U+FFFD.
char32_t toUnicode(unsigned char byte);

// Text to code page 1251. A surrogate pair is one character (and becomes '?'); so does a lone surrogate.
std::string fromUtf16(std::u16string_view text);
// The same from UTF-8; a broken sequence becomes one '?' a byte.
std::string fromUtf8(std::string_view text);
// Code page 1251 to UTF-16.
std::u16string toUtf16(std::string_view bytes);

} // namespace Cp1251
