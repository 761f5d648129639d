/*
 * Checks the tools that record meetings and email found on this computer, from the card a person
 * confirms to the JSON answer. The fixture tests fill the shared api object with readable kinds, a
 * last scan date, a report or a failure, then plan a tool, apply the card and compare the answer
 * with the scans the api noted. Planning leaves that scan list empty; applying fills it. The last
 * test leaves the fixture and drives OrvaneAssistantAPI with a real scanner and a reader that
 * refuses access.
 */
#include "ai/dispatch/OrvaneAssistantAPI.h"
#include "ai/tools/crm/DeviceRecordingTools.h"

#include "tests/ai/tools/crm/CrmToolsFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class DeviceRecordingToolsTest : public CrmToolsTest {
protected:
    void SetUp() override {
        CrmToolsTest::SetUp();
        // Both kinds are readable by default, so a test that needs an unreadable kind has to clear
        // the set before it plans.
        api->kinds = {DeviceRecordingKind::calendar, DeviceRecordingKind::mail};
    }
    // Keeps the counts fixed and varies only the contact list, which is the part that can
    // overflow. The skippedMember count of 9 has no key in the expected JSON, so that outcome
    // isn't told.
    static InteractionScanReport reportWith(qsizetype contacts) {
        InteractionScanReport report;
        report.source = RecordedInteractionSource::appleMail;
        report.itemsRead = 42;
        report.counts.insert(RecordedInteractionOutcome(RecordedInteractionOutcome::recorded), 7);
        report.counts.insert(RecordedInteractionOutcome(RecordedInteractionOutcome::duplicate), 2);
        report.counts.insert(RecordedInteractionOutcome(RecordedInteractionOutcome::skippedMember), 9);
        for (qsizetype i = 0; i < contacts; ++i)
            report.contacts.append(RecordedContact{QString("c%1").arg(i), QString("P%1").arg(i)});
        return report;
    }
};

TEST_F(DeviceRecordingToolsTest, AKindThisComputerCannotReadIsAQuestionAndNoCard) {
    api->kinds.clear();
    EXPECT_EQ(question(plan("record_mail_activity", "{}")),
              clarification("This app can’t read Mail, so it can’t record email. Orvane for Mac can."));
    EXPECT_EQ(question(plan("record_calendar_activity", R"({"window":null})")),
              clarification("This app can’t read a calendar, so it can’t record meetings."));
    EXPECT_TRUE(api->scans.isEmpty());
}

TEST_F(DeviceRecordingToolsTest, TheCardTellsWhatIsReadOverWhichWindowAndWhatIsSent) {
    EXPECT_EQ(
        lines(plan("record_calendar_activity", "{}")),
        (QStringList{"Record: Meetings from your calendar", "Window: The last 90 days and the next 90 days",
                     "Sent to Orvane: Only who attended and when [Titles, notes and attachments stay on this "
                     "device.]"}));
    EXPECT_EQ(
        lines(plan("record_mail_activity", R"({"window":"last12Months"})")),
        (QStringList{
            "Record: Email from Mail", "Window: The last 12 months",
            "Sent to Orvane: Only who and when [Subjects, text and attachments stay on this device.]"}));
    EXPECT_EQ(lines(plan("record_mail_activity", R"({"window":"last90Days"})"))[1],
              "Window: The last 90 days");

    // A last scan further back than the longest window doesn't widen it: 400 days ago still gives
    // the last 12 months.
    api->lastScan = now.addDays(-400);
    EXPECT_EQ(lines(plan("record_mail_activity", "{}"))[1], "Window: The last 12 months");
    // After a recent scan the window starts one day before it, so the two overlap: a scan an hour
    // ago gives the date of 25 hours ago. That date is a local one, and a calendar still adds the
    // coming 90 days.
    api->lastScan = now.addSecs(-3600);
    const QString yesterday = now.addDays(-1).addSecs(-3600).toLocalTime().date().toString(Qt::ISODate);
    EXPECT_EQ(lines(plan("record_mail_activity", "{}"))[1], "Window: Since " + yesterday);
    EXPECT_EQ(lines(plan("record_calendar_activity", "{}"))[1],
              "Window: Since " + yesterday + " and the next 90 days");
    EXPECT_TRUE(api->scans.isEmpty());
}

TEST_F(DeviceRecordingToolsTest, ApplyingScansTheRangeAndTellsTheCounts) {
    api->report = reportWith(7);
    // The name has 61 characters and is cut to 59 plus an ellipsis. Bo's address has 81
    // characters, 74 and the 7 of "@ex.com", and its suggestion is dropped whole instead of being
    // cut.
    api->suggestions = {{"c1", QString(61, QLatin1Char('n')), "a@example.com"},
                        {"c2", "Bo", QString(74, QLatin1Char('x')) + "@ex.com"}};
    for (int i = 0; i < 4; ++i)
        api->suggestions.append({QString("s%1").arg(i), QString("S%1").arg(i), QString("s%1@ex.com").arg(i)});
    ToolPlan card = plan("record_mail_activity", R"({"window":"last90Days"})");
    const ToolResult result = apply(card);
    ASSERT_EQ(api->scans.size(), 1);
    EXPECT_EQ(api->scans.first().first, DeviceRecordingKind::mail);
    EXPECT_EQ(api->scans.first().second, InteractionScanRange::pastDays(90));
    // Seven contacts give five names, P0 to P4, and the overflow sets "more". Outcomes missing
    // from the report are told as 0.
    EXPECT_EQ(
        result.json,
        QStringLiteral(
            R"({"status":"recorded","source":"Mail","read":42,"recorded":7,"duplicates":2,"removed":0,)"
            R"("unmatched":0,"ambiguous":0,"contacts":["P0","P1","P2","P3","P4"],)"
            R"("suggestions":[{"contact":"%1…","email":"a@example.com"},{"contact":"S0","email":"s0@ex.com"},)"
            R"({"contact":"S1","email":"s1@ex.com"},{"contact":"S2","email":"s2@ex.com"},)"
            R"({"contact":"S3","email":"s3@ex.com"}],)"
            R"("next":"Offer to add each email to its contact with update_contact. Ask first.","more":true})")
            .arg(QString(59, QLatin1Char('n'))));
    EXPECT_TRUE(result.chips.isEmpty());

    // Five contacts and five short addresses fit: nothing more to tell.
    api->report = reportWith(5);
    // Index 2 is S0, which leaves the long name, Bo, S1, S2 and S3. Bo's overlong address doesn't
    // set "more" by itself.
    api->suggestions.removeAt(2);
    EXPECT_FALSE(apply(card).json.contains("more"));

    // The counts survive a failure to fetch suggestions. The answer then has no "suggestions" and
    // no "next", and an empty contact list drops the "contacts" key as well.
    api->suggestionFailure = std::make_exception_ptr(AssistantAPIError("record_mail_activity"));
    api->report = reportWith(0);
    EXPECT_EQ(apply(card).json,
              R"({"status":"recorded","source":"Mail","read":42,"recorded":7,"duplicates":2,)"
              R"("removed":0,"unmatched":0,"ambiguous":0})");
}

TEST_F(DeviceRecordingToolsTest, ARefusedScanIsTheModelsAnswerAndOtherFailuresGoOn) {
    ToolPlan card = plan("record_calendar_activity", "{}");
    // A refusal by the scanner becomes a status in the answer. The failure is read when the card
    // is applied, so one card serves for all three cases.
    api->scanFailure = std::make_exception_ptr(
        InteractionScanError::alreadyRunning(RecordedInteractionSource::appleCalendar));
    EXPECT_EQ(apply(card).json, R"({"status":"already_running","source":"Calendar"})");
    api->scanFailure = std::make_exception_ptr(InteractionScanError::accessNotGranted(
        RecordedInteractionSource::appleCalendar, InteractionSourceAccess::denied));
    EXPECT_EQ(
        apply(card).json,
        QStringLiteral(R"({"status":"needs_permission","source":"Calendar","message":"%1"})")
            .arg(*accessMessage(InteractionSourceAccess::denied, RecordedInteractionSource::appleCalendar)));
    // An error of another type isn't turned into an answer; it leaves apply unchanged.
    api->scanFailure = std::make_exception_ptr(AssistantAPIError("record_calendar_activity"));
    EXPECT_THROW(apply(card), AssistantAPIError);
}

// A reader that is never allowed in: the scan stops before anything is read or sent.
class RefusingSource : public InteractionDeviceSource {
public:
    RecordedInteractionSource source() const override { return RecordedInteractionSource::appleMail; }
    QCoro::Task<InteractionSourceAccess> requestAccess() override {
        co_return InteractionSourceAccess::restricted;
    }
    QCoro::Task<QList<QString>> ownAddresses() override { co_return QList<QString>(); }
    QCoro::Task<QList<RecordedInteractionItem>> items(DateInterval, std::function<void(qint64)>,
                                                      CancellationToken) override {
        ADD_FAILURE() << "a refused source was read";
        co_return QList<RecordedInteractionItem>();
    }
};

TEST(OrvaneAssistantAPIRecordingTest, TheServiceAPIRecordsThroughTheScopesScannerAndItsReaders) {
    OrvaneAssistantAPI assistant(ServiceAPI(), std::nullopt);
    // Until setDeviceRecording is called there are no kinds, and recording fails with the general
    // API error, not with a scan error.
    EXPECT_TRUE(assistant.deviceRecordingKinds().isEmpty());
    EXPECT_THROW(await(assistant.recordDeviceActivity(DeviceRecordingKind::mail, {})), AssistantAPIError);

    // Two of the scanner's arguments are null, which is enough here because the refusal ends the
    // scan early.
    auto scanner =
        std::make_shared<InteractionScanner>(nullptr, RecordingClient::mac, nullptr, InteractionScanScope{},
                                             [] { return QDateTime::currentDateTimeUtc(); });
    int readersMade = 0;
    OrvaneAssistantAPI::DeviceRecording recording;
    recording.scanner = scanner;
    recording.sources.insert(DeviceRecordingKind::mail, [&readersMade] {
        ++readersMade;
        return std::make_shared<RefusingSource>();
    });
    assistant.setDeviceRecording(recording);
    EXPECT_EQ(assistant.deviceRecordingKinds(), QSet<DeviceRecordingKind>{DeviceRecordingKind::mail});
    EXPECT_EQ(await(assistant.lastDeviceRecordingDate(DeviceRecordingKind::mail)), std::nullopt);
    // A catch block is used because the error's value matters as well as its type: it must carry
    // both the source and the restricted access.
    try {
        await(assistant.recordDeviceActivity(DeviceRecordingKind::mail, InteractionScanRange::pastDays(90)));
        ADD_FAILURE() << "the scan was not refused";
    } catch (const InteractionScanError& error) {
        EXPECT_EQ(error, InteractionScanError::accessNotGranted(RecordedInteractionSource::appleMail,
                                                                InteractionSourceAccess::restricted));
    }
    // Listing the kinds and asking for the last date made no reader; the one scan made one.
    EXPECT_EQ(readersMade, 1);
    // The recording holds no factory for the calendar, so this kind fails just as mail did before
    // the recording was set.
    EXPECT_THROW(await(assistant.recordDeviceActivity(DeviceRecordingKind::calendar, {})), AssistantAPIError);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
