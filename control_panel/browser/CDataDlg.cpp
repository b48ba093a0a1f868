/*
 * Builds the archive browser window and ties its parts together: the listed folder, the recording
 * buttons, the alarm and start lists, and the graph. loadRow() fills records_, and the history,
 * the starts, the scales and the graph are all derived from that one vector, so it has to be
 * filled before they are refreshed. The graph and loaded_ hold its address, not a copy. Edited
 * settings stay in the controls until save() writes them, and only then reach stored_ and the
 * state shared with the writer. Closing only hides the window, so the loaded file and unsaved
 * edits are still there at the next show.
 */
#include "browser/CDataDlg.h"

#include "ControlName.h"
#include "IMessageBoxes.h"
#include "ScreenFit.h"
#include "VKP417DLL.h"
#include "WheelGuard.h"
#include "archive/ArchiveSettingsStore.h"
#include "archive/ArchiveState.h"
#include "archive/FileNameBytes.h"
#include "browser/AlarmHistory.h"
#include "browser/BrowserExport.h"
#include "browser/CGraphMix.h"
#include "browser/DataDlgControls.h"
#include "browser/QtFolderDialog.h"
#include "browser/RecordInterval.h"
#include "browser/RecordingButtons.h"
#include "resources/PanelResources.h"
#include "resources/PanelStrings.h"
#include "settings/PanelSettings.h"
#include "widgets/CColorRect.h"
#include "widgets/CIconButton.h"
#include "widgets/CXListCtrl.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

namespace {

constexpr int kWindowIcon = 162;
constexpr int kHandCursor = 161;
constexpr int kIconSize = 24;
constexpr int kIconButtonSize = 30;
// In force only until the first show: it makes the contents' size hint describe the designed
// window, after which showEvent() lowers the minimum to kGraphLeast.
constexpr QSize kGraphSize{640, 330};
// The least the graph gives up to on a small or scaled screen before the window scrolls.
constexpr QSize kGraphLeast{480, 240};
// Characters of a graph choice shown in its closed selector; the open list shows the whole names.
constexpr int kSelectionCharacters = 24;
// Lower bounds used by fitFileColumns() and indexed by model column, so a column added to
// ArchiveFileModel needs an entry here too.
constexpr int kFileColumnWidths[] = {130, 70, 70};
constexpr int kListAllowance = 50;
// Also summed for the least width of the left side: 30 + 290 + 40 + 60 = 420, and with
// kListAllowance 470 pixels.
constexpr int kHistoryColumnWidths[] = {30, 290, 40, 60};
constexpr int kSwatchWidth = 40;
constexpr int kMaximumWidth = 70;
constexpr int kSummaryLines = 2;
// How long "Запись" waits for the writer's new file, in the steps "Стоп" waits for the finished one.
constexpr int kRecordingWaitSteps = 10;
// Ten steps of 100 ms limit the wait to about one second. record() spends it in the window's own
// thread, so the product has to stay small.
constexpr std::chrono::milliseconds kRecordingWaitStep{100};

QPushButton* textButton(const QString& text, int id) {
    auto* button = numbered(new QPushButton(text), id);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the interval
    // field would then press one of them.
    button->setAutoDefault(false);
    return button;
}

// A list of whole rows, one selected at a time, read only.
QTableView* tableList(QAbstractItemModel& model, int id) {
    auto* view = numbered(new QTableView, id);
    // The view does not take ownership; the models shown here are members of the dialog.
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    return view;
}

// The format has to take three %s in the order name, code, unit, and asprintf() reads each as
// UTF-8, hence the conversions. The byte arrays are temporaries that live until the call returns.
// fromUtf16() gets no length, so each field must end with a zero.
QString measurementText(const _tagSTRUCT_MEASURE_INFO& row) {
    return QString::asprintf(PanelText::browserMeasurementFormat.toUtf8().constData(),
                             QString::fromUtf16(row.wName).toUtf8().constData(),
                             QString::fromUtf16(row.wCode).toUtf8().constData(),
                             QString::fromUtf16(row.wUnit).toUtf8().constData());
}

} // namespace

// Members are initialised in the order the class declares them, and three depend on it: files_ is
// given fileModel_, ownFolder_ reads the folder back from files_ because the parameter has been
// moved away, and folderDialog_ points into qtFolderDialog_. Reordering the declarations would
// read members that do not exist yet.
CDataDlg::CDataDlg(QString folder, ArchiveState& state, const PanelSettings& settings, IMessageBoxes& boxes,
                   QWidget* parent)
    : QDialog(parent), state_(state), boxes_(boxes), stored_(ArchiveSettingsStore::load()),
      files_(std::move(folder), boxes, fileModel_), ownFolder_(files_.folder()),
      qtFolderDialog_(std::make_unique<QtFolderDialog>()), folderDialog_(qtFolderDialog_.get()) {
    setObjectName(controlName(DataDlgControl::dialog));
    setWindowTitle(PanelText::browserCaption);
    setWindowIcon(PanelResources::icon(kWindowIcon));
    // A dialog to the window system: Qt passes the owner the panel names for its native window on as
    // WM_TRANSIENT_FOR only to dialogs, and that keeps the browser in front of the panel.
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Has to run before the build functions, since iconButton() paints each button with the
    // background_ set here.
    applyLook(settings);

    auto* leftSide = new QWidget;
    // As wide as the alarm history's columns, with room for the list's frame and scroll bar.
    leftSide->setMinimumWidth(
        std::accumulate(std::begin(kHistoryColumnWidths), std::end(kHistoryColumnWidths), 0) +
        kListAllowance);
    auto* left = new QVBoxLayout(leftSide);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(buildFiles(), 1);
    left->addWidget(buildRecording());
    left->addWidget(buildLists(), 1);

    graph_ = numbered(new CGraphMix, DataDlgControl::graph);
    graph_->setMinimumSize(kGraphSize);
    // The graph keeps this pointer and reads the vector again at each recompute, so a load only
    // has to change records_ and ask for a redraw.
    graph_->setRecords(&records_);
    // Takes the graph by reference, so it can only be created once graph_ exists.
    export_ = new BrowserExport(*this, *graph_, boxes_);
    auto* right = new QVBoxLayout;
    right->addWidget(buildGraphTools());
    right->addWidget(graph_, 1);
    markerReadout_ = numbered(new QLabel, DataDlgControl::markerReadout);
    markerReadout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Takes no room until showMarkerReadout() has a text to show.
    markerReadout_->hide();
    connect(graph_, &CGraphMix::markersChanged, this, &CDataDlg::showMarkerReadout);
    right->addWidget(markerReadout_);
    right->addWidget(buildGraphChoice());
    auto* close = textButton(PanelText::browserClose, DataDlgControl::close);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    right->addWidget(close, 0, Qt::AlignRight);

    content_ = new QWidget;
    auto* content = content_;
    auto* columns = new QHBoxLayout(content);
    columns->addWidget(leftSide);
    columns->addLayout(right, 1);
    auto* scroller = new QScrollArea;
    scroller->setWidget(content);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);
    WheelGuard::install(*content); // the graph choices and the lists take the wheel only with the focus

    // Only the stored colour is set here. What each graph measures and its limits follow from
    // computeScales(), which runs when a file is loaded or a choice changes.
    for (int k = 0; k < kGraphCount; ++k) {
        GraphScale scale;
        scale.colour = stored_.crGraph[k];
        graph_->setScale(k, scale);
    }
    graph_->setTool(CGraphMix::zoomPoint);
    setRecordingButtons();
    files_.refresh();
    // Needs the field and button made by buildFolder(), so it comes after the left side is built.
    nameFolder();
}

// Style 1 takes the panel's two colours; with another value the palette the dialog already has
// stays. background_ is recorded in both cases, so that the icon buttons match the window
// whichever applies.
void CDataDlg::applyLook(const PanelSettings& settings) {
    QPalette look = palette();
    if (settings.nStyle == 1) {
        look.setColor(QPalette::Window, toQColor(settings.crBackground));
        look.setColor(QPalette::WindowText, toQColor(settings.crText));
        setPalette(look);
    }
    background_ = toColorRef(look.color(QPalette::Window));
    setAutoFillBackground(true);
}

// A double-click loads the row it hits, while the delete button works on the selected row, which
// may be none; deleteSelected() deals with that.
QWidget* CDataDlg::buildFiles() {
    fileView_ = tableList(fileModel_, DataDlgControl::fileList);
    fileView_->setShowGrid(true);
    fileView_->horizontalHeader()->setStretchLastSection(true);
    // The designed widths, or wider where the window's font needs it.
    connect(&fileModel_, &QAbstractItemModel::modelReset, this, &CDataDlg::fitFileColumns);
    connect(fileView_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { loadRow(index.row()); });

    auto* refresh = textButton(PanelText::browserRefresh, DataDlgControl::refresh);
    auto* remove = textButton(PanelText::browserDelete, DataDlgControl::deleteFile);
    auto* removeAll = textButton(PanelText::browserDeleteAll, DataDlgControl::deleteAll);
    connect(refresh, &QPushButton::clicked, this, [this] { files_.refresh(); });
    connect(remove, &QPushButton::clicked, this, &CDataDlg::deleteSelected);
    connect(removeAll, &QPushButton::clicked, this, [this] { files_.deleteAll(); });

    auto* box = new QWidget;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addWidget(remove);
    buttons->addWidget(removeAll);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fileView_, 1);
    layout->addLayout(buttons);
    layout->addWidget(buildFolder());
    return box;
}

// The way back to the panel's own folder goes through showFolder() just like a chosen folder, so
// both depend on the same answer from files_. nameFolder() decides when the button is enabled.
QWidget* CDataDlg::buildFolder() {
    folderShown_ = numbered(new QLineEdit, DataDlgControl::folderShown);
    folderShown_->setReadOnly(true);
    auto* other = textButton(PanelText::browserOtherFolder, DataDlgControl::otherFolder);
    ownFolderButton_ = textButton(PanelText::browserOwnFolder, DataDlgControl::ownFolder);
    connect(other, &QPushButton::clicked, this, &CDataDlg::chooseOtherFolder);
    connect(ownFolderButton_, &QPushButton::clicked, this, [this] { showFolder(ownFolder_); });
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(PanelText::browserFolderLabel));
    layout->addWidget(folderShown_, 1);
    layout->addWidget(other);
    layout->addWidget(ownFolderButton_);
    return box;
}

// The dialog is given the folder listed now. When it returns no folder, the list stays as it is.
void CDataDlg::chooseOtherFolder() {
    if (const std::optional<QString> folder = folderDialog_->chooseFolder(this, files_.folder()))
        showFolder(*folder);
}

// The name is updated only when files_ accepts the folder, so the field keeps naming the folder
// that is really listed.
void CDataDlg::showFolder(const QString& folder) {
    if (files_.setFolder(folder))
        nameFolder();
}

// The folder's name in full, its end (a relay's own folder) in sight.
void CDataDlg::nameFolder() {
    folderShown_->setText(FileNameBytes::shown(files_.folder()));
    folderShown_->setCursorPosition(int(folderShown_->text().size()));
    // There is nothing to go back to while the own folder is listed. The comparison is of plain
    // strings; ownFolder_ was read from files_.folder() in the constructor, so both sides have the
    // same form.
    ownFolderButton_->setEnabled(files_.folder() != ownFolder_);
}

// Activating a row, by Enter or by the platform's activating click, zooms the graph to that start.
// Columns are sized again at each model reset, as every loaded file brings new texts.
QWidget* CDataDlg::buildStarts() {
    startsView_ = tableList(startModel_, DataDlgControl::startsList);
    connect(&startModel_, &QAbstractItemModel::modelReset, startsView_, &QTableView::resizeColumnsToContents);
    connect(startsView_, &QTableView::activated, this,
            [this](const QModelIndex& index) { zoomToStart(index.row()); });
    startsSummary_ = numbered(new QLabel, DataDlgControl::startsSummary);
    startsSummary_->setWordWrap(true);
    // Room for the summary of a loaded file from the start, so that a load does not make the window scroll.
    startsSummary_->setMinimumHeight(kSummaryLines * startsSummary_->fontMetrics().lineSpacing());
    startsSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(startsView_, 1);
    layout->addWidget(startsSummary_);
    return page;
}

// The alarm history and the starts share the place under the recording controls, one page each, so that
// the window keeps its height.
QWidget* CDataDlg::buildLists() {
    auto* pages = numbered(new QTabWidget, DataDlgControl::listPages);
    pages->addTab(buildHistory(), PanelText::browserHistoryGroup);
    pages->addTab(buildStarts(), PanelText::browserStartsGroup);
    return pages;
}

// The graph fits its time window to the records it is given: the records of the start's span give the
// window of the start, then the graph draws the whole file again in it.
void CDataDlg::zoomToStart(int row) {
    // Both ends are seconds of the day and belong to the span. If no record falls between them,
    // the graph is fitted to nothing and shows the whole day.
    const std::pair<int, int> seconds = startModel_.zoomSpan(row);
    std::vector<_tagSTRUCT_DATA> span;
    std::copy_if(records_.begin(), records_.end(), std::back_inserter(span),
                 [seconds](const _tagSTRUCT_DATA& record) {
                     // For example, 01:02:03 gives 3600 + 120 + 3 = 3723.
                     const int second = record.nHour * 3600 + record.nMinute * 60 + record.nSecond;
                     return seconds.first <= second && second <= seconds.second;
                 });
    // span is local and the graph keeps only a pointer, so records_ has to be set again before
    // this function returns. Fitting also clears the markers.
    graph_->setRecords(&span);
    graph_->recomputeFitted();
    graph_->setRecords(&records_);
    // Unlike recomputeFitted(), this leaves the time window alone, so the one fitted to the span
    // stays while the traces come from all records.
    graph_->recompute();
}

// Runs at each reset of the file model. With a floor of 70, a column whose contents need 90 pixels
// stays at 90, and one that needs 50 becomes 70.
void CDataDlg::fitFileColumns() {
    fileView_->resizeColumnsToContents();
    for (int column = 0; column < ArchiveFileModel::columnCount_; ++column)
        fileView_->setColumnWidth(column,
                                  std::max(fileView_->columnWidth(column), kFileColumnWidths[column]));
}

// The button has no parent yet and no action; the caller's layout adopts it and the caller
// connects it.
CIconButton* CDataDlg::iconButton(int id, int icon, const QString& tip) {
    auto* button = numbered(new CIconButton, id);
    button->setFixedSize(kIconButtonSize, kIconButtonSize);
    button->SetIcon(icon, kIconSize, kIconSize);
    button->SetTooltip(tip);
    button->SetButtonCursor(kHandCursor);
    button->SetBkColor(background_);
    return button;
}

// Controls are filled from stored_ before their signals are connected, so showing the stored
// values does not count as an edit and the save button starts disabled.
QWidget* CDataDlg::buildRecording() {
    recordButton_ = iconButton(DataDlgControl::record, 158, PanelText::tipRecord);
    pauseButton_ = iconButton(DataDlgControl::pause, 159, PanelText::tipPause);
    stopButton_ = iconButton(DataDlgControl::stop, 160, PanelText::tipStop);
    recordButton_->setText(PanelText::browserRecord);
    pauseButton_->setText(PanelText::browserPause);
    stopButton_->setText(PanelText::browserStop);
    connect(recordButton_, &QPushButton::clicked, this, &CDataDlg::record);
    connect(pauseButton_, &QPushButton::clicked, this, &CDataDlg::pause);
    connect(stopButton_, &QPushButton::clicked, this, &CDataDlg::stop);

    // The validator admits digits only, and also an empty field. Which numbers are allowed is left
    // to RecordInterval, applied in intervalEdited() and save().
    interval_ = numbered(new QLineEdit(QString::number(stored_.intervalSeconds())), DataDlgControl::interval);
    interval_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), interval_));
    interval_->setMaximumWidth(kMaximumWidth);
    // textEdited is sent for typing but not for setText(), so intervalEdited() can rewrite the
    // field without calling itself again.
    connect(interval_, &QLineEdit::textEdited, this, &CDataDlg::intervalEdited);
    autoRecord_ = numbered(new QCheckBox(PanelText::browserAutoRecord), DataDlgControl::autoRecord);
    autoRecord_->setChecked(stored_.nAutoRecord == 1);
    save_ = textButton(PanelText::browserSave, DataDlgControl::save);
    // Any edit of the interval, the check box or a colour enables it; save() disables it again.
    save_->setEnabled(false);
    connect(autoRecord_, &QCheckBox::toggled, this, [this] { save_->setEnabled(true); });
    connect(save_, &QPushButton::clicked, this, &CDataDlg::save);

    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(recordButton_);
    buttons->addWidget(pauseButton_);
    buttons->addWidget(stopButton_);
    buttons->addStretch(1);
    layout->addLayout(buttons, 0, 0, 1, 2);
    layout->addWidget(new QLabel(PanelText::browserIntervalLabel), 1, 0);
    layout->addWidget(interval_, 1, 1);
    layout->addWidget(autoRecord_, 2, 0);
    layout->addWidget(save_, 2, 1);
    return box;
}

QWidget* CDataDlg::buildGraphTools() {
    struct Tool {
        int id, icon;
        const QString& tip;
    };
    const Tool tools[] = {{DataDlgControl::informationCursor, 169, PanelText::tipInformationCursor},
                          {DataDlgControl::wholeDay, 167, PanelText::tipWholeDay},
                          {DataDlgControl::zoomPoint, 153, PanelText::tipZoom},
                          {DataDlgControl::zoomSelection, 168, PanelText::tipZoomSelection},
                          {DataDlgControl::scrollLeft, 154, PanelText::tipScrollLeft},
                          {DataDlgControl::scrollRight, 155, PanelText::tipScrollRight}};
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const Tool& tool : tools)
        layout->addWidget(iconButton(tool.id, tool.icon, tool.tip));
    layout->addStretch(1);
    exportButton_ = textButton(PanelText::exportButton, DataDlgControl::exportButton);
    exportButton_->setEnabled(false); // until a file is loaded
    // loaded_ is read at the click, so the export gets the file loaded last rather than the one
    // known when the button was built.
    connect(exportButton_, &QPushButton::clicked, this, [this] { export_->open(loaded_); });
    layout->addWidget(exportButton_);
    // Finds the buttons by object name among the children of box, so it works only after the loop
    // above has added them to the layout. An id missing from tools would give a null pointer to
    // connect().
    const auto button = [box](int id) { return box->findChild<CIconButton*>(controlName(id)); };
    connect(button(DataDlgControl::informationCursor), &QPushButton::clicked, this,
            [this] { graph_->setTool(CGraphMix::informationCursor); });
    connect(button(DataDlgControl::zoomPoint), &QPushButton::clicked, this,
            [this] { graph_->setTool(CGraphMix::zoomPoint); });
    connect(button(DataDlgControl::zoomSelection), &QPushButton::clicked, this,
            [this] { graph_->setTool(CGraphMix::zoomSelection); });
    connect(button(DataDlgControl::wholeDay), &QPushButton::clicked, this, [this] { graph_->wholeDay(); });
    connect(button(DataDlgControl::scrollLeft), &QPushButton::clicked, this,
            [this] { graph_->scrollLeft(); });
    connect(button(DataDlgControl::scrollRight), &QPushButton::clicked, this,
            [this] { graph_->scrollRight(); });
    return box;
}

// Row 0 holds the captions, so graph k sits in row k + 1. The control numbers run on from the
// first of each kind in the same order.
QWidget* CDataDlg::buildGraphChoice() {
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(PanelText::browserGraphChoice), 0, 0);
    layout->addWidget(new QLabel(PanelText::browserMaximum), 0, 2);
    layout->addWidget(new QLabel(PanelText::browserColour), 0, 3);
    for (int k = 0; k < kGraphCount; ++k) {
        selections_[k] = numbered(new QComboBox, DataDlgControl::firstSelection + k);
        selections_[k]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        selections_[k]->setMinimumContentsLength(kSelectionCharacters);
        shown_[k] = numbered(new QCheckBox, DataDlgControl::firstShown + k);
        shown_[k]->setChecked(true);
        maxima_[k] = numbered(new QLineEdit(QStringLiteral("0")), DataDlgControl::firstMaximum + k);
        maxima_[k]->setReadOnly(true);
        maxima_[k]->setMaximumWidth(kMaximumWidth);
        swatches_[k] = numbered(new CColorRect, DataDlgControl::firstColour + k);
        swatches_[k]->SetColor(stored_.crGraph[k]);
        swatches_[k]->setFixedWidth(kSwatchWidth);
        // Lets eventFilter() see the mouse release on the swatch, which opens the colour choice.
        swatches_[k]->installEventFilter(this);
        layout->addWidget(selections_[k], k + 1, 0);
        layout->addWidget(shown_[k], k + 1, 1);
        layout->addWidget(maxima_[k], k + 1, 2);
        layout->addWidget(swatches_[k], k + 1, 3);
    }
    layout->setColumnStretch(0, 1);
    // Done before the connections: adding items to an empty selector moves it to index 0 and sends
    // currentIndexChanged, which would otherwise compute scales for every selector being filled.
    fillSelections();
    for (int k = 0; k < kGraphCount; ++k) {
        connect(selections_[k], &QComboBox::currentIndexChanged, this, [this, k] { selectionChanged(k); });
        connect(shown_[k], &QCheckBox::toggled, this, [this, k](bool on) { shownChanged(k, on); });
    }
    return box;
}

void CDataDlg::fillSelections() {
    // The first item means no graph, so item n stands for entry n - 1 of dll_nMeasureInfo.
    // computeScales() relies on this offset; another leading item would shift every choice.
    QStringList items{PanelText::browserNoGraph};
    for (const _tagSTRUCT_MEASURE_INFO& row : dll_nMeasureInfo)
        items.append(measurementText(row));
    for (QComboBox* selection : selections_) {
        selection->addItems(items);
        selection->setCurrentIndex(0);
        // The closed selector is kept narrow, so the open list gets its own width, that of its
        // widest item.
        selection->view()->setMinimumWidth(selection->view()->sizeHintForColumn(0));
    }
}

QWidget* CDataDlg::buildHistory() {
    history_ = numbered(new CXListCtrl, DataDlgControl::alarmHistory);
    history_->setHeaderLabels({PanelText::browserHistoryNumber, PanelText::browserHistoryName,
                               PanelText::browserHistoryCode, PanelText::browserHistoryTime});
    for (int column = 0; column < 4; ++column) {
        history_->setColumnWidth(column, kHistoryColumnWidths[column]);
        // Only the name column keeps its default alignment; rebuildHistory() aligns the cells in
        // the same way.
        if (column != 1)
            history_->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(history_);
    return page;
}

void CDataDlg::showBrowser() {
    // The writer's state may have changed while the window was hidden.
    setRecordingButtons();
    // Also brings the window back when it was minimised, which raising alone would not do.
    showNormal();
    raise();
    activateWindow();
}

void CDataDlg::showEvent(QShowEvent* event) {
    // The design size, known once the window's font and style are applied. Below it the graph narrows to
    // its least size, then the window scrolls its contents instead of squeezing them further.
    if (content_->minimumSize().isNull()) {
        // The order matters: the hint is read while the graph still demands kGraphSize, and the
        // smaller minimum is set only afterwards. The minimum size given to content_ below then
        // marks the work as done, so later shows skip this block and the window keeps the size the
        // user gave it.
        const QSize designed = content_->sizeHint();
        graph_->setMinimumSize(kGraphLeast);
        for (QLayout* layout : content_->findChildren<QLayout*>()) // the least size with the graph's new one
            layout->invalidate();
        content_->setMinimumSize(content_->minimumSizeHint());
        ScreenFit::apply(*this, designed);
    }
    QDialog::showEvent(event);
}

void CDataDlg::closeEvent(QCloseEvent* event) {
    // Without this, Qt would carry on with closing the dialog after the handler returns.
    event->ignore();
    hide();
}

// Reacts to the release of whichever mouse button on a swatch. The event is then passed on as
// usual, not swallowed.
bool CDataDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (int k = 0; k < kGraphCount; ++k)
            if (watched == swatches_[k])
                pickColour(k);
    return QDialog::eventFilter(watched, event);
}

// The one place that turns recordState into enabled buttons. Each action that changes the state
// calls it afterwards, and showBrowser() calls it for changes made elsewhere.
void CDataDlg::setRecordingButtons() {
    const RecordingButtons enabled = RecordingButtons::forState(state_.recordState);
    recordButton_->setEnabled(enabled.record);
    pauseButton_->setEnabled(enabled.pause);
    stopButton_->setEnabled(enabled.stop);
}

void CDataDlg::record() {
    state_.record();
    setRecordingButtons();
    // A new recording goes to the own folder, so with another folder listed there is nothing to
    // wait for or to list.
    if (files_.folder() != ownFolder_)
        return;
    // The writer starts its file at once: the list shows it, marked, as soon as its header is written.
    const auto starting = [this] { return state_.archiveRunning && !ArchiveFolder::recording(ownFolder_); };
    // Ends early when the new file is found or the writer is not running. After the last step the
    // list is refreshed all the same, with or without the file.
    for (int step = 0; step < kRecordingWaitSteps && starting(); ++step)
        std::this_thread::sleep_for(kRecordingWaitStep);
    files_.refresh();
}

// One button both pauses and resumes, so the buttons are set from the state that results.
void CDataDlg::pause() {
    state_.togglePause();
    setRecordingButtons();
}

// The recording is stopped before the folder is read again, so that the list shows the file as the
// writer left it. Unlike record(), this refreshes whichever folder is listed.
void CDataDlg::stop() {
    state_.stopRecording();
    setRecordingButtons();
    files_.refresh();
}

// Rewrites the field when the number read differs from the text: if 007 is read as 7, the field
// becomes 7. Text that yields no number is left as typed, so it can still be completed.
void CDataDlg::intervalEdited(const QString& text) {
    const auto seconds = RecordInterval::fromText(text);
    if (seconds && QString::number(*seconds) != text)
        interval_->setText(QString::number(*seconds));
    save_->setEnabled(true);
}

void CDataDlg::save() {
    save_->setEnabled(false);
    // Edits go into a copy, and stored_ is replaced only after the file is written. A failed save
    // therefore leaves stored_ and the writer's interval as they were and enables the button for
    // another try.
    ArchiveSettings settings = stored_;
    settings.nAutoRecord = autoRecord_->isChecked() ? 1 : 0;
    // A field that yields no number is saved as 1.
    settings.nInterval = RecordInterval::fromText(interval_->text()).value_or(1);
    for (int k = 0; k < kGraphCount; ++k)
        settings.crGraph[k] = swatches_[k]->GetColor();
    if (!ArchiveSettingsStore::save(settings)) {
        boxes_.tell(PanelText::errorCaption, PanelText::browserSettingsNotSaved, QMessageBox::Warning);
        save_->setEnabled(true);
        return;
    }
    stored_ = settings;
    // The running writer learns of a new interval only here. The automatic start is merely stored
    // and changes nothing in the shared state.
    state_.recordInterval = std::int32_t(settings.intervalSeconds());
}

// Gives -1 when nothing is selected, which deleteSelected() checks before touching the list.
int CDataDlg::selectedRow() const {
    const QModelIndexList rows = fileView_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CDataDlg::deleteSelected() {
    const int row = selectedRow();
    if (row >= 0)
        files_.deleteRow(row);
}

void CDataDlg::loadRow(int row) {
    if (row < 0 || row >= fileModel_.rowCount())
        return;
    // Emptied before the load, so a file that is not sound leaves no records of the previous one;
    // the lists, scales and graph below are then rebuilt empty.
    records_.clear();
    setWindowTitle(PanelText::browserLoadedCaption);
    const QString name = fileModel_.fileRow(row).name; // the load may list the folder again
    ArchiveLoad loaded = files_.load(row);
    if (loaded.verdict == ArchiveLoad::Verdict::sound)
        records_ = std::move(loaded.records);
    // Refers to records_ instead of copying it. The entry is set even for a file that is not
    // sound, and the disabled export button keeps it from being used.
    loaded_ = {name, loaded.day, &records_};
    exportButton_->setEnabled(loaded.verdict == ArchiveLoad::Verdict::sound);
    rebuildHistory();
    startModel_.setRecords(records_);
    startsSummary_->setText(startModel_.summary());
    // Has to come before the graph is recomputed: the scales carry the chosen measurements, and
    // the graph reads those when it takes its series.
    computeScales();
    graph_->recomputeFitted();
}

// A new choice also ticks its graph again, so a graph hidden earlier does not stay invisible after
// something is picked for it. The time window is kept.
void CDataDlg::selectionChanged(int graph) {
    shown_[graph]->setChecked(true);
    computeScales();
    graph_->recompute();
}

void CDataDlg::shownChanged(int graph, bool shown) {
    graph_->setShown(graph, shown);
}

// Without a chosen colour nothing changes and the save button stays as it was. Otherwise only the
// colour of the graph's scale is replaced, and the graph is recomputed because the traces are
// painted in their colour. The settings file gets it at save().
void CDataDlg::pickColour(int graph) {
    if (!swatches_[graph]->PickColor())
        return;
    GraphScale scale = graph_->scale(graph);
    scale.colour = swatches_[graph]->GetColor();
    graph_->setScale(graph, scale);
    save_->setEnabled(true);
    graph_->recompute();
}

void CDataDlg::computeScales() {
    GraphScales::Selection selection;
    // Undoes the leading item of the selectors: index 0 gives -1 for no graph, index 3 gives entry
    // 2.
    for (int k = 0; k < kGraphCount; ++k)
        selection[k] = selections_[k]->currentIndex() - 1;
    const GraphScales::Result scales = GraphScales::compute(records_, selection);
    for (int k = 0; k < kGraphCount; ++k) {
        maxima_[k]->setText(scales[k].maxText);
        // Starts from the scale the graph has now, since colour and visibility are set elsewhere
        // and are not known here.
        graph_->setScale(k, GraphScales::applied(graph_->scale(k), selection[k], scales[k]));
    }
}

// The graph sends markersChanged also when it is recomputed or a graph is shown or hidden, so the
// text follows the data as well as the markers. An empty text hides the line.
void CDataDlg::showMarkerReadout() {
    const QString text = graph_->markerReadout();
    markerReadout_->setText(text);
    markerReadout_->setVisible(!text.isEmpty());
}

void CDataDlg::rebuildHistory() {
    history_->clear();
    for (const AlarmHistoryRow& row : AlarmHistory::build(records_)) {
        // Created with the list as parent, the item is appended to it and owned by it; clear()
        // above deletes those of the previous file.
        auto* item = new QTreeWidgetItem(history_, {row.number, row.name, row.code, row.time});
        for (int column : {0, 2, 3})
            item->setTextAlignment(column, Qt::AlignCenter);
    }
}
