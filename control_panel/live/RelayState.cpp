#include "live/RelayState.h"

void RelayState::publish(RelayReadingPtr reading) {
    const std::lock_guard lock(readingLock_);
    reading_ = std::move(reading);
}

RelayReadingPtr RelayState::reading() const {
    const std::lock_guard lock(readingLock_);
    return reading_;
}

void RelayState::publishMeasure(const Measure& measure) {
    RelayReading reading;
    reading.values = measure;
    reading.delivered.set();
    reading.answered = true;
    reading.link = RelayReading::Link::Working;
    reading.time = QDateTime::currentDateTime();
    publish(std::make_shared<const RelayReading>(std::move(reading)));
}
