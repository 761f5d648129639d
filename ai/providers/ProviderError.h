#pragma once

#include "ai/providers/AssistantEvent.h"
#include "ai/providers/ModelAvailability.h"

#include <exception>
#include <QByteArray>
#include <QString>

namespace orvane {

// The one failure of model back ends and their conversations.
class ProviderError : public std::exception {
public:
    enum class Kind {
        unavailable,
        generation,
        busy,
        guardrail,
        contextWindowExceeded,
        toolHoldTimedOut,
        toolBudgetExhausted,
        cancelled,
    };

    static ProviderError unavailable(ModelAvailability::UnavailableReason reason);
    static ProviderError generation(QString message);
    // A generation failure of a streamed answer that stopped before the server ended it;
    // `message` tells the person so.
    static ProviderError cutOff(QString message);
    static ProviderError busy() { return ProviderError(Kind::busy); }
    static ProviderError guardrail() { return ProviderError(Kind::guardrail); }
    static ProviderError contextWindowExceeded() { return ProviderError(Kind::contextWindowExceeded); }
    static ProviderError toolHoldTimedOut() { return ProviderError(Kind::toolHoldTimedOut); }
    static ProviderError toolBudgetExhausted() { return ProviderError(Kind::toolBudgetExhausted); }
    static ProviderError cancelled() { return ProviderError(Kind::cancelled); }
    // What `send` refuses with once a conversation has ended.
    static ProviderError conversationEnded();

    Kind kind() const { return m_kind; }
    const ModelAvailability::UnavailableReason& reason() const { return m_reason; }
    const QString& generationMessage() const { return m_message; }
    bool isCutOff() const { return m_cutOff; }

    // The short text used as the message of error events and in logs.
    QString summary() const;
    AssistantEvent::ErrorKind eventKind() const;
    // The error event that ends a turn failing with this error.
    AssistantEvent event() const;

    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const ProviderError& a, const ProviderError& b) {
        return a.m_kind == b.m_kind && a.m_reason == b.m_reason && a.m_message == b.m_message &&
               a.m_cutOff == b.m_cutOff;
    }

private:
    explicit ProviderError(Kind kind, ModelAvailability::UnavailableReason reason = {}, QString message = {});
    Kind m_kind;
    ModelAvailability::UnavailableReason m_reason;
    QString m_message;
    bool m_cutOff = false;
    QByteArray m_what;
};

} // namespace orvane
