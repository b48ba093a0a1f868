#pragma once

#include <atomic>
#include <string>
#include <string_view>

// The "Ошибка COM" box of a failed port step. The host program shows it through its hook (and the call
// blocks until the box is closed); with no hook installed the text goes to standard error.
class ComErrorBox {
public:
    using Hook = void (*)(const char16_t* caption, const char16_t* text);

    // May be called while another thread shows a box: that box goes to the hook it found.
    void setHook(Hook hook) { hook_.store(hook); }
    void show(std::u16string_view step, int errorCode) const;
    // With a description of the error other than the system's text for an errno value.
    void show(std::u16string_view step, int errorCode, std::u16string_view description) const;

    // The step's message, then "Ошибка <code>: <system text>" on the next line.
    static std::u16string text(std::u16string_view step, int errorCode);
    static std::u16string text(std::u16string_view step, int errorCode, std::u16string_view description);
    // The system's description of an errno value, in the language of the process locale.
    static std::u16string systemText(int errorCode);
    // A text of the C library, in the encoding of the process locale.
    static std::u16string fromLocale(const std::string& text);
    // For an open refused with EACCES: which group owns the device at `path` and how to join it; empty when
    // the owner is unknown or the superuser's group.
    static std::u16string accessAdvice(const std::string& path);

private:
    std::atomic<Hook> hook_{nullptr};
};
