/*
 * Keeps a queue of events in memory and mirrors it to a JSON file: the constructor reads the file
 * back, and each change by push() or pop() writes the whole list again. An event stays in the file
 * until it is popped, so pop only what has been delivered. A failed save is logged and the queue
 * goes on in memory.
 */
#include "UnsentEvents.h"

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
const QString kTopic = QStringLiteral("topic");
const QString kPayload = QStringLiteral("payload");

QJsonObject toJson(const UnsentEvents::Event& event) {
    return {{kTopic, event.topic}, {kPayload, QString::fromUtf8(event.payload)}};
}
} // namespace

UnsentEvents::UnsentEvents(QString path, std::size_t limit) : path_(std::move(path)), limit_(limit) {
    if (!path_.isEmpty())
        load();
}

bool UnsentEvents::push(Event event) {
    // Taken before the loop, which makes room and would hide that an event was dropped.
    const bool room = events_.size() < limit_;
    // A loop, because load() does not apply the limit and a file may bring in more events than it
    // allows.
    while (!events_.empty() && events_.size() >= limit_) {
        qCWarning(lcMqtt).noquote() << MonitorText::eventDropped.arg(limit_).arg(events_.front().topic);
        events_.pop_front();
    }
    events_.push_back(std::move(event));
    save();
    return room;
}

void UnsentEvents::pop() {
    if (events_.empty())
        return;
    events_.pop_front();
    save();
}

void UnsentEvents::load() {
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        return setAside(file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isArray())
        return setAside(error.error == QJsonParseError::NoError ? MonitorText::eventsNotAList : error.errorString());
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        // One bad entry rejects the whole file; setAside() also clears the entries already read.
        if (!object.value(kTopic).isString() || !object.value(kPayload).isString())
            return setAside(MonitorText::eventsNotAList);
        events_.push_back({object.value(kTopic).toString(), object.value(kPayload).toString().toUtf8()});
    }
}

void UnsentEvents::setAside(const QString& reason) {
    events_.clear();
    const QString aside = path_ + QStringLiteral(".unreadable");
    // QFile::rename() does not overwrite, so an earlier file set aside has to go first.
    QFile::remove(aside);
    const bool renamed = QFile::rename(path_, aside);
    qCWarning(lcMqtt).noquote() << MonitorText::eventsUnreadable.arg(path_, reason, renamed ? aside : path_);
}

void UnsentEvents::save() {
    if (path_.isEmpty())
        return;
    QJsonArray list;
    for (const Event& event : events_)
        list.append(toJson(event));
    QSaveFile file(path_);
    // The steps stop at the first failure. QSaveFile replaces the old file only in commit(), so
    // until then the last saved list stays in place.
    const bool written = PrivateFiles::makeFolder(QFileInfo(path_).path()) && file.open(QIODevice::WriteOnly) &&
                         PrivateFiles::keepToOwner(file.handle()) &&
                         file.write(QJsonDocument(list).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
    if (!written)
        qCWarning(lcMqtt).noquote() << MonitorText::eventsNotSaved.arg(path_, file.errorString());
}
