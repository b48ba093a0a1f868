#pragma once
// The alarm events the broker has not acknowledged yet, oldest first, at most `limit` of them: when full, the
// oldest is dropped (and logged) to make room. Kept in a small file, rewritten with every change, so that the
// monitor sends them after a restart too. A file that cannot be read is logged and set aside (renamed
// FILE.unreadable), and the queue starts empty. Not thread-safe: its owner guards it.

#include <QByteArray>
#include <QString>
#include <deque>

class UnsentEvents {
public:
    struct Event {
        QString topic;
        QByteArray payload;
        bool operator==(const Event&) const = default;
    };

    // An empty path keeps the events in memory only.
    UnsentEvents(QString path, std::size_t limit);

    // False when the oldest event was dropped to make room.
    bool push(Event event);
    const Event* front() const { return events_.empty() ? nullptr : &events_.front(); }
    void pop();
    std::size_t size() const { return events_.size(); }

private:
    QString path_;
    std::size_t limit_;
    std::deque<Event> events_;

    void load();
    void setAside(const QString& reason);
    void save();
};
