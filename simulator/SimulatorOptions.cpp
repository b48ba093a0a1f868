#include "SimulatorOptions.h"

#include "CommandLanguage.h"
#include "SimulatorStrings.h"

#include <functional>
#include <map>

bool SimulatorOptions::parse(const std::vector<std::string>& args, std::string& error) {
    auto numberInto = [](auto& target, int min, int max) {
        return [&target, min, max](const std::string& v) {
            auto n = CommandLanguage::number(v, min, max);
            if (n)
                target = static_cast<std::remove_reference_t<decltype(target)>>(*n);
            return n.has_value();
        };
    };
    const std::map<std::string, std::function<bool(const std::string&)>> withValue = {
        {"--address", numberInto(address, 1, 247)},
        {"--model", [this](const std::string& v) { return (model = v) == "VKP417L" || v == "VKP417"; }},
        {"--firmware", numberInto(firmware, 1, 65535)},
        {"--line-speed",
         [this](const std::string& v) {
             if (v == "auto") {
                 lineSpeed = 0;
                 return true;
             }
             auto n = CommandLanguage::number(v, 50, 4000000);
             if (n)
                 lineSpeed = static_cast<std::uint32_t>(*n);
             return n.has_value();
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
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            help = true;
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
            value = args[++i];
        }
        if (!option->second(value)) {
            error = SimulatorText::badOptionValue + name + ": " + value;
            return false;
        }
    }
    return true;
}
