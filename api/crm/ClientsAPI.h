/*
 * Sets out the asynchronous calls for the CRM records: reads that list records or get one with its
 * details, and writes that create, change, move, record or forget. Each call returns a QCoro task
 * and takes its arguments by value, so a coroutine that implements it keeps its own copies across
 * suspensions. The writes share their names with kinds in `WriteKind`, whose declarations say
 * whether each may be sent twice and how a lost answer is settled.
 */
#pragma once

#include "api/core/Cancellation.h"
#include "api/core/ListQueries.h"
#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/DealRecords.h"
#include "api/crm/NoteRecords.h"
#include "api/inbox/InteractionRecords.h"
#include "api/issues/AttachmentRecords.h"

#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

// Companies, contacts, deal stages, deals, notes, favourites, interaction sources.
// Implemented by OrvaneClient and by the demo back end.
class ClientsAPI {
public:
    // Virtual, so that an implementation deleted through a `ClientsAPI` pointer is destroyed
    // whole.
    virtual ~ClientsAPI() = default;

    // Default arguments come from the static type of the call: through this interface the `{}`
    // here is used, whatever default an override gives.
    virtual QCoro::Task<QList<Company>> listCompanies(std::optional<QString> search, bool includeArchived,
                                                      OffsetPage page, CancellationToken cancel = {}) = 0;
    // Brings the contacts, deals, notes and projects along with the company; `relatedHasMore` in
    // the answer tells when those may be incomplete.
    virtual QCoro::Task<CompanyDetail> getCompany(QString id, CancellationToken cancel = {}) = 0;
    // A company's activity history, newest first; a cursor asks for the entries before it.
    virtual QCoro::Task<ActivityPage> listCompanyActivity(QString companyId,
                                                          std::optional<HistoryCursor> cursor, qint64 limit,
                                                          CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<QList<Contact>> listContacts(std::optional<QString> search,
                                                     std::optional<QString> companyId, bool includeArchived,
                                                     OffsetPage page, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ContactDetail> getContact(QString id, CancellationToken cancel = {}) = 0;
    // Declared send-once: a second send could make a second company, so after a lost answer the
    // company is looked for in the list read again.
    virtual QCoro::Task<Company> createCompany(CreateCompanyInput input, CancellationToken cancel = {}) = 0;
    // Declared safe to repeat: setting the same values again leaves the company with those values.
    virtual QCoro::Task<Company> updateCompany(QString id, UpdateCompanyInput input,
                                               CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Contact> createContact(CreateContactInput input, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Contact> updateContact(QString id, UpdateContactInput input,
                                               CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<QList<DealStage>> listDealStages(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<QList<Deal>> listDeals(std::optional<QString> search, std::optional<QString> stageId,
                                               std::optional<QString> companyId,
                                               std::optional<QString> ownerId, bool includeArchived,
                                               OffsetPage page, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<DealDetail> getDeal(QString id, CancellationToken cancel = {}) = 0;
    // Declared apart from `updateDeal`: a move goes once, while an update may be repeated. Both
    // are confirmed by reading the deal again.
    virtual QCoro::Task<Deal> moveDeal(QString id, MoveDealInput input, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Deal> createDeal(CreateDealInput input, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Deal> updateDeal(QString id, UpdateDealInput input,
                                         CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<QList<Note>> listNotes(std::optional<QString> search,
                                               std::optional<QString> companyId,
                                               std::optional<QString> contactId,
                                               std::optional<QString> dealId,
                                               std::optional<QString> projectId, bool favoritesOnly,
                                               OffsetPage page, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Note> getNote(QString id, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Note> createNote(CreateNoteInput input, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Note> updateNote(QString id, UpdateNoteInput input,
                                         CancellationToken cancel = {}) = 0;
    // The note as it now stands.
    virtual QCoro::Task<Note> setNoteFavorite(QString id, bool favorite, CancellationToken cancel = {}) = 0;
    // Repeating it does no harm, but the second answer speaks of what the first send left, so the
    // declaration leaves a resend to the caller, who knows how to read that answer.
    virtual QCoro::Task<RecordedInteractionsResult> recordInteractions(RecordInteractionsInput input,
                                                                       CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<QList<InteractionSourceStatus>>
    listInteractionSources(CancellationToken cancel = {}) = 0;
    // A resend is the caller's here too: its answer may say that none were removed, although the
    // first send removed them.
    virtual QCoro::Task<ForgetInteractionSourceResult>
    forgetInteractionSource(RecordedInteractionSource source, CancellationToken cancel = {}) = 0;
};

} // namespace orvane
