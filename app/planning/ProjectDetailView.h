#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "api/planning/ProjectRecords.h"

#include <memory>
#include <optional>

class QVBoxLayout;

namespace orvane {

class AppModel;
class LoadStateView;
class MacRouter;
class ProjectDetailStore;
class WorkspaceStores;

// The page of one project: banner, header, description, re-entry brief, issue figures,
// milestones, status updates and issues. Everything comes from the project's detail store;
// the page keeps only which sheet is open.
class ProjectDetailView : public QWidget {
    Q_OBJECT
public:
    ProjectDetailView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                      QString projectId, QWidget* parent = nullptr);

    ProjectDetailStore* store() const { return m_store.get(); }
    LoadStateView* loadView() const { return m_loadView; }
    // The sheet opened last, while it is open.
    QDialog* openSheet() const { return m_sheet; }

    // The page's actions, as its controls run them.
    void editProject();
    void addNote();
    void postUpdate();
    void editUpdate(const ProjectUpdate& update);
    void editMilestone(const std::optional<ProjectMilestone>& milestone);
    void toggleMilestone(const ProjectMilestone& milestone);
    void removeUpdate(const QString& updateId);
    void restoreRemovedUpdates();
    void restoreProject();

private:
    void rebuild();
    void present(QDialog* sheet);

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QString m_projectId;
    std::shared_ptr<ProjectDetailStore> m_store;
    LoadStateView* m_loadView = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<QDialog> m_sheet;
    bool m_rebuildQueued = false;
};

} // namespace orvane
