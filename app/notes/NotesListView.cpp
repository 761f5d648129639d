/*
 * Shows notes as a table or as a grid of cards, under a head with scope, layout and search
 * controls. Signals from the stores lead to syncSource, which gathers all inputs into one Source
 * and, when it differs from the last, rebuilds m_rows; both layouts read from there. Table cells
 * look their row up by index, whereas the grid consists of widgets built from the rows, so it is
 * marked stale while hidden and built when it is next shown. Favorite and archive actions go to
 * ClientsStore and leave m_rows alone, which changes when the store's data does.
 */
#include "app/notes/NotesListView.h"

#include <QButtonGroup>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/clients/ClientsPageParts.h"
#include "app/clients/ListEmptyTexts.h"
#include "app/notes/NoteCard.h"
#include "app/notes/NoteComposerSheet.h"
#include "app/notes/NoteSymbols.h"
#include "app/pages/TablePageParts.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/page/SheetOverlay.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/Glyphs.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The lower bound also enters the width sums of NotesHeadControls; the field and those sums must
// use the same figure, or the controls would stack at the wrong width.
constexpr int searchMinWidth = 140;
constexpr int searchMaxWidth = 280;

// Names what a click will do, not the present state. The table, the cards and the menu share it.
QString starTip(bool favorite) {
    return favorite ? u"Remove from favorites"_s : u"Add to favorites"_s;
}

void paintStar(QPainter& painter, const QRectF& box, bool favorite) {
    NoteSymbols::paint(painter, box, favorite ? u"star.fill"_s : u"star"_s,
                       favorite ? OrvaneColor::warn() : OrvaneColor::textTertiary());
}

// The head's controls: the scope picker, a flexible space, the layout picker and the search
// field on one line when they fit; otherwise the scope picker above the other two.
class NotesHeadControls : public QWidget {
public:
    NotesHeadControls(PageViewPicker* scope, QWidget* layoutPicker, QLineEdit* search)
        : scope_(scope)
        , layoutPicker_(layoutPicker)
        , search_(search) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        top_ = new QHBoxLayout;
        top_->setSpacing(10);
        bottom_ = new QHBoxLayout;
        bottom_->setSpacing(10);
        column->addLayout(top_);
        column->addLayout(bottom_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Gives the widget a layout and a height before the first resize tells whether one line is
        // enough.
        arrange(false);
    }

    QSize minimumSizeHint() const override {
        // This is the width of the stacked form, the wider of its two lines. Asking for the
        // one-line width would keep the window from ever getting narrow enough to stack. With a
        // layout picker of 130, the lower line needs 130 + 10 + 140 = 280.
        const int width = std::max(scope_->minimumSizeHint().width(),
                                   layoutPicker_->sizeHint().width() + 10 + searchMinWidth);
        return {width, layout()->sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The width of the one-line form with the search field at its smallest. With pills of 300
        // and a picker of 130 it is 300 + 10 + 130 + 10 + 140 = 590, so 590 keeps one line and 589
        // stacks.
        const int needed =
            scope_->pillRowWidth() + 10 + layoutPicker_->sizeHint().width() + 10 + searchMinWidth;
        arrange(needed > event->size().width());
    }

private:
    void arrange(bool stacked) {
        // arranged_ lets the first call through although stacked_ already has the value asked for.
        // Later calls without a change end here, so the resize caused by the new fixed height does
        // not arrange again.
        if (arranged_ && stacked == stacked_)
            return;
        arranged_ = true;
        stacked_ = stacked;
        // Takes out widgets and stretches alike. Deleting a layout item does not delete its
        // widget, so the three controls survive and are added again below.
        for (QHBoxLayout* line : {top_, bottom_}) {
            while (QLayoutItem* item = line->takeAt(0))
                delete item;
        }
        top_->addWidget(scope_, 0, Qt::AlignVCenter);
        QHBoxLayout* rest = stacked ? bottom_ : top_;
        if (!stacked)
            top_->addStretch(1);
        rest->addWidget(layoutPicker_, 0, Qt::AlignVCenter);
        rest->addWidget(search_, stacked ? 1 : 0, Qt::AlignVCenter);
        if (stacked)
            rest->addStretch(0);
        // The layout has to be worked out again first; otherwise the height read next could be
        // that of the former arrangement.
        layout()->activate();
        setFixedHeight(layout()->sizeHint().height());
    }

    PageViewPicker* scope_;
    QWidget* layoutPicker_;
    QLineEdit* search_;
    QHBoxLayout* top_;
    QHBoxLayout* bottom_;
    bool stacked_ = false;
    bool arranged_ = false;
};

QToolButton* segment(const QString& text, const QString& symbol) {
    auto* button = new QToolButton;
    button->setText(text);
    button->setIcon(NoteSymbols::icon(symbol, OrvaneColor::textBody(), 14));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setAccessibleName(text);
    return button;
}

} // namespace

// ---- NoteGridLayout -------------------------------------------------------------------

NoteGridLayout::NoteGridLayout(QWidget* parent)
    : QLayout(parent) {}

// The layout owns its items and QLayout's own destructor does not delete them, so they are freed
// here while takeAt still belongs to this class.
NoteGridLayout::~NoteGridLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

std::pair<int, int> NoteGridLayout::columnsFor(int width) {
    // A line of n columns needs n * minColumn + (n - 1) * gap, hence the one gap added to the
    // width. Were minColumn 200 and gap 10, a width of 620 would give 630 / 210 = 3 columns of
    // (620 - 20) / 3 = 200, and 619 would give 2. A width below minColumn still gives one column.
    const int columns = std::max(1, (width + gap) / (minColumn + gap));
    // maxColumn caps the columns, and room beyond that stays empty at the right. The inner bound
    // keeps the width from going negative.
    const int columnWidth = std::min(maxColumn, std::max(0, (width - (columns - 1) * gap) / columns));
    return {columns, columnWidth};
}

void NoteGridLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* NoteGridLayout::takeAt(int index) {
    // QLayout expects null for an index out of range; the loop in the destructor ends on it.
    if (index < 0 || index >= items_.size())
        return nullptr;
    return items_.takeAt(index);
}

int NoteGridLayout::heightForWidth(int width) const {
    // A trial run of the code that places the cards, so the height promised and the height used
    // cannot drift apart.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize NoteGridLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    // At this width columnsFor gives one column, so the height counts each card on a line of its
    // own.
    return {minColumn + m.left() + m.right(), heightForWidth(minColumn + m.left() + m.right())};
}

QSize NoteGridLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    // Room for two columns at their smallest: (2 * minColumn + 2 * gap) / (minColumn + gap) is 2.
    const int width = 2 * minColumn + gap + m.left() + m.right();
    return {width, heightForWidth(width)};
}

void NoteGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int NoteGridLayout::arrange(const QRect& rect, bool apply) const {
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const auto [columns, columnWidth] = columnsFor(inner.width());
    int y = inner.top();
    // Goes line by line: five cards in two columns give lines that start at 0, 2 and 4, the last
    // with one card.
    for (qsizetype start = 0; start < items_.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(items_.size(), start + columns);
        int lineHeight = 0;
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem* item = items_[i];
            // A card whose text wraps gets taller as it gets narrower, so it is asked for its
            // height at the actual column width.
            const int height =
                item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
            lineHeight = std::max({lineHeight, height, item->minimumSize().height()});
        }
        if (apply) {
            // Placing needs a second loop, because the height of the line is known only after all
            // its cards are measured. Each card then gets the full height, so that their lower
            // edges align.
            for (qsizetype i = start; i < end; ++i) {
                const int x = inner.left() + int(i - start) * (columnWidth + gap);
                items_[i]->setGeometry(QRect(x, y, columnWidth, lineHeight));
            }
        }
        // The gap goes between lines and not after the last one.
        y += lineHeight + (end < items_.size() ? gap : 0);
    }
    const QMargins m = contentsMargins();
    return y - inner.top() + m.top() + m.bottom();
}

// ---- NotesListView ---------------------------------------------------------------------

NotesListView::NotesListView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                             QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_clients(m_stores ? m_stores->clients() : nullptr) {
    setObjectName(u"NotesListView"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });

    if (m_app && m_app->settings()) {
        const auto stored = m_app->settings()->defaults().string(layoutKey);
        // Anything other than "grid", including no stored value, means the table.
        m_layout = stored == u"grid"_s ? NotesLayout::grid : NotesLayout::table;
    }

    auto* newNote =
        new QPushButton(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textBody(), 14), u"New note"_s);
    connect(newNote, &QPushButton::clicked, this, &NotesListView::startNewNote);

    QList<PageViewPicker::Option> options;
    // The picker carries each view as an int inside a QVariant; the handler below turns it back
    // into a NoteView.
    for (NoteView view : allViews<NoteView>())
        options.append({QVariant::fromValue(int(view)), viewTitle(view)});
    m_scope = new PageViewPicker(options,
                                 QVariant::fromValue(int(m_clients ? m_clients->noteView() : NoteView::all)));
    // The scope is held by the store. The picker writes it there, and noteViewChanged brings it
    // back to the picker and the rows.
    connect(m_scope, &PageViewPicker::selectionChanged, this, [this](const QVariant& value) {
        if (m_clients)
            m_clients->setNoteView(NoteView(value.toInt()));
    });

    auto* layoutPicker = new QWidget;
    layoutPicker->setAccessibleName(u"Layout"_s);
    layoutPicker->setToolTip(u"Show notes as a table or a grid"_s);
    auto* segments = new QHBoxLayout(layoutPicker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_tableButton = segment(u"Table"_s, u"tablecells"_s);
    m_gridButton = segment(u"Grid"_s, u"square.grid.2x2"_s);
    for (QToolButton* button : {m_tableButton, m_gridButton}) {
        button->setToolTip(u"Show notes as a table or a grid"_s);
        segments->addWidget(button);
    }
    auto* group = new QButtonGroup(layoutPicker);
    // In an exclusive group, a click on the checked button leaves it checked, so one layout stays
    // marked.
    group->setExclusive(true);
    group->addButton(m_tableButton);
    group->addButton(m_gridButton);
    // clicked fires for the user's clicks and not for setChecked, so setNotesLayout can set both
    // buttons without being called again.
    connect(m_tableButton, &QToolButton::clicked, this, [this] { setNotesLayout(NotesLayout::table); });
    connect(m_gridButton, &QToolButton::clicked, this, [this] { setNotesLayout(NotesLayout::grid); });
    layoutPicker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_search = new QLineEdit;
    m_search->setPlaceholderText(u"Find notes"_s);
    m_search->setAccessibleName(u"Find notes"_s);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(searchMinWidth);
    m_search->setMaximumWidth(searchMaxWidth);
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Typing (not the empty start) becomes the store's search text for its next fetch.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_clients)
            m_clients->setQuery(text);
        // The text for no matches quotes the search, so it follows each keystroke and does not
        // wait for the store.
        syncEmptyState();
    });

    m_head = new PageHead(u"Notes"_s, std::nullopt, ClientsPage::countText(0, u"note"_s, u"notes"_s),
                          {newNote}, {new NotesHeadControls(m_scope, layoutPicker, m_search)});

    m_table = new PageTable;
    // A narrow window leaves columns out: the head names them, and hovering a row tells them.
    showHiddenColumns(m_table, m_head);
    m_table->setRowHeight(52);
    // What the page fills itself with shows under the rows: their cells are kept as pictures
    // drawn on it.
    m_table->rows()->setBackdrop([] { return OrvaneColor::windowBackground(); });
    m_table->setOpen(openAs<QString>([this](const QString& id) { openNote(id); }));
    m_table->setMenu([this](const QVariant& id, QMenu* menu) {
        TablePage::takeMenuActions(makeNoteMenu(id.toString(), menu), menu);
    });
    // The grid takes its section headings from the same function, so both layouts group the notes
    // alike.
    m_table->setGroupBy([this](int i) { return createdHeading(m_rows[i]); });
    buildColumns();

    m_grid = new QScrollArea;
    m_grid->setObjectName(u"NotesGrid"_s);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setWidgetResizable(true);
    // Its scroll bar shows once the cards overflow, as every other list's does.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->viewport()->setAutoFillBackground(false);

    m_content = new QStackedWidget;
    m_content->addWidget(m_table);
    m_content->addWidget(m_grid);
    m_loadView = new LoadStateView(
        u"Loading notes…"_s, [store = m_clients] { ClientsPage::refresh(store); }, m_content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    if (m_clients) {
        // Each of these can change a row or which notes are visible. One event may raise several
        // signals; syncSource compares its inputs, so the extra calls cost no rebuild.
        for (auto signal :
             {&ClientsStore::notesChanged, &ClientsStore::companiesChanged, &ClientsStore::contactsChanged,
              &ClientsStore::dealsChanged, &ClientsStore::currentUserChanged})
            connect(m_clients, signal, this, &NotesListView::syncSource);
        // Also covers a scope changed from elsewhere than the picker. The empty state is renewed
        // because its words depend on the scope.
        connect(m_clients, &ClientsStore::noteViewChanged, this, [this] {
            m_scope->setSelection(QVariant::fromValue(int(m_clients->noteView())));
            syncSource();
            syncEmptyState();
        });
        connect(m_clients, &ClientsStore::loadChanged, this, &NotesListView::syncLoad);
        connect(m_clients, &ClientsStore::changed, this, &NotesListView::syncFooter);
    }
    if (ProjectStore* projects = m_stores ? m_stores->projects() : nullptr)
        connect(projects, &ProjectStore::changed, this, &NotesListView::syncSource);
    if (WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr) {
        connect(workspace, &WorkspaceStore::metaChanged, this, [this] {
            syncSource();
            // Dropping the key makes the next comparison fail once data is loaded, so the empty
            // view is built again even if its key comes out the same.
            m_emptyKey.reset();
            syncEmptyState();
        });
    }
    // The argument equals m_layout, so nothing is written back to the settings; the call checks
    // the right button and shows the right page. The three calls after it fill the page from
    // whatever the stores already hold.
    setNotesLayout(m_layout);
    syncSource();
    syncLoad();
    syncFooter();

    m_loads = TablePage::routedSectionLoad(
        this,
        [store = m_clients](CancellationToken cancel) { return ClientsPage::loadSection(store, cancel); },
        m_router);
    // A snapshot of the new-note sheet.
    if (m_app && m_app->launch().sheet == u"note"_s)
        QMetaObject::invokeMethod(this, &NotesListView::startNewNote, Qt::QueuedConnection);
}

QToolButton* NotesListView::layoutButton(NotesLayout layout) const {
    return layout == NotesLayout::table ? m_tableButton : m_gridButton;
}

void NotesListView::setNotesLayout(NotesLayout layout) {
    // Compared before m_layout is overwritten, so the settings are written for a real change only.
    const bool changed = m_layout != layout;
    m_layout = layout;
    m_tableButton->setChecked(layout == NotesLayout::table);
    m_gridButton->setChecked(layout == NotesLayout::grid);
    if (changed && m_app && m_app->settings())
        m_app->settings()->defaults().set(layoutKey, layout == NotesLayout::grid ? u"grid"_s : u"table"_s);
    // A grid left stale while the table was showing is built before it comes into view. m_layout
    // is already set, and rebuildGrid clears the flag.
    if (layout == NotesLayout::grid && m_gridStale)
        rebuildGrid();
    m_content->setCurrentWidget(layout == NotesLayout::grid ? static_cast<QWidget*>(m_grid) : m_table);
}

QString NotesListView::countText() const {
    return ClientsPage::countText(m_rows.size(), u"note"_s, u"notes"_s);
}

QString NotesListView::query() const {
    return m_search->text();
}

void NotesListView::setQuery(const QString& text) {
    // The text goes through the field, whose textChanged handler passes it to the store and renews
    // the empty state, so typing and calling this have the same effect.
    if (m_search->text() != text)
        m_search->setText(text);
}

// The callbacks read m_rows by index when they are called, so an index must belong to the rows
// last given to the table. The paint functions instead hold copies of their texts, and a cell
// already made does not depend on m_rows any more.
void NotesListView::buildColumns() {
    QList<PageColumn> columns;
    {
        PageColumn column;
        column.title = u"Note"_s;
        column.width = PageColumnWidth::flex(220, 2.4);
        column.namesRow = true;
        column.sortKey = [this](int i) { return PageSortKey::text(m_rows[i].title); };
        column.cell = [this](int i) {
            PageCell cell;
            const QString title = m_rows[i].title;
            const QString excerpt = m_rows[i].excerpt;
            cell.accessibleText = title;
            // The title is what must show whole; the excerpt is a glimpse, cut where it must be.
            cell.contentWidth = PageCell::textWidth(OrvaneFont::body(QFont::Medium), title);
            // The key must cover all that paint draws from the row, or a kept picture would show
            // old text. It joins title and excerpt and tells the one-line form from the two-line
            // form.
            cell.kept = PageCell::keyOf(u"notes.note"_s, title + u'\n' + excerpt,
                                        OrvaneFont::body(QFont::Medium), excerpt.isEmpty() ? 0 : 1);
            cell.paint = [title, excerpt](QPainter& painter, const QRect& rect) {
                if (excerpt.isEmpty()) {
                    drawElidedLine(painter, rect, title, OrvaneFont::body(QFont::Medium),
                                   OrvaneColor::textPrimary());
                    return;
                }
                // Title, a gap of 2 and excerpt are centred as one block: heights of 16 and 14
                // make 32, so the title starts 16 above the middle.
                const int titleHeight = QFontMetrics(OrvaneFont::body(QFont::Medium)).height();
                const int excerptHeight = QFontMetrics(OrvaneFont::subheadline()).height();
                const int top = rect.center().y() - (titleHeight + 2 + excerptHeight) / 2;
                drawElidedLine(painter, QRect(rect.left(), top, rect.width(), titleHeight), title,
                               OrvaneFont::body(QFont::Medium), OrvaneColor::textPrimary());
                drawElidedLine(painter,
                               QRect(rect.left(), top + titleHeight + 2, rect.width(), excerptHeight),
                               excerpt, OrvaneFont::subheadline(), OrvaneColor::textSecondary());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Created by"_s;
        column.width = PageColumnWidth::flex(120, 1.0);
        // Notes without a known author sort as an empty text, not as the "Unknown" that the cell
        // shows.
        column.sortKey = [this](int i) {
            return PageSortKey::text(m_rows[i].authorName.value_or(QString()));
        };
        column.cell = [this](int i) {
            PageCell cell;
            const auto name = m_rows[i].authorName;
            const auto email = m_rows[i].authorEmail;
            cell.accessibleText = name.value_or(u"Unknown"_s);
            constexpr int size = 20;
            // Said, so that room to spare elsewhere reaches a name or record that would be cut.
            cell.contentWidth = size + 6 + PageCell::textWidth(OrvaneFont::callout(), cell.accessibleText);
            // The prefixes keep a missing value apart from one that looks like it: no name gives
            // "-", while a name of "-" gives "n-". The email is included because the avatar is
            // painted from it too.
            cell.kept =
                PageCell::keyOf(u"notes.author"_s,
                                (name ? u"n"_s + *name : u"-"_s) + u'\n' + (email ? u"e"_s + *email : u"-"_s),
                                OrvaneFont::callout());
            cell.paint = [name, email](QPainter& painter, const QRect& rect) {
                AvatarView::paint(painter,
                                  QRectF(rect.left(), rect.center().y() - size / 2.0 + 0.5, size, size), name,
                                  email);
                drawElidedLine(painter, rect.adjusted(size + 6, 0, 0, 0), name.value_or(u"Unknown"_s),
                               OrvaneFont::callout(), OrvaneColor::textBody());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Record"_s;
        column.width = PageColumnWidth::flex(130, 1.3);
        column.sortKey = [this](int i) {
            return PageSortKey::text(m_rows[i].recordName.value_or(QString()));
        };
        column.cell = [this](int i) {
            PageCell cell;
            const auto name = m_rows[i].recordName;
            const QString symbol = m_rows[i].recordSymbol;
            cell.accessibleText = name.value_or(u"No record"_s);
            // Without a record no symbol is drawn, so its 14 and the gap of 6 are not counted.
            cell.contentWidth =
                (name ? 14 + 6 : 0) + PageCell::textWidth(OrvaneFont::callout(), cell.accessibleText);
            cell.paint = [name, symbol](QPainter& painter, const QRect& rect) {
                if (!name) {
                    drawElidedLine(painter, rect, u"No record"_s, OrvaneFont::callout(),
                                   OrvaneColor::textTertiary());
                    return;
                }
                constexpr int size = 14;
                NoteSymbols::paint(painter, QRectF(rect.left(), rect.center().y() - size / 2.0, size, size),
                                   symbol, OrvaneColor::textTertiary());
                drawElidedLine(painter, rect.adjusted(size + 6, 0, 0, 0), *name, OrvaneFont::callout(),
                               OrvaneColor::textBody());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Created at"_s;
        column.width = PageColumnWidth::fixed(110);
        // Sorts by the moment itself, since texts such as "yesterday" and "3 hours ago" have no
        // useful order.
        column.sortKey = [this](int i) {
            return PageSortKey::number(m_rows[i].createdAt.toMSecsSinceEpoch());
        };
        column.cell = [this](int i) {
            PageCell cell;
            // Measured against the clock at the time the cell is made. secsTo compares moments, so
            // the time zone of createdAt does not matter.
            const QString text = namedRelativeText(m_rows[i].createdAt, QDateTime::currentDateTimeUtc());
            cell.accessibleText = text;
            cell.contentWidth = PageCell::textWidth(OrvaneFont::callout(), text);
            cell.kept = PageCell::keyOf(u"notes.created"_s, text, OrvaneFont::callout());
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, OrvaneFont::callout(), OrvaneColor::textSecondary());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Favorite"_s;
        column.width = PageColumnWidth::fixed(64);
        column.alignment = Qt::AlignRight;
        // Favorites get 0 and the others 1, so ascending order puts favorites first.
        column.sortKey = [this](int i) { return PageSortKey::number(m_rows[i].isFavorite ? 0 : 1); };
        column.cell = [this](int i) {
            PageCell cell;
            const bool favorite = m_rows[i].isFavorite;
            cell.accessibleText = favorite ? u"Favorite"_s : QString();
            cell.toolTip = starTip(favorite);
            cell.contentWidth = 16;
            cell.paint = [favorite](QPainter& painter, const QRect& rect) {
                const int size = 16;
                paintStar(painter, QRectF(rect.right() - size, rect.center().y() - size / 2.0, size, size),
                          favorite);
            };
            return cell;
        };
        // Reads the state at the time of the click and asks for its opposite.
        column.click = [this](int i, const QRect&) { toggleFavorite(m_rows[i].id, !m_rows[i].isFavorite); };
        columns.append(column);
    }
    m_table->setColumns(columns);
}

void NotesListView::syncSource() {
    if (!m_clients)
        return;
    NoteTableRow::Source source;
    source.notes = m_clients->visibleNotes();
    source.companies = m_clients->companies();
    source.contacts = m_clients->contacts();
    source.deals = m_clients->deals();
    // m_stores needs no test here: m_clients was taken from it, so it cannot be null when
    // m_clients is set.
    if (ProjectStore* projects = m_stores->projects())
        source.projects = projects->projects();
    if (WorkspaceStore* workspace = m_stores->workspace())
        source.lookup = workspace->lookup();
    // With the same inputs the rows would come out the same, so the table, the cards and the
    // scroll position are left alone.
    if (m_source == source)
        return;
    // The order matters: the rows are made before source is moved away, and m_rows is in place
    // before setRows, whose function reads ids from it.
    m_rows = makeNoteRows(source);
    m_source = std::move(source);
    m_table->setRows(int(m_rows.size()), [this](int i) { return QVariant(m_rows[i].id); });
    m_head->setCount(countText());
    // Building cards is put off while the table is showing; setNotesLayout looks at this flag.
    m_gridStale = true;
    if (m_layout == NotesLayout::grid)
        rebuildGrid();
}

void NotesListView::syncLoad() {
    if (!m_clients)
        return;
    m_loadView->setLoad(m_clients->load().forView());
    // Whether an empty state may show depends on the load having data, so it is checked after each
    // change of the load.
    syncEmptyState();
}

void NotesListView::syncFooter() {
    if (!ClientsPage::syncLoadMore(m_table, m_footer, m_clients, ClientList::notes))
        return;
    // The grid has a load-more row of its own, made in rebuildGrid, so a change to the table's
    // footer calls for new cards as well.
    m_gridStale = true;
    if (m_layout == NotesLayout::grid)
        rebuildGrid();
}

QWidget* NotesListView::makeEmptyState() {
    // Until data has arrived there is no empty state, so a page that is still loading does not
    // claim to have no notes.
    if (!m_clients || !m_clients->load().hasData)
        return nullptr;
    const QString text = query();
    QWidget* view = nullptr;
    // A search takes precedence over the scope: its view offers to clear the text, the other one
    // to write a note. Each call makes a new widget, because the table and the grid each need
    // their own.
    if (!text.isEmpty()) {
        const EmptyTexts texts = noMatchTexts(u"notes"_s, text);
        view = new PageEmptyState(u"magnifyingglass"_s, texts.first, texts.second,
                                  ViewAction{u"Clear search"_s, [this] { setQuery(QString()); }});
    } else {
        WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
        const EmptyTexts texts =
            notesEmptyTexts(m_clients->noteView(), workspace ? workspace->tracksCompanies() : true);
        view = new PageEmptyState(u"note.text"_s, texts.first, texts.second,
                                  ViewAction{u"New note"_s, [this] { startNewNote(); }});
    }
    view->setObjectName(u"NotesEmptyState"_s);
    return view;
}

void NotesListView::syncEmptyState() {
    if (!m_clients)
        return;
    std::optional<QString> key;
    if (m_clients->load().hasData) {
        WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
        // The key stands for the words of the view: searching for "plan" gives "search:plan",
        // while a scope adds "-people" when the workspace does not track companies. It stays empty
        // until data is loaded.
        key = !query().isEmpty()
                  ? u"search:"_s + query()
                  : u"view:"_s + rawValue(m_clients->noteView()) +
                        (workspace && !workspace->tracksCompanies() ? u"-people"_s : QString());
    }
    // An equal key means equal words, so the present view is kept. A change to what the texts
    // depend on has to be reflected in the key.
    if (key == m_emptyKey)
        return;
    m_emptyKey = key;
    TablePage::replaceEmptyView(m_table, m_empty, makeEmptyState());
    m_gridStale = true;
    if (m_layout == NotesLayout::grid)
        rebuildGrid();
}

QList<std::pair<QString, QList<NoteTableRow>>> NotesListView::gridSections(const QList<NoteTableRow>& rows) {
    QList<std::pair<QString, QList<NoteTableRow>>> sections;
    // Maps a heading to its place in sections, so that each row finds its section without a
    // search. Headings in the order A, A, B give A at 0 with two rows and B at 1. Sections keep
    // the order of first appearance, and rows their order within them.
    QHash<QString, qsizetype> index;
    for (const NoteTableRow& row : rows) {
        const QString heading = createdHeading(row);
        auto found = index.constFind(heading);
        if (found == index.cend()) {
            index.insert(heading, sections.size());
            sections.append({heading, {row}});
        } else {
            sections[*found].second.append(row);
        }
    }
    return sections;
}

QWidget* NotesListView::makeStar(const NoteTableRow& row) {
    auto* star = new QToolButton;
    star->setAutoRaise(true);
    star->setIcon(NoteSymbols::icon(row.isFavorite ? u"star.fill"_s : u"star"_s,
                                    row.isFavorite ? OrvaneColor::warn() : OrvaneColor::textTertiary(), 16));
    star->setIconSize(QSize(16, 16));
    star->setToolTip(starTip(row.isFavorite));
    star->setAccessibleName(starTip(row.isFavorite));
    star->setObjectName(u"NoteStar"_s);
    // The click uses the values from when the star was made. A changed favorite alters the rows,
    // and the rebuilt grid then has a new star with the opposite target.
    const QString id = row.id;
    const bool target = !row.isFavorite;
    connect(star, &QToolButton::clicked, this, [this, id, target] { toggleFavorite(id, target); });
    return star;
}

void NotesListView::rebuildGrid() {
    m_gridStale = false;
    // The whole content is replaced below, which would send the view back to the top, so the
    // position is noted first.
    const int scroll = m_grid->verticalScrollBar() ? m_grid->verticalScrollBar()->value() : 0;
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 40);
    column->setSpacing(0);
    if (m_rows.isEmpty()) {
        if (QWidget* empty = makeEmptyState())
            column->addWidget(empty);
    }
    for (const auto& [heading, rows] : gridSections(m_rows)) {
        column->addWidget(new PageSectionHead(heading, int(rows.size())));
        auto* cells = new QWidget;
        auto* grid = new NoteGridLayout(cells);
        grid->setContentsMargins(OrvaneLayout::pageInset, 0, OrvaneLayout::pageInset, 8);
        for (const NoteTableRow& row : rows) {
            // The sections are temporary, so the handlers keep a copy of the id and not a
            // reference to the row.
            const QString id = row.id;
            auto* card = new NoteCard(row, makeStar(row), [this, id] { openNote(id); });
            card->setContextMenuPolicy(Qt::CustomContextMenu);
            // The card is the sender of this signal, so the plain pointer is valid whenever the
            // handler runs.
            connect(card, &QWidget::customContextMenuRequested, this, [this, card, id](const QPoint& at) {
                QMenu* menu = makeNoteMenu(id, this);
                // The note may have left the store since the card was made; then no menu opens.
                if (!menu)
                    return;
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(card->mapToGlobal(at));
            });
            grid->addWidget(card);
        }
        column->addWidget(cells);
    }
    if (m_clients && m_clients->hasMore(ClientList::notes)) {
        column->addWidget(new LoadMoreRow([store = m_clients](CancellationToken) {
            if (store)
                store->loadMore(ClientList::notes);
        }));
    }
    column->addStretch(1);
    // setWidget would delete the former content at once. Taking it out and using deleteLater
    // matters when the rebuild was set off from a card: its handler can still return to a living
    // widget.
    QWidget* old = m_grid->takeWidget();
    m_grid->setWidget(body);
    // QScrollArea turns automatic background filling on for the widget it is given, so it is
    // switched off again after setWidget.
    body->setAutoFillBackground(false);
    if (old)
        old->deleteLater();
    // A position beyond the new content is brought back into range by the scroll bar.
    if (m_grid->verticalScrollBar())
        m_grid->verticalScrollBar()->setValue(scroll);
}

QList<NoteCard*> NotesListView::cards() const {
    return m_grid->widget() ? m_grid->widget()->findChildren<NoteCard*>() : QList<NoteCard*>();
}

// Reads the note from the store's full list, not from the visible rows, and returns null when the
// id is not there, so callers have to check.
QMenu* NotesListView::makeNoteMenu(const QString& id, QWidget* parent) {
    if (!m_clients)
        return nullptr;
    const Note* note = nullptr;
    for (const Note& candidate : m_clients->notes()) {
        if (candidate.id == id) {
            note = &candidate;
            break;
        }
    }
    if (!note)
        return nullptr;
    auto* menu = new QMenu(parent);
    // The entries hold the state they were labelled with, so choosing one does what its text says
    // even if the note changes while the menu is open.
    const bool favorite = note->isFavorite;
    const bool archived = note->archivedAt.has_value();
    menu->addAction(starTip(favorite), this, [this, id, favorite] { toggleFavorite(id, !favorite); });
    menu->addAction(archived ? u"Restore"_s : u"Archive"_s, this,
                    [this, id, archived] { setArchived(id, !archived); });
    return menu;
}

void NotesListView::toggleFavorite(const QString& id, bool favorite) {
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. Failures are therefore handled inside the coroutine.
    runFavorite(this, id, favorite);
}

void NotesListView::setArchived(const QString& id, bool archived) {
    runArchive(this, id, archived);
}

// The arguments are taken by value, because references could be gone once the coroutine has been
// suspended. self is read just before the first wait; the view may be closed while the store is
// working.
QCoro::Task<void> NotesListView::runFavorite(QPointer<NotesListView> self, QString id, bool favorite) {
    // The store and the app can be destroyed during the wait, which the guarded pointers make
    // visible: app is tested again before it shows the error.
    QPointer<ClientsStore> clients = self->m_clients;
    QPointer<AppModel> app = self->m_app;
    if (!clients)
        co_return;
    try {
        co_await clients->setNoteFavorite(id, favorite);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
}

// Works as runFavorite does, with the same rules for arguments and pointers.
QCoro::Task<void> NotesListView::runArchive(QPointer<NotesListView> self, QString id, bool archived) {
    QPointer<ClientsStore> clients = self->m_clients;
    QPointer<AppModel> app = self->m_app;
    if (!clients)
        co_return;
    try {
        // No caller awaits this task, so an exception that left it would reach nobody; the handler
        // below shows it to the user.
        co_await clients->setNoteArchived(id, archived);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
}

void NotesListView::openNote(const QString& id) {
    const ContentSelection selection = ContentSelection::of(ContentSelection::Kind::note, id);
    // Skips the push when the note is already on top, so opening it twice leaves one entry in the
    // path. The test for an empty path comes first because last() must not be called on an empty
    // list.
    if (m_router && (m_router->path().isEmpty() || !(m_router->path().last() == selection)))
        m_router->push(selection);
}

void NotesListView::startNewNote() {
    // The button, the empty state and the launch option all lead here; while a composer is open,
    // another call does nothing.
    if (m_sheet)
        return;
    m_sheet = new NoteComposerSheet(m_stores, m_app, m_router, {}, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    SheetOverlay::present(m_sheet, this);
}

} // namespace orvane
