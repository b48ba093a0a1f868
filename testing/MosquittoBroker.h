#pragma once
// A Mosquitto broker of the test's own on 127.0.0.1 and a free port, from a configuration file in a temporary
// folder (`mosquitto -c FILE`). It can be stopped and started again on the same port.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class MosquittoBroker {
public:
    // `extraConfig`: further lines of the broker's configuration (password file, ...).
    explicit MosquittoBroker(QStringList extraConfig = {});
    ~MosquittoBroker();

    int port() const { return port_; }
    QString url() const { return QStringLiteral("mqtt://127.0.0.1:%1").arg(port_); }
    QString folder() const { return dir_.path(); }
    // True when the broker accepts connections within a generous time.
    bool start();
    void stop();
    bool running() const { return process_.state() != QProcess::NotRunning; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString configPath_;
};
