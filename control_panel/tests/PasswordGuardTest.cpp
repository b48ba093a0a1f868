/*
 * Checks when PasswordGuard asks for the password and what it makes of the answer. allows() gets
 * the settings, the place being entered and a prompt function; it calls the prompt when protection
 * is on and the bit of that place is set in nAskPassword, and then judges the entry by the stored
 * verifier. A prompt that returns no value was cancelled and refuses, while an empty text is a
 * real entry. The last test puts the real CPasswordDlg behind the prompt.
 */
#include "settings/PasswordGuard.h"
#include "settings/CPasswordDlg.h"
#include "ControlName.h"
#include "settings/PasswordDlgControls.h"
#include "settings/PasswordVerifier.h"
#include "ScriptedMessageBoxes.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A prompt that answers with a fixed entry (or cancels) and counts how often it was asked.
struct CountingPrompt {
    std::optional<QString> entry;
    int asked = 0;
    // The returned function points back to this object, so the CountingPrompt has to outlive the
    // allows() call that uses it.
    PasswordGuard::Prompt prompt() {
        return [this] {
            ++asked;
            return entry;
        };
    }
};

PanelSettings protectedAt(PasswordPlace place, const QString& password) {
    PanelSettings s = PanelSettings::defaults();
    s.bPassword = 1;
    // The enum value is the bit number in the mask. An empty password leaves wPassword empty,
    // which gives protection switched on with no password set.
    s.nAskPassword = 1u << static_cast<int>(place);
    if (!password.isEmpty()) {
        EXPECT_TRUE(PasswordVerifier::store(s, password));
    }
    return s;
}

TEST(PasswordGuard, AsksOnlyWhenProtectionIsOnAndThePlaceIsChosen) {
    const PasswordPlace places[] = {PasswordPlace::ProgramStart, PasswordPlace::SettingsWindow,
                                    PasswordPlace::DeviceParameters, PasswordPlace::Connect,
                                    PasswordPlace::Archive};
    for (const PasswordPlace place : places) {
        PanelSettings s = protectedAt(place, {});
        // Tries 5 x 5 pairs of chosen and entered place, of which the 5 equal pairs ask.
        for (const PasswordPlace other : places) {
            CountingPrompt cancel; // a cancelled prompt refuses, so an allowed action proves no question
            EXPECT_EQ(PasswordGuard::allows(s, other, cancel.prompt()), other != place);
            EXPECT_EQ(cancel.asked, other == place ? 1 : 0);
        }
        // The mask keeps its bit, so it is the bPassword flag alone that silences the question.
        s.bPassword = 0;
        CountingPrompt cancel;
        EXPECT_TRUE(PasswordGuard::allows(s, place, cancel.prompt()));
        EXPECT_EQ(cancel.asked, 0);
    }
}

TEST(PasswordGuard, ProtectionWithoutPasswordLetsAnEmptyEntryPass) {
    const PanelSettings s = protectedAt(PasswordPlace::Connect, {});
    // An entry confirmed without text, unlike std::nullopt, which would be a cancelled prompt and
    // refuse.
    CountingPrompt empty{QString()};
    EXPECT_TRUE(PasswordGuard::allows(s, PasswordPlace::Connect, empty.prompt()));
    EXPECT_EQ(empty.asked, 1);
    CountingPrompt typed{QStringLiteral("x")};
    EXPECT_FALSE(PasswordGuard::allows(s, PasswordPlace::Connect, typed.prompt()));
}

TEST(PasswordGuard, ChecksTheEntryAgainstTheVerifier) {
    const PanelSettings s = protectedAt(PasswordPlace::SettingsWindow, QStringLiteral("Password1"));
    struct Case {
        std::optional<QString> entry;
        bool allowed;
    };
    // Once a password is set, the empty entry that passes without one is refused like any wrong
    // entry.
    for (const Case& c : {Case{QStringLiteral("Password1"), true}, Case{QStringLiteral("password1"), false},
                          Case{QString(), false}, Case{std::nullopt, false}}) {
        CountingPrompt prompt{c.entry};
        EXPECT_EQ(PasswordGuard::allows(s, PasswordPlace::SettingsWindow, prompt.prompt()), c.allowed)
            << c.entry.value_or(QStringLiteral("<cancel>")).toStdString();
    }
}

TEST(PasswordGuard, WorksWithThePasswordDialog) {
    const PanelSettings s = protectedAt(PasswordPlace::ProgramStart, QStringLiteral("Lift-0417"));
    ScriptedMessageBoxes boxes;
    // Makes a prompt out of the real dialog: it types the text, clicks OK and returns the entry.
    // The text is captured by copy, so the prompt does not depend on the caller's string, while
    // boxes is shared to show at the end that no message appeared.
    const auto typeInDialog = [&boxes](const QString& text) {
        return [&boxes, text]() -> std::optional<QString> {
            CPasswordDlg dialog(nullptr, CPasswordDlg::Entry, boxes);
            dialog.open();
            dialog.findChild<QLineEdit*>(controlName(PasswordDlgControl::password))->setText(text);
            dialog.findChild<QPushButton*>(controlName(StandardControl::ok))->click();
            if (dialog.result() != QDialog::Accepted)
                return std::nullopt;
            return dialog.password();
        };
    };
    EXPECT_TRUE(
        PasswordGuard::allows(s, PasswordPlace::ProgramStart, typeInDialog(QStringLiteral("Lift-0417"))));
    EXPECT_FALSE(
        PasswordGuard::allows(s, PasswordPlace::ProgramStart, typeInDialog(QStringLiteral("LIFT-0417"))));
    EXPECT_TRUE(boxes.boxes.empty()); // a refusal is silent
}

} // namespace
