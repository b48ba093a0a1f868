/*
 * Converts file names between raw bytes and QString by walking either form one code point at a
 * time. decode() applies its own strict UTF-8 check, and each byte that fails it becomes a code
 * unit from U+DC80 to U+DCFF. encode() and shown() recognise these units through isEscapedByte(),
 * so all three depend on the same escape range.
 */
#include "archive/FileNameBytes.h"

#include <cstdint>

namespace {

constexpr char32_t kEscapedByteBase = 0xDC00;

// The length of the UTF-8 sequence a lead byte of 0x80 or more starts; 0 for a byte that starts none.
int sequenceLength(std::uint8_t lead) {
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, and bytes above 0xF4 only code
    // points past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

// The code point of the valid UTF-8 sequence at bytes[i] and its length; length 0 when there is none.
std::pair<char32_t, int> utf8At(const QByteArray& bytes, qsizetype i) {
    const auto byte = [&bytes](qsizetype at) { return std::uint8_t(bytes[at]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80)
        return {lead, 1};
    const int length = sequenceLength(lead);
    if (length == 0 || i + length > bytes.size())
        return {0, 0};
    // The mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9 that leaves 3, and the loop makes 3 << 6 | 0x29 = 0xE9.
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return {0, 0};
        c = c << 6 | (byte(i + k) & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length; E0 80 AF would give 0x2F
    // and is refused. Surrogates are refused as well, or the bytes ED B3 A9 would decode to
    // U+DCE9, the same text as a stray byte E9.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return {0, 0};
    return {c, length};
}

// Starts at 0x80 because utf8At() takes every lower byte as a character of its own.
bool isEscapedByte(char32_t c) {
    return c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF;
}

bool needsEscape(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void appendHex(QString& out, const char* prefix, char32_t c, int digits) {
    out += QLatin1String(prefix) + QString::number(std::uint32_t(c), 16).toUpper().rightJustified(digits, u'0');
}

// Every code point of `name` in order, a lone surrogate as itself.
template <typename Visit> void forEachCodePoint(const QString& name, Visit visit) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            visit(QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else {
            visit(char32_t(unit));
        }
    }
}

} // namespace

QString FileNameBytes::decode(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto [c, length] = utf8At(bytes, i);
        if (length == 0) {
            // Only one byte is consumed, so a character right after a stray lead byte is still
            // found: C3 41 becomes U+DCC3 and then A.
            name += QChar(char16_t(kEscapedByteBase + std::uint8_t(bytes[i])));
            ++i;
            continue;
        }
        name += QString::fromUcs4(&c, 1);
        i += length;
    }
    return name;
}

QByteArray FileNameBytes::encode(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    forEachCodePoint(name, [&bytes](char32_t c) {
        if (isEscapedByte(c))
            bytes += char(c - kEscapedByteBase);
        else
            bytes += QString::fromUcs4(&c, 1).toUtf8();
    });
    return bytes;
}

QString FileNameBytes::shown(const QString& name) {
    QString out;
    out.reserve(name.size());
    forEachCodePoint(name, [&out](char32_t c) {
        // Doubled so that a backslash in the name itself cannot be mistaken for the start of an
        // escape.
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (isEscapedByte(c))
            appendHex(out, "\\x", c - kEscapedByteBase, 2);
        else if (c < 0x20 || c == 0x7F)
            appendHex(out, "\\x", c, 2);
        else if (needsEscape(c))
            appendHex(out, "\\u", c, 4);
        else
            out += QString::fromUcs4(&c, 1);
    });
    return out;
}
