/*
 * Draws the sunken edge as two nested one-pixel rings, the inner one inset by a pixel on each
 * side.
 */
#include "widgets/SunkenEdge.h"

namespace {

void drawRing(QPainter& painter, const QRect& ring, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(ring.left(), ring.top(), ring.width(), 1, topLeft);
    painter.fillRect(ring.left(), ring.top(), 1, ring.height(), topLeft);
    // Painted after the left side, so the bottom-left corner takes the bottom colour.
    painter.fillRect(ring.left(), ring.bottom(), ring.width(), 1, bottomRight);
    // Starts one row down, so the top-right corner keeps the top colour.
    painter.fillRect(ring.right(), ring.top() + 1, 1, ring.height() - 1, bottomRight);
}

} // namespace

void drawSunkenEdge(QPainter& painter, const QRect& area, const QPalette& palette) {
    drawRing(painter, area, palette.color(QPalette::Dark), palette.color(QPalette::Light));
    drawRing(painter, area.adjusted(1, 1, -1, -1), palette.color(QPalette::Shadow),
             palette.color(QPalette::Midlight));
}
