#pragma once
// Reads the monitor's INI file: [broker], [archive], one [line.ID] per line and one [relay.ID] per relay
// (its `line` names the line). Every fault is reported with the file's name, the section and the key.

#include "MonitorConfig.h"

#include <QSettings>
#include <optional>

class MonitorConfigReader {
public:
    struct Result {
        std::optional<MonitorConfig> config;
        QString error; // set when config is empty
    };
    static Result read(const QString& path);

private:
    explicit MonitorConfigReader(const QString& path);

    QSettings ini_;
    QString path_;
    QString error_;

    void fail(const QString& where, const QString& what);
    bool failed() const { return !error_.isEmpty(); }
    QString text(const QString& key);
    std::uint32_t number(const QString& key, std::uint32_t fallback, std::uint32_t low, std::uint32_t high);
    // A relay's slave address (SlaveAddress: ASCII digits, 1 to 247); a fault for anything else.
    std::uint32_t slaveAddress(const QString& key, std::uint32_t fallback);

    void readBroker(BrokerConfig& broker);
    void readBrokerUrl(BrokerConfig& broker);
    void readPassword(BrokerConfig& broker);
    LineConfig readLine(const QString& group);
    void readFraming(LineConfig& line, const QString& where);
    void readRelay(const QString& group, std::vector<LineConfig>& lines);
};
