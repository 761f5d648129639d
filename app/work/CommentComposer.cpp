/*
 * Builds the comment box of an issue: a growing text field over a row with a mention menu, an
 * optional dictation button, a shortcut hint and the post button. Typed text, mentions and
 * transcripts all end up in the editor, whose textChanged signal refreshes the button and the
 * height. Posting goes from post() through the coroutine send() to finishPost(); m_sending is set
 * for that whole stretch and bars a second post. The editor stays editable meanwhile, so only the
 * text that was sent is removed afterwards, and a failed post leaves everything in place.
 */
#include "app/work/CommentComposer.h"

#include "app/dictation/MicButton.h"
#include "app/shell/AppModel.h"
#include "app/shell/ToastCenter.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/PaintBands.h"
#include "design/views/PullDownButton.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/workspace/MemberMention.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int fieldInset = 10;
constexpr int minLines = 2;
constexpr int maxLines = 8;

// Drops whitespace from the end only, line breaks included; leading indentation stays. A text of
// nothing but whitespace becomes empty.
QString trimmedEnd(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// The rounded field behind the text: panel surface, a hairline, ink while focused.
class ComposerField : public QWidget {
public:
    using QWidget::QWidget;
    // Written by syncBorder, which must also ask for a repaint, as a plain field triggers none.
    bool focused = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(focused ? OrvaneColor::inkMuted() : OrvaneColor::hairline(), 1));
        painter.setBrush(OrvaneColor::panelSurface());
        // The half-pixel inset centres the one-pixel pen on whole pixels: in a field 100 wide the
        // outline runs from 0.5 to 99.5, so it is neither blurred nor cut off at the edge.
        paintInBands(painter, rect(), PaintBands::smoothShapes,
                     [&] { painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8); });
    }
};

// The shortcut beside the button asks for no room of its own: it shows only where the row has
// room for it whole (see fitPostHint).
class PostHint : public QLabel {
public:
    using QLabel::QLabel;
    // With the label's usual minimum width the row would hold the column open, and it could not
    // get narrow enough for fitPostHint to hide the hint.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
};

} // namespace

CommentComposer::CommentComposer(IssueDetailStore* store, QString issueId,
                                 std::shared_ptr<WorkspaceStores> stores, AppModel* app, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_issueId(std::move(issueId))
    , m_stores(std::move(stores))
    , m_app(app) {
    setObjectName(QStringLiteral("CommentComposer"));
    // Its field, its post hint and its button are one thing to reach for.
    setProperty(ToastHost::keepClearProperty, true);
    fillWithToken(this, [] { return OrvaneColor::color(OrvaneColor::Token::surface); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new PageRule(false, this));

    auto* margin = new QHBoxLayout;
    margin->setContentsMargins(28, 12, 28, 12);
    outer->addLayout(margin);
    auto* column = new QWidget(this);
    m_column = column;
    // The column stops growing here while the composer may be wider, which is why fitPostHint
    // measures the column and not the composer.
    column->setMaximumWidth(800);
    margin->addWidget(column);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto* field = new ComposerField(column);
    m_field = field;
    auto* fieldLayout = new QVBoxLayout(field);
    fieldLayout->setContentsMargins(fieldInset, fieldInset, fieldInset, fieldInset);
    m_editor = new QPlainTextEdit(field);
    m_editor->setPlaceholderText(tr("Leave a comment…"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(OrvaneFont::body());
    // Tab moves on to the buttons instead of typing a tab character into the comment.
    m_editor->setTabChangesFocus(true);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    // The field's own inset is the only padding; syncHeight counts on this when it turns lines
    // into pixels.
    m_editor->document()->setDocumentMargin(0);
    m_editor->setAccessibleName(tr("Comment"));
    m_editor->installEventFilter(this);
    fieldLayout->addWidget(m_editor);
    stack->addWidget(field);

    m_row = new QHBoxLayout;
    m_row->setSpacing(8);
    m_mention = new PullDownButton(tr("Mention"), column);
    m_mention->setSymbol(QStringLiteral("at"));
    m_mentionMenu = new QMenu(m_mention);
    m_mention->setMenu(m_mentionMenu);
    connect(m_mentionMenu, &QMenu::aboutToShow, this, &CommentComposer::fillMentionMenu);
    fillMentionMenu();
    m_row->addWidget(m_mention);
    // Held for the dictation button.
    m_dictationSlot = new QWidget(column);
    auto* slotLayout = new QHBoxLayout(m_dictationSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // Hidden while empty, so that the row does not spend its spacing on a slot with nothing in it;
    // setDictationButton shows it.
    m_dictationSlot->hide();
    m_row->addWidget(m_dictationSlot);
    if (m_app) {
        auto* mic =
            new MicButton(DictationModel::of(m_app), DictationTarget::comment(m_issueId), DictationHost::main,
                          std::nullopt, [this](const QString& text) { insertTranscript(text); });
        mic->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // This runs before m_postHint exists, so the fitPostHint call inside it returns at its
        // null check.
        setDictationButton(mic);
    }
    m_row->addStretch(1);
    m_postHint = new PostHint(tr("Ctrl+↩ to post"), column);
    m_postHint->setFont(OrvaneFont::subheadline());
    colorWithToken(m_postHint, OrvaneColor::textTertiary);
    m_row->addWidget(m_postHint);
    m_comment = new QPushButton(tr("Comment"), column);
    m_comment->setDefault(true);
    m_comment->setToolTip(tr("Post the comment (Ctrl+Return)"));
    connect(m_comment, &QPushButton::clicked, this, &CommentComposer::post);
    m_row->addWidget(m_comment);
    stack->addLayout(m_row);

    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        syncEnabled();
        syncHeight();
    });
    // The editor starts empty and has not signalled a change yet, so the disabled button and the
    // two-line height have to be set by hand once.
    syncEnabled();
    syncHeight();
}

CommentComposer::~CommentComposer() = default;

void CommentComposer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPostHint();
}

void CommentComposer::fitPostHint() {
    // The shortcut beside the button shows only where the row has room for it whole: a narrow
    // window gives that room to the buttons, and the button's tooltip names the same shortcut.
    if (!m_postHint)
        return; // not made yet
    // A hidden widget is left out of the row's size hint, so the hint's share is taken off only
    // while it is shown. Both states then give the same threshold and the label cannot flicker:
    // with 300 for the rest, spacing 8 and a hint of 90, the row asks for 398 when shown and 300
    // when hidden, and either way the hint goes below 398.
    int others = m_row->sizeHint().width();
    if (!m_postHint->isHidden())
        others -= m_postHint->sizeHint().width() + m_row->spacing();
    m_postHint->setHidden(m_column->width() < others + m_row->spacing() + m_postHint->sizeHint().width());
}

QString CommentComposer::text() const {
    return m_editor->toPlainText();
}

void CommentComposer::setText(const QString& text) {
    // Setting equal text again would still reset the undo history and the cursor.
    if (text == m_editor->toPlainText())
        return;
    m_editor->setPlainText(text);
    // setPlainText puts the cursor at the start; typing should go on after the inserted mention or
    // transcript.
    m_editor->moveCursor(QTextCursor::End);
}

bool CommentComposer::canPost() const {
    return !m_sending && !text().trimmed().isEmpty();
}

void CommentComposer::post() {
    if (!canPost())
        return;
    const QString snapshot = text();
    // Set before send() is called, because the coroutine starts running at once and could reach
    // finishPost before the call returns; set afterwards, the flag would then stay on for good.
    m_sending = true;
    syncEnabled();
    // The trimmed text is what gets posted, while the untrimmed snapshot is what textAfterPost can
    // match against the editor.
    send(this, m_store, m_app, snapshot.trimmed(), snapshot);
}

// The strings are taken by value and the objects as QPointers because this outlives post(): the
// composer, the store or the app model may be destroyed during the wait, so each is tested again
// before use.
QCoro::Task<void> CommentComposer::send(QPointer<CommentComposer> self, QPointer<IssueDetailStore> store,
                                        QPointer<AppModel> app, QString body, QString snapshot) {
    std::exception_ptr failure;
    if (store) {
        try {
            co_await store->addComment(body);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        if (app)
            app->showError(failure);
    } else if (app && store) {
        app->toasts()->show(OrvaneTone::ok, tr("Comment posted"));
    }
    // Without a store nothing was sent and no error arose; that counts as not posted, so the text
    // stays and the button comes back.
    if (self)
        self->finishPost(!failure && store, snapshot);
}

void CommentComposer::finishPost(bool posted, const QString& snapshot) {
    if (posted)
        setText(textAfterPost(text(), snapshot));
    // Cleared after setText, whose change signal still sees a post under way and leaves the button
    // disabled; the syncEnabled below settles the final state.
    m_sending = false;
    syncEnabled();
}

// Keeps what was typed behind the posted text during the wait: with "Done" posted and "Done  and
// tested" in the box, "and tested" remains. If the beginning was edited meanwhile, the whole text
// is kept, so nothing typed is lost.
QString CommentComposer::textAfterPost(const QString& current, const QString& posted) {
    if (!current.startsWith(posted))
        return current;
    QString rest = current.mid(posted.size());
    qsizetype start = 0;
    while (start < rest.size() && rest.at(start).isSpace())
        ++start;
    return rest.mid(start);
}

// Appends at the end, not at the cursor, with a space on each side as needed: "Ask" becomes "Ask",
// a space, the link and a space, while an empty text gets no leading space.
QString CommentComposer::withMention(const QString& text, const QString& link) {
    const bool separate = !text.isEmpty() && !text.endsWith(u' ');
    return text + (separate ? QStringLiteral(" ") : QString()) + link + u' ';
}

// Sets the transcript off as a paragraph of its own: "First. " and " next " give "First.", a blank
// line and "next". A blank transcript changes nothing, and a blank draft is replaced outright.
QString CommentComposer::withTranscript(const QString& text, const QString& transcript) {
    const QString words = transcript.trimmed();
    if (words.isEmpty())
        return text;
    if (text.trimmed().isEmpty())
        return words;
    return trimmedEnd(text) + QStringLiteral("\n\n") + words;
}

void CommentComposer::insertMention(const User& user) {
    const QString label = user.name.value_or(user.email);
    const std::optional<QString> link = MemberMention::markdown(user.id, label);
    if (!link)
        return;
    setText(withMention(text(), *link));
}

void CommentComposer::insertTranscript(const QString& transcript) {
    setText(withTranscript(text(), transcript));
}

void CommentComposer::setDictationButton(QWidget* button) {
    if (!button)
        return;
    // The layout hands the button to the slot as its parent, so the slot deletes it.
    m_dictationSlot->layout()->addWidget(button);
    m_dictationSlot->show();
    fitPostHint();
}

void CommentComposer::fillMentionMenu() {
    // Refilled at each opening, so the menu follows the current members; without a workspace it
    // stays empty.
    m_mentionMenu->clear();
    const WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    if (!workspace)
        return;
    for (const User& user : workspace->lookup().users()) {
        QAction* action = m_mentionMenu->addAction(user.name.value_or(user.email));
        // The user is captured by value, as the member list may change before the action is
        // chosen.
        connect(action, &QAction::triggered, this, [this, user] { insertMention(user); });
    }
}

void CommentComposer::syncEnabled() {
    m_comment->setEnabled(canPost());
}

// Counts wrapped lines, not just paragraphs, and takes a block not yet laid out as one line. With
// a line spacing of 18, one line is raised to two and gives 40 pixels, while twelve are cut to
// eight and give 148; beyond that the editor scrolls.
void CommentComposer::syncHeight() {
    const QFontMetrics metrics(m_editor->font());
    int lines = 0;
    for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, minLines, maxLines);
    m_editor->setFixedHeight(lines * metrics.lineSpacing() + 4);
}

void CommentComposer::syncBorder() {
    // The cast holds because the constructor makes m_field a ComposerField and nothing else here
    // assigns it.
    auto* field = static_cast<ComposerField*>(m_field);
    field->focused = m_editor->hasFocus();
    field->update();
}

bool CommentComposer::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Return typed in the box posts: while the box has focus the keys are its own, ahead of
    // the window's Issue › Mark Done, which takes them everywhere else.
    if (watched == m_editor &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries an extra modifier, which is masked out; Ctrl+Shift+Return
        // does not match.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            if (event->type() == QEvent::ShortcutOverride) {
                key->accept(); // delivered to the box as a key press instead of a shortcut
            } else {
                post();
            }
            // Both events end here, so no line break is typed, even when post() declines because
            // the text is blank or a post is under way.
            return true;
        }
    }
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        syncBorder();
    if (watched == m_editor && event->type() == QEvent::Resize)
        syncHeight();
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane
