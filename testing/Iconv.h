/*
 * Converts a whole byte string in one iconv call; a failed open or conversion gives an empty
 * result, just as empty input does.
 */
#pragma once
// The system's iconv as the independent judge of code page 1251 bytes.

#include <QByteArray>
#include <QString>
#include <iconv.h>

inline QByteArray iconvConvert(const QByteArray& input, const char* to, const char* from) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Four bytes out for each byte in, and 16 to spare: 3 bytes of input get 28.
    QByteArray out(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.constData());
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char* outPtr = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    const std::size_t done = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        return {};
    // iconv counts outLeft down as it writes, so the difference is the length written.
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

inline QByteArray iconvToCp1251(const QString& text) { return iconvConvert(text.toUtf8(), "CP1251", "UTF-8"); }
