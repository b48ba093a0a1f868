// The value texts, the value entry's check, and the editor over the table model: selection, verdicts and
// their colours, the step, "Умолчание", previous and next with the scrolling rule.
#include "TestEnvironment.h"
#include "table/ParameterEditor.h"
#include "table/ParameterModel.h"
#include "table/ValueEntry.h"
#include "table/ValueText.h"

#include <QIcon>

#include <clocale>

#include <gtest/gtest.h>

namespace {

using Kind = EntryVerdict::Kind;

// Limits and default are raw values, so with divisor 10 a maximum of 200 is shown as 20.0. The
// default address 150 has no step rule, which keeps that rule out of tests that are not about it.
ParameterRow row(std::uint32_t divisor, int min, int max, int defaultValue, int address = 150,
                 std::uint32_t readOnly = 0) {
    ParameterRow r;
    r.readOnly = readOnly;
    r.divisor = divisor;
    r.address = address;
    r.min = min;
    r.max = max;
    r.defaultValue = defaultValue;
    r.name = u"Параметр";
    r.tag = u"PAr";
    r.info = u"Описание";
    return r;
}

// Divisor 0 prints the raw number; any other divisor tried here, even 1, divides in single
// precision and prints one decimal. 125 / 100 is exactly 1.25, a tie that comes out as 1.2.
// 16777217 is one more than 2 to the power of 24, which a float cannot hold, so it shows as
// 16777216.0.
TEST(ValueText, WholeNumbersOrTenthsInSinglePrecision) {
    const struct {
        std::int32_t raw;
        std::uint32_t divisor;
        const char* text;
    } cases[] = {{235, 10, "23.5"}, {-5, 10, "-0.5"}, {0, 10, "0.0"},      {7, 0, "7"},
                 {-32768, 0, "-32768"}, {125, 100, "1.2"}, {16777217, 1, "16777216.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(valueText(c.raw, c.divisor), QString::fromLatin1(c.text));
    }
}

// The tests run under a desktop language that writes decimal commas: what the table and the entry show still
// has a point, and the entry takes back every text the program itself puts into it.
TEST(ValueText, APointAndItsOwnTextsAcceptedUnderACommaLocale) {
    // Without a comma locale the test would pass but prove nothing, so it stops here.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the tests run under " << testenv::commaLocale;
    const struct {
        std::int32_t raw;
        std::uint32_t divisor;
        const char* text;
    } cases[] = {{50, 10, "5.0"}, {2, 10, "0.2"}, {-5, 10, "-0.5"}, {1999, 10, "199.9"}, {300, 0, "300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = valueText(c.raw, c.divisor);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // The check drops what is left after scaling, so a product just below 1999 would turn
        // 199.9 into 1998. The raw values have to come back exactly for the program's own texts
        // not to change a row.
        const EntryVerdict verdict = ValueEntry::check(text, row(c.divisor, -2000, 2000, 0), u"VKP417L");
        EXPECT_EQ(verdict.kind, Kind::accepted);
        EXPECT_EQ(verdict.raw, c.raw);
    }
}

// The text is scaled by the divisor, cut toward zero and compared with the raw limits: "19.99"
// becomes 199 and passes a maximum of 200, "20.1" becomes 201 and fails. Cutting toward zero makes
// "-7.9" into -7. A sign alone counts as 0, an empty text has a verdict of its own, and a number
// too large for the raw value is rejected.
TEST(ValueEntry, CharactersScaleAndLimits) {
    const ParameterRow tenths = row(10, 0, 200, 50);
    const ParameterRow whole = row(0, -10, 250, 0);
    // The cases refer to the two rows above and do not copy them, so those have to live as long as
    // this array.
    const struct {
        const char* text;
        const ParameterRow& row;
        Kind kind;
        std::int32_t raw;
    } cases[] = {
        {"12.5", tenths, Kind::accepted, 125}, {"12.5.1", tenths, Kind::rejected, 0},
        {"1-2", tenths, Kind::rejected, 0},    {".5", tenths, Kind::rejected, 0},
        {"1,5", tenths, Kind::rejected, 0},    {"-", whole, Kind::accepted, 0},
        {"+", whole, Kind::accepted, 0},       {"", whole, Kind::empty, 0},
        {"300", whole, Kind::rejected, 0},     {"250", whole, Kind::accepted, 250},
        {"-10", whole, Kind::accepted, -10},   {"-11", whole, Kind::rejected, 0},
        {"+7", whole, Kind::accepted, 7},      {"7.9", whole, Kind::accepted, 7},
        {"-7.9", whole, Kind::accepted, -7},   {"5.", whole, Kind::accepted, 5},
        {"19.99", tenths, Kind::accepted, 199}, {"20.1", tenths, Kind::rejected, 0},
        {"1e3", whole, Kind::rejected, 0},     {" 5", whole, Kind::rejected, 0},
        {"--5", whole, Kind::rejected, 0},     {"٣", whole, Kind::rejected, 0},
        {"99999999999999999999999999999999999999999999", whole, Kind::rejected, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text is decoded as UTF-8 because one case is an Arabic digit: being a digit in
        // Unicode is not enough.
        const EntryVerdict verdict = ValueEntry::check(QString::fromUtf8(c.text), c.row, u"VKP417L");
        EXPECT_EQ(verdict.kind, c.kind);
        // The raw value is compared only for accepted texts; the 0 in the other cases is a filler.
        if (c.kind == Kind::accepted) {
            EXPECT_EQ(verdict.raw, c.raw);
        }
    }
}

// Register 201 of "VKP417" and 188 of "VKP417L" move in steps of 5; the same register of the other model,
// or another register, does not.
TEST(ValueEntry, StepOfFiveRules) {
    // The model name is compared exactly, case included, so "vkp417" and "VKP417X" have no step
    // rule. Where the rule holds, "25.5" is rejected although cutting it would give 25; the entry
    // does not round onto the step. Zero and -3 are accepted there.
    const struct {
        const char16_t* model;
        int address;
        const char* text;
        Kind kind;
    } cases[] = {
        {u"VKP417", 201, "25", Kind::accepted},   {u"VKP417", 201, "27", Kind::rejected},
        {u"VKP417", 201, "25.5", Kind::rejected}, {u"VKP417", 201, "0", Kind::accepted},
        {u"VKP417", 201, "-3", Kind::accepted},   {u"VKP417L", 188, "25", Kind::accepted},
        {u"VKP417L", 188, "27", Kind::rejected},  {u"VKP417L", 188, "25.5", Kind::rejected},
        {u"VKP417L", 201, "27", Kind::accepted},  {u"VKP417", 188, "27", Kind::accepted},
        {u"VKP417X", 201, "27", Kind::accepted},  {u"vkp417", 201, "27", Kind::accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.address));
        // The limits of -100 to 300 contain each of the values, so the step rule alone decides.
        EXPECT_EQ(ValueEntry::check(QString::fromLatin1(c.text), row(0, -100, 300, 0, c.address), c.model).kind,
                  c.kind);
    }
}

// The editor is built on the model and works on its rows, so the model has to be declared first.
// Tests change the model directly where they stand in for a transfer or a file.
class EditorTest : public testing::Test {
protected:
    // Rows: tenths 0..200, whole -10..250, read-only, then enough rows to scroll.
    ParameterModel model{[] {
                             // Rows 0 and 1 share address 150, row 2 is read-only at 195, and the
                             // twenty that follow have addresses 160 to 179: 23 rows in all. The
                             // tests address them by row number, so a new row belongs at the end.
                             std::vector<ParameterRow> rows{row(10, 0, 200, 50), row(0, -10, 250, 100),
                                                            row(0, 0, 10, 2, 195, 1)};
                             for (int i = 0; i < 20; ++i)
                                 rows.push_back(row(0, 0, 300, 30, 160 + i));
                             return rows;
                         }(),
                         u"VKP417L"};
    ParameterEditor editor{model};
};

TEST_F(EditorTest, NothingSelectedDisablesTheEditor) {
    const EditorView& view = editor.view();
    EXPECT_EQ(editor.selectedRow(), -1);
    EXPECT_FALSE(view.previousEnabled || view.nextEnabled || view.readEnabled || view.editEnabled);
    EXPECT_TRUE(view.entryText.isEmpty());
    EXPECT_FALSE(view.accepted) << "the editor starts rejected";
    // With no row selected these calls must do nothing, neither select a row nor set the unsaved
    // mark.
    editor.step(true);
    editor.next();
    editor.setDefault();
    EXPECT_EQ(editor.selectedRow(), -1);
    EXPECT_FALSE(model.unsaved());
}

TEST_F(EditorTest, SelectingShowsTheRow) {
    editor.select(0);
    const EditorView& view = editor.view();
    EXPECT_FALSE(view.previousEnabled);
    EXPECT_TRUE(view.nextEnabled);
    EXPECT_TRUE(view.readEnabled);
    EXPECT_TRUE(view.editEnabled);
    EXPECT_EQ(view.description, QStringLiteral("Описание"));
    EXPECT_EQ(view.entryText, QStringLiteral("5.0"));
    EXPECT_EQ(view.stepMaximum, 200);
    // The position runs against the value: 200 less the value 50 gives 150.
    EXPECT_EQ(view.stepPosition, 150);
    EXPECT_TRUE(view.accepted);
    EXPECT_FALSE(model.unsaved()) << "showing a value changes nothing";
    EXPECT_EQ(model.rowIcon(0), RowIcon::none);

    editor.select(2);
    EXPECT_FALSE(editor.view().editEnabled) << "read-only row";
    EXPECT_TRUE(editor.view().readEnabled);
    EXPECT_EQ(model.rowIcon(2), RowIcon::readOnly);
    // 99 lies beyond the 23 rows, so the selection is cleared instead of staying on row 2.
    editor.select(99);
    EXPECT_EQ(editor.selectedRow(), -1) << "a click outside any row";
}

// A rejected text never leaves a value of its own behind: the row is as it was when the edit began.
TEST_F(EditorTest, AcceptedEntriesChangeTheValueRejectedOnesNothing) {
    editor.select(0);
    editor.entryChanged(QStringLiteral("12.5"));
    EXPECT_TRUE(editor.view().accepted);
    EXPECT_EQ(model.value(0).nValue, 125);
    EXPECT_EQ(model.value(0).nMark, 1);
    EXPECT_EQ(model.rowIcon(0), RowIcon::changed);
    EXPECT_TRUE(model.unsaved());
    EXPECT_EQ(model.data(model.index(0, ParameterModel::valueColumn), Qt::DisplayRole).toString(),
              QStringLiteral("12.5"));
    EXPECT_EQ(editor.view().entryText, QStringLiteral("12.5")) << "the entry keeps the text as typed";

    // The accepted 12.5 has already put 125 into the table. The rejected text takes that back to
    // 50, the value the row had when it was selected.
    editor.entryChanged(QStringLiteral("12.5.1"));
    EXPECT_FALSE(editor.view().accepted);
    EXPECT_EQ(model.value(0).nValue, 50) << "the value of before the edit, not that of its prefix 12.5";
    editor.entryChanged(QString());
    EXPECT_FALSE(editor.view().accepted) << "an empty text has no effect at all";

    // Selecting another row begins a new edit, so 100 is now the value a rejected text goes back
    // to.
    editor.select(1);
    editor.entryChanged(QStringLiteral("-"));
    EXPECT_EQ(model.value(1).nValue, 0) << "a minus alone is 0";
    editor.entryChanged(QStringLiteral("300"));
    EXPECT_EQ(model.value(1).nValue, 100) << "the value of before the edit";
    EXPECT_FALSE(editor.view().accepted);
}

// Such a value can come from the relay, whose settings are taken as they are. Selecting the row
// judges the value but must not correct it or mark the row as changed.
TEST_F(EditorTest, AValueOutsideItsLimitsShowsRejectedAndStays) {
    model.setValue(1, 400, 0);
    editor.select(1);
    EXPECT_FALSE(editor.view().accepted);
    EXPECT_EQ(model.value(1).nValue, 400);
    EXPECT_EQ(model.value(1).nMark, 0);
    EXPECT_FALSE(model.unsaved());
}

TEST_F(EditorTest, StepsStayInsideTheLimitsAndAlwaysMarkTheRow) {
    model.setValue(1, 249, 0);
    editor.select(1);
    editor.step(true);
    EXPECT_EQ(model.value(1).nValue, 250);
    EXPECT_EQ(editor.view().entryText, QStringLiteral("250"));
    // The span from -10 to 250 is 260; less the value 250 that leaves 10.
    EXPECT_EQ(editor.view().stepPosition, 10);
    // Unsaved mark, icon and row mark are cleared, so that what is found afterwards comes from the
    // step at the limit and not from the one before it.
    model.setUnsaved(false);
    model.setRowIcon(1, RowIcon::none);
    model.setValue(1, 250, 0);
    editor.step(true);
    EXPECT_EQ(model.value(1).nValue, 250) << "at nMax the value stays";
    EXPECT_EQ(model.value(1).nMark, 1);
    EXPECT_EQ(model.rowIcon(1), RowIcon::changed);
    EXPECT_TRUE(model.unsaved());
    // The value is put into the model while the row stays selected. The step starts from the
    // model's value, not from the text in the entry, which still shows 250.
    model.setValue(1, -10, 0);
    editor.step(false);
    EXPECT_EQ(model.value(1).nValue, -10) << "at nMin the value stays";
    editor.step(true);
    EXPECT_EQ(model.value(1).nValue, -9);
}

TEST_F(EditorTest, DefaultAndReadOnlyRows) {
    editor.select(1);
    editor.entryChanged(QStringLiteral("7"));
    // Typing 7 has set the mark; it is cleared to show that setDefault() sets it by itself.
    model.setUnsaved(false);
    editor.setDefault();
    EXPECT_EQ(model.value(1).nValue, 100);
    EXPECT_EQ(model.value(1).nMark, 1);
    EXPECT_EQ(editor.view().entryText, QStringLiteral("100"));
    EXPECT_TRUE(model.unsaved());

    // 7 differs from the row's default 2 and lies within 0 to 10, so both setDefault() and a step
    // would show if they got through.
    model.setValue(2, 7, 0);
    editor.select(2);
    editor.setDefault();
    editor.step(true);
    EXPECT_EQ(model.value(2).nValue, 7) << "read-only rows are never edited";
    EXPECT_EQ(model.rowIcon(2), RowIcon::readOnly);
}

TEST_F(EditorTest, PreviousAndNextStopAtTheEndsAndScrollAfterTheTenthRow) {
    const int last = model.rowCount() - 1;
    editor.select(last);
    editor.next();
    EXPECT_EQ(editor.selectedRow(), last);
    EXPECT_FALSE(editor.view().nextEnabled);
    editor.select(0);
    editor.previous();
    EXPECT_EQ(editor.selectedRow(), 0);
    editor.next();
    EXPECT_EQ(editor.selectedRow(), 1);
    EXPECT_TRUE(editor.view().previousEnabled);
    // After a move to row 11 or beyond, the top row is the new row less 11: 11 gives 0 and 20
    // gives 9. No value, as for row 10, means that the table is not scrolled.
    EXPECT_EQ(ParameterEditor::topRowAfterMove(10), std::nullopt);
    EXPECT_EQ(ParameterEditor::topRowAfterMove(11), 0);
    EXPECT_EQ(ParameterEditor::topRowAfterMove(20), 9);
}

// The user's keystrokes one by one: each text the entry holds on the way is checked at once.
void typeKeys(ParameterEditor& editor, const QString& text) {
    // Starts at one character, so "700" arrives as "7", "70", "700", and the empty text is not
    // sent.
    for (qsizetype length = 1; length <= text.size(); ++length)
        editor.entryChanged(text.left(length));
}

// Typed over the shown value, a text outside the limits (or off the row's step) leaves the row exactly as it
// was before the edit, never at the value of what was typed so far, and the entry refuses every write;
// an accepted one changes the row.
TEST(EditorTyping, OnlyAnAcceptedTextReachesTheTable) {
    // The cases differ in what their prefixes do. For "700" both 7 and 70 are accepted and reach
    // the table before 700 is rejected and the row goes back to 10. For "27" at register 188 the 2
    // is already off the step of five. "12.55" scales to 125.5 and is cut to 125.
    const struct {
        const char* text;
        const char16_t* model;
        ParameterRow row;
        std::int32_t after; // the row's value once the text is typed; the default 0 means unchanged
        bool accepted;
    } cases[] = {
        {"700", u"VKP417L", row(0, 1, 600, 10, 153), 0, false},
        {"75", u"VKP417L", row(0, 0, 10, 3, 185), 0, false},
        {"12.55", u"VKP417L", row(10, 0, 200, 50), 125, true},
        {"-11", u"VKP417L", row(0, -10, 250, 5), 0, false},
        {"27", u"VKP417L", row(0, 0, 300, 10, 188), 0, false},
        {"7x", u"VKP417L", row(0, 0, 10, 3, 185), 0, false},
        {"600", u"VKP417L", row(0, 1, 600, 10, 153), 600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new model for each case, so that marks, icon and the unsaved mark begin clear.
        ParameterModel model({c.row}, c.model);
        ParameterEditor editor(model);
        editor.select(0);
        typeKeys(editor, QString::fromLatin1(c.text));
        EXPECT_EQ(editor.view().accepted, c.accepted);
        EXPECT_EQ(editor.view().entryRefused, !c.accepted);
        EXPECT_EQ(editor.view().entryText, QString::fromLatin1(c.text)) << "the entry keeps the text as typed";
        const std::int32_t expected = c.after != 0 ? c.after : c.row.defaultValue;
        EXPECT_EQ(model.value(0).nValue, expected);
        EXPECT_EQ(model.data(model.index(0, ParameterModel::valueColumn), Qt::DisplayRole).toString(),
                  model.text(0, expected));
        EXPECT_EQ(model.value(0).nMark, c.accepted ? 1 : 0);
        EXPECT_EQ(model.rowIcon(0), c.accepted ? RowIcon::changed : RowIcon::none);
        EXPECT_EQ(model.unsaved(), c.accepted);
    }
}

// Typing back the value the row had when the edit began gives it back its mark, icon and the unsaved-changes
// mark of then, also through an empty entry; what a transfer or a file put into the row meanwhile is the new
// beginning.
TEST_F(EditorTest, TheChangedMarkFollowsTheTablesValue) {
    // Set before the row is selected, so that the mismatch icon belongs to the state the edit has
    // to give back.
    model.setRowIcon(1, RowIcon::mismatch);
    editor.select(1); // 100, -10 to 250
    // "9" and "10" change the row, the empty text between them puts it back, and "100" equals the
    // value at the start. That last text must clear the changed state although it was typed.
    for (const char* text : {"9", "", "10", "100"}) {
        SCOPED_TRACE(text);
        editor.entryChanged(QString::fromLatin1(text));
    }
    EXPECT_EQ(model.value(1).nValue, 100);
    EXPECT_EQ(model.value(1).nMark, 0);
    EXPECT_EQ(model.rowIcon(1), RowIcon::mismatch);
    EXPECT_FALSE(model.unsaved());

    editor.entryChanged(QStringLiteral("7"));
    EXPECT_EQ(model.rowIcon(1), RowIcon::changed);
    EXPECT_TRUE(model.unsaved());
    editor.entryChanged(QString());
    EXPECT_EQ(model.value(1).nValue, 100) << "an empty entry leaves no value of its own in the table";
    EXPECT_FALSE(model.unsaved());

    model.setValue(1, 42, 0); // as "Прочитать все" would while the entry still holds its text
    model.restRowIcon(1);
    // The 42 set from outside has replaced 100 as the beginning of the edit. "4" is accepted and
    // changes the row; "400" exceeds 250 and brings 42 back, with the icon at rest as the transfer
    // left it.
    editor.entryChanged(QStringLiteral("4"));
    EXPECT_EQ(model.value(1).nValue, 4);
    editor.entryChanged(QStringLiteral("400"));
    EXPECT_EQ(model.value(1).nValue, 42) << "the value the transfer left";
    EXPECT_EQ(model.rowIcon(1), RowIcon::none);
    EXPECT_TRUE(editor.view().entryRefused);

    editor.select(2);
    EXPECT_FALSE(editor.view().entryRefused) << "a read-only row is never written from the entry";
    editor.select(-1);
    EXPECT_FALSE(editor.view().entryRefused);
}

// A step goes to the next multiple of the row's step within the limits: one raw unit, five for the setting
// that moves in fives.
TEST(EditorStep, ByTheRowsStep) {
    // From 27 a step up gives 30 and a step down 25, so a value off the step lands on a multiple
    // of five and not on 32 or 22. At the limits, 600 and -5, the value stays. Register 150 has no
    // such rule and moves by one.
    const struct {
        int address;
        std::int32_t value;
        bool up;
        std::int32_t after;
    } cases[] = {
        {188, 25, true, 30}, {188, 25, false, 20}, {188, 27, true, 30}, {188, 27, false, 25},
        {188, 600, true, 600}, {188, 0, false, -5}, {188, -5, false, -5}, {188, -3, false, -5}, {150, 25, true, 26},
        {150, 25, false, 24}, {150, 600, true, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.address) + ": " + std::to_string(c.value) + (c.up ? " up" : " down"));
        // Only the row at register 188 gets -5 as its minimum, itself a multiple of five, which
        // lets the steps below zero be tried.
        ParameterModel model({row(0, c.address == 188 ? -5 : 0, 600, 10, c.address)}, u"VKP417L");
        ParameterEditor editor(model);
        model.setValue(0, c.value, 0);
        editor.select(0);
        editor.step(c.up);
        EXPECT_EQ(model.value(0).nValue, c.after);
        EXPECT_EQ(editor.view().entryText, model.text(0, c.after));
        EXPECT_TRUE(editor.view().accepted) << "a step never lands off the row's step";
    }
}

// The model name given to the constructor is the heading of the last column, whose cells stay
// empty until a device value is set. Limits and default are shown with the row's divisor: the raw
// maximum 200 reads 20.0.
TEST(ParameterModel, ColumnsHeadingsAndFactoryDefaults) {
    ParameterModel model({row(10, 0, 200, 50, 152), row(0, 0, 10, 2, 195, 1)}, u"VKP417L");
    ASSERT_EQ(model.columnCount(), 9);
    const char* headings[] = {"", "Название", "###", "Значение", "Мин.", "Макс.", "Умолч.", "Адрес", "VKP417L"};
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(headings[column]));
    const char* cells[] = {"", "Параметр", "PAr", "5.0", "0.0", "20.0", "5.0", "152", ""};
    // Column 0 is left out because it shows the row's icon, which is checked below through the
    // decoration role.
    for (int column = 1; column < 9; ++column)
        EXPECT_EQ(model.data(model.index(0, column), Qt::DisplayRole).toString(), QString::fromUtf8(cells[column]))
            << column;
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::DecorationRole).value<QIcon>().isNull())
        << "read-only rows rest with their icon";
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 3), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 245));

    // Value, mark, device value and icons are all moved away from their resting state, so that the
    // reset has something to undo in each. The read-only row gets a foreign icon to show that it
    // goes back to its own and not to none.
    model.setValue(0, 7, 1);
    model.setDeviceValue(0, 123);
    model.setRowIcon(0, RowIcon::mismatch);
    model.setRowIcon(1, RowIcon::changed);
    EXPECT_EQ(model.deviceText(0), QStringLiteral("12.3"));
    model.setUnsaved(true);
    model.resetToDefaults();
    EXPECT_EQ(model.value(0).nValue, 50);
    EXPECT_EQ(model.value(0).nMark, 0);
    EXPECT_TRUE(model.deviceText(0).isEmpty());
    EXPECT_EQ(model.rowIcon(0), RowIcon::none);
    EXPECT_EQ(model.rowIcon(1), RowIcon::readOnly);
    EXPECT_TRUE(model.unsaved()) << "the factory defaults leave the unsaved-changes mark alone";
}

} // namespace
