/*
 * Tests InteractionScanner from the choice of a time window to the dates it remembers, with a fake
 * device source on one side and a local HTTP server on the other. A scan asks the source for
 * access, reads its items, posts them in batches through a real OrvaneClient and folds the answers
 * into one report. The clock is fixed at kNow, so windows and stored dates can be compared
 * exactly. Settings hold the last scan per source and scope, and the tests check that it moves
 * only after a scan that succeeded and is cleared only by a forget the service accepted.
 */
#include "api/core/APIError.h"
#include "api/core/OrvaneClient.h"
#include "kit/app/Settings.h"
#include "kit/interactions/InteractionScanner.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// In seconds, because the dates are shifted with addSecs. In UTC every day has this length, so no
// clock change can disturb the sums.
constexpr qint64 kDay = 86'400;
const QDateTime kNow = QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()); // a Monday

// A constant token lets the client send requests without any sign-in.
class Tokens : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return std::optional<QString>(u"tok"_s); }
};

// Hands back whatever the test put into its public fields and keeps the window it was asked for,
// so the scanner's choice of window can be checked from outside.
class FakeSource : public InteractionDeviceSource {
public:
    RecordedInteractionSource which = RecordedInteractionSource::appleMail;
    InteractionSourceAccess access = InteractionSourceAccess::granted;
    QList<RecordedInteractionItem> found;
    QList<QString> own;
    std::optional<DateInterval> askedWindow;

    RecordedInteractionSource source() const override { return which; }
    QCoro::Task<InteractionSourceAccess> requestAccess() override { co_return access; }
    // Copies: g++ 12 moves from a member named in co_return.
    QCoro::Task<QList<QString>> ownAddresses() override {
        QList<QString> copy = own;
        co_return copy;
    }
    QCoro::Task<QList<RecordedInteractionItem>>
    items(DateInterval window, std::function<void(qint64)> progress, CancellationToken) override {
        askedWindow = window;
        // Reports the full number once, even when it is 0. An empty std::function would throw
        // here, so the scans below that pass no progress callback rely on the scanner handing over
        // a callable one.
        progress(found.size());
        QList<RecordedInteractionItem> copy = found;
        co_return copy;
    }
};

// Items run backwards from kNow, one second apart, and take turns between three senders: item 200
// is from P2, as 200 % 3 is 2, and item 400 from P1.
QList<RecordedInteractionItem> received(int count) {
    QList<RecordedInteractionItem> items;
    for (int i = 0; i < count; ++i)
        items.append(RecordedInteractionItem::emailReceived(
            RecordedInteractionSource::appleMail, kNow.addSecs(-i), QString("P%1 <p%1@x.io>").arg(i % 3)));
    return items;
}

// The service: every item of a batch recorded, except the first, which matched nobody.
ScriptedResponse answerBatch(const test::RecordedRequest& request) {
    const QJsonArray items = QJsonDocument::fromJson(request.body).object().value("items").toArray();
    QJsonArray outcomes;
    // The index counts within the batch, not within the whole scan, so the scanner must add the
    // batch's start to find the item. In the second batch, index 0 means item 200.
    for (qsizetype i = 0; i < items.size(); ++i)
        outcomes.append(QJsonObject{{"index", i}, {"outcome", i == 0 ? "unmatched" : "recorded"}});
    // The counts are left empty, so the totals in a report can only come from the item outcomes.
    // Each answer names the same contact, which lets a test check that it is reported once.
    const QJsonObject answer{{"batchId", "b"},
                             {"counts", QJsonObject{}},
                             {"items", outcomes},
                             {"contacts", QJsonArray{QJsonObject{{"id", "c1"}, {"name", "Ann"}}}},
                             {"sources", QJsonArray{}}};
    return ScriptedResponse::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

class InteractionScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                      ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"},
                                      std::make_shared<Tokens>());
        // Swallows the request log, which would otherwise mix with the test output.
        client->setLogSink([](const RequestLogEntry&) {});
        settings = std::make_unique<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.s" + QUuid::createUuid().toString(QUuid::Id128)));
        // The aliasing constructor makes a ClientsAPI pointer that shares ownership with client,
        // so the scanner keeps the whole client alive. Settings are passed as a plain pointer and
        // must outlive the scanner.
        scanner = std::make_shared<InteractionScanner>(std::shared_ptr<ClientsAPI>(client, client.get()),
                                                       RecordingClient::mac, settings.get(), scope,
                                                       [] { return kNow; });
        server.setHandler(answerBatch);
    }

    // One entry per request, in order of arrival, so both the number of batches and their sizes
    // can be read from it.
    QList<QJsonArray> sentItems() const {
        QList<QJsonArray> batches;
        for (const auto& request : server.requests())
            batches.append(QJsonDocument::fromJson(request.body).object().value("items").toArray());
        return batches;
    }

    // The scanner is declared last and so is destroyed first, before the settings it points to and
    // before the server its client talks to.
    TestHttpServer server;
    std::shared_ptr<OrvaneClient> client;
    std::unique_ptr<Settings> settings;
    const InteractionScanScope scope{"production", "Me@X.io", "w1"};
    std::shared_ptr<InteractionScanner> scanner;
};

} // namespace

TEST(InteractionScannerWindow, Windows) {
    using Range = InteractionScanRange;
    const auto mail = RecordedInteractionSource::appleMail;
    const auto calendar = RecordedInteractionSource::appleCalendar;
    // The furthest back a window may reach, whatever the range asks for.
    const QDateTime floor = kNow.addSecs(-365 * kDay);
    // An automatic range starts one day before the last scan, so a scan 7 days ago gives a window
    // of 8 days; with no earlier scan it takes 90 days. A last scan 730 days ago would give 731
    // and is cut to the floor. Day counts below 1 become 1. The calendar looks 90 days ahead
    // unless the range is custom, and a custom range wholly before the floor shrinks to an empty
    // window at the floor.
    const struct {
        const char* name;
        RecordedInteractionSource source;
        Range range;
        std::optional<QDateTime> last;
        DateInterval expected;
    } cases[] = {
        {"first automatic scan", mail, Range::automatic(), {}, {kNow.addSecs(-90 * kDay), kNow}},
        {"automatic after a scan",
         mail,
         Range::automatic(),
         kNow.addSecs(-7 * kDay),
         {kNow.addSecs(-8 * kDay), kNow}},
        {"automatic two years on", mail, Range::automatic(), kNow.addSecs(-730 * kDay), {floor, kNow}},
        {"zero days", mail, Range::pastDays(0), {}, {kNow.addSecs(-kDay), kNow}},
        {"negative days", mail, Range::pastDays(-3), {}, {kNow.addSecs(-kDay), kNow}},
        {"past the cap", mail, Range::pastDays(400), {}, {floor, kNow}},
        {"calendar looks ahead",
         calendar,
         Range::pastDays(2),
         {},
         {kNow.addSecs(-2 * kDay), kNow.addSecs(90 * kDay)}},
        {"custom ends at its end",
         calendar,
         Range::custom({kNow.addSecs(-5 * kDay), kNow.addSecs(-kDay)}),
         {},
         {kNow.addSecs(-5 * kDay), kNow.addSecs(-kDay)}},
        {"custom before the floor",
         mail,
         Range::custom({floor.addSecs(-9 * kDay), floor.addSecs(-kDay)}),
         {},
         {floor, floor}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InteractionScanner::window(c.source, c.range, c.last, kNow), c.expected) << c.name;
}

TEST_F(InteractionScannerTest, SendsBatchesFoldsAnswersAndRemembersTheStart) {
    auto source = std::make_shared<FakeSource>();
    source->found = received(450);
    source->own = {"a@x.io", "b@x.io", "c@x.io", "d@x.io", "e@x.io", "p0@x.io", "g@x.io"};
    settings->setLastInteractionScan(kNow.addSecs(-3 * kDay), RecordedInteractionSource::appleMail, scope);
    QList<InteractionScanProgress> steps;
    const auto report = await(scanner->scan(source, InteractionScanRange::automatic(),
                                            [&](const InteractionScanProgress& p) { steps.append(p); }));

    using Stage = InteractionScanProgress::Stage;
    // The numbers are items read, batches sent and batches in all. The second reading step comes
    // from the source's own callback. 450 items in batches of up to 200 make 3 batches, and the
    // first sending step comes before any of them is answered.
    EXPECT_EQ(steps, (QList<InteractionScanProgress>{{Stage::requestingAccess, 0, 0, 0},
                                                     {Stage::reading, 0, 0, 0},
                                                     {Stage::reading, 450, 0, 0},
                                                     {Stage::sending, 450, 0, 3},
                                                     {Stage::sending, 450, 1, 3},
                                                     {Stage::sending, 450, 2, 3},
                                                     {Stage::sending, 450, 3, 3}}));
    const auto batches = sentItems();
    ASSERT_EQ(batches.size(), 3);
    EXPECT_EQ(batches[0].size(), 200);
    EXPECT_EQ(batches[1].size(), 200);
    EXPECT_EQ(batches[2].size(), 50);
    EXPECT_EQ(QJsonDocument::fromJson(server.requests()[0].body).object().value("mailboxAddresses").toArray(),
              (QJsonArray{"a@x.io", "b@x.io", "c@x.io", "d@x.io", "e@x.io"}));

    // The last scan was 3 days ago, and the overlap of one day moves the start to 4 days ago.
    EXPECT_EQ(source->askedWindow, (DateInterval{kNow.addSecs(-4 * kDay), kNow}));
    EXPECT_EQ(report.itemsRead, 450);
    EXPECT_EQ(report.batchesSent, 3);
    // Each of the 3 batches has one unmatched item, which leaves 450 - 3 = 447.
    EXPECT_EQ(report.recorded(), 447);
    EXPECT_EQ(report.count(RecordedInteractionOutcome::unmatched), 3);
    EXPECT_EQ(report.contactNames(), QList<QString>{"Ann"});
    // The first item of each batch: p0, p2 (index 200) and p1 (index 400); p0 is a sixth own
    // address, so only the first five count as the person's.
    EXPECT_EQ(report.unmatchedParticipants, (QList<QString>{"P0 <p0@x.io>", "P2 <p2@x.io>", "P1 <p1@x.io>"}));
    // The stored date is the fixed clock's time, so the next automatic window begins from this
    // scan.
    EXPECT_EQ(scanner->lastScanDate(RecordedInteractionSource::appleMail), kNow);
}

TEST_F(InteractionScannerTest, NothingToSendStillRemembersTheScan) {
    // A fresh FakeSource has access but no items, so the scan succeeds without having anything to
    // post.
    auto source = std::make_shared<FakeSource>();
    QList<InteractionScanProgress> steps;
    const auto report = await(scanner->scan(source, InteractionScanRange::pastDays(3),
                                            [&](const InteractionScanProgress& p) { steps.append(p); }));
    EXPECT_TRUE(server.requests().isEmpty());
    // The last stage is still reported, with 0 of 0 batches, so whoever shows the progress must
    // not divide by the total.
    EXPECT_EQ(steps.last(), (InteractionScanProgress{InteractionScanProgress::Stage::sending, 0, 0, 0}));
    EXPECT_TRUE(report.counts.isEmpty());
    EXPECT_TRUE(report.unmatchedParticipants.isEmpty());
    EXPECT_EQ(scanner->lastScanDate(RecordedInteractionSource::appleMail), kNow);
}

TEST_F(InteractionScannerTest, FailuresLeaveTheLastScanAlone) {
    // A date other than kNow, so that a wrongly stored scan would be noticed at the end.
    const QDateTime before = kNow.addSecs(-9 * kDay);
    settings->setLastInteractionScan(before, RecordedInteractionSource::appleMail, scope);

    auto denied = std::make_shared<FakeSource>();
    // Access is refused before anything is read; the error has to carry the same text
    // accessMessage gives for this state and source.
    denied->access = InteractionSourceAccess::restricted;
    const auto refusal =
        awaitError<InteractionScanError>(scanner->scan(denied, InteractionScanRange::automatic()));
    EXPECT_EQ(refusal.kind(), InteractionScanError::Kind::accessNotGranted);
    EXPECT_EQ(refusal.presentable().title(), "Mail is off");
    EXPECT_EQ(refusal.message(),
              *accessMessage(InteractionSourceAccess::restricted, RecordedInteractionSource::appleMail));

    // Cancelled while the first of two batches is on its way: that batch stays sent.
    auto source = std::make_shared<FakeSource>();
    // 300 items need two batches, so a single request proves that the second was held back.
    source->found = received(300);
    CancellationSource cancel;
    server.setHandler([&cancel](const test::RecordedRequest& request) {
        cancel.cancel(); // the person stops while the first batch is on its way
        return answerBatch(request);
    });
    // Cancelling surfaces as an APIError, not as a report of the part that was sent.
    const auto error =
        awaitError<APIError>(scanner->scan(source, InteractionScanRange::automatic(), {}, cancel.token()));
    EXPECT_TRUE(error.isCancelled());
    EXPECT_EQ(server.requests().size(), 1);

    // Also replaces the handler that holds a reference to cancel.
    server.setHandler(
        [](const auto&) { return ScriptedResponse::json(500, R"({"error":{"message":"down"}})"); });
    // Getting status 500 here, and not "already being scanned", shows that the cancelled scan gave
    // up its place for this source.
    const auto failure = awaitError<APIError>(scanner->scan(source, InteractionScanRange::automatic()));
    EXPECT_EQ(failure.status(), 500);
    // One check covers all three endings: refused, cancelled and failed.
    EXPECT_EQ(scanner->lastScanDate(RecordedInteractionSource::appleMail), before);
    EXPECT_FALSE(scanner->isRunning(RecordedInteractionSource::appleMail));
}

TEST_F(InteractionScannerTest, OneScanPerSourceAtATime) {
    server.setHandler([](const test::RecordedRequest& request) {
        auto response = answerBatch(request);
        // The delay holds the first mail scan open while the second one is tried.
        response.delayMs = 100;
        return response;
    });
    auto mail = std::make_shared<FakeSource>();
    mail->found = received(1);
    auto calendar = std::make_shared<FakeSource>();
    calendar->which = RecordedInteractionSource::appleCalendar;

    // A QCoro task starts running when it is called, so the scan is already under way here; it is
    // kept in a variable and awaited at the end.
    auto first = scanner->scan(mail, InteractionScanRange::automatic());
    const auto second =
        awaitError<InteractionScanError>(scanner->scan(mail, InteractionScanRange::automatic()));
    EXPECT_EQ(second.message(), "Mail is already being scanned.");
    EXPECT_EQ(second.presentable().title(), "Already scanning");
    // The lock is per source: a calendar scan may start although mail was left running.
    EXPECT_EQ(await(scanner->scan(calendar, InteractionScanRange::automatic())).source,
              RecordedInteractionSource::appleCalendar);
    // The only item has index 0, which answerBatch calls unmatched, so a scan that succeeded still
    // records 0.
    EXPECT_EQ(await(std::move(first)).recorded(), 0);
    EXPECT_FALSE(scanner->isRunning(RecordedInteractionSource::appleMail));
}

TEST_F(InteractionScannerTest, ForgetClearsTheDateOnlyWhenTheServiceForgot) {
    const auto calendar = RecordedInteractionSource::appleCalendar;
    settings->setLastInteractionScan(kNow, calendar, scope);
    server.setHandler(
        [](const auto&) { return ScriptedResponse::json(500, R"({"error":{"message":"down"}})"); });
    // If the date were cleared here, the app would take the source as never scanned while the
    // service still held its entries.
    awaitError<APIError>(scanner->forget(calendar));
    EXPECT_EQ(scanner->lastScanDate(calendar), kNow);

    server.setHandler(
        [](const auto&) { return ScriptedResponse::json(200, R"({"removed":4,"contacts":2})"); });
    // 4 entries removed, touching 2 contacts.
    EXPECT_EQ(await(scanner->forget(calendar)), (ForgetInteractionSourceResult{4, 2}));
    EXPECT_EQ(server.lastRequest().target, "/api/contact-interactions/sources/apple_calendar");
    EXPECT_EQ(scanner->lastScanDate(calendar), std::nullopt);
}

} // namespace orvane::ORVANE_TEST_FILE
