#pragma once
// The configurator's icons, our own SVG drawings compiled in as ":/configurator/icons/<id>.svg".

#include <QIcon>

class ConfiguratorResources {
public:
    static constexpr int kProgramIcon = 128;
    // Command buttons of the main window.
    static constexpr int kNewIcon = 140;
    static constexpr int kOpenIcon = 141;
    static constexpr int kSaveIcon = 142;
    static constexpr int kCheckLinkIcon = 143;
    static constexpr int kLinkSettingsIcon = 144;
    static constexpr int kReadAllIcon = 145;
    static constexpr int kWriteAllIcon = 146;
    static constexpr int kCompareIcon = 147;
    static constexpr int kSelectDeviceIcon = 148;
    static constexpr int kHelpIcon = 149;
    static constexpr int kAboutIcon = 150;
    static constexpr int kExitIcon = 151;
    // Row icons of the parameter table, by RowIcon: changed, read-only, mismatch.
    static constexpr int kRowIcons[] = {152, 153, 154};
    // The value editor's verdict.
    static constexpr int kAcceptedIcon = 155;
    static constexpr int kRejectedIcon = 156;

    // The icon of that number; a null icon for a number the configurator does not have.
    static QIcon icon(int id);
};
