#pragma once
// Runs the GUI thread's events until the condition holds, or a generous time has passed (false then).

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <thread>

inline bool waitForEvents(const std::function<bool()>& condition, int milliseconds = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    QCoreApplication::processEvents();
    return true;
}
