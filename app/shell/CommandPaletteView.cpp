/*
 * Shows a search field above one list that joins ranked search results with filtered commands, and
 * runs the row that is picked. The router holds the query: typing writes it there, and its
 * panelsChanged signal leads to queryChanged, which updates the search and rebuilds the rows. The
 * search's own changed signal rebuilds them too. Results come first, then commands, numbered in
 * one run from 0; painting, the arrow keys and activation all rely on that numbering. Picking a
 * row closes the dialog, which clears the router's shown flag.
 */
#include "app/shell/CommandPaletteView.h"
#include "design/helpers/ExternalLink.h"

#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace orvane {

namespace {

// RowIndexRole is the row's number among the rows that can be picked, not its position in the
// list, because headings take up list positions too.
enum Role { RowIndexRole = Qt::UserRole + 1, SymbolRole, DetailRole, ExternalRole };

QString resultSymbol(const SearchEntityType& type) {
    switch (type.kind()) {
    case SearchEntityType::issue:
        return QStringLiteral("circle.dashed");
    case SearchEntityType::project:
        return QStringLiteral("folder");
    case SearchEntityType::initiative:
        return QStringLiteral("flag");
    case SearchEntityType::cycle:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case SearchEntityType::company:
        return QStringLiteral("building.2");
    case SearchEntityType::contact:
        return QStringLiteral("person");
    case SearchEntityType::deal:
        return QStringLiteral("chart.bar.xaxis");
    case SearchEntityType::note:
        return QStringLiteral("note.text");
    case SearchEntityType::invoice:
        return QStringLiteral("doc.text");
    case SearchEntityType::unknown:
        break;
    }
    // The switch has no default, so a compiler can warn when a kind is added without a symbol; an
    // unknown kind gets the plain document.
    return QStringLiteral("doc");
}

// The index of -1 is what the delegate and the click handler test to tell a heading from a row.
QStandardItem* headerItem(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::NoItemFlags);
    item->setData(-1, RowIndexRole);
    return item;
}

QStandardItem* rowItem(int index, const QString& symbol, const QString& title,
                       const std::optional<QString>& detail, bool external = false) {
    auto* item = new QStandardItem(title);
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(index, RowIndexRole);
    item->setData(symbol, SymbolRole);
    // Without a detail the role stays unset and reads back as an empty string, which makes paint
    // skip the detail and leave its room to the title.
    if (detail)
        item->setData(*detail, DetailRole);
    if (external) {
        // Leaves for the browser, as every other control that opens it says.
        item->setData(true, ExternalRole);
        item->setToolTip(QStringLiteral("Opens in your browser"));
    }
    return item;
}

// A palette row: symbol, title and the trailing detail on a rounded highlight; section
// headings in small muted type.
class PaletteRowDelegate : public QStyledItemDelegate {
public:
    // The palette is parent as well as data source, so it owns the delegate and the plain pointer
    // stays valid while rows are painted. The cast is there because a QObject parent cannot be
    // const.
    explicit PaletteRowDelegate(const CommandPaletteView* palette)
        : QStyledItemDelegate(const_cast<CommandPaletteView*>(palette))
        , m_palette(palette) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // No width of its own: a list row is as wide as the list's viewport, which narrows when
        // the vertical scroll bar shows. Asking for more would scroll sideways.
        const bool header = index.data(RowIndexRole).toInt() < 0;
        return {0, header ? 26 : 30};
    }

    // Works inwards from both ends: each piece drawn takes its width off content, and the title,
    // drawn last, is elided to what is left. In a row 640 wide, content starts 608 wide; the
    // symbol takes 26 and the browser mark another 22, which leaves 560 for detail and title.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const int row = index.data(RowIndexRole).toInt();
        const QRect rect = option.rect.adjusted(8, 1, -8, -1);
        if (row < 0) {
            painter->setFont(OrvaneFont::subheadline(QFont::DemiBold));
            painter->setPen(OrvaneColor::textMuted());
            painter->drawText(rect.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignBottom,
                              index.data(Qt::DisplayRole).toString());
            painter->restore();
            return;
        }
        // The highlight is read from the palette at paint time and is not stored in the model, so
        // moving it needs a repaint and no change to the items.
        if (row == m_palette->highlighted()) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect), 6, 6);
            painter->fillPath(shape, OrvaneColor::selected());
        }
        QRect content = rect.adjusted(8, 0, -8, 0);
        // Rendered at the device's pixel ratio, so the symbol stays sharp on a scaled screen.
        const QPixmap symbol =
            OrvaneSymbols::pixmap(index.data(SymbolRole).toString(), 14, OrvaneColor::textMuted(),
                                  painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
        painter->drawPixmap(QRect(content.left() + 1, content.center().y() - 7, 14, 14), symbol);
        content.setLeft(content.left() + 16 + 10);
        if (index.data(ExternalRole).toBool()) {
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            const QPixmap mark = ExternalLink::icon().pixmap(QSize(12, 12), ratio);
            painter->drawPixmap(QRect(content.right() - 12, content.center().y() - 6, 12, 12), mark);
            content.setRight(content.right() - 12 - 10);
        }
        const QString detail = index.data(DetailRole).toString();
        if (!detail.isEmpty()) {
            painter->setFont(OrvaneFont::subheadline());
            painter->setPen(OrvaneColor::textFaint());
            // The detail gets at most half of the remaining width, so a long one cannot push the
            // title out: of 582 it may take 291, and after the gap of 10 the title still has 281.
            const QString shown =
                painter->fontMetrics().elidedText(detail, Qt::ElideRight, content.width() / 2);
            const int width = painter->fontMetrics().horizontalAdvance(shown);
            painter->drawText(content, Qt::AlignRight | Qt::AlignVCenter, shown);
            content.setRight(content.right() - width - 10);
        }
        painter->setFont(OrvaneFont::body());
        painter->setPen(OrvaneColor::textStrong());
        painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                            Qt::ElideRight, content.width()));
        painter->restore();
    }

private:
    const CommandPaletteView* m_palette;
};

} // namespace

// The router and the search may be null. Without a router the query is empty and commands do
// nothing; without a search the list holds commands alone.
CommandPaletteView::CommandPaletteView(AppModel* app, MacRouter* router, PaletteSearch* search,
                                       QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_router(router)
    , m_search(search) {
    setObjectName(QStringLiteral("CommandPaletteView"));
    setWindowTitle(QStringLiteral("Command Palette"));
    setWindowModality(Qt::WindowModal);
    // 640 by 480 wherever the window has the room; a short window gets a shorter list, which
    // scrolls, so the palette stays clear of the window's foot.
    setFixedWidth(640);
    setMinimumHeight(240);
    resize(640, 480);
    fillWithToken(this, [] { return OrvaneColor::surface(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 12, 16, 12);
    searchRow->setSpacing(8);
    auto* glass = new QLabel(this);
    glass->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("magnifyingglass"), 16, OrvaneColor::textFaint()));
    searchRow->addWidget(glass);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("PaletteSearchField"));
    m_field->setFrame(false);
    m_field->setFont(OrvaneFont::body());
    m_field->setPlaceholderText(QStringLiteral("Type a command or search\u2026"));
    m_field->setText(m_router ? m_router->paletteQuery() : QString());
    searchRow->addWidget(m_field, 1);
    m_progress = new QProgressBar(this);
    // A range from 0 to 0 makes Qt show a busy indicator, with no measure of progress.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(16, 16);
    m_progress->hide();
    searchRow->addWidget(m_progress);
    layout->addLayout(searchRow);

    const auto divider = [this] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(1);
        fillWithToken(line, [] { return OrvaneColor::border(); });
        return line;
    };
    layout->addWidget(divider());

    m_model = new QStandardItemModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("PaletteList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PaletteRowDelegate(this));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keyboard focus stays in the search field; the arrow keys reach the list through the event
    // filter installed on that field.
    m_list->setFocusPolicy(Qt::NoFocus);
    // The view's own selection is off because the delegate draws the highlight from m_highlighted;
    // with both, two rows could look chosen.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_list, 1);
    m_empty = new TokenLabel(
        QStringLiteral("No matching work or commands."), OrvaneFont::callout(),
        [] { return OrvaneColor::textMuted(); }, this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    // The list and this label have the same stretch and rebuild shows one of them at a time, so
    // the hint below keeps its place when the list runs empty.
    layout->addWidget(m_empty, 1);

    layout->addWidget(divider());
    auto* hint = new TokenLabel(
        QStringLiteral("\u2191\u2193 navigate \u00b7 enter open \u00b7 esc close"), OrvaneFont::subheadline(),
        [] { return OrvaneColor::textFaint(); }, this);
    hint->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(hint);

    m_field->installEventFilter(this);
    // textEdited fires for the person's typing and not for setText, so queryChanged and showEvent
    // can fill the field without writing the text back to the router.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_router)
            m_router->setPaletteQuery(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { activate(m_highlighted); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        const int row = index.data(RowIndexRole).toInt();
        if (row >= 0)
            activate(row);
    });
    if (m_router)
        connect(m_router, &MacRouter::panelsChanged, this, &CommandPaletteView::queryChanged);
    if (m_search)
        connect(m_search, &PaletteSearch::changed, this, &CommandPaletteView::rebuild);

    // A palette opened with a query (a search link, or text left from last time) searches at once.
    m_shownQuery = m_router ? m_router->paletteQuery() : QString();
    if (m_search)
        m_search->setQuery(m_shownQuery);
    rebuild();
}

void CommandPaletteView::showEvent(QShowEvent* event) {
    // The palette is kept between showings: shown again, it starts as a new one would, from the
    // router's query, with the first row highlighted. Its rows change only where they differ.
    if (!event->spontaneous()) {
        // A show event from the window system, as when a minimized window is restored, skips this
        // block, so the highlight and the rows stay as they were.
        m_highlighted = 0;
        m_shownQuery = m_router ? m_router->paletteQuery() : QString();
        if (m_field->text() != m_shownQuery)
            m_field->setText(m_shownQuery);
        if (m_search)
            m_search->setQuery(m_shownQuery);
        rebuild();
    }
    QDialog::showEvent(event);
    m_field->setFocus();
    // The query kept from last time is selected, so typing starts a new one.
    m_field->selectAll();
}

// Worked out afresh on each call from the search and the router's current query; nothing is
// cached. The row count, the headings and activation agree with the painted list as long as
// neither has changed since the last rebuild.
QList<SearchResult> CommandPaletteView::results() const {
    if (!m_search || !m_search->isActive())
        return {};
    QList<SearchResult> found =
        PaletteSearch::ranked(m_search->results(), m_router ? m_router->paletteQuery() : QString());
    // Invoices only where the sidebar offers them.
    const WorkspaceStore* workspace = m_app && m_app->services() ? m_app->services()->workspace() : nullptr;
    if (!SidebarItem::shownFor(SidebarItem::Kind::invoices, workspace))
        found.removeIf(
            [](const SearchResult& result) { return result.entityType.kind() == SearchEntityType::invoice; });
    // Cut to length last, after the invoices are gone; cutting first would let hidden invoices use
    // up places that other results could fill.
    return found.mid(0, maxResults);
}

// Commands name the pipeline in the workspace's own word; without services the word for deals
// stands in.
QString CommandPaletteView::pipelineWord() const {
    if (m_app && m_app->services())
        return m_app->services()->workspace()->pipelineNoun().pluralTitle();
    return PipelineNoun(PipelineNoun::deals).pluralTitle();
}

QList<PaletteCommand> CommandPaletteView::filteredCommands() const {
    const WorkspaceStore* workspace = m_app && m_app->services() ? m_app->services()->workspace() : nullptr;
    QList<PaletteCommand> commands = PaletteCommand::all(pipelineWord());
    // The sections the sidebar leaves out for this workspace are not offered either.
    // Nor the settings tabs the settings do not list for this session.
    const QList<SettingsTab> tabs = availableSettingsTabs(m_app && m_app->services() &&
                                                          m_app->services()->session()->state().isSignedIn());
    // A settings command that names no tab stays whatever the session, and a go command leaves
    // together with its sidebar section. Web and capture commands pass untouched.
    commands.removeIf([workspace, &tabs](const PaletteCommand& command) {
        if (command.action.kind == PaletteCommand::Action::Kind::settings && command.action.tab)
            return !tabs.contains(*command.action.tab);
        return command.action.kind == PaletteCommand::Action::Kind::go &&
               !SidebarItem::shownFor(command.action.section.kind, workspace);
    });
    return PaletteCommand::filtered(commands, m_router ? m_router->paletteQuery() : QString());
}

// Counts the rows that can be picked, without headings. Each call runs both filters again.
int CommandPaletteView::rowCount() const {
    return static_cast<int>(results().size() + filteredCommands().size());
}

QString CommandPaletteView::commandsHeader() const {
    if (filteredCommands().isEmpty())
        return {};
    return m_router && !m_router->paletteQuery().isEmpty() ? QStringLiteral("Quick access")
                                                           : QStringLiteral("Commands");
}

QString CommandPaletteView::resultsHeader() const {
    if (results().isEmpty())
        return {};
    // No null test is needed here: without a search, results() is empty and the method has already
    // returned. For the same reason an error with no rows to list shows no heading.
    return m_search->hasError() ? QStringLiteral("Search unavailable") : QStringLiteral("Results");
}

bool CommandPaletteView::showsEmptyText() const {
    return rowCount() == 0;
}

// The signal may come with the query unchanged. Comparing with m_shownQuery ends such calls early;
// otherwise they would throw the highlight back to the first row and search again.
void CommandPaletteView::queryChanged() {
    if (!m_router || m_router->paletteQuery() == m_shownQuery)
        return;
    m_shownQuery = m_router->paletteQuery();
    // Text that was typed is already in the field when it arrives here. Setting it again would
    // move the cursor to the end, in the middle of an edit.
    if (m_field->text() != m_shownQuery)
        m_field->setText(m_shownQuery);
    // A new query brings other rows, so the old number would point at an unrelated one.
    m_highlighted = 0;
    if (m_search)
        m_search->setQuery(m_shownQuery);
    rebuild();
}

// Numbers run on across both sections while headings get -1. Two results and three commands make
// seven list rows: -1, 0, 1, -1, 2, 3, 4. This order must match activate, which takes the number
// of results off the index to find a command.
void CommandPaletteView::rebuild() {
    QList<Row> rows;
    const QList<SearchResult> found = results();
    int index = 0;
    if (!found.isEmpty()) {
        rows.append({-1, {}, resultsHeader(), std::nullopt, false});
        for (const SearchResult& result : found)
            rows.append({index++, resultSymbol(result.entityType), result.title, result.subtitle, false});
    }
    const QList<PaletteCommand> commands = filteredCommands();
    if (!commands.isEmpty())
        rows.append({-1, {}, commandsHeader(), std::nullopt, false});
    for (const PaletteCommand& command : commands)
        rows.append({index++, command.symbol, command.title, command.hint,
                     command.action.kind == PaletteCommand::Action::Kind::web});
    // The same rows keep their items, so the list is not laid out again.
    if (rows != m_rows) {
        m_rows = rows;
        // The model owns its items, so clearing it deletes the old ones, and appendRow hands it
        // the new ones.
        m_model->clear();
        for (const Row& row : std::as_const(m_rows))
            m_model->appendRow(row.index < 0
                                   ? headerItem(row.title)
                                   : rowItem(row.index, row.symbol, row.title, row.detail, row.external));
    }
    // By now index equals the count of rows that can be picked. If the highlight was 7 and five
    // rows are left, it becomes 4 below; with none left it becomes 0.
    const bool empty = index == 0;
    m_list->setVisible(!empty);
    m_empty->setVisible(empty);
    m_progress->setVisible(m_search && m_search->isSearching());
    // Rows that went away take the highlight back to the last one left.
    if (m_highlighted >= index)
        m_highlighted = std::max(0, index - 1);
    // Needed even when the items were kept, since a changed highlight is not model data and the
    // view would not repaint for it.
    m_list->viewport()->update();
}

// Stops at both ends and does not wrap: with five rows, Down on row 4 stays on 4. With no rows the
// range is 0 to 0, so the clamp still has valid bounds.
void CommandPaletteView::moveHighlight(int delta) {
    const int last = std::max(0, rowCount() - 1);
    m_highlighted = std::clamp(m_highlighted + delta, 0, last);
    // The item is searched for by number because headings shift the positions: after two results,
    // row 2 sits at list position 4.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (index.data(RowIndexRole).toInt() == m_highlighted) {
            m_list->scrollTo(index);
            break;
        }
    }
    m_list->viewport()->update();
}

// Focus is in the field, so the arrow keys are caught before it sees them, and returning true
// keeps them from it. Other keys pass on, which lets Enter raise returnPressed.
bool CommandPaletteView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down) {
            moveHighlight(1);
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            moveHighlight(-1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The index counts through results and then commands: after two results, index 3 is the command at
// place 1. An index outside both, or a result without a route, opens nothing.
void CommandPaletteView::activate(int index) {
    const QList<SearchResult> found = results();
    if (index >= 0 && index < found.size()) {
        const SearchResult result = found[index];
        if (const std::optional<OrvaneRoute> route = PaletteSearch::route(result)) {
            if (m_search)
                m_search->remember(*route, result.title, result.subtitle);
            if (m_router && m_app)
                m_router->open(*route, m_app->services()->environment());
        }
    } else {
        const QList<PaletteCommand> commands = filteredCommands();
        // Signed arithmetic, so a negative index stays negative here and fails the range test
        // below.
        const qsizetype commandIndex = index - found.size();
        if (commandIndex >= 0 && commandIndex < commands.size())
            perform(commands[commandIndex]);
    }
    // Reached whatever happened above, so Enter on an empty list closes the palette too.
    accept();
}

void CommandPaletteView::perform(const PaletteCommand& command) {
    if (!m_router)
        return;
    using Kind = PaletteCommand::Action::Kind;
    switch (command.action.kind) {
    case Kind::go:
        m_router->select(command.action.section);
        break;
    case Kind::web:
        if (command.action.page)
            openWeb(*command.action.page);
        break;
    case Kind::capture:
        m_router->openComposer();
        break;
    case Kind::settings:
        // The tab is set before the settings are shown, so they open on it. A command without a
        // tab leaves the router's choice alone.
        if (command.action.tab)
            m_router->setSettingsTab(*command.action.tab);
        m_router->showSettings();
        break;
    }
}

// The address is built for the current server and then checked against it, so a page that leads
// elsewhere is not opened. Without the router's openExternal hook nothing opens; there is no
// fallback to the desktop's browser here.
void CommandPaletteView::openWeb(const WebHandoff::WebPage& page) {
    if (!m_app || !m_router)
        return;
    const ServerEnvironment& environment = m_app->services()->environment();
    const QUrl address = WebHandoff::url(page, environment);
    if (linkMatchesServer(address, environment) && m_router->openExternal)
        m_router->openExternal(address);
}

// QDialog's accept and reject both end in this method, so a picked row and Esc clear the flag by
// one path. Calling hide directly would bypass it and leave the router believing the palette is
// open.
void CommandPaletteView::done(int result) {
    QDialog::done(result);
    // However the sheet closes, the window's flag follows.
    if (m_router)
        m_router->setPaletteShown(false);
}

} // namespace orvane
