/*
 * Finds the panel's pictures by number in one fixed table, which gives each its resource folder
 * and its nominal size. The SVG's path is made from folder and number, so size(), bitmap() and
 * icon() depend on the same entry. A number that is not in the table gives an empty size, pixmap
 * or icon, not an error.
 */
#include "resources/PanelResources.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <map>

namespace {

struct Picture {
    const char* folder;
    QSize size;
};

const std::map<int, Picture>& pictures() {
    // Built at the first call and never changed after. The key is also the file name: 173 stands
    // for ":/bitmaps/173.svg", drawn at 140 by 190. A new picture needs an entry here as well as
    // its resource.
    static const std::map<int, Picture> table{
        {128, {"icons", {64, 64}}},  {133, {"icons", {16, 16}}},   {134, {"icons", {16, 16}}},
        {135, {"icons", {128, 20}}}, {136, {"icons", {128, 20}}},  {137, {"icons", {40, 40}}},
        {138, {"icons", {40, 40}}},  {139, {"icons", {40, 40}}},   {142, {"icons", {24, 24}}},
        {145, {"icons", {48, 48}}},  {146, {"icons", {48, 48}}},   {147, {"icons", {48, 48}}},
        {148, {"icons", {32, 32}}},  {149, {"icons", {32, 32}}},   {150, {"icons", {32, 32}}},
        {151, {"icons", {32, 32}}},  {171, {"icons", {48, 20}}},   {172, {"icons", {48, 20}}},
        {176, {"icons", {16, 16}}},  {177, {"icons", {16, 16}}},   {178, {"icons", {16, 16}}},
        {181, {"icons", {84, 20}}},  {153, {"icons", {24, 24}}},   {154, {"icons", {24, 24}}},
        {155, {"icons", {24, 24}}},  {158, {"icons", {24, 24}}},   {159, {"icons", {24, 24}}},
        {160, {"icons", {24, 24}}},  {162, {"icons", {32, 32}}},   {167, {"icons", {24, 24}}},
        {168, {"icons", {24, 24}}},  {169, {"icons", {24, 24}}},   {161, {"cursors", {32, 32}}},
        {170, {"cursors", {32, 32}}}, {173, {"bitmaps", {140, 190}}}, {174, {"bitmaps", {500, 190}}},
    };
    return table;
}

QString resourcePath(int id, const Picture& picture) {
    return QStringLiteral(":/%1/%2.svg").arg(QLatin1String(picture.folder)).arg(id);
}

} // namespace

QSize PanelResources::size(int id) {
    const auto found = pictures().find(id);
    return found == pictures().end() ? QSize() : found->second.size;
}

QPixmap PanelResources::bitmap(int id) {
    const auto found = pictures().find(id);
    if (found == pictures().end())
        return {};
    QSvgRenderer renderer(resourcePath(id, found->second));
    QPixmap pixmap(found->second.size);
    // A new pixmap has undefined contents; without the fill they would show wherever the SVG
    // paints nothing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Without a target rectangle the drawing is scaled to fill the whole pixmap, so the table's
    // size decides, not the SVG's own.
    renderer.render(&painter);
    return pixmap;
}

QIcon PanelResources::icon(int id) {
    const auto found = pictures().find(id);
    if (found == pictures().end())
        return {};
    // The icon gets the path and not a finished pixmap, so the SVG can be drawn sharply at
    // whatever size is asked for; the table's size is not used here.
    return QIcon(resourcePath(id, found->second));
}
