#pragma once
// The configurator's main window: the parameter table of the bound device library and version, the editor
// below it, the command buttons, message log, progress bar and clock. Device commands run on a transfer
// worker; meanwhile the window stays responsive, shows their progress, and its other commands wait. It
// ends by "Выход", by its close command, or by "Выбрать устройство", which asks for a restart; a running
// write is stopped only when the user agrees, with unsaved changes it asks first (saving waits for a read in
// progress), and a transfer still running is then cut short at once.

#include "settings/LinkSettings.h"
#include "table/SettingsComparison.h"
#include "table/ValueArray.h"
#include "transfer/DeviceTransfer.h"

#include <QDate>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DeviceLibraryReader;
class IFileDialogs;
class IMessageBoxes;
class ParameterEditor;
class ParameterModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QScrollBar;
class QTableView;
class QWheelEvent;
class TransferRunner;

class CconfiguratorDlg : public QDialog {
    Q_OBJECT
public:
    // The window's designed size; a smaller one narrows the table, then scrolls the content.
    static constexpr QSize kDesignedSize{1260, 640};
    using Calendar = std::function<QDate()>;
    // A file dialog: the owner, the folder to start in (or a proposed name), the chosen path or empty.
    using FileQuestion = std::function<QString(QWidget* owner, const QString& start)>;

    CconfiguratorDlg(IMessageBoxes& boxes, IFileDialogs& files, DeviceLibraryReader& library, int versionIndex,
                     bool online, QWidget* owner = nullptr);
    ~CconfiguratorDlg() override;

    // "%s - %s v%d - %s": program, device, version, mode.
    static QString caption(const QString& device, int version, bool online);

    bool restartRequested() const { return restart_; }
    const QTimer& clockTimer() const { return clock_; }
    const LinkSettings& linkSettings() const { return link_; }
    bool writeCheck() const { return writeCheck_; }
    ParameterModel& model() { return *model_; }
    const ParameterEditor& editor() const { return *editor_; }
    // The message log as written, line ends "\r\n".
    const QString& logText() const { return log_; }
    bool transferRunning() const;
    // The date of saving and of the proposed file name (today, unless a test sets another calendar).
    void setCalendar(Calendar calendar) { calendar_ = std::move(calendar); }
    // The dialogs of "Сравнить с файлом…" (starting in the relay's history folder when it exists) and of
    // "Лист установок…" (proposing a name); Qt's file dialogs unless a test sets others.
    void setComparedFileQuestion(FileQuestion question) { comparedFile_ = std::move(question); }
    void setSheetFileQuestion(FileQuestion question) { sheetFile_ = std::move(question); }

    // Online start: "Прочитать все" under the splash window, to its end (questions included).
    void readDeviceAtStart();

public slots:
    void showClock();
    void openLinkSettings();
    void openAbout();
    // Ends the window; with `restart` the program starts again for another device.
    void end(bool restart);

    void newTable();
    void openFile();
    // "Сохранить"; false when cancelled or the file was not written.
    bool saveFile();
    void readAll() { transfer(DeviceTransfer::Command::readAll); }
    void writeAll();
    void compare() { transfer(DeviceTransfer::Command::compare); }
    void readValue() { transfer(DeviceTransfer::Command::readValue); }
    void writeValue();
    void checkLink() { transfer(DeviceTransfer::Command::checkLink); }
    void compareWithFile();
    void saveSheet();

signals:
    // A device command has ended (its questions answered).
    void transferEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* buildEditor();
    QWidget* buildTable();
    void connectCommands();
    void reloadLinkSettings();

    void clearLog();
    void appendLog(const QString& text);
    // While a write runs: asks whether to stop it; false when the write is to go on.
    bool settleWrite();
    // The unsaved-changes question: false when answered Cancel; Yes saves first.
    bool settleUnsaved();
    // Runs the event loop until the device command in progress has ended.
    void waitForTransfer();
    // A write is refused with a box when it would send values outside their limits (`outside`) or while the
    // value entry holds a rejected text: true when refused.
    bool refuseWrite(bool outside);
    // "Не удалось загрузить файл ..." and the failure in the log.
    void refuseLoad(const QString& path);
    // The values of a configuration file of this device and version; none (its box shown, the failure
    // logged) for any other.
    std::optional<ValueArray> readTableFile(const QString& path);
    // A line `format` (name, other value, table value, each value with its unit) for every row whose value
    // `other` knows and the table holds another of.
    QString differenceLines(const QString& format, const SettingsComparison::Values& other) const;
    // After "Сравнить установки": the rows it read that differ, named below its documented lines.
    void logDeviceDifferences();
    void stepValue(bool up);
    bool stepsOnInput(QObject* watched, QEvent* event);
    void stepOnWheel(const QWheelEvent& wheel);
    void selectRow(int row);
    void moveSelection(bool down);
    void showEditor();
    void transfer(DeviceTransfer::Command command);
    void setCommandsEnabled(bool enabled);
    void transferFinished();

    IMessageBoxes& boxes_;
    IFileDialogs& files_;
    DeviceLibraryReader& library_;
    DeviceTransfer::Device device_;
    LinkSettings link_;
    bool writeCheck_ = true;
    bool restart_ = false;
    bool ending_ = false; // the ending questions are open
    Calendar calendar_ = [] { return QDate::currentDate(); };
    std::unique_ptr<ParameterModel> model_;
    std::unique_ptr<ParameterEditor> editor_;
    std::unique_ptr<TransferRunner> runner_; // ends before the model it updates
    QString log_;
    QScrollArea* scroll_ = nullptr;
    QLabel* clockText_ = nullptr;
    QPlainTextEdit* logBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* entry_ = nullptr;
    QScrollBar* step_ = nullptr;
    QLabel* entryState_ = nullptr;
    int wheelTurn_ = 0; // the wheel's turn not yet taken as steps (a touchpad's small deltas add up)
    QTimer clock_;
    FileQuestion comparedFile_;
    FileQuestion sheetFile_;
    bool comparing_ = false;          // "Сравнить установки" runs
    std::vector<bool> comparedRows_; // the rows whose device value it has shown
};
