#pragma once
// A relay's kept journal (KnownJournal) in a small JSON file of its own, for the user alone (0600), written
// whole or not at all. A file that cannot be read is logged and set aside (renamed FILE.unreadable); the
// relay's journal is then published anew. An empty path keeps nothing.

#include "KnownJournal.h"
#include "journal/AlarmJournal.h"

#include <QByteArray>
#include <QString>
#include <optional>

class JournalStore {
public:
    static constexpr qint64 kMaxFileBytes = 64 * 1024; // a kept journal is far smaller

    explicit JournalStore(QString path) : path_(std::move(path)) {}

    // What the file holds; nothing kept when there is no file yet, or it was set aside.
    KnownJournal load();
    void save(const KnownJournal& journal);

    static QByteArray toJson(const KnownJournal& journal);
    // Nothing when the text is no kept journal.
    static std::optional<KnownJournal> fromJson(const QByteArray& text);

private:
    QString path_;

    void setAside(const QString& reason);
};
