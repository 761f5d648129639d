#pragma once

#include "agent/core/AgentClock.h"
#include "agent/mcp/MCPSchemaSlimmer.h"
#include "ai/session/ChatModelProfile.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace orvane {

class MCPHandleTable;

// Repairs the chat model's arguments for one of the service's MCP tools before they are sent:
// references back to record ids, spoken dates to wire dates. One per chat tool runtime.
struct MCPArgumentNormalizer {
    std::shared_ptr<MCPHandleTable> handles;
    // The present moment; asked afresh for each date that needs it.
    std::function<QDateTime()> now;
    // Spoken dates are read, and moments built and shown, in its time zone.
    AgentCalendar calendar;

    // A day field's text as "YYYY-MM-DD"; nothing when it cannot be read as a day.
    std::optional<QString> normalizeDay(const QString& text) const;
    // A moment field's text as an ISO 8601 date-time with the zone's offset, no fraction.
    // A bare day gets 09:00 when the argument's name speaks of a start, else 17:00.
    std::optional<QString> normalizeMoment(const QString& text, const QString& name) const;
    // How a card shows a wire date: "Fri Mar 6, 2026 (2026-03-06)"; the wire text alone when
    // it does not read.
    QString spokenDate(const QString& wire, MCPSchemaSlimmer::DateKind kind) const;
};

// The system text of an agent chat: who the agent is, today's date and zone, the rules of
// the service's tools, and the service's own guidance (a condensed stand-in for small models).
QString chatAgentInstructions(const QString& clientName, const std::optional<QString>& workspaceName,
                              const std::optional<QString>& guidance, const ChatModelProfile& profile,
                              const QDateTime& now, const QTimeZone& timeZone);

// The stand-in for the service's guidance that small models get.
const QString& condensedAgentGuidance();

} // namespace orvane
