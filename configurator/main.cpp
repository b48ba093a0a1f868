// configurator: edits the settings table of a ВКП-417 relay. It takes no arguments.
#include "CconfiguratorApp.h"

int main(int argc, char** argv) {
    CconfiguratorApp app(argc, argv);
    return app.run();
}
