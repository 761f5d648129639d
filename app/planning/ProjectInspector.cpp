/*
 * Builds the panel that shows one project's properties, links, dates, attachments and archive
 * state, and lets the user change them. The rows are created once in build(); after that sync()
 * rewrites their texts and visibility whenever the project, workspace or client stores report a
 * change. An edit travels the other way: a menu choice, the date popover or the archive button
 * fills one field of an UpdateProjectInput and passes it to save(), which hands it to the
 * project's store. The lists behind the link menus load once, when the panel is visible and the
 * project is held.
 */
#include "app/planning/ProjectInspector.h"
#include "app/clients/RelatedNames.h"

#include "app/planning/PlanningText.h"
#include "app/planning/PlanningWidgets.h"
#include "app/shell/AppModel.h"
#include "app/work/AttachmentsSection.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/ProjectDetailStore.h"
#include "kit/stores/RecordAttachmentsStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QFormLayout* formOf(QWidget* owner) {
    auto* form = new QFormLayout(owner);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(6);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Buttons keep their own width instead of stretching across the panel.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}

// Falls back to "deal" without a workspace, so labels built from the noun, such as "No deal" or
// "Add deal", still read properly.
QString nounLower(const WorkspaceStore* workspace) {
    return workspace ? workspace->pipelineNoun().title().toLower() : u"deal"_s;
}

// "deal" reads "Deal"; "inquiry" reads "Inquiry": each word capitalised.
QString wordsCapitalised(const QString& text) {
    // Skipping empty parts keeps word[0] valid in the loop: a double space would otherwise yield
    // an empty word. Runs of spaces collapse to one in the result.
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        word[0] = word[0].toUpper();
    return words.join(u' ');
}

// Draws the dot on a 32 by 32 pixel map with a device pixel ratio of 2, so the painter works in 16
// by 16 logical units. The 8 unit circle starts at 4 and ends at 12, which centres it.
QIcon healthIcon(OrvaneHealth health) {
    QPixmap pixmap(QSize(16, 16) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(healthColor(health));
    painter.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(pixmap);
}

} // namespace

// The order matters here. The attachments store must be set before build(), which passes it to the
// attachments section, and the rows must exist before sync() fills them. The closing sync() covers
// a project the store already holds, for which no further change signal needs to arrive.
ProjectInspector::ProjectInspector(AppModel* app, std::shared_ptr<ProjectDetailStore> store,
                                   std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_store(std::move(store))
    , m_stores(std::move(stores))
    , m_dateDraft(QDateTime::currentDateTime()) {
    setObjectName(u"ProjectInspector"_s);
    m_names = new RelatedNames(m_stores.get(), RelatedNames::Reads::every, this);
    // The attachments store is looked up by project id, so it can be had before the project itself
    // has loaded.
    m_attachments = m_stores->attachmentStore(AttachmentTarget::project(m_store->projectId()));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_loading = new LoadingRow(u"Loading properties…"_s, this);
    root->addWidget(m_loading);
    build();
    root->addWidget(m_scroll, 1);

    connect(m_store.get(), &ProjectDetailStore::changed, this, &ProjectInspector::sync);
    connect(m_stores->initiatives(), &InitiativeStore::changed, this, &ProjectInspector::sync);
    connect(m_stores->clients(), &ClientsStore::dealsChanged, this, &ProjectInspector::sync);
    connect(m_stores->clients(), &ClientsStore::companiesChanged, this, &ProjectInspector::sync);
    connect(m_stores->clients(), &ClientsStore::contactsChanged, this, &ProjectInspector::sync);
    connect(m_names, &RelatedNames::changed, this, &ProjectInspector::sync);
    if (WorkspaceStore* workspace = m_stores->workspace()) {
        connect(workspace, &WorkspaceStore::metaChanged, this, &ProjectInspector::sync);
        connect(workspace, &WorkspaceStore::showInitiativesChanged, this, &ProjectInspector::sync);
    }
    sync();
}

// Adds a labelled menu button and registers both widgets under the same key, by which sync() later
// finds them. The menu is filled on opening rather than here, so its entries reflect what the
// stores hold at that moment.
void ProjectInspector::addRow(QFormLayout* form, const QString& key, const QString& title,
                              std::function<void(QMenu*)> fill) {
    QToolButton* button = planningMenuButton(this);
    button->setObjectName(key);
    connect(button->menu(), &QMenu::aboutToShow, this, [this, button, fill = std::move(fill)] {
        QMenu* menu = button->menu();
        // Clearing first keeps entries from piling up over repeated openings. The menu owns the
        // actions made by addAction, so they go together with their connections.
        menu->clear();
        // This check is what lets the fill functions dereference m_store->project() without
        // testing it again. Without a project the menu stays empty.
        if (m_store->project())
            fill(menu);
    });
    auto* label = new TokenLabel(title, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
    form->addRow(label, button);
    m_buttons.insert(key, button);
    m_labels.insert(key, label);
}

// Creates the widgets and the closures that run later from them. It reads no project data, so it
// can run while the project is still loading; a new row also needs its text set in sync().
void ProjectInspector::build() {
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget() below gives it to the scroll area.
    auto* canvas = new QWidget;
    fillWithToken(canvas, [] { return OrvaneColor::groupedBackground(); });
    auto* column = new QVBoxLayout(canvas);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(20);

    // Adds one menu entry that starts from a blank input, lets the setter fill its field and saves
    // it. It is captured by value in the fill functions, since they run long after build() has
    // returned.
    auto choice = [this](QMenu* menu, const QString& text, std::function<void(UpdateProjectInput&)> set) {
        QString shown = text;
        // A single & in an action's text marks a keyboard mnemonic, so it is doubled: a team
        // called "R&D" becomes "R&&D" and is shown as "R&D". The copy is changed because the text
        // arrives by const reference.
        QAction* action = menu->addAction(shown.replace(u'&', u"&&"_s));
        connect(action, &QAction::triggered, this, [this, set = std::move(set)] {
            UpdateProjectInput input;
            set(input);
            save(std::move(input));
        });
    };

    auto* properties = new QWidget;
    QFormLayout* form = formOf(properties);
    addRow(form, u"team"_s, u"Team"_s, [this, choice](QMenu* menu) {
        // An explicit null asks for the team to be removed, which differs from an input where the
        // field was left untouched. The other "No …" entries work the same way.
        choice(menu, u"No team"_s, [](UpdateProjectInput& in) { in.teamId = Patch<QString>::null(); });
        for (const Team& team : m_stores->workspace()->lookup().teams())
            choice(menu, team.name,
                   [id = team.id](UpdateProjectInput& in) { in.teamId = Patch<QString>(id); });
    });
    addRow(form, u"status"_s, u"Status"_s, [choice](QMenu* menu) {
        for (const ProjectStatus& status : ProjectStatus::knownCases())
            choice(menu, status.title(), [status](UpdateProjectInput& in) { in.status = status; });
    });
    addRow(form, u"health"_s, u"Health"_s, [choice](QMenu* menu) {
        for (const Health& health : Health::knownCases())
            choice(menu, health.title(), [health](UpdateProjectInput& in) { in.health = health; });
    });
    addRow(form, u"priority"_s, u"Priority"_s, [choice](QMenu* menu) {
        for (OrvanePriority priority : priorityMenuOrder)
            choice(menu, priorityLabel(priority), [priority](UpdateProjectInput& in) {
                // The menu is built from the design priority type while the input takes the
                // record's type, so the value is converted through the wire form the two share.
                in.priority = IssuePriority::fromWire(toWire(priority));
            });
    });
    addRow(form, u"lead"_s, u"Lead"_s, [this, choice](QMenu* menu) {
        choice(menu, u"No lead"_s, [](UpdateProjectInput& in) { in.leadId = Patch<QString>::null(); });
        for (const User& user : m_stores->workspace()->lookup().users())
            choice(menu, user.name.value_or(user.email),
                   [id = user.id](UpdateProjectInput& in) { in.leadId = Patch<QString>(id); });
    });
    column->addWidget(planningSection(u"Properties"_s, properties, canvas));

    auto* links = new QWidget;
    m_links = formOf(links);

    // The project's own initiative, deal, company and customer come first, by their own names; the
    // lists of the Initiatives and Clients pages offer the others.
    const auto chosenFirst = [this, choice](QMenu* menu, RelatedNames::Kind kind,
                                            const std::optional<QString>& chosen,
                                            const QList<std::pair<QString, QString>>& listed,
                                            Patch<QString> UpdateProjectInput::*field) {
        // The member pointer selects which link of the input is written, so one helper serves the
        // initiative, deal, company and customer menus.
        const auto set = [field](const QString& id) {
            return [field, id](UpdateProjectInput& in) { in.*field = Patch<QString>(id); };
        };
        // The current link is offered even when the list lacks it, for example because the record
        // is archived or the list has not loaded yet.
        if (chosen)
            choice(menu, m_names->text(kind, *chosen), set(*chosen));
        for (const auto& [id, name] : listed) {
            // Leaves out the record already placed on top. With b chosen from a, b, c the menu
            // reads b, a, c; with nothing chosen the comparison holds for all ids and the list
            // stays as it is.
            if (id != chosen)
                choice(menu, name, set(id));
        }
    };
    addRow(m_links, u"initiative"_s, u"Initiative"_s, [this, choice, chosenFirst](QMenu* menu) {
        choice(menu, u"No initiative"_s,
               [](UpdateProjectInput& in) { in.initiativeId = Patch<QString>::null(); });
        QList<std::pair<QString, QString>> listed;
        for (const Initiative& initiative : m_stores->initiatives()->initiatives())
            listed.append({initiative.id, initiative.name});
        chosenFirst(menu, RelatedNames::Kind::initiative, m_store->project()->initiativeId, listed,
                    &UpdateProjectInput::initiativeId);
    });
    addRow(m_links, u"deal"_s, u"Deal"_s, [this, choice, chosenFirst](QMenu* menu) {
        choice(menu, u"No "_s + nounLower(m_stores->workspace()),
               [](UpdateProjectInput& in) { in.dealId = Patch<QString>::null(); });
        QList<std::pair<QString, QString>> listed;
        for (const Deal& deal : m_stores->clients()->deals()) {
            // Archived deals are not offered as new links; one that is already linked still
            // appears through chosenFirst.
            if (!deal.archivedAt)
                listed.append({deal.id, deal.name});
        }
        chosenFirst(menu, RelatedNames::Kind::deal, m_store->project()->dealId, listed,
                    &UpdateProjectInput::dealId);
    });
    addRow(m_links, u"company"_s, u"Company"_s, [this, choice, chosenFirst](QMenu* menu) {
        choice(menu, u"No company"_s, [](UpdateProjectInput& in) { in.companyId = Patch<QString>::null(); });
        QList<std::pair<QString, QString>> listed;
        for (const Company& company : m_stores->clients()->companies()) {
            if (!company.archivedAt)
                listed.append({company.id, company.name});
        }
        chosenFirst(menu, RelatedNames::Kind::company, m_store->project()->companyId, listed,
                    &UpdateProjectInput::companyId);
    });
    m_companyCaption =
        new TokenLabel({}, OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); });
    // Added as a single widget, so the caption spans both columns beneath the company row. sync()
    // decides its text and when it shows.
    m_links->addRow(m_companyCaption);
    addRow(m_links, u"customer"_s, u"Customer"_s, [this, choice, chosenFirst](QMenu* menu) {
        choice(menu, u"No customer"_s, [](UpdateProjectInput& in) { in.contactId = Patch<QString>::null(); });
        const auto companyId = m_store->project()->companyId;
        QList<std::pair<QString, QString>> listed;
        for (const Contact& contact : m_stores->clients()->contacts()) {
            if (contact.archivedAt)
                continue;
            // Drops a contact only when the project and the contact both name a company and the
            // two differ. For a project of company A, a contact of B is left out, while contacts
            // of A and contacts without a company stay; a project without a company offers
            // contacts of any company.
            if (companyId && contact.companyId && *contact.companyId != *companyId)
                continue;
            listed.append({contact.id, contact.name});
        }
        chosenFirst(menu, RelatedNames::Kind::contact, m_store->project()->contactId, listed,
                    &UpdateProjectInput::contactId);
    });
    column->addWidget(planningSection(u"Links"_s, links, canvas));

    auto* dates = new QWidget;
    QFormLayout* dateForm = formOf(dates);
    // Date rows open the shared popover instead of a menu, so they bypass addRow() but register in
    // the same two maps. The keys double as the field names that openDatePopover() and setDate()
    // compare against, so they must stay in step.
    for (const auto& [key, title] :
         {std::pair{u"startDate"_s, u"Start date"_s}, std::pair{u"targetDate"_s, u"Target date"_s}}) {
        auto* button = new QToolButton(dates);
        button->setAutoRaise(true);
        button->setObjectName(key);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFont(OrvaneFont::body());
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(u"QToolButton { padding: 2px 4px; }"_s);
        // The click handler needs its own copy, as the list the loop runs over is temporary and
        // gone by the time anyone clicks.
        const QString field = key;
        connect(button, &QToolButton::clicked, this, [this, field] { openDatePopover(field); });
        auto* label =
            new TokenLabel(title, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
        dateForm->addRow(label, button);
        m_buttons.insert(key, button);
        m_labels.insert(key, label);
    }
    column->addWidget(planningSection(u"Dates"_s, dates, canvas));

    column->addWidget(new AttachmentsSection(m_attachments.get(), false, m_stores, m_app.data(), canvas));

    auto* footer = new QWidget(canvas);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    m_updated = new TokenLabel(
        {}, OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); }, footer);
    footerRow->addWidget(m_updated);
    footerRow->addStretch(1);
    m_archive = new QPushButton(footer);
    m_archive->setFont(OrvaneFont::subheadline());
    connect(m_archive, &QPushButton::clicked, this, &ProjectInspector::archiveOrRestore);
    footerRow->addWidget(m_archive);
    column->addWidget(footer);
    column->addStretch(1);
    m_scroll->setWidget(canvas);

    // One popup serves both dates. Qt closes a popup on a click outside it, which saves nothing;
    // the abandoned draft is overwritten at the next opening.
    m_popover = new QWidget(this, Qt::Popup);
    m_popover->setObjectName(u"ProjectDatePopover"_s);
    auto* pop = new QVBoxLayout(m_popover);
    pop->setContentsMargins(12, 12, 12, 12);
    pop->setSpacing(10);
    m_calendar = new QCalendarWidget(m_popover);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Picking a day only changes the draft. Nothing is stored until Set is pressed.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this] { m_dateDraft = QDateTime(m_calendar->selectedDate(), QTime(12, 0)); });
    pop->addWidget(m_calendar);
    auto* buttons = new QHBoxLayout;
    m_clear = new QPushButton(u"Clear"_s, m_popover);
    connect(m_clear, &QPushButton::clicked, this, &ProjectInspector::clearDate);
    auto* set = new QPushButton(u"Set"_s, m_popover);
    set->setProperty("prominent", true);
    connect(set, &QPushButton::clicked, this, &ProjectInspector::setDate);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(set);
    pop->addLayout(buttons);
}

// Covers the case where the project arrived while the panel was hidden; sync() covers a project
// that arrives while it is visible.
void ProjectInspector::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startLoads();
}

// Reached from showEvent() and from sync(), in either order, and does nothing until a project is
// held. After the first successful pass it never runs the loads again for this panel.
void ProjectInspector::startLoads() {
    if (m_loaded || !m_store->project())
        return;
    // Set before the loads begin, because they can make the stores emit changes that lead through
    // sync() back to this method.
    m_loaded = true;
    loadLists(m_stores);
    loadAttachments(m_attachments);
}

// Takes the shared pointer by value so that the coroutine keeps the stores alive across its
// suspensions, even if the panel is destroyed meanwhile. For the same reason it uses no member of
// the panel.
QCoro::Task<void> ProjectInspector::loadLists(std::shared_ptr<WorkspaceStores> stores) {
    QPointer<InitiativeStore> initiatives = stores->initiatives();
    QPointer<ClientsStore> clients = stores->clients();
    // Initiatives are read only if the workspace shows them, as their row is hidden otherwise.
    if (initiatives && stores->workspace() && stores->workspace()->showInitiatives())
        co_await initiatives->restoreAndRefresh();
    // Runs after the first wait, so the guarded pointer is tested here and not earlier. Clients
    // that already hold deals are not refreshed again.
    if (clients && clients->deals().isEmpty())
        co_await clients->restoreAndRefresh();
}

// The by-value shared pointer holds the store until the reload finishes, independent of the
// panel's lifetime.
QCoro::Task<void> ProjectInspector::loadAttachments(std::shared_ptr<RecordAttachmentsStore> attachments) {
    co_await attachments->reloadAttachments();
}

bool ProjectInspector::showsLoading() const {
    // Asks for the row's own hidden state rather than isVisible(), which would also be false
    // whenever the panel itself is off screen.
    return !m_loading->isHidden();
}

QToolButton* ProjectInspector::button(const QString& row) const {
    // An unknown key gives a null pointer and, unlike the subscript operator, adds no entry to the
    // map.
    return m_buttons.value(row);
}

// Walks the labels in the widget tree so that titles come in tree order instead of the map's key
// order. Matching against m_labels filters out other labels, such as the company caption, and
// hidden rows are skipped.
QStringList ProjectInspector::rowTitles() const {
    QStringList titles;
    for (QWidget* label : m_scroll->widget()->findChildren<TokenLabel*>()) {
        for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it) {
            if (it.value() == label && !label->isHidden())
                titles.append(static_cast<TokenLabel*>(label)->text());
        }
    }
    return titles;
}

// Brings the rows in line with the stores. It takes no argument telling what changed and
// recomputes everything, so any signal can be connected to it.
void ProjectInspector::sync() {
    const auto project = m_store->project();
    m_loading->setVisible(!project);
    m_scroll->setVisible(project.has_value());
    // The rows below all read the project, so without one only the loading row is shown.
    if (!project)
        return;
    // A hidden panel does not start the loads; showEvent() does so once it appears.
    if (isVisible())
        startLoads();
    WorkspaceStore* workspace = m_stores->workspace();
    const WorkspaceLookup& lookup = workspace ? workspace->lookup() : WorkspaceLookup::empty();
    ClientsStore* clients = m_stores->clients();

    const auto team = lookup.team(project->teamId);
    setMenuButtonText(m_buttons[u"team"_s], team ? team->name : u"Assign team"_s);
    setMenuButtonText(m_buttons[u"status"_s], project->status.title());
    setMenuButtonText(m_buttons[u"health"_s], project->health.title(),
                      healthIcon(orvaneHealth(project->health)));
    const OrvanePriority priority = priorityRank(project->priority);
    setMenuButtonText(m_buttons[u"priority"_s], priorityLabel(priority));
    const auto lead = lookup.user(project->leadId);
    // A lead without a name is shown by email, matching the entries of the lead menu.
    setMenuButtonText(m_buttons[u"lead"_s], lead ? lead->name.value_or(lead->email) : u"Add lead"_s);

    // Each linked record by its own name; "Unavailable" only when the service says it is gone.
    const auto named = [this](RelatedNames::Kind kind, const std::optional<QString>& id, const QString& add,
                              const QString& unavailable) {
        if (!id)
            return add;
        const QString text = m_names->text(kind, *id);
        return m_names->isGone(*id) ? unavailable : text;
    };
    const bool showInitiatives = workspace && workspace->showInitiatives();
    m_buttons[u"initiative"_s]->setVisible(showInitiatives);
    m_labels[u"initiative"_s]->setVisible(showInitiatives);
    // While the row is hidden its text is left alone, so no initiative name is asked for.
    if (showInitiatives)
        setMenuButtonText(m_buttons[u"initiative"_s],
                          named(RelatedNames::Kind::initiative, project->initiativeId, u"Add initiative"_s,
                                u"Unavailable initiative"_s));

    const QString noun = nounLower(workspace);
    // The row keeps its key "deal" whatever the workspace calls it; only the visible title follows
    // the noun, so "sales lead" would show as "Sales Lead".
    static_cast<TokenLabel*>(m_labels[u"deal"_s])->setText(wordsCapitalised(noun));
    setMenuButtonText(m_buttons[u"deal"_s], named(RelatedNames::Kind::deal, project->dealId, u"Add "_s + noun,
                                                  u"Unavailable "_s + noun));
    // Only a deal whose details are already held counts here. Until then the deal is treated as
    // naming no company.
    const auto deal = project->dealId ? heldValue(clients->dealDetails(), *project->dealId) : std::nullopt;

    const bool tracksCompanies = !workspace || workspace->tracksCompanies();
    setMenuButtonText(m_buttons[u"company"_s], named(RelatedNames::Kind::company, project->companyId,
                                                     u"Add company"_s, u"Unavailable company"_s));
    // When the linked deal names a company, the project's company cannot be picked by hand. The
    // button is disabled and the caption says why, for example "Company follows the deal."
    const bool companyFollowsDeal = deal && deal->deal.companyId;
    m_buttons[u"company"_s]->setEnabled(!companyFollowsDeal);
    m_buttons[u"company"_s]->setVisible(tracksCompanies);
    m_labels[u"company"_s]->setVisible(tracksCompanies);
    m_companyCaption->setText(u"Company follows the "_s + noun + u"."_s);
    // Both conditions are needed: a workspace that does not track companies hides the row, and a
    // caption about it would then stand alone.
    m_companyCaption->setVisible(tracksCompanies && companyFollowsDeal);

    setMenuButtonText(m_buttons[u"customer"_s], named(RelatedNames::Kind::contact, project->contactId,
                                                      u"Add customer"_s, u"Unavailable person"_s));

    for (const auto& [key, day] :
         {std::pair{u"startDate"_s, project->startDate}, std::pair{u"targetDate"_s, project->targetDate}}) {
        QToolButton* button = m_buttons[key];
        button->setText(day ? RelativeDate::dueDay(*day) : u"Add date"_s);
        button->setIcon(OrvaneSymbols::icon(u"calendar"_s, OrvaneColor::textSecondary()));
    }

    m_updated->setText(u"Updated "_s +
                       RelativeDate::shortText(project->updatedAt, QDateTime::currentDateTimeUtc()));
    // The ellipsis marks that archiving asks for confirmation first, whereas restoring acts at
    // once.
    m_archive->setText(project->archivedAt ? u"Restore"_s : u"Archive…"_s);
}

// The closure owns a reference to the store and the input, so it does not depend on the panel
// staying alive. The rows are not touched here; they follow when the store reports its change.
void ProjectInspector::save(UpdateProjectInput input) {
    runReported(m_app, [store = m_store, input = std::move(input)] { return store->update(input); });
}

// Prepares the state the popover's buttons rely on: m_dateField tells setDate() and clearDate()
// which date to write, and m_dateDraft holds the day to store.
void ProjectInspector::openDatePopover(const QString& field) {
    const auto project = m_store->project();
    if (!project)
        return;
    m_dateField = field;
    const auto day = field == u"startDate"_s ? project->startDate : project->targetDate;
    // The draft is set directly because the calendar signals only when its selection changes.
    // Opening on the day already selected would otherwise leave an old draft in place. A project
    // without this date starts from today.
    m_dateDraft = day ? day->date(QTimeZone::systemTimeZone()).toLocalTime() : QDateTime::currentDateTime();
    m_calendar->setSelectedDate(m_dateDraft.date());
    // Clear is available only if there is a date to remove.
    m_clear->setEnabled(day.has_value());
    m_popover->adjustSize();
    QToolButton* anchor = m_buttons[field];
    // A popup is a top-level window, so it needs global coordinates. It is placed 4 pixels below
    // the button, aligned with its left edge.
    m_popover->move(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
    m_popover->show();
}

void ProjectInspector::setDate() {
    // Only the draft's date is used; its time is replaced by noon, well away from midnight, where
    // a clock change could move the value to a neighbouring day. A draft of 2 March 23:40 becomes
    // 2 March 12:00 and is stored as 2 March.
    const CalendarDay day =
        CalendarDay::fromDate(QDateTime(m_dateDraft.date(), QTime(12, 0)), QTimeZone::systemTimeZone());
    UpdateProjectInput input;
    if (m_dateField == u"startDate"_s)
        input.startDate = Patch<CalendarDay>(day);
    else
        input.targetDate = Patch<CalendarDay>(day);
    m_popover->hide();
    save(std::move(input));
}

// Writes an explicit null to the date named by m_dateField. As in setDate(), any name other than
// "startDate" means the target date.
void ProjectInspector::clearDate() {
    UpdateProjectInput input;
    if (m_dateField == u"startDate"_s)
        input.startDate = Patch<CalendarDay>::null();
    else
        input.targetDate = Patch<CalendarDay>::null();
    m_popover->hide();
    save(std::move(input));
}

// Counts the issues the store holds that are still open, for the archive question. An issue whose
// status type the lookup does not know counts as open: with 3 open, 2 closed and 1 unknown the
// result is 4.
qint64 ProjectInspector::activeIssueCount() const {
    const WorkspaceLookup& lookup =
        m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();
    qint64 count = 0;
    for (const IssueListItem& item : m_store->issues()) {
        const auto type = lookup.statusType(item.issue.statusId);
        if (!type || type->isOpen())
            ++count;
    }
    return count;
}

// Picks the direction from the project's current state, not from the button's text. Restoring
// saves straight away; archiving saves only after the user confirms, and declining leaves the
// project unchanged.
void ProjectInspector::archiveOrRestore() {
    const auto project = m_store->project();
    if (!project)
        return;
    UpdateProjectInput input;
    if (project->archivedAt) {
        input.archived = false;
    } else {
        if (!planningConfirm()(this, u"Archive "_s + project->name + u"?"_s,
                               projectArchiveMessage(activeIssueCount()), u"Archive project"_s))
            return;
        input.archived = true;
    }
    save(std::move(input));
}

} // namespace orvane
