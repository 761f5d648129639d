#pragma once

#include <QList>
#include <QString>

#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/DealRecords.h"
#include "api/crm/NoteRecords.h"
#include "api/planning/ProjectRecords.h"
#include "app/clients/ClientRecordPage.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

class PageViewPicker;

// The page of one company: a side column with the record and a tabbed main area.
class CompanyDetailView : public ClientRecordPage {
    Q_OBJECT
public:
    enum class Tab { overview, activity, contacts, deals, projects, notes };

    CompanyDetailView(QString companyId, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                      MacRouter* router, QWidget* parent = nullptr);

    std::optional<Company> company() const;
    // The company's contacts and deals as its own detail gives them; none until it has been read
    // (none linked once the service says the company does not exist).
    std::optional<QList<Contact>> contacts() const;
    std::optional<QList<Deal>> deals() const;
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
    // None shows them as coming.
    QWidget* buildContactsList(const std::optional<QList<Contact>>& contacts);
    QWidget* buildActivitySection(std::optional<int> limit);
    QWidget* buildDealsTab();
    QWidget* buildProjectsTab();
    QWidget* buildNotesTab();

    Tab m_tab = Tab::overview;
    PageViewPicker* m_tabBar = nullptr;
};

} // namespace orvane
