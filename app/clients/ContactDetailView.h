#pragma once

#include <QList>
#include <QString>

#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/DealRecords.h"
#include "app/clients/ClientRecordPage.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

class RelatedNames;

// The page of one contact.
class ContactDetailView : public ClientRecordPage {
    Q_OBJECT
public:
    ContactDetailView(QString contactId, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                      MacRouter* router, QWidget* parent = nullptr);

    std::optional<Contact> contact() const;
    // The deals the contact's own detail links, none until it has been read.
    std::optional<QList<Deal>> deals() const;
    // The company as the page names it: its own name once read, else its id; none without one.
    std::optional<QString> companyName();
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

private:
    RelatedNames* m_names = nullptr;
};

} // namespace orvane
