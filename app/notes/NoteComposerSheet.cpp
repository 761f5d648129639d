/*
 * Builds the form for a new note and carries it through one save. Typing, dictation changes and
 * the save itself all end in refresh(), which sets the controls from m_saving and canSave().
 * save() locks the form and registers the input with m_creation, then starts runSave(), a
 * coroutine that may finish after the sheet is gone. For that reason runSave() works through
 * guarded pointers and checks them again once the store has answered.
 */
#include "app/notes/NoteComposerSheet.h"

#include <stdexcept>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/dictation/DictationModel.h"
#include "app/dictation/MicButton.h"
#include "app/notes/NoteLinksRow.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/speech/TranscriptInsertion.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Spaces and tabs only; line breaks count as text.
bool isBlankTitle(const QString& title) {
    // An empty title never enters the loop and counts as blank, as does " \t"; "\n" or "a " does
    // not.
    for (QChar c : title) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

} // namespace

NoteComposerSheet::NoteComposerSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                                     MacRouter* router, NoteLinks presets, QWidget* parent)
    : QDialog(parent)
    , m_stores(std::move(stores))
    , m_app(app)
    , m_router(router)
    , m_presets(std::move(presets)) {
    setObjectName(u"NoteComposerSheet"_s);
    setWindowTitle(u"New note"_s);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    fillWithToken(this, [] { return OrvaneColor::groupedBackground(); });

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(12);

    stack->addWidget(
        new TokenLabel(u"New note"_s, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); }));

    m_title = new QLineEdit;
    m_title->setPlaceholderText(u"Title"_s);
    m_title->setAccessibleName(u"Title"_s);
    m_title->setFont(OrvaneFont::title(QFont::DemiBold));
    stack->addWidget(m_title);

    m_body = new QPlainTextEdit;
    m_body->setAccessibleName(u"Note text"_s);
    m_body->setPlaceholderText(u"Write the note\u2026"_s);
    m_body->setFont(OrvaneFont::body());
    m_body->setMinimumHeight(200);
    // Tab moves on to the links row instead of putting a tab character into the note.
    m_body->setTabChangesFocus(true);
    stack->addWidget(m_body);

    m_links = new NoteLinksRow(m_stores, m_presets);
    stack->addWidget(m_links);

    auto* footer = new QHBoxLayout;
    // The mic button's callback holds a guarded pointer, so a transcript that arrives after the
    // sheet is destroyed is dropped.
    QPointer<NoteComposerSheet> self(this);
    m_mic = new MicButton(DictationModel::of(app), DictationTarget::composerDescription(),
                          DictationHost::sheet, std::nullopt, [self](const QString& transcript) {
                              if (self)
                                  self->insertTranscript(transcript);
                          });
    footer->addWidget(m_mic);
    footer->addStretch(1);
    m_cancel = new QPushButton(u"Cancel"_s);
    m_save = new QPushButton(u"Save"_s);
    m_save->setProperty("prominent", true);
    // Push buttons in a QDialog are auto-default, so a plain Return in the title field would click
    // one of them. With this off on both buttons, Return neither saves nor cancels.
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    footer->addWidget(m_cancel);
    footer->addWidget(m_save);
    stack->addLayout(footer);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &NoteComposerSheet::save);
    // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut. The
    // context lets them work while the focus is on the sheet or a widget inside it.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &NoteComposerSheet::save);
    }
    connect(m_title, &QLineEdit::textChanged, this, &NoteComposerSheet::refresh);
    connect(m_body, &QPlainTextEdit::textChanged, this, &NoteComposerSheet::refresh);
    if (DictationModel* dictation = DictationModel::of(app))
        connect(dictation, &DictationModel::changed, this, &NoteComposerSheet::refresh);
    // Runs last because it touches the buttons, both text fields and the links row. The title is
    // still empty here, so Save starts out disabled.
    refresh();
}

void NoteComposerSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    // A dialog can receive further show events, for instance when it is restored after being
    // minimized. Without this flag the presets would then overwrite links the person has chosen.
    m_shownOnce = true;
    m_links->setLinks(m_presets);
    m_title->setFocus();
    // The project menu lists the workspace's projects; the other menus show what the clients
    // store already holds.
    if (ProjectStore* projects = m_stores ? m_stores->projects() : nullptr)
        projects->restoreAndRefresh();
}

NoteComposerSheet::~NoteComposerSheet() {
    // Child widgets are deleted by the base class destructor, when this class's own members are
    // already destroyed; a refresh() set off by the body at that point would read them.
    m_body->disconnect(this);
}

bool NoteComposerSheet::canSave() const {
    if (m_saving || isBlankTitle(m_title->text()) || !m_creation.offers(input()))
        return false;
    // Without an app or a dictation model there is nothing to wait for, and dictation does not
    // hold Save back.
    DictationModel* dictation = m_app ? DictationModel::of(m_app) : nullptr;
    return !(dictation && dictation->isOpen());
}

// Has to be called after every change of m_saving, since the controls do not follow the flag by
// themselves. Cancel is left enabled during a save, so the sheet can be closed while the note is
// still being created.
void NoteComposerSheet::refresh() {
    m_save->setEnabled(canSave());
    m_save->setText(m_saving ? u"Saving…"_s : u"Save"_s);
    m_title->setReadOnly(m_saving);
    m_body->setReadOnly(m_saving);
    m_links->setEnabled(!m_saving);
}

CreateNoteInput NoteComposerSheet::input() const {
    CreateNoteInput input;
    input.title = m_title->text();
    input.bodyMd = m_body->toPlainText();
    // Read from the row and not from m_presets, which only fill the row at the start.
    const NoteLinks& links = m_links->links();
    input.companyId = links.company;
    input.contactId = links.contact;
    input.dealId = links.deal;
    input.projectId = links.project;
    return input;
}

void NoteComposerSheet::save() {
    // The keyboard shortcuts call this directly, even while the Save button is disabled, so the
    // check is made here too.
    if (!canSave())
        return;
    // Set before the coroutine starts, so that a second press already fails canSave().
    m_saving = true;
    refresh();
    // m_creation gets the input and the notes as they stand before the request. It must come
    // before runSave(), which starts running at once and may later ask settle() to compare.
    if (ClientsStore* clients = m_stores ? m_stores->clients() : nullptr)
        m_creation.sending(input(), clients->notes());
    runSave(this, input());
}

QCoro::Task<void> NoteComposerSheet::runSave(QPointer<NoteComposerSheet> self, CreateNoteInput input) {
    // Taken before the first suspension, while self is certain to exist. They let the new note's
    // page open, or the error be shown, even if the sheet has gone by then.
    QPointer<ClientsStore> clients = self->m_stores ? self->m_stores->clients() : nullptr;
    QPointer<AppModel> app = self->m_app;
    QPointer<MacRouter> router = self->m_router;
    std::optional<Note> created;
    std::exception_ptr failure;
    try {
        if (!clients)
            throw std::runtime_error("The workspace is gone.");
        created = co_await clients->createNote(std::move(input));
    } catch (...) {
        // Kept instead of shown at once, because settle() may still turn the failure into a
        // created note.
        failure = std::current_exception();
    }
    // A note whose answer was lost is taken as made when the notes read again hold it.
    if (failure && self && clients) {
        created =
            self->m_creation.settle(failure, clients->notes(), [](const Note& note, const QJsonObject& sent) {
                return note.title == sent.value(u"title"_s).toString();
            });
        if (created)
            failure = nullptr;
    }
    // Comes before the check of self, so closing the sheet early does not keep the note's page
    // from opening.
    if (created && router)
        router->push(ContentSelection::of(ContentSelection::Kind::note, created->id));
    if (failure && app)
        app->showError(failure);
    if (!self)
        co_return;
    // Cleared after a failure too: the fields become editable again with their text intact, and
    // the sheet stays open because accept() needs a created note.
    self->m_saving = false;
    self->refresh();
    if (created)
        self->accept();
}

void NoteComposerSheet::insertTranscript(const QString& transcript) {
    const auto result = TranscriptInsertion::insert(m_body->toPlainText(), std::nullopt, transcript);
    // setPlainText() resets the undo history and the cursor, so it is skipped when the transcript
    // adds nothing.
    if (result.value == m_body->toPlainText())
        return;
    m_body->setPlainText(result.value);
    // setPlainText() leaves the cursor at the start; typing should go on after the dictated words.
    m_body->moveCursor(QTextCursor::End);
}

} // namespace orvane
