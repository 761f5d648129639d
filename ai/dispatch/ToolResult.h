#pragma once

#include "api/core/Coding.h"
#include "kit/stores/PendingIssueDraft.h"

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

// One line of a tool card: a label, a value and an optional note under the value.
struct ConfirmLine {
    QString label;
    QString value;
    std::optional<QString> note;
    friend bool operator==(const ConfirmLine&, const ConfirmLine&) = default;
};

// A follow-up chip under a tool card; at most one of send, fill and navigate is set.
struct SuggestionChip {
    QString label;
    std::optional<QString> send;
    std::optional<QString> fill;
    std::optional<QString> navigate;

    // "Open ORVN-42" leading to the issue's page.
    static SuggestionChip openIssue(const QString& identifier, const QString& issueId);
    static SuggestionChip open(const QString& title, const QString& path);
    // One send chip for each of the first four candidates.
    static QList<SuggestionChip> sendChoices(const QList<ResolvedField>& candidates);
    friend bool operator==(const SuggestionChip&, const SuggestionChip&) = default;
};

// The record rows a read tool offers its card, apart from what the model reads.
struct ToolPresentation {
    struct Row {
        QString id;
        QString title;
        QString detail;
        std::optional<QString> path;
        friend bool operator==(const Row&, const Row&) = default;
    };
    QList<Row> rows;
    bool mayHaveMore = false;

    ToolPresentation() = default;
    // Keeps the first 50 rows; dropping any sets mayHaveMore.
    ToolPresentation(QList<Row> rows, bool mayHaveMore);
    static constexpr qsizetype maxRows = 50;
    friend bool operator==(const ToolPresentation&, const ToolPresentation&) = default;
};
ORVANE_CODING(ToolPresentation::Row, field("id", &ToolPresentation::Row::id),
              field("title", &ToolPresentation::Row::title), field("detail", &ToolPresentation::Row::detail),
              field("path", &ToolPresentation::Row::path))
ORVANE_CODING(ToolPresentation, field("rows", &ToolPresentation::rows),
              field("mayHaveMore", &ToolPresentation::mayHaveMore))

// What a read tool answers: the JSON text the model reads, chips, and optional card rows.
struct ToolResult {
    QString json;
    QList<SuggestionChip> chips;
    std::optional<ToolPresentation> presentation;

    // {"status":"needs_clarification","question":…}: the one form of a question to the person.
    static ToolResult clarification(const QString& question, QList<SuggestionChip> chips = {});
    // "Which project: A or B?" with a send chip for each of the first four.
    static ToolResult whichQuestion(const QString& noun, const QList<ResolvedField>& candidates);
    static ToolResult noSuchRecord(const QString& noun, const QString& name);
    static ToolResult issueNotFound(const QString& reference);
    friend bool operator==(const ToolResult&, const ToolResult&) = default;
};

// What a write tool proposes: a confirmation card with its write, or a question.
class ToolPlan {
public:
    using Execute = std::function<QCoro::Task<ToolResult>()>;
    using ComposerDraft = std::function<PendingIssueDraft()>;
    struct Confirm {
        QList<ConfirmLine> summary;
        Execute execute;
        ComposerDraft composerDraft; // empty: the write cannot move to the composer
    };

    static ToolPlan confirm(QList<ConfirmLine> summary, Execute execute, ComposerDraft draft = {});
    static ToolPlan clarify(ToolResult result);

    bool isConfirm() const { return std::holds_alternative<Confirm>(m_value); }
    std::optional<QList<ConfirmLine>> summary() const;
    std::optional<ToolResult> clarification() const;
    const Confirm* confirmation() const { return std::get_if<Confirm>(&m_value); }
    Confirm* confirmation() { return std::get_if<Confirm>(&m_value); }

private:
    explicit ToolPlan(std::variant<Confirm, ToolResult> value)
        : m_value(std::move(value)) {}
    std::variant<Confirm, ToolResult> m_value;
};

// The label of a tool card, filled by the dispatcher.
struct ToolCardLabel {
    std::optional<QString> subject;
    QList<ConfirmLine> result;
    std::optional<int> resultCount;
    std::optional<QString> question;
    friend bool operator==(const ToolCardLabel&, const ToolCardLabel&) = default;
};

} // namespace orvane
