#pragma once

#include <optional>
#include <QString>

namespace orvane {

// The local agent's sentences for its notifications.
namespace LocalAgentTexts {

// The name the agent's connection goes by when it has not told its own.
QString defaultClientName();

// Every e-mail address reads "[email hidden]".
QString maskingEmails(const QString& text);
// A lead form's name for a notification: trimmed, masked and quoted; "a lead form" without one.
QString formLabel(const std::optional<QString>& name);

// The signed-out notice.
QString signedOutTitle();
QString signedOutBody();

} // namespace LocalAgentTexts

} // namespace orvane
