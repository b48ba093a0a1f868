/*
 * Keeps the selected row of the ParameterModel in step with the value entry. Showing a row's value
 * starts a new edit and runs its text through entryChanged(), just as typing does. There an
 * accepted value goes into the model, while other text puts the row back to the state recorded at
 * the edit's beginning. beginning_ and left_ carry that state between calls, and view_ holds what
 * the window is to show.
 */
#include "table/ParameterEditor.h"

#include "SettingStep.h"
#include "table/ValueEntry.h"

#include <cstdint>
#include <cstdlib>

void ParameterEditor::select(int row) {
    // A row outside the model becomes -1, so the other methods need only test for a negative
    // selection.
    selected_ = row >= 0 && row < model_.rowCount() ? row : -1;
    refresh();
}

void ParameterEditor::previous() {
    if (selected_ < 0)
        return;
    select(selected_ > 0 ? selected_ - 1 : selected_);
}

void ParameterEditor::next() {
    if (selected_ < 0)
        return;
    select(selected_ < model_.rowCount() - 1 ? selected_ + 1 : selected_);
}

std::optional<int> ParameterEditor::topRowAfterMove(int row) {
    if (row <= kUnscrolledRows)
        return std::nullopt;
    // Row 10 gives none, row 11 gives 0 and row 15 gives 4: the target keeps eleven rows above it.
    return row - (kUnscrolledRows + 1);
}

bool ParameterEditor::editable() const {
    return selected_ >= 0 && model_.parameter(selected_).readOnly == 0;
}

void ParameterEditor::refresh() {
    // The last verdict has to outlive the rebuilt view, because an empty entry leaves `accepted`
    // as it was.
    const bool accepted = view_.accepted;
    view_ = EditorView{};
    view_.accepted = accepted;
    if (selected_ < 0)
        return;
    const ParameterRow& row = model_.parameter(selected_);
    view_.previousEnabled = selected_ > 0;
    view_.nextEnabled = selected_ < model_.rowCount() - 1;
    view_.readEnabled = true;
    view_.editEnabled = editable();
    view_.description = row.info ? QString::fromStdU16String(*row.info) : QString();
    showValueInEntry();
}

void ParameterEditor::showValueInEntry() {
    const ParameterRow& row = model_.parameter(selected_);
    const std::int32_t value = model_.value(selected_).nValue;
    // The up-down control works in 16-bit quantities.
    const auto range = static_cast<std::int16_t>(std::abs(row.min) + std::abs(row.max));
    view_.stepMaximum = range;
    // The position runs against the value: limits 0 to 600 with value 50 give maximum 600 and
    // position 550.
    view_.stepPosition = static_cast<std::int16_t>(range - std::abs(value));
    view_.entryText = model_.text(selected_, value);
    // Without this, refreshing a row the editor itself changed would keep the old beginning, since
    // the row still equals left_.
    editing_ = false;
    entryChanged(view_.entryText);
}

ParameterEditor::RowState ParameterEditor::rowState() const {
    const _tagSTRUCT_VALUE& value = model_.value(selected_);
    return {value.nValue, value.nMark, model_.rowIcon(selected_), model_.unsaved()};
}

void ParameterEditor::restore(const RowState& state) {
    if (rowState() == state)
        return;
    model_.setValue(selected_, state.value, state.mark);
    model_.setRowIcon(selected_, state.icon);
    model_.setUnsaved(state.unsaved);
}

const ParameterEditor::RowState& ParameterEditor::editBeginning() {
    // A transfer, a file or "Новый" may have changed the row since the editor last touched it.
    if (!editing_ || rowState() != left_)
        beginning_ = rowState();
    editing_ = true;
    return beginning_;
}

void ParameterEditor::entryChanged(const QString& text) {
    view_.entryText = text;
    if (selected_ < 0)
        return;
    const RowState beginning = editBeginning();
    const EntryVerdict verdict = ValueEntry::check(text, model_.parameter(selected_), model_.shortName());
    switch (verdict.kind) {
    case EntryVerdict::Kind::empty:
        restore(beginning);
        break;
    case EntryVerdict::Kind::rejected:
        view_.accepted = false;
        restore(beginning);
        break;
    case EntryVerdict::Kind::accepted:
        view_.accepted = true;
        // Showing a row's own value also arrives here, so merely selecting a row does not mark it
        // as changed.
        if (verdict.raw == beginning.value)
            restore(beginning);
        else
            markChanged(verdict.raw);
        break;
    }
    // Taken after the switch, so the editor's own change is included and a later difference means
    // something else touched the row.
    left_ = rowState();
    view_.entryRefused = editable() && !view_.accepted;
}

void ParameterEditor::markChanged(std::int32_t value) {
    model_.setValue(selected_, value, 1);
    model_.setRowIcon(selected_, RowIcon::changed);
    model_.setUnsaved(true);
}

void ParameterEditor::step(bool up) {
    if (!editable())
        return;
    const ParameterRow& row = model_.parameter(selected_);
    const std::int32_t unit = settingStep(model_.shortName(), row.address);
    std::int32_t value = model_.value(selected_).nValue;
    // To the next multiple of the step above or below (the value itself may lie between two).
    const std::int32_t offStep = (value % unit + unit) % unit;
    // offStep lies between 0 and unit - 1 for negative values too: with unit 5, -7 gives 3, so up
    // goes to -5 and down to -10.
    const std::int32_t target = up ? value - offStep + unit : value - (offStep == 0 ? unit : offStep);
    // Only the limit in the direction of the step is tested, so a value outside its limits can be
    // stepped back towards them.
    if (up ? target <= row.max : target >= row.min)
        value = target;
    markChanged(value);
    showValueInEntry();
}

void ParameterEditor::setDefault() {
    if (!editable())
        return;
    markChanged(model_.parameter(selected_).defaultValue);
    refresh();
}
