#pragma once

#include <QCursor>
#include <QPixmap>

// Icons and cursors of the panel are compiled-in resources keyed by their numbers: ":/icons/<id>" and
// ":/cursors/<id>" (an SVG or PNG drawing, with or without its file suffix in the resource name).

// The icon drawn at the given size; a null pixmap for id 0 or an unknown id.
QPixmap loadIconPicture(int id, int width, int height);

// The cursor at the drawing's own size; the ordinary arrow for an unknown id.
QCursor loadResourceCursor(int id);

// A cursor drawing's hot spot: its top-most opaque pixel (the left-most one in that row), which is the tip
// of an arrow or the finger of a pointing hand; the middle of a drawing with no opaque pixel.
QPoint cursorHotSpot(const QImage& drawing);
