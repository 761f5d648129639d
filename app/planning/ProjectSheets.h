#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "api/planning/PlanningInputs.h"
#include "api/planning/ProjectRecords.h"
#include "kit/writes/UnconfirmedCreation.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvane {

class FormSheetChrome;
class OptionalDayPicker;
class ProjectDetailStore;

// Edits a project's name, one-line summary and Markdown description in one update.
class ProjectEditSheet : public QDialog {
    Q_OBJECT
public:
    explicit ProjectEditSheet(std::shared_ptr<ProjectDetailStore> store, QWidget* parent = nullptr);

    // What saving sends: the three texts, the empty ones as explicit nulls.
    UpdateProjectInput input() const;
    void save();

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* summaryField() const { return m_summary; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    FormSheetChrome* chrome() const { return m_chrome; }

private:
    static QCoro::Task<void> send(QPointer<ProjectEditSheet> self, std::shared_ptr<ProjectDetailStore> store,
                                  UpdateProjectInput input);
    void refresh();

    std::shared_ptr<ProjectDetailStore> m_store;
    std::optional<Project> m_opened; // the project as the sheet was opened on it
    bool m_saving = false;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_summary = nullptr;
    QPlainTextEdit* m_description = nullptr;
    FormSheetChrome* m_chrome = nullptr;
};

// Creates a milestone of a project, or edits or deletes an existing one.
class MilestoneSheet : public QDialog {
    Q_OBJECT
public:
    MilestoneSheet(std::shared_ptr<ProjectDetailStore> store, std::optional<ProjectMilestone> existing,
                   QWidget* parent = nullptr);
    // The fields' signals are let go first: a field emptied as it goes is not read again.
    ~MilestoneSheet() override;

    MilestoneInput createInput() const;
    UpdateMilestoneInput updateInput() const;
    void save();
    bool isSaving() const { return m_saving; }
    // "Delete milestone…": asks, then deletes.
    void askToDelete();

    QLineEdit* nameField() const { return m_name; }
    OptionalDayPicker* targetField() const { return m_target; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QPushButton* deleteButton() const { return m_delete; }
    FormSheetChrome* chrome() const { return m_chrome; }

private:
    static QCoro::Task<void> send(QPointer<MilestoneSheet> self, std::shared_ptr<ProjectDetailStore> store,
                                  std::optional<QString> id, MilestoneInput create,
                                  UpdateMilestoneInput update);
    static QCoro::Task<void> remove(QPointer<MilestoneSheet> self, std::shared_ptr<ProjectDetailStore> store,
                                    QString id);
    void refresh();

    std::shared_ptr<ProjectDetailStore> m_store;
    std::optional<ProjectMilestone> m_existing;
    UnconfirmedCreation m_creation;
    bool m_saving = false;
    QLineEdit* m_name = nullptr;
    OptionalDayPicker* m_target = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_delete = nullptr;
    FormSheetChrome* m_chrome = nullptr;
};

} // namespace orvane
