#pragma once

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// How the playbook editor reads and shows what the person types: money, ZIP codes, lists,
// clock times, weekly openings, the follow-up team menu and the change-limit sentence.
// Pure functions.
namespace PlaybookFields {

// A weekly opening: weekday 1 = Sunday … 7 = Saturday, minutes after midnight.
struct Window {
    qint64 weekday = 0;
    qint64 startMinutes = 0;
    qint64 endMinutes = 0;
    QString id() const; // "2-540-1020"
    friend bool operator==(const Window&, const Window&) = default;
};

struct Team {
    QString key;
    QString name;
    friend bool operator==(const Team&, const Team&) = default;
};

// One entry of the follow-up team menu; no key is "the workspace's only team".
struct TeamOption {
    std::optional<QString> key;
    QString label;
    QString id() const { return key.value_or(QString()); }
    friend bool operator==(const TeamOption&, const TeamOption&) = default;
};

struct PostalCodes {
    QList<QString> valid;   // five digits, each once, first-seen order
    QList<QString> invalid; // every other token, repeats kept
    friend bool operator==(const PostalCodes&, const PostalCodes&) = default;
};

const QList<Window>& defaultWindows();
const QList<qint64>& followUpHourPresets();

// Dollars typed as decimal text ("$1,234.50") to whole cents; read as decimal digits, never
// through a floating-point number. None for anything else.
std::optional<qint64> cents(const QString& text);
QString dollars(qint64 cents);
PostalCodes postalCodes(const QString& text);
QList<QString> lines(const QString& text);
// "9", "09:00", "9:30 PM", "5p" … to minutes after midnight (0 to 1440).
std::optional<qint64> minutes(const QString& text);
QString weekdayName(qint64 weekday);
// Monday 0 … Sunday 6; any other number 9.
int weekdayOrder(qint64 weekday);
std::optional<QString> windowProblem(qint64 weekday, qint64 start, qint64 end);
// Exact duplicates dropped, sorted Monday first, then by start and end.
QList<Window> normalizedWindows(const QList<Window>& windows);
// Trimmed and upper-cased; none when nothing is left.
std::optional<QString> normalizedTeamKey(const std::optional<QString>& key);
QList<TeamOption> teamOptions(const QList<Team>& teams, const std::optional<QString>& chosenKey);
std::optional<QString> teamProblem(const std::optional<QList<Team>>& teams,
                                   const std::optional<QString>& chosenKey, bool followUpsOn);
QList<qint64> hourChoices(qint64 current);
QString hoursLabel(qint64 hours);
QString limitsSentence(qint64 perHour, qint64 perDay);

} // namespace PlaybookFields

} // namespace orvane
