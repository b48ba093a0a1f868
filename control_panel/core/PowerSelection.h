#pragma once
// The power selectors of the main window (combo boxes 1154 to 1156): their 15 items and what the label
// beside each shows from a power computation, in single-precision division.

#include "live/MeasureDecoding.h"

#include <QString>

namespace PowerSelection {

inline constexpr int kItemCount = 15;

// The label's text for the chosen item; empty for no choice (-1) or an item out of range.
QString text(const MeasureDecoding::Power& power, int choice);

} // namespace PowerSelection
