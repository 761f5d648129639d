#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "api/planning/InitiativeRecords.h"
#include "api/planning/PlanningInputs.h"
#include "kit/writes/UnconfirmedCreation.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class AppModel;
class FormSheetChrome;
class MacRouter;
class MultiSelectMenu;
class OptionalDayPicker;
class WorkspaceStores;

// Creates an initiative or edits one: name, objective, status, health, priority, owner,
// parent, target date and, where the workspace tracks companies, the companies it aims at.
class InitiativeFormSheet : public QDialog {
    Q_OBJECT
public:
    InitiativeFormSheet(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                        std::optional<Initiative> existing, QWidget* parent = nullptr);

    CreateInitiativeInput createInput() const;
    UpdateInitiativeInput updateInput() const;
    void save();
    bool isSaving() const { return m_saving; }
    // Whether Create (or Save changes) may be pressed: a name, and never the input of a creation
    // whose answer was lost and that the list read again does not show.
    bool canSave() const;

    // The initiatives the parent picker offers, by id, after "None".
    QStringList parentChoices() const;
    // Whether the companies can be chosen: always when creating; when editing, once the
    // initiative's current companies are known, so a choice never drops ones unseen.
    bool offersCompanies() const;
    // The target companies known to the initiative now; none while its detail is not held.
    std::optional<QStringList> existingCompanyIds() const;
    void setCompanyIds(const QStringList& ids);

    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* objectiveField() const { return m_objective; }
    QComboBox* statusField() const { return m_status; }
    QComboBox* healthField() const { return m_health; }
    QComboBox* priorityField() const { return m_priority; }
    QComboBox* ownerField() const { return m_owner; }
    QComboBox* parentField() const { return m_parent; }
    OptionalDayPicker* targetField() const { return m_target; }
    MultiSelectMenu* companiesField() const { return m_companies; }
    FormSheetChrome* chrome() const { return m_chrome; }

private:
    static QCoro::Task<void> send(QPointer<InitiativeFormSheet> self, std::shared_ptr<WorkspaceStores> stores,
                                  QPointer<MacRouter> router, std::optional<QString> id,
                                  CreateInitiativeInput create, UpdateInitiativeInput update);
    static QCoro::Task<void> loadChoices(QPointer<InitiativeFormSheet> self,
                                         std::shared_ptr<WorkspaceStores> stores, std::optional<QString> id);
    void syncParents();
    void syncCompanies();
    bool tracksCompanies() const;

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    std::optional<Initiative> m_existing;
    bool m_saving = false;
    UnconfirmedCreation m_creation;
    QStringList m_companyIds;
    bool m_companiesSeeded = false;

    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_objective = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_health = nullptr;
    QComboBox* m_priority = nullptr;
    QComboBox* m_owner = nullptr;
    QComboBox* m_parent = nullptr;
    OptionalDayPicker* m_target = nullptr;
    QWidget* m_companiesSection = nullptr;
    MultiSelectMenu* m_companies = nullptr;
    FormSheetChrome* m_chrome = nullptr;
};

} // namespace orvane
