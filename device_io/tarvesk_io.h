#pragma once
// General device I/O library: one serial port per process, single-register reads and writes as a
// Modbus RTU master. Every function returns 0 or a negative result code. C linkage throughout. A time-out
// is the milliseconds a transaction waits for its reply, counted from when the request has left the line.

#include <cstdint>

#if defined(TARVESK_IO_BUILD)
#define TARVESK_IO_API __attribute__((visibility("default")))
#else
#define TARVESK_IO_API
#endif

// Result codes: 0 is success, every failure is negative.
namespace DeviceIoResult {
inline constexpr std::int32_t success = 0;
inline constexpr std::int32_t cannotOpen = -1;     // also a name that is no serial line, or a null name
inline constexpr std::int32_t setupRefused = -2;
inline constexpr std::int32_t bufferTooSmall = -3; // also a null value or text buffer
inline constexpr std::int32_t tooManyRegisters = -100;
inline constexpr std::int32_t echoMismatch = -101;
inline constexpr std::int32_t noReply = -102;
inline constexpr std::int32_t exceptionReply = -103;
inline constexpr std::int32_t crcError = -104;
inline constexpr std::int32_t foreignReply = -105;
inline constexpr std::int32_t portClosed = -106;
inline constexpr std::int32_t requestNotWritten = -107;
inline constexpr std::int32_t replyOverflow = -108;
} // namespace DeviceIoResult

extern "C" {

TARVESK_IO_API extern const std::uint32_t nVersion; // 20

// A failed open (-1, -2) leaves errno at its reason: the system's (ENOENT, EACCES, EBUSY for a port another
// program holds, ENOTTY for a device that is no serial line ...), EINVAL for a name no port can have, ENXIO
// for a gateway host that is not found.
TARVESK_IO_API std::int32_t OpenPort(const char16_t* port, std::uint32_t speed, std::uint32_t dataBits,
                                     std::uint32_t parity, std::uint32_t stopBits);
TARVESK_IO_API std::int32_t ClosePort();
TARVESK_IO_API std::int32_t SetupTimeoutRW(std::uint32_t writeTimeout, std::uint32_t readTimeout);
TARVESK_IO_API std::int32_t ReadSInt(std::uint32_t address, std::uint32_t reg, std::int32_t* value);
TARVESK_IO_API std::int32_t ReadUInt(std::uint32_t address, std::uint32_t reg, std::uint32_t* value);
TARVESK_IO_API std::int32_t WriteSInt(std::uint32_t address, std::uint32_t reg, std::int32_t value);
TARVESK_IO_API std::int32_t WriteUInt(std::uint32_t address, std::uint32_t reg, std::uint32_t value);
// The same read for a search of the line: when nothing at all came back within the read time-out, the
// next transaction does not first wait for a quiet line, since the unanswered wait itself was one budget
// of silence. Any byte during the wait (a late or garbled reply) leaves the usual wait in place.
TARVESK_IO_API std::int32_t ProbeUInt(std::uint32_t address, std::uint32_t reg, std::uint32_t* value);
// The one call another thread may make while a transaction runs: the transaction ends within one wait step
// with -106, and every later read or write gives -106 at once until the next OpenPort. For a program that
// ends while a reply is still awaited.
TARVESK_IO_API std::int32_t AbortTransaction();
TARVESK_IO_API std::uint32_t GetDeviceErr();
// An addition of this library for on-board UARTs. A non-zero `on` makes every later OpenPort turn on the kernel's RS-485 mode
// (RTS raised while sending) for on-board UARTs that need it; 0, the default, leaves the driver's mode alone.
// Returns 0. A driver without the mode does not fail OpenPort: GetRs485Refusal then gives its errno (ENOTTY
// or EINVAL), else 0, until the next OpenPort.
TARVESK_IO_API std::int32_t SetRs485Mode(std::uint32_t on);
TARVESK_IO_API std::int32_t GetRs485Refusal();
// Writes the code page 1251 text of the current device error with its terminating zero.
TARVESK_IO_API std::int32_t DeviceErrToStr(char* buffer, std::int32_t size);

} // extern "C"
