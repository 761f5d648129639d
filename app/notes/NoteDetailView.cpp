/*
 * Shows one note and rebuilds its content widget whenever the state to show changes. locate()
 * looks for the note in the clients store and then asks the service; note() picks the copy to
 * show, and render() chooses between loading, not found, failed, reading and editing. Store
 * signals go through scheduleRender(), which merges bursts into one redraw. While editing, the
 * fields write into the draft members, and save() sends those drafts measured against m_base. The
 * asynchronous steps are static coroutines that hold a guarded pointer and test it after waiting,
 * since the page may be closed meanwhile.
 */
#include "app/notes/NoteDetailView.h"
#include "app/clients/RelatedNames.h"

#include <stdexcept>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/core/APIError.h"
#include "app/clients/ClientsPageParts.h"
#include "app/notes/NoteLinksRow.h"
#include "app/notes/NoteSymbols.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/FormSheetChrome.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/SectionLoading.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Whether the service said there is no such note.
bool isNotFound(const std::exception_ptr& failure) {
    // An exception_ptr can only be examined by rethrowing it, and rethrowing a null one is
    // undefined, so the caller must pass a real failure. Anything that is not an APIError counts
    // as "not a missing note".
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        return error.isNotFound();
    } catch (...) {
        return false;
    }
}

// Tells an untouched link from a removed one. With reference "a", an edited "a" gives the default
// Patch, meaning no change, while an edited value of nullopt differs and goes through
// fromOptional().
template <class T>
Patch<T> changedLink(const std::optional<T>& edited, const std::optional<T>& reference) {
    if (edited == reference)
        return Patch<T>();
    return Patch<T>::fromOptional(edited);
}

// The stretches share the spare height one to two, so the content sits above the middle: of 300
// spare pixels, 100 go above it and 200 below.
QWidget* centred(QWidget* content) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch(1);
    layout->addWidget(content, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return holder;
}

} // namespace

// m_clients is initialized from the member m_stores, not from the parameter that was moved away.
// This relies on m_stores being declared before m_clients in the class.
NoteDetailView::NoteDetailView(QString noteId, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                               MacRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_noteId(std::move(noteId))
    , m_stores(std::move(stores))
    , m_app(app)
    , m_router(router)
    , m_clients(m_stores ? m_stores->clients() : nullptr) {
    setObjectName(u"NoteDetailView"_s);
    m_names = new RelatedNames(m_stores.get(), RelatedNames::Reads::every, this);
    connect(m_names, &RelatedNames::changed, this, &NoteDetailView::scheduleRender);
    fillWithToken(this, [] { return OrvaneColor::background(); });
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The guard's callback leaves editing without clearing the drafts, because beginEditing()
    // overwrites them the next time.
    m_discard = new DiscardGuardModifier(this, [this] {
        m_editing = false;
        render();
    });
    if (m_clients) {
        connect(m_clients, &ClientsStore::notesChanged, this, &NoteDetailView::scheduleRender);
        // The page shows the name of a linked record, so changes to companies, contacts and deals
        // matter here as much as changes to the note.
        for (auto signal :
             {&ClientsStore::companiesChanged, &ClientsStore::contactsChanged, &ClientsStore::dealsChanged})
            connect(m_clients, signal, this, &NoteDetailView::scheduleRender);
    }
    if (WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr)
        connect(workspace, &WorkspaceStore::metaChanged, this, &NoteDetailView::scheduleRender);
    if (m_router)
        connect(m_router, &MacRouter::refreshTokenChanged, this, &NoteDetailView::reloadAfterRefresh);
    // Puts the loading row, or the note if the store already has it, on the page before the search
    // starts. locate() runs at once up to its first wait and may render again before the
    // constructor returns.
    render();
    locate(this);
}

// Returns a copy, so the caller's note stays valid when the store's list changes.
std::optional<Note> NoteDetailView::note() const {
    if (m_clients) {
        for (const Note& note : m_clients->notes()) {
            if (note.id == m_noteId)
                return note;
        }
    }
    // Covers a note the store's list does not hold, such as one fetched by id.
    return m_fetched;
}

bool NoteDetailView::hasUnsavedChanges() const {
    if (!m_editing || !m_base)
        return false;
    // Compares with the note as it was when editing began, not with the store's current copy, so a
    // change made elsewhere does not count as the person's own. Typing a letter and deleting it
    // again leaves nothing unsaved.
    return m_draftTitle != m_base->title || m_draftBody != m_base->bodyMd ||
           m_draftLinks != NoteLinks::of(*m_base);
}

// ---- finding the note -------------------------------------------------------------------

QCoro::Task<void> NoteDetailView::locate(QPointer<NoteDetailView> self) {
    // Keeps a retry from starting a second search while one is still waiting.
    if (!self || self->m_locating)
        co_return;
    self->m_locating = true;
    QPointer<ClientsStore> clients = self->m_clients;
    // The list is loaded only if the note is not at hand and the store has no data yet; otherwise
    // the search goes straight on.
    if (clients && !self->note() && !clients->load().hasData)
        co_await ClientsPage::loadSection(clients);
    if (!self)
        co_return;
    // Lowered for the early return below. Nothing in the list search waits, so no other call can
    // slip in before the flag is raised again for the fetch.
    self->m_locating = false;
    if (clients) {
        for (const Note& listed : clients->notes()) {
            if (listed.id == self->m_noteId) {
                self->m_fetched = listed;
                self->m_failure.reset();
                self->m_searched = true;
                self->render();
                co_return;
            }
        }
    }
    self->m_locating = true;
    // The service handle and the id are local copies, so the request does not lean on members of a
    // page that may be destroyed while it waits.
    const ServiceAPI api = self->m_stores ? self->m_stores->api() : ServiceAPI();
    const QString id = self->m_noteId;
    std::optional<Note> found;
    std::exception_ptr failure;
    try {
        if (!self->m_stores)
            throw std::runtime_error("The workspace is gone.");
        found = co_await api.clients().getNote(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    self->m_locating = false;
    if (found) {
        self->m_fetched = found;
        self->m_failure.reset();
    } else if (isNotFound(failure)) {
        // The service has answered that the note does not exist, so an older copy is dropped and
        // no error is kept. With m_searched set below, render() then shows "Note not found" unless
        // the store still lists the note.
        self->m_fetched.reset();
        self->m_failure.reset();
    } else if (!self->note()) {
        // Kept only when there is no note to show; a copy already at hand is worth more than an
        // error page.
        self->m_failure = PresentableError::from(failure);
    }
    // Until this is set, a page without a note counts as loading, whatever m_failure holds.
    self->m_searched = true;
    self->render();
}

void NoteDetailView::retry() {
    m_failure.reset();
    // Takes the page back to the loading row; with the flag still set and the failure cleared, it
    // would show "Note not found" while the search runs.
    m_searched = false;
    render();
    locate(this);
}

void NoteDetailView::reloadAfterRefresh() {
    // A refresh is ignored during editing. The test for an empty path must come before last(),
    // which requires a non-empty list.
    if (!m_router || m_editing || m_router->path().isEmpty())
        return;
    // Only the page on top of the path reads its note again; note pages further down the path
    // leave the refresh alone.
    const ContentSelection& top = m_router->path().last();
    if (top.kind != ContentSelection::Kind::note || top.id != m_noteId)
        return;
    refetch(this);
}

QCoro::Task<void> NoteDetailView::refetch(QPointer<NoteDetailView> self) {
    // Refreshes the store's list first and then the single note, because note() prefers the list
    // and the fetched copy serves notes outside it. The page keeps its content meanwhile, without
    // a loading row.
    QPointer<ClientsStore> clients = self->m_clients;
    if (clients)
        co_await clients->refresh();
    if (!self || !self->m_stores)
        co_return;
    const ServiceAPI api = self->m_stores->api();
    const QString id = self->m_noteId;
    std::optional<Note> found;
    try {
        found = co_await api.clients().getNote(id);
    } catch (...) {
        // The note shown stays.
    }
    if (!self || !found)
        co_return;
    self->m_fetched = found;
    self->m_failure.reset();
    self->m_searched = true;
    // If editing began during the wait, render() leaves the open fields alone.
    self->render();
}

// ---- editing ----------------------------------------------------------------------------

void NoteDetailView::beginEditing() {
    const auto shown = note();
    if (!shown)
        return;
    // A snapshot of the note as the person saw it. hasUnsavedChanges() and updateInput() compare
    // against it, so it must be taken together with the drafts.
    m_base = shown;
    m_draftTitle = shown->title;
    m_draftBody = shown->bodyMd;
    m_draftLinks = NoteLinks::of(*shown);
    m_editing = true;
    render();
}

void NoteDetailView::cancelEditing() {
    // With unsaved changes the page stays in editing; the callback given to the guard in the
    // constructor is what ends it.
    if (hasUnsavedChanges()) {
        m_discard->present();
        return;
    }
    m_editing = false;
    render();
}

UpdateNoteInput NoteDetailView::updateInput() const {
    UpdateNoteInput input;
    input.title = m_draftTitle;
    input.bodyMd = m_draftBody;
    // Measuring against the snapshot protects links changed elsewhere during editing. If the note
    // had company A at the start, the draft still says A and the store now says B, then A equals
    // A, nothing is sent and B stays.
    const std::optional<Note> reference = m_base ? m_base : note();
    // Without a note to compare with, the links keep their default patches and only title and body
    // are filled in.
    if (!reference)
        return input;
    input.companyId = changedLink(m_draftLinks.company, reference->companyId);
    input.contactId = changedLink(m_draftLinks.contact, reference->contactId);
    input.dealId = changedLink(m_draftLinks.deal, reference->dealId);
    input.projectId = changedLink(m_draftLinks.project, reference->projectId);
    return input;
}

void NoteDetailView::save() {
    if (!m_base && !note())
        return;
    runSave(this, updateInput());
}

QCoro::Task<void> NoteDetailView::runSave(QPointer<NoteDetailView> self, UpdateNoteInput input) {
    // These copies outlive the page, so a failed save is still reported after the person has left
    // it.
    QPointer<ClientsStore> clients = self->m_clients;
    QPointer<AppModel> app = self->m_app;
    const QString id = self->m_noteId;
    std::optional<Note> saved;
    std::exception_ptr failure;
    try {
        if (!clients)
            throw std::runtime_error("The workspace is gone.");
        saved = co_await clients->updateNote(id, std::move(input));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
    // After a failure nothing else changes: the fields stay open and the drafts keep what was
    // typed.
    if (!self || !saved)
        co_return;
    self->m_fetched = saved;
    // Must be cleared before render(), which would otherwise take the page as still being edited
    // and return early.
    self->m_editing = false;
    self->render();
}

void NoteDetailView::setArchived(bool archived) {
    runArchive(this, archived);
}

QCoro::Task<void> NoteDetailView::runArchive(QPointer<NoteDetailView> self, bool archived) {
    QPointer<ClientsStore> clients = self->m_clients;
    QPointer<AppModel> app = self->m_app;
    const QString id = self->m_noteId;
    std::optional<Note> saved;
    std::exception_ptr failure;
    try {
        if (!clients)
            throw std::runtime_error("The workspace is gone.");
        saved = co_await clients->setNoteArchived(id, archived);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
    if (!self || !saved)
        co_return;
    // The returned note replaces the copy held here, so the banner and the archive controls are
    // right even for a note the store does not list.
    self->m_fetched = saved;
    self->render();
}

void NoteDetailView::setFavorite(bool favorite) {
    runFavorite(this, favorite);
}

QCoro::Task<void> NoteDetailView::runFavorite(QPointer<NoteDetailView> self, bool favorite) {
    QPointer<ClientsStore> clients = self->m_clients;
    QPointer<AppModel> app = self->m_app;
    const QString id = self->m_noteId;
    std::exception_ptr failure;
    try {
        if (!clients)
            throw std::runtime_error("The workspace is gone.");
        co_await clients->setNoteFavorite(id, favorite);
    } catch (...) {
        failure = std::current_exception();
    }
    // This call yields no note to test for, so success is judged by the absence of a failure.
    // Returning here leaves the star as it was.
    if (failure) {
        if (app)
            app->showError(failure);
        co_return;
    }
    if (!self)
        co_return;
    // A note fetched on its own is not among the store's, which the star has just changed.
    if (self->m_fetched)
        self->m_fetched->isFavorite = favorite;
    self->render();
}

// Builds one button, for the first link in the order that can be named, and ignores the rest: a
// note with a contact and a deal shows the contact. Returns nullptr when there is nothing to show,
// so the caller must check.
QWidget* NoteDetailView::buildRecordLink(const Note& note) {
    // The same record the notes list names, in the same order: company, contact, project, deal.
    using Kind = ContentSelection::Kind;
    struct Candidate {
        std::optional<QString> id;
        Kind kind;
    };
    const Candidate candidates[] = {{note.companyId, Kind::company},
                                    {note.contactId, Kind::contact},
                                    {note.projectId, Kind::project},
                                    {note.dealId, Kind::deal}};
    // Holds projects alone, because the other three kinds are named through m_names.
    NoteTableRow::Source source;
    if (ProjectStore* projects = m_stores ? m_stores->projects() : nullptr)
        source.projects = projects->projects();
    for (const Candidate& candidate : candidates) {
        if (!candidate.id)
            continue;
        // A client record is named by its own record, which the Clients page's lists may not hold.
        std::optional<LinkedRecord> record;
        switch (candidate.kind) {
        case Kind::company:
            record = LinkedRecord{m_names->text(RelatedNames::Kind::company, *candidate.id), u"building.2"_s};
            break;
        case Kind::contact:
            record = LinkedRecord{m_names->text(RelatedNames::Kind::contact, *candidate.id), u"person"_s};
            break;
        case Kind::deal:
            record =
                LinkedRecord{m_names->text(RelatedNames::Kind::deal, *candidate.id), u"chart.bar.xaxis"_s};
            break;
        // Of the four candidates only the project gets here. A note carrying nothing but the
        // project id keeps linkedRecord() from choosing another link.
        default: {
            Note alone;
            alone.projectId = candidate.id;
            record = linkedRecord(alone, source);
        }
        }
        // Only the project case can leave this empty; the loop then moves on to the deal.
        if (!record)
            continue;
        auto* link = new QPushButton(NoteSymbols::icon(record->symbol, OrvaneColor::textSecondary(), 14),
                                     record->name);
        link->setObjectName(u"NoteRecordLink"_s);
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(u"Open "_s + record->name);
        link->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        QPointer<MacRouter> router = m_router;
        // Kind and id are captured by value because the candidates are gone by the time the button
        // is clicked.
        connect(link, &QPushButton::clicked, this, [router, kind = candidate.kind, id = *candidate.id] {
            if (router)
                router->push(ContentSelection::of(kind, id));
        });
        return link;
    }
    return nullptr;
}

void NoteDetailView::openLink(const QUrl& url) {
    ClientsPage::openExternalLink(m_app, url, {u"http"_s, u"https"_s, u"mailto"_s});
}

// ---- drawing ----------------------------------------------------------------------------

void NoteDetailView::scheduleRender() {
    // However many stores signal in a row, one redraw follows: notes, companies and contacts
    // changing together set the flag once and start one timer.
    if (m_renderScheduled)
        return;
    m_renderScheduled = true;
    // The zero timer fires when control returns to the event loop, and not at all if the page is
    // destroyed first. The flag is cleared before render(), so a change signalled during the
    // redraw schedules another.
    QTimer::singleShot(0, this, [this] {
        m_renderScheduled = false;
        render();
    });
}

void NoteDetailView::render() {
    // A note at hand wins over any stored failure; m_searched and m_failure count only when there
    // is none.
    const std::optional<Note> shown = note();
    Shown next = Shown::loading;
    if (shown)
        next = m_editing ? Shown::editing : Shown::reading;
    else if (m_searched)
        next = m_failure ? Shown::failed : Shown::notFound;
    // The fields being edited stay as they are while the stores change around them.
    if (next == Shown::editing && m_shown == Shown::editing && m_current)
        return;
    m_shown = next;
    QWidget* content = nullptr;
    switch (next) {
    case Shown::loading:
        content = new LoadingRow(u"Loading note…"_s);
        break;
    case Shown::notFound:
        content =
            centred(new EmptyStateView(u"note.text"_s, u"Note not found"_s, u"It may have been archived."_s));
        break;
    case Shown::failed:
        // m_failure can be dereferenced because this state is chosen only when it is set.
        content =
            centred(new ErrorStateView(m_failure->message(), m_failure->requestId(), [this] { retry(); }));
        break;
    case Shown::reading:
    case Shown::editing:
        content = buildNote(*shown);
        break;
    }
    // The old content often contains the button whose click led here, such as Edit or "Try again",
    // so deleting it at once would destroy the sender in the middle of its signal. It is hidden
    // because deleteLater() waits for the event loop.
    if (m_current) {
        m_layout->removeWidget(m_current);
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = content;
    m_layout->addWidget(content);
}

QWidget* NoteDetailView::buildNote(const Note& note) {
    QList<QWidget*> items;
    if (note.archivedAt)
        items.append(new ArchivedBanner(u"note"_s, [this] { setArchived(false); }));

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    // Without a workspace there is no list of people to look the author up in, so a fixed word
    // stands in.
    const QString author = workspace ? workspace->lookup().userName(note.authorId) : u"Unknown"_s;
    row->addWidget(
        new TokenLabel(author, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }));
    // Worded as the notes list words it, so the note is found by the date seen there.
    auto* date = new TokenLabel(namedRelativeText(note.createdAt, QDateTime::currentDateTimeUtc()),
                                OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); });
    date->setObjectName(u"NoteDate"_s);
    row->addWidget(date);
    row->addStretch(1);
    // The previous widgets live until the event loop deletes them, so the guarded pointers are not
    // yet null. Clearing them here keeps the accessors from handing out widgets of the outgoing
    // content.
    m_titleField = nullptr;
    m_bodyField = nullptr;
    m_linksRow = nullptr;
    m_archive = nullptr;
    m_edit = nullptr;
    if (m_editing) {
        auto* saveButton = new QPushButton(u"Save"_s);
        saveButton->setProperty("prominent", true);
        connect(saveButton, &QPushButton::clicked, this, &NoteDetailView::save);
        auto* cancel = new QPushButton(u"Cancel"_s);
        connect(cancel, &QPushButton::clicked, this, &NoteDetailView::cancelEditing);
        row->addWidget(saveButton);
        row->addWidget(cancel);
    } else {
        auto* star = new QToolButton;
        star->setObjectName(u"NoteStar"_s);
        star->setAutoRaise(true);
        star->setIcon(NoteSymbols::icon(note.isFavorite ? u"star.fill"_s : u"star"_s,
                                        note.isFavorite ? OrvaneColor::warn() : OrvaneColor::textTertiary(),
                                        16));
        star->setIconSize(QSize(16, 16));
        const QString tip = note.isFavorite ? u"Remove from favorites"_s : u"Add to favorites"_s;
        star->setToolTip(tip);
        star->setAccessibleName(tip);
        // The value to send is fixed when the button is built: a starred note's button sends
        // false. The redraw after a success builds a new button with the opposite value.
        connect(star, &QToolButton::clicked, this,
                [this, favorite = !note.isFavorite] { setFavorite(favorite); });
        row->addWidget(star);
        m_edit = new QPushButton(u"Edit"_s);
        connect(m_edit, &QPushButton::clicked, this, &NoteDetailView::beginEditing);
        row->addWidget(m_edit);
        m_archive = new ArchiveRestoreControls(
            u"note"_s, note.archivedAt.has_value(), false, [this] { setArchived(true); },
            [this] { setArchived(false); });
        row->addWidget(m_archive);
    }
    items.append(header);

    if (m_editing) {
        // Filled from the draft and not from the note passed in, and connected only afterwards.
        // From then on each change lands in m_draftTitle, so saving never has to read the widget.
        m_titleField = new QLineEdit(m_draftTitle);
        m_titleField->setFrame(false);
        m_titleField->setPlaceholderText(u"Title"_s);
        m_titleField->setAccessibleName(u"Title"_s);
        m_titleField->setFont(OrvaneFont::title(QFont::DemiBold));
        connect(m_titleField, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_draftTitle = text; });
        items.append(m_titleField);
        m_bodyField = new QPlainTextEdit(m_draftBody);
        m_bodyField->setAccessibleName(u"Note text"_s);
        m_bodyField->setPlaceholderText(u"Write the note\u2026"_s);
        m_bodyField->setFont(OrvaneFont::body());
        m_bodyField->setMinimumHeight(240);
        m_bodyField->setTabChangesFocus(true);
        // This signal carries no text, so the body is read back through the guarded pointer; if
        // that is null, the draft stays as it is.
        connect(m_bodyField, &QPlainTextEdit::textChanged, this,
                [this] { m_draftBody = m_bodyField ? m_bodyField->toPlainText() : m_draftBody; });
        items.append(m_bodyField);
        // Starts from the draft links and reports the whole set on a change, which replaces the
        // draft outright.
        m_linksRow = new NoteLinksRow(m_stores, m_draftLinks);
        connect(m_linksRow, &NoteLinksRow::linksChanged, this,
                [this](const NoteLinks& links) { m_draftLinks = links; });
        items.append(m_linksRow);
    } else {
        auto* title = new TokenLabel(note.title, OrvaneFont::title(QFont::DemiBold),
                                     [] { return OrvaneColor::textPrimary(); });
        title->setWordWrap(true);
        items.append(title);
        if (QWidget* record = buildRecordLink(note))
            items.append(record);
        // A link clicked in the body reaches the page through a guarded pointer and does nothing
        // once the page is gone.
        QPointer<NoteDetailView> self(this);
        items.append(new MarkdownTextView(
            note.bodyMd,
            [self](const QUrl& url) {
                if (self)
                    self->openLink(url);
            },
            OrvaneColor::Token::textBody));
    }
    // The items have no parent until this layout takes them, in the order they were appended:
    // banner, header, then the fields or the text. The final stretch keeps a short note at the
    // top.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(OrvaneLayout::pageInset, 24, OrvaneLayout::pageInset, 24);
    layout->setSpacing(24);
    for (QWidget* item : items)
        layout->addWidget(item);
    layout->addStretch(1);
    return new ReadingColumn({column});
}

} // namespace orvane
