/*
 * Formats request and reply pairs of the link library as text lines and writes them to stderr
 * while tracing is on. enable() registers writeTrace() as the library's trace hook, and that
 * builds each line with LinkTrace::line().
 */
#include "LinkTrace.h"

#include "VKP417DLL.h"

#include <QLoggingCategory>
#include <cstdio>

namespace {

// Missing or empty data gives "-", so both fields stay present in a line; the bytes 0x01 0xAB give
// "01 AB".
QByteArray hexBytes(const std::uint8_t* bytes, std::int32_t length) {
    if (bytes == nullptr || length <= 0)
        return QByteArrayLiteral("-");
    return QByteArray(reinterpret_cast<const char*>(bytes), length).toHex(' ').toUpper();
}

void writeTrace(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t* reply,
                std::int32_t replyLength, std::int32_t result) {
    const QByteArray text =
        LinkTrace::line(QDateTime::currentDateTime(), request, requestLength, reply, replyLength, result);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QByteArray LinkTrace::line(const QDateTime& when, const std::uint8_t* request, std::int32_t requestLength,
                           const std::uint8_t* reply, std::int32_t replyLength, std::int32_t result) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1() + " TX " +
           hexBytes(request, requestLength) + " | RX " + hexBytes(reply, replyLength) + " | result " +
           QByteArray::number(result) + '\n';
}

void LinkTrace::enable(bool on) {
    // Setting filter rules replaces those of an earlier call, so switching off with an empty
    // string also drops the debug rule.
    dll_SetTraceHook(on ? &writeTrace : nullptr);
    // The panel's own account of every request it makes, beside the wire trace.
    QLoggingCategory::setFilterRules(on ? QStringLiteral("vkp.link.debug=true") : QString());
}
