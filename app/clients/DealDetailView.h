#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "api/crm/DealRecords.h"
#include "api/crm/DealStage.h"
#include "api/crm/NoteRecords.h"
#include "api/planning/ProjectRecords.h"
#include "app/clients/ClientRecordPage.h"
#include "design/tokens/OrvaneEnums.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace orvane {

class RelatedNames;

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

    RelatedNames* m_names = nullptr;
};

} // namespace orvane
