#pragma once
// The settings window's working copies of the record and the rules between them and the record: what the
// window shows when it opens, what a style choice does to its colours, what "Сохранить и выйти" writes, what
// a number box accepts and which port entry the stored port selects. No widgets.

#include "settings/PanelSettings.h"
#include "settings/PasswordGuard.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct SettingsWorkingCopy {
    // The window's own colours (0x00BBGGRR): background, texts, values.
    struct Colors {
        std::uint32_t background;
        std::uint32_t text;
        std::uint32_t value;
        bool operator==(const Colors&) const = default;
    };

    // The bits of nAskPassword that the five ask-at boxes stand for.
    static constexpr std::uint32_t kAskBits =
        askBit(PasswordPlace::ProgramStart) | askBit(PasswordPlace::SettingsWindow) |
        askBit(PasswordPlace::DeviceParameters) | askBit(PasswordPlace::Connect) | askBit(PasswordPlace::Archive);
    static_assert(kAskBits == 0x3E);

    std::optional<QString> port; // the selected entry of the port list; none while nothing is selected
    int speed = 0;               // positions in the line lists
    int dataBits = 0;
    int parity = 0;
    int stopBits = 0;
    std::optional<std::int32_t> devAddress; // none while the box holds no slave address
    std::optional<std::uint32_t> timeWrite;
    std::optional<std::uint32_t> timeRead;
    std::optional<std::uint32_t> pollInterval;
    bool topMost = false;
    bool autostart = false;
    bool autoConnect = false;
    bool password = false;
    int style = 0;
    std::uint32_t askPassword = 0; // bits 1 to 5 as the boxes stand
    Colors colors{};

    // The values of the record; the record's colours with the graphic style, the system's otherwise. The
    // port stays unset: it is the entry that the window's list selects.
    static SettingsWorkingCopy fromRecord(const PanelSettings& record, const Colors& system);

    // Style 0 takes the system colours; style 1 reloads the record's, so colours picked meanwhile are lost.
    void chooseStyle(int newStyle, const PanelSettings& record, const Colors& system);

    // What "Сохранить и выйти" puts into the record: the colours only with style 1; a port, a box or a list
    // without a value leaves its field as it was, and so does an address outside 1 to 247; the ask-at boxes
    // as they stand; wPassword untouched.
    void storeInto(PanelSettings& record) const;

    // A number box takes digits only, up to the largest value of its field; an empty box is accepted too.
    static bool numberBoxAccepts(const QString& text, std::uint32_t largest);
    // The value of a number box; none for an empty box or anything numberBoxAccepts refuses.
    static std::optional<std::uint32_t> numberBoxValue(const QString& text, std::uint32_t largest);

    // The address box's value: the slave address its text stands for (SlaveAddress), none otherwise.
    static std::optional<std::int32_t> addressBoxValue(const QString& text);
    // Whether the address may be stored: a slave address, 1 to 247. An empty box is refused too: no address
    // is no choice the record could keep.
    bool addressAccepted() const;

    // Whether a time-out box's value may be stored: an empty box (which stores nothing) or a value within the
    // link's sane range.
    static bool timeOutAccepted(const std::optional<std::uint32_t>& value);

    // The port entry the stored name selects, letter case ignored; the first entry when none matches,
    // -1 when there is none.
    static int portPosition(const QStringList& ports, const QString& stored);
};
