/*
 * Checks the clients store through its public calls: filtered views, pipeline columns and totals,
 * loading and paging, details and deal moves, record writes, and a run against the demo service.
 * Tests of pure views set the lists directly, while the others let the store fetch from the
 * fixture's service. The timing tests share one pattern: hold a call, start a task, change
 * something while it waits, release, await the task, then check the store and often the disk
 * cache. A started task runs up to its first wait at once, so its early effects can be checked
 * before it is awaited.
 */
#include "kit/demo/DemoBackend.h"
#include "tests/kit/stores/ClientsStoreFixture.h"

#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::crmCompany;
using test::crmContact;
using test::crmDeal;
using test::crmNote;
using test::crmStage;

namespace {

// Keeps order and repeats, so comparing ids also checks sorting and duplicates.
template <class T>
QStringList idsOf(const QList<T>& list) {
    QStringList ids;
    for (const T& record : list)
        ids.append(record.id);
    return ids;
}

// Writes each column as stage id, colon and deal ids, such as "s2:d1,d3". An empty column still
// shows, as "won:".
QStringList columnIds(const QList<PipelineColumn>& columns) {
    QStringList ids;
    for (const PipelineColumn& column : columns)
        ids.append(column.id() + QStringLiteral(":") + idsOf(column.deals).join(u','));
    return ids;
}

// An hour before the records' creation time. The views under test ask whether an archive time is
// present, not which one it is.
QDateTime archivedTime() {
    return test::clientsTime(-3600);
}

} // namespace

// ---- views ------------------------------------------------------------------------------

class ClientsStoreViewsTest : public test::ClientsStoreFixture {};

// One mixed list is viewed four ways. Its order fits none of the sorted results, so a view that
// failed to sort or filter would show.
TEST_F(ClientsStoreViewsTest, ContactViewsApplyTheArchiveRuleActivityOrderAndQuietDays) {
    // The store reads the same clock, so ages computed from this value meet the 30-day limit to
    // the second.
    const QDateTime now = *clock;
    // A negative argument gives a contact time in the future, and the argument becomes part of the
    // id, as in "ago-86400".
    auto at = [&](qint64 secondsAgo) {
        Contact c = crmContact(QStringLiteral("ago") + QString::number(secondsAgo));
        c.lastContactedAt = now.addSecs(-secondsAgo);
        return c;
    };
    // Its count of 50 is the highest here, so it would lead the most active view if archived
    // contacts slipped in.
    Contact archived = crmContact(QStringLiteral("archived"), 50);
    archived.archivedAt = archivedTime();
    // Exactly 30 days counts as quiet. The next contact, at 29 days and 23 hours, does not, which
    // pins the limit from both sides.
    const Contact exactly30 = at(30 * 86'400);
    const Contact almost30 = at(30 * 86'400 - 3600);
    const Contact future = at(-86'400);
    const Contact never = crmContact(QStringLiteral("never"), 3);
    const Contact busy = crmContact(QStringLiteral("busy"), 9);
    const Contact alsoThree = crmContact(QStringLiteral("alsoThree"), 3);
    store->setContacts({exactly30, never, archived, almost30, busy, future, alsoThree});

    // No view has been chosen yet. The starting view hides the archived contact and keeps the
    // given order.
    EXPECT_EQ(idsOf(store->visibleContacts()),
              (QStringList{exactly30.id, "never", almost30.id, "busy", future.id, "alsoThree"}));
    store->setContactView(ContactView::archived);
    EXPECT_EQ(idsOf(store->visibleContacts()), QStringList{"archived"});
    // Highest count first, absent counts as 0, equal counts keep their order.
    store->setContactView(ContactView::mostActive);
    // busy has 9; never and alsoThree both have 3 and stay in list order. The three contacts
    // without a count follow as zeros, also in list order.
    EXPECT_EQ(idsOf(store->visibleContacts()),
              (QStringList{"busy", "never", "alsoThree", exactly30.id, almost30.id, future.id}));
    store->setContactView(ContactView::noRecentContact);
    // Contacts that have no contact time at all belong here too, while one dated tomorrow does
    // not. The list keeps its order.
    EXPECT_EQ(idsOf(store->visibleContacts()), (QStringList{exactly30.id, "never", "busy", "alsoThree"}));
}

TEST_F(ClientsStoreViewsTest, CompanyViewsFindOpenDealsAndCompaniesWithoutATeam) {
    Company archived = crmCompany(QStringLiteral("gone"));
    archived.archivedAt = archivedTime();
    store->setCompanies({crmCompany(QStringLiteral("a"), QStringLiteral("t1")),
                         crmCompany(QStringLiteral("b")), crmCompany(QStringLiteral("c")), archived});
    Deal archivedDeal = crmDeal(QStringLiteral("d1"), QStringLiteral("open"));
    archivedDeal.companyId = QStringLiteral("a");
    archivedDeal.archivedAt = archivedTime();
    Deal wonDeal = crmDeal(QStringLiteral("d2"), QStringLiteral("won"));
    wonDeal.companyId = QStringLiteral("b");
    // d3 sits in an open stage but names no company, so it must not bring a company into the view.
    store->setDeals({archivedDeal, wonDeal, crmDeal(QStringLiteral("d3"), QStringLiteral("open"))});

    // Whether a deal is open depends on the kind of its stage. Until stages are set no deal can be
    // matched, so the view is empty rather than showing every company.
    store->setCompanyView(CompanyView::openDeals);
    EXPECT_TRUE(store->visibleCompanies().isEmpty()) << "no stages known yet";
    store->setStages(
        {crmStage(QStringLiteral("open"), 0), crmStage(QStringLiteral("won"), 1, DealStageKind::won)});
    // An archived deal in an open stage still counts.
    EXPECT_EQ(idsOf(store->visibleCompanies()), QStringList{"a"});
    // "gone" has no team either, but it is archived and stays out of this view.
    store->setCompanyView(CompanyView::unassigned);
    EXPECT_EQ(idsOf(store->visibleCompanies()), (QStringList{"b", "c"}));
}

TEST_F(ClientsStoreViewsTest, DealAndNoteViewsMatchTheCurrentUserAndStageKinds) {
    Deal mine = crmDeal(QStringLiteral("mine"), QStringLiteral("won"));
    mine.ownerId = QStringLiteral("u1");
    const Deal ownerless = crmDeal(QStringLiteral("ownerless"), QStringLiteral("lost"));
    // No stage with this id is ever set, so the deal must appear under neither won nor lost.
    const Deal unknownStage = crmDeal(QStringLiteral("unknown"), QStringLiteral("nowhere"));
    store->setDeals({mine, ownerless, unknownStage});
    store->setNotes(
        {crmNote(QStringLiteral("n-mine"), QStringLiteral("u1"), true), crmNote(QStringLiteral("n-anon"))});

    // As with open deals, a deal's stage id alone decides nothing: "mine" sits in a stage whose id
    // is "won" and still stays hidden until that stage is known.
    store->setDealView(DealView::won);
    EXPECT_TRUE(store->visibleDeals().isEmpty()) << "no stages known yet";
    store->setStages({crmStage(QStringLiteral("won"), 0, DealStageKind::won),
                      crmStage(QStringLiteral("lost"), 1, DealStageKind::lost)});
    EXPECT_EQ(idsOf(store->visibleDeals()), QStringList{"mine"});
    store->setDealView(DealView::lost);
    EXPECT_EQ(idsOf(store->visibleDeals()), QStringList{"ownerless"});

    store->setDealView(DealView::mine);
    store->setNoteView(NoteView::mine);
    // The session's user is u1, so records owned by u1 match, and those without an owner or author
    // do not.
    EXPECT_EQ(idsOf(store->visibleDeals()), QStringList{"mine"});
    EXPECT_EQ(idsOf(store->visibleNotes()), QStringList{"n-mine"});
    // Without a user, "mine" means the records nobody owns.
    QSignalSpy userChanged(store.get(), &ClientsStore::currentUserChanged);
    // The session stays signed in and loses just its user. The store has to announce this once,
    // since the result of both "mine" views changes with it.
    signIn(std::nullopt);
    EXPECT_EQ(userChanged.count(), 1);
    // An absent owner equals an absent user here, so "mine" turns from u1's one deal into the two
    // ownerless ones.
    EXPECT_EQ(idsOf(store->visibleDeals()), (QStringList{"ownerless", "unknown"}));
    EXPECT_EQ(idsOf(store->visibleNotes()), QStringList{"n-anon"});
    // Favorites ignore who the user is: the note by u1 still shows although no user is set.
    store->setNoteView(NoteView::favorites);
    EXPECT_EQ(idsOf(store->visibleNotes()), QStringList{"n-mine"});
}

TEST_F(ClientsStoreViewsTest, ViewsRoundTripTheirRawValuesAndNotifyOnlyOnChange) {
    // Each deal view must survive the trip to its raw text and back.
    for (DealView view : allViews<DealView>())
        EXPECT_EQ(viewFromRaw<DealView>(rawValue(view)), view);
    EXPECT_EQ(rawValue(ContactView::noRecentContact), "noRecentContact");
    EXPECT_EQ(viewFromRaw<CompanyView>(u"openDeals"), CompanyView::openDeals);
    // Matching is case-sensitive, and unknown text gives an empty result instead of a default
    // view.
    EXPECT_FALSE(viewFromRaw<NoteView>(u"Favorites"));

    QSignalSpy viewChanged(store.get(), &ClientsStore::contactViewChanged);
    QSignalSpy anyChange(store.get(), &ClientsStore::changed);
    // Both calls set what the store already holds, the starting view and an empty list, so neither
    // signal may fire.
    store->setContactView(ContactView::all);
    store->setContacts({});
    EXPECT_EQ(viewChanged.count(), 0);
    EXPECT_EQ(anyChange.count(), 0);
    store->setContactView(ContactView::archived);
    // One real change sends the specific signal and the general one, once each.
    EXPECT_EQ(viewChanged.count(), 1);
    EXPECT_EQ(anyChange.count(), 1);
}

// Lookups search the full lists, not the visible ones, so an archived contact is still found.
TEST_F(ClientsStoreViewsTest, LookupsFindStoredRecordsIncludingArchivedOnes) {
    Contact archived = crmContact(QStringLiteral("c1"));
    archived.archivedAt = archivedTime();
    store->setContacts({archived});
    store->setStages({crmStage(QStringLiteral("s1"), 0)});
    EXPECT_EQ(store->contact(QStringLiteral("c1")), archived);
    EXPECT_FALSE(store->contact(std::nullopt));
    // "c1" is a contact's id. Each lookup searches its own kind of record, so the same id finds no
    // company.
    EXPECT_FALSE(store->company(QStringLiteral("c1")));
    EXPECT_EQ(store->stage(crmDeal(QStringLiteral("d"), QStringLiteral("s1")))->id, "s1");
    // A deal whose stage isn't known gives an empty result, which callers must allow for.
    EXPECT_FALSE(store->stage(crmDeal(QStringLiteral("d"), QStringLiteral("s9"))));
}

// ---- pipeline ---------------------------------------------------------------------------

class ClientsStorePipelineTest : public test::ClientsStoreFixture {};

// Covers what shapes the board: stage order, ties, archived stages, archived deals, and deals
// whose stage is gone.
TEST_F(ClientsStorePipelineTest, ColumnsFollowLiveStagesByPositionAndKeepListOrder) {
    DealStage archivedStage = crmStage(QStringLiteral("old"), 0);
    archivedStage.archivedAt = archivedTime();
    store->setStages({crmStage(QStringLiteral("late"), 5), crmStage(QStringLiteral("tieA"), 1), archivedStage,
                      crmStage(QStringLiteral("tieB"), 1, DealStageKind::won),
                      crmStage(QStringLiteral("empty"), 3, DealStageKind::lost)});
    Deal archivedDeal = crmDeal(QStringLiteral("archived"), QStringLiteral("tieA"));
    archivedDeal.archivedAt = archivedTime();
    store->setDeals({crmDeal(QStringLiteral("x"), QStringLiteral("late")),
                     crmDeal(QStringLiteral("y"), QStringLiteral("tieA")), archivedDeal,
                     crmDeal(QStringLiteral("z"), QStringLiteral("old")),
                     crmDeal(QStringLiteral("w"), QStringLiteral("tieA")),
                     crmDeal(QStringLiteral("orphan"), QStringLiteral("missing"))});

    // Sorted by position: tieA and tieB at 1 in list order, empty at 3, late at 5. The archived
    // stage takes its deal z with it, the orphan has no column, and y stays before w as in the
    // deal list.
    const QStringList expected{"tieA:y,w", "tieB:", "empty:", "late:x"};
    EXPECT_EQ(columnIds(store->pipeline()), expected);
    // tieB has no deals, and its total is zero rather than absent.
    EXPECT_EQ(store->pipeline().at(1).totalValue(), DecimalAmount{});
    // The view filters the deal list but not the board, so the columns stay as they were.
    store->setDealView(DealView::won);
    EXPECT_EQ(columnIds(store->pipeline()), expected);

    // Without stages there are no columns, even though the deals are still in the store.
    store->setStages({});
    EXPECT_TRUE(store->pipeline().isEmpty());
}

TEST_F(ClientsStorePipelineTest, TotalsAreExactDecimalSumsPerCurrency) {
    // `single` is the one total a column can show. It is empty when the deals use more than one
    // currency, because there is then no single sum.
    struct Case {
        const char* name;
        QList<Deal> deals;
        QList<CurrencyTotal> totals;
        std::optional<DecimalAmount> single;
    };
    // A null pointer means the field is absent, which is a separate case from text that can't be
    // read or is blank.
    auto deal = [](const char* amount, const char* currency) {
        return crmDeal(QStringLiteral("d"), QStringLiteral("s"),
                       amount ? std::optional<QString>(QString::fromLatin1(amount)) : std::nullopt,
                       currency ? std::optional<QString>(QString::fromLatin1(currency)) : std::nullopt);
    };
    const std::optional<QString> usd = QStringLiteral("USD");
    const std::optional<QString> eur = QStringLiteral("EUR");
    // Amounts are written as digits and a decimal scale, so {120080, 2} is 1200.80, the exact sum
    // of 1200.50, 0.1 and 0.2. Currency codes are matched after trimming and without regard to
    // case. In the last case 1, 4 and 8 add up to 13 dollars, because an absent or blank currency
    // joins USD.
    const QList<Case> cases{
        {"no deals", {}, {}, DecimalAmount{}},
        {"cents stay exact",
         {deal("1200.50", "USD"), deal("0.1", "usd"), deal("0.2", " USD ")},
         {{usd, {120080, 2}}},
         DecimalAmount{120080, 2}},
        {"missing or unreadable amounts add nothing",
         {deal(nullptr, "USD"), deal("abc", "USD"), deal("12abc", "USD"), deal("7", "USD")},
         {{usd, {7, 0}}},
         DecimalAmount{7, 0}},
        {"currencies are never mixed",
         {deal("10", "USD"), deal("2.5", "EUR"), deal("1", "USD")},
         {{usd, {11, 0}}, {eur, {25, 1}}},
         std::nullopt},
        {"amounts without a currency count as the dollars they are shown in",
         {deal("1", nullptr), deal("2", "EUR"), deal("4", "USD"), deal("8", " ")},
         {{usd, {13, 0}}, {eur, {2, 0}}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        // The column is built directly, so the sums are tested without the store. Totals are
        // listed in the order their currencies first appear among the deals.
        const PipelineColumn column{crmStage(QStringLiteral("s"), 0), c.deals};
        EXPECT_EQ(column.totals(), c.totals) << c.name;
        EXPECT_EQ(column.totalValue(), c.single) << c.name;
    }
}

// ---- loading and paging -----------------------------------------------------------------

class ClientsStoreLoadingTest : public test::ClientsStoreFixture {};

TEST_F(ClientsStoreLoadingTest, RefreshStoresEveryListAndCachesOnlyUnfilteredResults) {
    seedService();
    // The fetches run together, but the store and the cache are filled once the whole refresh has
    // succeeded.
    await(store->refresh());
    EXPECT_EQ(idsOf(store->contacts()), (QStringList{"c1", "c2"}));
    EXPECT_EQ(idsOf(store->companies()), QStringList{"co1"});
    EXPECT_EQ(idsOf(store->stages()), (QStringList{"s1", "s2", "won"}));
    EXPECT_EQ(idsOf(store->deals()), (QStringList{"d1", "d2", "d3"}));
    EXPECT_EQ(idsOf(store->notes()), QStringList{"n1"});
    EXPECT_FALSE(store->load().isRefreshing);
    EXPECT_TRUE(store->load().hasData);
    EXPECT_EQ(store->load().lastLoadedAt, *clock);
    // Two contacts are fewer than a full page of 100, so no further page is expected.
    EXPECT_FALSE(store->hasMore(ClientList::contacts));
    // An empty search box must reach the service as no search at all, not as an empty string.
    for (const auto& search : fake->searches)
        EXPECT_FALSE(search);
    const WorkspaceScope w1 = scopeOf(QStringLiteral("w1"));
    EXPECT_EQ(cached<Contact>(CacheKey::contacts(w1)), store->contacts());
    EXPECT_EQ(cached<Company>(CacheKey::companies(w1)), store->companies());
    EXPECT_EQ(cached<Deal>(CacheKey::deals(w1)), store->deals());
    EXPECT_EQ(cached<Note>(CacheKey::notes(w1)), store->notes());

    // A search goes to the service and never to the cache.
    fake->searches.clear();
    fake->contacts = {crmContact(QStringLiteral("oak"))};
    store->setQuery(QStringLiteral("oak"));
    await(store->refresh());
    // Four calls carry the text: contacts, companies, deals and notes. The stages call takes no
    // search, and three deals fit on one page.
    EXPECT_EQ(fake->searches, QList<std::optional<QString>>(4, QStringLiteral("oak")));
    EXPECT_EQ(idsOf(store->contacts()), QStringList{"oak"});
    // The cache still has the unfiltered contacts, so the next start doesn't open with the
    // leftovers of a search.
    EXPECT_EQ(idsOf(*cached<Contact>(CacheKey::contacts(w1))), (QStringList{"c1", "c2"}));
}

TEST_F(ClientsStoreLoadingTest, AFailingFetchStoresNothingOfTheRefresh) {
    seedService();
    await(store->refresh());
    const QList<Deal> before = store->deals();
    const QDateTime firstLoad = *store->load().lastLoadedAt;

    fake->deals.append(crmDeal(QStringLiteral("d4"), QStringLiteral("s1")));
    fake->contacts.append(crmContact(QStringLiteral("c3")));
    // One failing call is enough: the new deal and contact are delivered, yet neither may be kept,
    // or the lists would come from different moments.
    fake->failing.insert(QStringLiteral("listDealStages"));
    *clock = clock->addSecs(60);
    await(store->refresh());

    EXPECT_EQ(store->deals(), before);
    EXPECT_EQ(idsOf(store->contacts()), (QStringList{"c1", "c2"})) << "contacts arrived but are not kept";
    ASSERT_TRUE(store->load().error);
    EXPECT_EQ(store->load().error->message(), "Service unavailable.");
    EXPECT_FALSE(store->load().isRefreshing);
    // The clock moved on by 60 seconds, so an unchanged value shows that a failed refresh doesn't
    // count as a load.
    EXPECT_EQ(store->load().lastLoadedAt, firstLoad);
    EXPECT_EQ(cached<Deal>(CacheKey::deals(scopeOf(QStringLiteral("w1")))), before);
}

TEST_F(ClientsStoreLoadingTest, AFailureCancelsTheFetchesStillRunning) {
    seedService();
    // The notes call stays held to the end of the test, so it can finish in no other way than by
    // being cancelled.
    fake->held.insert(QStringLiteral("listNotes"));
    fake->failing.insert(QStringLiteral("listContacts"));
    auto refresh = store->refresh();
    // The held notes fetch is cancelled, so the refresh ends without a release.
    ASSERT_TRUE(runUntil([&] { return store->load().error.has_value(); }));
    await(std::move(refresh));
    EXPECT_TRUE(store->notes().isEmpty());
    // The cancelled call has left its wait loop and lowered the count; nothing is left hanging.
    EXPECT_EQ(fake->waiting, 0);
}

TEST_F(ClientsStoreLoadingTest, LoadShowsTheCacheWhileTheRefreshRuns) {
    const WorkspaceScope w1 = scopeOf(QStringLiteral("w1"));
    // Written straight to the cache, before the store has loaded anything. Contacts and deals are
    // left out on purpose, since hasData depends on more than companies and notes.
    await(cache->write(QList<Company>{crmCompany(QStringLiteral("cached-co"))}, CacheKey::companies(w1)));
    await(cache->write(QList<Note>{crmNote(QStringLiteral("cached-note"))}, CacheKey::notes(w1)));
    seedService();
    // Keeps the refresh open, so what the store shows in the meantime can have come from the cache
    // alone.
    fake->held.insert(QStringLiteral("listContacts"));
    auto load = store->restoreAndRefresh();
    ASSERT_TRUE(runUntil([&] { return !store->companies().isEmpty(); }));
    EXPECT_EQ(idsOf(store->notes()), QStringList{"cached-note"});
    EXPECT_FALSE(store->load().hasData) << "companies and notes alone do not count";
    EXPECT_TRUE(store->load().isRefreshing);
    fake->release(QStringLiteral("listContacts"));
    await(std::move(load));
    EXPECT_TRUE(store->load().hasData);
    // The fetched list replaces the cached one; "cached-co" is not merged in.
    EXPECT_EQ(idsOf(store->companies()), QStringList{"co1"});

    // With deals held the cache is not read again.
    auto otherStore =
        std::make_unique<ClientsStore>(ServiceAPI(ServiceAPI::Parts{.owner = fake, .clients = fake.get()}),
                                       cache, workspace.get(), session.get());
    fake->held.insert(QStringLiteral("listContacts"));
    auto secondLoad = otherStore->restoreAndRefresh();
    // This second store starts empty and its refresh is waiting on contacts, so these deals must
    // come from the cache, where the first store's refresh wrote them.
    ASSERT_TRUE(runUntil([&] { return !otherStore->deals().isEmpty(); }));
    EXPECT_TRUE(otherStore->load().hasData) << "the cache held deals";
    fake->release(QStringLiteral("listContacts"));
    await(std::move(secondLoad));
}

// Another turn's answer is kept nowhere: a return to "w1" reads afresh.
TEST_F(ClientsStoreLoadingTest, ALateAnswerAfterASwitchIsCachedNowhere) {
    seedService();
    fake->held.insert(QStringLiteral("listContacts"));
    auto refresh = store->refresh();
    // The workspace changes while contacts are still held. The other lists may already have
    // answered, but the refresh as a whole is unfinished.
    switchTo(QStringLiteral("w2"));
    ASSERT_EQ(workspace->workspaceScope(), scopeOf(QStringLiteral("w2")));
    fake->release(QStringLiteral("listContacts"));
    await(std::move(refresh));

    // The answer belongs to w1 but arrives when w2 is current. It is written under neither scope,
    // and the store's own list stays empty as well.
    EXPECT_FALSE(cached<Contact>(CacheKey::contacts(scopeOf(QStringLiteral("w1")))));
    EXPECT_FALSE(cached<Contact>(CacheKey::contacts(scopeOf(QStringLiteral("w2")))));
    EXPECT_TRUE(store->contacts().isEmpty());
    EXPECT_FALSE(cached<Deal>(CacheKey::deals(scopeOf(QStringLiteral("w2")))));
}

// Signing out clears the person's folder; their lists arriving afterwards must not put it back.
TEST_F(ClientsStoreLoadingTest, ALateAnswerAfterSigningOutIsNotCached) {
    seedService();
    fake->held.insert(QStringLiteral("listContacts"));
    auto refresh = store->refresh();
    // Sign-out is complete before the contacts are released, so a write after this point would
    // bring back data that had been cleared.
    await(session->signOut());
    ASSERT_FALSE(session->state().isSignedIn());
    fake->release(QStringLiteral("listContacts"));
    await(std::move(refresh));

    EXPECT_FALSE(cached<Contact>(CacheKey::contacts(scopeOf(QStringLiteral("w1")))));
    // Deals were never held, which shows that the lists that answered early are dropped along with
    // the late one.
    EXPECT_FALSE(cached<Deal>(CacheKey::deals(scopeOf(QStringLiteral("w1")))));
}

TEST_F(ClientsStoreLoadingTest, TheCacheFollowsTheSearchTextOfTheRequest) {
    seedService();
    // Asked without a search, answered after one was typed: the unfiltered lists are cached.
    fake->held.insert(QStringLiteral("listContacts"));
    auto unfiltered = store->refresh();
    // The text changes between request and answer. What counts for the cache is the text the
    // request was sent with, and here that was none.
    store->setQuery(QStringLiteral("oak"));
    fake->release(QStringLiteral("listContacts"));
    await(std::move(unfiltered));
    const WorkspaceScope w1 = scopeOf(QStringLiteral("w1"));
    EXPECT_EQ(idsOf(*cached<Contact>(CacheKey::contacts(w1))), (QStringList{"c1", "c2"}));

    // Asked with a search, answered after it was cleared: nothing is cached.
    fake->contacts = {crmContact(QStringLiteral("oak"))};
    fake->held.insert(QStringLiteral("listContacts"));
    auto filtered = store->refresh();
    // The reverse case: the box is empty when the answer arrives, but the lists were fetched for
    // "oak" and must not pass as the full lists.
    store->setQuery(QString());
    fake->release(QStringLiteral("listContacts"));
    await(std::move(filtered));
    EXPECT_EQ(idsOf(*cached<Contact>(CacheKey::contacts(w1))), (QStringList{"c1", "c2"}));
}

TEST_F(ClientsStoreLoadingTest, OnlyTheLatestRefreshWritesTheCache) {
    seedService();
    fake->round = QStringLiteral("old");
    // Holds all calls of the first refresh by their tag, and none of the second, although both use
    // the same operations.
    fake->held.insert(QStringLiteral("@old"));
    auto older = store->refresh();
    fake->round = QStringLiteral("new");
    await(store->refresh());
    const WorkspaceScope w1 = scopeOf(QStringLiteral("w1"));
    EXPECT_EQ(idsOf(*cached<Contact>(CacheKey::contacts(w1))), (QStringList{"c1", "c2"}));

    // The held calls read this list once released, so the older refresh returns "stale". Seeing c1
    // and c2 in the cache afterwards proves that its write was skipped.
    fake->contacts = {crmContact(QStringLiteral("stale"))};
    fake->release(QStringLiteral("@old"));
    await(std::move(older));
    EXPECT_EQ(idsOf(*cached<Contact>(CacheKey::contacts(w1))), (QStringList{"c1", "c2"}));
}

// Whether more records exist is judged by the size of the last page: 100 means perhaps, fewer
// means no. The three lists sit above, just below and exactly at that limit.
TEST_F(ClientsStoreLoadingTest, ListsPageByTheFullPageSize) {
    fake->contacts =
        test::numbered<Contact>(QStringLiteral("c"), 150, [](const QString& id) { return crmContact(id); });
    fake->companies =
        test::numbered<Company>(QStringLiteral("co"), 99, [](const QString& id) { return crmCompany(id); });
    fake->notes =
        test::numbered<Note>(QStringLiteral("n"), 100, [](const QString& id) { return crmNote(id); });
    await(store->refresh());
    EXPECT_EQ(store->contacts().size(), 100);
    EXPECT_TRUE(store->hasMore(ClientList::contacts));
    EXPECT_FALSE(store->hasMore(ClientList::companies));
    // Exactly 100 notes exist, so the full page suggests more although there are none. The next
    // request finds that out.
    EXPECT_TRUE(store->hasMore(ClientList::notes));

    await(store->loadMore(ClientList::contacts));
    // The second page holds the remaining 50. It is shorter than a full page, so paging ends
    // there.
    EXPECT_EQ(store->contacts().size(), 150);
    EXPECT_FALSE(store->hasMore(ClientList::contacts));
    EXPECT_TRUE(store->loadingMore().isEmpty());

    // An empty next page removes the entry and changes nothing.
    const QList<Note> notes = store->notes();
    await(store->loadMore(ClientList::notes));
    EXPECT_EQ(store->notes(), notes);
    EXPECT_FALSE(store->hasMore(ClientList::notes));
    // Nothing known: nothing asked.
    const qsizetype calls = fake->calls.size();
    await(store->loadMore(ClientList::companies));
    // Companies ended with a short page of 99, so asking for more returns without a call to the
    // service.
    EXPECT_EQ(fake->calls.size(), calls);
}

TEST_F(ClientsStoreLoadingTest, DealsFetchUpToTenPagesAndDropRepeats) {
    fake->deals = test::numbered<Deal>(QStringLiteral("d"), 250,
                                       [](const QString& id) { return crmDeal(id, QStringLiteral("s1")); });
    await(store->refresh());
    // Three pages of 100, 100 and 50. The short third page ends the fetch before the limit of ten.
    EXPECT_EQ(store->deals().size(), 250);
    EXPECT_FALSE(store->hasMore(ClientList::deals));

    fake->deals = test::numbered<Deal>(QStringLiteral("d"), 1200,
                                       [](const QString& id) { return crmDeal(id, QStringLiteral("s1")); });
    fake->dealPages.clear();
    await(store->refresh());
    EXPECT_EQ(store->deals().size(), 1000);
    // The pages start at offsets 0 to 900, so 200 of the 1200 deals are left for later paging.
    EXPECT_EQ(fake->dealPages.size(), 10);
    await(store->loadMore(ClientList::deals));
    // Paging goes on where the ten pages stopped, at offset 1000 with a limit of 100. That page is
    // full too, so more may follow.
    EXPECT_EQ(fake->dealPages.last(), (OffsetPage{100, 1000}));
    EXPECT_EQ(store->deals().size(), 1100);
    ASSERT_TRUE(store->hasMore(ClientList::deals));

    // The service's order shifted between two pages: the repeated deal keeps its first place.
    fake->dealPagesByOffset[0] = test::numbered<Deal>(
        QStringLiteral("a"), 100, [](const QString& id) { return crmDeal(id, QStringLiteral("s1")); });
    fake->dealPagesByOffset[100] = {crmDeal(QStringLiteral("a5"), QStringLiteral("s2")),
                                    crmDeal(QStringLiteral("b"), QStringLiteral("s1"))};
    await(store->refresh());
    // 100 deals from the first page plus b. The repeated a5 adds nothing, and index 5 still has
    // the first page's copy in s1, not the later one in s2.
    EXPECT_EQ(store->deals().size(), 101);
    EXPECT_EQ(store->deals().at(5).stageId, "s1");
    EXPECT_EQ(store->deals().last().id, "b");
}

TEST_F(ClientsStoreLoadingTest, PagingWaitsForRefreshesAndKeepsItsPlaceOnFailure) {
    fake->contacts =
        test::numbered<Contact>(QStringLiteral("c"), 250, [](const QString& id) { return crmContact(id); });
    await(store->refresh());

    fake->failing.insert(QStringLiteral("listContacts"));
    await(store->loadMore(ClientList::contacts));
    ASSERT_TRUE(store->load().error);
    // The entry survives the failure, so the same page can be asked for again.
    EXPECT_TRUE(store->hasMore(ClientList::contacts));
    fake->failing.clear();

    // While a refresh runs, or a page of the same list is on its way, nothing starts.
    fake->held.insert(QStringLiteral("listCompanies"));
    // With companies held, the refresh is still running when the page is requested. The call count
    // is taken after the refresh has sent its own calls.
    auto refresh = store->refresh();
    const qsizetype calls = fake->calls.size();
    await(store->loadMore(ClientList::contacts));
    EXPECT_EQ(fake->calls.size(), calls);
    fake->release(QStringLiteral("listCompanies"));
    await(std::move(refresh));

    fake->held.insert(QStringLiteral("listContacts"));
    auto first = store->loadMore(ClientList::contacts);
    // The list is marked as loading before the service answers. This mark is what makes the second
    // request return without a call.
    EXPECT_TRUE(store->loadingMore().contains(ClientList::contacts));
    await(store->loadMore(ClientList::contacts));
    fake->release(QStringLiteral("listContacts"));
    await(std::move(first));
    // The failed page was asked again, once.
    EXPECT_EQ(fake->calls.count(QStringLiteral("listContacts")), 1 + 1 + 1 + 1);
    EXPECT_EQ(store->contacts().size(), 200);
    EXPECT_FALSE(store->loadingMore().contains(ClientList::contacts));
}

TEST_F(ClientsStoreLoadingTest, APageOfAnAbandonedSearchIsDropped) {
    fake->contacts =
        test::numbered<Contact>(QStringLiteral("c"), 150, [](const QString& id) { return crmContact(id); });
    store->setQuery(QStringLiteral("c"));
    await(store->refresh());
    fake->held.insert(QStringLiteral("listContacts"));
    auto page = store->loadMore(ClientList::contacts);
    // The page was asked for under "c", and the text is now "d". Adding it would mix the results
    // of two searches in one list.
    store->setQuery(QStringLiteral("d"));
    fake->release(QStringLiteral("listContacts"));
    await(std::move(page));
    EXPECT_EQ(store->contacts().size(), 100);
    // The loading mark goes away even though the page was dropped; otherwise this list could never
    // be paged again.
    EXPECT_TRUE(store->loadingMore().isEmpty());
}

TEST_F(ClientsStoreLoadingTest, MergedPagesKeepListedRecordsInPlace) {
    Contact newer = crmContact(QStringLiteral("a"));
    newer.name = QStringLiteral("newer");
    // The first argument is the page that arrives and the second is the list already shown. The
    // page's copy of "a" gives way to the listed one, even though it is newer.
    const QList<Contact> merged = ClientsStore::mergePage<Contact>(
        {newer, crmContact(QStringLiteral("x")), crmContact(QStringLiteral("x"))},
        {crmContact(QStringLiteral("a")), crmContact(QStringLiteral("b"))});
    // The listed records come first in their order, then what is new in the page. A repeat inside
    // the page itself is kept, which is why x appears twice.
    EXPECT_EQ(idsOf(merged), (QStringList{"a", "b", "x", "x"}));
    EXPECT_EQ(merged.first().name, "a");
}

// ---- details and deal moves -------------------------------------------------------------

class ClientsStoreDetailsTest : public test::ClientsStoreFixture {};

TEST_F(ClientsStoreDetailsTest, DetailsStandInWhenAFetchFails) {
    ContactDetail detail{crmContact(QStringLiteral("c1")),
                         {crmDeal(QStringLiteral("d1"), QStringLiteral("s1"))}};
    fake->contactDetails.insert(QStringLiteral("c1"), detail);
    EXPECT_EQ(await(store->contactDetail(QStringLiteral("c1"))), detail);
    fake->failing.insert(QStringLiteral("getContact"));
    // The detail fetched before is returned in place of the failed one, so an opened contact stays
    // readable.
    EXPECT_EQ(await(store->contactDetail(QStringLiteral("c1"))), detail);
    // Nothing was loaded for c9 earlier, so there is nothing to fall back on and the result is
    // empty rather than an error.
    EXPECT_FALSE(await(store->contactDetail(QStringLiteral("c9"))));
    // A failed detail fetch leaves the error of the list load alone.
    EXPECT_FALSE(store->load().error);

    QList<ActivityEvent> events;
    for (int i = 0; i < 80; ++i) {
        ActivityEvent event;
        event.id = QString::number(i);
        events.append(event);
    }
    fake->activity.insert(QStringLiteral("co1"), events);
    EXPECT_EQ(await(store->loadCompanyActivity(QStringLiteral("co1"), 50)).size(), 50);
    fake->failing.insert(QStringLiteral("listCompanyActivity"));
    // The fallback is the earlier result as it was kept: 50 events, not cut to the limit of 10
    // asked for now.
    EXPECT_EQ(await(store->loadCompanyActivity(QStringLiteral("co1"), 10)).size(), 50);
    EXPECT_TRUE(await(store->loadCompanyActivity(QStringLiteral("co2"), 10)).isEmpty());
}

TEST_F(ClientsStoreDetailsTest, AMoveShowsAtOnceAndTakesTheServicesDeal) {
    seedService();
    await(store->refresh());
    fake->held.insert(QStringLiteral("moveDeal"));
    auto move = store->moveDeal(QStringLiteral("d1"), QStringLiteral("s2"));
    // Read before anything is awaited: the store changes its own copy as soon as the move is asked
    // for.
    const Deal shown = store->deals().at(0);
    EXPECT_EQ(shown.stageId, "s2");
    EXPECT_EQ(shown.stageEnteredAt, *clock);
    EXPECT_EQ(shown.updatedAt, *clock);
    // d1 shows before d3 in its new column because it still has its old place, first in the deal
    // list.
    EXPECT_EQ(columnIds(store->pipeline()), (QStringList{"s1:d2", "s2:d1,d3", "won:"}));
    fake->release(QStringLiteral("moveDeal"));
    const Deal answer = await(std::move(move));
    EXPECT_EQ(answer.revision, 2);
    // The service's whole record replaces the early copy, with its own times and revision, at the
    // same index.
    EXPECT_EQ(store->deals().at(0), answer);
    ASSERT_EQ(fake->moves.size(), 1);
    EXPECT_EQ(fake->moves.first().stageId, "s2");
    // No rank was chosen, so the field is left out of the request altogether.
    EXPECT_TRUE(fake->moves.first().sortRank.isAbsent());
}

TEST_F(ClientsStoreDetailsTest, AFailedMoveRevertsOnlyItsOwnDeal) {
    seedService();
    await(store->refresh());
    const QList<Deal> before = store->deals();
    // Naming d1 in both sets lets the other two moves run through while this one waits and later
    // fails.
    fake->held.insert(QStringLiteral("moveDeal:d1"));
    fake->failing.insert(QStringLiteral("moveDeal:d1"));
    auto failing = store->moveDeal(QStringLiteral("d1"), QStringLiteral("won"));
    // Two other moves land while the first one waits.
    const Deal d2 = await(store->moveDeal(QStringLiteral("d2"), QStringLiteral("s2")));
    const Deal d3 = await(store->moveDeal(QStringLiteral("d3"), QStringLiteral("s1")));
    fake->release(QStringLiteral("moveDeal:d1"));
    EXPECT_EQ(awaitError<APIError>(std::move(failing)).message(), "Service unavailable.");

    // d1 is back to its earlier copy, while d2 and d3 keep the service's answers. Restoring the
    // whole list from before the move would have undone them.
    EXPECT_EQ(store->deals(), (QList<Deal>{before.at(0), d2, d3}));
    EXPECT_EQ(columnIds(store->pipeline()), (QStringList{"s1:d1,d3", "s2:d2", "won:"}));
}

TEST_F(ClientsStoreDetailsTest, AFailedMoveLeavesANewerCopyOfItsDeal) {
    seedService();
    await(store->refresh());
    fake->held.insert(QStringLiteral("moveDeal"));
    fake->failing.insert(QStringLiteral("moveDeal"));
    auto move = store->moveDeal(QStringLiteral("d1"), QStringLiteral("won"));
    // A refresh lands meanwhile, with the deal as the service now has it.
    Deal renamed = fake->deals.at(0);
    renamed.name = QStringLiteral("renamed");
    fake->deals[0] = renamed;
    // Replaces the early "won" copy of d1 while its move is still waiting.
    await(store->refresh());
    fake->release(QStringLiteral("moveDeal"));
    awaitError<APIError>(std::move(move));
    // The listed deal is no longer the one the move put there, so it is left alone. Putting back
    // the copy from before the move would lose the new name.
    EXPECT_EQ(store->deals().at(0), renamed);
}

// The store has no deals, so there is nothing to change early or to restore. The move is refused
// before the service is asked, and trying again would not help.
TEST_F(ClientsStoreDetailsTest, AMoveOfAnUnlistedDealSendsNothing) {
    const PresentableError error =
        awaitError<PresentableError>(store->moveDeal(QStringLiteral("nope"), QStringLiteral("s1")));
    EXPECT_EQ(error.title(), "Not found");
    EXPECT_EQ(error.message(), "That deal is no longer in the list.");
    EXPECT_FALSE(error.isRetryable());
    EXPECT_TRUE(fake->moves.isEmpty());
}

TEST_F(ClientsStoreDetailsTest, NotesAreAddedAndMarkedOnlyOnTheServicesWord) {
    store->setNotes({crmNote(QStringLiteral("n1"))});
    await(store->createNote(CreateNoteInput{QStringLiteral("Hello")}));
    // A created note goes to the top of the list.
    EXPECT_EQ(idsOf(store->notes()), (QStringList{"new-note", "n1"}));

    fake->held.insert(QStringLiteral("setNoteFavorite"));
    auto favorite = store->setNoteFavorite(QStringLiteral("n1"), true);
    // Unlike a deal move, marking a favorite shows nothing until the service has answered.
    EXPECT_FALSE(store->notes().at(1).isFavorite);
    fake->release(QStringLiteral("setNoteFavorite"));
    await(std::move(favorite));
    EXPECT_TRUE(store->notes().at(1).isFavorite);
    // The service does answer for the unlisted note, but the note is not added to the list.
    await(store->setNoteFavorite(QStringLiteral("gone"), true));
    EXPECT_EQ(store->notes().size(), 2);

    // An update of an unlisted note returns the service's note; a failed one changes nothing.
    UpdateNoteInput rename;
    rename.title = QStringLiteral("Renamed");
    EXPECT_EQ(await(store->updateNote(QStringLiteral("gone"), rename)).title, "Renamed");
    EXPECT_EQ(store->notes().size(), 2);
    fake->failing.insert(QStringLiteral("updateNote"));
    awaitError<APIError>(store->updateNote(QStringLiteral("n1"), rename));
    EXPECT_EQ(store->notes().at(1).title, "n1");
}

// ---- record writes ----------------------------------------------------------------------

class ClientsStoreWritesTest : public test::ClientsStoreFixture {};

TEST_F(ClientsStoreWritesTest, LinkingDealsReloadsTheFirstDealPage) {
    // "local" is unknown to the service and d1 is in another stage there, so the reload shows both
    // what it replaces and what it leaves.
    store->setDeals({crmDeal(QStringLiteral("local"), QStringLiteral("s1")),
                     crmDeal(QStringLiteral("d1"), QStringLiteral("s1"))});
    fake->deals = {crmDeal(QStringLiteral("d1"), QStringLiteral("s2"))};
    store->setQuery(QStringLiteral("acme"));

    CreateContactInput plain;
    plain.name = QStringLiteral("Ada");
    EXPECT_EQ(await(store->createContact(plain)).id, "new-contact");
    // No deals were linked, so the deals are not fetched again.
    EXPECT_TRUE(fake->dealPages.isEmpty());
    EXPECT_EQ(idsOf(store->contacts()), QStringList{"new-contact"});

    CreateContactInput linked = plain;
    linked.dealIds = QList<QString>{QStringLiteral("d1")};
    await(store->createContact(linked));
    ASSERT_EQ(fake->dealPages.size(), 1);
    // The reload uses the current search text, so it brings deals that fit the list on screen.
    EXPECT_EQ(fake->searches.last(), "acme");
    // d1 takes the service's copy in its old place, and "local" stays although the page doesn't
    // contain it.
    EXPECT_EQ(store->deals(),
              (QList<Deal>{crmDeal(QStringLiteral("local"), QStringLiteral("s1")), fake->deals.at(0)}));

    // Unlinking every deal reloads too; an update that leaves the deals alone does not.
    UpdateCompanyInput unlink;
    // An empty list is a value and means no deals are linked any more. Leaving the field out means
    // the links don't change.
    unlink.dealIds = QList<QString>{};
    await(store->updateCompany(QStringLiteral("co1"), unlink));
    EXPECT_EQ(fake->dealPages.size(), 2);
    UpdateCompanyInput rename;
    rename.name = QStringLiteral("Acme");
    await(store->updateCompany(QStringLiteral("co1"), rename));
    EXPECT_EQ(fake->dealPages.size(), 2);

    // A failed reload leaves the deals and the write succeeds.
    const QList<Deal> deals = store->deals();
    fake->failing.insert(QStringLiteral("listDeals"));
    // The contact was already saved by then, so a failed reload must not be reported as a failed
    // save.
    EXPECT_EQ(await(store->createContact(linked)).id, "new-contact");
    EXPECT_EQ(store->deals(), deals);
}

TEST_F(ClientsStoreWritesTest, UpdatesAbsorbTheRecordAndKeepDetailParts) {
    const CompanyDetail detail{
        crmCompany(QStringLiteral("co1")),  true,
        {crmContact(QStringLiteral("c1"))}, {crmDeal(QStringLiteral("d1"), QStringLiteral("s1"))},
        {crmNote(QStringLiteral("n1"))},    {}};
    fake->companyDetails.insert(QStringLiteral("co1"), detail);
    // Loads the detail into the store, so the update below has contacts, deals and notes to
    // preserve.
    await(store->companyDetail(QStringLiteral("co1")));
    store->setCompanies({crmCompany(QStringLiteral("other"))});

    UpdateCompanyInput rename;
    rename.name = QStringLiteral("Acme");
    const Company updated = await(store->updateCompany(QStringLiteral("co1"), rename));
    EXPECT_EQ(idsOf(store->companies()), (QStringList{"co1", "other"})) << "an unlisted company goes first";
    const CompanyDetail kept = store->companyDetails().value(QStringLiteral("co1"));
    // The update returns a bare company. It replaces that one part of the stored detail, and the
    // related lists stay as they were loaded.
    EXPECT_EQ(kept.company, updated);
    EXPECT_EQ(kept.contacts, detail.contacts);
    EXPECT_EQ(kept.deals, detail.deals);
    EXPECT_EQ(kept.notes, detail.notes);
    EXPECT_TRUE(kept.relatedHasMore);
}

TEST_F(ClientsStoreWritesTest, EmptyUpdatesNeedAListedRecordAndSendNothing) {
    const Deal listed = crmDeal(QStringLiteral("d1"), QStringLiteral("s1"));
    store->setDeals({listed});
    // With nothing to change, the listed deal itself is the answer, and the service is not asked.
    EXPECT_EQ(await(store->updateDeal(QStringLiteral("d1"), UpdateDealInput{})), listed);
    const PresentableError error =
        awaitError<PresentableError>(store->updateContact(QStringLiteral("c9"), UpdateContactInput{}));
    EXPECT_EQ(error.title(), "Nothing to save");
    EXPECT_EQ(error.message(), "Change something first.");
    EXPECT_FALSE(error.isRetryable());
    EXPECT_TRUE(fake->dealUpdates.isEmpty());
    EXPECT_TRUE(fake->contactUpdates.isEmpty());
}

TEST_F(ClientsStoreWritesTest, ArchivingSendsOnlyTheFlagAndKeepsTheAnswer) {
    store->setContacts({crmContact(QStringLiteral("c1"))});
    store->setNotes({crmNote(QStringLiteral("n1"))});
    const Contact archived = await(store->setContactArchived(QStringLiteral("c1"), true));
    EXPECT_TRUE(archived.archivedAt);
    EXPECT_EQ(store->contacts(), QList<Contact>{archived});
    UpdateContactInput onlyFlag;
    onlyFlag.archived = true;
    // The whole input is compared, so another field sent along with the flag would fail the test.
    EXPECT_EQ(fake->contactUpdates, QList<UpdateContactInput>{onlyFlag});

    await(store->setDealArchived(QStringLiteral("d1"), false));
    ASSERT_EQ(fake->dealUpdates.size(), 1);
    // Restoring sends an explicit false. If it were left out, the service could not tell it from
    // an update that doesn't touch the flag.
    EXPECT_EQ(fake->dealUpdates.first().archived, false);
    // d1 was not listed before; the service's answer puts it in the list.
    EXPECT_EQ(idsOf(store->deals()), QStringList{"d1"});

    await(store->setNoteArchived(QStringLiteral("n1"), true));
    EXPECT_TRUE(store->notes().first().archivedAt);
    EXPECT_EQ(ClientsStore::archiveConfirmation(QStringLiteral("contact")), "Archive this contact?");

    fake->failing.insert(QStringLiteral("updateCompany"));
    store->setCompanies({crmCompany(QStringLiteral("co1"))});
    awaitError<APIError>(store->setCompanyArchived(QStringLiteral("co1"), true));
    // The flag is not set ahead of the answer, so after a failure the company is still unarchived.
    EXPECT_FALSE(store->companies().first().archivedAt);
}

// ---- against the demo service --------------------------------------------------------------

class ClientsStoreDemoTest : public test::ClientsStoreFixture {};

TEST_F(ClientsStoreDemoTest, LoadsTheDemoWorkspaceAndMovesADeal) {
    auto demo = DemoBackend::create();
    ClientsStore demoStore(ServiceAPI(demo), cache, workspace.get(), session.get());
    await(demoStore.restoreAndRefresh());
    // GoogleTest evaluates the streamed text only when the assertion fails, so the error is read
    // only when there is one.
    ASSERT_FALSE(demoStore.load().error) << demoStore.load().error->message().toStdString();
    EXPECT_EQ(demoStore.deals().size(), demo->deals.size());
    EXPECT_FALSE(demoStore.contacts().isEmpty());
    const QList<PipelineColumn> columns = demoStore.pipeline();
    // The move needs a column other than the deal's own, so at least two must exist before a
    // target is picked.
    ASSERT_GE(columns.size(), 2);

    const Deal first = demoStore.deals().first();
    // Takes the first column, or the last one when the deal is already in the first. With two or
    // more columns, the target always differs from the deal's current stage.
    const QString target = columns.first().id() == first.stageId ? columns.last().id() : columns.first().id();
    const Deal moved = await(demoStore.moveDeal(first.id, target));
    EXPECT_EQ(moved.stageId, target);
    EXPECT_EQ(demoStore.deals().first(), moved);
}

} // namespace orvane::ORVANE_TEST_FILE
