/*
 * Creates or deletes the desktop file that starts the program at log-on. apply() picks write() or
 * remove() by the flag, and bringInLine() turns a failed outcome into a warning box. The file's
 * text passes through two escaping layers, first the quoting of the Exec argument and then the
 * escapes of a desktop entry value, and the order of the two matters. Nothing is cached, so a
 * later apply() looks at the disk afresh.
 */
#include "settings/AutostartEntry.h"

#include "IMessageBoxes.h"
#include "resources/PanelStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// One argument of an Exec line: always quoted, with the characters that are special inside quotes
// escaped, so that a path with blanks, quotes or "$" starts exactly that program and nothing else.
QString quotedExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        // A single percent sign would start a field code in an Exec line, so it is doubled: "50%"
        // becomes "50%%".
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

// The escapes of a desktop entry string value, applied over the Exec quoting.
QString escapedValue(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

bool writableFolder(const QString& folder) {
    return QDir().mkpath(folder) && QFileInfo(folder).isWritable();
}

} // namespace

QString AutostartEntry::defaultEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/CPL_VKP417_Lift.desktop");
}

AutostartEntry::AutostartEntry(QString entryPath, QString programPath)
    : entryPath_(std::move(entryPath)), programPath_(std::move(programPath)) {}

QByteArray AutostartEntry::entryText(const QString& programPath) {
    // For /opt/a$b the quoting gives "/opt/a\$b" and the value escapes then double the backslash,
    // so the file holds "/opt/a\\$b". One arg() call fills both places in a single pass, so a
    // marker inside the title or path is not filled again.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(PanelText::programTitle, escapedValue(quotedExecArgument(programPath)));
    return text.toUtf8();
}

AutostartEntry::Outcome AutostartEntry::apply(bool on) const { return on ? write() : remove(); }

AutostartEntry::Outcome AutostartEntry::remove() const {
    QFile entry(entryPath_);
    // A missing file already matches the flag being off, so it counts as Done and repeated calls
    // succeed.
    if (!entry.exists() || entry.remove())
        return Outcome::Done;
    return Outcome::NoAccess;
}

AutostartEntry::Outcome AutostartEntry::write() const {
    if (!writableFolder(QFileInfo(entryPath_).absolutePath()))
        return Outcome::NoAccess;
    // QSaveFile writes to a temporary file and replaces the entry only in commit(), so an early
    // return on a short write leaves an existing entry untouched.
    QSaveFile entry(entryPath_);
    if (!entry.open(QIODevice::WriteOnly))
        return Outcome::NotSaved;
    const QByteArray text = entryText(programPath_);
    if (entry.write(text) != text.size() || !entry.commit())
        return Outcome::NotSaved;
    return Outcome::Done;
}

void AutostartEntry::bringInLine(bool on, IMessageBoxes& boxes) const {
    switch (apply(on)) {
    case Outcome::NoAccess:
        boxes.tell(PanelText::errorCaption, PanelText::autostartNoAccess, QMessageBox::Warning);
        break;
    case Outcome::NotSaved:
        boxes.tell(PanelText::errorCaption, PanelText::autostartNotSaved, QMessageBox::Warning);
        break;
    case Outcome::Done:
        break;
    }
}
