#include "platform/SingleInstanceLock.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString lockPath(const char* name) { return testenv::runtimeDir() + "/" + name; }

TEST(SingleInstanceLock, LivesInTheRuntimeFolderUnderItsName) {
    EXPECT_EQ(SingleInstanceLock::defaultPath(), testenv::runtimeDir() + "/__CPL_VKP417_LIFT_INITIAL_OWNER__");
}

TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    SingleInstanceLock first(lockPath("lock-a"));
    SingleInstanceLock second(lockPath("lock-a"));
    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_TRUE(second.acquire());
}

// Plain starts test exclusively and then hold the lock shared, as "-copy" starts do: any copy still running
// keeps a plain start out, and copies run beside each other and beside a plain one.
TEST(SingleInstanceLock, EveryCopyHoldsTheLockAndKeepsPlainStartsOut) {
    const QString path = lockPath("lock-d");
    SingleInstanceLock plain(path), copy(path), secondCopy(path), later(path);
    ASSERT_TRUE(plain.acquire());
    EXPECT_TRUE(copy.share());
    EXPECT_TRUE(secondCopy.share());
    plain.release();
    EXPECT_FALSE(later.acquire()) << "the copies still run";
    copy.release();
    EXPECT_FALSE(later.acquire());
    secondCopy.release();
    EXPECT_TRUE(later.acquire());
}

TEST(SingleInstanceLock, GoesWithItsObject) {
    {
        SingleInstanceLock first(lockPath("lock-b"));
        ASSERT_TRUE(first.acquire());
    }
    SingleInstanceLock second(lockPath("lock-b"));
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstanceLock, LockHeldByAnotherProcessRefusesThisOne) {
    const QString path = lockPath("lock-c");
    QProcess holder;
    // --no-fork: the process we kill is the one that holds the lock.
    holder.start(QStringLiteral("flock"),
                 {QStringLiteral("--no-fork"), QStringLiteral("-x"), path, QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted(10000));

    SingleInstanceLock mine(path);
    QElapsedTimer waited;
    waited.start();
    // The other process needs a moment to take the lock; until then our attempts may still succeed.
    while (mine.acquire() && waited.elapsed() < 20000) {
        mine.release();
        QThread::msleep(20);
    }
    EXPECT_FALSE(mine.held());

    holder.kill();
    holder.waitForFinished(10000);
    EXPECT_TRUE(mine.acquire());
}

TEST(SingleInstanceLock, UnusableFolderIsNoLock) {
    SingleInstanceLock lock(testenv::home() + "/no-such-folder/lock");
    EXPECT_FALSE(lock.acquire());
    EXPECT_FALSE(lock.share());
}

} // namespace
