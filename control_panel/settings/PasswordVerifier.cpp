#include "settings/PasswordVerifier.h"

#include <QRegularExpression>
#include <QtEndian>
#include <sodium.h>

namespace {

// Interactive cost: about a tenth of a second and 64 MiB per check on a desktop PC.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
static_assert(crypto_pwhash_STRBYTES < PanelSettings::kTextUnits, "a verifier must fit the 260-unit field");

// The password's UTF-16 text as little-endian bytes; wiped when it goes out of scope.
class PasswordBytes {
public:
    explicit PasswordBytes(const QString& password) : bytes_(password.size() * 2, '\0') {
        auto* out = reinterpret_cast<uchar*>(bytes_.data());
        for (qsizetype i = 0; i < password.size(); ++i)
            qToLittleEndian(password.at(i).unicode(), out + 2 * i);
    }
    ~PasswordBytes() { sodium_memzero(bytes_.data(), static_cast<std::size_t>(bytes_.size())); }
    PasswordBytes(const PasswordBytes&) = delete;
    PasswordBytes& operator=(const PasswordBytes&) = delete;

    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

// A stored verifier names its own hashing cost. Only costs up to twice what make() writes are worked out;
// a verifier asking for more (a gibibyte of memory blocks the window for seconds) matches nothing.
constexpr unsigned long long kMaxOpsLimit = 2 * kOpsLimit;
constexpr unsigned long long kMaxMemKiB = 2 * kMemLimit / 1024;

// The costs of "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>": within the limits, one lane.
bool costWithinLimits(const QString& verifier) {
    static const QRegularExpression costs(QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=1\\$"));
    const QRegularExpressionMatch match = costs.match(verifier);
    return match.hasMatch() && match.captured(1).toULongLong() <= kMaxMemKiB &&
           match.captured(2).toULongLong() <= kMaxOpsLimit;
}

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

const QString PasswordVerifier::marker = QStringLiteral("$argon2id$");

std::optional<QString> PasswordVerifier::make(const QString& password) {
    if (!sodiumReady())
        return std::nullopt;
    const PasswordBytes bytes(password);
    char verifier[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str_alg(verifier, bytes.data(), bytes.size(), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return QString::fromLatin1(verifier);
}

bool PasswordVerifier::matches(const QString& entered, const PanelSettings::TextField& field) {
    const QString stored = PanelSettings::text(field);
    if (stored.isEmpty())
        return entered.isEmpty();
    if (!isVerifier(stored) || !costWithinLimits(stored) || !sodiumReady())
        return false;
    const PasswordBytes bytes(entered);
    return crypto_pwhash_str_verify(stored.toLatin1().constData(), bytes.data(), bytes.size()) == 0;
}

bool PasswordVerifier::store(PanelSettings& settings, const QString& password) {
    const auto verifier = make(password);
    if (!verifier)
        return false;
    PanelSettings::setText(settings.wPassword, *verifier);
    return true;
}

void PasswordVerifier::replacePlainPassword(PanelSettings& settings) {
    QString plain = PanelSettings::text(settings.wPassword);
    if (plain.isEmpty() || isVerifier(plain))
        return;
    store(settings, plain);
    plain.fill(u'\0');
}
