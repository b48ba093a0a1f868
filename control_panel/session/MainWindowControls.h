/*
 * Names the integers by which the session code addresses widgets through IPanelView, so that the
 * link logic needs no widget types. PanelSession and MeasurePresenter import the names and pass
 * them to calls such as setText, setLamp and setBarPos. The numbers are unique, and none is 0,
 * which MeasurePresenter's table reserves for an absent bar. Neighbouring names do not always have
 * neighbouring numbers, so a loop over a group must list its names instead of counting up from the
 * first.
 */
#pragma once
// Control numbers of the main window (dialog 102).

namespace MainWindowControl {
inline constexpr int exitButton = 1049;
inline constexpr int about = 1050;

// Connection and commands.
inline constexpr int connectButton = 1051;
// PanelSession disables this and deviceParameters once connected and enables both again on
// disconnect. A parameter called settings, as in that class's constructor, hides the constant,
// which must then be qualified.
inline constexpr int settings = 1000;
inline constexpr int deviceParameters = 1001;
// Hidden, not just disabled, when the relay's firmware is below PanelSession::kCommandFirmware;
// deviceRestart stays in view and is disabled instead.
inline constexpr int alarmReset = 1163;
inline constexpr int deviceRestart = 1164;
inline constexpr int connectionState = 1081;
inline constexpr int lineSpeed = 1080;
inline constexpr int deviceAddress = 1048;
inline constexpr int connectionTime = 1079;
inline constexpr int activity = 1082;
inline constexpr int database = 1117;
inline constexpr int journal = 1104;
inline constexpr int clock = 1060;
inline constexpr int clockIcon = 1123;
inline constexpr int alarmPicture = 1098;

// Relay state lamps and speed buttons.
inline constexpr int startCommandLamp = 1056;
inline constexpr int motorRelayLamp = 1057;
inline constexpr int functionalRelayLamp = 1058;
inline constexpr int alarmLamp = 1059;
inline constexpr int autoRecloseLamp = 1152;
inline constexpr int lowSpeed = 1016;
inline constexpr int highSpeed = 1017;
inline constexpr int alarmList = 1046;

// Currents.
inline constexpr int phaseCurrent1 = 1061;
inline constexpr int phaseCurrent2 = 1062;
inline constexpr int phaseCurrent3 = 1063;
inline constexpr int phaseCurrentBar1 = 1035;
inline constexpr int phaseCurrentBar2 = 1036;
inline constexpr int phaseCurrentBar3 = 1037;
inline constexpr int negativeCurrent = 1074;
inline constexpr int negativeCurrentBar = 1039;
inline constexpr int zeroCurrent = 1064;
inline constexpr int zeroCurrentBar = 1038;
inline constexpr int averageCurrent1 = 1065;
inline constexpr int averageCurrent2 = 1066;
inline constexpr int averageCurrent3 = 1067;
inline constexpr int averagingTime = 1068;
inline constexpr int largestAverage1 = 1069;
inline constexpr int largestAverage2 = 1070;
inline constexpr int largestAverage3 = 1071;
inline constexpr int startCurrent = 1072;
inline constexpr int overloadCurrent = 1073;

// Voltages.
inline constexpr int phaseVoltage1 = 1083;
inline constexpr int phaseVoltage2 = 1084;
inline constexpr int phaseVoltage3 = 1085;
inline constexpr int phaseVoltageBar1 = 1044;
// 1045 is autoRecloseBar, so counting up from phaseVoltageBar1 would move the wrong bar.
inline constexpr int phaseVoltageBar2 = 1052;
inline constexpr int phaseVoltageBar3 = 1053;
inline constexpr int lineVoltage1 = 1075;
inline constexpr int lineVoltage2 = 1076;
inline constexpr int lineVoltage3 = 1077;
inline constexpr int lineVoltageBar1 = 1040;
inline constexpr int lineVoltageBar2 = 1041;
inline constexpr int lineVoltageBar3 = 1042;
inline constexpr int negativeVoltage = 1087;
inline constexpr int negativeVoltageBar = 1043;
inline constexpr int positiveVoltage = 1086;
inline constexpr int zeroVoltage = 1078;

// Times.
inline constexpr int autoRecloseTime = 1088;
inline constexpr int autoRecloseBar = 1045;
inline constexpr int startTime = 1089;
inline constexpr int timeToOverloadTrip = 1090;
inline constexpr int overloadWaitTime = 1091;

// Further values.
inline constexpr int temperature1 = 1092;
inline constexpr int temperature2 = 1093;
inline constexpr int mainsFrequency = 1096;
inline constexpr int insulation = 1097;
inline constexpr int heating = 1101;
// Fed through IPanelView::setHeating, while the heating label takes its own text; a reset has to
// clear both.
inline constexpr int heatingGraph = 1100;
inline constexpr int power1 = 1157;
inline constexpr int power2 = 1158;
inline constexpr int power3 = 1159;
inline constexpr int powerSelector1 = 1154;
inline constexpr int powerSelector2 = 1155;
inline constexpr int powerSelector3 = 1156;
} // namespace MainWindowControl
