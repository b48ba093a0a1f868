// Tasks handed from worker threads to the GUI thread: they run there, in order, each in its own event; a
// task's nested event loop lets later tasks run; cleared or destroyed queues run nothing more.
#include "EventWait.h"
#include "GuiTaskQueue.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(GuiTaskQueue, TasksOfTwoWorkersRunOnTheGuiThreadInTheOrderEachPosted) {
    GuiTaskQueue queue;
    std::vector<int> ran;
    std::vector<QThread*> threads;
    constexpr int kPerWorker = 200;
    const auto worker = [&](int first) {
        for (int i = first; i < first + kPerWorker; ++i)
            queue.post([&, i] {
                ran.push_back(i);
                threads.push_back(QThread::currentThread());
            });
    };
    std::thread a(worker, 0);
    std::thread b(worker, 1000);
    a.join();
    b.join();
    ASSERT_TRUE(waitForEvents([&] { return ran.size() == 2u * kPerWorker; }));
    std::vector<int> fromA, fromB;
    for (int value : ran)
        (value < 1000 ? fromA : fromB).push_back(value);
    for (int i = 0; i < kPerWorker; ++i) {
        ASSERT_EQ(fromA[size_t(i)], i);
        ASSERT_EQ(fromB[size_t(i)], 1000 + i);
    }
    for (QThread* thread : threads)
        ASSERT_EQ(thread, QThread::currentThread());
}

TEST(GuiTaskQueue, ATaskWaitingInItsOwnEventLoopLetsTheNextTasksRun) {
    GuiTaskQueue queue;
    std::vector<int> ran;
    queue.post([&] {
        // As a message box would: an event loop of its own, which ends once the later tasks have run.
        QEventLoop loop;
        queue.post([&] { ran.push_back(2); });
        queue.post([&] {
            ran.push_back(3);
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        ran.push_back(1);
    });
    ASSERT_TRUE(waitForEvents([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{2, 3, 1}));
}

TEST(GuiTaskQueue, ClearedOrDestroyedQueuesRunNothingMore) {
    int ran = 0;
    GuiTaskQueue queue;
    queue.post([&] { ++ran; });
    queue.clear();
    queue.post([&] { ran += 10; });
    {
        auto doomed = std::make_unique<GuiTaskQueue>();
        doomed->post([&] { ran += 100; });
    }
    ASSERT_TRUE(waitForEvents([&] { return ran != 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 10);
}

} // namespace
