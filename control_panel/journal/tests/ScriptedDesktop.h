/*
 * Stands in for the desktop without any window: each save request is logged and takes the next
 * queued answer, and opened paths are only recorded.
 */
#pragma once

#include "IReportDesktop.h"

#include <deque>
#include <optional>
#include <vector>

// The save dialog answered by the test; the files "opened" are recorded.
class ScriptedDesktop : public IReportDesktop {
public:
    std::deque<std::optional<QString>> answers;
    std::vector<QString> suggestions;
    std::vector<QString> opened;

    std::optional<QString> chooseReportFile(const QString& suggested) override {
        suggestions.push_back(suggested);
        // An exhausted queue acts like a queued nullopt, so front() is not called on an empty
        // deque.
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void openReport(const QString& path) override { opened.push_back(path); }
};
