#pragma once

#include <optional>
#include <QString>

namespace orvane {

// The message that sends a local model back to work when its reply stopped short: it said
// nothing, promised to look something up instead of calling the tool, or asked permission for
// a change that the confirmation card asks for anyway. None when the reply stands.
// `toolCalled`: a tool round has already run in this turn. `request`: the turn's request text.
std::optional<QString> followUpNudge(const QString& reply, bool toolCalled,
                                     const std::optional<QString>& request);

namespace FollowUpNudge {

inline const QString emptyReply =
    QStringLiteral("You did not reply. Answer my last message, calling a tool first if it needs one.");
inline const QString promisedLookUp = QStringLiteral("Go ahead: call the tool now, then answer.");
inline const QString askedPermission =
    QStringLiteral("Go ahead: call that tool now. Its card asks me to confirm, so don't ask first.");

// The rules behind it, for their own tests.
bool isWriteRequest(const QString& request);
bool announcesActionAndAsksPermission(const QString& reply);
bool onlyAsksPermission(const QString& reply);
bool promisesToLookUp(const QString& reply);

} // namespace FollowUpNudge

} // namespace orvane
