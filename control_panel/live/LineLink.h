#pragma once
// A serial line of its own, over the link library's classes (port, Modbus master, "Ошибка COM" box): one per
// line, so that one program can poll several lines at once, each from its own thread. Behaves as the
// library's exported port does.

#include "live/IRelayLink.h"

#include "ComErrorBox.h"
#include "PanelMaster.h"
#include "PanelPort.h"

class LineLink : public IRelayLink {
public:
    // The line's "Ошибка COM" boxes go to the hook (on the calling thread); without one, to standard error.
    void setMessageHook(ComErrorBox::Hook hook) { box_.setHook(hook); }

    std::int32_t open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                      std::int32_t stopBits) override;
    void close() override;
    bool isOpen() override { return port_.isOpen(); }
    void cutShort() override { master_.cutShort(); }
    void setTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout) override {
        port_.setBudgets(readTimeout, writeTimeout);
    }
    void setTraceHook(TraceHook hook) override { master_.setTraceHook(hook); }
    std::int32_t readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) override {
        return master_.readOne(address, reg, value, tries);
    }
    std::int32_t readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count, std::int32_t* values,
                          std::int32_t capacity, std::int32_t tries) override {
        return master_.readMany(address, reg, count, values, capacity, tries);
    }
    std::int32_t write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) override {
        return master_.write(address, reg, value, tries);
    }

private:
    ComErrorBox box_;
    PanelPort port_{box_};
    PanelMaster master_{port_};
};
