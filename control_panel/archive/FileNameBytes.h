#pragma once
// File names as the system keeps them: bytes, mostly UTF-8. A name travels as a QString in which every byte
// that is no part of valid UTF-8 stands as U+DC00 + the byte (a lone low surrogate, which no decoded text
// holds), so every name comes back to its own bytes and every file can be opened by its name.

#include <QByteArray>
#include <QString>

class FileNameBytes {
public:
    static QString decode(const QByteArray& bytes);
    static QByteArray encode(const QString& name);

    // A name for a terminal or a line of text: the bytes that are no UTF-8 and the control characters of
    // ASCII as \xHH, the other control characters, the line and paragraph separators and the characters that
    // turn the direction of text as \uHHHH, a backslash as two; the rest as it is.
    static QString shown(const QString& name);
};
