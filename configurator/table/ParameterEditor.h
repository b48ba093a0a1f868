#pragma once
// The editor below the parameter table, as plain logic over the model: the selected row (changed only by a
// click, "Предыдущий", "Следующий" and "Новый"), the value entry's check and verdict, the up-down step and
// "Умолчание". The window shows view() and passes the user's actions in.

#include "table/ParameterModel.h"

#include <QColor>
#include <QString>

#include <optional>

struct EditorView {
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool readEnabled = false;
    bool editEnabled = false; // value entry, up-down control, "Умолчание", "Записать значение"
    QString description;
    QString entryText;
    int stepMaximum = 0; // up-down range 0 to |nMin| + |nMax|
    int stepPosition = 0; // |nMin| + |nMax| - |nValue|
    bool accepted = false;
};

class ParameterEditor {
public:
    static constexpr QColor kAcceptedColor{172, 247, 182};
    static constexpr QColor kRejectedColor = ParameterModel::kOutsideLimitsBackground;
    // Rows up to this index are reached without scrolling the list.
    static constexpr int kUnscrolledRows = 10;

    explicit ParameterEditor(ParameterModel& model) : model_(model) {}

    int selectedRow() const { return selected_; }
    const EditorView& view() const { return view_; }

    // A click on row `row` (-1: outside any row), or "Новый" clearing the selection.
    void select(int row);
    // "Предыдущий" and "Следующий": one row up or down where there is one.
    void previous();
    void next();
    // The row that a move to `row` brings to the top of the list; none for the first rows.
    static std::optional<int> topRowAfterMove(int row);

    // The value entry's text changed (also when the editor set it).
    void entryChanged(const QString& text);
    // The up-down control: one raw unit up or down within the limits (never on a read-only row).
    void step(bool up);
    // "Умолчание" (never on a read-only row).
    void setDefault();
    // Shows the selected row again (after a single read).
    void refresh();

private:
    bool editable() const;
    void showValueInEntry();
    void markChanged(std::int32_t value);

    ParameterModel& model_;
    int selected_ = -1;
    EditorView view_;
};
