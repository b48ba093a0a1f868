#pragma once
// The monitor at work: its broker connection, the discovery of every relay's values, one thread per line.
// The relays' models are named from the device libraries in the program's plugins folder.
// stop() ends the lines (every relay offline), finishes every archive, then says goodbye to the broker.

#include "LineThread.h"
#include "MonitorConfig.h"
#include "MqttPublisher.h"
#include "MqttRelaySink.h"
#include "RelayCatalog.h"
#include "RemoteCommands.h"
#include "TopicLayout.h"

#include <memory>
#include <vector>

class MonitorService {
public:
    static constexpr std::chrono::seconds kGoodbyeWait{5};

    explicit MonitorService(MonitorConfig config);
    ~MonitorService();
    MonitorService(const MonitorService&) = delete;
    MonitorService& operator=(const MonitorService&) = delete;

    // An error text when the broker connection could not be set up.
    QString start();
    void stop();
    const MqttPublisher& publisher() const { return publisher_; }

private:
    MonitorConfig config_;
    TopicLayout topics_;
    RemoteCommands commands_;
    MqttPublisher publisher_;
    MqttRelaySink mqtt_;
    RelayCatalog catalog_;
    std::vector<std::unique_ptr<LineThread>> lines_;
    bool running_ = false;
};
