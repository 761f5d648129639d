/*
 * Builds the page that lists waiting items and deals without a next step, grouped in sections. The
 * store in `ActionsStore` holds the truth: pickers and menus write to it, its change signals run
 * `update()`, and that refreshes the controls and rebuilds the rows from the store. The rows pass
 * through a flat model to a delegate, which paints them from the typed records instead of asking
 * the model role by role. Row heights are worked out in the model and must match the offsets used
 * in painting. Opening a row turns its id back into a selection for the router.
 */
#include "app/work/ActionsView.h"

#include "app/shell/AppModel.h"
#include "app/work/FollowUpFormSheet.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageRows.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/KeptPicture.h"
#include "design/views/TagView.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ActionsStore.h"
#include "kit/workspace/MoneyFormat.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"

#include "design/page/SheetOverlay.h"
#include "design/views/PullDownButton.h"
#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvane {

namespace {

using Entry = ActionsView::ListEntry;

// Side margin in pixels, used both when measuring text in the model and when painting section
// heads and empty states. The two must agree, or the measured wrap would differ from the drawn
// one. At a width of 600 it leaves 600 - 56 = 544.
constexpr int inset = 28;
// Row ids carry one of these prefixes so that an action and a deal with the same key stay
// distinct. "deal:42" loses its first five characters in `selectionOfId` and becomes the deal
// "42".
const QString actionPrefix = QStringLiteral("action:");
const QString dealPrefix = QStringLiteral("deal:");

// Kinds without a symbol of their own take the plain circle, so a type added elsewhere still
// paints with an icon.
QString typeSymbol(const WaitingItemType& type) {
    switch (type.kind()) {
    case WaitingItemType::inquiry:
        return QStringLiteral("envelope");
    case WaitingItemType::reply:
        return QStringLiteral("arrowshape.turn.up.left");
    case WaitingItemType::quote:
        return QStringLiteral("doc.text");
    case WaitingItemType::kickoff:
        return QStringLiteral("flag");
    case WaitingItemType::payment:
        return QStringLiteral("creditcard");
    case WaitingItemType::followUp:
        return QStringLiteral("clock.arrow.circlepath");
    default:
        return QStringLiteral("circle");
    }
}

// One line placed in a whole-pixel rectangle, from the kept glyphs when it can be.
void drawLine(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    // `drawTextLine` reports whether it drew the text. When it did not, the painter draws the same
    // text with the same flags, so no line is lost.
    if (!drawTextLine(painter, rect, flags, text))
        painter.drawText(rect, flags, text);
}

// A text wrapped at word boundaries from the top left of `rect`; one that fits on a line, as
// most do, from the kept glyphs, where wrapping would place it the same.
void drawWrapped(QPainter& painter, const QRect& rect, const QString& text) {
    // Both tests must pass for the short way: the text has to fit the width, measured for the
    // device being painted on, and the kept glyphs have to be usable. Otherwise the painter wraps
    // it.
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop;
    if (lineAdvance(painter.font(), text, painter.device()) <= rect.width() &&
        drawTextLine(painter, rect, flags, text))
        return;
    painter.drawText(rect, Qt::TextWordWrap | flags, text);
}

// As QFontMetrics(font).horizontalAdvance(text), from the kept advances.
int advance(const QFont& font, const QString& text) {
    // Rounds to the nearest whole pixel, since the callers place integer rectangles: 41.4 gives 41
    // and 41.5 gives 42.
    return qRound(lineAdvance(font, text));
}

} // namespace

// The page's entries with the records their rows draw.
class ActionsListModel : public QAbstractListModel {
public:
    // One line of the page. An item row fills `item`, a deal row fills `deal`, and section heads
    // and empty states leave both unset; the delegate picks its painting by which one is present.
    struct Row {
        Entry entry;
        std::optional<WaitingItem> item;
        std::optional<NoNextStepDeal> deal;
        QString symbol; // empty state
    };

    using QAbstractListModel::QAbstractListModel;

    // The list is flat, so a valid parent has no children. Qt expects this of list models.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows.size())
            return {};
        const Row& row = rows.at(index.row());
        // Items and deals are the rows that can be opened. Heads and empty states answer the id
        // role with an invalid value, which leaves nothing to pass to `openRow`.
        const bool isRow = row.entry.type == Entry::Type::item || row.entry.type == Entry::Type::deal;
        switch (role) {
        case PageRows::IdRole:
            return isRow ? QVariant(row.entry.id) : QVariant();
        case PageRows::KindRole:
            if (isRow)
                return int(PageRows::Kind::row);
            return int(row.entry.type == Entry::Type::sectionHead ? PageRows::Kind::sectionHead
                                                                  : PageRows::Kind::other);
        case PageRows::MinHeightRole:
            return row.entry.type == Entry::Type::item ? itemHeight(row) : 40;
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.entry.text;
        case Qt::AccessibleDescriptionRole:
            return row.entry.detail;
        // Items, heads and empty states give an exact size because their text can wrap. A deal
        // gives none here, which leaves its height to the minimum of 40 from the role above.
        case Qt::SizeHintRole:
            if (row.entry.type == Entry::Type::item)
                return QSize(width, itemHeight(row));
            return isRow ? QVariant() : QVariant(QSize(width, otherHeight(row.entry)));
        default:
            return {};
        }
    }

    // Adds up padding, title, a 2 pixel gap and at most two detail lines, the same limit
    // `paintItem` keeps. With a title of 16 and detail lines of 15, two lines give 12 + 16 + 2 +
    // 30 = 60; without a detail the sum is 30 and the floor of 40 applies.
    int itemHeight(const Row& row) const {
        const int title = QFontMetrics(OrvaneFont::body(QFont::Medium)).height();
        const int detailLine = QFontMetrics(OrvaneFont::subheadline()).lineSpacing();
        const int lines = row.entry.detail.isEmpty() ? 0 : std::min(2, detailLines(row));
        return std::max(40, 12 + title + 2 + lines * detailLine);
    }

    // Estimates how many lines the detail needs. Painting measures the real date, tag and amount,
    // while this subtracts a fixed 220 for the right side: a width of 600 gives 600 - 56 - 26 -
    // 220 = 298. The lower bound of 120 keeps the wrap width positive on a narrow page, and the
    // inner `max` avoids dividing by zero.
    int detailLines(const Row& row) const {
        const int room = std::max(120, width - 2 * inset - 26 - 220);
        const int height = wrappedTextHeight(OrvaneFont::subheadline(), row.entry.detail, room);
        return std::max(1, height / std::max(1, QFontMetrics(OrvaneFont::subheadline()).lineSpacing()));
    }

    // Mirrors the offsets in `paintOther`. A head has 16 above the title, 4 between title and
    // detail and 10 below; an empty state has 24, 8 and 24, and wraps its text 28 narrower because
    // the symbol stands to its left. Change a number here and there together, or text is cut off
    // or leaves a gap.
    int otherHeight(const Entry& entry) const {
        const int textWidth = width - 2 * inset;
        if (entry.type == Entry::Type::sectionHead)
            return 16 + QFontMetrics(OrvaneFont::headline()).height() + 4 +
                   wrappedTextHeight(OrvaneFont::subheadline(), entry.detail, textWidth) + 10;
        return 24 + QFontMetrics(OrvaneFont::headline()).height() + 8 +
               wrappedTextHeight(OrvaneFont::subheadline(), entry.detail, textWidth - 28) + 24;
    }

    // Swaps all rows between the begin and end calls, so that the view drops its old indexes
    // before it asks for the new rows. The delegate indexes `rows` directly, so replacing the list
    // without this would leave it painting stale positions.
    void reset(QList<Row> next) {
        beginResetModel();
        rows = std::move(next);
        endResetModel();
    }

    // Read directly by the delegate and the page. Replace it through `reset`.
    QList<Row> rows;
    // Width the heights are computed for. `rebuildList` sets it from the viewport, with a floor of
    // 320; 600 serves until then.
    int width = 600;
    // The store's time at the last rebuild. Painting measures dates against it, so a repaint
    // between rebuilds shows the same texts.
    QDateTime now;
};

namespace {

// Paints from the records in the model. It keeps a plain pointer to the model, which therefore has
// to outlive it; in this page both are made in the constructor.
class ActionsRowsDelegate : public PageRowsDelegate {
public:
    ActionsRowsDelegate(PageRows* rows, ActionsListModel* model)
        : PageRowsDelegate(rows)
        , model_(model) {}

    // The save and restore pair keeps fonts and pens set for one row from reaching the next.
    void paintContent(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        const ActionsListModel::Row& row = model_->rows.at(index.row());
        painter->save();
        if (row.item)
            paintItem(painter, rect, *row.item);
        else if (row.deal)
            paintDeal(painter, rect, *row.deal);
        painter->restore();
    }

    // Right to left: date, tag, amount; what is left is the text column's.
    void paintItem(QPainter* painter, const QRect& rect, const WaitingItem& item) const {
        const qreal ratio = painter->device()->devicePixelRatioF();
        const bool money = item.type.involvesMoney();
        const QPixmap icon = OrvaneSymbols::pixmap(
            typeSymbol(item.type), 16, money ? OrvaneColor::warn() : OrvaneColor::textSecondary(), ratio);
        const QFont titleFont = OrvaneFont::body(QFont::Medium);
        const int titleHeight = QFontMetrics(titleFont).height();
        painter->drawPixmap(QPoint(rect.left(), rect.top() + (titleHeight - 16) / 2), icon);

        // `right` is the edge still free and moves left after each piece, by its width plus a gap
        // of 10. From 571, a date of 30, a tag of 60 and an amount of 50 leave 531, 461 and 401.
        // With the text starting at 54, the title and detail get 347. An item without an amount
        // leaves that space to the text.
        int right = rect.right();
        const QFont meta = OrvaneFont::figures(OrvaneFont::Style::subheadline);
        const QString date = ActionsView::dateText(item, model_->now);
        painter->setFont(meta);
        painter->setPen(OrvaneColor::textTertiary());
        const int dateWidth = advance(meta, date);
        drawLine(*painter, QRect(right - dateWidth, rect.top(), dateWidth, titleHeight),
                 Qt::AlignRight | Qt::AlignVCenter, date);
        right -= dateWidth + 10;
        const QSize tag = TagView::size(item.typeLabel, false);
        // The tag from a kept picture, on the row's colour: every visit paints the same few.
        const QRect tagRect(QPoint(right - tag.width(), rect.top() + (titleHeight - tag.height()) / 2), tag);
        // The key holds the label, dark mode and the tag's size. A theme switch thus asks for a
        // different picture instead of finding the one painted for the other theme. Anything new
        // that changes how the tag looks here belongs in the key too.
        paintKept(*painter, tagRect,
                  {QStringLiteral("tag\n") + item.typeLabel,
                   QFont(),
                   {quint64(OrvaneColor::isDark()), quint64(tag.width()), quint64(tag.height()), 0, 0, 0}},
                  [&item](QPainter& on, const QRectF& at) {
                      TagView::paint(on, at.topLeft().toPoint(), item.typeLabel);
                  });
        right -= tag.width() + 10;
        if (item.amount) {
            const QString amount = ActionsView::currencyText(item.amount->value, item.amount->currency);
            painter->setFont(meta);
            painter->setPen(OrvaneColor::textBody());
            const int width = advance(meta, amount);
            drawLine(*painter, QRect(right - width, rect.top(), width, titleHeight),
                     Qt::AlignRight | Qt::AlignVCenter, amount);
            right -= width + 10;
        }

        const int left = rect.left() + 26;
        // On a very narrow row the right-hand pieces can pass the text's left edge; the floor of
        // zero keeps the width from going negative.
        const int room = std::max(0, right - left);
        painter->setFont(titleFont);
        painter->setPen(OrvaneColor::textPrimary());
        drawLine(*painter, QRect(left, rect.top(), room, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                 elidedLine(titleFont, item.title, room));
        if (!item.detail.isEmpty()) {
            const QFont detailFont = OrvaneFont::subheadline();
            const QFontMetrics metrics(detailFont);
            painter->setFont(detailFont);
            painter->setPen(OrvaneColor::textSecondary());
            // At most two lines; the second ends in an ellipsis when the text goes on.
            QString first = item.detail;
            QString second;
            if (advance(detailFont, item.detail) > room) {
                // Looks for the longest start of the text that fits and ends before a space. For
                // "Call back Anna" the cut goes from 14 to 9 ("Call back") and then, if that is
                // still too wide, to 4 ("Call"). The `cut > 0` test comes first so that
                // `lastIndexOf` is not given -1, which Qt takes as the last character.
                qsizetype cut = item.detail.size();
                while (cut > 0 && metrics.horizontalAdvance(item.detail.left(cut)) > room)
                    cut = item.detail.lastIndexOf(u' ', cut - 1);
                // No space gave a start that fits, as with one very long word. The whole text goes
                // back to the first line, where it is elided, and the second line stays empty.
                if (cut <= 0)
                    cut = item.detail.size();
                first = item.detail.left(cut);
                // Trimming removes the space at the cut, so the second line starts flush with the
                // first.
                second = metrics.elidedText(item.detail.mid(cut).trimmed(), Qt::ElideRight, room);
            }
            const int top = rect.top() + titleHeight + 2;
            drawLine(*painter, QRect(left, top, room, metrics.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignVCenter, elidedLine(detailFont, first, room));
            if (!second.isEmpty())
                drawLine(*painter, QRect(left, top + metrics.lineSpacing(), room, metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, second);
        }
    }

    void paintDeal(QPainter* painter, const QRect& rect, const NoNextStepDeal& deal) const {
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QFont nameFont = OrvaneFont::body(QFont::Medium);
        const QFont lineFont = OrvaneFont::subheadline();
        // Name and line are centred as one block. Heights of 16 and 14 make a block of 32, which
        // in a rectangle of 40 starts 4 below the top. If the block is taller than the rectangle,
        // it starts at the top edge instead of above it.
        const int block = QFontMetrics(nameFont).height() + 2 + QFontMetrics(lineFont).height();
        const int top = rect.top() + std::max(0, (rect.height() - block) / 2);
        painter->drawPixmap(QPoint(rect.left(), rect.top() + (rect.height() - 16) / 2),
                            OrvaneSymbols::pixmap(QStringLiteral("questionmark.circle"), 16,
                                                  OrvaneColor::textSecondary(), ratio));
        int right = rect.right();
        // The value takes its space first and the name and line share the rest, so a long name is
        // elided before it reaches the amount. Without a value, they run to the right edge.
        if (deal.value) {
            const QFont meta = OrvaneFont::figures(OrvaneFont::Style::subheadline);
            const QString amount = ActionsView::currencyText(deal.value->amount, deal.value->currency);
            const int width = advance(meta, amount);
            painter->setFont(meta);
            painter->setPen(OrvaneColor::textBody());
            drawLine(*painter, QRect(right - width, rect.top(), width, rect.height()),
                     Qt::AlignRight | Qt::AlignVCenter, amount);
            right -= width + 10;
        }
        const int left = rect.left() + 26;
        const int room = std::max(0, right - left);
        painter->setFont(nameFont);
        painter->setPen(OrvaneColor::textPrimary());
        drawLine(*painter, QRect(left, top, room, QFontMetrics(nameFont).height()),
                 Qt::AlignLeft | Qt::AlignVCenter, elidedLine(nameFont, deal.name, room));
        painter->setFont(lineFont);
        painter->setPen(OrvaneColor::textSecondary());
        drawLine(
            *painter,
            QRect(left, top + QFontMetrics(nameFont).height() + 2, room, QFontMetrics(lineFont).height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            elidedLine(lineFont, ActionsView::dealLine(deal, model_->now), room));
    }

    void paintOther(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        const ActionsListModel::Row& row = model_->rows.at(index.row());
        const Entry& entry = row.entry;
        painter->save();
        // Fills the full width before the margins are taken off, so the side strips are covered as
        // well.
        painter->fillRect(rect, OrvaneColor::background());
        const QRect inner = rect.adjusted(inset, 0, -inset, 0);
        const QFont title = OrvaneFont::headline();
        const int titleHeight = QFontMetrics(title).height();
        if (entry.type == Entry::Type::sectionHead) {
            painter->setFont(title);
            painter->setPen(OrvaneColor::textStrong());
            const QRect titleRect(inner.left(), inner.top() + 16, inner.width(), titleHeight);
            drawLine(*painter, titleRect, Qt::AlignLeft | Qt::AlignVCenter, entry.text);
            // The count follows the title at its measured width plus 8, in the same row but a
            // smaller font. Its rectangle ends at the inner edge, and the floor of zero covers a
            // title that already reaches past it.
            if (entry.count) {
                const int x = inner.left() + advance(title, entry.text) + 8;
                painter->setFont(OrvaneFont::subheadline());
                painter->setPen(OrvaneColor::textTertiary());
                drawLine(*painter, QRect(x, titleRect.top(), std::max(0, inner.right() - x), titleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(*entry.count));
            }
            painter->setFont(OrvaneFont::subheadline());
            painter->setPen(OrvaneColor::textSecondary());
            // `QRect::bottom()` is the last pixel inside the rectangle, so adding 5 leaves the gap
            // of 4 that `otherHeight` counts.
            drawWrapped(*painter, QRect(inner.left(), titleRect.bottom() + 5, inner.width(), inner.height()),
                        entry.detail);
        } else {
            const QPixmap symbol = OrvaneSymbols::pixmap(row.symbol, 20, OrvaneColor::textTertiary(),
                                                         painter->device()->devicePixelRatioF());
            painter->drawPixmap(QPoint(inner.left(), inner.top() + 24 + (titleHeight - 20) / 2), symbol);
            painter->setFont(title);
            painter->setPen(OrvaneColor::textStrong());
            painter->drawText(QRect(inner.left() + 28, inner.top() + 24, inner.width() - 28, titleHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, entry.text);
            painter->setFont(OrvaneFont::subheadline());
            painter->setPen(OrvaneColor::textSecondary());
            painter->drawText(
                QRect(inner.left() + 28, inner.top() + 32 + titleHeight, inner.width() - 28, inner.height()),
                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, entry.detail);
        }
        painter->restore();
    }

private:
    ActionsListModel* model_;
};

} // namespace

// Missing parts become empty but keep their dashes, so each position has a fixed meaning: deal 7
// with company 3 and no contact gives "7--3", and contact 3 alone gives "-3-".
QString NewFollowUp::identity() const {
    return dealId.value_or(QString()) + u'-' + contactId.value_or(QString()) + u'-' +
           companyId.value_or(QString());
}

ActionsView::ActionsView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                         QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores)) {
    setObjectName(QStringLiteral("ActionsView"));
    // The handlers below capture this guarded pointer by value and test it on use, so a control
    // that fires after the store has gone does nothing.
    QPointer<ActionsStore> actions(store());

    m_newButton = new QPushButton(
        OrvaneSymbols::icon(QStringLiteral("calendar.badge.plus"), OrvaneColor::text()), tr("New follow-up"));
    connect(m_newButton, &QPushButton::clicked, this, [this] { openFollowUp({}); });

    m_controls = new QWidget;
    auto* controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    m_statePicker =
        new PageViewPicker({{QStringLiteral("open"), tr("Open")}, {QStringLiteral("snoozed"), tr("Snoozed")}},
                           QStringLiteral("open"), m_controls);
    // Writes the choice to the store and changes nothing on the page itself; the store's signal
    // brings the new state back through `update()`. A value other than "snoozed" counts as open.
    connect(m_statePicker, &PageViewPicker::selectionChanged, this, [actions](const QVariant& value) {
        if (actions)
            actions->setState(value.toString() == QStringLiteral("snoozed") ? WaitingQuery::State::snoozed
                                                                            : WaitingQuery::State::open);
    });
    m_kind = new PullDownButton(tr("All kinds"), m_controls);
    m_kind->setSymbol(QStringLiteral("line.3.horizontal.decrease"));
    auto* kinds = new QMenu(m_kind);
    // An empty filter stands for all kinds, and `update()` shows the same wording on the button
    // when the filter is unset.
    connect(kinds->addAction(tr("All kinds")), &QAction::triggered, this, [actions] {
        if (actions)
            actions->setKindFilter(std::nullopt);
    });
    for (const WaitingItemType& type : WaitingItemType::knownCases()) {
        connect(kinds->addAction(type.title()), &QAction::triggered, this, [actions, type] {
            if (actions)
                actions->setKindFilter(type);
        });
    }
    m_kind->setMenu(kinds);
    // Needs the layout of `m_controls`, which exists by now. It puts the picker at position 0, so
    // the two widgets added next stand to its right.
    rebuildViewPicker();
    controls->addWidget(m_statePicker);
    controls->addWidget(m_kind);

    auto* head = new PageHead(tr("Actions"), std::nullopt, std::nullopt, {m_newButton}, {m_controls});

    m_rows = new PageRows;
    m_model = new ActionsListModel(this);
    m_rows->setItemDelegate(new ActionsRowsDelegate(m_rows, m_model));
    m_rows->setModel(m_model);
    m_rows->setPinsHeaders(false);
    // The rows lie on the page's own fill; naming it lets their tags come from kept pictures.
    m_rows->setBackdrop([] { return OrvaneColor::windowBackground(); });
    m_rows->setOpen([this](const QVariant& id) { openRow(id.toString()); });
    connect(m_rows, &PageRows::rowContextMenuRequested, this, [this](const QVariant& id, const QPoint& at) {
        if (QMenu* menu = contextMenu(id.toString())) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(at);
        }
    });
    m_loadView = new LoadStateView(
        tr("Loading your actions…"),
        [actions] {
            // The store is passed as a parameter rather than captured. A coroutine copies its
            // parameters into its own frame, while captures live in the lambda object, which is
            // gone once this call returns and the refresh is still waiting.
            [](QPointer<ActionsStore> target) -> QCoro::Task<void> {
                if (target)
                    co_await target->refresh();
            }(actions);
        },
        m_rows);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageLayout(head, m_loadView, this));

    // All these signals lead to the same full refresh, which reads everything from the store
    // again. The order in which they arrive therefore does not matter.
    if (actions) {
        for (auto signal :
             {&ActionsStore::sectionsChanged, &ActionsStore::listChanged, &ActionsStore::viewChanged,
              &ActionsStore::stateChanged, &ActionsStore::kindFilterChanged, &ActionsStore::loadChanged})
            connect(actions, signal, this, &ActionsView::update);
    }
    if (m_stores && m_stores->workspace())
        connect(m_stores->workspace(), &WorkspaceStore::metaChanged, this, &ActionsView::update);
    if (m_router) {
        connect(m_router, &MacRouter::pathChanged, this, &ActionsView::onPathChanged);
        connect(m_router, &MacRouter::refreshTokenChanged, this, [this] {
            if (m_loads && m_router)
                m_loads->setToken(int(m_router->refreshToken()));
        });
    }
    // The loader gets guarded pointers to the page and the store, as the load may finish after
    // either has gone. Without a router the token is 0 and the path counts as empty, so the page
    // is treated as the one in front.
    m_loads = new LoadsOnce(
        this,
        [self = QPointer<ActionsView>(this), actions](CancellationToken) { return load(self, actions); },
        m_router ? int(m_router->refreshToken()) : 0);
    m_loads->setPathEmpty(!m_router || m_router->path().isEmpty());
    // Shows what the store already holds without waiting for a signal. It has to come after the
    // load view, the rows and the pickers are made, because it uses them all.
    update();
}

ActionsView::~ActionsView() = default;

// Null when there are no stores, so callers test the result first.
ActionsStore* ActionsView::store() const {
    return m_stores ? m_stores->actions() : nullptr;
}

// The page can be destroyed while the store is loading, so `self` is tested again after the wait.
// When the app was launched with the "follow-up" sheet, the form opens after the load, unless a
// follow-up is already being written.
QCoro::Task<void> ActionsView::load(QPointer<ActionsView> self, QPointer<ActionsStore> store) {
    if (store)
        co_await store->restoreAndRefresh();
    if (self && self->m_app && self->m_app->launch().sheet == QStringLiteral("follow-up") &&
        !self->m_newFollowUp)
        self->openFollowUp({});
}

// Passes the router's state to the loader on each change, and tells the rows when the path has
// become empty, which means the user is back on this page.
void ActionsView::onPathChanged() {
    if (!m_router)
        return;
    m_loads->setPathEmpty(m_router->path().isEmpty());
    if (m_router->path().isEmpty())
        m_rows->pathBecameEmpty();
}

// The reverse of `rowId`. An id with neither prefix, such as the empty id of a section head, gives
// no selection, and the callers then do nothing.
std::optional<ContentSelection> ActionsView::selectionOfId(const QString& id) {
    if (id.startsWith(actionPrefix))
        return ContentSelection::of(ContentSelection::Kind::action, id.mid(actionPrefix.size()));
    if (id.startsWith(dealPrefix))
        return ContentSelection::of(ContentSelection::Kind::deal, id.mid(dealPrefix.size()));
    return std::nullopt;
}

// Kinds other than a deal get the action prefix, so pass in selections of these two kinds if the
// id is to be turned back.
QString ActionsView::rowId(const ContentSelection& selection) {
    return (selection.kind == ContentSelection::Kind::deal ? dealPrefix : actionPrefix) + selection.id;
}

// The due date wins when there is one; otherwise the row shows since when the item has been
// waiting.
QDateTime ActionsView::rowDate(const WaitingItem& item) {
    return item.dueAt.value_or(item.since);
}

// A date exactly equal to `now` counts as past, because the comparison is strict.
QString ActionsView::dateText(const WaitingItem& item, const QDateTime& now) {
    const QDateTime date = rowDate(item);
    // A follow-up due later reads as how soon, not as "now".
    return date > now ? RelativeDate::shortUntil(date, now) : RelativeDate::shortText(date, now);
}

// The company's name goes before the contact's, and a deal with neither still reads in full, as in
// "Quote sent · No client · since …".
QString ActionsView::dealLine(const NoNextStepDeal& deal, const QDateTime& now) {
    QString client = tr("No client");
    if (deal.company)
        client = deal.company->name;
    else if (deal.contact)
        client = deal.contact->name;
    return deal.stageName + QStringLiteral(" · ") + client + QStringLiteral(" · since ") +
           RelativeDate::shortText(deal.stageEnteredAt, now);
}

// An amount that cannot be formatted shows as a dash, so the row still has something in that
// place.
QString ActionsView::currencyText(const QString& amount, const QString& currency) {
    return MoneyFormat::format(QStringView(amount), currency).value_or(QStringLiteral("—"));
}

// Makes the picker anew when the right to see everyone appears or goes, since its options are
// given at construction. In other cases it keeps the widget and at most moves its selection to the
// store's view. Until a list has loaded, "Mine" is the one choice.
void ActionsView::rebuildViewPicker() {
    const ActionsStore* actions = store();
    const bool everyone = actions && actions->list() && actions->list()->canSeeEveryone;
    const QString current = actions ? actions->view().wireValue() : QStringLiteral("mine");
    if (m_viewPicker && everyone == m_pickerOffersEveryone) {
        if (m_viewPicker->selection().toString() != current)
            m_viewPicker->setSelection(current);
        return;
    }
    m_pickerOffersEveryone = everyone;
    QList<PageViewPicker::Option> options{{QStringLiteral("mine"), tr("Mine")}};
    if (everyone)
        options.append({QStringLiteral("everyone"), tr("Everyone")});
    auto* picker = new PageViewPicker(options, current, m_controls);
    QPointer<ActionsStore> target(store());
    connect(picker, &PageViewPicker::selectionChanged, this, [target](const QVariant& value) {
        if (target)
            target->setView(WaitingView::fromWire(value.toString()));
    });
    auto* layout = static_cast<QHBoxLayout*>(m_controls->layout());
    if (m_viewPicker) {
        // The old widget's layout item comes back to us to delete.
        delete layout->replaceWidget(m_viewPicker, picker);
        delete m_viewPicker;
    } else {
        layout->insertWidget(0, picker);
    }
    m_viewPicker = picker;
}

// Brings the controls in line with the store, then rebuilds the rows. The state picker is set only
// when it differs, so a choice the user has just made is not set a second time.
void ActionsView::update() {
    ActionsStore* actions = store();
    if (!actions)
        return;
    m_loadView->setLoad(actions->load().forView());
    rebuildViewPicker();
    const QString state =
        actions->state() == WaitingQuery::State::snoozed ? QStringLiteral("snoozed") : QStringLiteral("open");
    if (m_statePicker->selection().toString() != state)
        m_statePicker->setSelection(state);
    m_kind->setText(actions->kindFilter() ? actions->kindFilter()->title() : tr("All kinds"));
    rebuildList();
}

void ActionsView::rebuildList() {
    const ActionsStore* actions = store();
    if (!actions)
        return;
    QList<ActionsListModel::Row> rows;
    for (const ActionSection& section : actions->sections()) {
        // The head's count adds items and deals, so 3 items and 2 deals show 5. Its id is empty,
        // which keeps it out of `order()`.
        rows.append({Entry{Entry::Type::sectionHead,
                           {},
                           ActionSection::title(section.kind),
                           ActionSection::description(section.kind),
                           int(section.items.size() + section.deals.size())},
                     std::nullopt,
                     std::nullopt,
                     {}});
        for (const WaitingItem& item : section.items)
            rows.append(
                {Entry{Entry::Type::item, actionPrefix + item.key, item.title, item.detail, std::nullopt},
                 item,
                 std::nullopt,
                 {}});
        for (const NoNextStepDeal& deal : section.deals)
            rows.append({Entry{Entry::Type::deal, dealPrefix + deal.id, deal.name, {}, std::nullopt},
                         std::nullopt,
                         deal,
                         {}});
    }
    // The store decides when there is nothing left. The wording depends on the state being viewed,
    // since an empty snoozed list does not mean that nothing is waiting.
    if (actions->isCaughtUp()) {
        if (actions->state() == WaitingQuery::State::snoozed)
            rows.append(
                {Entry{Entry::Type::emptyState,
                       {},
                       tr("Nothing snoozed"),
                       tr("Snoozed actions come back on the day you picked. A conversation comes back sooner "
                          "if the person writes again."),
                       std::nullopt},
                 std::nullopt, std::nullopt, QStringLiteral("zzz")});
        else
            rows.append(
                {Entry{Entry::Type::emptyState,
                       {},
                       tr("You're caught up"),
                       tr("Nobody is waiting on a reply and nothing is due. New messages, inquiries and "
                          "follow-ups land here."),
                       std::nullopt},
                 std::nullopt, std::nullopt, QStringLiteral("checkmark.circle")});
    }
    // Time and width are set before the reset, because the view may ask for heights as soon as the
    // new rows are in.
    m_model->now = actions->now();
    m_model->width = std::max(320, m_rows->viewport()->width());
    // Remembered across the reset, so that a refresh does not throw the reader back to the top.
    // The scroll bar limits the value to its range if the list has become shorter.
    const int scrolled = m_rows->verticalScrollBar()->value();
    m_model->reset(std::move(rows));
    m_rows->verticalScrollBar()->setValue(scrolled);
}

QList<ActionsView::ListEntry> ActionsView::entries() const {
    QList<ListEntry> out;
    for (const ActionsListModel::Row& row : m_model->rows)
        out.append(row.entry);
    return out;
}

// Ids of the rows that can be opened, in the order shown; heads and empty states are skipped.
QList<QString> ActionsView::order() const {
    QList<QString> out;
    for (const ActionsListModel::Row& row : m_model->rows) {
        if (row.entry.type == Entry::Type::item || row.entry.type == Entry::Type::deal)
            out.append(row.entry.id);
    }
    return out;
}

void ActionsView::openRow(const QString& id) {
    const std::optional<ContentSelection> selection = selectionOfId(id);
    if (selection && m_router)
        m_router->push(*selection);
}

// Offers a menu for deals and returns null for other rows, or when the deal is no longer listed.
// The menu is a child of the page. The caller shows it and sets it to delete itself on close;
// otherwise it stays until the page goes.
QMenu* ActionsView::contextMenu(const QString& id) {
    const std::optional<ContentSelection> selection = selectionOfId(id);
    if (!selection || selection->kind != ContentSelection::Kind::deal)
        return nullptr;
    std::optional<NoNextStepDeal> deal;
    for (const ActionsListModel::Row& row : m_model->rows) {
        if (row.deal && row.deal->id == selection->id)
            deal = row.deal;
    }
    if (!deal)
        return nullptr;
    auto* menu = new QMenu(this);
    // Captures a copy of the deal, so the entry still works if the rows are rebuilt while the menu
    // is open.
    connect(menu->addAction(tr("Add follow-up…")), &QAction::triggered, this, [this, deal] {
        openFollowUp({deal->id, deal->contact ? std::optional<QString>(deal->contact->id) : std::nullopt,
                      deal->company ? std::optional<QString>(deal->company->id) : std::nullopt});
    });
    // The workspace can name its deals differently; "Deal" stands in when there is no workspace,
    // and the entry then reads "Open deal".
    const QString noun = m_stores && m_stores->workspace() ? m_stores->workspace()->pipelineNoun().title()
                                                           : QStringLiteral("Deal");
    connect(menu->addAction(tr("Open %1").arg(noun.toLower())), &QAction::triggered, this, [this, selection] {
        if (m_router)
            m_router->push(*selection);
    });
    return menu;
}

// One sheet at a time: a second request while one is open is dropped along with its seed. The seed
// fills in the deal, contact and company, and an empty one opens a blank form.
void ActionsView::openFollowUp(NewFollowUp seed) {
    if (m_sheet)
        return;
    m_newFollowUp = seed;
    m_sheet = new FollowUpFormSheet(m_stores, m_app, seed.dealId, seed.contactId, seed.companyId, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Clears the seed when the sheet is destroyed, so however the sheet ends, `load()` no longer
    // sees a follow-up in progress. Naming the page as context drops the connection if the page
    // goes first.
    connect(m_sheet, &QObject::destroyed, this, [this] { m_newFollowUp.reset(); });
    SheetOverlay::present(m_sheet, this);
}

} // namespace orvane
