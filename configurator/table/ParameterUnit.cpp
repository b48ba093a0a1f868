#include "table/ParameterUnit.h"

namespace {

// A unit is one short word without digits ("МОм", "бит/с"); a percentage keeps only its sign.
constexpr qsizetype kLongestUnit = 6;

QString unitOf(const QString& tail) {
    if (tail.startsWith(u'%'))
        return QStringLiteral("%");
    if (tail.isEmpty() || tail.size() > kLongestUnit || tail.contains(u' '))
        return {};
    for (QChar c : tail)
        if (c.isDigit())
            return {};
    return tail;
}

} // namespace

QString parameterUnit(const ParameterRow& row) {
    if (!row.info)
        return {};
    const QString info = QString::fromStdU16String(*row.info);
    const qsizetype sentenceEnd = info.indexOf(u'.');
    if (sentenceEnd < 0)
        return {};
    const QString sentence = info.left(sentenceEnd);
    const qsizetype comma = sentence.lastIndexOf(QStringLiteral(", "));
    return comma < 0 ? QString() : unitOf(sentence.mid(comma + 2).trimmed());
}
