/*
 * Feeds JSON text to the inbox record types and checks what survives decoding and what is written
 * back. In each test, literals go through OrvaneCoding and the resulting fields, or the re-encoded
 * keys, are compared with expected values. The recurring question is how far damage spreads: a bad
 * optional field falls back to a default, a bad list entry is dropped, and a wrong container or a
 * missing required field throws DecodingError. The interaction tests also cover trimming, limits
 * and batching of values built in code. The tests share no state, so they can run in any order.
 */
#include "api/inbox/InteractionRecords.h"
#include "api/inbox/NotificationRecords.h"
#include "api/inbox/WaitingRecords.h"

#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Takes a plain C string so that raw literals can be passed directly. The record type must be
// named at the call because it cannot be deduced from the argument.
template <class T>
T decode(const char* json) {
    return OrvaneCoding::decode<T>(QByteArray(json));
}

// Encodes the value and parses the bytes again, so a test can ask whether a key exists without
// comparing the whole text. QJsonObject returns its keys sorted, which is why the key lists
// expected below are alphabetical.
template <class T>
QJsonObject encodeObject(const T& value) {
    return QJsonDocument::fromJson(OrvaneCoding::encode(value)).object();
}

// Members without the surrounding braces and without a type, so that each caller supplies its own
// type and further fields.
constexpr const char* baseItem = R"("key":"k1","subjectId":"s1","title":"T","since":"2026-01-02T03:04:05Z")";

// The extra text must begin with a comma because it is pasted straight after the base members:
// `,"type":"quote"` ends up between `since` and the closing brace.
WaitingItem item(const QString& extra) {
    const QString json = u"{"_s + QString::fromLatin1(baseItem) + extra + u"}"_s;
    return OrvaneCoding::decode<WaitingItem>(json.toUtf8());
}

} // namespace

TEST(WaitingRecords, ItemFieldsFallBackToTheirDefaults) {
    // Three fields are spoiled in different ways: a null label, a number in place of an action,
    // and a nextStep object that does not read as one. The item still decodes, and each field
    // takes its own default.
    const auto plain =
        item(R"(,"type":"quote","typeLabel":null,"primaryAction":7,"nextStep":{"id":"n","title":"x"})");
    EXPECT_EQ(plain.typeLabel, "Quote awaiting decision");
    EXPECT_EQ(plain.primaryAction.id, "open");
    EXPECT_EQ(plain.primaryAction.label, "Open");
    EXPECT_FALSE(plain.nextStep.has_value());
    EXPECT_EQ(plain.detail, "");
    EXPECT_EQ(plain.href, "");
    EXPECT_FALSE(plain.reassigned);

    // An empty label counts as a given value and is kept. Null, as above, leads to the label
    // derived from the type.
    EXPECT_EQ(item(R"(,"type":"quote","typeLabel":"")").typeLabel, "");

    // A type outside the known set is kept by its wire text, and its label is built from that
    // text: "site_visit" becomes "Site visit". The 7 among the actions is skipped, so three
    // entries give two and start_work moves to index 1.
    const auto unknown = item(R"(,"type":"site_visit","actions":["reply",7,"start_work"])");
    EXPECT_EQ(unknown.type, WaitingItemType::withUnknown("site_visit"));
    EXPECT_EQ(unknown.typeLabel, "Site visit");
    ASSERT_EQ(unknown.actions.size(), 2);
    EXPECT_EQ(unknown.actions[1].label, "Start work");
    // Written again, it reads back equal, the derived label included.
    EXPECT_EQ(OrvaneCoding::decode<WaitingItem>(OrvaneCoding::encode(unknown)), unknown);
}

TEST(WaitingRecords, ActionLabels) {
    // The first two labels have wording of their own, since "mark_replied" gives "Mark replied"
    // with a small r. An identifier without such wording has its words capitalised one by one, as
    // "call_back_later" shows.
    const QList<std::pair<QString, QString>> cases{{"link_existing", "Link to existing"},
                                                   {"mark_replied", "Mark replied"},
                                                   {"call_back_later", "Call Back Later"},
                                                   {"open", "Open"}};
    for (const auto& [id, label] : cases)
        EXPECT_EQ(WaitingAction(id).label, label) << id.toStdString();
    // A hand-given label is not sent, so it does not survive a round trip.
    const WaitingAction own("reply", u"Answer"_s);
    // An action travels as its bare identifier string, not as an object. That leaves no room for
    // the label, which is derived afresh on reading.
    EXPECT_EQ(OrvaneCoding::encode(own), R"("reply")");
    EXPECT_EQ(OrvaneCoding::decode<WaitingAction>(OrvaneCoding::encode(own)).label, "Reply");
}

TEST(WaitingRecords, ListIsLenientExceptForItsLists) {
    const auto empty = decode<WaitingList>("{}");
    EXPECT_EQ(empty.view, WaitingView::mine);
    EXPECT_EQ(empty.timeZone, "UTC");
    // An absent list and an empty list are different states here: a missing `upcoming` stays unset
    // and is not written out either.
    EXPECT_FALSE(empty.upcoming.has_value());
    EXPECT_FALSE(empty.noNextStep.has_value());
    EXPECT_FALSE(encodeObject(empty).contains("upcoming"));

    // Of the three items, only "a" is complete enough to stay. The explicit null for `upcoming`
    // gives a present but empty list, unlike the missing key above, and it is written back as an
    // array. The numeric view falls back to mine.
    const auto list = decode<WaitingList>(R"({"view":3,"upcoming":null,"items":[
        {"key":"a","type":"reply","subjectId":"s","title":"t","since":"2026-01-01"},
        {"key":"b","type":"reply","subjectId":"s","title":"t"},
        {"key":"c","type":"reply","subjectId":"s","title":"t","since":"2026-01-01","actions":"reply"}],
        "noNextStep":{"total":2,"deals":[
        {"id":"d1","name":"n","stageName":"s","stageKind":"open","stageEnteredAt":"2026-01-01","value":{"amount":5,"currency":"EUR"}},
        {"id":"d2","name":"n","stageName":"s","stageKind":"open","stageEnteredAt":"2026-01-01","value":null}]}})");
    EXPECT_EQ(list.view, WaitingView::mine);
    ASSERT_EQ(list.items.size(), 1); // no `since`, and `actions` not a list
    EXPECT_EQ(list.items[0].key, "a");
    ASSERT_TRUE(list.upcoming.has_value());
    EXPECT_TRUE(list.upcoming->isEmpty());
    EXPECT_TRUE(encodeObject(list).value("upcoming").isArray());
    ASSERT_TRUE(list.noNextStep.has_value());
    ASSERT_EQ(list.noNextStep->deals.size(), 1); // a numeric amount is not money text
    EXPECT_EQ(list.noNextStep->deals[0].id, "d2");

    // Leniency towards entries does not extend to the container: an object or a text where a list
    // belongs fails the whole decode.
    EXPECT_THROW(decode<WaitingList>(R"({"members":{}})"), DecodingError);
    EXPECT_THROW(decode<WaitingList>(R"({"upcoming":"x"})"), DecodingError);
}

TEST(WaitingRecords, CountsKeepTheTotalWhenByTypeIsMalformed) {
    // Expected total and number of per-type entries for one piece of JSON.
    struct Case {
        const char* json;
        qint64 total;
        qsizetype types;
    };
    // One unusable count discards the whole byType map but leaves the total: the text "2" gives
    // total 4 and no types. Without a total the map is lost too, so the last case ends with 0 and
    // 0 although its byType is well formed.
    const QList<Case> cases{{R"({"counts":{"total":4}})", 4, 0},
                            {R"({"counts":{"total":4,"byType":{"reply":"2"}}})", 4, 0},
                            {R"({"counts":{"total":4,"byType":{"reply":2,"follow_up":1}}})", 4, 2},
                            {R"({"counts":{"byType":{"reply":2}}})", 0, 0}};
    for (const auto& c : cases) {
        const auto counts = decode<WaitingList>(c.json).counts;
        EXPECT_EQ(counts.total, c.total) << c.json;
        EXPECT_EQ(counts.byType.size(), c.types) << c.json;
    }
    // Lookup works for unknown types as well. A type that was not listed yields no value, which a
    // caller can tell apart from a count of zero.
    const auto counts = decode<WaitingCounts>(R"({"total":3,"byType":{"follow_up":1,"odd":2}})");
    EXPECT_EQ(counts.count(WaitingItemType::followUp), 1);
    EXPECT_EQ(counts.count(WaitingItemType::withUnknown("odd")), 2);
    EXPECT_FALSE(counts.count(WaitingItemType::reply).has_value());
}

TEST(WaitingRecords, ResolutionBodies) {
    // Comparing the encoded text exactly also proves that an omitted reason leaves no `reason`
    // key, not even a null one.
    EXPECT_EQ(OrvaneCoding::encode(WaitingResolution::noActionNeeded()), R"({"kind":"no_action_needed"})");
    EXPECT_EQ(OrvaneCoding::encode(WaitingResolution::noActionNeeded(u"spam"_s)),
              R"({"kind":"no_action_needed","reason":"spam"})");
    EXPECT_EQ(OrvaneCoding::encode(WaitingResolution::unsnooze()), R"({"kind":"unsnooze"})");
    EXPECT_EQ(OrvaneCoding::encode(WaitingResolution::replied()), R"({"kind":"replied"})");
}

TEST(NotificationRecords, PayloadNeverFailsOnOneField) {
    const auto empty = decode<NotificationPayload>("{}");
    // A missing subject type becomes an unknown type holding empty text. The five plain fields are
    // still written, while the unset optional ones leave no key.
    EXPECT_EQ(empty.subjectType, NotificationSubjectType::withUnknown(""));
    EXPECT_EQ(encodeObject(empty).keys(),
              (QStringList{"path", "subjectId", "subjectType", "summary", "title"}));

    // The numeric title becomes empty text without disturbing the summary. An incomplete
    // provenance is dropped, yet an empty reminder object counts as present; the null reminder
    // further down does not.
    const auto odd = decode<NotificationPayload>(
        R"({"title":5,"subjectType":"CRM_ACTIVITY","summary":"s","provenance":{"clientId":"c"},"reminder":{}})");
    EXPECT_EQ(odd.title, "");
    EXPECT_EQ(odd.summary, "s");
    // Matching is case-sensitive: upper case stays an unknown type with its spelling intact, and
    // the lower-case form below is the known crmActivity.
    EXPECT_EQ(odd.subjectType.wireValue(), "CRM_ACTIVITY");
    EXPECT_FALSE(odd.provenance.has_value());
    EXPECT_TRUE(odd.reminder.has_value());
    EXPECT_EQ(decode<NotificationPayload>(R"({"subjectType":"crm_activity","reminder":null})").subjectType,
              NotificationSubjectType::crmActivity);
    EXPECT_FALSE(decode<NotificationPayload>(R"({"reminder":null})").reminder.has_value());
    // FollowState is strict where the payload is lenient: a numeric subjectType or a missing
    // `responsible` is an error, not a default.
    EXPECT_THROW(
        decode<FollowState>(R"({"subjectType":1,"subjectId":"s","following":true,"responsible":false})"),
        DecodingError);
    EXPECT_THROW(decode<FollowState>(R"({"subjectType":"issue","subjectId":"s","following":true})"),
                 DecodingError);
}

TEST(NotificationRecords, PageDropsBrokenEntries) {
    // Entry 2 has no payload and entry 3 has a text for its reasons, so both are dropped and
    // entries 1 and 4 remain. Inside entry 1 the reason with a numeric category goes, leaving one.
    const auto page = decode<NotificationInboxPage>(R"({"unreadCount":3,"notifications":[
        {"id":"1","createdAt":"2026-01-01T00:00:00Z","payload":{},"readAt":"2026-01-02",
         "reasons":[{"category":"assignments","reason":"x"},{"category":1,"reason":"y"}]},
        {"id":"2","createdAt":"2026-01-01T00:00:00Z"},
        {"id":"3","createdAt":"2026-01-01T00:00:00Z","payload":{},"reasons":"x"},
        {"id":"4","createdAt":"2026-01-01T00:00:00Z","payload":{},"readAt":null}]})");
    ASSERT_EQ(page.notifications.size(), 2);
    EXPECT_FALSE(page.notifications[0].isUnread());
    EXPECT_EQ(page.notifications[0].reasons.size(), 1);
    // Index 1 is the entry with id "4", whose null readAt means unread.
    EXPECT_TRUE(page.notifications[1].isUnread());
    EXPECT_EQ(decode<NotificationInboxPage>(R"({"unreadCount":3,"notifications":null})").unreadCount, 3);
    // unreadCount has no default. The notifications may be null, but without the count the page
    // fails.
    EXPECT_THROW(decode<NotificationInboxPage>(R"({"notifications":[]})"), DecodingError);
}

TEST(InteractionRecords, NormalisingKeepsWithinLimits) {
    const auto at = QDateTime::fromString("2026-01-01T00:00:00Z", Qt::ISODate);
    // The limit itself is still allowed. One character more gives no value at all, not a shortened
    // one.
    for (const qsizetype limit : {998, 1024, 512}) {
        EXPECT_TRUE(RecordedInteractionItem::normalizedValue(QString(limit, u'x'), limit).has_value());
        EXPECT_FALSE(RecordedInteractionItem::normalizedValue(QString(limit + 1, u'x'), limit).has_value());
    }
    EXPECT_FALSE(RecordedInteractionItem::normalizedValue(u"   "_s, 10).has_value());

    // Ten unusable entries are placed ahead of fifty padded addresses. Filtering has to come
    // before any cut to fifty: taking the first fifty raw entries would leave forty addresses. The
    // first result also shows that the spaces are trimmed.
    QList<QString> recipients;
    for (int i = 0; i < 10; ++i)
        recipients.append(u"ab"_s);
    for (int i = 0; i < 50; ++i)
        recipients.append(u" a%1@x.org "_s.arg(i));
    const auto kept = RecordedInteractionItem::normalizedAddresses(recipients);
    ASSERT_EQ(kept.size(), 50);
    EXPECT_EQ(kept.first(), "a0@x.org");
    // 320 characters pass and 321 do not. The text that passes has no at sign, so this step does
    // not insist on one.
    EXPECT_EQ(RecordedInteractionItem::normalizedAddresses({QString(320, u'a'), QString(321, u'a')}).size(),
              1);

    const auto sent = RecordedInteractionItem::emailSent(RecordedInteractionSource::appleMail, at, {u"ab"_s});
    EXPECT_EQ(encodeObject(sent).keys(), (QStringList{"kind", "occurredAt", "source", "to"}));
    EXPECT_FALSE(
        encodeObject(RecordedInteractionItem::emailReceived(RecordedInteractionSource::gmail, at, u"a@b.c"_s))
            .contains("automated"));
    // Both middle arguments are empty, yet just one shows in the output: attendees is written as a
    // key, and the other leaves none. The uid is what gives this meeting a key, whereas the email
    // above, built without any identifier, has none.
    const auto meeting =
        RecordedInteractionItem::meeting(RecordedInteractionSource::googleCalendar, at, {}, {}, u"uid"_s);
    EXPECT_EQ(encodeObject(meeting).keys(),
              (QStringList{"attendees", "eventUid", "kind", "occurredAt", "source"}));
    EXPECT_TRUE(meeting.hasKey());
    EXPECT_EQ(OrvaneCoding::decode<RecordedInteractionItem>(OrvaneCoding::encode(meeting)), meeting);
    // Recorded items are read strictly. A single non-text recipient fails the record instead of
    // being skipped, and an unfamiliar source is refused rather than kept as unknown.
    EXPECT_THROW(decode<RecordedInteractionItem>(
                     R"({"kind":"email_sent","source":"gmail","occurredAt":"2026-01-01","to":["a@b.c",4]})"),
                 DecodingError);
    EXPECT_THROW(
        decode<RecordedInteractionItem>(R"({"kind":"meeting","source":"fax","occurredAt":"2026-01-01"})"),
        DecodingError);
    EXPECT_FALSE(sent.hasKey());

    EXPECT_TRUE(accepts(RecordedInteractionSource::appleMail, RecordedInteractionKind::emailReceived));
    EXPECT_FALSE(accepts(RecordedInteractionSource::appleMail, RecordedInteractionKind::meeting));
    EXPECT_TRUE(accepts(RecordedInteractionSource::googleCalendar, RecordedInteractionKind::meeting));
    EXPECT_EQ(displayName(RecordedInteractionSource::microsoftMail), "Microsoft mail");
}

TEST(InteractionRecords, BatchesOfTwoHundred) {
    const auto at = QDateTime::fromString("2026-01-01T00:00:00Z", Qt::ISODate);
    const auto one = RecordedInteractionItem::emailSent(RecordedInteractionSource::gmail, at, {u"a@b.c"_s});
    // 401 items split into 200, 200 and 1. An exact multiple adds no empty batch at the end, and
    // no items give no batches.
    const QList<std::pair<qsizetype, QList<qsizetype>>> cases{{401, {200, 200, 1}}, {200, {200}}, {0, {}}};
    for (const auto& [count, sizes] : cases) {
        QList<qsizetype> got;
        for (const auto& input : RecordInteractionsInput::batches(RecordingClient::mac,
                                                                  QList<RecordedInteractionItem>(count, one)))
            got.append(input.items.size());
        EXPECT_EQ(got, sizes);
    }
    // Of the seven addresses "a" is discarded, and the remaining six are cut to five. If nothing
    // usable is left, as in the next check, the list is absent rather than empty.
    const auto input = RecordInteractionsInput::make(
        RecordingClient::mac, {one},
        QList<QString>{"a", "b@c.d", "e@f.g", "1@2.3", "4@5.6", "7@8.9", "x@y.z"});
    EXPECT_EQ(input.mailboxAddresses->size(), 5);
    EXPECT_FALSE(RecordInteractionsInput::make(RecordingClient::mac, {one}, QList<QString>{"a", "b"})
                     .mailboxAddresses.has_value());
    EXPECT_EQ(encodeObject(input).value("client").toString(), "mac");
}

TEST(InteractionRecords, ResultReadsLeniently) {
    // Item 2 is dropped for its numeric outcome, while item 0 stays and merely loses its
    // unreadable reason. The source "fax" is dropped, but gmail stays without its unreadable date.
    // The total adds known and unknown outcomes: 12 + 1 = 13.
    const auto result = decode<RecordedInteractionsResult>(R"({"batchId":"b",
        "counts":{"recorded":12,"skipped_bot":1},
        "items":[{"index":0,"outcome":"skipped_bot","reason":4,"contacts":null},
                 {"index":1,"outcome":"RECORDED","contacts":["c1"]},{"index":2,"outcome":3}],
        "sources":[{"source":"gmail","latestOccurredAt":"nope"},{"source":"fax"}]})");
    EXPECT_EQ(result.count(RecordedInteractionOutcome::recorded), 12);
    EXPECT_EQ(result.count(RecordedInteractionOutcome::withUnknown("skipped_bot")), 1);
    EXPECT_EQ(result.total(), 13);
    ASSERT_EQ(result.items.size(), 2);
    EXPECT_FALSE(result.items[0].reason.has_value());
    EXPECT_FALSE(encodeObject(result.items[0]).contains("contacts"));
    // The upper-case outcome is not matched to recorded; it is kept as an unknown value.
    EXPECT_EQ(result.items[1].outcome, RecordedInteractionOutcome::withUnknown("RECORDED"));
    ASSERT_EQ(result.sources.size(), 1);
    EXPECT_FALSE(result.sources[0].latestOccurredAt.has_value());
    EXPECT_EQ(encodeObject(result).value("counts").toObject().value("skipped_bot").toInt(), 1);

    // A text in place of a count empties the counts but does not fail the result.
    EXPECT_TRUE(
        decode<RecordedInteractionsResult>(R"({"batchId":"b","counts":{"recorded":"1"}})").counts.isEmpty());
    EXPECT_THROW(decode<RecordedInteractionsResult>(R"({"batchId":"b","items":{}})"), DecodingError);

    const auto status = decode<InteractionSourceStatus>(
        R"({"source":"apple_mail","interactions":null,"lastRecordedAt":"word","recordedBy":["Orvane for Mac"]})");
    EXPECT_EQ(status.interactions, 0);
    EXPECT_FALSE(status.lastRecordedAt.has_value());
    EXPECT_EQ(status.id(), "apple_mail");
    // On its own, a status with an unfamiliar source throws. Inside the result's source list the
    // same value merely costs its entry.
    EXPECT_THROW(decode<InteractionSourceStatus>(R"({"source":"fax"})"), DecodingError);
    EXPECT_THROW(decode<ForgetInteractionSourceResult>(R"({"removed":1})"), DecodingError);
}

} // namespace orvane::ORVANE_TEST_FILE
