/*
 * Edits an INI text line by line without reformatting what it does not touch. The constructor cuts
 * the bytes into lines that keep their line ends, so bytes() gives back the same text if nothing
 * was set. value() and setValue() both go through findSection() and findKey(), so a lookup and a
 * change meet the same line. Nothing is parsed ahead: each search reads the lines again.
 */
#include "files/IniDocument.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

QByteArray withoutLineEnd(const QByteArray& line) {
    QByteArray text = line;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

// The name of a "[name]" line; none for any other line.
std::optional<QByteArray> sectionName(const QByteArray& line) {
    const QByteArray text = withoutLineEnd(line).trimmed();
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return text.mid(1, close - 1).trimmed();
}

// Names match without regard to ASCII case, so "[INFO]" serves for "info".
bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Key and value of a "key=value" line; none for any other line (comments included).
std::optional<std::pair<QByteArray, QByteArray>> entry(const QByteArray& line) {
    const QByteArray text = withoutLineEnd(line);
    // The first equals sign splits the line: "name = a=b" gives key "name" and value "a=b".
    const qsizetype equals = text.indexOf('=');
    if (equals < 0 || text.trimmed().startsWith(';'))
        return std::nullopt;
    return std::pair{text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
}

} // namespace

IniDocument::IniDocument(const QByteArray& bytes) {
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        lines_.push_back(bytes.mid(start, next - start));
        start = next;
    }
}

std::optional<std::size_t> IniDocument::findSection(QByteArrayView section) const {
    // Of several sections with one name the first is used.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return std::nullopt;
}

IniDocument::Place IniDocument::findKey(std::size_t header, QByteArrayView key) const {
    // Where a missing key would go: behind the section's last line that is not blank. For
    // "[info]", "name=A", a blank line, "[data]", a search for "version" gives 2, so the new entry
    // lands before the blank line.
    std::size_t afterLast = header + 1;
    for (std::size_t i = header + 1; i < lines_.size() && !sectionName(lines_[i]); ++i) {
        const auto found = entry(lines_[i]);
        if (found && sameName(found->first, key))
            return {i, true};
        if (!withoutLineEnd(lines_[i]).trimmed().isEmpty())
            afterLast = i + 1;
    }
    return {afterLast, false};
}

std::optional<QByteArray> IniDocument::value(QByteArrayView section, QByteArrayView key) const {
    const auto header = findSection(section);
    if (!header)
        return std::nullopt;
    const Place place = findKey(*header, key);
    if (!place.found)
        return std::nullopt;
    // findKey() has just parsed this line, so entry() has a value.
    return entry(lines_[place.line])->second;
}

void IniDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    // The whole line is rewritten, with the key spelled as the caller gives it.
    const QByteArray line = key.toByteArray() + '=' + value.toByteArray() + kLineEnd;
    const auto header = findSection(section);
    if (!header) {
        insertLine(lines_.size(), '[' + section.toByteArray() + ']' + kLineEnd);
        insertLine(lines_.size(), line);
        return;
    }
    const Place place = findKey(*header, key);
    if (place.found)
        lines_[place.line] = line;
    else
        insertLine(place.line, line);
}

void IniDocument::insertLine(std::size_t at, const QByteArray& line) {
    // A last line without its line end gets one before anything follows it.
    if (at > 0 && !lines_[at - 1].endsWith('\n'))
        lines_[at - 1] += kLineEnd;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
}

QByteArray IniDocument::bytes() const {
    QByteArray all;
    for (const QByteArray& line : lines_)
        all += line;
    return all;
}
