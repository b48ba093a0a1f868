/*
 * Builds the configurator's main window and runs it until it ends. The constructor loads the
 * stored settings, takes the device's name and version from the library, puts the content into a
 * scroll area and starts a clock that ticks each second. The window works on copies of the link
 * settings and the write check, which reloadLinkSettings() renews from the store after the
 * settings dialog is accepted. The exit button, the device button and the close event all go
 * through end(), so the clock is stopped and the library unbound before the window closes.
 */
#include "CconfiguratorDlg.h"

#include "CAboutDlg.h"
#include "CButtonST.h"
#include "CSettingsDld.h"
#include "ConfiguratorDlgControls.h"
#include "ConfiguratorResources.h"
#include "ConfiguratorStore.h"
#include "ConfiguratorStrings.h"
#include "ControlName.h"
#include "DeviceLibraryReader.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

namespace Control = ConfiguratorDlgControl;
using Place = CButtonST::IconPlace;

// The button has no parent yet; the layout that takes it hands it to the content widget.
CButtonST* command(int id, int icon, const QString& caption, Place place) {
    return numbered(new CButtonST(ConfiguratorResources::icon(icon), caption, place), id);
}

QPushButton* plainButton(int id, const QString& caption) {
    auto* button = numbered(new QPushButton(caption), id);
    // Push buttons in a QDialog start as auto-default, which offers them as the target of Enter.
    // These opt out, in line with keyPressEvent(), which drops that key.
    button->setAutoDefault(false);
    return button;
}

QPlainTextEdit* readOnlyText(int id) {
    auto* text = numbered(new QPlainTextEdit, id);
    text->setReadOnly(true);
    return text;
}

} // namespace

CconfiguratorDlg::CconfiguratorDlg(IMessageBoxes& boxes, DeviceLibraryReader& library, int versionIndex,
                                   bool online, QWidget* owner)
    : QDialog(owner), boxes_(boxes), library_(library) {
    // Linux window managers keep their own window menu: the about item goes to the window's context menu.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* about = new QAction(ConfiguratorText::commandAbout, this);
    connect(about, &QAction::triggered, this, &CconfiguratorDlg::openAbout);
    addActions({separator, about});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setWindowIcon(ConfiguratorResources::icon(ConfiguratorResources::kProgramIcon));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Comes before buildContent(), which sets the write check box from writeCheck_. The box does
    // not exist yet, so this first call only fills the members.
    reloadLinkSettings();

    const DeviceLibraryContents& contents = library_.contents();
    // versionIndex is a position in the library's list, not the version's number; the number for
    // the caption comes from the entry.
    const DeviceVersion& version = contents.versions.at(static_cast<std::size_t>(versionIndex));
    setWindowTitle(caption(QString::fromStdU16String(contents.nameLong), version.number, online));

    scroll_ = new QScrollArea;
    // The content grows with a larger window, and scroll bars appear only when the window is
    // smaller than the content's minimum.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(buildContent());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    // Opens at the content's minimum of 910 by 610, which is the designed 900 by 600 plus 10 each
    // way.
    resize(scroll_->widget()->minimumSize());

    // Needs the label that buildContent() made. Called once by hand, or the placeholder would
    // stand until the first tick a second later.
    showClock();
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &CconfiguratorDlg::showClock);
    clock_.start();
}

// All four places are filled in one call, so a "%1" inside a device name stays as it is. Device
// "X", version 3, online gives "Конфигуратор - X v3 - Онлайн".
QString CconfiguratorDlg::caption(const QString& device, int version, bool online) {
    return ConfiguratorText::captionFormat.arg(
        ConfiguratorText::programCaption, device, QString::number(version),
        online ? ConfiguratorText::modeOnline : ConfiguratorText::modeOffline);
}

// Also sets clockText_ and log_, so it has to run before showClock() and openLinkSettings() use
// them. The widgets are made without a parent and get one when the layouts are set on the content.
QWidget* CconfiguratorDlg::buildContent() {
    using namespace ConfiguratorText;
    using R = ConfiguratorResources;
    auto* content = new QWidget;
    // The designed size plus the margin the scroll range keeps beyond it.
    content->setMinimumSize(kDesignedSize + QSize(10, 10));

    auto* top = new QHBoxLayout;
    for (CButtonST* button : {command(Control::newTable, R::kNewIcon, commandNew, Place::above),
                              command(Control::open, R::kOpenIcon, commandOpen, Place::above),
                              command(Control::save, R::kSaveIcon, commandSave, Place::above)})
        top->addWidget(button);
    auto* linkColumn = new QVBoxLayout;
    auto* settings =
        command(Control::linkSettings, R::kLinkSettingsIcon, ConfiguratorText::linkSettings, Place::beside);
    linkColumn->addWidget(command(Control::checkLink, R::kCheckLinkIcon, commandCheckLink, Place::beside));
    linkColumn->addWidget(settings);
    top->addLayout(linkColumn);
    auto* transferColumn = new QVBoxLayout;
    transferColumn->addWidget(command(Control::readAll, R::kReadAllIcon, commandReadAll, Place::beside));
    transferColumn->addWidget(command(Control::writeAll, R::kWriteAllIcon, commandWriteAll, Place::beside));
    top->addLayout(transferColumn);
    top->addWidget(command(Control::compare, R::kCompareIcon, commandCompare, Place::above));
    top->addStretch(1);
    auto* selectDevice =
        command(Control::selectDevice, R::kSelectDeviceIcon, commandSelectDevice, Place::above);
    top->addWidget(selectDevice);

    auto* table = numbered(new QTreeWidget, Control::parameterTable);
    table->setRootIsDecorated(false);
    table->header()->hide();

    auto* editor = new QGroupBox(editorGroup);
    auto* editorLayout = new QGridLayout(editor);
    auto* value = numbered(new QLineEdit, Control::valueEditor);
    auto* step = numbered(new QScrollBar(Qt::Vertical), Control::valueStep);
    // Cut to the height of the value box, the vertical scroll bar serves as a pair of step arrows
    // beside it.
    step->setFixedHeight(value->sizeHint().height());
    auto* state = numbered(new QLabel, Control::editorState);
    auto* writeCheck = numbered(new QCheckBox(ConfiguratorText::writeCheck), Control::writeCheck);
    writeCheck->setChecked(writeCheck_);
    editorLayout->addWidget(readOnlyText(Control::description), 0, 0, 1, 4);
    editorLayout->addWidget(value, 1, 0);
    editorLayout->addWidget(step, 1, 1);
    editorLayout->addWidget(state, 1, 2);
    editorLayout->addWidget(new QLabel(editorFormat), 1, 3);
    // The order counts: the first two already have their cells in row 1, and the loop below places
    // the rest from index 2 on. A further button goes at the end, with the loop's bound raised.
    QWidget* startDisabled[] = {value,
                                step,
                                plainButton(Control::previous, previous),
                                plainButton(Control::next, next),
                                plainButton(Control::defaultValue, defaultValue),
                                plainButton(Control::readValue, readValue),
                                plainButton(Control::writeValue, writeValue)};
    // Indices 2 to 4 fill row 2, columns 0 to 2; 5 and 6 fill row 3, columns 0 and 1. That leaves
    // columns 2 and 3 of row 3 for the write check.
    for (int i = 2; i < 7; ++i)
        editorLayout->addWidget(startDisabled[i], 2 + (i - 2) / 3, (i - 2) % 3);
    for (QWidget* widget : startDisabled)
        widget->setEnabled(false);
    editorLayout->addWidget(writeCheck, 3, 2, 1, 2);

    auto* messages = new QGroupBox(messagesGroup);
    auto* messagesLayout = new QVBoxLayout(messages);
    log_ = readOnlyText(Control::log);
    messagesLayout->addWidget(log_);
    auto* progress = numbered(new QProgressBar, Control::progress);
    progress->setRange(0, 100);
    progress->setValue(0);
    messagesLayout->addWidget(progress);

    auto* right = new QVBoxLayout;
    right->addWidget(editor);
    right->addWidget(messages, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(table, 3);
    middle->addLayout(right, 2);

    clockText_ = numbered(new QLabel(clockDesigned), Control::clock);
    // There is no help document on this system: "Справка" stays visible but disabled.
    auto* help = command(Control::help, R::kHelpIcon, commandHelp, Place::beside);
    help->setEnabled(false);
    auto* aboutButton = command(Control::about, R::kAboutIcon, commandAbout, Place::beside);
    auto* exitButton = command(Control::exit, R::kExitIcon, ConfiguratorText::exit, Place::beside);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(clockText_);
    bottom->addStretch(1);
    bottom->addWidget(help);
    bottom->addWidget(aboutButton);
    bottom->addWidget(exitButton);

    auto* layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(settings, &QPushButton::clicked, this, &CconfiguratorDlg::openLinkSettings);
    connect(aboutButton, &QPushButton::clicked, this, &CconfiguratorDlg::openAbout);
    connect(exitButton, &QPushButton::clicked, this, [this] { end(false); });
    // Both ways out close with the same result code; only restart_ tells the caller that another
    // device is wanted.
    connect(selectDevice, &QPushButton::clicked, this, [this] { end(true); });
    // clicked comes from the user alone, while toggled would also follow setChecked(), so renewing
    // the box in reloadLinkSettings() does not write the value back to the store.
    connect(writeCheck, &QCheckBox::clicked, this, [this](bool on) {
        writeCheck_ = on;
        ConfiguratorStore().setWriteCheck(on);
    });
    return content;
}

void CconfiguratorDlg::reloadLinkSettings() {
    link_ = LinkSettings::load();
    writeCheck_ = ConfiguratorStore().writeCheck();
    // The box is looked up by its object name and may be missing: the constructor calls this
    // before the content is built.
    if (auto* box = findChild<QCheckBox*>(controlName(Control::writeCheck)))
        box->setChecked(writeCheck_);
}

void CconfiguratorDlg::showClock() {
    clockText_->setText(QDateTime::currentDateTime().toString(ConfiguratorText::clockFormat));
}

// The dialog has its own copy and writes the store itself, so the new values are read from there.
// After a cancel link_ and the log stay as they were.
void CconfiguratorDlg::openLinkSettings() {
    CSettingsDld settings(boxes_, this);
    if (settings.exec() != QDialog::Accepted)
        return;
    reloadLinkSettings();
    // insertPlainText() writes at the cursor, which the user can move by clicking even in a
    // read-only text; without this the message could land in the middle of the log.
    log_->moveCursor(QTextCursor::End);
    log_->insertPlainText(ConfiguratorText::linkSettingsChanged);
}

void CconfiguratorDlg::openAbout() {
    CAboutDlg about(this);
    about.exec();
}

// The flag is set first, so it is in place when done() ends the window and the caller asks
// restartRequested().
void CconfiguratorDlg::end(bool restart) {
    restart_ = restart;
    clock_.stop();
    library_.unbind();
    // done() hides the window without sending a close event, so this does not come back through
    // closeEvent().
    done(QDialog::Accepted);
}

// QDialog would answer Escape with reject(), which closes the window without end(), and Enter by
// pressing the default button. Both keys stop here; others get the usual handling.
void CconfiguratorDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void CconfiguratorDlg::closeEvent(QCloseEvent* event) {
    // Refuses Qt's own closing, which for a dialog ends in reject(). end() then closes the window
    // with Accepted, as the exit button does.
    event->ignore();
    end(false);
}
