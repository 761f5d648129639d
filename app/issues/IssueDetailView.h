#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "api/issues/IssueRecords.h"
#include "design/views/ReentryViews.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class AppModel;
class DiscardGuardModifier;
class IssueDetailStore;
class LoadStateView;
class MacRouter;
class MarkdownTextView;
class ReentryBriefView;
class StatusLabel;
class TokenLabel;
class WorkspaceStores;

// The page of one issue: the archived banner, the header (status, identifier, cycle, team,
// follow, edit, archive), the title and description with their editor, the re-entry brief and
// the activity, with the comment box below. It reads and writes the issue only through the
// issue's detail store, which the inspector, the feed and the composer share; it never
// navigates.
class IssueDetailView : public QWidget {
    Q_OBJECT
public:
    IssueDetailView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                    QString issueId, QWidget* parent = nullptr);
    ~IssueDetailView() override;

    const QString& issueId() const { return m_issueId; }
    IssueDetailStore* store() const { return m_store.get(); }
    bool editing() const { return m_editing; }
    const QString& draftTitle() const { return m_draftTitle; }
    const QString& draftDescription() const { return m_draftDescription; }

    // The archive question; tests replace it. Returns true for "Archive issue".
    std::function<bool(QWidget* page, const QString& title, const QString& message)> confirmArchive;
    DiscardGuardModifier* discardGuard() const { return m_discardGuard; }

    // The page's controls, for tests and the snapshot tree.
    QPushButton* editButton() const { return m_editButton; }
    QToolButton* archiveButton() const { return m_archiveButton; }
    QToolButton* followButton() const { return m_followButton; }
    QPushButton* restoreButton() const { return m_restoreButton; }
    QWidget* archivedBanner() const { return m_banner; }
    QLineEdit* titleField() const { return m_titleField; }
    QPlainTextEdit* descriptionEditor() const { return m_descriptionEditor; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QWidget* savingIndicator() const { return m_savingIndicator; }
    // The header's texts after the status: identifier, "· " and the cycle, "Belongs to " and
    // the team (empty when not shown).
    QString identifierText() const;
    QString cycleText() const;
    QString teamText() const;
    QString titleText() const;
    QString descriptionText() const;
    QString briefText() const;
    // The brief's line on what it was built from; empty while there is no brief.
    QString briefMeta() const { return m_briefMeta; }
    QString briefStale() const { return m_briefStale; }

    // The actions, as the buttons run them.
    void startEditing();
    void save();
    void cancelEditing();
    void archive();
    void restore();
    void toggleFollowing();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildContent();
    void syncContent();
    void syncBanner();
    void syncHeader();
    void syncReading();
    void syncEditor();
    void syncBrief();
    void setEditing(bool editing);
    bool draftsChanged() const;
    void refreshIfTop();
    QCoro::Task<void> open();
    QCoro::Task<void> runSave(QString title, QString description);
    QCoro::Task<void> runArchived(bool archived);
    QCoro::Task<void> runFollowing(bool following);

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QString m_issueId;
    std::shared_ptr<IssueDetailStore> m_store;

    bool m_editing = false;
    QString m_draftTitle;
    QString m_draftDescription;
    std::optional<Issue> m_editedFrom; // the issue as editing began on it
    bool m_opened = false;
    std::optional<QCoro::Task<void>> m_opening;
    quint64 m_refreshToken = 0;

    LoadStateView* m_loadState = nullptr;
    QWidget* m_loadingRow = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_feed = nullptr;
    QWidget* m_composer = nullptr;
    QWidget* m_banner = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QHBoxLayout* m_headerRow = nullptr;
    QWidget* m_headerFacts = nullptr;
    QWidget* m_statusSlot = nullptr;
    StatusLabel* m_statusLabel = nullptr;
    TokenLabel* m_identifier = nullptr;
    TokenLabel* m_cycle = nullptr;
    TokenLabel* m_team = nullptr;
    QToolButton* m_followButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QToolButton* m_archiveButton = nullptr;
    QWidget* m_reading = nullptr;
    TokenLabel* m_title = nullptr;
    MarkdownTextView* m_description = nullptr;
    TokenLabel* m_noDescription = nullptr;
    QWidget* m_editor = nullptr;
    QLineEdit* m_titleField = nullptr;
    QPlainTextEdit* m_descriptionEditor = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QWidget* m_savingIndicator = nullptr;
    QVBoxLayout* m_briefBox = nullptr;
    // The brief's contents, each made when first shown; the brief's model as it was made.
    ReentryBriefView* m_briefView = nullptr;
    ReentryBriefModel m_briefModel;
    QWidget* m_briefError = nullptr;
    TokenLabel* m_briefRebuilding = nullptr;
    QString m_briefText;
    QString m_briefMeta;
    QString m_briefStale;
    DiscardGuardModifier* m_discardGuard = nullptr;
};

} // namespace orvane
