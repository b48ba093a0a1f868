#pragma once
// A poller's loop as the panel's polling thread runs it, on a small thread of the test's own: the owner's
// poller-side verbs (its start, the pause protocol, the interval sleep, its end) around one action a cycle.

#include "live/LinkOwner.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class OwnerPoller {
public:
    explicit OwnerPoller(LinkOwner& owner, std::function<void()> cycle = [] {},
                         std::chrono::milliseconds interval = std::chrono::milliseconds(1))
        : owner_(owner), cycle_(std::move(cycle)), interval_(interval) {
        owner_.pollerStarting();
        thread_ = std::thread([this] { run(); });
        while (!owner_.pollerRunning())
            std::this_thread::yield();
    }
    ~OwnerPoller() { stop(); }
    OwnerPoller(const OwnerPoller&) = delete;
    OwnerPoller& operator=(const OwnerPoller&) = delete;

    void stop() {
        owner_.stopPoller();
        if (thread_.joinable())
            thread_.join();
    }

    std::atomic<int> pauses{0}, resumes{0}, cycles{0};

private:
    void run() {
        owner_.pollerStarted();
        while (!owner_.pollerEnding()) {
            if (!owner_.holdWhilePauseRequested([this] { ++pauses; }, [this] { ++resumes; }))
                break;
            cycle_();
            ++cycles;
            owner_.idle(interval_);
        }
        owner_.pollerEnded();
    }

    LinkOwner& owner_;
    std::function<void()> cycle_;
    std::chrono::milliseconds interval_;
    std::thread thread_;
};
