/*
 * Checks how the demo back end records emails and meetings against its contacts. A batch goes
 * through recordInteractions and gets one outcome for each item, and a recorded item leaves a row
 * per matched contact in recordedRows. The contact's signal fields and the per-source summary
 * follow from those rows, so removing rows by cancelling a meeting or forgetting a source takes
 * their effect back. The builders make plain items that a test then alters, and the record helper
 * sends them and awaits the result.
 */
#include "tests/kit/demo/DemoBackendFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

namespace {

using Kind = RecordedInteractionKind;
using Source = RecordedInteractionSource;
using Outcome = RecordedInteractionOutcome;

const QString odile = "odile@quillhavencafe.example";
const QString corwin = "corwin@pennick.example";

RecordedInteractionItem sent(const QString& messageId, const QList<QString>& to, const QDateTime& at,
                             Source source = Source::gmail) {
    RecordedInteractionItem item;
    item.kind = Kind::emailSent;
    item.source = source;
    item.occurredAt = at;
    item.messageId = messageId;
    item.to = to;
    return item;
}

RecordedInteractionItem received(const QString& messageId, const QString& from, const QDateTime& at) {
    RecordedInteractionItem item;
    item.kind = Kind::emailReceived;
    item.source = Source::gmail;
    item.occurredAt = at;
    item.messageId = messageId;
    item.from = from;
    return item;
}

RecordedInteractionItem meeting(const QString& uid, const QList<QString>& attendees, const QDateTime& at) {
    RecordedInteractionItem item;
    item.kind = Kind::meeting;
    item.source = Source::googleCalendar;
    item.occurredAt = at;
    item.eventUid = uid;
    item.attendees = attendees;
    return item;
}

RecordInteractionsInput batch(QList<RecordedInteractionItem> items,
                              RecordingClient client = RecordingClient::mac) {
    RecordInteractionsInput input;
    input.client = client;
    input.items = std::move(items);
    return input;
}

} // namespace

class DemoRecordedInteractions : public test::DemoBackendTest {
protected:
    RecordedInteractionsResult record(QList<RecordedInteractionItem> items,
                                      RecordingClient client = RecordingClient::mac) {
        return await(backend->recordInteractions(batch(std::move(items), client), {}));
    }
    Outcome outcomeOf(const RecordedInteractionItem& item) { return record({item}).items.first().outcome; }
    // Returns a reference into the live list, so fetch it again after a call that may change the
    // contacts. An unknown id reports a failure and yields an empty contact, which lets the test
    // run on.
    const Contact& contact(const QString& id) {
        for (const Contact& c : backend->contacts) {
            if (c.id == id)
                return c;
        }
        static const Contact none;
        ADD_FAILURE() << "no contact " << id.toStdString();
        return none;
    }
};

TEST_F(DemoRecordedInteractions, BatchSizeIsChecked) {
    const QString message = "Record between 1 and 200 emails and meetings at a time.";
    expectFailure(awaitError<APIError>(backend->recordInteractions(batch({}), {})), 400, message);
    // One item above the limit refuses the whole batch; no row is stored for the first 200 either.
    const QList<RecordedInteractionItem> tooMany(201, sent("<a@b>", {odile}, clock));
    expectFailure(awaitError<APIError>(backend->recordInteractions(batch(tooMany), {})), 400, message);
    EXPECT_TRUE(backend->recordedRows.isEmpty());
    const RecordedInteractionsResult full =
        record(QList<RecordedInteractionItem>(200, sent("<a@b>", {odile}, clock)));
    // The copies share a key, so the first is recorded and the other 199 find its row within the
    // same batch.
    EXPECT_EQ(full.count(Outcome::recorded), 1);
    EXPECT_EQ(full.count(Outcome::duplicate), 199);
}

TEST_F(DemoRecordedInteractions, RecordingRefreshesTheContact) {
    clock = DemoData::dateHours(1);
    const QDateTime at = DemoData::dateHours(-1);
    const RecordedInteractionsResult result = record(
        {sent("<ID-1@Mail>", {"Odile Brask <ODILE@quillhavencafe.example>"}, at)}, RecordingClient::ios);
    ASSERT_EQ(result.items.size(), 1);
    EXPECT_EQ(result.items[0], (RecordedItemOutcome{0, Outcome::recorded, std::nullopt, {"Odile Brask"}}));
    EXPECT_EQ(result.contacts, (QList<RecordedContact>{{"contact-odile", "Odile Brask"}}));
    EXPECT_EQ(result.sources, (QList<RecordedSourceLatest>{{Source::gmail, at}}));
    EXPECT_EQ(result.batchId.size(), 36);
    EXPECT_EQ(result.batchId, result.batchId.toLower());
    ASSERT_EQ(backend->recordedRows.size(), 1);
    // The key is made by dropping the angle brackets and lowering the case, giving
    // message:id-1@mail, which is why the bare spelling below counts as a duplicate.
    EXPECT_EQ(backend->recordedRows[0], (RecordedRow{Source::gmail, "message:id-1@mail", "contact-odile",
                                                     Kind::emailSent, at, clock, "Orvane for iPhone"}));

    const Contact& refreshed = contact("contact-odile");
    const Contact& seed = DemoData::contacts()[0];
    EXPECT_EQ(refreshed.lastContactedAt, at); // later than the seed's −5 h
    EXPECT_EQ(refreshed.lastEmailInteractionAt, at);
    // Sending mail is contact made from our side, so the time the contact was last heard from
    // stays as seeded.
    EXPECT_EQ(refreshed.lastHeardFromAt, seed.lastHeardFromAt);
    EXPECT_EQ(refreshed.recentInteractionCount, 15);
    EXPECT_EQ(refreshed.updatedAt, seed.updatedAt);

    // The same message again, bare and in small letters: a duplicate, and nothing is touched.
    const RecordedInteractionsResult again = record({sent("id-1@mail", {odile}, at)});
    EXPECT_EQ(again.items[0].outcome, Outcome::duplicate);
    EXPECT_EQ(again.items[0].contacts, QList<QString>{"Odile Brask"});
    EXPECT_TRUE(again.contacts.isEmpty());
    EXPECT_EQ(again.sources.size(), 1);
    EXPECT_EQ(backend->recordedRows.size(), 1);
}

TEST_F(DemoRecordedInteractions, OneMessageThroughTwoSourcesCountsOnce) {
    const RecordedInteractionItem viaGmail = sent("<m@x>", {odile}, DemoData::dateHours(-2));
    RecordedInteractionItem viaOther = viaGmail;
    viaOther.source = Source::otherMail;
    const RecordedInteractionsResult result = record({viaGmail, viaOther});
    EXPECT_EQ(result.count(Outcome::recorded), 2);
    // Rows are kept per source, so each copy is recorded; the contact's count goes by message and
    // reaches the same 15 as with one source.
    EXPECT_EQ(backend->recordedRows.size(), 2);
    EXPECT_EQ(contact("contact-odile").recentInteractionCount, 15);

    const QList<InteractionSourceStatus> sources = await(backend->listInteractionSources({}));
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources[0].source, Source::gmail);
    EXPECT_EQ(sources[1].source, Source::otherMail);

    const ForgetInteractionSourceResult forgot = await(backend->forgetInteractionSource(Source::gmail, {}));
    EXPECT_EQ(forgot, (ForgetInteractionSourceResult{1, 1}));
    EXPECT_EQ(contact("contact-odile").recentInteractionCount, 15); // still recorded through the other source
    EXPECT_EQ(await(backend->forgetInteractionSource(Source::otherMail, {})),
              (ForgetInteractionSourceResult{1, 1}));
    // With the last row gone the contact equals its seed again, so the seeded values have to
    // survive underneath the recorded ones.
    EXPECT_EQ(contact("contact-odile"), DemoData::contacts()[0]);
    EXPECT_EQ(await(backend->forgetInteractionSource(Source::appleMail, {})),
              (ForgetInteractionSourceResult{0, 0}));
    EXPECT_TRUE(await(backend->listInteractionSources({})).isEmpty());
}

TEST_F(DemoRecordedInteractions, VerdictsOfSingleItems) {
    // This item has no message id either, yet the reason given is the mismatch of kind and source,
    // so that check comes before the one for a key.
    RecordedInteractionItem calendarMail = sent("", {odile}, clock, Source::googleCalendar);
    calendarMail.messageId = std::nullopt;
    // Nothing is left once brackets and spaces are stripped, and no provider id is there to fall
    // back on.
    RecordedInteractionItem noKey = sent("< >", {odile}, clock);
    RecordedInteractionItem providerOnly = sent(" <>", {odile}, clock);
    providerOnly.providerId = "p-1";
    // Two verdicts could apply here; the missing address is reported ahead of the automated flag.
    RecordedInteractionItem automatedNoFrom = received("<a@x>", "", clock);
    automatedNoFrom.from = std::nullopt;
    automatedNoFrom.automated = true;
    RecordedInteractionItem automated = received("<b@x>", odile, clock);
    automated.automated = true;
    RecordedInteractionItem sentAutomated = sent("<c@x>", {odile}, clock);
    sentAutomated.automated = true;
    // Age is judged before cancellation, so this is too old rather than skipped as cancelled.
    RecordedInteractionItem cancelledOld = meeting("old", {odile}, clock.addDays(-373));
    cancelledOld.cancelled = true;

    struct Case {
        const char* name;
        RecordedInteractionItem item;
        Outcome outcome;
        std::optional<QString> reason;
    };
    // The cases run one after another on the same back end and rows pile up, so items meant to be
    // recorded need ids of their own or they come out as duplicates. Mail may be dated up to 300
    // seconds ahead, with 301 refused, while a meeting 93 days ahead is accepted. A workspace
    // member as the sole other party skips the mail; next to a stranger the mail is unmatched
    // instead.
    const QList<Case> cases{
        {"calendar source sending mail", calendarMail, Outcome::invalid,
         QString("kind_does_not_match_source")},
        {"message id of brackets only", noKey, Outcome::invalid, QString("no_key")},
        {"falls back to the provider id", providerOnly, Outcome::recorded, std::nullopt},
        {"too old", sent("<d@x>", {odile}, clock.addDays(-373)), Outcome::tooOld, std::nullopt},
        {"mail 300 s ahead", sent("<e@x>", {odile}, clock.addSecs(300)), Outcome::recorded, std::nullopt},
        {"mail 301 s ahead", sent("<f@x>", {odile}, clock.addSecs(301)), Outcome::future, std::nullopt},
        {"meeting 93 days ahead", meeting("ahead", {odile}, clock.addDays(93)), Outcome::recorded,
         std::nullopt},
        {"automated without a sender", automatedNoFrom, Outcome::invalid, QString("no_addresses")},
        {"automated received mail", automated, Outcome::skippedAutomated, std::nullopt},
        {"automated sent mail", sentAutomated, Outcome::recorded, std::nullopt},
        {"cancelled and too old", cancelledOld, Outcome::tooOld, std::nullopt},
        {"from a workspace member", received("<g@x>", DemoData::teammate().email, clock),
         Outcome::skippedMember, std::nullopt},
        {"to a member and a stranger", sent("<h@x>", {DemoData::teammate().email, "who@else.example"}, clock),
         Outcome::unmatched, std::nullopt},
        {"a bare name has no address", sent("<i@x>", {"Odile Brask"}, clock), Outcome::invalid,
         QString("no_addresses")},
    };
    for (const Case& c : cases) {
        const RecordedItemOutcome outcome = record({c.item}).items.first();
        EXPECT_EQ(outcome.outcome, c.outcome) << c.name;
        EXPECT_EQ(outcome.reason, c.reason) << c.name;
    }
}

TEST_F(DemoRecordedInteractions, AddressListsAndContactMatching) {
    // A bracketed address wins over the bare one after the comma; semicolons separate bare ones.
    RecordedInteractionsResult result =
        record({sent("<j@x>", {"Odile <odile@quillhavencafe.example>, " + corwin}, clock)});
    EXPECT_EQ(result.items[0].contacts, QList<QString>{"Odile Brask"});
    result = record({sent("<k@x>", {odile + " ; " + corwin}, clock)});
    EXPECT_EQ(result.items[0].contacts, (QList<QString>{"Odile Brask", "Corwin Pennick"}));
    // The item lists its contacts in address order, while the batch list puts contact-corwin first
    // although it was addressed second.
    EXPECT_EQ(result.contacts, (QList<RecordedContact>{{"contact-corwin", "Corwin Pennick"},
                                                       {"contact-odile", "Odile Brask"}}));

    // Capitals in the stored address still match; archived contacts never do.
    backend->contacts[2].emails = {"SOLENNE@Brackenfolddental.example"};
    EXPECT_EQ(outcomeOf(sent("<l@x>", {"solenne@brackenfolddental.example"}, clock)), Outcome::recorded);
    backend->contacts[3].archivedAt = clock;
    EXPECT_EQ(outcomeOf(sent("<m@x>", {DemoData::contacts()[3].emails[0]}, clock)), Outcome::unmatched);

    // An address held by two contacts is ambiguous, unless another participant matches one.
    backend->contacts[1].emails.append(odile);
    // The same address is now on contacts 0 and 1, and the back end does not pick one of them.
    EXPECT_EQ(outcomeOf(sent("<n@x>", {odile}, clock)), Outcome::ambiguous);
    // The ambiguous address is left out and the unique one decides, so one contact is credited,
    // not three.
    result = record({sent("<o@x>", {odile, "solenne@brackenfolddental.example"}, clock)});
    EXPECT_EQ(result.items[0].outcome, Outcome::recorded);
    EXPECT_EQ(result.items[0].contacts, QList<QString>{"Solenne Achard"});
}

TEST_F(DemoRecordedInteractions, MeetingsAreKeyedPerOccurrenceAndCancelledByKey) {
    RecordedInteractionItem first = meeting("weekly", {odile, corwin}, DemoData::date(-7));
    first.occurrenceStart = DemoData::date(-7);
    RecordedInteractionItem second = first;
    second.occurredAt = DemoData::date(-14);
    second.occurrenceStart = DemoData::date(-14);
    // Whoever declined gets no row for that occurrence, so the two meetings leave 2 + 1 = 3 rows.
    second.declined = QList<QString>{corwin};
    record({first, second});
    EXPECT_EQ(backend->recordedRows.size(), 3);
    EXPECT_EQ(contact("contact-odile").lastCalendarInteractionAt, DemoData::date(-7));

    // The copy keeps uid and occurrence start, which find the rows to remove; the occurrence 14
    // days back has another start and stays.
    RecordedInteractionItem cancelFirst = first;
    cancelFirst.cancelled = true;
    const RecordedInteractionsResult cancelled = record({cancelFirst});
    EXPECT_EQ(cancelled.items[0].outcome, Outcome::removed);
    EXPECT_EQ(cancelled.items[0].contacts, (QList<QString>{"Odile Brask", "Corwin Pennick"}));
    ASSERT_EQ(backend->recordedRows.size(), 1);
    // Recomputed from the remaining row, so the date moves back from -7 to -14 days; a contact
    // with no rows left returns to its seed.
    EXPECT_EQ(contact("contact-odile").lastCalendarInteractionAt, DemoData::date(-14));
    EXPECT_EQ(contact("contact-corwin"), DemoData::contacts()[1]);

    // Nothing was recorded under this uid, so there is nothing to remove and the item is skipped
    // without naming contacts.
    RecordedInteractionItem never = meeting("never", {odile}, clock);
    never.cancelled = true;
    const RecordedItemOutcome skipped = record({never}).items.first();
    EXPECT_EQ(skipped.outcome, Outcome::skippedCancelled);
    EXPECT_TRUE(skipped.contacts.isEmpty());
}

TEST_F(DemoRecordedInteractions, ManualContactsAndFutureMeetings) {
    // A contact in manual mode is still matched and listed in the result, but recording does not
    // fill in when it was last heard from.
    backend->contacts[0].signalMode = SignalMode::manual;
    const RecordedInteractionsResult manual = record({received("<p@x>", odile, clock)});
    EXPECT_EQ(manual.contacts, (QList<RecordedContact>{{"contact-odile", "Odile Brask"}}));
    EXPECT_FALSE(contact("contact-odile").lastHeardFromAt.has_value());

    // A meeting ten days ahead is stored and shows in the source summary, yet it does not set the
    // contact's last calendar interaction.
    const QDateTime ahead = clock.addDays(10);
    record({meeting("future", {corwin}, ahead)});
    EXPECT_EQ(contact("contact-corwin").lastCalendarInteractionAt, std::nullopt);
    const QList<InteractionSourceStatus> sources = await(backend->listInteractionSources({}));
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources[0].source, Source::gmail);
    EXPECT_EQ(sources[1].source, Source::googleCalendar);
    EXPECT_EQ(sources[1].latestOccurredAt, ahead);
    EXPECT_EQ(sources[1].lastRecordedAt, clock);
}

TEST_F(DemoRecordedInteractions, SourceSummaryCountsKeysContactsAndClients) {
    record({sent("<q@x>", {odile, corwin}, DemoData::date(-3))}, RecordingClient::ios);
    // Separates the two times of recording, so lastRecordedAt can be seen to hold the later one.
    clock = clock.addSecs(60);
    record({sent("<r@x>", {odile}, DemoData::date(-2))}, RecordingClient::mac);
    const QList<InteractionSourceStatus> sources = await(backend->listInteractionSources({}));
    ASSERT_EQ(sources.size(), 1);
    // Three rows exist here, 2 from the first mail and 1 from the second; interactions counts
    // distinct messages and contacts counts distinct people, which makes 2 and 2.
    EXPECT_EQ(sources[0].interactions, 2);
    EXPECT_EQ(sources[0].contacts, 2);
    EXPECT_EQ(sources[0].latestOccurredAt, DemoData::date(-2));
    EXPECT_EQ(sources[0].lastRecordedAt, clock);
    // The client that recorded first is listed last.
    EXPECT_EQ(sources[0].recordedBy, (QList<QString>{"Orvane for Mac", "Orvane for iPhone"}));
}

} // namespace orvane::ORVANE_TEST_FILE
