#pragma once

#include <QWidget>

#include "agent/approvals/AgentApprovals.h"

#include <optional>

class QScrollArea;

namespace orvane {

// One draft as the person reads it before deciding: who it is for, that it goes out as
// written, the reply with its structured lines, and whether it was changed on the service.
class AgentDraftText : public QWidget {
    Q_OBJECT
public:
    // Without a height the reply area grows with the sheet; the menu panel passes a limit.
    explicit AgentDraftText(AgentDraftReview review, std::optional<int> maxTextHeight = std::nullopt,
                            QWidget* parent = nullptr);

    const AgentDraftReview& review() const { return m_review; }
    QScrollArea* textArea() const { return m_scroll; }

    // The meta line: form, "for" buyer and "drafted" time, joined with " · ".
    static QString metaLine(const AgentDraftReview& review,
                            const QDateTime& now = QDateTime::currentDateTime());
    // The time of an agent event: the short time alone for today, else month, day and time.
    static QString timeText(const QDateTime& at, const QDateTime& now = QDateTime::currentDateTime());

    static const QString sendWarning;
    static const QString changedWarning;

private:
    AgentDraftReview m_review;
    QScrollArea* m_scroll = nullptr;
};

} // namespace orvane
