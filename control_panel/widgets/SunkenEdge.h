#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>

// The classic 2 px sunken edge around an area: shadow grey outside and black inside along the top and
// left, white outside and light grey inside along the bottom and right.
void drawSunkenEdge(QPainter& painter, const QRect& area, const QPalette& palette);
