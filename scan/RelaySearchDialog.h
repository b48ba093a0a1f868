#pragma once
// The search of a line in a window, shared by the panel's settings window and the configurator's link
// settings: the search runs on a worker thread over the ScanLink it is given, with a progress bar and the
// devices found in a list; "Выбрать" (or a double click) takes the chosen one, "Отмена" ends the search
// and closes. The worker hands its finds over through a GuiTaskQueue; its progress, a step every few
// milliseconds, goes into atomics that a timer of the window shows.

#include "FoundRelay.h"
#include "RelayCatalog.h"
#include "RelayScanner.h"
#include "ScanPlan.h"

#include <QDialog>

#include <atomic>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class GuiTaskQueue;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class RelaySearchDialog : public QDialog {
    Q_OBJECT
public:
    // The search starts when the dialog is first shown.
    RelaySearchDialog(std::unique_ptr<ScanLink> link, const RelayCatalog& catalog, std::vector<ScanPlan::Step> plan,
                      std::chrono::milliseconds budget, QWidget* owner);
    ~RelaySearchDialog() override;

    // The device chosen with "Выбрать"; none after "Отмена".
    const std::optional<FoundRelay>& chosen() const { return chosen_; }
    bool searching() const { return worker_.joinable() && !finished_; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<ScanLink> link_;
    const RelayCatalog& catalog_;
    std::vector<ScanPlan::Step> plan_;
    std::chrono::milliseconds budget_;
    RelayScanner scanner_;
    std::thread worker_;
    GuiTaskQueue* queue_;
    bool finished_ = false;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::uint32_t> baud_{0};
    std::atomic<int> address_{0};
    std::vector<FoundRelay> found_;
    std::optional<FoundRelay> chosen_;
    QProgressBar* progress_;
    QLabel* state_;
    QListWidget* results_;
    QPushButton* choose_;

    void start();
    void stop();
    void showProgress();
    void add(const FoundRelay& relay);
    void finish(RelayScanner::End end);
};
