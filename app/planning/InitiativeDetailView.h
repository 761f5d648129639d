#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "api/planning/InitiativeRecords.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace orvane {

class AppModel;
class MacRouter;
class RecordAttachmentsStore;
class WorkspaceStores;

// The page of one initiative: header, objective, re-entry brief, attachments, its projects and
// its status updates, with edit, archive and restore.
class InitiativeDetailView : public QWidget {
    Q_OBJECT
public:
    InitiativeDetailView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                         QString initiativeId, QWidget* parent = nullptr);

    // The detail's initiative, else the listed one.
    std::optional<Initiative> initiative() const;
    QDialog* openSheet() const { return m_sheet; }
    bool showsLoading() const { return m_showsLoading; }

    void edit();
    void postUpdate();
    void editUpdate(const InitiativeUpdate& update);
    void setArchived(bool archived);
    // "Archive…": asks, then archives.
    void askToArchive();
    void removeUpdate(const QString& updateId);
    void restoreRemovedUpdates();

private:
    void rebuild();
    void present(QDialog* sheet);
    static QCoro::Task<void> load(QPointer<InitiativeDetailView> self);

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QString m_initiativeId;
    std::shared_ptr<RecordAttachmentsStore> m_attachments;
    QVBoxLayout* m_root = nullptr;
    QWidget* m_page = nullptr;
    QPointer<QDialog> m_sheet;
    bool m_showsLoading = true;
    bool m_rebuildQueued = false;
};

} // namespace orvane
