#include "SystemArchiveClock.h"

#include <thread>

QDateTime SystemArchiveClock::now() {
    return QDateTime::currentDateTime();
}

void SystemArchiveClock::sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}
