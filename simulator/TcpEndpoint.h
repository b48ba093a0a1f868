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
// "rtu+tcp://…" (RTU frames as they are, a serial server) or "tcp://…" (Modbus TCP, a protocol gateway).
// Either puts one request at a time on the line, from whichever client sent one, and hands the reply to the
// client that sent that request; the others' requests wait their turn, each in the order it was sent. The
// Modbus TCP side answers with the request's transaction id, and with exception 11 (no answer from the
// device) for a relay that stays silent; the RTU side passes the reply on as it comes, a silent relay only
// ends the turn, and so does the next request of the client whose turn it is.
class TcpEndpoint {
public:
    using Clock = Simulator::Clock;
    using Bytes = Simulator::Bytes;
    // How long the gateway waits for the relay's reply before it gives the line to the next request (Modbus
    // TCP: with exception 11).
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
    // Ends the turn of a request the relay left unanswered too long (Modbus TCP: with exception 11). True
    // when the next request went to the relay.
    bool expire(RelayLine& simulator, Clock::time_point now);
    std::optional<Clock::time_point> nextEvent() const;

private:
    struct Client {
        int fd;
        Bytes input;
    };
    // The request on the line.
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
    int lastClient_ = -1; // RTU framing: where reply bytes go that come after their turn; -1: nowhere
    std::optional<Pending> pending_;

    void accept();
    // Reads what the client sent; false when it has gone.
    bool read(Client& client);
    bool startNext(RelayLine& simulator, Clock::time_point now);
    struct Request {
        Bytes rtu; // as it goes on the line
        std::uint16_t transaction = 0;
    };
    // The first whole request in the client's input, taken from it; `malformed` when the input cannot be
    // followed.
    std::optional<Request> takeRequest(Client& client, bool& malformed) const;
    void endAbandonedTurn();
    void answer(const Bytes& pdu);
    void dropClient(int fd);
};
