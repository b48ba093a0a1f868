#pragma once
// SIGTERM, SIGHUP and SIGINT (shutdown, logout, Ctrl+C, kill) while the object lives: instead of ending the
// process at once, each is delivered to the GUI thread as arrived(), so that the panel can end as its
// "Выход" does. The handler only writes into a pipe, which a socket notifier reads on the GUI thread. One
// object at a time; the signals' former handling is put back when it goes.

#include <QObject>
#include <csignal>
#include <iterator>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether a signal has arrived, also one that came before anything was connected to arrived().
    bool received() const { return received_; }

signals:
    void arrived();

private:
    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

    QSocketNotifier* notifier_ = nullptr;
    struct sigaction before_[std::size(kSignals)] {};
    bool received_ = false;

    void readPipe();
};
