#include "HostileGatewayCases.h"

namespace {

using Behaviour = ScriptedGateway::Behaviour;
using Outcome = HostileGatewayCases::Outcome;
using Expected = HostileGatewayCases::Expected;

constexpr Expected kAnswered{Outcome::answered, Outcome::answered};
constexpr Expected kNoReply{Outcome::noReply, Outcome::noReply};
constexpr Expected kForeign{Outcome::foreign, Outcome::foreign};

// RTU over TCP takes the bytes 0xFF that come first for a reply from slave 255; Modbus TCP, for an MBAP
// header with protocol id 0xFFFF, which ends the connection. A write meets the start of a read's reply.
const HostileGatewayCases::Case kCases[] = {
    {"an endless byte stream", Behaviour::EndlessStream, kForeign, kNoReply},
    {"the reply over and over", Behaviour::EndlessReplies, kAnswered, kAnswered},
    {"a reply followed by garbage", Behaviour::ReplyThenGarbage, kAnswered, kAnswered},
    {"a reply dribbled past the budget", Behaviour::DribblePastBudget, Expected{Outcome::noReply, Outcome::foreign},
     kNoReply},
    {"an MBAP length of 0", Behaviour::LengthZero, std::nullopt, kNoReply},
    {"an MBAP length of 1", Behaviour::LengthOne, std::nullopt, kNoReply},
    {"an MBAP length of 255", Behaviour::Length255, std::nullopt, kNoReply},
    {"an MBAP length of 65535", Behaviour::Length65535, std::nullopt, kNoReply},
    {"a wrong protocol id", Behaviour::WrongProtocol, std::nullopt, kNoReply},
    {"a wrong transaction id", Behaviour::WrongTransaction, std::nullopt, kNoReply},
    {"half a header, then silence", Behaviour::HalfHeaderThenSilence, kNoReply, kNoReply},
    {"a reply of another slave", Behaviour::OtherUnit, kForeign, kForeign},
    {"a connection closed in the middle of every reply", Behaviour::CloseMidReply, kNoReply, kNoReply},
    {"a huge burst before the reply", Behaviour::HugeBurstThenReply, kForeign, kNoReply},
    {"a connection taken and never answered", Behaviour::NeverAnswer, kNoReply, kNoReply},
};

} // namespace

std::span<const HostileGatewayCases::Case> HostileGatewayCases::all() {
    return kCases;
}
