/*
 * Turns each attempt reported by the link library into one line of text and writes it to standard
 * error. enable() installs writeTrace as the library's hook, or removes it with a null pointer;
 * the hook formats the raw buffers during the call and keeps no pointer to them.
 */
#include "app/LinkTrace.h"

#include "VKP417DLL.h"

#include <unistd.h>

namespace {

QByteArray hexBytes(const std::uint8_t* bytes, std::int32_t length) {
    // A null or empty message becomes a dash, so the TX and RX fields stay in place; bytes 1 and
    // 171 give "01 AB".
    if (bytes == nullptr || length <= 0)
        return QByteArrayLiteral("-");
    return QByteArray(reinterpret_cast<const char*>(bytes), length).toHex(' ').toUpper();
}

// One write of the whole line, so lines of two threads never mix and no logging prefix is added.
void writeTrace(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t* reply,
                std::int32_t replyLength, std::int32_t result) {
    const QByteArray text =
        LinkTrace::line(QDateTime::currentDateTime(), request, requestLength, reply, replyLength, result);
    (void)!::write(STDERR_FILENO, text.constData(), static_cast<std::size_t>(text.size()));
}

} // namespace

QByteArray LinkTrace::line(const QDateTime& when, const std::uint8_t* request, std::int32_t requestLength,
                           const std::uint8_t* reply, std::int32_t replyLength, std::int32_t result) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1() + " TX " +
           hexBytes(request, requestLength) + " | RX " + hexBytes(reply, replyLength) + " | result " +
           QByteArray::number(result) + '\n';
}

void LinkTrace::enable(bool on) {
    dll_SetTraceHook(on ? &writeTrace : nullptr);
}
