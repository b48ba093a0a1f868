#include "MosquittoBroker.h"

#include <QFile>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

MosquittoBroker::MosquittoBroker(QStringList extraConfig) : port_(freePort()) {
    configPath_ = dir_.filePath(QStringLiteral("mosquitto.conf"));
    QFile file(configPath_);
    if (file.open(QIODevice::WriteOnly)) {
        // Run as root, the broker would drop to its own user, which cannot read the test's private folder.
        const QStringList lines = QStringList{QStringLiteral("user root"),
                                              QStringLiteral("listener %1 127.0.0.1").arg(port_),
                                              QStringLiteral("allow_anonymous true"),
                                              QStringLiteral("persistence false"),
                                              QStringLiteral("log_type error"), QStringLiteral("log_type warning")} +
                                  extraConfig;
        file.write(lines.join('\n').toUtf8() + '\n');
    }
    process_.setProgram(QStringLiteral("/usr/sbin/mosquitto"));
    process_.setArguments({QStringLiteral("-c"), configPath_});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
}

MosquittoBroker::~MosquittoBroker() { stop(); }

bool MosquittoBroker::start() {
    process_.start();
    if (!process_.waitForStarted(10000))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!accepts(port_)) {
        if (std::chrono::steady_clock::now() > deadline || !running())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void MosquittoBroker::stop() {
    if (!running())
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished(10000);
}
