/*
 * Turns the program's arguments into the settings of a simulator run and the list of relays on its
 * line. parse walks the arguments once and hands the option values to a table of small setters
 * that write straight into the struct, so a refused command line can leave earlier options already
 * stored. Relay descriptions collect in the order given, and their addresses are compared only
 * after the walk. lineRelays comes after a successful parse, when the defaults that a bare address
 * relies on are final.
 */
#include "SimulatorOptions.h"

#include "CommandLanguage.h"
#include "SimulatorStrings.h"
#include "SlaveAddress.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

bool knownModel(const std::string& model) { return model == "VKP417L" || model == "VKP417"; }

// The lower bound of 50 keeps 0 out of reach of a typed speed, which leaves 0 free to mean "auto"
// in lineSpeed.
std::optional<std::uint32_t> speedValue(const std::string& v) {
    auto n = CommandLanguage::number(v, 50, 4000000);
    return n ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*n)) : std::nullopt;
}

} // namespace

// ADDRESS[:MODEL[:FIRMWARE]]
bool SimulatorOptions::addRelay(const std::string& relayText) {
    std::vector<std::string> fields;
    std::istringstream in(relayText);
    for (std::string field; std::getline(in, field, ':');)
        fields.push_back(field);
    // getline yields no field after a final colon, so "5:" would pass as "5" without the last
    // test. An empty text has no fields and stops at the first test, before back() could touch an
    // empty string. An empty model, as in "5::3", is kept as a field and refused below.
    if (fields.empty() || fields.size() > 3 || relayText.back() == ':')
        return false;
    Relay relay;
    auto address = SlaveAddress::parse(fields[0]);
    if (!address)
        return false;
    relay.address = *address;
    if (fields.size() > 1) {
        if (!knownModel(fields[1]))
            return false;
        relay.model = fields[1];
    }
    if (fields.size() > 2) {
        auto firmware = CommandLanguage::number(fields[2], 1, 65535);
        if (!firmware)
            return false;
        relay.firmware = *firmware;
    }
    relays.push_back(relay);
    return true;
}

std::vector<SimulatorOptions::Relay> SimulatorOptions::lineRelays() const {
    // With no --relay the line still has one relay; once there is one, --address plays no part.
    if (relays.empty())
        return {Relay{address, model, firmware}};
    std::vector<Relay> line = relays;
    // The gaps are filled here and not in addRelay because --model and --firmware may follow
    // --relay: "--relay 12 --model VKP417 --firmware 3" gives relay 12 that model and firmware 3.
    for (Relay& relay : line)
        if (relay.model.empty()) {
            relay.model = model;
            relay.firmware = relay.firmware != 0 ? relay.firmware : firmware;
        }
    return line;
}

bool SimulatorOptions::parse(const std::vector<std::string>& args, std::string& error) {
    // Makes a setter for a plain int or an optional port alike. It holds the target by reference,
    // which outlives the table because the targets are members; the bounds must fit the target's
    // type, since the cast does not check. A refused number leaves the target as it was.
    auto numberInto = [](auto& target, int min, int max) {
        return [&target, min, max](const std::string& v) {
            auto n = CommandLanguage::number(v, min, max);
            if (n)
                target = static_cast<std::remove_reference_t<decltype(target)>>(*n);
            return n.has_value();
        };
    };
    const std::map<std::string, std::function<bool(const std::string&)>> withValue = {
        {"--address",
         [this](const std::string& v) {
             auto n = SlaveAddress::parse(v);
             if (n)
                 address = *n;
             return n.has_value();
         }},
        {"--model", [this](const std::string& v) { return knownModel(model = v); }},
        {"--relay", [this](const std::string& v) { return addRelay(v); }},
        {"--speed",
         [this](const std::string& v) {
             speed = speedValue(v);
             return speed.has_value();
         }},
        {"--firmware", numberInto(firmware, 1, 65535)},
        {"--line-speed",
         [this](const std::string& v) {
             if (v == "auto") {
                 lineSpeed = 0;
                 return true;
             }
             lineSpeed = speedValue(v);
             return lineSpeed.has_value();
         }},
        {"--seed",
         [this](const std::string& v) {
             auto n = CommandLanguage::number(v, 0, 2147483647);
             if (n)
                 seed = static_cast<std::uint32_t>(*n);
             return n.has_value();
         }},
        {"--scenario",
         [this](const std::string& v) {
             auto s = CommandLanguage::scenarioNamed(v);
             if (s)
                 scenario = *s;
             return s.has_value();
         }},
        {"--link", [this](const std::string& v) { return !(linkName = v).empty(); }},
        {"--plugins", [this](const std::string& v) { return !(pluginDir = v).empty(); }},
        {"--log", [this](const std::string& v) { return !(log = v).empty(); }},
        {"--tcp", numberInto(tcpPort, 0, 65535)},
        {"--modbus-tcp", numberInto(modbusTcpPort, 0, 65535)},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Splits "--link=a=b" at the first equals sign, so the value is "a=b". The flag is needed
        // apart from the value: "--link=" has an empty value to be refused, and must not take the
        // next argument instead.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            help = true;
            continue;
        }
        // A switch takes no value; "--echo=1" goes on to the table, which does not have it.
        if (name == "--echo" && !inlineValue) {
            echo = true;
            continue;
        }
        auto option = withValue.find(name);
        if (option == withValue.end()) {
            error = SimulatorText::unknownOption + name;
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + SimulatorText::optionNeedsValue;
                return false;
            }
            // The next argument is taken whatever it starts with, which lets "--log -" work.
            value = args[++i];
        }
        if (!option->second(value)) {
            error = SimulatorText::badOptionValue + name + ": " + value;
            return false;
        }
    }
    // Two slaves at one address would both claim the same requests. The set is filled from --relay
    // entries alone, as --address is unused beside them.
    std::set<int> addresses;
    for (const Relay& relay : relays)
        if (!addresses.insert(relay.address).second) {
            error = SimulatorText::sameAddressTwice + std::to_string(relay.address);
            return false;
        }
    return true;
}
