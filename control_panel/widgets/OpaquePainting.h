#pragma once

#include <QEvent>
#include <QWidget>

// For a control that paints every pixel of its area itself: its changes then repaint it alone, not the
// group boxes and window behind it. The Fusion style clears the attribute while it polishes a widget, so
// the control calls this after its base class has handled each event, and the Polish event sets it again.
void paintOpaque(QWidget& widget, const QEvent& event);
