#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QUrl>

namespace orvane {

// The local agent's sentences for the views and the notifications.
namespace LocalAgentTexts {

// The name the agent's connection goes by when it has not told its own.
QString defaultClientName();

QString consentExplanation();
QString webListingExplanation();

// Every e-mail address reads "[email hidden]".
QString maskingEmails(const QString& text);
// A lead form's name for a notification: trimmed, masked and quoted; "a lead form" without one.
QString formLabel(const std::optional<QString>& name);
QString connectedElsewhereText(const std::optional<QString>& workspaceName);
// The host (or the whole address without one), with the port unless it is the scheme's default.
QString serverDescription(const QUrl& url);
// A failed connect's text that tells of a time-out or a cancellation.
bool isTimeoutOrCancel(const std::optional<QString>& text);
QString dataFlowDisclosure(const std::optional<QString>& host, bool outsideNetwork);
// None when no scope name is left once colons read as spaces.
std::optional<QString> missingScopesText(const QList<QString>& scopes);

// The signed-out notice.
QString signedOutTitle();
QString signedOutBody();

} // namespace LocalAgentTexts

} // namespace orvane
