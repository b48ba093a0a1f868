/*
 * Listens on a loopback port with a backlog of 0 and connects one socket to it that is never
 * accepted; both stay open until the destructor.
 */
#include "UnansweredListener.h"

#include "LoopbackListener.h"

#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

UnansweredListener::UnansweredListener() {
    listener_ = LoopbackListener::open(port_, 0, SOCK_CLOEXEC);
    if (listener_ < 0)
        throw std::runtime_error("the unanswered listener cannot listen");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    // Linux still queues one completed connection at backlog 0, so this connect() succeeds without
    // an accept.
    filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("the unanswered listener cannot fill its queue");
}

UnansweredListener::~UnansweredListener() {
    ::close(filler_);
    ::close(listener_);
}
