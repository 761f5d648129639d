#pragma once

#include <QPointer>
#include <QWidget>

#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/DealRecords.h"
#include "api/crm/DealStage.h"
#include "api/crm/NoteRecords.h"
#include "app/shell/MacRouter.h"
#include "design/tokens/OrvaneEnums.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include <QDialog>
class QVBoxLayout;

namespace orvane {

class AppModel;
class ClientsStore;
class MacRouter;
class PageViewPicker;
class WorkspaceStores;

// Texts in a wrapping row of pills.
class FlowChips : public QWidget {
    Q_OBJECT
public:
    explicit FlowChips(const QStringList& items, QWidget* parent = nullptr);
};

// A titled list of deals inside a record page; each row opens its deal's page.
class DealsList : public QWidget {
    Q_OBJECT
public:
    DealsList(std::optional<QString> title, const QList<Deal>& deals, std::shared_ptr<WorkspaceStores> stores,
              MacRouter* router, QWidget* parent = nullptr);
};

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

// The page of one contact.
class ContactDetailView : public ClientRecordPage {
    Q_OBJECT
public:
    ContactDetailView(QString contactId, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                      MacRouter* router, QWidget* parent = nullptr);

    std::optional<Contact> contact() const;
    QList<Deal> deals() const;
    std::optional<Company> company() const;
    // The action row's buttons by their text, for the person's hand-offs.
    void openEmail();
    void openCall();
    void startEditing();
    void startNewDeal();

protected:
    bool hasRecord() const override { return contact().has_value(); }
    QWidget* buildContent() override;
    QWidget* buildNotFound() override;
    QCoro::Task<void> fetchDetail() override;
    QCoro::Task<void> afterLoad() override;
    QCoro::Task<void> writeArchived(bool archived) override;
};

// The page of one company: a side column with the record and a tabbed main area.
class CompanyDetailView : public ClientRecordPage {
    Q_OBJECT
public:
    enum class Tab { overview, activity, contacts, deals, projects, notes };

    CompanyDetailView(QString companyId, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                      MacRouter* router, QWidget* parent = nullptr);

    std::optional<Company> company() const;
    QList<Contact> contacts() const;
    QList<Deal> deals() const;
    QList<Project> projects() const;
    QList<Note> notes() const;
    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    PageViewPicker* tabBar() const { return m_tabBar; }

    static QString interactionSummary(const Company& company);
    void startEditing();
    void startNewNote();
    void startNewContact();
    void startNewDeal();

protected:
    bool hasRecord() const override { return company().has_value(); }
    QWidget* buildContent() override;
    QWidget* buildNotFound() override;
    QCoro::Task<void> fetchDetail() override;
    QCoro::Task<void> afterLoad() override;
    QCoro::Task<void> writeArchived(bool archived) override;

private:
    QWidget* buildSide(const Company& company);
    QWidget* buildTab(const Company& company);
    QWidget* buildOverview(const Company& company);
    QWidget* buildContactsList(const QList<Contact>& contacts);
    QWidget* buildActivitySection(std::optional<int> limit);
    QWidget* buildDealsTab();
    QWidget* buildProjectsTab();
    QWidget* buildNotesTab();

    Tab m_tab = Tab::overview;
    PageViewPicker* m_tabBar = nullptr;
};

// The page of one deal: its stage (which the person can move), value, people, projects and
// notes, and the hand-off to the web page where quotes and invoices are made.
class DealDetailView : public ClientRecordPage {
    Q_OBJECT
public:
    DealDetailView(QString dealId, std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                   QWidget* parent = nullptr);

    std::optional<Deal> deal() const;
    // The projects of the fetched detail, in the service's order; none before it arrives.
    QList<Project> projects() const;
    // The deal's notes that are not archived, in the store's order.
    QList<Note> notes() const;
    // The pill's text and tone for the deal's stage, or for none.
    static std::pair<QString, OrvaneTone> stagePill(const std::optional<DealStage>& stage);
    // Moves the deal to another stage; a failure is shown as a toast.
    void moveToStage(const QString& stageId);
    void startFollowUp();
    void startEditing();
    // Opens the web page for a new invoice on the current server.
    void openQuotesOnWeb();

protected:
    bool hasRecord() const override { return deal().has_value(); }
    QWidget* buildContent() override;
    QWidget* buildNotFound() override;
    QCoro::Task<void> fetchDetail() override;
    QCoro::Task<void> afterLoad() override;
    QCoro::Task<void> writeArchived(bool archived) override;

private:
    static QCoro::Task<void> runMove(QPointer<DealDetailView> self, QString stageId);
    QWidget* buildHeader(const Deal& shown);
    QWidget* buildFacts(const Deal& shown);
    QWidget* buildProjects();
    QWidget* buildNotes(const QList<Note>& list);
};

// The root page of the Deals section: the store's deals as a list of rows.
class DealsPage : public QWidget {
    Q_OBJECT
public:
    DealsPage(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
              QWidget* parent = nullptr);

private:
    void render();

    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    class PageHead* m_head = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_list;
    class LoadsOnce* m_loads = nullptr;
};

} // namespace orvane
