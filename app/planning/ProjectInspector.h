#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include "api/planning/PlanningInputs.h"

#include <memory>
#include <qcoro/qcorotask.h>

class QCalendarWidget;
class QFormLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace orvane {

class AppModel;
class ProjectDetailStore;
class RecordAttachmentsStore;
class RelatedNames;
class TokenLabel;
class WorkspaceStores;

// The inspector column of a project: its properties, links and dates, each changed with one
// menu choice that sends that field alone, its attachments, and archiving.
class ProjectInspector : public QWidget {
    Q_OBJECT
public:
    ProjectInspector(AppModel* app, std::shared_ptr<ProjectDetailStore> store,
                     std::shared_ptr<WorkspaceStores> stores, QWidget* parent = nullptr);

    // Sends one field; a failure is a toast.
    void save(UpdateProjectInput input);

    bool showsLoading() const;
    QToolButton* button(const QString& row) const;
    QStringList rowTitles() const;
    QLabel* companyCaption() const { return m_companyCaption; }
    QPushButton* archiveButton() const { return m_archive; }
    QWidget* datePopover() const { return m_popover; }
    QCalendarWidget* dateCalendar() const { return m_calendar; }

    // The date popover of "startDate" or "targetDate", and its two actions.
    void openDatePopover(const QString& field);
    void setDate();
    void clearDate();
    // "Archive…" (after its confirmation) or "Restore".
    void archiveOrRestore();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void sync();
    void startLoads();
    void addRow(QFormLayout* form, const QString& key, const QString& title,
                std::function<void(class QMenu*)> fill);
    qint64 activeIssueCount() const;
    static QCoro::Task<void> loadLists(std::shared_ptr<WorkspaceStores> stores);
    static QCoro::Task<void> loadAttachments(std::shared_ptr<RecordAttachmentsStore> attachments);

    QPointer<AppModel> m_app;
    std::shared_ptr<ProjectDetailStore> m_store;
    std::shared_ptr<WorkspaceStores> m_stores;
    std::shared_ptr<RecordAttachmentsStore> m_attachments;
    RelatedNames* m_names = nullptr;
    bool m_loaded = false;
    QString m_dateField;
    QDateTime m_dateDraft;

    QWidget* m_loading = nullptr;
    QScrollArea* m_scroll = nullptr;
    QHash<QString, QToolButton*> m_buttons;
    QHash<QString, QWidget*> m_labels;
    QFormLayout* m_links = nullptr;
    QLabel* m_companyCaption = nullptr;
    TokenLabel* m_updated = nullptr;
    QPushButton* m_archive = nullptr;
    QWidget* m_popover = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_clear = nullptr;
};

} // namespace orvane
