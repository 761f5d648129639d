/*
 * Holds the wording, symbols and colours of the agent's states and activity kinds to tables of
 * expected values, then builds real activity rows and reads their child widgets by object name.
 * Each table row is run through the same checks, and most failures print the row's title or kind.
 * The symbols are also looked up as resource files. The row tests get their data from two small
 * helpers, whose numbered links let a click be traced back to the link behind it.
 */
#include "app/agent/LocalAgentActivityRow.h"
#include "app/agent/LocalAgentState.h"
#include "app/agent/LocalAgentStateIcon.h"
#include "app/notes/ClampedText.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using State = LocalAgentState;
using Pause = LocalAgentState::Pause;

namespace {

// `links` stays optional so that a case can tell an entry with no list at all from one with an
// empty list. Passing `std::nullopt` as the profile leaves the name out of the meta line.
AgentActivityEntry entryWith(std::optional<QList<AgentActivityLink>> links,
                             std::optional<QString> profile = u"Kitchen"_s) {
    AgentActivityEntry entry;
    entry.id = u"e1"_s;
    entry.at = QDateTime::currentDateTime();
    entry.kind = AgentActivityEntry::Kind::replied;
    entry.profileName = std::move(profile);
    entry.summary = u"Replied to Dana"_s;
    entry.links = std::move(links);
    return entry;
}

// Numbers from 1, so `links(2)` gives "Link 1" at `/p/1` and "Link 2" at `/p/2`; the tests work
// out the expected text and path from a button's position. With 0 the list is empty.
QList<AgentActivityLink> links(int n) {
    QList<AgentActivityLink> made;
    for (int i = 1; i <= n; ++i)
        made.append({u"Link %1"_s.arg(i), u"/p/%1"_s.arg(i)});
    return made;
}

} // namespace

TEST(LocalAgentStateTexts, EveryStateHasItsTitleSymbolAndTint) {
    struct Case {
        State state;
        const char* title;
        const char* symbol;
        OrvaneColor::Token tint;
    };
    using T = OrvaneColor::Token;
    // `needsAttention` stands here twice, with and without a message, because the title must stay
    // the same either way: the message is no part of it.
    const std::vector<Case> cases{
        {State::disconnected(), "Not connected", "bolt.horizontal.circle", T::textSecondary},
        {State::authorizing(), "Waiting for you in the browser…", "person.badge.key", T::info},
        {State::idle(), "Connected, not listening", "pause.circle", T::textSecondary},
        {State::connecting(), "Connecting…", "arrow.triangle.2.circlepath", T::info},
        {State::listening(), "Listening for inquiries", "antenna.radiowaves.left.and.right", T::ok},
        {State::handling(), "Answering an inquiry…", "ellipsis.bubble", T::info},
        {State::paused(Pause::user), "Paused", "pause.circle", T::textSecondary},
        {State::paused(Pause::systemSleep), "Paused while this computer sleeps", "moon.zzz",
         T::textSecondary},
        {State::paused(Pause::offline), "Paused: no network", "wifi.slash", T::textSecondary},
        {State::paused(Pause::signedOut), "Paused: signed out of Orvane", "person.crop.circle.badge.xmark",
         T::textSecondary},
        {State::paused(Pause::inboxOff), "Paused: the agent inbox is off", "tray.circle", T::textSecondary},
        {State::needsAttention(QString()), "Needs your attention", "exclamationmark.triangle", T::warn},
        {State::needsAttention(u"Sign in again."_s), "Needs your attention", "exclamationmark.triangle",
         T::warn},
    };
    for (const Case& c : cases) {
        // The titles hold "…", which is several bytes in the source, so they have to be decoded as
        // UTF-8 to match.
        EXPECT_EQ(c.state.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(c.state.symbolName(), QString::fromUtf8(c.symbol)) << c.title;
        EXPECT_EQ(c.state.tint(), OrvaneColor::color(c.tint)) << c.title;
        // A symbol name is only a string and would compare equal even with no picture behind it;
        // this fails when the resource is absent.
        EXPECT_TRUE(QFile::exists(OrvaneSymbols::resourcePath(c.state.symbolName()))) << c.symbol;
        // Only connecting and answering pulse.
        LocalAgentStateIcon icon(c.state);
        // The expected value is computed from the state, so each row checks both ways: `handling`
        // must pulse, and `authorizing`, though it waits as well, must not.
        EXPECT_EQ(icon.isPulsing(), c.state == State::connecting() || c.state == State::handling())
            << c.title;
    }
    // The icons in the loop are each made for one state. This one changes state while it pulses,
    // which shows that `setState` also stops a running pulse.
    LocalAgentStateIcon icon(State::connecting());
    icon.setState(State::listening());
    EXPECT_FALSE(icon.isPulsing());
}

TEST(LocalAgentStateTexts, ActivityKindsMatchExactlyOrGetTheNeutralDot) {
    struct Case {
        const char* kind;
        const char* symbol;
        ActivityTone tone;
    };
    using Tone = ActivityTone;
    // The last three rows hold the fallback: "Replied" differs from "replied" only in its capital,
    // and it gets the same neutral dot as an unknown kind or an empty one.
    const std::vector<Case> cases{
        {"received", "tray.and.arrow.down", Tone::neutral},
        {"replied", "paperplane", Tone::ok},
        {"draftAwaitingApproval", "checkmark.seal", Tone::info},
        {"needsHuman", "person.crop.circle.badge.exclamationmark", Tone::warn},
        {"skipped", "arrow.uturn.right", Tone::neutral},
        {"failed", "xmark.octagon", Tone::warn},
        {"closed", "checkmark.circle", Tone::neutral},
        {"modelUnavailable", "cpu", Tone::warn},
        {"attention", "exclamationmark.triangle", Tone::warn},
        {"leadCaptured", "person.crop.circle.badge.plus", Tone::ok},
        {"followUpCreated", "checklist", Tone::ok},
        {"quoteDrafted", "doc.text", Tone::info},
        {"memoryAdded", "text.book.closed", Tone::neutral},
        {"actionsPaused", "hand.raised", Tone::warn},
        {"Replied", "circle.fill", Tone::neutral},
        {"somethingNew", "circle.fill", Tone::neutral},
        {"", "circle.fill", Tone::neutral},
    };
    for (const Case& c : cases) {
        const ActivityStyle style = activityStyle(QString::fromUtf8(c.kind));
        EXPECT_EQ(style.symbolName, QString::fromUtf8(c.symbol)) << c.kind;
        EXPECT_EQ(style.tone, c.tone) << c.kind;
        EXPECT_TRUE(QFile::exists(OrvaneSymbols::resourcePath(style.symbolName))) << c.symbol;
    }
    EXPECT_EQ(toneColor(Tone::neutral), OrvaneColor::textSecondary());
    EXPECT_EQ(toneColor(Tone::warn), OrvaneColor::warn());
}

TEST(LocalAgentStateTexts, TimesOfTodayShowTheTimeAloneAndEarlierDaysTheMonthAndDay) {
    // Both times are fixed and `now` is handed in, so the result does not hang on the day the test
    // runs. `morning` is the same day as `now`, which gives "9:05 AM" in en_US; one day less gives
    // "Mar 13, 9:05 AM".
    const QDateTime now(QDate(2026, 3, 14), QTime(16, 0));
    const QDateTime morning(QDate(2026, 3, 14), QTime(9, 5));
    const struct {
        const char* locale;
        const char* today;
        const char* yesterday;
    } cases[] = {
        {"en_US", "9:05 AM", "Mar 13, 9:05 AM"},
        {"en_GB", "09:05", "13 Mar, 09:05"},
        {"de_DE", "09:05", "13. März, 09:05"},
    };
    // A default-made QLocale takes on the default in force at this moment, so it must be made
    // before the loop changes it.
    const QLocale before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(agentTimeText(morning, now).toStdString(), c.today);
        EXPECT_EQ(agentTimeText(morning.addDays(-1), now).toStdString(), c.yesterday);
        // Exactly a year earlier is again 14 March, now of 2025; the text must leave the year out
        // even then.
        EXPECT_FALSE(agentTimeText(morning.addYears(-1), now).contains(u"2025"_s));
    }
    // The default locale belongs to the whole process, so without this the tests after it would
    // format in German. The loop uses EXPECT and not ASSERT, so a failed comparison still gets
    // here.
    QLocale::setDefault(before);
}

TEST(LocalAgentActivityRow, LinksShowOnlyWithAnOpenerAndAtMostThree) {
    struct Case {
        const char* name;
        std::optional<QList<AgentActivityLink>> links;
        bool withOpener;
        int buttons;
    };
    // Four links are cut to three buttons and two stay two. A missing list and an empty one both
    // give none, and so do four links when there is nothing to open them with.
    const std::vector<Case> cases{
        {"four links", links(4), true, 3},
        {"two links", links(2), true, 2},
        {"no links", std::nullopt, true, 0},
        {"an empty list", QList<AgentActivityLink>{}, true, 0},
        {"no opener (demo mode)", links(4), false, 0},
    };
    for (const Case& c : cases) {
        // The opener keeps a reference to this list, so it is declared before the row and outlives
        // it.
        QList<AgentActivityLink> opened;
        LocalAgentActivityRow::Open open;
        if (c.withOpener)
            open = [&opened](const AgentActivityLink& link) { opened.append(link); };
        LocalAgentActivityRow row(entryWith(c.links), true, open);
        const auto buttons = row.findChildren<QPushButton*>(u"activityLink"_s);
        // Has to stop the test on a mismatch, since the loop below indexes the buttons up to the
        // expected count.
        ASSERT_EQ(buttons.size(), c.buttons) << c.name;
        for (int i = 0; i < c.buttons; ++i) {
            EXPECT_EQ(buttons[i]->text(), u"Link %1"_s.arg(i + 1));
            EXPECT_EQ(buttons[i]->toolTip(), u"Open “Link %1” in Orvane on the web"_s.arg(i + 1));
        }
        if (c.buttons > 0) {
            // Clicks the last button shown: with four links that is the third, which must open
            // `/p/3`. A row that handed every button the first link, or the last of the whole
            // list, would fail here.
            buttons.last()->click();
            ASSERT_EQ(opened.size(), 1) << c.name;
            EXPECT_EQ(opened.first().path, u"/p/%1"_s.arg(c.buttons));
        }
    }
}

TEST(LocalAgentActivityRow, MetaLineSymbolAndSummaryLines) {
    // One `now` serves both sides of the comparisons, so midnight passing between two calls cannot
    // make them differ.
    const QDateTime now = QDateTime::currentDateTime();
    AgentActivityEntry entry = entryWith(std::nullopt, std::nullopt);
    EXPECT_EQ(LocalAgentActivityRow::metaLine(entry, now), agentTimeText(entry.at, now));
    entry.profileName = u"Kitchen"_s;
    EXPECT_EQ(LocalAgentActivityRow::metaLine(entry, now), u"Kitchen · "_s + agentTimeText(entry.at, now));

    entry.kind = AgentActivityEntry::Kind::needsHuman;
    // Twelve copies of the sentence come to 515 characters, enough to overflow the three lines of
    // the full row as well as the two of the compact one.
    entry.summary = QStringList(12, u"A long summary of what the buyer asked for"_s).join(u' ');
    for (const bool compact : {true, false}) {
        LocalAgentActivityRow row(entry, compact);
        EXPECT_EQ(row.findChild<QLabel*>(u"activitySymbol"_s)->property("orvaneSymbol").toString(),
                  u"person.crop.circle.badge.exclamationmark"_s);
        EXPECT_EQ(row.findChild<QLabel*>(u"activityMeta"_s)->text(), LocalAgentActivityRow::metaLine(entry));
        // The label keeps the whole summary; the cut shows only in `lines()`, whose last line must
        // end in "…".
        EXPECT_EQ(row.summary()->text(), entry.summary);
        const QStringList lines = row.summary()->lines(300);
        EXPECT_EQ(lines.size(), compact ? 2 : 3);
        EXPECT_TRUE(lines.last().endsWith(u"…"_s));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
