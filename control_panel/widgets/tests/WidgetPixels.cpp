#include "WidgetPixels.h"

#include <QPixmap>

QImage RenderWidget(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

ColorRef PixelAt(const QImage& image, int x, int y) {
    return ToColorRef(QColor(image.pixel(x, y)));
}

int CountColor(const QImage& image, const QRect& area, ColorRef color) {
    return CountWhere(image, area, [color](QColor pixel) { return ToColorRef(pixel) == color; });
}

int CountWhere(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(QColor(image.pixel(x, y))) ? 1 : 0;
    return count;
}
