/*
 * Builds one dialog that either creates an initiative or edits an existing one, depending on
 * whether a record was passed in. The constructor fills the fields from that record, then
 * loadChoices() fetches the lists behind the parent and company fields, and store signals refill
 * those two through syncParents() and syncCompanies() without losing what the person picked. On
 * saving, the fields are read into a create or an update input, and for an edit only the
 * differences from the opened record go out. send() then talks to the store as a coroutine that
 * can outlive the dialog, and closes it on success or shows the error and leaves it open.
 */
#include "app/planning/InitiativeFormSheet.h"

#include "app/clients/ClientFormSheets.h"
#include "kit/stores/FormChanges.h"

#include "api/core/TextTrim.h"
#include "app/planning/PlanningText.h"
#include "app/planning/PlanningWidgets.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/fields/CrmFields.h"
#include "design/page/FormSheetChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

// m_existing settles the mode for the life of the sheet and is not refreshed when the store
// changes, since save() needs the record as it was when the sheet opened.
InitiativeFormSheet::InitiativeFormSheet(AppModel* app, MacRouter* router,
                                         std::shared_ptr<WorkspaceStores> stores,
                                         std::optional<Initiative> existing, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_existing(std::move(existing)) {
    setObjectName(u"InitiativeFormSheet"_s);
    const QString title = m_existing ? u"Edit initiative"_s : u"New initiative"_s;
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(500);
    const WorkspaceLookup& lookup =
        m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();

    auto* form = new QWidget;
    // The style's margins, as the other form sheets have: the labels keep off the sheet's edge.
    auto* column = new QVBoxLayout(form);
    column->setSpacing(16);
    auto* first = new QFormLayout;
    m_name = new QLineEdit(form);
    first->addRow(u"Name"_s, m_name);
    m_objective = new QPlainTextEdit(form);
    m_objective->setFont(OrvaneFont::body());
    m_objective->setMinimumHeight(96);
    first->addRow(u"Objective"_s, m_objective);
    first->addRow(new TokenLabel(
        u"The objective accepts Markdown."_s, OrvaneFont::subheadline(),
        [] { return OrvaneColor::textSecondary(); }, form));
    column->addLayout(first);

    auto* properties = new QWidget(form);
    auto* fields = new QFormLayout(properties);
    fields->setContentsMargins(0, 0, 0, 0);
    m_status = new QComboBox(properties);
    // The item data holds the wire value and the title is just for show: reading the field back
    // and selecting a value both go through the data.
    for (const InitiativeStatus& status : InitiativeStatus::knownCases())
        m_status->addItem(status.title(), status.wireValue());
    fields->addRow(u"Status"_s, m_status);
    m_health = new QComboBox(properties);
    for (const Health& health : Health::knownCases())
        m_health->addItem(health.title(), health.wireValue());
    fields->addRow(u"Health"_s, m_health);
    m_priority = new QComboBox(properties);
    for (OrvanePriority priority : priorityMenuOrder)
        m_priority->addItem(priorityLabel(priority), toWire(priority));
    fields->addRow(u"Priority"_s, m_priority);
    m_owner = new QComboBox(properties);
    // The invalid QVariant stands for "none", so isValid() on the current data tells an empty
    // choice from an id. The parent field follows the same convention.
    m_owner->addItem(u"No owner"_s, QVariant());
    for (const User& user : lookup.users())
        m_owner->addItem(user.name.value_or(user.email), user.id);
    fields->addRow(u"Owner"_s, m_owner);
    // Left without items on purpose: syncParents() takes a count of 0 as the sign that this is the
    // first fill and that the record's own parent is to be chosen.
    m_parent = new QComboBox(properties);
    fields->addRow(u"Parent initiative"_s, m_parent);
    m_target = new OptionalDayPicker(std::nullopt, QDateTime::currentDateTime(), properties);
    fields->addRow(u"Target date"_s, m_target);
    column->addWidget(planningSection(u"Properties"_s, properties, form));

    // This container stays for the life of the sheet, while syncCompanies() replaces what is
    // inside it.
    m_companiesSection = new QWidget(form);
    column->addWidget(m_companiesSection);
    new QVBoxLayout(m_companiesSection);
    m_companiesSection->layout()->setContentsMargins(0, 0, 0, 0);

    // Initial values, from the initiative when editing.
    if (m_existing) {
        m_name->setText(m_existing->name);
        m_objective->setPlainText(m_existing->objectiveMd.value_or(QString()));
        // A value the client does not know is shown as it came and, unless the person picks
        // another, sent back as it came.
        const auto unknownShown = [](QComboBox* field, const auto& value) {
            if (!value.isKnown())
                field->addItem(value.displayTitle(), value.wireValue());
        };
        // These additions must come before the selections below. findData() gives -1 for a value
        // that is not in the list, which would leave the field with nothing chosen.
        unknownShown(m_status, m_existing->status);
        unknownShown(m_health, m_existing->health);
        unknownShown(m_priority, m_existing->priority);
        m_status->setCurrentIndex(m_status->findData(m_existing->status.wireValue()));
        m_health->setCurrentIndex(m_health->findData(m_existing->health.wireValue()));
        // A known priority is looked up by the wire form of its rank, the same form the items were
        // filled with; an unknown one by the raw value added just above.
        m_priority->setCurrentIndex(m_priority->findData(m_existing->priority.isKnown()
                                                             ? toWire(priorityRank(m_existing->priority))
                                                             : m_existing->priority.wireValue()));
        if (m_existing->ownerId && m_owner->findData(*m_existing->ownerId) < 0) {
            // A departed owner, or a directory not loaded yet: the id stays and goes back as it came.
            m_owner->addItem(u"Unavailable owner"_s, *m_existing->ownerId);
        }
        // Index 0 is "No owner". The max() turns a -1 from findData() into that entry rather than
        // an empty field.
        m_owner->setCurrentIndex(m_existing->ownerId ? std::max(0, m_owner->findData(*m_existing->ownerId))
                                                     : 0);
        m_target->setDay(m_existing->targetDate);
    } else {
        m_status->setCurrentIndex(0);
        // A new initiative starts at the unknown health, looked up by value, so the order of the
        // health list does not matter here; status and priority simply start at their first entry.
        m_health->setCurrentIndex(m_health->findData(Health(Health::unknownHealth).wireValue()));
        m_priority->setCurrentIndex(0);
    }
    // Both run before the chrome exists, so nothing they call may count on m_chrome.
    syncParents();
    syncCompanies();

    m_chrome = new FormSheetChrome(
        title, m_existing ? u"Save changes"_s : u"Create"_s, [this] { reject(); }, [this] { save(); }, form,
        nullptr, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chrome);
    // Connected to all the fields and not just the name, because for a new initiative canSave()
    // judges the whole input.
    auto refresh = [this] { m_chrome->setCanSave(canSave()); };
    connect(m_name, &QLineEdit::textChanged, this, refresh);
    connect(m_objective, &QPlainTextEdit::textChanged, this, refresh);
    // Connected after the initial values are set, so filling the form does not run the check; the
    // direct refresh() below does it once.
    for (QComboBox* field : {m_status, m_health, m_priority, m_owner, m_parent})
        connect(field, &QComboBox::currentIndexChanged, this, refresh);
    connect(m_target, &OptionalDayPicker::dayChanged, this, refresh);
    refresh();

    // A change in the store can bring new parents to offer, or the detail that makes the current
    // companies known.
    connect(m_stores->initiatives(), &InitiativeStore::changed, this, [this] {
        syncParents();
        syncCompanies();
    });
    connect(m_stores->clients(), &ClientsStore::companiesChanged, this, &InitiativeFormSheet::syncCompanies);
    // Started last: the task begins running at once, and the connections above must be in place to
    // catch the changes it causes.
    loadChoices(this, m_stores, m_existing ? std::optional<QString>(m_existing->id) : std::nullopt);
}

// Without a workspace to ask, companies count as tracked.
bool InitiativeFormSheet::tracksCompanies() const {
    return !m_stores->workspace() || m_stores->workspace()->tracksCompanies();
}

// Static, with the stores held by shared pointer, so that it can go on when the sheet closes in
// between. self is tested after each wait before it is used. It returns nothing to the form: what
// it loads comes back through the store signals connected in the constructor.
QCoro::Task<void> InitiativeFormSheet::loadChoices(QPointer<InitiativeFormSheet> self,
                                                   std::shared_ptr<WorkspaceStores> stores,
                                                   std::optional<QString> id) {
    QPointer<InitiativeStore> initiatives = stores->initiatives();
    co_await initiatives->restoreAndRefresh();
    // The current companies come with the detail; without it they cannot be offered.
    if (self && id && initiatives && !initiatives->details().contains(*id))
        co_await initiatives->loadDetail(*id);
    if (!self)
        co_return;
    QPointer<ClientsStore> clients = stores->clients();
    // The companies are read just when none are held and the workspace tracks them; a list that is
    // already there is used as it is.
    if (clients && self->tracksCompanies() && clients->companies().isEmpty())
        co_await clients->restoreAndRefresh();
}

// Refills the parent list and keeps the choice. The first fill takes the parent from the record,
// later ones take what the field shows. Say the record has parent A and the person picked B: after
// a store change B is chosen again. Had they picked "None", the data would be invalid but the
// count above 0, so A does not come back.
void InitiativeFormSheet::syncParents() {
    const QVariant chosen = m_parent->count() > 0 ? m_parent->currentData()
                                                  : (m_existing && m_existing->parentInitiativeId
                                                         ? QVariant(*m_existing->parentInitiativeId)
                                                         : QVariant());
    // Clearing and refilling would otherwise send index changes for states that last only until
    // the end of this method.
    const QSignalBlocker blocker(m_parent);
    m_parent->clear();
    m_parent->addItem(u"None"_s, QVariant());
    // Qualified because the member function of the same name hides the free one.
    const QList<Initiative> offered =
        orvane::parentChoices(m_stores->initiatives()->initiatives(),
                              m_existing ? std::optional<QString>(m_existing->id) : std::nullopt);
    for (const Initiative& initiative : offered)
        m_parent->addItem(initiative.name, initiative.id);
    // An archived parent, or a list not loaded yet: the id stays chosen and goes back as it came.
    if (chosen.isValid() && m_parent->findData(chosen) < 0)
        m_parent->addItem(u"Unavailable initiative"_s, chosen);
    const int index = chosen.isValid() ? m_parent->findData(chosen) : 0;
    // Index 0 is "None", which also catches a choice that was not found.
    m_parent->setCurrentIndex(std::max(0, index));
}

// Starts at 1 to skip "None". An "Unavailable initiative" entry is included when there is one.
QStringList InitiativeFormSheet::parentChoices() const {
    QStringList ids;
    for (int i = 1; i < m_parent->count(); ++i)
        ids.append(m_parent->itemData(i).toString());
    return ids;
}

// Keeps "unknown" apart from "none": a new initiative gives an empty list, an edited one whose
// detail is not held gives nullopt, and otherwise the ids are those in the detail. Callers rely on
// the difference, as taking unknown for empty would make the current companies look removed.
std::optional<QStringList> InitiativeFormSheet::existingCompanyIds() const {
    if (!m_existing)
        return QStringList();
    const auto detail = m_stores->initiatives()->details().constFind(m_existing->id);
    if (detail == m_stores->initiatives()->details().cend())
        return std::nullopt;
    // Every target the service named, those that do not decode as a whole company too: a list
    // sent without one removes it.
    QStringList ids;
    for (const RecordReference& company :
         withReferencesTo(detail->targetCompanyReferences, detail->targetCompanies))
        ids.append(company.id);
    return ids;
}

// True from the start for a new initiative, whose list is known to be empty; for an edit it turns
// true once the detail is held.
bool InitiativeFormSheet::offersCompanies() const {
    return tracksCompanies() && existingCompanyIds().has_value();
}

void InitiativeFormSheet::setCompanyIds(const QStringList& ids) {
    m_companyIds = ids;
    // The chrome is built after the first syncCompanies(), so it can still be null.
    if (m_chrome)
        m_chrome->setCanSave(canSave());
}

// Rebuilds the company menu from the stores. It runs again after each change to the initiatives or
// the companies, so the picks live in m_companyIds and not in the menu, which is replaced each
// time.
void InitiativeFormSheet::syncCompanies() {
    m_companiesSection->setVisible(tracksCompanies());
    if (!tracksCompanies())
        return;
    const auto existing = existingCompanyIds();
    // Taken from the record once, at the first call where the ids are known. If the service holds
    // A and B and the person removes B, a later sync leaves A alone instead of bringing B back.
    if (existing && !m_companiesSeeded) {
        m_companiesSeeded = true;
        m_companyIds = *existing;
    }
    // A target the companies list does not hold (archived, or made since it was read) is still the
    // initiative's: offered as the service named it, so that it shows and is sent back.
    QList<RecordChoice> listed;
    for (const Company& company : m_stores->clients()->companies()) {
        if (!company.archivedAt)
            listed.append({company.id, company.name});
    }
    QList<RecordChoice> given;
    if (m_existing) {
        const auto detail = m_stores->initiatives()->details().constFind(m_existing->id);
        if (detail != m_stores->initiatives()->details().cend()) {
            for (const RecordReference& company :
                 withReferencesTo(detail->targetCompanyReferences, detail->targetCompanies))
                given.append({company.id, company.name.value_or(QString())});
        }
    }
    QList<MultiSelectMenu::Option> options;
    // The present picks are passed along with both lists, so that a chosen id is taken into
    // account even when neither list has it.
    for (const RecordChoice& choice : choicesKeeping(listed, given, m_companyIds))
        options.append({choice.id, choice.label});
    QLayout* layout = m_companiesSection->layout();
    // takeAt() hands over the layout item but not the widget in it, so the two are disposed of
    // separately. The widget is hidden at once because deleteLater() acts only when the event loop
    // gets to it.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    m_companies = new MultiSelectMenu(u"Companies"_s, options, m_companyIds);
    // Disabled until the current companies are known; a choice made before then would have no base
    // to be compared with, and the seeding above would replace it.
    m_companies->setEnabled(offersCompanies());
    connect(m_companies, &MultiSelectMenu::selectedChanged, this, &InitiativeFormSheet::setCompanyIds);
    const QString noun =
        m_stores->workspace() ? m_stores->workspace()->pipelineNoun().pluralTitle().toLower() : u"deals"_s;
    auto* footer = new TokenLabel(
        offersCompanies()
            ? u"Companies this initiative aims at; those on its "_s + noun + u" are counted automatically."_s
            : u"The initiative's current companies are loading; they can be changed once "
              u"they are known."_s,
        OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); });
    footer->setWordWrap(true);
    auto* box = new QWidget;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_companies);
    boxLayout->addWidget(footer);
    layout->addWidget(planningSection(u"Target companies"_s, box));
}

// Leaves out what is empty instead of sending blanks: a blank objective, no owner, no parent and
// no companies stay unset. The name loses outer spaces and tabs, while the objective loses line
// breaks at its ends too. canSave() also calls this, so it must stay free of side effects.
CreateInitiativeInput InitiativeFormSheet::createInput() const {
    CreateInitiativeInput input;
    input.name = trimSpacesAndTabs(m_name->text());
    const QString objective = m_objective->toPlainText().trimmed();
    if (!objective.isEmpty())
        input.objectiveMd = objective;
    input.status = InitiativeStatus::fromWire(m_status->currentData().toString());
    input.health = Health::fromWire(m_health->currentData().toString());
    input.priority = IssuePriority::fromWire(m_priority->currentData().toString());
    if (m_owner->currentData().isValid())
        input.ownerId = m_owner->currentData().toString();
    if (m_parent->currentData().isValid())
        input.parentInitiativeId = m_parent->currentData().toString();
    input.targetDate = m_target->day();
    if (tracksCompanies() && !m_companyIds.isEmpty())
        input.companyIds = m_companyIds;
    return input;
}

// Reads the whole form for an edit, and needs m_existing. Cleared fields become an explicit null,
// which asks for the value to be removed, whereas an unset field asks for nothing. An objective
// holding just a line break trims to empty and is sent as null. save() later cuts the result down
// to what was changed.
UpdateInitiativeInput InitiativeFormSheet::updateInput() const {
    UpdateInitiativeInput input;
    input.name = trimSpacesAndTabs(m_name->text());
    const QString objective = m_objective->toPlainText().trimmed();
    input.objectiveMd = objective.isEmpty() ? Patch<QString>::null() : Patch<QString>(objective);
    // A value the client does not know is a choice of its own and goes back as it came.
    input.status = m_status->currentIndex() >= 0
                       ? InitiativeStatus::fromWire(m_status->currentData().toString())
                       : m_existing->status;
    input.health = m_health->currentIndex() >= 0 ? Health::fromWire(m_health->currentData().toString())
                                                 : m_existing->health;
    input.priority = IssuePriority::fromWire(m_priority->currentData().toString());
    input.ownerId = m_owner->currentData().isValid() ? Patch<QString>(m_owner->currentData().toString())
                                                     : Patch<QString>::null();
    input.parentInitiativeId = m_parent->currentData().isValid()
                                   ? Patch<QString>(m_parent->currentData().toString())
                                   : Patch<QString>::null();
    const auto day = m_target->day();
    input.targetDate = day ? Patch<CalendarDay>(*day) : Patch<CalendarDay>::null();
    // Left unset while the current companies are unknown. existingCompanyIds() has a value
    // whenever offersCompanies() is true, so it can be read directly here.
    if (offersCompanies()) {
        const QStringList existing = *existingCompanyIds();
        // Compared as sets, so order does not count: picks of B, A against a held A, B are no
        // change, while A alone is one and sends the full new list.
        if (QSet<QString>(m_companyIds.cbegin(), m_companyIds.cend()) !=
            QSet<QString>(existing.cbegin(), existing.cend()))
            input.companyIds = m_companyIds;
    }
    return input;
}

// Both modes need a name that is not blank. An edit can then be saved even if nothing was changed,
// in which case save() just closes the sheet; for a new initiative m_creation has the last word on
// the input.
bool InitiativeFormSheet::canSave() const {
    if (trimSpacesAndTabs(m_name->text()).isEmpty())
        return false;
    return m_existing || m_creation.offers(createInput());
}

void InitiativeFormSheet::save() {
    // The flag is tested as well as the button state, so a second call while a save is under way
    // sends nothing.
    if (m_saving || !canSave())
        return;
    // An edit sends only what the person changed against the initiative as the sheet was opened on
    // it; a field changed elsewhere meanwhile is refused rather than overwritten. The companies are
    // already sent only when they differ from those the service holds.
    UpdateInitiativeInput update;
    if (m_existing) {
        update = updateInput();
        // Set aside while the other fields are compared, since updateInput() has already compared
        // the companies with the detail; they are put back before sending.
        const std::optional<QList<QString>> companyIds = update.companyIds;
        update.companyIds.reset();
        // The record as the store holds it now, from the detail if there is one and else from the
        // list. It stays empty when neither has it.
        std::optional<Initiative> now;
        const auto detail = m_stores->initiatives()->details().constFind(m_existing->id);
        if (detail != m_stores->initiatives()->details().cend()) {
            now = detail->initiative;
        } else {
            for (const Initiative& initiative : m_stores->initiatives()->initiatives()) {
                if (initiative.id == m_existing->id)
                    now = initiative;
            }
        }
        std::optional<UpdateInitiativeInput> changed;
        try {
            changed = changedSince(update, *m_existing, now,
                                   u"The initiative \u201c%1\u201d"_s.arg(m_existing->name));
        } catch (...) {
            // Returns before m_saving is set, so the sheet stays open with the message and the
            // person can save again.
            m_chrome->setError(PresentableError::from(std::current_exception()).message());
            return;
        }
        // Nothing differs, so the sheet closes without a request. If only the companies differ,
        // changed is empty but companyIds is not, and the update goes out with the companies
        // alone.
        if (!changed && !companyIds) {
            accept();
            return;
        }
        update = changed.value_or(UpdateInitiativeInput{});
        update.companyIds = companyIds;
    }
    // Set before send(), which starts running right away and resets both when it is done.
    m_saving = true;
    m_chrome->setSaving(true);
    // Hands over the input and the list as it is before the request; after a failure settle() is
    // given the list as it is then.
    if (!m_existing)
        m_creation.sending(createInput(), m_stores->initiatives()->initiatives());
    send(this, m_stores, m_router, m_existing ? std::optional<QString>(m_existing->id) : std::nullopt,
         createInput(), std::move(update));
}

// Creates when id is empty and updates otherwise. The arguments are taken by value because they
// must last across the waits, and self may become null at any of them.
QCoro::Task<void> InitiativeFormSheet::send(QPointer<InitiativeFormSheet> self,
                                            std::shared_ptr<WorkspaceStores> stores,
                                            QPointer<MacRouter> router, std::optional<QString> id,
                                            CreateInitiativeInput create, UpdateInitiativeInput update) {
    QPointer<InitiativeStore> initiatives = stores->initiatives();
    std::optional<QString> error;
    std::exception_ptr failure;
    std::optional<Initiative> created;
    try {
        if (id)
            co_await initiatives->update(*id, std::move(update));
        else
            created = co_await initiatives->create(std::move(create));
    } catch (...) {
        // Kept as an exception as well as a message: settle() takes the exception, the sheet shows
        // the text.
        failure = std::current_exception();
        error = PresentableError::from(failure).message();
    }
    // The list was read again: a new initiative there named as the one sent is the one made.
    if (error && !id && self && initiatives) {
        created = self->m_creation.settle(failure, initiatives->initiatives(), madeByName<Initiative>);
        // With the initiative found, the failure is dropped and the rest runs as for a normal
        // success, including the move to its page.
        if (created)
            error.reset();
    }
    if (!error) {
        // Done before self is tested, so the new initiative's page opens even if the sheet was
        // closed during the request.
        if (created && router)
            router->push(ContentSelection::of(ContentSelection::Kind::initiative, created->id));
        // Awaited before the sheet closes, so the detail has been asked for again by the time the
        // person is back on the page.
        if (id && initiatives)
            co_await initiatives->loadDetail(*id);
    }
    if (!self)
        co_return;
    // Reset on success and on failure alike, before the outcome is shown.
    self->m_saving = false;
    self->m_chrome->setSaving(false);
    if (error) {
        self->m_chrome->setError(error);
        // Worked out again, because what m_creation offers can depend on the attempt that has just
        // ended.
        self->m_chrome->setCanSave(self->canSave());
    } else {
        self->accept();
    }
}

} // namespace orvane
