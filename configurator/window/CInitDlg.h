#pragma once
// The device selection dialog: device type, firmware version, online or offline mode. Pre-set from the
// stored choice; OK stores what changed and hands the choice to the main window.

#include "DeviceLibraryContents.h"

#include <QDialog>

#include <optional>
#include <vector>

class IMessageBoxes;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class CInitDlg : public QDialog {
    Q_OBJECT
public:
    CInitDlg(IMessageBoxes& boxes, std::vector<_tagSTRUCT_LIB> libraries, QWidget* owner = nullptr);

    // The choice once accepted: index into the library list, index of the version (none online without
    // a selection), mode.
    int libraryIndex() const;
    std::optional<int> versionIndex() const;
    bool online() const;

    // Whether OK may be pressed: a device is selected, and online mode is on or a version is selected.
    bool choiceComplete() const;

public slots:
    void accept() override;
    void openLinkSettings();

private:
    void chooseDevice(int index);
    void setOnline(bool on);
    void evaluateOk();
    void presetFromStore();

    IMessageBoxes& boxes_;
    std::vector<_tagSTRUCT_LIB> libraries_;
    QComboBox* devices_;
    QComboBox* versions_;
    QLabel* versionLabel_;
    QCheckBox* online_;
    QCheckBox* offline_;
    QPushButton* ok_;
};
