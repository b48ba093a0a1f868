#include "platform/TerminationSignals.h"
#include "EventWait.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

sighandler_t currentHandler(int number) {
    struct sigaction now {};
    ::sigaction(number, nullptr, &now);
    return now.sa_handler;
}

// Each signal reaches the GUI thread as arrived() instead of ending the process, and goes back to its former
// handling when the object goes.
TEST(TerminationSignals, EachSignalArrivesOnTheGuiThreadAndItsHandlingIsPutBackAfterwards) {
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        const sighandler_t before = currentHandler(number);
        {
            TerminationSignals termination;
            int arrivals = 0;
            QObject::connect(&termination, &TerminationSignals::arrived, [&] { ++arrivals; });
            EXPECT_FALSE(termination.received());
            ASSERT_EQ(::raise(number), 0);
            EXPECT_TRUE(waitForEvents([&] { return arrivals == 1; }));
            EXPECT_TRUE(termination.received());
        }
        EXPECT_EQ(currentHandler(number), before);
    }
}

} // namespace
