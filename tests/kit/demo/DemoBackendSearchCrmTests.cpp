/*
 * Checks two parts of the demo backend: text search over its in-memory collections, and creating,
 * reading and updating CRM follow-ups. Tests set or read the backend's lists directly and also go
 * through its asynchronous calls, which await and awaitError turn into a plain result or an
 * APIError. Dates come from DemoData or the fixture's clock, so expected orders and timestamps are
 * exact. Collections a test does not replace keep their seeded records, and those can turn up in
 * the expected results.
 */
#include "tests/kit/demo/DemoBackendFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

namespace {

// Derives both the id and the identifier from the number, so 3 gives issue-ab-3 and AB-3. Search
// joins identifier and title in a result's title, which is why the tests expect text such as "AB-1
// Confirm the kitchen tile".
IssueListItem issue(int number, const QString& title, const QDateTime& updatedAt) {
    IssueListItem item;
    item.issue.id = QStringLiteral("issue-ab-%1").arg(number);
    item.issue.identifier = QStringLiteral("AB-%1").arg(number);
    item.issue.title = title;
    item.issue.updatedAt = updatedAt;
    return item;
}

QStringList titles(const SearchResultsPage& page) {
    QStringList list;
    for (const SearchResult& result : page.results)
        list.append(result.title);
    return list;
}

} // namespace

class DemoSearch : public test::DemoBackendTest {
protected:
    // The defaults mean no type filter, the first 50 results and no team. OffsetPage takes the
    // limit first and the offset second.
    SearchResultsPage search(const QString& q, QList<SearchEntityType> types = {}, OffsetPage page = {50, 0},
                             std::optional<QString> teamKey = std::nullopt) {
        return await(backend->search(q, std::move(types), std::move(teamKey), page, {}));
    }
};

TEST_F(DemoSearch, MatchesAnyCaseAcrossCollectionsNewestFirst) {
    Project project;
    project.id = "project-kitchen";
    project.name = "Kitchen remodel";
    project.summary = QString("Back-of-house rebuild.");
    project.updatedAt = DemoData::dateHours(-5);
    // Only projects and issues are replaced; the seeded deals and invoices stay and supply the
    // last two hits.
    backend->projects = {project};
    backend->issues = {issue(1, "Confirm the kitchen tile", DemoData::dateHours(-3))};

    const SearchResultsPage page = search("KITCHEN");
    // Newest first: the issue (−3 h), the project (−5 h), then the seeded invoice and deal.
    const QStringList expected{"AB-1 Confirm the kitchen tile", "Kitchen remodel",
                               "Kitchen remodel — deposit", "Kitchen remodel — Quillhaven"};
    EXPECT_EQ(titles(page), expected);
    EXPECT_EQ(page.results[0].subtitle, QString("AB-1"));
    EXPECT_EQ(page.results[0].entityType, SearchEntityType::issue);
    EXPECT_EQ(page.results[1].subtitle, QString("Back-of-house rebuild."));
    EXPECT_FALSE(page.hasMore);
    EXPECT_EQ(search("kitchen"), page);
    // No issue here belongs to ZZ, yet the page is the same, AB-1 included: the team key does not
    // narrow the results.
    EXPECT_EQ(search("kitchen", {}, {50, 0}, QString("ZZ")), page);
}

// ASCII fields are compared as they are, others lower-cased: both find any case.
TEST_F(DemoSearch, MatchesAnyCaseInTextBeyondASCII) {
    backend->issues = {issue(1, "Überprüfung der Fliesen", DemoData::date(-1)),
                       issue(2, "Uberprufung", DemoData::date(-2))};
    // Case is folded but accents are kept apart: this query finds only AB-1, and the one without
    // umlauts finds only AB-2.
    EXPECT_EQ(titles(search("üBERPRÜFUNG")), QStringList{"AB-1 Überprüfung der Fliesen"});
    EXPECT_EQ(titles(search("UBERPRUF")), QStringList{"AB-2 Uberprufung"});
}

TEST_F(DemoSearch, IdentifiersAndUnnamedCyclesAreFound) {
    backend->issues = {issue(3, "Schedule the plumbing", DemoData::date(-1)),
                       issue(31, "Another", DemoData::date(-2))};
    // The query may match part of an identifier, so ab-3 finds AB-31 as well as AB-3. The order
    // comes from the dates, not from how close the match is.
    EXPECT_EQ(titles(search("ab-3")), (QStringList{"AB-3 Schedule the plumbing", "AB-31 Another"}));

    // The cycle gets no name, so its title is built from the number, and the query has to match
    // that built text.
    Cycle cycle;
    cycle.id = "cycle-6";
    cycle.number = 6;
    cycle.updatedAt = DemoData::date(-14);
    backend->cycles = {cycle};
    const SearchResultsPage cycles = search("CYCLE 6", {SearchEntityType::cycle});
    ASSERT_EQ(cycles.results.size(), 1);
    EXPECT_EQ(cycles.results[0].title, "Cycle 6");
    EXPECT_FALSE(cycles.results[0].subtitle.has_value());
}

TEST_F(DemoSearch, TypesFilterTheResultsAndTheirCount) {
    // "Pennick" names a company and a contact (and deals and a note).
    const SearchResultsPage contacts = search("pennick", {SearchEntityType::contact}, {1, 0});
    ASSERT_EQ(contacts.results.size(), 1);
    EXPECT_EQ(contacts.results[0].entityId, "contact-corwin");
    EXPECT_FALSE(contacts.hasMore);
    EXPECT_EQ(search("practice", {SearchEntityType::contact}).results.size(),
              0); // job titles are not searched

    const SearchResultsPage companies = search("dental", {SearchEntityType::company});
    ASSERT_EQ(companies.results.size(), 1);
    EXPECT_FALSE(companies.results[0].subtitle.has_value());
    // A job title is shown as the contact's subtitle even though a query for it finds nothing.
    EXPECT_EQ(search("solenne", {SearchEntityType::contact}).results[0].subtitle,
              QString("Practice Manager"));
}

TEST_F(DemoSearch, EqualTimesKeepCollectionOrder) {
    // Starts from a seeded note so that the fields the test does not care about are filled; title
    // and time are then made equal to the issue's.
    Note note = DemoData::notes()[0];
    note.title = "Same time";
    note.updatedAt = DemoData::date(-1);
    backend->notes = {note};
    backend->issues = {issue(1, "Same time", DemoData::date(-1))};
    const SearchResultsPage page = search("same time");
    ASSERT_EQ(page.results.size(), 2);
    // With equal times the order of the collections decides, issues before notes, so the sort must
    // not reorder ties.
    EXPECT_EQ(page.results[0].entityType, SearchEntityType::issue);
    EXPECT_EQ(page.results[1].entityType, SearchEntityType::note);
}

TEST_F(DemoSearch, PagesSliceTheSortedResults) {
    backend->issues.clear();
    // Each issue is one day older than the one before, so newest first gives AB-1 to AB-7.
    for (int n = 1; n <= 7; ++n)
        backend->issues.append(issue(n, "Paging probe", DemoData::date(-n)));
    struct Case {
        OffsetPage page;
        QStringList ids;
        bool hasMore;
    };
    // Each case is limit and offset, then the expected titles and hasMore. With seven hits, 5/0
    // leaves two over and hasMore is true. 2/5 fills its page exactly and ends at the last hit, so
    // a full page alone must not set hasMore. 5/9 starts past the end and gives an empty page, not
    // an error.
    const QList<Case> cases{
        {{5, 5}, {"AB-6 Paging probe", "AB-7 Paging probe"}, false},
        {{5, 0},
         {"AB-1 Paging probe", "AB-2 Paging probe", "AB-3 Paging probe", "AB-4 Paging probe",
          "AB-5 Paging probe"},
         true},
        {{2, 5}, {"AB-6 Paging probe", "AB-7 Paging probe"}, false},
        {{5, 9}, {}, false},
    };
    for (const Case& c : cases) {
        const SearchResultsPage page = search("paging probe", {}, c.page);
        EXPECT_EQ(titles(page), c.ids) << c.page.limit << "/" << c.page.offset;
        EXPECT_EQ(page.hasMore, c.hasMore) << c.page.limit << "/" << c.page.offset;
    }
}

class DemoFollowUps : public test::DemoBackendTest {
protected:
    // A valid input owned by the teammate and linked to one deal. The due time is read from the
    // clock at the call, so a test that moves the clock first also moves the due time.
    ActivityInput input(ActivityStatus status = ActivityStatus::open) {
        ActivityInput input;
        input.title = "Check in";
        input.bodyMd = "About the deck.";
        input.kind = ActivityKind::call;
        input.status = status;
        input.dueAt = clock.addDays(2);
        input.ownerId = DemoData::teammateID;
        input.dealId = QString("deal-deck");
        return input;
    }
};

TEST_F(DemoFollowUps, CreateNeedsALinkAndAppends) {
    ActivityInput unlinked = input();
    unlinked.dealId = std::nullopt;
    expectFailure(awaitError<APIError>(backend->createActivity(unlinked, {})), 400,
                  "A follow-up needs a person, company or deal.");
    // The refused input must leave the list as it was seeded.
    EXPECT_EQ(backend->activities, DemoData::crmActivities());

    const CrmActivity created = await(backend->createActivity(input(ActivityStatus::completed), {}));
    EXPECT_TRUE(created.id.startsWith("activity-"));
    // The id is the prefix plus eight characters.
    EXPECT_EQ(created.id.size(), QString("activity-").size() + 8);
    EXPECT_EQ(created.revision, 1);
    // Creating a follow-up as completed does not stamp a completion time; the next test shows that
    // an update does.
    EXPECT_FALSE(created.completedAt.has_value());
    EXPECT_EQ(created.createdAt, clock);
    EXPECT_EQ(created.dealId, QString("deal-deck"));
    EXPECT_EQ(backend->activities.last(), created);
    EXPECT_EQ(await(backend->getActivity(created.id, {})), created);
    expectFailure(awaitError<APIError>(backend->getActivity("activity-missing", {})), 404,
                  "Follow-up not found.");
}

TEST_F(DemoFollowUps, UpdatesCheckTheRevisionAndTrackCompletion) {
    // A copy, so it still holds the seeded revision and dates after the backend's record has
    // changed.
    const CrmActivity seeded = DemoData::crmActivities()[1];
    clock = DemoData::dateHours(1);
    ActivityInput done = input(ActivityStatus::completed);
    done.dealId = std::nullopt; // an update may clear every link
    const CrmActivity first = await(backend->updateActivity(seeded.id, done, seeded.revision, {}));
    EXPECT_EQ(first.revision, seeded.revision + 1);
    EXPECT_EQ(first.completedAt, clock);
    EXPECT_FALSE(first.dealId.has_value());
    EXPECT_EQ(first.createdAt, seeded.createdAt);
    EXPECT_EQ(backend->activities[1], first);

    // Repeats the call with the revision from before the first update. It is now one behind, so
    // the backend refuses it and keeps the stored record.
    expectFailure(awaitError<APIError>(backend->updateActivity(seeded.id, done, seeded.revision, {})), 409,
                  "Someone changed this follow-up. Refresh and try again.");
    EXPECT_EQ(backend->activities[1], first);

    clock = DemoData::dateHours(2);
    // Completing it again moves updatedAt but keeps the first completion time. Going back to open,
    // below, clears that time.
    const CrmActivity again = await(backend->updateActivity(seeded.id, done, first.revision, {}));
    EXPECT_EQ(again.completedAt, first.completedAt);
    EXPECT_EQ(again.updatedAt, clock);
    const CrmActivity reopened = await(backend->updateActivity(seeded.id, input(), again.revision, {}));
    EXPECT_FALSE(reopened.completedAt.has_value());

    // An archived follow-up can still be updated, and the update neither clears nor restamps
    // archivedAt.
    backend->activities[0].archivedAt = DemoData::date(-1);
    const CrmActivity archived = await(
        backend->updateActivity(backend->activities[0].id, input(), backend->activities[0].revision, {}));
    EXPECT_EQ(archived.archivedAt, DemoData::date(-1));
    expectFailure(awaitError<APIError>(backend->updateActivity("activity-missing", input(), 1, {})), 404,
                  "Follow-up not found.");
}

} // namespace orvane::ORVANE_TEST_FILE
