/*
 * Checks a bounded queue of events that is kept in a file, so that unsent events outlive a
 * restart. Events are pushed at one end, then read with front() and removed with pop() at the
 * other. A restart is played by building a second queue on the same path, which shows what the
 * first has written. A file that cannot be read is put aside and the queue starts empty.
 */
#include "UnsentEvents.h"

#include "QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

UnsentEvents::Event event(int number) {
    return {QStringLiteral("test/r%1/event").arg(number), QByteArray::number(number)};
}

// Empties the queue while reading it. The payload is copied before pop(), which removes the event
// that front() points to.
std::vector<QByteArray> payloads(UnsentEvents& events) {
    std::vector<QByteArray> out;
    for (; events.front(); events.pop())
        out.push_back(events.front()->payload);
    return out;
}

TEST(UnsentEventsTest, KeepsTheNewestWithinItsBoundAcrossARestart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("state/unsent-events.json");
    {
        UnsentEvents events(path, 3);
        // With room for 3, the pushes of 4 and 5 return false, as each drops the oldest event to
        // make place. 3, 4 and 5 are left, and the pop takes the 3.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(events.push(event(i)), i <= 3) << i;
        events.pop(); // 3 acknowledged
    }
    struct stat file {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &file), 0);
    // The mask covers the rights of group and others: the events are for the owner alone.
    EXPECT_EQ(file.st_mode & 077, 0u);
    UnsentEvents again(path, 3);
    EXPECT_EQ(payloads(again), (std::vector<QByteArray>{"4", "5"}));
    // The queue drained above is still alive here, so its pops must have reached the file at once
    // and not on destruction.
    UnsentEvents emptied(path, 3);
    EXPECT_EQ(emptied.size(), 0u);
}

TEST(UnsentEventsTest, SetsAnUnreadableFileAsideAndStartsEmpty) {
    // JSON cut short, an object in place of the list, and a list whose entry has a number as its
    // topic.
    for (const QByteArray& text : {QByteArray("{\"topic\":"), QByteArray("{}"), QByteArray("[{\"topic\":1}]")}) {
        SCOPED_TRACE(text.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("unsent-events.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        UnsentEvents events(path, 10);
        EXPECT_EQ(events.size(), 0u);
        QFile aside(path + ".unreadable");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), text);
        // The path is free again after the bad file was moved, and the push is in the file while
        // the queue is still open.
        events.push(event(1));
        EXPECT_EQ(UnsentEvents(path, 10).size(), 1u);
    }
}

} // namespace
