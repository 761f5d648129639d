#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/tools/BridgedTool.h"
#include "api/core/Cancellation.h"
#include "kit/speech/SpeechClock.h"

#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace orvane {

// One tool-calling turn without any interface: no transcript, no confirmation (a write is
// refused at once), for the local agent's planner.
namespace HeadlessTurn {

struct Outcome {
    QString text;
    std::optional<AssistantEvent::ErrorKind> error;
    std::optional<QString> errorMessage;
    int calls = 0;
    bool timedOut = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Throws the provider's error when the conversation cannot open or the message cannot be
// sent; every other ending is an outcome. The conversation is always ended. Cancelling
// `cancel` ends the turn as the time-out does: the model's turn is stopped.
QCoro::Task<Outcome> run(std::shared_ptr<LanguageModelProvider> provider, QString instructions,
                         QString prompt, QList<BridgedTool> tools, std::chrono::milliseconds timeout,
                         std::shared_ptr<SpeechClock> clock = {}, CancellationToken cancel = {});

// 60 seconds on the on-device model, 120 on any other.
std::chrono::milliseconds defaultTimeout(const LanguageModelProvider& provider);

} // namespace HeadlessTurn

} // namespace orvane
