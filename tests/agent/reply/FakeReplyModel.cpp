/*
 * Plays back queued answers to structured requests in order and records what was asked, so a test
 * can script a model and then inspect its calls. Free-text replies and conversations fail at once,
 * since the reply composer should use neither.
 */
#include "tests/agent/reply/FakeReplyModel.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::test {

QCoro::Task<ModelAvailability> FakeReplyModel::checkAvailability() {
    ++availabilityChecks;
    ModelAvailability answer = availability;
    co_return answer;
}

QCoro::Task<void> FakeReplyModel::prewarm() {
    co_return;
}

QCoro::Task<QString> FakeReplyModel::respond(QString, QString, GenerationSettings, CancellationToken) {
    throw ProviderError::generation(QStringLiteral("the reply composer asks for structured answers only"));
    // Never reached, but a co_return makes this function a coroutine, so the error surfaces when
    // the task is awaited and not at the call.
    co_return QString();
}

QCoro::Task<std::shared_ptr<ConversationHandle>>
FakeReplyModel::startConversation(QString, QList<AssistantToolDescriptor>, AssistantEventSink) {
    throw ProviderError::generation(QStringLiteral("the reply composer opens no conversation"));
    co_return std::shared_ptr<ConversationHandle>();
}

QCoro::Task<QString> FakeReplyModel::generateJSON(StructuredOutputSchema schema, QString instructions,
                                                  QString prompt, GenerationSettings settings,
                                                  CancellationToken cancel) {
    // Recorded before the queue is checked, so a request that fails for want of an answer still
    // shows up.
    requests.append({schema, instructions, prompt, settings, cancel});
    if (answers.empty())
        throw ProviderError::generation(QStringLiteral("no answer scripted"));
    const Answer answer = answers.front();
    // Removed before it is used: a failure is spent once, and a request made while this one is
    // held takes the next answer.
    answers.pop_front();
    if (answer.failure)
        std::rethrow_exception(answer.failure);
    if (answer.held) {
        const SharedOutcome<QString> held = *answer.held;
        QString late = co_await held;
        co_return late;
    }
    QString json = answer.json;
    co_return json;
}

QString replyJSON(const QString& message) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"message", message}, {"needsHuman", false}})
                                 .toJson(QJsonDocument::Compact));
}

QString needsHumanJSON(const QString& reason) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"message", ""}, {"needsHuman", true}, {"reason", reason}})
            .toJson(QJsonDocument::Compact));
}

} // namespace orvane::test
