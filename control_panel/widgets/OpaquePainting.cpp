/*
 * Sets the opaque attribute again whenever the widget is polished.
 */
#include "widgets/OpaquePainting.h"

void paintOpaque(QWidget& widget, const QEvent& event) {
    if (event.type() == QEvent::Polish)
        widget.setAttribute(Qt::WA_OpaquePaintEvent);
}
