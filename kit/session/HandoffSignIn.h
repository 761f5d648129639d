#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace orvane {

// How a browser sign-in ended without a callback.
class HandoffSignInError : public std::exception {
public:
    enum class Kind { failed, cancelled, presentationUnavailable };
    static HandoffSignInError failed(QString message) {
        return HandoffSignInError(Kind::failed, std::move(message));
    }
    static HandoffSignInError cancelled() { return HandoffSignInError(Kind::cancelled, {}); }
    static HandoffSignInError presentationUnavailable() {
        return HandoffSignInError(Kind::presentationUnavailable, {});
    }

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; } // for `failed`
    const char* what() const noexcept override { return m_what.constData(); }
    friend bool operator==(const HandoffSignInError& a, const HandoffSignInError& b) {
        return a.m_kind == b.m_kind && a.m_message == b.m_message;
    }

private:
    HandoffSignInError(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message))
        , m_what(m_message.toUtf8()) {}
    Kind m_kind;
    QString m_message;
    QByteArray m_what;
};

// Opens a sign-in start page and answers the "orvane://auth/callback" address it ends at.
class WebAuthenticationRunner {
public:
    virtual ~WebAuthenticationRunner() = default;
    // Throws HandoffSignInError.
    virtual QCoro::Task<QUrl> authenticate(QUrl url, QString clientHeader, bool ephemeral) = 0;
    virtual void cancel() = 0;
};

// The browser sign-in of the desktop: the start page opens in the person's own browser, and
// the callback comes back to the running application as an orvane:// link (through the
// desktop entry and the single-instance channel), which hands it to `deliverCallback`.
// A system browser cannot carry the client header or run a private session; the service
// learns the platform from the start address instead.
class HandoffSignIn : public QObject, public WebAuthenticationRunner {
    Q_OBJECT
public:
    using BrowserOpener = std::function<bool(const QUrl&)>;

    // `opener` defaults to the desktop's browser; `timeoutMs` bounds the wait for the
    // callback (a callback after the attempt's lifetime is refused anyway).
    explicit HandoffSignIn(BrowserOpener opener = {}, int timeoutMs = 185'000, QObject* parent = nullptr);

    QCoro::Task<QUrl> authenticate(QUrl url, QString clientHeader, bool ephemeral) override;
    void cancel() override;

    // A callback address arrived; true when a sign-in was waiting for it.
    bool deliverCallback(const QUrl& callback);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void finished(quint64 attempt, std::optional<QUrl> callback, bool cancelled);

private:
    struct End {
        std::optional<QUrl> callback;
        bool cancelled = false;
    };
    void finish(std::optional<QUrl> callback, bool cancelled);

    BrowserOpener m_opener;
    int m_timeoutMs;
    bool m_running = false;
    quint64 m_attempt = 0;
    QHash<quint64, End> m_ends; // attempts that ended and whose caller has not yet resumed
};

} // namespace orvane
