/*
 * Supplies the wording of the local agent's notifications; form names and the signed-out body pass
 * through maskingEmails() first.
 */
#include "app/agent/LocalAgentTexts.h"

#include "agent/oauth/MCPOAuthRecords.h"

#include <QRegularExpression>

namespace orvane::LocalAgentTexts {

using namespace Qt::Literals::StringLiterals;

QString defaultClientName() {
    return MCPOAuthConfiguration::clientName;
}

QString maskingEmails(const QString& text) {
    // A match needs a dot and at least two letters after the @, so "a@b" stays as it is.
    static const QRegularExpression pattern(u"[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}"_s);
    if (!pattern.isValid())
        return text;
    QString masked = text;
    masked.replace(pattern, u"[email hidden]"_s);
    return masked;
}

QString formLabel(const std::optional<QString>& name) {
    const QString trimmed = name.value_or(QString()).trimmed();
    // A name made only of spaces counts as no name.
    if (trimmed.isEmpty())
        return u"a lead form"_s;
    return u"“"_s + maskingEmails(trimmed) + u"”"_s;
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
