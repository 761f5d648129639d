/*
 * Shares one cancelled flag between a source and its tokens through a common State object. Work
 * can poll the flag, throw on it, or register a handler for the source's signal. Without a State,
 * a token drops handlers.
 */
#include "api/core/Cancellation.h"

#include "api/core/APIError.h"

#include <QTimer>

namespace orvane {

bool CancellationToken::isCancelled() const {
    return m_state && m_state->cancelled;
}

void CancellationToken::throwIfCancelled() const {
    if (isCancelled())
        throw APIError::cancelled();
}

QMetaObject::Connection CancellationToken::onCancelled(const QObject* context,
                                                       std::function<void()> handler) const {
    if (!m_state)
        return {};
    if (m_state->cancelled) {
        // Runs from the event loop after this call returns.
        QTimer::singleShot(0, context, std::move(handler));
        return {};
    }
    return QObject::connect(m_state.get(), &State::didCancel, context, std::move(handler),
                            Qt::SingleShotConnection);
}

CancellationSource::CancellationSource()
    : m_state(std::make_shared<CancellationToken::State>()) {}

void CancellationSource::cancel() {
    if (m_state->cancelled)
        return;
    // Set before the signal, so handlers already see it.
    m_state->cancelled = true;
    Q_EMIT m_state->didCancel();
}

bool CancellationSource::isCancelled() const {
    return m_state->cancelled;
}

} // namespace orvane
