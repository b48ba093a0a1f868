#pragma once
// A started vkp417-sim process (found beside the test program) with its standard input as the command line.

#include "SimulatorStrings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

inline QString program(const char* name) { return QCoreApplication::applicationDirPath() + "/" + name; }

class SimulatorProcess {
public:
    explicit SimulatorProcess(QStringList args = {}) {
        process_.setProgram(program("vkp417-sim"));
        process_.setArguments(QStringList{"--seed", "5", "--scenario", "idle"} + args);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        link_ = readLine();
        // The gateways' port names follow the link, in this order.
        if (args.contains("--tcp"))
            rtuOverTcp_ = readLine();
        if (args.contains("--modbus-tcp"))
            modbusTcp_ = readLine();
    }
    ~SimulatorProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(10000))
                process_.kill();
            process_.waitForFinished(10000);
        }
    }
    const QString& link() const { return link_; }
    // The port names of the relay behind its gateways (started with --tcp, --modbus-tcp).
    const QString& rtuOverTcp() const { return rtuOverTcp_; }
    const QString& modbusTcp() const { return modbusTcp_; }
    QProcess& process() { return process_; }

    // The answer to the command; lines of the request log that come before it, and the simulator's note of
    // log lines it dropped while this side read none, are kept for requestLog().
    std::string command(const std::string& line) {
        process_.write((line + "\n").c_str());
        process_.waitForBytesWritten(5000);
        for (;;) {
            std::string next = readLine().toStdString();
            if (next.rfind("req ", 0) != 0 && next.rfind(SimulatorText::droppedLines, 0) != 0)
                return next;
            log_.push_back(next);
        }
    }
    // The request log lines read so far, taken once.
    std::vector<std::string> requestLog() { return std::exchange(log_, {}); }

private:
    QProcess process_;
    QString link_;
    QString rtuOverTcp_;
    QString modbusTcp_;
    std::vector<std::string> log_;

    QString readLine() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!process_.canReadLine() && std::chrono::steady_clock::now() < deadline)
            process_.waitForReadyRead(200);
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
};

