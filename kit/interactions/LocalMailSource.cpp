#include "kit/interactions/LocalMailSource.h"

#include "api/core/WorkerPool.h"
#include "kit/interactions/LocalMailStore.h"

#include <atomic>
#include <exception>
#include <qcoro/qcorofuture.h>
#include <QtConcurrent/QtConcurrentRun>

namespace orvane {

LocalMailSource::LocalMailSource(std::shared_ptr<MailStoreRunning> runner, QTimeZone zone,
                                 std::function<bool()> sandboxed)
    : m_runner(std::move(runner))
    , m_zone(std::move(zone))
    , m_sandboxed(std::move(sandboxed))
    , m_context(std::make_unique<QObject>()) {}

std::shared_ptr<LocalMailSource> LocalMailSource::makeDefault() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return std::make_shared<LocalMailSource>(
        std::make_shared<LocalMailStore>(LocalMailStore::Places::current(), zone), zone,
        [] { return runsInSandbox(); });
}

QCoro::Task<InteractionSourceAccess> LocalMailSource::requestAccess() {
    co_return m_sandboxed&& m_sandboxed() ? InteractionSourceAccess::restricted
                                          : InteractionSourceAccess::granted;
}

QCoro::Task<QList<QString>> LocalMailSource::ownAddresses() {
    QList<QString> copy = m_lastOwnAddresses;
    co_return copy;
}

QCoro::Task<QList<RecordedInteractionItem>>
LocalMailSource::items(DateInterval window, std::function<void(qint64)> progress, CancellationToken cancel) {
    struct Outcome {
        MailReader::Result result;
        std::exception_ptr error;
    };
    auto cancelled = std::make_shared<std::atomic_bool>(cancel.isCancelled());
    const QMetaObject::Connection connection =
        cancel.onCancelled(m_context.get(), [cancelled] { cancelled->store(true); });
    auto runner = m_runner;
    const QTimeZone zone = m_zone;
    QFuture<Outcome> future =
        QtConcurrent::run(WorkerPool::instance(), [runner, zone, window, progress, cancelled] {
            Outcome outcome;
            try {
                const MailReader reader(*runner, zone);
                outcome.result = reader.read(window, progress, [cancelled] { return cancelled->load(); });
            } catch (...) {
                outcome.error = std::current_exception();
            }
            return outcome;
        });
    Outcome outcome = co_await future;
    QObject::disconnect(connection);
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    m_lastOwnAddresses = outcome.result.ownAddresses;
    QList<RecordedInteractionItem> items = std::move(outcome.result.items);
    co_return items;
}

} // namespace orvane
