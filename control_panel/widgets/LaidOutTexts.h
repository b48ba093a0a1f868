#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

// Lines of text laid out once per font and text, shared by every value label. A relay's values come back
// again and again (a phase voltage between 219 and 221 В), so a label's new text has mostly been laid out
// before; the least recently used layouts beyond kCapacity are dropped. GUI thread only.
class LaidOutTexts {
public:
    static constexpr int kCapacity = 512;

    // The text on one line in the font, ready to be drawn with that font.
    static QStaticText line(const QString& text, const QFont& font);
};
