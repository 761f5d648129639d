#include "app/clients/CompanyDetailView.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/clients/ClientFormSheets.h"
#include "app/clients/ClientsPageParts.h"
#include "app/clients/DealFormSheet.h"
#include "app/notes/NoteComposerSheet.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/work/FollowUpFormSheet.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/FormSheetChrome.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageRow.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/page/WrapLayout.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/Glyphs.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/app/WebHandoff.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/crm/CrmOptions.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString dash = QStringLiteral("\u2014");

TokenLabel* label(const QString& text, const QFont& font, std::function<QColor()> color,
                  QWidget* parent = nullptr) {
    auto* result = new TokenLabel(text, font, std::move(color), parent);
    result->setTextFormat(Qt::PlainText);
    return result;
}

QPushButton* symbolButton(const QString& symbol, const QString& text, QWidget* parent = nullptr) {
    auto* button = new QPushButton(OrvaneSymbols::icon(symbol, OrvaneColor::textBody(), 14), text, parent);
    button->setIconSize(QSize(14, 14));
    return button;
}

QToolButton* iconButton(const QString& symbol, const QString& help, QWidget* parent = nullptr) {
    auto* button = new QToolButton(parent);
    button->setIcon(OrvaneSymbols::icon(symbol, OrvaneColor::textBody(), 16));
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    return button;
}

QString connectionWord(const std::optional<ConnectionStrength>& strength) {
    return strength ? CrmOptions::connectionStrengthLabel(*strength) : QString(dash);
}

QString orDash(const QString& text) {
    return text.isEmpty() ? QString(dash) : text;
}

// A row of widgets with no margins.
QHBoxLayout* rowLayout(QWidget* content, int spacing = 8) {
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

// A column of widgets inside `owner`.
QVBoxLayout* columnLayout(QWidget* owner, const QMargins& margins, int spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return column;
}

// A record's name in a list row, cut short to fit.
TokenLabel* rowName(const QString& text, std::function<QColor()> color) {
    auto* name = label(text, OrvaneFont::body(), std::move(color));
    name->setElided(true);
    return name;
}

// Opens a record's page unless it is already the top one.
void openUnlessTop(MacRouter* router, const ContentSelection& selection) {
    if (router && (router->path().isEmpty() || !(router->path().last() == selection)))
        router->push(selection);
}

// A list row that opens the record of that kind and id.
PageRow* openingRow(QWidget* content, QPointer<MacRouter> router, ContentSelection::Kind kind,
                    const QString& id) {
    const ContentSelection selection = ContentSelection::of(kind, id);
    return new PageRow(content, 40, [router, selection] { openUnlessTop(router, selection); });
}

// A deal's name, stage and value in a list row.
void addDealCells(QHBoxLayout* row, const Deal& deal, ClientsStore* clients,
                  std::function<QColor()> nameColor) {
    row->addWidget(rowName(deal.name, std::move(nameColor)), 1);
    const auto stage = clients ? clients->stage(deal) : std::nullopt;
    row->addWidget(label(stage ? stage->name : QString(), OrvaneFont::subheadline(),
                         [] { return OrvaneColor::textSecondary(); }));
    row->addWidget(label(moneyDisplayText(deal.valueAmount, deal.valueCurrency),
                         OrvaneFont::figures(OrvaneFont::Style::subheadline),
                         [] { return OrvaneColor::textBody(); }));
}

// A button naming the record's company that opens the company's page.
QPushButton* companyButton(const Company& company, QObject* context, QPointer<MacRouter> router) {
    auto* open = symbolButton(u"building.2"_s, company.name);
    const ContentSelection selection = ContentSelection::of(ContentSelection::Kind::company, company.id);
    QObject::connect(open, &QPushButton::clicked, context, [router, selection] {
        if (router)
            router->push(selection);
    });
    return open;
}

// A record's Markdown text; its links open outside the app.
QWidget* markdownView(QPointer<AppModel> app, const QString& text) {
    return new MarkdownTextView(text, [app](const QUrl& url) {
        ClientsPage::openExternalLink(app, url, ClientsPage::externalLinkSchemes());
    });
}

// The workspace's word for its pipeline.
PipelineNoun pipelineNounOf(const std::shared_ptr<WorkspaceStores>& stores) {
    WorkspaceStore* workspace = stores ? stores->workspace() : nullptr;
    return workspace ? workspace->pipelineNoun() : PipelineNoun(PipelineNoun::deals);
}

// The entry stored under `key`, or null.
template <class Map>
const typename Map::mapped_type* entry(const Map& map, const QString& key) {
    const auto found = map.constFind(key);
    return found != map.cend() ? &*found : nullptr;
}

// A key on the left and its value, for the contact's details panel.
QWidget* keyValueRow(const QString& key, const QString& value, bool mono) {
    auto* row = new QWidget;
    auto* layout = rowLayout(row, 12);
    auto* keyLabel = label(key, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
    keyLabel->setFixedWidth(140);
    layout->addWidget(keyLabel, 0, Qt::AlignTop);
    auto* valueLabel =
        label(value, mono ? OrvaneFont::figures(OrvaneFont::Style::callout) : OrvaneFont::callout(),
              [] { return OrvaneColor::textBody(); });
    valueLabel->setWordWrap(true);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(valueLabel, 1);
    return row;
}

// A rounded panel around a column of widgets.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent = nullptr)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(path, OrvaneColor::panelSurface());
        painter.setPen(OrvaneColor::hairline());
        painter.drawPath(path);
    }
};

// The reading column asks for its full width rather than its longest line.
class WideColumn : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {800, QWidget::sizeHint().height()}; }
};

QWidget* factRow(const QString& symbol, const QString& text) {
    auto* row = new QWidget;
    auto* layout = rowLayout(row);
    auto* icon = new QLabel;
    icon->setPixmap(OrvaneSymbols::icon(symbol, OrvaneColor::textTertiary(), 14).pixmap(14, 14));
    icon->setFixedWidth(16);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* value = label(text, OrvaneFont::callout(), [] { return OrvaneColor::textBody(); });
    value->setWordWrap(true);
    layout->addWidget(value, 1);
    return row;
}

QWidget* sectionTitle(const QString& text) {
    return label(text, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); });
}

// A details panel: a rounded column of key and value rows.
QVBoxLayout* panelColumn(Panel* panel) {
    return columnLayout(panel, QMargins(12, 12, 12, 12), 8);
}

// The blocks of a record page, top to bottom in the reading column.
QWidget* readingColumn(const QList<QWidget*>& blocks) {
    auto* column = new WideColumn;
    auto* layout = columnLayout(column, QMargins(0, 24, 0, 24), 20);
    for (QWidget* block : blocks)
        layout->addWidget(block);
    layout->addStretch(1);
    return new ReadingColumn({column});
}

} // namespace

// ---- FlowChips and DealsList ---------------------------------------------------------

FlowChips::FlowChips(const QStringList& items, QWidget* parent)
    : QWidget(parent) {
    auto* flow = new WrapLayout(6, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& item : items)
        flow->addWidget(new PillView(item));
}

DealsList::DealsList(std::optional<QString> title, const QList<Deal>& deals,
                     std::shared_ptr<WorkspaceStores> stores, MacRouter* router, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"DealsList"_s);
    auto* column = columnLayout(this, QMargins(), 0);
    if (title)
        column->addWidget(new SectionHeaderView(*title, int(deals.size())));
    if (deals.isEmpty()) {
        auto* none = label(u"No deals"_s, OrvaneFont::callout(), [] { return OrvaneColor::textTertiary(); });
        none->setContentsMargins(28, 8, 28, 8);
        column->addWidget(none);
    }
    ClientsStore* clients = stores ? stores->clients() : nullptr;
    QPointer<MacRouter> target(router);
    for (const Deal& deal : deals) {
        auto* content = new QWidget;
        addDealCells(rowLayout(content, 12), deal, clients, [] { return OrvaneColor::textBody(); });
        column->addWidget(openingRow(content, target, ContentSelection::Kind::deal, deal.id));
    }
}

// ---- ClientRecordPage ----------------------------------------------------------------

ClientRecordPage::ClientRecordPage(QString id, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                                   MacRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_id(std::move(id))
    , m_stores(std::move(stores))
    , m_app(app)
    , m_router(router)
    , m_clients(m_stores ? m_stores->clients() : nullptr) {
    fillWithToken(this, [] { return OrvaneColor::background(); });
    m_layout = columnLayout(this, QMargins(), 0);
}

void ClientRecordPage::start() {
    if (m_clients) {
        for (auto signal :
             {&ClientsStore::contactsChanged, &ClientsStore::companiesChanged, &ClientsStore::dealsChanged,
              &ClientsStore::stagesChanged, &ClientsStore::notesChanged, &ClientsStore::contactDetailsChanged,
              &ClientsStore::companyDetailsChanged, &ClientsStore::dealDetailsChanged,
              &ClientsStore::companyActivityChanged})
            connect(m_clients, signal, this, &ClientRecordPage::scheduleRender);
    }
    render();
    load(this);
}

QCoro::Task<void> ClientRecordPage::load(QPointer<ClientRecordPage> self) {
    if (!self)
        co_return;
    self->m_loaded = false;
    co_await self->fetchDetail();
    if (!self)
        co_return;
    self->m_loaded = true;
    self->render();
    co_await self->afterLoad();
    if (self)
        co_await ClientsPage::ensureClientListsLoaded(self->m_clients);
}

void ClientRecordPage::scheduleRender() {
    if (m_renderScheduled)
        return;
    m_renderScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_renderScheduled = false;
        render();
    });
}

void ClientRecordPage::render() {
    QWidget* next = nullptr;
    if (hasRecord()) {
        m_shown = Shown::content;
        next = buildContent();
    } else if (const auto failure = m_loaded && m_clients ? m_clients->detailFailure(m_id) : std::nullopt) {
        // Only the service's "not found" means the record is gone; anything else can be retried.
        m_shown = Shown::failed;
        QPointer<ClientRecordPage> self(this);
        next = new ErrorStateView(failure->message(), failure->requestId(), [self] {
            if (self) {
                self->m_loaded = false;
                self->render();
                load(self);
            }
        });
    } else if (m_loaded) {
        m_shown = Shown::notFound;
        next = buildNotFound();
    } else {
        m_shown = Shown::loading;
        next = new LoadingRow(u"Loading…"_s);
    }
    if (m_current) {
        m_layout->removeWidget(m_current);
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = next;
    m_layout->addWidget(next, 1);
}

void ClientRecordPage::archive(bool archived) {
    runArchive(this, archived);
}

QCoro::Task<void> ClientRecordPage::runArchive(QPointer<ClientRecordPage> self, bool archived) {
    if (!self)
        co_return;
    QPointer<AppModel> app = self->m_app;
    try {
        co_await self->writeArchived(archived);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
}

QWidget* ClientRecordPage::archivedBanner(const QString& word) {
    return new ArchivedBanner(word, [this] { archive(false); });
}

QWidget* ClientRecordPage::archiveControls(const QString& word, bool archived) {
    return new ArchiveRestoreControls(
        word, archived, false, [this] { archive(true); }, [this] { archive(false); });
}

void ClientRecordPage::openSheet(QDialog* sheet) {
    m_sheet = sheet;
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
    trackSheet();
}

void ClientRecordPage::trackSheet() {
    // The sheet counts as open until it is finished; its deletion waits for the event loop.
    if (QDialog* sheet = m_sheet) {
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (m_sheet == sheet)
                m_sheet = nullptr;
        });
    }
}

void ClientRecordPage::reloadDetail() {
    [](QPointer<ClientRecordPage> self) -> QCoro::Task<void> {
        if (self)
            co_await self->fetchDetail();
    }(this);
}

std::function<void()> ClientRecordPage::detailReloader() {
    QPointer<ClientRecordPage> self(this);
    return [self] {
        if (self)
            self->reloadDetail();
    };
}

QString ClientRecordPage::pipelineWord() const {
    return pipelineNounOf(m_stores).title().toLower();
}

QString ClientRecordPage::pipelinePlural() const {
    return pipelineNounOf(m_stores).pluralTitle();
}

// ---- ContactDetailView ---------------------------------------------------------------

ContactDetailView::ContactDetailView(QString contactId, std::shared_ptr<WorkspaceStores> stores,
                                     AppModel* app, MacRouter* router, QWidget* parent)
    : ClientRecordPage(std::move(contactId), std::move(stores), app, router, parent) {
    setObjectName(u"ContactDetailView"_s);
    start();
}

std::optional<Contact> ContactDetailView::contact() const {
    if (!m_clients)
        return std::nullopt;
    if (auto listed = m_clients->contact(m_id))
        return listed;
    if (const auto* detail = entry(m_clients->contactDetails(), m_id))
        return detail->contact;
    return std::nullopt;
}

QList<Deal> ContactDetailView::deals() const {
    if (!m_clients)
        return {};
    if (const auto* detail = entry(m_clients->contactDetails(), m_id))
        return detail->deals;
    QList<Deal> result;
    for (const Deal& deal : m_clients->deals()) {
        if (deal.contactIds.contains(m_id))
            result.append(deal);
    }
    return result;
}

std::optional<Company> ContactDetailView::company() const {
    const auto shown = contact();
    if (!shown || !shown->companyId || !m_clients)
        return std::nullopt;
    return m_clients->company(shown->companyId);
}

QCoro::Task<void> ContactDetailView::fetchDetail() {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->contactDetail(m_id);
}

QCoro::Task<void> ContactDetailView::afterLoad() {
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
    trackSheet();
}

QWidget* ContactDetailView::buildNotFound() {
    return new EmptyStateView(u"person"_s, u"Contact not found"_s,
                              u"It may have been deleted, or you may not have access."_s);
}

QWidget* ContactDetailView::buildContent() {
    const Contact shown = *contact();
    const auto linked = company();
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
        names->addWidget(
            new MetaLine({shown.jobTitle.value_or(QString()), linked ? linked->name : QString()}));
        row->addLayout(names, 1);
        blocks.append(header);
    }

    {
        auto* actions = new QWidget;
        auto* row = rowLayout(actions);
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
        if (linked)
            row->addWidget(companyButton(*linked, this, m_router));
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
    blocks.append(new DealsList(u"Deals"_s, deals(), m_stores, m_router));
    return readingColumn(blocks);
}

// ---- CompanyDetailView ---------------------------------------------------------------

CompanyDetailView::CompanyDetailView(QString companyId, std::shared_ptr<WorkspaceStores> stores,
                                     AppModel* app, MacRouter* router, QWidget* parent)
    : ClientRecordPage(std::move(companyId), std::move(stores), app, router, parent) {
    setObjectName(u"CompanyDetailView"_s);
    start();
}

std::optional<Company> CompanyDetailView::company() const {
    if (!m_clients)
        return std::nullopt;
    if (auto listed = m_clients->company(m_id))
        return listed;
    if (const auto* detail = entry(m_clients->companyDetails(), m_id))
        return detail->company;
    return std::nullopt;
}

namespace {

template <class T>
QList<T> ofCompany(const QList<T>& records, const QString& companyId) {
    QList<T> result;
    for (const T& record : records) {
        if (record.companyId == companyId)
            result.append(record);
    }
    return result;
}

} // namespace

QList<Contact> CompanyDetailView::contacts() const {
    if (!m_clients)
        return {};
    const auto* detail = entry(m_clients->companyDetails(), m_id);
    return detail ? detail->contacts : ofCompany(m_clients->contacts(), m_id);
}

QList<Deal> CompanyDetailView::deals() const {
    if (!m_clients)
        return {};
    const auto* detail = entry(m_clients->companyDetails(), m_id);
    return detail ? detail->deals : ofCompany(m_clients->deals(), m_id);
}

QList<Project> CompanyDetailView::projects() const {
    if (!m_clients)
        return {};
    const auto* detail = entry(m_clients->companyDetails(), m_id);
    return detail ? detail->projects : QList<Project>();
}

QList<Note> CompanyDetailView::notes() const {
    if (!m_clients)
        return {};
    const auto* detail = entry(m_clients->companyDetails(), m_id);
    return detail ? detail->notes : ofCompany(m_clients->notes(), m_id);
}

void CompanyDetailView::setTab(Tab tab) {
    if (m_tab == tab)
        return;
    m_tab = tab;
    scheduleRender();
}

QString CompanyDetailView::interactionSummary(const Company& company) {
    QString text =
        company.signalMode && *company.signalMode == SignalMode::manual ? u"Manual"_s : u"Automatic"_s;
    text += u" \u00B7 "_s;
    const qint64 count = company.recentInteractionCount.value_or(0);
    if (count == 0)
        return text + u"No interactions in the last 90 days"_s;
    return text + QString::number(count) + u" interaction"_s + (count == 1 ? u""_s : u"s"_s) +
           u" in the last 90 days"_s;
}

QCoro::Task<void> CompanyDetailView::fetchDetail() {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->companyDetail(m_id);
}

QCoro::Task<void> CompanyDetailView::afterLoad() {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->loadCompanyActivity(m_id, 50);
}

QCoro::Task<void> CompanyDetailView::writeArchived(bool archived) {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->setCompanyArchived(m_id, archived);
}

void CompanyDetailView::startEditing() {
    const auto shown = company();
    if (m_sheet || !shown)
        return;
    openSheet(new CompanyFormSheet(m_stores, m_app, m_router, *shown, {}, this));
}

void CompanyDetailView::startNewNote() {
    if (m_sheet)
        return;
    NoteLinks links;
    links.company = m_id;
    openSheet(new NoteComposerSheet(m_stores, m_app, m_router, links, this));
}

void CompanyDetailView::startNewContact() {
    if (m_sheet)
        return;
    openSheet(new ContactFormSheet(
        m_stores, m_app, m_router, std::nullopt, m_id,
        [reload = detailReloader()](const Contact&) { reload(); }, this));
}

void CompanyDetailView::startNewDeal() {
    if (m_sheet)
        return;
    m_sheet = openDealForm(m_stores, m_app, m_router, this, std::nullopt, m_id, std::nullopt,
                           [reload = detailReloader()](const Deal&) { reload(); });
    trackSheet();
}

QWidget* CompanyDetailView::buildNotFound() {
    return new PageEmptyState(u"building.2"_s, u"Company not found"_s,
                              u"It may have been deleted, or you may not have access."_s);
}

QWidget* CompanyDetailView::buildContent() {
    const Company shown = *company();
    auto* page = new QWidget;
    auto* row = rowLayout(page, 0);
    row->addWidget(buildSide(shown));
    row->addWidget(new PageRule(true));

    auto* main = new QWidget;
    auto* column = columnLayout(main, QMargins(), 0);
    const QList<PageViewPicker::Option> options{
        {int(Tab::overview), u"Overview"_s},
        {int(Tab::activity), u"Activity"_s},
        {int(Tab::contacts), u"Contacts "_s + QString::number(contacts().size())},
        {int(Tab::deals), pipelinePlural() + u' ' + QString::number(deals().size())},
        {int(Tab::projects), u"Projects "_s + QString::number(projects().size())},
        {int(Tab::notes), u"Notes "_s + QString::number(notes().size())},
    };
    m_tabBar = new PageViewPicker(options, int(m_tab));
    connect(m_tabBar, &PageViewPicker::selectionChanged, this,
            [this](const QVariant& value) { setTab(Tab(value.toInt())); });
    auto* bar = new QWidget;
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(28, 12, 28, 12);
    barLayout->addWidget(m_tabBar, 1, Qt::AlignLeft);
    column->addWidget(bar);
    column->addWidget(new PageRule);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = buildTab(shown);
    content->setContentsMargins(0, 20, 0, 20);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    row->addWidget(main, 1);
    return page;
}

QWidget* CompanyDetailView::buildSide(const Company& shown) {
    auto* side = new QWidget;
    auto* column = columnLayout(side, QMargins(28, 28, 28, 28), 20);

    if (shown.archivedAt)
        column->addWidget(archivedBanner(u"company"_s));

    {
        auto* header = new QWidget;
        auto* row = rowLayout(header, 12);
        auto* monogram = label(shown.name.left(1).toUpper(),
                               OrvaneFont::font(OrvaneFont::Style::headline, QFont::DemiBold),
                               [] { return OrvaneColor::textPrimary(); });
        monogram->setAlignment(Qt::AlignCenter);
        monogram->setFixedSize(48, 48);
        monogram->setStyleSheet(
            u"background: %1; border-radius: 10px;"_s.arg(OrvaneColor::fillSelected().name(QColor::HexArgb)));
        row->addWidget(monogram, 0, Qt::AlignTop);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        auto* name = label(shown.name, OrvaneFont::font(OrvaneFont::Style::headline, QFont::DemiBold),
                           [] { return OrvaneColor::textPrimary(); });
        name->setWordWrap(true);
        names->addWidget(name);
        if (!shown.domains.isEmpty())
            names->addWidget(label(shown.domains.first(), OrvaneFont::callout(),
                                   [] { return OrvaneColor::textSecondary(); }));
        row->addLayout(names, 1);
        auto* edit = iconButton(u"pencil"_s, u"Edit the company"_s);
        edit->setAccessibleName(u"Edit\u2026"_s);
        connect(edit, &QToolButton::clicked, this, &CompanyDetailView::startEditing);
        row->addWidget(edit, 0, Qt::AlignTop);
        column->addWidget(header);
    }
    {
        auto* actions = new QWidget;
        auto* row = rowLayout(actions, 6);
        auto* note = symbolButton(u"square.and.pencil"_s, u"Add note"_s);
        note->setDefault(true); // the row's prominent action
        connect(note, &QPushButton::clicked, this, &CompanyDetailView::startNewNote);
        row->addWidget(note);
        auto* contact = iconButton(u"person.badge.plus"_s, u"New contact"_s);
        connect(contact, &QToolButton::clicked, this, &CompanyDetailView::startNewContact);
        row->addWidget(contact);
        const QString newDeal = u"New "_s + pipelineWord();
        auto* deal = iconButton(u"chart.bar.xaxis"_s, newDeal);
        connect(deal, &QToolButton::clicked, this, &CompanyDetailView::startNewDeal);
        row->addWidget(deal);
        const bool archived = shown.archivedAt.has_value();
        auto* toggle = iconButton(archived ? u"arrow.uturn.backward"_s : u"archivebox"_s,
                                  archived ? u"Restore the company"_s : u"Archive the company"_s);
        toggle->setAccessibleName(archived ? u"Restore"_s : u"Archive"_s);
        connect(toggle, &QToolButton::clicked, this, [this, archived] { archive(!archived); });
        row->addWidget(toggle);
        row->addStretch(1);
        column->addWidget(actions);
    }
    {
        auto* details = new QVBoxLayout;
        details->setSpacing(10);
        details->addWidget(sectionTitle(u"Record details"_s));
        if (!shown.domains.isEmpty())
            details->addWidget(new FlowChips(shown.domains));
        details->addWidget(factRow(u"building.2"_s, shown.name));
        WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
        if (const auto team = workspace ? workspace->lookup().team(shown.teamId) : std::nullopt)
            details->addWidget(factRow(u"person.2"_s, team->name));
        QStringList categories;
        for (const QString& category : shown.categories) {
            if (!category.isEmpty())
                categories.append(
                    CrmOptions::label(category, CrmOptions::companyCategories()).value_or(category));
        }
        if (!categories.isEmpty())
            details->addWidget(factRow(u"number"_s, categories.join(u", "_s)));
        if (shown.primaryLocation && !shown.primaryLocation->summary().isEmpty())
            details->addWidget(factRow(u"mappin.and.ellipse"_s, shown.primaryLocation->summary()));
        if (const auto range = CrmOptions::label(shown.employeeRange, CrmOptions::employeeRanges()))
            details->addWidget(factRow(u"person.3"_s, *range + u" people"_s));
        if (shown.foundationDate)
            details->addWidget(
                factRow(u"calendar"_s, u"Founded "_s + RelativeDate::dueDay(*shown.foundationDate)));
        details->addWidget(factRow(u"chart.bar"_s, connectionWord(shown.connectionStrength)));
        column->addLayout(details);
    }
    {
        auto* footer = new QVBoxLayout;
        footer->setSpacing(4);
        auto* summary = label(interactionSummary(shown), OrvaneFont::callout(),
                              [] { return OrvaneColor::textSecondary(); });
        summary->setWordWrap(true);
        footer->addWidget(summary);
        footer->addWidget(label(u"Updated "_s +
                                    RelativeDate::elapsed(shown.updatedAt, QDateTime::currentDateTimeUtc()) +
                                    u" ago"_s,
                                OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); }));
        column->addLayout(footer);
    }
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(side);
    scroll->setFixedWidth(300);
    return scroll;
}

namespace {

// A column of rows with no spacing, or its empty note.
QVBoxLayout* listColumn(QWidget* box, bool empty, const QString& none) {
    auto* column = columnLayout(box, QMargins(), 0);
    if (empty) {
        auto* note = new PageNote(none, [] { return OrvaneColor::textTertiary(); });
        note->setContentsMargins(28, 4, 28, 4);
        column->addWidget(note);
    }
    return column;
}

QLabel* symbolLabel(const QString& symbol) {
    auto* icon = new QLabel;
    icon->setPixmap(OrvaneSymbols::icon(symbol, OrvaneColor::textTertiary(), 14).pixmap(14, 14));
    return icon;
}

// A note's body as one line: each line trimmed of white space and of heading, quote and list
// marks, empty lines dropped.
QString notePreview(const QString& body) {
    QStringList parts;
    for (const QString& line : body.split(u'\n')) {
        QString text = line.trimmed();
        qsizetype begin = 0;
        qsizetype end = text.size();
        const auto mark = [](QChar c) {
            return c == u'#' || c == u'>' || c == u'-' || c == u'*' || c == u'\u2022' || c == u' ';
        };
        while (begin < end && mark(text[begin]))
            ++begin;
        while (end > begin && mark(text[end - 1]))
            --end;
        text = text.mid(begin, end - begin);
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(u' ');
}

} // namespace

QWidget* CompanyDetailView::buildActivitySection(std::optional<int> limit) {
    QList<ActivityEvent> entries =
        m_clients ? m_clients->companyActivity().value(m_id) : QList<ActivityEvent>();
    if (limit)
        entries = entries.mid(0, *limit);
    auto* box = new QWidget;
    box->setObjectName(u"ActivitySection"_s);
    auto* column = columnLayout(box, QMargins(28, 0, 28, 0), 8);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        auto* header = new QHBoxLayout;
        header->addWidget(label(u"Activity"_s, OrvaneFont::font(OrvaneFont::Style::headline, QFont::DemiBold),
                                [] { return OrvaneColor::textPrimary(); }));
        header->addStretch(1);
        if (const auto shown = company())
            header->addWidget(label(u"Updated "_s + RelativeDate::shortText(shown->updatedAt, now),
                                    OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); }));
        column->addLayout(header);
    }
    if (entries.isEmpty())
        column->addWidget(label(u"Nothing recorded yet."_s, OrvaneFont::callout(),
                                [] { return OrvaneColor::textTertiary(); }));
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    for (const ActivityEvent& event : entries) {
        const std::optional<QString> actor =
            event.actorId ? std::optional<QString>(workspace ? workspace->lookup().userName(event.actorId)
                                                             : u"Unknown"_s)
                          : std::nullopt;
        auto* row = new QWidget;
        auto* line = rowLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto* dot = new QLabel;
        QPixmap circle(7, 7);
        circle.fill(Qt::transparent);
        {
            QPainter painter(&circle);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(OrvaneColor::textTertiary());
            painter.drawEllipse(QRectF(0, 0, 7, 7));
        }
        dot->setPixmap(circle);
        line->addWidget(dot, 0, Qt::AlignTop | Qt::AlignHCenter);
        line->addWidget(new AvatarView(actor, std::nullopt, 20, AvatarView::Style::row), 0, Qt::AlignTop);
        QString text;
        if (actor)
            text += u"<span style=\"color:%1\">%2</span> "_s.arg(OrvaneColor::textPrimary().name(),
                                                                 actor->toHtmlEscaped());
        text += u"<span style=\"color:%1\">%2</span>"_s.arg(OrvaneColor::textBody().name(),
                                                            event.summary.toHtmlEscaped());
        text += u"<span style=\"color:%1\"> \u00B7 %2</span>"_s.arg(
            OrvaneColor::textTertiary().name(),
            RelativeDate::shortText(event.createdAt, now).toHtmlEscaped());
        auto* words = new QLabel(text);
        words->setTextFormat(Qt::RichText);
        words->setFont(OrvaneFont::callout());
        words->setWordWrap(true);
        line->addWidget(words, 1);
        // One element for assistive technology: who, what and when.
        row->setAccessibleName((actor ? *actor + u' ' : QString()) + event.summary + u" \u00B7 "_s +
                               RelativeDate::shortText(event.createdAt, now));
        column->addWidget(row);
    }
    return box;
}

QWidget* CompanyDetailView::buildContactsList(const QList<Contact>& list) {
    auto* box = new QWidget;
    QVBoxLayout* column = listColumn(box, list.isEmpty(), u"No contacts yet."_s);
    for (const Contact& contact : list) {
        const std::optional<QString> email =
            contact.emails.isEmpty() ? std::nullopt : std::optional(contact.emails.first());
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        row->addWidget(new AvatarView(contact.name, email, 20));
        row->addWidget(rowName(contact.name, [] { return OrvaneColor::textPrimary(); }), 1);
        row->addWidget(label(contact.jobTitle.value_or(QString()), OrvaneFont::subheadline(),
                             [] { return OrvaneColor::textSecondary(); }));
        row->addWidget(label(email.value_or(QString()), OrvaneFont::subheadline(),
                             [] { return OrvaneColor::textTertiary(); }));
        column->addWidget(openingRow(content, m_router, ContentSelection::Kind::contact, contact.id));
    }
    return box;
}

QWidget* CompanyDetailView::buildDealsTab() {
    const QList<Deal> list = deals();
    auto* box = new QWidget;
    QVBoxLayout* column = listColumn(box, list.isEmpty(), u"No "_s + pipelinePlural().toLower() + u" yet."_s);
    for (const Deal& deal : list) {
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        row->addWidget(symbolLabel(u"chart.bar.xaxis"_s));
        addDealCells(row, deal, m_clients, [] { return OrvaneColor::textPrimary(); });
        column->addWidget(openingRow(content, m_router, ContentSelection::Kind::deal, deal.id));
    }
    return box;
}

QWidget* CompanyDetailView::buildProjectsTab() {
    const QList<Project> list = projects();
    auto* box = new QWidget;
    QVBoxLayout* column = listColumn(box, list.isEmpty(), u"No projects yet."_s);
    for (const Project& project : list) {
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        row->addWidget(symbolLabel(u"folder"_s));
        row->addWidget(rowName(project.name, [] { return OrvaneColor::textPrimary(); }), 1);
        row->addWidget(label(project.status.title(), OrvaneFont::subheadline(),
                             [] { return OrvaneColor::textSecondary(); }));
        row->addWidget(new HealthDot(orvaneHealthFromWire(project.health.wireValue()), 8));
        column->addWidget(openingRow(content, m_router, ContentSelection::Kind::project, project.id));
    }
    return box;
}

QWidget* CompanyDetailView::buildNotesTab() {
    const QList<Note> list = notes();
    auto* box = new QWidget;
    QVBoxLayout* column = listColumn(box, list.isEmpty(), u"No notes yet."_s);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Note& note : list) {
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title =
            label(note.title, OrvaneFont::body(QFont::Medium), [] { return OrvaneColor::textPrimary(); });
        title->setElided(true);
        texts->addWidget(title);
        auto* preview = label(notePreview(note.bodyMd), OrvaneFont::subheadline(),
                              [] { return OrvaneColor::textSecondary(); });
        preview->setElided(true);
        texts->addWidget(preview);
        row->addLayout(texts, 1);
        row->addWidget(label(RelativeDate::shortText(note.createdAt, now), OrvaneFont::subheadline(),
                             [] { return OrvaneColor::textTertiary(); }));
        column->addWidget(openingRow(content, m_router, ContentSelection::Kind::note, note.id));
    }
    return box;
}

QWidget* CompanyDetailView::buildOverview(const Company& shown) {
    auto* box = new QWidget;
    auto* column = columnLayout(box, QMargins(), 24);
    // Inset by a holder: the application's style sheet sets a text view's own margins.
    const auto padded = [](QWidget* widget) {
        auto* holder = new QWidget;
        columnLayout(holder, QMargins(28, 0, 28, 0), 0)->addWidget(widget);
        return holder;
    };
    if (shown.descriptionMd && !shown.descriptionMd->isEmpty())
        column->addWidget(padded(markdownView(m_app, *shown.descriptionMd)));
    {
        auto* highlights = new QWidget;
        auto* layout = columnLayout(highlights, QMargins(28, 0, 28, 0), 12);
        layout->addWidget(sectionTitle(u"Highlights"_s));
        WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
        const auto team = workspace ? workspace->lookup().team(shown.teamId) : std::nullopt;
        qsizetype openDeals = 0;
        for (const Deal& deal : deals())
            openDeals += !deal.closedAt && !deal.archivedAt;
        qsizetype activeProjects = 0;
        for (const Project& project : projects())
            activeProjects += !project.completedAt && !project.canceledAt && !project.archivedAt;
        const QList<std::tuple<QString, QString, QString>> tiles{
            {CrmOptions::activityLabel, u"chart.bar"_s, connectionWord(shown.connectionStrength)},
            {u"Team"_s, u"person.2"_s, team ? team->name : u"All teams"_s},
            {u"Estimated ARR"_s, u"dollarsign.circle"_s,
             CrmOptions::label(shown.estimatedArr, CrmOptions::arrBuckets()).value_or(u"Not set"_s)},
            {u"Funding raised"_s, u"banknote"_s,
             shown.fundingRaisedAmount
                 ? moneyDisplayText(shown.fundingRaisedAmount, shown.fundingRaisedCurrency)
                 : u"Not set"_s},
            {u"Employee range"_s, u"person.3"_s,
             CrmOptions::label(shown.employeeRange, CrmOptions::employeeRanges()).value_or(u"Not set"_s)},
            {u"Open "_s + pipelinePlural().toLower(), u"chart.bar.xaxis"_s,
             openDeals ? QString::number(openDeals) + u" open"_s : u"None"_s},
            {u"Delivery"_s, u"folder"_s,
             activeProjects ? QString::number(activeProjects) + u" active"_s : u"None"_s},
        };
        auto* grid = new QGridLayout;
        grid->setSpacing(12);
        int index = 0;
        for (const auto& [title, symbol, value] : tiles) {
            auto* tile = new Panel;
            auto* tileLayout = columnLayout(tile, QMargins(12, 12, 12, 12), 10);
            auto* head = new QHBoxLayout;
            head->addWidget(
                label(title, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }), 1);
            auto* icon = new QLabel;
            icon->setPixmap(OrvaneSymbols::icon(symbol, OrvaneColor::textTertiary(), 14).pixmap(14, 14));
            head->addWidget(icon);
            tileLayout->addLayout(head);
            const bool unset = value == u"Not set"_s || value == u"None"_s;
            auto* valueLabel = label(value, OrvaneFont::body(QFont::Medium), [unset] {
                return unset ? OrvaneColor::textSecondary() : OrvaneColor::textPrimary();
            });
            valueLabel->setElided(true);
            tileLayout->addWidget(valueLabel);
            grid->addWidget(tile, index / 2, index % 2);
            ++index;
        }
        layout->addLayout(grid);
        column->addWidget(highlights);
    }
    {
        auto* communication = new QWidget;
        auto* layout = columnLayout(communication, QMargins(28, 0, 28, 0), 8);
        layout->addWidget(sectionTitle(u"Communication"_s));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto relativeOrNever = [&now](const std::optional<QDateTime>& date) {
            return date ? RelativeDate::shortText(*date, now) : u"never"_s;
        };
        layout->addWidget(label(u"Last heard from "_s + relativeOrNever(shown.lastHeardFromAt) +
                                    u"    Last contacted by us "_s + relativeOrNever(shown.lastContactedAt),
                                OrvaneFont::callout(), [] { return OrvaneColor::textBody(); }));
        layout->addWidget(label(interactionSummary(shown), OrvaneFont::callout(),
                                [] { return OrvaneColor::textTertiary(); }));
        column->addWidget(communication);
    }
    column->addWidget(buildActivitySection(6));
    {
        const QList<Contact> all = contacts();
        auto* head = new QPushButton(OrvaneSymbols::icon(u"chevron.right"_s, OrvaneColor::textTertiary(), 12),
                                     u"Contacts  "_s + QString::number(all.size()));
        head->setFlat(true);
        head->setLayoutDirection(Qt::RightToLeft);
        connect(head, &QPushButton::clicked, this, [this] { setTab(Tab::contacts); });
        auto* holder = new QWidget;
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(22, 0, 28, 0);
        layout->addWidget(head, 0, Qt::AlignLeft);
        column->addWidget(holder);
        column->addWidget(buildContactsList(all.mid(0, 5)));
    }
    column->addStretch(1);
    return box;
}

QWidget* CompanyDetailView::buildTab(const Company& shown) {
    QWidget* content = nullptr;
    switch (m_tab) {
    case Tab::overview:
        return buildOverview(shown);
    case Tab::activity:
        content = buildActivitySection(std::nullopt);
        break;
    case Tab::contacts:
        content = buildContactsList(contacts());
        break;
    case Tab::deals:
        content = buildDealsTab();
        break;
    case Tab::projects:
        content = buildProjectsTab();
        break;
    case Tab::notes:
        content = buildNotesTab();
        break;
    }
    // The lists keep to the top of the tab.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    column->addStretch(1);
    return box;
}

// ---- DealDetailView ------------------------------------------------------------------

DealDetailView::DealDetailView(QString dealId, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                               MacRouter* router, QWidget* parent)
    : ClientRecordPage(std::move(dealId), std::move(stores), app, router, parent) {
    setObjectName(u"DealDetailView"_s);
    // The owner's name and the initiative's come from the workspace's other stores.
    if (InitiativeStore* initiatives = m_stores ? m_stores->initiatives() : nullptr)
        connect(initiatives, &InitiativeStore::changed, this, &DealDetailView::scheduleRender);
    if (WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr)
        connect(workspace, &WorkspaceStore::metaChanged, this, &DealDetailView::scheduleRender);
    start();
}

std::optional<Deal> DealDetailView::deal() const {
    if (!m_clients)
        return std::nullopt;
    for (const Deal& listed : m_clients->deals()) {
        if (listed.id == m_id)
            return listed;
    }
    if (const auto* detail = entry(m_clients->dealDetails(), m_id))
        return detail->deal;
    return std::nullopt;
}

QList<Project> DealDetailView::projects() const {
    const auto* detail = m_clients ? entry(m_clients->dealDetails(), m_id) : nullptr;
    return detail ? detail->projects : QList<Project>();
}

QList<Note> DealDetailView::notes() const {
    QList<Note> result;
    for (const Note& note : m_clients ? m_clients->notes() : QList<Note>()) {
        if (note.dealId == m_id && !note.archivedAt)
            result.append(note);
    }
    return result;
}

std::pair<QString, OrvaneTone> DealDetailView::stagePill(const std::optional<DealStage>& stage) {
    if (!stage)
        return {u"No stage"_s, OrvaneTone::info};
    switch (stage->kind.kind()) {
    case DealStageKind::won:
        return {stage->name, OrvaneTone::ok};
    case DealStageKind::lost:
        return {stage->name, OrvaneTone::bad};
    default:
        return {stage->name, OrvaneTone::info};
    }
}

QCoro::Task<void> DealDetailView::fetchDetail() {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->dealDetail(m_id);
}

QCoro::Task<void> DealDetailView::afterLoad() {
    QPointer<DealDetailView> self(this);
    if (m_app && m_app->launch().sheet == u"follow-up"_s)
        startFollowUp();
    const auto shown = deal();
    QPointer<InitiativeStore> initiatives = m_stores ? m_stores->initiatives() : nullptr;
    // The "Initiative" row needs the initiatives, which a page opened first has not loaded.
    if (shown && shown->initiativeId && initiatives && initiatives->initiatives().isEmpty())
        co_await initiatives->restoreAndRefresh();
}

QCoro::Task<void> DealDetailView::writeArchived(bool archived) {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->setDealArchived(m_id, archived);
}

void DealDetailView::moveToStage(const QString& stageId) {
    runMove(this, stageId);
}

QCoro::Task<void> DealDetailView::runMove(QPointer<DealDetailView> self, QString stageId) {
    if (!self || !self->m_clients)
        co_return;
    QPointer<AppModel> app = self->m_app;
    QPointer<ClientsStore> clients = self->m_clients;
    try {
        co_await clients->moveDeal(self->m_id, stageId);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
}

void DealDetailView::startFollowUp() {
    const auto shown = deal();
    if (m_sheet || !shown)
        return;
    openSheet(new FollowUpFormSheet(m_stores, m_app, shown->id, shown->contactIds.value(0), shown->companyId,
                                    this));
}

void DealDetailView::startEditing() {
    const auto shown = deal();
    if (m_sheet || !shown)
        return;
    m_sheet = openDealForm(m_stores, m_app, m_router, this, *shown);
    trackSheet();
}

void DealDetailView::openQuotesOnWeb() {
    // The web page starts a new invoice; the deal and its client are not handed over.
    ClientsPage::openServerPage(m_app, WebHandoff::WebPage::newInvoice());
}

QWidget* DealDetailView::buildNotFound() {
    return new EmptyStateView(u"chart.bar.xaxis"_s, u"Deal not found"_s,
                              u"It may have been deleted, or you may not have access."_s);
}

QWidget* DealDetailView::buildHeader(const Deal& shown) {
    auto* header = new QWidget;
    auto* row = rowLayout(header, 10);
    const auto [pillText, tone] = stagePill(m_clients ? m_clients->stage(shown) : std::nullopt);
    row->addWidget(new PillView(pillText, tone), 0, Qt::AlignVCenter);
    const QFont valueFont = OrvaneFont::figures(OrvaneFont::Style::headline, QFont::DemiBold);
    auto* value = label(moneyDisplayText(shown.valueAmount, shown.valueCurrency), valueFont,
                        [] { return OrvaneColor::textPrimary(); });
    value->setObjectName(u"DealValue"_s);
    row->addWidget(value);
    row->addStretch(1);

    // Every stage, archived and current ones included: choosing the current one still sends.
    auto* move = new QPushButton(u"Move to"_s);
    move->setObjectName(u"MoveTo"_s);
    auto* menu = new QMenu(move);
    for (const DealStage& stage : m_clients ? m_clients->stages() : QList<DealStage>()) {
        const QString id = stage.id;
        connect(menu->addAction(stage.name), &QAction::triggered, this, [this, id] { moveToStage(id); });
    }
    move->setMenu(menu);
    row->addWidget(move);
    auto* followUp = new QPushButton(u"New follow-up\u2026"_s);
    connect(followUp, &QPushButton::clicked, this, &DealDetailView::startFollowUp);
    row->addWidget(followUp);
    auto* edit = new QPushButton(u"Edit\u2026"_s);
    connect(edit, &QPushButton::clicked, this, &DealDetailView::startEditing);
    row->addWidget(edit);
    row->addWidget(archiveControls(pipelineWord(), shown.archivedAt.has_value()));
    return header;
}

QWidget* DealDetailView::buildFacts(const Deal& shown) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto relative = [&now](const std::optional<QDateTime>& at) {
        return at ? RelativeDate::shortText(*at, now) : dash;
    };
    auto* panel = new Panel;
    auto* column = panelColumn(panel);
    const auto company = m_clients ? m_clients->company(shown.companyId) : std::nullopt;
    column->addWidget(keyValueRow(u"Company"_s, company ? company->name : dash, false));
    QStringList people;
    for (const QString& id : shown.contactIds) {
        if (const auto contact = m_clients ? m_clients->contact(id) : std::nullopt)
            people.append(contact->name);
    }
    column->addWidget(keyValueRow(u"People"_s, orDash(people.join(u", "_s)), false));
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    const WorkspaceLookup& lookup = workspace ? workspace->lookup() : WorkspaceLookup::empty();
    column->addWidget(keyValueRow(u"Owner"_s, lookup.userName(shown.ownerId), false));
    if (InitiativeStore* initiatives = shown.initiativeId && m_stores ? m_stores->initiatives() : nullptr) {
        for (const Initiative& initiative : initiatives->initiatives()) {
            if (initiative.id == *shown.initiativeId) {
                column->addWidget(keyValueRow(u"Initiative"_s, initiative.name, false));
                break;
            }
        }
    }
    column->addWidget(keyValueRow(u"In stage since"_s, relative(shown.stageEnteredAt), false));
    column->addWidget(keyValueRow(u"Closed"_s, relative(shown.closedAt), false));
    return panel;
}

QWidget* DealDetailView::buildProjects() {
    const QList<Project> list = projects();
    auto* box = new QWidget;
    box->setObjectName(u"DealProjects"_s);
    auto* column = columnLayout(box, QMargins(), 8);
    column->addWidget(new SectionHeaderView(u"Projects"_s, int(list.size())));
    if (list.isEmpty()) {
        column->addWidget(label(u"No projects started from this "_s + pipelineWord() + u" yet."_s,
                                OrvaneFont::callout(), [] { return OrvaneColor::textTertiary(); }));
    }
    for (const Project& project : list) {
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        row->addWidget(rowName(project.name, [] { return OrvaneColor::textPrimary(); }), 1);
        row->addWidget(label(project.status.title(), OrvaneFont::subheadline(),
                             [] { return OrvaneColor::textSecondary(); }));
        column->addWidget(openingRow(content, m_router, ContentSelection::Kind::project, project.id));
    }
    return box;
}

QWidget* DealDetailView::buildNotes(const QList<Note>& list) {
    auto* box = new QWidget;
    box->setObjectName(u"DealNotes"_s);
    auto* column = columnLayout(box, QMargins(), 8);
    column->addWidget(new SectionHeaderView(u"Notes"_s, int(list.size())));
    for (const Note& note : list) {
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        row->addWidget(symbolLabel(u"note.text"_s));
        row->addWidget(rowName(note.title, [] { return OrvaneColor::textPrimary(); }), 1);
        column->addWidget(openingRow(content, m_router, ContentSelection::Kind::note, note.id));
    }
    return box;
}

QWidget* DealDetailView::buildContent() {
    const Deal shown = *deal();
    QList<QWidget*> blocks;
    if (shown.archivedAt)
        blocks.append(archivedBanner(pipelineWord()));
    blocks.append(buildHeader(shown));
    {
        auto* title = label(shown.name, OrvaneFont::title(), [] { return OrvaneColor::textPrimary(); });
        title->setWordWrap(true);
        blocks.append(title);
    }
    blocks.append(buildFacts(shown));
    if (shown.scopeMd && !shown.scopeMd->isEmpty())
        blocks.append(markdownView(m_app, *shown.scopeMd));
    blocks.append(buildProjects());
    if (const QList<Note> list = notes(); !list.isEmpty())
        blocks.append(buildNotes(list));
    {
        auto* row = new QWidget;
        auto* layout = rowLayout(row);
        auto* quotes = new QPushButton(u"Quotes and invoices on the web"_s);
        connect(quotes, &QPushButton::clicked, this, &DealDetailView::openQuotesOnWeb);
        layout->addWidget(quotes);
        layout->addStretch(1);
        blocks.append(row);
    }
    return readingColumn(blocks);
}

// ---- DealsPage -----------------------------------------------------------------------

DealsPage::DealsPage(AppModel*, MacRouter* router, std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_router(router)
    , m_stores(std::move(stores)) {
    setObjectName(u"DealsPage"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    m_head = new PageHead(pipelineNounOf(m_stores).pluralTitle());
    auto* layout = columnLayout(this, QMargins(), 0);
    layout->addWidget(m_head);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 8, 0, 8);
    m_body->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    if (ClientsStore* clients = m_stores ? m_stores->clients() : nullptr) {
        connect(clients, &ClientsStore::dealsChanged, this, &DealsPage::render);
        connect(clients, &ClientsStore::stagesChanged, this, &DealsPage::render);
        connect(clients, &ClientsStore::dealViewChanged, this, &DealsPage::render);
    }
    render();
    QPointer<ClientsStore> clients = m_stores ? m_stores->clients() : nullptr;
    m_loads = new LoadsOnce(
        this, [clients](CancellationToken cancel) { return ClientsPage::loadSection(clients, cancel); },
        m_router ? int(m_router->refreshToken()) : 0);
    if (m_router) {
        m_loads->setPathEmpty(m_router->path().isEmpty());
        connect(m_router, &MacRouter::refreshTokenChanged, m_loads,
                [this] { m_loads->setToken(int(m_router->refreshToken())); });
        connect(m_router, &MacRouter::pathChanged, m_loads,
                [this] { m_loads->setPathEmpty(m_router->path().isEmpty()); });
    }
}

void DealsPage::render() {
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    const QList<Deal> deals = clients ? clients->visibleDeals() : QList<Deal>();
    const PipelineNoun noun = pipelineNounOf(m_stores);
    m_head->setCount(QString::number(deals.size()) + u' ' +
                     (deals.size() == 1 ? noun.title() : noun.pluralTitle()).toLower());
    if (m_list) {
        m_body->removeWidget(m_list);
        m_list->deleteLater();
    }
    m_list = new DealsList(std::nullopt, deals, m_stores, m_router);
    m_body->insertWidget(0, m_list);
}

} // namespace orvane
