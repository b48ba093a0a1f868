/*
 * Opens a TCP socket that only this machine can connect to and passes ownership of the descriptor
 * to the caller, who must close it.
 */
#include "LoopbackListener.h"

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int LoopbackListener::open(std::uint16_t& port, int backlog, int socketFlags) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | socketFlags, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Closing the socket may overwrite errno, so the value the failed call left is kept across
        // it for the caller.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}
