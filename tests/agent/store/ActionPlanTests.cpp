/*
 * Checks how action plans and their attempts are keyed, written as JSON, read back and updated in
 * memory. One filled-in record feeds most of the tests: it is encoded and compared, damaged one
 * field at a time to see what reading refuses, or changed through upserts. Keys tie the parts
 * together, since a request id is derived from the key and an upsert finds its entry by it. Plans
 * are matched by their id instead.
 */
#include "agent/store/ActionPlan.h"
#include "api/core/OrvaneCoding.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Kind = ActionAttempt::Kind;
using State = ActionAttempt::State;

// Builds the time in UTC, so no expected value depends on the time zone of the machine.
QDateTime at(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// The two attempts are opposites on purpose: the first has arguments, a receipt and dates, the
// second leaves its optionals empty. Together they cover values that are written and values that
// are left out. Both keys also appear in the plan's actionKeys, and both attempts name the plan's
// id, m-3.
AgenticRecord fullRecord() {
    ResponderActionPlan plan;
    plan.id = "m-3";
    plan.sequence = 7;
    // The quarter second shows whether fractions survive. 1,767,225,600.25 seconds since 1970,
    // less the 978,307,200 up to 2001, gives the 788,918,400.25 expected in the JSON.
    plan.createdAt = at(1'767'225'600'250); // 2026-01-01T00:00:00.250Z
    plan.source = ResponderActionPlan::Source::toolLoop;
    plan.decision = ResponderActionPlan::Decision::leaveForOwner;
    plan.reason = "Asks for a site visit";
    plan.model = "qwen";
    plan.plannerCalls = 2;
    plan.actionKeys = {"c-7|capture|1", "c-7|followUp|m-3"};
    plan.nextStep = "Call back";
    plan.quote = FlooringQuoteDraft::Basis{
        FlooringInquiry::Material::engineeredHardwood, 420, 900, 150, 441000, at(1'768'435'200'000)};
    plan.settledAt = at(1'767'229'200'000);

    ActionReceipt receipt{"inquiry",          "inq-1", "INQ-1",
                          "/inquiries/inq-1", "Saved", {{"dealPath", "/deals/d-1"}}};
    const JSONValue arguments = JSONValue::makeObject({{"requestId", "x"}, {"count", 2}});
    const ActionAttempt capture("c-7|capture|1", Kind::capture, ActionAttempt::Condition::always, "m-3",
                                arguments, State::done, receipt, 1, at(1'767'225'601'000),
                                at(1'767'225'602'000), std::nullopt);
    const ActionAttempt followUp("c-7|followUp|m-3", Kind::followUp, ActionAttempt::Condition::leftForOwner,
                                 "m-3", std::nullopt, State::planned, std::nullopt, 0, std::nullopt,
                                 std::nullopt, std::nullopt);
    return AgenticRecord{{plan}, {capture, followUp}};
}

TEST(ActionPlanTest, KeysAndRequestIdsFollowTheKeyAlone) {
    const QString key = ActionAttempt::makeKey("c-7", Kind::followUp, "m-3");
    EXPECT_EQ(key, "c-7|followUp|m-3");
    // SHA-256 of "abc", lower-case hex, no prefix.
    EXPECT_EQ(ActionAttempt::requestIdFor("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // No request id is passed in; the constructor derives it from the key, so building the same
    // attempt again gives the same id.
    const ActionAttempt attempt(key, Kind::followUp, ActionAttempt::Condition::always, "m-3", std::nullopt,
                                State::planned, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(attempt.requestId, ActionAttempt::requestIdFor(key));
    // The length is given because the data begins with a zero byte, which would otherwise end the
    // string at once. The expected text also shows that leading zeros are kept.
    EXPECT_EQ(hexEncoded(QByteArray("\x00\x0f\xff", 3)), "000fff");
    EXPECT_EQ(ActionAttempt::allKinds(), (QList<Kind>{Kind::capture, Kind::followUp, Kind::quoteDraft,
                                                      Kind::quoteLines, Kind::quoteLink, Kind::memory}));
}

TEST(ActionPlanTest, RecordRoundTripsWithJournalDatesAndNoNulls) {
    const AgenticRecord record = fullRecord();
    const QByteArray bytes = OrvaneCoding::encode(record);
    // Searching the raw bytes works because no string in the record contains the word null. The
    // second attempt's empty optionals are what could put one there.
    EXPECT_FALSE(bytes.contains("null")) << bytes.constData();
    const QJsonObject json = OrvaneCoding::parse(bytes).toObject();
    const QJsonObject plan = json["plans"].toArray()[0].toObject();
    // Seconds since 2001-01-01, with the fraction kept.
    EXPECT_DOUBLE_EQ(plan["createdAt"].toDouble(), 788'918'400.25);
    EXPECT_EQ(plan["decision"].toString(), "leave_for_owner");
    EXPECT_EQ(plan["quote"].toObject()["material"].toString(), "engineered_hardwood");
    EXPECT_FALSE(json["actions"].toArray()[1].toObject().contains("receipt"));
    EXPECT_EQ(OrvaneCoding::decode<AgenticRecord>(bytes), record);
}

TEST(ActionPlanTest, ReadingIsStrictButTakesNullAsNone) {
    const QJsonObject good = OrvaneCoding::parse(OrvaneCoding::encode(fullRecord())).toObject();
    // Qt's JSON getters return copies, so the changed attempt must be put back into the array and
    // the array into the record. The good object stays untouched, and each case therefore differs
    // from it by one change.
    const auto withAttempt = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject record = good;
        QJsonArray actions = record["actions"].toArray();
        QJsonObject attempt = actions[0].toObject();
        change(attempt);
        actions[0] = attempt;
        record["actions"] = actions;
        return OrvaneCoding::serialize(record);
    };
    struct Case {
        const char* what;
        std::function<void(QJsonObject&)> change;
    };
    // Each entry breaks one rule in an otherwise readable attempt: a required key, a known state,
    // a numeric date, a whole number, or a complete nested receipt.
    const Case refused[] = {
        {"missing tries", [](QJsonObject& a) { a.remove("tries"); }},
        {"unknown state", [](QJsonObject& a) { a["state"] = "running"; }},
        {"date as text", [](QJsonObject& a) { a["startedAt"] = "2026-01-01T00:00:00Z"; }},
        {"fractional tries", [](QJsonObject& a) { a["tries"] = 1.5; }},
        {"receipt without details",
         [](QJsonObject& a) {
             QJsonObject receipt = a["receipt"].toObject();
             receipt.remove("details");
             a["receipt"] = receipt;
         }},
    };
    for (const Case& c : refused)
        EXPECT_THROW(OrvaneCoding::decode<AgenticRecord>(withAttempt(c.change)), DecodingError) << c.what;

    // Null optionals are none, unknown keys are ignored, and a stored request id is kept as it is.
    const AgenticRecord read = OrvaneCoding::decode<AgenticRecord>(withAttempt([](QJsonObject& a) {
        a["note"] = QJsonValue::Null;
        a["receipt"] = QJsonValue::Null;
        a["extra"] = 1;
        // The key is unchanged, so a reader that derived the id again would return a hash here
        // instead of this text.
        a["requestId"] = "stored";
    }));
    EXPECT_FALSE(read.actions[0].receipt);
    EXPECT_EQ(read.actions[0].requestId, "stored");
}

TEST(ActionPlanTest, UpsertsKeepPositionsAndFollowUpsCountUnlessSkipped) {
    AgenticRecord record = fullRecord();
    // This is a copy, so the record changes only when it is handed to upsertAttempt. The key
    // matches the first entry, which is replaced in place: still two actions, with the failed one
    // at index 0.
    ActionAttempt changed = *record.attempt("c-7|capture|1");
    changed.state = State::failed;
    record.upsertAttempt(changed);
    EXPECT_EQ(record.actions.size(), 2);
    EXPECT_EQ(record.actions[0].state, State::failed);
    EXPECT_FALSE(record.attempt("c-7|CAPTURE|1")); // keys are compared exactly
    EXPECT_TRUE(record.actions[1].isOpen());

    // The count goes from 1 for the planned follow-up to 0 once it is skipped, and back to 1 when
    // a failed one is added. A failed follow-up therefore still counts, although the record now
    // holds three actions.
    EXPECT_EQ(record.followUpCount(), 1);
    ActionAttempt skipped = record.actions[1];
    skipped.state = State::skipped;
    record.upsertAttempt(skipped);
    ActionAttempt another("c-7|followUp|m-9", Kind::followUp, ActionAttempt::Condition::always, "m-9",
                          std::nullopt, State::failed, std::nullopt, 1, std::nullopt, std::nullopt,
                          "refused");
    record.upsertAttempt(another);
    EXPECT_EQ(record.actions.size(), 3);
    EXPECT_EQ(record.followUpCount(), 1);

    // The id stays m-3 while the sequence changes, so the upsert must replace the plan and not add
    // a second one.
    ResponderActionPlan plan = *record.plan("m-3");
    plan.sequence = 9;
    record.upsertPlan(plan);
    ASSERT_EQ(record.plans.size(), 1);
    EXPECT_EQ(record.plans[0].sequence, 9);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
