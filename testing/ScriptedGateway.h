#pragma once

#include "GatewayAddress.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A network gateway on 127.0.0.1 with the relay behind it played by a script, on its own thread: RTU frames
// over TCP or Modbus TCP. It answers functions 03 (register REG holds REG + kValueOffset unless set) and 06
// (echo, and the register takes the value), or misbehaves as told.
class ScriptedGateway {
public:
    enum class Behaviour {
        Answer,                // the whole reply in one segment
        NeverAnswer,           // takes every request, answers none
        CloseFirstReplyMidway, // sends half of the first reply, then closes that connection; answers later
                               // ones
        DeviceDidNotAnswer,    // exception 11 for every request
        OneByteSegments,       // every reply in segments of one byte
        AnswerLate,            // answers each request only when the next one comes, with the earlier one's
                               // transaction id
        // Hostile gateways, for every request on every connection:
        EndlessStream,         // bytes 0xFF without end (until the link closes, kStreamCap at most)
        EndlessReplies,        // the reply over and over without end
        ReplyThenGarbage,      // the reply, then 300 bytes 0xFF
        DribblePastBudget,     // the start of the longest read reply, then a zero byte a millisecond
        LengthZero,            // Modbus TCP: the reply with an MBAP length of 0, 1, 255 or 65535
        LengthOne,
        Length255,
        Length65535,
        WrongProtocol,         // Modbus TCP: the reply with protocol id 1
        WrongTransaction,      // Modbus TCP: the reply with the next transaction id
        HalfHeaderThenSilence, // the reply's first three bytes, then nothing
        OtherUnit,             // the reply of the next slave address
        CloseMidReply,         // half of every reply, then that connection closed
        HugeBurstThenReply,    // kBurstSize bytes 0xFF, then the reply
    };
    static constexpr std::uint16_t kValueOffset = 1000;
    static constexpr std::size_t kStreamCap = 64u << 20;
    static constexpr std::size_t kBurstSize = 32u << 20;

    ScriptedGateway(GatewayAddress::Framing framing, Behaviour behaviour);
    ~ScriptedGateway();
    ScriptedGateway(const ScriptedGateway&) = delete;
    ScriptedGateway& operator=(const ScriptedGateway&) = delete;

    std::u16string portName() const;
    // A loopback port nothing listens on: a connection to it is refused.
    static std::uint16_t unusedPort();
    // Closes the listening socket and every connection, as a gateway that is switched off.
    void stop();
    // Listens again on the same port.
    void start();

    void setRegister(std::uint16_t reg, std::uint16_t value);
    std::uint16_t registerValue(std::uint16_t reg) const;
    // Requests taken so far, and connections accepted.
    long requests() const { return requests_.load(); }
    long connections() const { return connections_.load(); }

private:
    struct Client {
        int fd;
        std::vector<std::uint8_t> input;
    };

    GatewayAddress::Framing framing_;
    Behaviour behaviour_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    std::vector<Client> clients_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> registers_;
    std::atomic<bool> stop_{false};
    std::atomic<long> requests_{0};
    std::atomic<long> connections_{0};
    std::thread worker_;
    std::vector<std::uint8_t> held_; // AnswerLate: the reply not sent yet

    void listen();
    void serve();
    void closeAll();
    void takeRequests(Client& client);
    // Called under the lock.
    std::uint16_t valueOf(std::uint16_t reg) const;
    // The RTU reply to an RTU request.
    std::vector<std::uint8_t> reply(const std::vector<std::uint8_t>& request);
    bool respond(Client& client, std::uint16_t transaction, const std::vector<std::uint8_t>& rtuRequest);
    // The reply as the framing carries it, spoilt as the behaviour says.
    std::vector<std::uint8_t> framed(std::uint16_t transaction, std::vector<std::uint8_t> rtu) const;
    // Bytes the hostile behaviours send beyond the reply: false when the connection is to be closed.
    bool sendHostile(int fd, const std::vector<std::uint8_t>& bytes);
    // Sends `byte` `count` times (the framed reply `bytes` over and over instead when given), until the peer
    // closes or the gateway stops: false then.
    bool stream(int fd, std::size_t count, const std::vector<std::uint8_t>* bytes = nullptr);
    bool dribble(int fd, const std::vector<std::uint8_t>& start);
};
