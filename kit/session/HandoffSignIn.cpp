#include "kit/session/HandoffSignIn.h"

#include <qcoro/qcorosignal.h>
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
    auto ended = qCoro(this, &HandoffSignIn::finished);
    if (!m_opener(url)) {
        m_running = false;
        throw HandoffSignInError::presentationUnavailable();
    }
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this, attempt] {
        if (m_running && m_attempt == attempt) {
            m_running = false;
            Q_EMIT finished(attempt, std::nullopt, false);
        }
    });
    deadline.start(m_timeoutMs);
    for (;;) {
        const auto [which, callback, cancelled] = co_await std::move(ended);
        if (!self)
            throw HandoffSignInError::cancelled();
        if (which != attempt) {
            ended = qCoro(this, &HandoffSignIn::finished);
            continue;
        }
        if (callback) {
            QUrl answer = *callback;
            co_return answer;
        }
        if (cancelled)
            throw HandoffSignInError::cancelled();
        throw HandoffSignInError::failed(QStringLiteral("The sign-in took too long. Try again."));
    }
}

void HandoffSignIn::cancel() {
    if (!m_running)
        return;
    m_running = false;
    Q_EMIT finished(m_attempt, std::nullopt, true);
}

bool HandoffSignIn::deliverCallback(const QUrl& callback) {
    if (!m_running)
        return false;
    m_running = false;
    Q_EMIT finished(m_attempt, callback, false);
    return true;
}

} // namespace orvane
