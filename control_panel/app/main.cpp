// CPL_VKP417_Lift: the control panel of the ВКП-417-01 lift motor protection relay.
#include "app/CCPL_VKP417App.h"
#include "DisplayGuard.h"
#include "resources/PanelStrings.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    DisplayGuard display(PanelText::noDisplay);
    CCPL_VKP417App app(argc, argv);
    display.release();
    return app.run(arguments);
}
