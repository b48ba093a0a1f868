#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A pseudo-terminal pair standing in for a serial line. The code under test opens devicePath() as its
// serial port; the test is the device at the other end and drives it byte by byte.
class VirtualSerialLine {
public:
    // What the device sends back: pieces of bytes, each after its own pause. Empty = stay silent.
    struct Piece {
        Bytes bytes;
        std::chrono::milliseconds delay{0};
    };
    using Reply = std::vector<Piece>;
    using Responder = std::function<Reply(const Bytes& request)>;

    struct LineState {
        std::uint32_t baud = 0;
        int dataBits = 0;
        bool parity = false;
        bool oddParity = false;
        int stopBits = 0;
    };

    VirtualSerialLine();
    ~VirtualSerialLine();
    VirtualSerialLine(const VirtualSerialLine&) = delete;
    VirtualSerialLine& operator=(const VirtualSerialLine&) = delete;

    const std::string& devicePath() const { return devicePath_; }
    std::u16string portName() const; // the path as UTF-16, as a program's settings would carry it
    int deviceFd() const { return masterFd_; }

    // Direct driving (only while no responder runs).
    void send(const Bytes& bytes);
    // Reads until `count` bytes came or `timeout` passed; returns what arrived.
    Bytes receive(std::size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    // Everything that arrives within `quiet` of silence.
    Bytes receiveAll(std::chrono::milliseconds quiet = std::chrono::milliseconds(50));

    // Paces the device as a real line at `baud` with `bitsPerCharacter` bits a character (start, data, parity,
    // stop): a request counts as arrived once its own wire time has passed, and each byte of a reply piece
    // arrives one character time after the one before. Without pacing (the default) bytes travel at once.
    // Set it before startResponder().
    void setPacing(std::uint32_t baud, int bitsPerCharacter);
    // Plays a two-wire RS-485 adapter that hears its own sending: every request comes back to the code under
    // test as it goes out (paced when pacing is on), before the device's reply. Set it before startResponder().
    void setEcho(bool on) { echo_ = on; }
    // Plays a half-duplex device: a request that comes while the device is still to answer the one before
    // (its reply's pauses and bytes) is never heard. Set it before startResponder().
    void setDeafWhileAnswering(bool on) { deafWhileAnswering_ = on; }
    // How late the device's thread was against the paced schedule at its worst since the last call (a busy
    // machine can hold it back): tests tell a late device from a slow reader by it.
    std::chrono::nanoseconds takeLateness();
    // The device's end goes away: the responder stops and writes to the line fail from then on.
    void hangUp();

    // Runs a device on its own thread: reads requests of `requestSize` bytes and answers each one
    // with what `responder` returns. Every request is kept for requests().
    void startResponder(Responder responder, std::size_t requestSize = 8);
    void stopResponder();
    std::vector<Bytes> requests() const;
    // Waits until at least `count` requests were received.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

    // Line settings as the code under test left them on its side.
    LineState lineState() const;

private:
    int masterFd_ = -1;
    int holdFd_ = -1; // keeps the device side alive between opens of the code under test
    std::string devicePath_;

    std::chrono::nanoseconds characterTime_{0}; // 0: no pacing
    bool echo_ = false;
    bool deafWhileAnswering_ = false;
    std::atomic<std::int64_t> latenessNs_{0};
    std::thread worker_;
    bool stop_ = false;
    int wakePipe_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::condition_variable requestSeen_;
    std::vector<Bytes> requests_;

    void serve(Responder responder, std::size_t requestSize);
    // Sleeps until `when`; false when the responder is to stop.
    bool sleepUntil(std::chrono::steady_clock::time_point when);
    // Sends `bytes`, paced when pacing is on; false when the responder is to stop.
    bool sendPaced(const Bytes& bytes);
    // Sends the reply's pieces, each after its pause; false when the responder is to stop.
    bool answer(const Reply& reply, Bytes& heard);
};
