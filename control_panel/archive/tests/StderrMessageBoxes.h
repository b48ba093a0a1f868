#pragma once
// Message boxes of a process without windows: each text goes to standard error, answered with its default.

#include "IMessageBoxes.h"

#include <cstdio>

class StderrMessageBoxes : public IMessageBoxes {
public:
    QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon,
                                     QMessageBox::StandardButtons,
                                     QMessageBox::StandardButton defaultButton) override {
        std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
        return defaultButton;
    }
};
