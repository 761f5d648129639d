#pragma once

#include "ai/dispatch/ToolResult.h"
#include "ai/tools/BridgedTool.h"

#include <exception>
#include <memory>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

namespace orvane {

// Whether a write failed with its answer lost on the way back, so the service may have acted.
bool isLostAnswer(const std::exception_ptr& failure);
// What a card says of such a write: the app's words for a change whose answer was lost.
QString lostAnswerCardText();
// What the model reads of it: {"status":"outcome_unknown","error":…}, the error saying what
// to do before proposing it again.
QString outcomeUnknownJSON(const QString& error);
// The failure a write with a lost answer ends in: the card's words and the model's answer.
ToolCallFailure lostAnswerFailure(const QString& advice);
// Whether a tool's answer is outcome_unknown.
bool isOutcomeUnknown(const QString& json);

// The writes of one conversation whose answer was lost and whose outcome is still unknown,
// each named by what it does (the tool and its arguments), and the keys planned for
// creations, so that the same thing asked again is not made twice. Confined to the main thread.
class UnsettledWrites {
public:
    // A name for a write: the tool and its arguments with the keys sorted.
    static QString nameOf(const QString& tool, const QString& argumentsJSON);

    bool isUnsettled(const QString& write) const { return m_unsettled.contains(write); }
    void markUnsettled(const QString& write) { m_unsettled.insert(write); }
    // The outcome is known now (it landed, or the person was told): the write and its key
    // are forgotten.
    void settle(const QString& write);
    // The key a creation is sent under: the one it was sent under before while its outcome
    // is unknown, else `proposed` (the card's own), kept until it settles.
    QUuid keyFor(const QString& write, const QUuid& proposed);

    // The card's write run on the lost-answer road. A write whose identical earlier send is
    // unsettled is not sent again unless the tool settles such a retry itself (by a key or a
    // look first); it ends with the person told, which settles it. A lost answer leaves the
    // write unsettled and ends in `lostAnswerFailure`.
    static ToolPlan::Execute guard(std::shared_ptr<UnsettledWrites> self, QString write, bool settlesOwnRetry,
                                   ToolPlan::Execute execute);

    void reset();

private:
    QSet<QString> m_unsettled;
    QHash<QString, QUuid> m_keys;
};

} // namespace orvane
