/*
 * Reads INI text into sections and entries, each with its line number for later messages. The
 * constructor cuts the bytes into lines and decodes them, and parseLine() hands each one to
 * addSection() or addEntry(). The first fault ends the reading; the sections read before it
 * remain, so the fault has to be looked at before they are used.
 */
#include "IniText.h"

#include "MonitorStrings.h"

#include <QStringDecoder>

namespace {
bool isControl(QChar c) { return (c.unicode() < 0x20 && c != '\t') || c.unicode() == 0x7f; }

// Takes off one pair of quotes, which lets a value keep spaces at its ends. A single quote mark
// alone is shorter than 2 and stays.
QString unquoted(const QString& value) {
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        return value.mid(1, value.size() - 2);
    return value;
}
} // namespace

const IniEntry* IniSection::find(const QString& key) const {
    for (const IniEntry& entry : entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

IniText::IniText(const QByteArray& bytes) {
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) // a byte order mark, as some editors write
        body.remove(0, 3);
    int line = 0;
    // Equality lets a last line without a line feed through. After a final line feed it gives one
    // more, empty line, which parseLine() skips.
    for (qsizetype start = 0; start <= body.size() && !fault_; ++line) {
        qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        QByteArray raw = body.mid(start, end - start);
        start = end + 1;
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.size() > kMaxLineBytes) {
            fail(line + 1, MonitorText::lineTooLong.arg(kMaxLineBytes));
            break;
        }
        // Stateless, so a character cut off at the end of the line is an error instead of waiting
        // for more bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(raw);
        if (utf8.hasError()) {
            fail(line + 1, MonitorText::notUtf8);
            break;
        }
        parseLine(std::move(text), line + 1);
    }
}

void IniText::parseLine(QString text, int line) {
    // Before trimmed(), which would silently drop a form feed at either end.
    if (std::any_of(text.cbegin(), text.cend(), isControl))
        return fail(line, MonitorText::controlCharacter);
    text = text.trimmed();
    if (text.isEmpty() || text.startsWith(';') || text.startsWith('#'))
        return;
    if (text.startsWith('[') && text.endsWith(']'))
        return addSection(text.mid(1, text.size() - 2).trimmed(), line);
    const qsizetype equals = text.indexOf('=');
    // Covers a missing sign (-1) and an empty key (0).
    if (equals <= 0)
        return fail(line, MonitorText::notIniLine);
    // Only the first sign divides: a=b=c gives the value b=c. A semicolon after a value belongs to
    // the value.
    addEntry(text.left(equals).trimmed(), unquoted(text.mid(equals + 1).trimmed()), line);
}

void IniText::addSection(const QString& name, int line) {
    for (const IniSection& section : sections_)
        if (section.name == name) {
            fault_ = Fault{'[' + name + ']', MonitorText::givenTwice.arg(section.line).arg(line)};
            return;
        }
    sections_.push_back({name, line, {}});
}

void IniText::addEntry(const QString& key, const QString& value, int line) {
    if (sections_.empty())
        return fail(line, MonitorText::keyOutsideSection);
    IniSection& section = sections_.back();
    // Keys must be unique only within their section.
    if (const IniEntry* earlier = section.find(key)) {
        fault_ = Fault{'[' + section.name + "] " + key, MonitorText::givenTwice.arg(earlier->line).arg(line)};
        return;
    }
    section.entries.push_back({key, value, line});
}

void IniText::fail(int line, const QString& what) {
    if (!fault_)
        fault_ = Fault{MonitorText::lineNumber.arg(line), what};
}
