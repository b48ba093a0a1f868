#pragma once
// Test support: a running simulator on the panel link, its journal set through the `set` command, and the
// requests the link sends as the wire trace sees them.

#include "SimulatorProcess.h"
#include "VKP417DLL.h"

#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

// One journal entry as the relay holds it: code, value, age / 256, age % 256.
using RelayEntry = std::array<int, 4>;

inline void setRegister(SimulatorProcess& sim, int reg, int value) {
    ASSERT_EQ(sim.command("set " + std::to_string(reg) + " " + std::to_string(value)), "ok") << reg;
}

// The whole journal: register 147, the operating time 98-99 and the five entries at ring positions 0-4.
inline void setJournal(SimulatorProcess& sim, int position, int r98, int r99, const std::array<RelayEntry, 5>& ring) {
    setRegister(sim, 147, position);
    setRegister(sim, 98, r98);
    setRegister(sim, 99, r99);
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 4; ++k)
            setRegister(sim, 243 + 4 * i + k, ring[i][k]);
}

// First register and count of every successful function 03 request on the panel link.
class WireRequests {
public:
    struct Request {
        int reg;
        int count;
        bool operator==(const Request&) const = default;
    };

    WireRequests() {
        clear();
        dll_SetTraceHook(&WireRequests::trace);
    }
    ~WireRequests() { dll_SetTraceHook(nullptr); }

    static std::vector<Request> taken() {
        const std::lock_guard lock(mutex());
        return requests();
    }
    static void clear() {
        const std::lock_guard lock(mutex());
        requests().clear();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<Request>& requests() {
        static std::vector<Request> r;
        return r;
    }
    static void trace(const std::uint8_t* request, std::int32_t length, const std::uint8_t*, std::int32_t,
                      std::int32_t code) {
        if (length < 6 || request[1] != 3 || code != 1)
            return;
        const std::lock_guard lock(mutex());
        requests().push_back({request[2] << 8 | request[3], request[4] << 8 | request[5]});
    }
};

// A simulator with the panel link open on its port.
class RelayOnLink : public testing::Test {
protected:
    SimulatorProcess sim;
    void SetUp() override {
        dll_SetTimeOuts(500, 500);
        ASSERT_EQ(dll_comOpen(sim.link().toStdU16String().c_str(), 1, 0, 2, 0), 1);
    }
    void TearDown() override { dll_comClose(); }
};
