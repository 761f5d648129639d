/*
 * Unpacks refusals whose message is itself JSON, and sorts failures by kind for the callers. The
 * kinds judged by code see only the code field, so a code still inside the JSON message is missed
 * until parse() has run; parse() returns a new value and leaves this one as it was. The other
 * kinds are judged by phrases in the message, whatever its case.
 */
#include "agent/mcp/MCPToolFailure.h"

#include "api/core/OrvaneCoding.h"

#include <QHashFunctions>

namespace orvane {

MCPToolFailure MCPToolFailure::parse() const {
    // The empty test guards front(). Only a brace as the very first character counts, so JSON
    // after leading whitespace stays plain text.
    if (code || message.isEmpty() || message.front() != QLatin1Char('{'))
        return *this;
    std::optional<JSONValue> decoded;
    try {
        decoded = OrvaneCoding::decode<JSONValue>(message.toUtf8());
    } catch (const DecodingError&) {
        return *this;
    }
    const std::optional<JSONValue> error = decoded->value(QStringLiteral("error"));
    if (!error)
        return *this;
    MCPToolFailure refined;
    refined.tool = tool;
    const auto errorMessage = error->value(QStringLiteral("message"));
    // Without a readable inner message the whole JSON text is kept, so the failure still says
    // something.
    refined.message = errorMessage && errorMessage->stringValue() ? *errorMessage->stringValue() : message;
    if (const auto errorCode = error->value(QStringLiteral("code")))
        refined.code = errorCode->stringValue();
    // Details already present win; otherwise the entire error object is kept, with any members
    // beyond code and message.
    refined.details = details ? details : error;
    return refined;
}

QString MCPToolFailure::description() const {
    QString text = tool + QStringLiteral(": ");
    if (code)
        text += *code + QLatin1Char(' ');
    return text + message;
}

bool MCPToolFailure::isTransient() const {
    const QString lower = message.toLower();
    return lower.contains(QLatin1StringView("is not enabled")) ||
           lower.contains(QLatin1StringView("temporarily unavailable"));
}

bool MCPToolFailure::isStaleSequence() const {
    return code == QLatin1StringView("INBOX_STALE_SEQUENCE");
}

bool MCPToolFailure::isDiscoveryConflict() const {
    return code == QLatin1StringView("DISCOVERY_RESPONSE_CONFLICT") ||
           code == QLatin1StringView("DISCOVERY_DRAFT_MISMATCH");
}

bool MCPToolFailure::isMissingScope() const {
    const QString lower = message.toLower();
    // Both parts are needed: "Missing scope" matches, "Missing field" does not.
    return lower.contains(QLatin1StringView("scope")) &&
           (lower.contains(QLatin1StringView("missing")) || lower.contains(QLatin1StringView("requires")) ||
            lower.contains(QLatin1StringView("insufficient")));
}

bool MCPToolFailure::isNotAssignedResponder() const {
    const QString lower = message.toLower();
    // Phrases added here must be lower case, as they are sought in lowered text.
    for (const char* phrase : {"assigned to another connection", "no assigned responder",
                               "not named in the buyer's approved disclosure", "another responding agent",
                               "not in the approved disclosure"}) {
        if (lower.contains(QLatin1StringView(phrase)))
            return true;
    }
    return false;
}

bool MCPToolFailure::isConversationClosed() const {
    return message.toLower().contains(QLatin1StringView("conversation is closed"));
}

size_t qHash(const MCPToolFailure& failure, size_t seed) {
    seed = qHashMulti(seed, failure.tool, failure.message, failure.code.has_value());
    if (failure.code)
        seed = qHash(*failure.code, seed);
    seed = qHash(failure.details.has_value(), seed);
    if (failure.details)
        seed = qHash(*failure.details, seed);
    return seed;
}

} // namespace orvane
