/*
 * Centres an icon in an area, offset by its pressed or hover look.
 */
#include "widgets/IconPlacement.h"

QPoint iconOrigin(QSize area, QSize icon, bool pressed, bool hover) {
    // Pressed is tested first, so it wins over hover.
    const int shift = pressed ? 2 : hover ? -2 : 0;
    return {(area.width() - icon.width() + shift) / 2, (area.height() - icon.height() + shift) / 2};
}
