#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "api/planning/CycleRecords.h"
#include "api/planning/PlanningInputs.h"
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
class TokenLabel;
class WorkspaceStores;

// Creates a cycle for a team or corrects an existing one: name, description, start and end
// and, while it is not completed, whether it is upcoming or active.
class CycleFormSheet : public QDialog {
    Q_OBJECT
public:
    CycleFormSheet(AppModel* app, std::shared_ptr<WorkspaceStores> stores, std::optional<Cycle> existing,
                   QWidget* parent = nullptr);
    // The fields' signals are let go first: a field emptied as it goes is not read again.
    ~CycleFormSheet() override;

    bool canSave() const;
    // What saving sends. Creating needs a team the directory knows.
    std::optional<CreateCycleInput> createInput() const;
    UpdateCycleInput updateInput() const;
    void save();
    bool isSaving() const { return m_saving; }

    QComboBox* teamField() const { return m_team; }
    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QDateTimeEdit* startsField() const { return m_starts; }
    QDateTimeEdit* endsField() const { return m_ends; }
    QComboBox* statusField() const { return m_status; }
    TokenLabel* datesFooter() const { return m_footer; }
    FormSheetChrome* chrome() const { return m_chrome; }

private:
    static QCoro::Task<void> send(QPointer<CycleFormSheet> self, std::shared_ptr<WorkspaceStores> stores,
                                  std::optional<QString> id, std::optional<CreateCycleInput> create,
                                  UpdateCycleInput update);
    void refresh();

    QPointer<AppModel> m_app;
    std::shared_ptr<WorkspaceStores> m_stores;
    std::optional<Cycle> m_existing;
    UnconfirmedCreation m_creation;
    bool m_saving = false;
    QComboBox* m_team = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QDateTimeEdit* m_starts = nullptr;
    QDateTimeEdit* m_ends = nullptr;
    QComboBox* m_status = nullptr;
    TokenLabel* m_footer = nullptr;
    FormSheetChrome* m_chrome = nullptr;
};

} // namespace orvane
