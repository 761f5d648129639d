#include <gtest/gtest.h>

#include <QApplication>

#include "api/core/TextTrim.h"
#include "api/core/WorkerPool.h"
#include "design/helpers/DecimalAmount.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/PageTableLogic.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/views/TokenLabel.h"

#include <algorithm>
#include <limits>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QThreadPool>

namespace orvane::ORVANE_TEST_FILE {

TEST(PageTableLogic, ColumnWidthsShareTheRestOrShrinkByMinimums) {
    const QList<PageColumnWidth> columns = {PageColumnWidth::flex(180, 2), PageColumnWidth::flex(120, 1.4),
                                            PageColumnWidth::flex(110, 1.2), PageColumnWidth::fixed(110),
                                            PageColumnWidth::fixed(90)};
    const auto wide = PageTableLogic::columnWidths(1000, columns);
    EXPECT_NEAR(wide[0], 304.35, 0.01);
    EXPECT_NEAR(wide[1], 207.04, 0.01);
    EXPECT_NEAR(wide[2], 184.61, 0.01);
    EXPECT_EQ(wide[3], 110);
    EXPECT_EQ(wide[4], 90);
    const auto narrow = PageTableLogic::columnWidths(600, columns);
    EXPECT_NEAR(narrow[0], 129.95, 0.01);
    EXPECT_NEAR(narrow[1], 86.63, 0.01);
    EXPECT_NEAR(narrow[2], 79.41, 0.01);
    const auto unmeasured = PageTableLogic::columnWidths(0, columns);
    EXPECT_EQ(unmeasured, (QList<double>{0, 0, 0, 110, 90}));
}

// The issues table's columns: priority, ID and title name the record; title is the flexible one.
TEST(PageTableLogic, SecondaryColumnsHideFromTheRightBeforeTheTitleShrinks) {
    const QList<PageColumnWidth> columns = {PageColumnWidth::fixed(20),     PageColumnWidth::fixed(68),
                                            PageColumnWidth::fixed(120),    PageColumnWidth::flex(160, 4),
                                            PageColumnWidth::flex(90, 1.4), PageColumnWidth::flex(110, 1.2),
                                            PageColumnWidth::fixed(80)};
    const QList<bool> names = {false, true, false, true, false, false, false};
    struct Case {
        double width;
        QList<bool> shown;
    };
    for (const Case& c : {
             Case{1400, {true, true, true, true, true, true, true}},
             Case{860, {true, true, true, true, true, true, true}},
             Case{770, {true, true, true, true, true, true, false}}, // the due date goes first
             Case{560, {true, true, true, true, false, false, false}},
             Case{376, {false, true, false, true, false, false, false}}, // with the assistant open at 960
         }) {
        const QList<double> widths = PageTableLogic::columnWidths(c.width, columns, names);
        for (qsizetype i = 0; i < columns.size(); ++i)
            EXPECT_EQ(widths[i] > 0, c.shown[i]) << c.width << " column " << i;
        // The title keeps at least its minimum whenever the naming columns leave room for it.
        EXPECT_GE(widths[3], std::min(160.0, c.width - 56 - 68 - 12)) << c.width;
        // With room, the title is the widest column.
        EXPECT_EQ(std::max_element(widths.cbegin(), widths.cend()) - widths.cbegin(), 3) << c.width;
    }
}

// The invoices table's columns: number, title, client, status, total, due, group. The client and
// the group give way first (the group the soonest) while the title lacks its room; the figures
// go only once the title is down to its minimum, from the right.
TEST(PageTableLogic, ColumnsThatGiveWayHideBeforeTheFigures) {
    const QList<PageColumnWidth> columns = {PageColumnWidth::fixed(90),      PageColumnWidth::flex(180, 2.4),
                                            PageColumnWidth::flex(120, 1.4), PageColumnWidth::fixed(120),
                                            PageColumnWidth::fixed(110),     PageColumnWidth::fixed(90),
                                            PageColumnWidth::flex(90, 1.0)};
    const QList<bool> names = {false, true, false, false, false, false, false};
    const QList<int> givesWay = {0, 0, 1, 0, 0, 0, 2};
    struct Case {
        double width;
        QList<bool> shown;
    };
    for (const Case& c : {
             Case{1100, {true, true, true, true, true, true, true}},
             Case{960, {true, true, true, true, true, true, false}},  // the group goes first
             Case{720, {true, true, false, true, true, true, false}}, // then the client; the figures stay
             Case{600,
                  {true, true, false, true, true, false, false}}, // the title at its minimum: the due day
         }) {
        const QList<double> widths = PageTableLogic::columnWidths(c.width, columns, names, {}, givesWay);
        for (qsizetype i = 0; i < columns.size(); ++i)
            EXPECT_EQ(widths[i] > 0, c.shown[i]) << c.width << " column " << i;
    }
    // Without ranks the table keeps hiding from the right, whatever the columns hold.
    const QList<double> plain = PageTableLogic::columnWidths(720, columns, names);
    EXPECT_EQ(plain[4], 0) << "the total";
    EXPECT_GT(plain[2], 0) << "the client";
}

// What the columns hold decides which go: an empty column first, then a mostly empty one
// before the full ones; and the title keeps only the room its own cells need.
TEST(PageTableLogic, EmptyAndMostlyEmptyColumnsGiveWayFirst) {
    // The issues table: priority, ID, status, title, labels, assignee, due.
    const QList<PageColumnWidth> issues = {PageColumnWidth::fixed(20),     PageColumnWidth::fixed(68),
                                           PageColumnWidth::fixed(120),    PageColumnWidth::flex(160, 4),
                                           PageColumnWidth::flex(90, 1.4), PageColumnWidth::flex(110, 1.2),
                                           PageColumnWidth::fixed(80)};
    const QList<bool> issueNames = {false, true, false, true, false, false, false};
    // The companies table: name, domain, industry, last contact.
    const QList<PageColumnWidth> companies = {PageColumnWidth::flex(180, 3), PageColumnWidth::flex(140, 1.5),
                                              PageColumnWidth::flex(120, 1.2), PageColumnWidth::fixed(90)};
    const QList<bool> companyNames = {true, false, false, false};
    const struct {
        const char* name;
        QList<PageColumnWidth> columns;
        QList<bool> names;
        QList<double> contents;
        QList<double> filled;
        double width;
        QList<bool> shown;
    } cases[] = {
        {"no labels on any issue: the labels go, the assignee and due stay",
         issues,
         issueNames,
         {-1, -1, -1, 200, 0, 120, -1},
         {1, 1, 1, 1, 0, 1, 1},
         770,
         {true, true, true, true, false, true, true}},
        {"long titles keep their room",
         issues,
         issueNames,
         {-1, -1, -1, 600, 0, 120, -1},
         {1, 1, 1, 1, 0, 1, 1},
         700,
         {true, true, true, true, false, true, false}},
        {"an empty column holds only blank: it goes while the title is cut, room for it or not",
         issues,
         issueNames,
         {-1, -1, -1, 700, 0, 90, -1},
         {1, 1, 1, 1, 0, 1, 1},
         900,
         {true, true, true, true, false, true, true}},
        {"an almost empty domain goes before the last contact",
         companies,
         companyNames,
         {400, 120, 110, -1},
         {1, 0.2, 1, 1},
         560,
         {true, false, true, true}},
        {"full columns still go from the right",
         companies,
         companyNames,
         {400, 120, 110, -1},
         {1, 1, 1, 1},
         560,
         {true, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<double> widths =
            PageTableLogic::columnWidths(c.width, c.columns, c.names, c.contents, {}, c.filled);
        for (qsizetype i = 0; i < c.columns.size(); ++i)
            EXPECT_EQ(widths[i] > 0, c.shown[i]) << "column " << i;
    }
}

// Every column, fixed figures included, gives room down to its cells before a column that tells
// whose the record is hides or is cut; those columns hide last, after the figures.
TEST(PageTableLogic, FixedColumnsLendDownToTheirTextBeforeANameIsCut) {
    // The invoices table: number, title, client, status, total, due, group.
    const QList<PageColumnWidth> columns = {PageColumnWidth::fixed(90),      PageColumnWidth::flex(180, 2.4),
                                            PageColumnWidth::flex(120, 1.4), PageColumnWidth::fixed(120),
                                            PageColumnWidth::fixed(110),     PageColumnWidth::fixed(90),
                                            PageColumnWidth::flex(90, 1.0)};
    const QList<bool> names = {false, true, false, false, false, false, false};
    const QList<bool> kept = {false, false, true, false, false, false, false};
    const QList<int> givesWay = {0, 0, 0, 0, 0, 0, 2};
    const QList<double> contents = {60, 240, 170, 50, 80, 48, 150};
    const struct {
        double width;
        QList<bool> shown;
        bool cellsWhole; // every shown column has its cells' room
    } cases[] = {
        {1100, {true, true, true, true, true, true, true}, true},
        // The group gives way to the title and the client; the figures give down to their texts.
        {780, {true, true, true, true, true, true, false}, true},
        {740, {true, true, true, true, true, true, false}, false},
        {560, {true, true, true, true, false, false, false}, false}, // the figures go before the client
        {420, {false, true, true, false, false, false, false}, false},
        {300, {false, true, false, false, false, false, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QList<double> widths =
            PageTableLogic::columnWidths(c.width, columns, names, contents, givesWay, {}, kept);
        double blank = 0;
        bool cut = false;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(widths[i] > 0, c.shown[i]) << "column " << i;
            if (widths[i] > 0) {
                blank = std::max(blank, widths[i] - contents[i]);
                cut = cut || widths[i] + 0.01 < contents[i];
            }
        }
        EXPECT_EQ(!cut, c.cellsWhole);
        // No column keeps blank beside a cut one.
        if (cut) {
            EXPECT_LE(blank, 0.01);
        }
        double total = 56 + 12 * double(std::count(c.shown.cbegin(), c.shown.cend(), true) - 1);
        for (const double w : widths)
            total += w;
        EXPECT_LE(total, c.width + 0.01);
    }
    // A wide table still gives the fixed columns their widths and the title the largest share.
    const QList<double> wide =
        PageTableLogic::columnWidths(1400, columns, names, contents, givesWay, {}, kept);
    EXPECT_EQ(wide[3], 120);
    EXPECT_EQ(wide[5], 90);
    EXPECT_EQ(std::max_element(wide.cbegin(), wide.cend()) - wide.cbegin(), 1);
}

TEST(PageTableLogic, EqualKeysKeepInputOrderInBothDirections) {
    const QList<int> keys = {2, 1, 2, 1, 3};
    auto ascending = [&](int a, int b) { return keys[a] < keys[b]; };
    EXPECT_EQ(PageTableLogic::sortedOrder(5, ascending, true), (QList<int>{1, 3, 0, 2, 4}));
    EXPECT_EQ(PageTableLogic::sortedOrder(5, ascending, false), (QList<int>{4, 0, 2, 1, 3}));
    EXPECT_EQ(PageTableLogic::sortedOrder(3, nullptr, true), (QList<int>{0, 1, 2}));
}

TEST(PageTableLogic, TextKeysSortByCodePointLikeTheComparator) {
    // Short and long texts, shared heads and long shared beginnings, NUL, capitals, digits (no numeric
    // order), an accent composed and decomposed (no normalisation), the private use area, U+FFFD and an emoji
    // (a surrogate pair), which UTF-16 order alone would put below U+E000. The expected order is the
    // comparator the columns used before the keys: code points, case-sensitive.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    const QString privateUse = QString(QChar(0xE000));
    const QString replacement = QString(QChar(0xFFFD));
    const QStringList pieces = {"",    "a",  "A",      "b",       "ab",       QString(QChar(0)),
                                "9",   "10", "\u00e9", "e\u0301", privateUse, replacement,
                                emoji, "~"};
    QStringList texts;
    for (const QString& x : pieces)
        for (const QString& y : pieces)
            for (const QString& z : {QString(), QString("a"), emoji})
                texts.append(x + y + "abc" + z);
    texts += pieces;
    // The same behind a long shared beginning, so rows tie over several packed heads.
    for (const QString& text : QStringList(texts))
        texts.append(QString(13, u'x') + text);
    const auto codePoints = [](const QString& text) { return text.toUcs4(); };
    const auto ascending = [&](int a, int b) { return codePoints(texts[a]) < codePoints(texts[b]); };
    const auto key = [&](int row) { return PageSortKey::text(texts[row]); };
    for (bool direction : {true, false}) {
        EXPECT_EQ(PageTableLogic::sortedOrderByKeys(int(texts.size()), key, direction),
                  PageTableLogic::sortedOrder(int(texts.size()), ascending, direction))
            << (direction ? "ascending" : "descending");
    }
    // A lone surrogate sorts where the character it would start does: above the whole BMP.
    const QString lone = QString(QChar(0xDC00));
    EXPECT_LT(PageSortKey::text(replacement + "abc"), PageSortKey::text(lone + "abc"));
    EXPECT_LT(PageSortKey::compareText(privateUse, lone), 0);
}

TEST(PageTableLogic, NumberKeysSortByValueAndTiesKeepInputOrder) {
    const QList<qint64> values = {
        3, -2, 3, std::numeric_limits<qint64>::min(), 0, -2, std::numeric_limits<qint64>::max()};
    const auto key = [&](int row) { return PageSortKey::number(values[row]); };
    EXPECT_EQ(PageTableLogic::sortedOrderByKeys(int(values.size()), key, true),
              (QList<int>{3, 1, 5, 4, 0, 2, 6}));
    EXPECT_EQ(PageTableLogic::sortedOrderByKeys(int(values.size()), key, false),
              (QList<int>{6, 0, 2, 4, 1, 5, 3}));
    EXPECT_TRUE(PageTableLogic::sortedOrderByKeys(0, key, true).isEmpty());
}

TEST(PageTableLogic, ToggleStartsAscendingAndFlipsTheSameColumn) {
    auto sort = PageTableLogic::toggledSort(std::nullopt, "Name");
    EXPECT_EQ(sort, (PageSort{"Name", true}));
    sort = PageTableLogic::toggledSort(sort, "Name");
    EXPECT_EQ(sort, (PageSort{"Name", false}));
    EXPECT_EQ(PageTableLogic::toggledSort(sort, "Status"), (PageSort{"Status", true}));
}

TEST(PageTableLogic, GroupsFollowTheirFirstRow) {
    const QStringList keys = {"b", "a", "b", "", "a"};
    const auto groups = PageTableLogic::groupedRows({4, 0, 3, 1, 2}, [&](int row) { return keys[row]; });
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].title, "a");
    EXPECT_EQ(groups[0].rows, (QList<int>{4, 1}));
    EXPECT_EQ(groups[1].title, "b");
    EXPECT_EQ(groups[1].rows, (QList<int>{0, 2}));
    EXPECT_EQ(groups[2].title, "");
}

TEST(DecimalAmount, RoundsHalvesUpExactly) {
    struct Case {
        const char* text;
        int digits;
        const char* expected;
    };
    for (const Case& c : {Case{"1.005", 2, "1.01"}, Case{"1.004999", 2, "1.00"}, Case{"1200.5", 0, "1201"},
                          Case{"0.125", 2, "0.13"}, Case{"2.675", 2, "2.68"}, Case{"1.0050001", 2, "1.01"},
                          Case{".5", 0, "1"}, Case{"12", 2, "12.00"}}) {
        const auto amount = DecimalAmount::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(amount) << c.text;
        EXPECT_EQ(amount->rounded(c.digits).plainText(), c.expected) << c.text;
    }
    for (const char* bad : {"", ".", "-", "1.2.3", "1e5", "abc", "123456789012345"}) {
        EXPECT_FALSE(DecimalAmount::parse(QString::fromUtf8(bad))) << bad;
    }
}

TEST(PageHelpers, MoneyDisplayText) {
    EXPECT_EQ(moneyDisplayText(std::nullopt, "USD"), "—");
    EXPECT_EQ(moneyDisplayText("", "USD"), "—");
    EXPECT_EQ(moneyDisplayText("lots", std::nullopt), "—");
    EXPECT_EQ(moneyDisplayText("1200.5", std::nullopt), "$1,200.50");
    EXPECT_EQ(moneyDisplayText("1.005", "USD"), "$1.01");
    EXPECT_EQ(moneyDisplayText("1200.5", "JPY"), "¥1,201");

    // A machine left in the C locale still writes the symbol first.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(moneyDisplayText("10280", "USD"), "$10,280.00");
    QLocale::setDefault(before);
}

TEST(PageHelpers, DueLabel) {
    const QDate today(2026, 3, 10);
    using Label = std::pair<QString, std::optional<OrvaneTone>>;
    const std::vector<std::pair<std::optional<CalendarDay>, Label>> cases = {
        {std::nullopt, {"Add due date", std::nullopt}},
        {CalendarDay{2026, 3, 10}, {"Due today", OrvaneTone::warn}},
        {CalendarDay{2026, 3, 9}, {"1d overdue", OrvaneTone::bad}},
        {CalendarDay{2025, 3, 10}, {"365d overdue", OrvaneTone::bad}},
        {CalendarDay{2026, 3, 11}, {"1d remaining", std::nullopt}},
        {CalendarDay{2026, 3, 15}, {"5d remaining", std::nullopt}},
        // A day no calendar has is no due date, never "today" nor a count of days.
        {CalendarDay{2026, 2, 31}, {"Add due date", std::nullopt}},
        {CalendarDay{2026, 4, 31}, {"Add due date", std::nullopt}},
        {CalendarDay{2025, 2, 29}, {"Add due date", std::nullopt}},
        {CalendarDay{2026, 13, 1}, {"Add due date", std::nullopt}},
    };
    for (const auto& [due, label] : cases)
        EXPECT_EQ(dueLabel(due, today), label) << (due ? due->isoString().toStdString() : "none");
    EXPECT_EQ(dueLabel(CalendarDay{2024, 2, 29}, QDate(2024, 2, 28)).first, "1d remaining");
}

TEST(PageHelpers, MetaLineDropsEmptyParts) {
    EXPECT_EQ(metaLineText({"ENG-1", "", "Today"}), "ENG-1 · Today");
    EXPECT_EQ(metaLineText({"", ""}), "");
}

TEST(PageHelpers, TrimmingTakesSpacesAndTabsButKeepsLineBreaks) {
    EXPECT_EQ(trimSpacesAndTabs(" \tLaunch plan\t "), "Launch plan");
    EXPECT_EQ(trimSpacesAndTabs("\n Launch \n"), "\n Launch \n");
    EXPECT_EQ(trimSpacesAndTabs(" \t "), "");
    EXPECT_EQ(trimSpacesAndTabs(""), "");
}

TEST(PageHelpers, TeamIconAndColor) {
    EXPECT_EQ(teamIconAndColor("TULVE", std::nullopt, std::nullopt),
              (TeamIconAndColor{"box", "shippingbox", "yellow"}));
    EXPECT_EQ(teamIconAndColor("NUV", "rocket", "pink"), (TeamIconAndColor{"rocket", "paperplane", "pink"}));
    EXPECT_EQ(teamIconAndColor("OPS", "unicorn", "Teal"), (TeamIconAndColor{"users", "person.2", "teal"}));
    EXPECT_EQ(teamIconAndColor("tulve", std::nullopt, std::nullopt),
              (TeamIconAndColor{"users", "person.2", "teal"}));
    EXPECT_EQ(teamIconAndColor("NUV", std::nullopt, "#FF0000").color, "green");
}

TEST(OrvaneColorTokens, HexParsingAndAppearance) {
    EXPECT_EQ(colorFromHex(u" #1a212E "), QColor(0x1A, 0x21, 0x2E));
    EXPECT_EQ(colorFromHex(u"1A212E"), QColor(0x1A, 0x21, 0x2E));
    for (const char* bad : {"#1A212", "##1A212E", "1A212E00", "+1A212", "0x1A21", "GGGGGG"}) {
        EXPECT_FALSE(colorFromHex(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_EQ(OrvaneColor::pair(OrvaneColor::Token::textPrimary).dark, QColor(0xF3, 0xF4, 0xF5));
    EXPECT_NEAR(OrvaneColor::pair(OrvaneColor::Token::hairline).light.alphaF(), 0.10, 0.005);
}

TEST(OrvaneAppearance, SwitchesTheRunningApplication) {
    auto& appearance = OrvaneAppearance::instance();
    appearance.setTheme(OrvaneTheme::dark);
    EXPECT_TRUE(OrvaneColor::isDark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x0A, 0x0B, 0x0D));
    EXPECT_EQ(OrvaneColor::textPrimary(), QColor(0xF3, 0xF4, 0xF5));
    appearance.setTheme(OrvaneTheme::light);
    EXPECT_FALSE(OrvaneColor::isDark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xF5, 0xF6, 0xF7));
    EXPECT_EQ(orvaneThemeFromWire(u"dark"), OrvaneTheme::dark);
    EXPECT_FALSE(orvaneThemeFromWire(u"Dark"));
}

TEST(OrvaneSymbols, ThePagesSymbolsHaveBundledPictures) {
    for (const char* symbol : {"phone", "number", "chart.bar", "banknote", "mappin.and.ellipse", "pencil",
                               "person.3", "arrow.uturn.backward", "mic", "waveform.badge.mic"}) {
        EXPECT_TRUE(OrvaneSymbols::has(QString::fromLatin1(symbol))) << symbol;
        EXPECT_TRUE(QFile::exists(OrvaneSymbols::resourcePath(QString::fromLatin1(symbol)))) << symbol;
    }
}

TEST(OrvaneSymbols, BundledPicturesDrawInTheWantedColour) {
    EXPECT_TRUE(OrvaneSymbols::has("chevron.up"));
    EXPECT_FALSE(OrvaneSymbols::has("no.such.symbol"));
    // Kept pictures answer again only for the same colour and size.
    const struct {
        QColor colour;
        int size;
    } cases[] = {
        {QColor(255, 0, 0), 16}, {QColor(0, 0, 255), 16}, {QColor(255, 0, 0), 16}, {QColor(0, 0, 255), 24}};
    for (const auto& [colour, size] : cases) {
        const QImage image = OrvaneSymbols::pixmap("xmark", size, colour).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        bool drawn = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 200) {
                    drawn = true;
                    EXPECT_EQ(pixel.red(), colour.red()) << colour.name().toStdString();
                    EXPECT_EQ(pixel.blue(), colour.blue()) << colour.name().toStdString();
                    EXPECT_EQ(pixel.green(), 0);
                }
            }
        }
        EXPECT_TRUE(drawn) << colour.name().toStdString() << " " << size;
    }
}

// A symbol's icon draws only when asked, at the sizes an icon holding the symbol at its size
// and at twice that would give, for ratio 1 and 2 and in the disabled look.
TEST(OrvaneSymbols, IconsGiveTheSizesOfTheSymbolAtItsSizeAndTwice) {
    QPixmap single(16, 16);
    single.fill(Qt::red);
    QPixmap twice(32, 32);
    twice.fill(Qt::red);
    twice.setDevicePixelRatio(2.0);
    QIcon pictures;
    pictures.addPixmap(single);
    pictures.addPixmap(twice);
    const QIcon icon = OrvaneSymbols::icon("plus", Qt::red);
    for (int side : {12, 16, 20, 24, 48}) {
        const QSize size(side, side);
        EXPECT_EQ(icon.actualSize(size), pictures.actualSize(size)) << side;
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap drawn = icon.pixmap(size, ratio);
            const QPixmap expected = pictures.pixmap(size, ratio);
            EXPECT_EQ(drawn.size(), expected.size()) << side << " at " << ratio;
            EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), expected.devicePixelRatio())
                << side << " at " << ratio;
        }
        EXPECT_EQ(icon.pixmap(size, QIcon::Disabled).size(), pictures.pixmap(size, QIcon::Disabled).size());
    }
    // Drawn in its colour.
    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixelColor(x, y).alpha() > 200 && image.pixelColor(x, y).red() == 255;
    }
    EXPECT_TRUE(drawn);
}

// Pictures parsed on a worker thread ahead of the first window draw as those parsed where they
// are asked for.
TEST(OrvaneSymbols, PicturesParsedAheadDrawAsThoseParsedWhenAsked) {
    OrvaneSymbols::parseAhead();
    WorkerPool::instance()->waitForDone();
    for (const char* symbol : {"xmark", "folder", "tray", "gearshape.2"}) {
        QImage expected(24, 24, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            QSvgRenderer(OrvaneSymbols::resourcePath(QString::fromLatin1(symbol)))
                .render(&painter, QRectF(0, 0, 24, 24));
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(expected.rect(), Qt::red);
        }
        const QImage drawn = OrvaneSymbols::pixmap(QString::fromLatin1(symbol), 24, Qt::red).toImage();
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected) << symbol;
    }
}

TEST(OrvaneAppearance, TokenLabelsFollowTheSwitch) {
    TokenLabel label("Title", OrvaneFont::body(), [] { return OrvaneColor::textPrimary(); });
    OrvaneAppearance::instance().setTheme(OrvaneTheme::dark);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0xF3, 0xF4, 0xF5));
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x17, 0x1A, 0x20));
}

TEST(OrvaneSymbols, SidebarPaletteAndSettingsSymbolsHaveBundledPictures) {
    for (const char* symbol :
         {"scope", "arrow.triangle.2.circlepath", "folder", "note.text", "clock.arrow.circlepath",
          "building.2", "chart.bar.xaxis", "arrow.left", "slider.horizontal.3", "desktopcomputer",
          "gearshape.2", "envelope", "tray", "person.2"}) {
        const QString path = OrvaneSymbols::resourcePath(QString::fromLatin1(symbol));
        EXPECT_TRUE(QFile::exists(path)) << symbol << " -> " << path.toStdString();
    }
}

TEST(OrvaneSymbols, CommandLockAndFilterSymbolsDrawPicturesOfTheirOwn) {
    for (const char* symbol :
         {"gear", "questionmark.circle", "key", "lock.circle", "line.3.horizontal.decrease"}) {
        const QImage picture =
            OrvaneSymbols::pixmap(QString::fromLatin1(symbol), 16, QColor(Qt::black), 1.0).toImage();
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                inked += qAlpha(picture.pixel(x, y)) > 128;
            }
        }
        EXPECT_GT(inked, 20) << symbol; // a blank picture means the symbol is unknown
    }
    // The filter is not the settings picture.
    EXPECT_NE(OrvaneSymbols::resourcePath("line.3.horizontal.decrease"),
              OrvaneSymbols::resourcePath("slider.horizontal.3"));
}

// The assistant's sparkle is a picture of its own, not the favourites' star: a starred note
// beside the assistant's button would otherwise read as one thing.
TEST(OrvaneSymbols, TheAssistantsSparkleIsNotTheFavouritesStar) {
    const QString sparkle = OrvaneSymbols::resourcePath("sparkles");
    EXPECT_TRUE(QFile::exists(sparkle)) << sparkle.toStdString();
    for (const char* star : {"star", "star.fill"})
        EXPECT_NE(sparkle, OrvaneSymbols::resourcePath(QString::fromLatin1(star))) << star;
    const QImage picture = OrvaneSymbols::pixmap("sparkles", 16, QColor(Qt::black), 1.0).toImage();
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            inked += qAlpha(picture.pixel(x, y)) > 128;
    }
    EXPECT_GT(inked, 20);
}

} // namespace orvane::ORVANE_TEST_FILE
