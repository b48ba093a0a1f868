#pragma once
// A panel session against a running relay simulator, with a recording view, scripted boxes and every
// request of the link seen through the library's trace hook.

#include "EventWait.h"
#include "live/LockedLink.h"
#include "session/PanelSession.h"
#include "RecordingView.h"
#include "ScriptedMessageBoxes.h"
#include "SimulatorProcess.h"
#include "VKP417DLL.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// One attempt on the wire as the trace hook saw it.
struct TracedRequest {
    int address;
    int function;
    int reg;
    int value; // the count of a read, the value of a write
    int result;
};

class WireTrace {
public:
    static void hook(const std::uint8_t* request, std::int32_t requestLength, const std::uint8_t*, std::int32_t,
                     std::int32_t result) {
        if (requestLength < 6)
            return;
        const std::lock_guard lock(mutex());
        seen().push_back({request[0], request[1], request[2] << 8 | request[3], request[4] << 8 | request[5], result});
    }
    static std::vector<TracedRequest> requests() {
        const std::lock_guard lock(mutex());
        return seen();
    }
    static void clear() {
        const std::lock_guard lock(mutex());
        seen().clear();
    }

private:
    static std::mutex& mutex() {
        static std::mutex instance;
        return instance;
    }
    static std::vector<TracedRequest>& seen() {
        static std::vector<TracedRequest> instance;
        return instance;
    }
};

class SessionTest : public testing::Test {
protected:
    PanelSettings settings = PanelSettings::defaults();
    RecordingView view;
    ScriptedMessageBoxes boxes;
    int prompts = 0;
    std::unique_ptr<SimulatorProcess> relay;
    std::optional<PanelSession> session;

    void startRelay(const QStringList& args = {}) {
        relay = std::make_unique<SimulatorProcess>(args);
        ASSERT_FALSE(relay->link().isEmpty());
        PanelSettings::setText(settings.wComPort, relay->link());
        makeSession();
    }

    void makeSession(QString configurator = QString()) {
        session.reset();
        session.emplace(settings, view, boxes, [this] {
            ++prompts;
            return std::optional<QString>();
        }, configurator);
        LockedLink(session->state()).setTraceHook(&WireTrace::hook);
        WireTrace::clear();
    }

    void TearDown() override {
        session.reset();
        dll_SetTraceHook(nullptr);
    }

    std::string command(const std::string& line) { return relay->command(line); }

    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000) {
        return waitForEvents(condition, milliseconds);
    }

    // Polling cycles seen so far: the start registers of each cycle's requests, one list per cycle.
    static std::vector<std::vector<int>> cycles() {
        std::vector<std::vector<int>> result;
        for (const TracedRequest& request : WireTrace::requests()) {
            if (request.reg == 100)
                result.emplace_back();
            if (!result.empty())
                result.back().push_back(request.reg);
        }
        return result;
    }

    bool connectedAndPolled(std::size_t cycleCount = 2) {
        return session->connect() && waitFor([&] { return cycles().size() >= cycleCount; });
    }
};
