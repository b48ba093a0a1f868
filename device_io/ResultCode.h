#pragma once

#include <cstdint>

// Result codes of the device I/O library's exports: 0 is success, every failure is negative.
namespace resultCode {

constexpr std::int32_t success = 0;
constexpr std::int32_t cannotOpen = -1;
constexpr std::int32_t setupRefused = -2;
constexpr std::int32_t bufferTooSmall = -3;
constexpr std::int32_t tooManyRegisters = -100;
constexpr std::int32_t echoMismatch = -101;
constexpr std::int32_t noReply = -102;
constexpr std::int32_t exceptionReply = -103;
constexpr std::int32_t crcError = -104;
constexpr std::int32_t foreignReply = -105;
constexpr std::int32_t portClosed = -106;
constexpr std::int32_t requestNotWritten = -107;
constexpr std::int32_t replyOverflow = -108;

} // namespace resultCode
