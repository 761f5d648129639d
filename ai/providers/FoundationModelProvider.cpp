/*
 * Serves one-shot answers, structured answers and conversations from the on-device model, and
 * turns its failures into ProviderError. Requests check availability first, then take a session
 * prewarmed for the same instructions or make a new one. A warm session is used up by the request
 * that takes it; `generateJSON` puts a new one in its place, while `respond` does not.
 * Conversations get a session of their own, because theirs carries tools.
 */
#include "ai/providers/FoundationModelProvider.h"

#include "ai/providers/FoundationModelConversation.h"
#include "api/core/APIError.h"

namespace orvane {

namespace {
using Reason = ModelAvailability::UnavailableReason;

// Sorts an error by names found in its text, for failures that arrive without a usable type. The
// search is case-sensitive and the first match wins, so a text with both "refusal" and
// "CancellationError" counts as a guardrail. A text that matches nothing is kept whole as the
// message of a generation error.
ProviderError byDescription(const QString& description) {
    const auto has = [&](const char* text) { return description.contains(QLatin1StringView(text)); };
    if (has("guardrailViolation") || has("refusal"))
        return ProviderError::guardrail();
    if (has("exceededContextWindowSize") || has("contextSizeExceeded") || has("maximum allowed is"))
        return ProviderError::contextWindowExceeded();
    if (has("ModelManagerError") || has("assetsUnavailable") || has("modelNotReady"))
        return ProviderError::unavailable(Reason::modelNotReady());
    if (has("CancellationError"))
        return ProviderError::cancelled();
    return ProviderError::generation(description);
}

} // namespace

FoundationModelProvider::FoundationModelProvider(std::shared_ptr<OnDeviceModel> model)
    : m_model(std::move(model)) {}

ModelAvailability FoundationModelProvider::availability(const OnDeviceAvailability& framework) {
    switch (framework.kind) {
    case OnDeviceAvailability::Kind::available:
        return ModelAvailability::available();
    case OnDeviceAvailability::Kind::deviceNotEligible:
        return ModelAvailability::unavailable(Reason::deviceNotEligible());
    case OnDeviceAvailability::Kind::appleIntelligenceNotEnabled:
        return ModelAvailability::unavailable(Reason::appleIntelligenceNotEnabled());
    case OnDeviceAvailability::Kind::modelNotReady:
        return ModelAvailability::unavailable(Reason::modelNotReady());
    case OnDeviceAvailability::Kind::other:
        return ModelAvailability::unavailable(Reason::unknown(framework.description));
    }
    // A kind outside the enum is reported as unknown, with the framework's own description.
    return ModelAvailability::unavailable(Reason::unknown(framework.description));
}

// Rethrows the error to sort it by type. The pointer must not be null, since
// `std::rethrow_exception` requires an exception. Handlers are tried in order, so the specific
// types stand before `std::exception`, which would otherwise take those derived from it.
ProviderError FoundationModelProvider::providerError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProviderError& e) {
        return e;
    } catch (const APIError& e) {
        if (e.isCancelled())
            return ProviderError::cancelled();
        return byDescription(QString::fromUtf8(e.what()));
    } catch (const OnDeviceFailure& e) {
        using K = OnDeviceFailure::Kind;
        switch (e.kind()) {
        case K::exceededContextWindowSize:
            return ProviderError::contextWindowExceeded();
        case K::assetsUnavailable:
            return ProviderError::unavailable(Reason::modelNotReady());
        case K::guardrailViolation:
        case K::refusal:
            return ProviderError::guardrail();
        case K::concurrentRequests:
            return ProviderError::busy();
        case K::toolCall:
            // A failing tool is reported by what it threw: a cancellation inside the tool comes
            // out as cancelled, not as a tool failure. The call repeats for nested tool errors and
            // falls back on the description when none is attached.
            if (e.toolError())
                return providerError(e.toolError());
            return byDescription(e.description());
        case K::unsupportedGuide:
        case K::unsupportedLanguageOrLocale:
        case K::decodingFailure:
        case K::rateLimited:
            return ProviderError::generation(e.description());
        case K::other:
            return byDescription(e.description());
        }
        return ProviderError::generation(e.description());
    } catch (const std::exception& e) {
        return byDescription(QString::fromUtf8(e.what()));
    } catch (...) {
        return ProviderError::generation(QStringLiteral("Unknown error"));
    }
}

void FoundationModelProvider::requireAvailable() const {
    const ModelAvailability answer = availability(m_model->availability());
    if (answer.reason)
        throw ProviderError::unavailable(*answer.reason);
}

std::shared_ptr<OnDeviceSession> FoundationModelProvider::takeSession(const QString& instructions) {
    // `take` removes the entry, so two requests do not share a session and its transcript. It
    // gives a null pointer when nothing is stored for exactly this text.
    if (auto warm = m_warmSessions.take(instructions))
        return warm;
    return m_model->makeSession({}, instructions);
}

QCoro::Task<qint64> FoundationModelProvider::tokenCount(QString text) {
    // The coroutine frame holds only a raw `this`; the shared pointer keeps the provider alive
    // across the await. It requires that a shared pointer already owns the provider.
    auto self = shared_from_this();
    if (m_model->offersTokenCounting()) {
        try {
            co_return co_await m_model->tokenCount(text);
        } catch (...) {
            // falls back on the estimate
        }
    }
    co_return estimatedTokens(text);
}

QCoro::Task<ModelAvailability> FoundationModelProvider::checkAvailability() {
    co_return availability(m_model->availability());
}

QCoro::Task<void> FoundationModelProvider::prewarm() {
    if (!availability(m_model->availability()).isAvailable())
        co_return;
    // This session is not stored; only `prewarmWithInstructions` fills the warm sessions.
    m_model->makeSession({}, std::nullopt)->prewarm();
}

QCoro::Task<void> FoundationModelProvider::prewarmWithInstructions(QString instructions) {
    if (!availability(m_model->availability()).isAvailable() || m_warmSessions.contains(instructions))
        co_return;
    auto session = m_model->makeSession({}, instructions);
    session->prewarm();
    // Stored after `prewarm` returns, so a session whose prewarming throws is not kept.
    m_warmSessions.insert(instructions, std::move(session));
}

QCoro::Task<QString> FoundationModelProvider::respond(QString instructions, QString prompt,
                                                      GenerationSettings settings, CancellationToken cancel) {
    auto self = shared_from_this();
    try {
        // The framework's requests cannot be stopped halfway; a stopped one is not begun.
        cancel.throwIfCancelled();
        requireAvailable();
        auto session = takeSession(instructions);
        OnDeviceGenerationOptions options{false, settings.temperature, settings.maximumResponseTokens};
        co_return co_await session->respond(std::move(prompt), options);
    } catch (...) {
        throw providerError(std::current_exception());
    }
}

QCoro::Task<QString> FoundationModelProvider::generateJSON(StructuredOutputSchema schema,
                                                           QString instructions, QString prompt,
                                                           GenerationSettings settings,
                                                           CancellationToken cancel) {
    auto self = shared_from_this();
    if (cancel.isCancelled())
        throw ProviderError::cancelled();
    // Stands outside the try because it already throws a ProviderError, and before a session is
    // taken, so an unavailable model uses up no warm one.
    requireAvailable();
    auto session = takeSession(instructions);
    // Without a temperature a structured answer runs at 0.0, while `respond` passes the missing
    // value on.
    OnDeviceGenerationOptions options{false, settings.temperature.value_or(0.0),
                                      settings.maximumResponseTokens};
    std::exception_ptr failure;
    QString content;
    try {
        content = co_await session->respondGenerating(std::move(prompt), std::move(schema), options);
    } catch (...) {
        // C++ allows no `co_await` inside a handler, so the error is kept here and thrown after
        // the session has been replaced.
        failure = std::current_exception();
    }
    // The next request with these instructions finds a warm session, whatever happened.
    co_await prewarmWithInstructions(instructions);
    if (failure)
        throw providerError(failure);
    co_return content;
}

QCoro::Task<std::shared_ptr<ConversationHandle>>
FoundationModelProvider::startConversation(QString instructions, QList<AssistantToolDescriptor> tools,
                                           AssistantEventSink events) {
    auto self = shared_from_this();
    ConversationOptions options;
    co_return co_await startConversationWithOptions(std::move(instructions), std::move(tools), options,
                                                    std::move(events));
}

QCoro::Task<std::shared_ptr<ConversationHandle>> FoundationModelProvider::startConversationWithOptions(
    QString instructions, QList<AssistantToolDescriptor> tools, ConversationOptions options,
    AssistantEventSink events) {
    auto self = shared_from_this();
    requireAvailable();
    // The conversation and its tools share this emitter, so text from the stream and reports from
    // tools can pass through the same object. `events` is copied here and into each binding, and
    // may be moved only in the last step.
    auto emitter = std::make_shared<TextEmitter>(events);
    QList<OnDeviceTool> onDeviceTools;
    for (const auto& tool : tools) {
        // Tools without an on-device form are left out without an error.
        if (tool.makeFoundationTool)
            onDeviceTools.append(
                tool.makeFoundationTool(ToolBinding{tool.name, tool.invoke, emitter, events}));
    }
    // Made directly instead of through `takeSession`, as the warm sessions were created without
    // tools.
    auto session = m_model->makeSession(onDeviceTools, instructions);
    session->prewarm();
    std::shared_ptr<ConversationHandle> conversation = std::make_shared<FoundationModelConversation>(
        session, emitter, std::move(events), m_model, std::move(instructions), std::move(onDeviceTools),
        options);
    co_return conversation;
}

} // namespace orvane
