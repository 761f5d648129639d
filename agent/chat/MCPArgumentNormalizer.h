#pragma once

#include "agent/chat/MCPSchemaSlimmer.h"
#include "agent/core/AgentClock.h"
#include "ai/session/ChatModelProfile.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace orvane {

class MCPHandleTable;

// The outcome of repairing one tool call's arguments.
struct NormalizedArguments {
    // What is sent to the tool.
    QMap<QString, JSONValue> arguments;
    // Top-level names whose empty value is kept as a clearing value, in visiting order.
    QStringList cleared;
    // Per top-level name, how a repaired value reads on a card.
    QMap<QString, QString> labels;
    // Per argument path ("due.startsAt"), a text that should have been a date.
    QMap<QString, QString> unparsedDates;
    // Per argument path, a reference that matched nothing this chat has seen.
    QMap<QString, QString> unknownReferences;

    friend bool operator==(const NormalizedArguments&, const NormalizedArguments&) = default;
};

// Repairs the chat model's arguments for one of the service's MCP tools before they are sent:
// references back to record ids, spoken dates to wire dates. One per chat tool runtime.
struct MCPArgumentNormalizer {
    std::shared_ptr<MCPHandleTable> handles;
    // The present moment; asked afresh for each date that needs it.
    std::function<QDateTime()> now;
    // Spoken dates are read, and moments built and shown, in its time zone.
    AgentCalendar calendar;

    // The argument text is neither blank nor a JSON object.
    class Malformed : public std::exception {
    public:
        const char* what() const noexcept override { return "The arguments are not a JSON object."; }
    };

    // Blank text gives no arguments; anything but a JSON object throws Malformed.
    static QMap<QString, JSONValue> parseArguments(const QString& text);
    // Repairs the arguments against the tool's schema as the service listed it. `offered`: the
    // names the slimmed schema showed the model; `destructive`: the tool's destructive hint.
    NormalizedArguments normalize(const QString& text, const JSONValue& schema,
                                  const std::optional<QSet<QString>>& offered, bool destructive) const;
    // A UUID, an issue key or a handle's shape, not one of the schema's allowed values.
    static bool looksLikeReference(const QString& text, const std::optional<JSONValue>& schema);

    // A day field's text as "YYYY-MM-DD"; nothing when it cannot be read as a day.
    std::optional<QString> normalizeDay(const QString& text) const;
    // A moment field's text as an ISO 8601 date-time with the zone's offset, no fraction.
    // A bare day gets 09:00 when the argument's name speaks of a start, else 17:00.
    std::optional<QString> normalizeMoment(const QString& text, const QString& name) const;
    // How a card shows a wire date: "Fri Mar 6, 2026 (2026-03-06)"; the wire text alone when
    // it does not read.
    QString spokenDate(const QString& wire, MCPSchemaSlimmer::DateKind kind) const;

private:
    std::optional<QString> resolve(const QString& reference) const;
    JSONValue repairNested(const JSONValue& value, const std::optional<JSONValue>& schema,
                           const QString& path, NormalizedArguments& out, int depth) const;
};

// The system text of an agent chat: who the agent is, today's date and zone, the rules of
// the service's tools, and the service's own guidance (a condensed stand-in for small models).
QString chatAgentInstructions(const QString& clientName, const std::optional<QString>& workspaceName,
                              const std::optional<QString>& guidance, const ChatModelProfile& profile,
                              const QDateTime& now, const QTimeZone& timeZone);

// The stand-in for the service's guidance that small models get.
const QString& condensedAgentGuidance();

} // namespace orvane
