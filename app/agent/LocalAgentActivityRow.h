#pragma once

#include <QWidget>

#include "agent/store/AgentJournalRecords.h"

#include <functional>
#include <QDateTime>
#include <QList>

class QPushButton;

namespace orvane {

class ClampedText;

// One entry of the agent's activity: its kind's symbol, the summary as the agent wrote it, the
// form and time, and, when the host can open them, buttons for its first three links.
class LocalAgentActivityRow : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const AgentActivityLink&)>;

    // `compact` (the tray panel) keeps the summary to two lines, else three.
    LocalAgentActivityRow(const AgentActivityEntry& entry, bool compact, Open open = {},
                          QWidget* parent = nullptr);

    const AgentActivityEntry& entry() const { return m_entry; }
    ClampedText* summary() const { return m_summary; }
    const QList<QPushButton*>& linkButtons() const { return m_links; }

    // The form's name, when there is one, and the time, joined with " · ".
    static QString metaLine(const AgentActivityEntry& entry,
                            const QDateTime& now = QDateTime::currentDateTime());
    static QString linkHelp(const AgentActivityLink& link);
    static constexpr int maxLinks = 3;

private:
    AgentActivityEntry m_entry;
    ClampedText* m_summary = nullptr;
    QList<QPushButton*> m_links;
};

} // namespace orvane
