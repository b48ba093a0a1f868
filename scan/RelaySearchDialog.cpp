/*
 * Runs a search on a worker thread and shows it in a modal-style window. The first show starts the
 * worker; it stores its position in atomics, which a timer reads, and posts finds and the end to
 * the queue, so widgets and found_ are touched on the GUI thread alone. Closing by either button,
 * or destroying the dialog, goes through stop, which must join the worker before the members it
 * uses go away.
 */
#include "RelaySearchDialog.h"

#include "ControlName.h"
#include "GuiTaskQueue.h"
#include "RelaySearchControls.h"
#include "ScanReport.h"
#include "ScanStrings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The display is polled at this pace, however quickly the search steps.
constexpr int kProgressTick = 50; // ms

} // namespace

// scanner_ keeps references to the link and the catalog: link_ must stay declared before scanner_,
// and the caller's catalog must outlive the dialog.
RelaySearchDialog::RelaySearchDialog(std::unique_ptr<ScanLink> link, const RelayCatalog& catalog,
                                     std::vector<ScanPlan::Step> plan, std::chrono::milliseconds budget,
                                     QWidget* owner)
    : QDialog(owner), link_(std::move(link)), catalog_(catalog), plan_(std::move(plan)), budget_(budget),
      scanner_(*link_, catalog_), queue_(new GuiTaskQueue(this)) {
    setWindowTitle(ScanText::searchTitle);
    progress_ = new QProgressBar;
    progress_->setObjectName(controlName(RelaySearchControl::progress));
    progress_->setRange(0, static_cast<int>(plan_.size()));
    progress_->setValue(0);
    state_ = new QLabel;
    state_->setObjectName(controlName(RelaySearchControl::state));
    results_ = new QListWidget;
    results_->setObjectName(controlName(RelaySearchControl::results));
    results_->setMinimumWidth(480);

    auto* buttons = new QDialogButtonBox;
    choose_ = buttons->addButton(ScanText::searchChoose, QDialogButtonBox::AcceptRole);
    choose_->setObjectName(controlName(RelaySearchControl::choose));
    // Stays disabled until a row is current, which the currentRowChanged handler below reports.
    choose_->setEnabled(false);
    QPushButton* cancel = buttons->addButton(ScanText::searchCancel, QDialogButtonBox::RejectRole);
    cancel->setObjectName(controlName(RelaySearchControl::cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &RelaySearchDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RelaySearchDialog::reject);
    connect(results_, &QListWidget::currentRowChanged, this, [this](int row) { choose_->setEnabled(row >= 0); });
    connect(results_, &QListWidget::itemDoubleClicked, this, &RelaySearchDialog::accept);

    auto* tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, &RelaySearchDialog::showProgress);
    tick->start(kProgressTick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progress_);
    layout->addWidget(state_);
    layout->addWidget(results_);
    layout->addWidget(buttons);
}

// Destroying a joinable std::thread terminates the program, and the worker still uses this object.
RelaySearchDialog::~RelaySearchDialog() { stop(); }

void RelaySearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A worker that has ended but is not joined is still joinable, so hiding and showing the
    // window does not start a second search.
    if (!worker_.joinable())
        start();
}

void RelaySearchDialog::start() {
    worker_ = std::thread([this] {
        const RelayScanner::End end = scanner_.run(
            plan_, budget_, false,
            [this](const RelayScanner::Progress& progress) {
                // Three separate atomics: the timer may see the new speed with the old address for
                // one tick, which affects the display alone.
                baud_ = progress.step.baud;
                address_ = progress.step.address;
                done_ = progress.done;
            },
            [this](const FoundRelay& relay) { queue_->post([this, relay] { add(relay); }); });
        // Closed here, before the end is posted, so the port is already released when finish runs.
        link_->close();
        queue_->post([this, end] { finish(end); });
    });
}

// Ends the search within one wait step; what the worker posted and the GUI thread has not run yet is dropped.
void RelaySearchDialog::stop() {
    // Must precede the join, or the GUI thread would wait for the rest of the plan.
    scanner_.stop();
    if (worker_.joinable())
        worker_.join();
    // Cleared after the join, when the worker can post nothing more.
    queue_->clear();
}

void RelaySearchDialog::showProgress() {
    if (finished_ || !worker_.joinable())
        return;
    progress_->setValue(static_cast<int>(done_.load()));
    // Address 0 means that no step has been stored yet or that the closing progress call came; the
    // last text then stays.
    if (const int address = address_.load(); address != 0)
        state_->setText(ScanText::searchStep.arg(baud_.load()).arg(address));
}

void RelaySearchDialog::add(const FoundRelay& relay) {
    // Rows are added in step with found_, so a row number is also an index into it; accept relies
    // on that.
    found_.push_back(relay);
    results_->addItem(ScanReport::line(relay));
    if (results_->currentRow() < 0)
        results_->setCurrentRow(0);
}

void RelaySearchDialog::finish(RelayScanner::End end) {
    finished_ = true;
    // Filled for a lost port too: the bar shows that the search is over, and the text below tells
    // how it ended.
    progress_->setValue(progress_->maximum());
    const int count = static_cast<int>(found_.size());
    state_->setText(end == RelayScanner::End::portLost ? ScanText::searchPortLost.arg(count)
                                                       : ScanText::searchDone.arg(count));
}

void RelaySearchDialog::accept() {
    const int row = results_->currentRow();
    // Without a valid row the dialog stays open and the search goes on.
    if (row < 0 || row >= static_cast<int>(found_.size()))
        return;
    chosen_ = found_[static_cast<std::size_t>(row)];
    stop();
    QDialog::accept();
}

// Escape and the window's close button also come here through QDialog; chosen_ stays empty.
void RelaySearchDialog::reject() {
    stop();
    QDialog::reject();
}
