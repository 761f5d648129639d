#include "app/work/FollowUpFormSheet.h"

#include "app/shell/AppModel.h"
#include "app/shell/ToastCenter.h"
#include "design/page/FormSheetChrome.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ActionsStore.h"
#include "kit/workspace/PresentableError.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orvane {

FollowUpFormSheet::FollowUpFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                                     std::optional<QString> dealId, std::optional<QString> contactId,
                                     std::optional<QString> companyId, QWidget* parent)
    : QDialog(parent)
    , m_stores(std::move(stores))
    , m_app(app)
    , m_dealId(std::move(dealId))
    , m_contactId(std::move(contactId))
    , m_companyId(std::move(companyId)) {
    setWindowTitle(tr("New follow-up"));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(440);

    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    m_title = new QLineEdit(form);
    m_title->setPlaceholderText(tr("Call back about the estimate"));
    fields->addRow(tr("Title"), m_title);
    m_kind = new QComboBox(form);
    for (const ActivityKind& kind : ActivityKind::knownCases())
        m_kind->addItem(kind.title(), kind.wireValue());
    fields->addRow(tr("Kind"), m_kind);
    m_due = new QDateTimeEdit(defaultDue(QDateTime::currentDateTime()), form);
    m_due->setCalendarPopup(true);
    m_due->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    fields->addRow(tr("Due"), m_due);
    m_notes = new QPlainTextEdit(form);
    m_notes->setPlaceholderText(tr("Notes"));
    m_notes->setFixedHeight(90);
    fields->addRow(tr("Notes"), m_notes);

    m_chrome = new FormSheetChrome(
        tr("New follow-up"), tr("Save"), [this] { reject(); }, [this] { save(); }, form, nullptr, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chrome);
    connect(m_title, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_chrome->setCanSave(!text.trimmed().isEmpty() && !m_saving); });
    m_chrome->setCanSave(false);
}

QDateTime FollowUpFormSheet::defaultDue(const QDateTime& now) {
    return QDateTime(now.toLocalTime().date().addDays(1), QTime(8, 0));
}

ActivityInput FollowUpFormSheet::input() const {
    ActivityInput input;
    input.title = m_title->text().trimmed();
    input.bodyMd = m_notes->toPlainText();
    input.kind = ActivityKind::fromWire(m_kind->currentData().toString());
    input.status = ActivityStatus::open;
    input.dueAt = m_due->dateTime().toUTC();
    input.dealId = m_dealId;
    input.contactId = m_contactId;
    input.companyId = m_companyId;
    return input;
}

void FollowUpFormSheet::save() {
    if (m_saving || m_title->text().trimmed().isEmpty())
        return;
    m_saving = true;
    m_chrome->setSaving(true);
    m_chrome->setError(std::nullopt);
    send(this, m_stores, m_app, input());
}

QCoro::Task<void> FollowUpFormSheet::send(QPointer<FollowUpFormSheet> self,
                                          std::shared_ptr<WorkspaceStores> stores, QPointer<AppModel> app,
                                          ActivityInput input) {
    if (!stores || !stores->actions())
        co_return;
    std::optional<QString> error;
    try {
        co_await stores->actions()->createFollowUp(input);
    } catch (...) {
        error = PresentableError::from(std::current_exception()).message();
    }
    if (!self)
        co_return;
    self->m_saving = false;
    self->m_chrome->setSaving(false);
    if (error) {
        // The form stays open with what was typed.
        self->m_chrome->setError(error);
        self->m_chrome->setCanSave(true);
        co_return;
    }
    if (app)
        app->toasts()->show(OrvaneTone::ok, tr("Follow-up added"));
    self->accept();
}

} // namespace orvane
