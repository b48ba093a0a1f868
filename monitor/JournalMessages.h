#pragma once
// The journal's payloads, for the topics:
//   PREFIX/RELAY/journal        one message per entry never published before (queued like the alarm events)
//   PREFIX/RELAY/journal/last   the whole journal of the last read (retained)
// An entry: {"event": "journal", "relay", "name", "site", "address", "time" (the PC's, of the read),
// "operating_minutes" (the relay's clock at the read), "stamp_minutes" and "stamp_text" (the alarm's moment on
// that clock, "%d ч : %.2d м"), "ring" (where the relay keeps it), the alarm's "number", "code", "name",
// "value", "value_text", "unit" as the alarm events give them, "lost" (null: unknown) and "overflow"}.
// The last journal: the relay's fields, "time", "operating_minutes", "position" (register 147, null when not
// read), "trips" (register 197, null when not read), "lost", "overflow", "entries" (in reading order, each
// as above without the relay's fields), "unread" (the ring positions whose request failed).

#include "JournalNews.h"
#include "MonitorConfig.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace JournalMessages {

QByteArray entry(const RelayConfig& relay, const JournalNews& news, const JournalEntry& entry);
QByteArray last(const RelayConfig& relay, const JournalNews& news);
// The value the entry recorded, in the unit of its alarm (its divisor applied).
double value(const JournalEntry& entry);

} // namespace JournalMessages
