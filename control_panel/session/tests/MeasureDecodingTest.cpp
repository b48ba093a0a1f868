/*
 * Checks the arithmetic that turns raw relay registers into values, and the texts and bar
 * positions shown for them. The decoding functions take plain numbers, so registers are passed in
 * directly. MeasurePresenter receives a value under its element number and writes it to a view,
 * here a RecordingView that is read back afterwards. No session or relay takes part.
 */
#include "live/MeasureDecoding.h"
#include "session/MeasurePresenter.h"
#include "session/MainWindowControls.h"
#include "RecordingView.h"

#include <gtest/gtest.h>

namespace {

using namespace MeasureDecoding;

TEST(MeasureDecoding, TemperatureCodesAndDegrees) {
    struct Case {
        std::uint16_t reg;
        int sensor;
        std::int32_t element;
        const char* text;
    };
    // A code holds for 9 either side: 991 to 1009 mean a short (-80), while 990 and 1010 are plain
    // degrees. An open sensor gives 200 for sensor 1 and 300 for sensor 2, so the sensor number
    // matters too. Negative degrees arrive as unsigned words: 65486 - 65536 = -50.
    const Case cases[] = {
        {1000, 1, -80, "К.З."},   {991, 2, -80, "К.З."},   {1009, 1, -80, "К.З."},  {990, 1, 990, "990 *C"},
        {1010, 1, 1010, "1010 *C"}, {2000, 1, 200, "Обрыв"}, {2000, 2, 300, "Обрыв"}, {1991, 2, 300, "Обрыв"},
        {5000, 1, 0, "Откл."},    {4991, 2, 0, "Откл."},   {65486, 1, -50, "-50 *C"}, {25, 2, 25, "25 *C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "register " << c.reg << " sensor " << c.sensor);
        const Temperature t = temperature(c.reg, c.sensor);
        EXPECT_EQ(t.element, c.element);
        EXPECT_EQ(MeasurePresenter::temperatureText(t.sensor, t.element), QString::fromUtf8(c.text));
    }
}

TEST(MeasureDecoding, HeatingIsClampedAndScaled) {
    struct Case {
        std::uint16_t high, low;
        std::uint32_t value;
        std::int32_t percent;
    };
    // The words join as high << 16 | low: 0x0010C8E0 is 1100000, and 1100000 / 11000 = 100 %.
    // 0x01312D00 would be 20000000 and is held at 11000000, so the percentage ends at 1000.
    const Case cases[] = {
        {0x0010, 0xC8E0, 1100000, 100}, {0x00A7, 0xD8C0, 11000000, 1000}, {0x0131, 0x2D00, 11000000, 1000},
        {0x0000, 11000, 11000, 1},      {0x0000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "V " << c.value);
        EXPECT_EQ(heating(c.high, c.low), c.value);
        EXPECT_EQ(heatingPercent(heating(c.high, c.low)), c.percent);
    }
    // Rows count upwards from the base, one per percent: 550000 is 50 %, hence 130 - 50 = 80.
    EXPECT_EQ(heatingGraphRow(130, 0), 130u);
    EXPECT_EQ(heatingGraphRow(130, 1100000), 30u);
    EXPECT_EQ(heatingGraphRow(130, 550000), 80u);
}

TEST(MeasureDecoding, PowerOfOnePhaseInItsDocumentedPrecision) {
    struct Case {
        std::int32_t current, voltage, factor;
        std::int32_t s, p, q;
    };
    // Current is in tenths of an ampere, the factor in thousandths: 100 and 220 give S = 2200, P =
    // 2200 * 0.8 = 1760 and Q = sqrt(2200² - 1760²) = 1320. With a factor above 1000, S is raised
    // to P (2640), which leaves Q at 0.
    const Case cases[] = {
        {100, 220, 800, 2200, 1760, 1320}, {100, 220, 1000, 2200, 2200, 0}, {100, 220, 0, 2200, 0, 2200},
        {100, 220, 1200, 2640, 2640, 0},   {0, 220, 800, 0, 0, 0},           {123, 231, 870, 2840, 2471, 1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "I " << c.current << " U " << c.voltage << " c " << c.factor);
        // The other two phases are zero, so the totals must equal the first phase.
        const Power power = MeasureDecoding::power({c.current, 0, 0}, {c.voltage, 0, 0}, {c.factor, 0, 0});
        EXPECT_EQ(power.phaseS[0], c.s);
        EXPECT_EQ(power.phaseP[0], c.p);
        EXPECT_EQ(power.phaseQ[0], c.q);
        EXPECT_EQ(power.p, c.p);
        EXPECT_EQ(power.q, c.q);
    }
}

TEST(MeasureDecoding, PowerElementsAreTenthsOfTheComputation) {
    Values measure{};
    const Power power = MeasureDecoding::power({100, 100, 100}, {220, 220, 220}, {800, 800, 800});
    storePower(power, measure);
    // Three phases of 2200 add up to 6600, stored as 660; the totals take elements 31 to 33, the
    // phases follow in threes.
    EXPECT_EQ(measure[31], 660);
    EXPECT_EQ(measure[32], 528);
    EXPECT_EQ(measure[33], 396);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(measure[34 + k], 220);
        EXPECT_EQ(measure[37 + k], 176);
        EXPECT_EQ(measure[40 + k], 132);
        EXPECT_EQ(measure[43 + k], 80);
    }
    // The low byte comes first: 0x03 << 8 | 0x20 = 800.
    EXPECT_EQ(powerFactor(0x20, 0x03), 800);
}

TEST(MeasurePresenter, ElementsShowInTheirFormats) {
    using namespace MainWindowControl;
    struct Case {
        int element;
        std::int32_t value;
        int label;
        const char* text;
        int bar;
        int position;
    };
    // The pairs sit on either side of a limit: 899 still counts down while 900 reads as none and
    // empties its bar, and the limits for elements 24 and 26 lie after 600 and 900. A bar of 0
    // means the element has none.
    const Case cases[] = {
        {0, 123, phaseCurrent1, "12.3 А", phaseCurrentBar1, 123}, {23, 500, mainsFrequency, "50.0 Гц", 0, 0},
        {25, 899, autoRecloseTime, "899 сек", autoRecloseBar, 899}, {25, 900, autoRecloseTime, "Нет", autoRecloseBar, 0},
        {24, 600, timeToOverloadTrip, "600 сек", 0, 0},            {24, 601, timeToOverloadTrip, "Нет", 0, 0},
        {26, 900, overloadWaitTime, "900 сек", 0, 0},              {26, 901, overloadWaitTime, "Нет", 0, 0},
        {17, 380, lineVoltage1, "380 В", lineVoltageBar1, 380},     {27, 55, insulation, "5.5 МОм", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << " = " << c.value);
        RecordingView view;
        MeasurePresenter::show(view, c.element, c.value);
        EXPECT_EQ(view.text(c.label), QString::fromUtf8(c.text));
        if (c.bar != 0) {
            EXPECT_EQ(view.barPos[c.bar], c.position);
        }
    }
}

TEST(MeasurePresenter, ResetPutsEveryValueBackToZero) {
    using namespace MainWindowControl;
    RecordingView view;
    // A row listed beforehand, so that an empty list at the end proves the reset removed it.
    view.rows.push_back({});
    MeasurePresenter::resetDisplay(view);
    EXPECT_EQ(view.text(phaseCurrent2), QStringLiteral("0.0 А"));
    EXPECT_EQ(view.text(autoRecloseTime), QStringLiteral("Откл."));
    EXPECT_EQ(view.text(timeToOverloadTrip), QStringLiteral("Нет"));
    EXPECT_EQ(view.text(temperature1), QStringLiteral("0 *C"));
    EXPECT_EQ(view.text(MainWindowControl::heating), QStringLiteral("0%"));
    EXPECT_EQ(view.text(power3), QStringLiteral("0"));
    EXPECT_EQ(view.barRange[phaseCurrentBar1], 6300);
    EXPECT_EQ(view.barMarks[lineVoltageBar2], (RecordingView::Marks{380, 100}));
    EXPECT_EQ(view.barRange[autoRecloseBar], 900);
    EXPECT_FALSE(view.lamps[alarmLamp]);
    EXPECT_EQ(view.speed, MotorSpeed::None);
    EXPECT_TRUE(view.rows.empty());
}

} // namespace
