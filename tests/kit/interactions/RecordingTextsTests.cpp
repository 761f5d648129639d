/*
 * Pins the exact wording RecordingTexts gives for progress, summaries, source status and
 * forgetting, and compares the privacy footer with what recorded items carry. The texts contain
 * grouped numbers and dates, so the tests run in a fixture that sets the default locale to US
 * English. The report helper builds scan results with just the numbers a summary needs.
 */
#include "kit/interactions/MailReader.h"
#include "kit/interactions/RecordingTexts.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace orvane::ORVANE_TEST_FILE {

namespace {

const auto mail = RecordedInteractionSource::appleMail;
const auto calendar = RecordedInteractionSource::appleCalendar;

// The default locale belongs to the whole process, so it is put back after each test to keep other
// tests unaffected.
class EnglishLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // QLocale() copies the current default, so it must be taken before setDefault replaces it.
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
};

// The number of contacts becomes the client count in the summary, so their ids differ while the
// name is a filler.
InteractionScanReport report(qint64 read, QHash<RecordedInteractionOutcome, qint64> counts,
                             int contacts = 0) {
    InteractionScanReport r;
    r.itemsRead = read;
    r.counts = std::move(counts);
    for (int i = 0; i < contacts; ++i)
        r.contacts.append({QString("c%1").arg(i), "Name"});
    return r;
}

} // namespace

using RecordingTextsTest = EnglishLocale;

TEST_F(RecordingTextsTest, ProgressAndSummary) {
    using Stage = InteractionScanProgress::Stage;
    EXPECT_EQ(RecordingTexts::progress({Stage::requestingAccess, 0, 0, 0}, mail), "Asking for access…");
    // Gmail is also called Mail here, and a read count of 0 is left out of the text.
    EXPECT_EQ(RecordingTexts::progress({Stage::reading, 0, 0, 0}, RecordedInteractionSource::gmail),
              "Reading Mail…");
    EXPECT_EQ(RecordingTexts::progress({Stage::reading, 12345, 0, 0}, calendar),
              "Reading Calendar… 12,345 looked at");
    EXPECT_EQ(RecordingTexts::progress({Stage::sending, 9, 0, 1}, mail), "Sending…");
    // The third number is how many parts are done, so 1 done means the second is under way. With 5
    // of 5 done the text stays at 5, and a single part, as above, is not numbered.
    EXPECT_EQ(RecordingTexts::progress({Stage::sending, 9, 1, 5}, mail), "Sending 2 of 5…");
    EXPECT_EQ(RecordingTexts::progress({Stage::sending, 9, 5, 5}, mail), "Sending 5 of 5…");

    using O = RecordedInteractionOutcome;
    // Zero items read decides the text, even though the counts claim 4 recorded.
    EXPECT_EQ(RecordingTexts::summary(report(0, {{O::recorded, 4}})), "Nothing to record in that time.");
    EXPECT_EQ(RecordingTexts::summary(report(5, {{O::duplicate, 3}})),
              "Nothing new recorded · 3 already recorded");
    EXPECT_EQ(RecordingTexts::summary(report(1, {{O::recorded, 1}})), "Recorded 1 for 0 clients");
    // The 9 automated items and the 1 of an unknown outcome are left out of the text.
    EXPECT_EQ(RecordingTexts::summary(report(30,
                                             {{O::recorded, 14},
                                              {O::duplicate, 2},
                                              {O::unmatched, 5},
                                              {O::skippedAutomated, 9},
                                              {O::fromWire("new_kind"), 1}},
                                             3)),
              "Recorded 14 for 3 clients · 2 already recorded · 5 matched nobody");
}

TEST_F(RecordingTextsTest, StatusAndForgetting) {
    InteractionSourceStatus status{mail, 42, 17, std::nullopt, QDateTime(QDate(2026, 3, 3), QTime(12, 0)),
                                   {}};
    EXPECT_EQ(RecordingTexts::status(status, mail), "Last recorded Mar 3, 2026 · 42 emails for 17 clients");
    // Without a date the "Last recorded" part is dropped, and counts of 1 take the singular.
    EXPECT_EQ(RecordingTexts::status(InteractionSourceStatus{calendar, 1, 1, {}, {}, {}}, calendar),
              "1 meeting for 1 client");
    // The date is still set, so this shows that zero interactions alone suppress the status.
    status.interactions = 0;
    EXPECT_EQ(RecordingTexts::status(status, mail), std::nullopt);
    EXPECT_EQ(RecordingTexts::status(std::nullopt, mail), std::nullopt);

    EXPECT_EQ(RecordingTexts::forgetTitle(calendar), "Forget what Orvane recorded from Calendar?");
    EXPECT_EQ(
        RecordingTexts::forgetMessage(InteractionSourceStatus{mail, 42, 17, {}, {}, {}}, mail),
        "42 emails you recorded from Mail will be removed from your clients, and their dates go back to what "
        "Orvane knows otherwise. Nothing in Mail changes.");
    // With no status there is no number to name, so the message says "Everything" instead.
    EXPECT_TRUE(RecordingTexts::forgetMessage(std::nullopt, calendar)
                    .startsWith("Everything you recorded from Calendar"));
    EXPECT_EQ(RecordingTexts::forgotten(0, 0, calendar), "Removed 0 meetings for 0 clients.");
}

// The footer may promise only what the recorded items really carry: a sent mail goes out with
// its recipients' display names and its Message-ID, a meeting with its event identifiers.
TEST_F(RecordingTextsTest, PrivacyFooterNamesEverythingThatIsSent) {
    const auto sent = RecordedInteractionItem::emailSent(mail, QDateTime::currentDateTimeUtc(),
                                                         {"Ann Lee <ann@x.io>"}, "<id@x.io>", "acct:7");
    const auto meeting = RecordedInteractionItem::meeting(calendar, QDateTime::currentDateTimeUtc(),
                                                          {"Bo <bo@x.io>"}, {}, "uid-1", "cal:uid-1");
    // Confirms that the items really carry a display name and identifiers. Without this, the
    // footer checks below would pass on wording alone.
    ASSERT_TRUE(sent.to->first().contains('<'));
    ASSERT_TRUE(sent.messageId && meeting.eventUid);

    const QString footer = RecordingTexts::privacyFooter();
    EXPECT_TRUE(footer.contains("display names"));
    EXPECT_TRUE(footer.contains("message and event identifiers"));
    // The apostrophe is the typographic one, and a plain one would not match.
    EXPECT_TRUE(footer.contains("never a subject, a message or a meeting’s details"));
}

} // namespace orvane::ORVANE_TEST_FILE
