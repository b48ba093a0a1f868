#pragma once
// SIGTERM, SIGINT and SIGHUP as an event of the main thread: the signals are blocked in every thread (create
// this object before any other thread) and read from a signalfd, so the program stops cleanly instead of
// ending at once.

#include <QObject>

class QSocketNotifier;

class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    ShutdownSignals();
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

signals:
    void arrived(int signal);

private:
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;

    void read();
};
