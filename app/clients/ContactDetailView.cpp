/*
 * Builds the page of one contact from the shared ClientsStore, combining the listed record with
 * the contact's own detail, which also gives the linked deals. The getters read the store again on
 * each call and buildContent() lays out what they return, so newly read data shows at the next
 * render. Button clicks also look the contact up again instead of relying on what was drawn. The
 * company's name comes separately through RelatedNames, whose change signal schedules another
 * render.
 */
#include "app/clients/ContactDetailView.h"
#include "app/clients/RelatedNames.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clients/ClientDetailParts.h"
#include "app/clients/ClientFormSheets.h"
#include "app/clients/ClientsPageParts.h"
#include "app/clients/DealFormSheet.h"
#include "app/clients/DealsList.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/crm/CrmOptions.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/RelativeDate.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// A button naming the record's company that opens the company's page.
QPushButton* companyButton(const QString& id, const QString& name, QObject* context,
                           QPointer<MacRouter> router) {
    auto* open = symbolButton(u"building.2"_s, name);
    const ContentSelection selection = ContentSelection::of(ContentSelection::Kind::company, id);
    // The router is held weakly, so a click after it is gone does nothing, and the connection ends
    // when context is destroyed. The selection is captured by value because it is local to this
    // function.
    QObject::connect(open, &QPushButton::clicked, context, [router, selection] {
        if (router)
            router->push(selection);
    });
    return open;
}

} // namespace

ContactDetailView::ContactDetailView(QString contactId, std::shared_ptr<WorkspaceStores> stores,
                                     AppModel* app, MacRouter* router, QWidget* parent)
    : ClientRecordPage(std::move(contactId), std::move(stores), app, router, parent) {
    setObjectName(u"ContactDetailView"_s);
    m_names = new RelatedNames(m_stores.get(), RelatedNames::Reads::every, this);
    connect(m_names, &RelatedNames::changed, this, &ContactDetailView::scheduleRender);
    // Last, because companyName() uses m_names without a null check. It also belongs here and not
    // in the base constructor, where virtual calls would not reach this class's overrides.
    start();
}

// The listed record wins for every field except the company; the detail alone serves when the
// contact is not listed. If the list has no company and the detail names "c1", the result is the
// listed contact with "c1". A detail without a company likewise clears a listed one. Only the
// local copy is changed, not the store.
std::optional<Contact> ContactDetailView::contact() const {
    if (!m_clients)
        return std::nullopt;
    const auto* detail = entry(m_clients->contactDetails(), m_id);
    if (auto listed = m_clients->contact(m_id)) {
        // The company is the one the contact's own detail gave, which a list read earlier may lack.
        if (detail)
            listed->companyId = detail->contact.companyId;
        return listed;
    }
    if (detail)
        return detail->contact;
    return std::nullopt;
}

std::optional<QList<Deal>> ContactDetailView::deals() const {
    // Never the Clients page's deals: that list is searched, paged and drops what does not decode.
    // A contact the service says does not exist links none.
    if (!m_clients)
        return std::nullopt;
    if (const auto* detail = entry(m_clients->contactDetails(), m_id))
        return linkedRecords(detail->deals, detail->dealReferences);
    // An empty list means it is known that there are no deals, while no value means they are not
    // read yet or could not be read.
    return m_clients->saidGone(m_id) ? std::optional(QList<Deal>()) : std::nullopt;
}

// None when there is no contact, no linked company or no name for it yet; a name that arrives
// later brings a new render.
std::optional<QString> ContactDetailView::companyName() {
    const auto shown = contact();
    if (!shown || !shown->companyId)
        return std::nullopt;
    return m_names->text(RelatedNames::Kind::company, *shown->companyId);
}

QCoro::Task<void> ContactDetailView::fetchDetail() {
    // The awaited result is not used: contact() and deals() look in the store's contactDetails()
    // instead. Without a store the task simply finishes.
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->contactDetail(m_id);
}

QCoro::Task<void> ContactDetailView::afterLoad() {
    // Nothing follows the load here, but the co_return makes this body a coroutine and so gives
    // the caller a task to await.
    co_return;
}

QCoro::Task<void> ContactDetailView::writeArchived(bool archived) {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->setContactArchived(m_id, archived);
}

void ContactDetailView::openEmail() {
    const auto shown = contact();
    if (!shown || shown->emails.isEmpty())
        return;
    if (const auto url = ClientsPage::mailtoURL(shown->emails.first()))
        ClientsPage::openExternalLink(m_app, *url, ClientsPage::externalLinkSchemes());
}

void ContactDetailView::openCall() {
    const auto shown = contact();
    if (!shown || shown->phones.isEmpty())
        return;
    if (const auto url = ClientsPage::telURL(shown->phones.first()))
        ClientsPage::openExternalLink(m_app, *url, {url->scheme()});
}

void ContactDetailView::startEditing() {
    const auto shown = contact();
    // One sheet at a time: while m_sheet is set, a further request is ignored.
    if (m_sheet || !shown)
        return;
    openSheet(new ContactFormSheet(m_stores, m_app, m_router, *shown, std::nullopt, {}, this));
}

void ContactDetailView::startNewDeal() {
    const auto shown = contact();
    if (m_sheet || !shown)
        return;
    // The new deal joins the page's deals once the detail is fetched again.
    m_sheet = openDealForm(m_stores, m_app, m_router, this, std::nullopt, shown->companyId, m_id,
                           [reload = detailReloader()](const Deal&) { reload(); });
    // openDealForm() returns the sheet instead of going through openSheet(), so m_sheet must be
    // assigned before this call, which takes no argument.
    trackSheet();
}

QWidget* ContactDetailView::buildNotFound() {
    return new EmptyStateView(u"person"_s, u"Contact not found"_s,
                              u"It may have been deleted, or you may not have access."_s);
}

QWidget* ContactDetailView::buildContent() {
    // Dereferenced unchecked, so this may run only while contact() has a value. The copy keeps all
    // the blocks below on the same record.
    const Contact shown = *contact();
    const auto linked = companyName();
    QList<QWidget*> blocks;

    if (shown.archivedAt)
        blocks.append(archivedBanner(u"contact"_s));

    {
        auto* header = new QWidget;
        auto* row = rowLayout(header, 10);
        row->addWidget(new AvatarView(
            shown.name, shown.emails.isEmpty() ? std::nullopt : std::optional<QString>(shown.emails.first()),
            52, AvatarView::Style::chrome));
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        auto* title = label(shown.name, OrvaneFont::title(), [] { return OrvaneColor::textPrimary(); });
        title->setWordWrap(true);
        names->addWidget(title);
        names->addWidget(new MetaLine({shown.jobTitle.value_or(QString()), linked.value_or(QString())}));
        row->addLayout(names, 1);
        blocks.append(header);
    }

    {
        auto* actions = new QWidget;
        auto* row = rowLayout(actions);
        // The same tests as in openEmail(), so the button appears only when there is a first
        // address that yields a URL. The call button pairs with openCall() in the same way.
        if (!shown.emails.isEmpty() && ClientsPage::mailtoURL(shown.emails.first())) {
            auto* email = symbolButton(u"envelope"_s, u"Email"_s);
            connect(email, &QPushButton::clicked, this, &ContactDetailView::openEmail);
            row->addWidget(email);
        }
        if (!shown.phones.isEmpty() && ClientsPage::telURL(shown.phones.first())) {
            auto* call = symbolButton(u"phone"_s, u"Call"_s);
            connect(call, &QPushButton::clicked, this, &ContactDetailView::openCall);
            row->addWidget(call);
        }
        // A name exists only when the contact has a companyId, which makes the dereference below
        // valid. A company whose name is not known yet gets no button.
        if (linked)
            row->addWidget(companyButton(*shown.companyId, *linked, this, m_router));
        // The stretch takes the spare width, keeping the contact links at the left and the editing
        // buttons at the right.
        row->addStretch(1);
        auto* newDeal = new QPushButton(u"New "_s + pipelineWord());
        connect(newDeal, &QPushButton::clicked, this, &ContactDetailView::startNewDeal);
        row->addWidget(newDeal);
        auto* edit = new QPushButton(u"Edit\u2026"_s);
        connect(edit, &QPushButton::clicked, this, &ContactDetailView::startEditing);
        row->addWidget(edit);
        row->addWidget(archiveControls(u"contact"_s, shown.archivedAt.has_value()));
        blocks.append(actions);
    }

    {
        auto* panel = new Panel;
        auto* column = panelColumn(panel);
        // Read once so that both relative dates below are measured from the same instant.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto relative = [&now](const std::optional<QDateTime>& date) {
            return date ? RelativeDate::shortText(*date, now) : QString(dash);
        };
        const QString location = shown.primaryLocation ? shown.primaryLocation->summary() : QString(dash);
        column->addWidget(keyValueRow(u"Email"_s, orDash(shown.emails.join(u", "_s)), false));
        column->addWidget(keyValueRow(u"Phone"_s, orDash(shown.phones.join(u", "_s)), true));
        column->addWidget(keyValueRow(u"Location"_s, location, false));
        column->addWidget(
            keyValueRow(CrmOptions::activityLabel, connectionWord(shown.connectionStrength), false));
        column->addWidget(keyValueRow(u"Last contacted"_s, relative(shown.lastContactedAt), false));
        column->addWidget(keyValueRow(u"Last heard from"_s, relative(shown.lastHeardFromAt), false));
        blocks.append(panel);
    }

    if (shown.descriptionMd && !shown.descriptionMd->isEmpty())
        blocks.append(markdownView(m_app, *shown.descriptionMd));
    const std::optional<QList<Deal>> linkedDeals = deals();
    // Failure rows are passed only when there are no deals to show and the detail failed. Deals
    // already read stay visible even if a later read fails, and with neither deals nor a failure
    // the list gets no value and no failure rows.
    blocks.append(new DealsList(u"Deals"_s, linkedDeals, m_stores, m_router,
                                !linkedDeals && detailFailed() ? detailFailureRows() : nullptr));
    return readingColumn(blocks);
}

} // namespace orvane
