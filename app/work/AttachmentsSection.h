#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include <memory>

namespace orvane {

class AppModel;
class AttachmentsHolder;
class WorkspaceStores;

// The attachments of one record (an issue, a project or an initiative): links and stored
// files, with add, remove, download and preview. In a column it carries a counted header; in
// a form a plain "Attachments" title. It never loads the list itself.
class AttachmentsSection : public QWidget {
    Q_OBJECT
public:
    AttachmentsSection(AttachmentsHolder* store, bool inColumn, std::shared_ptr<WorkspaceStores> stores,
                       AppModel* app, QWidget* parent = nullptr);
    ~AttachmentsSection() override;

private:
    AttachmentsHolder* m_store;
    QPointer<QObject> m_holderObject;
    bool m_inColumn;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
};

} // namespace orvane
