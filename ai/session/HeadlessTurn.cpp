/*
 * Runs one model turn from opening the conversation to a single Outcome. The finished object is
 * shared by four sources: the provider's terminal event, the release of the last sink copy, the
 * time-out timer and the cancellation token. run opens the conversation, sends the prompt, then
 * waits on that object. Afterwards it detaches the timer and the token, stops the model's turn
 * where it may still be going, ends the conversation and adds the number of tool calls.
 */
#include "ai/session/HeadlessTurn.h"

#include "ai/dispatch/AssistantToolDispatcher.h"
#include "ai/dispatch/ConfirmBroker.h"
#include "ai/dispatch/ToolDescriptors.h"
#include "kit/speech/SpeechOutcome.h"

#include <QCoreApplication>

namespace orvane::HeadlessTurn {

namespace {

// The duration's standard text form: its seconds as a decimal number, then " seconds".
QString durationText(std::chrono::milliseconds duration) {
    // The 'g' format drops trailing zeros, so 60000 ms gives "60" and needs ".0" added to read
    // "60.0 seconds", while 1500 ms is already "1.5".
    QString number = QString::number(std::chrono::duration<double>(duration).count(), 'g', 15);
    if (!number.contains(QLatin1Char('.')))
        number += QStringLiteral(".0");
    return number + QStringLiteral(" seconds");
}

} // namespace

std::chrono::milliseconds defaultTimeout(const LanguageModelProvider& provider) {
    return provider.id() == LanguageModelProviderID::appleIntelligence ? std::chrono::seconds(60)
                                                                       : std::chrono::seconds(120);
}

// The parameters are taken by value because the coroutine frame has to own them across every
// co_await; a reference could dangle once the caller moved on.
QCoro::Task<Outcome> run(std::shared_ptr<LanguageModelProvider> provider, QString instructions,
                         QString prompt, QList<BridgedTool> tools, std::chrono::milliseconds timeout,
                         std::shared_ptr<SpeechClock> clock, CancellationToken cancel) {
    if (!clock)
        clock = SpeechClock::system();
    auto broker = std::make_shared<ConfirmBroker>(std::chrono::seconds(600), true);
    // This turn has no workspace to give, so it suits tools that need none, such as those from
    // BridgedTool::fromRuntimeSpec.
    auto noWorkspace = []() -> QCoro::Task<std::optional<AssistantWorkspaceContext>> {
        co_return std::nullopt;
    };
    auto dispatcher = AssistantToolDispatcher::create(
        std::make_shared<UnavailableAssistantAPI>(), noWorkspace, tools, broker,
        [] { return QDateTime::currentDateTimeUtc(); }, false);
    auto turn = std::make_shared<AssistantTurn>(false);
    dispatcher->setTurn(turn);

    SpeechOutcome<Outcome> finished;
    // The events stop when the conversation lets go of the last copy of its sink: a turn
    // that ends that way without an answer or error is cancelled, not left to the timer.
    struct StreamEnd {
        explicit StreamEnd(SpeechOutcome<Outcome> outcome)
            : finished(std::move(outcome)) {}
        // Not copyable, because each copy's destructor would post its own cancelled outcome; there
        // has to be exactly one, held through the shared pointer.
        StreamEnd(const StreamEnd&) = delete;
        StreamEnd& operator=(const StreamEnd&) = delete;
        SpeechOutcome<Outcome> finished;
        ~StreamEnd() {
            // Without an application object there is no event loop to post to, as during shutdown.
            if (!QCoreApplication::instance())
                return;
            // Events queued to one receiver from the same thread run in posting order, so an
            // answer the sink posted just before its release is set ahead of this cancellation.
            // The lambda copies finished because this object is already being destroyed.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [finished = finished]() mutable {
                    finished.setValue(Outcome{QString(), AssistantEvent::ErrorKind::cancelled,
                                              QStringLiteral("cancelled"), 0, false});
                },
                Qt::QueuedConnection);
        }
    };
    auto streamEnd = std::make_shared<StreamEnd>(finished);
    // The outcome is settled from the event loop, never inside the provider's own call.
    AssistantEventSink sink = [finished, streamEnd](const AssistantEvent& event) {
        if (!event.isTerminal())
            return;
        const Outcome outcome = event.kind == AssistantEvent::Kind::done
                                    ? Outcome{event.text, std::nullopt, std::nullopt, 0, false}
                                    : Outcome{QString(), event.errorKind, event.text, 0, false};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [finished, outcome]() mutable { finished.setValue(outcome); },
            Qt::QueuedConnection);
    };
    // Gives up this frame's own reference. If it stayed, the destructor could not run while run is
    // waiting, and a dropped stream would go unnoticed until the time-out.
    streamEnd.reset();
    std::shared_ptr<ConversationHandle> conversation =
        co_await provider->startConversation(instructions, bindAll(tools, dispatcher), std::move(sink));

    // co_await is not allowed inside a catch handler, so the exception is kept, the conversation
    // is ended, and only then is it thrown again.
    std::exception_ptr sendFailure;
    try {
        co_await conversation->send(prompt);
    } catch (...) {
        sendFailure = std::current_exception();
    }
    if (sendFailure) {
        co_await conversation->end();
        std::rethrow_exception(sendFailure);
    }

    const QString expired =
        QStringLiteral("The model did not finish within ") + durationText(timeout) + QLatin1Char('.');
    // The time-out counts from here, after the send has returned, so the time spent opening the
    // conversation is not part of it.
    const int timer = clock->schedule(clock->now() + timeout, [finished, expired]() mutable {
        finished.setValue(Outcome{QString(), AssistantEvent::ErrorKind::generation, expired, 0, true});
    });
    QObject context;
    // timedOut is set here too, since it is what makes the code below call cancelTurn. Tell the
    // two endings apart by the error kind: cancelled here, generation for the timer.
    const QMetaObject::Connection stop = cancel.onCancelled(&context, [finished]() mutable {
        finished.setValue(
            Outcome{QString(), AssistantEvent::ErrorKind::cancelled, QStringLiteral("cancelled"), 0, true});
    });
    Outcome outcome = co_await finished;
    QObject::disconnect(stop);
    clock->unschedule(timer);
    // Only the timer and the token leave a turn that may still be running, and it has to be
    // stopped before the conversation ends.
    if (outcome.timedOut)
        co_await conversation->cancelTurn();
    co_await conversation->end();
    // Every outcome above carries 0 calls as a placeholder; the real count comes from the turn
    // shared with the dispatcher.
    outcome.calls = turn->calls();
    co_return outcome;
}

} // namespace orvane::HeadlessTurn
