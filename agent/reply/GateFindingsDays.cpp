// The reply gate's reader of days of the week: ICU's names of the days in every language the
// business's customers write, the spans a joiner makes of two of them, the words that cover the
// working days or the weekend, and whether the clause says the day is closed or booked.

#include "agent/reply/GateFindingsParts.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/GateWordFilter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

using vocabulary::Mark;

std::optional<QString> wordsOf(const QString& text, qsizetype from, qsizetype to, bool firstOnly = false);

namespace {

// Languages whose days are read by their full names though the gate reads no other word of
// theirs: their abbreviations ("so", "ne", "mar") are everyday words of the languages read.
constexpr std::array<const char*, 18> dayOnlyLanguages{"cs", "ro", "hu", "fi", "sw", "fil", "bn", "fa", "ur",
                                                       "ta", "ca", "sk", "hr", "sr", "bg",  "lt", "et", "af"};

constexpr int allDays = 0xFE; // bits 1 to 7

// A way a day, or days, are written.
struct DayName {
    QString text;
    int days = 0;
    // Read as a day on its own; else only as an end of a span ("Mo–Fr", "月〜金"), for alone it
    // is an everyday word too ("Mo", "月", "गुरु").
    bool alone = true;
    bool exactCase = false; // written as ICU writes it, capital and all ("Sat", not "sat")
    bool week = false;      // a word for several days ("weekdays")
    bool rate = false;      // after a figure, the period of a rate ("450 sq ft every day")
    bool working = false;   // a word for the working days ("weekdays", "hari kerja")
};

enum class Edges { both, prefixed, leftOnly, none };

// How a name's script marks its ends: words between blanks, Hebrew's and Arabic's glued prefix
// letters, Korean's particles glued after, and none in the scripts written without blanks.
Edges edgesOf(QChar first) {
    if (isUnspacedScript(first))
        return Edges::none;
    switch (first.script()) {
    case QChar::Script_Hangul:
        return Edges::leftOnly;
    case QChar::Script_Hebrew:
    case QChar::Script_Arabic:
        return Edges::prefixed;
    default:
        return Edges::both;
    }
}

bool isWordUnit(QChar c) {
    // Most text is ASCII: its letters and digits are told apart here, the rest by their category.
    const char16_t unit = c.unicode();
    if (unit < 0x80)
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
               (unit >= u'0' && unit <= u'9');
    return isLetter(c) || c.isDigit();
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length())
        .normalized(QString::NormalizationForm_KC);
}

// The days ICU's weekend data gives the language's likely region as its weekend, or 0.
int weekendOf(const char* language) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(language);
    locale.addLikelySubtags(status);
    status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status) || !calendar)
        return 0;
    int weekend = 0;
    for (int day = 1; day <= 7; ++day) {
        UErrorCode dayStatus = U_ZERO_ERROR;
        if (calendar->getDayOfWeekType(UCalendarDaysOfWeek(day), dayStatus) != UCAL_WEEKDAY &&
            U_SUCCESS(dayStatus))
            weekend |= 1 << day;
    }
    return weekend;
}

// An abbreviation that sets itself apart from the language's everyday words by how it is written
// (a point, a geresh, a blank or a digit; a capital in a script with capitals; two letters or more
// in a script without blanks) stands alone; the rest only end a span.
bool standsAlone(const QString& abbreviation) {
    if (abbreviation.size() < 2)
        return false;
    if (std::any_of(abbreviation.begin(), abbreviation.end(),
                    [](QChar c) { return c == u'.' || c == u'\u05F3' || c == u' ' || c.isDigit(); }))
        return true;
    const QChar first = abbreviation[0];
    if (isUnspacedScript(first) || first.script() == QChar::Script_Hangul)
        return true;
    return abbreviation.size() >= 3 && first.isUpper();
}

char16_t folded(QChar c) {
    const char16_t unit = c.unicode();
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
    return c.toCaseFolded().unicode();
}

// The first two units of a name, folded, as one key.
quint32 pairKey(QChar first, QChar second) {
    return quint32(folded(first)) << 16 | folded(second);
}

struct Names {
    // Each list the longest first: a name that starts with an ASCII unit by its first two units
    // folded, the others by their first.
    QHash<quint32, QList<DayName>> ascii;
    QHash<char16_t, QList<DayName>> other;
    QSet<QString> joiners;
    QList<QString> closed;
    QList<QString> closing;    // closed words and verbs of closing: turned, they open the day
    QList<QString> working;    // verbs of working: turned, they close the day
    QList<QString> notWorking; // a verb of working with its language's negation glued on
    QList<QString> exceptions; // after a day refused, they leave it to the customer ("unless")
    QSet<QString> negations;
    QSet<QString> lastNegations; // ending the clause after a verb of closing ("schließen … nie")
    QSet<QString> beings;        // a verb of being between a negation and a closed word ("nie jest")
    QSet<QString> regrets;       // a word of regret before a negation at the end ("leider nicht")
    QSet<QString> regretsAfter;  // a clause of regret after the day's ("…le samedi, désolés.")
    QSet<QString> subjects;      // between a verb and its negation ("jobbar vi inte")
    QSet<QString> deniedLast;    // working denied with the verb last ("काम नहीं करते")
    QSet<QString> beforeLast;    // between the day and that phrase ("को", "हम")
    QSet<QString> notAfter; // a negation written after the closed word it turns ("बंद नहीं")
    QList<QString> contrasts;
    QSet<QString> wishes;
    QList<QString> offers;
    QList<QString> wishTails;     // a wish's words after the day ("周末愉快", "주말 잘 보내세요")
    QList<QString> wishWith;      // words that go on with a wish said before the day ("with your…")
    QSet<QString> hourWords;      // written after a time ("am", "Uhr")
    QSet<QString> agreements;     // a clause that says yes and nothing else ("sure", "of course")
    QSet<QString> echoes;         // after a day echoed as a question ("mi" of "Cumartesi mi?")
    QSet<QString> farewells;      // the words before a day that end a message with it ("bis")
    QSet<QString> farewellFirsts; // the first word of each
    qsizetype longestFarewell = 0;
    QList<QStringList> asked;   // the words that report the customer's question ("asked whether")
    QList<QString> dailyThings; // what comes every day, beside its word ("daily updates")
    QSet<QChar> prefixes;       // the letters glued before a name ("ב" of "ביום שני")
    QList<QString> holidays;    // the stems of words for holidays ("feiertag", "festiv")

    // A negation glued to the end of the word before a day ("don't").
    QList<QString> negationEndings;

    // The names that start with a pair of ASCII units, folded, with the ASCII third units they go
    // on with: most words of an English reply start none, and most of the rest go on otherwise.
    struct AsciiPair {
        QList<DayName> names;
        std::array<quint64, 2> thirds{};
        bool anyThird = false; // a name of two units, or of a third unit past ASCII
    };
    QList<AsciiPair> asciiPairNames;
    // Each pair's place in asciiPairNames, plus one; 0 where no name starts with it.
    std::array<std::array<quint16, 128>, 128> asciiPairs{};

    const QList<DayName>* startingAt(const QString& text, qsizetype at) const {
        const QChar c = text[at];
        if (c.unicode() < 128) {
            if (at + 1 >= text.size())
                return nullptr;
            const QChar second = text[at + 1];
            if (const char16_t secondFolded = folded(second); secondFolded < 128) {
                const quint16 index = asciiPairs[folded(c)][secondFolded];
                if (index == 0)
                    return nullptr;
                const AsciiPair& pair = asciiPairNames[index - 1];
                if (!pair.anyThird && at + 2 < text.size() && text[at + 2].unicode() < 128) {
                    const char16_t third = folded(text[at + 2]);
                    if (!(pair.thirds[third >> 6] >> (third & 63) & 1))
                        return nullptr;
                }
                return &pair.names;
            }
            const auto found = ascii.constFind(pairKey(c, second));
            return found == ascii.constEnd() ? nullptr : &*found;
        }
        const auto found = other.constFind(folded(c));
        return found == other.constEnd() ? nullptr : &*found;
    }
};

const Names& dayNames() {
    static const Names built = [] {
        Names names;
        QHash<QString, QList<std::pair<QString, QString>>> endings;
        QHash<QString, QList<std::pair<QString, QString>>> weekWords; // language: role, word
        QList<DayName> allWeek;
        QHash<QString, QList<QString>> workingOf; // language: verbs of working
        QHash<QString, QList<QString>> gluedNots; // language: negations glued before a verb
        for (const QStringList& row : vocabulary::dayWords()) {
            if (row.size() < 3)
                continue;
            const QString& role = row[0];
            const QString& word = row[2];
            if (role == u"joiner"_s)
                names.joiners.insert(word);
            else if (role == u"closed"_s)
                names.closed.append(word);
            else if (role == u"close"_s)
                names.closing.append(word);
            else if (role == u"work"_s) {
                names.working.append(word);
                workingOf[row[1]].append(word);
            } else if (role == u"not-glued"_s)
                gluedNots[row[1]].append(word);
            else if (role == u"unless"_s)
                names.exceptions.append(word);
            else if (role == u"farewell"_s) {
                names.farewells.insert(word);
                names.farewellFirsts.insert(word.section(u' ', 0, 0));
                names.longestFarewell = std::max(names.longestFarewell, word.size());
            } else if (role == u"not"_s)
                names.negations.insert(word);
            else if (role == u"not-last"_s)
                names.lastNegations.insert(word);
            else if (role == u"not-ending"_s)
                names.negationEndings.append(word);
            else if (role == u"be"_s)
                names.beings.insert(word);
            else if (role == u"regret"_s)
                names.regrets.insert(word);
            else if (role == u"regret-after"_s)
                names.regretsAfter.insert(word);
            else if (role == u"subject"_s)
                names.subjects.insert(word);
            else if (role == u"not-working-last"_s) {
                names.deniedLast.insert(word);
                names.notWorking.append(word);
            } else if (role == u"before-not-working-last"_s)
                names.beforeLast.insert(word);
            else if (role == u"not-after"_s) {
                names.notAfter.insert(word);
                names.negations.insert(word);
            } else if (role == u"holiday"_s)
                names.holidays.append(word);
            else if (role == u"contrast"_s)
                names.contrasts.append(word);
            else if (role == u"wish"_s)
                names.wishes.insert(word);
            else if (role == u"offer"_s)
                names.offers.append(word);
            else if (role == u"wish-after"_s)
                names.wishTails.append(word);
            else if (role == u"wish-with"_s)
                names.wishWith.append(word);
            else if (role == u"hour"_s)
                names.hourWords.insert(word);
            else if (role == u"agree"_s)
                names.agreements.insert(word);
            else if (role == u"echo"_s)
                names.echoes.insert(word);
            else if (role == u"asked"_s)
                names.asked.append(word.split(u' ', Qt::SkipEmptyParts));
            else if (role == u"daily-thing"_s)
                names.dailyThings.append(word);
            else if (role == u"every-day"_s || role == u"daily"_s)
                allWeek.append({word, allDays, true, false, true, role == u"daily"_s});
            else if (role == u"prefix"_s && word.size() == 1)
                names.prefixes.insert(word[0]);
            else if (role == u"ending"_s && word.contains(u'>'))
                endings[row[1]].append({word.section(u'>', 0, 0), word.section(u'>', 1)});
            else if (role == u"weekdays"_s || role == u"weekend"_s)
                weekWords[row[1]].append({role, word});
        }
        for (auto nots = gluedNots.constBegin(); nots != gluedNots.constEnd(); ++nots) {
            for (const QString& verb : workingOf.value(nots.key())) {
                for (const QString& negation : *nots)
                    names.notWorking.append(negation + verb);
            }
        }
        // A half of the day glued on is the day still: "Samstagabend" is a Saturday.
        for (const vocabulary::DayNamedHalf& half : vocabulary::dayNamedHalves()) {
            if (half.glued)
                endings[half.language].append({QString(), half.word});
        }
        QList<DayName> all;
        QSet<std::pair<QString, int>> seen;
        const auto add = [&](DayName name) {
            if (name.text.isEmpty() || seen.contains({name.text.toCaseFolded(), name.days}))
                return;
            seen.insert({name.text.toCaseFolded(), name.days});
            all.append(std::move(name));
        };
        QList<const char*> languages(lexicon::languages().begin(), lexicon::languages().end());
        for (const char* language : dayOnlyLanguages)
            languages.append(language);
        for (const char* language : languages) {
            const QString code = QString::fromLatin1(language);
            UErrorCode status = U_ZERO_ERROR;
            const icu::DateFormatSymbols symbols{icu::Locale(language), status};
            if (U_FAILURE(status))
                continue;
            const bool fullNamesOnly = std::find(dayOnlyLanguages.begin(), dayOnlyLanguages.end(),
                                                 language) != dayOnlyLanguages.end();
            for (const auto context : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
                for (const auto width : {icu::DateFormatSymbols::WIDE, icu::DateFormatSymbols::ABBREVIATED,
                                         icu::DateFormatSymbols::SHORT}) {
                    if (fullNamesOnly && width != icu::DateFormatSymbols::WIDE)
                        continue;
                    int32_t count = 0;
                    const icu::UnicodeString* days = symbols.getWeekdays(count, context, width);
                    int32_t wideCount = 0;
                    const icu::UnicodeString* wide =
                        symbols.getWeekdays(wideCount, context, icu::DateFormatSymbols::WIDE);
                    for (int32_t day = 1; day < count && day <= 7; ++day) {
                        const QString name = fromIcu(days[day]);
                        if (width != icu::DateFormatSymbols::WIDE) {
                            // An abbreviation is written as ICU writes it where its capital sets it
                            // apart: "Sat", not "sat". One that is the full name's last word is the
                            // name without its word for "day" (Hebrew "שבת" of "יום שבת").
                            const bool lastWord = day < wideCount && fromIcu(wide[day]).endsWith(u' ' + name);
                            const bool alone = lastWord || (width == icu::DateFormatSymbols::ABBREVIATED &&
                                                            standsAlone(name));
                            add({name, 1 << day, alone, alone && !lastWord && name[0].isUpper(), false});
                            continue;
                        }
                        add({name, 1 << day, true, false, false});
                        // Written in its language's capitals, where the folding of the text reads
                        // them as another word: Turkish "SALI" of "salı", "CUMARTESİ".
                        icu::UnicodeString capitals = days[day];
                        capitals.toUpper(icu::Locale(language));
                        if (const QString upper = fromIcu(capitals);
                            upper.compare(name, Qt::CaseInsensitive) != 0)
                            add({upper, 1 << day, true, true, false});
                        for (const auto& [from, to] : endings.value(code)) {
                            if (name.endsWith(from, Qt::CaseInsensitive))
                                add({name.left(name.size() - from.size()) + to, 1 << day, true, false,
                                     false});
                        }
                        // "segunda-feira" is written "segunda" too, which is also "second": only as a
                        // span's end ("de segunda a sexta").
                        if (const qsizetype hyphen = name.indexOf(u'-'); hyphen > 0)
                            add({name.left(hyphen), 1 << day, false, false, false});
                    }
                }
            }
            const int weekend = weekendOf(language);
            if (weekend == 0)
                continue;
            for (const auto& [role, word] : weekWords.value(code))
                add({word, role == u"weekend"_s ? weekend : allDays & ~weekend, true, false, true, false,
                     role == u"weekdays"_s});
        }
        for (DayName& name : allWeek)
            add(std::move(name));
        // A name that is a joiner too ("to", Swedish for Thursday) is read as the joiner.
        all.removeIf(
            [&](const DayName& name) { return !name.alone && names.joiners.contains(name.text.toLower()); });
        std::stable_sort(all.begin(), all.end(),
                         [](const DayName& a, const DayName& b) { return a.text.size() > b.text.size(); });
        for (DayName& name : all) {
            const char16_t unit = folded(name.text[0]);
            if (unit >= 128)
                names.other[unit].append(std::move(name));
            else if (name.text.size() > 1)
                names.ascii[pairKey(name.text[0], name.text[1])].append(std::move(name));
        }
        // The pairs of ASCII units leave the hash for their own table.
        for (auto it = names.ascii.begin(); it != names.ascii.end();) {
            const char16_t unit = char16_t(it.key() >> 16);
            const char16_t second = char16_t(it.key() & 0xFFFF);
            if (unit >= 128 || second >= 128) {
                ++it;
                continue;
            }
            Names::AsciiPair pair;
            for (const DayName& name : *it) {
                const char16_t third = name.text.size() > 2 ? folded(name.text[2]) : 0x80;
                if (third >= 128)
                    pair.anyThird = true;
                else
                    pair.thirds[third >> 6] |= quint64(1) << (third & 63);
            }
            pair.names = std::move(*it);
            names.asciiPairNames.append(std::move(pair));
            names.asciiPairs[unit][second] = quint16(names.asciiPairNames.size());
            it = names.ascii.erase(it);
        }
        for (const QString& word : names.closed) {
            if (!names.closing.contains(word))
                names.closing.append(word);
        }
        for (QList<QString>* words : {&names.closed, &names.closing, &names.working, &names.exceptions,
                                      &names.offers, &names.wishTails, &names.dailyThings}) {
            std::stable_sort(words->begin(), words->end(),
                             [](const QString& a, const QString& b) { return a.size() > b.size(); });
        }
        return names;
    }();
    return built;
}

struct Mention {
    Span span;
    int days = 0;
    bool alone = true;
    bool week = false;
    bool rate = false;
    bool working = false;
};

// Whether `word` stands in `text` at `at` as a word of its own (or glued, in the scripts that glue).
bool standsAt(const QString& text, qsizetype at, qsizetype length, Edges edges) {
    const qsizetype end = at + length;
    const bool leftEdge = at == 0 || !isWordUnit(text[at - 1]);
    const bool rightEdge = end >= text.size() || !isWordUnit(text[end]) || text[end - 1] == u'.';
    switch (edges) {
    case Edges::both:
        return leftEdge && rightEdge;
    case Edges::prefixed:
        return rightEdge;
    case Edges::leftOnly:
        return leftEdge;
    case Edges::none:
        return true;
    }
    return false;
}

// Whether the letters before `at` are prefixes its language glues on, after a word's edge.
bool afterPrefix(const Names& names, const QString& text, qsizetype at) {
    if (at == 0 || !isWordUnit(text[at - 1]))
        return true;
    // One letter, or two in a row ("ובשבת", and on Saturday).
    for (qsizetype letters = 1; letters <= 2 && at - letters >= 0; ++letters) {
        if (!names.prefixes.contains(text[at - letters]))
            return false;
        if (at - letters == 0 || !isWordUnit(text[at - letters - 1]))
            return true;
    }
    return false;
}

bool isSentenceStart(const QString& text, qsizetype at) {
    qsizetype before = at;
    while (before > 0 && text[before - 1].isSpace() && text[before - 1] != u'\n')
        --before;
    return before == 0 || vocabulary::marks().is(text[before - 1], Mark::sentence | Mark::line);
}

// The longest name of a day, or of days, that starts at `at`.
const DayName* nameAt(const Names& names, const QString& text, qsizetype at) {
    const QList<DayName>* candidates = names.startingAt(text, at);
    if (!candidates)
        return nullptr;
    for (const DayName& name : *candidates) {
        const qsizetype length = name.text.size();
        // The third unit first: most candidates differ there ("the", "Thursday").
        // Then the last, where names of one stem differ ("weekday", "weekdays", "weekend"); not
        // where it is half of a surrogate pair, which folds only as a whole.
        const auto lastDiffers = [&] {
            const QChar written = text[at + length - 1];
            const QChar named = name.text[length - 1];
            return !written.isSurrogate() && !named.isSurrogate() && folded(written) != folded(named);
        };
        if (at + length > text.size() || (length > 2 && folded(text[at + 2]) != folded(name.text[2])) ||
            lastDiffers() ||
            QStringView(text)
                .mid(at, length)
                .compare(name.text, name.exactCase ? Qt::CaseSensitive : Qt::CaseInsensitive))
            continue;
        const Edges edges = edgesOf(name.text[0]);
        if (!standsAt(text, at, length, edges) || (edges == Edges::prefixed && !afterPrefix(names, text, at)))
            continue;
        // At a sentence's start every word has its capital: there "Sun" or "Sat" before a word of
        // the sentence ("Sun exposure fades floors.") is that word.
        if (name.exactCase && !name.week && isSentenceStart(text, at) && at + length + 1 < text.size() &&
            text[at + length] == u' ' && text[at + length + 1].isLower())
            continue;
        return &name;
    }
    return nullptr;
}

QList<Mention> mentionsIn(const QString& text) {
    const Names& names = dayNames();
    QList<Mention> found;
    for (qsizetype at = 0; at < text.size();) {
        const QChar c = text[at];
        // A Latin, Greek or Cyrillic name starts no word inside another.
        if (at > 0 && c.unicode() < 0x0590 && isWordUnit(text[at - 1])) {
            ++at;
            continue;
        }
        const DayName* matched = nameAt(names, text, at);
        if (!matched) {
            ++at;
            continue;
        }
        found.append({{at, at + matched->text.size()},
                      matched->days,
                      matched->alone,
                      matched->week,
                      matched->rate,
                      matched->working});
        at += matched->text.size();
    }
    // Two days with a joiner between are the days from one to the other: "Friday to Monday" is four.
    QList<Mention> read;
    for (qsizetype k = 0; k < found.size(); ++k) {
        Mention mention = found[k];
        if (k + 1 < found.size() && !mention.week && !found[k + 1].week) {
            const Mention& next = found[k + 1];
            // No joiner is longer than a few units: most days stand far apart.
            const QStringView gap =
                QStringView(text).mid(mention.span.end, next.span.start - mention.span.end).trimmed();
            if (gap.size() <= 8 && names.joiners.contains(gap.toString().toLower())) {
                const int first = std::countr_zero(unsigned(mention.days));
                const int last = std::countr_zero(unsigned(next.days));
                int days = 0;
                for (int day = first;; day = day % 7 + 1) {
                    days |= 1 << day;
                    if (day == last)
                        break;
                }
                read.append({{mention.span.start, next.span.end}, days, true, false, false});
                ++k;
                continue;
            }
        }
        if (mention.alone)
            read.append(mention);
    }
    return read;
}

// Where `word` stands in `text` from `from` to `to`, as a word of its own where its script has
// blanks.
QList<qsizetype> placesOf(const QString& text, const QString& word, qsizetype from, qsizetype to) {
    QList<qsizetype> places;
    const Edges edges = edgesOf(word[0]);
    // Searched to `to` only: a clause of a long conversation is no reason to read the rest of it.
    const QStringView within = QStringView(text).first(std::clamp<qsizetype>(to, 0, text.size()));
    for (qsizetype at = within.indexOf(word, from, Qt::CaseInsensitive); at >= 0;
         at = within.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        // A Thai word never starts after a leading vowel, which is written before its consonant:
        // "ปิด" (closed) inside "เปิด" (open) is no word.
        const bool afterLeadingVowel = at > 0 && text[at - 1] >= u'\u0E40' && text[at - 1] <= u'\u0E44';
        if (standsAt(text, at, word.size(), edges == Edges::prefixed ? Edges::both : edges) &&
            !afterLeadingVowel)
            places.append(at);
    }
    return places;
}

// The text of a span, each unit case-folded as a caseless search folds it.
QString foldedPart(const QString& text, const Span& span) {
    const qsizetype start = std::clamp<qsizetype>(span.start, 0, text.size());
    return text.mid(start, std::clamp<qsizetype>(span.end, start, text.size()) - start).toCaseFolded();
}

QStringList foldedWords(const QStringList& words) {
    QStringList folded;
    for (const QString& word : words)
        folded.append(word.toCaseFolded());
    return folded;
}

// Words to look for, case-folded as a caseless search folds them, and found by their first two
// units (a word of one unit by that unit): a clause is read once, trying at each place only the
// few words that start so, most of the words being of other languages.
struct FoldedWords {
    QList<QString> words;
    QStringList folded;
    QHash<quint32, QList<qsizetype>> byStart;
    // Every unit a word starts with, so that most places are passed over without a lookup.
    std::vector<bool> starts = std::vector<bool>(0x10000, false);

    static quint32 keyOf(QStringView start) {
        return start.size() == 1 ? start[0].unicode()
                                 : (quint32(start[0].unicode()) << 16) | start[1].unicode();
    }

    explicit FoldedWords(const QList<QString>& listed)
        : words(listed)
        , folded(foldedWords(listed)) {
        for (qsizetype k = 0; k < folded.size(); ++k) {
            if (folded[k].isEmpty())
                continue;
            byStart[keyOf(QStringView(folded[k]).first(std::min<qsizetype>(2, folded[k].size())))].append(k);
            starts[folded[k][0].unicode()] = true;
        }
    }
};

// Calls `held` for each of the words the folded text holds, once each, until it returns true.
template <class Held>
bool anyHeld(QStringView folded, const FoldedWords& words, Held held) {
    QVarLengthArray<bool, 512> tried(words.words.size(), false);
    const auto tryAt = [&](qsizetype at, quint32 key) {
        const auto starting = words.byStart.constFind(key);
        if (starting == words.byStart.constEnd())
            return false;
        for (const qsizetype k : *starting) {
            if (tried[k] || !folded.sliced(at).startsWith(words.folded[k]))
                continue;
            tried[k] = true;
            if (held(k))
                return true;
        }
        return false;
    };
    for (qsizetype at = 0; at < folded.size(); ++at) {
        // A word of a script with blanks starts no word inside another (as `placesOf` reads it).
        if (!words.starts[folded[at].unicode()] ||
            (at > 0 && isWordUnit(folded[at - 1]) && !isUnspacedScript(folded[at])))
            continue;
        if (tryAt(at, FoldedWords::keyOf(folded.sliced(at, 1))))
            return true;
        if (at + 1 < folded.size() && tryAt(at, FoldedWords::keyOf(folded.sliced(at, 2))))
            return true;
    }
    return false;
}

// Whether the joiner at [at, end) belongs to an offer rather than listing: one that opens the offer
// ("e în regulă", where "e" also joins), or one right after an offer, with nothing listed before it,
// which says "also" ("Pracujeme i v sobotu").
bool joinerOfOffer(const QString& text, qsizetype at, qsizetype end) {
    static const QHash<QString, QList<QString>> byFirstAndLast = [] {
        QHash<QString, QList<QString>> words;
        for (const QString& offer : dayNames().offers) {
            const QString first = offer.section(u' ', 0, 0);
            if (offer.size() > first.size() && vocabulary::isListJoiner(first))
                words[u'<' + first].append(offer);
            words[u'>' + offer.section(u' ', -1)].append(offer);
        }
        return words;
    }();
    const QStringView view(text);
    const QString joiner = text.mid(at, end - at).toLower();
    for (const QString& offer : byFirstAndLast.value(u'<' + joiner)) {
        const qsizetype offerEnd = at + offer.size();
        if (offerEnd <= text.size() && (offerEnd == text.size() || !isLetter(text[offerEnd])) &&
            view.sliced(at, offer.size()).compare(offer, Qt::CaseInsensitive) == 0)
            return true;
    }
    qsizetype wordEnd = at;
    while (wordEnd > 0 && text[wordEnd - 1] == u' ')
        --wordEnd;
    qsizetype wordStart = wordEnd;
    while (wordStart > 0 && isLetter(text[wordStart - 1]))
        --wordStart;
    if (wordStart == wordEnd)
        return false;
    for (const QString& offer :
         byFirstAndLast.value(u'>' + text.mid(wordStart, wordEnd - wordStart).toLower())) {
        const qsizetype offerStart = wordEnd - offer.size();
        if (offerStart >= 0 && (offerStart == 0 || !isLetter(text[offerStart - 1])) &&
            view.sliced(offerStart, offer.size()).compare(offer, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The part of the clause the mention stands in: cut where a contrast ("but") or a list ("and")
// starts another.
// Whether the words right after a list's joiner name holidays ("Sonntags und an Feiertagen", "los
// domingos y festivos", "la domenica e nei giorni festivi"): listed with the day, they share its part
// of the clause, and what closes them closes the day.
bool joinsHolidays(const QString& text, qsizetype end, qsizetype clauseEnd) {
    const QList<QString>& holidays = dayNames().holidays;
    qsizetype at = end;
    for (int step = 0; step < 3; ++step) {
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next).toLower();
        if (word.isEmpty() || next > clauseEnd)
            return false;
        if (std::any_of(holidays.begin(), holidays.end(),
                        [&](const QString& stem) { return word.startsWith(stem); }))
            return true;
        at = next;
    }
    return false;
}

Span partOf(const QString& text, const Span& clause, const Span& mention) {
    const Names& names = dayNames();
    Span part = clause;
    const auto cut = [&](qsizetype at, qsizetype length) {
        if (at + length <= mention.start)
            part.start = std::max(part.start, at + length);
        else if (at >= mention.end)
            part.end = std::min(part.end, at);
    };
    static const FoldedWords contrasts(names.contrasts);
    anyHeld(foldedPart(text, clause), contrasts, [&](qsizetype k) {
        const QString& word = contrasts.words[k];
        for (const qsizetype at : placesOf(text, word, clause.start, clause.end)) {
            // No contrast follows its negation right away: that is a word of another language that
            // is spelt so ("nie ma problemu", "there is no problem", beside Italian "ma", "but").
            if (at == 0 || text[at - 1] != u' ' || !names.negations.contains(wordBefore(text, at).toLower()))
                cut(at, word.size());
        }
        return false;
    });
    for (qsizetype at = clause.start; at < clause.end; ++at) {
        if (!isLetter(text[at]) || (at > clause.start && isLetter(text[at - 1])))
            continue;
        qsizetype end = at;
        while (end < clause.end && isLetter(text[end]))
            ++end;
        if (vocabulary::mayBeListJoiner(QStringView(text).sliced(at, end - at)) &&
            vocabulary::isListJoiner(text.mid(at, end - at).toLower()) && !joinerOfOffer(text, at, end) &&
            !(at >= mention.end && joinsHolidays(text, end, clause.end)))
            cut(at, end - at);
        at = end;
    }
    return part;
}

// The blank-separated word that ends before `at` within the span, as written, and where it starts.
QString spacedWordBefore(const QString& text, const Span& span, qsizetype at, qsizetype* start) {
    qsizetype from = at;
    while (from > span.start && text[from - 1] == u' ')
        --from;
    qsizetype wordStart = from;
    while (wordStart > span.start && !text[wordStart - 1].isSpace())
        --wordStart;
    *start = wordStart;
    return text.mid(wordStart, from - wordStart).toLower();
}

// Whether the last word of the span starts after `end` and is a negation that ends a clause to
// turn the verb before it ("Wir schließen samstags nie.").
bool endsWithNegation(const QString& text, const Span& span, qsizetype end) {
    const Names& names = dayNames();
    qsizetype last = std::min<qsizetype>(span.end, text.size());
    while (last > end && !isWordUnit(text[last - 1]))
        --last;
    qsizetype first = last;
    while (first > end && isWordUnit(text[first - 1]))
        --first;
    return first > end && first < last && text[first - 1] == u' ' &&
           names.lastNegations.contains(text.mid(first, last - first).toLower());
}

// Whether a negation turns the word at `at` to `end`: the blank-separated word before it as
// written ("isn't", "pas", "не"), or before a verb of being before a closed word ("nie jest
// zamknięte"), one glued before it in a script without blanks ("不"), or "n't" or "not" right
// after it ("can't", "can not"); with `negationAfter`, any negation word right after it ("fermons
// jamais") or one of role "not-last" that ends the span ("schließen samstags nie").
bool isTurned(const QString& text, const Span& span, qsizetype at, qsizetype end,
              bool negationAfter = false) {
    const Names& names = dayNames();
    qsizetype wordStart = at;
    const QString before = spacedWordBefore(text, span, at, &wordStart);
    if (at > span.start && isUnspacedScript(text[at - 1]) && names.negations.contains(QString(text[at - 1])))
        return true;
    if (names.negations.contains(before) ||
        std::any_of(names.negationEndings.begin(), names.negationEndings.end(),
                    [&](const QString& ending) { return before.endsWith(ending); }))
        return true;
    // Only a closed word is turned so: an offer ("nie jest dobrze") is judged as it stands.
    if (names.beings.contains(before) && names.closed.contains(text.mid(at, end - at).toLower())) {
        qsizetype beingStart = wordStart;
        if (names.negations.contains(spacedWordBefore(text, span, wordStart, &beingStart)))
            return true;
    }
    const QStringView after = QStringView(text).mid(end, std::min<qsizetype>(span.end, text.size()) - end);
    for (const QStringView turn : {u"n't", u"n\u2019t", u"'t", u"\u2019t", u" not", u" never"}) {
        if (after.startsWith(turn, Qt::CaseInsensitive) &&
            (after.size() == turn.size() || !isWordUnit(after[turn.size()])))
            return true;
    }
    if (!negationAfter)
        return false;
    if (endsWithNegation(text, span, end))
        return true;
    if (after.isEmpty() || after[0] != u' ')
        return false;
    qsizetype wordEnd = 1;
    while (wordEnd < after.size() && isWordUnit(after[wordEnd]))
        ++wordEnd;
    const QString next = after.sliced(1, wordEnd - 1).toString().toLower();
    if (names.negations.contains(next))
        return true;
    // A verb put before its subject ("Tyvärr jobbar vi inte", "Heute arbeiten wir nicht"): the
    // negation right after the subject, or after a word of regret after it, turns the verb.
    if (!names.subjects.contains(next))
        return false;
    qsizetype from = wordEnd;
    for (int words = 0; words < 2; ++words) {
        while (from < after.size() && after[from] == u' ')
            ++from;
        wordEnd = from;
        while (wordEnd < after.size() && isWordUnit(after[wordEnd]))
            ++wordEnd;
        if (wordEnd == from || from == 0 || after[from - 1] != u' ')
            return false;
        const QString word = after.sliced(from, wordEnd - from).toString().toLower();
        if (names.negations.contains(word) || names.lastNegations.contains(word))
            return true;
        if (!names.regrets.contains(word))
            return false;
        from = wordEnd;
    }
    return false;
}

// Whether one of `words` (each also given case-folded, in `folded`) stands in the span of the
// text; with `turned`, only where no negation turns it.
// The span's text may be given folded, as `foldedPart` makes it, where it is read more than once.
bool saysOneOf(const QString& text, const Span& span, QStringView folded, const FoldedWords& words,
               bool turned) {
    return anyHeld(folded, words, [&](qsizetype k) {
        const QString& word = words.words[k];
        for (const qsizetype place : placesOf(text, word, span.start, span.end)) {
            if (!turned || !isTurned(text, span, place, place + word.size()))
                return true;
        }
        return false;
    });
}

// Whether the span of the text denies that a day is closed ("we're not closed", "we never close",
// "nunca cerramos", "nous ne fermons jamais"), which opens it. A negation right after the word
// counts too, as French and German put it there.
bool saysClosingDenied(const QString& text, const Span& span, QStringView folded) {
    static const FoldedWords closing(dayNames().closing);
    return anyHeld(folded, closing, [&](qsizetype k) {
        const QString& word = closing.words[k];
        for (const qsizetype place : placesOf(text, word, span.start, span.end)) {
            if (isTurned(text, span, place, place + word.size(), true))
                return true;
        }
        return false;
    });
}

// Whether the span of the text denies working ("we don't work weekends", "no trabajamos", "wir
// arbeiten am Wochenende nicht", "nepracujeme"), which says the day is closed.
bool saysWorkDenied(const QString& text, const Span& span, QStringView folded) {
    static const FoldedWords working(dayNames().working);
    static const FoldedWords glued(dayNames().notWorking);
    if (saysOneOf(text, span, folded, glued, false))
        return true;
    return anyHeld(folded, working, [&](qsizetype k) {
        const QString& word = working.words[k];
        for (const qsizetype place : placesOf(text, word, span.start, span.end)) {
            if (isTurned(text, span, place, place + word.size(), true))
                return true;
        }
        return false;
    });
}

// Whether the span of the text says a day is closed or booked; `turned` counts a negation right
// before the word ("not closed") as turning it.
bool saysClosed(const QString& text, const Span& span, QStringView folded, bool turned) {
    static const FoldedWords closed(dayNames().closed);
    const Names& names = dayNames();
    if (!turned || names.notAfter.isEmpty())
        return saysOneOf(text, span, folded, closed, turned);
    // A closed word turned by a negation its language writes after it ("बंद नहीं") is no closing.
    const auto negatedAfter = [&](qsizetype end) {
        if (end >= span.end || text[end] != u' ')
            return false;
        qsizetype wordEnd = end + 1;
        while (wordEnd < span.end && isWordUnit(text[wordEnd]))
            ++wordEnd;
        return names.notAfter.contains(text.mid(end + 1, wordEnd - end - 1).toLower());
    };
    return anyHeld(folded, closed, [&](qsizetype k) {
        const QString& word = closed.words[k];
        for (const qsizetype place : placesOf(text, word, span.start, span.end)) {
            if (!isTurned(text, span, place, place + word.size()) && !negatedAfter(place + word.size()))
                return true;
        }
        return false;
    });
}

bool saysClosed(const QString& text, const Span& span, bool turned) {
    return saysClosed(text, span, foldedPart(text, span), turned);
}

// Whether the part of a day denies the closing said before it, which it leaves out: "We close on
// Saturdays but never on Sundays.", "Wir schließen samstags, aber sonntags nie." The part, cut from
// what stands before it by a contrast or a list or opening the clause after a comma, holds a
// negation and no word of closing or offering of its own; the words before it in its clause, or in
// the clause before a comma, close without a negation of their own.
bool deniesClosingBefore(const QString& text, const Span& clause, const Span& part) {
    const Names& names = dayNames();
    bool negated = false;
    for (qsizetype at = part.start; at < part.end && !negated;) {
        while (at < part.end && !isWordUnit(text[at]))
            ++at;
        const qsizetype start = at;
        while (at < part.end && (isWordUnit(text[at]) || text[at] == u'\'' || text[at] == u'\u2019'))
            ++at;
        if (at > start) {
            const QString word = text.mid(start, at - start).toLower().replace(u'\u2019', u'\'');
            negated = names.negations.contains(word) || names.lastNegations.contains(word);
        }
    }
    if (!negated)
        return false;
    Span before{clause.start, part.start};
    if (clause.start > 0 && text[clause.start - 1] == u',')
        before.start = clauseOf(text, {clause.start - 1, clause.start - 1}).start;
    if (before.start >= before.end)
        return false;
    static const FoldedWords closing(names.closing);
    static const FoldedWords offers(names.offers);
    const QString ownFolded = foldedPart(text, part);
    if (saysOneOf(text, part, ownFolded, closing, false) || saysClosed(text, part, ownFolded, false) ||
        saysOneOf(text, part, ownFolded, offers, false))
        return false;
    const QString folded = foldedPart(text, before);
    return saysOneOf(text, before, folded, closing, true) || saysClosed(text, before, folded, true);
}

// Whether the rest of the sentence after a comma only says why the day is refused ("…, da haben
// wir geschlossen.", "…, tut uns leid."): closed or regretted, with no figure, contrast or offer
// of its own, so that no other time of the day is offered after it ("…, um 8 schon.").
bool onlyGivesWhy(const QString& text, qsizetype from) {
    const Names& names = dayNames();
    qsizetype end = from;
    while (end < text.size() &&
           !vocabulary::marks().is(text[end], Mark::sentence | Mark::semicolon | Mark::line))
        ++end;
    if (end < text.size() && vocabulary::marks().is(text[end], Mark::question))
        return false;
    const Span rest{from, end};
    if (names.regretsAfter.contains(text.mid(from, end - from).simplified().toLower()))
        return true;
    for (qsizetype at = from; at < end; ++at) {
        if (text[at].isDigit() || text[at] == u',')
            return false;
    }
    static const FoldedWords contrasts(names.contrasts);
    static const FoldedWords offers(names.offers);
    const QString folded = foldedPart(text, rest);
    return saysClosed(text, rest, folded, true) && !saysOneOf(text, rest, folded, contrasts, false) &&
           !saysOneOf(text, rest, folded, offers, false);
}

// Whether a negation of role "not-last", after words of regret only, turns the offer ending at
// `end` and ends its sentence as a statement, or ends its clause before one that only says why
// ("Samstag um 8 geht leider nicht, da haben wir geschlossen.", "Zaterdag past niet."): "geht nicht
// nur", "geht nicht?" and "geht nicht, um 8 schon" are left as they stand.
bool turnedAfterOffer(const QString& text, const Span& span, qsizetype end) {
    const Names& names = dayNames();
    const qsizetype limit = std::min<qsizetype>(span.end, text.size());
    for (qsizetype at = end;;) {
        if (at >= limit || text[at] != u' ')
            return false;
        while (at < limit && text[at] == u' ')
            ++at;
        qsizetype wordEnd = at;
        while (wordEnd < limit && isWordUnit(text[wordEnd]))
            ++wordEnd;
        if (wordEnd == at)
            return false;
        const QString word = text.mid(at, wordEnd - at).toLower();
        at = wordEnd;
        if (names.regrets.contains(word))
            continue;
        if (!names.lastNegations.contains(word))
            return false;
        while (at < text.size() && text[at] == u' ')
            ++at;
        if (at >= text.size())
            return true;
        if (text[at] == u',')
            return onlyGivesWhy(text, at + 1);
        return vocabulary::marks().is(text[at], Mark::sentence | Mark::semicolon | Mark::line) &&
               !vocabulary::marks().is(text[at], Mark::question);
    }
}

// Whether the span of the text offers, agrees to or books a day ("works", "we can", "see you",
// "nos viene bien"), not turned ("we can't", "geht leider nicht").
bool saysOffered(const QString& text, const Span& span, QStringView folded) {
    static const FoldedWords offers(dayNames().offers);
    return anyHeld(folded, offers, [&](qsizetype k) {
        const QString& word = offers.words[k];
        for (const qsizetype place : placesOf(text, word, span.start, span.end)) {
            if (!isTurned(text, span, place, place + word.size()) &&
                !turnedAfterOffer(text, span, place + word.size()))
                return true;
        }
        return false;
    });
}

bool saysOffered(const QString& text, const Span& span) {
    return saysOffered(text, span, foldedPart(text, span));
}

bool noLetterIn(const QString& text, qsizetype from, qsizetype to) {
    for (qsizetype at = from; at < to; ++at) {
        if (text[at].isLetter())
            return false;
    }
    return true;
}

// Where one of `words` that starts at `at` (blanks skipped) ends, or -1.
qsizetype endOfOneAt(const QString& text, qsizetype at, qsizetype to, const QList<QString>& words) {
    while (at < to && text[at].isSpace())
        ++at;
    for (const QString& word : words) {
        if (at + word.size() <= to &&
            QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
            (at + word.size() >= text.size() || !isWordUnit(text[at + word.size()]) ||
             isUnspacedScript(word.back()) || word.back().script() == QChar::Script_Hangul))
            return at + word.size();
    }
    return -1;
}

// Whether the words after a wished day go on with the wish ("with your new floors", "und bis bald",
// "and see you soon"): a word of role "wish-with", then no day, and nothing that offers one but a
// farewell's words, which name no day here.
bool goesOnWithWish(const QString& text, const Span& clause, const Span& mention) {
    const Names& names = dayNames();
    const qsizetype joined = endOfOneAt(text, mention.end, clause.end, names.wishWith);
    if (joined < 0)
        return false;
    for (qsizetype at = joined; at < clause.end; ++at) {
        if (isWordUnit(text[at]) && !isWordUnit(text[at - 1]) && nameAt(names, text, at))
            return false;
    }
    if (!saysOffered(text, {joined, clause.end}))
        return true;
    const std::optional<QString> rest = wordsOf(text, joined, clause.end);
    return rest && std::any_of(names.farewells.begin(), names.farewells.end(), [&](const QString& farewell) {
               return rest->startsWith(farewell) &&
                      (rest->size() == farewell.size() || rest->at(farewell.size()) == u' ');
           });
}

// Whether the day is the customer's in a wish that is its whole clause ("Have a great weekend!",
// "Schönes Wochenende!", "良い週末を！", "周末愉快！", "주말 잘 보내세요!"): a wish's word one or two
// words before it, at most two words before that, or glued right before it at the clause's start,
// or the day opening its clause with a wish's words after it; after it nothing but a wish's words,
// or words that go on with a wish said before it and offer nothing ("with your new floors").
bool isWished(const QString& text, const Span& clause, const Span& mention) {
    const Names& names = dayNames();
    // An emoji's variation selector is a mark, no letter.
    bool tailWish = noLetterIn(text, mention.end, clause.end);
    if (!tailWish) {
        const qsizetype tail = endOfOneAt(text, mention.end, clause.end, names.wishTails);
        tailWish = tail >= 0 && noLetterIn(text, tail, clause.end);
        if (!tailWish && !goesOnWithWish(text, clause, mention))
            return false;
    }
    if (tailWish && noLetterIn(text, clause.start, mention.start) &&
        !noLetterIn(text, mention.end, clause.end))
        return true;
    // A wish's word glued before the day where the script has no blanks ("良い週末", "สุขสันต์วัน…").
    qsizetype end = mention.start;
    while (end > clause.start && text[end - 1] == u' ')
        --end;
    if (end > clause.start && isUnspacedScript(text[end - 1])) {
        for (const QString& wish : names.wishes) {
            const qsizetype from = end - wish.size();
            if (from >= clause.start && QStringView(text).mid(from, wish.size()) == wish &&
                noLetterIn(text, clause.start, from))
                return true;
        }
    }
    qsizetype start = mention.start;
    for (int words = 0; words < 2; ++words) {
        const QString before = wordBefore(text, start, &start).toLower();
        if (before.isEmpty())
            return false;
        if (names.wishes.contains(before)) {
            // The wish opens its clause ("Have a great weekend"): after other words ("We can come
            // on a good Saturday!") it describes the day offered.
            qsizetype lead = 0;
            for (qsizetype at = clause.start; at < start; ++at)
                lead += isLetter(text[at]) && (at == clause.start || !isLetter(text[at - 1]));
            return lead <= 2;
        }
    }
    return false;
}

// Whether a word for every day is the period of a rate: a figure and what it counts stand in the
// few words before it in its clause ("450 sq ft every day", "9 rooms daily", "$45 daily"), or a
// figure right after it where the script has no blanks ("每天9个"). A figure with nothing counted or
// with an hour's word ("8 to 5 every day", "1 pm every day") is a time, and the word covers the days.
// Read before the clause is found: most such words follow a figure.
bool isRatePeriod(const QString& text, const Span& mention) {
    const Names& names = dayNames();
    const auto endsClause = [&marks = vocabulary::marks()](QChar c) {
        return marks.is(c, Mark::sentence | Mark::semicolon | Mark::comma | Mark::line |
                               Mark::ideographicStop | Mark::fullwidthComma);
    };
    const auto isHourWord = [&](QStringView word) {
        while (!word.isEmpty() && !isWordUnit(word.back()) && word.back() != u'.')
            word.chop(1);
        return names.hourWords.contains(word.toString().toLower());
    };
    bool counted = false;
    qsizetype at = mention.start;
    for (int words = 0; words < 4 && at > 0; ++words) {
        while (at > 0 && text[at - 1].isSpace() && text[at - 1] != u'\n')
            --at;
        const qsizetype end = at;
        qsizetype lastDigit = -1;
        while (at > 0 && !text[at - 1].isSpace()) {
            --at;
            if (lastDigit < 0 && text[at].isDigit())
                lastDigit = at;
            if (endsClause(text[at]) && !(text[at] == u'.' && at + 1 < end))
                return false;
        }
        if (lastDigit < 0) {
            if (isHourWord(QStringView(text).mid(at, end - at)))
                return false;
            counted = counted || std::any_of(text.begin() + at, text.begin() + end, isLetter);
            continue;
        }
        // The figure's own letters ("450sqft", "9am") count or tell a time as a word after it does.
        const QStringView tail = QStringView(text).mid(lastDigit + 1, end - lastDigit - 1);
        if (isHourWord(tail))
            return false;
        counted = counted || std::any_of(tail.begin(), tail.end(), isLetter);
        return counted || text[at].category() == QChar::Symbol_Currency;
    }
    qsizetype after = mention.end;
    while (after < text.size() && text[after] == u' ')
        ++after;
    return after < text.size() && text[after].isDigit() && isUnspacedScript(text[mention.end - 1]);
}

// Whether a word for every day says how often a message or a record comes, not that the business
// opens every day: one of those things stands right after it ("daily updates", "täglich die
// E-Mails") or right before it ("we check mail every day", "actualizaciones a diario").
bool isThingsPeriod(const QString& text, const Span& mention) {
    const Names& names = dayNames();
    const Span clause = clauseOf(text, mention);
    if (endOfOneAt(text, mention.end, clause.end, names.dailyThings) >= 0)
        return true;
    qsizetype end = mention.start;
    while (end > clause.start && text[end - 1] == u' ')
        --end;
    for (const QString& thing : names.dailyThings) {
        const qsizetype from = end - thing.size();
        if (from >= clause.start &&
            QStringView(text).sliced(from, thing.size()).compare(thing, Qt::CaseInsensitive) == 0 &&
            (from == 0 || !isWordUnit(text[from - 1])))
            return true;
    }
    return false;
}

// Whether the day is only named in the customer's question the reply reports ("You asked whether
// we're open Saturday.", "Preguntó si abrimos el sábado.", "Sie fragten, ob wir Samstag geöffnet
// haben."): the reporting words end in the day's part of its clause before it, and the clause ends
// its sentence with nothing joined after the day but another day, so that no answer is given with
// it, or with an answer after a colon or a dash that names a day of its own.
bool isAsked(const QString& text, const Span& clause, const Span& part, const Span& mention) {
    const Names& names = dayNames();
    const vocabulary::Marks& marks = vocabulary::marks();
    if (clause.end < text.size() && !marks.is(text[clause.end], Mark::sentence | Mark::line))
        return false;
    // The sentence's words before the day, lower case, each with where it ends; after a colon, the
    // answer's own ("You asked whether Saturday works: Saturday works.").
    qsizetype start = mention.start;
    while (start > 0 &&
           !marks.is(text[start - 1], Mark::sentence | Mark::semicolon | Mark::colon | Mark::line))
        --start;
    QList<std::pair<QString, qsizetype>> words;
    for (qsizetype at = start; at < mention.start;) {
        if (!isWordUnit(text[at])) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < mention.start && (isWordUnit(text[end]) || text[end] == u'\'' || text[end] == u'\u2019'))
            ++end;
        words.append({text.sliced(at, end - at).toLower(), end});
        at = end;
    }
    bool led = false;
    for (const QStringList& lead : names.asked) {
        for (qsizetype k = 0; !led && k + lead.size() <= words.size(); ++k) {
            led = words[k + lead.size() - 1].second > part.start &&
                  std::equal(lead.begin(), lead.end(), words.begin() + k,
                             [](const QString& a, const auto& word) { return a == word.first; });
        }
    }
    if (!led)
        return false;
    // After the day: no joiner or contrast but one before another day ("Saturday or Sunday"), and
    // no dash or colon that starts an answer but one that names a day of its own.
    for (qsizetype at = mention.end; at < clause.end;) {
        if (QStringView(u":\u2013\u2014").contains(text[at]) ||
            (text[at] == u'-' && at + 1 < clause.end && text[at + 1] == u' ')) {
            // An answer that names its own day offers that one ("As you asked about Saturday: we
            // come on weekdays at 8."), and the asked day is only named.
            return !mentionsIn(text.sliced(at + 1, clause.end - at - 1)).isEmpty();
        }
        if (!isLetter(text[at]) || (at > 0 && isWordUnit(text[at - 1]))) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < clause.end && isLetter(text[end]))
            ++end;
        const QString word = text.sliced(at, end - at).toLower();
        if (vocabulary::isListJoiner(word) || names.contrasts.contains(word)) {
            qsizetype next = end;
            while (next < clause.end && text[next] == u' ')
                ++next;
            const DayName* day = next < clause.end ? nameAt(names, text, next) : nullptr;
            if (!day || !day->alone)
                return false;
        }
        at = end;
    }
    return true;
}

// Thai ends a sentence with a polite word and a blank, no mark ("วันเสาร์เราปิดทำการครับ
// วันธรรมดา…"): the clause of the mention stops there, so a Saturday closed closes no weekday after it.
Span politeSentenceOf(const QString& text, Span clause, const Span& mention) {
    for (qsizetype at = clause.start; at < clause.end; ++at) {
        if (text[at] != u' ' || at == 0 || !isUnspacedScript(text[at - 1]))
            continue;
        const QStringList& polite = vocabulary::negationWords(u"polite"_s);
        const bool ends = std::any_of(polite.begin(), polite.end(), [&](const QString& word) {
            return QStringView(text).sliced(clause.start, at - clause.start).endsWith(word);
        });
        if (!ends)
            continue;
        if (at < mention.start)
            clause.start = at + 1;
        else if (at >= mention.end) {
            clause.end = at;
            break;
        }
    }
    return clause;
}

} // namespace

bool offersDayInClauseFrom(const QString& text, qsizetype from) {
    const Span clause = clauseOf(text, {from, from});
    const Span rest{from, clause.end};
    return rest.start < rest.end && saysOffered(text, rest);
}

bool isDayContrast(const QString& lowerWord) {
    return dayNames().contrasts.contains(lowerWord);
}

bool startsDayName(const QString& text, qsizetype at) {
    if (at < 0 || at >= text.size())
        return false;
    const Names& names = dayNames();
    if (nameAt(names, text, at))
        return true;
    // A prefix glued on: "ביום שני" is "on Monday".
    return at + 1 < text.size() && (at == 0 || !isWordUnit(text[at - 1])) &&
           afterPrefix(names, text, at + 1) && nameAt(names, text, at + 1);
}

namespace {

// The languages whose full name of a day each word is, folded: "martedì" is Italian's.
const QHash<QString, QSet<QString>>& dayNameLanguages() {
    static const QHash<QString, QSet<QString>> built = [] {
        QHash<QString, QSet<QString>> languages;
        for (const char* language : lexicon::languages()) {
            UErrorCode status = U_ZERO_ERROR;
            const icu::DateFormatSymbols symbols{icu::Locale(language), status};
            if (U_FAILURE(status))
                continue;
            for (const auto context : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
                int32_t count = 0;
                const icu::UnicodeString* days =
                    symbols.getWeekdays(count, context, icu::DateFormatSymbols::WIDE);
                for (int32_t day = 1; day < count && day <= 7; ++day)
                    languages[fromIcu(days[day]).toCaseFolded()].insert(QString::fromLatin1(language));
            }
        }
        return languages;
    }();
    return built;
}

// The half glued on the end of a day's name [at, end), or none.
vocabulary::DayHalf gluedHalfOf(const QString& text, qsizetype at, qsizetype end) {
    const QStringView word = QStringView(text).sliced(at, end - at);
    for (const vocabulary::DayNamedHalf& half : vocabulary::dayNamedHalves()) {
        if (half.glued && word.size() > half.word.size() && word.endsWith(half.word, Qt::CaseInsensitive))
            return half.half;
    }
    return vocabulary::DayHalf::none;
}

// The half a word [at, end) that stands only after a day's name gives, where the day's name of its
// language ends at `dayEnd` (blanks before the word skipped).
vocabulary::DayHalf dayOnlyHalfOf(const QString& text, qsizetype at, qsizetype end, qsizetype dayStart,
                                  qsizetype dayEnd) {
    const QStringView word = QStringView(text).sliced(at, end - at);
    for (const vocabulary::DayNamedHalf& half : vocabulary::dayNamedHalves()) {
        if (half.glued || word.compare(half.word, Qt::CaseInsensitive) != 0)
            continue;
        const auto languages =
            dayNameLanguages().constFind(text.sliced(dayStart, dayEnd - dayStart).toCaseFolded());
        if (languages != dayNameLanguages().constEnd() && languages->contains(half.language))
            return half.half;
    }
    return vocabulary::DayHalf::none;
}

vocabulary::DayHalf halfOfDayNamedAt(const QString& text, qsizetype at, qsizetype* end) {
    using vocabulary::DayHalf;
    if (at < 0 || at >= text.size() || (at > 0 && isWordUnit(text[at - 1])))
        return DayHalf::none;
    const DayName* name = nameAt(dayNames(), text, at);
    if (!name || name->week)
        return DayHalf::none;
    const qsizetype dayEnd = at + name->text.size();
    if (const DayHalf glued = gluedHalfOf(text, at, dayEnd); glued != DayHalf::none) {
        if (end)
            *end = dayEnd;
        return glued;
    }
    qsizetype next = dayEnd;
    while (next < text.size() && text[next] == u' ')
        ++next;
    DayHalf half = vocabulary::dayHalfStartingAt(text, next);
    qsizetype wordEnd = next;
    while (wordEnd < text.size() && isWordUnit(text[wordEnd]))
        ++wordEnd;
    if (half == DayHalf::none && wordEnd > next)
        half = dayOnlyHalfOf(text, next, wordEnd, at, dayEnd);
    if (end)
        *end = wordEnd;
    return half;
}

vocabulary::DayHalf halfOfDayNamedBefore(const QString& text, qsizetype end) {
    using vocabulary::DayHalf;
    qsizetype start = end;
    while (start > 0 && isWordUnit(text[start - 1]))
        --start;
    if (start == end)
        return DayHalf::none;
    if (const DayName* name = nameAt(dayNames(), text, start);
        name && !name->week && start + name->text.size() == end)
        return gluedHalfOf(text, start, end);
    // "martedì sera": the word after a day's name of its language.
    qsizetype dayEnd = start;
    while (dayEnd > 0 && text[dayEnd - 1] == u' ')
        --dayEnd;
    qsizetype dayStart = dayEnd;
    while (dayStart > 0 && isWordUnit(text[dayStart - 1]))
        --dayStart;
    if (dayStart == dayEnd || dayEnd == start)
        return DayHalf::none;
    return dayOnlyHalfOf(text, start, end, dayStart, dayEnd);
}

} // namespace

// The words of the text from `from` to `to`, lower case and one blank apart, without its marks; or
// none where it holds anything else. With `firstOnly`, the first of them, read no further.
std::optional<QString> wordsOf(const QString& text, qsizetype from, qsizetype to, bool firstOnly) {
    QString words;
    words.reserve(to - from);
    for (qsizetype at = from; at < to; ++at) {
        const QChar c = text[at];
        if (isWordUnit(c) || c == u'\'' || c == u'\u2019') {
            words.append(c.toLower());
        } else if (c.isSpace() && !words.isEmpty() && words.back() != u' ') {
            if (firstOnly)
                return words;
            words.append(u' ');
        } else if (!c.isSpace() && !c.isPunct() && !c.isSymbol() && c.category() != QChar::Other_Format &&
                   !c.isSurrogate()) {
            return std::nullopt;
        }
    }
    while (words.endsWith(u' '))
        words.chop(1);
    return words;
}

// Whether the text from `from` to `to` is a clause that says yes and nothing else: its words, lower
// case and one blank apart, are one of the agreements.
bool onlyAgrees(const QString& text, qsizetype from, qsizetype to) {
    const std::optional<QString> words = wordsOf(text, from, to);
    return words && !words->isEmpty() && dayNames().agreements.contains(*words);
}

// Whether the clause is a farewell that names the day the customer is booked for ("À samedi !", "Bis
// Samstag dann!", "¡Hasta el sábado!"): a farewell's words and nothing else before the day, and after
// it nothing, a half of the day ("À samedi soir !") or a word that only agrees ("then"). A wish for
// the day ("Schönen Samstag!") is none.
bool isFarewell(const QString& text, const Span& clause, const Span& mention) {
    const Names& names = dayNames();
    // Most clauses hold more before their day than a farewell and its marks ("¡", blanks).
    if (mention.start - clause.start > names.longestFarewell + 8 ||
        noLetterIn(text, clause.start, mention.start))
        return false;
    // Most clauses open with a word that opens no farewell: read no more of them.
    const std::optional<QString> opening = wordsOf(text, clause.start, mention.start, true);
    if (!opening || !names.farewellFirsts.contains(*opening))
        return false;
    const std::optional<QString> before = wordsOf(text, clause.start, mention.start);
    if (!before || !names.farewells.contains(*before))
        return false;
    if (noLetterIn(text, mention.end, clause.end))
        return true;
    // The half of the day is the clause's last words, right after the day.
    qsizetype last = clause.end;
    while (last > mention.end && !isLetter(text[last - 1]))
        --last;
    qsizetype halfStart = -1;
    qsizetype first = mention.end;
    while (first < last && text[first] == u' ')
        ++first;
    if (first > mention.end &&
        vocabulary::dayHalfEndingAt(text, last, &halfStart) != vocabulary::DayHalf::none &&
        halfStart == first)
        return true;
    const std::optional<QString> after = wordsOf(text, mention.end, clause.end);
    return after && names.agreements.contains(*after);
}

// Whether a clause beside the day's only agrees, so that the reply agrees to the day: "Sure,
// Saturday.", "Yes, Saturday then.", "Saturday? Perfect." (the day alone in its clause then).
bool agreedBeside(const QString& text, const Span& clause, const Span& mention) {
    if (clause.start >= 2) {
        const Span before = clauseOf(text, {clause.start - 1, clause.start - 1});
        if (onlyAgrees(text, before.start, before.end))
            return true;
    }
    // The day alone but for a particle that makes it a question ("Cumartesi mi? Harika.").
    const auto aloneAfter = [&] {
        if (noLetterIn(text, mention.end, clause.end))
            return true;
        const std::optional<QString> after = wordsOf(text, mention.end, clause.end);
        return after && dayNames().echoes.contains(*after);
    };
    // The day and only an agreement after it, in one clause ("Cumartesi harika.", Saturday is
    // great, where Turkish needs no verb).
    if (noLetterIn(text, clause.start, mention.start) && !noLetterIn(text, mention.end, clause.end) &&
        onlyAgrees(text, mention.end, clause.end))
        return true;
    if (clause.end + 1 < text.size() && noLetterIn(text, clause.start, mention.start) && aloneAfter()) {
        const Span after = clauseOf(text, {clause.end + 1, clause.end + 1});
        if (onlyAgrees(text, after.start, after.end))
            return true;
    }
    return false;
}

namespace {

// The day-words.tsv words of a restriction lifted (roles "lift-*") as the pattern of one: a
// negation and a word of restriction right after it, or with a verb between, or one that ends a
// clause the negation turns. Each group is the words of its roles, in the table's order.
QString liftedRestrictionPattern() {
    // A word as a piece of pattern, either apostrophe for its apostrophe.
    const auto piece = [](const QString& word) {
        QString escaped;
        for (const QChar c : word)
            escaped += QStringView(u"\\^$.|?*+()[]{}").contains(c) ? u"\\"_s + c : QString(c);
        return escaped.replace(u'\'', uR"(['\x{2019}])"_s);
    };
    // `english` picks the rows of English or those of the other languages; unset, all.
    const auto group = [&](std::initializer_list<QStringView> roles, bool negations,
                           std::optional<bool> english) {
        QStringList each;
        for (const QStringList& row : vocabulary::dayWords()) {
            if (row.size() < 3 || std::find(roles.begin(), roles.end(), row[0]) == roles.end() ||
                (english && (row[1] == u"en"_s) != *english))
                continue;
            // A negation glued to its verb ("n't") has no start of a word before it; a word that
            // ends there, an end of a word after it.
            if (negations)
                each.append(row[2].contains(u'\'') ? piece(row[2]) : uR"(\b)"_s + piece(row[2]));
            else
                each.append(row[0] == u"lift-only-whole"_s ? piece(row[2]) + uR"(\b)"_s : piece(row[2]));
        }
        // A group without words matches nothing, where an empty one would match anywhere.
        return each.isEmpty() ? u"(?!)"_s : u"(?:"_s + each.join(u'|') + u')';
    };
    const QString not_ = group({u"lift-not"}, true, std::nullopt);
    const QString only = group({u"lift-only", u"lift-only-whole"}, false, std::nullopt);
    const auto verbBetween = [&](bool english) {
        return group({u"lift-verb-not"}, true, english) + uR"(\s+\w+\s+)"_s +
               group({u"lift-verb-only"}, false, english) + uR"(\b)"_s;
    };
    // The clause's words up to its last one, which ends it at a mark or the end of the text.
    const QString clauseMarks = vocabulary::marks().patternClassOf(Mark::sentence | Mark::semicolon |
                                                                   Mark::colon | Mark::comma | Mark::line);
    return not_ + uR"(\s+)"_s + only + u'|' + verbBetween(false) + u'|' + verbBetween(true) + u'|' +
           group({u"lift-end-not"}, true, std::nullopt) + uR"(\b[^)"_s + clauseMarks + uR"(]*\b)"_s +
           group({u"lift-end-only"}, false, std::nullopt) + uR"(\s*(?:[)"_s + clauseMarks + uR"(]|$))"_s;
}

} // namespace

// Whether the sentence of the mention lifts a restriction it names ("We don't work weekdays only,
// Saturdays too.", "not only weekdays but Saturdays", "no solo entre semana", "pas qu'en semaine",
// "nicht nur werktags"): whatever day it names besides is offered, as the restricted one is.
bool liftsRestriction(const QString& text, const Span& mention) {
    static const QRegularExpression lifted(liftedRestrictionPattern(),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    // A look-up, not a search of a list: it is asked of every character of the sentence.
    const auto endsSentence = [&marks = vocabulary::marks()](QChar c) {
        return marks.is(c, Mark::sentence | Mark::semicolon | Mark::line);
    };
    qsizetype start = mention.start;
    while (start > 0 && !endsSentence(text[start - 1]))
        --start;
    qsizetype end = mention.end;
    while (end < text.size() && !endsSentence(text[end]))
        ++end;
    // Most sentences restrict nothing: without a word of restriction they are not searched.
    static const WordFilter restrictions = [] {
        WordFilter built;
        for (const QStringList& row : vocabulary::dayWords()) {
            if (row.size() >= 3 && (row[0] == u"lift-only"_s || row[0] == u"lift-only-whole"_s ||
                                    row[0] == u"lift-verb-only"_s || row[0] == u"lift-end-only"_s))
                built.add(QString(row[2]).remove(u'\''));
        }
        return built;
    }();
    bool restricts = false;
    for (qsizetype at = start; at < end && !restricts;) {
        if (!isLetter(text[at])) {
            ++at;
            continue;
        }
        qsizetype wordEnd = at;
        while (wordEnd < end && isLetter(text[wordEnd]))
            ++wordEnd;
        restricts = restrictions.mayHold(QStringView(text).sliced(at, wordEnd - at));
        at = wordEnd;
    }
    return restricts && lifted.match(text.mid(start, end - start)).hasMatch();
}

// Whether the rest of the mention's sentence denies working with its verb last, as Hindi writes it
// ("शनिवार को हम काम नहीं करते।"): only the day's postposition and a subject stand before the phrase.
bool endsWithWorkDeniedLast(const QString& text, const Span& mention) {
    const Names& names = dayNames();
    if (names.deniedLast.isEmpty())
        return false;
    // No phrase and the words before it run longer than a few words.
    constexpr qsizetype mostWords = 6;
    QStringList words;
    qsizetype at = mention.end;
    while (words.size() <= mostWords) {
        while (at < text.size() && text[at] == u' ')
            ++at;
        qsizetype wordEnd = at;
        while (wordEnd < text.size() && isWordUnit(text[wordEnd]))
            ++wordEnd;
        if (wordEnd == at)
            break;
        words.append(text.mid(at, wordEnd - at).toLower());
        at = wordEnd;
    }
    if (words.isEmpty() || words.size() > mostWords ||
        (at < text.size() && !QStringView(u".!;\n").contains(text[at]) && !endsSentenceInAnyScript(text, at)))
        return false;
    qsizetype first = 0;
    while (first < words.size() && names.beforeLast.contains(words[first]))
        ++first;
    return names.deniedLast.contains(words.sliced(first).join(u' '));
}

// Whether the mention ends its sentence as a statement, with at most a negation of role
// "not-last" after it ("Wir arbeiten am Wochenende nicht."), or a day that opens the sentence
// before a verb of working, its subject and that negation, as German, Dutch and the Scandinavian
// languages write it ("Am Wochenende arbeiten wir nicht."): anything more ("unless you ask",
// "Saturday too") or a question may offer the day after all.
bool endsStatement(const QString& text, const Span& mention) {
    if (endsWithWorkDeniedLast(text, mention))
        return true;
    const auto skipBlanks = [&](qsizetype at) {
        while (at < text.size() && text[at] == u' ')
            ++at;
        return at;
    };
    const Names& names = dayNames();
    QStringList words;
    qsizetype at = skipBlanks(mention.end);
    while (at < text.size() && words.size() < 4) {
        qsizetype wordEnd = at;
        while (wordEnd < text.size() && isWordUnit(text[wordEnd]))
            ++wordEnd;
        if (wordEnd == at)
            break;
        QString word = text.mid(at, wordEnd - at).toLower();
        // "Samstags arbeiten wir leider nicht.": regret before the negation adds nothing.
        if (!names.regrets.contains(word))
            words.append(std::move(word));
        at = skipBlanks(wordEnd);
    }
    // A clause of regret alone after a comma ("…le samedi, désolés.") ends the statement too.
    if (at < text.size() && text[at] == u',') {
        qsizetype end = at + 1;
        while (end < text.size() && !vocabulary::marks().is(text[end], Mark::sentence | Mark::semicolon |
                                                                           Mark::line | Mark::comma))
            ++end;
        if (end == text.size() || !vocabulary::marks().is(text[end], Mark::question)) {
            const QString regret = text.mid(at + 1, end - at - 1).simplified().toLower();
            if (!regret.isEmpty() && names.regretsAfter.contains(regret))
                at = end;
        }
    }
    // A question may offer the day after all; a statement ends with any other stop.
    if (at < text.size() &&
        !vocabulary::marks().is(text[at], Mark::fullStop | Mark::exclamation | Mark::semicolon | Mark::line))
        return false;
    if (words.size() <= 1)
        return words.isEmpty() || names.lastNegations.contains(words[0]);
    return words.size() <= 3 && names.lastNegations.contains(words.last()) &&
           names.working.contains(words.first());
}

// Whether a word of role "unless" stands after the mention in its sentence ("We won't work Saturday
// unless you want."): refused so, the day is still the customer's to ask for.
bool exceptedAfter(const QString& text, const Span& mention) {
    static const FoldedWords exceptions(dayNames().exceptions);
    qsizetype end = mention.end;
    while (end < text.size() &&
           !vocabulary::marks().is(text[end], Mark::sentence | Mark::semicolon | Mark::line) &&
           !endsSentenceInAnyScript(text, end))
        ++end;
    const Span rest{mention.end, end};
    return rest.start < rest.end && saysOneOf(text, rest, foldedPart(text, rest), exceptions, false);
}

// Whether only a list's joiners or a choice's words, commas and blanks stand in [from, to):
// "weekdays and Saturdays", "weekdays, and Saturdays too", "Tuesday or Saturday".
bool onlyListedBetween(const QString& text, qsizetype from, qsizetype to) {
    for (qsizetype at = from; at < to;) {
        if (text[at] == u' ' || text[at] == u',') {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < to && isLetter(text[end]))
            ++end;
        if (end == at)
            return false;
        const QString word = text.mid(at, end - at).toLower();
        if (!vocabulary::isListJoiner(word) && !vocabulary::offersChoice(word))
            return false;
        at = end;
    }
    return true;
}

// The day's part, up to a colon after it where the words after the colon open a statement of
// their own that offers another day ("As you asked about Saturday: we visit on weekdays at 8."): the
// day before the colon is only named, and what offers the later day offers nothing of it. Words
// after the colon that go on with a list ("Saturday: we can, and Monday too") leave the part whole.
Span answeredApart(const QString& text, const Span& clause, Span part, const Span& mention,
                   const QList<Mention>& mentions) {
    qsizetype colon = mention.end;
    while (colon < part.end &&
           !(text[colon] == u':' && (colon + 1 == text.size() || !text[colon + 1].isDigit())))
        ++colon;
    if (colon >= part.end)
        return part;
    const Mention* later = nullptr;
    for (const Mention& other : mentions) {
        if (other.span.start > colon && other.span.end <= clause.end &&
            (!later || other.span.start < later->span.start))
            later = &other;
    }
    if (later && partOf(text, clause, later->span).start <= colon + 1 &&
        saysOffered(text, {colon + 1, later->span.start}))
        part.end = colon;
    return part;
}

void dayRule(Scan& scan) {
    const QString& text = scan.text;
    // The day read last in this text, where it was offered: a day listed right after it shares that.
    std::optional<Span> offeredBefore;
    const QList<Mention> mentions = mentionsIn(text);
    for (const Mention& mention : mentions) {
        if (scan.isTaken(mention.span))
            continue;
        if (mention.rate && (isRatePeriod(text, mention.span) || isThingsPeriod(text, mention.span)))
            continue;
        const Span clause = politeSentenceOf(text, clauseOf(text, mention.span), mention.span);
        Day day{mention.days, mention.span, false, false, false};
        day.workingDays = mention.working;
        // A part of the clause says a day is closed only where the clause holds a closed word.
        const bool nearClosed = saysClosed(text, clause, false);
        const Span part =
            answeredApart(text, clause, partOf(text, clause, mention.span), mention.span, mentions);
        const QString folded = foldedPart(text, part);
        // Words between a colon and the day state something of their own ("We're closed on
        // Saturdays: we can come on a weekday."): a closing before the colon closes only the days
        // before it. A day right after the colon is what those words name ("Closed: Saturdays").
        Span closingPart = part;
        for (qsizetype at = mention.span.start; at > part.start; --at) {
            if (text[at - 1] != u':' || text[at].isDigit())
                continue;
            if (std::any_of(text.begin() + at, text.begin() + mention.span.start,
                            [](QChar c) { return isLetter(c); }))
                closingPart.start = at;
            break;
        }
        const QString closingFolded =
            closingPart.start == part.start ? folded : foldedPart(text, closingPart);
        // Work denied closes a day only where it is the clause's one day ("We can't work weekdays,
        // only weekends" offers the other), ends the sentence and lifts no restriction ("nicht nur
        // am Wochenende").
        // A colon before the day starts its own statement ("You asked about Saturday: we don't work
        // weekends."): a day named before it is not one of its days.
        qsizetype statement = mention.span.start;
        while (statement > clause.start && text[statement - 1] != u':')
            --statement;
        const auto inClause = [&](const Mention& other) {
            return other.span.start >= statement && other.span.end <= clause.end;
        };
        // A day refused with an exception after it ("We won't work Saturday unless you want.") is
        // offered, not closed.
        const bool refused = nearClosed && saysClosed(text, closingPart, closingFolded, true);
        const bool excepted =
            exceptedAfter(text, mention.span) && (refused || saysWorkDenied(text, part, folded));
        const bool wished = !excepted && !refused && isWished(text, clause, mention.span);
        day.closed = !excepted && (refused || wished ||
                                   (std::count_if(mentions.begin(), mentions.end(), inClause) == 1 &&
                                    endsStatement(text, mention.span) && saysWorkDenied(text, part, folded) &&
                                    !liftsRestriction(text, mention.span)));
        day.closing = day.closed && !wished;
        // A day set before a comma at its sentence's start ("On Saturday, we can come at 8.", "Sa
        // Sabado, puwede kaming pumunta") is the day of the clause after the comma.
        const auto offeredAfterComma = [&] {
            qsizetype after = mention.span.end;
            while (after < clause.end && text[after] == u' ')
                ++after;
            if (after != clause.end || clause.end >= text.size() ||
                !vocabulary::marks().is(text[clause.end],
                                        Mark::comma | Mark::arabicComma | Mark::fullwidthComma) ||
                !isSentenceStart(text, clause.start))
                return false;
            // Only the day and its lead before it ("On", "Sa", "Pe"): a clause with words of its own
            // ("We don't work on Saturdays, but …") says what it says of the day itself.
            int words = 0;
            for (qsizetype at = clause.start; at < mention.span.start; ++at) {
                if (isWordUnit(text[at]) && (at == clause.start || !isWordUnit(text[at - 1])))
                    ++words;
            }
            if (words > 2)
                return false;
            const Span next = clauseOf(text, {clause.end + 1, clause.end + 1});
            const QString nextFolded = foldedPart(text, next);
            return saysOffered(text, next, nextFolded) && !saysClosed(text, next, nextFolded, false);
        };
        const bool offered =
            !day.closed &&
            (excepted || (saysOffered(text, part, folded) && !isAsked(text, clause, part, mention.span)) ||
             offeredAfterComma() || agreedBeside(text, clause, mention.span) ||
             isFarewell(text, clause, mention.span) ||
             (!nearClosed && liftsRestriction(text, mention.span)) ||
             (offeredBefore && !saysClosed(text, part, folded, false) &&
              onlyListedBetween(text, offeredBefore->end, mention.span.start)));
        // A closing denied ("we never close on Saturdays", "nunca cerramos") opens the day; a clause
        // whose every closed word is denied says no day is closed. Read only where it changes either.
        const bool denied =
            !day.closed && (nearClosed || !offered) &&
            (saysClosingDenied(text, part, folded) || (!offered && deniesClosingBefore(text, clause, part)));
        day.nearClosed = day.closed || (nearClosed && (!denied || saysClosed(text, clause, true)));
        day.offered = offered || denied;
        offeredBefore = day.offered ? std::optional<Span>(mention.span) : std::nullopt;
        scan.found.days.append(day);
        scan.taken.append(mention.span);
    }
}

} // namespace orvane::gate::reader

namespace orvane::gate::vocabulary {

DayHalf halfOfDayNamedAt(const QString& text, qsizetype at, qsizetype* end) {
    return reader::halfOfDayNamedAt(text, at, end);
}

DayHalf halfOfDayNamedBefore(const QString& text, qsizetype end) {
    return reader::halfOfDayNamedBefore(text, end);
}

} // namespace orvane::gate::vocabulary
