// browser-shots FOLDER OUT: opens the archive browser on FOLDER, loads its first file with five graphs and
// saves pictures of the window into OUT: the whole day, zoomed to 30 minutes, and with the information cursor.

#include "archive/ArchiveState.h"
#include "browser/CDataDlg.h"
#include "browser/CGraphMix.h"
#include "ControlName.h"
#include "browser/DataDlgControls.h"
#include "settings/PanelSettings.h"
#include "StderrMessageBoxes.h"

#include <QApplication>
#include <QComboBox>

namespace {

// Phase current 1, line voltage AB, mains frequency, temperature of sensor 1, heating.
constexpr int kMeasurements[] = {0, 17, 23, 28, 30};

void save(CDataDlg& window, const QString& path) {
    QApplication::processEvents();
    window.grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    ArchiveState state;
    StderrMessageBoxes boxes;
    CDataDlg window(args[1], state, PanelSettings::defaults(), boxes);
    window.showBrowser();
    for (int k = 0; k < CDataDlg::kGraphCount; ++k)
        window.findChild<QComboBox*>(controlName(DataDlgControl::firstSelection + k))
            ->setCurrentIndex(kMeasurements[k] + 1);
    window.loadRow(0);
    save(window, args[2] + "/whole_day.png");

    auto* graph = window.findChild<CGraphMix*>(controlName(DataDlgControl::graph));
    const GraphGeometry& geometry = graph->geometry();
    const int from = geometry.left() + geometry.gridWidth() * 9 / 24; // 09:00
    graph->zoomToColumns(from, from + geometry.gridWidth() / 48);    // 30 minutes
    save(window, args[2] + "/zoom_30min.png");

    graph->setTool(CGraphMix::informationCursor);
    graph->moveCursor({geometry.left() + geometry.gridWidth() * 2 / 5, geometry.bottom() - geometry.gridHeight() / 3});
    save(window, args[2] + "/cursor.png");
    return 0;
}
