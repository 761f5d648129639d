#pragma once

// A model for the reply composer's tests: its availability, its host and each structured
// answer are scripted, and every request is recorded with the token it was given.

#include "ai/providers/LanguageModelProvider.h"
#include "api/core/SharedOutcome.h"

#include <deque>
#include <QList>

namespace orvane::test {

class FakeReplyModel : public LanguageModelProvider {
public:
    // One structured answer: JSON text, a failure, or an answer the test settles later. A held
    // answer ignores the request's token, as a provider that does not stop would.
    struct Answer {
        QString json;
        std::exception_ptr failure;
        std::optional<SharedOutcome<QString>> held;

        static Answer text(QString json) { return {std::move(json), nullptr, std::nullopt}; }
        static Answer fails(const ProviderError& error) {
            return {{}, std::make_exception_ptr(error), std::nullopt};
        }
        static Answer heldBy(SharedOutcome<QString> outcome) { return {{}, nullptr, std::move(outcome)}; }
    };

    struct Request {
        StructuredOutputSchema schema;
        QString instructions;
        QString prompt;
        GenerationSettings settings;
        CancellationToken cancel;
    };

    LanguageModelProviderID id() const override { return LanguageModelProviderID::fake; }
    std::optional<QUrl> modelServerHost() const override { return host; }
    QCoro::Task<ModelAvailability> checkAvailability() override;
    QCoro::Task<void> prewarm() override;
    QCoro::Task<QString> respond(QString, QString, GenerationSettings, CancellationToken = {}) override;
    QCoro::Task<std::shared_ptr<ConversationHandle>>
        startConversation(QString, QList<AssistantToolDescriptor>, AssistantEventSink) override;
    QCoro::Task<QString> generateJSON(StructuredOutputSchema schema, QString instructions, QString prompt,
                                      GenerationSettings settings, CancellationToken cancel = {}) override;

    std::optional<QUrl> host;
    ModelAvailability availability = ModelAvailability::available();
    int availabilityChecks = 0;
    std::deque<Answer> answers;
    QList<Request> requests;
};

// A JSON reply draft.
QString replyJSON(const QString& message);
QString needsHumanJSON(const QString& reason);

} // namespace orvane::test
