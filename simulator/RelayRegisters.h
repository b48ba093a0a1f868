#pragma once
// Holding registers and alarm numbers of the ВКП-417 relay as the control panel reads them.

namespace RelayRegister {
inline constexpr int kOperatingHigh = 98; // operating time in minutes = R98 * 256 + R99
inline constexpr int kOperatingLow = 99;
inline constexpr int kPhaseCurrent = 100;    // 100-102, tenths of an ampere
inline constexpr int kZeroSequenceCurrent = 103;
inline constexpr int kAverageCurrent = 104;  // 104-106
inline constexpr int kLargestAverage = 107;  // 107-109
inline constexpr int kStartCurrent = 110;
inline constexpr int kOverloadCurrent = 111;
inline constexpr int kStartTime = 112;       // seconds
inline constexpr int kNegativeSequenceCurrent = 113;
inline constexpr int kPhaseVoltage = 114;    // 114-116, volts
inline constexpr int kLineVoltage = 117;     // 117-119: AB, BC, CA
inline constexpr int kPositiveSequenceVoltage = 120;
inline constexpr int kNegativeSequenceVoltage = 121;
inline constexpr int kZeroSequenceVoltage = 122;
inline constexpr int kFrequency = 125;       // tenths of a hertz
inline constexpr int kTimeToOverloadTrip = 126; // 126-128: seconds, or kNoTimer
inline constexpr int kAutoRecloseLeft = 127;
inline constexpr int kCoolingLeft = 128;
inline constexpr int kInsulation = 129;      // tenths of a megohm
inline constexpr int kTemperature1 = 130;    // signed, or a sensor code below
inline constexpr int kTemperature2 = 131;
inline constexpr int kHeatingHigh = 132;     // 1100000 = 100 %
inline constexpr int kHeatingLow = 133;
inline constexpr int kPowerFactor = 141;     // 141-146: low byte, high byte of each phase's factor x 1000
inline constexpr int kJournalPosition = 147;
inline constexpr int kFirstSetting = 150;
inline constexpr int kLastSetting = 202;
inline constexpr int kCommand = 237;
inline constexpr int kStateWord = 240;
inline constexpr int kAlarmWordLow = 241;
inline constexpr int kAlarmWordHigh = 242;
inline constexpr int kJournal = 243;         // 243-262: five entries of code, value, age high, age low
inline constexpr int kAlarmValue = 300;      // 300-313: the value measured at alarms 1 to 14

inline constexpr int kJournalEntries = 5;
inline constexpr int kAlarmsWithValue = 14;

// Sensor codes in the temperature registers.
inline constexpr int kSensorShorted = 1000;
inline constexpr int kSensorOpen = 2000;
inline constexpr int kSensorOff = 5000;

// What 126-128 read while their timer does not run: no running timer ever reads it, and the panel shows "Нет"
// for it (126 above 600, 127 at 900 or more, 128 above 900).
inline constexpr int kNoTimer = 65535;

// Commands written to the command register.
inline constexpr int kResetAlarms = 55;
inline constexpr int kRestart = 88;

// Settings the relay works by.
inline constexpr int kRatedCurrentLow = 150;
inline constexpr int kRatedCurrentHigh = 151;
inline constexpr int kStartCurrentRatio = 152;
inline constexpr int kAveragingTime = 153;
inline constexpr int kCutoffRatio = 154;
inline constexpr int kCutoffDelay = 155;
inline constexpr int kOverloadRatio = 156;
inline constexpr int kThermalClass = 157;
inline constexpr int kCoolingTime = 158;
inline constexpr int kEarthFaultCurrent = 159;
inline constexpr int kEarthFaultDelay = 160;
inline constexpr int kRunningRatio = 161;
inline constexpr int kNegativeSequencePercent = 162;
inline constexpr int kNegativeSequenceDelay = 163;
inline constexpr int kMinCurrentPercent = 164;
inline constexpr int kMinCurrentDelay = 165;
inline constexpr int kStartTimeLimit = 166;
inline constexpr int kRotorBlockRatio = 167;
inline constexpr int kOpenRelayCurrent = 169;
inline constexpr int kFunctionalRelayMode = 170;
inline constexpr int kVoltageDelay = 173;
inline constexpr int kLowerLineVoltage = 174;
inline constexpr int kImbalanceLimit = 175;
inline constexpr int kImbalanceDelay = 176;
inline constexpr int kUpperLineVoltage = 177;
inline constexpr int kMinInsulation = 178;
inline constexpr int kInsulationCheck = 179;
inline constexpr int kTemperatureLimit1 = 180;
inline constexpr int kTemperatureLimit2 = 181;
inline constexpr int kSensorType1 = 182;
inline constexpr int kSensorType2 = 183;
inline constexpr int kAutoRecloseDelay = 184;
inline constexpr int kAutoRecloseAfterOverload = 186;
inline constexpr int kNetworkCommands = 193; // 0: the command register refuses commands
inline constexpr int kStartCount = 196;
inline constexpr int kTripCount = 197;
} // namespace RelayRegister

// Bits of the alarm word: alarm number minus one.
namespace AlarmBit {
inline constexpr int kOvercurrent = 0;
inline constexpr int kThermalOverload = 1;
inline constexpr int kEarthFault = 2;
inline constexpr int kRatioExceeded = 3;
inline constexpr int kNegativeSequence = 4;
inline constexpr int kMinCurrent = 5;
inline constexpr int kLongStart = 6;
inline constexpr int kRotorBlock = 7;
inline constexpr int kPhaseOrder = 8;
inline constexpr int kCurrentWithRelayOpen = 9;
inline constexpr int kUnderVoltage = 10;
inline constexpr int kOverVoltage = 11;
inline constexpr int kImbalance = 12;
inline constexpr int kLowInsulation = 13;
inline constexpr int kOverheat1 = 17;
inline constexpr int kOverheat2 = 18;
inline constexpr int kSensor1Shorted = 19;
inline constexpr int kSensor1Open = 20;
inline constexpr int kSensor2Shorted = 21;
inline constexpr int kSensor2Open = 22;
inline constexpr int kPhaseLoss = 23;
inline constexpr int kCount = 32;
} // namespace AlarmBit

// State word bits.
namespace StateBit {
inline constexpr int kAlarm = 0;
inline constexpr int kMotorRelay = 1;
inline constexpr int kFunctionalRelay = 2;
inline constexpr int kAutoReclose = 3;
inline constexpr int kHighSpeed = 4;
inline constexpr int kStartCommand = 6;
} // namespace StateBit
