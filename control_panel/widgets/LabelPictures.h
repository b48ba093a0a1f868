#pragma once

#include "widgets/ColorRef.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

// Finished pictures of value labels, shared by every label: a relay's values come back again and again, so
// a label's new value has mostly been drawn before, by it or by a label of the same size and look; it is
// then copied, not drawn. Pictures beyond kCapacityBytes, the least recently used first, are dropped.
// GUI thread only.
class LabelPictures {
public:
    static constexpr int kCapacityBytes = 4 << 20;

    // What a label shows: its area at the screen's pixel ratio, its colours, font and text.
    struct Look {
        QSize size;
        qreal pixelRatio;
        ColorRef textColor;
        ColorRef background;
        QFont font;
        QString text;
        bool operator==(const Look&) const = default;
        friend size_t qHash(const Look& look, size_t seed) noexcept;
    };

    // The area filled with the background and the text on one line centred in it.
    static QImage picture(const Look& look);
};
