/*
 * Builds the page of one company: a fixed side column with its facts and actions, and a tabbed
 * area beside it. The record itself comes from company(), while contacts, deals, projects and
 * notes come from the separately read company detail. Those four are optionals, where none means
 * not read and an empty list means there are none; tabs, tiles and lists word the two differently.
 * Changing the tab stores it and schedules a render, and buildContent creates the widgets anew
 * from the store's present data. Forms open one at a time, and saving a new contact or deal
 * reloads the detail.
 */
#include "app/clients/CompanyDetailView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/clients/ClientDetailParts.h"
#include "app/clients/ClientFormSheets.h"
#include "app/clients/DealFormSheet.h"
#include "app/clients/FlowChips.h"
#include "app/notes/NoteComposerSheet.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/PageChrome.h"
#include "design/page/PageRow.h"
#include "design/page/PageViewPicker.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneEnums.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/crm/CrmOptions.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The help text doubles as the accessible name, since the button has no text of its own. Callers
// that want a shorter spoken name set it afterwards.
QToolButton* iconButton(const QString& symbol, const QString& help, QWidget* parent = nullptr) {
    auto* button = new QToolButton(parent);
    button->setIcon(OrvaneSymbols::icon(symbol, OrvaneColor::textBody(), 16));
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    return button;
}

// The icon is aligned to the top so that it stays beside the first line when a long text wraps.
// Its fixed width of 16 makes the texts of all fact rows start at the same place.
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

} // namespace

// start() is called from this body, when the base is complete and virtual calls already reach this
// class.
CompanyDetailView::CompanyDetailView(QString companyId, std::shared_ptr<WorkspaceStores> stores,
                                     AppModel* app, MacRouter* router, QWidget* parent)
    : ClientRecordPage(std::move(companyId), std::move(stores), app, router, parent) {
    setObjectName(u"CompanyDetailView"_s);
    start();
}

// The listed record is preferred, and the one inside the company's detail serves when the store's
// lookup finds none. None means there is nothing to show yet or at all, so callers must test it.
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

// What a count or a list of the company's own detail shows until that detail has been read.
QString comingText() {
    return u"\u2026"_s;
}

} // namespace

// Never from the Clients page's lists: they are searched, paged, read when that page loaded and
// drop what does not decode. A company the service says does not exist links none.
template <class T>
std::optional<QList<T>> CompanyDetailView::ofDetail(QList<T> (*linked)(const CompanyDetail&)) const {
    if (!m_clients)
        return std::nullopt;
    // A held detail is asked first; whether the service said the company is gone matters only
    // without one. So there are three results: the linked records, an empty list for a company
    // that is gone, and none while nothing is known.
    if (const auto* detail = entry(m_clients->companyDetails(), m_id))
        return linked(*detail);
    return m_clients->saidGone(m_id) ? std::optional(QList<T>()) : std::nullopt;
}

std::optional<QList<Contact>> CompanyDetailView::contacts() const {
    // The type is named because it cannot be deduced from a lambda. The lambda must capture
    // nothing, as it is turned into a plain function pointer.
    return ofDetail<Contact>(
        [](const CompanyDetail& detail) { return linkedRecords(detail.contacts, detail.contactReferences); });
}

std::optional<QList<Deal>> CompanyDetailView::deals() const {
    return ofDetail<Deal>(
        [](const CompanyDetail& detail) { return linkedRecords(detail.deals, detail.dealReferences); });
}

std::optional<QList<Project>> CompanyDetailView::projects() const {
    return ofDetail<Project>([](const CompanyDetail& detail) { return detail.projects; });
}

std::optional<QList<Note>> CompanyDetailView::notes() const {
    return ofDetail<Note>([](const CompanyDetail& detail) { return detail.notes; });
}

// With a gap of two spaces, three contacts give "Contacts  3", an unread detail gives "Contacts
// …" and a failed one just "Contacts". An empty list that was read still shows its 0.
template <class T>
QString CompanyDetailView::counted(const QString& title, const std::optional<QList<T>>& records,
                                   const QString& gap) const {
    if (records)
        return title + gap + QString::number(records->size());
    // A count that could not be read is left out; the list says why.
    return detailFailed() ? title : title + gap + comingText();
}

// Choosing the present tab again does nothing. Otherwise the page is scheduled for a render and
// not rebuilt on the spot: the call can come from the picker's own signal, and buildContent makes
// a new picker.
void CompanyDetailView::setTab(Tab tab) {
    if (m_tab == tab)
        return;
    m_tab = tab;
    scheduleRender();
}

// An unset mode counts as automatic and an unset count as 0. A count of 1 with no mode reads
// "Automatic · 1 interaction in the last 90 days". The 90 days are only words here; the count
// arrives ready made with the company.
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

// Nothing is kept from the awaited call: company() and ofDetail read the detail back from the
// store's companyDetails(). The local QPointer holds the store for the call, and the task simply
// ends when there is none.
QCoro::Task<void> CompanyDetailView::fetchDetail() {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->companyDetail(m_id);
}

// buildActivitySection later reads the events from companyActivity() under the same id.
QCoro::Task<void> CompanyDetailView::afterLoad() {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->loadCompanyActivity(m_id, 50);
}

QCoro::Task<void> CompanyDetailView::writeArchived(bool archived) {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->setCompanyArchived(m_id, archived);
}

// Edits the record as it is known at the click; without one, or with a sheet open, nothing
// happens.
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

// The form starts without a contact but with this company's id. After saving, the detail has to be
// reloaded, because contacts() reads from nowhere else and the new contact would be missing. The
// reloader is made now and moved into the callback, which therefore does not capture the page
// itself.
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
    // openDealForm returns the sheet it made, so the pointer is stored and tracked here and does
    // not go through openSheet. The stored pointer is what keeps the other start methods from
    // opening a second sheet.
    m_sheet = openDealForm(m_stores, m_app, m_router, this, std::nullopt, m_id, std::nullopt,
                           [reload = detailReloader()](const Deal&) { reload(); });
    trackSheet();
}

QWidget* CompanyDetailView::buildNotFound() {
    return new PageEmptyState(u"building.2"_s, u"Company not found"_s,
                              u"It may have been deleted, or you may not have access."_s);
}

QWidget* CompanyDetailView::buildContent() {
    // The caller must make sure that company() holds a record, since it is dereferenced here. One
    // copy is taken and passed on, so the side column and the tab are built from the same state of
    // the company.
    const Company shown = *company();
    auto* page = new QWidget;
    auto* row = rowLayout(page, 0);
    row->addWidget(buildSide(shown));
    row->addWidget(new PageRule(true));

    auto* main = new QWidget;
    auto* column = columnLayout(main, QMargins(), 0);
    // Each option carries its Tab as an integer, which the handler below casts back. The title of
    // the deals tab follows the workspace's noun, and the counts show whether the detail has been
    // read.
    const QList<PageViewPicker::Option> options{
        {int(Tab::overview), u"Overview"_s},
        {int(Tab::activity), u"Activity"_s},
        {int(Tab::contacts), counted(u"Contacts"_s, contacts())},
        {int(Tab::deals), counted(pipelinePlural(), deals())},
        {int(Tab::projects), counted(u"Projects"_s, projects())},
        {int(Tab::notes), counted(u"Notes"_s, notes())},
    };
    // The picker is new on each build, so it is given m_tab to keep the chosen tab across renders.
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
    // Lets the content follow the width of the view, which the wrapping and shortened texts inside
    // need.
    scroll->setWidgetResizable(true);
    auto* content = buildTab(shown);
    // Only top and bottom are set, as the sections bring their own side margins of 28. These
    // margins belong to the widget and add to those of its layout.
    content->setContentsMargins(0, 20, 0, 20);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    row->addWidget(main, 1);
    return page;
}

// The column is fixed at 300 wide. Its margins of 28 on both sides leave 244 for the blocks, less
// whatever a vertical scroll bar takes.
QWidget* CompanyDetailView::buildSide(const Company& shown) {
    auto* side = new QWidget;
    auto* column = columnLayout(side, QMargins(28, 28, 28, 28), 20);

    if (shown.archivedAt)
        column->addWidget(archivedBanner(u"company"_s));

    {
        auto* header = new QWidget;
        auto* row = rowLayout(header, 12);
        // The first character in upper case, so "acme" shows "A"; an empty name leaves the square
        // blank.
        auto* monogram = label(shown.name.left(1).toUpper(),
                               OrvaneFont::font(OrvaneFont::Style::headline, QFont::DemiBold),
                               [] { return OrvaneColor::textPrimary(); });
        monogram->setAlignment(Qt::AlignCenter);
        monogram->setFixedSize(48, 48);
        // The colour is written with its alpha, which name() without a format would drop. It
        // becomes part of a text here, so the square keeps it until the page is built again.
        monogram->setStyleSheet(
            u"background: %1; border-radius: 10px;"_s.arg(OrvaneColor::fillSelected().name(QColor::HexArgb)));
        row->addWidget(monogram, 0, Qt::AlignTop);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        auto* name = label(shown.name, OrvaneFont::font(OrvaneFont::Style::headline, QFont::DemiBold),
                           [] { return OrvaneColor::textPrimary(); });
        name->setWordWrap(true);
        names->addWidget(name);
        // Only the first domain stands under the name; the chips further down show the whole list.
        if (!shown.domains.isEmpty())
            names->addWidget(label(shown.domains.first(), OrvaneFont::callout(),
                                   [] { return OrvaneColor::textSecondary(); }));
        row->addLayout(names, 1);
        auto* edit = iconButton(u"pencil"_s, u"Edit the company"_s);
        // Replaces the name that iconButton took from the help text; the tooltip stays as it was.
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
        // The state is copied into the handler, so a click does the opposite of what the button
        // showed when it was built, even if the record has changed since.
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
        // Without a workspace, or when the lookup finds no team, the row is left out, whereas the
        // overview's tile says "All teams" in that case.
        if (const auto team = workspace ? workspace->lookup().team(shown.teamId) : std::nullopt)
            details->addWidget(factRow(u"person.2"_s, team->name));
        QStringList categories;
        // A category that is not among the known options is shown by its raw value and not
        // dropped; empty ones are skipped so that the joined text has no stray commas.
        for (const QString& category : shown.categories) {
            if (!category.isEmpty())
                categories.append(
                    CrmOptions::label(category, CrmOptions::companyCategories()).value_or(category));
        }
        if (!categories.isEmpty())
            details->addWidget(factRow(u"number"_s, categories.join(u", "_s)));
        if (shown.primaryLocation && !shown.primaryLocation->summary().isEmpty())
            details->addWidget(factRow(u"mappin.and.ellipse"_s, shown.primaryLocation->summary()));
        if (shown.employeeRange && !shown.employeeRange->isEmpty()) {
            // An unlisted range falls back to its raw text, so "7-9" would read "7-9 people".
            const auto range = CrmOptions::label(shown.employeeRange, CrmOptions::employeeRanges());
            details->addWidget(factRow(u"person.3"_s, range.value_or(*shown.employeeRange) + u" people"_s));
        }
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
    // Takes up spare height, so the blocks stay at the top and do not spread apart.
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The column has a fixed width and its long texts wrap, so sideways scrolling is turned off.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(side);
    scroll->setFixedWidth(300);
    return scroll;
}

namespace {

// A column of rows with no spacing, or its empty note.
QVBoxLayout* listColumn(QWidget* box, bool empty, const QString& none) {
    // The returned column has no margins; each row sets its own, and callers add their rows to it.
    auto* column = columnLayout(box, QMargins(), 0);
    if (empty) {
        auto* note = new PageNote(none, [] { return OrvaneColor::textTertiary(); });
        note->setContentsMargins(28, 4, 28, 4);
        column->addWidget(note);
    }
    return column;
}

// A note's body as one line: each line trimmed of white space and of heading, quote and list
// marks, empty lines dropped.
QString notePreview(const QString& body) {
    // The body "# Plan", an empty line and "- call back" becomes "Plan call back". Marks are taken
    // from both ends of a line and those inside it stay. A line of nothing but marks, such as
    // "---", ends up empty and is dropped.
    QStringList parts;
    for (const QString& line : body.split(u'\n')) {
        QString text = line.trimmed();
        qsizetype begin = 0;
        qsizetype end = text.size();
        const auto mark = [](QChar c) {
            return c == u'#' || c == u'>' || c == u'-' || c == u'*' || c == u'\u2022' || c == u' ';
        };
        // Both loops stop where begin meets end, so a line made only of marks cannot run past its
        // bounds.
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

// A detail that is held wins over a later failure: its records stay on show and the failure rows
// appear only when nothing was read. While it is still being read, callers pass an empty list, and
// the note then says "…" and not that there are none. On failure the column is asked for as not
// empty, so that no note joins the failure rows.
QVBoxLayout* CompanyDetailView::detailList(QWidget* box, bool read, bool empty, const QString& none) {
    if (!read && detailFailed()) {
        QVBoxLayout* column = listColumn(box, false, QString());
        column->addWidget(detailFailureRows());
        return column;
    }
    return listColumn(box, empty, read ? none : comingText());
}

QWidget* CompanyDetailView::buildActivitySection(std::optional<int> limit) {
    QList<ActivityEvent> entries =
        m_clients ? m_clients->companyActivity().value(m_id) : QList<ActivityEvent>();
    // A limit above the number of entries is harmless: mid(0, 6) of four entries returns those
    // four.
    if (limit)
        entries = entries.mid(0, *limit);
    auto* box = new QWidget;
    box->setObjectName(u"ActivitySection"_s);
    auto* column = columnLayout(box, QMargins(28, 0, 28, 0), 8);
    // One time is taken for the whole section, so all relative times in it are measured from the
    // same moment.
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
        // An event without an actor id has no name at all and its text begins with the summary. An
        // id that cannot be looked up for want of a workspace reads "Unknown".
        const std::optional<QString> actor =
            event.actorId ? std::optional<QString>(workspace ? workspace->lookup().userName(event.actorId)
                                                             : u"Unknown"_s)
                          : std::nullopt;
        auto* row = new QWidget;
        auto* line = rowLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto* dot = new QLabel;
        QPixmap circle(7, 7);
        // A new QPixmap holds undefined pixels, so it is cleared before the circle is drawn;
        // otherwise its corners could show anything.
        circle.fill(Qt::transparent);
        {
            // The block ends the painter before the pixmap is passed to the label, as a pixmap
            // should not be used while it is still being painted on.
            QPainter painter(&circle);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(OrvaneColor::textTertiary());
            painter.drawEllipse(QRectF(0, 0, 7, 7));
        }
        dot->setPixmap(circle);
        line->addWidget(dot, 0, Qt::AlignTop | Qt::AlignHCenter);
        line->addWidget(new AvatarView(actor, std::nullopt, 20, AvatarView::Style::row), 0, Qt::AlignTop);
        // The label shows rich text, so names and summaries are escaped and a "<b>" in them
        // appears as typed. Both values go into one arg call, which fills the places in a single
        // pass: a "%1" inside a summary is then left as it is and not replaced by a later call.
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

// Takes the list as an argument because the overview passes a shortened one and the contacts tab
// the full one. None has to stay none on the way in, or an unread detail would claim "No contacts
// yet."
QWidget* CompanyDetailView::buildContactsList(const std::optional<QList<Contact>>& read) {
    const QList<Contact> list = read.value_or(QList<Contact>());
    auto* box = new QWidget;
    QVBoxLayout* column = detailList(box, read.has_value(), list.isEmpty(), u"No contacts yet."_s);
    for (const Contact& contact : list) {
        // The first address is used for both the avatar and the last cell; a contact without one
        // gets an empty cell.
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

// An unread detail is treated as an empty list for the loop, while has_value() tells detailList
// which of the two it is. The projects and notes tabs work the same way.
QWidget* CompanyDetailView::buildDealsTab() {
    const std::optional<QList<Deal>> read = deals();
    const QList<Deal> list = read.value_or(QList<Deal>());
    auto* box = new QWidget;
    // The empty note uses the workspace's noun in lower case, for instance "No deals yet."
    QVBoxLayout* column =
        detailList(box, read.has_value(), list.isEmpty(), u"No "_s + pipelinePlural().toLower() + u" yet."_s);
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
    const std::optional<QList<Project>> read = projects();
    const QList<Project> list = read.value_or(QList<Project>());
    auto* box = new QWidget;
    QVBoxLayout* column = detailList(box, read.has_value(), list.isEmpty(), u"No projects yet."_s);
    for (const Project& project : list) {
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        row->addWidget(symbolLabel(u"folder"_s));
        row->addWidget(rowName(project.name, [] { return OrvaneColor::textPrimary(); }), 1);
        row->addWidget(label(project.status.title(), OrvaneFont::subheadline(),
                             [] { return OrvaneColor::textSecondary(); }));
        // The record's health and the dot's health are different types, so the value is carried
        // across in its wire form.
        row->addWidget(new HealthDot(orvaneHealthFromWire(project.health.wireValue()), 8));
        column->addWidget(openingRow(content, m_router, ContentSelection::Kind::project, project.id));
    }
    return box;
}

QWidget* CompanyDetailView::buildNotesTab() {
    const std::optional<QList<Note>> read = notes();
    const QList<Note> list = read.value_or(QList<Note>());
    auto* box = new QWidget;
    QVBoxLayout* column = detailList(box, read.has_value(), list.isEmpty(), u"No notes yet."_s);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Note& note : list) {
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title =
            label(note.title, OrvaneFont::body(QFont::Medium), [] { return OrvaneColor::textPrimary(); });
        // Title and preview are cut to one line each, so a long note cannot make its row taller.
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

// Stacks the description, highlights, communication, the latest activity and the first contacts.
// The description is left out when empty; the other blocks are always there and word their own
// missing values.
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
        const std::optional<QList<Deal>> linkedDeals = deals();
        // Open means neither closed nor archived, the same rule as in the companies table. Each
        // test adds 1 or 0, so two open deals and one closed give 2. The source differs, though:
        // this counts the deals of the company's detail, the table those of the store's list.
        qsizetype openDeals = 0;
        for (const Deal& deal : linkedDeals.value_or(QList<Deal>()))
            openDeals += !deal.closedAt && !deal.archivedAt;
        const std::optional<QList<Project>> linkedProjects = projects();
        // A project counts as active while it is not completed, cancelled or archived; one such
        // date is enough to leave it out.
        qsizetype activeProjects = 0;
        for (const Project& project : linkedProjects.value_or(QList<Project>()))
            activeProjects += !project.completedAt && !project.canceledAt && !project.archivedAt;
        // What a tile of the company's own detail shows while that detail is not held.
        const QString unread = detailFailed() ? u"Couldn\u2019t load"_s : comingText();
        // Options show their label, then the raw value if it is unlisted, then "Not set". The last
        // two tiles need the detail: they show the unread text while it is missing, and "None"
        // only once it was read and nothing is open or active.
        const QList<std::tuple<QString, QString, QString>> tiles{
            {CrmOptions::activityLabel, u"chart.bar"_s, connectionWord(shown.connectionStrength)},
            {u"Team"_s, u"person.2"_s, team ? team->name : u"All teams"_s},
            {u"Estimated ARR"_s, u"dollarsign.circle"_s,
             CrmOptions::label(shown.estimatedArr, CrmOptions::arrBuckets())
                 .value_or(shown.estimatedArr.value_or(u"Not set"_s))},
            {u"Funding raised"_s, u"banknote"_s,
             shown.fundingRaisedAmount
                 ? moneyDisplayText(shown.fundingRaisedAmount, shown.fundingRaisedCurrency)
                 : u"Not set"_s},
            {u"Employee range"_s, u"person.3"_s,
             CrmOptions::label(shown.employeeRange, CrmOptions::employeeRanges())
                 .value_or(shown.employeeRange.value_or(u"Not set"_s))},
            {u"Open "_s + pipelinePlural().toLower(), u"chart.bar.xaxis"_s,
             !linkedDeals ? unread
             : openDeals  ? QString::number(openDeals) + u" open"_s
                          : u"None"_s},
            {u"Delivery"_s, u"folder"_s,
             !linkedProjects  ? unread
             : activeProjects ? QString::number(activeProjects) + u" active"_s
                              : u"None"_s},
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
            // Two tiles to a row: the fourth, index 3, lands in row 1, column 1, and the seventh,
            // index 6, stands alone in row 3.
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
        // Holds the time by reference, which is fine as long as it is used within this block.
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
    // The six first entries here; the activity tab passes no limit and shows all that were loaded.
    column->addWidget(buildActivitySection(6));
    {
        // Read once for heading and list. With 12 contacts the heading says 12 while five rows
        // follow, and a click on it opens the tab with all of them.
        const std::optional<QList<Contact>> all = contacts();
        auto* head = new QPushButton(OrvaneSymbols::icon(u"chevron.right"_s, OrvaneColor::textTertiary(), 12),
                                     counted(u"Contacts"_s, all, u"  "_s));
        head->setFlat(true);
        // The reversed direction puts the chevron after the text, where a button would normally
        // draw its icon before it.
        head->setLayoutDirection(Qt::RightToLeft);
        connect(head, &QPushButton::clicked, this, [this] { setTab(Tab::contacts); });
        auto* holder = new QWidget;
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(22, 0, 28, 0);
        layout->addWidget(head, 0, Qt::AlignLeft);
        column->addWidget(holder);
        column->addWidget(buildContactsList(all ? std::optional(all->mid(0, 5)) : std::nullopt));
    }
    column->addStretch(1);
    return box;
}

// The overview is returned directly because it ends with its own stretch; the other tabs get one
// from the box below. The cases match the six tabs offered in buildContent. A tab added there
// needs a case here too, or content stays null when it is added to the column.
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

} // namespace orvane
