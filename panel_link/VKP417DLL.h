#pragma once
// Panel link library: one serial port per process, the Modbus RTU transactions of the control panel,
// and the relay's measurement and alarm tables. Every export has C linkage.

#include <cstdint>

#if defined(VKP417DLL_BUILD)
#define VKP417DLL_API __attribute__((visibility("default")))
#else
#define VKP417DLL_API
#endif

// Result codes of the transactions, written into the caller's in/out parameter when a call returns 0.
namespace PanelLinkResult {
inline constexpr std::int32_t portOrLine = 0; // port closed, line error, request not written, reply too long
                                              // for the reply buffer, or more registers than room
inline constexpr std::int32_t wrongAddress = 2;
inline constexpr std::int32_t badCrc = 3;
inline constexpr std::int32_t wrongFunction = 4;
inline constexpr std::int32_t exception = 5;
inline constexpr std::int32_t echoMismatch = 6;
inline constexpr std::int32_t noReply = 7;
} // namespace PanelLinkResult

extern "C" {

// One row of the measurement table.
struct _tagSTRUCT_MEASURE_INFO {
    std::int32_t nDivisor;
    const char16_t* wCode;
    const char16_t* wUnit;
    const char16_t* wName;
};

// One row of the alarm table.
struct _tagSTRUCT_ERR_INFO {
    std::int32_t nRegister;
    std::int32_t nDivisor;
    const char16_t* wNumber;
    const char16_t* wUnit;
    const char16_t* wCode;
    const char16_t* wName;
};

VKP417DLL_API extern const _tagSTRUCT_MEASURE_INFO dll_nMeasureInfo[46];
VKP417DLL_API extern const _tagSTRUCT_ERR_INFO dll_nErrInfo[32];
VKP417DLL_API extern const std::uint32_t dll_nVerDll;    // archive format version, 14
VKP417DLL_API extern const std::uint32_t dll_nVerMinor;  // lowest accepted firmware, 20
VKP417DLL_API extern const std::uint32_t dll_nVerMajor;  // highest accepted firmware, 50
VKP417DLL_API extern const std::uint32_t dll_nVerDevAdr; // firmware version register, 203
VKP417DLL_API extern void* dll_hWnd;                     // window handle, unused

// Port handling. dll_comOpen: 1 open, 0 device did not open, -1 a setting was refused.
VKP417DLL_API std::int32_t dll_comOpen(const char16_t* port, std::int32_t speed, std::int32_t dataBits,
                                       std::int32_t parity, std::int32_t stopBits);
VKP417DLL_API std::int32_t dll_comReOpen();
VKP417DLL_API std::int32_t dll_comClose();
VKP417DLL_API std::int32_t dll_IsComOpen();
VKP417DLL_API std::int32_t dll_SetTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout);
// Cuts the link short for a program that ends, whatever the budgets: a transaction in progress ends within
// one 1 ms wait step, and every later one fails before it sends anything (code 0), until the next
// dll_comOpen or dll_comClose. The one call that may be made while another thread is inside the library.
VKP417DLL_API void dll_comAbort();
// An addition of this library for on-board UARTs: 1 makes every later dll_comOpen turn on the kernel's RS-485 mode (RTS
// raised while sending) for on-board UARTs that need it, 0 (the default) leaves the driver's mode alone. A
// driver without that mode gets one "Ошибка COM" box each time the mode is turned on (calls that leave it on
// tell nothing more), and the port opens without it.
VKP417DLL_API void dll_SetRs485Mode(std::int32_t on);

// Transactions: 1 on success; 0 on failure with the result code written into the in/out parameter (a null
// in/out parameter or value array: 0 and nothing sent). Each attempt waits for its reply for the budget's
// number of milliseconds, counted from when the request has left the line.
VKP417DLL_API std::int32_t dll_Function03(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                                          std::int32_t tries);
// One attempt of dll_Function03 for a search of the line: when not a single byte came within the budget, the
// next call does not first wait for a quiet line (the unanswered wait was that silence); after any byte it does.
// A gateway's exception 10 or 11 (no path to the device, the device did not answer) counts as no reply (code 2).
VKP417DLL_API std::int32_t dll_Probe03(std::uint32_t address, std::uint32_t reg, std::int32_t* value);
VKP417DLL_API std::int32_t dll_Function03_mult(std::uint32_t address, std::uint32_t reg, std::int32_t* count,
                                               std::int32_t* values, std::int32_t capacity, std::int32_t tries);
VKP417DLL_API std::int32_t dll_Function06(std::uint32_t address, std::uint32_t reg, std::int32_t* value,
                                          std::int32_t tries);

// The host program shows the "Ошибка COM" box through this hook; without one the text goes to stderr.
// Both hooks may be changed while another thread calls the library: a call uses the hook it finds.
typedef void (*dll_MessageHook)(const char16_t* caption, const char16_t* text);
VKP417DLL_API void dll_SetMessageHook(dll_MessageHook hook);

// Optional trace of the wire: called at the end of every attempt with the request sent, the reply
// bytes collected and the outcome (1 success, otherwise the result code of that attempt; 7 for an
// attempt that timed out). Null (the default) switches tracing off.
typedef void (*dll_TraceHook)(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t* reply,
                              std::int32_t replyLength, std::int32_t code);
VKP417DLL_API void dll_SetTraceHook(dll_TraceHook hook);

} // extern "C"
