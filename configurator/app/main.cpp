// configurator: edits the settings table of a ВКП-417 relay. It takes no arguments.
#include "DisplayGuard.h"
#include "app/CconfiguratorApp.h"
#include "resources/ConfiguratorStrings.h"

int main(int argc, char** argv) {
    DisplayGuard display(ConfiguratorText::noDisplay);
    CconfiguratorApp app(argc, argv);
    display.release();
    return app.run();
}
