/*
 * Renders a widget into an image and reads or counts its pixels by colour.
 */
#include "WidgetPixels.h"

#include <QPixmap>

QImage renderWidget(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

ColorRef pixelAt(const QImage& image, int x, int y) {
    return toColorRef(QColor(image.pixel(x, y)));
}

int countColor(const QImage& image, const QRect& area, ColorRef color) {
    return countWhere(image, area, [color](QColor pixel) { return toColorRef(pixel) == color; });
}

int countWhere(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    int count = 0;
    // Clipping keeps pixel() inside the image: an area from x = -5, 10 wide, counts columns 0 to
    // 4, and one wholly outside counts 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(QColor(image.pixel(x, y))) ? 1 : 0;
    return count;
}
