#pragma once

#include <QPoint>
#include <QSize>

// Where the icon button puts its icon: centred; one pixel left and up while hovered; one pixel right and
// down while pressed (pressing wins over hovering). Halves truncate toward zero.
QPoint iconOrigin(QSize area, QSize icon, bool pressed, bool hover);
