#pragma once

#include "journal/IReportDesktop.h"

#include <QFileDialog>
#include <memory>

class QWidget;

// The real save dialog (Qt's own, in Russian through the panel's texts) and QDesktopServices.
class QtReportDesktop : public IReportDesktop {
public:
    explicit QtReportDesktop(QWidget* owner = nullptr) : owner_(owner) {}

    std::optional<QString> chooseReportFile(const QString& suggested) override;
    void openReport(const QString& path) override;

    // The dialog as chooseReportFile() runs it. A bare file name starts in startFolder().
    static std::unique_ptr<QFileDialog> makeDialog(const QString& suggested, QWidget* owner);

    // The user's documents folder, or the home folder when there is none.
    static QString startFolder();

private:
    QWidget* owner_;
};
