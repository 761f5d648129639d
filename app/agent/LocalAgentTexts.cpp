#include "app/agent/LocalAgentTexts.h"

#include "agent/oauth/MCPOAuthRecords.h"

#include <QRegularExpression>

namespace orvane::LocalAgentTexts {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString& reviewSentence() {
    static const QString text =
        u"While a lead form asks for review (the default), every reply is a draft you approve "
        u"on this computer or on the web."_s;
    return text;
}

const QString& whatReachesOrvane() {
    static const QString text =
        u"the composed replies, what the agent records about an inquiry (the lead, a "
        u"follow-up, a quote draft, a note) and the changes you apply reach Orvane."_s;
    return text;
}

} // namespace

QString defaultClientName() {
    return MCPOAuthConfiguration::clientName;
}

QString consentExplanation() {
    static const QString text =
        u"Connect opens Orvane in your browser. Approve “"_s + defaultClientName() +
        u"” there and the browser hands the approval back to this computer; nothing is "
        u"typed here."_s;
    return text;
}

QString webListingExplanation() {
    static const QString text =
        u"Once connected, this computer appears under Settings › Agents on the web as “"_s +
        defaultClientName() +
        u"” and counts as one connected agent. Disconnect here or on the web to remove it."_s;
    return text;
}

QString maskingEmails(const QString& text) {
    static const QRegularExpression pattern(u"[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}"_s);
    if (!pattern.isValid())
        return text;
    QString masked = text;
    masked.replace(pattern, u"[email hidden]"_s);
    return masked;
}

QString formLabel(const std::optional<QString>& name) {
    const QString trimmed = name.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return u"a lead form"_s;
    return u"“"_s + maskingEmails(trimmed) + u"”"_s;
}

QString connectedElsewhereText(const std::optional<QString>& workspaceName) {
    if (workspaceName && !workspaceName->trimmed().isEmpty()) {
        const QString& name = *workspaceName;
        return u"This computer answers lead forms in "_s + name + u". Switch to "_s + name +
               u" to manage them, or Disconnect and connect again here."_s;
    }
    return u"This computer answers lead forms in another workspace. Switch to it to manage them, or "
           u"Disconnect "
           u"and connect again here."_s;
}

QString serverDescription(const QUrl& url) {
    QString text = url.host(QUrl::FullyDecoded);
    if (text.isEmpty())
        text = url.toString(QUrl::FullyEncoded);
    const int port = url.port();
    if (port >= 0) {
        const int defaultPort = url.scheme().toLower() == u"http"_s ? 80 : 443;
        if (port != defaultPort)
            text += u":"_s + QString::number(port);
    }
    return text;
}

bool isTimeoutOrCancel(const std::optional<QString>& text) {
    if (!text)
        return false;
    const QString lowered = text->toLower();
    if (lowered.isEmpty())
        return false;
    return lowered.contains(u"not finished within"_s) || lowered.contains(u"timed out"_s) ||
           lowered.contains(u"cancel"_s);
}

QString dataFlowDisclosure(const std::optional<QString>& host, bool outsideNetwork) {
    if (host && !host->isEmpty()) {
        if (!outsideNetwork)
            return u"Inquiries are sent to "_s + *host +
                   u", the model server you chose in Settings › AI, and so is what chat reads from Orvane; only "_s +
                   whatReachesOrvane() + u" "_s + reviewSentence();
        return u"What chat reads from Orvane is sent to "_s + *host +
               u", the model server you chose in Settings › AI; inquiries are not, since it is outside this "
               u"computer's network. Only "_s +
               whatReachesOrvane() + u" "_s + reviewSentence();
    }
    return u"Inquiries are answered here; the model runs here. Only the replies it composes, what it records "
           u"about "
           u"an inquiry (the lead, a follow-up, a quote draft, a note), and the changes you apply in chat, "
           u"reach "
           u"Orvane. "_s +
           reviewSentence();
}

std::optional<QString> missingScopesText(const QList<QString>& scopes) {
    QList<QString> names;
    for (QString scope : scopes) {
        scope.replace(u':', u' ');
        if (!scope.isEmpty())
            names.append(scope);
    }
    if (names.isEmpty())
        return std::nullopt;
    return u"You left out "_s + names.join(u", "_s) +
           u" at consent, so the agent cannot use those. Connect again to add them."_s;
}

QString signedOutTitle() {
    return u"The local agent needs you"_s;
}

QString signedOutBody() {
    return maskingEmails(
        u"Signed out of Orvane: the agent is paused. Inquiries wait in Orvane for up to 7 days. "
        u"Sign in to resume."_s);
}

} // namespace orvane::LocalAgentTexts
