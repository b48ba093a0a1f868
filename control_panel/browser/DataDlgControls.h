#pragma once
// Control numbers of the archive browser (dialog 141).

namespace DataDlgControl {
inline constexpr int dialog = 141;

// Files of the archive folder.
inline constexpr int fileList = 1129;
inline constexpr int refresh = 1147;
inline constexpr int deleteFile = 1039;
inline constexpr int deleteAll = 1050;

// Recording and the stored archive settings.
inline constexpr int record = 1138;
inline constexpr int pause = 1001;
inline constexpr int stop = 1002;
inline constexpr int interval = 1015;
inline constexpr int autoRecord = 1146;
inline constexpr int save = 1140;

// The graph, its tools and the five graphs' controls (graph k has first + k − 1).
inline constexpr int graph = 1149;
inline constexpr int firstSelection = 1130;
inline constexpr int firstShown = 1160;
inline constexpr int firstMaximum = 1107;
inline constexpr int firstColour = 1141;
inline constexpr int informationCursor = 1008;
inline constexpr int wholeDay = 1005;
inline constexpr int zoomPoint = 1003;
inline constexpr int zoomSelection = 1004;
inline constexpr int scrollLeft = 1006;
inline constexpr int scrollRight = 1007;
// The two markers' readout under the graph (Ctrl+click on the graph places them).
inline constexpr int markerReadout = 1170;

inline constexpr int alarmHistory = 1128;
inline constexpr int close = 1116;

// "Экспорт…" and the export window: the shown range, five kinds of file (first + kind), the note, "Сохранить…".
inline constexpr int exportButton = 1200;
inline constexpr int exportDialog = 1201;
inline constexpr int exportRange = 1202;
inline constexpr int firstExportKind = 1203; // to 1207
inline constexpr int exportNote = 1210;
inline constexpr int exportSave = 1211;

// The folder listed (the panel's own or another one) and the motor's starts in the loaded file.
inline constexpr int folderShown = 1250;
inline constexpr int otherFolder = 1251;
inline constexpr int ownFolder = 1252;
inline constexpr int startsList = 1253;
inline constexpr int startsSummary = 1254;
// The pages "История аварий" (first) and "Пуски" under the recording controls.
inline constexpr int listPages = 1255;
} // namespace DataDlgControl
