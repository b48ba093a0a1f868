#pragma once
// The archive window, dialog 141 "База данных ВКП-417-01": the files of the archive folder, one of them
// loaded and drawn as up to five graphs over the day, the alarms that appeared in it, the recording buttons
// of the archive writer and the stored archive settings ("pdb").
//
// Modeless: the main window creates it hidden with itself and shows it from button 1117 through open(),
// after its own password check and writer start; "Закрыть" and the frame's close only hide it.

#include "browser/ArchiveFileModel.h"
#include "browser/ArchiveFileList.h"
#include "archive/ArchiveSettings.h"
#include "widgets/ColorRef.h"
#include "browser/GraphScales.h"
#include "browser/RangeExport.h"
#include "browser/IFolderDialog.h"
#include "browser/MotorStartModel.h"

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

class ArchiveState;
class BrowserExport;
class CColorRect;
class CGraphMix;
class CIconButton;
class CXListCtrl;
class IMessageBoxes;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
struct PanelSettings;

class CDataDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGraphCount = ArchiveSettings::kGraphCount;

    // folder: the archive folder; state: shared with the archive writer; settings: the panel's look
    // (nStyle, crBackground, crText), read once here.
    CDataDlg(QString folder, ArchiveState& state, const PanelSettings& settings, IMessageBoxes& boxes,
             QWidget* parent = nullptr);

    // Button 1117: sets the recording buttons from the writer's state and shows the window in its normal size.
    void showBrowser();

    // The records of the file loaded last.
    const std::vector<_tagSTRUCT_DATA>& records() const { return records_; }
    // "Экспорт…": its window and how it chooses a file.
    BrowserExport& exporter() { return *export_; }
    // Loads the file of a row of the list, as a double-click does.
    void loadRow(int row);
    // Sets "Запись", "Пауза" and "Стоп" from recordState.
    void setRecordingButtons();
    // How "Другая папка…" asks for a folder; Qt's folder dialog until set. Kept by the caller.
    void setFolderDialog(IFolderDialog& dialog) { folderDialog_ = &dialog; }
    // The folder listed: the panel's own or the one chosen last.
    const QString& folder() const { return files_.folder(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFiles();
    QWidget* buildRecording();
    QWidget* buildGraphTools();
    QWidget* buildGraphChoice();
    QWidget* buildHistory();
    QWidget* buildFolder();
    QWidget* buildStarts();
    QWidget* buildLists();
    CIconButton* iconButton(int id, int icon, const QString& tip);
    void applyLook(const PanelSettings& settings);
    void fitFileColumns();
    void fillSelections();

    void record();
    void pause();
    void stop();
    void intervalEdited(const QString& text);
    void save();
    void deleteSelected();
    int selectedRow() const;

    void selectionChanged(int graph);
    void shownChanged(int graph, bool shown);
    void pickColour(int graph);
    void computeScales();
    void showMarkerReadout();
    void rebuildHistory();
    void chooseOtherFolder();
    void showFolder(const QString& folder);
    void nameFolder();
    void zoomToStart(int row);

    ArchiveState& state_;
    IMessageBoxes& boxes_;
    ArchiveSettings stored_;
    ColorRef background_ = 0;
    ArchiveFileModel fileModel_;
    ArchiveFileList files_;
    const QString ownFolder_;
    std::unique_ptr<IFolderDialog> qtFolderDialog_;
    IFolderDialog* folderDialog_;
    MotorStartModel startModel_;
    std::vector<_tagSTRUCT_DATA> records_;

    QWidget* content_ = nullptr;
    QTableView* fileView_ = nullptr;
    CIconButton* recordButton_ = nullptr;
    CIconButton* pauseButton_ = nullptr;
    CIconButton* stopButton_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QCheckBox* autoRecord_ = nullptr;
    QPushButton* save_ = nullptr;
    CGraphMix* graph_ = nullptr;
    QLabel* markerReadout_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    BrowserExport* export_ = nullptr;
    LoadedArchive loaded_;
    std::array<QComboBox*, kGraphCount> selections_{};
    std::array<QCheckBox*, kGraphCount> shown_{};
    std::array<QLineEdit*, kGraphCount> maxima_{};
    std::array<CColorRect*, kGraphCount> swatches_{};
    CXListCtrl* history_ = nullptr;
    QLineEdit* folderShown_ = nullptr;
    QPushButton* ownFolderButton_ = nullptr;
    QTableView* startsView_ = nullptr;
    QLabel* startsSummary_ = nullptr;
};
