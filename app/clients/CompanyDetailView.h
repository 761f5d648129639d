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
    // The company's contacts, deals, projects and notes as its own detail gives them; none until
    // it has been read (none linked once the service says the company does not exist).
    std::optional<QList<Contact>> contacts() const;
    std::optional<QList<Deal>> deals() const;
    std::optional<QList<Project>> projects() const;
    std::optional<QList<Note>> notes() const;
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
    template <class T>
    std::optional<QList<T>> ofDetail(QList<T> (*linked)(const CompanyDetail&)) const;
    // "Title N" once read, "Title …" while coming, "Title" when it could not be read.
    template <class T>
    QString counted(const QString& title, const std::optional<QList<T>>& records,
                    const QString& gap = QStringLiteral(" ")) const;
    // The column of a list of the company's own detail: its rows follow, or the note that there
    // are none, that they are coming, or why they could not be read.
    QVBoxLayout* detailList(QWidget* box, bool read, bool empty, const QString& none);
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
