// widget_gallery <folder>: renders the panel's display widgets in their states into PNG files, so their
// look can be judged without a relay. A development tool; not shipped.
#include "widgets/CColorRect.h"
#include "widgets/CGraph.h"
#include "widgets/CIconButton.h"
#include "widgets/CXLabel.h"
#include "widgets/CXLed.h"
#include "widgets/CXListCtrl.h"
#include "widgets/CXProgressCtrl.h"
#include "widgets/ColorRef.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTextStream>
#include <cmath>

namespace {

// Colours of the panel's graphic style used for the sheets: a dark instrument face.
const ColorRef kFace = makeColorRef(38, 46, 56);
// Caption text on dark sheets.
const ColorRef kCaption = makeColorRef(200, 210, 220);
const ColorRef kValue = makeColorRef(120, 255, 120);

// Makes an unparented sheet, which the caller hands to save or places in another sheet's layout. A
// dark one carries its colours in its palette, which child widgets such as captions inherit.
QWidget* newSheet(const QString& title, bool dark) {
    auto* sheet = new QWidget;
    sheet->setWindowTitle(title);
    if (dark) {
        QPalette palette = sheet->palette();
        palette.setColor(QPalette::Window, toQColor(kFace));
        palette.setColor(QPalette::WindowText, toQColor(kCaption));
        sheet->setPalette(palette);
        // A child widget does not fill its own background by default, and labelsSheet places a
        // dark sheet inside a light one.
        sheet->setAutoFillBackground(true);
    }
    return sheet;
}

// Lays out, shows and grabs the sheet, then writes it as a PNG file and reports the result on
// stdout. It takes ownership: the sheet and its children are deleted even when writing fails, so
// the caller must not touch them afterwards.
bool save(QWidget* sheet, const QDir& folder, const QString& name) {
    sheet->adjustSize();
    sheet->show();
    // Delivers the events that showing has queued, so the grab sees the widgets in their settled
    // state.
    QApplication::processEvents();
    const bool saved = sheet->grab().save(folder.filePath(name));
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << folder.filePath(name) << '\n';
    delete sheet;
    return saved;
}

// A point size of 0 keeps the label's own font size. The size is fixed whatever the text, so a
// long value shows how the label copes with too little room.
CXLabel* valueLabel(const QString& text, bool dark, int points = 0) {
    auto* label = new CXLabel(text);
    label->SetBold();
    if (points > 0)
        label->SetFontSize(points);
    if (dark) {
        label->SetBkColor(kFace);
        label->SetTextColor(kValue);
    }
    label->setFixedSize(92, 20);
    return label;
}

QLabel* caption(const QString& text) {
    return new QLabel(text);
}

// The range and marks are set before the position, so the bar already has its scale when the value
// arrives.
CXProgressCtrl* bar(int maximum, int upper, int lower, int position) {
    auto* bar = new CXProgressCtrl;
    bar->setFixedSize(180, 16);
    bar->SetRange(maximum);
    bar->SetMarks(upper, lower);
    bar->SetPos(position);
    return bar;
}

// A dark id of 0 means there is no dark picture, and its size is then passed as 0 by 0. Otherwise
// both pictures share the lit one's size.
CXLed* lamp(int litId, int litW, int litH, int darkId, int state, bool darkPhase = false) {
    auto* led = new CXLed;
    led->setFixedSize(litW, litH);
    led->SetIcons(litId, litW, litH, darkId, darkId ? litW : 0, darkId ? litH : 0);
    led->SetState(state);
    // One tick by hand, after the state is set, brings a blinking lamp to its other phase without
    // waiting for a timer.
    if (darkPhase)
        led->onTimer();
    return led;
}

// Sends a mouse event to the middle of the widget and returns once it has been handled. The
// argument buttons holds what is down after the event, so a press names its button in both
// arguments and a plain move in neither.
void mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    // sendEvent is synchronous and does not take ownership, so the event may live on the stack.
    QApplication::sendEvent(widget, &event);
}

// Shows each value at the default size and at 11 points, first on the ordinary background and then
// on the dark one. The last value is too long for the label on purpose of comparison with the
// short ones.
bool labelsSheet(const QDir& folder) {
    QWidget* sheet = newSheet(QStringLiteral("Метки"), false);
    auto* grid = new QGridLayout(sheet);
    const QStringList values{QStringLiteral("12.3 А"),  QStringLiteral("380 В"),
                             QStringLiteral("50.0 Гц"), QStringLiteral("Нет"),
                             QStringLiteral("125 сек"), QStringLiteral("Очень длинный текст значения")};
    for (int i = 0; i < values.size(); ++i) {
        grid->addWidget(valueLabel(values[i], false), i, 0);
        grid->addWidget(valueLabel(values[i], false, 11), i, 1);
    }
    QWidget* dark = newSheet(QString(), true);
    auto* darkGrid = new QGridLayout(dark);
    for (int i = 0; i < values.size(); ++i) {
        darkGrid->addWidget(valueLabel(values[i], true), i, 0);
        darkGrid->addWidget(valueLabel(values[i], true, 11), i, 1);
    }
    // The layout makes the dark sheet a child of the outer one, so save shows, grabs and deletes
    // both together. It spans the rows of all the values beside it.
    grid->addWidget(dark, 0, 2, int(values.size()), 1);
    return save(sheet, folder, QStringLiteral("labels.png"));
}

// Draws the same bars in either style: the flag changes the sheet, the value labels and the file
// name, but not the settings of the bars.
bool barsSheet(const QDir& folder, bool dark) {
    QWidget* sheet = newSheet(QStringLiteral("Шкалы"), dark);
    auto* grid = new QGridLayout(sheet);
    struct Row {
        const char* caption;
        int maximum, upper, lower, position;
        const char* value;
    };
    // The positions fall on different sides of the marks: 80 is under the upper mark of 100 and
    // 128 over it; 392, 376 and 86 are above, between and below the marks 380 and 100; 221 is just
    // one over 220. The last row is an empty bar.
    const Row rows[] = {
        {"Фаза 1:", 6300, 0, 0, 2480, "248.0 А"},   {"Фаза 2:", 150, 100, 0, 80, "8.0 А"},
        {"Фаза 3:", 150, 100, 0, 128, "12.8 А"},    {"AB:", 500, 380, 100, 392, "392 В"},
        {"BC:", 500, 380, 100, 376, "376 В"},       {"CA:", 500, 380, 100, 86, "86 В"},
        {"Фаза 1 (U):", 350, 220, 0, 221, "221 В"}, {"Время до АПВ", 900, 0, 0, 0, "Откл."},
    };
    int line = 0;
    for (const Row& row : rows) {
        grid->addWidget(caption(QString::fromUtf8(row.caption)), line, 0);
        grid->addWidget(bar(row.maximum, row.upper, row.lower, row.position), line, 1);
        grid->addWidget(valueLabel(QString::fromUtf8(row.value), dark, 11), line, 2);
        ++line;
    }
    return save(sheet, folder, dark ? QStringLiteral("bars_graphic.png") : QStringLiteral("bars.png"));
}

// Each named lamp appears off, on and in the dark phase of its blinking, in the column with that
// heading. Icons that have no dark picture follow in a row of their own.
bool lampsSheet(const QDir& folder) {
    QWidget* sheet = newSheet(QStringLiteral("Индикаторы"), false);
    auto* grid = new QGridLayout(sheet);
    grid->addWidget(caption(QStringLiteral("выкл.")), 0, 1);
    grid->addWidget(caption(QStringLiteral("вкл.")), 0, 2);
    grid->addWidget(caption(QStringLiteral("мигание, тёмная фаза")), 0, 3);
    struct Row {
        const char* caption;
        int lit, dark, width, height;
    };
    // The order is lit id, dark id, width, height, while lamp takes the dark id after the size:
    // the last row becomes lamp(171, 48, 20, 172, state).
    const Row rows[] = {
        {"РМКУП", 134, 133, 16, 16}, {"Авария", 136, 135, 128, 20}, {"АПВ", 171, 172, 48, 20}};
    // Row 0 holds the headings.
    int line = 1;
    for (const Row& row : rows) {
        grid->addWidget(caption(QString::fromUtf8(row.caption)), line, 0);
        grid->addWidget(lamp(row.lit, row.width, row.height, row.dark, 0), line, 1);
        grid->addWidget(lamp(row.lit, row.width, row.height, row.dark, 1), line, 2);
        grid->addWidget(lamp(row.lit, row.width, row.height, row.dark, 1, true), line, 3);
        ++line;
    }
    grid->addWidget(caption(QStringLiteral("Активность:")), line, 0);
    auto* icons = new QHBoxLayout;
    for (int id : {138, 137, 139})
        icons->addWidget(lamp(id, 40, 40, 0, 1));
    icons->addWidget(lamp(142, 24, 24, 0, 1));
    icons->addWidget(lamp(150, 32, 32, 0, 1));
    // Spans the three state columns, so the icons do not widen the first of them. The grid takes
    // ownership of the row's layout.
    grid->addLayout(icons, line, 1, 1, 3);
    return save(sheet, folder, QStringLiteral("lamps.png"));
}

// The list is itself the window that is grabbed, so this repeats the steps of save without its
// adjustSize, which would replace the 400 by 140 size set below.
bool alarmListSheet(const QDir& folder) {
    auto* list = new CXListCtrl;
    list->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("###"),
                           QStringLiteral("Значение"), QStringLiteral("Время")});
    // The columns add up to 385 pixels, which leaves 15 of the list's 400 for its frame.
    const int widths[] = {25, 190, 40, 65, 65};
    for (int column = 0; column < 5; ++column)
        list->setColumnWidth(column, widths[column]);
    QPalette palette = list->palette();
    // An item view paints its background with Base and its items with Text, not with the Window
    // colours that newSheet sets.
    palette.setColor(QPalette::Base, toQColor(kFace));
    palette.setColor(QPalette::Text, toQColor(kValue));
    list->setPalette(palette);
    const QStringList rows[] = {
        {"3", "Перегрузка по току", "E03", "14.2 А", "10:41:07"},
        {"12", "Обрыв фазы", "E12", "0.0 А", "10:41:09"},
        {"15", "Пониженное напряжение", "E15", "172 В", "10:41:12"},
    };
    for (const QStringList& row : rows) {
        auto* item = new QTreeWidgetItem(row);
        // The code, value and time are centred; the number and name keep the default alignment.
        for (int column = 2; column < 5; ++column)
            item->setTextAlignment(column, Qt::AlignCenter);
        // The list owns the item from here on and frees it when it is deleted.
        list->addTopLevelItem(item);
    }
    list->resize(400, 140);
    list->show();
    QApplication::processEvents();
    const QString path = folder.filePath(QStringLiteral("alarm_list.png"));
    const bool saved = list->grab().save(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << '\n';
    delete list;
    return saved;
}

// Each column is one look of the button and each row one background, the default above and the
// dark face below. Normal and disabled need only properties, while hovered and pressed are reached
// by sending mouse events once the sheet is shown.
bool iconButtonsSheet(const QDir& folder) {
    QWidget* sheet = newSheet(QStringLiteral("Кнопки"), false);
    auto* grid = new QGridLayout(sheet);
    const char* looks[] = {"обычная", "под указателем", "нажата", "недоступна"};
    for (int look = 0; look < 4; ++look) {
        grid->addWidget(caption(QString::fromUtf8(looks[look])), 0, look);
        for (int row = 0; row < 2; ++row) {
            auto* button = new CIconButton;
            button->setFixedSize(100, 30);
            // By the rule in IconPlacement.h, an 84 by 20 icon in a 100 by 30 area sits at (8, 5),
            // at (7, 4) while hovered and at (9, 6) while pressed.
            button->SetIcon(181, 84, 20);
            if (row == 1)
                button->SetBkColor(kFace);
            grid->addWidget(button, row + 1, look);
            if (look == 3)
                button->setEnabled(false);
        }
    }
    // The buttons must have their final places before the mouse events, whose global positions are
    // computed from them.
    sheet->adjustSize();
    sheet->show();
    QApplication::processEvents();
    for (int row = 0; row < 2; ++row) {
        // Columns 1 and 2 match the hovered and pressed entries of looks; row + 1 skips the
        // headings.
        auto* hover = static_cast<QWidget*>(grid->itemAtPosition(row + 1, 1)->widget());
        mouse(hover, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        auto* pressed = static_cast<QWidget*>(grid->itemAtPosition(row + 1, 2)->widget());
        // No release follows, so the button is still held down when save grabs the sheet.
        mouse(pressed, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    }
    return save(sheet, folder, QStringLiteral("icon_buttons.png"));
}

// A motor starting, running near two thirds of its thermal limit, one overload and cooling down.
std::uint32_t SampleLoad(int tick) {
    // A double, so the divisions below are not cut to whole numbers: tick 30 gives 62 * 30 / 60 =
    // 31 percent.
    const double t = tick;
    double percent = 0;
    if (tick < 60)
        percent = 62.0 * t / 60.0;
    else if (tick < 260)
        percent = 62.0 + 4.0 * std::sin(t / 9.0);
    else if (tick < 330)
        percent = 62.0 + 46.0 * (t - 260) / 70.0;
    else
        percent = 108.0 - 0.25 * (t - 330);
    // The chart's unit is 11000 per percent, so 100 percent is 1100000 and the peak of 108 is
    // 1188000. Cooling would reach zero at tick 330 + 108 / 0.25 = 762; later ticks would be
    // negative, which an unsigned result cannot hold, so callers stay below that.
    return std::uint32_t(percent * 11000.0);
}

// Feeds the chart the whole sample curve, overload included, by calling its timer handler directly
// instead of waiting for real ticks.
bool chartSheet(const QDir& folder) {
    QWidget* sheet = newSheet(QStringLiteral("Нагрев"), false);
    auto* grid = new QGridLayout(sheet);
    grid->addWidget(caption(QStringLiteral("Нагрев:")), 0, 0);
    grid->addWidget(valueLabel(QStringLiteral("92%"), false), 0, 1);
    grid->addWidget(caption(QStringLiteral("x 5 сек")), 0, 2);
    auto* chart = new CGraph;
    chart->setFixedSize(360, 150);
    grid->addWidget(chart, 1, 0, 1, 3);
    sheet->adjustSize();
    // At one pixel per tick, 420 ticks overfill the 360 pixel chart, so the start of the warming
    // has scrolled out. The curve passes 100 percent near tick 318 and is under it again from tick
    // 363.
    for (int tick = 0; tick < 420; ++tick) {
        // The level is set before the tick that draws it.
        chart->setHeating(SampleLoad(tick));
        chart->onTimer();
    }
    return save(sheet, folder, QStringLiteral("chart.png"));
}

bool swatchesSheet(const QDir& folder) {
    QWidget* sheet = newSheet(QStringLiteral("Цвета"), false);
    auto* row = new QHBoxLayout(sheet);
    // The bytes are 0x00BBGGRR, so these are red, green, blue, amber and magenta: 0x0000C0FF has
    // red 255, green 192 and blue 0.
    for (ColorRef color : {0x000000FFu, 0x0000A000u, 0x00FF0000u, 0x0000C0FFu, 0x00FF00FFu}) {
        auto* swatch = new CColorRect;
        swatch->setFixedSize(40, 20);
        swatch->SetColor(color);
        row->addWidget(swatch);
    }
    return save(sheet, folder, QStringLiteral("swatches.png"));
}

// A slice of the main window: state lamps, the alarm group and the heating chart, as the panel shows them.
bool panelSheet(const QDir& folder) {
    QWidget* sheet = newSheet(QStringLiteral("Панель"), true);
    auto* top = new QHBoxLayout(sheet);

    auto* state = new QGroupBox(QStringLiteral("СОСТОЯНИЕ ВКП:"));
    auto* stateGrid = new QGridLayout(state);
    const char* lamps[] = {"РМКУП", "Функциональное реле", "Реле двигателя"};
    for (int i = 0; i < 3; ++i) {
        // Only the middle lamp is off, so both states show side by side.
        stateGrid->addWidget(lamp(134, 16, 16, 133, i != 1 ? 1 : 0), i, 0);
        stateGrid->addWidget(caption(QString::fromUtf8(lamps[i])), i, 1);
    }
    auto* speed = new QGroupBox(QStringLiteral("Текущая скорость двигателя:"));
    auto* speedColumn = new QVBoxLayout(speed);
    speedColumn->addWidget(new QRadioButton(QStringLiteral("малая скорость")));
    auto* high = new QRadioButton(QStringLiteral("большая скорость"));
    // Radio buttons with the same parent exclude each other, so checking this one leaves the other
    // clear.
    high->setChecked(true);
    speedColumn->addWidget(high);
    // Sits below the three lamps and spans both the lamp and the name column.
    stateGrid->addWidget(speed, 3, 0, 1, 2);
    top->addWidget(state);

    auto* alarm = new QGroupBox(QStringLiteral("СОСТОЯНИЕ АВАРИИ ВКП:"));
    auto* alarmGrid = new QGridLayout(alarm);
    alarmGrid->addWidget(lamp(150, 32, 32, 0, 1), 0, 0);
    alarmGrid->addWidget(lamp(136, 128, 20, 135, 1), 0, 1);
    alarmGrid->addWidget(lamp(171, 48, 20, 172, 0), 0, 2);
    auto* reset = new CIconButton;
    reset->setFixedSize(100, 30);
    reset->SetBkColor(kFace);
    reset->SetIcon(181, 84, 20);
    alarmGrid->addWidget(reset, 0, 3);
    auto* list = new CXListCtrl;
    list->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("###"),
                           QStringLiteral("Значение"), QStringLiteral("Время")});
    list->addTopLevelItem(new QTreeWidgetItem(
        QStringList{"3", QStringLiteral("Перегрузка по току"), "E03", QStringLiteral("14.2 А"), "10:41:07"}));
    list->setColumnWidth(0, 25);
    list->setColumnWidth(1, 170);
    list->setFixedSize(390, 90);
    // Spans the columns of the three widgets and the lamp above it, so the list lies under the
    // whole row.
    alarmGrid->addWidget(list, 1, 0, 1, 4);
    top->addWidget(alarm);

    auto* heating = new QWidget;
    auto* heatingGrid = new QGridLayout(heating);
    heatingGrid->addWidget(caption(QStringLiteral("Нагрев:")), 0, 0);
    heatingGrid->addWidget(valueLabel(QStringLiteral("64%"), true), 0, 1);
    heatingGrid->addWidget(caption(QStringLiteral("x 5 сек")), 0, 2);
    auto* chart = new CGraph;
    chart->setFixedSize(300, 130);
    heatingGrid->addWidget(chart, 1, 0, 1, 3);
    top->addWidget(heating);
    sheet->adjustSize();
    // Stops before the overload at tick 260. The last tick, 249, gives 62 + 4 * sin(249 / 9),
    // about 64.3 percent, which agrees with the label above the chart.
    for (int tick = 0; tick < 250; ++tick) {
        chart->setHeating(SampleLoad(tick));
        chart->onTimer();
    }
    return save(sheet, folder, QStringLiteral("panel.png"));
}

} // namespace

// Returns 2 for wrong arguments, 1 when the folder cannot be made or a sheet cannot be written,
// and 0 when every picture was saved.
int main(int argc, char** argv) {
    // Created before the arguments are counted, because QApplication removes the options it knows,
    // such as -platform, from argc and argv.
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: widget_gallery <folder>\n";
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents, and succeeds if it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << folder.path() << '\n';
        return 1;
    }
    bool ok = labelsSheet(folder);
    // The call stands left of &&, so it runs even after an earlier failure; one bad sheet does not
    // hold back the rest.
    ok = barsSheet(folder, false) && ok;
    ok = barsSheet(folder, true) && ok;
    ok = lampsSheet(folder) && ok;
    ok = alarmListSheet(folder) && ok;
    ok = iconButtonsSheet(folder) && ok;
    ok = chartSheet(folder) && ok;
    ok = swatchesSheet(folder) && ok;
    ok = panelSheet(folder) && ok;
    return ok ? 0 : 1;
}
