/*
 * Parses and formats the texts of the playbook editor and supplies its choices and explanations.
 * The parsers for amounts and times return nothing for text they can't read, and leave the wording
 * of the error to the caller; the functions with "problem" in their name return the sentence to
 * show, or nothing when all is well. Days count from 1 for Sunday to 7 for Saturday, and times are
 * minutes after midnight, up to 1440 for the end of the day. Nothing is kept between calls except
 * constant tables.
 */
#include "agent/playbook/PlaybookFields.h"

#include "agent/playbook/ResponderPlaybook.h"
#include "api/core/TextTrim.h"

#include <algorithm>
#include <QSet>

namespace orvane::PlaybookFields {

using namespace Qt::Literals::StringLiterals;

namespace {

// Compares with '0' to '9' because QChar::isDigit would also accept the digits of other scripts.
// An empty text passes, so callers test for that themselves.
bool allAsciiDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// CR and LF each count as a break, so a CRLF pair makes an empty line between them, which lines
// drops.
bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString Window::id() const {
    // Built from the values alone, so equal windows share an id: Monday 09:00 to 17:00 is
    // 2-540-1020.
    return u"%1-%2-%3"_s.arg(weekday).arg(startMinutes).arg(endMinutes);
}

const QList<Window>& defaultWindows() {
    // Monday to Friday, 09:00 (540) to 17:00 (1020).
    static const QList<Window> windows{
        {2, 540, 1020}, {3, 540, 1020}, {4, 540, 1020}, {5, 540, 1020}, {6, 540, 1020}};
    return windows;
}

const QList<qint64>& followUpHourPresets() {
    static const QList<qint64> presets{4, 8, 24, 48, 72, 168};
    return presets;
}

// Reads "$1,234.5" as 123450, ".5" as 50 and "5." as 500. A minus sign is refused along with every
// other character that is not a digit or a point.
std::optional<qint64> cents(const QString& typed) {
    QString text = typed.trimmed();
    if (text.startsWith(u'$'))
        text.remove(0, 1);
    text.remove(u',');
    text = trimSpacesAndTabs(text);
    if (text.isEmpty())
        return std::nullopt;
    if (!std::all_of(text.cbegin(), text.cend(),
                     [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); }))
        return std::nullopt;
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && text.indexOf(u'.', point + 1) >= 0)
        return std::nullopt;
    QStringView whole = point >= 0 ? QStringView(text).left(point) : QStringView(text);
    const QStringView fraction = point >= 0 ? QStringView(text).mid(point + 1) : QStringView();
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt; // a lone point is no amount
    // Leading zeros go first, so that the length test below measures the size of the number and
    // not its padding.
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    if (whole.size() > 10)
        return std::nullopt; // far above the largest amount, and would not fit
    // Decimal digits all the way: no binary fraction can turn 1.005 into 100 cents.
    qint64 amount = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // Missing decimals count as zero, which lets "1.5" and "1" share the sum below.
    const auto digit = [&](qsizetype i) -> qint64 {
        return i < fraction.size() ? fraction[i].unicode() - u'0' : 0;
    };
    amount += digit(0) * 10 + digit(1);
    // Only the third decimal decides the rounding: 1.005 gives 101 and 1.0049 gives 100.
    if (digit(2) >= 5)
        ++amount; // halves round up
    if (amount > 2147483647)
        return std::nullopt;
    return amount;
}

QString dollars(qint64 cents) {
    // The subtraction is done unsigned because negating the lowest qint64 would overflow. For -5
    // the magnitude is 5 and the text -0.05, the sign being put in front separately.
    const quint64 magnitude = cents < 0 ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    return (cents < 0 ? u"-"_s : QString()) + QString::number(magnitude / 100) + u'.' +
           u"%1"_s.arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// "75001, 7500;75001" gives 75001 once as valid and 7500 as invalid. Valid codes keep the order in
// which they first appear, while invalid ones are kept with repeats.
PostalCodes postalCodes(const QString& text) {
    PostalCodes out;
    QString token;
    const auto flush = [&] {
        if (token.isEmpty())
            return;
        if (token.size() == 5 && allAsciiDigits(token)) {
            if (!out.valid.contains(token))
                out.valid.append(token);
        } else {
            out.invalid.append(token);
        }
        token.clear();
    };
    for (const QChar c : text) {
        if (c == u',' || c == u';' || c.isSpace())
            flush();
        else
            token.append(c);
    }
    // The last code has no separator after it, so it is still waiting in token here.
    flush();
    return out;
}

QList<QString> lines(const QString& text) {
    QList<QString> out;
    qsizetype start = 0;
    // The loop runs one step past the last character, so the end of the text closes the last line
    // just as a break would.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text.at(i)))
            continue;
        const QString line = trimSpacesAndTabs(text.mid(start, i - start));
        if (!line.isEmpty())
            out.append(line);
        start = i + 1;
    }
    return out;
}

// Reads "9:30 PM" as 1290, "9a" as 540 and "17:00" as 1020. Minutes need two digits when given, so
// "9:5" is refused.
std::optional<qint64> minutes(const QString& typed) {
    QString text = typed.toLower();
    text.remove(u' ');
    std::optional<bool> afternoon;
    for (const auto& [ending, pm] :
         {std::pair{"am"_L1, false}, {"pm"_L1, true}, {"a"_L1, false}, {"p"_L1, true}}) {
        if (text.endsWith(ending)) {
            text.chop(ending.size());
            afternoon = pm;
            // One ending at most is removed, so "9pam" leaves "9p" and fails the digit test.
            break;
        }
    }
    const QStringList pieces = text.split(u':');
    if (pieces.isEmpty() || pieces.size() > 2)
        return std::nullopt;
    for (const QString& piece : pieces) {
        if (piece.isEmpty() || !allAsciiDigits(piece))
            return std::nullopt;
    }
    bool fits = false;
    // The hour can have any number of digits, so the conversion itself may fail; the minutes are
    // limited to two and can't.
    qint64 hour = pieces[0].toLongLong(&fits);
    if (!fits)
        return std::nullopt;
    qint64 minute = 0;
    if (pieces.size() == 2) {
        if (pieces[1].size() != 2)
            return std::nullopt;
        minute = pieces[1].toLongLong();
        if (minute > 59)
            return std::nullopt;
    }
    if (afternoon) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // Twelve counts as zero before the half day is added: 12am gives hour 0 and 12pm gives
        // hour 12.
        hour = (hour == 12 ? 0 : hour) + (*afternoon ? 12 : 0);
    }
    if (hour > 24)
        return std::nullopt; // keeps the product below from overflowing
    const qint64 result = hour * 60 + minute;
    // 24:00 gives 1440 and is allowed as a closing time; 24:01 is not.
    if (result > 1440)
        return std::nullopt;
    return result;
}

QString weekdayName(qint64 weekday) {
    static const std::array<QString, 7> names{u"Sunday"_s,   u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s,
                                              u"Thursday"_s, u"Friday"_s, u"Saturday"_s};
    if (weekday >= 1 && weekday <= 7)
        return names[static_cast<size_t>(weekday - 1)];
    return u"Day "_s + QString::number(weekday);
}

// Sorts the week from Monday (0) to Sunday (6); a number that is no weekday gets 9 and goes last.
int weekdayOrder(qint64 weekday) {
    if (weekday == 1)
        return 6;
    if (weekday >= 2 && weekday <= 7)
        return static_cast<int>(weekday - 2);
    return 9;
}

// The order matters: the last message names the weekday, which has been checked by then. An
// opening can't run past midnight, since 22:00 to 02:00 has its start after its end.
std::optional<QString> windowProblem(qint64 weekday, qint64 start, qint64 end) {
    if (weekday < 1 || weekday > 7)
        return u"Choose a weekday."_s;
    if (start < 0 || start > 1439 || end < 1 || end > 1440)
        return u"Use times within one day."_s;
    if (start >= end)
        return weekdayName(weekday) + u": the opening must start before it ends."_s;
    return std::nullopt;
}

// Drops repeats but does not merge openings that overlap. Sorting goes by day, start and end, so a
// Sunday opening comes after Saturday's although its number is 1.
QList<Window> normalizedWindows(const QList<Window>& windows) {
    QList<Window> out;
    for (const Window& window : windows) {
        if (!out.contains(window))
            out.append(window);
    }
    std::stable_sort(out.begin(), out.end(), [](const Window& a, const Window& b) {
        return std::tuple(weekdayOrder(a.weekday), a.startMinutes, a.endMinutes) <
               std::tuple(weekdayOrder(b.weekday), b.startMinutes, b.endMinutes);
    });
    return out;
}

std::optional<QString> normalizedTeamKey(const std::optional<QString>& key) {
    if (!key)
        return std::nullopt;
    const QString normalized = key->trimmed().toUpper();
    return normalized.isEmpty() ? std::nullopt : std::optional<QString>(normalized);
}

// The choice without a key comes first. Teams follow by name regardless of case, with the key
// settling ties so the order doesn't depend on the input.
QList<TeamOption> teamOptions(const QList<Team>& teams, const std::optional<QString>& chosenKey) {
    QList<TeamOption> out{{std::nullopt, u"The workspace’s only team"_s}};
    QList<Team> sorted = teams;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Team& a, const Team& b) {
        const QString left = a.name.toLower();
        const QString right = b.name.toLower();
        return left != right ? left < right : a.key < b.key;
    });
    QSet<QString> seen;
    for (const Team& team : sorted) {
        const std::optional<QString> key = normalizedTeamKey(team.key);
        // Keys are compared in normalized form, so "eng" and "ENG" give one option, and a team
        // with a blank key gives none.
        if (!key || seen.contains(*key))
            continue;
        seen.insert(*key);
        out.append({key, team.name + u" · "_s + *key});
    }
    // A stored key that no team has is still offered, so the editor can show the current choice.
    if (const auto chosen = normalizedTeamKey(chosenKey); chosen && !seen.contains(*chosen))
        out.append({chosen, *chosen + u" (not in this workspace)"_s});
    return out;
}

std::optional<QString> teamProblem(const std::optional<QList<Team>>& teams,
                                   const std::optional<QString>& chosenKey, bool followUpsOn) {
    // Without a team list nothing can be judged, and with follow-ups off the choice has no effect.
    if (!teams || !followUpsOn)
        return std::nullopt;
    if (const auto key = normalizedTeamKey(chosenKey)) {
        const bool known = std::any_of(teams->cbegin(), teams->cend(),
                                       [&](const Team& team) { return normalizedTeamKey(team.key) == key; });
        if (known)
            return std::nullopt;
        return u"This workspace has no team "_s + *key +
               u", so follow-up issues would fail. Choose one of its teams."_s;
    }
    // With no key chosen, a single team is unambiguous, so only two or more call for a choice.
    if (teams->size() < 2)
        return std::nullopt;
    return u"This workspace has "_s + QString::number(teams->size()) +
           u" teams. Choose the one follow-up issues go to, or they are skipped."_s;
}

QList<qint64> hourChoices(qint64 current) {
    QList<qint64> choices = followUpHourPresets();
    // A stored value between the presets gets its own entry, so 36 appears between 24 and 48; one
    // outside 1 to 168 is not added.
    if (current >= 1 && current <= 168 && !choices.contains(current))
        choices.append(current);
    std::sort(choices.begin(), choices.end());
    return choices;
}

QString hoursLabel(qint64 hours) {
    // Tested first, as 168 is also a multiple of 24 and would otherwise read "7 days". Only whole
    // days are shown as days: 48 gives "2 days" but 36 gives "36 hours".
    if (hours == 168)
        return u"1 week"_s;
    if (hours < 24 || hours % 24 != 0)
        return hours == 1 ? u"1 hour"_s : QString::number(hours) + u" hours"_s;
    return hours == 24 ? u"1 day"_s : QString::number(hours / 24) + u" days"_s;
}

QString limitsSentence(qint64 perHour, qint64 perDay) {
    const QString limits = u"On its own the agent makes at most "_s + QString::number(perHour) +
                           u" changes an hour and "_s + QString::number(perDay) +
                           u" a day from this computer. "_s;
    const qint64 quote = ResponderPlaybook::Autonomy::quoteDraftWrites;
    // The smaller limit decides whether a draft fits, and a limit equal to the cost is enough.
    // When both are too small, the hour is the one named.
    if (std::min(perHour, perDay) < quote) {
        // No promise of what the limits never let through.
        const bool hourly = perHour < quote;
        return limits + u"A quote draft needs "_s + QString::number(quote) + u" changes, more than the "_s +
               (hourly ? u"hour"_s : u"day"_s) +
               u" allows, so none is made. Past the limits, follow-ups and notes wait; leads are still "
               u"captured and replies continue."_s;
    }
    return limits + u"Past that, follow-ups, quote drafts and notes wait; leads are still "
                    u"captured and replies continue."_s;
}

} // namespace orvane::PlaybookFields
