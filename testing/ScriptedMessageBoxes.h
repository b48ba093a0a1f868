#pragma once
// The panel's message boxes as a test sees them: every box is recorded, and each is answered with the
// next scripted answer, or with its default button when none is left.

#include "IMessageBoxes.h"

#include <QThread>
#include <deque>
#include <vector>

class ScriptedMessageBoxes : public IMessageBoxes {
public:
    struct Box {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QThread* thread;
    };

    void answerNext(QMessageBox::StandardButton answer) { answers_.push_back(answer); }

    QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override {
        boxes.push_back({caption, text, icon, buttons, defaultButton, QThread::currentThread()});
        if (answers_.empty())
            return defaultButton;
        const auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    std::vector<Box> boxes;

private:
    std::deque<QMessageBox::StandardButton> answers_;
};
