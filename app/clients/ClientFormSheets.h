#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "app/shell/MacRouter.h"
#include "kit/crm/CompanyDraft.h"
#include "kit/crm/ContactDraft.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class AppModel;
class FormSheetChrome;
class MacLocationField;
class MacMoneyField;
class MacMultiValueField;
class MacSocialFields;
class MultiSelectMenu;
class WorkspaceStores;

// A day or none: a checkbox that sets the day, beside a date picker that changes it.
class OptionalDayPicker : public QWidget {
    Q_OBJECT
public:
    OptionalDayPicker(std::optional<CalendarDay> day, const QDateTime& date, QWidget* parent = nullptr);
    std::optional<CalendarDay> day() const { return m_day; }
    void setDay(std::optional<CalendarDay> day);
    QCheckBox* toggle() const { return m_toggle; }
    QDateEdit* picker() const { return m_picker; }

Q_SIGNALS:
    void dayChanged(const std::optional<CalendarDay>& day);

private:
    void refresh();

    std::optional<CalendarDay> m_day;
    QDate m_date; // shown while no day is set; the last date picked
    QCheckBox* m_toggle;
    QDateEdit* m_picker;
};

// What the company and contact sheets share: the chrome, one write at a time, the error line
// and the success steps.
class ClientFormSheet : public QDialog {
    Q_OBJECT
public:
    bool isSaving() const { return m_saving; }
    FormSheetChrome* chrome() const { return m_chrome; }
    QLineEdit* nameField() const { return m_name; }
    QComboBox* activityField() const { return m_activity; }
    // Runs the sheet's save; a second call while a write runs does nothing.
    void save();

protected:
    ClientFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                    QWidget* parent);
    // Puts the form into the chrome; `leading` beside the buttons.
    void finish(const QString& title, const QString& saveLabel, QWidget* form, QWidget* leading);
    // The connection-strength picker: "No activity" shown for none, set only when the person picks.
    QComboBox* makeActivityPicker(const std::optional<ConnectionStrength>& strength,
                                  std::function<void(ConnectionStrength)> picked);
    // Commits pending texts and validates; the first problem, if any.
    virtual std::optional<QString> prepare() = 0;
    // The write; returns the record's name and id for the success steps.
    virtual QCoro::Task<std::pair<QString, QString>> write() = 0;
    virtual bool isNew() const = 0;
    virtual ContentSelection::Kind recordKind() const = 0;
    void refreshCanSave();
    virtual bool canSave() const = 0;
    // A write runs (or has ended): Save shows it and refuses a second one.
    virtual void setBusy(bool busy);

    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    FormSheetChrome* m_chrome = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_activity = nullptr;

private:
    static QCoro::Task<void> run(QPointer<ClientFormSheet> self);
    bool m_saving = false;
};

// Creates a company or edits one; an edit sends only what changed.
class CompanyFormSheet : public ClientFormSheet {
    Q_OBJECT
public:
    CompanyFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                     std::optional<Company> existing, std::function<void(const Company&)> onSaved = {},
                     QWidget* parent = nullptr);
    const CompanyDraft& draft() const { return m_draft; }
    CompanyDraft& draft() { return m_draft; }
    // The last update sent, if any.
    const std::optional<UpdateCompanyInput>& lastUpdate() const { return m_lastUpdate; }
    MacMultiValueField* domainsField() const { return m_domains; }
    MultiSelectMenu* categoriesField() const { return m_categories; }
    MacMoneyField* fundingField() const { return m_funding; }
    MacSocialFields* socialFields() const { return m_social; }
    MultiSelectMenu* dealsField() const { return m_deals; }

protected:
    std::optional<QString> prepare() override;
    QCoro::Task<std::pair<QString, QString>> write() override;
    bool isNew() const override { return !m_existing; }
    ContentSelection::Kind recordKind() const override;
    bool canSave() const override;

private:
    std::optional<Company> m_existing;
    std::function<void(const Company&)> m_onSaved;
    CompanyDraft m_draft;
    QList<QString> m_originalDealIds;
    std::optional<UpdateCompanyInput> m_lastUpdate;
    MacMultiValueField* m_domains = nullptr;
    MultiSelectMenu* m_categories = nullptr;
    MacMoneyField* m_funding = nullptr;
    MacSocialFields* m_social = nullptr;
    MultiSelectMenu* m_deals = nullptr;
};

// Creates a contact or edits one; an edit sends only what changed.
class ContactFormSheet : public ClientFormSheet {
    Q_OBJECT
public:
    ContactFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                     std::optional<Contact> existing, std::optional<QString> companyId = std::nullopt,
                     std::function<void(const Contact&)> onSaved = {}, QWidget* parent = nullptr);
    const ContactDraft& draft() const { return m_draft; }
    ContactDraft& draft() { return m_draft; }
    const std::optional<UpdateContactInput>& lastUpdate() const { return m_lastUpdate; }
    MacMultiValueField* emailsField() const { return m_emails; }
    OptionalDayPicker* lastEmailField() const { return m_lastEmail; }
    OptionalDayPicker* lastCalendarField() const { return m_lastCalendar; }
    MacSocialFields* socialFields() const { return m_social; }
    MultiSelectMenu* dealsField() const { return m_deals; }

protected:
    std::optional<QString> prepare() override;
    QCoro::Task<std::pair<QString, QString>> write() override;
    bool isNew() const override { return !m_existing; }
    ContentSelection::Kind recordKind() const override;
    bool canSave() const override;

private:
    std::optional<Contact> m_existing;
    std::function<void(const Contact&)> m_onSaved;
    ContactDraft m_draft;
    QList<QString> m_originalDealIds;
    std::optional<UpdateContactInput> m_lastUpdate;
    MacMultiValueField* m_emails = nullptr;
    MacMultiValueField* m_phones = nullptr;
    OptionalDayPicker* m_lastEmail = nullptr;
    OptionalDayPicker* m_lastCalendar = nullptr;
    MacSocialFields* m_social = nullptr;
    MultiSelectMenu* m_deals = nullptr;
};

} // namespace orvane
