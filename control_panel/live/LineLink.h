#pragma once
// A serial line of its own, over the link library's classes (port, Modbus master, "Ошибка COM" box): one per
// line, so that one program can poll several lines at once, each from its own thread. Behaves as the
// library's exported port does.

#include "live/IRelayLink.h"

#include "PanelLine.h"

class LineLink : public IRelayLink {
public:
    // The line's "Ошибка COM" boxes go to the hook (on the calling thread); without one, to standard error.
    void setMessageHook(ComErrorBox::Hook hook) { line_.box().setHook(hook); }

    std::int32_t open(const char16_t* port, std::int32_t speed, std::int32_t dataBits, std::int32_t parity,
                      std::int32_t stopBits) override;
    void close() override { line_.close(); }
    bool isOpen() override { return line_.port().isOpen(); }
    void cutShort() override { line_.master().cutShort(); }
    void setTimeOuts(std::uint32_t readTimeout, std::uint32_t writeTimeout) override {
        line_.port().setBudgets(readTimeout, writeTimeout);
    }
    void setTraceHook(TraceHook hook) override { line_.master().setTraceHook(hook); }
    void setRs485Mode(bool on) override { line_.port().setRs485Mode(on); }
    std::int32_t readOne(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) override {
        return line_.master().readOne(address, reg, value, tries);
    }
    std::int32_t readMany(std::uint32_t address, std::uint32_t reg, std::int32_t* count, std::int32_t* values,
                          std::int32_t capacity, std::int32_t tries) override {
        return line_.master().readMany(address, reg, count, values, capacity, tries);
    }
    std::int32_t probe(std::uint32_t address, std::uint32_t reg, std::int32_t* value) override {
        return line_.master().probeOne(address, reg, value);
    }
    std::int32_t write(std::uint32_t address, std::uint32_t reg, std::int32_t* value, std::int32_t tries) override {
        return line_.master().write(address, reg, value, tries);
    }

private:
    PanelLine line_;
};
