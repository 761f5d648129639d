/*
 * Builds the form for a new follow-up and creates the record through the actions store. Four
 * optional ids hold the chosen owner, person, company and deal; picker signals write them, and
 * refilling the relation pickers reads them back, so a reloaded list does not lose a choice. The
 * other fields are read straight from their widgets when input() puts the record together. The
 * chrome's save action calls save(), which marks the form as saving, tells m_creation what goes
 * out and starts the send() coroutine. That coroutine either accepts the dialog or shows the error
 * and unlocks the form again.
 */
#include "app/work/FollowUpFormSheet.h"
#include "app/clients/RelatedNames.h"

#include "app/shell/AppModel.h"
#include "design/page/FormSheetChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/crm/CrmText.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/ActionsStore.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/DateFieldFormat.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

TokenLabel* sectionHead(const QString& text) {
    return new TokenLabel(text, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); });
}

// Refills a picker of optional record ids: the none row, then the records; a selection with
// no row shows nothing selected.
void fill(QComboBox* box, const QString& none, const QList<std::pair<QString, QString>>& rows,
          const std::optional<QString>& selected) {
    // Rebuilding moves the current index several times; the blocker keeps those passing states
    // from listeners of the box.
    const QSignalBlocker blocker(box);
    box->clear();
    // The none row carries no data, which is how pickedId() tells it from a record.
    box->addItem(none);
    for (const auto& [id, label] : rows)
        box->addItem(label, id);
    // findData() answers -1 for an id without a row, and index -1 leaves the box showing no
    // choice. The caller's id is untouched, so it still counts as chosen.
    box->setCurrentIndex(selected ? box->findData(*selected) : 0);
}

// The selected record first, by its own name (archived, or absent from the list, all the same),
// then the list's live records.
template <class T>
QList<std::pair<QString, QString>> options(const QList<T>& records, const std::optional<QString>& selected,
                                           RelatedNames* names, RelatedNames::Kind kind) {
    QList<RecordChoice> listed;
    for (const T& record : records) {
        // An archived record is listed only while it is the selected one. An id never equals an
        // empty optional, so with nothing selected all archived records drop out.
        if (!record.archivedAt || record.id == selected)
            listed.append({record.id, record.name});
    }
    const QStringList chosen = selected ? QStringList{*selected} : QStringList();
    QList<std::pair<QString, QString>> rows;
    for (const RecordChoice& choice : choicesKeeping(listed, names->given(kind, chosen), chosen))
        rows.append({choice.id, choice.label});
    return rows;
}

// Turns a row back into an id: a record row gives its id, while the none row and index -1 have an
// invalid QVariant and give nullopt.
std::optional<QString> pickedId(QComboBox* box, int index) {
    const QVariant data = box->itemData(index);
    return data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
}

} // namespace

// The order of construction matters: refreshPickers() uses m_names and the pickers and ends in
// refreshCanSave(), which dereferences m_chrome, so its first call comes after all of them exist.
// The three seeds share one type and come as deal, contact, company; swapped arguments would still
// compile.
FollowUpFormSheet::FollowUpFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                                     std::optional<QString> dealId, std::optional<QString> contactId,
                                     std::optional<QString> companyId, QWidget* parent)
    : QDialog(parent)
    , m_stores(std::move(stores))
    , m_app(app)
    , m_contactId(std::move(contactId))
    , m_companyId(std::move(companyId))
    , m_dealId(std::move(dealId)) {
    setObjectName(u"FollowUpFormSheet"_s);
    setWindowTitle(u"New follow-up"_s);
    m_names = new RelatedNames(m_stores.get(), RelatedNames::Reads::unheld, this);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(480);

    // The form also builds without stores or a workspace: the noun falls back to deals, the owner
    // list has only its none row and the company picker is shown.
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    // The seeds are applied once, here; the company seed counts even when its picker is hidden.
    if (const SessionStore* session = workspace ? workspace->session() : nullptr) {
        // The signed-in user is the default owner. Without one m_ownerId stays empty, and
        // canSave() refuses until an owner is picked.
        if (const auto current = session->state().session(); current && current->user)
            m_ownerId = current->user->id;
    }
    const PipelineNoun noun = workspace ? workspace->pipelineNoun() : PipelineNoun(PipelineNoun::deals);

    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    m_title = new QLineEdit;
    m_title->setPlaceholderText(u"Call about the revised quote"_s);
    connect(m_title, &QLineEdit::textChanged, this, &FollowUpFormSheet::refreshCanSave);
    fields->addRow(u"What needs to happen?"_s, m_title);
    m_due = new QDateTimeEdit(defaultDueDate(QDateTime::currentDateTime()));
    m_due->setCalendarPopup(true);
    m_due->setDisplayFormat(dateTimeFieldFormat());
    fields->addRow(u"Due (your local time)"_s, m_due);

    fields->addRow(sectionHead(u"Details"_s));
    m_status = new QComboBox;
    for (const ActivityStatus& status : ActivityStatus::knownCases()) {
        // Only the shown title gets a capital; the row's data keeps the raw wire value, which
        // input() hands to fromWire().
        QString title = status.wireValue();
        title[0] = title[0].toUpper();
        m_status->addItem(title, status.wireValue());
    }
    fields->addRow(u"Status"_s, m_status);
    m_kind = new QComboBox;
    for (const ActivityKind& kind : ActivityKind::knownCases())
        m_kind->addItem(kind.title(), kind.wireValue());
    fields->addRow(u"Kind"_s, m_kind);
    m_owner = new QComboBox;
    QList<std::pair<QString, QString>> users;
    if (workspace) {
        for (const User& user : workspace->lookup().users())
            users.append({user.id, user.name.value_or(user.email)});
    }
    fill(m_owner, u"Choose an owner"_s, users, m_ownerId);
    // QComboBox emits activated only for a choice made by the person, not when fill() sets the
    // index, so a refill cannot overwrite the stored id or call itself again.
    connect(m_owner, &QComboBox::activated, this, [this](int index) {
        m_ownerId = pickedId(m_owner, index);
        refreshCanSave();
    });
    fields->addRow(u"Owner"_s, m_owner);

    fields->addRow(sectionHead(u"Related to"_s));
    m_person = new QComboBox;
    fields->addRow(u"Person"_s, m_person);
    // A pick refills the pickers and not just the save button, because options() lists an archived
    // record only as long as it is selected.
    connect(m_person, &QComboBox::activated, this, [this](int index) {
        m_contactId = pickedId(m_person, index);
        refreshPickers();
    });
    // m_company stays null when the workspace does not track companies, so code using it has to
    // check first, as refreshPickers() does.
    if (!workspace || workspace->tracksCompanies()) {
        m_company = new QComboBox;
        fields->addRow(u"Company"_s, m_company);
        connect(m_company, &QComboBox::activated, this, [this](int index) {
            m_companyId = pickedId(m_company, index);
            refreshPickers();
        });
    }
    m_deal = new QComboBox;
    QString dealTitle = noun.title();
    // Raises the first letter and each letter after a space: "sales lead" changes at positions 0
    // and 6 and reads "Sales Lead".
    for (qsizetype at = 0; at < dealTitle.size(); ++at) {
        if (at == 0 || dealTitle[at - 1] == u' ')
            dealTitle[at] = dealTitle[at].toUpper();
    }
    fields->addRow(dealTitle, m_deal);
    connect(m_deal, &QComboBox::activated, this, [this](int index) {
        m_dealId = pickedId(m_deal, index);
        refreshPickers();
    });
    m_footer = new TokenLabel(u"A follow-up needs at least a person, a company or a "_s +
                                  noun.title().toLower() + u"."_s,
                              OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); });
    m_footer->setWordWrap(true);
    fields->addRow(m_footer);

    fields->addRow(sectionHead(u"Notes"_s));
    m_notes = new QPlainTextEdit;
    m_notes->setMinimumHeight(72);
    m_notes->setTabChangesFocus(true);
    m_notes->setAccessibleName(u"Notes"_s);
    fields->addRow(m_notes);

    m_chrome = new FormSheetChrome(
        u"New follow-up"_s, u"Create follow-up"_s, [this] { reject(); }, [this] { save(); }, form, nullptr,
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chrome);

    if (ClientsStore* clients = m_stores ? m_stores->clients() : nullptr) {
        // The three signals have the same member pointer type, so one loop can connect them.
        for (auto signal :
             {&ClientsStore::contactsChanged, &ClientsStore::companiesChanged, &ClientsStore::dealsChanged})
            connect(clients, signal, this, &FollowUpFormSheet::refreshPickers);
    }
    connect(m_names, &RelatedNames::changed, this, &FollowUpFormSheet::refreshPickers);
    refreshPickers();
    // The returned task is dropped and the coroutine carries on by itself; what it loads reaches
    // the pickers through the store signals connected above.
    loadClientsIfNeeded(this);
}

// Tomorrow is counted in `zone`, not in the zone of `now`: Monday 23:30 UTC is already Tuesday two
// hours further east, so the result there is Wednesday at 08:00.
QDateTime FollowUpFormSheet::defaultDueDate(const QDateTime& now, const QTimeZone& zone) {
    const QDate tomorrow = now.toTimeZone(zone).date().addDays(1);
    // A time in a gap of the zone comes back moved or invalid: take the first minute that exists.
    for (QTime time(8, 0); time.isValid() && time >= QTime(8, 0); time = time.addSecs(60)) {
        // If 08:00 to 08:59 is skipped that day, sixty tries fail and 09:00 is returned. addSecs()
        // wraps from 23:59 to 00:00, which is below 08:00 and ends the loop.
        const QDateTime due(tomorrow, time, zone);
        if (due.isValid() && due.time() == time)
            return due;
    }
    // Reached only when no minute from 08:00 to 23:59 exists on that date.
    return tomorrow.startOfDay(zone);
}

// Rebuilds the relation pickers around the stored ids without changing them, so any store or name
// change may call it. Without a clients store the lists passed on are empty, and only a chosen
// record can still be offered.
void FollowUpFormSheet::refreshPickers() {
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    using Kind = RelatedNames::Kind;
    fill(m_person, u"No person"_s,
         options(clients ? clients->contacts() : QList<Contact>(), m_contactId, m_names, Kind::contact),
         m_contactId);
    if (m_company)
        fill(m_company, u"No company"_s,
             options(clients ? clients->companies() : QList<Company>(), m_companyId, m_names, Kind::company),
             m_companyId);
    fill(m_deal, u"None"_s,
         options(clients ? clients->deals() : QList<Deal>(), m_dealId, m_names, Kind::deal), m_dealId);
    refreshCanSave();
}

bool FollowUpFormSheet::hasRelation() const {
    return m_contactId || m_companyId || m_dealId;
}

// The title is tested after the same trim that input() applies, so one made of blanks is refused.
// m_creation is asked last, with the whole record as it would be sent.
bool FollowUpFormSheet::canSave() const {
    return !CrmText::trimmedHorizontally(m_title->text()).isEmpty() && hasRelation() && m_ownerId &&
           m_creation.offers(input());
}

namespace {

// A follow-up as the actions list shows it.
struct ListedFollowUp {
    QString id;
    QString title;
};

// Flattens the sections into the follow-ups they hold. save() takes this list before sending and
// send() takes it again after a failure, which gives m_creation a before and an after.
QList<ListedFollowUp> listedFollowUps(const ActionsStore* actions) {
    QList<ListedFollowUp> listed;
    if (!actions)
        return listed;
    for (const ActionSection& section : actions->sections()) {
        for (const WaitingItem& item : section.items) {
            if (item.subjectKind == u"follow_up"_s)
                listed.append({item.subjectId, item.title});
        }
    }
    return listed;
}

} // namespace

void FollowUpFormSheet::refreshCanSave() {
    m_chrome->setCanSave(canSave());
}

// `self` is used only before the first suspension, so the sheet may go away during the read.
// Contacts or deals already present are enough to skip it; companies are not looked at.
QCoro::Task<void> FollowUpFormSheet::loadClientsIfNeeded(QPointer<FollowUpFormSheet> self) {
    QPointer<ClientsStore> clients = self->m_stores ? self->m_stores->clients() : nullptr;
    if (clients && clients->contacts().isEmpty() && clients->deals().isEmpty())
        co_await clients->restoreAndRefresh();
}

ActivityInput FollowUpFormSheet::input() const {
    ActivityInput input;
    input.title = CrmText::trimmedHorizontally(m_title->text());
    input.bodyMd = m_notes->toPlainText();
    input.kind = ActivityKind::fromWire(m_kind->currentData().toString());
    input.status = ActivityStatus::fromWire(m_status->currentData().toString());
    // The field shows local time and the record carries UTC: 08:00 in a zone two hours ahead goes
    // out as 06:00.
    input.dueAt = m_due->dateTime().toUTC();
    // save() returns early without an owner, so the empty string can only reach other callers of
    // input().
    input.ownerId = m_ownerId.value_or(QString());
    input.companyId = m_companyId;
    input.contactId = m_contactId;
    input.dealId = m_dealId;
    return input;
}

void FollowUpFormSheet::save() {
    if (m_saving || !m_ownerId || !canSave())
        return;
    m_saving = true;
    m_chrome->setSaving(true);
    // Has to come before send(), which runs at once up to its first suspension; the list must be
    // the one from before the request.
    m_creation.sending(input(), listedFollowUps(m_stores ? m_stores->actions() : nullptr));
    send(this, m_stores, input());
}

// Static, with its needs passed by value, because the sheet may be destroyed while the request is
// in flight: `stores` keeps the stores alive, and `self` turns null.
QCoro::Task<void> FollowUpFormSheet::send(QPointer<FollowUpFormSheet> self,
                                          std::shared_ptr<WorkspaceStores> stores, ActivityInput input) {
    std::optional<QString> error;
    QPointer<ActionsStore> actions = stores ? stores->actions() : nullptr;
    try {
        if (!actions)
            co_return;
        co_await actions->createFollowUp(input);
    } catch (...) {
        error = PresentableError::from(std::current_exception()).message();
        // A follow-up whose answer was lost is taken as made when the list read again holds it.
        if (self && self->m_creation.settle(std::current_exception(), listedFollowUps(actions),
                                            [](const ListedFollowUp& listed, const QJsonObject& sent) {
                                                return listed.title == sent.value(u"title"_s).toString();
                                            }))
            error.reset();
    }
    // The sheet went away while waiting; there is no form left to update.
    if (!self)
        co_return;
    if (!error) {
        self->accept();
        self->m_saving = false;
        self->m_chrome->setSaving(false);
        co_return;
    }
    // The form stays open with what was typed.
    self->m_chrome->setError(error);
    self->m_saving = false;
    self->m_chrome->setSaving(false);
    // Worked out again because canSave() asks m_creation, which has been through settle() since
    // the button was last set.
    self->refreshCanSave();
}

} // namespace orvane
