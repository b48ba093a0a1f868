/*
 * Keeps prepared text layouts in one cache keyed by font and text, so a repeated line skips
 * layout.
 */
#include "widgets/LaidOutTexts.h"

#include <QCache>

namespace {

struct Key {
    QFont font;
    QString text;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, key.font, key.text);
}

QCache<Key, QStaticText>& cache() {
    static QCache<Key, QStaticText> laidOut(LaidOutTexts::kCapacity);
    return laidOut;
}

} // namespace

QStaticText LaidOutTexts::line(const QString& text, const QFont& font) {
    const Key key{font, text};
    if (const QStaticText* known = cache().object(key))
        return *known;
    auto* laidOut = new QStaticText(text);
    // Otherwise Qt guesses the format, and text that looks like markup would be drawn as rich
    // text.
    laidOut->setTextFormat(Qt::PlainText);
    laidOut->prepare(QTransform(), font);
    cache().insert(key, laidOut);
    // The default cost of 1 fits the capacity, so insert has kept this entry.
    return *laidOut;
}
