/*
 * Runs model pulls as coroutines and publishes their progress by model name. pull() registers a
 * model in both maps and starts run(), which awaits runPull() and then clears the entries, counts
 * a finished pull and shows the toast. runPull() folds the answer's lines into a progress value
 * and turns each ending, exceptions included, into an outcome. A shared alive flag tells resumed
 * coroutines whether the object still exists.
 */
#include "ai/models/OllamaModelDownloads.h"

#include "ai/models/OllamaHostPolicy.h"
#include "ai/providers/ModelServerTransport.h"

namespace orvane {

namespace {

// The bar moves in steps of half a per cent; other lines are folded without telling anyone.
int step(const OllamaPullProgress& progress) {
    // A fraction of 0.252 and one of 0.254 both give 50, while 0.257 gives 51. An unknown fraction
    // counts as 0.
    return int(progress.fraction().value_or(0) * 200);
}

} // namespace

OllamaModelDownloads::OllamaModelDownloads(std::shared_ptr<OllamaTransport> transport, QObject* parent)
    : QObject(parent)
    , transport_(transport ? std::move(transport) : std::make_shared<NetworkOllamaTransport>()) {}

OllamaModelDownloads::~OllamaModelDownloads() {
    *alive_ = false;
    for (const auto& source : std::as_const(tasks_))
        source->cancel();
}

std::optional<OllamaPullProgress> OllamaModelDownloads::progress(const QString& model) const {
    const auto found = active_.constFind(model);
    if (found == active_.cend())
        return std::nullopt;
    return *found;
}

void OllamaModelDownloads::pull(const QString& model, const QUrl& host, const QString& displayName,
                                Toast toast) {
    // The model name alone is the key, so a second pull of it is ignored even for another host.
    if (tasks_.contains(model))
        return;
    if (OllamaHostPolicy::hostVerdict(host).kind != OllamaHostPolicy::Verdict::Kind::loopback)
        return;
    // Both maps are filled before run() starts, because it may reach its clean-up without
    // suspending.
    active_.insert(model, OllamaPullProgress{});
    auto source = std::make_shared<CancellationSource>();
    tasks_.insert(model, source);
    Q_EMIT activeChanged(model);
    run(model, host, displayName, std::move(toast), source->token());
}

void OllamaModelDownloads::cancel(const QString& model) {
    // Only the request to stop is made here. The entries stay until run() resumes, so isRunning()
    // remains true and a new pull of this model is refused until then.
    if (const auto source = tasks_.value(model))
        source->cancel();
}

QCoro::Task<void> OllamaModelDownloads::run(QString model, QUrl host, QString displayName, Toast toast,
                                            CancellationToken cancel) {
    // This copy lives in the coroutine frame and can be read after the object is gone; alive_
    // itself could not.
    const std::shared_ptr<bool> alive = alive_;
    const PullOutcome outcome = co_await runPull(model, host, cancel);
    if (!*alive)
        co_return;
    // Entries go before the signal, so a listener sees the model as no longer running and may pull
    // it again.
    tasks_.remove(model);
    active_.remove(model);
    Q_EMIT activeChanged(model);
    switch (outcome.kind) {
    case PullOutcome::Kind::finished:
        ++finished_;
        Q_EMIT finishedChanged(finished_);
        if (toast)
            toast(OrvaneTone::ok, displayName + QStringLiteral(" downloaded"), std::nullopt);
        break;
    case PullOutcome::Kind::cancelled:
        break;
    case PullOutcome::Kind::failed:
        if (toast)
            toast(OrvaneTone::bad, displayName + QStringLiteral(" didn’t download"), outcome.message);
        break;
    }
}

QCoro::Task<PullOutcome> OllamaModelDownloads::runPull(QString model, QUrl host, CancellationToken cancel) {
    const std::shared_ptr<bool> alive = alive_;
    // Holding the transport here keeps it alive for the stream even if the object is destroyed
    // meanwhile.
    std::shared_ptr<OllamaTransport> transport = transport_;
    OllamaPullProgress progress;
    OllamaPullProgress previous = progress;
    try {
        HTTPRequest request = OllamaPullProgress::makePullRequest(host, model);
        ModelServerLines answer = co_await transport->lines(std::move(request), cancel);
        for (;;) {
            std::optional<QByteArray> line = co_await answer.lines->next();
            if (!line)
                break;
            progress.apply(*line);
            if (progress.phase != previous.phase || step(progress) != step(previous)) {
                // The flag is tested first because active_ dies with the object. A direct call of
                // runPull() for a model without an entry publishes nothing.
                if (*alive && active_.contains(model)) {
                    active_[model] = progress;
                    Q_EMIT activeChanged(model);
                }
            }
            // Updated on every line, published or not; a crossed step still shows up between two
            // neighbouring lines.
            previous = progress;
            if (cancel.isCancelled())
                break;
        }
        // Cancellation is judged before the status, so a stream cut short by it is not reported as
        // a failure.
        if (cancel.isCancelled())
            co_return PullOutcome{PullOutcome::Kind::cancelled, {}};
        if (answer.status == 200) {
            // Status 200 alone is not success, since the stream can end early; the "success" line
            // must have arrived.
            if (progress.phase == OllamaPullProgress::Phase::done)
                co_return PullOutcome{PullOutcome::Kind::finished, {}};
            co_return PullOutcome{PullOutcome::Kind::failed,
                                  QStringLiteral("Ollama stopped before the model finished downloading.")};
        }
        co_return PullOutcome{PullOutcome::Kind::failed, QStringLiteral("Ollama answered with HTTP ") +
                                                             QString::number(answer.status) +
                                                             QLatin1Char('.')};
    } catch (const OllamaPullProgress::Failure& failure) {
        // Thrown by apply() when a line carries the server's error text.
        co_return PullOutcome{PullOutcome::Kind::failed, failure.message()};
    } catch (const ModelServerTransportError& error) {
        // A transport error caused by cancelling must end as cancelled, or the person would get a
        // failure toast.
        if (cancel.isCancelled() || error.isCancelled())
            co_return PullOutcome{PullOutcome::Kind::cancelled, {}};
        co_return PullOutcome{PullOutcome::Kind::failed, QString::fromUtf8(error.what())};
    } catch (const std::exception& error) {
        if (cancel.isCancelled())
            co_return PullOutcome{PullOutcome::Kind::cancelled, {}};
        co_return PullOutcome{PullOutcome::Kind::failed, QString::fromUtf8(error.what())};
    }
}

} // namespace orvane
