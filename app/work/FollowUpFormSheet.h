#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "api/crm/CrmActivityRecords.h"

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
class WorkspaceStores;

// The new follow-up form, linked to an optional deal, contact and company: a title, the kind,
// the due time (08:00 tomorrow at first) and notes. Saving creates the follow-up through the
// actions store, which reloads the waiting list.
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

    QLineEdit* titleField() const { return m_title; }
    QComboBox* kindField() const { return m_kind; }
    QDateTimeEdit* dueField() const { return m_due; }
    QPlainTextEdit* notesField() const { return m_notes; }
    FormSheetChrome* chrome() const { return m_chrome; }

    // 08:00 on the day after `now`, in local time.
    static QDateTime defaultDue(const QDateTime& now);

private:
    static QCoro::Task<void> send(QPointer<FollowUpFormSheet> self, std::shared_ptr<WorkspaceStores> stores,
                                  QPointer<AppModel> app, ActivityInput input);

    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    std::optional<QString> m_dealId;
    std::optional<QString> m_contactId;
    std::optional<QString> m_companyId;
    bool m_saving = false;

    FormSheetChrome* m_chrome = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_kind = nullptr;
    QDateTimeEdit* m_due = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};

} // namespace orvane
