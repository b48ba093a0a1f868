/*
 * Saves and loads a relay's settings in an INI-style text file. Saving reads the present file,
 * changes four values in an IniDocument and replaces the file as a whole; loading goes through the
 * same readBytes(), so size and file type are checked in one place. ValueBlock turns the settings
 * into text and back, and Cp1251 does the same for the device name. Each call opens the file anew:
 * nothing is kept between readIdentity() and readValues().
 */
#include "files/ConfigurationFile.h"

#include "Cp1251.h"
#include "files/IniDocument.h"
#include "files/ValueBlock.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kInfo[] = "info";
constexpr char kData[] = "data";
constexpr char kName[] = "name";
constexpr char kVersion[] = "version";
constexpr char kDate[] = "date";
constexpr char kParam[] = "param";

// The file's bytes; none when it cannot be read, is no regular file (a FIFO would block the open, a device
// never end) or is too large to be a configuration file. Opened without waiting, then checked.
std::optional<QByteArray> readBytes(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    QFile file;
    // The check is made on the open descriptor, so the file tested is the file read. Until
    // file.open() succeeds the descriptor has to be closed by hand; after that QFile closes it.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    if (file.size() > ConfigurationFile::kMaxBytes)
        return std::nullopt;
    // One byte past the limit is asked for, so a file that grew after the size check is noticed,
    // not cut short.
    QByteArray bytes = file.read(ConfigurationFile::kMaxBytes + 1);
    if (bytes.size() > ConfigurationFile::kMaxBytes)
        return std::nullopt;
    return bytes;
}

QByteArray cp1251(const QString& text) {
    return QByteArray::fromStdString(Cp1251::fromUtf16(text.toStdU16String()));
}

QByteArray limited(const QByteArray& value) {
    return value.left(ConfigurationFile::kMaxValueCharacters);
}

} // namespace

QString ConfigurationFile::proposedName(const QString& shortName, QDate date) {
    return shortName + QStringLiteral("_(") + date.toString(QStringLiteral("ddMMyy")) + u')';
}

QString ConfigurationFile::dateText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

bool ConfigurationFile::save(const QString& path, const QString& name, int version, QDate date,
                             const ValueArray& values) {
    QByteArray existing;
    if (QFile::exists(path)) {
        // An existing file that cannot be read stops the save; treating it as empty would lose its
        // other lines.
        const auto bytes = readBytes(path);
        if (!bytes)
            return false;
        existing = *bytes;
    }
    IniDocument document(existing);
    document.setValue(kInfo, kName, cp1251(name));
    document.setValue(kInfo, kVersion, QByteArray::number(version));
    document.setValue(kInfo, kDate, dateText(date).toLatin1());
    document.setValue(kData, kParam, ValueBlock::encode(values));
    // Written beside and renamed over: a failed save never leaves a half-written file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = document.bytes();
    // Without commit() QSaveFile drops the temporary file, so a short write leaves the old one in
    // place.
    return file.write(bytes) == bytes.size() && file.commit();
}

int ConfigurationFile::versionNumber(const QByteArray& text) {
    qsizetype at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    long long number = 0;
    // One above INT_MAX, 2147483648, is the magnitude of INT_MIN. Capping at every digit keeps the
    // product within long long however many digits follow. "99999999999" gives 2147483647, with a
    // minus sign -2147483648; " 12a" gives 12 and empty text 0.
    constexpr long long kLimit = std::numeric_limits<int>::max() + 1LL;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        number = std::min(number * 10 + (text[at] - '0'), kLimit);
    number = negative ? -number : std::min(number, kLimit - 1);
    return static_cast<int>(number);
}

bool ConfigurationFile::isRegularFile(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

ConfigurationFile::Identity ConfigurationFile::readIdentity(const QString& path) {
    const auto bytes = readBytes(path);
    if (!bytes)
        return {};
    const IniDocument document(*bytes);
    Identity identity;
    // A missing key counts as empty text, so the name is empty and the version 0.
    const QByteArray name = limited(document.value(kInfo, kName).value_or(QByteArray()));
    identity.name = QString::fromStdU16String(Cp1251::toUtf16(name.toStdString()));
    identity.version = versionNumber(limited(document.value(kInfo, kVersion).value_or(QByteArray())));
    return identity;
}

std::optional<ValueArray> ConfigurationFile::readValues(const QString& path, std::size_t rows) {
    const auto bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    const auto text = IniDocument(*bytes).value(kData, kParam);
    if (!text)
        return std::nullopt;
    return ValueBlock::decode(*text, rows);
}
