#include "ColorRef.h"

QColor toQColor(ColorRef color) {
    return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

ColorRef toColorRef(const QColor& color) {
    return makeColorRef(color.red(), color.green(), color.blue());
}
