#pragma once

#include "ai/dispatch/AssistantTurn.h"
#include "ai/tools/ToolGroup.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// The fixed instruction texts sent to language models, and the builders over them.
namespace AssistantPrompts {

const QString& assistantInstructions();
std::optional<QString> groupNote(ToolGroup group, const QString& pipelineNoun);
// The base text, then the notes of the groups in the order given.
QString instructions(const QList<ToolGroup>& groups, const QString& pipelineNoun);
// The same over a set's groups.
QString chat(const ToolGroupSet& groups, const QString& dealWord);
const QString& answerInstructions();
// "User: …", "Results:", then one line for each of the last six records.
QString answerPrompt(const QString& userText, const QList<AssistantTurn::Record>& records);
const QString& issueDraftInstructions();
inline const QString& voiceCreateIssue() {
    return issueDraftInstructions();
}

} // namespace AssistantPrompts

} // namespace orvane
