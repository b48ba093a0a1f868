// panel-demo-settings PORT STYLE [CONNECT]: stores the panel's settings record with the factory values, with
// PORT, in STYLE (1 graphic, 0 ordinary), connecting at start unless CONNECT is 0. For the demo, screenshot
// and benchmark scripts, which point XDG_CONFIG_HOME at a folder of their own first; not shipped.

#include "settings/PanelSettings.h"
#include "settings/PanelSettingsStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto flag = [&](int i) { return arguments[i] == u"0" || arguments[i] == u"1"; };
    const bool fits = (arguments.size() == 3 || (arguments.size() == 4 && flag(3))) && flag(2);
    if (!fits || arguments[1].isEmpty()) {
        std::fputs(
            "usage: panel-demo-settings PORT STYLE [CONNECT]   (STYLE 1 graphic, 0 ordinary; CONNECT 0 "
            "stays disconnected at start)\n",
            stderr);
        return 2;
    }
    PanelSettings settings = PanelSettings::defaults();
    PanelSettings::setText(settings.wComPort, arguments[1]);
    settings.nStyle = arguments[2].toInt();
    settings.bAutoConnect = arguments.size() == 4 ? arguments[3].toInt() : 1;
    if (!PanelSettingsStore::save(settings)) {
        std::fputs("panel-demo-settings: the settings could not be stored\n", stderr);
        return 1;
    }
    return 0;
}
