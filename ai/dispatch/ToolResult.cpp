#include "ai/dispatch/ToolResult.h"

#include "ai/dispatch/ToolJSON.h"

namespace orvane {

using namespace Qt::StringLiterals;

SuggestionChip SuggestionChip::openIssue(const QString& identifier, const QString& issueId) {
    return open(identifier, u"/issues/"_s + issueId);
}

SuggestionChip SuggestionChip::open(const QString& title, const QString& path) {
    SuggestionChip chip;
    chip.label = u"Open "_s + title;
    chip.navigate = path;
    return chip;
}

QList<SuggestionChip> SuggestionChip::sendChoices(const QList<ResolvedField>& candidates) {
    QList<SuggestionChip> chips;
    for (qsizetype i = 0; i < candidates.size() && i < 4; ++i) {
        SuggestionChip chip;
        chip.label = candidates[i].label;
        chip.send = candidates[i].label;
        chips.append(chip);
    }
    return chips;
}

ToolPresentation::ToolPresentation(QList<Row> rows_, bool mayHaveMore_)
    : rows(std::move(rows_))
    , mayHaveMore(mayHaveMore_) {
    if (rows.size() > maxRows) {
        rows.resize(maxRows);
        mayHaveMore = true;
    }
}

ToolResult ToolResult::clarification(const QString& question, QList<SuggestionChip> chips) {
    ToolJSON json;
    json.setString(u"status"_s, u"needs_clarification"_s);
    json.setString(u"question"_s, question);
    return ToolResult{json.render(), std::move(chips), std::nullopt};
}

ToolResult ToolResult::whichQuestion(const QString& noun, const QList<ResolvedField>& candidates) {
    QStringList labels;
    for (const ResolvedField& candidate : candidates)
        labels.append(candidate.label);
    return clarification(u"Which "_s + noun + u": "_s + labels.join(u" or "_s) + u"?"_s,
                         SuggestionChip::sendChoices(candidates));
}

ToolResult ToolResult::noSuchRecord(const QString& noun, const QString& name) {
    return clarification(u"There is no "_s + noun + u" named \u201C"_s + name + u"\u201D."_s);
}

ToolResult ToolResult::issueNotFound(const QString& reference) {
    return clarification(u"I couldn\u2019t find "_s + reference + u". Search for the issue first."_s);
}

ToolPlan ToolPlan::confirm(QList<ConfirmLine> summary, Execute execute, ComposerDraft draft) {
    return ToolPlan(Confirm{std::move(summary), std::move(execute), std::move(draft)});
}

ToolPlan ToolPlan::clarify(ToolResult result) {
    return ToolPlan(std::move(result));
}

std::optional<QList<ConfirmLine>> ToolPlan::summary() const {
    if (const auto* confirm = confirmation())
        return confirm->summary;
    return std::nullopt;
}

std::optional<ToolResult> ToolPlan::clarification() const {
    if (const auto* result = std::get_if<ToolResult>(&m_value))
        return *result;
    return std::nullopt;
}

} // namespace orvane
