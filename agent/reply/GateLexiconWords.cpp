// Number words beyond the plain cardinals: ordinals and the gendered and inflected cardinals of
// every public rule set of ICU's spell-out rules, the short words of three letters or fewer that
// are everyday words of other languages too ("on", "sex", "due"), the quantity words ("dozen",
// "centaine") and the phrases that begin with a number word and say no figure ("one moment").

#include "agent/reply/GateLexicon.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/GateWordFilter.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <unicode/uloc.h>
#include <unicode/unum.h>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::lexicon {

namespace {

QString wordsFromIcu(const UChar* text, int32_t length) {
    return text && length > 0 ? QString(reinterpret_cast<const QChar*>(text), length) : QString();
}

// How ICU's rule set spells `value`, lower case and in compatibility form, without the soft
// hyphens and zero-width spaces it joins parts with; empty where it cannot.
QString spelledOf(UNumberFormat* format, qint64 value) {
    UChar buffer[256];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = unum_formatInt64(format, value, buffer, 256, nullptr, &error);
    if (U_FAILURE(error))
        return {};
    return wordsFromIcu(buffer, length)
        .remove(QChar(0x00AD))
        .remove(QChar(0x200B))
        .normalized(QString::NormalizationForm_KC)
        .toLower();
}

// The words of a spelling, parted at blanks (as a pattern's "\s" reads them: the ASCII ones),
// hyphens, soft hyphens and zero-width spaces, none empty: by hand, as every spelling of every
// language ICU spells is parted once.
QStringList partsOfSpelling(const QString& spelled) {
    const auto parts = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || (u >= u'\t' && u <= u'\r') || u == u'-' || u == 0x00AD || u == 0x200B;
    };
    QStringList words;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= spelled.size(); ++at) {
        if (at < spelled.size() && !parts(spelled[at]))
            continue;
        if (at > start)
            words.append(spelled.mid(start, at - start));
        start = at + 1;
    }
    return words;
}

bool isLatinNumberWord(const QString& word) {
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x250; });
}

// The languages whose words are read in every length; of every other language ICU spells, only
// long words, which are no everyday words of these.
constexpr const char* readLanguages[] = {"en", "es", "fr", "de", "nl", "pt", "it", "pl", "ru", "uk", "sv",
                                         "da", "nb", "el", "tr", "hi", "ar", "he", "vi", "id", "cs"};

// Articles and joiners that spell one, and words of the languages read that are number words of
// another: no figure alone.
const QSet<QString>& notNumbers() {
    return vocabulary::notNumberWords(u"spelled"_s);
}

struct SpelledWords {
    QHash<QString, qint64> ordinals;   // "eleventh", "vijftiende", "piętnastego", "пятнадцатого"
    QHash<QString, qint64> cardinals;  // of the gendered and inflected rule sets: "dwie", "одной"
    QHash<QString, qint64> shortWords; // three letters or fewer, Latin: "on", "sex", "dix", "elf"
    QHash<QString, qint64> quantities; // from data: "dozen", "centaine"
    // Turkish number words under the possessive "-(s)I" and a case ("yedisinde", "üçünde"):
    // unlike a case alone ("ona", "onda"), which makes everyday words of them, a number word under
    // both is that number standing alone.
    QHash<QString, qint64> possessives;
    QList<QString> idioms;
    // Each word of an idiom: the idioms it is in and where in them it stands.
    QHash<QString, QList<std::pair<qsizetype, qsizetype>>> idiomWords;
    // Every word any rule set of any language writes alone for a number, of any length.
    QHash<QString, qint64> anyLanguage;
    // Of each language read in every length, the words its rule sets write alone for a number.
    QHash<QString, QHash<QString, qint64>> ofLanguage;
    // The case endings of each language (data/number-endings.tsv), longest first.
    QHash<QString, QStringList> endings;
    // The same by their last unit, so that a word is tried only against the endings it may have.
    QHash<QString, QHash<char16_t, QStringList>> endingsByLast;
    // The languages of `ofLanguage` that write each word, and those that have case endings.
    QHash<QString, QList<QString>> languagesOf;
    QList<QString> inflecting;
    QList<QString> noLanguages;
};

// The possessive forms of Turkish number words from ICU's words and the data's endings: after a
// vowel the possessive is "s" and the vowel ("yedi-si-nde"), after a consonant the vowel alone
// ("üç-ü-nde"); a case follows after "n" (dative, accusative, locative, ablative, genitive). A
// stem's last "t" softens to "d" before the vowel ("dördünde").
void addPossessives(SpelledWords& built) {
    static const QString vowels = u"aeıioöuü"_s;
    static const QString possessiveVowels = u"ıiuü"_s;
    static const QSet<QString> cases{u"a"_s,   u"e"_s,   u"ı"_s,  u"i"_s,  u"u"_s,   u"ü"_s,
                                     u"da"_s,  u"de"_s,  u"ta"_s, u"te"_s, u"dan"_s, u"den"_s,
                                     u"tan"_s, u"ten"_s, u"ın"_s, u"in"_s, u"un"_s,  u"ün"_s};
    const auto ofLanguage = built.ofLanguage.constFind(u"tr"_s);
    const auto endings = built.endings.constFind(u"tr"_s);
    if (ofLanguage == built.ofLanguage.constEnd() || endings == built.endings.constEnd())
        return;
    for (auto word = ofLanguage->cbegin(); word != ofLanguage->cend(); ++word) {
        const QString& stem = word.key();
        if (stem.size() < 2 || stem.contains(u' ') || stem.contains(u'-'))
            continue;
        const bool vowelFinal = vowels.contains(stem.back());
        for (const QString& ending : *endings) {
            const qsizetype vowel = vowelFinal ? 1 : 0;
            if (ending.size() < vowel + 3 || (vowelFinal && ending[0] != u's') ||
                !possessiveVowels.contains(ending[vowel]) || ending[vowel + 1] != u'n' ||
                !cases.contains(ending.mid(vowel + 2)))
                continue;
            QString form = stem;
            if (!vowelFinal && form.back() == u't')
                form.back() = u'd';
            form += ending;
            if (!built.anyLanguage.contains(form))
                built.possessives.insert(form, word.value());
        }
    }
}

QList<qint64> spelledValues() {
    QList<qint64> values;
    for (qint64 v = 0; v <= 100; ++v)
        values.append(v);
    for (qint64 v = 200; v <= 900; v += 100)
        values.append(v);
    for (qint64 v = 1000; v <= 9000; v += 1000)
        values.append(v);
    values << 1000000;
    return values;
}

// Whether `format` now spells by the rule set named.
bool usesRuleSet(UNumberFormat* format, const QString& ruleSet) {
    UErrorCode error = U_ZERO_ERROR;
    unum_setTextAttribute(format, UNUM_DEFAULT_RULESET, reinterpret_cast<const UChar*>(ruleSet.utf16()),
                          int32_t(ruleSet.size()), &error);
    return U_SUCCESS(error);
}

// The languages that write a number below a thousand as one word, where ICU may spell it apart:
// Slovak "tristopäťdesiat" (350), "dvadsaťpäť" (25), Hungarian "százhúsz" (120).
bool gluesItsNumberWords(const char* locale) {
    return std::strcmp(locale, "sk") == 0 || std::strcmp(locale, "hu") == 0;
}

// The values spelled for a language: of one that glues its number words, every one below a
// thousand too, as each is one word of its own, and the hundreds of the first thousand
// ("tisícdvesto", "ezerkétszáz").
QList<qint64> valuesSpelledIn(const char* locale) {
    QList<qint64> values = spelledValues();
    if (gluesItsNumberWords(locale)) {
        for (qint64 v = 101; v < 1000; ++v) {
            if (v % 100 != 0)
                values.append(v);
        }
        for (qint64 v = 1100; v < 2000; v += 100)
            values.append(v);
    }
    return values;
}

// The words a language's rule sets spell one with ("jeden", "jedna", "jedno"), and the words
// they spell a hundred and a thousand with after it, apart or glued: where ICU writes "jednasto"
// or "jedna tisíc", writers drop the one ("sto", "stodvadsať", "tisíc").
struct OneBeforeScale {
    QSet<QString> ones;
    QSet<QString> scales;
};

OneBeforeScale oneBeforeScaleOf(UNumberFormat* format, const QList<QString>& ruleSets) {
    OneBeforeScale found;
    QList<QStringList> scaleSpellings;
    for (const QString& ruleSet : ruleSets) {
        if (ruleSet.contains(u"ordinal"_s) || !usesRuleSet(format, ruleSet))
            continue;
        const QStringList one = partsOfSpelling(spelledOf(format, 1));
        if (one.size() == 1)
            found.ones.insert(one.first());
        for (const qint64 scale : {100, 1000})
            scaleSpellings.append(partsOfSpelling(spelledOf(format, scale)));
    }
    for (const QStringList& parts : scaleSpellings) {
        for (const QString& one : std::as_const(found.ones)) {
            if (parts.size() == 2 && parts.first() == one)
                found.scales.insert(parts.last());
            else if (parts.size() == 1 && parts.first().size() > one.size() && parts.first().startsWith(one))
                found.scales.insert(parts.first().mid(one.size()));
        }
    }
    return found;
}

// The parts of a spelling with each one before a scale left out, as writers drop it; empty where
// the spelling has none.
QStringList withoutOnesBeforeScales(const QStringList& parts, const OneBeforeScale& ones) {
    QStringList kept;
    bool dropped = false;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (k + 1 < parts.size() && ones.ones.contains(parts[k]) && ones.scales.contains(parts[k + 1])) {
            dropped = true;
            continue;
        }
        QString part = parts[k];
        for (const QString& one : ones.ones) {
            if (part.size() > one.size() && part.startsWith(one) &&
                ones.scales.contains(part.mid(one.size()))) {
                part = part.mid(one.size());
                dropped = true;
                break;
            }
        }
        kept.append(part);
    }
    return dropped ? kept : QStringList();
}

void readRuleSets(const char* locale, bool everyLength, SpelledWords& into) {
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_SPELLOUT, nullptr, 0, locale, nullptr, &status);
    if (U_FAILURE(status)) {
        if (format)
            unum_close(format);
        return;
    }
    QList<QString> ruleSets;
    {
        // The public rule sets, one text of names each after a semicolon.
        UChar names[4096];
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length = unum_getTextAttribute(format, UNUM_PUBLIC_RULESETS, names, 4096, &error);
        if (U_SUCCESS(error)) {
            for (const QString& name : wordsFromIcu(names, length).split(u';', Qt::SkipEmptyParts)) {
                if (name.contains(u"cardinal"_s) || name.contains(u"ordinal"_s))
                    ruleSets.append(name);
            }
        }
    }
    const OneBeforeScale ones = oneBeforeScaleOf(format, ruleSets);
    for (const QString& ruleSet : ruleSets) {
        if (!usesRuleSet(format, ruleSet))
            continue;
        const bool ordinal = ruleSet.contains(u"ordinal"_s);
        for (const qint64 value : valuesSpelledIn(locale)) {
            const QString spelled = spelledOf(format, value);
            if (spelled.isEmpty())
                continue;
            const QStringList parts = partsOfSpelling(spelled);
            for (const QString& rawPart : parts) {
                QString part = rawPart;
                part.remove(QChar(0x00AD));
                if (part.isEmpty() || !std::all_of(part.begin(), part.end(), [](QChar c) {
                        return c.isLetter() || c.isMark() || c == u'\'';
                    }))
                    continue;
                const bool latin = isLatinNumberWord(part);
                // A word alone, or the scale a longer spelling ends in ("одной тысячей", "eng millionster").
                const bool scale = parts.size() > 1 && &rawPart == &parts.last() &&
                                   (value == 100 || value == 1000 || value == 1000000);
                if ((parts.size() == 1 || scale) && !into.anyLanguage.contains(part))
                    into.anyLanguage.insert(part, value);
                if (everyLength && !ordinal && (parts.size() == 1 || scale))
                    into.ofLanguage[QString::fromLatin1(locale)].insert(part, value);
                // One value for a word made of many: the whole if it is one word, else its part's own.
                const qint64 partValue = parts.size() == 1 ? value : -1;
                if (latin && part.size() < 4) {
                    if (everyLength && partValue >= 0 && !notNumbers().contains(part) && !ordinal &&
                        !into.shortWords.contains(part))
                        into.shortWords.insert(part, partValue);
                    continue;
                }
                if (!everyLength && (!latin || part.size() < 7))
                    continue;
                if (notNumbers().contains(part) || partValue < 0 || vocabulary::shortNumber(part))
                    continue;
                QHash<QString, qint64>& table = ordinal ? into.ordinals : into.cardinals;
                if (!table.contains(part))
                    table.insert(part, partValue);
            }
            // A hundred or a thousand alone without the one ICU spells before it ("hundra" of
            // "etthundra", "sto" of "jednasto") is a word a rule set writes alone for it.
            if (!ordinal && (value == 100 || value == 1000)) {
                const QStringList dropped = withoutOnesBeforeScales(parts, ones);
                if (dropped.size() == 1 && !into.anyLanguage.contains(dropped.first()) &&
                    !notNumbers().contains(dropped.first()))
                    into.anyLanguage.insert(dropped.first(), value);
            }
            // A language that writes a number of many words as one ("tristopäťdesiat") where ICU
            // spells it apart: the words joined are the whole, with its one before a scale or
            // without ("jednastodvadsať", "stodvadsať"). A hundred or a thousand alone with its
            // one dropped ("sto", "tisíc") is the scale word every rule set's spelling ends in.
            if (gluesItsNumberWords(locale) && !ordinal) {
                for (const QStringList& spelling : {parts, withoutOnesBeforeScales(parts, ones)}) {
                    const QString joined = spelling.join(QString());
                    if (spelling.size() > 1 &&
                        std::all_of(joined.begin(), joined.end(),
                                    [](QChar c) { return c.isLetter() || c.isMark(); }) &&
                        !notNumbers().contains(joined) && !into.cardinals.contains(joined))
                        into.cardinals.insert(joined, value);
                }
            }
        }
    }
    // The compounds of a hundred or a thousand a rule set writes as one word ("ezer·két·száz",
    // "cento·venti") and the same past the one it glues before its hundred or thousand, its words
    // run together as people write them ("ett·hundra·tjugo" as "hundratjugo", "jedna·sto dvadsať"
    // as "stodvadsať"): words of their language alone, as the others of `anyLanguage` are.
    QList<qint64> compounds;
    for (qint64 v = 101; v <= 199; ++v)
        compounds.append(v);
    for (qint64 v = 1001; v <= 1099; ++v)
        compounds.append(v);
    for (qint64 v = 1100; v <= 1900; v += 100)
        compounds.append(v);
    const auto oneWord = [](const QString& word) {
        return !word.isEmpty() &&
               std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter() || c.isMark(); });
    };
    const auto add = [&](const QString& word, qint64 value) {
        if (word.size() < 4 || !oneWord(word) || notNumbers().contains(word))
            return;
        if (!into.anyLanguage.contains(word))
            into.anyLanguage.insert(word, value);
        if (gluesItsNumberWords(locale) && !into.cardinals.contains(word))
            into.cardinals.insert(word, value);
    };
    for (const QString& ruleSet : ruleSets) {
        if (!usesRuleSet(format, ruleSet))
            continue;
        for (const qint64 value : compounds + QList<qint64>{100, 1000}) {
            UChar buffer[256];
            UErrorCode error = U_ZERO_ERROR;
            const int32_t length = unum_formatInt64(format, value, buffer, 256, nullptr, &error);
            if (U_FAILURE(error))
                continue;
            // ICU's marks of where a compound may break show the one it glues before a scale.
            const QString marked = wordsFromIcu(buffer, length)
                                       .remove(QChar(0x200B))
                                       .normalized(QString::NormalizationForm_KC)
                                       .toLower();
            if (value != 100 && value != 1000)
                add(QString(marked).remove(QChar(0x00AD)), value);
            const qsizetype glue = marked.indexOf(QChar(0x00AD));
            const qsizetype blank = marked.indexOf(u' ');
            if (glue < 2 || (blank >= 0 && blank < glue) ||
                std::none_of(ones.ones.begin(), ones.ones.end(),
                             [&](const QString& one) { return one.startsWith(marked.left(glue)); }))
                continue;
            add(marked.mid(glue + 1).remove(QChar(0x00AD)).remove(u' '), value);
        }
    }
    unum_close(format);
}

QList<QStringList> wordRowsOf(const QString& resource) {
    QList<QStringList> rows;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            rows.append(line.split(u'\t'));
    }
    return rows;
}

// The number words of a language that glues its prepositions and its article before a word
// (particles.tsv role "prefix": Arabic "بمئة", at a hundred; "والخمسة", and the five) under each of
// them: the same number. A word some table already reads as it stands keeps that reading.
void addPrefixed(SpelledWords& built, const QHash<QString, QStringList>& quantitiesOf) {
    QHash<QString, QStringList> prefixes;
    for (const QStringList& row : wordRowsOf(u":/orvane/gate/particles.tsv"_s)) {
        if (row.size() >= 3 && row[0] == u"prefix"_s && !row[2].isEmpty())
            prefixes[row[1]].append(row[2]);
    }
    const auto known = [&](const QString& word) {
        return built.cardinals.contains(word) || built.quantities.contains(word) ||
               built.anyLanguage.contains(word) || built.ordinals.contains(word);
    };
    for (auto it = prefixes.cbegin(); it != prefixes.cend(); ++it) {
        QList<std::pair<QString, qint64>> cardinals, quantities;
        if (const auto own = built.ofLanguage.constFind(it.key()); own != built.ofLanguage.constEnd()) {
            for (auto word = own->cbegin(); word != own->cend(); ++word)
                cardinals.append({word.key(), word.value()});
        }
        for (const QString& word : quantitiesOf.value(it.key()))
            quantities.append({word, built.quantities.value(word)});
        for (const QString& prefix : *it) {
            for (const auto& [word, value] : cardinals) {
                if (!known(prefix + word))
                    built.cardinals.insert(prefix + word, value);
            }
            for (const auto& [word, value] : quantities) {
                if (!known(prefix + word))
                    built.quantities.insert(prefix + word, value);
            }
        }
    }
}

const SpelledWords& spelledWords() {
    static const SpelledWords words = [] {
        SpelledWords built;
        QSet<QString> read;
        for (const char* language : readLanguages) {
            readRuleSets(language, true, built);
            read.insert(QString::fromLatin1(language));
        }
        // Every other language ICU spells numbers in, its long words alone.
        for (int32_t k = 0; k < uloc_countAvailable(); ++k) {
            char language[16] = {};
            UErrorCode error = U_ZERO_ERROR;
            uloc_getLanguage(uloc_getAvailable(k), language, sizeof language, &error);
            const QString name = QString::fromLatin1(language);
            if (U_FAILURE(error) || read.contains(name))
                continue;
            read.insert(name);
            readRuleSets(language, false, built);
        }
        QHash<QString, QStringList> quantitiesOf; // by language
        for (const QStringList& row : wordRowsOf(u":/orvane/gate/quantity-words.tsv"_s)) {
            if (row.size() >= 3) {
                built.quantities.insert(row[1], row[2].toLongLong());
                quantitiesOf[row[0]].append(row[1]);
            }
        }
        for (const QStringList& row : wordRowsOf(u":/orvane/gate/number-endings.tsv"_s)) {
            // A row with a reading is of a word alone, read by `endedWords`.
            if (row.size() >= 2 && !row[1].isEmpty() && (row.size() < 3 || row[2].isEmpty()))
                built.endings[row[0]].append(row[1]);
        }
        for (QStringList& endings : built.endings)
            std::sort(endings.begin(), endings.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (auto it = built.endings.cbegin(); it != built.endings.cend(); ++it) {
            for (const QString& ending : *it)
                built.endingsByLast[it.key()][ending.back().unicode()].append(ending);
        }
        built.inflecting = built.endings.keys();
        addPossessives(built);
        addPrefixed(built, quantitiesOf);
        for (auto it = built.ofLanguage.cbegin(); it != built.ofLanguage.cend(); ++it) {
            for (auto word = it->cbegin(); word != it->cend(); ++word)
                built.languagesOf[word.key()].append(it.key());
        }
        for (const QStringList& row : wordRowsOf(u":/orvane/gate/number-idioms.tsv"_s)) {
            if (row.size() >= 2) {
                built.idioms.append(row[1]);
                const QString& idiom = row[1];
                for (qsizetype k = 0; k < idiom.size();) {
                    qsizetype end = k;
                    while (end < idiom.size() && (idiom[end].isLetter() || idiom[end].isMark()))
                        ++end;
                    if (end > k)
                        built.idiomWords[idiom.mid(k, end - k)].append({built.idioms.size() - 1, k});
                    k = std::max(end, k + 1);
                }
            }
        }
        return built;
    }();
    return words;
}

} // namespace

qint64 ordinalWord(const QString& lowerWord) {
    return spelledWords().ordinals.value(lowerWord, -1);
}

qint64 inflectedNumberWord(const QString& lowerWord) {
    const SpelledWords& words = spelledWords();
    const qint64 value = words.cardinals.value(lowerWord, -1);
    return value >= 0 ? value : words.possessives.value(lowerWord, -1);
}

qint64 shortNumberWord(const QString& lowerWord) {
    return spelledWords().shortWords.value(lowerWord, -1);
}

qint64 quantityWord(const QString& lowerWord) {
    return spelledWords().quantities.value(lowerWord, -1);
}

qint64 anyLanguageNumberWord(const QString& lowerWord) {
    return spelledWords().anyLanguage.value(lowerWord, -1);
}

bool readsDotless(const QString& dotlessWord, const QString& dottedWord) {
    const auto listed = [](const QString& word) {
        const SpelledWords& words = spelledWords();
        return numberWord(word) >= 0 || numberPart(word) >= 0 || words.languagesOf.contains(word) ||
               words.cardinals.contains(word) || words.ordinals.contains(word) ||
               words.shortWords.contains(word) || words.quantities.contains(word) ||
               words.anyLanguage.contains(word);
    };
    if (listed(dottedWord))
        return false;
    if (numberWordLanguagesOf(dotlessWord).contains(u"tr"_s))
        return true;
    // A Turkish word that is a number only beside another ("altı yüz") is listed under no language
    // alone; a dotless letter is written by no other language read.
    return listed(dotlessWord);
}

namespace {

// The value of `word` as a number word of `language`, or of its stem under one of the language's
// case endings.
qint64 valueInLanguage(const SpelledWords& words, const QString& language, const QString& word,
                       bool* inflected) {
    const auto ofLanguage = words.ofLanguage.constFind(language);
    if (ofLanguage == words.ofLanguage.constEnd())
        return -1;
    const QHash<QString, qint64>& own = *ofLanguage;
    if (const auto found = own.constFind(word); found != own.constEnd())
        return *found;
    // A word some language writes for a number as it stands is that number ("one" is no "on" + "e").
    if (words.anyLanguage.contains(word))
        return -1;
    const auto byLast = words.endingsByLast.constFind(language);
    if (byLast == words.endingsByLast.constEnd() || word.isEmpty())
        return -1;
    const auto endings = byLast->constFind(word.back().unicode());
    if (endings == byLast->constEnd())
        return -1;
    for (const QString& ending : *endings) {
        if (word.size() <= ending.size() + 1 || !word.endsWith(ending))
            continue;
        QString stem = word.left(word.size() - ending.size());
        auto found = own.constFind(stem);
        if (found == own.constEnd() && stem.endsWith(u'd')) {
            stem.back() = u't';
            found = own.constFind(stem);
        }
        if (found != own.constEnd()) {
            if (inflected)
                *inflected = true;
            return *found;
        }
    }
    return -1;
}

} // namespace

qint64 numberWordBeside(const QString& lowerWord, const QString& lowerNeighbour, bool* inflected) {
    if (lowerWord.isEmpty() || lowerNeighbour.isEmpty())
        return -1;
    const SpelledWords& words = spelledWords();
    // The languages that write the word as it stands, else those that inflect their number words.
    const auto plain = words.languagesOf.constFind(lowerWord);
    const QList<QString>& languages = plain != words.languagesOf.constEnd()   ? *plain
                                      : words.anyLanguage.contains(lowerWord) ? words.noLanguages
                                                                              : words.inflecting;
    for (const QString& language : languages) {
        bool ended = false;
        const qint64 value = valueInLanguage(words, language, lowerWord, &ended);
        if (value < 0 || valueInLanguage(words, language, lowerNeighbour, nullptr) < 0)
            continue;
        if (inflected)
            *inflected = ended;
        return value;
    }
    return -1;
}

namespace {

// The words of each language whose endings read a number word alone, each under every ending of
// its row's vowel harmony, from ICU's spelling of the language; a word some language writes for a
// number as it stands stays that number.
struct EndedWords {
    QHash<QString, EndedNumber> forms;
    WordFilter filter;
    std::bitset<0x250> lasts; // the endings' last letters, all Latin
    qsizetype shortest = 0;
    // The words alone, and the languages' nouns of the hour of the day.
    QHash<QString, qint64> stems;
    // The words alone that are figures with no ending, and the forms a stem's last letters take
    // before a noun ("két" of "kettő").
    QHash<QString, qint64> bare;
    QSet<QString> hourNouns;
    QSet<QString> hourEndings;
    WordFilter hourNounFilter;
};

const EndedWords& endedWords() {
    static const EndedWords words = [] {
        EndedWords built;
        QHash<QString, QList<std::pair<QString, bool>>> endings;
        // Of each language, whether its words alone are figures, and its stems' rewritten ends.
        QSet<QString> bareLanguages;
        QHash<QString, QList<std::pair<QString, QString>>> rewrites;
        for (const QStringList& row : wordRowsOf(u":/orvane/gate/number-endings.tsv"_s)) {
            if (row.size() < 3 || row[2].isEmpty())
                continue;
            if (row[1].isEmpty()) {
                bareLanguages.insert(row[0]);
                endings[row[0]];
            } else if (const qsizetype mark = row[1].indexOf(u'>'); mark > 0) {
                rewrites[row[0]].append({row[1].left(mark), row[1].mid(mark + 1)});
            } else {
                endings[row[0]].append({row[1], row[2] == u"hour"_s});
            }
            if (row[2] == u"hour"_s)
                built.hourEndings.insert(row[1]);
        }
        const SpelledWords& spelled = spelledWords();
        for (auto it = endings.cbegin(); it != endings.cend(); ++it) {
            const QByteArray locale = it.key().toLatin1();
            UErrorCode status = U_ZERO_ERROR;
            UNumberFormat* format =
                unum_open(UNUM_SPELLOUT, nullptr, 0, locale.constData(), nullptr, &status);
            if (U_FAILURE(status)) {
                if (format)
                    unum_close(format);
                continue;
            }
            for (const qint64 value : spelledValues()) {
                const QString stem = spelledOf(format, value);
                if (stem.isEmpty() ||
                    !std::all_of(stem.begin(), stem.end(), [](QChar c) { return c.isLetter(); }))
                    continue;
                if (!built.stems.contains(stem))
                    built.stems.insert(stem, value);
                // A word alone that is an everyday word too is read as the short words are, only
                // beside what it counts (short-number-words.tsv).
                if (bareLanguages.contains(it.key()) && !vocabulary::shortNumber(stem)) {
                    QStringList alone{stem};
                    for (const auto& [from, to] : rewrites.value(it.key())) {
                        if (stem.endsWith(from))
                            alone.append(stem.chopped(from.size()) + to);
                    }
                    for (const QString& word : alone) {
                        if (!built.bare.contains(word))
                            built.bare.insert(word, value);
                    }
                }
                for (const auto& [ending, hour] : *it) {
                    const QString form = stem + ending;
                    if (spelled.anyLanguage.contains(form) || built.forms.contains(form))
                        continue;
                    // An hour of the day is one of a clock's.
                    if (hour && (value < 1 || value > 24))
                        continue;
                    built.forms.insert(form, {value, hour});
                    built.filter.add(form);
                    if (form.back().unicode() < built.lasts.size())
                        built.lasts.set(form.back().unicode());
                    built.shortest =
                        built.shortest == 0 ? form.size() : std::min(built.shortest, form.size());
                }
            }
            unum_close(format);
        }
        for (const QStringList& row : wordRowsOf(u":/orvane/gate/figure-nouns.tsv"_s)) {
            if (row.size() >= 3 && row[0] == u"o'clock"_s && endings.contains(row[1]) && !row[2].isEmpty()) {
                built.hourNouns.insert(row[2]);
                built.hourNounFilter.add(row[2]);
            }
        }
        return built;
    }();
    return words;
}

} // namespace

qint64 numberBeforeHourNoun(const QString& lowerWord, const QString& lowerNext) {
    const EndedWords& words = endedWords();
    if (!words.hourNouns.contains(lowerNext))
        return -1;
    const qint64 value = words.stems.value(lowerWord, -1);
    return value >= 0 && value <= 24 ? value : -1;
}

bool isHourEnding(const QString& lowerWord) {
    return endedWords().hourEndings.contains(lowerWord);
}

bool mayBeHourNounAfterNumber(QStringView word) {
    return endedWords().hourNounFilter.mayHold(word);
}

qint64 bareNumberWord(const QString& lowerWord) {
    return endedWords().bare.value(lowerWord, -1);
}

EndedNumber endedNumberWord(const QString& lowerWord) {
    return endedWords().forms.value(lowerWord);
}

bool mayBeEndedNumberWord(QStringView word) {
    const EndedWords& words = endedWords();
    if (word.size() < words.shortest || word.isEmpty())
        return false;
    const char16_t last = word.back().unicode();
    const char16_t lower = last >= u'A' && last <= u'Z' ? char16_t(last + 32) : last;
    return lower < words.lasts.size() && words.lasts.test(lower) && words.filter.mayHold(word);
}

bool isNumberOfOtherLanguage(const QString& lowerWord, const QString& lowerNeighbour) {
    const SpelledWords& words = spelledWords();
    const auto languages = words.languagesOf.constFind(lowerNeighbour);
    if (languages == words.languagesOf.constEnd())
        return false;
    return std::none_of(languages->begin(), languages->end(), [&](const QString& language) {
        return words.ofLanguage.value(language).contains(lowerWord);
    });
}

QStringList numberWordLanguagesOf(const QString& lowerWord) {
    return spelledWords().languagesOf.value(lowerWord);
}

bool mayBeOtherNumber(QStringView word) {
    // Wide enough for the words of every language.
    static const BasicWordFilter<18> listed = [] {
        const SpelledWords& words = spelledWords();
        BasicWordFilter<18> built;
        for (const auto* table : {&words.ordinals, &words.cardinals, &words.possessives, &words.shortWords,
                                  &words.quantities, &words.anyLanguage}) {
            for (auto it = table->cbegin(); it != table->cend(); ++it)
                built.add(it.key());
        }
        return built;
    }();
    return listed.mayHold(word);
}

bool inNumberIdiom(const QString& text, qsizetype at) {
    qsizetype wordEnd = at;
    while (wordEnd < text.size() && (text[wordEnd].isLetter() || text[wordEnd].isMark()))
        ++wordEnd;
    const SpelledWords& words = spelledWords();
    static const WordFilter idiomWords = WordFilter::of(words.idiomWords.keys());
    const QStringView word = QStringView(text).mid(at, wordEnd - at);
    if (!idiomWords.mayHold(word))
        return false;
    const auto found = words.idiomWords.constFind(word.toString().toLower());
    if (found == words.idiomWords.constEnd())
        return false;
    // Only where the word stands in each idiom it is in ("no one": "one" two units in).
    for (const auto& [index, offset] : *found) {
        const QString& idiom = words.idioms[index];
        const qsizetype from = at - offset;
        const qsizetype end = from + idiom.size();
        if (from < 0 || end > text.size() ||
            QStringView(text).mid(from, idiom.size()).compare(idiom, Qt::CaseInsensitive) != 0)
            continue;
        if ((from == 0 || !text[from - 1].isLetter()) && (end >= text.size() || !text[end].isLetter()))
            return true;
    }
    return false;
}

} // namespace orvane::gate::lexicon

namespace orvane::gate::lexicon {

namespace {

// The numerals of the scripts that write numbers in words without blanks, Korean and Thai, as
// ICU's spell-out rules write the digits, the units and the myriads: "이백팔십구만", "สองพัน".
struct GluedNumerals {
    struct Numeral {
        QString text;
        qint64 value = 0;
        enum class Kind { digit, unit, myriad } kind = Kind::digit;
    };
    QList<Numeral> numerals; // longest first
    QList<QString> counters; // the currency words after a number in the script
};

QString spelledIn(UNumberFormat* format, qint64 value) {
    UChar buffer[128];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = unum_formatInt64(format, value, buffer, 128, nullptr, &error);
    return U_SUCCESS(error)
               ? wordsFromIcu(buffer, length).remove(QChar(0x00AD)).remove(QChar(0x200B)).remove(u' ')
               : QString();
}

const GluedNumerals& gluedNumerals() {
    static const GluedNumerals built = [] {
        GluedNumerals numerals;
        using Kind = GluedNumerals::Numeral::Kind;
        const auto add = [&](const QString& text, qint64 value, Kind kind) {
            if (text.isEmpty())
                return;
            for (const auto& known : numerals.numerals) {
                if (known.text == text)
                    return;
            }
            numerals.numerals.append({text, value, kind});
        };
        for (const char* language : {"ko", "th"}) {
            UErrorCode status = U_ZERO_ERROR;
            UNumberFormat* format = unum_open(UNUM_SPELLOUT, nullptr, 0, language, nullptr, &status);
            if (U_FAILURE(status)) {
                if (format)
                    unum_close(format);
                continue;
            }
            const QString one = spelledIn(format, 1);
            for (qint64 digit = 1; digit <= 9; ++digit)
                add(spelledIn(format, digit), digit, Kind::digit);
            const bool thai = !qstrcmp(language, "th");
            const QList<qint64> units =
                thai ? QList<qint64>{10, 100, 1000, 10'000, 100'000} : QList<qint64>{10, 100, 1000};
            const QList<qint64> myriads =
                thai ? QList<qint64>{1'000'000} : QList<qint64>{10'000, 100'000'000};
            const auto withoutOne = [&](QString spelled) {
                // "หนึ่งร้อย": the unit after its one.
                if (spelled.size() > one.size() && spelled.startsWith(one))
                    spelled.remove(0, one.size());
                return spelled;
            };
            for (const qint64 unit : units)
                add(withoutOne(spelledIn(format, unit)), unit, Kind::unit);
            for (const qint64 myriad : myriads)
                add(withoutOne(spelledIn(format, myriad)), myriad, Kind::myriad);
            // The forms a digit takes beside a ten: "ยี่สิบ" (twenty), "สิบเอ็ด" (eleven).
            const QString ten = spelledIn(format, 10);
            const QString twenty = spelledIn(format, 20);
            const QString eleven = spelledIn(format, 11);
            if (twenty.endsWith(ten))
                add(twenty.left(twenty.size() - ten.size()), 2, Kind::digit);
            if (eleven.startsWith(ten))
                add(eleven.mid(ten.size()), 1, Kind::digit);
            unum_close(format);
        }
        std::sort(numerals.numerals.begin(), numerals.numerals.end(),
                  [](const auto& a, const auto& b) { return a.text.size() > b.text.size(); });
        numerals.counters = vocabulary::gluedNumeralCounters();
        return numerals;
    }();
    return built;
}

bool isGluedScript(QChar c) {
    return (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) ||
           (c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F);
}

} // namespace

namespace {

// The numerals of the glued scripts from `at` as one number, however they end.
struct GluedRun {
    qint64 value = 0;
    qsizetype end = 0;
    int count = 0;
    GluedNumerals::Numeral::Kind last = GluedNumerals::Numeral::Kind::unit;
};

GluedRun gluedRunAt(const QString& text, qsizetype at) {
    using Kind = GluedNumerals::Numeral::Kind;
    const GluedNumerals& numerals = gluedNumerals();
    qint64 total = 0;
    qint64 section = 0;
    qint64 digit = -1;
    int count = 0;
    Kind last = Kind::unit;
    qsizetype cursor = at;
    while (cursor < text.size()) {
        const auto found =
            std::find_if(numerals.numerals.begin(), numerals.numerals.end(), [&](const auto& n) {
                return QStringView(text).mid(cursor, n.text.size()) == n.text;
            });
        if (found == numerals.numerals.end())
            break;
        // Two digits in a row are no number ("사이", between): the run ends before the second.
        if (found->kind == Kind::digit && count > 0 && last == Kind::digit)
            break;
        switch (found->kind) {
        case Kind::digit:
            digit = found->value;
            break;
        case Kind::unit:
            section += (digit > 0 ? digit : 1) * found->value;
            digit = -1;
            break;
        case Kind::myriad:
            total += (section + std::max<qint64>(digit, 0) > 0 ? section + std::max<qint64>(digit, 0) : 1) *
                     found->value;
            section = 0;
            digit = -1;
            break;
        }
        last = found->kind;
        ++count;
        cursor += found->text.size();
    }
    return {total + section + std::max<qint64>(digit, 0), cursor, count, last};
}

} // namespace

std::optional<SpelledNumber> gluedNumberAt(const QString& text, qsizetype at) {
    if (at >= text.size() || !isGluedScript(text[at]))
        return std::nullopt;
    using Kind = GluedNumerals::Numeral::Kind;
    const GluedNumerals& numerals = gluedNumerals();
    const GluedRun run = gluedRunAt(text, at);
    const qsizetype cursor = run.end;
    if (run.count < 2)
        return std::nullopt;
    // A Korean run that ends in a digit is a number only before a currency word ("천사" is an
    // angel); Thai's numerals are words of their own ("สิบเจ็ด", seventeen).
    qsizetype after = cursor;
    while (after < text.size() && text[after] == u' ')
        ++after;
    const bool counted =
        std::any_of(numerals.counters.begin(), numerals.counters.end(),
                    [&](const QString& c) { return QStringView(text).mid(after, c.size()) == c; });
    if (run.last == Kind::digit && !counted && text[at].script() != QChar::Script_Thai)
        return std::nullopt;
    return SpelledNumber{run.value, cursor};
}

qint64 koreanNumberWord(const QString& word) {
    if (word.isEmpty() || word[0].unicode() < 0xAC00 || word[0].unicode() > 0xD7A3)
        return -1;
    // The native numbers as ICU's native rule sets write them, alone ("다섯", "열넷") and before a
    // counter ("세", "열네", "스무").
    static const QHash<QString, qint64> native = [] {
        QHash<QString, qint64> built;
        UErrorCode status = U_ZERO_ERROR;
        UNumberFormat* format = unum_open(UNUM_SPELLOUT, nullptr, 0, "ko", nullptr, &status);
        if (U_FAILURE(status)) {
            if (format)
                unum_close(format);
            return built;
        }
        for (const QString& ruleSet :
             {u"%spellout-cardinal-native-attributive"_s, u"%spellout-cardinal-native"_s}) {
            if (!usesRuleSet(format, ruleSet))
                continue;
            for (qint64 value = 1; value <= 99; ++value) {
                const QString spelled = spelledIn(format, value);
                if (!spelled.isEmpty() && !built.contains(spelled))
                    built.insert(spelled, value);
            }
        }
        unum_close(format);
        return built;
    }();
    if (const auto found = native.constFind(word); found != native.constEnd())
        return *found;
    // Sino-Korean numerals that make the whole word: "삼", "이십칠".
    const GluedRun run = gluedRunAt(word, 0);
    return run.count > 0 && run.end == word.size() ? run.value : -1;
}

qint64 thaiNumeralWord(QStringView word) {
    if (word.isEmpty() || word[0].script() != QChar::Script_Thai)
        return -1;
    for (const auto& numeral : gluedNumerals().numerals) {
        if (numeral.text == word)
            return numeral.value;
    }
    return -1;
}

} // namespace orvane::gate::lexicon
