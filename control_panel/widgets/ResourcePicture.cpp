/*
 * Finds a numbered drawing among the compiled-in resources and decodes it into a pixmap or a
 * cursor. A missing drawing ends as a null pixmap or the arrow.
 */
#include "widgets/ResourcePicture.h"

#include <QFile>
#include <QImageReader>

namespace {

QString findResource(const char* folder, int id) {
    const QString base = QStringLiteral(":/%1/%2").arg(QLatin1String(folder)).arg(id);
    // The bare name is tried first, then SVG, then PNG; the first that exists wins.
    for (const char* suffix : {"", ".svg", ".png"}) {
        const QString path = base + QLatin1String(suffix);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

QImage readPicture(const QString& path, QSize size) {
    QImageReader reader(path);
    // A default QSize is invalid and leaves the drawing at its own size, as the cursors need.
    if (size.isValid())
        reader.setScaledSize(size);
    return reader.read();
}

} // namespace

QPixmap loadIconPicture(int id, int width, int height) {
    if (id == 0 || width <= 0 || height <= 0)
        return {};
    const QString path = findResource("icons", id);
    if (path.isEmpty())
        return {};
    return QPixmap::fromImage(readPicture(path, QSize(width, height)));
}

QCursor loadResourceCursor(int id) {
    const QString path = findResource("cursors", id);
    const QImage image = path.isEmpty() ? QImage() : readPicture(path, QSize());
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    const QPoint hotSpot = cursorHotSpot(image);
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

// Rows are scanned from the top and each from the left, so the first pixel at least half opaque is
// the answer.
QPoint cursorHotSpot(const QImage& drawing) {
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            if (qAlpha(drawing.pixel(x, y)) >= 128)
                return {x, y};
    return {drawing.width() / 2, drawing.height() / 2};
}
