#include "kit/workspace/DateText.h"

#include <memory>
#include <mutex>
#include <optional>
#include <QHash>
#include <QRegularExpression>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace orvane::DateText {

namespace {

const char16_t* skeletonOf(Shape shape) {
    switch (shape) {
    case Shape::month:
        return u"MMM";
    case Shape::monthDay:
        return u"MMMd";
    case Shape::monthDayYear:
        return u"yMMMd";
    case Shape::monthYear:
        return u"yMMM";
    case Shape::weekdayMonthDay:
        return u"MMMMEEEEd";
    case Shape::weekdayMonthDayYear:
        return u"yMMMMEEEEd";
    case Shape::shortWeekdayMonthDayYear:
        return u"yMMMEd";
    }
    return u"MMMd";
}

// The fallback when ICU has no pattern: the shapes as en_US writes them.
QString usFormat(Shape shape) {
    switch (shape) {
    case Shape::month:
        return QStringLiteral("MMM");
    case Shape::monthDay:
        return QStringLiteral("MMM d");
    case Shape::monthDayYear:
        return QStringLiteral("MMM d, yyyy");
    case Shape::monthYear:
        return QStringLiteral("MMM yyyy");
    case Shape::weekdayMonthDay:
        return QStringLiteral("dddd, MMMM d");
    case Shape::weekdayMonthDayYear:
        return QStringLiteral("dddd, MMMM d, yyyy");
    case Shape::shortWeekdayMonthDayYear:
        return QStringLiteral("ddd, MMM d, yyyy");
    }
    return QStringLiteral("MMM d");
}

// Appends `literal` quoted, so that no letter in it reads as a field.
void appendLiteral(QString& out, const QString& literal) {
    if (literal.isEmpty())
        return;
    out += u'\'';
    for (const QChar c : literal) {
        if (c == u'\'')
            out += u"''";
        else
            out += c;
    }
    out += u'\'';
}

// An ICU date pattern as a QLocale format. The date fields a skeleton of the shapes gives
// (era, year, month, day, weekday) map to Qt's; any other field is left out with the
// separator before it.
QString qtFormat(const QString& pattern) {
    QString out;
    QString literal;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // A quoted text, or '' for a quote.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < pattern.size()) {
                if (pattern[j] == u'\'') {
                    if (j + 1 < pattern.size() && pattern[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += pattern[j];
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            literal += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        i += run;
        QString field;
        switch (c.unicode()) {
        case u'y':
        case u'Y':
        case u'u':
            field = run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'M':
        case u'L':
            field = QString(std::min<qsizetype>(run, 4), u'M');
            break;
        case u'd':
            field = run >= 2 ? QStringLiteral("dd") : QStringLiteral("d");
            break;
        case u'E':
        case u'c':
        case u'e':
            field = run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
            break;
        default:
            break;
        }
        if (field.isEmpty()) {
            // A field Qt cannot write (an era): dropped, with the space that led to it.
            if (!out.isEmpty())
                literal.clear();
            continue;
        }
        appendLiteral(out, literal);
        literal.clear();
        out += field;
    }
    appendLiteral(out, literal);
    return out;
}

QByteArray icuLocaleName(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US");
    return locale.name().toLatin1();
}

// Every shape's format in a locale, from one pattern generator: making the generator (reading
// the locale's data) is nearly all of the cost.
QHash<int, QString> generatedFormats(const QByteArray& localeName) {
    QHash<int, QString> formats;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(localeName.constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    const bool made = U_SUCCESS(status) && generator;
    for (const Shape shape : allShapes) {
        QString format;
        if (made) {
            UErrorCode found = U_ZERO_ERROR;
            const icu::UnicodeString pattern =
                generator->getBestPattern(icu::UnicodeString(skeletonOf(shape)), found);
            if (U_SUCCESS(found) && !pattern.isEmpty())
                format =
                    qtFormat(QString(reinterpret_cast<const QChar*>(pattern.getBuffer()), pattern.length()));
        }
        formats.insert(int(shape), format.isEmpty() ? usFormat(shape) : format);
    }
    return formats;
}

} // namespace

QString format(Shape shape, const QLocale& locale) {
    // Made once per locale. One locale's formats are made at a time: a second asker (the main
    // thread, while a worker makes them ahead) waits for them rather than making its own.
    static std::mutex mutex;
    static std::mutex making;
    static QHash<QByteArray, QHash<int, QString>> formats;
    const QByteArray name = icuLocaleName(locale);
    const auto lookUp = [&]() -> std::optional<QString> {
        const std::lock_guard lock(mutex);
        const auto found = formats.constFind(name);
        if (found == formats.cend())
            return std::nullopt;
        return found->value(int(shape));
    };
    if (std::optional<QString> known = lookUp())
        return *known;
    const std::lock_guard makingLock(making);
    if (std::optional<QString> known = lookUp())
        return *known;
    QHash<int, QString> made = generatedFormats(name);
    const QString format = made.value(int(shape));
    const std::lock_guard lock(mutex);
    formats.insert(name, std::move(made));
    return format;
}

void prepare(const QLocale& locale) {
    (void)format(Shape::monthDay, locale);
}

QString text(const QDate& date, Shape shape, const QLocale& locale) {
    if (!date.isValid())
        return {};
    return locale.toString(date, format(shape, locale));
}

QString timeFormat(const QLocale& locale) {
    // Pages and fields never show seconds, whatever the locale's short format holds.
    static const QRegularExpression seconds(QStringLiteral("[.:]?s+"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format.trimmed();
}

QString time(const QTime& time, const QLocale& locale) {
    if (!time.isValid())
        return {};
    return locale.toString(time, timeFormat(locale));
}

QString fieldFormat(const QLocale& locale) {
    // A field is typed in digits, so it keeps the locale's own short date, with the year whole.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString date = locale.dateFormat(QLocale::ShortFormat);
    date.replace(shortYear, QStringLiteral("yyyy"));
    return date.trimmed();
}

QString fieldFormatWithTime(const QLocale& locale) {
    return fieldFormat(locale) + QLatin1Char(' ') + timeFormat(locale);
}

QString withTime(const QDateTime& moment, Shape shape, const QLocale& locale) {
    if (!moment.isValid())
        return {};
    return text(moment.date(), shape, locale) + QStringLiteral(", ") + time(moment.time(), locale);
}

} // namespace orvane::DateText
