#include "app/clients/ClientFormSheets.h"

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
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/PresentableError.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

std::optional<MacLocationField::Location> toField(const std::optional<CrmLocation>& location) {
    if (!location)
        return std::nullopt;
    return MacLocationField::Location{location->line1,  location->line2,      location->city,
                                      location->region, location->postalCode, location->country};
}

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
    box->addItem(none);
    for (const CrmOptions::Option& option : options)
        box->addItem(option.label, option.id);
    if (current) {
        const int index = box->findData(*current);
        box->setCurrentIndex(std::max(0, index));
    }
    QObject::connect(box, &QComboBox::activated, box, [box, changed = std::move(changed)](int index) {
        changed(index <= 0 ? std::nullopt : std::optional<QString>(box->itemData(index).toString()));
    });
    return box;
}

QPlainTextEdit* descriptionEditor(const QString& text, std::function<void(const QString&)> changed) {
    auto* editor = new QPlainTextEdit(text);
    editor->setMinimumHeight(72);
    editor->setTabChangesFocus(true);
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor,
                     [editor, changed = std::move(changed)] { changed(editor->toPlainText()); });
    return editor;
}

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

// The live deals of any company, for the "Associated deals" menu; chosen ids of deals not
// offered stay chosen unseen.
QList<MultiSelectMenu::Option> dealOptions(const ClientsStore* clients) {
    QList<MultiSelectMenu::Option> options;
    for (const Deal& deal : clients ? clients->deals() : QList<Deal>()) {
        if (!deal.archivedAt)
            options.append({deal.id, deal.name});
    }
    return options;
}

QString associatedTitle(const WorkspaceStore* workspace) {
    const PipelineNoun noun = workspace ? workspace->pipelineNoun() : PipelineNoun(PipelineNoun::deals);
    return u"Associated "_s + noun.pluralTitle().toLower();
}

// Archives or restores from the sheet; a failure is shown as a toast.
template <class Write>
QCoro::Task<void> setArchived(QPointer<AppModel> app, Write write, QString name, bool archived) {
    try {
        co_await write();
        if (app)
            app->toasts()->show(OrvaneTone::ok, (archived ? u"Archived "_s : u"Restored "_s) + name);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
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
    m_picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    row->addWidget(m_toggle);
    row->addWidget(m_picker);
    row->addStretch(1);
    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) {
        if (on == m_day.has_value())
            return;
        setDay(on ? std::optional(
                        CalendarDay::fromDate(QDateTime(m_date, QTime(12, 0)), QTimeZone::systemTimeZone()))
                  : std::nullopt);
    });
    connect(m_picker, &QDateEdit::userDateChanged, this, [this](const QDate& picked) {
        if (!m_day)
            return;
        m_date = picked;
        setDay(CalendarDay::fromDate(QDateTime(picked, QTime(12, 0)), QTimeZone::systemTimeZone()));
    });
    refresh();
}

void OptionalDayPicker::setDay(std::optional<CalendarDay> day) {
    if (m_day == day)
        return;
    m_day = day;
    refresh();
    Q_EMIT dayChanged(m_day);
}

void OptionalDayPicker::refresh() {
    const QSignalBlocker toggleBlocker(m_toggle);
    const QSignalBlocker pickerBlocker(m_picker);
    m_toggle->setChecked(m_day.has_value());
    m_picker->setEnabled(m_day.has_value());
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

void ClientFormSheet::finish(const QString& title, const QString& saveLabel, QWidget* form,
                             QWidget* leading) {
    setWindowTitle(title);
    m_chrome = new FormSheetChrome(
        title, saveLabel, [this] { reject(); }, [this] { save(); }, form, leading, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chrome);
    refreshCanSave();
}

void ClientFormSheet::refreshCanSave() {
    if (m_chrome)
        m_chrome->setCanSave(canSave());
}

QComboBox* ClientFormSheet::makeActivityPicker(const std::optional<ConnectionStrength>& strength,
                                               std::function<void(ConnectionStrength)> picked) {
    auto* box = new QComboBox;
    for (const ConnectionStrength& known : ConnectionStrength::knownCases())
        box->addItem(CrmOptions::connectionStrengthLabel(known), known.wireValue());
    if (strength) {
        int index = box->findData(strength->wireValue());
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

void ClientFormSheet::save() {
    if (m_saving)
        return;
    if (const auto problem = prepare()) {
        m_chrome->setError(problem);
        return;
    }
    setBusy(true);
    m_chrome->setError(std::nullopt);
    run(this);
}

void ClientFormSheet::setBusy(bool busy) {
    m_saving = busy;
    m_chrome->setSaving(busy);
}

QCoro::Task<void> ClientFormSheet::run(QPointer<ClientFormSheet> self) {
    std::optional<std::pair<QString, QString>> saved;
    std::optional<QString> error;
    const bool created = self->isNew();
    const ContentSelection::Kind kind = self->recordKind();
    QPointer<AppModel> app = self->m_app;
    QPointer<MacRouter> router = self->m_router;
    try {
        saved = co_await self->write();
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
        app->toasts()->show(OrvaneTone::ok, (created ? u"Created "_s : u"Saved "_s) + saved->first);
    if (self) {
        self->setBusy(false);
        self->accept();
    }
    if (created && router)
        router->push(ContentSelection::of(kind, saved->second));
}

// ---- CompanyFormSheet ----------------------------------------------------------------

CompanyFormSheet::CompanyFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                                   std::optional<Company> existing,
                                   std::function<void(const Company&)> onSaved, QWidget* parent)
    : ClientFormSheet(std::move(stores), app, router, parent)
    , m_existing(std::move(existing))
    , m_onSaved(std::move(onSaved)) {
    setObjectName(u"CompanyFormSheet"_s);
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    if (m_existing) {
        for (const Deal& deal : clients ? clients->deals() : QList<Deal>()) {
            if (deal.companyId == m_existing->id)
                m_originalDealIds.append(deal.id);
        }
        m_draft = CompanyDraft(*m_existing, m_originalDealIds);
    } else if (workspace) {
        m_draft.teamId = workspace->scope().teamId();
    }

    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    m_name = new QLineEdit(m_draft.name);
    m_name->setPlaceholderText(u"Company name"_s);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_draft.name = text;
        refreshCanSave();
    });
    fields->addRow(u"Name"_s, m_name);
    m_domains =
        new MacMultiValueField(u"Add a domain"_s, FieldRules::MultiValueKind::domain, m_draft.domains);
    connect(m_domains, &MacMultiValueField::valuesChanged, this,
            [this](const QStringList& values) { m_draft.domains = values; });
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
    auto* founded = new OptionalDayPicker(m_draft.foundationDate, QDateTime::currentDateTime());
    connect(founded, &OptionalDayPicker::dayChanged, this,
            [this](const std::optional<CalendarDay>& day) { m_draft.foundationDate = day; });
    fields->addRow(u"Foundation date"_s, founded);
    auto* location = new MacLocationField(toField(m_draft.primaryLocation));
    connect(location, &MacLocationField::locationChanged, this,
            [this](const std::optional<MacLocationField::Location>& value) {
                m_draft.primaryLocation = fromField(value);
            });
    fields->addRow(u"Location"_s, location);
    fields->addRow(sectionHead(u"Financials"_s));
    fields->addRow(u"Estimated ARR"_s,
                   optionPicker(u"Not set"_s, CrmOptions::arrBuckets(), m_draft.estimatedArr,
                                [this](std::optional<QString> id) { m_draft.estimatedArr = std::move(id); }));
    m_funding =
        new MacMoneyField(u"Funding raised"_s, m_draft.fundingRaisedCurrency, m_draft.fundingRaisedAmount);
    m_funding->setAmount(m_draft.fundingRaisedAmount);
    connect(m_funding, &MacMoneyField::amountChanged, this,
            [this](const std::optional<QString>& amount) { m_draft.fundingRaisedAmount = amount; });
    connect(m_funding, &MacMoneyField::unparsedChanged, this, [this] { refreshCanSave(); });
    connect(m_funding->edit(), &QLineEdit::textEdited, this, [this] { m_funding->commit(true); });
    connect(m_funding->edit(), &QLineEdit::editingFinished, this, [this] { m_funding->commit(false); });
    fields->addRow(m_funding);

    fields->addRow(sectionHead(u"Social"_s));
    m_social = new MacSocialFields(toField(m_draft.socials));
    connect(m_social, &MacSocialFields::valueChanged, this, [this] {
        m_draft.socials = fromField(m_social->value());
        refreshCanSave();
    });
    fields->addRow(m_social);

    fields->addRow(sectionHead(u"Associations"_s));
    m_deals = new MultiSelectMenu(associatedTitle(workspace), dealOptions(clients), m_draft.dealIds);
    connect(m_deals, &MultiSelectMenu::selectedChanged, this,
            [this](const QStringList& selected) { m_draft.dealIds = selected; });
    fields->addRow(associatedTitle(workspace), m_deals);

    QWidget* leading = nullptr;
    if (m_existing) {
        auto* controls = new ArchiveRestoreControls(
            u"company"_s, m_existing->archivedAt.has_value(), false,
            [this] {
                QPointer<ClientsStore> clients = m_stores ? m_stores->clients() : nullptr;
                const QString id = m_existing->id;
                setArchived(
                    m_app,
                    [clients, id]() -> QCoro::Task<void> {
                        if (clients)
                            co_await clients->setCompanyArchived(id, true);
                    },
                    m_existing->name, true);
                accept();
            },
            [this] {
                QPointer<ClientsStore> clients = m_stores ? m_stores->clients() : nullptr;
                const QString id = m_existing->id;
                setArchived(
                    m_app,
                    [clients, id]() -> QCoro::Task<void> {
                        if (clients)
                            co_await clients->setCompanyArchived(id, false);
                    },
                    m_existing->name, false);
                accept();
            });
        leading = controls;
    }
    finish(m_existing ? u"Edit company"_s : u"New company"_s,
           m_existing ? u"Save changes"_s : u"Create company"_s, form, leading);
}

bool CompanyFormSheet::canSave() const {
    // Texts that are not yet a value must be mended first: they would be dropped.
    return m_draft.canSave() && !(m_funding && m_funding->hasUnparsedText()) &&
           !(m_social && m_social->hasUnparsedText());
}

ContentSelection::Kind CompanyFormSheet::recordKind() const {
    return ContentSelection::Kind::company;
}

std::optional<QString> CompanyFormSheet::prepare() {
    m_domains->commitPending();
    m_draft.domains = m_domains->values();
    m_funding->commit(false);
    if (m_funding->hasUnparsedText())
        return QString::fromUtf16(FieldRules::amountMessage);
    const QStringList problems = m_draft.problems();
    return problems.isEmpty() ? std::nullopt : std::optional(problems.first());
}

QCoro::Task<std::pair<QString, QString>> CompanyFormSheet::write() {
    QPointer<CompanyFormSheet> self(this);
    QPointer<ClientsStore> clients = m_stores->clients();
    const auto onSaved = m_onSaved;
    Company saved;
    if (!m_existing) {
        saved = co_await clients->createCompany(m_draft.createInput());
    } else {
        const UpdateCompanyInput input = m_draft.updateInput(*m_existing, m_originalDealIds);
        m_lastUpdate = input;
        // No co_await inside a conditional expression: g++ 12 destroys its temporaries twice.
        if (input.isEmpty())
            saved = *m_existing;
        else
            saved = co_await clients->updateCompany(m_existing->id, input);
    }
    if (onSaved)
        onSaved(saved);
    co_return std::pair{saved.name, saved.id};
}

// ---- ContactFormSheet ----------------------------------------------------------------

ContactFormSheet::ContactFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                                   std::optional<Contact> existing, std::optional<QString> companyId,
                                   std::function<void(const Contact&)> onSaved, QWidget* parent)
    : ClientFormSheet(std::move(stores), app, router, parent)
    , m_existing(std::move(existing))
    , m_onSaved(std::move(onSaved)) {
    setObjectName(u"ContactFormSheet"_s);
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    if (m_existing) {
        for (const Deal& deal : clients ? clients->deals() : QList<Deal>()) {
            if (deal.contactIds.contains(m_existing->id))
                m_originalDealIds.append(deal.id);
        }
        m_draft = ContactDraft(*m_existing, m_originalDealIds);
    } else {
        m_draft.companyId = companyId;
    }

    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    m_name = new QLineEdit(m_draft.name);
    m_name->setPlaceholderText(u"Full name"_s);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_draft.name = text;
        refreshCanSave();
    });
    fields->addRow(u"Name"_s, m_name);
    m_emails = new MacMultiValueField(u"Add an email"_s, FieldRules::MultiValueKind::email, m_draft.emails);
    connect(m_emails, &MacMultiValueField::valuesChanged, this,
            [this](const QStringList& values) { m_draft.emails = values; });
    fields->addRow(u"Emails"_s, m_emails);
    auto* jobTitle = new QLineEdit(m_draft.jobTitle);
    jobTitle->setPlaceholderText(u"Job title"_s);
    connect(jobTitle, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_draft.jobTitle = text; });
    fields->addRow(u"Title"_s, jobTitle);
    QList<CrmOptions::Option> companies;
    for (const Company& company : clients ? clients->companies() : QList<Company>()) {
        if (!company.archivedAt || company.id == m_draft.companyId)
            companies.append({company.id, company.name});
    }
    fields->addRow(u"Company"_s,
                   optionPicker(u"No company"_s, companies, m_draft.companyId,
                                [this](std::optional<QString> id) { m_draft.companyId = std::move(id); }));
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
    const bool manual = m_existing && m_existing->signalMode && *m_existing->signalMode == SignalMode::manual;
    auto* signalsNote = new TokenLabel(
        manual ? u"Set by hand. Clearing the signals hands them back to Orvane."_s : CrmOptions::signalsHint,
        OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); });
    signalsNote->setWordWrap(true);
    fields->addRow(signalsNote);

    fields->addRow(sectionHead(u"Contact details"_s));
    m_phones = new MacMultiValueField(u"Add a phone"_s, FieldRules::MultiValueKind::phone, m_draft.phones);
    connect(m_phones, &MacMultiValueField::valuesChanged, this,
            [this](const QStringList& values) { m_draft.phones = values; });
    fields->addRow(u"Phones"_s, m_phones);
    auto* location = new MacLocationField(toField(m_draft.primaryLocation));
    connect(location, &MacLocationField::locationChanged, this,
            [this](const std::optional<MacLocationField::Location>& value) {
                m_draft.primaryLocation = fromField(value);
            });
    fields->addRow(u"Location"_s, location);

    fields->addRow(sectionHead(u"Social"_s));
    m_social = new MacSocialFields(toField(m_draft.socials));
    connect(m_social, &MacSocialFields::valueChanged, this, [this] {
        m_draft.socials = fromField(m_social->value());
        refreshCanSave();
    });
    fields->addRow(m_social);

    fields->addRow(sectionHead(u"Associations"_s));
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    m_deals = new MultiSelectMenu(associatedTitle(workspace), dealOptions(clients), m_draft.dealIds);
    connect(m_deals, &MultiSelectMenu::selectedChanged, this,
            [this](const QStringList& selected) { m_draft.dealIds = selected; });
    fields->addRow(associatedTitle(workspace), m_deals);

    QWidget* leading = nullptr;
    if (m_existing) {
        leading = new ArchiveRestoreControls(
            u"contact"_s, m_existing->archivedAt.has_value(), false,
            [this] {
                QPointer<ClientsStore> clients = m_stores ? m_stores->clients() : nullptr;
                const QString id = m_existing->id;
                setArchived(
                    m_app,
                    [clients, id]() -> QCoro::Task<void> {
                        if (clients)
                            co_await clients->setContactArchived(id, true);
                    },
                    m_existing->name, true);
                accept();
            },
            [this] {
                QPointer<ClientsStore> clients = m_stores ? m_stores->clients() : nullptr;
                const QString id = m_existing->id;
                setArchived(
                    m_app,
                    [clients, id]() -> QCoro::Task<void> {
                        if (clients)
                            co_await clients->setContactArchived(id, false);
                    },
                    m_existing->name, false);
                accept();
            });
    }
    finish(m_existing ? u"Edit contact"_s : u"New contact"_s,
           m_existing ? u"Save changes"_s : u"Create contact"_s, form, leading);
}

bool ContactFormSheet::canSave() const {
    return m_draft.canSave() && !(m_social && m_social->hasUnparsedText());
}

ContentSelection::Kind ContactFormSheet::recordKind() const {
    return ContentSelection::Kind::contact;
}

std::optional<QString> ContactFormSheet::prepare() {
    m_emails->commitPending();
    m_phones->commitPending();
    m_draft.emails = m_emails->values();
    m_draft.phones = m_phones->values();
    const QStringList problems = m_draft.problems();
    return problems.isEmpty() ? std::nullopt : std::optional(problems.first());
}

QCoro::Task<std::pair<QString, QString>> ContactFormSheet::write() {
    QPointer<ClientsStore> clients = m_stores->clients();
    const auto onSaved = m_onSaved;
    Contact saved;
    if (!m_existing) {
        saved = co_await clients->createContact(m_draft.createInput());
    } else {
        const UpdateContactInput input = m_draft.updateInput(*m_existing, m_originalDealIds);
        m_lastUpdate = input;
        // No co_await inside a conditional expression: g++ 12 destroys its temporaries twice.
        if (input.isEmpty())
            saved = *m_existing;
        else
            saved = co_await clients->updateContact(m_existing->id, input);
    }
    if (onSaved)
        onSaved(saved);
    co_return std::pair{saved.name, saved.id};
}

} // namespace orvane
