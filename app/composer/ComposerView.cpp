/*
 * Shows the dialog in which an issue is written and created, and keeps its widgets in step with a
 * ComposerModel. Typing goes through editDraft() into the model, whose draftChanged saves the
 * draft and runs syncFields(), while its changed signal runs render() for labels, enabled states
 * and the status line. The model and the form are made on the first show, so methods that may run
 * earlier test m_model. Creating and voice drafting are coroutines that share ownership of the
 * model, so the dialog may go away while they wait. Escape and the close buttons lead to
 * requestClose(), which asks before a written draft is dropped.
 */
#include "app/composer/ComposerView.h"

#include "ai/drafting/IssueDraftExtractor.h"
#include "app/composer/ComposerChipsRow.h"
#include "app/composer/VoiceDraftChips.h"
#include "app/dictation/DictationModel.h"
#include "app/dictation/DictationPanel.h"
#include "app/dictation/MicButton.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/shell/ToastCenter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/SectionLoading.h"
#include "design/theme/ControlSheets.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/speech/TranscriptInsertion.h"
#include "kit/stores/ComposerDraftStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// The description asks only for its minimum height; the space left over is what it grows into.
class DescriptionEditor : public QPlainTextEdit {
public:
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), minimumHeight()}; }
};

// The team's key on a quiet rounded fill, as in the header of the composer.
class TeamKeyLabel : public TokenLabel {
public:
    TeamKeyLabel()
        : TokenLabel(QString(), OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                     [] { return OrvaneColor::textSecondary(); }) {
        setContentsMargins(10, 4, 10, 4);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner scope ends this painter before the base class opens its own, since a
            // widget can have only one active painter at a time. The fill comes first so that the
            // text lies on top of it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 8, 8);
            painter.fillPath(path, OrvaneColor::fillHover());
        }
        TokenLabel::paintEvent(event);
    }
};

QWidget* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    // A plain QFrame line is drawn in the WindowText colour, so that is the role that carries the
    // hairline token.
    paletteWithToken(line, QPalette::WindowText, OrvaneColor::hairline);
    return line;
}

} // namespace

ComposerView::ComposerView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                           std::optional<QString> seedTitle, ComposerAssistant assistant, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_seedTitle(std::move(seedTitle))
    , m_assistant(std::move(assistant)) {
    setObjectName(u"ComposerView"_s);
    setWindowTitle(u"New issue"_s);
    setWindowModality(Qt::WindowModal);
    setMinimumSize(620, 440);
    resize(700, 540);
    setAutoFillBackground(true);
    paletteWithToken(this, QPalette::Window, OrvaneColor::groupedBackground);
    m_dictation = app ? DictationModel::of(app) : nullptr;

    m_stack = new QStackedLayout(this);
    // This page stays in front until showEvent() has built the form, and remains if the dialog was
    // given no stores.
    m_stack->addWidget(new LoadingRow(u"Opening the composer\u2026"_s));
}

ComposerView::~ComposerView() {
    // The flag on the router normally follows extractingChanged, but that connection ends with
    // this dialog. Without the reset, an extraction still running at this point would leave the
    // router marked as extracting.
    if (m_router && m_router->composerExtracting())
        m_router->setComposerExtracting(false);
}

QString ComposerView::createHint() {
    return u"Ctrl+\u21B5 to create"_s;
}

void ComposerView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The model must exist before buildForm(), which hands it to the child widgets and connects to
    // it. Later shows skip this block and only put the focus back in the title.
    if (!m_model && m_stores) {
        m_model = std::make_shared<ComposerModel>(m_stores, m_stores->workspace(), m_seedTitle, clock);
        buildForm();
        m_stack->addWidget(m_form);
        m_stack->setCurrentWidget(m_form);
    }
    if (m_title)
        m_title->setFocus(Qt::OtherFocusReason);
}

void ComposerView::buildForm() {
    m_form = new QWidget;
    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto* header = new QWidget;
    header->setFixedHeight(56);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 20, 0);
    headerRow->setSpacing(8);
    // The holder takes in both the key and the separator after it, so render() hides the two
    // together when the team is unknown.
    m_teamChip = new QWidget;
    auto* teamRow = new QHBoxLayout(m_teamChip);
    teamRow->setContentsMargins(0, 0, 0, 0);
    teamRow->setSpacing(8);
    m_teamKey = new TeamKeyLabel;
    m_teamKey->setObjectName(u"ComposerTeamKey"_s);
    m_teamKey->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    teamRow->addWidget(m_teamKey, 0, Qt::AlignVCenter);
    teamRow->addWidget(
        new TokenLabel(u"\u203A"_s, OrvaneFont::body(), [] { return OrvaneColor::textTertiary(); }));
    headerRow->addWidget(m_teamChip);
    headerRow->addWidget(new TokenLabel(u"New issue"_s, OrvaneFont::body(QFont::Medium),
                                        [] { return OrvaneColor::textPrimary(); }));
    headerRow->addStretch(1);
    m_close = new QToolButton;
    m_close->setObjectName(u"ComposerClose"_s);
    m_close->setAutoRaise(true);
    m_close->setIcon(OrvaneSymbols::icon(u"xmark"_s, OrvaneColor::textTertiary(), 14));
    m_close->setAccessibleName(u"Close"_s);
    connect(m_close, &QToolButton::clicked, this, &ComposerView::requestClose);
    headerRow->addWidget(m_close);
    column->addWidget(header);
    column->addWidget(divider());

    // The form.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* fields = new QVBoxLayout(body);
    fields->setContentsMargins(32, 28, 32, 0);
    fields->setSpacing(20);

    m_title = new QLineEdit;
    m_title->setObjectName(u"ComposerTitle"_s);
    m_title->setPlaceholderText(u"Issue title"_s);
    m_title->setFrame(false);
    // A plain field: the title reads as the page's heading, not as a boxed input.
    m_title->setStyleSheet(u"QLineEdit { border: none; background: transparent; }"_s);
    m_title->setProperty(ControlSheets::documentFieldKey, true);
    m_title->setFont(OrvaneFont::title(QFont::DemiBold));
    m_title->setAccessibleName(u"Issue title"_s);
    // Return in the title goes straight to submit(), without looking at the Create button's state.
    connect(m_title, &QLineEdit::returnPressed, this, &ComposerView::submit);
    // textEdited reports typing but not setText(), unlike the description's textChanged below.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_syncing)
            m_model->editDraft([&](ComposerDraft& draft) { draft.title = text; });
    });
    fields->addWidget(m_title);

    m_description = new DescriptionEditor;
    m_description->setObjectName(u"ComposerDescription"_s);
    m_description->setPlaceholderText(u"Add a description\u2026"_s);
    m_description->setFrameShape(QFrame::NoFrame);
    m_description->setFont(OrvaneFont::body());
    m_description->setMinimumHeight(120);
    m_description->setAccessibleName(u"Description"_s);
    // Tab moves on through the form, as in any plain-text field of a dialog.
    m_description->setTabChangesFocus(true);
    m_description->setStyleSheet(u"QPlainTextEdit { border: none; background: transparent; }"_s);
    m_description->setProperty(ControlSheets::documentFieldKey, true);
    paletteWithToken(m_description, QPalette::PlaceholderText, OrvaneColor::textTertiary);
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when syncFields() fills the editor. Without the flag, the text
        // just taken from the draft would be written back to it, and draftChanged would call
        // syncFields() again inside itself.
        if (!m_syncing) {
            const QString text = m_description->toPlainText();
            m_model->editDraft([&](ComposerDraft& draft) { draft.descriptionMd = text; });
        }
    });
    fields->addWidget(m_description, 1);

    // Voice row.
    auto* voice = new QHBoxLayout;
    voice->setSpacing(8);
    // The button's callback holds the model weakly, so a transcript that arrives after the model
    // has gone is dropped.
    std::weak_ptr<ComposerModel> weak = m_model;
    m_mic = new MicButton(
        m_dictation, DictationTarget::composerDescription(), DictationHost::sheet, std::nullopt,
        [weak](const QString& transcript) {
            auto model = weak.lock();
            if (!model)
                return;
            const QString text =
                TranscriptInsertion::insert(model->draft().descriptionMd, std::nullopt, transcript).value;
            // The transcript goes into the draft and not into the editor; syncFields() then brings
            // it to the screen, and the save on draftChanged covers it too.
            model->editDraft([&](ComposerDraft& draft) { draft.descriptionMd = text; });
        });
    voice->addWidget(m_mic);
    m_voiceDraft = new QPushButton(OrvaneSymbols::icon(u"waveform.badge.mic"_s, OrvaneColor::textPrimary()),
                                   u"Describe the issue"_s);
    m_voiceDraft->setObjectName(u"VoiceDraftButton"_s);
    m_voiceDraft->setToolTip(voiceDraftHelp(std::nullopt));
    connect(m_voiceDraft, &QPushButton::clicked, this, &ComposerView::startVoiceDraft);
    voice->addWidget(m_voiceDraft);
    m_understanding = new LoadingRow(u"Understanding\u2026"_s);
    m_understanding->setObjectName(u"ComposerUnderstanding"_s);
    voice->addWidget(m_understanding);
    voice->addStretch(1);
    fields->addLayout(voice);

    // render() hides this holder while there are no voice notes, so the layout gives the empty
    // list no room.
    m_notesHolder = new QWidget;
    auto* notesLayout = new QVBoxLayout(m_notesHolder);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    m_notes = new VoiceDraftChips(m_model);
    notesLayout->addWidget(m_notes);
    fields->addWidget(m_notesHolder);

    scroll->setWidget(body);
    // setWidget turns the fill on; the form shows the window's own background.
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // The chips stay below the scrolled part, so every row of them is in view at any window
    // size; the title and the description scroll when the window is too short for them.
    auto* chipsBand = new QWidget;
    auto* chipsLayout = new QVBoxLayout(chipsBand);
    chipsLayout->setContentsMargins(32, 20, 32, 28);
    m_chips = new ComposerChipsRow(m_model);
    chipsLayout->addWidget(m_chips);
    column->addWidget(chipsBand);
    column->addWidget(divider());

    // Footer.
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 12, 20, 12);
    footerRow->setSpacing(12);
    m_status =
        new TokenLabel(createHint(), OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); });
    m_status->setObjectName(u"ComposerStatus"_s);
    m_status->setWordWrap(true);
    m_status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    footerRow->addWidget(m_status, 1);
    m_createMore = new QCheckBox(u"Create more"_s);
    m_createMore->setObjectName(u"ComposerCreateMore"_s);
    connect(m_createMore, &QCheckBox::toggled, this, [this](bool on) { m_model->setCreateMore(on); });
    footerRow->addWidget(m_createMore);
    m_create = new QPushButton(u"Create issue"_s);
    m_create->setObjectName(u"ComposerCreate"_s);
    // Return presses a dialog's default button. Since Return in the title already calls submit(),
    // a default Create button would submit a second time for the same key.
    m_create->setDefault(false);
    m_create->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, &ComposerView::submit);
    footerRow->addWidget(m_create);
    column->addWidget(footer);

    // Key_Return is the main key and Key_Enter the one on the number pad, so each needs a shortcut
    // of its own.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // The button's state carries what render() last worked out from canCreate() and the
            // dictation, so the shortcut works exactly when the button does.
            if (m_create->isEnabled())
                submit();
        });
    }

    m_discardGuard = new DiscardGuardModifier(this, [this] {
        m_model->discard();
        // done() closes the dialog without passing through reject(), which would lead back to
        // requestClose() and its question.
        done(QDialog::Rejected);
    });
    if (m_dictation) {
        DictationPanel::over(m_dictation, DictationHost::sheet, this);
        connect(m_dictation, &DictationModel::changed, this, &ComposerView::render);
    }
    // A ComposerAssistant made without an application has empty functions, so each is tested
    // before it is called. Passing this dialog as the receiver lets the connections end with it.
    if (m_assistant.watch)
        m_assistant.watch(this, [this] { render(); });

    // Every change of the draft is kept, so an unfinished issue outlives the window.
    connect(m_model.get(), &ComposerModel::draftChanged, this, [this] {
        m_stores->composer()->save(m_model->draft());
        syncFields();
    });
    connect(m_model.get(), &ComposerModel::changed, this, &ComposerView::render);
    connect(m_model.get(), &ComposerModel::extractingChanged, this, [this] {
        // Written only when it differs, so the router is not told again of a state it already has.
        if (m_router && m_router->composerExtracting() != m_model->extracting())
            m_router->setComposerExtracting(m_model->extracting());
    });
    if (WorkspaceStore* workspace = m_model->workspace())
        connect(workspace, &WorkspaceStore::metaChanged, this, &ComposerView::render);
    // The signals connected above report changes only, so whatever the draft already holds is
    // brought into the fields here, and render() sets the first state of the rest.
    syncFields();
    render();
}

void ComposerView::syncFields() {
    m_syncing = true;
    const ComposerDraft& draft = m_model->draft();
    // Each typed character comes back here through draftChanged. Setting an equal text again would
    // move the cursor, and in the description also clear the undo history, so only a text that
    // differs is written.
    if (m_title->text() != draft.title)
        m_title->setText(draft.title);
    if (m_description->toPlainText() != draft.descriptionMd)
        m_description->setPlainText(draft.descriptionMd);
    m_syncing = false;
}

bool ComposerView::dictationOpen() const {
    return m_dictation && m_dictation->isOpen();
}

void ComposerView::render() {
    if (!m_model)
        return;
    // Everything below is worked out afresh from the model, the dictation and the assistant, so
    // this may run any number of times and in any order of their signals. Without a workspace the
    // lookup is an empty one.
    const WorkspaceLookup lookup = m_model->workspace() ? m_model->workspace()->lookup() : WorkspaceLookup();
    const auto team = lookup.team(m_model->draft().teamId);
    m_teamChip->setVisible(team.has_value());
    if (team)
        m_teamKey->setText(team->key);

    const bool creating = m_model->creating();
    const bool dictating = dictationOpen();
    // Typing goes on only once the create has its answer, so nothing typed meanwhile is lost.
    m_title->setReadOnly(creating);
    m_description->setReadOnly(creating);
    m_chips->setEnabled(!creating);
    // Matches requestClose(), which does nothing while the dictation is open.
    m_close->setEnabled(!dictating);
    m_create->setText(creating ? u"Creating\u2026"_s : u"Create issue"_s);
    m_create->setEnabled(m_model->canCreate() && !dictating);
    // setChecked() emits toggled, which calls setCreateMore(). Comparing first keeps a change from
    // going round between the model and the box.
    if (m_createMore->isChecked() != m_model->createMore())
        m_createMore->setChecked(m_model->createMore());

    m_voiceDraft->setVisible(m_assistant.isModelReady && m_assistant.isModelReady());
    m_voiceDraft->setToolTip(
        voiceDraftHelp(m_assistant.remoteHost ? m_assistant.remoteHost() : std::nullopt));
    m_voiceDraft->setEnabled(!m_model->extracting());
    m_understanding->setVisible(m_model->extracting());
    m_notesHolder->setVisible(!m_model->voiceNotes().isEmpty());

    // An error comes before an issue created earlier, and the shortcut hint is shown only when
    // there is neither.
    if (const auto& error = m_model->error()) {
        m_status->setText(*error);
        m_status->setColorSource([] { return OrvaneColor::bad(); });
        // Holds a long message to two lines: a line spacing of 18 gives 18 * 2 + 2 = 38 points.
        m_status->setMaximumHeight(m_status->fontMetrics().lineSpacing() * 2 + 2);
    } else if (const auto& created = m_model->created()) {
        m_status->setText(u"Created "_s + created->identifier);
        m_status->setColorSource([] { return OrvaneColor::ok(); });
    } else {
        m_status->setText(createHint());
        m_status->setColorSource([] { return OrvaneColor::textTertiary(); });
    }
}

void ComposerView::submit() {
    // The title's Return arrives here without the button's enabled test, so an open dictation is
    // turned away again.
    if (!m_model || dictationOpen())
        return;
    runSubmit();
}

QCoro::Task<void> ComposerView::runSubmit() {
    // The dialog can be destroyed while the service answers. The guarded pointer tells whether it
    // was, and the local shared pointer keeps the model usable for the test that follows.
    QPointer<ComposerView> self(this);
    std::shared_ptr<ComposerModel> model = m_model;
    co_await model->create();
    // No created issue means the create did not succeed: the dialog stays open with its draft, and
    // render() shows the error if the model has one.
    if (!self || !model->created())
        co_return;
    const Issue issue = *model->created();
    if (m_app && m_app->toasts())
        m_app->toasts()->show(OrvaneTone::ok, u"Created "_s + issue.identifier, createdToastBody(issue),
                              ViewAction{u"Open"_s, [router = m_router, id = issue.id] {
                                             if (router)
                                                 router->push(
                                                     ContentSelection::of(ContentSelection::Kind::issue, id));
                                         }});
    if (model->createMore()) {
        // With the created issue cleared, render() falls back to the hint in place of the
        // "Created" line, and the dialog is ready for the next title.
        model->setCreated(std::nullopt);
        m_title->setFocus(Qt::OtherFocusReason);
    } else {
        done(QDialog::Accepted);
    }
}

QString ComposerView::createdToastBody(const Issue& issue) const {
    // Made from the Issues page, an issue the page's view leaves out would seem lost: say where it is.
    const bool fromIssuesPage =
        m_router && m_router->sidebar().kind == SidebarItem::Kind::issues && m_router->path().isEmpty();
    IssueStore* issues = m_stores ? m_stores->issues() : nullptr;
    // The longer text is only for someone looking at the issues list itself. From another page, or
    // with something opened on top of the list, the title alone is enough.
    if (!fromIssuesPage || !issues)
        return issue.title;
    for (const IssueListItem& item : issues->items()) {
        if (item.issue.id == issue.id)
            return issue.title;
    }
    const auto status =
        m_stores->workspace() ? m_stores->workspace()->lookup().status(issue.statusId) : std::nullopt;
    // The view is named, since the toast outlasts the page: "this view" could soon be another.
    const QString view = IssueFilter::title(issues->filter().view);
    // For an issue "Fix login" in the status "Backlog" and a view titled "Active", the result is
    // "Fix login" and, on a second line, "In Backlog, which the Active view does not show." A
    // status that the lookup does not know leaves its name out.
    if (!status)
        return issue.title + u"\nThe "_s + view + u" view does not show it."_s;
    return issue.title + u"\nIn "_s + status->name + u", which the "_s + view + u" view does not show."_s;
}

void ComposerView::requestClose() {
    if (dictationOpen())
        return;
    // With no model or a blank draft there is nothing to lose, so the dialog closes without
    // asking.
    if (!m_model || m_model->draft().isBlank()) {
        done(QDialog::Rejected);
        return;
    }
    m_discardGuard->present();
}

void ComposerView::reject() {
    // QDialog calls this from several places, its own closeEvent() among them, so the question is
    // asked here unless closeEvent() below has marked the close as quiet.
    if (m_closingQuietly)
        QDialog::reject();
    else
        requestClose();
}

void ComposerView::closeEvent(QCloseEvent* event) {
    // A spontaneous event comes from the window system, while close() called within the program is
    // not spontaneous. Ignoring it keeps the window open until the person has answered the
    // question.
    if (event->spontaneous()) {
        // The window's own close button: the same as Escape.
        event->ignore();
        requestClose();
        return;
    }
    // Closed by the application (a new seed, sign-out): the draft stays saved, nothing to ask.
    m_closingQuietly = true;
    // The flag has to be set before this call, because the base class calls the virtual reject().
    // Without it, the discard question would come up and the window would stay open.
    QDialog::closeEvent(event);
}

void ComposerView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        requestClose();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString ComposerView::voiceDraftHelp(const std::optional<QString>& remoteHost) {
    // The tooltip tells where the spoken words go: a host means they leave for that server, and no
    // host gives the wording for this computer. render() chooses again each time the assistant
    // changes.
    if (remoteHost)
        return u"Say the whole issue; the words go to the model server at "_s + *remoteHost +
               u", which fills the form"_s;
    return u"Say the whole issue; Orvane fills the form on this computer"_s;
}

void ComposerView::startVoiceDraft() {
    if (!m_dictation || !m_model || m_model->extracting())
        return;
    // The transcript comes back later, when the dialog may already be gone, so the callback tests
    // a guarded pointer instead of capturing this.
    QPointer<ComposerView> self(this);
    m_dictation->start(DictationTarget::composerTitle(), DictationHost::sheet, DictationModel::Mode::command,
                       [self](const QString& transcript) {
                           if (self)
                               self->runExtraction(transcript);
                       });
}

QCoro::Task<void> ComposerView::runExtraction(QString transcript) {
    // The transcript parameter and both of these are held in the coroutine's frame, since the
    // caller's string and the dialog may not last until the extraction ends.
    std::shared_ptr<ComposerModel> model = m_model;
    // The provider is asked for now and not when the dictation started, so an assistant that has
    // stopped being ready meanwhile gives null, and makeExtractor then returns null as well.
    std::shared_ptr<LanguageModelProvider> provider = m_assistant.provider ? m_assistant.provider() : nullptr;
    // Named before the await: a lambda that captures by value inside it is destroyed twice by g++ 12.
    auto makeExtractor = [provider]() -> std::shared_ptr<DraftExtractor> {
        if (!provider)
            return nullptr;
        return std::make_shared<IssueDraftExtractor>(provider);
    };
    // Nothing after this await touches the dialog, so no test of it is needed here, unlike in
    // runSubmit().
    co_await model->extract(transcript, makeExtractor);
}

} // namespace orvane
