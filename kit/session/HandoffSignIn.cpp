#include "kit/session/HandoffSignIn.h"

#include "api/core/SignalOrGone.h"
#include <QDesktopServices>
#include <QTimer>

namespace orvane {

HandoffSignIn::HandoffSignIn(BrowserOpener opener, int timeoutMs, QObject* parent)
    : QObject(parent)
    , m_opener(opener ? std::move(opener)
                      : BrowserOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
    , m_timeoutMs(timeoutMs) {}

QCoro::Task<QUrl> HandoffSignIn::authenticate(QUrl url, QString clientHeader, bool ephemeral) {
    Q_UNUSED(clientHeader) // a system browser sends no extra headers
    Q_UNUSED(ephemeral)    // nor can it be asked for a private session
    QPointer<HandoffSignIn> self(this);
    if (m_running)
        cancel(); // one browser sign-in at a time
    const quint64 attempt = ++m_attempt;
    m_running = true;
    if (!m_opener(url)) {
        m_running = false;
        m_ends.remove(attempt);
        throw HandoffSignInError::presentationUnavailable();
    }
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this, attempt] {
        if (m_running && m_attempt == attempt)
            finish(std::nullopt, false);
    });
    deadline.start(m_timeoutMs);
    // How an attempt ended is kept until taken, so the signal is awaited only while there is
    // nothing to take: a waiter armed ahead of time would be left behind, never woken.
    while (!m_ends.contains(attempt)) {
        co_await signalOrGone(this, &HandoffSignIn::finished);
        if (!self)
            throw HandoffSignInError::cancelled();
    }
    const End end = m_ends.take(attempt);
    if (end.callback) {
        QUrl answer = *end.callback;
        co_return answer;
    }
    if (end.cancelled)
        throw HandoffSignInError::cancelled();
    throw HandoffSignInError::failed(QStringLiteral("The sign-in took too long. Try again."));
}

void HandoffSignIn::cancel() {
    if (!m_running)
        return;
    finish(std::nullopt, true);
}

void HandoffSignIn::finish(std::optional<QUrl> callback, bool cancelled) {
    m_running = false;
    m_ends.insert(m_attempt, End{callback, cancelled});
    Q_EMIT finished(m_attempt, std::move(callback), cancelled);
}

bool HandoffSignIn::deliverCallback(const QUrl& callback) {
    if (!m_running)
        return false;
    finish(callback, false);
    return true;
}

} // namespace orvane
