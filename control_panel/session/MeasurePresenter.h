#pragma once
// How the main window shows the elements of the poll record: the label's text in its format and the
// bar's position, and the reset of every displayed value.

#include "session/IPanelView.h"

#include <cstdint>

namespace MeasurePresenter {

// Element i of the poll record (0 to 27; the others are shown by their own decoding) into its label
// and, where it has one, its bar. Elements without a control of their own show nothing.
void show(IPanelView& view, int element, std::int32_t value);

// Labels 1092 and 1093: the sensor's state or its degrees ("К.З.", "Обрыв", "Откл." or "%d *C").
QString temperatureText(MeasureDecoding::Sensor sensor, std::int32_t degrees);

// Every value label to its zero text, bars to 0 with their reset scales, lamps off, no speed, the
// heating at 0 and the alarm list empty.
void resetDisplay(IPanelView& view);

// Scales of the bars after a reset.
inline constexpr int kPhaseCurrentResetScale = 6300;
inline constexpr int kLineVoltageResetUpper = 380;
inline constexpr int kLineVoltageResetLower = 100;
inline constexpr int kAutoRecloseResetScale = 900;

} // namespace MeasurePresenter
