/*
 * Builds the errors of model back ends and translates them for the rest of the program: summary
 * gives the text, eventKind the coarser event category, and event joins both into the event to
 * send. The factories set the kind, and for some kinds a reason, a message or the cut-off mark,
 * which decide the result.
 */
#include "ai/providers/ProviderError.h"

namespace orvane {

ProviderError::ProviderError(Kind kind, ModelAvailability::UnavailableReason reason, QString message)
    : m_kind(kind)
    , m_reason(std::move(reason))
    , m_message(std::move(message)) {
    // Has to come last, since summary reads the members set above. The bytes are kept because
    // what() hands out a pointer into them and must not throw.
    m_what = summary().toUtf8();
}

ProviderError ProviderError::unavailable(ModelAvailability::UnavailableReason reason) {
    return ProviderError(Kind::unavailable, std::move(reason));
}

ProviderError ProviderError::generation(QString message) {
    return ProviderError(Kind::generation, {}, std::move(message));
}

ProviderError ProviderError::cutOff(QString message) {
    ProviderError error(Kind::generation, {}, std::move(message));
    // Set after construction without refreshing m_what, which is fine because summary does not
    // depend on it.
    error.m_cutOff = true;
    return error;
}

// Reported as unavailable rather than as a kind of its own, so event passes the reason along too.
ProviderError ProviderError::conversationEnded() {
    return unavailable(ModelAvailability::UnavailableReason::unknown(QStringLiteral("conversation ended")));
}

QString ProviderError::summary() const {
    switch (m_kind) {
    case Kind::unavailable:
        return QStringLiteral("unavailable: ") + m_reason.writtenOut();
    case Kind::generation:
        return m_message;
    case Kind::busy:
        return QStringLiteral("busy");
    case Kind::guardrail:
        return QStringLiteral("guardrail");
    case Kind::contextWindowExceeded:
        return QStringLiteral("context window exceeded");
    case Kind::toolHoldTimedOut:
        return QStringLiteral("tool hold timed out");
    case Kind::toolBudgetExhausted:
        return QStringLiteral("tool budget exhausted");
    case Kind::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

AssistantEvent ProviderError::event() const {
    if (m_kind == Kind::unavailable)
        return AssistantEvent::makeError(eventKind(), summary(), m_reason);
    if (m_cutOff)
        return AssistantEvent::makeCutOff(summary());
    return AssistantEvent::makeError(eventKind(), summary());
}

AssistantEvent::ErrorKind ProviderError::eventKind() const {
    using E = AssistantEvent::ErrorKind;
    // Several kinds fall together here: busy and toolHoldTimedOut become generation, and only the
    // summary text still tells them apart.
    switch (m_kind) {
    case Kind::unavailable:
        return E::unavailable;
    case Kind::guardrail:
        return E::guardrail;
    case Kind::contextWindowExceeded:
        return E::context;
    case Kind::toolBudgetExhausted:
        return E::budget;
    case Kind::cancelled:
        return E::cancelled;
    case Kind::generation:
    case Kind::busy:
    case Kind::toolHoldTimedOut:
        return E::generation;
    }
    return E::generation;
}

} // namespace orvane
