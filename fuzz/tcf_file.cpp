// The configuration file (.tcf) reader and the save over an existing file.
// Input: the row count, a version, a device name and the values to save, then the bytes of the file found on
// the disk. Oracles: the document gives back the bytes it was made of; a value block read re-encodes to its
// own digits; saving over the file keeps every other line where it stood and reading the saved file gives
// exactly what was saved (load(save(x)) == x).

#include "Cp1251.h"
#include "FuzzInput.h"
#include "files/ConfigurationFile.h"
#include "files/IniDocument.h"
#include "files/ValueBlock.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kMaxRows = 31;
constexpr std::size_t kMaxNameBytes = 40;
// What a save may change: each of the four keys' lines replaced or added, and both sections added.
constexpr std::size_t kMaxReplacedLines = 4;
constexpr std::size_t kMaxChangedLines = 6;
constexpr char kKeys[][8] = {"name", "version", "date", "param"};

struct SavedCase {
    std::size_t rows = 0;
    int version = 0;
    QString name;
    ValueArray values;
    QByteArray file;
};

const QTemporaryDir& folder() {
    static const QTemporaryDir dir;
    return dir;
}

QString write(const QByteArray& bytes) {
    const QString path = folder().filePath(QStringLiteral("case.tcf"));
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
              "cannot write the file of the case");
    return path;
}

std::int32_t signedWord(FuzzInput& input) {
    const std::uint32_t high = input.word();
    return static_cast<std::int32_t>(high << 16 | input.word());
}

// A device name as the plug-in gives one: one line of code page 1251 text without surrounding blanks.
QString deviceName(std::span<const std::uint8_t> bytes) {
    QByteArray text;
    for (const std::uint8_t byte : bytes)
        text += byte < 0x20 ? ' ' : byte == 0x98 ? '?' : char(byte);
    return QString::fromStdU16String(Cp1251::toUtf16(text.trimmed().toStdString()));
}

SavedCase readCase(FuzzInput& input) {
    SavedCase c;
    c.rows = input.byte() % (kMaxRows + 1);
    c.version = signedWord(input);
    c.name = deviceName(input.take(input.byte() % (kMaxNameBytes + 1)));
    for (std::size_t row = 0; row < c.rows; ++row) {
        const std::int32_t mark = signedWord(input);
        c.values.push_back({mark, signedWord(input)});
    }
    const std::span<const std::uint8_t> rest = input.rest();
    c.file = QByteArray(reinterpret_cast<const char*>(rest.data()), qsizetype(rest.size()));
    return c;
}

std::vector<QByteArray> lines(const QByteArray& bytes) {
    std::vector<QByteArray> all;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        all.push_back(bytes.mid(start, next - start));
        start = next;
    }
    return all;
}

bool isKeyLine(const QByteArray& line) {
    if (line.trimmed().startsWith(';'))
        return false;
    const QByteArray key = line.left(line.indexOf('=')).trimmed();
    for (const char* name : kKeys)
        if (line.contains('=') && key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The saved file is the old one with some of its key lines replaced in place and new lines put in; every
// other line keeps its bytes (a last line without a line end gets one when something follows it).
void checkOtherLinesKept(const QByteArray& before, const QByteArray& after) {
    const std::vector<QByteArray> old = lines(before);
    const std::vector<QByteArray> saved = lines(after);
    std::size_t replaced = 0;
    std::size_t added = 0;
    std::size_t i = 0;
    for (std::size_t j = 0; j < saved.size(); ++j) {
        if (i < old.size() && (saved[j] == old[i] || (!old[i].endsWith('\n') && saved[j] == old[i] + "\r\n"))) {
            ++i;
        } else if (i < old.size() && isKeyLine(old[i]) && isKeyLine(saved[j])) {
            ++i;
            ++replaced;
        } else {
            fuzzCheck(saved[j].endsWith("\r\n") && (isKeyLine(saved[j]) || saved[j].startsWith('[')),
                      "a line of the old file changed or went missing");
            ++added;
        }
    }
    fuzzCheck(i == old.size(), "the end of the old file went missing");
    fuzzCheck(replaced <= kMaxReplacedLines && replaced + added <= kMaxChangedLines, "too many lines changed");
}

void checkRead(const SavedCase& c, const QString& path) {
    const IniDocument document(c.file);
    fuzzCheck(document.bytes() == c.file, "the document does not give back its bytes");
    ConfigurationFile::readIdentity(path);
    const auto values = ConfigurationFile::readValues(path, c.rows);
    if (values) {
        fuzzCheck(values->size() == c.rows, "value block of another size");
        const QByteArray text = document.value("data", "param").value_or(QByteArray());
        fuzzCheck(ValueBlock::encode(*values) == text.toUpper(), "value block does not re-encode to its digits");
    }
}

void checkSaved(const SavedCase& c, const QString& path) {
    const QDate date(2026, 12, 14);
    fuzzCheck(ConfigurationFile::save(path, c.name, c.version, date, c.values), "save failed");
    QFile file(path);
    fuzzCheck(file.open(QIODevice::ReadOnly), "saved file cannot be opened");
    const QByteArray after = file.readAll();
    checkOtherLinesKept(c.file, after);

    const ConfigurationFile::Identity identity = ConfigurationFile::readIdentity(path);
    fuzzCheck(identity.name == c.name, "load(save(x)) name");
    fuzzCheck(identity.version == c.version, "load(save(x)) version");
    fuzzCheck(IniDocument(after).value("info", "date") == ConfigurationFile::dateText(date).toLatin1(),
              "load(save(x)) date");
    const auto values = ConfigurationFile::readValues(path, c.rows);
    fuzzCheck(values && values->size() == c.values.size() &&
                  std::equal(values->begin(), values->end(), c.values.begin(),
                             [](const _tagSTRUCT_VALUE& a, const _tagSTRUCT_VALUE& b) {
                                 return a.nMark == b.nMark && a.nValue == b.nValue;
                             }),
              "load(save(x)) values");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const SavedCase c = readCase(input);
    const QString path = write(c.file);
    checkRead(c, path);
    checkSaved(c, path);
    return 0;
}
