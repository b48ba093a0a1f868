/*
 * Keeps the broker's settings as lines in config_ and runs the broker as a child process. The
 * constructor picks the port once and collects the base lines, so the port stays the same over
 * every stop() and start(). useTls() and requireLogins() create key, certificate and password
 * files in the temporary folder and add the lines that refer to them. Only start() writes config_
 * to disk, just before it launches the broker, so those calls belong before start().
 */
#include "MosquittoBroker.h"

#include <QFile>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Binding to port 0 makes the kernel choose an unused port, which getsockname() then reads back.
// The result is 0 when either call fails.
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

// A bare TCP connection, closed at once without any TLS or MQTT exchange, so the same probe serves
// a plain and a TLS listener.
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

// Runs a command of the tests' tools; true when it ended with status 0.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice()); // openssl draws its key generation there
    process.start(program, arguments);
    // The wait comes first because exit status and code mean something only once the process has
    // ended. A program that cannot be started, or that runs longer than 60 seconds, counts as
    // failed.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// With -x509 the certificate is signed by its own key, which makes it a root. -nodes leaves the
// key unencrypted, so openssl does not stop to ask for a passphrase.
bool makeCa(const QString& key, const QString& certificate, const QString& name) {
    return run(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                           "-nodes", "-days", "2", "-subj", "/CN=" + name, "-keyout", key, "-out",
                                           certificate});
}

} // namespace

MosquittoBroker::MosquittoBroker(QStringList extraConfig) : port_(freePort()) {
    configPath_ = dir_.filePath(QStringLiteral("mosquitto.conf"));
    // Run as root, the broker would drop to its own user, which cannot read the test's private folder.
    config_ = QStringList{QStringLiteral("user root"), QStringLiteral("listener %1 127.0.0.1").arg(port_),
                          QStringLiteral("allow_anonymous true"), QStringLiteral("persistence false"),
                          QStringLiteral("log_type error"), QStringLiteral("log_type warning")} +
              extraConfig;
    process_.setProgram(QStringLiteral("/usr/sbin/mosquitto"));
    process_.setArguments({QStringLiteral("-c"), configPath_});
    // The broker's errors and warnings show up in the test's own standard error, while its
    // standard output is dropped.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
}

bool MosquittoBroker::useTls(const QString& certificateName) {
    const bool address = QRegularExpression(QStringLiteral("^[0-9.]+$")).match(certificateName).hasMatch();
    QFile extensions(path(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write(QStringLiteral("subjectAltName=%1:%2\n").arg(address ? "IP" : "DNS", certificateName).toUtf8());
    // Closing flushes the text to disk before openssl, a separate process, reads it through
    // -extfile.
    extensions.close();
    // The order matters: signing needs both ca.key from the first step and server.csr from the
    // third. The first step that fails skips the rest.
    const bool made =
        makeCa(path("ca.key"), caFile(), "vkp-test-ca") && makeCa(path("other-ca.key"), otherCaFile(), "vkp-other-ca") &&
        run("openssl", {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj",
                        "/CN=" + certificateName, "-keyout", path("server.key"), "-out", path("server.csr")}) &&
        run("openssl", {"x509", "-req", "-days", "2", "-in", path("server.csr"), "-CA", caFile(), "-CAkey",
                        path("ca.key"), "-CAcreateserial", "-extfile", path("server.ext"), "-out", path("server.crt")});
    config_ << "cafile " + caFile() << "certfile " + path("server.crt") << "keyfile " + path("server.key");
    return made;
}

bool MosquittoBroker::requireLogin(const QString& user, const QString& password) {
    return requireLogins({{user, password}});
}

bool MosquittoBroker::requireLogins(const std::vector<Login>& logins, const QString& acl) {
    const QString passwords = path(QStringLiteral("passwords"));
    // Matches the constructor's line by its exact text, so the two literals have to change
    // together.
    config_.removeAll(QStringLiteral("allow_anonymous true"));
    config_ << QStringLiteral("allow_anonymous false") << "password_file " + passwords;
    bool made = true;
    for (std::size_t i = 0; i < logins.size() && made; ++i) {
        QStringList arguments{"-b", passwords, logins[i].user, logins[i].password};
        // -c creates the password file anew, so only the first login may carry it; a later one
        // would wipe out those before it. The first call becomes "-b -c FILE USER PASSWORD", the
        // others "-b FILE USER PASSWORD".
        if (i == 0)
            arguments.insert(1, QStringLiteral("-c"));
        made = run(QStringLiteral("mosquitto_passwd"), arguments);
    }
    if (acl.isEmpty() || !made)
        return made;
    QFile file(path(QStringLiteral("acl")));
    config_ << "acl_file " + file.fileName();
    return file.open(QIODevice::WriteOnly) && file.write(acl.toUtf8()) == acl.toUtf8().size();
}

// Opening for writing truncates the file, so each start sees exactly the present config_. The file
// is closed on return, before the broker is launched.
bool MosquittoBroker::writeConfig() {
    QFile file(configPath_);
    return file.open(QIODevice::WriteOnly) && file.write(config_.join('\n').toUtf8() + '\n') > 0;
}

// Stops the broker while its folder still exists; dir_ removes the folder when the members are
// destroyed afterwards.
MosquittoBroker::~MosquittoBroker() { stop(); }

bool MosquittoBroker::start() {
    if (!writeConfig())
        return false;
    process_.start();
    if (!process_.waitForStarted(10000))
        return false;
    // A started process is not yet a listening one, so the port is tried every 10 ms for up to 20
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!accepts(port_)) {
        if (std::chrono::steady_clock::now() > deadline || !running())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Asks the broker to end with SIGTERM and kills it if it is still there after 10 seconds. The last
// wait lets a killed process be collected, so that the port is free for another start().
void MosquittoBroker::stop() {
    if (!running())
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished(10000);
}
