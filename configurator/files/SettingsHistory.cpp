/*
 * Turns the outcome of one device command into a configuration file on disk and lists the files
 * kept for a relay. record() takes the folder from folderOf() and the name from the UTC time, has
 * contentsOf() build the text through IniDocument, and lets QSaveFile put it in place. copies()
 * depends on the same folder rule and on names that sort by time, so a change to either affects
 * reading and writing alike.
 */
#include "files/SettingsHistory.h"

#include "Cp1251.h"
#include "LogCategories.h"
#include "files/ConfigurationFile.h"
#include "files/IniDocument.h"
#include "files/ValueBlock.h"
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr char kSnapshot[] = "snapshot";
constexpr char kValues[] = "values";

QByteArray cp1251(const QString& text) {
    return QByteArray::fromStdString(Cp1251::fromUtf16(text.toStdU16String()));
}

// True for an empty list as well, so the caller has to compare the lengths too.
bool allKnown(const SettingsComparison::Values& values) {
    return std::all_of(values.begin(), values.end(), [](const auto& value) { return value.has_value(); });
}

// A register past the end of the values counts as unknown: registers 10, 11, 12 with the values 5
// and none give "11,12".
QByteArray unknownRegisters(const SettingsHistory::Snapshot& snapshot) {
    QByteArrayList registers;
    for (std::size_t i = 0; i < snapshot.registers.size(); ++i)
        if (i >= snapshot.values.size() || !snapshot.values[i])
            registers << QByteArray::number(snapshot.registers[i]);
    return registers.join(',');
}

QByteArray contentsOf(const SettingsHistory::Snapshot& snapshot) {
    IniDocument document;
    document.setValue("info", "name", cp1251(snapshot.model));
    document.setValue("info", "version", QByteArray::number(snapshot.firmware));
    document.setValue("info", "date", ConfigurationFile::dateText(snapshot.time.date()).toLatin1());
    // A file the configurator loads holds every value: an incomplete copy keeps its values below only.
    if (snapshot.values.size() == snapshot.registers.size() && allKnown(snapshot.values)) {
        ValueArray values;
        for (const auto& value : snapshot.values)
            values.push_back({0, *value});
        document.setValue("data", "param", ValueBlock::encode(values));
    }
    // The explicit offset makes the ISO text carry it; a time in plain local form would be written
    // without one.
    document.setValue(kSnapshot, "time", snapshot.time.toOffsetFromUtc(snapshot.time.offsetFromUtc()).toString(Qt::ISODateWithMs).toLatin1());
    document.setValue(kSnapshot, "command", cp1251(snapshot.command));
    document.setValue(kSnapshot, "port", cp1251(snapshot.port));
    document.setValue(kSnapshot, "address", QByteArray::number(snapshot.address));
    document.setValue(kSnapshot, "model", cp1251(snapshot.model));
    document.setValue(kSnapshot, "firmware", QByteArray::number(snapshot.firmware));
    document.setValue(kSnapshot, "result", cp1251(snapshot.result));
    document.setValue(kSnapshot, "unknown", unknownRegisters(snapshot));
    for (std::size_t i = 0; i < snapshot.registers.size() && i < snapshot.values.size(); ++i)
        if (snapshot.values[i])
            document.setValue(kValues, QByteArray::number(snapshot.registers[i]), QByteArray::number(*snapshot.values[i]));
    return document.bytes();
}

// UTC in the name, so that the copies sort by time across a change of the clock's offset.
QString fileNameOf(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + QStringLiteral("Z");
}

} // namespace

QString SettingsHistory::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarvesk/Configurator/history");
}

// The port "/dev/ttyUSB0" at address 5 becomes "_dev_ttyUSB0@5": with its slashes replaced, a port
// name cannot add folder levels.
QString SettingsHistory::folderOf(const QString& port, int address) const {
    QString name = port;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'+' || c == u'-'))
            c = u'_';
    return root_ + u'/' + name + u'@' + QString::number(address);
}

QString SettingsHistory::record(const Snapshot& snapshot) const {
    const QString folder = folderOf(snapshot.port, snapshot.address);
    if (!PrivateFiles::makeFolder(folder)) {
        qCWarning(lcConfigurator) << "history: cannot make" << folder;
        return {};
    }
    const QString base = folder + u'/' + fileNameOf(snapshot.time);
    QString path = base + QStringLiteral(".tcf");
    // Committing a QSaveFile replaces a file of the same name, so a free name is sought first to
    // keep the earlier copy.
    for (int n = 2; QFile::exists(path); ++n)
        path = base + u'_' + QString::number(n) + QStringLiteral(".tcf");
    QSaveFile file(path);
    const QByteArray bytes = contentsOf(snapshot);
    // The order matters: permissions are narrowed on the open handle before any byte is written. A
    // failure at any step skips the commit, and QSaveFile then drops its temporary file, so
    // copies() does not list a half-written one.
    if (!file.open(QIODevice::WriteOnly) || !PrivateFiles::keepToOwner(static_cast<int>(file.handle())) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcConfigurator) << "history: cannot write" << path;
        return {};
    }
    return path;
}

QStringList SettingsHistory::copies(const QString& port, int address) const {
    // entryList gives bare names, hence the folder put before each; a folder that does not exist
    // yet gives an empty list.
    QStringList names = QDir(folderOf(port, address)).entryList({QStringLiteral("*.tcf")}, QDir::Files, QDir::Name);
    for (QString& name : names)
        name.prepend(folderOf(port, address) + u'/');
    return names;
}
