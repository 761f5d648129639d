#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/core/ListQueries.h"
#include "api/crm/ClientsAPI.h"
#include "kit/cache/CacheKey.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/ClientViews.h"
#include "kit/stores/PipelineColumn.h"
#include "kit/writes/RecordKeys.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// The one store of the client pages of a workspace: contacts, companies, deals with the
// pipeline's stages, and notes; their views, details, company activity and writes.
// Main thread only. Every property notifies through its own signal and `changed()`, and only
// when its value really changes.
class ClientsStore : public AbstractStore {
    Q_OBJECT
public:
    static constexpr qint64 dealsMaxPages = 10;

    ClientsStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                 SessionStore* session, QObject* parent = nullptr);

    // ---- state ------------------------------------------------------------------------
    ContactView contactView() const { return m_contactView; }
    CompanyView companyView() const { return m_companyView; }
    DealView dealView() const { return m_dealView; }
    NoteView noteView() const { return m_noteView; }
    const QString& query() const { return m_query; }
    const QList<Contact>& contacts() const { return m_contacts; }
    const QList<Company>& companies() const { return m_companies; }
    const QHash<QString, QList<ActivityEvent>>& companyActivity() const { return m_companyActivity; }
    const QList<DealStage>& stages() const { return m_stages; }
    const QList<Deal>& deals() const { return m_deals; }
    const QList<Note>& notes() const { return m_notes; }
    const LoadState& load() const { return m_load; }
    const QSet<ClientList>& loadingMore() const { return m_loadingMore; }
    const QHash<QString, ContactDetail>& contactDetails() const { return m_contactDetails; }
    const QHash<QString, CompanyDetail>& companyDetails() const { return m_companyDetails; }
    const QHash<QString, DealDetail>& dealDetails() const { return m_dealDetails; }
    qint64 pageSize() const { return m_pageSize; }

    void setContactView(ContactView value);
    void setCompanyView(CompanyView value);
    void setDealView(DealView value);
    void setNoteView(NoteView value);
    void setQuery(QString value);
    void setContacts(QList<Contact> value);
    void setCompanies(QList<Company> value);
    void setStages(QList<DealStage> value);
    void setDeals(QList<Deal> value);
    void setNotes(QList<Note> value);

    // ---- views and lookups (computed on every read) ------------------------------------
    QList<Contact> visibleContacts() const;
    QList<Company> visibleCompanies() const;
    QList<Deal> visibleDeals() const;
    QList<Note> visibleNotes() const;
    // One column per live stage, by position; archived deals and deals of no live stage are
    // left out. The deal view does not narrow the board.
    QList<PipelineColumn> pipeline() const;

    std::optional<Contact> contact(const std::optional<QString>& id) const;
    std::optional<Company> company(const std::optional<QString>& id) const;
    std::optional<DealStage> stage(const Deal& deal) const;

    // ---- loading and paging: never throw, failures land in load() ----------------------
    // The first load of a client page: shows the cached lists of the current workspace, then
    // refreshes.
    QCoro::Task<void> restoreAndRefresh();
    // Fetches the first pages of every list and the stages together, and keeps all or none.
    QCoro::Task<void> refresh() override;
    bool hasMore(ClientList list) const { return m_nextPages.contains(list); }
    QCoro::Task<void> loadMore(ClientList list);
    QList<Load> loads() override;

    // ---- details and activity: never throw; a failed fetch keeps what was held ----------
    QCoro::Task<std::optional<ContactDetail>> contactDetail(QString id);
    QCoro::Task<std::optional<CompanyDetail>> companyDetail(QString id);
    QCoro::Task<std::optional<DealDetail>> dealDetail(QString id);
    QCoro::Task<QList<ActivityEvent>> loadCompanyActivity(QString id, qint64 limit);
    // Why the last detail fetch of a record failed, unless the service said it does not exist:
    // a page can then tell "could not load" from "gone". Cleared by the next answer.
    std::optional<PresentableError> detailFailure(const QString& id) const {
        return heldValue(m_detailFailures, id);
    }
    // Whether the last answer to a detail fetch of the record said it does not exist.
    bool saidGone(const QString& id) const { return m_goneIds.contains(id); }
    // The name the service gave the record in a detail answer that did not decode whole, until
    // an answer decodes or says it does not exist: a record is still named as the service named it.
    std::optional<QString> answeredName(const QString& id) const { return heldValue(m_answeredNames, id); }

    // ---- writes: throw the service's APIError, or a PresentableError of the store -------
    // Shown in the target stage at once; a failure puts that one deal back as it was.
    QCoro::Task<Deal> moveDeal(QString id, QString stageId);
    QCoro::Task<Note> createNote(CreateNoteInput input);
    QCoro::Task<void> setNoteFavorite(QString id, bool favorite);
    QCoro::Task<Note> updateNote(QString id, UpdateNoteInput input);
    QCoro::Task<Note> setNoteArchived(QString id, bool archived);

    // The record forms convert their drafts into these inputs before calling.
    QCoro::Task<Contact> createContact(CreateContactInput input);
    QCoro::Task<Contact> updateContact(QString id, UpdateContactInput input);
    QCoro::Task<Contact> setContactArchived(QString id, bool archived);
    QCoro::Task<Company> createCompany(CreateCompanyInput input);
    QCoro::Task<Company> updateCompany(QString id, UpdateCompanyInput input);
    QCoro::Task<Company> setCompanyArchived(QString id, bool archived);
    QCoro::Task<Deal> createDeal(CreateDealInput input);
    QCoro::Task<Deal> updateDeal(QString id, UpdateDealInput input);
    QCoro::Task<Deal> setDealArchived(QString id, bool archived);

    static inline const QString archiveConsequence =
        QStringLiteral("It leaves lists and pickers but nothing is deleted; you can restore it from the "
                       "Archived view at any "
                       "time.");
    static QString archiveConfirmation(const QString& noun);

    // The merge of a next page: records already listed keep their place and content.
    template <class T>
    static QList<T> mergePage(const QList<T>& page, const QList<T>& into);

    struct DealPages {
        QList<Deal> deals;
        std::optional<OffsetPage> next;
    };
    // Up to `dealsMaxPages` deal pages from `offset`, one after another, repeats dropped.
    static QCoro::Task<DealPages> fetchDealPages(ServiceAPI api, std::optional<QString> search, qint64 limit,
                                                 qint64 offset, CancellationToken cancel = {});
    // The first page of each list, read together; the first failure is thrown.
    struct Lists {
        QList<Contact> contacts;
        QList<Company> companies;
        QList<DealStage> stages;
        DealPages deals;
        QList<Note> notes;
    };
    static QCoro::Task<Lists> fetchLists(ServiceAPI api, std::optional<QString> search, qint64 limit);

Q_SIGNALS:
    void changed();
    void contactViewChanged();
    void companyViewChanged();
    void dealViewChanged();
    void noteViewChanged();
    void queryChanged();
    void contactsChanged();
    void companiesChanged();
    void companyActivityChanged();
    void stagesChanged();
    void dealsChanged();
    void notesChanged();
    void loadChanged();
    void loadingMoreChanged();
    void contactDetailsChanged();
    void companyDetailsChanged();
    void dealDetailsChanged();
    // The signed-in person changed, so the "mine" views may read differently.
    void currentUserChanged();

private:
    template <class T>
    void assign(T& member, T value, void (ClientsStore::*signal)());
    void notify(void (ClientsStore::*signal)());
    void setLoad(LoadState value);
    void updateLoad(const LoadTransition& transition) override;
    void setLoadingMore(ClientList list, bool loading);

    std::optional<QString> currentUserId() const;
    static std::optional<QString> searchText(const QString& query);

    template <class T>
    QCoro::Task<void> loadMoreOf(ClientList list, OffsetPage page,
                                 std::function<QCoro::Task<QList<T>>()> fetch, QList<T> ClientsStore::*member,
                                 void (ClientsStore::*signal)());
    template <class D>
    QCoro::Task<std::optional<D>> fetchDetail(QString id, std::function<QCoro::Task<D>()> fetch,
                                              QHash<QString, D> ClientsStore::*map,
                                              void (ClientsStore::*signal)());
    static QCoro::Task<void> writeCache(std::shared_ptr<DiskCache> cache, WorkspaceScope scope,
                                        QList<Contact> contacts, QList<Company> companies, QList<Deal> deals,
                                        QList<Note> notes);
    void onSessionChanged();

    // Where the store keeps one kind of record: its list and the details fetched of it.
    template <class T, class D>
    struct Records {
        QList<T> ClientsStore::*list;
        void (ClientsStore::*listChanged)();
        QHash<QString, D> ClientsStore::*details;
        T D::*inDetail;
        void (ClientsStore::*detailsChanged)();
        const char* noun;       // as the person reads it, e.g. "contact"
        RecordKey::Kind record; // its name on the write road
    };
    static const Records<Contact, ContactDetail> contactRecords;
    static const Records<Company, CompanyDetail> companyRecords;
    static const Records<Deal, DealDetail> dealRecords;

    // A saved record replaces its listed copy (or goes first) and the copy in its detail.
    template <class T, class D>
    void absorb(const Records<T, D>& records, const T& record);
    // Runs a creation and puts the new record first.
    template <class T, class D, class Request>
    QCoro::Task<T> created(const Records<T, D>& records, QString name, bool linksDeals, Request request);
    // After a creation's lost answer: the lists read again, and the creation unconfirmed.
    template <class T>
    static std::function<QCoro::Task<T>()> listReread(QPointer<ClientsStore> self);
    // Runs an update of `input` and absorbs its answer; an update without changes gives the listed
    // record. After a lost answer the detail `reread` fetches is absorbed instead, and the update
    // counts as done when its record carries `input`.
    template <class T, class D, class Input, class Request, class Reread>
    QCoro::Task<T> updated(const Records<T, D>& records, QString id, const Input& input, bool linksDeals,
                           Request request, Reread reread);
    QCoro::Task<void> reloadLinkedDeals();
    // A note as the service holds it replaces its listed copy.
    void showNote(const Note& note);
    // The note as the person reads it in a message.
    QString noteNamed(const QString& id) const;

    ContactView m_contactView = ContactView::all;
    CompanyView m_companyView = CompanyView::all;
    DealView m_dealView = DealView::all;
    NoteView m_noteView = NoteView::all;
    QString m_query;
    QList<Contact> m_contacts;
    QList<Company> m_companies;
    QHash<QString, QList<ActivityEvent>> m_companyActivity;
    QList<DealStage> m_stages;
    QList<Deal> m_deals;
    QList<Note> m_notes;
    LoadState m_load;
    QSet<ClientList> m_loadingMore;
    QHash<QString, ContactDetail> m_contactDetails;
    QHash<QString, CompanyDetail> m_companyDetails;
    QHash<QString, DealDetail> m_dealDetails;
    // By record id (contact, company and deal ids never coincide).
    QHash<QString, PresentableError> m_detailFailures;
    QSet<QString> m_goneIds;
    QHash<QString, QString> m_answeredNames;
    qint64 m_pageSize = 100;
    QHash<ClientList, OffsetPage> m_nextPages;
    // Counts refreshes; only the latest one may write the cache.
    quint64 m_refreshGeneration = 0;
    std::optional<QString> m_knownUserId;
};

template <class T>
QList<T> ClientsStore::mergePage(const QList<T>& page, const QList<T>& into) {
    QSet<QString> listed;
    listed.reserve(into.size());
    for (const T& record : into)
        listed.insert(record.id);
    QList<T> merged = into;
    for (const T& record : page) {
        if (!listed.contains(record.id))
            merged.append(record);
    }
    return merged;
}

} // namespace orvane
