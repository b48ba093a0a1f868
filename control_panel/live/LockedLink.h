#pragma once
// Every call into a line's link, each one made while holding the owner's linkLock. Calls from the GUI
// thread first release a worker that waits for its link box (LinkBoxGate), so neither waits on the other.
// Every request is traced on the vkp.link category.

#include "live/IRegisterReader.h"
#include "live/LinkOwner.h"

#include <cstdint>
#include <span>

class LockedLink : public IRegisterReader {
public:
    static constexpr std::int32_t kTries = 3;

    explicit LockedLink(LinkOwner& owner) : owner_(owner) {}

    // Success, and the value read or the library's result code; `failure` the library's code of a failed
    // request (PanelLinkResult; portOrLine also for a reply of another count than asked).
    struct Result {
        bool ok;
        std::int32_t value;
        std::int32_t failure = 0;
    };

    Result read(std::uint32_t address, std::uint32_t reg, std::int32_t tries = kTries);
    // One attempt for a search of the line (dll_Probe03).
    Result probe(std::uint32_t address, std::uint32_t reg);
    // `count` registers into `values` (whose size is the capacity); `value` is the count delivered. A reply
    // with another count than asked is a failed read: its values would belong to other registers.
    Result readMany(std::uint32_t address, std::uint32_t reg, std::int32_t count, std::span<std::int32_t> values,
                    std::int32_t tries = kTries);
    Result write(std::uint32_t address, std::uint32_t reg, std::int32_t value);

    // The same reads for the relay's identification.
    bool readRegister(std::uint32_t address, std::uint32_t reg, std::int32_t& value, std::int32_t tries) override;
    bool readRegisters(std::uint32_t address, std::uint32_t first, std::span<std::int32_t> values,
                       std::int32_t tries) override;

    // Whether the library's "Ошибка COM" box of a failed open is shown or dropped.
    enum class Boxes { Shown, Quiet };
    // Closes any open port first.
    bool open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
              std::int32_t stopBits, Boxes boxes = Boxes::Shown);
    void close();
    // Ends the request in progress on another thread within one wait step, and fails later ones at once, until
    // the port is closed or opened again; whatever the budgets. The one call made without linkLock, which
    // that request holds.
    void cutShort();
    bool isOpen();
    void setTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout);
    // Whether the next opens turn on the kernel's RS-485 mode.
    void setRs485Mode(bool on);
    void setTraceHook(IRelayLink::TraceHook hook);

private:
    LinkOwner& owner_;

    template <typename Call>
    auto locked(Call&& call);
};
