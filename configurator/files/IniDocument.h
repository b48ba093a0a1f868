#pragma once
// A text file of the initialisation kind, as bytes: "[section]" lines and "key=value" lines. Names of
// sections and keys compare without regard to letter case; values are taken without surrounding blanks.
// Changing a value rewrites only its own line; every other line keeps its bytes and its line end.
// New lines end with CR LF.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

class IniDocument {
public:
    explicit IniDocument(const QByteArray& bytes = {});

    // The value of `key` in the first section named `section`; none when either is absent.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;
    // Replaces the value where it stands, or adds the key at the end of its section, or the section with
    // the key at the end of the document.
    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    QByteArray bytes() const;

private:
    struct Place {
        std::size_t line;
        bool found;
    };
    // The line of `key` in the section that starts after line `header`, or the line after the section's last
    // entry when the key is absent.
    Place findKey(std::size_t header, QByteArrayView key) const;
    std::optional<std::size_t> findSection(QByteArrayView section) const;
    void insertLine(std::size_t at, const QByteArray& line);

    std::vector<QByteArray> lines_; // each with its own line end, if it has one
};
