/*
 * Checks a writer of text lines against a non-blocking pipe whose read end the test drains by
 * itself, so the test decides when the pipe is full. Each test puts a LineOutput on the write end,
 * brings about a full buffer, a closed reader or a blocking descriptor, and compares what arrives
 * or remains with the expected result. The fixture opens a new pipe for each test.
 */
#include "LineOutput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string readAll(int fd) {
    std::string out;
    char buffer[4096];
    // An empty non-blocking pipe gives -1 here, so the loop ends although the write end is still
    // open.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

class LineOutputTest : public testing::Test {
protected:
    int pipe_[2] = {-1, -1};
    void SetUp() override { ASSERT_EQ(::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK), 0); }
    void TearDown() override {
        for (int fd : pipe_)
            if (fd >= 0)
                ::close(fd);
    }
};

TEST_F(LineOutputTest, DropsWholeLinesWhileNobodyReadsAndSaysHowMany) {
    const std::string line(99, 'x');
    constexpr int kLines = 5000; // half a megabyte: far more than the pipe and the buffer hold
    LineOutput output(pipe_[1], false);
    for (int i = 0; i < kLines; ++i)
        output.write(line);
    EXPECT_GT(output.dropped(), 0u);
    EXPECT_TRUE(output.pending());

    std::string received;
    // Reading makes room in the pipe and flush() refills it from the buffer, so the two must
    // alternate until nothing is pending.
    while (output.pending()) {
        received += readAll(pipe_[0]);
        output.flush();
    }
    output.write("after");
    received += readAll(pipe_[0]);
    std::string tail = "dropped " + std::to_string(output.dropped()) + "\nafter\n";
    ASSERT_GE(received.size(), tail.size());
    EXPECT_EQ(received.substr(received.size() - tail.size()), tail);
    std::string lines = received.substr(0, received.size() - tail.size());
    EXPECT_EQ(lines.size() % (line.size() + 1), 0u) << "whole lines only";
    // A line takes 100 bytes with its newline: if 150000 bytes arrive, that is 1500 lines, and
    // dropped() must be 3500.
    EXPECT_EQ(lines.size() / (line.size() + 1) + output.dropped(), static_cast<std::size_t>(kLines));
}

// A command's answer behind a flood of log lines: the log lines are dropped, the answer never.
TEST_F(LineOutputTest, AnAnswerIsNeverDroppedBehindAFullBuffer) {
    LineOutput output(pipe_[1], false);
    const std::string line(1, 'x'); // fills the buffer to its last byte
    while (output.dropped() == 0)
        output.write(line);
    output.writeAnswer("ok");
    output.write(line); // dropped: the buffer is still full
    std::string received;
    while (output.pending()) {
        received += readAll(pipe_[0]);
        output.flush();
    }
    received += readAll(pipe_[0]);
    const std::string tail = "dropped 1\nok\n";
    ASSERT_GE(received.size(), tail.size());
    EXPECT_EQ(received.substr(received.size() - tail.size()), tail);
    // One drop ended the filling loop and is announced before the answer; the other came after the
    // answer, so the notice still says 1.
    EXPECT_EQ(output.dropped(), 2u);
}

TEST_F(LineOutputTest, AReaderThatIsGoneOnlyDropsLines) {
    // By default, writing to a pipe without a reader raises SIGPIPE and ends the process; ignored,
    // the write fails with EPIPE instead.
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    ::close(pipe_[0]);
    // Keeps TearDown from closing this number a second time.
    pipe_[0] = -1;
    LineOutput output(pipe_[1], false);
    output.write("one");
    output.write("two");
    EXPECT_FALSE(output.pending());
    EXPECT_EQ(output.dropped(), 1u) << "the first line found the reader gone, the second was dropped";
    std::signal(SIGPIPE, previous);
}

TEST_F(LineOutputTest, RestoresTheDescriptorsFlags) {
    // The fixture's pipe is already non-blocking; cleared here, the flag can only come from
    // LineOutput, whose destructor must run before the last check.
    ASSERT_EQ(::fcntl(pipe_[1], F_SETFL, 0), 0);
    {
        LineOutput output(pipe_[1], false);
        EXPECT_TRUE(::fcntl(pipe_[1], F_GETFL) & O_NONBLOCK);
    }
    EXPECT_FALSE(::fcntl(pipe_[1], F_GETFL) & O_NONBLOCK);
}

} // namespace
