/*
 * Serves a label's finished picture from a byte-bounded cache shared by the whole process, and
 * draws it only on a miss. The key is the whole look, so a change of size, pixel ratio, colour,
 * font or text selects another picture.
 */
#include "widgets/LabelPictures.h"

#include "widgets/LaidOutTexts.h"

#include <QCache>
#include <QPainter>

size_t qHash(const LabelPictures::Look& look, size_t seed) noexcept {
    return qHashMulti(seed, look.size.width(), look.size.height(), look.pixelRatio, look.textColor, look.background,
                      look.font, look.text);
}

namespace {

QCache<LabelPictures::Look, QImage>& cache() {
    static QCache<LabelPictures::Look, QImage> pictures(LabelPictures::kCapacityBytes);
    return pictures;
}

QImage drawn(const LabelPictures::Look& look) {
    QImage image(look.size * look.pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(look.pixelRatio);
    image.fill(toQColor(look.background));
    QPainter painter(&image);
    painter.setFont(look.font);
    painter.setPen(toQColor(look.textColor));
    const QStaticText line = LaidOutTexts::line(look.text, look.font);
    const QSizeF room = QSizeF(look.size) - line.size();
    painter.drawStaticText(QPointF(room.width() / 2, room.height() / 2), line);
    return image;
}

} // namespace

QImage LabelPictures::picture(const Look& look) {
    if (const QImage* known = cache().object(look))
        return *known;
    auto* image = new QImage(drawn(look));
    // Copied before insert takes ownership, because QCache deletes at once an object that costs
    // more than its limit. The copy shares the pixels, so it is cheap.
    const QImage picture = *image;
    // The cost is in bytes: a 92 by 20 label at ratio 1 takes 92 * 20 * 4 = 7360.
    cache().insert(look, image, int(image->sizeInBytes()));
    return picture;
}
