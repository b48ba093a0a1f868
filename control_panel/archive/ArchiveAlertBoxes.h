#pragma once
// The archive writer's alerts as message boxes with the single button OK.

#include "IArchiveAlerts.h"

class IMessageBoxes;

class ArchiveAlertBoxes : public IArchiveAlerts {
public:
    explicit ArchiveAlertBoxes(IMessageBoxes& boxes) : boxes_(boxes) {}

    void alert(const QString& caption, const QString& text, Severity severity) override;

private:
    IMessageBoxes& boxes_;
};
