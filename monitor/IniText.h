#pragma once
// The monitor's INI text, parsed as written: sections in their order, each with its keys in their order and
// the line each came from. Lines are "[SECTION]", "KEY=VALUE", blank, or a comment (first character ";" or
// "#"); blanks around a name, a key and a value are dropped, and so are double quotes around a whole value.
// A line longer than kMaxLineBytes, text that is not UTF-8, a control character, a key outside a section, a
// section or a key given twice: each is a fault with its line.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct IniEntry {
    QString key;
    QString value;
    int line = 0;
};

struct IniSection {
    QString name;
    int line = 0;
    std::vector<IniEntry> entries;

    const IniEntry* find(const QString& key) const;
};

class IniText {
public:
    static constexpr int kMaxLineBytes = 4096;

    struct Fault {
        QString where; // "строка N" or "[SECTION] KEY"
        QString what;
    };

    // Sections parsed; fault() says whether the text was refused.
    explicit IniText(const QByteArray& bytes);
    const std::vector<IniSection>& sections() const { return sections_; }
    const std::optional<Fault>& fault() const { return fault_; }

private:
    std::vector<IniSection> sections_;
    std::optional<Fault> fault_;

    void parseLine(QString text, int line);
    void addSection(const QString& name, int line);
    void addEntry(const QString& key, const QString& value, int line);
    void fail(int line, const QString& what);
};
