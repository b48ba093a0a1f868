#pragma once
// The configurator's main window: the frame around the parameter table of the bound device library and
// version: command buttons, editor, message log, progress bar, clock. It ends by "Выход", by its close
// command, or by "Выбрать устройство", which asks for a restart.

#include "LinkSettings.h"

#include <QDialog>
#include <QTimer>

class DeviceLibraryReader;
class IMessageBoxes;
class QLabel;
class QPlainTextEdit;
class QScrollArea;

class CconfiguratorDlg : public QDialog {
    Q_OBJECT
public:
    // The content's designed size; a smaller window scrolls it.
    static constexpr QSize kDesignedSize{900, 600};

    CconfiguratorDlg(IMessageBoxes& boxes, DeviceLibraryReader& library, int versionIndex, bool online,
                     QWidget* owner = nullptr);

    // "%s - %s v%d - %s": program, device, version, mode.
    static QString caption(const QString& device, int version, bool online);

    bool restartRequested() const { return restart_; }
    const QTimer& clockTimer() const { return clock_; }
    const LinkSettings& linkSettings() const { return link_; }
    bool writeCheck() const { return writeCheck_; }

public slots:
    void showClock();
    void openLinkSettings();
    void openAbout();
    // Ends the window; with `restart` the program starts again for another device.
    void end(bool restart);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildContent();
    void reloadLinkSettings();

    IMessageBoxes& boxes_;
    DeviceLibraryReader& library_;
    LinkSettings link_;
    bool writeCheck_ = true;
    bool restart_ = false;
    QScrollArea* scroll_ = nullptr;
    QLabel* clockText_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QTimer clock_;
};
