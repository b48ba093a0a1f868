#pragma once

#include "widgets/ColorRef.h"

#include <QImage>
#include <QWidget>
#include <functional>

// Offscreen rendering of a widget and pixel reads in the panel's 0x00BBGGRR colour form.
QImage renderWidget(QWidget& widget);
ColorRef pixelAt(const QImage& image, int x, int y);
// Number of pixels of the given colour inside a rectangle of the image.
int countColor(const QImage& image, const QRect& area, ColorRef color);
// Number of pixels inside a rectangle whose colour satisfies the test.
int countWhere(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test);
