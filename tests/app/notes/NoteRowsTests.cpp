/*
 * Checks the building blocks behind the notes list with fixed values, with no service or page
 * behind them. Notes and a lookup go in as a source, come out as sorted rows, and rows are then
 * gathered under date headings. Text breaking, excerpts, relative dates and column widths are
 * tested apart from that path. Fixed dates in UTC keep the expected order and wording the same
 * from run to run.
 */
#include "app/notes/ClampedText.h"
#include "app/notes/NoteRows.h"
#include "app/notes/NotesListView.h"

#include <gtest/gtest.h>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using namespace Qt::StringLiterals;

// Noon by default keeps the calendar day the same in any zone less than twelve hours from UTC,
// which matters where a heading is made without naming a zone.
QDateTime at(int year, int month, int day, int hour = 12) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

// The id doubles as the title, and both times are equal, so sorting by either would give the same
// order.
Note note(const QString& id, const QDateTime& created) {
    Note n;
    n.id = id;
    n.title = id;
    n.createdAt = n.updatedAt = created;
    return n;
}

// The lines are kept per width: a new text or font at a width already broken breaks again.
TEST(ClampedText, LinesFollowANewTextOrFontAtAWidthAlreadyMeasured) {
    QFont font;
    font.setPixelSize(13);
    ClampedText text(u"alpha beta gamma delta epsilon zeta eta theta"_s, font, {}, 2);
    // The first three words fit with 4 pixels to spare, too few for a space and "delta", so the
    // first line must end after "gamma".
    const int width = QFontMetrics(font).horizontalAdvance(u"alpha beta gamma"_s) + 4;
    const QStringList before = text.lines(width);
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before.first(), u"alpha beta gamma"_s);
    const int twoLines = text.heightForWidth(width);

    text.setText(u"short"_s);
    EXPECT_EQ(text.lines(width), QStringList{u"short"_s});
    EXPECT_LT(text.heightForWidth(width), twoLines);

    // Going back to the first text must give the first lines again, so nothing of "short" may
    // remain at this width.
    text.setText(u"alpha beta gamma delta epsilon zeta eta theta"_s);
    EXPECT_EQ(text.lines(width), before);
    QFont larger = font;
    // At twice the pixel size the same width no longer holds "alpha beta gamma", so the first line
    // has to differ and the block has to grow.
    larger.setPixelSize(26);
    text.setFont(larger);
    EXPECT_NE(text.lines(width).first(), before.first());
    EXPECT_GT(text.heightForWidth(width), twoLines);
}

TEST(NoteExcerpt, DropsMarkersAndBlankLinesAndJoinsWithOneSpace) {
    // Markers go only from the start of a line: "> quoted-word *kept* inside" loses the ">" but
    // keeps its hyphen and asterisks. A line of nothing but markers and blanks adds no text and no
    // extra space.
    const QList<std::pair<QString, QString>> cases{
        {"## Site visit\n\n- measure the hall", "Site visit measure the hall"},
        {"\n  \n# \n- * \u2022 >\n", ""},
        {"first\r\nsecond\u2028third\u2029fourth\vfifth\fsixth\u0085seventh",
         "first second third fourth fifth sixth seventh"},
        {"> quoted-word *kept* inside", "quoted-word *kept* inside"},
        {"\t- tabbed item\t", "tabbed item"},
    };
    for (const auto& [body, excerpt] : cases)
        EXPECT_EQ(noteExcerpt(body), excerpt) << body.toStdString();
}

TEST(NoteRowsBuild, LinksAuthorsAndOrderFollowTheirRules) {
    WorkspaceMeta meta;
    User named;
    named.id = "u1";
    named.email = "ada@example.com";
    named.name = "Ada";
    User unnamed;
    // With no name set, the email has to serve as the author's name.
    unnamed.id = "u2";
    unnamed.email = "bo@example.com";
    meta.users = {named, unnamed};

    NoteTableRow::Source source;
    source.lookup = WorkspaceLookup(meta);
    Company company;
    company.id = "co";
    company.name = "Quillhaven";
    Contact contact;
    contact.id = "ct";
    contact.name = "Mirela";
    source.contacts = {contact};

    Note both = note("both", at(2026, 3, 1));
    both.companyId = "co";
    both.contactId = "ct";
    both.authorId = "u1";
    Note viaUser = note("viaUser", at(2026, 3, 2));
    // There is no authorId here, so the author must be found through userId.
    viaUser.userId = "u2";
    Note linkless = note("linkless", at(2026, 3, 2));
    // Neither id matches a loaded record, which must give an empty name and the "minus" symbol
    // rather than drop the row.
    linkless.dealId = "gone";
    linkless.authorId = "stranger";
    source.notes = {both, viaUser, linkless};

    // The company is not loaded: the contact stands in.
    QList<NoteTableRow> rows = makeNoteRows(source);
    ASSERT_EQ(rows.size(), 3);
    // Newest first; equal times keep the store's order.
    EXPECT_EQ(rows[0].id, "viaUser");
    EXPECT_EQ(rows[1].id, "linkless");
    EXPECT_EQ(rows[2].id, "both");
    EXPECT_EQ(rows[2].recordName, "Mirela");
    EXPECT_EQ(rows[2].recordSymbol, "person");
    EXPECT_EQ(rows[2].authorName, "Ada");
    EXPECT_EQ(rows[0].authorName, "bo@example.com");
    EXPECT_EQ(rows[0].authorEmail, "bo@example.com");
    EXPECT_EQ(rows[1].recordName, std::nullopt);
    EXPECT_EQ(rows[1].recordSymbol, "minus");
    EXPECT_EQ(rows[1].authorName, std::nullopt);

    source.companies = {company};
    // Both links now resolve, and the company wins over the contact.
    EXPECT_EQ(makeNoteRow(both, source).recordName, "Quillhaven");
    EXPECT_EQ(makeNoteRow(both, source).recordSymbol, "building.2");
}

TEST(NoteRowsHeadings, SameMonthAndDayShareOneSectionWhereTheNewerFalls) {
    NoteTableRow newer;
    newer.id = "newer";
    newer.createdAt = at(2026, 3, 5);
    NoteTableRow middle;
    middle.id = "middle";
    middle.createdAt = at(2026, 2, 1);
    NoteTableRow older;
    older.id = "older";
    older.createdAt = at(2025, 3, 5);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Locale and zone are given here because the exact words are checked. The next line compares
    // two headings made with the defaults, so it holds in any language.
    EXPECT_EQ(createdHeading(newer, english, QTimeZone::utc()), "Created on Mar 5");
    EXPECT_EQ(createdHeading(newer), createdHeading(older));

    const auto sections = NotesListView::gridSections({newer, middle, older});
    ASSERT_EQ(sections.size(), 2);
    // The March rows of 2026 and 2025 share the first section, ahead of February 2026, although
    // one of them is a year older.
    EXPECT_EQ(sections[0].first, createdHeading(newer));
    EXPECT_EQ(sections[0].second.size(), 2);
    EXPECT_EQ(sections[1].second.first().id, "middle");
}

TEST(NamedRelativeText, NamesDaysAndWritesUnitsInFull) {
    const QDateTime now = at(2026, 3, 10);
    // Larger units count whole steps: 8 days make one week, hence "last week", and 65 days back
    // from 10 March is 4 January, two full months.
    const QList<std::pair<QDateTime, QString>> cases{
        {now, "now"},
        {now.addSecs(-5 * 60), "5 minutes ago"},
        {now.addSecs(-3600), "1 hour ago"},
        {now.addDays(-1), "yesterday"},
        {now.addDays(-3), "3 days ago"},
        {now.addDays(-8), "last week"},
        {now.addDays(-65), "2 months ago"},
        {now.addDays(2), "in 2 days"},
        {now.addDays(1), "tomorrow"},
    };
    for (const auto& [date, text] : cases)
        EXPECT_EQ(namedRelativeText(date, now), text);
}

TEST(NoteGridLayout, FitsColumnsOfAtLeast260AndAtMost360) {
    // Two columns need 2 × 260 plus a gap of 12, which is 532, so 500 stays at one column capped
    // at 360. At 904 three columns share 904 − 24 = 880, which rounds down to 293. A width below
    // 260 still gets one column, as wide as the space.
    EXPECT_EQ(NoteGridLayout::columnsFor(200), std::make_pair(1, 200));
    EXPECT_EQ(NoteGridLayout::columnsFor(500), std::make_pair(1, 360));
    EXPECT_EQ(NoteGridLayout::columnsFor(532), std::make_pair(2, 260));
    EXPECT_EQ(NoteGridLayout::columnsFor(904), std::make_pair(3, 293));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
