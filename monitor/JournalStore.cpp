/*
 * Loads and saves one relay's kept journal as JSON. fromJson() is strict: a single bad entry
 * refuses the whole text, and load() then sets the file aside and starts from an empty journal.
 * save() replaces the file through a temporary one. Failures are logged and not returned, so
 * callers carry on with what they hold in memory.
 */
#include "JournalStore.h"

#include "LogCategories.h"
#include "MonitorStrings.h"
#include "platform/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
const QString kTrips = QStringLiteral("trips");
const QString kEntries = QStringLiteral("entries");
const QString kRing = QStringLiteral("ring");
const QString kCode = QStringLiteral("code");
const QString kValue = QStringLiteral("value");
const QString kStamp = QStringLiteral("stamp");

// A whole number of the file; nothing for anything else.
std::optional<std::int32_t> whole(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    const auto n = static_cast<std::int32_t>(number);
    // A fraction is refused here: 2.5 is cut to 2, which no longer equals it.
    return static_cast<double>(n) == number ? std::optional(n) : std::nullopt;
}

std::optional<KnownJournal::Entry> entryOf(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const auto ring = whole(object.value(kRing)), code = whole(object.value(kCode)),
               raw = whole(object.value(kValue)), stamp = whole(object.value(kStamp));
    // A value that is no object turns into an empty one, and a missing key is no number, so both
    // end here too. Ring positions run from 0 to 4.
    if (!ring || !code || !raw || !stamp || *ring < 0 || *ring >= AlarmJournal::kEntries)
        return std::nullopt;
    return KnownJournal::Entry{*ring, *code, *raw, *stamp};
}
} // namespace

// An unknown trip counter is written as null, which fromJson() takes back as unknown.
QByteArray JournalStore::toJson(const KnownJournal& journal) {
    QJsonArray entries;
    for (const KnownJournal::Entry& entry : journal.entries)
        entries.append(QJsonObject{{kRing, entry.ring}, {kCode, entry.code}, {kValue, entry.value}, {kStamp, entry.stamp}});
    return QJsonDocument(QJsonObject{{kTrips, journal.trips ? QJsonValue(*journal.trips) : QJsonValue(QJsonValue::Null)},
                                     {kEntries, entries}})
        .toJson(QJsonDocument::Compact);
}

std::optional<KnownJournal> JournalStore::fromJson(const QByteArray& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text);
    const QJsonObject object = document.object();
    const QJsonValue trips = object.value(kTrips);
    // The counter must be there as null or a whole number; a missing key is undefined rather than
    // null, so the text is refused.
    if (!document.isObject() || !object.value(kEntries).isArray() || !(trips.isNull() || whole(trips)))
        return std::nullopt;
    KnownJournal journal;
    journal.trips = whole(trips);
    for (const QJsonValue& value : object.value(kEntries).toArray()) {
        const std::optional<KnownJournal::Entry> entry = entryOf(value);
        // More entries than the relay's journal can hold also mean that the text is no kept
        // journal.
        if (!entry || journal.entries.size() >= std::size_t(AlarmJournal::kEntries))
            return std::nullopt;
        journal.entries.push_back(*entry);
    }
    return journal;
}

KnownJournal JournalStore::load() {
    QFile file(path_);
    // No path or no file yet is the ordinary first start, so nothing is logged.
    if (path_.isEmpty() || !file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(file.errorString());
        return {};
    }
    std::optional<KnownJournal> journal = fromJson(file.read(kMaxFileBytes));
    if (!journal) {
        setAside(MonitorText::journalFileNotAJournal);
        return {};
    }
    return *journal;
}

void JournalStore::save(const KnownJournal& journal) {
    if (path_.isEmpty())
        return;
    QSaveFile file(path_);
    // The order matters, and the first failure ends the chain. Access is narrowed to the owner
    // before any content is written, and only commit() puts the new file in the place of the old.
    // Without it QSaveFile drops its temporary file and the previous journal stays as it was.
    const bool written = PrivateFiles::makeFolder(QFileInfo(path_).path()) && file.open(QIODevice::WriteOnly) &&
                         PrivateFiles::keepToOwner(file.handle()) && file.write(toJson(journal)) >= 0 && file.commit();
    if (!written)
        qCWarning(lcMonitor).noquote() << MonitorText::journalFileNotSaved.arg(path_, file.errorString());
}

void JournalStore::setAside(const QString& reason) {
    const QString aside = path_ + QStringLiteral(".unreadable");
    // QFile::rename() does not overwrite, so an earlier file set aside has to go first; only the
    // latest one is kept.
    QFile::remove(aside);
    const bool renamed = QFile::rename(path_, aside);
    // The log names the place where the file now is: the old path if the renaming failed.
    qCWarning(lcMonitor).noquote() << MonitorText::journalFileUnreadable.arg(path_, reason, renamed ? aside : path_);
}
