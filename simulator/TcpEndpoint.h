#pragma once

#include "GatewayAddress.h"
#include "RelayLine.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <poll.h>
#include <span>
#include <string>
#include <vector>

// The relay behind a network gateway on 127.0.0.1, beside its pseudo-terminal: the same relay, reached as
// "rtu+tcp://…" (RTU frames as they are, a transparent serial server) or "tcp://…" (Modbus TCP). The Modbus
// TCP side plays a protocol gateway: it hands one request at a time to the relay and answers with the
// request's transaction id; a relay that stays silent gets exception 11 (no answer from the device) from
// the gateway. Of the requests a client sent meanwhile, only the last is handed on.
class TcpEndpoint {
public:
    using Clock = Simulator::Clock;
    using Bytes = Simulator::Bytes;
    // How long the gateway waits for the relay before it answers exception 11.
    static constexpr std::chrono::milliseconds kDeviceTimeout{500};

    explicit TcpEndpoint(GatewayAddress::Framing framing) : framing_(framing) {}
    TcpEndpoint(const TcpEndpoint&) = delete;
    TcpEndpoint& operator=(const TcpEndpoint&) = delete;
    ~TcpEndpoint();

    // Listens on 127.0.0.1:`port`; port 0 takes a free one.
    bool listen(std::uint16_t port, std::string& error);
    // The port name clients open: "rtu+tcp://127.0.0.1:PORT" or "tcp://127.0.0.1:PORT".
    std::string portName() const;

    // Appends the descriptors to poll: the listening socket, then the clients.
    void addPollFds(std::vector<pollfd>& fds) const;
    // Takes the events of the descriptors addPollFds() appended at the start of `fds`: accepts clients,
    // reads requests and hands them to the relay. True when a request went to the relay: its reply bytes
    // then belong to this endpoint.
    bool handle(std::span<const pollfd> fds, RelayLine& simulator, Clock::time_point now);
    // The relay's reply bytes to the request this endpoint handed over last.
    void deliver(const Bytes& bytes, RelayLine& simulator, Clock::time_point now);
    // Modbus TCP: answers exception 11 for a request the relay left unanswered too long.
    void expire(RelayLine& simulator, Clock::time_point now);
    std::optional<Clock::time_point> nextEvent() const;

private:
    struct Client {
        int fd;
        Bytes input;
    };
    // A Modbus TCP request with the relay.
    struct Pending {
        int fd;
        std::uint16_t transaction;
        std::uint8_t unit;
        std::uint8_t function;
        Clock::time_point deadline;
        Bytes reply;
    };

    GatewayAddress::Framing framing_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::vector<Client> clients_;
    int replyTo_ = -1; // RTU framing: the client whose request went to the relay last
    std::optional<Pending> pending_;

    void accept();
    // Reads what the client sent; false when it has gone.
    bool read(Client& client);
    bool forwardRequests(Client& client, RelayLine& simulator, Clock::time_point now);
    bool startNext(RelayLine& simulator, Clock::time_point now);
    void answer(const Bytes& pdu);
    void dropClient(int fd);
};
