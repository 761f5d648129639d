#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/TextEmitter.h"
#include "api/core/Cancellation.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace orvane {

// What the on-device language model offers, shaped by what the providers ask of it. This
// platform has no such model: `UnavailableOnDeviceModel` answers unavailable, and tests
// script a fake.

// A tool the on-device model can call: its arguments arrive as JSON text.
struct OnDeviceTool {
    QString name;
    QString description;
    JSONValue parameters;
    std::function<QCoro::Task<QString>(QString argumentsJSON)> call;
};

// What an on-device tool needs of its conversation.
struct ToolBinding {
    QString name;
    std::function<QCoro::Task<QString>(QString callId, QString argumentsJSON)> invoke;
    std::shared_ptr<TextEmitter> emitter;
    AssistantEventSink events;
};

// The usual on-device tool over a binding: a new call identifier, the held text flushed,
// the tool-call event, then the tool itself.
OnDeviceTool makeBridgedTool(const ToolBinding& binding, QString description, JSONValue parameters);

struct OnDeviceAvailability {
    enum class Kind { available, deviceNotEligible, appleIntelligenceNotEnabled, modelNotReady, other };
    Kind kind = Kind::available;
    QString description; // other: the platform's own words
};

struct OnDeviceGenerationOptions {
    bool greedy = false; // false: the model's own sampling
    std::optional<double> temperature;
    std::optional<qint64> maximumResponseTokens;
    friend bool operator==(const OnDeviceGenerationOptions&, const OnDeviceGenerationOptions&) = default;
};

// A failure of the on-device model.
class OnDeviceFailure : public std::exception {
public:
    enum class Kind {
        exceededContextWindowSize,
        assetsUnavailable,
        guardrailViolation,
        unsupportedGuide,
        unsupportedLanguageOrLocale,
        decodingFailure,
        rateLimited,
        concurrentRequests,
        refusal,
        toolCall, // a tool failed; `toolError` holds what it raised
        other,
    };
    OnDeviceFailure(Kind kind, QString description, std::exception_ptr toolError = nullptr);
    Kind kind() const { return m_kind; }
    const QString& description() const { return m_description; }
    std::exception_ptr toolError() const { return m_toolError; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_description;
    std::exception_ptr m_toolError;
    QByteArray m_what;
};

struct TranscriptEntry {
    bool isInstructions = false;
    QString description;
};

// A session keeps the transcript of all its exchanges.
class OnDeviceSession {
public:
    virtual ~OnDeviceSession() = default;
    virtual void prewarm() = 0;
    virtual QCoro::Task<QString> respond(QString prompt, OnDeviceGenerationOptions options) = 0;
    // The generated content of a structured answer, as JSON text.
    virtual QCoro::Task<QString> respondGenerating(QString prompt, StructuredOutputSchema schema,
                                                   OnDeviceGenerationOptions options) = 0;
    // Streams snapshots (each the whole text so far); tools are called in the middle.
    // Throws on failure; a cancelled token ends it with APIError's cancelled case.
    virtual QCoro::Task<void> streamResponse(QString prompt, OnDeviceGenerationOptions options,
                                             std::function<void(const QString& snapshot)> onSnapshot,
                                             CancellationToken cancel) = 0;
    virtual QList<TranscriptEntry> transcript() const = 0;
};

class OnDeviceModel {
public:
    virtual ~OnDeviceModel() = default;
    virtual OnDeviceAvailability availability() const = 0;
    // Whether the system counts tokens and reports the context size.
    virtual bool offersTokenCounting() const = 0;
    // None when the system offers no context-size query.
    virtual std::optional<qint64> contextSize() const = 0;
    // Each may throw.
    virtual QCoro::Task<qint64> tokenCount(QString prompt) = 0;
    virtual QCoro::Task<qint64> tokenCount(QList<TranscriptEntry> entries) = 0;
    virtual std::shared_ptr<OnDeviceSession> makeSession(QList<OnDeviceTool> tools,
                                                         std::optional<QString> instructions) = 0;
};

// This platform's on-device model: there is none, so it is never available.
class UnavailableOnDeviceModel final : public OnDeviceModel {
public:
    OnDeviceAvailability availability() const override {
        return {OnDeviceAvailability::Kind::deviceNotEligible, {}};
    }
    bool offersTokenCounting() const override { return false; }
    std::optional<qint64> contextSize() const override { return std::nullopt; }
    QCoro::Task<qint64> tokenCount(QString prompt) override;
    QCoro::Task<qint64> tokenCount(QList<TranscriptEntry> entries) override;
    std::shared_ptr<OnDeviceSession> makeSession(QList<OnDeviceTool> tools,
                                                 std::optional<QString> instructions) override;
};

} // namespace orvane
