// A command as it comes from the broker: what is taken, what is refused and with which id, and the answer's JSON.
#include "CommandRequest.h"
#include "MonitorStrings.h"

#include "QStringPrinter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using CommandResult::Reason;

// One payload and what parse() must make of it. A refused payload can still have an id or a
// command that was recognised; both are compared, since the answer to the sender carries them.
struct Case {
    const char* what;
    QByteArray payload;
    Reason refusal;       // None: taken
    QJsonValue id;        // answered with it (taken: the request's)
    std::optional<RemoteCommand> command;
};

// An array, not a pointer, so that sizeof counts past the nul inside. The case below takes sizeof
// minus one, leaving out only the terminator; a conversion by strlen would cut the payload after
// the id.
constexpr char kNulInside[] = "{\"id\":\"a\"\0,\"command\":\"reset\"}";

TEST(CommandRequestTest, TakesWellFormedCommandsAndRefusesEverythingElse) {
    // The quotes belong to the spliced JSON and don't count towards the limit, which applies to
    // the characters between them.
    const QByteArray longId = "\"" + QByteArray(CommandRequest::kMaxIdLength + 1, 'x') + "\"";
    const QByteArray fittingId = "\"" + QByteArray(CommandRequest::kMaxIdLength, 'x') + "\"";
    QByteArray padded = R"({"id":"p","command":"reset","pad":")";
    // Fills up to exactly the limit. The text so far has 35 bytes and the closing quote and brace
    // take 2, so kMaxPayloadBytes - 37 letters fit between them. One more space then makes the
    // payload too large.
    padded += QByteArray(CommandRequest::kMaxPayloadBytes - padded.size() - 2, 'a') + "\"}";
    // The cases also fix the order of the checks. Size comes before syntax: a megabyte of braces
    // is TooLarge, not NotJson. The id comes before the command: {"x":1} lacks both and is BadId.
    // An unusable id is answered as null, not echoed. "55,88" must stay NotJson, although putting
    // brackets around it would make it a valid array.
    const Case cases[] = {
        {"reset, string id", R"({"id":"a1","command":"reset"})", Reason::None, "a1", RemoteCommand::Reset},
        {"restart, number id", R"({"command":"restart","id":17})", Reason::None, 17, RemoteCommand::Restart},
        {"fractional id", R"({"id":-2.5,"command":"reset"})", Reason::None, -2.5, RemoteCommand::Reset},
        {"longest id", R"({"id":)" + fittingId + R"(,"command":"reset"})", Reason::None,
         QString(CommandRequest::kMaxIdLength, 'x'), RemoteCommand::Reset},
        {"other keys beside", R"({"id":"b","command":"reset","by":"me"})", Reason::None, "b", RemoteCommand::Reset},
        {"exactly the longest payload", padded, Reason::None, "p", RemoteCommand::Reset},
        {"one byte too long", padded + ' ', Reason::TooLarge, QJsonValue::Null, std::nullopt},
        {"huge", QByteArray(1 << 20, '{'), Reason::TooLarge, QJsonValue::Null, std::nullopt},
        {"empty", "", Reason::NotJson, QJsonValue::Null, std::nullopt},
        {"not JSON", "reset", Reason::NotJson, QJsonValue::Null, std::nullopt},
        {"cut short", R"({"id":"a","command":"res)", Reason::NotJson, QJsonValue::Null, std::nullopt},
        {"bytes not UTF-8", "{\"id\":\"\xff\xfe\",\"command\":\"reset\"}", Reason::NotJson, QJsonValue::Null,
         std::nullopt},
        {"nul inside", QByteArray(kNulInside, sizeof kNulInside - 1), Reason::NotJson, QJsonValue::Null, std::nullopt},
        {"an array", R"([{"id":"a","command":"reset"}])", Reason::NotObject, QJsonValue::Null, std::nullopt},
        {"a string", R"("reset")", Reason::NotObject, QJsonValue::Null, std::nullopt},
        {"a number", "55", Reason::NotObject, QJsonValue::Null, std::nullopt},
        {"two numbers", "55,88", Reason::NotJson, QJsonValue::Null, std::nullopt},
        {"two objects", R"({"id":"a","command":"reset"}{"id":"b","command":"reset"})", Reason::NotJson,
         QJsonValue::Null, std::nullopt},
        {"an object and a list", R"({"id":"a","command":"reset"}],[1)", Reason::NotJson, QJsonValue::Null, std::nullopt},
        {"no id", R"({"command":"reset"})", Reason::BadId, QJsonValue::Null, RemoteCommand::Reset},
        {"null id", R"({"id":null,"command":"reset"})", Reason::BadId, QJsonValue::Null, RemoteCommand::Reset},
        {"empty id", R"({"id":"","command":"restart"})", Reason::BadId, QJsonValue::Null, RemoteCommand::Restart},
        {"id too long", R"({"id":)" + longId + R"(,"command":"reset"})", Reason::BadId, QJsonValue::Null,
         RemoteCommand::Reset},
        {"object id", R"({"id":{"a":1},"command":"reset"})", Reason::BadId, QJsonValue::Null, RemoteCommand::Reset},
        {"boolean id", R"({"id":true,"command":"reset"})", Reason::BadId, QJsonValue::Null, RemoteCommand::Reset},
        {"no command", R"({"id":"c"})", Reason::UnknownCommand, "c", std::nullopt},
        {"unknown command", R"({"id":"d","command":"start"})", Reason::UnknownCommand, "d", std::nullopt},
        {"command in capitals", R"({"id":"e","command":"RESET"})", Reason::UnknownCommand, "e", std::nullopt},
        {"command as the register value", R"({"id":"f","command":55})", Reason::UnknownCommand, "f", std::nullopt},
        {"neither", R"({"x":1})", Reason::BadId, QJsonValue::Null, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandRequest::Parsed parsed = CommandRequest::parse(c.payload);
        // Fatal, because the branches below compare different fields and would only add misleading
        // failures after a wrong verdict.
        ASSERT_EQ(parsed.request.has_value(), c.refusal == Reason::None);
        if (parsed.request) {
            // The comparison includes the JSON type: an id sent as the number 17 must come back as
            // a number, not as "17".
            EXPECT_EQ(parsed.request->id, c.id);
            EXPECT_EQ(parsed.request->command, *c.command);
        } else {
            // Here the id and command are what could be recognised despite the refusal. For
            // {"id":null,"command":"reset"} that is a null id and Reset; for
            // {"id":"d","command":"start"} it is "d" and no command.
            EXPECT_EQ(parsed.refusal, c.refusal);
            EXPECT_EQ(parsed.id, c.id);
            EXPECT_EQ(parsed.command, c.command);
        }
    }
}

TEST(CommandRequestTest, AnswersCarryTheIdTheResultAndWhy) {
    const RelayConfig relay{"lift1", 3, QStringLiteral("Лифт 1"), {}};
    // An answer and the JSON fields expected for it. `text` is compared only where there is a
    // reason.
    struct Expected {
        CommandResult::Answer answer;
        const char* result;
        const char* reason; // nullptr: none
        QString text;
    };
    // After the reason, an Answer takes the code and then the firmware. In the firmware case the
    // code is 0, which a refusal doesn't show, and 25 is the relay's firmware, which the text
    // names before the 26.
    const Expected cases[] = {
        {{"a", RemoteCommand::Reset, CommandResult::Result::Accepted}, "accepted", nullptr, {}},
        {{7, RemoteCommand::Restart, CommandResult::Result::Done}, "done", nullptr, {}},
        {{"b", RemoteCommand::Reset, CommandResult::Result::Refused, Reason::FirmwareTooOld, 0, 25},
         "refused", "firmware_too_old", MonitorText::commandFirmwareTooOld.arg(25).arg(26)},
        {{"c", RemoteCommand::Reset, CommandResult::Result::Refused, Reason::NotAllowed}, "refused", "not_allowed",
         MonitorText::commandNotAllowed},
        {{QJsonValue::Null, std::nullopt, CommandResult::Result::Refused, Reason::NotJson}, "refused", "not_json",
         MonitorText::commandNotJson},
        {{"d", RemoteCommand::Reset, CommandResult::Result::Failed, Reason::NoAnswer, 7}, "failed", "no_answer",
         MonitorText::commandNoAnswer.arg(7)},
        {{"e", RemoteCommand::Reset, CommandResult::Result::Failed, Reason::LinkError, 5}, "failed", "link_error",
         MonitorText::commandLinkError.arg(5)},
    };
    for (const Expected& c : cases) {
        // The std::string in the middle makes the joining possible, and a null reason is replaced
        // by an empty text because a string can't be built from a null pointer.
        SCOPED_TRACE(c.result + std::string(" ") + (c.reason ? c.reason : ""));
        const QJsonObject json = QJsonDocument::fromJson(CommandResult::json(relay, c.answer)).object();
        EXPECT_EQ(json["id"], c.answer.id);
        EXPECT_EQ(json["relay"].toString(), "lift1");
        // A missing key reads as undefined, which is not equal to null. An answer without a
        // command must therefore still have the key, with null as its value.
        EXPECT_EQ(json["command"], c.answer.command ? QJsonValue(CommandResult::commandName(*c.answer.command))
                                                    : QJsonValue(QJsonValue::Null));
        EXPECT_EQ(json["result"].toString(), c.result);
        // Accepted and done answers leave the key out entirely; an empty reason would fail here.
        EXPECT_EQ(json.contains("reason"), c.reason != nullptr);
        if (c.reason) {
            EXPECT_EQ(json["reason"].toString(), c.reason);
            EXPECT_EQ(json["text"].toString(), c.text);
        }
        // Only failures carry a code, such as 7 with no_answer or 5 with link_error. A refusal has
        // none, even though its Answer holds a 0.
        EXPECT_EQ(json.contains("code"), c.answer.result == CommandResult::Result::Failed);
        if (json.contains("code")) {
            EXPECT_EQ(json["code"].toInt(), c.answer.code);
        }
        // The time is not among the arguments of json(), so only its form can be checked: ISO 8601
        // with milliseconds.
        EXPECT_TRUE(QDateTime::fromString(json["time"].toString(), Qt::ISODateWithMs).isValid());
    }
}

} // namespace
