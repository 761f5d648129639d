#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include <memory>

namespace orvane {

class AppModel;
class IssueDetailStore;
class WorkspaceStores;

// The thread of one issue: its changes and comments, newest first, with a filter, older pages,
// and the comments' edit, remove and restore. Holds no data of its own: it renders the issue's
// detail store.
class ActivityFeedView : public QWidget {
    Q_OBJECT
public:
    ActivityFeedView(IssueDetailStore* store, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                     QWidget* parent = nullptr);
    ~ActivityFeedView() override;

private:
    QPointer<IssueDetailStore> m_store;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
};

} // namespace orvane
