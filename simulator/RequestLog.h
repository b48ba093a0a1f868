#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// What the relay did with one frame from the line.
struct RequestOutcome {
    enum class Answer { Reply, Exception, None };
    Answer answer = Answer::None;
    std::uint8_t code = 0;           // the exception code
    std::string why;                 // why there was no answer
    std::vector<std::string> faults; // the faults that shaped the reply
    std::vector<std::uint8_t> reply; // as it goes on the line
};

// The lines of the request log, one a frame:
//   req t=MS [addr=A] [fn=F] [reg=R count=N | reg=R value=V] answer=reply|exception|none [code=C] [why=WHY]
//       [faults=K,K] rx=HEX [tx=HEX]
// and for a run of bytes too long to be a frame: req t=MS answer=none why=too-long length=N.
class RequestLog {
public:
    using Bytes = std::vector<std::uint8_t>;

    static std::string line(std::chrono::milliseconds time, const Bytes& request,
                            const RequestOutcome& outcome);
    static std::string tooLong(std::chrono::milliseconds time, std::size_t length);
    static std::string hex(const Bytes& bytes);
};
