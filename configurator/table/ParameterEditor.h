#pragma once
// The editor below the parameter table, as plain logic over the model: the selected row (changed only by a
// click, "Предыдущий", "Следующий" and "Новый"), the value entry's check and verdict, the up-down step and
// "Умолчание". The window shows view() and passes the user's actions in.
//
// An edit begins whenever the editor shows the row's value (selection, step, "Умолчание", a single read).
// Each keystroke is checked at once, but only an accepted text reaches the table: while the entry holds a
// rejected or empty text the row is as it was when the edit began (typing 700 into a row of 1 to 600
// never leaves 70 behind), and typing the value of the edit's beginning back gives the row its mark, icon
// and the unsaved-changes mark of then.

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
    // An editable row is selected and its entry is marked rejected: nothing may be written to the device
    // until the text is corrected.
    bool entryRefused = false;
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
    // The up-down control, the wheel and the Up and Down keys: one step of the row (one raw unit, five for
    // the setting that moves in fives) up or down within the limits (never on a read-only row).
    void step(bool up);
    // "Умолчание" (never on a read-only row).
    void setDefault();
    // Shows the selected row again (after a single read).
    void refresh();

private:
    // What an edit can change in a row.
    struct RowState {
        std::int32_t value = 0;
        std::int32_t mark = 0;
        RowIcon icon = RowIcon::none;
        bool unsaved = false;
        bool operator==(const RowState&) const = default;
    };

    bool editable() const;
    void showValueInEntry();
    void markChanged(std::int32_t value);
    RowState rowState() const;
    void restore(const RowState& state);
    // The row's state at the beginning of this edit; taken anew when something else changed the row.
    const RowState& editBeginning();

    ParameterModel& model_;
    int selected_ = -1;
    EditorView view_;
    bool editing_ = false;
    RowState beginning_;
    RowState left_; // the row as the editor last left it
};
