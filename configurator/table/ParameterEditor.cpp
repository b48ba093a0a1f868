#include "table/ParameterEditor.h"

#include "table/ValueEntry.h"

#include <cstdint>
#include <cstdlib>

void ParameterEditor::select(int row) {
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
    return row - (kUnscrolledRows + 1);
}

bool ParameterEditor::editable() const {
    return selected_ >= 0 && model_.parameter(selected_).readOnly == 0;
}

void ParameterEditor::refresh() {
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
    view_.stepPosition = static_cast<std::int16_t>(range - std::abs(value));
    view_.entryText = model_.text(selected_, value);
    entryChanged(view_.entryText);
}

void ParameterEditor::entryChanged(const QString& text) {
    view_.entryText = text;
    if (selected_ < 0)
        return;
    const EntryVerdict verdict = ValueEntry::check(text, model_.parameter(selected_), model_.shortName());
    switch (verdict.kind) {
    case EntryVerdict::Kind::empty:
        return;
    case EntryVerdict::Kind::rejected:
        view_.accepted = false;
        return;
    case EntryVerdict::Kind::accepted:
        view_.accepted = true;
        if (verdict.raw != model_.value(selected_).nValue)
            markChanged(verdict.raw);
        else
            model_.setValue(selected_, verdict.raw, model_.value(selected_).nMark);
        return;
    }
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
    std::int32_t value = model_.value(selected_).nValue;
    if (up && value < row.max)
        ++value;
    else if (!up && value > row.min)
        --value;
    markChanged(value);
    showValueInEntry();
}

void ParameterEditor::setDefault() {
    if (!editable())
        return;
    markChanged(model_.parameter(selected_).defaultValue);
    refresh();
}
