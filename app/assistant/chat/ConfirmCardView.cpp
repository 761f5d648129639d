/*
 * Builds the card on which a person decides a proposed write, and keeps it current as the step
 * changes. The constructor makes the buttons first, hands their row to ChatConfirmCard, then calls
 * rebuild, which setStep also runs when the step really differs. Clicks find their call through
 * callId at that moment, so the card stores no call of its own and follows whichever step it now
 * holds. Being shown or changed also queues a request to the nearest enclosing ChatTranscriptView
 * to keep the card in view.
 */
#include "app/assistant/chat/ConfirmCardView.h"

#include "ai/session/AssistantSession.h"
#include "app/assistant/chat/ChatConfirmCard.h"
#include "app/assistant/chat/ChatTranscriptView.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Splits two ways only, so none would get the bad colour too; rebuild returns before asking for a
// colour or symbol in that case.
QColor warningColor(ConfirmCardView::Warning warning) {
    return warning == ConfirmCardView::Warning::goesToBuyer ? OrvaneColor::warn() : OrvaneColor::bad();
}

QString warningSymbol(ConfirmCardView::Warning warning) {
    return warning == ConfirmCardView::Warning::goesToBuyer ? QStringLiteral("paperplane.fill")
                                                            : QStringLiteral("exclamationmark.triangle.fill");
}

QPushButton* glassButton(const QString& text, bool prominent, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // In a dialog, Qt lets an auto-default button answer Enter. Turning that off keeps a stray
    // Enter from deciding the write.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    styleWithTokens(button, [prominent] {
        const QColor fill = prominent ? OrvaneColor::accent() : OrvaneColor::fillQuiet();
        const QColor ink = prominent ? QColor(Qt::white) : OrvaneColor::textStrong();
        // The placeholders take fill, ink, border and pressed fill, in that order. A prominent
        // button's pressed fill uses darker(115), which divides the colour's HSV value by 1.15, so
        // 230 becomes 200.
        return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                              " border-radius: 8px; padding: 4px 12px; }"
                              "QPushButton:pressed { background: %4; }")
            .arg(styleColor(fill), styleColor(ink),
                 styleColor(prominent ? OrvaneColor::accent() : OrvaneColor::border()),
                 styleColor(prominent ? OrvaneColor::accent().darker(115) : OrvaneColor::fillSelected()));
    });
    return button;
}

} // namespace

ConfirmCardView::ConfirmCardView(ChatToolStep step, AssistantSession* session,
                                 std::function<void(const QString& callId)> onComposer, QWidget* parent)
    : QWidget(parent)
    , m_step(std::move(step))
    , m_session(session)
    , m_onComposer(std::move(onComposer)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_cancel = glassButton(tr("Cancel"), false, actions);
    row->addWidget(m_cancel);
    m_composer = glassButton(tr("Open in composer"), false, actions);
    row->addWidget(m_composer);
    row->addStretch(1);
    m_apply = glassButton(tr("Apply"), true, actions);
    row->addWidget(m_apply);
    // The card never disables its buttons: the session ignores a decision for a call that no
    // longer waits. Each decision names this card's call, never whichever write waits last.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // m_session is a QPointer, so a session destroyed while the card is still up reads as null
        // and the click does nothing.
        if (const auto call = callId(); call && m_session)
            m_session->cancelPendingCard(*call);
    });
    // Unlike Cancel and Apply, this goes ahead when no call is found, even with a session present:
    // the host then receives an empty string.
    connect(m_composer, &QPushButton::clicked, this, [this] {
        // Without a session (a preview) the host is told with no call; it has nothing to move.
        if (m_onComposer)
            m_onComposer(callId().value_or(QString()));
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (const auto call = callId(); call && m_session)
            m_session->applyPendingCard(*call);
    });

    m_card = new ChatConfirmCard(m_step, actions, this);
    layout->addWidget(m_card);
    // Comes last because it uses both m_composer and m_card.
    rebuild();
}

void ConfirmCardView::setStep(ChatToolStep step) {
    // An equal step also skips comeIntoSight, so a repeated update does not pull the transcript
    // back to the card.
    if (step == m_step)
        return;
    m_step = std::move(step);
    m_card->setStep(m_step);
    rebuild();
    comeIntoSight();
}

void ConfirmCardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    comeIntoSight();
}

void ConfirmCardView::comeIntoSight() {
    // Queued: the rows around the card are laid out in the same turn that made or changed it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The card may have been hidden before the queued call runs. If it was destroyed
            // instead, Qt drops the call, because the card is its context object.
            if (!isVisible())
                return;
            for (QWidget* up = parentWidget(); up; up = up->parentWidget())
                if (auto* transcript = qobject_cast<ChatTranscriptView*>(up)) {
                    transcript->keepInSight(this);
                    return;
                }
        },
        Qt::QueuedConnection);
}

std::optional<QString> ConfirmCardView::callId() const {
    if (!m_session)
        return std::nullopt;
    for (const AssistantItem& item : m_session->items()) {
        if (item.id != m_step.id)
            continue;
        // The first item with the step's id settles the answer: if it is not a tool card the
        // result is none, and later items are not tried.
        if (const ToolCard* card = item.toolCardPointer())
            return card->callId;
        return std::nullopt;
    }
    return std::nullopt;
}

ConfirmCardView::Warning ConfirmCardView::warning(const ChatToolStep& step) {
    bool changesWork = false;
    // A buyer line ends the search at once, while a changed-work line is only remembered, since a
    // later line may outrank it. Labels "Changes existing work", "Goes to the buyer" in that order
    // still give goesToBuyer. The comparison is exact and uses the untranslated text.
    for (const ChatDetailLine& line : step.details) {
        if (line.label == QLatin1String("Goes to the buyer"))
            return Warning::goesToBuyer;
        changesWork = changesWork || line.label == QLatin1String("Changes existing work");
    }
    return changesWork ? Warning::changesExistingWork : Warning::none;
}

QString ConfirmCardView::warningText(Warning warning) {
    switch (warning) {
    case Warning::none:
        return {};
    case Warning::goesToBuyer:
        return tr("Goes to the buyer: they see this message as written");
    case Warning::changesExistingWork:
        return tr("Changes existing work");
    }
    return {};
}

void ConfirmCardView::rebuild() {
    // Set before the early return below, because the tool can change while the warning stays the
    // same.
    m_composer->setVisible(m_step.tool == QLatin1String("create_issue"));
    const Warning warning = ConfirmCardView::warning(m_step);
    // Returns when the kind is unchanged and the line's presence agrees with it. A second
    // goesToBuyer step compares false with false, so the existing line is kept.
    if (warning == m_warning && (warning == Warning::none) == (m_warningLine == nullptr))
        return;
    m_warning = warning;
    // Deleting the widget also takes it out of the layout. The pointer must be cleared because the
    // none branch leaves without making a new line, and the next rebuild tests it.
    delete m_warningLine;
    m_warningLine = nullptr;
    if (warning == Warning::none) {
        m_card->setOutline(std::nullopt);
        return;
    }
    const QColor color = warningColor(warning);
    m_warningLine = new QWidget(this);
    m_warningLine->setObjectName(QStringLiteral("warning"));
    auto* line = new QHBoxLayout(m_warningLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* symbol = new QLabel(m_warningLine);
    // Sizing the symbol by the font's ascent keeps it in proportion to the text beside it.
    const int size = QFontMetrics(OrvaneFont::subheadline()).ascent();
    symbol->setPixmap(OrvaneSymbols::pixmap(warningSymbol(warning), size, color, devicePixelRatioF()));
    line->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* text = new TokenLabel(
        warningText(warning), OrvaneFont::subheadline(), [warning] { return warningColor(warning); },
        m_warningLine);
    text->setWordWrap(true);
    line->addWidget(text, 1, Qt::AlignVCenter);
    m_warningLine->setAccessibleName(text->text());
    // The cast relies on the constructor having installed a QVBoxLayout. Index 0 puts the line
    // above the card, which was added first.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_warningLine);
    m_card->setOutline(color);
}

} // namespace orvane
