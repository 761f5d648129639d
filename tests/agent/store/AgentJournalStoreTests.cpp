/*
 * Checks the journal of conversations, reply attempts and activity that the agent keeps in
 * journal.json. First come the records by themselves: digest, pending attempt, reply count and
 * outcome. The store is then taken through loading, saving, pruning, reset and failure. Changes
 * land in memory, flush brings the file up to date, and a new store on the same folder reads it as
 * a restart would. Several tests use encode both to lay down a starting file and to say what a
 * save must have written.
 */
#include "agent/core/CanonicalJSON.h"
#include "agent/store/AgentJournalStore.h"
#include "api/core/OrvaneCoding.h"
#include "StoreTestFiles.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <QCoreApplication>
#include <QJsonArray>
#include <QSemaphore>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using Outcome = ReplyAttempt::Outcome;

constexpr qint64 kDay = 86400;
// A fixed instant, so that ages and limits come out the same on each run; prune is given it as the
// present time.
const QDateTime kNow = agentfile::fromReferenceSeconds(800000000);

// make comes last because it derives bodyDigest from the stored body. A body changed afterwards
// needs make again for its digest to match.
ReplyAttempt attempt(QString id, Outcome outcome, QDateTime startedAt,
                     std::optional<QDateTime> finishedAt = std::nullopt) {
    ReplyAttempt a;
    a.id = std::move(id);
    a.kind = ReplyAttempt::Kind::inquiryMessage;
    a.expectedSequence = 3;
    a.storedBody = {u"Thanks, see https://floors.test/a"_s, std::nullopt};
    a.outcome = outcome;
    a.startedAt = std::move(startedAt);
    a.finishedAt = std::move(finishedAt);
    return ReplyAttempt::make(a);
}

ConversationRecord record(QString id, QDateTime updatedAt, QList<ReplyAttempt> attempts = {}) {
    ConversationRecord r;
    r.conversationId = id;
    r.requestId = u"req-"_s + id;
    r.profileId = u"p1"_s;
    r.updatedAt = std::move(updatedAt);
    r.attempts = std::move(attempts);
    return r;
}

AgentActivityEntry entry(QString id, QDateTime at) {
    AgentActivityEntry e;
    e.id = std::move(id);
    e.at = std::move(at);
    e.kind = AgentActivityEntry::Kind::replied;
    e.summary = u"Replied"_s;
    return e;
}

QStringList ids(const QList<ConversationRecord>& records) {
    QStringList out;
    for (const auto& r : records)
        out.append(r.conversationId);
    return out;
}

TEST(AgentJournalRecordsTest, DigestIsOverTheCanonicalBodyWithPlainSlashes) {
    const ReplyAttempt a = attempt(u"a1"_s, Outcome::pending, kNow);
    const QByteArray canonical = R"({"message":"Thanks, see https://floors.test/a"})";
    // The absent structured response is left out, not written as null, and slashes are not
    // escaped. A change in either would give the same reply another digest.
    EXPECT_EQ(CanonicalJSON::data(a.storedBody), canonical);
    EXPECT_EQ(a.bodyDigest, u"sha256:"_s + QString::fromLatin1(sha256Digest(canonical).toHex()));
    // Seven characters of prefix and 64 hex digits.
    EXPECT_EQ(a.bodyDigest.size(), 71);
}

TEST(AgentJournalRecordsTest, PendingAttemptAndRepliesSince) {
    const QDateTime t = kNow;
    EXPECT_EQ(record(u"c"_s, t).pendingAttempt(), nullptr);
    EXPECT_EQ(record(u"c"_s, t).repliesSince(t.addYears(-10)), 0);

    // Two attempts are waiting here, and the later one in the list is returned; the finished one
    // between them is passed over.
    const auto r =
        record(u"c"_s, t,
               {attempt(u"p1"_s, Outcome::pending, t), attempt(u"done"_s, Outcome::replied, t.addSecs(-9), t),
                attempt(u"p2"_s, Outcome::pending, t)});
    ASSERT_NE(r.pendingAttempt(), nullptr);
    EXPECT_EQ(r.pendingAttempt()->id, u"p2"_s);

    // Two of the eight count. The time used is finishedAt, or startedAt when there is none, and
    // the bound itself is included. The attempt named early ends one second too soon. The last
    // five lie on the bound, so it is their outcome alone that leaves them out.
    const auto counted = record(
        u"c"_s, t,
        {attempt(u"at-bound"_s, Outcome::replied, t.addSecs(-100), t), // finishedAt equals the bound
         attempt(u"by-start"_s, Outcome::draftAwaitingApproval, t),    // no finishedAt: counted by its start
         attempt(u"early"_s, Outcome::replied, t.addSecs(-100), t.addSecs(-1)),
         attempt(u"stale"_s, Outcome::stale, t, t), attempt(u"conflict"_s, Outcome::conflict, t, t),
         attempt(u"failed"_s, Outcome::failed, t, t), attempt(u"rejected"_s, Outcome::rejected, t, t),
         attempt(u"pending"_s, Outcome::pending, t)});
    EXPECT_EQ(counted.repliesSince(t), 2);
}

TEST(AgentJournalRecordsTest, MessageStatesGiveOutcomesAndUnknownIsNeverReplied) {
    EXPECT_EQ(ReplyAttempt::outcomeFor(InboxMessage::State(InboxMessage::State::visible)), Outcome::replied);
    EXPECT_EQ(ReplyAttempt::outcomeFor(InboxMessage::State(InboxMessage::State::draft)),
              Outcome::draftAwaitingApproval);
    EXPECT_EQ(ReplyAttempt::outcomeFor(InboxMessage::State(InboxMessage::State::rejected)),
              Outcome::rejected);
    // A state this version does not know is no proof that the message was shown, so it is taken as
    // a draft. repliesSince counts drafts as well, so such a message still adds to that number.
    EXPECT_EQ(ReplyAttempt::outcomeFor(InboxMessage::State::withUnknown(u"held"_s)),
              Outcome::draftAwaitingApproval);
}

TEST(AgentJournalStoreTest, MissingFileIsANewJournalAndNothingIsLoggedOrWritten) {
    AgentFolder folder;
    LogCapture log("orvane.app.agent.storage");
    AgentJournalStore store(folder.path);
    EXPECT_EQ(store.file(), AgentJournalStore::File());
    EXPECT_EQ(store.file().version, 1);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(store.loadAttention());
    EXPECT_FALSE(folder.exists("journal.json"));
}

TEST(AgentJournalStoreTest, WritesCompactSortedFileAndReadsItBack) {
    AgentFolder folder;
    AgentJournalStore store(folder.path);
    ConversationRecord r =
        record(u"c1"_s, agentfile::fromReferenceSeconds(86400.5),
               {attempt(u"a1"_s, Outcome::pending, agentfile::fromReferenceSeconds(86400))});
    r.attempts[0].storedBody.structuredResponse = FlooringResultBody(
        FlooringDecline{FlooringDecline::Code::outsideServiceArea, u"We do not serve 90210."_s});
    // The body has just gained a structured response, so the digest from the helper no longer fits
    // and is made again.
    r.attempts[0] = ReplyAttempt::make(r.attempts[0]);
    store.upsertRecord(r);
    AgentActivityEntry withLinks = entry(u"e1"_s, agentfile::fromReferenceSeconds(86401));
    // An empty list and no list are different values: e1 is written with an empty links array and
    // e2 without the key, and e2 must not come back with an empty list.
    withLinks.links = QList<AgentActivityLink>{};
    store.appendActivity(withLinks);
    store.appendActivity(entry(u"e2"_s, agentfile::fromReferenceSeconds(86402)));
    store.flush();

    const QByteArray bytes = folder.read("journal.json");
    EXPECT_TRUE(bytes.startsWith(
        R"({"activity":[{"at":86401,"id":"e1","kind":"replied","links":[],"summary":"Replied"},)"
        R"({"at":86402,"id":"e2","kind":"replied","summary":"Replied"}],"records":{"c1":)"
        R"({"attempts":[{"bodyDigest":"sha256:)"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith(R"("updatedAt":86400.5}},"version":1})")) << bytes.toStdString();

    AgentJournalStore reread(folder.path);
    EXPECT_EQ(reread.file(), store.file());
    EXPECT_FALSE(reread.loadAttention());
    EXPECT_EQ(reread.file().activity[1].links, std::nullopt);
    EXPECT_EQ(reread.file().records[u"c1"_s].agentic, std::nullopt);

    ConversationRecord withPlans = record(u"c2"_s, kNow);
    ResponderActionPlan plan;
    plan.id = u"submission"_s;
    plan.createdAt = kNow;
    plan.decision = ResponderActionPlan::Decision::leaveForOwner;
    plan.actionKeys = {u"c2|capture|lead"_s};
    withPlans.agentic = AgenticRecord{{plan}, {}};
    store.upsertRecord(withPlans);
    store.flush();
    EXPECT_EQ(AgentJournalStore(folder.path).conversationRecord(u"c2"_s), withPlans);
}

// The file is written by hand for speed; it must say exactly what the records' codecs say.
TEST(AgentJournalStoreTest, TheFileTextIsTheRecordCodecsText) {
    // Chosen to reach the awkward paths of a writer: a quote and a backslash to escape, a time
    // before the reference time, and a single millisecond on top of a large number.
    ReplyAttempt full = attempt(u"a\"1\\"_s, Outcome::failed, agentfile::fromReferenceSeconds(-12.125),
                                agentfile::fromReferenceSeconds(1e9 + 0.001));
    // JSON requires the tab, the line break and the bell to be escaped, and the emoji takes two
    // UTF-16 units that have to stay together.
    full.storedBody.message = u"Tab\there, line\nbreak, bell\u0007, “quotes”, emoji 🙂, a/b"_s;
    full.storedBody.structuredResponse =
        FlooringResultBody(FlooringDecline{FlooringDecline::Code::noAvailability, u"Booked up."_s});
    full.providerID = u"ollama"_s;
    full.model = u"m"_s;
    full.rule = u"r"_s;
    full.failure = u"f"_s;
    // This is 2^53 + 1, the first whole number a double cannot hold; passing through one would
    // turn it into 9007199254740992.
    full.tries = 9007199254740993;
    full.serviceMessageId = u"svc-1"_s;
    ConversationRecord r = record(u"ü-c1"_s, kNow, {full, attempt(u"a2"_s, Outcome::pending, kNow)});
    r.profileName = u"Floors"_s;
    r.note = u"n"_s;
    r.lastSeenSequence = -4;
    ResponderActionPlan plan;
    plan.id = u"submission"_s;
    plan.createdAt = kNow;
    plan.plannerCalls = 2;
    r.agentic = AgenticRecord{{plan}, {}};
    AgentJournalStore::File file;
    // Differs from the default of 1, so a version written as a constant would show.
    file.version = 0;
    file.records.insert(r.conversationId, r);
    // Added second but sorted before ü-c1, since QJsonObject keeps its keys in order; the
    // hand-written text has to follow the same order.
    file.records.insert(u"B"_s, record(u"B"_s, kNow));
    AgentActivityEntry e = entry(u"e1"_s, kNow.addMSecs(1));
    e.conversationId = u"c"_s;
    e.requestId = u"q"_s;
    e.profileId = u"p"_s;
    e.profileName = u"P"_s;
    e.rule = u"r"_s;
    e.attemptId = u"a"_s;
    e.links = QList<AgentActivityLink>{{u"Open"_s, u"/settings/discovery?inquiry=1"_s}};
    file.activity = {e, entry(u"e2"_s, kNow)};

    // Builds the text to compare with: each record and entry through its own codec, then one
    // serialize call. A field that a codec writes and encode leaves out shows up as a difference,
    // provided this test sets it.
    QJsonObject records;
    for (const auto& record : std::as_const(file.records))
        records.insert(record.conversationId, encodeValue(record));
    QJsonArray activity;
    for (const auto& entry : std::as_const(file.activity))
        activity.append(encodeValue(entry));
    const QByteArray viaCodecs = OrvaneCoding::serialize(
        QJsonObject{{u"activity"_s, activity}, {u"records"_s, records}, {u"version"_s, file.version}});
    EXPECT_EQ(AgentJournalStore::encode(file), viaCodecs);
    QStringList dropped;
    EXPECT_EQ(AgentJournalStore::decode(AgentJournalStore::encode(file), dropped), file);
    EXPECT_TRUE(dropped.isEmpty()) << dropped.join(u"; "_s).toStdString();
}

// A save writes again only the records and entries changed since the last one; whatever the
// changes, the file holds exactly the text of the whole journal encoded afresh.
TEST(AgentJournalStoreTest, EverySaveWritesTheTextOfTheWholeJournalEncodedAfresh) {
    AgentFolder folder;
    // Ten days past the thirty that prune keeps, so the record named old is there for the pruned
    // step to remove.
    const QDateTime old = kNow.addSecs(-40 * kDay);
    AgentJournalStore::File first;
    for (const QString& id : {u"a"_s, u"b"_s, u"c"_s, u"old"_s}) {
        const auto r = record(id, id == u"old"_s ? old : kNow);
        first.records.insert(r.conversationId, r);
    }
    first.activity = {entry(u"e1"_s, old), entry(u"e2"_s, kNow)};
    folder.write("journal.json", AgentJournalStore::encode(first));
    AgentJournalStore store(folder.path);

    QSemaphore writeStarted;
    QSemaphore writeMayEnd;
    std::atomic<bool> holdNextWrite = false;
    // The writer runs on another thread: the last step but one blocks it on writeMayEnd while the
    // test goes on changing records. exchange(false) holds a single write and lets the later ones
    // through; otherwise the next write would wait for a release that does not come.
    store.saveQueue().setWriter([&](const QString& path, const QByteArray& bytes) {
        if (holdNextWrite.exchange(false)) {
            writeStarted.release();
            writeMayEnd.acquire();
        }
        agentfile::writeAtomically(path, bytes);
    });
    // Changes a copy and hands it back, so the store learns of the change through upsertRecord or
    // putRecord. The id must already be in the journal.
    const auto changed = [&](const QString& id, auto&& change) {
        ConversationRecord r = *store.conversationRecord(id);
        change(r);
        return r;
    };

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other in one store, so their order matters: c is removed before it
    // comes back, and the restored journal gives the step after it a, b and c to change.
    const Step steps[] = {
        {"opened from the file", [&] { store.persist(); }},
        {"a record changed",
         [&] { store.upsertRecord(changed(u"a"_s, [](ConversationRecord& r) { r.note = u"n"_s; })); }},
        {"a record changed in memory, then an entry",
         [&] {
             // The entry's save has to carry this record's change to disk as well.
             store.putRecord(changed(u"b"_s, [](ConversationRecord& r) { r.lastSeenSequence = 9; }));
             store.appendActivity(entry(u"e3"_s, kNow));
         }},
        {"a record removed",
         [&] {
             store.removeRecord(u"c"_s);
             store.persist();
         }},
        {"a removed record back, otherwise", [&] { store.upsertRecord(record(u"c"_s, kNow.addSecs(5))); }},
        {"a write-ahead save",
         [&] { await(store.writeAhead(record(u"d"_s, kNow, {attempt(u"x"_s, Outcome::pending, kNow)}))); }},
        {"the activity past its limit",
         [&] {
             // With e1 to e3 already there, the 505 new entries make 508, eight over the limit of
             // 500, so e1 to e3 and n0 to n4 go.
             for (int i = 0; i < 505; ++i)
                 store.appendActivity(entry(u"n"_s + QString::number(i), i < 3 ? old : kNow));
         }},
        {"pruned", [&] { store.prune(kNow); }},
        {"an earlier journal put back",
         [&] {
             // Ids seen before return with other contents, so text kept from earlier saves must
             // not be used for them.
             store.replaceInMemory(first);
             store.persist();
         }},
        {"copies taken while a write is under way, the first replaced by the second",
         [&] {
             // The first save is held inside the writer. The copy with b's change then waits, and
             // the copy with c's change takes its place before it is written. b's change must
             // still reach the file, so a record may not be taken as saved just because a copy was
             // made. processEvents lets each save begin, and the acquire makes sure the first one
             // is really being written.
             holdNextWrite = true;
             store.upsertRecord(changed(u"a"_s, [](ConversationRecord& r) { r.note = u"one"_s; }));
             QCoreApplication::processEvents();
             writeStarted.acquire();
             store.upsertRecord(changed(u"b"_s, [](ConversationRecord& r) { r.note = u"two"_s; }));
             QCoreApplication::processEvents();
             store.upsertRecord(changed(u"c"_s, [](ConversationRecord& r) { r.note = u"three"_s; }));
             QCoreApplication::processEvents();
             writeMayEnd.release();
         }},
        {"emptied, then a record",
         [&] {
             store.resetJournal();
             store.upsertRecord(record(u"a"_s, kNow));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        store.flush();
        EXPECT_EQ(folder.read("journal.json"), AgentJournalStore::encode(store.file()));
    }
}

TEST(AgentJournalStoreTest, ActivityKeepsTheNewest500AndRecentActivityTakesTheLast) {
    AgentFolder folder;
    AgentJournalStore store(folder.path);
    for (int i = 0; i < 20; ++i)
        store.appendActivity(entry(QString::number(i), kNow));
    EXPECT_EQ(store.recentActivity(50).size(), 20);
    EXPECT_EQ(store.recentActivity(3).first().id, u"17"_s);
    EXPECT_TRUE(store.recentActivity(0).isEmpty());

    AgentJournalStore::File full;
    for (int i = 0; i < 500; ++i)
        full.activity.append(entry(QString::number(i), kNow));
    // A save still to come from the first store would overwrite the file laid down by hand next,
    // so it is finished first.
    store.flush();
    folder.write("journal.json", AgentJournalStore::encode(full));
    AgentJournalStore big(folder.path);
    big.appendActivity(entry(u"new"_s, kNow));
    EXPECT_EQ(big.file().activity.size(), 500);
    // The journal was loaded exactly at the limit, so the 501st entry pushes out 0.
    EXPECT_EQ(big.file().activity.first().id, u"1"_s);
    EXPECT_EQ(big.file().activity.last().id, u"new"_s);
}

TEST(AgentJournalStoreTest, PruneDropsWhatIsOlderThanThirtyDaysButNeverAPendingAttempt) {
    AgentFolder folder;
    AgentJournalStore store(folder.path);
    // A record or entry exactly at the cutoff stays, and an entry one second older goes. Of the
    // two records aged 40 days the finished one goes, while the pending one stays because the
    // outcome of its reply is not known yet.
    const QDateTime cutoff = kNow.addSecs(-30 * kDay);
    const QDateTime old = kNow.addSecs(-40 * kDay);
    store.upsertRecord(record(u"old-pending"_s, old, {attempt(u"a"_s, Outcome::pending, old)}));
    store.upsertRecord(record(u"old-done"_s, old, {attempt(u"b"_s, Outcome::replied, old, old)}));
    store.upsertRecord(record(u"at-cutoff"_s, cutoff));
    store.appendActivity(entry(u"at-cutoff"_s, cutoff));
    store.appendActivity(entry(u"second-older"_s, cutoff.addSecs(-1)));
    store.appendActivity(entry(u"recent"_s, kNow));

    store.prune(kNow);
    EXPECT_EQ(ids(store.allRecords()), (QStringList{u"at-cutoff"_s, u"old-pending"_s}));
    QStringList kept;
    for (const auto& e : store.file().activity)
        kept.append(e.id);
    EXPECT_EQ(kept, (QStringList{u"at-cutoff"_s, u"recent"_s}));
    store.flush();
    EXPECT_EQ(AgentJournalStore(folder.path).file(), store.file());
}

TEST(AgentJournalStoreTest, PruneKeepsThe500LatestAndEveryPendingRecordBeyondThem) {
    AgentFolder folder;
    AgentJournalStore::File file;
    // Higher numbers are older by one second each, and all lie well within thirty days, so it is
    // the limit on number that decides here.
    for (int i = 0; i < 600; ++i) {
        // The 50 oldest still wait for their reply's outcome.
        const QDateTime updated = kNow.addSecs(-i);
        QList<ReplyAttempt> attempts;
        if (i >= 550)
            attempts.append(attempt(u"a"_s + QString::number(i), Outcome::pending, updated));
        const auto r = record(QString::number(i), updated, attempts);
        file.records.insert(r.conversationId, r);
    }
    folder.write("journal.json", AgentJournalStore::encode(file));
    AgentJournalStore store(folder.path);
    store.prune(kNow);

    const QList<ConversationRecord> all = store.allRecords();
    // Pending records count towards the 500 instead of coming on top: 550 to 599 take 50 places,
    // and the other 450 go to 0 to 449, so 450 is dropped.
    ASSERT_EQ(all.size(), 500);
    EXPECT_EQ(all.first().conversationId, u"0"_s);
    EXPECT_EQ(all[449].conversationId, u"449"_s); // the 450 latest others
    for (int i = 550; i < 600; ++i)
        EXPECT_TRUE(store.conversationRecord(QString::number(i))) << i;
    EXPECT_FALSE(store.conversationRecord(u"450"_s));
}

TEST(AgentJournalStoreTest, ResetEmptiesAndAFailedSaveKeepsTheChange) {
    AgentFolder folder;
    AgentJournalStore store(folder.path);
    store.upsertRecord(record(u"c1"_s, kNow));
    store.resetJournal();
    store.flush();
    EXPECT_EQ(folder.read("journal.json"), R"({"activity":[],"records":{},"version":1})");

    folder.write("not-a-folder", "");
    AgentJournalStore blocked(folder.file("not-a-folder"));
    // writeAhead holds the record in memory even though the write fails, and the failure reaches
    // the caller through the await. Finding a record in the store is therefore no proof that it is
    // on disk.
    EXPECT_THROW(await(blocked.writeAhead(record(u"c2"_s, kNow))), AgentStoreError);
    EXPECT_TRUE(blocked.conversationRecord(u"c2"_s));
}

// A journal this version cannot read whole: the file is kept aside byte for byte, the person is
// told, and every record and entry that reads is kept, pending attempts first of all.
TEST(AgentJournalStoreTest, SetsAsideAJournalItCannotReadWholeAndKeepsWhatReads) {
    AgentJournalStore::File good;
    const auto pending = record(u"pending"_s, kNow, {attempt(u"a1"_s, Outcome::pending, kNow)});
    good.records.insert(pending.conversationId, pending);
    good.activity = {entry(u"e1"_s, kNow)};
    const QByteArray goodBytes = AgentJournalStore::encode(good);
    // Cuts out the inside of the records object to paste into the cases: 11 is the length of the
    // opening text searched for, and the cut at the closing brace before the version leaves the
    // record's own brace in place.
    const QByteArray records = goodBytes.mid(goodBytes.indexOf(R"("records":{)") + 11);
    const QByteArray goodRecords = records.left(records.lastIndexOf(R"(},"version")"));
    const QByteArray goodEntry = R"({"at":1,"id":"e1","kind":"replied","summary":"s"})";
    const QByteArray badRecord = R"("odd":{"attempts":[],"conversationId":"odd","lastSeenSequence":0,)"
                                 R"("profileId":"p","requestId":"r","state":"archived","updatedAt":1})";
    // The tries key missing from its one attempt costs the whole record, not just that attempt.
    const QByteArray noTries =
        R"("no-tries":{"attempts":[{"bodyDigest":"","id":"x","kind":"send_inquiry_message",)"
        R"("outcome":"replied","startedAt":1,"storedBody":{"message":"m"}}],)"
        R"("conversationId":"no-tries","lastSeenSequence":0,"profileId":"p",)"
        R"("requestId":"r","state":"replied","updatedAt":1})";

    struct Case {
        const char* name;
        QByteArray file;
        bool keepsPending;
        int entries;
    };
    // One unreadable entry or record is dropped and its neighbours stay. A missing activity key,
    // or a version above 1, sets the file aside although the pending record in it reads. Cut
    // short, the text is no longer JSON, so even the pending record is absent from the journal,
    // and the copy kept aside holds what was left.
    const Case cases[] = {
        {"an unknown activity kind",
         R"({"activity":[)" + goodEntry +
             R"(,{"at":2,"id":"e2","kind":"calendarBooked","summary":"s"}],"records":{)" + goodRecords +
             R"(},"version":1})",
         true, 1},
        {"an unknown reply state",
         R"({"activity":[],"records":{)" + goodRecords + "," + badRecord + R"(},"version":1})", true, 0},
        {"an attempt without tries",
         R"({"activity":[],"records":{)" + noTries + "," + goodRecords + R"(},"version":1})", true, 0},
        {"no activity", R"({"records":{)" + goodRecords + R"(},"version":1})", true, 0},
        {"a later version",
         R"({"activity":[)" + goodEntry + R"(],"records":{)" + goodRecords + R"(},"version":7})", true, 1},
        {"cut short", goodBytes.left(goodBytes.size() / 2), false, 0},
        {"not JSON at all", "\x00\x01", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentFolder folder;
        folder.write("journal.json", c.file);
        LogCapture log("orvane.app.agent.storage");
        AgentJournalStore store(folder.path);

        const QStringList aside = folder.setAside("journal.json");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(folder.read(aside.first()), c.file);
        EXPECT_EQ(store.loadAttention(), AgentAttention::fileSetAside(u"journal.json"_s, aside.first()));
        EXPECT_EQ(log.lines().size(), 1);
        EXPECT_EQ(store.conversationRecord(u"pending"_s).has_value(), c.keepsPending);
        EXPECT_EQ(store.allRecords().size(), c.keepsPending ? 1 : 0);
        EXPECT_EQ(store.file().activity.size(), c.entries);
        EXPECT_EQ(store.file().version, 1);
        if (c.keepsPending) {
            // Written back at once in this version's form: the next start reads it whole.
            store.flush();
            AgentJournalStore next(folder.path);
            EXPECT_EQ(next.file(), store.file());
            EXPECT_FALSE(next.loadAttention());
            EXPECT_EQ(folder.setAside("journal.json").size(), 1);
        }
    }
}

TEST(AgentJournalStoreTest, KeepsAnOlderVersionNumberAsItWasRead) {
    AgentFolder folder;
    folder.write("journal.json", R"({"activity":[],"records":{},"version":0})");
    AgentJournalStore store(folder.path);
    store.appendActivity(entry(u"e"_s, kNow));
    // Older and later versions are treated differently: 0 is read without setting anything aside
    // and is not raised by a change, while 7 in the test above is set aside and becomes 1.
    EXPECT_EQ(store.file().version, 0);
    EXPECT_FALSE(store.loadAttention());
}

} // namespace orvane::test::ORVANE_TEST_FILE
