/*
 * Turns raw launch values into a LaunchOptions. fromProcess() builds a lookup that asks the
 * arguments first and the environment second, and read() asks that lookup for each key and
 * converts the text it gets. Since read() knows nothing of where a value comes from, another
 * lookup can be passed in its place. Numbers are parsed in the C locale, so the person's regional
 * settings don't change their meaning.
 */
#include "app/shell/LaunchOptions.h"

#include <cmath>
#include <limits>
#include <QLocale>

namespace orvane {

namespace {

// An absent value is false. "Yes" and " TRUE " are true through the trim and lower-casing; other
// text must be a number other than zero, so "1" is true while "0", "on" and empty text are false.
bool readBoolean(const std::optional<QString>& text) {
    if (!text)
        return false;
    const QString value = text->trimmed().toLower();
    if (value == u"yes" || value == u"true")
        return true;
    bool isNumber = false;
    const double number = QLocale::c().toDouble(value, &isNumber);
    return isNumber && number != 0;
}

} // namespace

// "1200x800" gives 1200 by 800. Pieces that are not numbers are dropped before the count, and
// exactly two must remain, so "1200" gives nothing. Only a lower-case x separates.
std::optional<QSizeF> LaunchOptions::parseWindowSize(const QString& text) {
    QList<double> numbers;
    for (const QString& piece : text.split(QLatin1Char('x'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double number = QLocale::c().toDouble(piece, &ok);
        if (ok && !piece.contains(QLatin1Char(' ')))
            numbers.append(number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    return QSizeF(numbers[0], numbers[1]);
}

LaunchOptions LaunchOptions::read(const Lookup& lookup, bool demoFlag) {
    LaunchOptions options;
    if (const auto appearance = lookup(QStringLiteral("OrvaneAppearance")))
        options.appearance = orvaneThemeFromWire(*appearance);
    options.selfTest = readBoolean(lookup(QStringLiteral("OrvaneSelfTest")));
    options.selfTestOutput = lookup(QStringLiteral("OrvaneSelfTestOutput"));
    options.openWindow = lookup(QStringLiteral("OrvaneOpenWindow"));
    options.settingsTab = lookup(QStringLiteral("OrvaneSettingsTab"));
    options.openRoute = lookup(QStringLiteral("OrvaneOpenRoute"));
    options.section = lookup(QStringLiteral("OrvaneSection"));
    options.sheet = lookup(QStringLiteral("OrvaneSheet"));
    options.snapshotDir = lookup(QStringLiteral("OrvaneSnapshotDir"));
    if (const auto delay = lookup(QStringLiteral("OrvaneSnapshotDelay"))) {
        bool ok = false;
        const double seconds = QLocale::c().toDouble(delay->trimmed(), &ok);
        // A missing key keeps the default of 3 seconds, but a key with an unusable value, such as
        // "abc", "-2" or "inf", means no delay.
        options.snapshotDelay = ok && std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    }
    options.exitAfterFirstPaint = readBoolean(lookup(QStringLiteral("OrvaneExitAfterFirstPaint")));
    options.exitAfterContentPaint = readBoolean(lookup(QStringLiteral("OrvaneExitAfterContentPaint")));
    options.onboardingPreview = readBoolean(lookup(QStringLiteral("OrvaneOnboardingPreview")));
    options.windowSize = parseWindowSize(lookup(QStringLiteral("OrvaneWindowSize")).value_or(QString()));
    options.demoMode = demoFlag;
    return options;
}

// With the default delay of 3, an afterMs of 500 gives 3500. The sum is made in double because
// converting an out-of-range double to int is undefined; the limits are checked first, and a
// negative total becomes 0.
int LaunchOptions::snapshotDelayMs(int afterMs) const {
    constexpr int longest = std::numeric_limits<int>::max();
    const double total = double(afterMs) + snapshotDelay * 1000;
    if (!(total < double(longest))) // also a delay that is not a number
        return longest;
    return total > 0 ? int(total) : 0;
}

LaunchOptions::Lookup LaunchOptions::argumentLookup(const QStringList& arguments) {
    // The list is captured by value, so the lookup stays valid after the caller's list is gone.
    return [arguments](const QString& key) -> std::optional<QString> {
        // Starts at 1 to pass over the program name; the first match wins.
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& argument = arguments[i];
            for (const QString& prefix : {QStringLiteral("--"), QStringLiteral("-")}) {
                const QString name = prefix + key;
                // The next argument is taken as the value whatever it looks like, even with a
                // leading dash. A bare key at the very end has no value and counts as not found.
                if (argument == name && i + 1 < arguments.size())
                    return arguments[i + 1];
                if (argument.startsWith(name + QLatin1Char('=')))
                    return argument.mid(name.size() + 1);
            }
        }
        return std::nullopt;
    };
}

LaunchOptions LaunchOptions::fromProcess(const QStringList& arguments) {
    const Lookup fromArguments = argumentLookup(arguments);
    const Lookup lookup = [fromArguments](const QString& key) -> std::optional<QString> {
        // Presence decides, not content: "--OrvaneSheet=" yields an empty string, and the
        // environment is then not asked.
        if (auto value = fromArguments(key))
            return value;
        if (qEnvironmentVariableIsSet(key.toLatin1().constData()))
            return qEnvironmentVariable(key.toLatin1().constData());
        return std::nullopt;
    };
    return read(lookup, arguments.contains(QStringLiteral("--demo")));
}

} // namespace orvane
