/*
 * Condenses a chat into a short block of text lines, and holds the fixed starter chips. build
 * walks the items backwards, has lineOf word each one, and keeps lines while they fit the budget.
 */
#include "ai/session/Recap.h"

#include "ai/dispatch/ToolJSON.h"

#include <QStringList>

namespace orvane {

namespace {

QString stateWord(ToolCardState state) {
    return state == ToolCardState::cancelled ? QStringLiteral("cancelled by the user") : toWire(state);
}

// None for any other kind of item; build skips those without charging the budget.
std::optional<QString> lineOf(const AssistantItem& item) {
    if (const auto* user = std::get_if<AssistantItem::User>(&item.kind))
        return QStringLiteral("- user: ") + user->text;
    if (const auto* answer = std::get_if<AssistantItem::Assistant>(&item.kind))
        return QStringLiteral("- you: ") + answer->text;
    if (const ToolCard* card = item.toolCardPointer())
        return QStringLiteral("- you: used ") + card->name + QStringLiteral(" → ") + stateWord(card->state);
    return std::nullopt;
}

} // namespace

std::optional<QString> Recap::build(const QList<AssistantItem>& items, qsizetype budget,
                                    qsizetype lineLimit) {
    QStringList kept;
    qsizetype total = 0;
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        auto line = lineOf(*it);
        if (!line)
            continue;
        QString text = truncateWithEllipsis(*line, lineLimit);
        const qsizetype length = characterCount(text);
        // Stops at the first line that does not fit instead of trying older, shorter ones, so the
        // recap has no hidden gap. With a budget of 700 and lines of 160, four are kept (640) and
        // the fifth would make 800. The two marker lines and the line breaks are not counted.
        if (total + length > budget)
            break;
        total += length;
        // The walk runs from newest to oldest, so prepending restores the order of the chat.
        kept.prepend(text);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return QStringLiteral("[Earlier in this conversation]\n") + kept.join(QLatin1Char('\n')) +
           QStringLiteral("\n[Now]\n");
}

const QList<SuggestionChip>& StarterSuggestions::all() {
    static const QList<SuggestionChip> chips{
        {QStringLiteral("What’s on my plate?"), QStringLiteral("What's on my plate?"), std::nullopt,
         std::nullopt},
        {QStringLiteral("Due this week"), QStringLiteral("What is due this week?"), std::nullopt,
         std::nullopt},
        {QStringLiteral("Create an issue…"), std::nullopt, QStringLiteral("Create an issue to "),
         std::nullopt},
        {QStringLiteral("What’s overdue?"), QStringLiteral("Which issues are overdue?"), std::nullopt,
         std::nullopt},
    };
    return chips;
}

} // namespace orvane
