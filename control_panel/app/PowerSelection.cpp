/*
 * Turns a choice number into the text of one power reading: 0 to 2 are the S, P and Q totals, and
 * later choices run in threes, one per phase.
 */
#include "app/PowerSelection.h"

#include "resources/PanelStrings.h"

namespace PowerSelection {

namespace {

QString thousandths(const QString& format, double value) {
    return QString::asprintf(format.toUtf8().constData(), static_cast<double>(static_cast<float>(value) / 1000.0f));
}

} // namespace

QString text(const MeasureDecoding::Power& power, int choice) {
    if (choice < 0 || choice >= kItemCount)
        return {};
    if (choice < 3) {
        const std::int64_t totals[3] = {power.s, power.p, power.q};
        const QString* formats[3] = {&PanelText::apparentPowerFormat, &PanelText::activePowerFormat,
                                     &PanelText::reactivePowerFormat};
        return thousandths(*formats[choice], static_cast<double>(totals[choice]));
    }
    // Choice 7 gives phase (7 - 3) % 3 = 1 and group (7 - 3) / 3 = 1, the active power of the
    // second phase; groups past 2 are the power factor.
    const int phase = (choice - 3) % 3;
    switch ((choice - 3) / 3) {
    case 0:
        return thousandths(PanelText::apparentPowerFormat, power.phaseS[phase]);
    case 1:
        return thousandths(PanelText::activePowerFormat, power.phaseP[phase]);
    case 2:
        return thousandths(PanelText::reactivePowerFormat, power.phaseQ[phase]);
    default:
        return thousandths(PanelText::powerFactorFormat, power.factor[phase]);
    }
}

} // namespace PowerSelection
