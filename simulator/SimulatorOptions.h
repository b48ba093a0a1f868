#pragma once

#include "RelayModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The simulator's command line.
struct SimulatorOptions {
    // One relay of --relay ADDRESS[:MODEL[:FIRMWARE]]; without them the line has the one relay of
    // --address, --model and --firmware.
    struct Relay {
        int address = 1;
        std::string model; // empty: --model's
        int firmware = 0;  // 0: --firmware's
        bool liftMotor() const { return model == "VKP417L"; }
    };

    int address = 1;
    std::string model = "VKP417L";
    int firmware = 0; // 0: the newest the device library knows
    std::optional<std::uint32_t> lineSpeed; // 0: the speed the client set
    std::optional<std::uint32_t> speed; // the line's fixed speed; none: any
    std::optional<std::uint32_t> seed;
    Scenario scenario = Scenario::Cycle;
    std::string linkName;
    std::string pluginDir;
    std::string log; // the request log from the start: "-" among the answers, or a file; empty: none
    // The relay also behind network gateways on 127.0.0.1: RTU over TCP and Modbus TCP; port 0 takes a free
    // one.
    std::optional<std::uint16_t> tcpPort;
    std::optional<std::uint16_t> modbusTcpPort;
    // The line's adapter echoes every byte the client sends back to it (a two-wire RS-485 adapter).
    bool echo = false;
    bool help = false;
    std::vector<Relay> relays; // as given by --relay

    // Arguments without the program name. On a mistake returns false and says why.
    bool parse(const std::vector<std::string>& args, std::string& error);
    bool liftMotor() const { return model == "VKP417L"; }
    // The relays on the line, each with its model and firmware filled in.
    std::vector<Relay> lineRelays() const;

private:
    bool addRelay(const std::string& relayText);
};
