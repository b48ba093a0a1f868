#pragma once

#include "journal/IReportDesktop.h"

#include <deque>
#include <QString>
#include <optional>
#include <vector>

// The journal read-out's save dialog answered by the test; the files "opened" are recorded. For the panel's
// tests, which see the panel's folder.
class ScriptedDesktop : public IReportDesktop {
public:
    std::deque<QString> answers; // the files the user picks in turn; none left means Cancel
    std::vector<QString> suggestions;
    std::vector<QString> opened;

    std::optional<QString> chooseReportFile(const QString& suggested) override {
        suggestions.push_back(suggested);
        std::optional<QString> answer;
        if (!answers.empty()) {
            answer.emplace(answers.front());
            answers.pop_front();
        }
        return answer;
    }
    void openReport(const QString& path) override { opened.push_back(path); }
};
