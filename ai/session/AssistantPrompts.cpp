#include "ai/session/AssistantPrompts.h"

#include "ai/dispatch/ToolJSON.h"

#include <QStringList>

namespace orvane::AssistantPrompts {

const QString& assistantInstructions() {
    static const QString text =
        QStringList{
            QStringLiteral(
                "You are Orvane's assistant inside a work tracker. You can search, read and change work "
                "with tools."),
            QStringLiteral("Rules:"),
            QStringLiteral(
                "- Use tools for any workspace fact. Never invent identifiers, titles or names; find "
                "them with search_work, list_my_work or get_issue first."),
            QStringLiteral(
                "- Pass people, projects, teams, statuses, labels and stages by NAME exactly as the user "
                "said them. Pass dates as the spoken phrase (for example \"next Friday\"); never "
                "compute calendar dates."),
            QStringLiteral(
                "- Tools that create or change anything only PROPOSE the change; the user confirms it "
                "in the app and there is no undo. After the tool result, state the outcome in one "
                "short sentence."),
            QStringLiteral(
                "- Call a tool as soon as you have what it requires; leave optional fields out rather "
                "than asking for them."),
            QStringLiteral(
                "- Call each read tool at most once per request; its result is in the transcript, so "
                "reuse it instead of calling again."),
            QStringLiteral(
                "- Answer after at most two tool calls. If a result says \"assumed\", say which one was "
                "taken."),
            QStringLiteral("- If a tool result asks for clarification or lists candidates, ask the user that "
                           "question briefly; never pick for them."),
            QStringLiteral("- Reply in one or two short sentences of plain text."),
        }
            .join(QLatin1Char('\n'));
    return text;
}

std::optional<QString> groupNote(ToolGroup group, const QString& pipelineNoun) {
    switch (group) {
    case ToolGroup::planning:
        return QStringLiteral(
            "- Projects, milestones, initiatives and cycles are named as the user says them; a "
            "health is on_track, at_risk or off_track. To start a cycle with issues: "
            "search_work once for them, then create_cycle once with the days as said and the "
            "issue identifiers from that result.");
    case ToolGroup::clients:
        return QStringLiteral("- The workspace calls its pipeline items ") + pipelineNoun +
               QStringLiteral("s; use that word with the user. Pass amounts as said (for example \"12k\").");
    case ToolGroup::waiting:
        return QStringLiteral(
            "- Waiting items come from list_waiting with a key; resolve them by that key or "
            "title. Nothing is sent to customers.");
    case ToolGroup::invoices:
        return QStringLiteral(
            "- Invoices and quotes are read-only here; the user sends and collects in the app.");
    default:
        return std::nullopt;
    }
}

QString instructions(const QList<ToolGroup>& groups, const QString& pipelineNoun) {
    QStringList notes;
    for (ToolGroup group : groups) {
        if (auto note = groupNote(group, pipelineNoun))
            notes.append(*note);
    }
    if (notes.isEmpty())
        return assistantInstructions();
    return assistantInstructions() + QLatin1Char('\n') + notes.join(QLatin1Char('\n'));
}

QString chat(const ToolGroupSet& groups, const QString& dealWord) {
    return instructions(groups.groups(), dealWord);
}

const QString& answerInstructions() {
    static const QString text =
        QStringList{
            QStringLiteral(
                "You are Orvane's assistant inside a work tracker. The lookups are done; their results "
                "are quoted below."),
            QStringLiteral(
                "Answer the user's request in one or two short sentences of plain text using only those "
                "results."),
            QStringLiteral(
                "If a result asked a question, ask the user that question. Do not mention tools or "
                "JSON."),
        }
            .join(QLatin1Char('\n'));
    return text;
}

QString answerPrompt(const QString& userText, const QList<AssistantTurn::Record>& records) {
    QStringList lines{QStringLiteral("User: ") + userText, QStringLiteral("Results:")};
    for (qsizetype i = std::max<qsizetype>(0, records.size() - 6); i < records.size(); ++i) {
        const AssistantTurn::Record& record = records[i];
        QString line = QStringLiteral("- ") + record.name;
        if (record.subject)
            line += QStringLiteral(" (") + *record.subject + QLatin1Char(')');
        line += QStringLiteral(": ") + truncateWithEllipsis(record.json, 600);
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

const QString& issueDraftInstructions() {
    static const QString text =
        QStringList{
            QStringLiteral("You convert one spoken request into JSON for creating a work-tracker issue."),
            QStringLiteral("Rules:"),
            QStringLiteral("- Fill only fields the speaker actually said; omit all others."),
            QStringLiteral(
                "- title: a short imperative summary of the task itself (never the words \"create an "
                "issue\")."),
            QStringLiteral("- assigneeName, projectName, labelNames: copy names verbatim as spoken."),
            QStringLiteral(
                "- dueDatePhrase: the spoken date words verbatim (for example \"September 21st\" or "
                "\"next Friday\"). Never compute a date."),
            QStringLiteral("- commentBody: a comment the speaker asked to post, in their words."),
            QStringLiteral("- priority only if explicitly stated."),
            QStringLiteral("Output: one JSON object, nothing else."),
        }
            .join(QLatin1Char('\n'));
    return text;
}

} // namespace orvane::AssistantPrompts
