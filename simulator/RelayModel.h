#pragma once

#include "RegisterBank.h"
#include "RegisterMap.h"
#include "SettingsTable.h"

#include <array>
#include <complex>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

enum class Scenario { Idle, Cycle, Alarms };

// The simulated relay and the motor it guards, stepped in ticks of 0.1 s and seeded, so a run with the same
// seed and the same commands gives the same registers. Measures currents, voltages, sequence components,
// frequency, insulation, two temperature sensors and the thermal load; trips on its own settings, keeps the
// five-entry alarm journal and counts the auto-reclose delay.
class RelayModel : public RegisterBank {
public:
    enum class Sensor { Normal, Shorted, Open, Off };
    static constexpr double kTick = 0.1;
    static constexpr double kRestartSilence = 3.0;

    RelayModel(const SettingsTable& table, bool liftMotor, std::uint32_t seed, Scenario scenario);

    std::uint8_t read(int start, int count, std::vector<std::uint16_t>& values) override;
    std::uint8_t write(int reg, std::uint16_t value) override;
    bool responsive() const override { return silentTicks_ == 0; }

    // Runs as many whole ticks as `seconds` holds, carrying the remainder to the next call.
    void advance(double seconds);

    // Trips alarm `bit` (0 to 31) at once; without a value the relay records what it measures now.
    void raiseAlarm(int bit, std::optional<int> value = std::nullopt);
    void clearAlarm(int bit);
    void resetAlarms();
    void restart();
    // A setting takes the value as it stands (limits do not apply); any other register is held at it
    // until released, while the relay keeps its own value underneath. False when the relay has no such register.
    bool setRegister(int reg, std::uint16_t value);
    // The register shows the relay's own value again.
    void release(int reg);
    void releaseAll();
    // `temperature` holds a working sensor at that reading.
    void setSensor(int sensor, Sensor state, std::optional<int> temperature = std::nullopt);
    // False (and why) when the relay refuses the start.
    bool startMotor(bool highSpeed, std::string& why);
    void stopMotor();
    void setScenario(Scenario scenario);

    // The register as a master reads it: the held value while one is held, else the relay's own.
    std::uint16_t value(int reg) const;
    std::uint32_t alarmWord() const { return latched_; }
    const RegisterMap& registers() const { return map_; }

private:
    enum class Motor { Stopped, Starting, Running };
    enum class Disturbance { None, Overload, VoltageSag, Imbalance, EarthFault, PhaseLoss, Overheat };
    struct JournalEntry {
        int code = -1;
        int value = 0;
        long stampMinutes = 0;
    };
    struct SensorState {
        Sensor state = Sensor::Normal;
        std::optional<int> heldTemperature;
        double temperature = 0;
    };

    RegisterMap map_;
    bool lift_;
    int firmware_;
    Scenario scenario_;
    std::mt19937 rng_;
    double carry_ = 0;
    int silentTicks_ = 0;

    Motor motor_ = Motor::Stopped;
    bool highSpeed_ = false;
    double phaseTime_ = 0;   // seconds in the present motor state
    double phaseLength_ = 0; // planned length of the start, the run or the pause
    bool manualRun_ = false;
    double load_ = 0.8;
    double motorRated_ = 0; // the motor's own rated current at its present speed, A
    double startPeak_ = 0;
    double lastStartPeak_ = 0;
    double lastStartTime_ = 0;

    std::array<double, 3> current_{};
    std::array<double, 3> average_{};
    std::array<double, 3> largestAverage_{};
    std::array<double, 3> voltage_{};
    std::array<double, 3> voltageSkew_{};
    std::array<double, 3> currentSkew_{};
    std::array<double, 3> powerFactor_{};
    double zeroSequenceCurrent_ = 0;
    double frequency_ = 50.0;
    double insulation_ = 150.0;
    double heat_ = 0; // 1.0 = 100 %
    double ambient_ = 22;
    std::array<SensorState, 2> sensors_{};

    Disturbance disturbance_ = Disturbance::None;
    double disturbanceLeft_ = 0;
    double nextDisturbance_ = 0;

    std::uint32_t latched_ = 0;
    std::uint32_t conditions_ = 0;
    std::array<double, 32> conditionTime_{};
    std::array<int, 32> measured_{};
    bool autoReclose_ = false;
    double autoRecloseLeft_ = 0;
    double coolingLeft_ = 0;

    double operatingSeconds_ = 0;
    std::array<JournalEntry, 5> journal_{};
    int journalPosition_ = 4;
    std::map<int, std::uint16_t> held_;

    double uniform(double from, double to);
    void tick();
    void driveScenario();
    void scheduleDisturbance();
    void beginStart(bool highSpeed);
    void stop(double pause);
    double ratedCurrent(bool highSpeed) const;
    void updateCurrents();
    void updateVoltages();
    void updateThermal();
    void updateSensors();
    void writeMeasurements();
    void writeSensor(int reg, const SensorState& sensor, int typeSetting);
    void protect();
    void check(int bit, bool present, int value, double delay);
    void trip(int bit, int value);
    void updateAutoReclose();
    void writeState();
    void addJournalEntry(const JournalEntry& entry);
    void writeJournal();
    void put(int reg, double value);
    // Seconds left of a running timer, else kNoTimer.
    void putTimer(int reg, bool running, double seconds);
    std::optional<std::string> startRefusal(bool highSpeed) const;
    long operatingMinutes() const { return static_cast<long>(operatingSeconds_ / 60); }
    int setting(int reg) const { return map_.setting(reg); }
};
