#pragma once
// The stored link settings ("com_port" ... "com_control") and how they become tarvesk_io arguments.

#include <QString>

#include <cstdint>
#include <optional>

struct LinkSettings {
    // The time-outs a user can set, in milliseconds: a relay answers within a few dozen, and a longer wait
    // than the longest only holds the window up.
    static constexpr int kShortestTimeout = 1;
    static constexpr int kLongestTimeout = 10000;
    static constexpr int kDefaultTimeout = 100;

    // The speed list's entries in bit/s, by position; the parity list's positions; the stop-bit list's
    // positions of one and two stop bits.
    static constexpr std::uint32_t kListSpeeds[] = {2400, 4800, 9600, 19200};
    enum ParityPosition { noParity = 0, oddParity = 1, evenParity = 2 };
    static constexpr int kOneStopBit = 0;
    static constexpr int kTwoStopBits = 2;

    QString port = QStringLiteral("COM1");
    int speed = 2;    // position in the speed list: 2400, 4800, 9600, 19200
    int dataBits = 0; // position in the data-bits list: 8
    int parity = 0;   // none, odd, even: also the library's parity codes
    int stopBits = 2; // 1, 1.5, 2: also the library's stop-bit codes
    int writeTimeout = kDefaultTimeout;
    int readTimeout = kDefaultTimeout;
    int address = 1; // a slave address: load() gives the default for a stored one outside 1 to 247
    int control = 0; // read with the others, never written, without effect
    bool rs485 = false; // "com_rs485": the kernel's RS-485 mode on open (on-board UARTs); off when absent

    static LinkSettings load();
    // Stores every value but "com_control", in the order of the dialog, "com_rs485" last.
    void store() const;

    // OpenPort's speed code: positions 0, 1, 2, 3 give codes 0, 1, 2, 4 (19200 bit/s is code 4); any other
    // stored value is passed unchanged.
    std::uint32_t speedCode() const;

    static bool timeoutAllowed(int milliseconds);
    // The position of `baud` in the speed list; none for a speed the list lacks.
    static std::optional<int> speedPosition(std::uint32_t baud);

    // SetupTimeoutRW with the write and read time-outs (a stored one outside the allowed range as the
    // default), SetRs485Mode, then OpenPort with the line settings: OpenPort's
    // result (0 when open).
    std::int32_t openPort() const;

    // tarvesk_io takes device paths of up to 49 characters: a longer stable name (/dev/serial/by-id/...) is
    // handed to it as the device it stands for now; any other name as it is.
    static constexpr qsizetype kLongestLibraryPath = 49;
    QString libraryPortName() const;
};
