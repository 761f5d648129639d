#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "api/issues/IssueInputs.h"
#include "app/clients/RelatedNames.h"

#include <memory>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QSet>

class QCalendarWidget;
class QFormLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

class QMenu;

namespace orvane {

class AppModel;
class IssueDetailStore;
class LabelsEditor;
class RelationsSection;
class StatusMenu;
class WorkspaceStores;
enum class IssueField;

// The inspector column's view of one issue: its properties, labels, project and initiative,
// relations and attachments, each changed in place with one write of that field alone through
// the issue's detail store. No edit mode and no save button.
class IssueInspector : public QWidget {
    Q_OBJECT
public:
    IssueInspector(AppModel* app, std::shared_ptr<IssueDetailStore> store,
                   std::shared_ptr<WorkspaceStores> stores, QWidget* parent = nullptr);
    ~IssueInspector() override;

    IssueDetailStore* store() const { return m_store.get(); }

    // Writes one field: the detail store shows it at once, then the lists follow the saved
    // issue; a failure is a toast. Never throws.
    QCoro::Task<void> save(UpdateIssueInput input, QSet<IssueField> fields);

    // The controls of the rows, for tests and the snapshot tree; null until the form is made
    // (the status menu until there is an issue). The due-date popover and its calendar are null
    // until it is first opened.
    bool showsLoading() const;
    StatusMenu* statusMenu() const { return m_statusMenu; }
    QToolButton* priorityButton() const { return m_priority; }
    QToolButton* dueButton() const { return m_due; }
    QLabel* dueDayLabel() const { return m_dueDay; }
    QToolButton* estimateButton() const { return m_estimate; }
    QToolButton* assigneeButton() const { return m_assignee; }
    QToolButton* cycleButton() const { return m_cycle; }
    QToolButton* projectButton() const { return m_project; }
    QToolButton* initiativeButton() const { return m_initiative; }
    LabelsEditor* labelsEditor() const { return m_labels; }
    RelationsSection* relationsSection() const { return m_relations; }
    QWidget* duePopover() const { return m_duePopover; }
    QCalendarWidget* dueCalendar() const { return m_dueCalendar; }
    const QDateTime& dueDraft() const { return m_dueDraft; }
    // The titles of the rows in order.
    QStringList rowTitles() const;

    // The due-date popover's actions.
    void openDuePopover();
    void setDue();
    void clearDue();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The form, once the column is shown or the issue is there; the due-date popover, once it
    // is opened.
    void build();
    void buildDuePopover();
    void startLoads();
    bool loadsDue() const;
    void sync();
    bool syncLoad();
    void syncProperties();
    void syncProject();
    void send(UpdateIssueInput input, IssueField field);
    // A menu of the records the issue can link to by `link`: "none", the issue's own record first
    // (`chosen`, named from its own record), then the others; choosing one writes it.
    void fillLinkMenu(QMenu* menu, const QString& none, RelatedNames::Kind kind,
                      const std::optional<QString>& chosen, const QList<std::pair<QString, QString>>& others,
                      Patch<QString> UpdateIssueInput::*link, IssueField field);
    QCoro::Task<void> loadChoices();
    QCoro::Task<void> loadInitiatives();

    QPointer<AppModel> m_app;
    std::shared_ptr<IssueDetailStore> m_store;
    std::shared_ptr<WorkspaceStores> m_stores;
    RelatedNames* m_names = nullptr;
    QDateTime m_dueDraft;
    bool m_loadedChoices = false;
    bool m_loadedInitiatives = false;
    bool m_loadsPosted = false;

    QWidget* m_loading = nullptr;
    QScrollArea* m_scroll = nullptr;
    QFormLayout* m_properties = nullptr;
    QFormLayout* m_projectRows = nullptr;
    StatusMenu* m_statusMenu = nullptr;
    QToolButton* m_priority = nullptr;
    QToolButton* m_due = nullptr;
    QLabel* m_dueDay = nullptr;
    QToolButton* m_estimate = nullptr;
    QToolButton* m_assignee = nullptr;
    QToolButton* m_cycle = nullptr;
    QToolButton* m_project = nullptr;
    QToolButton* m_initiative = nullptr;
    QWidget* m_initiativeLabel = nullptr;
    LabelsEditor* m_labels = nullptr;
    RelationsSection* m_relations = nullptr;
    QWidget* m_attachments = nullptr;
    QWidget* m_duePopover = nullptr;
    QCalendarWidget* m_dueCalendar = nullptr;
};

} // namespace orvane
