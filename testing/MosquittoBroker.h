#pragma once
// A Mosquitto broker of the test's own on 127.0.0.1 and a free port, from a configuration file in a temporary
// folder (`mosquitto -c FILE`). It can be stopped and started again on the same port. Before a start, it can
// be made to talk TLS only and to admit only the logins given, with an access list of the test's own; its
// certificates, password file and access list are made in its folder with openssl and mosquitto_passwd.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

class MosquittoBroker {
public:
    // `extraConfig`: further lines of the broker's configuration (password file, ...).
    explicit MosquittoBroker(QStringList extraConfig = {});
    ~MosquittoBroker();

    int port() const { return port_; }
    QString url() const { return QStringLiteral("mqtt://127.0.0.1:%1").arg(port_); }
    QString folder() const { return dir_.path(); }
    // TLS on the listener with a certificate for `certificateName` (an IPv4 address or a DNS name) that the CA
    // in caFile() signed; otherCaFile() is a CA that signed nothing of the broker's. False when openssl failed.
    bool useTls(const QString& certificateName);
    QString caFile() const { return dir_.filePath(QStringLiteral("ca.crt")); }
    QString otherCaFile() const { return dir_.filePath(QStringLiteral("other-ca.crt")); }
    // Only `user` with `password` is admitted, no anonymous client. False when mosquitto_passwd failed.
    bool requireLogin(const QString& user, const QString& password);
    struct Login {
        QString user;
        QString password;
    };
    // Only these logins are admitted, each to what `acl` (the text of a Mosquitto acl_file) allows; without
    // `acl`, to everything.
    bool requireLogins(const std::vector<Login>& logins, const QString& acl = {});
    // True when the broker accepts connections within a generous time.
    bool start();
    void stop();
    bool running() const { return process_.state() != QProcess::NotRunning; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString configPath_;
    QStringList config_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    bool writeConfig();
};
