#pragma once

#include "GatewayAddress.h"
#include "LinkTransport.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The link through a network gateway: one TCP connection, kept open between requests. With RTU framing the
// frames pass as they are (a transparent serial server); with Modbus TCP each request gets an MBAP header
// with a transaction id of its own and the reply comes back in RTU form with its CRC, so the masters judge
// it as they judge a serial reply. A Modbus TCP reply whose transaction id is not the last request's is an
// answer to an earlier request that came too late, and is dropped.
//
// Every read from the socket is bounded by what the frame can still be: with RTU framing the longest reply
// the last request can have, with Modbus TCP the rest of the frame its MBAP header announces, or of the
// longest reply the last request can have (260 bytes at most), and no more frames than the requests sent on
// the connection can have brought. A gateway that sends beyond that has lost the stream: what is beyond is
// dropped with the connection. So the link never holds more than two frames, and no query takes longer than
// a few reads; a whole reply takes one.
//
// A lost connection is made again when the next request is sent: at once after a loss, then, while
// attempts fail, with a pause that grows up to kLongestPause. A reply taken in full ends the growth.
class GatewayLink final : public LinkTransport {
public:
    static constexpr std::chrono::milliseconds kFirstPause{250};
    static constexpr std::chrono::milliseconds kLongestPause{5000};
    static constexpr std::chrono::milliseconds kConnectTimeout{3000};
    static constexpr std::chrono::milliseconds kConnectStep{10};
    // The longest wait step. A reply comes whole in one read and ends the step, so a longer step only spares
    // the thread its wake-ups; it bounds how soon a cut-short from another thread is seen.
    static constexpr std::chrono::milliseconds kWaitStep{20};
    // Modbus TCP: replies to earlier requests taken (and dropped) on one connection before its stream counts
    // as lost, however many requests went unanswered.
    static constexpr int kMostLateReplies = 8;

    GatewayLink() = default;
    GatewayLink(const GatewayLink&) = delete;
    GatewayLink& operator=(const GatewayLink&) = delete;
    ~GatewayLink() override { close(); }

    // Connects at once. Returns 0, an errno value, or a negative resolver code (EAI_*) when the host
    // name does not resolve; failing, the link stays closed.
    int open(const GatewayAddress& address);
    // A flag that, set from another thread, ends a connection attempt in progress (ECANCELED) within
    // kConnectStep, as it ends a transaction's wait: a gateway that never answers the connection cannot hold
    // up the caller's stop.
    void watch(const std::atomic<bool>& stop) { stop_ = &stop; }
    void close() override;
    bool isOpen() const override { return open_; }
    // The resolver's own description of a negative code from open().
    static std::string resolverText(int code);

    std::size_t write(const std::uint8_t* data, std::size_t length) override;
    int bytesWaiting() override;
    long readAvailable(std::uint8_t* buffer, std::size_t max) override;
    bool discardQueues() override;
    bool lineErrorSinceLastCheck() override { return false; }
    // The network has no character times: a budget counts from when the request was handed to the socket.
    std::chrono::microseconds wireTime(std::size_t) const override { return {}; }
    Clock::time_point replyDeadline(std::size_t, std::uint32_t budgetMs) const override;
    // Up to 1 ms: a cut-short of the transaction is seen at least that often.
    void waitStep(Clock::time_point deadline) const override;
    // Modbus TCP needs no quiet time: the transaction id already tells a late reply apart.
    void dropUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit,
                        const std::atomic<bool>& stop) override;
    bool repliesNameTheirRequest() const override {
        return address_.framing == GatewayAddress::Framing::ModbusTcp;
    }

private:
    GatewayAddress address_;
    const std::atomic<bool>* stop_ = nullptr;
    int fd_ = -1;
    bool open_ = false;
    std::vector<std::uint8_t> received_; // Modbus TCP: stream bytes not yet taken as a whole frame
    std::vector<std::uint8_t> ready_;    // reply bytes in RTU form, for readAvailable()
    std::uint16_t transaction_ = 0;
    bool awaitingReply_ = false;
    // The last wait step ended without input: the socket need not be read until the next one.
    mutable bool quietStep_ = false;
    int lateReplies_ = 0;            // Modbus TCP: requests on this connection that went unanswered
    std::size_t longestReply_ = 0;   // the most bytes the last request's reply can have in RTU form
    std::size_t replyBytes_ = 0;     // RTU: bytes received since the last request
    Clock::time_point nextConnect_{};
    std::chrono::milliseconds pause_{0};

    int connect();
    void dropConnection();
    bool reconnectIfDue();
    bool sendAll(const std::uint8_t* data, std::size_t length);
    // Reads at most `most` (at least 1) bytes onto `into`: their count, or -1 when the connection is gone.
    long receive(std::vector<std::uint8_t>& into, std::size_t most);
    void receiveRtu();
    void receiveFrames();
    void takeFrame();
    void replyTaken();
};
