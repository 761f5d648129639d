#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include "api/crm/NoteRecords.h"
#include "app/notes/NoteLinksRow.h"
#include "app/notes/NoteRows.h"
#include "design/page/FormSheetChrome.h"
#include "kit/errors/PresentableError.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace orvane {

class AppModel;
class ClientsStore;
class DiscardGuardModifier;
class MacRouter;
class RelatedNames;
class WorkspaceStores;

// The page of one CRM note: found among the clients store's notes or fetched by id, read with
// its Markdown body, edited in place (title, body and record links), archived and restored.
// A note the service says does not exist shows "Note not found"; a fetch that fails for any
// other reason shows the error with "Try again".
class NoteDetailView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, notFound, failed, reading, editing };

    NoteDetailView(QString noteId, std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                   QWidget* parent = nullptr);

    const QString& noteId() const { return m_noteId; }
    // The store's copy of the note when it holds one, else the one last fetched or saved.
    std::optional<Note> note() const;
    Shown shown() const { return m_shown; }
    bool isSearched() const { return m_searched; }
    const std::optional<PresentableError>& failure() const { return m_failure; }
    bool hasUnsavedChanges() const;

    void beginEditing();
    void cancelEditing();
    void save();
    void setArchived(bool archived);
    // Stars the note, or takes its star away.
    void setFavorite(bool favorite);
    void retry();
    // Opens web and mail links of the body; other schemes do nothing.
    void openLink(const QUrl& url);
    // What Save sends: title and body always, a link only when it changed.
    UpdateNoteInput updateInput() const;

    QLineEdit* titleField() const { return m_titleField; }
    QPlainTextEdit* bodyField() const { return m_bodyField; }
    NoteLinksRow* linksRow() const { return m_linksRow; }
    ArchiveRestoreControls* archiveControls() const { return m_archive; }
    DiscardGuardModifier* discardGuard() const { return m_discard; }
    QPushButton* editButton() const { return m_edit; }

private:
    void render();
    void scheduleRender();
    void reloadAfterRefresh();
    QWidget* buildNote(const Note& note);
    static QCoro::Task<void> locate(QPointer<NoteDetailView> self);
    static QCoro::Task<void> refetch(QPointer<NoteDetailView> self);
    static QCoro::Task<void> runSave(QPointer<NoteDetailView> self, UpdateNoteInput input);
    static QCoro::Task<void> runArchive(QPointer<NoteDetailView> self, bool archived);
    static QCoro::Task<void> runFavorite(QPointer<NoteDetailView> self, bool favorite);
    QWidget* buildRecordLink(const Note& note);

    QString m_noteId;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    QPointer<ClientsStore> m_clients;
    RelatedNames* m_names = nullptr;

    bool m_editing = false;
    QString m_draftTitle;
    QString m_draftBody;
    NoteLinks m_draftLinks;
    std::optional<Note> m_fetched;
    std::optional<Note> m_base;
    bool m_searched = false;
    bool m_locating = false;
    std::optional<PresentableError> m_failure;
    Shown m_shown = Shown::loading;
    bool m_renderScheduled = false;

    QVBoxLayout* m_layout;
    QPointer<QWidget> m_current;
    DiscardGuardModifier* m_discard;
    QPointer<QLineEdit> m_titleField;
    QPointer<QPlainTextEdit> m_bodyField;
    QPointer<NoteLinksRow> m_linksRow;
    QPointer<ArchiveRestoreControls> m_archive;
    QPointer<QPushButton> m_edit;
};

} // namespace orvane
