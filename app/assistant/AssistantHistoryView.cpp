/*
 * Shows the saved chats as a list of rows and turns clicks into calls on the history model.
 * render() rebuilds the whole list from the model's chats, at construction and again on
 * chatsChanged, so rows are replaced rather than updated. A row pairs a ChatHistoryRowButton,
 * which breaks, measures and paints its own text, with a delete button tagged with the chat's id.
 * The measured row heights add up to the height of the scroll area. A pick goes through
 * openChat(), which also clears the draft and closes the popover, while a delete goes straight to
 * the model.
 */
#include "app/assistant/AssistantHistoryView.h"
#include "kit/workspace/RelativeDate.h"

#include "ai/session/AssistantSession.h"
#include "app/assistant/AssistantHistoryModel.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Ties a delete button to its chat: render() writes this property and deleteButton() searches by
// it.
const char* chatIdProperty = "chatId";

// Measuring and painting both take their fonts from these two helpers; a font changed in one place
// alone would make the computed height disagree with the drawn text.
QFont titleFont() {
    return OrvaneFont::body();
}

QFont dateFont() {
    return OrvaneFont::subheadline();
}

} // namespace

// --- ChatHistoryRowButton ---

ChatHistoryRowButton::ChatHistoryRowButton(SavedChat chat, QWidget* parent)
    : QAbstractButton(parent)
    , m_chat(std::move(chat)) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_chat.title);
    setAccessibleDescription(dateText());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString ChatHistoryRowButton::dateText() const {
    return AssistantHistoryView::dateText(m_chat.updatedAt);
}

// Lays the title out line by line and stops at maximumTitleLines. A width of zero or less gives no
// lines, so heightForWidth() then counts just the gap and the date. An empty title gives one empty
// line, which keeps the row's height.
QStringList ChatHistoryRowButton::titleLines(int width) const {
    QStringList lines;
    if (width <= 0)
        return lines;
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    QTextLayout layout(m_chat.title, font);
    QTextOption option;
    // A single word wider than the row is broken inside the word instead of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line has no extent until its width is set, so this must come before textLength() is
        // read.
        line.setLineWidth(width);
        if (lines.size() == maximumTitleLines - 1) {
            // The last line allowed takes the rest of the title, cut to fit.
            const QString rest = m_chat.title.mid(line.textStart()).simplified();
            // elidedText() returns the text unchanged when it fits, so a title that needs exactly
            // two lines gets no ellipsis.
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << m_chat.title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

// Must add up the same parts that paintEvent() draws. With line spacings of 20 for the title and
// 16 for the date, a two-line title gives 2 * 20 + 4 + 16 = 60.
int ChatHistoryRowButton::heightForWidth(int width) const {
    const int titleHeight = int(titleLines(width).size()) * QFontMetrics(titleFont()).lineSpacing();
    return titleHeight + lineGap + QFontMetrics(dateFont()).lineSpacing();
}

QSize ChatHistoryRowButton::sizeHint() const {
    const int w = qMax(width(), 200);
    return {w, heightForWidth(w)};
}

// The row may shrink to 40 wide, but its height is still measured at the current width, so wrapped
// text is not cut off.
QSize ChatHistoryRowButton::minimumSizeHint() const {
    return {40, heightForWidth(qMax(width(), 40))};
}

void ChatHistoryRowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isDown() || underMouse()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(OrvaneColor::fillHover());
        painter.drawRoundedRect(QRectF(rect()).adjusted(-2, -2, 2, 2), OrvaneRadius::xs, OrvaneRadius::xs);
    }
    const QFont title = titleFont();
    const int titleLine = QFontMetrics(title).lineSpacing();
    painter.setFont(title);
    painter.setPen(OrvaneColor::textPrimary());
    int y = 0;
    // With a title line spacing of 20, two title lines are drawn at y 0 and 20, and the date at 40
    // + 4 = 44.
    for (const QString& line : titleLines(width())) {
        painter.drawText(QRect(0, y, width(), titleLine), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += titleLine;
    }
    y += lineGap;
    painter.setFont(dateFont());
    painter.setPen(OrvaneColor::textSecondary());
    painter.drawText(QRect(0, y, width(), QFontMetrics(dateFont()).lineSpacing()),
                     Qt::AlignLeft | Qt::AlignVCenter, dateText());
}

// --- AssistantHistoryView ---

AssistantHistoryView::AssistantHistoryView(AssistantHistoryModel* history, std::function<void()> clearDraft,
                                           std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_history(history)
    , m_clearDraft(std::move(clearDraft))
    , m_dismiss(std::move(dismiss)) {
    setObjectName(QStringLiteral("AssistantHistoryView"));
    setFixedWidth(fixedWidth);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(OrvaneSpacing::xl, OrvaneSpacing::xl, OrvaneSpacing::xl, OrvaneSpacing::xl);
    m_layout->setSpacing(10);
    // The layout fixes the view to its size hint, so the view resizes itself when render() changes
    // the list's height or swaps the list for the empty text.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* heading = new TokenLabel(
        QStringLiteral("Chat history"), OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); },
        this);
    m_layout->addWidget(heading);
    auto* note = new TokenLabel(
        QStringLiteral("Recent chats are saved on this computer for this workspace. "
                       "Up to 100 are kept; cloud sync is not enabled."),
        OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, this);
    note->setWordWrap(true);
    note->setFixedWidth(fixedWidth - 2 * OrvaneSpacing::xl);
    m_layout->addWidget(note);

    m_empty = new TokenLabel(
        QStringLiteral("Your conversations will appear here."), OrvaneFont::body(),
        [] { return OrvaneColor::textSecondary(); }, this);
    m_empty->setWordWrap(true);
    m_layout->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedWidth(fixedWidth - 2 * OrvaneSpacing::xl);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rows = new QWidget;
    m_rows->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(OrvaneSpacing::md);
    // The scroll area takes ownership of m_rows, which was created without a parent.
    m_scroll->setWidget(m_rows);
    m_layout->addWidget(m_scroll);

    if (m_history)
        connect(m_history, &AssistantHistoryModel::chatsChanged, this, &AssistantHistoryView::render);
    // The signal reports later changes; this call shows the chats already loaded, or the empty
    // text when there is no model.
    render();
}

QString AssistantHistoryView::dateText(const QDateTime& updatedAt) {
    return RelativeDate::dayAndTime(updatedAt, QLocale::system());
}

// Rows that render() has taken out have no parent any more, so they are not found here even while
// they wait to be deleted.
QList<ChatHistoryRowButton*> AssistantHistoryView::rowButtons() const {
    return m_rows->findChildren<ChatHistoryRowButton*>();
}

QToolButton* AssistantHistoryView::deleteButton(const QString& chatId) const {
    for (QToolButton* button : m_rows->findChildren<QToolButton*>())
        if (button->property(chatIdProperty).toString() == chatId)
            return button;
    return nullptr;
}

void AssistantHistoryView::render() {
    const QList<SavedChat> chats = m_history ? m_history->chats() : QList<SavedChat>();
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        // The stretch from the previous render has no widget; its item is simply deleted below, as
        // takeAt() hands over ownership.
        if (QWidget* widget = item->widget()) {
            // Out of the list at once; deleted once any signal it is sending has returned.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    m_empty->setVisible(chats.isEmpty());
    m_scroll->setVisible(!chats.isEmpty());
    // Room for the scroll bar is set aside even when it is hidden, so titles are measured at the
    // narrower width and the height is not underestimated.
    const int rowWidth = m_scroll->width() - m_scroll->verticalScrollBar()->sizeHint().width();
    int contentHeight = 0;
    for (const SavedChat& chat : chats) {
        auto* row = new QWidget(m_rows);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrvaneSpacing::md);
        auto* open = new ChatHistoryRowButton(chat, row);
        // The chat is captured by value, because the list it came from is local to this call.
        connect(open, &QAbstractButton::clicked, this, [this, chat] { openChat(chat); });
        layout->addWidget(open, 1, Qt::AlignTop);
        auto* remove = new QToolButton(row);
        remove->setAutoRaise(true);
        remove->setIcon(OrvaneSymbols::icon(QStringLiteral("trash"), OrvaneColor::bad()));
        remove->setAccessibleName(QStringLiteral("Delete chat"));
        remove->setToolTip(QStringLiteral("Delete \u201C%1\u201D").arg(chat.title));
        remove->setProperty(chatIdProperty, chat.id);
        // The connection ends with the view, not with the model, so the handler needs its own
        // guarded pointer to the model.
        QPointer<AssistantHistoryModel> history = m_history;
        connect(remove, &QToolButton::clicked, this, [history, chat] {
            if (history)
                history->remove(chat);
        });
        layout->addWidget(remove, 0, Qt::AlignTop);
        m_rowsLayout->addWidget(row);
        const int openWidth = rowWidth - OrvaneSpacing::md - remove->sizeHint().width();
        contentHeight += qMax(open->heightForWidth(openWidth), remove->sizeHint().height());
    }
    m_rowsLayout->addStretch(1);
    // Gaps lie between rows: three rows have two, and an empty list gives qMax(0, -1) = 0.
    contentHeight += qMax(0, int(chats.size()) - 1) * OrvaneSpacing::md;
    // The list part grows with its rows up to its limit, then scrolls.
    m_scroll->setFixedHeight(qMin(contentHeight, listMaximumHeight));
}

// Picking the chat already shown skips open() but still clears the draft and closes. Dismissing
// comes last, and no member is used after it.
void AssistantHistoryView::openChat(const SavedChat& chat) {
    if (m_history && chat.id != m_history->currentID())
        m_history->open(chat);
    if (m_clearDraft)
        m_clearDraft();
    if (m_dismiss)
        m_dismiss();
}

} // namespace orvane
