/*
 * Builds the two JSON payloads of one journal read. Both start from the same relay and read
 * fields. entry() then lays one alarm's fields flat beside them, while last() nests the alarms in
 * an array and lists failed ring positions apart. Nothing is kept between calls, so a payload
 * depends only on its arguments and the alarm table.
 */
#include "JournalMessages.h"

#include "RelayMessages.h"
#include "journal/JournalDecoding.h"
#include "VKP417DLL.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace JournalMessages {
namespace {

// An unknown number is written as an explicit null, so its key is present in every payload.
QJsonValue orNull(const std::optional<std::int32_t>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject entryFields(const JournalEntry& entry) {
    QJsonObject fields = RelayMessages::alarmFields(entry.code, entry.valueText, value(entry));
    fields.insert(QStringLiteral("ring"), entry.ringPosition);
    fields.insert(QStringLiteral("stamp_minutes"), entry.stampMinutes);
    fields.insert(QStringLiteral("stamp_text"), JournalDecoding::durationText(entry.stampMinutes));
    return fields;
}

// What every payload of one read carries.
QJsonObject readFields(const RelayConfig& relay, const JournalNews& news) {
    QJsonObject fields = RelayMessages::relayFields(relay);
    fields.insert(QStringLiteral("time"), RelayMessages::timeText(news.time));
    fields.insert(QStringLiteral("operating_minutes"), news.journal.operatingMinutes);
    fields.insert(QStringLiteral("lost"), orNull(news.lost));
    fields.insert(QStringLiteral("overflow"), news.overflow);
    return fields;
}

} // namespace

// A divisor of zero or less means the raw number stands as it is; raw 125 with divisor 10 gives
// 12.5. The code is used directly as a row of the alarm table, so pass only entries that were read
// and are valid, as last() does.
double value(const JournalEntry& entry) {
    const std::int32_t divisor = dll_nErrInfo[entry.code].nDivisor;
    return divisor > 0 ? double(entry.rawValue) / divisor : double(entry.rawValue);
}

QByteArray entry(const RelayConfig& relay, const JournalNews& news, const JournalEntry& entry) {
    QJsonObject message = readFields(relay, news);
    const QJsonObject fields = entryFields(entry);
    // insert() replaces a key already there, so an entry's field would win over a read's field of
    // the same name; "event" goes in after both.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        message.insert(it.key(), it.value());
    message.insert(QStringLiteral("event"), QStringLiteral("journal"));
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QByteArray last(const RelayConfig& relay, const JournalNews& news) {
    QJsonObject message = readFields(relay, news);
    message.insert(QStringLiteral("position"),
                   orNull(news.journal.positionRead ? std::optional(news.journal.position) : std::nullopt));
    message.insert(QStringLiteral("trips"), orNull(news.trips));
    QJsonArray entries;
    QJsonArray unread;
    for (const JournalEntry& journalEntry : news.journal.entries) {
        // An entry that was read but is not valid goes into neither list: its position answered,
        // yet it holds no alarm to show.
        if (!journalEntry.read)
            unread.append(journalEntry.ringPosition);
        else if (journalEntry.isValid())
            entries.append(entryFields(journalEntry));
    }
    message.insert(QStringLiteral("entries"), entries);
    message.insert(QStringLiteral("unread"), unread);
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

} // namespace JournalMessages
