// panel-demo-settings PORT STYLE: stores the panel's settings record with the factory values, connecting at
// start to PORT, in STYLE (1 graphic, 0 ordinary). For the demo and the screenshot scripts, which point
// XDG_CONFIG_HOME at a folder of their own first; not shipped.

#include "PanelSettings.h"
#include "PanelSettingsStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool styleGiven = arguments.size() == 3 && (arguments[2] == u"0" || arguments[2] == u"1");
    if (!styleGiven || arguments[1].isEmpty()) {
        std::fputs("usage: panel-demo-settings PORT STYLE   (STYLE 1 graphic, 0 ordinary)\n", stderr);
        return 2;
    }
    PanelSettings settings = PanelSettings::defaults();
    PanelSettings::setText(settings.wComPort, arguments[1]);
    settings.nStyle = arguments[2].toInt();
    settings.bAutoConnect = 1;
    if (!PanelSettingsStore::save(settings)) {
        std::fputs("panel-demo-settings: the settings could not be stored\n", stderr);
        return 1;
    }
    return 0;
}
