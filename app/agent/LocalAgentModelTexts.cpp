// The sentences the local agent's views take from the model.

#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentTexts.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Built on the first call and shared by reference afterwards. The text has no trailing space, so
// callers put it at the end of theirs.
const QString& reviewSentence() {
    static const QString text =
        u"While a lead form asks for review (the default), every reply is a draft you approve "
        u"on this computer or on the web."_s;
    return text;
}

// A fragment, not a sentence: it begins in lower case because both uses in dataFlowText put it
// after "only". It brings its own full stop, and the caller adds the space before the review
// sentence.
const QString& whatReachesOrvane() {
    static const QString text =
        u"the composed replies, what the agent records about an inquiry (the lead, a "
        u"follow-up, a quote draft, a note) and the changes you apply reach Orvane."_s;
    return text;
}

// Blank once spaces and tabs are taken off both ends; line breaks count as text.
bool isBlank(const QString& text) {
    // An empty string counts as blank, since all_of is true for an empty range. The space category
    // also takes in characters such as the no-break space.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; });
}

} // namespace

QString LocalAgentModel::connectHint() {
    // The client name is joined in once, on the first call; the same text is returned for the rest
    // of the process.
    static const QString text =
        u"Connect opens Orvane in your browser. Approve “"_s + LocalAgentTexts::defaultClientName() +
        u"” there and the browser hands the approval back to this computer; nothing is "
        u"typed here."_s;
    return text;
}

QString LocalAgentModel::webListingHint() {
    static const QString text =
        u"Once connected, this computer appears under Settings › Agents on the web as “"_s +
        LocalAgentTexts::defaultClientName() +
        u"” and counts as one connected agent. Disconnect here or on the web to remove it."_s;
    return text;
}

QString LocalAgentModel::otherWorkspaceText(const std::optional<QString>& workspaceName) {
    // A missing name and a blank one both take the general sentence, which avoids "lead forms in
    // . Switch to". A usable name is inserted as it is, untrimmed.
    if (workspaceName && !isBlank(*workspaceName)) {
        const QString& name = *workspaceName;
        return u"This computer answers lead forms in "_s + name + u". Switch to "_s + name +
               u" to manage them, or Disconnect and connect again here."_s;
    }
    return u"This computer answers lead forms in another workspace. Switch to it to manage them, "
           u"or Disconnect and connect again here."_s;
}

QString LocalAgentModel::hostLabel(const QUrl& url) {
    QString text = url.host(QUrl::FullyDecoded);
    // Without a host there is nothing to shorten, so the whole address is shown instead of an
    // empty label.
    if (text.isEmpty())
        return url.toString(QUrl::FullyEncoded);
    const int port = url.port();
    // QUrl reports -1 when the address names no port.
    if (port >= 0) {
        const int defaultPort = url.scheme().toLower() == u"http"_s ? 80 : 443;
        if (port != defaultPort)
            text += u":"_s + QString::number(port);
    }
    return text;
}

// Recognises the failure by its English wording alone, in any letter case; "cancel" also matches
// "Cancelled" and "canceled". Rewording such a message elsewhere changes the answer here.
bool LocalAgentModel::isBrowserStepFailure(const std::optional<QString>& text) {
    if (!text)
        return false;
    const QString lowered = text->toLower();
    if (lowered.isEmpty())
        return false;
    return lowered.contains(u"not finished within"_s) || lowered.contains(u"timed out"_s) ||
           lowered.contains(u"cancel"_s);
}

QString LocalAgentModel::dataFlowText(const std::optional<QString>& modelHost, bool inquiriesStayLocal) {
    // No host, or an empty one, selects the last text, where the model runs here;
    // inquiriesStayLocal then plays no part.
    if (modelHost && !modelHost->isEmpty()) {
        if (!inquiriesStayLocal)
            return u"Inquiries are sent to "_s + *modelHost +
                   u", the model server you chose in Settings › AI, and so is what chat reads from "
                   u"Orvane; only "_s +
                   whatReachesOrvane() + u" "_s + reviewSentence();
        return u"What chat reads from Orvane is sent to "_s + *modelHost +
               u", the model server you chose in Settings › AI; inquiries are not, since it is "
               u"outside this computer's network. Only "_s +
               whatReachesOrvane() + u" "_s + reviewSentence();
    }
    return u"Inquiries are answered here; the model runs here. Only the replies it composes, what "
           u"it records about an inquiry (the lead, a follow-up, a quote draft, a note), and the "
           u"changes you apply in chat, reach Orvane. "_s +
           reviewSentence();
}

std::optional<QString> LocalAgentModel::narrowedScopesText(const QList<QString>& scopes) {
    // For example, "leads:write", "" and "notes:read" give "leads write, notes read". The loop
    // takes each scope by value because replace edits it in place.
    QList<QString> names;
    for (QString scope : scopes) {
        scope.replace(u':', u' ');
        if (!scope.isEmpty())
            names.append(scope);
    }
    // No names means no notice at all, so the caller never gets a sentence with an empty list in
    // it.
    if (names.isEmpty())
        return std::nullopt;
    return u"You left out "_s + names.join(u", "_s) +
           u" at consent, so the agent cannot use those. Connect again to add them."_s;
}

} // namespace orvane
