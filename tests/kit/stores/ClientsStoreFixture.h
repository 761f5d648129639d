#pragma once

// A clients store over an in-memory CRM service whose calls can be held or made to fail, a
// signed-in session and a workspace store that can switch workspaces.

#include "api/core/APIError.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace orvane::test {

// A fixed instant, 12:00:00 UTC on 1 March 2026, plus an offset in seconds. clientsTime(60) is
// 12:01:00 and clientsTime(-3600) is 11:00:00. Nothing reads the real time, so results don't
// depend on when the tests run.
inline QDateTime clientsTime(qint64 secondsAfterAnchor = 0) {
    return QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc()).addSecs(secondsAfterAnchor);
}

// The id doubles as the name, and the workspace is the "w1" that SetUp switches to. Leaving out
// `interactions` gives an absent count, which is not the same as a count of 0.
inline Contact crmContact(const QString& id, std::optional<qint64> interactions = std::nullopt) {
    Contact c;
    c.id = id;
    c.workspaceId = QStringLiteral("w1");
    c.name = id;
    c.recentInteractionCount = interactions;
    c.createdAt = c.updatedAt = clientsTime();
    return c;
}

// Without a `teamId` the company belongs to no team, which is what the unassigned company view
// looks for.
inline Company crmCompany(const QString& id, std::optional<QString> teamId = std::nullopt) {
    Company c;
    c.id = id;
    c.workspaceId = QStringLiteral("w1");
    c.name = id;
    c.slug = id;
    c.teamId = std::move(teamId);
    c.createdAt = c.updatedAt = clientsTime();
    return c;
}

// Positions are taken as given and may repeat; the pipeline test uses two stages at position 1 to
// check how ties are ordered.
inline DealStage crmStage(const QString& id, qint64 position, DealStageKind kind = DealStageKind::open) {
    DealStage s;
    s.id = id;
    s.workspaceId = QStringLiteral("w1");
    s.name = id;
    s.slug = id;
    s.kind = kind;
    s.position = position;
    s.createdAt = s.updatedAt = clientsTime();
    return s;
}

// The amount is text and is not parsed here, so a test can pass something unreadable such as "abc"
// as well as a decimal.
inline Deal crmDeal(const QString& id, const QString& stageId, std::optional<QString> amount = std::nullopt,
                    std::optional<QString> currency = std::nullopt) {
    Deal d;
    d.id = id;
    d.workspaceId = QStringLiteral("w1");
    d.stageId = stageId;
    d.name = id;
    d.valueAmount = std::move(amount);
    d.valueCurrency = std::move(currency);
    d.createdAt = d.updatedAt = clientsTime();
    return d;
}

inline Note crmNote(const QString& id, std::optional<QString> authorId = std::nullopt,
                    bool favorite = false) {
    Note n;
    n.id = id;
    n.workspaceId = QStringLiteral("w1");
    n.authorId = std::move(authorId);
    n.title = id;
    n.isFavorite = favorite;
    n.createdAt = n.updatedAt = clientsTime();
    return n;
}

// Numbers the ids from 0: prefix "c" with a count of 150 gives c0 to c149, and a count of 0 gives
// an empty list. Callers must name T, as in numbered<Contact>, because the compiler can't deduce
// it from a lambda passed as a std::function.
template <class T>
QList<T> numbered(const QString& prefix, int count, std::function<T(const QString&)> make) {
    QList<T> list;
    for (int i = 0; i < count; ++i)
        list.append(make(prefix + QString::number(i)));
    return list;
}

// Tests compare the default message word for word, so changing it breaks them.
inline APIError serviceFailure(const QString& message = QStringLiteral("Service unavailable.")) {
    ServerFailure failure;
    failure.status = 503;
    failure.message = message;
    return APIError::server(failure);
}

// The CRM service in memory. A call named in `held` (by operation, or "operation:id") waits
// until the test releases it; one named in `failing` fails with a server failure.
class FakeClients : public ClientsAPI {
public:
    // The list calls read these lists after their hold ends. A test can therefore change a list
    // while a call waits, and the held call answers with the new content.
    QList<Contact> contacts;
    QList<Company> companies;
    QList<DealStage> stages;
    QList<Deal> deals;
    QList<Note> notes;
    // An id that is missing here or in `companyDetails` makes the detail call fail, even when
    // `failing` is empty.
    QHash<QString, ContactDetail> contactDetails;
    QHash<QString, CompanyDetail> companyDetails;
    // Unlike the details, a company missing here gets an empty activity page rather than a
    // failure.
    QHash<QString, QList<ActivityEvent>> activity;
    // Deals to hand back for a given offset instead of paging `deals`.
    QHash<qint64, QList<Deal>> dealPagesByOffset;

    // A call waits as long as at least one matching entry remains. With both "moveDeal" and
    // "moveDeal:d1" held, releasing one still leaves the move of d1 waiting.
    QSet<QString> held;
    // Looked at after the hold ends, so a call can be both held and failing, and an entry added
    // during the wait still counts. "listDeals@100" fails just the deal page at offset 100.
    QSet<QString> failing;
    // Holds full keys in the order the calls began, such as "getContact:c1". The list calls carry
    // no id, so counting "listContacts" counts them all.
    QStringList calls;
    QList<std::optional<QString>> searches; // of every list call
    QList<OffsetPage> dealPages;
    QList<MoveDealInput> moves;
    QList<UpdateContactInput> contactUpdates;
    QList<UpdateCompanyInput> companyUpdates;
    QList<UpdateDealInput> dealUpdates;
    QList<UpdateNoteInput> noteUpdates;
    // Goes up and down inside pass() and must return to 0 on each way out, because TearDown waits
    // for that.
    int waiting = 0; // calls held right now
    // Tags the calls made from now on; holding "@" + round holds exactly those calls.
    QString round;

    // Removes this exact key and nothing else. The waiting call notices at its next poll, so the
    // event loop has to run before it continues.
    void release(const QString& key) { held.remove(key); }
    void releaseAll() { held.clear(); }

    QCoro::Task<QList<Company>> listCompanies(std::optional<QString> search, bool, OffsetPage page,
                                              CancellationToken cancel) override {
        searches.append(search);
        co_await pass(QStringLiteral("listCompanies"), cancel);
        QList<Company> result = slice(companies, page);
        co_return result;
    }
    QCoro::Task<CompanyDetail> getCompany(QString id, CancellationToken cancel) override {
        co_await pass(QStringLiteral("getCompany:") + id, cancel);
        if (!companyDetails.contains(id))
            throw serviceFailure(QStringLiteral("Company not found."));
        CompanyDetail detail = companyDetails.value(id);
        co_return detail;
    }
    QCoro::Task<ActivityPage> listCompanyActivity(QString companyId, std::optional<HistoryCursor>,
                                                  qint64 limit, CancellationToken cancel) override {
        co_await pass(QStringLiteral("listCompanyActivity"), cancel);
        ActivityPage page;
        // The cursor is ignored, so the answer starts at the first event whatever is asked. With
        // 80 events and a limit of 50, this returns events 0 to 49 and sets hasMore; with a limit
        // of 80, hasMore is false.
        page.activity = activity.value(companyId).mid(0, limit);
        page.hasMore = activity.value(companyId).size() > limit;
        co_return page;
    }
    QCoro::Task<QList<Contact>> listContacts(std::optional<QString> search, std::optional<QString>, bool,
                                             OffsetPage page, CancellationToken cancel) override {
        searches.append(search);
        co_await pass(QStringLiteral("listContacts"), cancel);
        QList<Contact> result = slice(contacts, page);
        co_return result;
    }
    QCoro::Task<ContactDetail> getContact(QString id, CancellationToken cancel) override {
        co_await pass(QStringLiteral("getContact:") + id, cancel);
        if (!contactDetails.contains(id))
            throw serviceFailure(QStringLiteral("Contact not found."));
        ContactDetail detail = contactDetails.value(id);
        co_return detail;
    }
    QCoro::Task<Company> createCompany(CreateCompanyInput input, CancellationToken cancel) override {
        co_await pass(QStringLiteral("createCompany"), cancel);
        // The id is fixed, so creating twice returns the same id both times. The new company is
        // not added to `companies`, and a later list call won't include it.
        Company company = crmCompany(QStringLiteral("new-company"));
        company.name = input.name;
        co_return company;
    }
    QCoro::Task<Company> updateCompany(QString id, UpdateCompanyInput input,
                                       CancellationToken cancel) override {
        // Logged before the wait and the failure check, so the input is on record even when the
        // update fails.
        companyUpdates.append(input);
        co_await pass(QStringLiteral("updateCompany:") + id, cancel);
        // The answer is built from the id alone, without a look in `companies`. An update of an
        // unknown id therefore succeeds, and fields the input leaves out come back as the helper's
        // defaults.
        Company company = crmCompany(id);
        if (input.name)
            company.name = *input.name;
        // Absent and false both leave archivedAt empty; only an explicit true sets it.
        if (input.archived && *input.archived)
            company.archivedAt = clientsTime(60);
        co_return company;
    }
    QCoro::Task<Contact> createContact(CreateContactInput input, CancellationToken cancel) override {
        co_await pass(QStringLiteral("createContact"), cancel);
        Contact contact = crmContact(QStringLiteral("new-contact"));
        contact.name = input.name;
        co_return contact;
    }
    QCoro::Task<Contact> updateContact(QString id, UpdateContactInput input,
                                       CancellationToken cancel) override {
        contactUpdates.append(input);
        co_await pass(QStringLiteral("updateContact:") + id, cancel);
        Contact contact = crmContact(id);
        if (input.name)
            contact.name = *input.name;
        if (input.archived && *input.archived)
            contact.archivedAt = clientsTime(60);
        co_return contact;
    }
    QCoro::Task<QList<DealStage>> listDealStages(CancellationToken cancel) override {
        co_await pass(QStringLiteral("listDealStages"), cancel);
        QList<DealStage> result = stages;
        co_return result;
    }
    QCoro::Task<QList<Deal>> listDeals(std::optional<QString> search, std::optional<QString>,
                                       std::optional<QString>, std::optional<QString>, bool, OffsetPage page,
                                       CancellationToken cancel) override {
        searches.append(search);
        dealPages.append(page);
        co_await pass(QStringLiteral("listDeals"), cancel);
        // Uses its own key with the offset, because pass() sees plain "listDeals" for every page
        // and could not fail one page alone.
        if (failing.contains(QStringLiteral("listDeals@") + QString::number(page.offset)))
            throw serviceFailure();
        // A prepared page wins even when it is empty, and it is returned whole, without regard to
        // the page limit.
        QList<Deal> result = dealPagesByOffset.contains(page.offset) ? dealPagesByOffset.value(page.offset)
                                                                     : slice(deals, page);
        co_return result;
    }
    QCoro::Task<DealDetail> getDeal(QString id, CancellationToken cancel) override {
        // The wait comes first, so the call is logged and can be held before it fails.
        co_await pass(QStringLiteral("getDeal:") + id, cancel);
        throw serviceFailure(QStringLiteral("Deal not found."));
    }
    QCoro::Task<Deal> moveDeal(QString id, MoveDealInput input, CancellationToken cancel) override {
        moves.append(input);
        co_await pass(QStringLiteral("moveDeal:") + id, cancel);
        Deal deal = crmDeal(id, input.stageId);
        // These values set the answer apart from the store's own early change: the service says
        // 12:10 with revision 2, while the fixture's clock starts at 13:00. A test can thus tell
        // which of the two copies is listed.
        deal.revision = 2;
        deal.sortRank = QStringLiteral("m");
        deal.updatedAt = clientsTime(600);
        deal.stageEnteredAt = deal.updatedAt;
        co_return deal;
    }
    QCoro::Task<Deal> createDeal(CreateDealInput input, CancellationToken cancel) override {
        co_await pass(QStringLiteral("createDeal"), cancel);
        Deal deal = crmDeal(QStringLiteral("new-deal"), input.stageId.value_or(QStringLiteral("s1")));
        co_return deal;
    }
    QCoro::Task<Deal> updateDeal(QString id, UpdateDealInput input, CancellationToken cancel) override {
        dealUpdates.append(input);
        co_await pass(QStringLiteral("updateDeal:") + id, cancel);
        Deal deal = crmDeal(id, input.stageId.value_or(QStringLiteral("s1")));
        if (input.name)
            deal.name = *input.name;
        if (input.archived && *input.archived)
            deal.archivedAt = clientsTime(60);
        co_return deal;
    }
    QCoro::Task<QList<Note>> listNotes(std::optional<QString> search, std::optional<QString>,
                                       std::optional<QString>, std::optional<QString>, std::optional<QString>,
                                       bool, OffsetPage page, CancellationToken cancel) override {
        searches.append(search);
        co_await pass(QStringLiteral("listNotes"), cancel);
        QList<Note> result = slice(notes, page);
        co_return result;
    }
    // Without co_await or co_return this is an ordinary function, so the exception leaves the call
    // itself instead of travelling in a task. Nothing is logged in `calls` either.
    QCoro::Task<Note> getNote(QString, CancellationToken) override { throw serviceFailure(); }
    QCoro::Task<Note> createNote(CreateNoteInput input, CancellationToken cancel) override {
        co_await pass(QStringLiteral("createNote"), cancel);
        Note note = crmNote(QStringLiteral("new-note"));
        note.title = input.title;
        co_return note;
    }
    QCoro::Task<Note> updateNote(QString id, UpdateNoteInput input, CancellationToken cancel) override {
        noteUpdates.append(input);
        co_await pass(QStringLiteral("updateNote:") + id, cancel);
        Note note = crmNote(id);
        if (input.title)
            note.title = *input.title;
        if (input.archived && *input.archived)
            note.archivedAt = clientsTime(60);
        co_return note;
    }
    QCoro::Task<Note> setNoteFavorite(QString id, bool favorite, CancellationToken cancel) override {
        co_await pass(QStringLiteral("setNoteFavorite:") + id, cancel);
        Note note = crmNote(id, std::nullopt, favorite);
        co_return note;
    }
    QCoro::Task<RecordedInteractionsResult> recordInteractions(RecordInteractionsInput,
                                                               CancellationToken) override {
        throw serviceFailure();
    }
    QCoro::Task<QList<InteractionSourceStatus>> listInteractionSources(CancellationToken) override {
        throw serviceFailure();
    }
    QCoro::Task<ForgetInteractionSourceResult> forgetInteractionSource(RecordedInteractionSource,
                                                                       CancellationToken) override {
        throw serviceFailure();
    }

private:
    template <class T>
    static QList<T> slice(const QList<T>& list, OffsetPage page) {
        // QList::mid clamps at the end. Of 250 records, offset 200 with limit 100 gives the last
        // 50, and offset 250 gives an empty list.
        return list.mid(page.offset, page.limit);
    }

    // Records the call, waits while it is held (a cancelled token ends the wait), then fails
    // it when asked to.
    QCoro::Task<void> pass(QString key, CancellationToken cancel) {
        calls.append(key);
        // The part before the first colon: "moveDeal:d1" gives "moveDeal", and a key without a
        // colon is its own operation.
        const QString operation = key.section(u':', 0, 0);
        // Read once when the call starts. Changing `round` later doesn't retag calls already
        // waiting, which lets one refresh stay held as "@old" while a newer one runs through.
        const QString tag = QStringLiteral("@") + round;
        ++waiting;
        while (held.contains(key) || held.contains(operation) || held.contains(tag)) {
            // The token is looked at inside the loop alone, so a call that isn't held runs on even
            // when cancelled. The count drops before the throw; otherwise it would never reach 0
            // again.
            if (cancel.isCancelled()) {
                --waiting;
                throw APIError::cancelled();
            }
            // Hands control back to the event loop between polls, so the test can go on and
            // release the hold.
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        }
        --waiting;
        if (failing.contains(key) || failing.contains(operation))
            throw serviceFailure();
    }
};

// Gives each test a signed-in user "u1" in workspace "w1" and an empty store. Tests that need
// records call seedService() and refresh, or set the lists on the store directly.
class ClientsStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion here leaves SetUp at once, so no cache is created in a directory that
        // doesn't exist.
        ASSERT_TRUE(dir.isValid());
        cache = std::make_shared<DiskCache>(kServer.id, dir.path());
        session = std::make_unique<SessionStore>(kServer,
                                                 ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                                 std::make_shared<InMemorySessionStorage>(), cache, nullptr);
        ServiceAPI directoryAPI(
            ServiceAPI::Parts{.owner = directory, .session = directory.get(), .workspace = directory.get()});
        workspace = std::make_unique<WorkspaceStore>(directoryAPI, cache, session.get(), nullptr);
        // Signing in and choosing the workspace come before the clients store is made, so the
        // store starts with a scope that matches scopeOf("w1").
        signIn(QStringLiteral("u1"));
        switchTo(QStringLiteral("w1"));
        ServiceAPI api(ServiceAPI::Parts{.owner = fake, .clients = fake.get()});
        store = std::make_unique<ClientsStore>(api, cache, workspace.get(), session.get());
        // The store asks this function for the time, so a test moves time on by assigning to
        // *clock. A later assignment is seen at the next call.
        store->now = [this] { return *clock; };
    }
    void TearDown() override {
        // Nothing may stay parked once the test ends.
        fake->releaseAll();
        runUntil([this] { return fake->waiting == 0; });
    }

    // Passing nullopt leaves the session signed in but without a user, which is a different state
    // from being signed out.
    void signIn(std::optional<QString> userId) {
        std::optional<SessionUser> user;
        if (userId)
            user = SessionUser{*userId, QStringLiteral("ada@example.com"), QStringLiteral("Ada"),
                               WorkspaceRole::member, std::nullopt};
        session->setState(SessionState::signedIn(
            Session{QStringLiteral("t"), QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()), user,
                    std::nullopt, kServer}));
    }
    void switchTo(const QString& workspaceId) { await(workspace->switchTo(workspaceId)); }

    // Runs the event loop until the condition holds, for at most two seconds.
    static bool runUntil(const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        // The condition is checked before the first spin, so one that already holds returns
        // without running the loop. On a timeout the last check gives false.
        while (!condition() && timer.elapsed() < 2000)
            spinEventLoop(std::chrono::milliseconds(2));
        return condition();
    }

    // Seeds the service with a small board and a few records.
    void seedService() {
        // These assignments replace what the service held. Grouped by stage, the board reads s1:
        // d1, d2; s2: d3; won: empty. The store sees none of it until it refreshes.
        fake->contacts = {crmContact(QStringLiteral("c1")), crmContact(QStringLiteral("c2"))};
        fake->companies = {crmCompany(QStringLiteral("co1"))};
        fake->stages = {crmStage(QStringLiteral("s1"), 0), crmStage(QStringLiteral("s2"), 1),
                        crmStage(QStringLiteral("won"), 2, DealStageKind::won)};
        fake->deals = {crmDeal(QStringLiteral("d1"), QStringLiteral("s1")),
                       crmDeal(QStringLiteral("d2"), QStringLiteral("s1")),
                       crmDeal(QStringLiteral("d3"), QStringLiteral("s2"))};
        fake->notes = {crmNote(QStringLiteral("n1"))};
    }

    // Reads the disk cache directly, so a test can tell what was written from what the store
    // shows. The result is empty when nothing is stored under the key.
    template <class T>
    std::optional<QList<T>> cached(const CacheKey& key) {
        return await(cache->read<QList<T>>(key));
    }
    // The user is fixed to "u1", the one SetUp signs in.
    static WorkspaceScope scopeOf(const QString& workspaceId) { return {QStringLiteral("u1"), workspaceId}; }

    static inline const ServerEnvironment kServer = ServerEnvironment::production();

    // Members are destroyed in reverse order. The store goes first, then the workspace and session
    // it points to, and the directory under the cache goes last.
    QTemporaryDir dir;
    // Starts at 13:00, an hour after the time stamped on the helper records, so a time set by the
    // store differs from a record's own.
    std::shared_ptr<QDateTime> clock = std::make_shared<QDateTime>(clientsTime(3600));
    std::shared_ptr<FakeClients> fake = std::make_shared<FakeClients>();
    std::shared_ptr<FakeDirectory> directory = std::make_shared<FakeDirectory>();
    std::shared_ptr<DiskCache> cache;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<WorkspaceStore> workspace;
    std::unique_ptr<ClientsStore> store;
};

} // namespace orvane::test
