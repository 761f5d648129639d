/*
 * Builds one dialog that either creates a cycle or edits an existing one, with m_existing deciding
 * the mode throughout. Changes in the fields run refresh, which redraws the footer and asks
 * canSave whether the save button may be used. Saving gathers the fields into an input, narrows an
 * edit to what differs, raises m_saving and hands over to the coroutine send. That coroutine holds
 * the stores itself and watches the sheet through a QPointer, so the request can finish after the
 * sheet has gone.
 */
#include "app/planning/CycleFormSheet.h"

#include "app/planning/EditSheetChanges.h"
#include "kit/stores/FormChanges.h"
#include "kit/writes/WriteOutcome.h"

#include <QSet>

#include "api/core/TextTrim.h"
#include "app/shell/AppModel.h"
#include "design/page/FormSheetChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/CycleStore.h"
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

CycleFormSheet::CycleFormSheet(AppModel* app, std::shared_ptr<WorkspaceStores> stores,
                               std::optional<Cycle> existing, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_stores(std::move(stores))
    , m_existing(std::move(existing)) {
    setObjectName(u"CycleFormSheet"_s);
    const QString title = m_existing ? u"Edit cycle"_s : u"New cycle"_s;
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(480);
    WorkspaceStore* workspace = m_stores->workspace();
    // Without a workspace the directory is empty, so the team picker gets no entries and Create
    // stays off.
    const WorkspaceLookup& lookup = workspace ? workspace->lookup() : WorkspaceLookup::empty();

    auto* form = new QWidget;
    // The style's margins, as the other form sheets have: the labels keep off the sheet's edge.
    auto* column = new QVBoxLayout(form);
    auto* first = new QFormLayout;
    // The picker exists only when creating. In an edit m_team stays null, and canSave and
    // createInput test for that.
    if (!m_existing) {
        m_team = new QComboBox(form);
        for (const Team& team : lookup.teams())
            m_team->addItem(team.name + u" · "_s + team.key, team.id);
        // The team in scope wins over the first in the directory. If it is not among the entries,
        // findData gives -1 and the picker starts with no choice.
        std::optional<QString> chosen;
        if (workspace && workspace->teamScope())
            chosen = workspace->teamScope()->id;
        else if (!lookup.teams().isEmpty())
            chosen = lookup.teams().first().id;
        m_team->setCurrentIndex(chosen ? m_team->findData(*chosen) : -1);
        first->addRow(u"Team"_s, m_team);
        // Connected only after the entries and the index are set: refresh reads the date fields,
        // the footer and the chrome, none of which exist yet.
        connect(m_team, &QComboBox::currentIndexChanged, this, &CycleFormSheet::refresh);
    }
    m_name = new QLineEdit(form);
    m_name->setPlaceholderText(m_existing ? u"Name"_s : u"Optional — defaults to “Cycle N”"_s);
    first->addRow(u"Name"_s, m_name);
    m_description = new QPlainTextEdit(form);
    m_description->setFont(OrvaneFont::body());
    m_description->setMinimumHeight(96);
    first->addRow(u"Description"_s, m_description);
    first->addRow(new TokenLabel(
        u"Markdown supported."_s, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); },
        form));
    column->addLayout(first);

    auto* second = new QFormLayout;
    const QDateTime now = QDateTime::currentDateTime();
    // Stored instants are shown in local time; createInput and updateInput turn them back into
    // UTC.
    m_starts = new QDateTimeEdit(m_existing ? m_existing->startsAt.toLocalTime() : now, form);
    m_starts->setCalendarPopup(true);
    m_starts->setDisplayFormat(dateTimeFieldFormat());
    second->addRow(u"Starts"_s, m_starts);
    // 1'209'600 seconds are 14 days of 86'400, so a new cycle is offered with a length of two
    // weeks.
    m_ends = new QDateTimeEdit(m_existing ? m_existing->endsAt.toLocalTime() : now.addSecs(1'209'600), form);
    m_ends->setCalendarPopup(true);
    m_ends->setDisplayFormat(dateTimeFieldFormat());
    second->addRow(u"Ends"_s, m_ends);
    // For a new or completed cycle m_status stays null, and updateInput then leaves the status
    // out.
    if (m_existing && m_existing->status.kind() != CycleStatus::completed) {
        m_status = new QComboBox(form);
        m_status->addItem(u"Upcoming"_s, u"upcoming"_s);
        m_status->addItem(u"Active"_s, u"active"_s);
        // A status the client does not know shows no choice, and stays as it is unless one is made.
        m_status->setCurrentIndex(m_status->findData(m_existing->status.wireValue()));
        second->addRow(u"Status"_s, m_status);
    }
    m_footer = new TokenLabel(
        {}, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, form);
    m_footer->setWordWrap(true);
    second->addRow(m_footer);
    column->addLayout(second);

    // Filled before the text signals are connected, since refresh would reach for the chrome that
    // is made next.
    if (m_existing) {
        m_name->setText(m_existing->name.value_or(QString()));
        m_description->setPlainText(m_existing->descriptionMd.value_or(QString()));
    }

    m_chrome = new FormSheetChrome(
        title, m_existing ? u"Save changes"_s : u"Create"_s, [this] { reject(); }, [this] { save(); }, form,
        nullptr, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chrome);
    connect(m_name, &QLineEdit::textChanged, this, &CycleFormSheet::refresh);
    connect(m_starts, &QDateTimeEdit::dateTimeChanged, this, &CycleFormSheet::refresh);
    connect(m_ends, &QDateTimeEdit::dateTimeChanged, this, &CycleFormSheet::refresh);
    connect(m_description, &QPlainTextEdit::textChanged, this, &CycleFormSheet::refresh);
    // Nothing has signalled yet, so this first call sets the footer and the state of the save
    // button.
    refresh();
}

CycleFormSheet::~CycleFormSheet() {
    // The child widgets are deleted by the base class, after this class's own members are gone. A
    // textChanged sent at that point would run refresh on them.
    m_description->disconnect(this);
}

bool CycleFormSheet::canSave() const {
    // Equal times are refused as well; refresh makes the same comparison to choose its footer.
    if (m_ends->dateTime() <= m_starts->dateTime())
        return false;
    // A new cycle may go without a name, and m_creation must also accept the input as it stands.
    // That is why each field createInput reads is connected to refresh.
    if (!m_existing)
        return m_team && m_team->currentIndex() >= 0 && m_creation.offers(createInput());
    return !trimSpacesAndTabs(m_name->text()).isEmpty();
}

// Needs the date fields, the footer and the chrome to exist. A date error takes the footer ahead
// of the other texts; an edit of an uncompleted cycle with valid dates has no text, and the label
// is hidden.
void CycleFormSheet::refresh() {
    const bool datesValid = m_ends->dateTime() > m_starts->dateTime();
    QString footer;
    if (!datesValid)
        footer = u"Must be after the start."_s;
    else if (!m_existing)
        footer = u"Status (Upcoming / Active) is derived from the dates."_s;
    else if (m_existing->status.kind() == CycleStatus::completed)
        footer = u"Completed cycles keep their final state, but their details can be corrected."_s;
    m_footer->setText(footer);
    m_footer->setVisible(!footer.isEmpty());
    m_footer->setColorSource(datesValid ? std::function<QColor()>([] { return OrvaneColor::textSecondary(); })
                                        : std::function<QColor()>([] { return OrvaneColor::bad(); }));
    m_chrome->setCanSave(canSave());
}

std::optional<CreateCycleInput> CycleFormSheet::createInput() const {
    if (!m_team || m_team->currentIndex() < 0)
        return std::nullopt;
    const WorkspaceLookup& lookup =
        m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();
    // The picker holds ids from when the sheet opened, so the team is looked up again in the
    // current directory. The input carries its key, not its id.
    const auto team = lookup.team(m_team->currentData().toString());
    if (!team)
        return std::nullopt;
    CreateCycleInput input;
    input.teamKey = team->key;
    const QString name = trimSpacesAndTabs(m_name->text());
    // A blank name is left unset rather than sent as an empty string.
    if (!name.isEmpty())
        input.name = name;
    input.startsAt = m_starts->dateTime().toUTC();
    input.endsAt = m_ends->dateTime().toUTC();
    const QString description = m_description->toPlainText();
    if (!description.isEmpty())
        input.descriptionMd = description;
    return input;
}

// Gives the state of all the fields; save then reduces it to the changes. For a new cycle the
// result is built too, but send does not use it.
UpdateCycleInput CycleFormSheet::updateInput() const {
    UpdateCycleInput input;
    input.name = trimSpacesAndTabs(m_name->text());
    input.startsAt = m_starts->dateTime().toUTC();
    input.endsAt = m_ends->dateTime().toUTC();
    // Only a status the person chose, and only when it differs from the cycle's.
    if (m_status && m_existing && m_status->currentIndex() >= 0) {
        const CycleStatus chosen = CycleStatus::fromWire(m_status->currentData().toString());
        if (chosen != m_existing->status)
            input.status = chosen;
    }
    // Trimming serves only the test for blankness: a description of white space becomes an
    // explicit null, any other goes exactly as typed.
    const QString description = m_description->toPlainText();
    input.descriptionMd =
        description.trimmed().isEmpty() ? Patch<QString>::null() : Patch<QString>(description);
    return input;
}

// m_saving keeps a second call from sending twice while the first is under way. canSave is asked
// again because this method can be called without the button.
void CycleFormSheet::save() {
    if (m_saving || !canSave())
        return;
    std::optional<CreateCycleInput> create;
    if (!m_existing) {
        create = createInput();
        if (!create)
            return; // the team left the directory meanwhile
    }
    // An edit sends only what the person changed against the cycle as the sheet was opened on it;
    // one changed elsewhere in the same field meanwhile is refused rather than overwritten.
    std::optional<UpdateCycleInput> update = updateInput();
    if (m_existing) {
        // Stays empty when the store no longer lists the cycle, and editToSend is told so.
        std::optional<Cycle> now;
        for (const Cycle& cycle : m_stores->cycles()->cycles()) {
            if (cycle.id == m_existing->id)
                now = cycle;
        }
        update = editToSend(this, m_chrome, updateInput(), *m_existing, now,
                            u"The cycle \u201c%1\u201d"_s.arg(m_existing->name.value_or(u"Untitled"_s)));
        // Leaves before m_saving is raised, so a refused edit does not lock the sheet.
        if (!update)
            return;
    }
    // Must come before send: the coroutine starts running within the call, and it is the one that
    // lowers the flag again.
    m_saving = true;
    m_chrome->setSaving(true);
    // Records the input with the list as it stands before the request, for settle to use if the
    // outcome is a failure.
    if (create)
        m_creation.sending(*create, m_stores->cycles()->cycles());
    send(this, m_stores, m_existing ? std::optional<QString>(m_existing->id) : std::nullopt, create,
         update.value_or(UpdateCycleInput{}));
}

// Static, with its parameters taken by value, so nothing it needs lives in the sheet. An id means
// update, no id means create.
QCoro::Task<void> CycleFormSheet::send(QPointer<CycleFormSheet> self, std::shared_ptr<WorkspaceStores> stores,
                                       std::optional<QString> id, std::optional<CreateCycleInput> create,
                                       UpdateCycleInput update) {
    std::exception_ptr failure;
    try {
        if (id)
            co_await stores->cycles()->updateCycle(*id, std::move(update));
        else
            co_await stores->cycles()->createCycle(*create);
    } catch (...) {
        // Kept for later, so that success and failure both pass the check on self before the sheet
        // is touched.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    self->m_saving = false;
    self->m_chrome->setSaving(false);
    if (!failure) {
        self->accept();
        co_return;
    }
    // The list was read again: a new cycle there like the one sent is the one made.
    if (!id && self->m_creation.settle(
                   failure, stores->cycles()->cycles(), [](const Cycle& cycle, const QJsonObject& sent) {
                       // The sent input comes back as JSON and is decoded for the comparison. Name
                       // and start must both match; a cycle sent without a name matches only one
                       // that has none.
                       const auto input = decodeValue<CreateCycleInput>(QJsonValue(sent));
                       return cycle.name == input.name && cycle.startsAt == input.startsAt;
                   })) {
        self->accept();
        co_return;
    }
    // The sheet stays open with its fields intact, and refresh asks m_creation again whether the
    // same input may be sent.
    self->m_chrome->setError(PresentableError::from(failure).message());
    self->refresh();
}

} // namespace orvane
