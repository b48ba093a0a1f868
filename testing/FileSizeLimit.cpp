/*
 * Saves the limit and the signal's handling once, then moves only the soft limit, which needs no
 * privilege to raise again.
 */
#include "FileSizeLimit.h"

#include <gtest/gtest.h>

FileSizeLimit::FileSizeLimit() {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &savedAction_), 0);
}

FileSizeLimit::~FileSizeLimit() {
    // Lifted first: with the old handling back, a write past the limit could end the process.
    lift();
    ::sigaction(SIGXFSZ, &savedAction_, nullptr);
}

void FileSizeLimit::set(qint64 bytes) {
    rlimit limit = saved_;
    limit.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

void FileSizeLimit::lift() {
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &saved_), 0);
}
