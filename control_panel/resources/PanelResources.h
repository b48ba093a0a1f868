#pragma once
// The panel's icons, cursors and bitmaps, compiled in and keyed by their resource numbers
// (":/icons/<id>.svg", ":/cursors/<id>.svg", ":/bitmaps/<id>.svg").

#include <QIcon>
#include <QPixmap>
#include <QSize>

class PanelResources {
public:
    static constexpr int kProgramIcon = 128;
    static constexpr int kAboutIcon = 151;
    static constexpr int kAboutBitmap = 173;
    static constexpr int kSplashBitmap = 174;

    // The drawn size of a picture (for example 16 by 16 for the lamps, 500 by 190 for the splash);
    // an empty size for a number the panel does not have.
    static QSize size(int id);

    // The picture at its drawn size; a null pixmap for an unknown number.
    static QPixmap bitmap(int id);
    static QPixmap iconPixmap(int id) { return bitmap(id); }

    // A scalable icon (window icons, buttons).
    static QIcon icon(int id);
};
