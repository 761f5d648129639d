#include "agent/oauth/LoopbackSignIn.h"

#include "agent/core/AgentLog.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

MCPOAuthError LoopbackSignIn::startAddressReused() {
    return MCPOAuthError::authorizationDenied(
        u"invalid_request"_s,
        u"The sign-in link was opened a second time, perhaps by another program on this "
        u"computer, so this sign-in was stopped. Press Connect to try again."_s);
}

MCPOAuthError LoopbackSignIn::startAddressForeign() {
    return MCPOAuthError::authorizationDenied(
        u"invalid_request"_s,
        u"Another user's program on this computer asked for the sign-in link, so this sign-in was "
        u"stopped. Press Connect to try again."_s);
}

QString LoopbackSignIn::startAddressForeignAfterCheck() {
    return u"Another user's program on this computer asked for the sign-in link after the sign-in was "
           u"checked. It was given nothing, and this computer stays connected."_s;
}

MCPOAuthError LoopbackSignIn::startAddressUnchecked(bool looked) {
    if (looked)
        return MCPOAuthError::authorizationDenied(
            u"invalid_request"_s,
            u"Orvane could not check which program asked for the sign-in link: this computer lists no "
            u"program at the other end of its connection, so this sign-in was stopped. Press Connect "
            u"to try again."_s);
    return MCPOAuthError::authorizationDenied(
        u"invalid_request"_s,
        u"Orvane could not check which program asked for the sign-in link, because it could not read "
        u"this computer's network connections, so this sign-in was stopped. Quit and reopen Orvane, "
        u"then press Connect again. If this keeps happening, make sure Orvane may read "
        u"/proc/net/tcp."_s);
}

void LoopbackSignIn::addStart(const QString& key, const QUrl& page, const QString& state) {
    m_starts.insert(key, StartAddress{page, state, 0});
    m_signInKeys.insert(key);
    m_signInStates.append(state);
}

void LoopbackSignIn::expect(const QString& path, const QString& state) {
    m_accepted.reset();
    m_expected = Expected{path, state};
    m_signInPath = path;
    m_signInStates.append(state);
}

void LoopbackSignIn::end() {
    m_starts.clear();
    m_expected.reset();
    m_ended = false;
}

void LoopbackSignIn::finish(bool connected) {
    // A sign-in that ended itself (a start address used twice, say) did not connect.
    m_ended = m_ended.value_or(true) && connected;
    m_decided = false;
    m_starts.clear();
    m_expected.reset();
    m_accepted.reset();
}

void LoopbackSignIn::stop() {
    if (!m_ended)
        m_ended = false;
}

LoopbackReply LoopbackSignIn::reply(const QByteArray& request, const Asker& asker) {
    if (m_ended)
        return {lateAnswer(request).value_or(
                    loopbackHTTPResponse(QByteArrayLiteral("404 Not Found"), LoopbackPages::notFound())),
                std::nullopt, nullptr};
    if (const std::optional<QString> key = loopbackStartKey(request)) {
        const auto found = m_starts.find(*key);
        if (found != m_starts.end())
            return replyToStart(*found, asker);
        // not one of ours: not found
    }
    LoopbackAnswer reply = answer(request);
    if (reply.callback && m_accepted && *reply.callback == *m_accepted) {
        reply.callback.reset(); // the same redirect again (a reload): answered alike, kept once
    } else if (reply.callback && m_accepted) {
        // Another page of this sign-in answered too (a second Connect's, or the same page
        // consented again): the sign-in goes on with the first, and this tab learns how it
        // ended once it has.
        qCInfo(AgentLog::oauth()) << "A redirect for a sign-in answered already held until its end";
        return {};
    } else if (reply.callback && !mayFinish(reply.callback->state)) {
        qCInfo(AgentLog::oauth()) << "A redirect of a page no browser came to ignored";
        reply = {QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired(), std::nullopt};
    } else if (reply.callback) {
        m_accepted = reply.callback;
    }
    return {loopbackHTTPResponse(reply.status, reply.page), std::move(reply.callback), nullptr};
}

LoopbackReply LoopbackSignIn::replyToStart(StartAddress& start, const Asker& asker) {
    if (m_decided) {
        // The sign-in's outcome is decided: the address leads nowhere any more, and whoever asks
        // learns how the sign-in ended once it has. Another user's program is told of all the
        // same.
        if (asker() == LoopbackAsker::otherUser) {
            qCInfo(AgentLog::oauth()) << "Loopback start address asked for by another user after the check";
            m_otherUserSinceCheck = true;
        }
        return {};
    }
    const QByteArray refused =
        loopbackHTTPResponse(QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired());
    // Only a program of this user may have the consent page: the person's browser is one, and a
    // program of another user that read the address off the command line is not. A program
    // that cannot be told is not given it either.
    const LoopbackAsker who = asker();
    switch (who) {
    case LoopbackAsker::person:
        break;
    case LoopbackAsker::otherUser:
        qCInfo(AgentLog::oauth()) << "Loopback start address asked for by another user; sign-in stopped";
        end();
        return {refused, std::nullopt, std::make_exception_ptr(startAddressForeign())};
    case LoopbackAsker::gone:
        // It reads nothing, and was given nothing: the address is still the browser's.
        qCInfo(AgentLog::oauth()) << "Loopback start address asked for by a connection closed already";
        return {refused, std::nullopt, nullptr};
    case LoopbackAsker::unfound:
    case LoopbackAsker::unchecked:
        qCWarning(AgentLog::oauth())
            << "Loopback start address asked for by a program that could not be told;"
               " sign-in stopped";
        end();
        return {refused, std::nullopt,
                std::make_exception_ptr(startAddressUnchecked(who == LoopbackAsker::unfound))};
    }
    if (++start.uses == 1) {
        // A page opened after the sign-in was answered could only be answered too late: the tab
        // learns how the sign-in ended once it has.
        if (m_accepted)
            return {};
        return {loopbackRedirectResponse(start.page), std::nullopt, nullptr};
    }
    // Someone else has the address (it stood on a command line): the consent page this one
    // leads to may already be theirs, so no redirect of this sign-in is trusted any more.
    qCInfo(AgentLog::oauth()) << "Loopback start address used twice; sign-in stopped";
    end();
    return {refused, std::nullopt, std::make_exception_ptr(startAddressReused())};
}

QByteArray LoopbackSignIn::endedAnswer() const {
    if (m_ended.value_or(false))
        return loopbackHTTPResponse(QByteArrayLiteral("200 OK"), LoopbackPages::alreadyConnected());
    return loopbackHTTPResponse(QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired());
}

std::optional<QByteArray> LoopbackSignIn::lateAnswer(const QByteArray& bytes) const {
    if (const std::optional<QString> key = loopbackStartKey(bytes)) {
        if (m_signInKeys.contains(*key))
            return endedAnswer();
        return std::nullopt;
    }
    if (m_signInPath.isEmpty())
        return std::nullopt;
    const LoopbackAnswer reply = loopbackAnswer(bytes, m_signInPath, m_signInStates);
    if (reply.callback)
        return endedAnswer();
    // A redirect of no sign-in of this listener is answered as while one runs.
    if (reply.status.startsWith("400"))
        return loopbackHTTPResponse(reply.status, reply.page);
    return std::nullopt;
}

LoopbackAnswer LoopbackSignIn::answer(const QByteArray& request) const {
    if (!m_expected)
        return {QByteArrayLiteral("404 Not Found"), LoopbackPages::notFound(), std::nullopt};
    QStringList states{m_expected->state};
    for (const StartAddress& start : m_starts)
        states.append(start.state);
    return loopbackAnswer(request, m_expected->path, states);
}

bool LoopbackSignIn::mayFinish(const QString& state) const {
    // A page no browser came to for its start address was not the person's to answer.
    bool ofAStart = false;
    for (const StartAddress& start : m_starts) {
        if (start.state != state)
            continue;
        if (start.uses == 1)
            return true;
        ofAStart = true;
    }
    return !ofAStart && m_expected && m_expected->state == state;
}

} // namespace orvane
