/*
 * Puts the library into a known state before each test and back to its defaults afterwards, and
 * gives the tests their helpers. The message hook is a plain function without a context, so the
 * boxes it records go into one static list shared by all tests, which SetUp empties before it
 * installs the hook. The port is closed before the hooks are removed.
 */
#include "PanelLinkTest.h"

#include "PanelLinkStrings.h"

#include <fcntl.h>
#include <filesystem>

void PanelLinkTest::SetUp() {
    boxes().clear();
    dll_SetMessageHook(&PanelLinkTest::recordBox);
    dll_SetTimeOuts(kGenerousBudget, kGenerousBudget);
}

void PanelLinkTest::TearDown() {
    dll_comClose();
    dll_SetMessageHook(nullptr);
    dll_SetTraceHook(nullptr);
    dll_SetRs485Mode(0);
    dll_SetTimeOuts(50, 50);
}

std::vector<PanelLinkTest::Box>& PanelLinkTest::boxes() {
    static std::vector<Box> recorded;
    return recorded;
}

std::int32_t PanelLinkTest::open(const VirtualSerialLine& line, std::int32_t speed, std::int32_t parity,
                                 std::int32_t stopBits) {
    return dll_comOpen(line.portName().c_str(), speed, 0, parity, stopBits);
}

// Widens the decimal code digit by digit, so code 16 appears as "16" before the separator and the
// system text.
std::u16string PanelLinkTest::cannotOpenText(const std::u16string& portName, int code,
                                             const std::u16string& systemText) {
    const std::string digits = std::to_string(code);
    return PanelLinkText::cannotOpen + portName + PanelLinkText::comErrorLine2 +
           std::u16string(digits.begin(), digits.end()) + PanelLinkText::comErrorCodeSeparator + systemText;
}

void PanelLinkTest::recordBox(const char16_t* caption, const char16_t* text) { boxes().push_back({caption, text}); }

int PanelLinkTest::portFd(const VirtualSerialLine& line) {
    // The test device keeps its own blocking descriptor of the same path; the library's is non-blocking.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error code the call does not throw, so a descriptor whose link cannot be read is
        // merely passed over.
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (error || target != line.devicePath())
            continue;
        const int fd = std::stoi(entry.path().filename().string());
        if (::fcntl(fd, F_GETFL) & O_NONBLOCK)
            return fd;
    }
    return -1;
}
