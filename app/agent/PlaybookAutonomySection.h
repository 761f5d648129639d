#pragma once

#include "agent/playbook/PlaybookDraft.h"

#include <optional>
#include <QGroupBox>
#include <QList>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace orvane {

class AgentResponderStore;
class PlaybookAgentLink;

// What the local agent may do on its own, edited in the page's draft: the four flags, the
// follow-up team and when next steps fall due. Saves nothing itself.
class PlaybookAutonomySection : public QGroupBox {
    Q_OBJECT
public:
    // `draft` belongs to the page and outlives the section.
    PlaybookAutonomySection(PlaybookAgentLink* link, PlaybookDraft* draft, QWidget* parent = nullptr);

    // Shows the draft again after the page replaced it.
    void syncFromDraft();
    void loadTeams();
    // "<connected>|<demo>|<workspace id>|<client id>": the teams are read again when it changes.
    QString teamsTaskKey() const;

    const std::optional<QList<PlaybookFields::Team>>& teams() const { return m_teams; }
    const std::optional<QString>& teamsError() const { return m_teamsError; }
    bool loadingTeams() const { return m_loadingTeams; }

    QCheckBox* captureLeadsToggle() const { return m_capture; }
    QCheckBox* followUpsToggle() const { return m_followUps; }
    QCheckBox* quoteDraftsToggle() const { return m_quotes; }
    QCheckBox* memoryToggle() const { return m_memory; }
    QLabel* quoteDraftsDetail() const { return m_quotesDetail; }
    QLabel* memoryDetail() const { return m_memoryDetail; }
    QComboBox* teamPicker() const { return m_teamPicker; }
    QWidget* teamRow() const { return m_teamRow; }
    QLabel* teamMessage() const { return m_teamMessage; }
    QPushButton* tryAgainButton() const { return m_tryAgain; }
    QComboBox* dueWithinPicker() const { return m_dueWithin; }
    QLabel* limitsLine() const { return m_limits; }

Q_SIGNALS:
    // The person changed one of the section's draft fields.
    void edited();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<void> runLoad(quint64 generation);
    void cancelLoad();
    void restartIfKeyChanged();
    void watchStore();
    void render();
    void fillTeamPicker();
    void fillDueWithin();
    void changed();

    QPointer<PlaybookAgentLink> m_link;
    PlaybookDraft* m_draft;
    QPointer<AgentResponderStore> m_watchedStore;
    std::optional<QList<PlaybookFields::Team>> m_teams;
    std::optional<QString> m_teamsError;
    bool m_loadingTeams = false;
    quint64 m_generation = 0;
    std::optional<QString> m_runningKey;
    bool m_syncing = false;

    QCheckBox* m_capture;
    QLabel* m_captureDetail;
    QCheckBox* m_followUps;
    QCheckBox* m_quotes;
    QLabel* m_quotesDetail;
    QCheckBox* m_memory;
    QLabel* m_memoryDetail;
    QWidget* m_teamRow;
    QComboBox* m_teamPicker;
    QWidget* m_spinner;
    QLabel* m_teamMessage;
    QWidget* m_errorRow;
    QLabel* m_errorText;
    QPushButton* m_tryAgain;
    QComboBox* m_dueWithin;
    QLabel* m_limits;
};

} // namespace orvane
