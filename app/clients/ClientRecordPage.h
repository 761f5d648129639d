#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

#include <QDialog>
class QVBoxLayout;

namespace orvane {

class AppModel;
class ClientsStore;
class MacRouter;
class WorkspaceStores;

// Shared by the contact and company pages: the record shown from the store at once, its
// detail fetched in the background, and a page rebuilt whenever what it shows changes.
class ClientRecordPage : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, notFound, failed, content };
    Shown shown() const { return m_shown; }
    bool isLoaded() const { return m_loaded; }
    QDialog* sheet() const { return m_sheet; }

protected:
    ClientRecordPage(QString id, std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                     QWidget* parent);
    // Called once the subclass is built: connects the store and starts the load.
    void start();
    // The record's state to show, or none.
    virtual bool hasRecord() const = 0;
    virtual QWidget* buildContent() = 0;
    virtual QWidget* buildNotFound() = 0;
    // Fetches the detail; true when it was fetched.
    virtual QCoro::Task<void> fetchDetail() = 0;
    virtual QCoro::Task<void> afterLoad() { co_return; }
    void scheduleRender();
    void render();
    void archive(bool archived);
    virtual QCoro::Task<void> writeArchived(bool archived) = 0;
    void reloadDetail();
    // Reads the record again from the start, shown as loading meanwhile: the page's "Try again".
    void retryLoad();
    // Whether the last read of the record's own detail failed (the service did not say it is gone).
    // A list of that detail not held from before then shows `detailFailureRows()` in its place.
    bool detailFailed() const;
    // The page's own error and its "Try again", inset as a list's rows.
    QWidget* detailFailureRows();
    // The banner over an archived record, and the row's archive or restore controls.
    QWidget* archivedBanner(const QString& word);
    QWidget* archiveControls(const QString& word, bool archived);
    // Keeps `sheet` in `m_sheet`, deleted once closed, and opens it.
    void openSheet(QDialog* sheet);
    // Call after opening a sheet into `m_sheet`.
    void trackSheet();
    // Fetches the detail again, if the page is still there.
    std::function<void()> detailReloader();
    // The lower-cased singular pipeline word: deal, lead, inquiry or opportunity.
    QString pipelineWord() const;
    QString pipelinePlural() const;

    QString m_id;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    QPointer<ClientsStore> m_clients;
    QPointer<QDialog> m_sheet;

private:
    static QCoro::Task<void> load(QPointer<ClientRecordPage> self);
    static QCoro::Task<void> runArchive(QPointer<ClientRecordPage> self, bool archived);

    QVBoxLayout* m_layout;
    QPointer<QWidget> m_current;
    bool m_loaded = false;
    bool m_renderScheduled = false;
    Shown m_shown = Shown::loading;
};

} // namespace orvane
