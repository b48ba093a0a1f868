/*
 * Holds fixed wording as constant character pointers that callers print whole or join with a name
 * or number. A piece meant for joining carries its own spaces and punctuation, so trimming one
 * runs words together in the output. At least one side of each join must be a std::string, since
 * two of these pointers cannot be added. The long help texts describe limits and defaults that are
 * set elsewhere, so a change to an option or command has to be made in both places.
 */
#pragma once
// Every text the simulator prints: its help, the answers of its command language, its refusals. The fields
// of the request log are a machine format and belong to RequestLog.

namespace SimulatorText {

// The command help promises this word and the error prefix to whoever reads the answers, so a
// program driving the simulator may match them letter for letter; a change here breaks such a
// reader and makes the help untrue.
inline constexpr const char* ok = "ok";
inline constexpr const char* errorPrefix = "error: ";

// Told once standard output (or the log file) takes lines again: "dropped N".
inline constexpr const char* droppedLines = "dropped ";

inline constexpr const char* unknownCommand = "unknown command (try help)";
inline constexpr const char* badArguments = "wrong arguments (try help)";
inline constexpr const char* noSuchRegister = "the relay has no such register";
inline constexpr const char* refusedRestarting = "the relay is restarting";
// Shares its lead up to the colon with the other start refusals, so a reader can match the lead
// and show the rest as the reason.
inline constexpr const char* refusedAlarm = "start refused: an alarm is active";
inline constexpr const char* refusedCooling = "start refused: the motor cools down after an overload";
// The option's name follows, already cut at an equals sign: "--foo=3" is reported as "unknown
// option --foo".
inline constexpr const char* unknownOption = "unknown option ";
// Starts with a space because it follows the name: "--seed needs a value".
inline constexpr const char* optionNeedsValue = " needs a value";
// The caller adds the name, a colon and the refused text, as in "bad value for --tcp: 70000",
// where the port is above 65535.
inline constexpr const char* badOptionValue = "bad value for ";
inline constexpr const char* sameAddressTwice = "two relays at address ";
inline constexpr const char* noRelayThere = "no relay at that address";
inline constexpr const char* refusedNoRating = "start refused: the rated current of this speed is 0";

// A raw string: line breaks and column spaces are printed as they stand, quotes need no escape,
// and the text ends at the first closing parenthesis directly followed by a quote, so that pair
// must not occur inside. It spans many lines, unlike a plain "ok", which matters to a program that
// reads one line for an answer. The scenario names are also those of --scenario, which reads them
// through CommandLanguage.
inline constexpr const char* commandHelp = R"(Commands (one a line, answered with "ok" or "error: ..."; numbers are decimal):
  alarm N [VALUE]        trip alarm N (1-32), recording VALUE or what the relay measures now
  clear N | clear all    end alarm N or all alarms
  reset                  reset alarms, as command 55 in register 237
  restart                restart the relay, as command 88: silent for about 3 s
  set REG VALUE          a setting takes VALUE as it stands; any other register is held at VALUE
  get REG                answers "ok VALUE"
  release REG | release all   let held registers follow the relay again
  sensor 1|2 short|open|off|normal|DEGREES   short or break a temperature sensor, or hold its reading
  motor start [low|high] | motor stop
  scenario idle|cycle|alarms
  silence                answer nothing
  crc                    answer with a corrupted CRC
  address N              replies carry slave address N (the relay still listens to its own)
  exception CODE         answer every request with exception CODE
  late MS                answer MS milliseconds late
  normal                 end every fault above and every register fault
  fault REG[-LAST] KIND [ARG]   a fault on requests that touch those registers; the rest answers normally:
                         exception CODE | silence | crc | function CODE (the reply's function code) |
                         truncate BYTES (only the first BYTES of the reply) | fewer N (a read reply N
                         registers short) | clamp VALUE (a write echoed but stored as VALUE) |
                         echo VALUE (a write stored but echoed with VALUE)
  fault REG[-LAST] KIND off     end that fault on those registers
  fault off              end every register fault
  slave N                the relay's own slave address becomes N (1-247)
  @A COMMAND             any command for the relay at address A (several relays on the line)
  log on | log off       report every frame received (lines "req t=MS addr=A fn=F ... answer=...")
  help                   this text
  quit                   remove the port link and end
)";

// The defaults stated here (address 1, VKP417L, cycle) repeat the initial values in
// SimulatorOptions. The promised order of the first lines is kept by SimulatorRunner::run, which
// announces the link and then the gateways in the order they were added. At 11 bits a character,
// 9600 baud gives about 1.15 ms a character, so an 8-byte request needs about 9.2 ms to arrive.
// Exception 11 is the 0x0B that TcpEndpoint answers with; over RTU framing a missing reply just
// ends the turn. $XDG_RUNTIME_DIR is printed literally, not expanded.
inline constexpr const char* usage = R"(Usage: vkp417-sim [options]
Plays a ВКП-417 motor protection relay (Modbus RTU slave) on a pseudo-terminal. The first line printed is
the path of the port's link; a client opens that path as its serial port. With --tcp or --modbus-tcp the
same relay is also served on 127.0.0.1, and the port names for it follow on one line each, in that order.

Options:
  --address N        slave address, 1-247 (default 1)
  --relay A[:MODEL[:FIRMWARE]]   a relay at address A on the line, repeatable for several relays on
                     one line (instead of --address); MODEL and FIRMWARE default to --model and
                     --firmware; commands "@A COMMAND" go to the relay at A, others to the first
  --speed BAUD       the line runs at BAUD only: requests sent at another port speed get no answer
  --model NAME       VKP417L, the lift relay (default), or VKP417, the general relay
  --firmware N       firmware version from the model's device library (default: the newest)
  --line-speed BAUD  pace the line both ways as a real line at BAUD: a request counts as received when
                     its last character would have arrived, every reply goes out character by
                     character (11 bits a character); "auto" takes the speed the client set on the port
  --echo             the line's adapter echoes every byte the client sends back to it before any reply,
                     as many two-wire RS-485 adapters do (at the line's pace with --line-speed)
  --seed N           seed of the relay's randomness, for repeatable runs (default: from the clock)
  --scenario NAME    idle: motor stopped, empty journal; cycle: start, run, stop cycles (default);
                     alarms: cycles with faults that make the relay trip
  --link NAME        name of the link in $XDG_RUNTIME_DIR/vkp417/ (default: MODEL-PID)
  --plugins DIR      folder of the device libraries (default: plugins beside the program)
  --log FILE|-       the request log from the start, to FILE or ("-") among the answers
  --tcp PORT         serve RTU frames over TCP on 127.0.0.1:PORT (0: a free port), port name
                     rtu+tcp://127.0.0.1:PORT
  --modbus-tcp PORT  serve Modbus TCP on 127.0.0.1:PORT (0: a free port), port name tcp://127.0.0.1:PORT;
                     a relay that does not answer within 500 ms gets exception 11 from the gateway
  --help             this text

Ends on SIGINT, SIGTERM, SIGHUP or the command quit; the end of standard input is not an end.
)";

} // namespace SimulatorText
