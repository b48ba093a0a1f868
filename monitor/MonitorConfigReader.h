#pragma once
// Reads the monitor's INI file: [broker], [archive], one [line.ID] per line and one [relay.ID] per relay
// (its `line` names the line). Only a regular file of at most kMaxFileBytes is read; every key is checked as
// to type and range (numbers in ASCII digits only), unknown sections and keys, duplicates (a section or key
// twice, a port of two lines, an address twice on a line) and the counts are refused. The first fault is
// reported with the file's name, the place (section and key, or line) and what is wrong.

#include "IniText.h"
#include "MonitorConfig.h"

#include <optional>
#include <sys/types.h>

class MonitorConfigReader {
public:
    // The limits of a configuration (also in vkp-monitor(1)).
    static constexpr qint64 kMaxFileBytes = 256 * 1024;
    static constexpr qint64 kMaxPasswordFileBytes = 4096;
    static constexpr qint64 kMaxCaFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxLines = 32;
    static constexpr std::size_t kMaxRelays = 256;
    static constexpr int kMaxIdLength = 64;
    static constexpr int kMaxTextLength = 256; // name, site, client id, user, topic prefixes
    static constexpr std::uint32_t kMaxJournalInterval = 1440; // minutes: a day

    struct Result {
        std::optional<MonitorConfig> config;
        QString error; // set when config is empty
    };
    static Result read(const QString& path);

private:
    MonitorConfigReader(const QString& path, mode_t mode) : path_(path), mode_(mode) {}

    QString path_;
    mode_t mode_;
    QString error_;
    const IniSection* section_ = nullptr; // the one being read

    void fail(const QString& where, const QString& what);
    bool failed() const { return !error_.isEmpty(); }
    QString place(const QString& key) const;
    void readSections(const IniText& ini, MonitorConfig& config);
    void checkKeys(const QStringList& known);
    QString text(const char* key, int maxLength = IniText::kMaxLineBytes);
    std::uint32_t number(const char* key, std::uint32_t fallback, std::uint32_t low, std::uint32_t high);
    QString topicPart(const char* key, const QString& fallback);
    // "true" or "false"; false when not given.
    bool flag(const char* key);
    std::vector<RemoteCommand> commands(const char* key);

    void readBroker(BrokerConfig& broker);
    void readBrokerUrl(BrokerConfig& broker);
    void readPassword(BrokerConfig& broker);
    void readCaFile(BrokerConfig& broker);
    LineConfig readLine(const IniSection& section);
    void readFraming(LineConfig& line);
    void readRelay(const IniSection& section, std::vector<LineConfig>& lines);
    void checkPorts(const std::vector<LineConfig>& lines);
};
