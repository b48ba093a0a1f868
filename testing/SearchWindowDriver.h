#pragma once
// Drives the search window that "Поиск…" opens in either settings window: a real click on the button, then
// `inSearch` on the window once it is shown, inside its own modal run.

#include "EventWait.h"
#include "RealInput.h"
#include "RelaySearchDialog.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

inline void runSearch(QWidget& settingsWindow, QPushButton& searchButton,
                      const std::function<void(RelaySearchDialog&)>& inSearch) {
    bool ran = false;
    QTimer::singleShot(0, &settingsWindow, [&] {
        auto* found = settingsWindow.findChild<RelaySearchDialog*>();
        if (!found || !waitForEvents([found] { return found->isVisible(); }))
            return;
        ran = true;
        inSearch(*found);
        if (found->isVisible())
            found->reject(); // ends its run when the clicks did not
    });
    RealInput::click(searchButton);
    EXPECT_TRUE(ran) << "the search window did not open";
}
