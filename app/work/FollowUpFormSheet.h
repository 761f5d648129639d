#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>
#include <QTimeZone>

#include "api/crm/CrmActivityRecords.h"
#include "kit/writes/UnconfirmedCreation.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class AppModel;
class FormSheetChrome;
class RelatedNames;
class TokenLabel;
class WorkspaceStores;

// Records a new follow-up: what needs to happen, when, its status, kind and owner, and the
// person, company or deal it belongs to (at least one). The seeds preselect the pickers once.
// Saving creates it through the actions store; success closes the sheet without a toast.
class FollowUpFormSheet : public QDialog {
    Q_OBJECT
public:
    FollowUpFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, std::optional<QString> dealId,
                      std::optional<QString> contactId, std::optional<QString> companyId,
                      QWidget* parent = nullptr);

    // What saving sends.
    ActivityInput input() const;
    void save();
    bool isSaving() const { return m_saving; }
    bool hasRelation() const;
    bool canSave() const;

    QLineEdit* titleField() const { return m_title; }
    QDateTimeEdit* dueField() const { return m_due; }
    QComboBox* statusField() const { return m_status; }
    QComboBox* kindField() const { return m_kind; }
    QComboBox* ownerField() const { return m_owner; }
    QComboBox* personField() const { return m_person; }
    QComboBox* companyField() const { return m_company; } // none when companies are not tracked
    QComboBox* dealField() const { return m_deal; }
    QPlainTextEdit* notesField() const { return m_notes; }
    TokenLabel* relationFooter() const { return m_footer; }
    FormSheetChrome* chrome() const { return m_chrome; }

    // Tomorrow at 08:00 in `zone`; on a day where 08:00 does not exist, the next time that does.
    static QDateTime defaultDueDate(const QDateTime& now,
                                    const QTimeZone& zone = QTimeZone::systemTimeZone());

private:
    void refreshPickers();
    void refreshCanSave();
    static QCoro::Task<void> loadClientsIfNeeded(QPointer<FollowUpFormSheet> self);
    static QCoro::Task<void> send(QPointer<FollowUpFormSheet> self, std::shared_ptr<WorkspaceStores> stores,
                                  ActivityInput input);

    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    std::optional<QString> m_ownerId;
    std::optional<QString> m_contactId;
    std::optional<QString> m_companyId;
    std::optional<QString> m_dealId;
    bool m_saving = false;
    UnconfirmedCreation m_creation;

    FormSheetChrome* m_chrome = nullptr;
    QLineEdit* m_title = nullptr;
    QDateTimeEdit* m_due = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_owner = nullptr;
    // Names the chosen person, company and deal by their own records.
    RelatedNames* m_names = nullptr;
    QComboBox* m_person = nullptr;
    QComboBox* m_company = nullptr;
    QComboBox* m_deal = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    TokenLabel* m_footer = nullptr;
};

} // namespace orvane
