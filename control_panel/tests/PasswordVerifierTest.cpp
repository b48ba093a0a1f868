/*
 * Checks how the password is kept in wPassword: as an Argon2id text instead of the password
 * itself. make() builds this verifier, store() writes it into the record, matches() tests an entry
 * against the field, and replacePlainPassword() converts a field that still holds plain text. An
 * empty field means no password, and other text that is not a valid verifier matches nothing.
 * Since the verifier carries its own hashing costs, matches() also limits the costs it accepts.
 */
#include "settings/PasswordVerifier.h"

#include <gtest/gtest.h>
#include <sodium.h>

namespace {

TEST(PasswordVerifier, VerifierIsMarkedArgon2idTextThatFitsTheField) {
    const auto verifier = PasswordVerifier::make(QStringLiteral("Пароль-417"));
    ASSERT_TRUE(verifier.has_value());
    EXPECT_TRUE(verifier->startsWith(QStringLiteral("$argon2id$")));
    // The field keeps its last unit for the terminator, so a longer text would be cut by setText()
    // and could no longer match.
    EXPECT_LT(verifier->size(), PanelSettings::kTextUnits);
    EXPECT_FALSE(verifier->contains(QStringLiteral("Пароль")));
}

TEST(PasswordVerifier, SaltMakesEachVerifierDifferent) {
    // The random salt is part of the text, so two verifiers cannot be compared as strings to check
    // a password; the entry has to be hashed again with the stored salt.
    EXPECT_NE(*PasswordVerifier::make(QStringLiteral("12345678")), *PasswordVerifier::make(QStringLiteral("12345678")));
}

TEST(PasswordVerifier, OnlyTheExactPasswordMatches) {
    PanelSettings s = PanelSettings::defaults();
    ASSERT_TRUE(PasswordVerifier::store(s, QStringLiteral("Tarvesk-Лифт")));
    EXPECT_TRUE(PasswordVerifier::matches(QStringLiteral("Tarvesk-Лифт"), s.wPassword));
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("tarvesk-лифт"), s.wPassword));
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("TARVESK-ЛИФТ"), s.wPassword));
    // A trailing space counts, so the entry is not trimmed.
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("Tarvesk-Лифт "), s.wPassword));
    EXPECT_FALSE(PasswordVerifier::matches(QString(), s.wPassword));
}

TEST(PasswordVerifier, EmptyFieldMatchesOnlyAnEmptyEntry) {
    PanelSettings s = PanelSettings::defaults();
    EXPECT_TRUE(PasswordVerifier::matches(QString(), s.wPassword));
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("x"), s.wPassword));
}

TEST(PasswordVerifier, FieldWithoutVerifierMatchesNothing) {
    PanelSettings s = PanelSettings::defaults();
    // The entry equals the field text and still fails, because a field that is not empty has to
    // hold a verifier.
    PanelSettings::setText(s.wPassword, QStringLiteral("plain-text"));
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("plain-text"), s.wPassword));
    // Has the right prefix, but no costs, salt or hash behind it.
    PanelSettings::setText(s.wPassword, QStringLiteral("$argon2id$broken"));
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("$argon2id$broken"), s.wPassword));
}

TEST(PasswordVerifier, PlainPasswordIsReplacedByItsVerifier) {
    PanelSettings s = PanelSettings::defaults();
    PanelSettings::setText(s.wPassword, QStringLiteral("old-plain"));
    PasswordVerifier::replacePlainPassword(s);
    EXPECT_TRUE(PasswordVerifier::isVerifier(PanelSettings::text(s.wPassword)));
    EXPECT_TRUE(PasswordVerifier::matches(QStringLiteral("old-plain"), s.wPassword));

    const QString verifier = PanelSettings::text(s.wPassword);
    // Hashing a verifier once more would make the real password stop matching, so a repeated call
    // must change nothing.
    PasswordVerifier::replacePlainPassword(s); // a verifier stays as it is
    EXPECT_EQ(PanelSettings::text(s.wPassword), verifier);

    PanelSettings empty = PanelSettings::defaults();
    PasswordVerifier::replacePlainPassword(empty); // no password stays no password
    EXPECT_EQ(PanelSettings::text(empty.wPassword), QString());
}

// A verifier of `password` with the given passes and memory, made the way make() does but at other costs.
QString verifierWithCost(const QString& password, unsigned long long passes, std::size_t kibibytes) {
    // Lays out the UTF-16 units low byte first: Л is U+041B and becomes the bytes 1B 04. They have
    // to equal the bytes that matches() hashes, or the cases expected to match would fail whatever
    // their cost.
    QByteArray bytes(password.size() * 2, '\0');
    for (qsizetype i = 0; i < password.size(); ++i) {
        bytes[2 * i] = static_cast<char>(password.at(i).unicode() & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(password.at(i).unicode() >> 8);
    }
    char verifier[crypto_pwhash_STRBYTES] = {};
    // libsodium takes the memory limit in bytes, hence the factor 1024.
    EXPECT_EQ(crypto_pwhash_str_alg(verifier, bytes.constData(), static_cast<unsigned long long>(bytes.size()), passes,
                                    kibibytes * 1024, crypto_pwhash_ALG_ARGON2ID13),
              0);
    return QString::fromLatin1(verifier);
}

// A stored verifier sets its own hashing cost; one that asks for more than twice what the program writes
// would block the window, so it matches nothing, not even its own password.
TEST(PasswordVerifier, VerifierAskingForTooMuchWorkMatchesNothing) {
    // verifierWithCost() calls libsodium directly, so the library is set up first. sodium_init()
    // returns 1 if that was already done and -1 on failure.
    ASSERT_GE(sodium_init(), 0);
    const QString password = QStringLiteral("Лифт-2024");
    const unsigned long long ownPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const std::size_t ownKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
    struct Case {
        const char* what;
        unsigned long long passes;
        std::size_t kibibytes;
        bool matches;
    };
    // Each refused case exceeds one limit and stays low on the other cost, so it shows which limit
    // acted. With libsodium's interactive values of 2 passes and 64 MiB, 4 passes are accepted and
    // 5 refused, and 2 x 65536 + 8 = 131080 KiB is refused.
    const Case cases[] = {
        {"cheaper than the program's own", 1, 8, true},
        {"twice the program's passes", 2 * ownPasses, 8, true},
        {"more than twice the passes", 2 * ownPasses + 1, 8, false},
        {"more than twice the memory", 1, 2 * ownKiB + 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelSettings s = PanelSettings::defaults();
        PanelSettings::setText(s.wPassword, verifierWithCost(password, c.passes, c.kibibytes));
        EXPECT_EQ(PasswordVerifier::matches(password, s.wPassword), c.matches);
    }
    PanelSettings own = PanelSettings::defaults();
    ASSERT_TRUE(PasswordVerifier::store(own, password));
    EXPECT_TRUE(PasswordVerifier::matches(password, own.wPassword)) << "the program's own cost";
    QString twoLanes = PanelSettings::text(own.wPassword);
    // p is the number of lanes. The rest of the text stays as store() wrote it, so the changed
    // lane count alone causes the refusal.
    twoLanes.replace(QStringLiteral(",p=1$"), QStringLiteral(",p=2$"));
    PanelSettings::setText(own.wPassword, twoLanes);
    EXPECT_FALSE(PasswordVerifier::matches(password, own.wPassword));
}

} // namespace
