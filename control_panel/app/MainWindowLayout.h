#pragma once
// The controls of the main window (dialog 102) at their designed places, in dialog units of the panel's
// dialog font: group boxes, captions, value labels with their opening texts, bars, lamps, pictures, the
// speed buttons, the alarm list, the heating graph, the power selectors, the address field and the
// buttons. Every numbered control carries its number as objectName. Nothing is laid out by a layout
// manager: no control moves or grows when a value changes. The power selectors and the alarm list take the
// mouse wheel only while they have the focus (`WheelGuard`).

class QWidget;

namespace MainWindowLayout {

// Creates every control as a child of `content`, which gets the designed size (685 by 438 units).
void build(QWidget* content);

// Value labels whose captions are written beside a bar: they use 11 points.
inline constexpr int kBarLabelPoints = 11;
// The alarm lamp's blink period.
inline constexpr int kAlarmBlinkMs = 500;

} // namespace MainWindowLayout
