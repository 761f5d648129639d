#pragma once

// The states of one sign-in on the loopback listener: its start addresses and how often each was
// asked for, the redirect it took, the tabs held until it ends and the late ones answered after,
// with no socket of its own. The listener hands it each request's bytes and writes, holds or
// hands on what it says.

#include "agent/oauth/LoopbackPages.h"
#include "agent/oauth/LoopbackPeerCheck.h"
#include "agent/oauth/MCPOAuthError.h"

#include <exception>
#include <functional>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace orvane {

// What the listener does with one request.
struct LoopbackReply {
    // Written at once; none when the connection is held until the sign-in ends.
    std::optional<QByteArray> response;
    // The redirect for the running wait, handed on once the response is written.
    std::optional<LoopbackCallback> callback;
    // How the sign-in ended with this request, when it did.
    std::exception_ptr ended;
};

class LoopbackSignIn {
public:
    // Who asked through the request's connection; asked only for a start address of the sign-in.
    using Asker = std::function<LoopbackAsker()>;

    // How the sign-in ends when its start address is used a second time.
    static MCPOAuthError startAddressReused();
    // How it ends when a start address is asked for by another user's program.
    static MCPOAuthError startAddressForeign();
    // What the person is told when another user's program asked for a start address once the
    // sign-in's outcome was decided.
    static QString startAddressForeignAfterCheck();
    // How it ends when the program that asked for a start address could not be told, because
    // the kernel could not be asked and its tables not read (`looked` false), or because it
    // lists no socket at the other end of an open connection.
    static MCPOAuthError startAddressUnchecked(bool looked);

    // What to do with one request's bytes.
    LoopbackReply reply(const QByteArray& request, const Asker& asker);
    // The answer for one request's bytes, given what the current wait expects.
    LoopbackAnswer answer(const QByteArray& request) const;

    // A wait for the redirect to `path` carrying `state` begins; the redirect of a wait before is
    // forgotten.
    void expect(const QString& path, const QString& state);
    // Whether a redirect carrying `state` may finish the sign-in: the wait's own state, or that
    // of a start address used once.
    bool mayFinish(const QString& state) const;
    // The redirect the wait took.
    void take(const LoopbackCallback& callback) { m_accepted = callback; }

    // A start address to `page` (of its own `state`) under `key`.
    void addStart(const QString& key, const QUrl& page, const QString& state);
    void withdrawStart(const QString& key) { m_starts.remove(key); }
    // The start addresses' check has passed: the outcome waits only for the tokens' write, and a
    // start address asked for from now on is held until the sign-in ends.
    void decide() { m_decided = true; }
    bool otherUserAskedSinceCheck() const { return m_otherUserSinceCheck; }

    // Whether it has ended, and how.
    bool hasEnded() const { return m_ended.has_value(); }
    // Ends it without connecting: nothing of it is accepted any more.
    void end();
    // Ends it as the flow says: connected unless it ended itself first.
    void finish(bool connected);
    // Ends it as a stop does: without connecting, unless it ended already.
    void stop();
    // The answer to a tab of the sign-in once it has ended: how it ended.
    QByteArray endedAnswer() const;
    // Forgets everything of it.
    void reset() { *this = LoopbackSignIn(); }

private:
    struct Expected {
        QString path;
        QString state;
    };
    struct StartAddress {
        QUrl page;
        QString state;
        int uses = 0;
    };

    LoopbackReply replyToStart(StartAddress& start, const Asker& asker);
    // The answer to a request after the sign-in ended, when it is one of that sign-in's.
    std::optional<QByteArray> lateAnswer(const QByteArray& bytes) const;

    std::optional<Expected> m_expected;
    // The redirect accepted for the current wait: the same one again is answered alike; another,
    // from the same page or another one, is not taken.
    std::optional<LoopbackCallback> m_accepted;
    QHash<QString, StartAddress> m_starts;
    // What the sign-in had, for its late tabs: its start addresses' keys, its states.
    QSet<QString> m_signInKeys;
    QStringList m_signInStates;
    QString m_signInPath;
    // How the sign-in ended (connected or not); none while it runs.
    std::optional<bool> m_ended;
    bool m_decided = false;
    bool m_otherUserSinceCheck = false;
};

} // namespace orvane
