#include "ai/dispatch/ConfirmBroker.h"

#include "ai/providers/ProviderError.h"
#include "api/core/APIError.h"

#include <QPointer>
#include <QTimer>

namespace orvane {

namespace {

std::exception_ptr cancellation() {
    return std::make_exception_ptr(APIError::cancelled());
}

} // namespace

ConfirmBroker::ConfirmBroker(std::chrono::milliseconds holdCap, bool refusesHolds, TimerFactory timers,
                             QObject* parent)
    : QObject(parent)
    , m_holdCap(holdCap)
    , m_refusesHolds(refusesHolds)
    , m_timers(std::move(timers)) {}

ConfirmBroker::~ConfirmBroker() {
    // A waiter left behind would never resume: end each with a cancellation.
    cancelAll();
}

QString ConfirmBroker::take(Result result) {
    if (auto* error = std::get_if<std::exception_ptr>(&result))
        std::rethrow_exception(*error);
    return std::get<QString>(std::move(result));
}

QString ConfirmBroker::Awaiter::await_resume() {
    return take(std::move(*waiter->result));
}

QCoro::Task<QString> ConfirmBroker::hold(QString callId) {
    if (m_refusesHolds)
        throw HoldRefused();
    if (auto early = m_early.find(callId); early != m_early.end()) {
        Result result = std::move(*early);
        m_early.erase(early);
        m_released.insert(callId);
        QString decision = take(std::move(result));
        co_return decision;
    }
    // A second hold of an identifier that is still held would take the first one's place
    // and leave it waiting for ever; it fails instead.
    if (m_pending.contains(callId) || m_released.contains(callId))
        throw HoldRefused();
    auto waiter = std::make_shared<Waiter>();
    m_pending.insert(callId, waiter);
    QPointer<ConfirmBroker> self(this);
    m_timeouts[callId] = m_timers(m_holdCap, [self, callId] {
        if (self)
            self->resolve(callId, std::make_exception_ptr(ProviderError::toolHoldTimedOut()));
    });
    // A named awaiter: g++ 12 destroys a temporary in a co_await expression twice.
    Awaiter awaiter{waiter};
    QString decision = co_await awaiter;
    co_return decision;
}

void ConfirmBroker::decide(const QString& callId, const QString& decision) {
    resolve(callId, decision);
}

bool ConfirmBroker::claim(const QString& callId) {
    if (!m_pending.contains(callId))
        return false;
    // Never called from the timer itself: it can go at once.
    m_timeouts.erase(callId);
    return true;
}

void ConfirmBroker::cancel(const QString& callId) {
    resolve(callId, cancellation());
}

void ConfirmBroker::cancelAll() {
    const QStringList ids = m_pending.keys();
    for (const QString& id : ids)
        resolve(id, cancellation());
}

void ConfirmBroker::reset() {
    cancelAll();
    m_early.clear();
    m_released.clear();
}

void ConfirmBroker::resolve(const QString& callId, Result result) {
    if (auto timer = m_timeouts.find(callId); timer != m_timeouts.end()) {
        // The timer may be the caller; it goes once control is back in the event loop.
        timer->second.release()->deleteLater();
        m_timeouts.erase(timer);
    }
    if (auto waiter = m_pending.take(callId)) {
        release(callId, waiter, std::move(result));
        return;
    }
    if (m_released.contains(callId))
        return;
    if (auto early = m_early.constFind(callId);
        early != m_early.cend() && std::holds_alternative<std::exception_ptr>(*early))
        return;
    m_early.insert(callId, std::move(result));
}

void ConfirmBroker::release(const QString& callId, const std::shared_ptr<Waiter>& waiter, Result result) {
    m_released.insert(callId);
    waiter->result = std::move(result);
    // Resume from the event loop, never from inside the caller of decide or cancel.
    if (waiter->handle) {
        QTimer::singleShot(0, [waiter] { waiter->handle.resume(); });
    }
}

} // namespace orvane
