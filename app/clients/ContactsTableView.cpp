/*
 * Turns the store's contacts and companies into flat rows and shows them in the base page's table.
 * A store signal leads to syncSource, which builds rows when the lists differ and hands them to
 * applyRows; a workspace signal leads to syncColumns, which decides whether there is a Company
 * column. Column callbacks get a position and read m_rows at that moment, so new rows need no new
 * columns. Menus and sheets go by contact id and look the record up again.
 */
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
#include "design/views/ElidedLine.h"
#include "design/views/Glyphs.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

// Absent values become empty strings, as value(0) on an empty list gives a default QString. Only
// the first email and phone are kept.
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
    // Holds positions, so a company is copied only when a contact needs it. With ids a, b, a the
    // loop stores 2 for a, 1 for b, then replaces the 2 with 0, and a resolves to companies[0].
    QHash<QString, qsizetype> byId;
    byId.reserve(companies.size());
    // Backwards, so the first company of an id is the one kept.
    for (qsizetype i = companies.size() - 1; i >= 0; --i)
        byId.insert(companies[i].id, i);
    QList<ContactTableRow> rows;
    rows.reserve(contacts.size());
    for (const Contact& contact : contacts) {
        // Stays none also when the contact's company is not in the list; the contact still gets a
        // row, with an empty company name.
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

namespace {

// Takes the store as an argument because it runs before the base class is constructed, when
// m_clients cannot be read yet. The view crosses the QVariant as an int, so the setter here and
// setSelection in the constructor must agree on int.
ClientsTablePage::Kind contactsKind(ClientsStore* clients) {
    const ContactView current = clients ? clients->contactView() : ContactView::all;
    return {u"ContactsTableView"_s,
            u"Contacts"_s,
            u"contact"_s,
            u"contacts"_s,
            ClientList::contacts,
            ContentSelection::Kind::contact,
            clientViewOptions<ContactView>(),
            QVariant::fromValue(int(current)),
            [](ClientsStore* store, const QVariant& value) {
                store->setContactView(ContactView(value.toInt()));
            }};
}

} // namespace

// The shared pointer is not moved into the base, since the same argument list reads it for
// contactsKind and the order of evaluation is unspecified.
ContactsTableView::ContactsTableView(AppModel* app, MacRouter* router,
                                     std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : ClientsTablePage(app, router, stores, contactsKind(stores ? stores->clients() : nullptr), parent) {
    if (m_clients) {
        connect(m_clients, &ClientsStore::contactsChanged, this, &ContactsTableView::syncSource);
        connect(m_clients, &ClientsStore::companiesChanged, this, &ContactsTableView::syncSource);
        // Equal lists make syncSource return early, for example when the old and the new view are
        // both empty. The empty state's words still depend on the view, so it is refreshed on its
        // own.
        connect(m_clients, &ClientsStore::contactViewChanged, this, [this] {
            m_filter->setSelection(QVariant::fromValue(int(m_clients->contactView())));
            syncSource();
            syncEmptyState();
        });
    }
    if (m_workspace)
        connect(m_workspace, &WorkspaceStore::metaChanged, this, &ContactsTableView::syncColumns);
    syncColumns();
    syncSource();
    startFollowing();
}

void ContactsTableView::syncColumns() {
    const bool tracks = m_workspace ? m_workspace->tracksCompanies() : true;
    // m_tracksCompanies starts as none, which equals neither true nor false, so the first call
    // builds the columns. Later calls do so only when the flag flips.
    if (m_tracksCompanies == tracks)
        return;
    m_tracksCompanies = tracks;
    // Builds a column around one string field of the row. Here i is a position in m_rows, matching
    // the ids given to setRows. The colour is a function so that it is asked for again at each
    // paint.
    const auto textColumn = [this](const QString& title, PageColumnWidth width,
                                   QString ContactTableRow::*field, std::function<QColor()> color) {
        PageColumn column;
        column.title = title;
        column.width = width;
        column.sortKey = [this, field](int i) { return PageSortKey::text(m_rows[i].*field); };
        // Said, so that a column with room to spare gives it to one that cuts an address.
        column.contentWidth = [this, field](int i) {
            return PageCell::textWidth(OrvaneFont::callout(), m_rows[i].*field);
        };
        // contentWidth is copied into the closure, so it has to be set before this point; a
        // reference would dangle once the local column is returned.
        column.cell = [this, field, color, width = column.contentWidth](int i) {
            PageCell cell;
            const QString text = m_rows[i].*field;
            cell.accessibleText = text;
            cell.contentWidth = width(i);
            cell.kept =
                PageCell::keyOf(u"contacts.text"_s, text, OrvaneFont::callout(), quint64(color().rgba64()));
            // Holds the text itself, not the position, so a paint after m_rows was replaced by a
            // shorter list cannot read past its end.
            cell.paint = [text, color](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, OrvaneFont::callout(), color());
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
        // Avatar edge; with the gap of 8 the name starts 28 to the right. The content width has to
        // count the same 28 that paint skips: a name 100 wide asks for 128.
        constexpr int size = 20;
        column.contentWidth = [this](int i) {
            return size + 8 + PageCell::textWidth(OrvaneFont::body(), m_rows[i].name);
        };
        column.cell = [this, width = column.contentWidth](int i) {
            PageCell cell;
            const QString name = m_rows[i].name;
            const QString email = m_rows[i].email;
            cell.accessibleText = name;
            cell.contentWidth = width(i);
            // The avatar is drawn from the email too, so both are in the key. The line break keeps
            // ab with c apart from a with bc.
            cell.kept = PageCell::keyOf(u"contacts.name"_s, name + u'\n' + email, OrvaneFont::body());
            cell.paint = [name, email](QPainter& painter, const QRect& rect) {
                // QRect::center() gives a whole pixel index, and the 0.5 makes up for that: in a
                // row 31 high from 0 the centre is 15 and the avatar runs from 5.5 to 25.5.
                AvatarView::paint(painter,
                                  QRectF(rect.left(), rect.center().y() - size / 2.0 + 0.5, size, size), name,
                                  email.isEmpty() ? std::nullopt : std::optional<QString>(email));
                drawElidedLine(painter, rect.adjusted(size + 8, 0, 0, 0), name, OrvaneFont::body(),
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
        // Whose contact this is: kept after the other columns in a narrow window.
        columns.last().keptLongest = true;
    }
    columns.append(textColumn(u"Title"_s, PageColumnWidth::flex(90, 1.2), &ContactTableRow::jobTitle,
                              [] { return OrvaneColor::textSecondary(); }));
    columns.append(textColumn(u"Email"_s, PageColumnWidth::flex(140, 1.6), &ContactTableRow::email,
                              [] { return OrvaneColor::textBody(); }));
    {
        // Not made by textColumn, which is tied to the callout font. Width, key and paint must
        // name the same font, or the measured width would not fit the drawn number.
        PageColumn column;
        column.title = u"Phone"_s;
        // Flexible, so that room a short number leaves goes to a long address or name.
        column.width = PageColumnWidth::flex(100, 0.6);
        column.sortKey = [this](int i) { return PageSortKey::text(m_rows[i].phone); };
        column.contentWidth = [this](int i) {
            return PageCell::textWidth(OrvaneFont::figures(OrvaneFont::Style::subheadline), m_rows[i].phone);
        };
        column.cell = [this, width = column.contentWidth](int i) {
            PageCell cell;
            const QString text = m_rows[i].phone;
            cell.accessibleText = text;
            cell.contentWidth = width(i);
            cell.kept = PageCell::keyOf(u"contacts.phone"_s, text,
                                        OrvaneFont::figures(OrvaneFont::Style::subheadline));
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, OrvaneFont::figures(OrvaneFont::Style::subheadline),
                               OrvaneColor::textSecondary());
            };
            return cell;
        };
        columns.append(column);
    }
    // Gets the address of m_rows, which stays valid because applyRows assigns into the member.
    columns.append(lastContactColumn(&m_rows));
    table()->setColumns(columns);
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

// m_rows is replaced first, because the row count, the id callback and countText all read it.
void ContactsTableView::applyRows(QList<ContactTableRow> rows) {
    m_rows = std::move(rows);
    table()->setRows(int(m_rows.size()), [this](int i) { return QVariant(m_rows[i].id); });
    head()->setCount(countText());
}

// Made from the same two facts that choose the texts in makeViewEmptyState, so a fact added there
// belongs here too.
QString ContactsTableView::viewEmptyKey() const {
    return rawValue(m_clients->contactView()) +
           (m_workspace && !m_workspace->tracksCompanies() ? u"-people"_s : QString());
}

QWidget* ContactsTableView::makeViewEmptyState() {
    const EmptyTexts texts =
        contactsEmptyTexts(m_clients->contactView(), m_workspace ? m_workspace->tracksCompanies() : true);
    return new PageEmptyState(u"person"_s, texts.first, texts.second,
                              ViewAction{u"New contact"_s, [this] { startCreating(); }});
}

// An unknown id gives an empty menu, not null. The actions keep the id, so Edit works on the
// record as it is when chosen; the email link is fixed when the menu is built.
QMenu* ContactsTableView::makeRowMenu(const QString& id, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto contact = m_clients ? m_clients->contact(id) : std::nullopt;
    if (!contact)
        return menu;
    menu->addAction(u"Open"_s, this, [this, id] { openRecord(id); });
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

void ContactsTableView::startCreating() {
    if (sheet())
        return;
    showSheet(new ContactFormSheet(m_stores, m_app, m_router, std::nullopt, std::nullopt, {}, this));
}

void ContactsTableView::startEditing(const QString& id) {
    const auto record = m_clients ? m_clients->contact(id) : std::nullopt;
    if (sheet() || !record)
        return;
    showSheet(new ContactFormSheet(m_stores, m_app, m_router, *record, std::nullopt, {}, this));
}

} // namespace orvane
