#pragma once

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>

namespace orvane {

// Cooperative cancellation, shared by every store and loop of the client. The owner of
// some work keeps a CancellationSource and hands its token down; every wait that can take
// time (a transfer, a timer, a child task) checks the token, and cancelling ends the work
// in APIError's cancelled case. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool isCancelled() const;
    // Throws APIError's cancelled case when cancelled.
    void throwIfCancelled() const;
    // Calls `handler` on the main thread once, when cancelled (at once if already so),
    // unless `context` is gone by then. The returned connection can be dropped early.
    QMetaObject::Connection onCancelled(const QObject* context, std::function<void()> handler) const;

private:
    friend class CancellationSource;
    class State;
    explicit CancellationToken(std::shared_ptr<State> state)
        : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

class CancellationSource {
public:
    CancellationSource();
    CancellationToken token() const { return CancellationToken(m_state); }
    void cancel();
    bool isCancelled() const;

private:
    std::shared_ptr<CancellationToken::State> m_state;
};

class CancellationToken::State : public QObject {
    Q_OBJECT
public:
    bool cancelled = false;
Q_SIGNALS:
    void didCancel();
};

} // namespace orvane
