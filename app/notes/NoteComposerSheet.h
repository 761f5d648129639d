#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "api/crm/NoteRecords.h"
#include "app/notes/NoteRows.h"
#include "kit/writes/UnconfirmedCreation.h"

#include <memory>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvane {

class AppModel;
class MacRouter;
class MicButton;
class NoteLinksRow;
class WorkspaceStores;

// The sheet in which a person writes a new CRM note: a title, a text (typed or dictated) and
// links to a company, contact, deal and project. Save creates the note through the clients
// store, opens its page and closes the sheet; one Save runs at a time, so pressing it again
// while the note is being created makes no second note.
class NoteComposerSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 560;

    NoteComposerSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                      NoteLinks presets = {}, QWidget* parent = nullptr);
    // The body's signal is let go first: a field emptied as it goes is not read again.
    ~NoteComposerSheet() override;

    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* bodyField() const { return m_body; }
    NoteLinksRow* linksRow() const { return m_links; }
    MicButton* micButton() const { return m_mic; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Whether Save may run: a title with more than spaces and tabs, no dictation open and no
    // Save already running.
    bool canSave() const;
    bool isSaving() const { return m_saving; }
    // What Save sends: the title and text as typed, the links that are set.
    CreateNoteInput input() const;
    void save();
    // Puts a dictated transcript after the text, one blank line apart.
    void insertTranscript(const QString& transcript);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    static QCoro::Task<void> runSave(QPointer<NoteComposerSheet> self, CreateNoteInput input);

    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    NoteLinks m_presets;
    bool m_saving = false;
    bool m_shownOnce = false;
    UnconfirmedCreation m_creation;
    QLineEdit* m_title;
    QPlainTextEdit* m_body;
    NoteLinksRow* m_links;
    MicButton* m_mic;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

} // namespace orvane
