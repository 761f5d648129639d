/*
 * Turns spoken date words into YYYY-MM-DD strings and names the day ranges used for due filters.
 * parse() normalizes the phrase, tries fixed phrases, then weekdays, "in N units" and month-day
 * forms, and gives none when nothing fits. Both parse() and dueRange() first reduce the moment to
 * a calendar day in the given zone and do the rest in whole days. The lookup tables are built once
 * and hold lowercase keys, so text has to be normalized before it reaches them.
 */
#include "ai/drafting/NaturalDate.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace orvane::NaturalDate {

using namespace Qt::StringLiterals;

namespace {

// Dropped from the front of a phrase by normalizePhrase(). "this", "next" and "in" must stay out,
// because the weekday and offset forms are recognized by them.
const QStringList& leadWords() {
    static const QStringList words{u"due"_s, u"by"_s, u"on"_s, u"for"_s, u"the"_s};
    return words;
}

// The numbering has to agree with weekdayIndex(), since weekdayPhrase() subtracts one from the
// other.
const QHash<QString, int>& weekdays() {
    static const QHash<QString, int> table{{u"sunday"_s, 0},    {u"monday"_s, 1},   {u"tuesday"_s, 2},
                                           {u"wednesday"_s, 3}, {u"thursday"_s, 4}, {u"friday"_s, 5},
                                           {u"saturday"_s, 6}};
    return table;
}

// "a" and "an" make "in a week" work. Counts above twelve are understood as digits only, up to 99.
const QHash<QString, int>& countWords() {
    static const QHash<QString, int> table{
        {u"a"_s, 1},    {u"an"_s, 1},   {u"one"_s, 1},     {u"two"_s, 2},    {u"three"_s, 3},
        {u"four"_s, 4}, {u"five"_s, 5}, {u"six"_s, 6},     {u"seven"_s, 7},  {u"eight"_s, 8},
        {u"nine"_s, 9}, {u"ten"_s, 10}, {u"eleven"_s, 11}, {u"twelve"_s, 12}};
    return table;
}

const QHash<QString, int>& monthNumbers() {
    static const QHash<QString, int> table{
        {u"january"_s, 1},   {u"jan"_s, 1},   {u"february"_s, 2},  {u"feb"_s, 2},      {u"march"_s, 3},
        {u"mar"_s, 3},       {u"april"_s, 4}, {u"apr"_s, 4},       {u"may"_s, 5},      {u"june"_s, 6},
        {u"jun"_s, 6},       {u"july"_s, 7},  {u"jul"_s, 7},       {u"august"_s, 8},   {u"aug"_s, 8},
        {u"september"_s, 9}, {u"sep"_s, 9},   {u"sept"_s, 9},      {u"october"_s, 10}, {u"oct"_s, 10},
        {u"november"_s, 11}, {u"nov"_s, 11},  {u"december"_s, 12}, {u"dec"_s, 12}};
    return table;
}

// From "twenty first" on, some keys hold a space, so callers join two words before looking them
// up.
const QHash<QString, int>& ordinalWords() {
    static const QHash<QString, int> table{
        {u"first"_s, 1},          {u"second"_s, 2},        {u"third"_s, 3},
        {u"fourth"_s, 4},         {u"fifth"_s, 5},         {u"sixth"_s, 6},
        {u"seventh"_s, 7},        {u"eighth"_s, 8},        {u"ninth"_s, 9},
        {u"tenth"_s, 10},         {u"eleventh"_s, 11},     {u"twelfth"_s, 12},
        {u"thirteenth"_s, 13},    {u"fourteenth"_s, 14},   {u"fifteenth"_s, 15},
        {u"sixteenth"_s, 16},     {u"seventeenth"_s, 17},  {u"eighteenth"_s, 18},
        {u"nineteenth"_s, 19},    {u"twentieth"_s, 20},    {u"twenty first"_s, 21},
        {u"twenty second"_s, 22}, {u"twenty third"_s, 23}, {u"twenty fourth"_s, 24},
        {u"twenty fifth"_s, 25},  {u"twenty sixth"_s, 26}, {u"twenty seventh"_s, 27},
        {u"twenty eighth"_s, 28}, {u"twenty ninth"_s, 29}, {u"thirtieth"_s, 30},
        {u"thirty first"_s, 31}};
    return table;
}

// Sunday 0 … Saturday 6, whatever the locale's first day of the week.
int weekdayIndex(const QDate& day) {
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the others
    // alone.
    return day.dayOfWeek() % 7;
}

// A text of at most two numeric characters, as a number.
std::optional<int> smallNumber(const QString& text) {
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        // Signs and separators are refused here, so a result lies between 0 and 99.
        if (!c.isDigit())
            return std::nullopt;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Zero is accepted, so "in 0 days" means today.
std::optional<int> count(const QString& text) {
    const auto word = countWords().constFind(text);
    if (word != countWords().cend())
        return *word;
    return smallNumber(text);
}

// Accepts an ordinal word, a bare number or a number with a suffix: "third", "3" and "3rd" all
// give 3. The range check knows nothing of the month; monthDay() leaves that to QDate.
std::optional<int> dayOfMonth(const QString& text) {
    std::optional<int> day;
    const auto ordinal = ordinalWords().constFind(text);
    if (ordinal != ordinalWords().cend()) {
        day = *ordinal;
    } else {
        QString digits = text;
        for (const char* suffix : {"st", "nd", "rd", "th"}) {
            if (digits.endsWith(QLatin1StringView(suffix))) {
                digits.chop(2);
                // At most one suffix is cut, and it is not matched against the number.
                break;
            }
        }
        day = smallNumber(digits);
    }
    if (day && (*day < 1 || *day > 31))
        return std::nullopt;
    return day;
}

std::optional<QDate> weekdayPhrase(const QStringList& words, const QDate& today) {
    QString name;
    bool next = false;
    if (words.size() == 1) {
        name = words.first();
    } else if (words.size() == 2 && (words.first() == u"this"_s || words.first() == u"next"_s)) {
        name = words.at(1);
        next = words.first() == u"next"_s;
    } else {
        return std::nullopt;
    }
    const auto target = weekdays().constFind(name);
    if (target == weekdays().cend())
        return std::nullopt;
    // Adding 7 before the remainder keeps it from going negative. On a Wednesday (3), "friday" (5)
    // is 2 days ahead and "monday" (1) is (1 - 3 + 7) % 7 = 5.
    int days = ((*target - weekdayIndex(today)) + 7) % 7;
    // Naming today's own weekday means the one a week from now, so the result is never today.
    if (days == 0)
        days = 7;
    // "next" adds a full week to the coming one: on a Wednesday, "next friday" is 9 days ahead,
    // while "this friday" is 2, the same as plain "friday".
    return today.addDays(days + (next ? 7 : 0));
}

// "in N days", "in N weeks", "in N months". An outer none: not this form.
std::optional<std::optional<QDate>> relativeOffset(const QStringList& words, const QDate& today) {
    if ((words.size() != 3 && words.size() != 4) || words.first() != u"in"_s)
        return std::nullopt;
    const QString unit = words.last();
    // Everything between "in" and the unit is the count, looked up as one text.
    const auto n = count(words.mid(1, words.size() - 2).join(u' '));
    if (!n)
        return std::nullopt;
    if (unit == u"day"_s || unit == u"days"_s)
        return std::optional<QDate>(today.addDays(*n));
    if (unit == u"week"_s || unit == u"weeks"_s)
        return std::optional<QDate>(today.addDays(7 * qint64(*n)));
    if (unit == u"month"_s || unit == u"months"_s) {
        // addMonths() falls back to the last day of a shorter month: one month after 31 January is
        // 28 or 29 February.
        const QDate later = today.addMonths(*n);
        // Both branches yield an inner optional, so an invalid date is reported as "this form, but
        // no date" and parse() stops there.
        return later.isValid() ? std::optional<QDate>(later) : std::optional<QDate>(std::nullopt);
    }
    return std::nullopt;
}

std::optional<QDate> monthDay(QStringList words, const QDate& today) {
    std::optional<int> year;
    // Three words are required so that the month and day remain after the year is taken: "may 5
    // 2027" leaves "may 5".
    if (words.size() >= 3 && words.last().size() == 4) {
        bool ok = false;
        const int value = words.last().toInt(&ok);
        if (ok) {
            year = value;
            words.removeLast();
        }
    }
    std::optional<int> month;
    std::optional<int> day;
    const auto monthOf = [](const QString& word) -> std::optional<int> {
        const auto found = monthNumbers().constFind(word);
        return found == monthNumbers().cend() ? std::nullopt : std::optional<int>(*found);
    };
    // Month first: "september 21st" or "september twenty first". The two branches below take day
    // first with "of", for a one-word and a two-word day, and run only while no day has been
    // found.
    if ((words.size() == 2 || words.size() == 3) && monthOf(words.first())) {
        month = monthOf(words.first());
        day = dayOfMonth(words.mid(1).join(u' '));
    }
    if (!day && words.size() == 3 && words.at(1) == u"of"_s && monthOf(words.at(2))) {
        month = monthOf(words.at(2));
        day = dayOfMonth(words.first());
    }
    if (!day && words.size() == 4 && words.at(2) == u"of"_s && monthOf(words.at(3))) {
        month = monthOf(words.at(3));
        day = dayOfMonth(words.mid(0, 2).join(u' '));
    }
    if (!month || !day)
        return std::nullopt;
    // A day past its month's end (31 April) is refused rather than rolled into the next month.
    if (year) {
        const QDate date(*year, *month, *day);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    // Without a year the next occurrence is meant, today included. On 10 June 2025, "june 10"
    // stays in 2025 and "june 9" becomes 2026-06-09. 29 February gives none when the year tried
    // has no such day.
    QDate date(today.year(), *month, *day);
    if (date.isValid() && date < today)
        date = QDate(today.year() + 1, *month, *day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// The zone decides the day: 23:30 UTC on the 1st is already the 2nd at UTC+2.
QDate today(const QDateTime& now, const QTimeZone& zone) {
    return now.toTimeZone(zone).date();
}

} // namespace

QString toRaw(DueWithin window) {
    switch (window) {
    case DueWithin::today:
        return u"today"_s;
    case DueWithin::tomorrow:
        return u"tomorrow"_s;
    case DueWithin::this_week:
        return u"this_week"_s;
    case DueWithin::next_week:
        return u"next_week"_s;
    case DueWithin::overdue:
        return u"overdue"_s;
    }
    return QString();
}

// Searches through toRaw(), so the spelling lives in one place and must match exactly, case
// included. A new window has to be added to this list as well as to the switch.
std::optional<DueWithin> dueWithinFromRaw(const QString& text) {
    for (DueWithin window : {DueWithin::today, DueWithin::tomorrow, DueWithin::this_week,
                             DueWithin::next_week, DueWithin::overdue}) {
        if (toRaw(window) == text)
            return window;
    }
    return std::nullopt;
}

// Zero padding gives fixed widths, as in 2025-03-07, so four-digit years sort as text in date
// order. An invalid day becomes the same string that opens the overdue range.
QString dayString(const QDate& day) {
    if (!day.isValid())
        return u"1970-01-01"_s;
    return u"%1-%2-%3"_s.arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString dayString(const QDateTime& moment, const QTimeZone& zone) {
    return dayString(moment.toTimeZone(zone).date());
}

QString normalizePhrase(const QString& phrase) {
    QString lowered = phrase.toLower();
    lowered.remove(u'.');
    lowered.remove(u',');
    lowered.remove(u'!');
    lowered.remove(u'?');
    QStringList words = lowered.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    // The last word is kept even if it is a lead word. "Due by the 5th of May." becomes "5th of
    // may".
    while (words.size() > 1 && leadWords().contains(words.first()))
        words.removeFirst();
    return words.join(u' ');
}

std::optional<QString> parse(const QString& phrase, const QDateTime& now, const QTimeZone& zone) {
    const QString p = normalizePhrase(phrase);
    if (p.isEmpty())
        return std::nullopt;
    const QDate day = today(now, zone);
    const int w = weekdayIndex(day);
    if (p == u"today"_s)
        return dayString(day);
    if (p == u"tomorrow"_s)
        return dayString(day.addDays(1));
    if (p == u"day after tomorrow"_s)
        return dayString(day.addDays(2));
    if (p == u"next week"_s) {
        // The coming Monday: 5 days on from a Wednesday (3), 1 from a Sunday (0), and 7 from a
        // Monday, where the formula gives 0.
        int days = ((1 - w) + 7) % 7;
        return dayString(day.addDays(days == 0 ? 7 : days));
    }
    if (p == u"end of week"_s || p == u"end of the week"_s) {
        // The week ends on Friday here. On a Friday that is today; on a Saturday (6) it is (5 - 6
        // + 7) % 7 = 6 days ahead.
        if (w == 5)
            return dayString(day);
        return dayString(day.addDays(((5 - w) + 7) % 7));
    }
    if (p == u"end of month"_s || p == u"end of the month"_s)
        return dayString(QDate(day.year(), day.month(), day.daysInMonth()));
    const QStringList words = p.split(u' ', Qt::SkipEmptyParts);
    if (const auto weekday = weekdayPhrase(words, day))
        return dayString(*weekday);
    // The outer optional says whether the phrase had this form, the inner whether it gave a real
    // date.
    if (const auto relative = relativeOffset(words, day)) {
        if (!*relative)
            return std::nullopt;
        return dayString(**relative);
    }
    if (const auto date = monthDay(words, day))
        return dayString(*date);
    return std::nullopt;
}

// Both ends of the range are included, and weeks run Monday to Sunday.
std::pair<QString, QString> dueRange(DueWithin window, const QDateTime& now, const QTimeZone& zone) {
    const QDate day = today(now, zone);
    const int w1 = weekdayIndex(day) + 1; // 1 = Sunday … 7 = Saturday
    // For a Wednesday (w1 = 4) this is 4 days, for a Saturday (7) it is 1. A Sunday closes its own
    // week, so this_week is then that single day.
    int toSunday = (8 - w1) % 7;
    const QDate sunday = w1 == 1 ? day : day.addDays(toSunday == 0 ? 7 : toSunday);
    switch (window) {
    case DueWithin::today:
        return {dayString(day), dayString(day)};
    case DueWithin::tomorrow:
        return {dayString(day.addDays(1)), dayString(day.addDays(1))};
    case DueWithin::this_week:
        return {dayString(day), dayString(sunday)};
    case DueWithin::next_week: {
        const int sundayWeekday = weekdayIndex(sunday) + 1;
        // sunday is day 1 in this numbering, so the step is (9 - 1) % 7 = 1, the Monday right
        // after this_week ends.
        int toMonday = (9 - sundayWeekday) % 7;
        const QDate monday = sunday.addDays(toMonday == 0 ? 7 : toMonday);
        return {dayString(monday), dayString(monday.addDays(6))};
    }
    case DueWithin::overdue:
        // Ends yesterday, so something due today is not yet overdue.
        return {u"1970-01-01"_s, dayString(day.addDays(-1))};
    }
    return {};
}

} // namespace orvane::NaturalDate
