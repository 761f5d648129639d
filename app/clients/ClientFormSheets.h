#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "app/shell/MacRouter.h"
#include "kit/crm/CompanyDraft.h"
#include "kit/crm/ContactDraft.h"
#include "kit/writes/UnconfirmedCreation.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class AppModel;
class ArchiveRestoreControls;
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

// What a write hands the success steps: the record's name and id, and the owner's callback
// with the saved record, run after the toast.
struct SavedRecord {
    QString name;
    QString id;
    std::function<void()> announce;
};

// The saved record for the success steps; `onSaved` runs with it when they announce it.
template <class Record>
SavedRecord savedRecord(const Record& saved, const std::function<void(const Record&)>& onSaved) {
    return {saved.name, saved.id, [saved, onSaved] {
                if (onSaved)
                    onSaved(saved);
            }};
}

// What the record sheets share: the chrome, one write at a time (save, archive or restore),
// the error line and the success steps.
class ClientFormSheet : public QDialog {
    Q_OBJECT
public:
    bool isSaving() const { return m_saving; }
    FormSheetChrome* chrome() const { return m_chrome; }
    QLineEdit* nameField() const { return m_name; }
    QComboBox* activityField() const { return m_activity; }
    ArchiveRestoreControls* archiveControls() const { return m_archive; } // none for a new record
    // Runs the sheet's save; a second call while a write runs does nothing.
    void save();
    // Archives (true) or restores (false) the edited record at once; unsaved edits are not sent.
    // A failure stays in the sheet's bar.
    void setArchived(bool archived);

protected:
    ClientFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                    QWidget* parent);
    // Puts the form into the chrome, with the archive control of an existing record beside the
    // buttons; `noun` names the record in it.
    void finish(const QString& title, const QString& saveLabel, QWidget* form, const QString& noun,
                bool archived);
    // The "Name" field; every change goes to `changed`, then re-checks Save.
    QLineEdit* makeNameField(const QString& text, const QString& placeholder,
                             std::function<void(const QString&)> changed);
    // The connection-strength picker: "No activity" shown for none, set only when the person picks.
    QComboBox* makeActivityPicker(const std::optional<ConnectionStrength>& strength,
                                  std::function<void(ConnectionStrength)> picked);
    // Commits pending texts and validates; the first problem, if any.
    virtual std::optional<QString> prepare() = 0;
    virtual QCoro::Task<SavedRecord> write() = 0;
    // Sends only the archived flag of the existing record.
    virtual QCoro::Task<SavedRecord> writeArchived(bool archived) = 0;
    virtual bool isNew() const = 0;
    virtual ContentSelection::Kind recordKind() const = 0;
    // After a creation failed: the record the re-read list holds like the one sent when the
    // outcome was unknown; none otherwise (and then the same input is not offered again).
    virtual std::optional<SavedRecord> madeDespite(const std::exception_ptr& failure) = 0;
    // Whether Create may send what the form holds now.
    virtual bool offersCreate() const = 0;
    void refreshCanSave();
    virtual bool canSave() const = 0;
    // A write runs (or has ended): Save and the archive control show it and refuse a second one.
    void setBusy(bool busy);

    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    FormSheetChrome* m_chrome = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_activity = nullptr;
    ArchiveRestoreControls* m_archive = nullptr;
    UnconfirmedCreation m_creation;

private:
    static QCoro::Task<void> run(QPointer<ClientFormSheet> self);
    static QCoro::Task<void> runArchive(QPointer<ClientFormSheet> self, bool archived);
    bool m_saving = false;
};

// A company or contact sheet: both end with the "Social" and "Associations" sections and link
// the record to deals.
class CrmRecordSheet : public ClientFormSheet {
    Q_OBJECT
public:
    MacSocialFields* socialFields() const { return m_social; }
    MultiSelectMenu* dealsField() const { return m_deals; }

protected:
    using ClientFormSheet::ClientFormSheet;
    // Adds the two closing sections, bound to the draft's `socials` and `dealIds`.
    void addSocialAndAssociations(QFormLayout* fields, SocialDraft* socials, QList<QString>* dealIds);
    // Pending social texts that are not yet a value would be dropped by a save.
    bool socialsParsed() const;
    // Whether the menu offers a live deal.
    virtual bool offersDeal(const Deal& deal) const = 0;
    // The deals linked to the edited record as its own detail read them, each by id and name
    // whether or not it decodes whole; none until that read has answered.
    virtual std::optional<QList<RecordReference>> linkedDeals() const = 0;
    // Reads the edited record's detail again.
    virtual QCoro::Task<void> readDetail() = 0;
    // Reads the edited record's detail (through the store's fenced read) and takes its deals.
    static QCoro::Task<void> readLinkedDeals(QPointer<CrmRecordSheet> self);
    // Takes the edited record's linked deals once the sheet's read of its detail has answered,
    // and again when the detail changes while the person has not changed them: they are what the
    // person edits and what a change of them is told from.
    void seedDeals();
    // Builds the menu anew from the store's deals; chosen ids stay chosen when no longer offered,
    // under the name the record's detail gave them.
    void rebuildDeals();

    QList<QString> m_originalDealIds;
    MacSocialFields* m_social = nullptr;
    MultiSelectMenu* m_deals = nullptr;

private:
    QList<QString>* m_dealIds = nullptr;
    QHBoxLayout* m_dealsHolder = nullptr;
    // The edited record's linked deals are known: until then its deals are not offered to change.
    bool m_dealsSeeded = false;
    bool m_detailRead = false; // the sheet's own read of the record has answered
};

// Creates a company or edits one; an edit sends only what changed.
class CompanyFormSheet : public CrmRecordSheet {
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

protected:
    std::optional<QString> prepare() override;
    QCoro::Task<SavedRecord> write() override;
    QCoro::Task<SavedRecord> writeArchived(bool archived) override;
    bool isNew() const override { return !m_existing; }
    ContentSelection::Kind recordKind() const override;
    std::optional<SavedRecord> madeDespite(const std::exception_ptr& failure) override;
    bool offersCreate() const override;
    bool canSave() const override;
    bool offersDeal(const Deal&) const override { return true; }
    std::optional<QList<RecordReference>> linkedDeals() const override;
    QCoro::Task<void> readDetail() override;

private:
    std::optional<Company> m_existing;
    std::function<void(const Company&)> m_onSaved;
    CompanyDraft m_draft;
    std::optional<UpdateCompanyInput> m_lastUpdate;
    MacMultiValueField* m_domains = nullptr;
    MultiSelectMenu* m_categories = nullptr;
    MacMoneyField* m_funding = nullptr;
};

// Creates a contact or edits one; an edit sends only what changed.
class ContactFormSheet : public CrmRecordSheet {
    Q_OBJECT
public:
    ContactFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                     std::optional<Contact> existing, std::optional<QString> companyId = std::nullopt,
                     std::function<void(const Contact&)> onSaved = {}, QWidget* parent = nullptr);
    const ContactDraft& draft() const { return m_draft; }
    ContactDraft& draft() { return m_draft; }
    const std::optional<UpdateContactInput>& lastUpdate() const { return m_lastUpdate; }
    MacMultiValueField* emailsField() const { return m_emails; }
    MacMultiValueField* phonesField() const { return m_phones; }
    QLineEdit* jobTitleField() const { return m_jobTitle; }
    QComboBox* companyField() const { return m_company; } // none when companies are not tracked
    OptionalDayPicker* lastEmailField() const { return m_lastEmail; }
    OptionalDayPicker* lastCalendarField() const { return m_lastCalendar; }

protected:
    std::optional<QString> prepare() override;
    QCoro::Task<SavedRecord> write() override;
    QCoro::Task<SavedRecord> writeArchived(bool archived) override;
    bool isNew() const override { return !m_existing; }
    ContentSelection::Kind recordKind() const override;
    std::optional<SavedRecord> madeDespite(const std::exception_ptr& failure) override;
    bool offersCreate() const override;
    bool canSave() const override;
    // Deals of the chosen company or of none; any deal while no company is chosen.
    bool offersDeal(const Deal& deal) const override;
    std::optional<QList<RecordReference>> linkedDeals() const override;
    QCoro::Task<void> readDetail() override;

private:
    std::optional<Contact> m_existing;
    std::function<void(const Contact&)> m_onSaved;
    ContactDraft m_draft;
    std::optional<UpdateContactInput> m_lastUpdate;
    MacMultiValueField* m_emails = nullptr;
    MacMultiValueField* m_phones = nullptr;
    QLineEdit* m_jobTitle = nullptr;
    QComboBox* m_company = nullptr;
    OptionalDayPicker* m_lastEmail = nullptr;
    OptionalDayPicker* m_lastCalendar = nullptr;
};

} // namespace orvane
