#include "app/clients/ContactsTableView.h"

#include <QDialog>
#include <QHash>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clients/ClientFormSheets.h"
#include "app/clients/ClientsFilterBar.h"
#include "app/clients/ClientsPageParts.h"
#include "app/clients/ListEmptyTexts.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

ContactTableRow::ContactTableRow(const Contact& contact, const std::optional<Company>& company)
    : id(contact.id)
    , name(contact.name)
    , companyName(company ? company->name : QString())
    , email(contact.emails.value(0))
    , phone(contact.phones.value(0))
    , jobTitle(contact.jobTitle.value_or(QString()))
    , lastContacted(ClientsPage::lastContact(contact.lastContactedAt, contact.lastHeardFromAt)) {}

QList<ContactTableRow> ContactsTableView::makeRows(const QList<Contact>& contacts,
                                                   const QList<Company>& companies, bool keepOrder) {
    QHash<QString, qsizetype> byId;
    byId.reserve(companies.size());
    // Backwards, so the first company of an id is the one kept.
    for (qsizetype i = companies.size() - 1; i >= 0; --i)
        byId.insert(companies[i].id, i);
    QList<ContactTableRow> rows;
    rows.reserve(contacts.size());
    for (const Contact& contact : contacts) {
        std::optional<Company> company;
        if (contact.companyId) {
            const auto found = byId.constFind(*contact.companyId);
            if (found != byId.cend())
                company = companies[*found];
        }
        rows.append(ContactTableRow(contact, company));
    }
    if (!keepOrder)
        ClientsPage::sortByName(rows);
    return rows;
}

ContactsTableView::ContactsTableView(AppModel* app, MacRouter* router,
                                     std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_clients(m_stores ? m_stores->clients() : nullptr)
    , m_workspace(m_stores ? m_stores->workspace() : nullptr) {
    setObjectName(u"ContactsTableView"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });

    auto* newContact =
        new QPushButton(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textBody(), 14), u"New contact"_s);
    connect(newContact, &QPushButton::clicked, this, &ContactsTableView::startCreating);

    QList<PageViewPicker::Option> options;
    for (ContactView view : allViews<ContactView>())
        options.append({QVariant::fromValue(int(view)), viewTitle(view)});
    const ContactView current = m_clients ? m_clients->contactView() : ContactView::all;
    m_filter = new ClientsFilterBar(
        options, QVariant::fromValue(int(current)),
        [this](const QVariant& value) {
            if (m_clients)
                m_clients->setContactView(ContactView(value.toInt()));
        },
        [this](const QString& text) {
            m_query = text;
            if (m_clients)
                m_clients->setQuery(text);
            syncEmptyState();
        });
    m_head = new PageHead(u"Contacts"_s, std::nullopt, ClientsPage::countText(0, u"contact"_s, u"contacts"_s),
                          {new ImportCSVButton(app), newContact}, {m_filter});

    m_table = new PageTable;
    m_table->setRowHeight(36);
    m_loadView = new LoadStateView(
        u"Loading contacts…"_s, [store = m_clients] { ClientsPage::refresh(store); }, m_table);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    m_table->setOpen(openAs<QString>([this](const QString& id) { openContact(id); }));
    m_table->setMenu([this](const QVariant& id, QMenu* menu) {
        QMenu* filled = makeRowMenu(id.toString(), menu);
        for (QAction* action : filled->actions()) {
            action->setParent(menu);
            menu->addAction(action);
        }
        filled->deleteLater();
    });

    if (m_clients) {
        connect(m_clients, &ClientsStore::contactsChanged, this, &ContactsTableView::syncSource);
        connect(m_clients, &ClientsStore::companiesChanged, this, &ContactsTableView::syncSource);
        connect(m_clients, &ClientsStore::contactViewChanged, this, [this] {
            m_filter->setSelection(QVariant::fromValue(int(m_clients->contactView())));
            syncSource();
            syncEmptyState();
        });
        connect(m_clients, &ClientsStore::loadChanged, this, &ContactsTableView::syncLoad);
        connect(m_clients, &ClientsStore::changed, this, &ContactsTableView::syncFooter);
        m_query = m_clients->query();
        m_filter->setQuery(m_query);
    }
    if (m_workspace)
        connect(m_workspace, &WorkspaceStore::metaChanged, this, &ContactsTableView::syncColumns);
    syncColumns();
    syncSource();
    syncLoad();
    syncFooter();

    const int token = m_router ? int(m_router->refreshToken()) : 0;
    m_loads = new LoadsOnce(
        this,
        [store = m_clients](CancellationToken cancel) { return ClientsPage::loadSection(store, cancel); },
        token);
    if (m_router) {
        m_loads->setPathEmpty(m_router->path().isEmpty());
        connect(m_router, &MacRouter::refreshTokenChanged, m_loads,
                [this] { m_loads->setToken(int(m_router->refreshToken())); });
        connect(m_router, &MacRouter::pathChanged, m_loads,
                [this] { m_loads->setPathEmpty(m_router->path().isEmpty()); });
    }
}

void ContactsTableView::syncColumns() {
    const bool tracks = m_workspace ? m_workspace->tracksCompanies() : true;
    if (m_tracksCompanies == tracks)
        return;
    m_tracksCompanies = tracks;
    const auto textColumn = [this](const QString& title, PageColumnWidth width,
                                   QString ContactTableRow::*field, std::function<QColor()> color) {
        PageColumn column;
        column.title = title;
        column.width = width;
        column.sortKey = [this, field](int i) { return PageSortKey::text(m_rows[i].*field); };
        column.cell = [this, field, color](int i) {
            PageCell cell;
            const QString text = m_rows[i].*field;
            cell.accessibleText = text;
            cell.paint = [text, color](QPainter& painter, const QRect& rect) {
                ClientsPage::drawLine(painter, rect, text, OrvaneFont::callout(), color());
            };
            return cell;
        };
        return column;
    };
    QList<PageColumn> columns;
    {
        PageColumn column;
        column.title = u"Name"_s;
        column.width = PageColumnWidth::flex(160, 2.0);
        column.namesRow = true;
        column.sortKey = [this](int i) { return PageSortKey::text(m_rows[i].name); };
        column.cell = [this](int i) {
            PageCell cell;
            const QString name = m_rows[i].name;
            const QString email = m_rows[i].email;
            cell.accessibleText = name;
            cell.paint = [name, email](QPainter& painter, const QRect& rect) {
                const int size = 20;
                AvatarView::paint(painter,
                                  QRectF(rect.left(), rect.center().y() - size / 2.0 + 0.5, size, size), name,
                                  email.isEmpty() ? std::nullopt : std::optional<QString>(email));
                ClientsPage::drawLine(painter, rect.adjusted(size + 8, 0, 0, 0), name, OrvaneFont::body(),
                                      OrvaneColor::textPrimary());
            };
            return cell;
        };
        columns.append(column);
    }
    if (tracks) {
        columns.append(textColumn(u"Company"_s, PageColumnWidth::flex(110, 1.4),
                                  &ContactTableRow::companyName,
                                  [] { return OrvaneColor::textSecondary(); }));
    }
    columns.append(textColumn(u"Title"_s, PageColumnWidth::flex(90, 1.2), &ContactTableRow::jobTitle,
                              [] { return OrvaneColor::textSecondary(); }));
    columns.append(textColumn(u"Email"_s, PageColumnWidth::flex(140, 1.6), &ContactTableRow::email,
                              [] { return OrvaneColor::textBody(); }));
    {
        PageColumn column;
        column.title = u"Phone"_s;
        column.width = PageColumnWidth::fixed(120);
        column.sortKey = [this](int i) { return PageSortKey::text(m_rows[i].phone); };
        column.cell = [this](int i) {
            PageCell cell;
            const QString text = m_rows[i].phone;
            cell.accessibleText = text;
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                ClientsPage::drawLine(painter, rect, text,
                                      OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                                      OrvaneColor::textSecondary());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Last contact"_s;
        column.width = PageColumnWidth::fixed(90);
        column.sortKey = [this](int i) {
            const auto& date = m_rows[i].lastContacted;
            return PageSortKey::number(date ? date->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
        };
        column.cell = [this](int i) {
            PageCell cell;
            const QString text =
                ClientsPage::lastContactText(m_rows[i].lastContacted, QDateTime::currentDateTimeUtc());
            cell.accessibleText = text;
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                ClientsPage::drawLine(painter, rect, text,
                                      OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                                      OrvaneColor::textTertiary());
            };
            return cell;
        };
        columns.append(column);
    }
    m_table->setColumns(columns);
}

void ContactsTableView::syncSource() {
    if (!m_clients)
        return;
    std::pair<QList<Contact>, QList<Company>> source{m_clients->visibleContacts(), m_clients->companies()};
    if (m_source == source)
        return;
    auto rows = makeRows(source.first, source.second, m_clients->contactView() == ContactView::mostActive);
    m_source = std::move(source);
    applyRows(std::move(rows));
}

void ContactsTableView::applyRows(QList<ContactTableRow> rows) {
    m_rows = std::move(rows);
    m_table->setRows(int(m_rows.size()), [this](int i) { return QVariant(m_rows[i].id); });
    m_head->setCount(countText());
}

void ContactsTableView::syncLoad() {
    if (!m_clients)
        return;
    m_loadView->setLoad(m_clients->load().forView());
    syncEmptyState();
}

void ContactsTableView::syncFooter() {
    const bool more = m_clients && m_clients->hasMore(ClientList::contacts);
    if (more == bool(m_footer))
        return;
    QPointer<LoadMoreRow> old = m_footer;
    m_footer = more ? new LoadMoreRow([store = m_clients](CancellationToken) {
        if (store)
            store->loadMore(ClientList::contacts);
    })
                    : nullptr;
    m_table->setFooterView(m_footer);
    if (old)
        old->deleteLater();
}

void ContactsTableView::syncEmptyState() {
    if (!m_clients)
        return;
    std::optional<QString> key;
    const bool searching = !m_query.isEmpty();
    if (m_clients->load().hasData) {
        key = searching ? u"search:"_s + m_query
                        : u"view:"_s + rawValue(m_clients->contactView()) +
                              (m_workspace && !m_workspace->tracksCompanies() ? u"-people"_s : QString());
    }
    if (key == m_emptyKey)
        return;
    m_emptyKey = key;
    QPointer<QWidget> old = m_empty;
    QWidget* next = nullptr;
    if (key) {
        if (searching) {
            const EmptyTexts texts = noMatchTexts(u"contacts"_s, m_query);
            next = new PageEmptyState(u"magnifyingglass"_s, texts.first, texts.second,
                                      ViewAction{u"Clear search"_s, [this] { setQuery(QString()); }});
        } else {
            const EmptyTexts texts = contactsEmptyTexts(m_clients->contactView(),
                                                        m_workspace ? m_workspace->tracksCompanies() : true);
            next = new PageEmptyState(u"person"_s, texts.first, texts.second,
                                      ViewAction{u"New contact"_s, [this] { startCreating(); }});
        }
        next->setObjectName(u"ContactsEmptyState"_s);
    }
    m_empty = next;
    m_table->setEmptyView(next);
    if (old)
        old->deleteLater();
}

void ContactsTableView::setQuery(const QString& text) {
    m_filter->setQuery(text);
}

QString ContactsTableView::countText() const {
    return ClientsPage::countText(m_rows.size(), u"contact"_s, u"contacts"_s);
}

QList<ContactTableRow> ContactsTableView::displayedRows() const {
    QList<ContactTableRow> result;
    result.reserve(m_table->sorted().size());
    for (int i : m_table->sorted())
        result.append(m_rows[i]);
    return result;
}

QMenu* ContactsTableView::makeRowMenu(const QString& id, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto contact = m_clients ? m_clients->contact(id) : std::nullopt;
    if (!contact)
        return menu;
    menu->addAction(u"Open"_s, this, [this, id] { openContact(id); });
    menu->addAction(u"Edit\u2026"_s, this, [this, id] { startEditing(id); });
    if (!contact->emails.isEmpty()) {
        if (const auto url = ClientsPage::mailtoURL(contact->emails.first())) {
            menu->addAction(u"Email "_s + contact->emails.first(), this, [this, url = *url] {
                ClientsPage::openExternalLink(m_app, url, ClientsPage::externalLinkSchemes());
            });
        }
    }
    return menu;
}

void ContactsTableView::openContact(const QString& id) {
    if (m_router)
        m_router->push(ContentSelection::of(ContentSelection::Kind::contact, id));
}

void ContactsTableView::startCreating() {
    if (m_sheet)
        return;
    m_sheet = new ContactFormSheet(m_stores, m_app, m_router, std::nullopt, std::nullopt, {}, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

void ContactsTableView::startEditing(const QString& id) {
    const auto record = m_clients ? m_clients->contact(id) : std::nullopt;
    if (m_sheet || !record)
        return;
    m_sheet = new ContactFormSheet(m_stores, m_app, m_router, *record, std::nullopt, {}, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

} // namespace orvane
