/*
 * Builds two window-modal dialogs that write through a shared ProjectDetailStore, one for a
 * project's texts and one for a milestone. Each copies the record it opens on, fills its fields
 * from that copy, and on save has editToSend compare the fields, the copy and the store's present
 * record. What is left to send goes to a static coroutine that awaits the store and reaches the
 * dialog again only through a QPointer. Success closes the dialog, while a failure keeps it open
 * with the message in its chrome. The milestone dialog also creates, with m_creation following the
 * attempt, and deletes after a confirmation.
 */
#include "app/planning/ProjectSheets.h"

#include "app/clients/ClientFormSheets.h"
#include "app/planning/EditSheetChanges.h"
#include "kit/stores/FormChanges.h"
#include "kit/writes/WriteOutcome.h"

#include <QSet>

#include "api/core/TextTrim.h"
#include "app/planning/PlanningWidgets.h"
#include "design/page/FormSheetChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/ProjectDetailStore.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QPlainTextEdit* descriptionEditor(int minHeight, QWidget* parent) {
    auto* editor = new QPlainTextEdit(parent);
    editor->setFont(OrvaneFont::body());
    editor->setMinimumHeight(minHeight);
    editor->setAccessibleName(u"Description"_s);
    return editor;
}

QWidget* footnote(const QString& text, QWidget* parent) {
    auto* label = new TokenLabel(
        text, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

ProjectEditSheet::ProjectEditSheet(std::shared_ptr<ProjectDetailStore> store, QWidget* parent)
    : QDialog(parent)
    , m_store(std::move(store)) {
    setObjectName(u"ProjectEditSheet"_s);
    setWindowTitle(u"Edit project"_s);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(480);
    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    m_name = new QLineEdit(form);
    fields->addRow(u"Name"_s, m_name);
    m_summary = new QLineEdit(form);
    fields->addRow(u"Summary"_s, m_summary);
    m_description = descriptionEditor(160, form);
    fields->addRow(u"Description"_s, m_description);
    fields->addRow(footnote(u"The description accepts Markdown."_s, form));
    m_chrome = new FormSheetChrome(
        u"Edit project"_s, u"Save"_s, [this] { reject(); }, [this] { save(); }, form, nullptr, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chrome);

    // This is a copy, so later changes in the store do not reach it and save() can tell an edit
    // here from one made elsewhere. When the store holds no project the fields stay empty.
    m_opened = m_store->project();
    if (const auto& project = m_opened) {
        m_name->setText(project->name);
        m_summary->setText(project->summary.value_or(QString()));
        m_description->setPlainText(project->descriptionMd.value_or(QString()));
    }
    // Connected after the fields are filled, so filling them does not call refresh(); the call
    // below sets the first state. Only the name is watched because the other two texts may be
    // empty.
    connect(m_name, &QLineEdit::textChanged, this, &ProjectEditSheet::refresh);
    refresh();
}

void ProjectEditSheet::refresh() {
    m_chrome->setCanSave(!trimSpacesAndTabs(m_name->text()).isEmpty());
}

UpdateProjectInput ProjectEditSheet::input() const {
    UpdateProjectInput input;
    input.name = trimSpacesAndTabs(m_name->text());
    // A one-line text loses spaces and tabs at its ends, while trimmed() below also takes line
    // breaks off the description. A summary of two spaces becomes null, and a description of
    // "\nPlan\n" goes as "Plan".
    const QString summary = trimSpacesAndTabs(m_summary->text());
    input.summary = summary.isEmpty() ? Patch<QString>::null() : Patch<QString>(summary);
    const QString description = m_description->toPlainText().trimmed();
    input.descriptionMd = description.isEmpty() ? Patch<QString>::null() : Patch<QString>(description);
    return input;
}

void ProjectEditSheet::save() {
    // save() is public, so it repeats the name check instead of relying on the button, and a
    // second call during a running save does nothing.
    if (m_saving || trimSpacesAndTabs(m_name->text()).isEmpty())
        return;
    // Only what the person changed goes, against the project as the sheet was opened on it: a
    // field changed elsewhere meanwhile is not written back, and one changed on both sides is
    // refused rather than overwritten.
    std::optional<UpdateProjectInput> changed = input();
    if (m_opened) {
        // An empty result means there is nothing to send. Returning before m_saving is set leaves
        // the sheet ready for another save. Without an opened project there is nothing to compare
        // with, and all three texts go.
        changed = editToSend(this, m_chrome, input(), *m_opened, m_store->project(),
                             u"The project \u201c%1\u201d"_s.arg(m_opened->name));
        if (!changed)
            return;
    }
    // Set before send(), because a QCoro task runs at once up to its first suspension. If the
    // update ended without suspending, send() would clear the flag before returning, and setting
    // it afterwards would block later saves.
    m_saving = true;
    m_chrome->setSaving(true);
    send(this, m_store, *changed);
}

// The arguments are by value, so they live in the coroutine itself. The shared pointer keeps the
// store alive during the update even if the sheet is destroyed, and the QPointer turns null in
// that case.
QCoro::Task<void> ProjectEditSheet::send(QPointer<ProjectEditSheet> self,
                                         std::shared_ptr<ProjectDetailStore> store,
                                         UpdateProjectInput input) {
    std::optional<QString> error;
    try {
        co_await store->update(std::move(input));
    } catch (...) {
        error = PresentableError::from(std::current_exception()).message();
    }
    if (!self)
        co_return;
    if (error)
        self->m_chrome->setError(error);
    else
        self->accept();
    self->m_saving = false;
    self->m_chrome->setSaving(false);
}

MilestoneSheet::MilestoneSheet(std::shared_ptr<ProjectDetailStore> store,
                               std::optional<ProjectMilestone> existing, QWidget* parent)
    : QDialog(parent)
    , m_store(std::move(store))
    , m_existing(std::move(existing)) {
    setObjectName(u"MilestoneSheet"_s);
    const QString title = m_existing ? u"Edit milestone"_s : u"New milestone"_s;
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(480);
    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    m_name = new QLineEdit(form);
    fields->addRow(u"Name"_s, m_name);
    m_target = new OptionalDayPicker(std::nullopt, QDateTime::currentDateTime(), form);
    fields->addRow(u"Target date"_s, m_target);
    m_description = descriptionEditor(120, form);
    fields->addRow(u"Description"_s, m_description);
    fields->addRow(footnote(u"What has to be true for this milestone to be done?"_s, form));
    // Only an existing milestone can be deleted. For a new one m_delete stays null and is passed
    // to the chrome as null.
    if (m_existing) {
        m_delete = new QPushButton(u"Delete milestone…"_s);
        m_delete->setProperty("destructive", true);
        connect(m_delete, &QPushButton::clicked, this, &MilestoneSheet::askToDelete);
    }
    m_chrome = new FormSheetChrome(
        title, u"Save"_s, [this] { reject(); }, [this] { save(); }, form, m_delete, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chrome);

    if (m_existing) {
        m_name->setText(m_existing->name);
        m_description->setPlainText(m_existing->descriptionMd.value_or(QString()));
        m_target->setDay(m_existing->targetDate);
    }
    // All three fields are watched, unlike in the project sheet, because refresh() hands the
    // complete createInput() to m_creation.
    connect(m_name, &QLineEdit::textChanged, this, &MilestoneSheet::refresh);
    connect(m_description, &QPlainTextEdit::textChanged, this, &MilestoneSheet::refresh);
    connect(m_target, &OptionalDayPicker::dayChanged, this, &MilestoneSheet::refresh);
    refresh();
}

// The base class destructor deletes the child widgets after m_creation and the other members are
// gone, so these two fields must no longer reach refresh() by then.
MilestoneSheet::~MilestoneSheet() {
    m_description->disconnect(this);
    m_target->disconnect(this);
}

void MilestoneSheet::refresh() {
    m_chrome->setCanSave(!trimSpacesAndTabs(m_name->text()).isEmpty() && m_creation.offers(createInput()));
}

MilestoneInput MilestoneSheet::createInput() const {
    MilestoneInput input;
    input.name = trimSpacesAndTabs(m_name->text());
    // The description goes as typed, without trimming. An empty one is left unset, since a new
    // milestone has no earlier value to clear.
    const QString description = m_description->toPlainText();
    if (!description.isEmpty())
        input.descriptionMd = description;
    input.targetDate = m_target->day();
    return input;
}

UpdateMilestoneInput MilestoneSheet::updateInput() const {
    UpdateMilestoneInput input;
    input.name = trimSpacesAndTabs(m_name->text());
    const QString description = m_description->toPlainText();
    // Here an empty text or a removed day must be an explicit null, which clears the stored value.
    // save() then narrows the input to what was changed.
    input.descriptionMd = description.isEmpty() ? Patch<QString>::null() : Patch<QString>(description);
    const auto day = m_target->day();
    input.targetDate = day ? Patch<CalendarDay>(*day) : Patch<CalendarDay>::null();
    return input;
}

void MilestoneSheet::save() {
    // m_creation is asked only for a new milestone; an edit needs just a name and no save under
    // way.
    if (m_saving || trimSpacesAndTabs(m_name->text()).isEmpty() ||
        (!m_existing && !m_creation.offers(createInput())))
        return;
    // An edit sends only what the person changed against the milestone as the sheet was opened on
    // it; a field changed elsewhere meanwhile is refused rather than overwritten.
    UpdateMilestoneInput update = updateInput();
    if (m_existing) {
        // Stays empty if the project's detail is not loaded or the milestone is no longer in it,
        // and editToSend is given that empty value.
        std::optional<ProjectMilestone> now;
        if (m_store->detail()) {
            for (const ProjectMilestone& milestone : m_store->detail()->milestones) {
                if (milestone.id == m_existing->id)
                    now = milestone;
            }
        }
        const std::optional<UpdateMilestoneInput> changed =
            editToSend(this, m_chrome, update, *m_existing, now,
                       u"The milestone \u201c%1\u201d"_s.arg(m_existing->name));
        if (!changed)
            return;
        update = *changed;
    }
    m_saving = true;
    m_chrome->setSaving(true);
    // The input and the milestones from before the call are recorded first, since send() starts
    // running immediately and settle() later looks at the list as it is after the call.
    if (!m_existing)
        m_creation.sending(createInput(),
                           m_store->detail() ? m_store->detail()->milestones : QList<ProjectMilestone>());
    // Both inputs are passed, and the id decides which one is used: with an id the update goes,
    // without one the creation.
    send(this, m_store, m_existing ? std::optional<QString>(m_existing->id) : std::nullopt, createInput(),
         std::move(update));
}

QCoro::Task<void> MilestoneSheet::send(QPointer<MilestoneSheet> self,
                                       std::shared_ptr<ProjectDetailStore> store, std::optional<QString> id,
                                       MilestoneInput create, UpdateMilestoneInput update) {
    // The exception itself is kept rather than its text, because settle() needs it as well as the
    // error message.
    std::exception_ptr failure;
    try {
        if (id)
            co_await store->updateMilestone(*id, std::move(update));
        else
            co_await store->createMilestone(create);
    } catch (...) {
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
    // The project was read again: a new milestone there like the one sent is the one made.
    if (!id && self->m_creation.settle(
                   failure, store->detail() ? store->detail()->milestones : QList<ProjectMilestone>(),
                   madeByName<ProjectMilestone>)) {
        // The call threw, yet the milestone was found in the project, so the sheet closes as it
        // does after a success. Staying open would invite a second, duplicate creation.
        self->accept();
        co_return;
    }
    self->m_chrome->setError(PresentableError::from(failure).message());
    // The failed attempt has passed through m_creation, so whether Save can be pressed is worked
    // out again.
    self->refresh();
}

void MilestoneSheet::askToDelete() {
    if (!m_existing)
        return;
    if (!planningConfirm()(
            this, u"Delete "_s + m_name->text() + u"?"_s,
            u"A milestone is one of the few things Orvane removes for good rather than archiving."_s,
            u"Delete milestone"_s))
        return;
    remove(this, m_store, m_existing->id);
}

QCoro::Task<void> MilestoneSheet::remove(QPointer<MilestoneSheet> self,
                                         std::shared_ptr<ProjectDetailStore> store, QString id) {
    std::optional<QString> error;
    try {
        co_await store->deleteMilestone(std::move(id));
    } catch (...) {
        error = PresentableError::from(std::current_exception()).message();
    }
    // The sheet may have been closed and destroyed during the deletion; the store finishes it
    // either way.
    if (!self)
        co_return;
    if (error)
        self->m_chrome->setError(error);
    else
        self->accept();
}

} // namespace orvane
