#include "window/SheetFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

bool writePdf(const QString& path, const QString& html) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return false; // the user agreed to replace it, but it cannot be
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QTextDocument page;
        page.setHtml(html);
        page.print(&writer);
    }
    // The writer tells nothing of a failed file: what it left shows it.
    return QFileInfo(path).size() > 0;
}

bool writeHtml(const QString& path, const QString& html) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(html.toUtf8()) >= 0 && file.commit();
}

} // namespace

bool SheetFile::write(const QString& path, const QString& html) {
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? writePdf(path, html) : writeHtml(path, html);
}
