/*
 * Builds the sheets that create, edit and archive companies and contacts, together with the
 * optional day field they use. The widgets write what the person enters into a draft held by the
 * sheet, and the Save button follows what that draft allows. Saving lets the concrete sheet
 * prepare its draft, then a coroutine awaits its write, shows a toast, announces the record,
 * closes the sheet and, for a new record, opens its page. A failure leaves the sheet open with a
 * message. The sheet can be closed while a request runs, so the coroutines hold it by guarded
 * pointer and look again after waiting.
 */
#include "app/clients/ClientFormSheets.h"
#include "app/clients/RelatedNames.h"
#include "kit/stores/FormChanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/shell/AppModel.h"
#include "app/shell/ToastCenter.h"
#include "design/fields/CrmFields.h"
#include "design/page/FormSheetChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/crm/CrmOptions.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/DateFieldFormat.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// No location stays no location, rather than becoming one with empty lines. The values below are
// matched by position, so their order has to follow the members of the field's own struct.
std::optional<MacLocationField::Location> toField(const std::optional<CrmLocation>& location) {
    if (!location)
        return std::nullopt;
    return MacLocationField::Location{location->line1,  location->line2,      location->city,
                                      location->region, location->postalCode, location->country};
}

// The way back from the field: a cleared field gives null, which the draft then holds as having no
// location.
std::optional<CrmLocation> fromField(const std::optional<MacLocationField::Location>& location) {
    if (!location)
        return std::nullopt;
    CrmLocation result;
    result.line1 = location->line1;
    result.line2 = location->line2;
    result.city = location->city;
    result.region = location->region;
    result.postalCode = location->postalCode;
    result.country = location->country;
    return result;
}

// A picker of option identifiers with a first row meaning none.
QComboBox* optionPicker(const QString& none, const QList<CrmOptions::Option>& options,
                        const std::optional<QString>& current,
                        std::function<void(std::optional<QString>)> changed) {
    auto* box = new QComboBox;
    // Added first and without an identifier, so row 0 means none to the handler below; with two
    // options, their identifiers sit in rows 1 and 2.
    box->addItem(none);
    for (const CrmOptions::Option& option : options)
        box->addItem(option.label, option.id);
    if (current) {
        // An identifier that no option carries is found at -1, which becomes row 0. The box then
        // reads as none, but the caller's value stays as it was, because setting the index from
        // code does not emit the signal the handler listens to.
        const int index = box->findData(*current);
        box->setCurrentIndex(std::max(0, index));
    }
    // The activated signal comes from a choice by the person, not from code that fills the box or
    // sets its index. The callback is moved into the handler because it has to outlive this call.
    QObject::connect(box, &QComboBox::activated, box, [box, changed = std::move(changed)](int index) {
        changed(index <= 0 ? std::nullopt : std::optional<QString>(box->itemData(index).toString()));
    });
    return box;
}

QPlainTextEdit* descriptionEditor(const QString& text, std::function<void(const QString&)> changed) {
    auto* editor = new QPlainTextEdit(text);
    editor->setMinimumHeight(72);
    // Tab goes on to the next field of the form instead of putting a tab character into the text.
    editor->setTabChangesFocus(true);
    // The signal carries no text, so the handler reads the whole of it back from the editor at
    // each change.
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor,
                     [editor, changed = std::move(changed)] { changed(editor->toPlainText()); });
    return editor;
}

// Matched by position like the location above: a member added to or moved in the field's value
// needs the same change here.
MacSocialFields::Value toField(const SocialDraft& draft) {
    return {draft.angellist, draft.facebook, draft.instagram, draft.linkedin, draft.x, draft.xFollowerCount};
}

SocialDraft fromField(const MacSocialFields::Value& value) {
    SocialDraft draft;
    draft.angellist = value.angellist;
    draft.facebook = value.facebook;
    draft.instagram = value.instagram;
    draft.linkedin = value.linkedin;
    draft.x = value.x;
    draft.xFollowerCount = value.xFollowerCount;
    return draft;
}

TokenLabel* sectionHead(const QString& text) {
    return new TokenLabel(text, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); });
}

// A multi-value field bound to `values`.
MacMultiValueField* multiValueField(const QString& label, FieldRules::MultiValueKind kind,
                                    QStringList* values) {
    auto* field = new MacMultiValueField(label, kind, *values);
    // The handler keeps the pointer itself, so the list must live as long as the field. The
    // callers pass lists inside the sheet's own draft.
    QObject::connect(field, &MacMultiValueField::valuesChanged, field,
                     [values](const QStringList& now) { *values = now; });
    return field;
}

// The "Location" field, bound to `target`.
MacLocationField* locationField(std::optional<CrmLocation>* target) {
    auto* field = new MacLocationField(toField(*target));
    // As with the multi-value field, the target is written through a kept pointer and has to
    // outlive the field. Clearing the location writes null into it.
    QObject::connect(
        field, &MacLocationField::locationChanged, field,
        [target](const std::optional<MacLocationField::Location>& value) { *target = fromField(value); });
    return field;
}

// With no workspace to ask, the noun falls back to deals. A plural title of "Deals" gives
// "Associated deals".
QString associatedTitle(const WorkspaceStore* workspace) {
    const PipelineNoun noun = workspace ? workspace->pipelineNoun() : PipelineNoun(PipelineNoun::deals);
    return u"Associated "_s + noun.pluralTitle().toLower();
}

} // namespace

// ---- OptionalDayPicker ---------------------------------------------------------------

OptionalDayPicker::OptionalDayPicker(std::optional<CalendarDay> day, const QDateTime& date, QWidget* parent)
    : QWidget(parent)
    , m_day(day)
    , m_date(date.toLocalTime().date()) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_toggle = new QCheckBox(this);
    m_toggle->setAccessibleName(u"Set a day"_s);
    m_picker = new QDateEdit(this);
    m_picker->setCalendarPopup(true);
    m_picker->setDisplayFormat(dateFieldFormat());
    row->addWidget(m_toggle);
    row->addWidget(m_picker);
    row->addStretch(1);
    // The early return covers a box that already agrees with the held day, so only a real switch
    // on or off goes further. Switching on takes the date the picker is showing in its disabled
    // state.
    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) {
        if (on == m_day.has_value())
            return;
        // Noon keeps the moment well inside the day, away from the hours around midnight that a
        // clock change can skip in some time zones.
        setDay(on ? std::optional(
                        CalendarDay::fromDate(QDateTime(m_date, QTime(12, 0)), QTimeZone::systemTimeZone()))
                  : std::nullopt);
    });
    connect(m_picker, &QDateEdit::userDateChanged, this, [this](const QDate& picked) {
        if (!m_day)
            return;
        // Remembered apart from the day itself, so that the choice survives switching the box off.
        // Starting unset, switching on gives the date passed in; after picking 3 March, switching
        // off and on again gives 3 March.
        m_date = picked;
        setDay(CalendarDay::fromDate(QDateTime(picked, QTime(12, 0)), QTimeZone::systemTimeZone()));
    });
    refresh();
}

// Both handlers change the day through here. An equal day returns early, so dayChanged is sent for
// real changes alone, and the widgets are brought up to date before listeners hear of it.
void OptionalDayPicker::setDay(std::optional<CalendarDay> day) {
    if (m_day == day)
        return;
    m_day = day;
    refresh();
    Q_EMIT dayChanged(m_day);
}

void OptionalDayPicker::refresh() {
    // Without the blockers, setting the box and the date below would call the handlers above, as
    // if the person had made the change.
    const QSignalBlocker toggleBlocker(m_toggle);
    const QSignalBlocker pickerBlocker(m_picker);
    m_toggle->setChecked(m_day.has_value());
    m_picker->setEnabled(m_day.has_value());
    // With no day set, the disabled picker still shows a date: the one that switching on would
    // take.
    m_picker->setDate(m_day ? m_day->date(QTimeZone::systemTimeZone()).date() : m_date);
}

// ---- ClientFormSheet -----------------------------------------------------------------

ClientFormSheet::ClientFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                                 QWidget* parent)
    : QDialog(parent)
    , m_stores(std::move(stores))
    , m_app(app)
    , m_router(router) {
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(520);
}

// The last step of building a sheet. The concrete constructors call it once their draft and fields
// exist, because the refresh at its end asks canSave, which reads them.
void ClientFormSheet::finish(const QString& title, const QString& saveLabel, QWidget* form,
                             const QString& noun, bool archived) {
    setWindowTitle(title);
    // A record that does not exist yet has nothing to archive, so a new sheet leaves this pointer
    // null. The code that uses the controls later has to allow for that.
    if (!isNew()) {
        m_archive = new ArchiveRestoreControls(
            noun, archived, false, [this] { setArchived(true); }, [this] { setArchived(false); });
    }
    m_chrome = new FormSheetChrome(
        title, saveLabel, [this] { reject(); }, [this] { save(); }, form, m_archive, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chrome);
    refreshCanSave();
}

QLineEdit* ClientFormSheet::makeNameField(const QString& text, const QString& placeholder,
                                          std::function<void(const QString&)> changed) {
    m_name = new QLineEdit(text);
    m_name->setPlaceholderText(placeholder);
    // The callback comes first because it puts the text into the draft, and the refresh after it
    // judges that draft. In the other order the Save button would lag one keystroke behind.
    connect(m_name, &QLineEdit::textChanged, this, [this, changed = std::move(changed)](const QString& now) {
        changed(now);
        refreshCanSave();
    });
    return m_name;
}

// Does nothing until the chrome exists, so fields may call it while the sheet is still being
// built. A new record has a second condition: offersCreate must also agree to sending this
// creation.
void ClientFormSheet::refreshCanSave() {
    if (m_chrome)
        m_chrome->setCanSave(canSave() && (!isNew() || offersCreate()));
}

QComboBox* ClientFormSheet::makeActivityPicker(const std::optional<ConnectionStrength>& strength,
                                               std::function<void(ConnectionStrength)> picked) {
    auto* box = new QComboBox;
    for (const ConnectionStrength& known : ConnectionStrength::knownCases())
        box->addItem(CrmOptions::connectionStrengthLabel(known), known.wireValue());
    if (strength) {
        int index = box->findData(strength->wireValue());
        // A strength outside the known cases gets a row of its own at the end, so the sheet shows
        // what the record holds instead of some other value. After three known rows it would be
        // row 3, with a count of 4.
        if (index < 0) {
            box->addItem(strength->displayTitle(), strength->wireValue());
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    }
    // Only a pick by the person sets the value: none stays none until then.
    connect(box, &QComboBox::activated, this, [box, picked = std::move(picked)](int index) {
        picked(ConnectionStrength::fromWire(box->itemData(index).toString()));
    });
    return box;
}

// The order matters. The busy check stops a second press from starting a second write, and prepare
// may still change the draft by taking in pending text, so offersCreate is asked after it, about
// the draft that would really be sent.
void ClientFormSheet::save() {
    if (m_saving)
        return;
    if (const auto problem = prepare()) {
        m_chrome->setError(problem);
        return;
    }
    if (isNew() && !offersCreate())
        return; // the same creation is unconfirmed: not sent twice

    // An earlier failure stays in the bar until a later one replaces it.
    setBusy(true);
    // A QCoro task starts running at once and goes on after its returned handle is dropped. Busy
    // is therefore set before this call: a write that finishes without waiting clears it again
    // inside the call.
    run(this);
}

void ClientFormSheet::setBusy(bool busy) {
    m_saving = busy;
    m_chrome->setSaving(busy);
    if (m_archive)
        m_archive->setBusy(busy);
}

// Shares the busy flag with save, so an archive request and a save started from this sheet do not
// overlap.
void ClientFormSheet::setArchived(bool archived) {
    if (isNew() || m_saving)
        return;
    setBusy(true);
    runArchive(this, archived);
}

// Called straight from save, so the sheet is alive up to the first wait. What is needed later,
// such as the record kind and the router, is copied out before that point because the sheet may be
// gone when the answer comes.
QCoro::Task<void> ClientFormSheet::run(QPointer<ClientFormSheet> self) {
    std::optional<SavedRecord> saved;
    std::optional<QString> error;
    const bool created = self->isNew();
    const ContentSelection::Kind kind = self->recordKind();
    QPointer<AppModel> app = self->m_app;
    QPointer<MacRouter> router = self->m_router;
    try {
        saved = co_await self->write();
    } catch (...) {
        error = PresentableError::from(std::current_exception()).message();
        // A creation whose answer was lost is taken as made when the list read again holds it.
        if (self && created)
            saved = self->madeDespite(std::current_exception());
    }
    // A creation recovered by madeDespite passes this test and is treated as a success; the
    // message caught above is then not shown.
    if (!saved) {
        if (self) {
            self->setBusy(false);
            self->m_chrome->setError(error);
            // The failure may have changed whether the same creation can be offered again, so the
            // Save button is worked out anew after the busy state ends.
            self->refreshCanSave();
        }
        co_return;
    }
    // The toast and the announcement do not depend on the sheet: a write that succeeds after the
    // sheet was closed is still reported.
    if (app)
        app->toasts()->show(OrvaneTone::ok, (created ? u"Created "_s : u"Saved "_s) + saved->name);
    if (saved->announce)
        saved->announce();
    // Looked at again here, because the announcement runs code from outside this function and the
    // sheet may have gone in the meantime.
    if (self) {
        self->setBusy(false);
        self->accept();
    }
    // Only a creation moves to the record's page; after an edit the person stays where they were.
    if (created && router)
        router->push(ContentSelection::of(kind, saved->id));
}

// Follows the same path as run, with two differences: a failure is shown as it is, with no search
// for a record made despite it, and success opens no page.
QCoro::Task<void> ClientFormSheet::runArchive(QPointer<ClientFormSheet> self, bool archived) {
    QPointer<AppModel> app = self->m_app;
    std::optional<SavedRecord> saved;
    std::optional<QString> error;
    try {
        saved = co_await self->writeArchived(archived);
    } catch (...) {
        error = PresentableError::from(std::current_exception()).message();
    }
    if (!saved) {
        if (self) {
            self->setBusy(false);
            self->m_chrome->setError(error);
        }
        co_return;
    }
    if (app)
        app->toasts()->show(OrvaneTone::ok, (archived ? u"Archived "_s : u"Restored "_s) + saved->name);
    if (saved->announce)
        saved->announce();
    if (self) {
        self->setBusy(false);
        self->accept();
    }
}

// ---- CrmRecordSheet ------------------------------------------------------------------

namespace {

// The deals linked to the record `id` as its held detail lists them; none while no detail of it
// is held, or when the service said the detail's related lists are incomplete (a list sent from
// it would unlink those it left out).
template <class Detail>
std::optional<QList<RecordReference>> linkedDealsIn(const QHash<QString, Detail>& details,
                                                    const QString& id) {
    const auto detail = details.constFind(id);
    if (detail == details.cend())
        return std::nullopt;
    // Tested at compile time, so one template serves detail types with and without this flag; for
    // a type that lacks it the check is left out.
    if constexpr (requires { detail->relatedHasMore; }) {
        if (detail->relatedHasMore)
            return std::nullopt;
    }
    return withReferencesTo(detail->dealReferences, detail->deals);
}

} // namespace

// Both pointers are kept by handlers and by later rebuilds, so they must point into something that
// lives as long as the sheet, as the drafts of the concrete sheets do.
void CrmRecordSheet::addSocialAndAssociations(QFormLayout* fields, SocialDraft* socials,
                                              QList<QString>* dealIds) {
    fields->addRow(sectionHead(u"Social"_s));
    m_social = new MacSocialFields(toField(*socials));
    // Refreshes the Save button as well, because text here that is not yet a value blocks saving
    // through socialsParsed.
    connect(m_social, &MacSocialFields::valueChanged, this, [this, socials] {
        *socials = fromField(m_social->value());
        refreshCanSave();
    });
    fields->addRow(m_social);

    fields->addRow(sectionHead(u"Associations"_s));
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    m_dealIds = dealIds;
    auto* holder = new QWidget;
    // A lasting place in the form for the deals menu: rebuildDeals swaps the menu inside it and
    // leaves the form's rows alone.
    m_dealsHolder = new QHBoxLayout(holder);
    m_dealsHolder->setContentsMargins(0, 0, 0, 0);
    fields->addRow(associatedTitle(workspace), holder);
    // A record's deals are what its own detail holds, never what the Clients page's searched and
    // capped list happens to hold: a change sends the whole list, and a deal left out of it is
    // unlinked at the service. They are offered once the sheet's own read of the record has
    // answered (or, offline, left the detail held before): one held from earlier may lack a deal
    // linked since.
    m_dealsSeeded = isNew();
    // Builds a first menu straight away. For an existing record it is disabled until seedDeals has
    // the linked deals; for a new one it can be used at once.
    rebuildDeals();
    if (!isNew())
        readLinkedDeals(this);
}

QCoro::Task<void> CrmRecordSheet::readLinkedDeals(QPointer<CrmRecordSheet> self) {
    QCoro::Task<void> read = self->readDetail();
    co_await std::move(read);
    if (!self)
        co_return;
    // Set before the call below, which returns without doing anything as long as no read has
    // finished.
    self->m_detailRead = true;
    self->seedDeals();
}

// Takes the record's linked deals into the draft, after the sheet's own read and again when the
// store's details change. If the draft and the original both hold d1 and d2 and the detail now
// lists d3 too, both become all three. If the person has already removed d2, the two differ and
// the draft is left alone.
void CrmRecordSheet::seedDeals() {
    if (!m_dealIds || !m_detailRead || (m_dealsSeeded && *m_dealIds != m_originalDealIds))
        return; // not read yet, or the person's own change of them stands
    // Null means the links are unknown, which is not the same as an empty list. A menu not yet
    // seeded then stays disabled, so the person cannot change a list that was never read.
    const std::optional<QList<RecordReference>> linked = linkedDeals();
    if (!linked)
        return;
    QList<QString> ids;
    for (const RecordReference& deal : *linked)
        ids.append(deal.id);
    // The same deals in the same order need no new menu, so the one on screen is left in place.
    if (m_dealsSeeded && ids == m_originalDealIds)
        return;
    // The original moves together with the draft. Otherwise a deal linked elsewhere would look
    // like the person's own change to the check at the top. The copy has to be taken before the
    // list is moved into the draft.
    m_originalDealIds = ids;
    *m_dealIds = std::move(ids);
    m_dealsSeeded = true;
    rebuildDeals();
}

void CrmRecordSheet::rebuildDeals() {
    if (!m_dealsHolder)
        return;
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    QList<RecordChoice> listed;
    for (const Deal& deal : clients ? clients->deals() : QList<Deal>()) {
        // Archived deals are not offered from the store's list, nor those the concrete sheet turns
        // down, such as deals of another company than the contact's.
        if (!deal.archivedAt && offersDeal(deal))
            listed.append({deal.id, deal.name});
    }
    // The record's own linked deals are gathered separately, since the store's list may lack them.
    // A deal that came without a name gets an empty label here.
    QList<RecordChoice> given;
    for (const RecordReference& deal : linkedDeals().value_or(QList<RecordReference>()))
        given.append({deal.id, deal.name.value_or(QString())});
    QList<MultiSelectMenu::Option> options;
    for (const RecordChoice& choice : choicesKeeping(listed, given, *m_dealIds))
        options.append({choice.id, choice.label});
    if (m_deals) {
        m_dealsHolder->removeWidget(m_deals);
        // Deletion waits for the event loop, so the old menu is hidden now; until then it would
        // still be a visible child of the holder beside its replacement.
        m_deals->hide();
        m_deals->deleteLater();
    }
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    m_deals = new MultiSelectMenu(associatedTitle(workspace), options, *m_dealIds);
    m_deals->setEnabled(m_dealsSeeded);
    connect(m_deals, &MultiSelectMenu::selectedChanged, this,
            [this](const QStringList& selected) { *m_dealIds = selected; });
    m_dealsHolder->addWidget(m_deals);
}

// A sheet without social fields has nothing left unparsed, so a null pointer counts as parsed.
bool CrmRecordSheet::socialsParsed() const {
    return !(m_social && m_social->hasUnparsedText());
}

// ---- CompanyFormSheet ----------------------------------------------------------------

CompanyFormSheet::CompanyFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                                   std::optional<Company> existing,
                                   std::function<void(const Company&)> onSaved, QWidget* parent)
    : CrmRecordSheet(std::move(stores), app, router, parent)
    , m_existing(std::move(existing))
    , m_onSaved(std::move(onSaved)) {
    setObjectName(u"CompanyFormSheet"_s);
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    if (m_existing) {
        m_draft = CompanyDraft(*m_existing, m_originalDealIds);
        if (clients)
            connect(clients, &ClientsStore::companyDetailsChanged, this, &CompanyFormSheet::seedDeals);
    } else if (workspace) {
        // A new company starts in the team of the current scope; the team picker below can change
        // or clear it.
        m_draft.teamId = workspace->scope().teamId();
    }

    // The draft must be filled before this point, as the fields take their starting values from it
    // while they are built.
    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    fields->addRow(u"Name"_s, makeNameField(m_draft.name, u"Company name"_s,
                                            [this](const QString& text) { m_draft.name = text; }));
    m_domains = multiValueField(u"Add a domain"_s, FieldRules::MultiValueKind::domain, &m_draft.domains);
    fields->addRow(u"Domains"_s, m_domains);
    fields->addRow(u"Description"_s, descriptionEditor(m_draft.descriptionMd, [this](const QString& text) {
                       m_draft.descriptionMd = text;
                   }));

    QList<CrmOptions::Option> teams;
    if (workspace) {
        for (const Team& team : workspace->lookup().teams())
            teams.append({team.id, team.name});
    }
    fields->addRow(u"Team"_s,
                   optionPicker(u"No team"_s, teams, m_draft.teamId,
                                [this](std::optional<QString> id) { m_draft.teamId = std::move(id); }));
    QList<MultiSelectMenu::Option> categories;
    for (const CrmOptions::Option& option : CrmOptions::companyCategories())
        categories.append({option.id, option.label});
    m_categories = new MultiSelectMenu(u"Categories"_s, categories, m_draft.categories);
    connect(m_categories, &MultiSelectMenu::selectedChanged, this,
            [this](const QStringList& selected) { m_draft.categories = selected; });
    fields->addRow(u"Categories"_s, m_categories);
    fields->addRow(u"Employees"_s, optionPicker(u"Not set"_s, CrmOptions::employeeRanges(),
                                                m_draft.employeeRange, [this](std::optional<QString> id) {
                                                    m_draft.employeeRange = std::move(id);
                                                }));
    m_activity = makeActivityPicker(m_draft.connectionStrength, [this](ConnectionStrength strength) {
        m_draft.connectionStrength = strength;
    });
    fields->addRow(CrmOptions::activityLabel, m_activity);
    // The current time only supplies the date shown while no foundation date is set; the draft
    // stays empty until the box is switched on.
    auto* founded = new OptionalDayPicker(m_draft.foundationDate, QDateTime::currentDateTime());
    connect(founded, &OptionalDayPicker::dayChanged, this,
            [this](const std::optional<CalendarDay>& day) { m_draft.foundationDate = day; });
    fields->addRow(u"Foundation date"_s, founded);
    fields->addRow(u"Location"_s, locationField(&m_draft.primaryLocation));
    fields->addRow(sectionHead(u"Financials"_s));
    fields->addRow(u"Estimated ARR"_s,
                   optionPicker(u"Not set"_s, CrmOptions::arrBuckets(), m_draft.estimatedArr,
                                [this](std::optional<QString> id) { m_draft.estimatedArr = std::move(id); }));
    m_funding =
        new MacMoneyField(u"Funding raised"_s, m_draft.fundingRaisedCurrency, m_draft.fundingRaisedAmount);
    m_funding->setAmount(m_draft.fundingRaisedAmount);
    connect(m_funding, &MacMoneyField::amountChanged, this,
            [this](const std::optional<QString>& amount) { m_draft.fundingRaisedAmount = amount; });
    // Amount text that is not a value blocks saving, so the Save button has to follow each change
    // of that state.
    connect(m_funding, &MacMoneyField::unparsedChanged, this, [this] { refreshCanSave(); });
    // This signal comes from typing, not from text set by code, so a value the field writes into
    // its own edit does not start another commit.
    connect(m_funding->edit(), &QLineEdit::textEdited, this, [this] { m_funding->commit(true); });
    connect(m_funding->edit(), &QLineEdit::editingFinished, this, [this] { m_funding->commit(false); });
    fields->addRow(m_funding);

    addSocialAndAssociations(fields, &m_draft.socials, &m_draft.dealIds);
    finish(m_existing ? u"Edit company"_s : u"New company"_s,
           m_existing ? u"Save changes"_s : u"Create company"_s, form, u"company"_s,
           m_existing && m_existing->archivedAt);
}

// Null when there is no store or the company is new, so callers can tell unknown links from a
// company that has none.
std::optional<QList<RecordReference>> CompanyFormSheet::linkedDeals() const {
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    if (!clients || !m_existing)
        return std::nullopt;
    return linkedDealsIn(clients->companyDetails(), m_existing->id);
}

// The answer itself is not used: linkedDeals looks the detail up in the store afterwards. The
// identifier and the store pointer are taken before the wait because the sheet may close during
// it.
QCoro::Task<void> CompanyFormSheet::readDetail() {
    QPointer<ClientsStore> clients = m_stores ? m_stores->clients() : nullptr;
    const QString id = m_existing ? m_existing->id : QString();
    if (clients && !id.isEmpty())
        co_await clients->companyDetail(id);
}

bool CompanyFormSheet::canSave() const {
    // Texts that are not yet a value must be mended first: they would be dropped.
    return m_draft.canSave() && !(m_funding && m_funding->hasUnparsedText()) && socialsParsed();
}

ContentSelection::Kind CompanyFormSheet::recordKind() const {
    return ContentSelection::Kind::company;
}

// Text typed but not yet turned into a value is committed first, so pressing Save straight after
// typing a domain includes it. Null lets the save go on; otherwise the first problem found is
// shown and nothing is sent.
std::optional<QString> CompanyFormSheet::prepare() {
    m_domains->commitPending();
    m_draft.domains = m_domains->values();
    m_funding->commit(false);
    if (m_funding->hasUnparsedText())
        return QString::fromUtf16(FieldRules::amountMessage);
    const QStringList problems = m_draft.problems();
    return problems.isEmpty() ? std::nullopt : std::optional(problems.first());
}

QCoro::Task<SavedRecord> CompanyFormSheet::write() {
    QPointer<ClientsStore> clients = m_stores->clients();
    const auto onSaved = m_onSaved; // the sheet may close while the write runs
    Company saved;
    if (!m_existing) {
        const CreateCompanyInput input = m_draft.createInput();
        // Noted before the request goes out, together with the companies held now, so that
        // madeDespite can settle a lost answer against the list.
        m_creation.sending(input, clients->companies());
        saved = co_await clients->createCompany(input);
    } else {
        // The update is worked out against the company as the sheet opened it and the deal links
        // last seeded, not against the store's present copy.
        m_lastUpdate = m_draft.updateInput(*m_existing, m_originalDealIds);
        // No co_await inside a conditional expression: g++ 12 destroys its temporaries twice.
        if (m_lastUpdate->isEmpty()) {
            // Nothing changed, so no request is sent; the company as it was counts as saved and
            // the sheet closes as usual.
            saved = *m_existing;
        } else {
            // A field the person changed that changed elsewhere too since the sheet opened is
            // refused rather than overwritten.
            refuseChangedElsewhere(*m_lastUpdate, *m_existing,
                                   recordWithId(clients->companies(), m_existing->id),
                                   u"The company \u201c%1\u201d"_s.arg(m_existing->name));
            saved = co_await clients->updateCompany(m_existing->id, *m_lastUpdate);
        }
    }
    // After the wait only local copies are used, since the sheet and its members may no longer
    // exist.
    co_return savedRecord(saved, onSaved);
}

// Called by run while it handles the failure and after it has checked that the sheet is alive,
// with no wait in between, so members can be used directly. Null lets the failure be shown.
std::optional<SavedRecord> CompanyFormSheet::madeDespite(const std::exception_ptr& failure) {
    const auto made = m_creation.settle(failure, m_stores->clients()->companies(), madeByName<Company>);
    if (!made)
        return std::nullopt;
    return savedRecord(*made, m_onSaved);
}

// Asks about the draft as it stands now, so the answer can change as the person edits.
bool CompanyFormSheet::offersCreate() const {
    return m_creation.offers(m_draft.createInput());
}

// Sends the archived state alone; changes in the draft are not part of this request.
QCoro::Task<SavedRecord> CompanyFormSheet::writeArchived(bool archived) {
    QPointer<ClientsStore> clients = m_stores->clients();
    const auto onSaved = m_onSaved;
    const Company saved = co_await clients->setCompanyArchived(m_existing->id, archived);
    co_return savedRecord(saved, onSaved);
}

// ---- ContactFormSheet ----------------------------------------------------------------

ContactFormSheet::ContactFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                                   std::optional<Contact> existing, std::optional<QString> companyId,
                                   std::function<void(const Contact&)> onSaved, QWidget* parent)
    : CrmRecordSheet(std::move(stores), app, router, parent)
    , m_existing(std::move(existing))
    , m_onSaved(std::move(onSaved)) {
    setObjectName(u"ContactFormSheet"_s);
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    if (m_existing) {
        m_draft = ContactDraft(*m_existing, m_originalDealIds);
        if (clients)
            connect(clients, &ClientsStore::contactDetailsChanged, this, &ContactFormSheet::seedDeals);
    } else {
        // The company passed in is a starting value for a new contact; for an existing contact it
        // is ignored and the contact's own company counts.
        m_draft.companyId = companyId;
    }

    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    fields->addRow(u"Name"_s, makeNameField(m_draft.name, u"Full name"_s,
                                            [this](const QString& text) { m_draft.name = text; }));
    m_emails = multiValueField(u"Add an email address"_s, FieldRules::MultiValueKind::email, &m_draft.emails);
    fields->addRow(u"Email addresses"_s, m_emails);
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    // A workspace that does not track companies gets no company row; without a workspace to ask,
    // the row is shown.
    if (!workspace || workspace->tracksCompanies()) {
        // Created with the none row alone and filled further down. Whatever fills it must keep
        // none in row 0 and the identifiers as item data, because the handler relies on both.
        m_company = optionPicker(u"None"_s, {}, std::nullopt, [this](std::optional<QString> id) {
            m_draft.companyId = std::move(id);
            // The company decides which deals offersDeal lets through, so the menu is built again,
            // after the draft has the new company.
            rebuildDeals();
        });
        // The contact's own company comes first under its own name, archived or not listed.
        auto* names = new RelatedNames(m_stores.get(), RelatedNames::Reads::unheld, this);
        // The company at opening is captured once by copy, while the current choice is read at
        // each call. Names that arrive later thus refill the picker without losing what the person
        // has picked since.
        const auto fill = [this, names, opened = m_draft.companyId] {
            fillCompanyPicker(m_company, names, opened, m_draft.companyId);
        };
        fill();
        connect(names, &RelatedNames::changed, this, fill);
        fields->addRow(u"Company"_s, m_company);
    }
    m_jobTitle = new QLineEdit(m_draft.jobTitle);
    m_jobTitle->setPlaceholderText(u"Owner, Estimator, Office manager\u2026"_s);
    connect(m_jobTitle, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_draft.jobTitle = text; });
    fields->addRow(u"Job title"_s, m_jobTitle);
    fields->addRow(u"Description"_s, descriptionEditor(m_draft.descriptionMd, [this](const QString& text) {
                       m_draft.descriptionMd = text;
                   }));

    fields->addRow(sectionHead(u"Signals"_s));
    m_activity = makeActivityPicker(m_draft.connectionStrength, [this](ConnectionStrength strength) {
        m_draft.connectionStrength = strength;
    });
    fields->addRow(CrmOptions::activityLabel, m_activity);
    const QDateTime now = QDateTime::currentDateTime();
    m_lastEmail = new OptionalDayPicker(m_draft.lastEmailInteractionAt, now);
    connect(m_lastEmail, &OptionalDayPicker::dayChanged, this,
            [this](const std::optional<CalendarDay>& day) { m_draft.lastEmailInteractionAt = day; });
    fields->addRow(u"Last email interaction"_s, m_lastEmail);
    m_lastCalendar = new OptionalDayPicker(m_draft.lastCalendarInteractionAt, now);
    connect(m_lastCalendar, &OptionalDayPicker::dayChanged, this,
            [this](const std::optional<CalendarDay>& day) { m_draft.lastCalendarInteractionAt = day; });
    fields->addRow(u"Last calendar interaction"_s, m_lastCalendar);
    // A new contact, or one whose signal mode is not given, does not count as set by hand and gets
    // the general hint.
    const bool manual = m_existing && m_existing->signalMode && *m_existing->signalMode == SignalMode::manual;
    auto* signalsNote = new TokenLabel(
        manual ? u"Set by hand. Clearing the signals hands them back to Orvane."_s : CrmOptions::signalsHint,
        OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); });
    signalsNote->setWordWrap(true);
    fields->addRow(signalsNote);

    fields->addRow(sectionHead(u"Contact details"_s));
    m_phones = multiValueField(u"Add a phone number"_s, FieldRules::MultiValueKind::phone, &m_draft.phones);
    fields->addRow(u"Phone numbers"_s, m_phones);
    fields->addRow(u"Location"_s, locationField(&m_draft.primaryLocation));

    addSocialAndAssociations(fields, &m_draft.socials, &m_draft.dealIds);
    finish(m_existing ? u"Edit contact"_s : u"New contact"_s,
           m_existing ? u"Save changes"_s : u"Create contact"_s, form, u"contact"_s,
           m_existing && m_existing->archivedAt);
}

// For a contact of company c1, a deal of c1 and a deal with no company are offered, and a deal of
// c2 is not. A contact without a company is offered deals of any company.
bool ContactFormSheet::offersDeal(const Deal& deal) const {
    return !m_draft.companyId || !deal.companyId || *deal.companyId == *m_draft.companyId;
}

std::optional<QList<RecordReference>> ContactFormSheet::linkedDeals() const {
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    if (!clients || !m_existing)
        return std::nullopt;
    return linkedDealsIn(clients->contactDetails(), m_existing->id);
}

// As for companies, the read fills the store's contact details, where linkedDeals finds them. A
// new contact has no identifier, so nothing is read.
QCoro::Task<void> ContactFormSheet::readDetail() {
    QPointer<ClientsStore> clients = m_stores ? m_stores->clients() : nullptr;
    const QString id = m_existing ? m_existing->id : QString();
    if (clients && !id.isEmpty())
        co_await clients->contactDetail(id);
}

bool ContactFormSheet::canSave() const {
    return m_draft.canSave() && socialsParsed();
}

ContentSelection::Kind ContactFormSheet::recordKind() const {
    return ContentSelection::Kind::contact;
}

// Pending addresses and numbers are committed before the draft is checked, so the check sees what
// will be sent.
std::optional<QString> ContactFormSheet::prepare() {
    m_emails->commitPending();
    m_phones->commitPending();
    m_draft.emails = m_emails->values();
    m_draft.phones = m_phones->values();
    const QStringList problems = m_draft.problems();
    return problems.isEmpty() ? std::nullopt : std::optional(problems.first());
}

QCoro::Task<SavedRecord> ContactFormSheet::write() {
    QPointer<ClientsStore> clients = m_stores->clients();
    const auto onSaved = m_onSaved; // the sheet may close while the write runs
    Contact saved;
    if (!m_existing) {
        const CreateContactInput input = m_draft.createInput();
        // The contacts held before the request are noted here, for madeDespite to compare with if
        // the answer is lost.
        m_creation.sending(input, clients->contacts());
        saved = co_await clients->createContact(input);
    } else {
        m_lastUpdate = m_draft.updateInput(*m_existing, m_originalDealIds);
        // No co_await inside a conditional expression: g++ 12 destroys its temporaries twice.
        if (m_lastUpdate->isEmpty()) {
            // An edit that changes nothing sends no request and ends as a successful save.
            saved = *m_existing;
        } else {
            // A field the person changed that changed elsewhere too since the sheet opened is
            // refused rather than overwritten.
            refuseChangedElsewhere(*m_lastUpdate, *m_existing,
                                   recordWithId(clients->contacts(), m_existing->id),
                                   u"The contact \u201c%1\u201d"_s.arg(m_existing->name));
            saved = co_await clients->updateContact(m_existing->id, *m_lastUpdate);
        }
    }
    co_return savedRecord(saved, onSaved);
}

// Settles an unanswered creation against the contacts now in the store; a contact returned here
// makes run carry on as if the answer had arrived.
std::optional<SavedRecord> ContactFormSheet::madeDespite(const std::exception_ptr& failure) {
    const auto made = m_creation.settle(failure, m_stores->clients()->contacts(), madeByName<Contact>);
    if (!made)
        return std::nullopt;
    return savedRecord(*made, m_onSaved);
}

bool ContactFormSheet::offersCreate() const {
    return m_creation.offers(m_draft.createInput());
}

QCoro::Task<SavedRecord> ContactFormSheet::writeArchived(bool archived) {
    QPointer<ClientsStore> clients = m_stores->clients();
    // Copied before the wait, because the sheet that holds the callback may be closed by the time
    // the answer comes.
    const auto onSaved = m_onSaved;
    const Contact saved = co_await clients->setContactArchived(m_existing->id, archived);
    co_return savedRecord(saved, onSaved);
}

} // namespace orvane
