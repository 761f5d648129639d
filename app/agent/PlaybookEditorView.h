#pragma once

#include "agent/playbook/PlaybookDraft.h"
#include "agent/playbook/PlaybookValidation.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace orvane {

class AgentResponderStore;
class DiscardGuardModifier;
class PlaybookAgentLink;
class PlaybookAutonomySection;

// The local agent's playbook editor: a run of form sections that edit a draft of the
// playbook; nothing reaches the agent until "Save playbook". Follows the stored playbook
// while it holds no unsaved edits.
class PlaybookEditorView : public QWidget {
    Q_OBJECT
public:
    explicit PlaybookEditorView(PlaybookAgentLink* link, QWidget* parent = nullptr);

    const PlaybookDraft& draft() const { return m_draft; }
    const std::optional<ResponderPlaybook>& loadedFrom() const { return m_loadedFrom; }
    const std::optional<PlaybookValidationError>& error() const { return m_error; }
    const std::optional<QDateTime>& savedAt() const { return m_savedAt; }
    bool isDirty() const;

    void load();
    void save();
    void fillWithSample();
    void addOpening();
    void removeOpening(const QString& rowId);
    void horizonChanged(qint64 horizon);
    // Before the host leaves the page: true when nothing unsaved would be lost, or the person
    // chose to discard it (the stored playbook shows again); false to stay.
    bool confirmLeave();

    // Upper bound of the "Earliest visit" stepper for a horizon.
    static qint64 leadTimeCeiling(qint64 horizonDays);
    // The instructions counter line and whether it is over the limit.
    static QString instructionsCounter(const QString& instructions);
    static qsizetype characterCount(const QString& text);

    PlaybookAutonomySection* autonomySection() const { return m_autonomy; }
    DiscardGuardModifier* discardGuard() const { return m_discard; }
    QLineEdit* businessNameField() const { return m_businessName; }
    QComboBox* tonePicker() const { return m_tone; }
    QPlainTextEdit* instructionsEditor() const { return m_instructions; }
    QLabel* instructionsCounterLine() const { return m_counter; }
    QSpinBox* stepper(const QString& name) const;
    QCheckBox* flooringToggle() const { return m_flooring; }
    QWidget* priceGrid() const { return m_priceGrid; }
    QLineEdit* priceField(int row, bool high) const;
    QLineEdit* removalSurchargeField() const { return m_surcharge; }
    QLineEdit* zipsField() const { return m_zips; }
    QLineEdit* feeField() const { return m_fee; }
    QPushButton* addOpeningButton() const { return m_addOpening; }
    QLabel* statusLine() const { return m_status; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* revertButton() const { return m_revert; }
    QPushButton* sampleButton() const { return m_sample; }

    // The current time; tests fix it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AgentResponderStore* store() const;
    void watchStore();
    void storePlaybookChanged(const std::optional<ResponderPlaybook>& playbook);
    void setDraft(PlaybookDraft draft);
    void syncControls();
    void rebuildPrices();
    void rebuildOpenings();
    void edited();
    void render();

    QPointer<PlaybookAgentLink> m_link;
    QPointer<AgentResponderStore> m_watchedStore;
    std::optional<ResponderPlaybook> m_observed;
    PlaybookDraft m_draft;
    std::optional<ResponderPlaybook> m_loadedFrom;
    std::optional<PlaybookValidationError> m_error;
    std::optional<QDateTime> m_savedAt;
    bool m_syncing = false;
    QPointer<QWidget> m_watchedWindow;

    QLineEdit* m_businessName;
    QComboBox* m_tone;
    QPlainTextEdit* m_instructions;
    QLabel* m_counter;
    QCheckBox* m_flooring;
    QWidget* m_priceGrid;
    QGridLayout* m_priceLayout;
    QList<QLineEdit*> m_priceFields;
    QLineEdit* m_surcharge;
    QLineEdit* m_zips;
    QPlainTextEdit* m_includes;
    QPlainTextEdit* m_exclusions;
    QPlainTextEdit* m_assumptions;
    QWidget* m_openings;
    QVBoxLayout* m_openingsLayout;
    QPushButton* m_addOpening;
    QLineEdit* m_fee;
    PlaybookAutonomySection* m_autonomy;
    QLabel* m_status;
    QPushButton* m_save;
    QPushButton* m_revert;
    QPushButton* m_sample;
    DiscardGuardModifier* m_discard;
};

} // namespace orvane
