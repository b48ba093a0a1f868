/*
 * Runs the main window for one device version: its parameter values are edited here, exchanged
 * with files and the device, and compared. The model holds the values, ParameterEditor decides
 * what the entry may do, and showEditor copies that decision into the controls after selecting,
 * typing or stepping. transfer starts the runner and locks the commands; transferFinished unlocks
 * them and wakes a caller blocked in waitForTransfer. Leaving goes through end, which settles a
 * running write and unsaved values before it closes the dialog.
 */
#include "window/CconfiguratorDlg.h"

#include "ControlName.h"
#include "DeviceLibraryReader.h"
#include "IMessageBoxes.h"
#include "ScreenFit.h"
#include "WheelGuard.h"
#include "files/ConfigurationFile.h"
#include "files/IFileDialogs.h"
#include "files/SettingsHistory.h"
#include "resources/ConfiguratorResources.h"
#include "resources/ConfiguratorStrings.h"
#include "settings/ConfiguratorStore.h"
#include "table/ParameterEditor.h"
#include "table/ParameterModel.h"
#include "table/SettingsSheet.h"
#include "transfer/TransferRunner.h"
#include "window/CAboutDlg.h"
#include "window/CButtonST.h"
#include "window/CSettingsDld.h"
#include "window/CSplashDlg.h"
#include "window/ConfiguratorDlgControls.h"
#include "window/SheetFile.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

namespace Control = ConfiguratorDlgControl;
namespace Text = ConfiguratorText;
using Place = CButtonST::IconPlace;
using Command = DeviceTransfer::Command;

CButtonST* command(int id, int icon, const QString& caption, Place place) {
    return numbered(new CButtonST(ConfiguratorResources::icon(icon), caption, place), id);
}

QPushButton* plainButton(int id, const QString& caption) {
    auto* button = numbered(new QPushButton(caption), id);
    // In a QDialog a push button is auto-default, so Enter could press it.
    button->setAutoDefault(false);
    return button;
}

QPlainTextEdit* readOnlyText(int id) {
    auto* text = numbered(new QPlainTextEdit, id);
    text->setReadOnly(true);
    return text;
}

// The commands that wait while a device transfer runs.
constexpr int kTransferBlocked[] = {Control::newTable,  Control::open,         Control::save,
                                    Control::checkLink, Control::linkSettings, Control::readAll,
                                    Control::writeAll,  Control::compare,      Control::compareFile,
                                    Control::settingsSheet};

// The name of the sheet's file; the chosen type's extension is added to a name without one.
QString askSheetFile(QWidget* owner, const QString& name) {
    QFileDialog dialog(owner, Text::commandSheet);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({Text::sheetPdfFilter, Text::sheetHtmlFilter});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The default suffix follows the chosen type: the name "sheet" becomes "sheet.html" under the
    // HTML filter and "sheet.pdf" otherwise. At the start the PDF filter, first in the list, is
    // active, which matches the suffix set above.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == Text::sheetHtmlFilter ? QStringLiteral("html") : QStringLiteral("pdf"));
    });
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// "5" with the unit "A" gives "5 A"; without a unit no blank is left at the end.
QString withUnit(const QString& value, const QString& unit) {
    return unit.isEmpty() ? value : value + u' ' + unit;
}

DeviceTransfer::Device deviceOf(const DeviceLibraryContents& contents, int versionIndex) {
    // A negative index turns into a huge one through the cast, so at() throws for it as for any
    // index past the end.
    const DeviceVersion& version = contents.versions.at(static_cast<std::size_t>(versionIndex));
    return {QString::fromStdU16String(contents.nameLong), contents.versionAddress, version.number, version.rows};
}

} // namespace

CconfiguratorDlg::CconfiguratorDlg(IMessageBoxes& boxes, IFileDialogs& files, DeviceLibraryReader& library,
                                   int versionIndex, bool online, QWidget* owner)
    : QDialog(owner), boxes_(boxes), files_(files), library_(library),
      device_(deviceOf(library.contents(), versionIndex)) {
    // Linux window managers keep their own window menu: the about item goes to the window's context menu.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* about = new QAction(Text::commandAbout, this);
    connect(about, &QAction::triggered, this, &CconfiguratorDlg::openAbout);
    addActions({separator, about});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setWindowIcon(ConfiguratorResources::icon(ConfiguratorResources::kProgramIcon));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Needed before buildContent, because buildEditor sets the write check box from writeCheck_.
    reloadLinkSettings();

    // The model comes first: the editor and the runner are built on it, and buildTable hands it to
    // the table view.
    model_ = std::make_unique<ParameterModel>(device_.rows, library.contents().nameShort);
    editor_ = std::make_unique<ParameterEditor>(*model_);
    runner_ = std::make_unique<TransferRunner>(boxes_, *model_);
    setWindowTitle(caption(device_.nameLong, device_.version, online));

    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(buildContent());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    WheelGuard::install(*scroll_->widget());
    // The designed size plus the margin the scroll range keeps beyond it.
    ScreenFit::apply(*this, kDesignedSize + QSize(10, 10));
    // Only now can the controls be found by name, since they became children of this window when
    // the scroll area entered the layout.
    connectCommands();
    showEditor();
    comparedFile_ = [](QWidget* owner, const QString& folder) {
        return QFileDialog::getOpenFileName(owner, Text::compareFileCaption, folder, Text::fileFilter);
    };
    sheetFile_ = askSheetFile;

    // Shown once by hand, as the timer's first tick comes a second later.
    showClock();
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &CconfiguratorDlg::showClock);
    clock_.start();
}

// The runner works on the model and the message boxes, so it is stopped while all members still
// exist.
CconfiguratorDlg::~CconfiguratorDlg() {
    runner_->stop();
}

QString CconfiguratorDlg::caption(const QString& device, int version, bool online) {
    return Text::captionFormat.arg(Text::programCaption, device, QString::number(version),
                                   online ? Text::modeOnline : Text::modeOffline);
}

QWidget* CconfiguratorDlg::buildTable() {
    table_ = numbered(new QTableView, Control::parameterTable);
    table_->setModel(model_.get());
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Values are changed only through the editor group, where ParameterEditor checks them.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->setIconSize(QSize(16, 16));
    for (int column = 0; column < ParameterModel::kColumnCount; ++column)
        table_->setColumnWidth(column, ParameterModel::kColumnWidths[column]);
    QPalette colours = table_->palette();
    colours.setColor(QPalette::Base, ParameterModel::kBackground);
    table_->setPalette(colours);
    // Mouse events in an item view arrive at its viewport, so a filter on the table itself would
    // miss the clicks.
    table_->viewport()->installEventFilter(this);
    // Narrower than designed, the table keeps the name and the value in view and scrolls its other columns.
    int nameAndValue = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column <= ParameterModel::valueColumn; ++column)
        nameAndValue += ParameterModel::kColumnWidths[column];
    table_->setMinimumWidth(nameAndValue);
    return table_;
}

QWidget* CconfiguratorDlg::buildEditor() {
    auto* editor = new QGroupBox(Text::editorGroup);
    auto* layout = new QGridLayout(editor);
    entry_ = numbered(new QLineEdit, Control::valueEditor);
    entry_->setAutoFillBackground(true);
    step_ = numbered(new QScrollBar(Qt::Vertical), Control::valueStep);
    step_->setFixedHeight(entry_->sizeHint().height());
    // Before the window's wheel guard, which therefore sees a wheel turn first (filters run newest first).
    entry_->installEventFilter(this);
    step_->installEventFilter(this);
    entryState_ = numbered(new QLabel, Control::editorState);
    auto* writeCheck = numbered(new QCheckBox(Text::writeCheck), Control::writeCheck);
    writeCheck->setChecked(writeCheck_);
    layout->addWidget(readOnlyText(Control::description), 0, 0, 1, 4);
    layout->addWidget(entry_, 1, 0);
    layout->addWidget(step_, 1, 1);
    layout->addWidget(entryState_, 1, 2);
    layout->addWidget(new QLabel(Text::editorFormat), 1, 3);
    QWidget* buttons[] = {plainButton(Control::previous, Text::previous), plainButton(Control::next, Text::next),
                          plainButton(Control::defaultValue, Text::defaultValue),
                          plainButton(Control::readValue, Text::readValue),
                          plainButton(Control::writeValue, Text::writeValue)};
    auto* buttonGrid = new QGridLayout;
    // Three buttons per row: index 2 lands in row 0, column 2, and index 4 in row 1, column 1.
    // That leaves row 1, column 2 free for the check box added next.
    for (int i = 0; i < 5; ++i)
        buttonGrid->addWidget(buttons[i], i / 3, i % 3);
    buttonGrid->addWidget(writeCheck, 1, 2);
    layout->addLayout(buttonGrid, 2, 0, 1, 4);
    return editor;
}

QWidget* CconfiguratorDlg::buildContent() {
    using R = ConfiguratorResources;
    // Below the designed size the table gives up its width and height first; the content scrolls only
    // below the least room its rows of controls need.
    auto* content = new QWidget;

    auto* top = new QHBoxLayout;
    for (CButtonST* button : {command(Control::newTable, R::kNewIcon, Text::commandNew, Place::above),
                              command(Control::open, R::kOpenIcon, Text::commandOpen, Place::above),
                              command(Control::save, R::kSaveIcon, Text::commandSave, Place::above)})
        top->addWidget(button);
    auto* linkColumn = new QVBoxLayout;
    linkColumn->addWidget(command(Control::checkLink, R::kCheckLinkIcon, Text::commandCheckLink, Place::beside));
    linkColumn->addWidget(command(Control::linkSettings, R::kLinkSettingsIcon, Text::linkSettings, Place::beside));
    top->addLayout(linkColumn);
    auto* transferColumn = new QVBoxLayout;
    transferColumn->addWidget(command(Control::readAll, R::kReadAllIcon, Text::commandReadAll, Place::beside));
    transferColumn->addWidget(command(Control::writeAll, R::kWriteAllIcon, Text::commandWriteAll, Place::beside));
    top->addLayout(transferColumn);
    top->addWidget(command(Control::compare, R::kCompareIcon, Text::commandCompare, Place::above));
    auto* fileColumn = new QVBoxLayout;
    fileColumn->addWidget(command(Control::compareFile, R::kCompareIcon, Text::commandCompareFile, Place::beside));
    fileColumn->addWidget(command(Control::settingsSheet, R::kSaveIcon, Text::commandSheet, Place::beside));
    top->addLayout(fileColumn);
    top->addStretch(1);
    top->addWidget(command(Control::selectDevice, R::kSelectDeviceIcon, Text::commandSelectDevice, Place::above));

    auto* messages = new QGroupBox(Text::messagesGroup);
    auto* messagesLayout = new QVBoxLayout(messages);
    logBox_ = readOnlyText(Control::log);
    messagesLayout->addWidget(logBox_);
    progress_ = numbered(new QProgressBar, Control::progress);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false); // a percentage beside "завершено" would read as if nothing happened
    messagesLayout->addWidget(progress_);

    auto* right = new QVBoxLayout;
    right->addWidget(buildEditor());
    right->addWidget(messages, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildTable(), 1);
    auto* rightColumn = new QWidget;
    rightColumn->setLayout(right);
    // With this column fixed, every change of the window's width goes to the table.
    rightColumn->setFixedWidth(470);
    middle->addWidget(rightColumn);

    clockText_ = numbered(new QLabel(Text::clockDesigned), Control::clock);
    // There is no help document on this system: "Справка" stays visible but disabled.
    auto* help = command(Control::help, R::kHelpIcon, Text::commandHelp, Place::beside);
    help->setEnabled(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(clockText_);
    bottom->addStretch(1);
    bottom->addWidget(help);
    bottom->addWidget(command(Control::about, R::kAboutIcon, Text::commandAbout, Place::beside));
    bottom->addWidget(command(Control::exit, R::kExitIcon, Text::exit, Place::beside));

    auto* layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    return content;
}

void CconfiguratorDlg::connectCommands() {
    const auto button = [this](int id) { return findChild<QPushButton*>(controlName(id)); };
    // Only methods without arguments or result fit this table. Commands that need an argument,
    // return a value or do two things are connected one by one below it.
    const std::pair<int, void (CconfiguratorDlg::*)()> commands[] = {
        {Control::linkSettings, &CconfiguratorDlg::openLinkSettings},
        {Control::about, &CconfiguratorDlg::openAbout},
        {Control::newTable, &CconfiguratorDlg::newTable},
        {Control::open, &CconfiguratorDlg::openFile},
        {Control::readAll, &CconfiguratorDlg::readAll},
        {Control::writeAll, &CconfiguratorDlg::writeAll},
        {Control::compare, &CconfiguratorDlg::compare},
        {Control::checkLink, &CconfiguratorDlg::checkLink},
        {Control::compareFile, &CconfiguratorDlg::compareWithFile},
        {Control::settingsSheet, &CconfiguratorDlg::saveSheet},
        {Control::readValue, &CconfiguratorDlg::readValue},
        {Control::writeValue, &CconfiguratorDlg::writeValue},
    };
    for (const auto& [id, slot] : commands)
        connect(button(id), &QPushButton::clicked, this, slot);
    connect(button(Control::save), &QPushButton::clicked, this, [this] { saveFile(); });
    connect(button(Control::exit), &QPushButton::clicked, this, [this] { end(false); });
    connect(button(Control::selectDevice), &QPushButton::clicked, this, [this] { end(true); });
    connect(button(Control::previous), &QPushButton::clicked, this, [this] { moveSelection(false); });
    connect(button(Control::next), &QPushButton::clicked, this, [this] { moveSelection(true); });
    connect(button(Control::defaultValue), &QPushButton::clicked, this, [this] {
        editor_->setDefault();
        showEditor();
    });
    // clicked reports only the user's own change, so the setChecked in reloadLinkSettings does not
    // write the store again.
    connect(findChild<QCheckBox*>(controlName(Control::writeCheck)), &QCheckBox::clicked, this, [this](bool on) {
        writeCheck_ = on;
        ConfiguratorStore().setWriteCheck(on);
    });
    // textEdited is not raised by setText. With textChanged, the text that showEditor puts in
    // would come back here as if it had been typed.
    connect(entry_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_->entryChanged(text);
        showEditor();
    });
    // Only the arrows count; page steps and dragging are passed over. In a vertical scroll bar the
    // upper arrow is the "Sub" step, hence it means up.
    connect(step_, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderSingleStepAdd)
            stepValue(action == QAbstractSlider::SliderSingleStepSub);
    });
    connect(runner_.get(), &TransferRunner::logCleared, this, &CconfiguratorDlg::clearLog);
    connect(runner_.get(), &TransferRunner::logAppended, this, &CconfiguratorDlg::appendLog);
    connect(runner_.get(), &TransferRunner::progressChanged, progress_, &QProgressBar::setValue);
    // The model's values may have changed under the editor, so it has to look at them again before
    // its view is shown.
    connect(runner_.get(), &TransferRunner::editorRefreshNeeded, this, [this] {
        editor_->refresh();
        showEditor();
    });
    connect(runner_.get(), &TransferRunner::finished, this, &CconfiguratorDlg::transferFinished);
    // During a comparison, a change whose columns include the device column marks its rows as
    // read. A change of rows 4 to 6 over all columns marks 4, 5 and 6; one that ends left of the
    // device column marks none. logDeviceDifferences relies on these marks.
    connect(model_.get(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        if (comparing_ && from.column() <= ParameterModel::deviceColumn && to.column() >= ParameterModel::deviceColumn)
            for (int row = from.row(); row <= to.row(); ++row)
                comparedRows_.at(static_cast<std::size_t>(row)) = true;
    });
}

void CconfiguratorDlg::reloadLinkSettings() {
    link_ = LinkSettings::load();
    writeCheck_ = ConfiguratorStore().writeCheck();
    // Finds nothing at the first call from the constructor, when the controls do not exist yet;
    // buildEditor sets the box then.
    if (auto* box = findChild<QCheckBox*>(controlName(Control::writeCheck)))
        box->setChecked(writeCheck_);
}

void CconfiguratorDlg::showClock() {
    clockText_->setText(QDateTime::currentDateTime().toString(Text::clockFormat));
}

void CconfiguratorDlg::openLinkSettings() {
    CSettingsDld settings(boxes_, this);
    settings.setPortInUse([this] { return runner_->busy(); });
    if (settings.exec() != QDialog::Accepted)
        return;
    // The dialog hands nothing back: OK has written the store, and link_ is read from there again
    // for the next transfer.
    reloadLinkSettings();
    appendLog(Text::linkSettingsChanged);
}

void CconfiguratorDlg::openAbout() {
    CAboutDlg about(this);
    about.exec();
}

// The restart flag is true only from the device selection button; exit and closing the window pass
// false. The questions below run nested event loops, in which a second close can arrive, hence the
// ending_ guard.
void CconfiguratorDlg::end(bool restart) {
    if (ending_)
        return; // asked already: a second close waits for the answers of the first
    ending_ = true;
    // The write is settled first, and a "No" there skips the question about unsaved values.
    const bool goOn = settleWrite() && settleUnsaved();
    ending_ = false;
    if (!goOn)
        return;
    restart_ = restart;
    // A read may still be running here, since settleWrite asks only about writes.
    runner_->stop();
    clock_.stop();
    library_.unbind();
    done(QDialog::Accepted);
}

// True means the caller may go on: nothing was being written, or the user agreed to stop it. "No"
// is the default, so a hasty Enter does not break off a write.
bool CconfiguratorDlg::settleWrite() {
    if (!runner_->writing())
        return true;
    const auto answer = boxes_.show(Text::programCaption, Text::stopWritingQuestion, QMessageBox::Warning,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    runner_->stop();
    appendLog(Text::writingStopped);
    progress_->setValue(0);
    // Unlocks the commands and releases waitForTransfer as at a normal end. The window must stay
    // usable, because the user can still cancel at the next question.
    transferFinished();
    return true;
}

void CconfiguratorDlg::waitForTransfer() {
    // Without a running transfer nothing would send transferEnded, and the loop below would not
    // end.
    if (!runner_->busy())
        return;
    QEventLoop wait;
    connect(this, &CconfiguratorDlg::transferEnded, &wait, &QEventLoop::quit);
    // The window keeps handling events while it waits. transferEnded is the last thing
    // transferFinished does, so the log and the buttons are up to date when this returns.
    wait.exec();
}

// False only for "Cancel"; end, newTable and openFile then give up what they were about to do.
bool CconfiguratorDlg::settleUnsaved() {
    if (!model_->unsaved())
        return true;
    const auto answer = boxes_.show(Text::programCaption, Text::unsavedQuestion, QMessageBox::Warning,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        saveFile();
    return true;
}

void CconfiguratorDlg::clearLog() {
    log_.clear();
    logBox_->clear();
}

void CconfiguratorDlg::appendLog(const QString& text) {
    // The kept copy holds the text unchanged; only the view gets it without carriage returns.
    log_ += text;
    // Text is inserted at the cursor, which a click may have moved, and would replace a selection.
    // Moving to the end first keeps the messages in order. No line break is added, so each text
    // brings its own.
    logBox_->moveCursor(QTextCursor::End);
    logBox_->insertPlainText(QString(text).remove(u'\r'));
    logBox_->verticalScrollBar()->setValue(logBox_->verticalScrollBar()->maximum());
}

// The editor shows what ParameterEditor decided; while a transfer runs nothing in it can change values.
void CconfiguratorDlg::showEditor() {
    const EditorView& view = editor_->view();
    const bool idle = !runner_->busy();
    const auto enable = [this](int id, bool on) { findChild<QWidget*>(controlName(id))->setEnabled(on); };
    // Moving between parameters stays possible during a transfer; reading a value and all editing
    // wait until the runner is idle.
    enable(Control::previous, view.previousEnabled);
    enable(Control::next, view.nextEnabled);
    enable(Control::readValue, view.readEnabled && idle);
    for (int id : {Control::valueEditor, Control::valueStep, Control::defaultValue, Control::writeValue})
        enable(id, view.editEnabled && idle);
    findChild<QPlainTextEdit*>(controlName(Control::description))->setPlainText(view.description);
    // setText puts the cursor at the end, so unchanged text is left alone; otherwise typing in the
    // middle of a value would jump after each character.
    if (entry_->text() != view.entryText)
        entry_->setText(view.entryText);
    // The range goes first, because a value outside the current range would be cut to it.
    step_->setRange(0, view.stepMaximum);
    step_->setValue(view.stepPosition);
    using R = ConfiguratorResources;
    entryState_->setPixmap(R::icon(view.accepted ? R::kAcceptedIcon : R::kRejectedIcon).pixmap(16, 16));
    QPalette colours = entry_->palette();
    colours.setColor(QPalette::Base,
                     view.accepted ? ParameterEditor::kAcceptedColor : ParameterEditor::kRejectedColor);
    entry_->setPalette(colours);
}

void CconfiguratorDlg::stepValue(bool up) {
    editor_->step(up);
    showEditor();
    // While actionTriggered is handled, the scroll bar has already moved its slider position and
    // takes its value from there afterwards. Without this line that would overwrite the position
    // the editor decided on.
    step_->setSliderPosition(editor_->view().stepPosition);
}

// Small turns add up until a full notch of 120 is reached. Three turns of 50 give 150: one step
// up, with 30 kept for the next turn. A single -250 gives two steps down and leaves -10.
void CconfiguratorDlg::stepOnWheel(const QWheelEvent& wheel) {
    wheelTurn_ += wheel.angleDelta().y();
    for (; wheelTurn_ >= QWheelEvent::DefaultDeltasPerStep; wheelTurn_ -= QWheelEvent::DefaultDeltasPerStep)
        stepValue(true);
    for (; wheelTurn_ <= -QWheelEvent::DefaultDeltasPerStep; wheelTurn_ += QWheelEvent::DefaultDeltasPerStep)
        stepValue(false);
}

// Up and Down in the entry, and the wheel over the up-down control or over the entry that has the focus,
// step the value as the control's arrows do. A wheel over the entry without the focus goes on to the window.
bool CconfiguratorDlg::stepsOnInput(QObject* watched, QEvent* event) {
    if (watched == entry_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Other keys go on to the line edit, so typing works as usual.
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        stepValue(key == Qt::Key_Up);
        return true;
    }
    if (event->type() != QEvent::Wheel || (watched != step_ && !(watched == entry_ && entry_->hasFocus())))
        return false;
    stepOnWheel(*static_cast<QWheelEvent*>(event));
    return true;
}

// Row -1 stands for no selection; newTable and a click beside the rows use it.
void CconfiguratorDlg::selectRow(int row) {
    editor_->select(row);
    showEditor();
}

// The editor moves first and the table only follows. Selecting a row from code raises no mouse
// event, so eventFilter does not select it a second time.
void CconfiguratorDlg::moveSelection(bool down) {
    if (down)
        editor_->next();
    else
        editor_->previous();
    const int row = editor_->selectedRow();
    if (row >= 0) {
        table_->selectRow(row);
        // Scrolls only when the editor names a new top row for this move.
        if (const auto top = ParameterEditor::topRowAfterMove(row))
            table_->scrollTo(model_->index(*top, 0), QAbstractItemView::PositionAtTop);
    }
    showEditor();
}

bool CconfiguratorDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == entry_ || watched == step_)
        return stepsOnInput(watched, event) || QDialog::eventFilter(watched, event);
    if (watched == table_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The position is relative to the viewport, as indexAt expects. Below the last row it
        // gives an invalid index with row -1, which clears the selection in the table and in the
        // editor.
        const int row = table_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
        if (row < 0)
            table_->clearSelection();
        selectRow(row);
    }
    return QDialog::eventFilter(watched, event);
}

bool CconfiguratorDlg::transferRunning() const {
    return runner_->busy();
}

void CconfiguratorDlg::setCommandsEnabled(bool enabled) {
    for (int id : kTransferBlocked)
        findChild<QWidget*>(controlName(id))->setEnabled(enabled);
    // The editor's own controls are not in kTransferBlocked; showEditor switches them by asking
    // the runner whether it is busy.
    showEditor();
}

// Starts the runner for reading, writing and comparing. A command is dropped silently while
// another one runs, when a single-value command has no row selected, or when the row to be written
// is read-only.
void CconfiguratorDlg::transfer(Command command) {
    if (runner_->busy())
        return;
    const int row = editor_->selectedRow();
    const bool single = command == Command::readValue || command == Command::writeValue;
    if (single && (row < 0 || (command == Command::writeValue && model_->parameter(row).readOnly != 0)))
        return;
    // Set up before the start, so that the first values to arrive are already recorded. The marks
    // get one place per row and are cleared of the previous comparison.
    comparing_ = command == Command::compare;
    comparedRows_.assign(static_cast<std::size_t>(model_->rowCount()), false);
    // Started before the commands are locked, because showEditor, called from there, disables the
    // editor only if the runner is already busy.
    runner_->start(device_, link_, writeCheck_, command, row);
    setCommandsEnabled(false);
}

void CconfiguratorDlg::transferFinished() {
    // The flag is cleared while it is read, so later changes in the device column mark no rows and
    // the differences are logged once.
    if (std::exchange(comparing_, false))
        logDeviceDifferences();
    setCommandsEnabled(true);
    emit transferEnded();
}

// Each line gives the name, the value from the device or file, and then the table's value. The
// result is empty when there is nothing to report, which both callers test.
QString CconfiguratorDlg::differenceLines(const QString& format, const SettingsComparison::Values& other) const {
    QString lines;
    for (const auto& difference :
         SettingsComparison::differences(model_->parameters(), other, SettingsComparison::of(model_->values()))) {
        if (difference.first.isEmpty())
            continue; // not read: its error line says so
        lines += format.arg(difference.name, withUnit(difference.first, difference.unit),
                            withUnit(difference.second, difference.unit));
    }
    return lines;
}

void CconfiguratorDlg::logDeviceDifferences() {
    // Rows without a mark stay empty and differenceLines skips them. If row 1 of three could not
    // be read, only rows 0 and 2 are compared, and an older device value of row 1 is not reported
    // as current.
    SettingsComparison::Values device(comparedRows_.size());
    for (std::size_t row = 0; row < device.size(); ++row)
        if (comparedRows_[row])
            device[row] = model_->deviceValue(static_cast<int>(row));
    if (const QString lines = differenceLines(Text::deviceDifference, device); !lines.isEmpty())
        appendLog(Text::deviceDifferences + lines);
}

// True means the write must not go on, and the user has been told why. If a value is outside its
// limits and the entry is refused too, only the limits are mentioned.
bool CconfiguratorDlg::refuseWrite(bool outside) {
    const bool entryRefused = editor_->view().entryRefused;
    if (outside || entryRefused)
        boxes_.tell(Text::programCaption, outside ? Text::outsideLimitsRefused : Text::entryRefused,
                    QMessageBox::Warning);
    return outside || entryRefused;
}

void CconfiguratorDlg::writeAll() {
    // Checked before the question, so the user is not asked to confirm a write that would be
    // refused anyway.
    if (runner_->busy() || refuseWrite(model_->writableOutsideLimits()))
        return;
    const auto answer = boxes_.show(Text::writeWarningCaption, Text::writeWarning, QMessageBox::Warning,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        transfer(Command::writeAll);
}

void CconfiguratorDlg::writeValue() {
    const int row = editor_->selectedRow();
    // Warns only about a write that would really start. Without a row, during a transfer or for a
    // read-only parameter the call falls through to transfer, which drops it without a message.
    if (row >= 0 && !runner_->busy() && model_->parameter(row).readOnly == 0 &&
        refuseWrite(model_->outsideLimits(row)))
        return;
    transfer(Command::writeValue);
}

// Returns only when the read has ended. The splash is a local variable, so it stays up through the
// wait and closes on return. If no transfer was started, the wait ends at once.
void CconfiguratorDlg::readDeviceAtStart() {
    CSplashDlg splash(this);
    splash.showText(Text::readingDevice);
    readAll();
    waitForTransfer();
}

void CconfiguratorDlg::newTable() {
    if (runner_->busy() || !settleUnsaved())
        return;
    // The table's selection and the editor's are separate, so both are cleared.
    table_->clearSelection();
    selectRow(-1);
    clearLog();
    appendLog(Text::newTable);
    // "No", the default, takes the factory values, "Yes" reads the device, and "Cancel" leaves the
    // values as they are.
    const auto answer = boxes_.show(Text::programCaption, Text::newTableQuestion, QMessageBox::Question,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    if (answer == QMessageBox::No) {
        appendLog(Text::newFactoryDefaults);
        model_->resetToDefaults();
        appendLog(Text::newFactoryDone);
    } else if (answer == QMessageBox::Yes) {
        appendLog(Text::newFromDevice);
        readAll();
    }
}

bool CconfiguratorDlg::saveFile() {
    // Taken once, so the proposed name and the date in the file agree even if midnight passes
    // while the dialog is open.
    const QDate today = calendar_();
    const QString shortName = QString::fromStdU16String(model_->shortName());
    const QString path = files_.saveFileName(this, ConfigurationFile::proposedName(shortName, today));
    if (path.isEmpty())
        return false;
    waitForTransfer(); // a read in progress (closing during it) is saved whole
    clearLog();
    appendLog(Text::saving);
    if (!ConfigurationFile::save(path, device_.nameLong, device_.version, today, model_->values())) {
        appendLog(Text::fileFailed);
        boxes_.tell(Text::programCaption, Text::saveFailed.arg(path), QMessageBox::Warning);
        return false;
    }
    // Reached only after a successful save. A cancelled or failed one keeps the mark, so the
    // question about unsaved values comes again.
    model_->setUnsaved(false);
    appendLog(Text::fileDone);
    boxes_.tell(Text::programCaption, Text::saved.arg(path), QMessageBox::Information);
    return true;
}

void CconfiguratorDlg::openFile() {
    if (runner_->busy() || !settleUnsaved())
        return;
    const QString path = files_.openFileName(this);
    if (path.isEmpty())
        return;
    clearLog();
    appendLog(Text::opening);
    // The whole file is read and checked before the first value is set, so a refused file leaves
    // the table unchanged.
    const std::optional<ValueArray> values = readTableFile(path);
    if (!values)
        return;
    const int rows = model_->rowCount();
    for (int row = 0; row < rows; ++row) {
        // The file was read for as many values as device_ has rows, and the model was built from
        // the same rows, so one index fits both.
        model_->setValue(row, (*values)[static_cast<std::size_t>(row)].nValue, 0);
        // With 50 rows, row 25 shows 50 and the last one 98; the bar goes back to 0 after the
        // loop. Without rows the division is not reached.
        progress_->setValue(100 * row / rows);
    }
    progress_->setValue(0);
    appendLog(Text::fileDone);
}

// Used for opening and for comparing. Each refusal is logged and shown here, so the callers simply
// return when they get nothing.
std::optional<ValueArray> CconfiguratorDlg::readTableFile(const QString& path) {
    if (!ConfigurationFile::isRegularFile(path)) {
        refuseLoad(path);
        return std::nullopt;
    }
    const ConfigurationFile::Identity identity = ConfigurationFile::readIdentity(path);
    // Values belong to parameters by row number alone, so name and version must both match before
    // any value is read.
    if (identity.name != device_.nameLong || identity.version != device_.version) {
        appendLog(Text::fileFailed);
        boxes_.tell(Text::programCaption, Text::otherDeviceFile.arg(identity.name, QString::number(identity.version)),
                    QMessageBox::Warning);
        return std::nullopt;
    }
    std::optional<ValueArray> values = ConfigurationFile::readValues(path, device_.rows.size());
    if (!values)
        refuseLoad(path);
    return values;
}

// Changes no value: the file is only set against the table, and the result goes to the log.
void CconfiguratorDlg::compareWithFile() {
    if (runner_->busy())
        return;
    const QString history = SettingsHistory().folderOf(link_.port, link_.address);
    // The history folder of this port and address may not exist yet; an empty folder then leaves
    // the starting place to the file dialog.
    const QString path = comparedFile_(this, QFileInfo(history).isDir() ? history : QString());
    if (path.isEmpty())
        return;
    clearLog();
    appendLog(Text::compareFileOpening.arg(QFileInfo(path).fileName()));
    const std::optional<ValueArray> values = readTableFile(path);
    if (!values)
        return;
    const QString lines = differenceLines(Text::fileDifference, SettingsComparison::of(*values));
    // The log was cleared above, so equal settings get a line of their own instead of an empty
    // result.
    appendLog(lines.isEmpty() ? Text::compareFileSame : lines);
    appendLog(Text::compareFileClosing);
}

// Writes the values as the table holds them now. The sheet does not count as saving the
// configuration, so the unsaved mark stays as it is.
void CconfiguratorDlg::saveSheet() {
    const QString shortName = QString::fromStdU16String(model_->shortName());
    const QString path = sheetFile_(this, ConfigurationFile::proposedName(shortName, calendar_()));
    if (path.isEmpty())
        return;
    // Port and address come from link_, the settings as last loaded from the store, not from a
    // device reply.
    const SettingsSheet::Head head{device_.nameLong, device_.version, link_.port, link_.address,
                                   QDateTime(calendar_(), QTime::currentTime())};
    if (SheetFile::write(path, SettingsSheet::html(head, model_->parameters(), SettingsComparison::of(model_->values()))))
        boxes_.tell(Text::programCaption, Text::sheetSaved.arg(path), QMessageBox::Information);
    else
        boxes_.tell(Text::programCaption, Text::sheetFailed.arg(path), QMessageBox::Warning);
}

void CconfiguratorDlg::refuseLoad(const QString& path) {
    boxes_.tell(Text::programCaption, Text::loadFailed.arg(path), QMessageBox::Warning);
    appendLog(Text::fileFailed);
}

void CconfiguratorDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // QDialog would close on Escape without asking the questions in end, and could press a default
    // button on Enter.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void CconfiguratorDlg::closeEvent(QCloseEvent* event) {
    // The window manager's close is always declined; the dialog closes through done in end, once
    // the questions are answered. If the user cancels there, the window simply stays open.
    event->ignore();
    end(false);
}
