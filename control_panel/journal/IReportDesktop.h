#pragma once

#include <QString>
#include <optional>

// The desktop's part in the journal report: the save dialog and the default handler of the file.
class IReportDesktop {
public:
    virtual ~IReportDesktop() = default;

    // The save dialog, starting at `suggested`. The chosen path, or nothing when the user cancelled. The
    // dialog itself does not ask about an existing file.
    virtual std::optional<QString> chooseReportFile(const QString& suggested) = 0;

    // Opens the file with the desktop's default handler for it.
    virtual void openReport(const QString& path) = 0;
};
