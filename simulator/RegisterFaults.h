#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Faults bound to registers: a request that touches a faulty register gets the faulty answer, the rest of
// the map answers normally. Each kind is set and cleared on its own, register by register.
class RegisterFaults {
public:
    using Bytes = std::vector<std::uint8_t>;
    enum class Kind {
        Exception,     // the exception code `argument` instead of the answer
        Silence,       // no answer
        CorruptCrc,    // the reply's CRC spoilt
        WrongFunction, // the reply's function code replaced by `argument`
        Truncate,      // only the first `argument` bytes of the reply
        Fewer,         // a read reply `argument` registers short, with a right byte count and CRC
        Clamp,         // a write echoed as asked but stored as `argument`
        Echo,          // a write stored as asked but echoed with the value `argument`
    };
    // Kind and argument of each fault a request meets.
    using Found = std::map<Kind, int>;

    void set(int first, int last, Kind kind, int argument);
    void clear(int first, int last, Kind kind);
    void clear() { byRegister_.clear(); }
    // The faults on the registers a read or write request touches (the lowest register's argument wins);
    // none for any other frame.
    Found touchedBy(const Bytes& request) const;

    // The reply as the faults shape it (all but Exception, Silence and Clamp, which the relay itself obeys);
    // `applied` receives the names of those that changed it.
    static Bytes distort(const Found& faults, Bytes reply, std::vector<std::string>& applied);

    static std::optional<Kind> kindNamed(std::string_view name);
    static const char* nameOf(Kind kind);
    static bool takesArgument(Kind kind) { return kind != Kind::Silence && kind != Kind::CorruptCrc; }

private:
    std::map<int, Found> byRegister_;
};
