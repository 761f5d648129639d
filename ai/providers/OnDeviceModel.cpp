#include "ai/providers/OnDeviceModel.h"

namespace orvane {

OnDeviceFailure::OnDeviceFailure(Kind kind, QString description, std::exception_ptr toolError)
    : m_kind(kind)
    , m_description(std::move(description))
    , m_toolError(std::move(toolError))
    , m_what(m_description.toUtf8()) {}

namespace {

// A free coroutine, so nothing it reads after a suspension lives in a closure.
QCoro::Task<QString> bridgedCall(ToolBinding binding, QString argumentsJSON) {
    const QString callId = newCallId();
    // Text still held back has to go out before the tool-call event, or words written before the
    // call would show up after it.
    if (binding.emitter)
        binding.emitter->flush();
    if (binding.events)
        binding.events(AssistantEvent::makeToolCall(callId, binding.name, argumentsJSON));
    co_return co_await binding.invoke(callId, argumentsJSON);
}

} // namespace

OnDeviceTool makeBridgedTool(const ToolBinding& binding, QString description, JSONValue parameters) {
    OnDeviceTool tool;
    tool.name = binding.name;
    tool.description = std::move(description);
    tool.parameters = std::move(parameters);
    // The binding is captured by value and copied again into each call's coroutine, so a running
    // call does not depend on the tool object staying alive.
    tool.call = [binding](QString argumentsJSON) { return bridgedCall(binding, std::move(argumentsJSON)); };
    return tool;
}

namespace {

class UnavailableSession final : public OnDeviceSession {
public:
    void prewarm() override {}
    QCoro::Task<QString> respond(QString, OnDeviceGenerationOptions) override {
        throw OnDeviceFailure(OnDeviceFailure::Kind::assetsUnavailable, QStringLiteral("assetsUnavailable"));
        // Never reached, but co_return is what makes this function a coroutine; without it the
        // exception would leave the call directly.
        co_return {};
    }
    QCoro::Task<QString> respondGenerating(QString, StructuredOutputSchema,
                                           OnDeviceGenerationOptions) override {
        throw OnDeviceFailure(OnDeviceFailure::Kind::assetsUnavailable, QStringLiteral("assetsUnavailable"));
        co_return {};
    }
    QCoro::Task<void> streamResponse(QString, OnDeviceGenerationOptions, std::function<void(const QString&)>,
                                     CancellationToken) override {
        throw OnDeviceFailure(OnDeviceFailure::Kind::assetsUnavailable, QStringLiteral("assetsUnavailable"));
        co_return;
    }
    QList<TranscriptEntry> transcript() const override { return {}; }
};

} // namespace

QCoro::Task<qint64> UnavailableOnDeviceModel::tokenCount(QString) {
    throw OnDeviceFailure(OnDeviceFailure::Kind::assetsUnavailable, QStringLiteral("assetsUnavailable"));
    co_return 0;
}

QCoro::Task<qint64> UnavailableOnDeviceModel::tokenCount(QList<TranscriptEntry>) {
    throw OnDeviceFailure(OnDeviceFailure::Kind::assetsUnavailable, QStringLiteral("assetsUnavailable"));
    co_return 0;
}

std::shared_ptr<OnDeviceSession> UnavailableOnDeviceModel::makeSession(QList<OnDeviceTool>,
                                                                       std::optional<QString>) {
    return std::make_shared<UnavailableSession>();
}

} // namespace orvane
