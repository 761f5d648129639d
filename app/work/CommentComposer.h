#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include <memory>

namespace orvane {

class AppModel;
class IssueDetailStore;
class WorkspaceStores;

// The comment box at the foot of an issue page: Markdown text, member mentions, and posting
// with the "Comment" button or Ctrl+Return.
class CommentComposer : public QWidget {
    Q_OBJECT
public:
    CommentComposer(IssueDetailStore* store, QString issueId, std::shared_ptr<WorkspaceStores> stores,
                    AppModel* app, QWidget* parent = nullptr);
    ~CommentComposer() override;

private:
    QPointer<IssueDetailStore> m_store;
    QString m_issueId;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
};

} // namespace orvane
