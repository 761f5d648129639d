/*
 * Runs the assistant's message input: a growing text field in a rounded frame, with a microphone
 * and a send button beside it. The message text lives behind the m_text binding, not in the field:
 * typing writes to the binding, while dictation and prefills write to it first and then copy it
 * into the field through textChanged. The send button's state and the submitted message are both
 * read from that binding. Submitting hands the trimmed message to the send callback, empties the
 * binding and replaces the field with a new one.
 */
#include "app/assistant/ChatInputBar.h"

#include "ai/session/AssistantCopy.h"
#include "app/dictation/MicButton.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/speech/TranscriptInsertion.h"

#include <cmath>
#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int controlSize = 28;
constexpr int fieldPadding = 10;
constexpr qreal fieldRadius = 14;

// The rounded well the field sits in; its outline darkens while the field has focus.
class InputFrame : public QWidget {
public:
    // The layout's padding keeps the field off the outline. buildField adds the field later and
    // sets the pointer below, which paintEvent uses to pick the outline colour.
    explicit InputFrame(QWidget* parent)
        : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(fieldPadding, fieldPadding, fieldPadding, fieldPadding);
        layout->setSpacing(0);
    }
    QPointer<QWidget> field;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A one-unit pen is centred on its path, so insetting by half a unit keeps the whole
        // stroke inside the widget instead of clipping its outer half.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, fieldRadius, fieldRadius);
        painter.fillPath(path, OrvaneColor::groupedBackground());
        const bool focused = field && field->hasFocus();
        painter.setPen(QPen(focused ? OrvaneColor::inkMuted() : OrvaneColor::hairline(), 1));
        painter.drawPath(path);
    }
};

// The round, filled send button; quiet while there is nothing to send.
class SendButton : public QToolButton {
public:
    explicit SendButton(QWidget* parent)
        : QToolButton(parent) {
        setFixedSize(controlSize, controlSize);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Send"));
        setToolTip(QStringLiteral("Send"));
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The enabled state alone selects the colours, so refreshSendEnabled controls the look as
        // well as the click.
        const bool on = isEnabled();
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? OrvaneColor::primary() : OrvaneColor::fillQuiet());
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        const QColor ink = on ? OrvaneColor::onPrimary() : OrvaneColor::textTertiary();
        const int glyph = 16;
        const QPixmap arrow =
            OrvaneSymbols::pixmap(QStringLiteral("arrow.up"), glyph, ink, devicePixelRatioF());
        // Centres the glyph: with a 28-unit button and a 16-unit arrow, the offset is (28 - 16) /
        // 2 = 6 on both axes.
        painter.drawPixmap(QPointF((width() - glyph) / 2.0, (height() - glyph) / 2.0), arrow);
    }
};

QString trimmed(const QString& text) {
    return text.trimmed();
}

} // namespace

ChatInputBar::ChatInputBar(DictationModel* dictation, TextBinding text, TextBinding prefill,
                           std::function<void(const QString&)> send, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_prefill(std::move(prefill))
    , m_sendAction(std::move(send)) {
    setObjectName(QStringLiteral("ChatInputBar"));
    setAttribute(Qt::WA_StyledBackground, false);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(OrvaneSpacing::xl, 10, OrvaneSpacing::xl, 10);
    m_row->setSpacing(OrvaneSpacing::md);

    m_frame = new InputFrame(this);
    m_frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row->addWidget(m_frame, 1, Qt::AlignBottom);

    // The guarded pointer turns a transcript that arrives after the bar is destroyed into a no-op.
    QPointer<ChatInputBar> self(this);
    m_mic = new MicButton(
        dictation, DictationTarget::assistant(), DictationHost::main, controlSize,
        [self](const QString& transcript) {
            if (self)
                self->insertTranscript(transcript);
        },
        this);
    m_row->addWidget(m_mic, 0, Qt::AlignBottom);

    m_send = new SendButton(this);
    connect(m_send, &QToolButton::clicked, this, &ChatInputBar::submit);
    m_row->addWidget(m_send, 0, Qt::AlignBottom);

    // Must come last: buildField adds to m_frame's layout and refreshes m_send, so both have to
    // exist by now.
    buildField();
}

// Creates the field from the bound text, at construction and again after each submit. A new field
// starts with no undo history or input state left from the sent message.
void ChatInputBar::buildField() {
    const bool hadField = m_field;
    if (hadField) {
        m_field->removeEventFilter(this);
        m_frame->layout()->removeWidget(m_field);
        m_field->hide();
        // Deletion is deferred because submit can run from this field's own key event, while Qt is
        // still delivering it; deleting at once would destroy the object in use.
        m_field->deleteLater();
    }
    auto* field = new QPlainTextEdit(m_frame);
    field->setObjectName(QStringLiteral("ChatInputField"));
    field->setFrameShape(QFrame::NoFrame);
    field->setFont(OrvaneFont::body());
    field->setPlaceholderText(AssistantCopy::inputPlaceholder);
    field->setTabChangesFocus(true);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    field->document()->setDocumentMargin(0);
    field->viewport()->setAutoFillBackground(false);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
    field->setAccessibleName(AssistantCopy::inputPlaceholder);
    field->setPlainText(m_text.get ? m_text.get() : QString());
    field->moveCursor(QTextCursor::End);
    field->installEventFilter(this);
    static_cast<InputFrame*>(m_frame)->field = field;
    m_frame->layout()->addWidget(field);
    m_field = field;
    // Connected after the initial text is set, so filling the field does not write the same text
    // back through the binding.
    connect(field, &QPlainTextEdit::textChanged, this, &ChatInputBar::fieldEdited);
    connect(field->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ChatInputBar::fitFieldHeight);
    fitFieldHeight();
    refreshSendEnabled();
    m_frame->update();
}

// Carries the person's edits to the binding. It ignores changes made by textChanged, which come
// from the binding already.
void ChatInputBar::fieldEdited() {
    if (m_syncing || !m_field)
        return;
    if (m_text.set)
        m_text.set(m_field->toPlainText());
    refreshSendEnabled();
}

// Sizes the field to its wrapped line count, clamped between minimumLines and maximumLines. It
// runs again whenever the document size changes, so narrowing the bar can make the field taller
// without an edit.
void ChatInputBar::fitFieldHeight() {
    if (!m_field)
        return;
    // The plain-text layout measures its document in lines, wrapped lines included.
    const int lines = qBound(
        minimumLines, int(m_field->document()->documentLayout()->documentSize().height()), maximumLines);
    const int lineHeight = QFontMetrics(m_field->font()).lineSpacing();
    // The lines, the field's own frame and margins, and the document's, or the last line is cut
    // and a scroll bar shows for text that fits.
    const QMargins margins = m_field->contentsMargins();
    // For example, three lines at a spacing of 18 contribute 54, before the frame, margins and
    // fixed extra are added.
    const int height = lines * lineHeight + 2 * m_field->frameWidth() + margins.top() + margins.bottom() +
                       2 * int(std::ceil(m_field->document()->documentMargin())) + 4;
    m_field->setFixedHeight(height);
    // Only text beyond the last line shown scrolls.
    const int needed = int(m_field->document()->documentLayout()->documentSize().height());
    m_field->setVerticalScrollBarPolicy(needed > maximumLines ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
}

// Changes only the tooltip and description. The button stays enabled by text alone, so a message
// can still be submitted while an answer is in progress.
void ChatInputBar::setAnswerInProgress(bool inProgress) {
    if (m_answerInProgress == inProgress)
        return;
    m_answerInProgress = inProgress;
    // The accessible name stays "Send"; what the press does now is its description.
    m_send->setToolTip(inProgress ? sendAfterAnswerText : sendText);
    m_send->setAccessibleDescription(inProgress ? sendAfterAnswerText : QString());
}

void ChatInputBar::refreshSendEnabled() {
    // Uses the same trimming as submit, so text of only spaces or line breaks leaves the button
    // disabled.
    m_send->setEnabled(!trimmed(m_text.get ? m_text.get() : QString()).isEmpty());
}

void ChatInputBar::textChanged() {
    const QString text = m_text.get ? m_text.get() : QString();
    // Equal text is left alone, since setPlainText would reset the cursor and undo history.
    if (m_field && m_field->toPlainText() != text) {
        // setPlainText emits its change signal before returning; the flag stops fieldEdited from
        // writing the value back.
        m_syncing = true;
        m_field->setPlainText(text);
        m_field->moveCursor(QTextCursor::End);
        m_syncing = false;
    }
    refreshSendEnabled();
}

void ChatInputBar::submit() {
    const QString message = trimmed(m_text.get ? m_text.get() : QString());
    if (message.isEmpty())
        return;
    if (m_sendAction)
        m_sendAction(message);
    // Cleared before buildField, which fills the new field from this binding; the other order
    // would bring the sent text back.
    if (m_text.set)
        m_text.set(QString());
    ++m_fieldGeneration;
    buildField();
    setFocused(false);
    // Focus lands on the rebuilt field once the event loop has laid it out.
    QPointer<ChatInputBar> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->setFocused(true);
    });
}

// Moves a waiting prefill into the message, replacing any draft. While the bar is hidden it
// returns early and leaves the prefill in place.
void ChatInputBar::prefillChanged() {
    if (!isVisible() || !m_prefill.get)
        return;
    const QString value = m_prefill.get();
    if (value.isEmpty())
        return;
    if (m_text.set)
        m_text.set(value);
    textChanged();
    // Emptying the prefill marks it as used. If that leads to another call here, the empty check
    // above ends it.
    if (m_prefill.set)
        m_prefill.set(QString());
    setFocused(true);
}

void ChatInputBar::insertTranscript(const QString& transcript) {
    const QString current = m_text.get ? m_text.get() : QString();
    const QString next = TranscriptInsertion::insert(current, std::nullopt, transcript).value;
    // A transcript that changes nothing leaves the text, cursor and focus untouched.
    if (next == current)
        return;
    if (m_text.set)
        m_text.set(next);
    textChanged();
}

bool ChatInputBar::focused() const {
    return m_field && m_field->hasFocus();
}

void ChatInputBar::setFocused(bool value) {
    if (!m_field)
        return;
    if (value) {
        m_field->setFocus(Qt::OtherFocusReason);
        m_field->moveCursor(QTextCursor::End);
    } else if (m_field->hasFocus()) {
        m_field->clearFocus();
    }
    // The outline is painted by the frame, not the field, so a focus change needs the frame
    // repainted.
    m_frame->update();
}

bool ChatInputBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            m_frame->update();
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Shift+Return keeps the field's own line break; Return alone submits.
            if (isReturn && !(key->modifiers() & Qt::ShiftModifier)) {
                submit();
                // Consumes the key even when submit finds nothing to send, so Return on a blank
                // field adds no line break.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChatInputBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Takes focus on the first show only; later shows leave focus where it is.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    setFocused(true);
}

void ChatInputBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), OrvaneColor::windowBackground());
    // The divider along the top edge.
    painter.fillRect(QRectF(0, 0, width(), 1.0 / devicePixelRatioF()), OrvaneColor::hairline());
}

} // namespace orvane
