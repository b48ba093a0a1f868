/*
 * Carries the panel's requests to the relay link and turns each outcome into a Result or a plain
 * bool. Calls pass through locked(), which holds the owner's link lock for exactly one call, so
 * another thread can get in between two requests of a sequence. The link writes through a pointer
 * either the value or, on failure, its result code, and the methods here separate the two.
 * cutShort() alone goes straight to the link.
 */
#include "live/LockedLink.h"

#include "LogCategories.h"
#include "live/LinkBoxGate.h"
#include "VKP417DLL.h"

#include <optional>

// The return type is deduced from the body, so this definition must stay above its first use.
template <typename Call>
auto LockedLink::locked(Call&& call) {
    // Declared before the lock so that it takes effect before the wait for the mutex and ends
    // after the unlock. In the other order the GUI thread could wait for a lock whose holder is
    // itself waiting for the GUI thread.
    const LinkBoxGate::GuiLinkUse guiUse;
    const auto lock = owner_.lockLink();
    return call();
}

LockedLink::Result LockedLink::read(std::uint32_t address, std::uint32_t reg, std::int32_t tries) {
    std::int32_t value = 0;
    const bool ok = locked([&] { return owner_.link().readOne(address, reg, &value, tries) == 1; });
    qCDebug(lcLink) << "read" << address << reg << (ok ? "ok" : "failed") << value;
    // A `failure` of 0 does not mean success, because portOrLine is code 0 too; `ok` has to be
    // tested first.
    return {ok, value, ok ? 0 : value};
}

LockedLink::Result LockedLink::probe(std::uint32_t address, std::uint32_t reg) {
    std::int32_t value = 0;
    const bool ok = locked([&] { return owner_.link().probe(address, reg, &value) == 1; });
    qCDebug(lcLink) << "probe" << address << reg << (ok ? "ok" : "failed") << value;
    return {ok, value, ok ? 0 : value};
}

LockedLink::Result LockedLink::readMany(std::uint32_t address, std::uint32_t reg, std::int32_t count,
                                        std::span<std::int32_t> values, std::int32_t tries) {
    const auto capacity = static_cast<std::int32_t>(values.size());
    // The link gets the address of `count` and may overwrite it, so the number asked for is kept
    // for the comparison below.
    const std::int32_t asked = count;
    const bool answered =
        locked([&] { return owner_.link().readMany(address, reg, &count, values.data(), capacity, tries) == 1; });
    // With 10 registers asked and 8 delivered, the call counts as answered but `ok` is false,
    // `value` is 8 and `failure` is portOrLine. When the request itself failed, `count` holds the
    // library's code and is passed on as both.
    const bool ok = answered && count == asked;
    qCDebug(lcLink) << "read" << address << reg << "many" << (ok ? "ok" : "failed") << count;
    return {ok, count, answered ? PanelLinkResult::portOrLine : count};
}

bool LockedLink::readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value, std::int32_t tries) {
    const Result result = read(address, reg, tries);
    // Assigned on failure too: the caller's variable then holds the result code, not a register
    // value.
    value = result.value;
    return result.ok;
}

bool LockedLink::readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                               std::int32_t tries) {
    // The size of the span serves as both the number asked for and the capacity.
    const auto count = static_cast<std::int32_t>(values.size());
    return readMany(address, first, count, values, tries).ok;
}

LockedLink::Result LockedLink::write(std::uint32_t address, std::uint32_t reg, std::int32_t value) {
    // Kept for the trace, since the call may replace `value` with a result code.
    const std::int32_t written = value;
    const bool ok = locked([&] { return owner_.link().write(address, reg, &value, kTries) == 1; });
    qCDebug(lcLink) << "write" << address << reg << written << (ok ? "ok" : "failed") << value;
    return {ok, value, ok ? 0 : value};
}

bool LockedLink::open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                      std::int32_t stopBits, Boxes boxes) {
    return locked([&] {
        // Lives inside the locked call, so the boxes are quiet for this one open and are back to
        // normal before the lock is released.
        std::optional<LinkBoxGate::QuietBoxes> quiet;
        if (boxes == Boxes::Quiet)
            quiet.emplace();
        return owner_.link().open(port, speed, dataBits, parity, stopBits) == 1;
    });
}

bool LockedLink::isOpen() {
    return locked([this] { return owner_.link().isOpen(); });
}

void LockedLink::close() {
    locked([this] {
        owner_.link().close();
        return 0;
    });
}

void LockedLink::cutShort() {
    qCDebug(lcLink) << "cut short";
    owner_.link().cutShort();
}

void LockedLink::setRs485Mode(bool on) {
    locked([&] {
        owner_.link().setRs485Mode(on);
        return 0;
    });
}

void LockedLink::setTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout) {
    locked([&] {
        owner_.link().setTimeOuts(readTimeout, writeTimeout);
        return 0;
    });
}

void LockedLink::setTraceHook(IRelayLink::TraceHook hook) {
    locked([&] {
        owner_.link().setTraceHook(hook);
        return 0;
    });
}
