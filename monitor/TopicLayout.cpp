/*
 * Builds discovery topics and node ids, and takes the relay id back out of a command topic.
 */
#include "TopicLayout.h"

#include <QRegularExpression>

QString TopicLayout::node(const QString& id) const {
    // Home Assistant takes only letters, digits, '_' and '-' in a node id.
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    // Ids that differ only in replaced characters end up the same: "lift.1" and "lift 1" both give
    // "lift_1".
    return QString(clientId_ + '_' + id).replace(other, QStringLiteral("_"));
}

QString TopicLayout::commandRelay(const QString& topic) const {
    static const QString leaf = QStringLiteral("/command");
    // For prefix "lifts", "lifts/lift1/command" gives 19 - 5 - 1 - 8 = 5. "lifts/command" gives -1
    // and is rejected.
    const qsizetype length = topic.size() - prefix_.size() - 1 - leaf.size();
    if (length <= 0 || !topic.startsWith(prefix_ + '/') || !topic.endsWith(leaf))
        return {};
    const QString relay = topic.mid(prefix_.size() + 1, length);
    return relay.contains('/') ? QString() : relay;
}

QString TopicLayout::discovery(const RelayConfig& relay, const QString& component, const QString& object) const {
    return discovery_ + '/' + component + '/' + node(relay) + '/' + object + QStringLiteral("/config");
}
