/*
 * Shows the deal pipeline as a row of stage columns holding deal cards, which can be opened,
 * dragged, edited or moved from a menu. The clients store holds the data: its signals are gathered
 * into one render on the next turn of the event loop, and that render rebuilds every column when
 * the compared columns or the empty state differ. A drop or a menu choice only asks the store to
 * move a deal, and the board changes when the store signals. Cards and columns paint their own
 * text from cached measurements, so the measuring has to come before any geometry or painting.
 */
#include "app/pipeline/PipelineBoardView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/clients/ClientsFilterBar.h"
#include "app/clients/ClientsPageParts.h"
#include "app/clients/DealFormSheet.h"
#include "app/notes/ClampedText.h"
#include "app/notes/NoteSymbols.h"
#include "app/pages/SectionRootView.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/helpers/ExternalLink.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/Glyphs.h"
#include "design/views/KeptPicture.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/app/WebHandoff.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Without stores or a workspace the wording falls back to deals.
PipelineNoun nounOf(const std::shared_ptr<WorkspaceStores>& stores) {
    WorkspaceStore* workspace = stores ? stores->workspace() : nullptr;
    return workspace ? workspace->pipelineNoun() : PipelineNoun(PipelineNoun::deals);
}

// A whole amount in a currency, in the person's locale: "$12,500".
QString wholeMoney(const DecimalAmount& amount, const QString& currency) {
    // Rounding comes first so that the fraction removed below can only be zeros. For 12499.6 in a
    // currency with two digits the amount becomes 12500, and a text of "$12,500.00" loses ".00". A
    // currency without fraction digits has nothing to remove.
    const DecimalAmount whole = amount.rounded(0);
    QString text = moneyDisplayText(whole.plainText(), currency);
    const int digits = currencyFractionDigits(currency);
    if (digits > 0)
        text.remove(QLocale().decimalPoint() + QString(digits, u'0'));
    return text;
}

QString viewLabel(DealView view) {
    switch (view) {
    case DealView::all:
        return u"All"_s;
    case DealView::mine:
        return u"Mine"_s;
    case DealView::won:
        return u"Won"_s;
    case DealView::lost:
        return u"Lost"_s;
    case DealView::archived:
        // Leaves the switch for the last return, which gives the function a result on every path.
        break;
    }
    return u"Archived"_s;
}

} // namespace

// ---- DealCard ---------------------------------------------------------------------------

namespace {

// A card's pieces as its layout of labels had them: 12 px inside its edge and 6 px apart, the
// name on two lines at most, the owner's avatar 16 px square at the right of the amount's row.
constexpr int cardInset = 12;
constexpr int cardSpacing = 6;
constexpr int ownerSize = 16;
constexpr int nameLinesAtMost = 2;
// The widest a clamped name asks to be.
constexpr int nameWidthAsked = 320;

QString dealAmountText(const Deal& deal) {
    // In the board's one money format: whole amounts, as the column totals show them.
    const std::optional<DecimalAmount> amount =
        deal.valueAmount ? DecimalAmount::parse(*deal.valueAmount) : std::nullopt;
    // An amount that is missing or cannot be parsed is passed on as it came, without rounding.
    if (!amount)
        return moneyDisplayText(deal.valueAmount, deal.valueCurrency);
    // A missing and an empty currency both become USD, so the dereference is reached only when
    // there is a value.
    const QString currency =
        deal.valueCurrency.value_or(QString()).isEmpty() ? QStringLiteral("USD") : *deal.valueCurrency;
    return wholeMoney(*amount, currency);
}

} // namespace

// amount_ is worked out from deal_, not from the parameter, which has been moved from by then.
// Members are initialized in the order the class declares them, so deal_ has to stay declared
// before amount_.
DealCard::DealCard(Deal deal, std::shared_ptr<WorkspaceStores> stores, std::function<void()> open,
                   QWidget* parent)
    : QWidget(parent)
    , deal_(std::move(deal))
    , amount_(dealAmountText(deal_))
    , open_(std::move(open))
    , amountFont_(OrvaneFont::figures(OrvaneFont::Style::subheadline)) {
    setObjectName(u"DealCard"_s);
    // Tab focus is also what SectionRootView looks for when it picks the board's first control, so
    // without it the keyboard could not start on a card.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // The company and owner are read once, and the card does not follow the stores afterwards.
    // With no company found, company_ stays empty and the card has no company row at all.
    if (ClientsStore* clients = stores ? stores->clients() : nullptr) {
        if (const auto company = clients->company(deal_.companyId))
            company_ = company->name;
    }
    if (WorkspaceStore* workspace = stores ? stores->workspace() : nullptr) {
        if (const std::optional<User> owner = workspace->lookup().user(deal_.ownerId)) {
            ownerName_ = owner->name;
            ownerEmail_ = owner->email;
        }
    }
    setAccessibleName(deal_.name);
    setAccessibleDescription(QStringList{company_.value_or(QString()), amount_}.join(u", "_s));
}

// Fills the fonts and line sizes on first use and keeps them until a font change clears measured_.
// It is const because size hints and painting call it; what it writes is only a cache.
void DealCard::measure() const {
    if (measured_)
        return;
    measured_ = true;
    // A font set on a label is completed by its parent's, the card's.
    nameFont_ = OrvaneFont::body(QFont::Medium).resolve(font());
    companyFont_ = OrvaneFont::subheadline().resolve(font());
    shownAmountFont_ = amountFont_.resolve(font());
    nameLineSpacing_ = QFontMetricsF(nameFont_).lineSpacing();
    if (company_) {
        const QFontMetrics metrics(companyFont_);
        // The least a company line can be cut to: an ellipsis and 2 px. minimumSizeHint uses it,
        // and the full line is never smaller.
        companyLeast_ = QSize(metrics.horizontalAdvance(QStringLiteral("…")) + 2, metrics.height());
        companyLine_ = lineBox(companyFont_, *company_).expandedTo(companyLeast_);
    }
    amountLine_ = lineBox(shownAmountFont_, amount_);
    // Empties the cache of broken lines, which belonged to the former font. No real width matches
    // -1, since piecesAt never asks for less than 0.
    nameLines_.fill({-1, {}});
}

// Keeps the line breaks for the last few widths, because layout and painting ask for the same ones
// repeatedly. The slots are filled in turn, so a new width replaces the oldest. Call measure
// first: the breaks depend on nameFont_.
QStringList DealCard::nameLines(int width) const {
    for (const auto& [measured, lines] : nameLines_) {
        if (measured == width)
            return lines;
    }
    const QStringList lines = ClampedText::breakLines(deal_.name, nameFont_, nameLinesAtMost, width);
    nameLines_[nextNameLines_] = {width, lines};
    nextNameLines_ = (nextNameLines_ + 1) % nameLines_.size();
    return lines;
}

// The one source of the card's geometry for its height, tooltip and painting. At width 260 the
// inner width is 236. With a name 20 high, a company 16 and an amount 18, the name starts at 12,
// the company at 38 and the amount at 60. The avatar sits at x 232, y 61, and the height is 90.
DealCard::Pieces DealCard::piecesAt(int width) const {
    measure();
    Pieces pieces;
    // A card narrower than its two insets gets an inner width of 0 rather than a negative one.
    const int inner = std::max(0, width - 2 * cardInset);
    pieces.nameLines = nameLines(inner);
    // A name that breaks into no lines still takes the height of one, so the rows below keep their
    // places.
    const int nameHeight =
        int(std::ceil(nameLineSpacing_ * qreal(std::max<qsizetype>(1, pieces.nameLines.size()))));
    int y = cardInset;
    pieces.name = QRect(cardInset, y, inner, nameHeight);
    y += nameHeight + cardSpacing;
    if (company_) {
        pieces.company = QRect(cardInset, y, inner, companyLine_.height());
        y += companyLine_.height() + cardSpacing;
    }
    // The amount at its own width; the avatar at the row's right, centred in its height.
    const int rowHeight = std::max(amountLine_.height(), ownerSize);
    pieces.amount = QRect(cardInset, y, amountLine_.width(), rowHeight);
    pieces.avatar =
        QRect(cardInset + inner - ownerSize, y + (rowHeight - ownerSize) / 2, ownerSize, ownerSize);
    pieces.height = y + rowHeight + cardInset;
    return pieces;
}

int DealCard::heightForWidth(int width) const {
    return piecesAt(width).height;
}

QSize DealCard::sizeHint() const {
    measure();
    // Only the name is capped. A name 400 wide asks for 320, which makes the card 344 with its
    // insets, while a longer company line or amount row can still widen it beyond that.
    int width = std::min(int(std::ceil(lineAdvance(nameFont_, deal_.name))), nameWidthAsked);
    width = std::max(width, amountLine_.width() + cardSpacing + ownerSize);
    if (company_)
        width = std::max(width, companyLine_.width());
    width += 2 * cardInset;
    return {width, heightForWidth(width)};
}

// The least the card can shrink to: one line of name, the company cut to its ellipsis, and the
// amount with its avatar in full. The name adds height but no width.
QSize DealCard::minimumSizeHint() const {
    measure();
    int width = amountLine_.width() + cardSpacing + ownerSize;
    int height = int(std::ceil(nameLineSpacing_)) + cardSpacing + std::max(amountLine_.height(), ownerSize);
    if (company_) {
        width = std::max(width, companyLeast_.width());
        height += companyLeast_.height() + cardSpacing;
    }
    return {width + 2 * cardInset, height + 2 * cardInset};
}

bool DealCard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The owner's name over the avatar, as the avatar told it.
        auto* help = static_cast<QHelpEvent*>(event);
        const QRect avatar = piecesAt(width()).avatar;
        // The email stands in for a missing name; with neither, no tip shows.
        const QString tip = ownerName_.value_or(ownerEmail_.value_or(QString()));
        if (avatar.contains(help->pos()) && !tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, this, avatar);
        } else {
            QToolTip::hideText();
            // An ignored tooltip event is offered to the parent widget next, so the column gets
            // its turn. The return value only says that it was handled here.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void DealCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The next call to measure redoes the fonts, sizes and line breaks, and updateGeometry
        // makes the layout ask for the new size hints.
        measured_ = false;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void DealCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The panel from a kept picture, drawn on the column's fill under it: the board is made anew
    // on each visit and paints the same panels again.
    StageColumn* column = nullptr;
    // The column is several parents up, beyond the scroll area's body and viewport. Outside a
    // column the backdrop is an invalid colour.
    for (QWidget* up = parentWidget(); up && !column; up = up->parentWidget())
        column = qobject_cast<StageColumn*>(up);
    const QColor under = column ? column->fillUnder() : QColor();
    setKeptBackdrop(painter, under);
    const bool focused = hasFocus();
    const QRectF panel(rect());
    // The key has to name everything the picture depends on: theme, size and focus. Anything new
    // that the drawing function reads must join it, or a stale picture would be shown.
    paintKept(painter, panel,
              {QStringLiteral("deal card"),
               QFont(),
               {quint64(OrvaneColor::isDark()), quint64(width()), quint64(height()), quint64(focused), 0, 0}},
              [focused](QPainter& on, const QRectF& at) {
                  QPainterPath path;
                  // Half a pixel in, a 1 px line falls on whole pixels instead of being spread
                  // over two.
                  path.addRoundedRect(at.adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::md, OrvaneRadius::md);
                  on.fillPath(path, OrvaneColor::panelSurface());
                  on.setPen(QPen(focused ? OrvaneColor::accent() : OrvaneColor::hairline(), focused ? 2 : 1));
                  on.drawPath(path);
              });
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The pieces, each as its label drew it.
    const Pieces pieces = piecesAt(width());
    painter.setFont(nameFont_);
    painter.setPen(OrvaneColor::textPrimary());
    for (qsizetype i = 0; i < pieces.nameLines.size(); ++i) {
        // The line spacing is fractional, so each line is placed from the top by multiplying;
        // rounded steps would drift from the height piecesAt reserved.
        const QRectF line(pieces.name.left(), pieces.name.top() + qreal(i) * nameLineSpacing_,
                          pieces.name.width(), nameLineSpacing_);
        constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter;
        // A false result leaves the line to QPainter's own text drawing.
        if (!drawTextLine(painter, line, flags, pieces.nameLines[i]))
            painter.drawText(line, flags, pieces.nameLines[i]);
    }
    if (company_) {
        painter.setFont(companyFont_);
        painter.setPen(OrvaneColor::textSecondary());
        drawElidedLine(painter, pieces.company, *company_, Qt::AlignLeft);
    }
    painter.setFont(shownAmountFont_);
    painter.setPen(OrvaneColor::textBody());
    if (!drawTextLine(painter, pieces.amount, Qt::AlignLeft | Qt::AlignVCenter, amount_))
        painter.drawText(pieces.amount, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight, amount_);
    AvatarView::paintOver(painter, pieces.avatar, OrvaneColor::panelSurface(), ownerName_, ownerEmail_,
                          AvatarView::Style::row);
}

// Remembers where a left press began; the move and release handlers decide from it between a drag
// and a click. Accepting every button keeps the press from going on to the widgets behind.
void DealCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position().toPoint();
    event->accept();
}

void DealCard::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    // A small slip of the hand stays a click. With a drag distance of 10, a move of 4 across and 5
    // down gives 9 and does nothing, while 6 and 4 start the drag.
    if ((event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag begins, so a release that follows is not taken for a click.
    pressedAt_.reset();
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    // The deal's id is the whole payload; StageColumn::dropEvent reads it back as text.
    data->setText(deal_.id);
    drag->setMimeData(data);
    drag->setPixmap(grab());
    // The picture is the whole card, so the pointer's place in the card is also its place in the
    // picture.
    drag->setHotSpot(event->position().toPoint());
    // Runs its own event loop until the drop, during which the board may be rebuilt. Nothing of
    // the card is used after it.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void DealCard::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press that began here, did not become a drag, and ended inside the
    // card. It is worked out before pressedAt_ is cleared.
    const bool click =
        pressedAt_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressedAt_.reset();
    event->accept();
    // Last, because opening runs outside code that may change the page the card is on.
    if (click && open_)
        open_();
}

namespace {

StageColumn* columnOf(const QWidget* card) {
    for (QWidget* up = card->parentWidget(); up; up = up->parentWidget())
        if (auto* column = qobject_cast<StageColumn*>(up))
            return column;
    return nullptr;
}

// The card an arrow key leads to from `card`: the one above or below in its column, or the one
// at the same height (or the last) in the nearest column to that side that has cards.
DealCard* cardTowards(const DealCard* card, int key) {
    StageColumn* column = columnOf(card);
    if (!column)
        return nullptr;
    const QList<DealCard*> cards = column->cards();
    const qsizetype at = cards.indexOf(const_cast<DealCard*>(card));
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // At either end of the column the result is null, so the key goes on to the default
        // handling instead of wrapping round.
        const qsizetype next = at + (key == Qt::Key_Up ? -1 : 1);
        return next >= 0 && next < cards.size() ? cards.at(next) : nullptr;
    }
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return nullptr;
    // The columns are direct children of the board's body, in the order render added them, which
    // is their order on screen.
    const QList<StageColumn*> columns =
        column->parentWidget()->findChildren<StageColumn*>(Qt::FindDirectChildrenOnly);
    // Left means one column back in a left-to-right layout and one forward in a right-to-left one;
    // Right is the reverse. The two comparisons agree exactly when the step is -1.
    const int step = (key == Qt::Key_Left) == (card->layoutDirection() == Qt::LeftToRight) ? -1 : 1;
    for (qsizetype index = columns.indexOf(column) + step; index >= 0 && index < columns.size();
         index += step) {
        const QList<DealCard*> others = columns.at(index)->cards();
        if (!others.isEmpty())
            return others.at(std::min(at, others.size() - 1));
    }
    return nullptr;
}

} // namespace

void DealCard::keyPressEvent(QKeyEvent* event) {
    // Without an open function these keys are not used up and fall through to the default
    // handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        open_) {
        open_();
        return;
    }
    if (DealCard* next = cardTowards(this, event->key())) {
        // SectionRootView counts Tab as the person's own choice of focus, so it stops waiting to
        // move the keyboard to the list.
        next->setFocus(Qt::TabFocusReason);
        // The column's list and the board both scroll to it.
        for (QWidget* up = next->parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up))
                area->ensureWidgetVisible(next, 0, 10);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- StageColumn ------------------------------------------------------------------------

StageColumn::StageColumn(PipelineColumn column, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                         MacRouter* router, std::function<void(const Deal&)> edit, QWidget* parent)
    : QWidget(parent)
    , column_(std::move(column))
    , stores_(std::move(stores))
    , app_(app)
    , router_(router)
    , edit_(std::move(edit)) {
    // The column shows a fixed copy of its stage and deals and listens to no store; new data
    // reaches the screen through new columns.
    setObjectName(u"StageColumn"_s);
    setFixedWidth(columnWidth);
    setAcceptDrops(true);
    setAccessibleName(column_.stage.name);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    dotColor_ = column_.stage.color ? colorFromHex(*column_.stage.color) : std::nullopt;
    // Both texts have to be set before measureHead, which takes its line sizes from them.
    count_ = countText();
    total_ = totalText();
    setAccessibleDescription(count_ + u", "_s + total_);
    // The head is drawn by the column above its cards.
    measureHead();
    // The head is no widget, so the layout knows nothing of it. This margin keeps the cards clear
    // of it, with 8 px between, and has to be set again whenever headHeight_ changes.
    stack->setContentsMargins(0, headHeight_ + 8, 0, 0);

    auto* scroll = new QScrollArea;
    // The cards take the focus, not the frames around them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    cards_ = new QVBoxLayout(body);
    cards_->setContentsMargins(10, 0, 10, 10);
    cards_->setSpacing(8);
    QPointer<StageColumn> self(this);
    for (const Deal& deal : column_.deals) {
        // The function holds its own copy of the deal and a guarded pointer, so a call after the
        // column has gone does nothing.
        auto* card = new DealCard(deal, stores_, [self, deal] {
            if (self)
                self->open(deal);
        });
        card->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(card, &QWidget::customContextMenuRequested, this, [this, card](const QPoint& at) {
            QMenu* menu = makeCardMenu(card->deal(), this);
            // popup returns at once, so the menu cannot be deleted here. It goes when it closes,
            // or with the column that is its parent.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(card->mapToGlobal(at));
        });
        cards_->addWidget(card);
    }
    // Takes up the spare height, so that a few cards stay at the top at their own size.
    cards_->addStretch(1);
    scroll->setWidget(body);
    // The column's own fill shows through; setWidget made the body opaque.
    body->setAutoFillBackground(false);
    stack->addWidget(scroll, 1);
}

QString StageColumn::countText() const {
    return QString::number(column_.deals.size());
}

// Amounts in different currencies are never added up. Totals of 1000 USD and 500 EUR read as two
// amounts joined by a plus sign, in the order totals() gives them.
QString StageColumn::totalText(const PipelineColumn& column) {
    const QList<CurrencyTotal> totals = column.totals();
    if (totals.isEmpty()) {
        // With nothing to add up, the column shows a zero amount in its first deal's currency, or
        // in USD when there is no deal or no currency.
        const QString currency =
            column.deals.isEmpty() ? u"USD"_s : column.deals.first().valueCurrency.value_or(u"USD"_s);
        return wholeMoney(DecimalAmount{}, currency.isEmpty() ? u"USD"_s : currency);
    }
    QStringList parts;
    for (const CurrencyTotal& total : totals)
        parts.append(wholeMoney(total.amount, total.currency.value_or(u"USD"_s)));
    return parts.join(u" + "_s);
}

// The search goes through all levels because the cards lie inside the scroll area. They come in
// the order they were added, that of the deals, and the arrow keys rely on this.
QList<DealCard*> StageColumn::cards() const {
    return findChildren<DealCard*>();
}

// Takes the first text as the deal's id and leaves the rest. True means that a move was asked for,
// not that it succeeded; a failure is reported later through runMove.
bool StageColumn::handleDrop(const QStringList& texts) {
    if (texts.isEmpty())
        return false;
    move(texts.first(), column_.stage.id);
    return true;
}

void StageColumn::move(const QString& dealId, const QString& stageId) {
    QPointer<ClientsStore> clients(stores_ ? stores_->clients() : nullptr);
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without it.
    runMove(app_, clients, dealId, stageId);
}

// Everything is passed by value and nothing of the column is used, because the column may be
// deleted while the move is awaited. References to its strings would not outlive it.
QCoro::Task<void> StageColumn::runMove(QPointer<AppModel> app, QPointer<ClientsStore> clients, QString dealId,
                                       QString stageId) {
    if (!clients)
        co_return;
    try {
        co_await clients->moveDeal(dealId, stageId);
    } catch (...) {
        // The app may have gone during the wait, so its pointer is checked here and not only at
        // the start.
        if (app)
            app->showError(std::current_exception());
    }
}

void StageColumn::open(const Deal& deal) {
    const ContentSelection selection = ContentSelection::of(ContentSelection::Kind::deal, deal.id);
    // A deal already on top of the path is not pushed again, so opening the same card twice in a
    // row leaves one page.
    if (router_ && (router_->path().isEmpty() || !(router_->path().last() == selection)))
        router_->push(selection);
}

// The actions hold copies of the deal and ids, so the menu does not depend on the reference passed
// in. The caller decides how long the menu lives, through its parent or by deleting it.
QMenu* StageColumn::makeCardMenu(const Deal& deal, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(u"Open"_s, this, [this, deal] { open(deal); });
    if (edit_)
        menu->addAction(u"Edit…"_s, this, [this, deal] { edit_(deal); });
    QMenu* moveTo = menu->addMenu(u"Move to"_s);
    ClientsStore* clients = stores_ ? stores_->clients() : nullptr;
    // The stages are read from the store each time a menu is made, and the deal's own stage is not
    // left out. Without a store the submenu is empty.
    for (const DealStage& stage : clients ? clients->stages() : QList<DealStage>()) {
        // A single & would mark a keyboard shortcut and vanish from the text: "R&D" is passed as
        // "R&&D" and shows as "R&D". The copy keeps replace from touching the stage.
        QAction* action = moveTo->addAction(QString(stage.name).replace(u'&', u"&&"_s));
        const QString dealId = deal.id;
        const QString stageId = stage.id;
        connect(action, &QAction::triggered, this, [this, dealId, stageId] { move(dealId, stageId); });
    }
    return menu;
}

void StageColumn::setTargeted(bool targeted) {
    // Skips the repaint, which takes in the cards over the column too, when nothing changes.
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

// Gives the cards the opaque colour behind their rounded corners. It must pick the same fill as
// paintEvent, or the corners would stand out from the column.
QColor StageColumn::fillUnder() const {
    // The board's own fill lies under the columns.
    return tinted(OrvaneColor::windowBackground(),
                  targeted_ ? OrvaneColor::fillSelected() : OrvaneColor::fillFaint());
}

void StageColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = targeted_ ? OrvaneColor::fillSelected() : OrvaneColor::fillFaint();
    const QRectF whole(rect());
    // Draws the whole panel in the column's coordinates. The two ends use it clipped to their
    // bands, and a short column uses it as it is.
    const auto panel = [whole, fill](QPainter& on) {
        QPainterPath path;
        path.addRoundedRect(whole, OrvaneRadius::card, OrvaneRadius::card);
        on.fillPath(path, fill);
    };
    constexpr int end = OrvaneRadius::card;
    // The ends may not overlap and the middle needs some height. With a radius of 12 and a height
    // of 600, the ends cover 0 to 12 and 588 to 600, and the rectangle the 576 between.
    if (height() > 2 * end) {
        // A board-tall rounded panel is its two rounded ends, kept as pictures on the board's
        // fill, and a plain rectangle between them, whose pixels the path's inside has: rasterizing
        // the whole path on every paint of a new board was the column's cost, and a fill that
        // tall went to the painter's threads.
        painter.setBackground(QBrush(OrvaneColor::windowBackground()));
        const std::array<QRectF, 2> ends{QRectF(0, 0, width(), end), QRectF(0, height() - end, width(), end)};
        for (qsizetype i = 0; i < qsizetype(ends.size()); ++i) {
            const QRectF band = ends[size_t(i)];
            // The index is in the key because the top and bottom ends differ, and the fill because
            // it changes while a drag is over the column. The height is left out: an end looks the
            // same in a column of any height.
            paintKept(painter, band,
                      {QStringLiteral("stage column end"),
                       QFont(),
                       {quint64(OrvaneColor::isDark()), quint64(width()), quint64(i), fill.rgba64(), 0, 0}},
                      [&panel, band](QPainter& on, const QRectF& at) {
                          // Drawn directly when not kept: the painter goes on as it was.
                          on.save();
                          // Shifts the column's coordinates to wherever the picture is drawn. For
                          // a bottom band at 588 drawn at 0 this is a shift of -588, and the clip
                          // set after it is again in the column's coordinates.
                          on.translate(at.topLeft() - band.topLeft());
                          on.setClipRect(band, Qt::IntersectClip);
                          panel(on);
                          on.restore();
                      });
        }
        // Meets the ends without overlapping them, since a translucent fill painted twice would
        // show as a darker strip.
        painter.fillRect(QRectF(0, end, width(), height() - 2 * end), fill);
    } else {
        panel(painter);
    }
    // The head: the stage's dot, name, count and total, as its row of labels placed them.
    const Head head = headAt(width());
    const QColor dot = dotColor_.value_or(QColor());
    painter.setPen(Qt::NoPen);
    // A stage with no colour, or with an invalid one, gets the neutral dot.
    painter.setBrush(dot.isValid() ? dot : OrvaneColor::textTertiary());
    painter.drawEllipse(QRectF(head.dot));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(headNameFont_);
    painter.setPen(OrvaneColor::textPrimary());
    drawElidedLine(painter, head.name, column_.stage.name, Qt::AlignLeft);
    painter.setFont(headFiguresFont_);
    const auto figures = [&painter](const QRect& rect, const QString& text) {
        if (!drawTextLine(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text))
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight, text);
    };
    painter.setPen(OrvaneColor::textTertiary());
    figures(head.count, count_);
    painter.setPen(OrvaneColor::textSecondary());
    figures(head.total, total_);
}

// Takes the sizes that headAt and paintEvent work from. It has to run again after every font
// change, followed by a new top margin for the layout.
void StageColumn::measureHead() {
    // A font set on a label is completed by its parent's, the column's.
    headNameFont_ = OrvaneFont::body(QFont::Medium).resolve(font());
    headFiguresFont_ = totalFont().resolve(font());
    const QFontMetrics nameMetrics(headNameFont_);
    nameLeast_ = QSize(nameMetrics.horizontalAdvance(QStringLiteral("…")) + 2, nameMetrics.height());
    nameLine_ = lineBox(headNameFont_, column_.stage.name).expandedTo(nameLeast_);
    countLine_ = lineBox(headFiguresFont_, count_);
    totalLine_ = lineBox(headFiguresFont_, total_);
    // Includes the space above the row, so headAt takes headTop off again to get the row's own
    // height.
    headHeight_ = headTop + std::max({headDot, nameLine_.height(), countLine_.height(), totalLine_.height()});
}

StageColumn::Head StageColumn::headAt(int width) const {
    // 14 px in from the sides and 10 from the top, 8 px apart: the dot, the name at its width or
    // what is left beside the figures, the count after it and the total at the right.
    constexpr int side = 14;
    constexpr int spacing = 8;
    const int rowHeight = headHeight_ - headTop;
    const int room = width - 2 * side;
    Head head;
    head.dot = QRect(side, headTop + (rowHeight - headDot) / 2, headDot, headDot);
    // The three gaps lie between dot, name, count and total. At width 280 the room is 252; with a
    // dot of 8, a count of 10 and a total of 60, the name gets at most 150. It never goes below
    // the width of an ellipsis, even when the figures then run short of room.
    const int nameWidth = std::max(
        nameLeast_.width(),
        std::min(nameLine_.width(), room - headDot - 3 * spacing - countLine_.width() - totalLine_.width()));
    head.name = QRect(side + headDot + spacing, headTop, nameWidth, rowHeight);
    // QRect::right() is the last pixel inside the rectangle, hence the 1. A name from 30 that is
    // 150 wide ends at 179, and the count starts at 188.
    head.count = QRect(head.name.right() + 1 + spacing, headTop, countLine_.width(), rowHeight);
    head.total = QRect(side + room - totalLine_.width(), headTop, totalLine_.width(), rowHeight);
    return head;
}

bool StageColumn::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The total over its figures, which a narrow head may cut.
        auto* help = static_cast<QHelpEvent*>(event);
        const QRect total = headAt(width()).total;
        if (total.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), total_, this, total);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    if (event->type() == QEvent::FontChange) {
        measureHead();
        // The margin follows the new head height; otherwise a larger font would draw the head over
        // the first card.
        if (auto* stack = qobject_cast<QVBoxLayout*>(layout()))
            stack->setContentsMargins(0, headHeight_ + 8, 0, 0);
    }
    return QWidget::event(event);
}

QFont StageColumn::totalFont() {
    return OrvaneFont::figures(OrvaneFont::Style::subheadline);
}

void StageColumn::dragEnterEvent(QDragEnterEvent* event) {
    // Any text is let in, as the payload is a plain id. Once the enter event is refused, Qt sends
    // the column no drop.
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    setTargeted(true);
    event->acceptProposedAction();
}

void StageColumn::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void StageColumn::dragLeaveEvent(QDragLeaveEvent* event) {
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void StageColumn::dropEvent(QDropEvent* event) {
    // A drop is not followed by a leave event, so the highlight has to be cleared here as well.
    setTargeted(false);
    QStringList texts;
    // Blank lines and surrounding spaces are dropped, so a text holding only those yields an empty
    // list, which handleDrop refuses.
    for (const QString& line : event->mimeData()->text().split(u'\n')) {
        if (!line.trimmed().isEmpty())
            texts.append(line.trimmed());
    }
    if (handleDrop(texts))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- PipelineBoardView ------------------------------------------------------------------

PipelineBoardView::PipelineBoardView(AppModel* app, MacRouter* router,
                                     std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_clients(m_stores ? m_stores->clients() : nullptr) {
    setObjectName(u"PipelineBoardView"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    const PipelineNoun noun = nounOf(m_stores);

    m_health = new QPushButton(NoteSymbols::icon(u"chart.line.uptrend.xyaxis"_s, OrvaneColor::textBody(), 14),
                               u"Pipeline health"_s);
    ExternalLink::mark(m_health);
    connect(m_health, &QPushButton::clicked, this, &PipelineBoardView::openPipelineHealth);
    m_newDeal = new QPushButton(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textBody(), 14),
                                u"New "_s + noun.title().toLower());
    // The new-deal button and the cards' Edit action both go through this function. An empty
    // request means a new deal, and one that carries a deal edits it.
    m_openDealForm = [this](const DealFormRequest& request, QWidget* parent) {
        openDealForm(m_stores, m_app, m_router, parent, request.existing);
    };
    connect(m_newDeal, &QPushButton::clicked, this, [this] { m_openDealForm(DealFormRequest{}, this); });

    QList<PageViewPicker::Option> options;
    for (DealView view : allViews<DealView>())
        options.append({QVariant::fromValue(int(view)), viewLabel(view)});
    m_filter = new ClientsFilterBar(
        options, QVariant::fromValue(int(m_clients ? m_clients->dealView() : DealView::all)),
        [this](const QVariant& value) {
            if (m_clients)
                m_clients->setDealView(DealView(value.toInt()));
        },
        [this](const QString& text) {
            if (m_clients)
                m_clients->setQuery(text);
        });
    m_head = new PageHead(noun.pluralTitle(), std::nullopt, std::nullopt, {m_health, m_newDeal}, {m_filter});

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"PipelineColumns"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The board is the section's list: the keyboard starts on its first card.
    SectionRootView::markAsList(m_scroll);
    m_scroll->setWidgetResizable(true);
    // A scroll bar only when the columns overflow: one that cannot scroll is clutter.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The load view is given the scroll area as its content, which is why only the load view is
    // added to the layout below.
    m_loadView = new LoadStateView(
        u"Loading the pipeline…"_s, [this] { retryLoad(); }, m_scroll);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    if (m_clients) {
        // These signals tend to come together, and scheduleRender turns a burst of them into one
        // rebuild. loadChanged belongs here too, because the empty state depends on whether data
        // has been loaded.
        for (auto signal :
             {&ClientsStore::dealsChanged, &ClientsStore::stagesChanged, &ClientsStore::companiesChanged,
              &ClientsStore::dealViewChanged, &ClientsStore::currentUserChanged, &ClientsStore::loadChanged})
            connect(m_clients, signal, this, &PipelineBoardView::scheduleRender);
        // Keeps the picker right when the deal view is changed from somewhere other than this bar.
        connect(m_clients, &ClientsStore::dealViewChanged, this,
                [this] { m_filter->setSelection(QVariant::fromValue(int(m_clients->dealView()))); });
        connect(m_clients, &ClientsStore::loadChanged, this, &PipelineBoardView::syncLoad);
    }
    if (WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr)
        connect(workspace, &WorkspaceStore::metaChanged, this, [this] {
            // The noun and the owners' names come from the workspace and are no part of what
            // render takes from the clients store. Forgetting the shown columns makes the next
            // render rebuild them.
            m_shown.reset();
            scheduleRender();
        });
    // The first render is direct, so the scroll area has a body before any signal arrives.
    render();
    syncLoad();

    // The same wiring as TablePage::routedSectionLoad. The load function holds the store and not
    // the board, and the path's current state is set by hand because pathChanged tells only of
    // later changes.
    m_loads = new LoadsOnce(
        this,
        [store = m_clients](CancellationToken cancel) { return ClientsPage::loadSection(store, cancel); },
        m_router ? int(m_router->refreshToken()) : 0);
    if (m_router) {
        m_loads->setPathEmpty(m_router->path().isEmpty());
        connect(m_router, &MacRouter::refreshTokenChanged, m_loads,
                [this] { m_loads->setToken(int(m_router->refreshToken())); });
        connect(m_router, &MacRouter::pathChanged, m_loads,
                [this] { m_loads->setPathEmpty(m_router->path().isEmpty()); });
    }
}

QList<PipelineColumn> PipelineBoardView::boardColumns() const {
    QList<PipelineColumn> columns;
    if (!m_clients)
        return columns;
    // The live stages by position; their deals are those of the chosen deal view.
    const QList<Deal> visible = m_clients->visibleDeals();
    for (PipelineColumn column : m_clients->pipeline()) {
        // The column is a copy, so clearing it leaves the store alone. Its stage is kept even when
        // no visible deal matches, so a narrow deal view still shows every column; a deal whose
        // stage is not in the pipeline does not appear.
        column.deals.clear();
        for (const Deal& deal : visible) {
            if (deal.stageId == column.stage.id)
                column.deals.append(deal);
        }
        columns.append(std::move(column));
    }
    return columns;
}

QList<StageColumn*> PipelineBoardView::columns() const {
    // These pointers last only until a later render replaces the body, so they are not to be kept.
    return m_scroll->widget() ? m_scroll->widget()->findChildren<StageColumn*>() : QList<StageColumn*>();
}

StageColumn* PipelineBoardView::column(const QString& stageId) const {
    for (StageColumn* column : columns()) {
        if (column->column().stage.id == stageId)
            return column;
    }
    return nullptr;
}

void PipelineBoardView::scheduleRender() {
    if (m_renderScheduled)
        return;
    m_renderScheduled = true;
    // Runs after the signal that asked for it has returned, and not at all if the board is deleted
    // first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before render, so a change signalled while rendering schedules another pass
        // instead of being lost.
        m_renderScheduled = false;
        render();
    });
}

void PipelineBoardView::render() {
    QList<PipelineColumn> columns = boardColumns();
    const bool hasData = m_clients && m_clients->load().hasData;
    // The empty state counts as part of what is shown.
    if (m_shown == columns && bool(m_empty) == (columns.isEmpty() && hasData) && m_scroll->widget())
        return;
    m_shown = columns;
    // Read before the body is swapped, which would lose the person's place along the board.
    const int scrolled = m_scroll->horizontalScrollBar()->value();
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(OrvaneLayout::pageInset, 20, OrvaneLayout::pageInset, 20);
    row->setSpacing(12);
    m_empty = nullptr;
    if (columns.isEmpty() && hasData) {
        m_empty = new PageEmptyState(u"chart.bar.xaxis"_s, u"No stages"_s,
                                     u"Set up your pipeline on the web to start tracking "_s +
                                         nounOf(m_stores).pluralTitle().toLower() + u"."_s);
        row->addWidget(m_empty, 1, Qt::AlignTop);
    }
    QPointer<PipelineBoardView> self(this);
    const std::function<void(const Deal&)> edit = [self](const Deal& deal) {
        if (self)
            self->m_openDealForm(DealFormRequest{deal}, self);
    };
    for (const PipelineColumn& column : columns)
        row->addWidget(new StageColumn(column, m_stores, m_app, m_router, edit));
    // Keeps the columns at the leading edge when they do not fill the width.
    if (!m_empty)
        row->addStretch(1);
    // Taken out first because setWidget deletes the widget it replaces at once. One of the old
    // cards may still be handling an event, such as its own drag, so the old body is deleted
    // later.
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(body);
    body->setAutoFillBackground(false);
    if (old)
        old->deleteLater();
    // Only after setWidget, which gives the scroll bar the new body's range. The bar keeps the
    // value inside that range, so a board that became narrower ends at its far edge.
    m_scroll->horizontalScrollBar()->setValue(scrolled);
}

void PipelineBoardView::syncLoad() {
    if (m_clients)
        m_loadView->setLoad(m_clients->load().forView());
}

void PipelineBoardView::retryLoad() {
    ClientsPage::refresh(m_clients);
}

// Gives an address only when it is valid and belongs to the server the app is using; in every
// other case there is none, and the button does nothing.
std::optional<QUrl> PipelineBoardView::pipelineHealthURL() const {
    if (!m_app || !m_app->services())
        return std::nullopt;
    const ServerEnvironment& environment = m_app->services()->environment();
    const QUrl url = WebHandoff::url(WebHandoff::WebPage::pipelineHealth(), environment);
    if (!url.isValid() || !linkMatchesServer(url, environment))
        return std::nullopt;
    return url;
}

void PipelineBoardView::openPipelineHealth() {
    if (const auto url = pipelineHealthURL())
        ClientsPage::openExternalLink(m_app, *url, {u"http"_s, u"https"_s});
}

} // namespace orvane
