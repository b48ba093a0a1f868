#include "PasswordVerifier.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordVerifier, VerifierIsMarkedArgon2idTextThatFitsTheField) {
    const auto verifier = PasswordVerifier::make(QStringLiteral("Пароль-417"));
    ASSERT_TRUE(verifier.has_value());
    EXPECT_TRUE(verifier->startsWith(QStringLiteral("$argon2id$")));
    EXPECT_LT(verifier->size(), PanelSettings::kTextUnits);
    EXPECT_FALSE(verifier->contains(QStringLiteral("Пароль")));
}

TEST(PasswordVerifier, SaltMakesEachVerifierDifferent) {
    EXPECT_NE(*PasswordVerifier::make(QStringLiteral("12345678")), *PasswordVerifier::make(QStringLiteral("12345678")));
}

TEST(PasswordVerifier, OnlyTheExactPasswordMatches) {
    PanelSettings s = PanelSettings::defaults();
    ASSERT_TRUE(PasswordVerifier::store(s, QStringLiteral("Tarvesk-Лифт")));
    EXPECT_TRUE(PasswordVerifier::matches(QStringLiteral("Tarvesk-Лифт"), s.wPassword));
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("tarvesk-лифт"), s.wPassword));
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("TARVESK-ЛИФТ"), s.wPassword));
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
    PanelSettings::setText(s.wPassword, QStringLiteral("plain-text"));
    EXPECT_FALSE(PasswordVerifier::matches(QStringLiteral("plain-text"), s.wPassword));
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
    PasswordVerifier::replacePlainPassword(s); // a verifier stays as it is
    EXPECT_EQ(PanelSettings::text(s.wPassword), verifier);

    PanelSettings empty = PanelSettings::defaults();
    PasswordVerifier::replacePlainPassword(empty); // no password stays no password
    EXPECT_EQ(PanelSettings::text(empty.wPassword), QString());
}

} // namespace
