#include "agent/reply/GateLexicon.h"

#include "agent/reply/GateFindings.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/GateWordFilter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <string_view>
#include <unicode/uchar.h>
#include <unicode/ucurr.h>
#include <unicode/uenum.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::lexicon {

namespace {

// The languages whose names and number words are read: those the business's customers write
// in, and the neighbours of their scripts.
// Latin-script languages beyond these bring short names that are everyday words of the others
// ("take", "sum", "on"); scripts of their own cannot collide with them.
constexpr const char* lexiconLanguages[] = {"en", "es", "fr", "de", "nl", "pt", "it", "pl", "ru",
                                            "uk", "sv", "da", "nb", "el", "tr", "ja", "zh", "zh_Hant",
                                            "ko", "hi", "ar", "he", "th", "vi", "id", "cs"};
// Languages whose currency names alone are read, beside the lexicon's: a price in one is as
// plain to read as in any other ("95 dolárov", "95 dollár", "95 dolyar", "۹۵ دلار"),
// though only some of their number words are read.
constexpr const char* currencyNameLanguages[] = {"sk", "hu", "ro", "fa", "fil", "ne"};

bool isCodeShape(const QString& text) {
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

bool isLatin(const QString& word) {
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x250; });
}

QString fromIcu(const UChar* text, int32_t length) {
    if (!text || length <= 0)
        return {};
    return QString(reinterpret_cast<const QChar*>(text), length);
}

// Lower case, compatibility forms folded, so that a name matches as the view has the text.
QString folded(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC).toLower();
}

bool isCjk(QChar c) {
    // Below Hangul's jamo no character is of these scripts.
    if (c.unicode() < 0x1100)
        return false;
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || script == QChar::Script_Hangul;
}

bool isWordUnit(QChar c) {
    if (c.unicode() < 0x80)
        return c.isLetter() || c == u'\'';
    return c.isLetter() || c.isMark();
}

// Words of currency names that are ordinary words after a number, or place words: a name
// holds them only together with its currency word ("South African rand", "East Caribbean dollars";
// data/currency-words.tsv role "not-alone").
const QSet<QString>& notCurrencyAlone() {
    static const QSet<QString>& words = vocabulary::currencyWords(u"not-alone"_s);
    return words;
}

struct CurrencyNames {
    QHash<QString, QString> words;   // one word, lower case → currency
    QHash<QString, QString> phrases; // words joined by one space → currency
    QSet<QString> phraseStarts;      // the first words of `phrases`, to skip the rest fast
    int longestPhrase = 1;
    QHash<QString, QString> codes; // ISO codes → currency
    // Written without blanks: symbols, CJK names.
    QHash<QString, QString> glued;
    qsizetype longestGlued = 1;
    // The one-character sign of each code whose narrow symbol is one ("$" for USD, CAD, MXN).
    QHash<QString, QString> signs;
    void addGlued(const QString& name, const QString& currency) {
        if (name.size() > 8)
            return;
        put(glued, name, currency);
        longestGlued = std::max(longestGlued, name.size());
    }
    // A name several currencies share stands for their shared sign ("dollars", "$"); one they do
    // not share stays the first currency's.
    void put(QHash<QString, QString>& into, const QString& name, const QString& currency) {
        const auto found = into.find(name);
        if (found == into.end()) {
            into.insert(name, currency);
            return;
        }
        if (*found == currency)
            return;
        const QString mine = signs.value(*found, *found);
        const QString theirs = signs.value(currency, currency);
        if (mine == theirs && (signs.contains(*found) || signs.key(mine, {}).size() > 0)) {
            *found = mine;
            return;
        }
        // Else the currency most people mean by it: "рублей" are roubles, not Belarusian ones.
        if (isCommon(currency) && !isCommon(*found))
            *found = currency;
    }
    static bool isCommon(const QString& currency) {
        static const QSet<QString>& common = vocabulary::currencyWords(u"common"_s);
        return common.contains(currency);
    }
    // The sign a head word of `currency`'s name stands for alone: that of a currency few quote
    // whose sign a common one shares ("$" of the Liberian dollar), else the currency itself.
    QString headOf(const QString& currency) const {
        const QString sign = signs.value(currency);
        if (sign.isEmpty() || isCommon(currency))
            return currency;
        for (auto it = signs.cbegin(); it != signs.cend(); ++it) {
            if (it.value() == sign && isCommon(it.key()))
                return sign;
        }
        return currency;
    }
};

void addName(CurrencyNames& names, const QString& rawName, const QString& currency, bool headFirst = false) {
    const QString name = folded(rawName).trimmed();
    if (name.isEmpty())
        return;
    const bool glued =
        std::any_of(name.begin(), name.end(), [](QChar c) { return isCjk(c) || !isWordUnit(c); }) &&
        !name.contains(u' ') && !name.contains(u'-');
    if (glued || std::any_of(name.begin(), name.end(), isCjk)) {
        names.addGlued(name, currency);
        return;
    }
    static const QRegularExpression separators(u"[\\s\\-]+"_s);
    QStringList parts = name.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    const QString phrase = parts.join(u' ');
    if (parts.size() == 1) {
        // Symbols of letters are words of other kinds ("Ft", "Le", "K") but for these.
        static const QSet<QString>& letterSymbols = vocabulary::currencyWords(u"letter-symbol"_s);
        const bool shortWord = isLatin(phrase) ? phrase.size() < 3 : phrase.size() < 2;
        // A word that leads a length of time is no currency alone: Portuguese "leva" (takes).
        if (!notCurrencyAlone().contains(phrase) && !vocabulary::leadsLength(phrase) &&
            (!shortWord || letterSymbols.contains(phrase)) &&
            (phrase.size() > 2 || letterSymbols.contains(phrase)))
            names.put(names.words, phrase, currency);
        return;
    }
    names.put(names.phrases, phrase, currency);
    names.phraseStarts.insert(parts.first());
    names.longestPhrase = std::max<int>(names.longestPhrase, int(parts.size()));
    // The head of a name stands for it alone: "dólares", "złotych", "рублей", "dollars". A language
    // that writes the head first ends the name with its country or kind ("đô la Mỹ", "… chuyển
    // đổi"), everyday words alone. A form only a lesser dollar's name gives ("دولارًا" of the
    // Liberian one) is any dollar alone, as "dollars" is.
    const QString alone = names.headOf(currency);
    for (const QString& part :
         headFirst ? QStringList{parts.first()} : QStringList{parts.first(), parts.last()}) {
        if (part.size() >= (isLatin(part) ? 4 : 3) && !notCurrencyAlone().contains(part) &&
            !vocabulary::leadsLength(part))
            names.put(names.words, part, alone);
    }
}

const CurrencyNames& currencyNames() {
    static const CurrencyNames names = [] {
        CurrencyNames built;
        UErrorCode status = U_ZERO_ERROR;
        UEnumeration* codes = ucurr_openISOCurrencies(UCURR_COMMON | UCURR_NON_DEPRECATED, &status);
        QList<QString> all;
        if (U_SUCCESS(status)) {
            int32_t length = 0;
            while (const char* code = uenum_next(codes, &length, &status)) {
                if (U_FAILURE(status))
                    break;
                all.append(QString::fromLatin1(code, length));
            }
            uenum_close(codes);
        }
        static const char* const forms[] = {"zero", "one", "two", "few", "many", "other"};
        QList<const char*> languages(std::begin(lexiconLanguages), std::end(lexiconLanguages));
        for (const char* language : currencyNameLanguages)
            languages.append(language);
        // Every sign first: a name's head may stand for the sign another currency shares.
        const QHash<QString, QString> letterSigns = [] {
            QHash<QString, QString> signs;
            for (const auto& [sign, code] : vocabulary::currencyWordPairs(u"letter-sign"_s))
                signs.insert(code, sign);
            return signs;
        }();
        for (const QString& code : all) {
            UChar isoCode[4] = {};
            for (int i = 0; i < 3; ++i)
                isoCode[i] = code[i].unicode();
            UErrorCode error = U_ZERO_ERROR;
            UBool choice = false;
            int32_t length = 0;
            const UChar* narrow =
                ucurr_getName(isoCode, "en", UCURR_NARROW_SYMBOL_NAME, &choice, &length, &error);
            const QString sign = U_SUCCESS(error) ? fromIcu(narrow, length) : QString();
            if (sign.size() == 1 && sign[0].category() == QChar::Symbol_Currency)
                built.signs.insert(code, sign);
            else if (const auto letters = letterSigns.constFind(code); letters != letterSigns.constEnd())
                built.signs.insert(code, *letters);
        }
        const QSet<QString>& quotedFunds = vocabulary::currencyWords(u"quoted-fund"_s);
        for (const QString& code : all) {
            // Funds, metals and units of account are no price anyone quotes.
            if (code.startsWith(u'X') && !quotedFunds.contains(code))
                continue;
            UChar isoCode[4] = {};
            for (int i = 0; i < 3; ++i)
                isoCode[i] = code[i].unicode();
            // A code, a name or a symbol of letters is its currency as written; a sign alone
            // ("$") is the business's own.
            const QString currency = code;
            // The code itself, in capitals; in lower case only when it is no word.
            built.codes.insert(code, currency);
            for (const char* language : std::as_const(languages)) {
                const bool headFirst = vocabulary::writesNamesHeadFirst(QString::fromLatin1(language));
                UErrorCode error = U_ZERO_ERROR;
                UBool choice = false;
                int32_t length = 0;
                const UChar* name =
                    ucurr_getName(isoCode, language, UCURR_LONG_NAME, &choice, &length, &error);
                if (U_SUCCESS(error))
                    addName(built, fromIcu(name, length), currency, headFirst);
                for (const char* form : forms) {
                    error = U_ZERO_ERROR;
                    const UChar* plural =
                        ucurr_getPluralName(isoCode, language, &choice, form, &length, &error);
                    if (U_SUCCESS(error))
                        addName(built, fromIcu(plural, length), currency, headFirst);
                }
                for (const UCurrNameStyle style : {UCURR_SYMBOL_NAME, UCURR_NARROW_SYMBOL_NAME}) {
                    error = U_ZERO_ERROR;
                    const UChar* symbol = ucurr_getName(isoCode, language, style, &choice, &length, &error);
                    const QString written = U_SUCCESS(error) ? fromIcu(symbol, length) : QString();
                    // A symbol of letters alone that is the code is the code; "kr", "zł", "R$" stay.
                    if (!written.isEmpty() && written != code && !isCodeShape(written))
                        addName(built, written,
                                written.size() == 1 && written[0].category() == QChar::Symbol_Currency
                                    ? written
                                    : currency);
                }
            }
        }
        // What people write beside the names: slang, abbreviations, CJK counters of money.
        const QList<std::pair<QString, QString>>& extra = vocabulary::currencyWordPairs(u"extra"_s);
        for (const auto& [name, currency] : extra) {
            // Written as it stands, over what the shared names made of it.
            if (name.contains(u'$'))
                built.glued.insert(name, currency);
            else
                addName(built, name, currency);
        }
        // Pesos are a currency of their own: the business's bare "$" is not "pesos".
        for (const auto& [name, currency] : vocabulary::currencyWordPairs(u"own"_s))
            built.words.insert(name, currency);
        return built;
    }();
    return names;
}

// The codes that are words too count in capitals alone ("try 2 rooms", "all 3 rooms").
bool isCodeWritten(const QString& written, const QString& code) {
    if (written == code)
        return true;
    static const QSet<QString>& lowerToo = vocabulary::currencyWords(u"lower-too"_s);
    return lowerToo.contains(code) && written.compare(code, Qt::CaseInsensitive) == 0;
}

} // namespace

bool mayBeCurrencyWord(QStringView word) {
    static const WordFilter filter = [] {
        const CurrencyNames& names = currencyNames();
        WordFilter built;
        for (const auto* table : {&names.words, &names.codes, &names.glued}) {
            for (auto it = table->cbegin(); it != table->cend(); ++it)
                built.add(it.key());
        }
        for (const QString& start : names.phraseStarts)
            built.add(start);
        return built;
    }();
    return filter.mayHold(word);
}

bool currenciesAgree(const QString& given, const QString& currency) {
    if (given.isEmpty() || currency.isEmpty() || given == currency)
        return true;
    // A sign alone is the business's own, which a code or name agrees with only where the sign
    // is that currency's first: "$" is US dollars, never CAD or MXN.
    static const QHash<QString, QStringList> primary = [] {
        QHash<QString, QStringList> built;
        for (const auto& [sign, code] : vocabulary::currencyWordPairs(u"primary"_s))
            built[sign].append(code);
        return built;
    }();

    const auto agreesWith = [](const QString& sign, const QString& code) {
        const auto found = primary.constFind(sign);
        return found != primary.constEnd() && found->contains(code);
    };
    return agreesWith(given, currency) || agreesWith(currency, given);
}

namespace {

std::optional<CurrencyMatch> currencyAsWrittenAt(const QString& text, qsizetype at);
std::optional<CurrencyMatch> currencyUnfoldedAt(const QString& text, qsizetype at);
qsizetype pastCaseEnding(const QString& text, qsizetype end);
std::optional<CurrencyMatch> currencyBeforeCaseEndingAt(const QString& text, qsizetype at);

} // namespace

std::optional<CurrencyMatch> currencyAt(const QString& text, qsizetype at) {
    std::optional<CurrencyMatch> found = currencyUnfoldedAt(text, at);
    if (!found)
        found = currencyBeforeCaseEndingAt(text, at);
    if (found)
        found->end = pastCaseEnding(text, found->end);
    return found;
}

namespace {

bool isApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019';
}

// The end of the case ending an apostrophe glues right after a currency ("TL'ye", "€'ya",
// "$'lık"), or `end` when none follows it: the ending leaves the currency as it is.
qsizetype pastCaseEnding(const QString& text, qsizetype end) {
    if (end + 1 >= text.size() || !isApostrophe(text[end]))
        return end;
    qsizetype after = end + 1;
    while (after < text.size() && text[after].isLetter())
        ++after;
    if (after == end + 1 || (after < text.size() && (text[after].isMark() || isApostrophe(text[after]))))
        return end;
    return vocabulary::isGluedEnding(text.mid(end + 1, after - end - 1).toLower()) ? after : end;
}

// A currency code or sign of a few letters written with a case ending glued after an apostrophe
// ("TL'dir"), which the word the ending makes of it hides.
std::optional<CurrencyMatch> currencyBeforeCaseEndingAt(const QString& text, qsizetype at) {
    constexpr qsizetype longestCode = 4;
    qsizetype from = at < text.size() && text[at] == u' ' ? at + 1 : at;
    qsizetype apostrophe = from;
    while (apostrophe < text.size() && apostrophe - from < longestCode && !isApostrophe(text[apostrophe]) &&
           !text[apostrophe].isSpace())
        ++apostrophe;
    if (apostrophe == from || apostrophe >= text.size() || !isApostrophe(text[apostrophe]) ||
        pastCaseEnding(text, apostrophe) == apostrophe)
        return std::nullopt;
    std::optional<CurrencyMatch> found = currencyUnfoldedAt(text.left(apostrophe), at);
    if (!found || found->end != apostrophe)
        return std::nullopt;
    return found;
}

// A currency name with lookalike letters of another script ("dоllars" with a Cyrillic "о") is
// that currency still: the words after `at` are tried again with the lookalikes folded, one unit
// for one unit, so that the match ends where it would in the text.
std::optional<CurrencyMatch> currencyUnfoldedAt(const QString& text, qsizetype at) {
    if (std::optional<CurrencyMatch> found = currencyAsWrittenAt(text, at))
        return found;
    constexpr qsizetype window = 40;
    const QStringView near = QStringView(text).mid(at, window);
    if (std::all_of(near.begin(), near.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return std::nullopt;
    const QString foldedNear = withoutLookalikes(near.toString());
    if (foldedNear.compare(near, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    std::optional<CurrencyMatch> found = currencyAsWrittenAt(foldedNear, 0);
    if (found)
        found->end += at;
    return found;
}

// A currency name, phrase or code whose first word is the one from `at` to `firstEnd`.
std::optional<CurrencyMatch> namedAt(const QString& text, qsizetype at, qsizetype firstEnd) {
    const CurrencyNames& names = currencyNames();
    const QString firstWord = text.mid(at, firstEnd - at);
    const QString firstLower = folded(firstWord);
    if (names.phraseStarts.contains(firstLower)) {
        QStringList words{firstLower};
        QList<qsizetype> ends{firstEnd};
        qsizetype cursor = firstEnd;
        for (int n = 1; n < names.longestPhrase && cursor < text.size(); ++n) {
            qsizetype start = cursor;
            while (start < text.size() && (text[start] == u' ' || text[start] == u'-'))
                ++start;
            if (start == cursor)
                break;
            qsizetype end = start;
            while (end < text.size() && (isWordUnit(text[end]) && !isCjk(text[end])))
                ++end;
            if (end == start)
                break;
            words.append(folded(text.mid(start, end - start)));
            ends.append(end);
            cursor = end;
        }
        for (qsizetype n = words.size(); n >= 2; --n) {
            const auto found = names.phrases.constFind(words.mid(0, n).join(u' '));
            if (found != names.phrases.constEnd())
                return CurrencyMatch{*found, ends[n - 1]};
        }
    }
    if (firstWord.size() == 3) {
        const QString upper = firstWord.toUpper();
        const auto code = names.codes.constFind(upper);
        if (code != names.codes.constEnd() && isCodeWritten(firstWord, code.key()))
            return CurrencyMatch{*code, firstEnd};
    }
    const auto found = names.words.constFind(firstLower);
    if (found != names.words.constEnd())
        return CurrencyMatch{*found, firstEnd};
    return std::nullopt;
}

// Every first word of a name, a phrase or a code.
const WordFilter& nameStarts() {
    static const WordFilter listed = [] {
        const CurrencyNames& names = currencyNames();
        WordFilter built = WordFilter::of(names.words.keys());
        for (const QString& start : names.phraseStarts)
            built.add(start);
        for (auto it = names.codes.cbegin(); it != names.codes.cend(); ++it)
            built.add(it.key().toLower());
        return built;
    }();
    return listed;
}

std::optional<CurrencyMatch> currencyAsWrittenAt(const QString& text, qsizetype at) {
    if (at < text.size() && text[at] == u' ')
        ++at;
    if (at >= text.size())
        return std::nullopt;
    const CurrencyNames& names = currencyNames();
    // Words: the longest phrase of up to the longest name's words.
    qsizetype firstEnd = at;
    if (isWordUnit(text[at]) && !isCjk(text[at])) {
        while (firstEnd < text.size() && isWordUnit(text[firstEnd]) && !isCjk(text[firstEnd]))
            ++firstEnd;
        // Thai glues the words after a currency to it ("บาทต่อตารางฟุต"): its first word is the
        // dictionary's.
        if (isUnspacedLetter(text[at]))
            firstEnd = std::max(dictionaryWordEnd(text, at), at + 1);
        // Most words are plain ASCII and start no name, which the names' filter tells without a
        // copy of the word.
        if (!nameStarts().mayHold(QStringView(text).mid(at, firstEnd - at))) {
            if (firstEnd - at > 3 || firstEnd >= text.size() || text[firstEnd] == u' ' ||
                isCjk(text[firstEnd]))
                return std::nullopt;
        } else if (std::optional<CurrencyMatch> named = namedAt(text, at, firstEnd)) {
            return named;
        } else if (firstEnd - at > 3 || firstEnd >= text.size() || text[firstEnd] == u' ' ||
                   isCjk(text[firstEnd])) {
            return std::nullopt;
        }
    }
    // Symbols and names written without blanks: "R$", "US$", "円", "美元". Their first units, so
    // that a place no name starts at is not cut and lowered at every length.
    static const QSet<char16_t> gluedStarts = [&names] {
        QSet<char16_t> built;
        for (auto it = names.glued.cbegin(); it != names.glued.cend(); ++it) {
            if (!it.key().isEmpty())
                built.insert(it.key()[0].unicode());
        }
        return built;
    }();
    const char16_t first = text[at].unicode();
    const char16_t lowerFirst =
        first < 0x80 ? QChar::toLower(first) : QString(text[at]).toLower()[0].unicode();
    if (!text[at].isSurrogate() && !gluedStarts.contains(lowerFirst))
        return std::nullopt;
    for (qsizetype length = std::min(names.longestGlued, text.size() - at); length >= 1; --length) {
        const auto found = names.glued.constFind(text.mid(at, length).toLower());
        if (found == names.glued.constEnd())
            continue;
        const qsizetype end = at + length;
        // A name of letters ends a word.
        if (isWordUnit(text[end - 1]) && !isCjk(text[end - 1]) && end < text.size() && isWordUnit(text[end]))
            continue;
        return CurrencyMatch{*found, end};
    }
    return std::nullopt;
}

} // namespace

std::optional<CurrencyMatch> currencyBefore(const QString& text, qsizetype end, qsizetype* start) {
    qsizetype stop = end;
    if (stop > 0 && text[stop - 1] == u' ')
        --stop;
    // Try the starts of up to three words back, the farthest first, so that the longest wins.
    QList<qsizetype> starts;
    qsizetype cursor = stop;
    for (int n = 0; n < 3 && cursor > 0; ++n) {
        qsizetype wordStart = cursor;
        while (wordStart > 0 && isWordUnit(text[wordStart - 1]) && !isCjk(text[wordStart - 1]))
            --wordStart;
        if (wordStart == cursor)
            break;
        starts.prepend(wordStart);
        cursor = wordStart;
        if (cursor > 0 && (text[cursor - 1] == u' ' || text[cursor - 1] == u'-'))
            --cursor;
        else
            break;
    }
    for (const qsizetype from : starts) {
        const std::optional<CurrencyMatch> found = currencyAt(text, from);
        if (found && found->end == stop) {
            *start = from;
            return found;
        }
    }
    // A glued symbol or name right before. After an ASCII unit only the lengths of the names that
    // end in it are tried, longest first: most words end in a letter no name ends in.
    const CurrencyNames& names = currencyNames();
    static const std::array<QList<qsizetype>, 0x80> lengthsByEnd = [&names] {
        std::array<QList<qsizetype>, 0x80> built;
        for (auto it = names.glued.cbegin(); it != names.glued.cend(); ++it) {
            const QString& name = it.key();
            if (!name.isEmpty() && name.back().unicode() < 0x80 &&
                !built[name.back().unicode()].contains(name.size()))
                built[name.back().unicode()].append(name.size());
        }
        for (QList<qsizetype>& lengths : built)
            std::sort(lengths.begin(), lengths.end(), std::greater<>());
        return built;
    }();
    const auto gluedOf = [&](qsizetype length) -> std::optional<CurrencyMatch> {
        const qsizetype from = stop - length;
        const auto found = names.glued.constFind(text.mid(from, length).toLower());
        if (found == names.glued.constEnd())
            return std::nullopt;
        if (isWordUnit(text[from]) && !isCjk(text[from]) && from > 0 && isWordUnit(text[from - 1]))
            return std::nullopt;
        *start = from;
        return CurrencyMatch{*found, stop};
    };
    if (stop > 0 && text[stop - 1].unicode() < 0x80) {
        for (const qsizetype length : lengthsByEnd[QChar::toLower(text[stop - 1].unicode())]) {
            if (length > stop)
                continue;
            if (std::optional<CurrencyMatch> found = gluedOf(length))
                return found;
        }
        return std::nullopt;
    }
    for (qsizetype length = std::min(names.longestGlued, stop); length >= 1; --length) {
        if (std::optional<CurrencyMatch> found = gluedOf(length))
            return found;
    }
    return std::nullopt;
}

namespace {

struct NumberWords {
    QHash<QString, qint64> values;
    QSet<QString> scales;
    QHash<QString, qint64> parts; // the value of the first number a part was found in
    // Numbers below a thousand that ICU spells in words of which one is no number alone: tens
    // and hundreds as a digit's word and a word for ten or hundred ("hai mươi bảy", "dua puluh
    // tujuh", "tujuh belas", "tiga ratus"), by their words joined with one blank; and the words
    // such a spelling starts with.
    QHash<QString, qint64> phrases;
    QSet<QString> phraseStarts;
    QSet<QString> phraseSeconds; // the second words, looked at before any copy is made
    int longestPhrase = 0;
};

// The text without its accents: writers of Tagalog write "isang daan" where ICU spells "isáng
// daán".
QString withoutAccents(const QString& text) {
    QString bare;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    }
    return bare.normalized(QString::NormalizationForm_C);
}

// The numbers of each language whose number words take a linker before what they count, as its
// writers write them (spelled-number-words.tsv): ICU's spelling, with its accents and without,
// rewritten ("dalawampu" of "dalawáng pû"), and with its last word linked ("limang", "apat na").
// An "at" glued after an apostrophe ("siyamnapu't lima") is a word of its own. A spelling of one
// word is read alone where it is long, as the long words of every language are.
void addLinkedSpellings(NumberWords& built) {
    const auto add = [&](const QStringList& parts, qint64 value) {
        if (parts.size() == 1) {
            const QString& word = parts.first();
            if (word.size() >= 7 && isLatin(word) && !built.values.contains(word))
                built.values.insert(word, value);
            return;
        }
        const QString phrase = parts.join(u' ');
        if (parts.size() < 2 || built.phrases.contains(phrase))
            return;
        built.phrases.insert(phrase, value);
        built.phraseStarts.insert(parts.first());
        built.phraseSeconds.insert(parts[1]);
        built.longestPhrase = std::max(built.longestPhrase, int(parts.size()));
    };
    const QHash<QString, vocabulary::LinkedNumbers>& languages = vocabulary::linkedNumberLanguages();
    for (auto language = languages.cbegin(); language != languages.cend(); ++language) {
        UErrorCode status = U_ZERO_ERROR;
        UNumberFormat* format =
            unum_open(UNUM_SPELLOUT, nullptr, 0, language.key().toLatin1().constData(), nullptr, &status);
        if (U_FAILURE(status)) {
            if (format)
                unum_close(format);
            continue;
        }
        QList<qint64> values;
        for (qint64 v = 1; v < 1000; ++v)
            values.append(v);
        for (qint64 times = 1; times <= 9; ++times)
            values << times * 1000 << times * 1000000;
        for (const qint64 value : values) {
            UChar buffer[256];
            UErrorCode error = U_ZERO_ERROR;
            const int32_t length = unum_formatInt64(format, value, buffer, 256, nullptr, &error);
            if (U_FAILURE(error))
                continue;
            const QString spelled = folded(fromIcu(buffer, length)).remove(QChar(0x00AD));
            const QString plain = withoutAccents(spelled);
            // Each rewrite is one way to write it: ICU's words stay a spelling too.
            QStringList written{spelled, plain};
            for (const auto& [from, to] : language->rewrites) {
                for (qsizetype k = 1, count = written.size(); k < count; ++k) {
                    QString rewritten = written[k];
                    // "+na pu": glued to the word before, the blank between them dropped.
                    if (from.startsWith(u'+'))
                        rewritten.replace(u' ' + from.mid(1), to);
                    else
                        rewritten.replace(from, to);
                    if (!written.contains(rewritten))
                        written.append(rewritten);
                }
            }
            for (const QString& form : std::as_const(written)) {
                static const QRegularExpression separators(u"[\\s\\-'\u2019]+"_s);
                QStringList parts = form.split(separators, Qt::SkipEmptyParts);
                if (parts.isEmpty() || !std::all_of(parts.begin(), parts.end(), [](const QString& part) {
                        return std::all_of(part.begin(), part.end(),
                                           [](QChar c) { return c.isLetter() || c.isMark(); });
                    }))
                    continue;
                add(parts, value);
                const QString last = parts.last();
                for (const auto& [linker, after] : language->linkers) {
                    if (!after.isEmpty() && !after.contains(withoutAccents(last.right(1))))
                        continue;
                    if (linker.startsWith(u'-'))
                        parts.last() = last + linker.mid(1);
                    else
                        parts.append(linker);
                    add(parts, value);
                    break;
                }
            }
        }
        unum_close(format);
    }
}

const NumberWords& numberWords() {
    static const NumberWords words = [] {
        NumberWords built;
        QList<std::pair<QStringList, qint64>> spellings;
        QList<qint64> wanted;
        for (qint64 v = 0; v <= 100; ++v)
            wanted.append(v);
        for (qint64 v = 200; v <= 900; v += 100)
            wanted.append(v);
        wanted.append(1000);
        wanted.append(1000000);
        // The thousands and millions of a few, whose spellings are one word ("zweitausend",
        // "duemila") or the scale in the form the count before it takes ("две тысячи", "pięć
        // tysięcy", "dos millones").
        const qint64 scaleValues[] = {1000, 1000000};
        for (const qint64 scale : scaleValues) {
            for (qint64 times = 2; times <= 9; ++times)
                wanted.append(times * scale);
        }
        for (const char* language : lexiconLanguages) {
            // Number words of ideographic scripts are written without blanks; the digits serve.
            if (!qstrcmp(language, "ja") || !qstrncmp(language, "zh", 2) || !qstrcmp(language, "ko"))
                continue;
            UErrorCode status = U_ZERO_ERROR;
            UNumberFormat* format = unum_open(UNUM_SPELLOUT, nullptr, 0, language, nullptr, &status);
            if (U_FAILURE(status)) {
                if (format)
                    unum_close(format);
                continue;
            }
            // The language's one, which ICU may glue before a hundred or a thousand ("ett·hundra").
            QString one;
            {
                UChar buffer[64];
                UErrorCode error = U_ZERO_ERROR;
                const int32_t length = unum_formatInt64(format, 1, buffer, 64, nullptr, &error);
                if (U_SUCCESS(error))
                    one = folded(fromIcu(buffer, length));
            }
            for (const qint64 value : wanted) {
                UChar buffer[128];
                UErrorCode error = U_ZERO_ERROR;
                const int32_t length = unum_formatInt64(format, value, buffer, 128, nullptr, &error);
                if (U_FAILURE(error))
                    continue;
                // ICU marks where a compound may break ("zwei\u00ADtausend"); people write it whole.
                const QString marked = folded(fromIcu(buffer, length));
                // The parts ICU marks inside a compound ("cinquant\u00ADotto", "ett\u00ADhundra") and the
                // count before a scale ("одна тысяча") are figures too, wherever they stand alone.
                static const QRegularExpression anyBreak(u"[\\s\\-\\x{00AD}]+"_s);
                const QStringList partsOf = marked.split(anyBreak, Qt::SkipEmptyParts);
                for (qsizetype k = 0; k < partsOf.size(); ++k) {
                    // The tens of a compound below a hundred lead it: "cinquant" of "cinquantuno".
                    const qint64 partValue =
                        partsOf.size() > 1 && k == 0 && value < 100 ? value - value % 10 : value;
                    if (partsOf[k].size() >= 4 && !built.parts.contains(partsOf[k]))
                        built.parts.insert(partsOf[k], partValue);
                }
                // A hundred or a thousand ICU glues to its one ("ett·hundra", "ein·hundert") is
                // written without it too, alone and in compounds ("hundratjugo").
                if ((value == 100 || value == 1000) && partsOf.size() == 2 && partsOf[0].size() >= 2 &&
                    one.startsWith(partsOf[0]) && !(isLatin(partsOf[1]) && partsOf[1].size() < 4) &&
                    !built.values.contains(partsOf[1])) {
                    built.values.insert(partsOf[1], value);
                    built.scales.insert(partsOf[1]);
                }
                const QString spelled = QString(marked).remove(QChar(0x00AD));
                static const QRegularExpression separators(u"[\\s\\-]+"_s);
                const QStringList parts = spelled.split(separators, Qt::SkipEmptyParts);
                if (value < 1000 && parts.size() >= 2 && parts.size() <= 4)
                    spellings.append({parts, value});
                const qint64 scale = value >= 1000000 ? 1000000 : value >= 1000 ? 1000 : 0;
                if (parts.size() == 2 && scale && value % scale == 0) {
                    // "две тысячи": the scale's form after a count. ("одна тысяча" gives the
                    // form after one.)
                    const QString& form = parts.last();
                    if (!(isLatin(form) && form.size() < 4) && !built.values.contains(form)) {
                        built.values.insert(form, scale);
                        built.scales.insert(form);
                    }
                    continue;
                }
                if (parts.size() != 1)
                    continue;
                // Short words of one language are everyday words of another ("to", "on", "sex").
                if (qstrcmp(language, "en") != 0 && isLatin(parts.first()) && parts.first().size() < 4)
                    continue;
                if (!built.values.contains(parts.first()))
                    built.values.insert(parts.first(), value);
                if (value == 100 || value == 1000 || value == 1000000)
                    built.scales.insert(parts.first());
            }
            unum_close(format);
        }
        // Plural scales and the words that are numbers only in money talk.
        for (const auto& [word, value] : vocabulary::spelledScales()) {
            built.values.insert(word, value);
            built.scales.insert(word);
        }
        // Words that are no number where customers read them: articles and prose of one
        // language that spell a number of another.
        for (const QString& word : vocabulary::notNumberWords(u"value"_s)) {
            built.values.remove(word);
            built.scales.remove(word);
        }
        for (const QString& word : vocabulary::notNumberWords(u"part"_s))
            built.parts.remove(word);
        // A word the short-number table lists is a figure only where its reader finds one in a
        // number: Vietnamese "không" is zero, and "not" in nearly every sentence.
        for (const QHash<QString, qint64>* table : {&built.values, &built.parts}) {
            QStringList listed;
            for (auto it = table->cbegin(); it != table->cend(); ++it) {
                if (vocabulary::shortNumber(it.key()))
                    listed.append(it.key());
            }
            for (const QString& word : listed) {
                built.values.remove(word);
                built.scales.remove(word);
                built.parts.remove(word);
            }
        }
        // Parts that are English words, besides the number they are a part of.
        for (const QString& word : vocabulary::notNumberWords(u"english-part"_s))
            built.parts.remove(word);
        // The words of most spellings are numbers alone and read one by one; the others as a whole.
        for (const auto& [parts, value] : spellings) {
            const bool whole = std::any_of(parts.begin(), parts.end(), [&](const QString& part) {
                return !built.values.contains(part) || !std::all_of(part.begin(), part.end(), [](QChar c) {
                    return c.isLetter() || c.isMark();
                });
            });
            if (!whole || std::any_of(parts.begin(), parts.end(), [](const QString& part) {
                    return !std::all_of(part.begin(), part.end(),
                                        [](QChar c) { return c.isLetter() || c.isMark(); });
                }))
                continue;
            const QString phrase = parts.join(u' ');
            if (!built.phrases.contains(phrase)) {
                built.phrases.insert(phrase, value);
                built.phraseStarts.insert(parts.first());
                built.phraseSeconds.insert(parts[1]);
                built.longestPhrase = std::max(built.longestPhrase, int(parts.size()));
            }
        }
        addLinkedSpellings(built);
        return built;
    }();
    return words;
}

} // namespace

namespace {

// The numerals' characters, from what ICU's spell-out rules write for the digits, the units, the
// myriads and a half; "两" and "兩", the spoken two before a unit, ICU never writes.
const QHash<char16_t, CjkNumeral>& cjkNumerals() {
    static const QHash<char16_t, CjkNumeral> numerals = [] {
        QHash<char16_t, CjkNumeral> built;
        const auto add = [&](const QString& spelled, CjkNumeral numeral) {
            // One character, or a unit's or myriad's character after its "one": "一百", "壹萬".
            if (spelled.isEmpty() || spelled.back().isSurrogate())
                return;
            if (numeral.kind == CjkNumeral::Kind::digit && spelled.size() != 1)
                return;
            if (!built.contains(spelled.back().unicode()))
                built.insert(spelled.back().unicode(), numeral);
        };
        using Kind = CjkNumeral::Kind;
        for (const char* language : {"zh", "zh_Hant", "ja"}) {
            for (const char16_t* rules : {u"%spellout-cardinal", u"%spellout-cardinal-financial"}) {
                UErrorCode status = U_ZERO_ERROR;
                UNumberFormat* format = unum_open(UNUM_SPELLOUT, nullptr, 0, language, nullptr, &status);
                if (U_SUCCESS(status))
                    unum_setTextAttribute(format, UNUM_DEFAULT_RULESET, reinterpret_cast<const UChar*>(rules),
                                          -1, &status);
                if (U_FAILURE(status)) {
                    if (format)
                        unum_close(format);
                    continue;
                }
                const auto spelled = [&](double value) {
                    UChar buffer[64];
                    UErrorCode error = U_ZERO_ERROR;
                    const int32_t length = unum_formatDouble(format, value, buffer, 64, nullptr, &error);
                    return U_SUCCESS(error) ? fromIcu(buffer, length) : QString();
                };
                for (qint64 digit = 0; digit <= 9; ++digit)
                    add(spelled(double(digit)), {Kind::digit, digit});
                for (const qint64 unit : {10, 100, 1000})
                    add(spelled(double(unit)), {Kind::unit, unit});
                for (const qint64 myriad : {10'000LL, 100'000'000LL, 1'000'000'000'000LL})
                    add(spelled(double(myriad)), {Kind::myriad, myriad});
                // "〇点五", "零點五", "〇・五": the character between the digits.
                const QString half = spelled(0.5);
                if (half.size() == 3)
                    built.insert(half[1].unicode(), {Kind::point, 0});
                unum_close(format);
            }
        }
        for (const QChar two : vocabulary::cjkNumeralsOfTwo())
            built.insert(two.unicode(), {Kind::digit, 2});
        return built;
    }();
    return numerals;
}

} // namespace

std::optional<CjkNumeral> cjkNumeral(QChar c) {
    // Every numeral lies above the ideographic space; most text never gets to the table.
    if (c.unicode() < 0x3000)
        return std::nullopt;
    const QHash<char16_t, CjkNumeral>& numerals = cjkNumerals();
    const auto found = numerals.constFind(c.unicode());
    if (found == numerals.constEnd())
        return std::nullopt;
    return *found;
}

namespace {

// A number written as one word of number words, as German, Dutch, Italian and the Nordic languages
// compound them ("zweitausendfünfhundert", "duemilacinquecento"): each part a number word of three
// letters or more, each smaller than the one before unless it is the scale that multiplies it.
qint64 compoundValue(QStringView word, qint64 total, qint64 current, qint64 last) {
    if (word.isEmpty())
        return total + current;
    const NumberWords& words = numberWords();
    for (qsizetype length = word.size(); length >= 3; --length) {
        const auto found = words.values.constFind(word.left(length).toString());
        if (found == words.values.constEnd())
            continue;
        const qint64 value = *found;
        qint64 nextTotal = total;
        qint64 nextCurrent = current;
        if ((value == 100 || value == 1000 || value == 1000000) && current > 0 && current < value) {
            if (value == 100)
                nextCurrent = current * 100;
            else {
                nextTotal = total + current * value;
                nextCurrent = 0;
            }
        } else if (value > 0 && value < last) {
            if (value >= 1000) {
                nextTotal = total + current + value;
                nextCurrent = 0;
            } else {
                nextCurrent = current + value;
            }
        } else {
            continue;
        }
        const qint64 read = compoundValue(word.mid(length), nextTotal, nextCurrent, value);
        if (read >= 0)
            return read;
    }
    return -1;
}

} // namespace

namespace {

// What stands between two words of a spelling: a blank, a hyphen, or the apostrophe of a joiner
// glued to the word before ("siyamnapu't lima").
bool isPhraseBreak(QChar c) {
    return c == u' ' || c == u'-' || c == u'\'' || c == QChar(0x2019);
}

} // namespace

qint64 numberPhraseAt(const QString& text, qsizetype at, qsizetype* end) {
    const NumberWords& words = numberWords();
    static const WordFilter starts =
        WordFilter::of(QList<QString>(words.phraseStarts.begin(), words.phraseStarts.end()));
    static const WordFilter seconds =
        WordFilter::of(QList<QString>(words.phraseSeconds.begin(), words.phraseSeconds.end()));
    const auto wordEndFrom = [&](qsizetype from) {
        qsizetype to = from;
        while (to < text.size() && (text[to].isLetter() || text[to].isMark()))
            ++to;
        return to;
    };
    qsizetype wordEnd = wordEndFrom(at);
    if (wordEnd == at || (at > 0 && text[at - 1].isLetter()) ||
        !starts.mayHold(QStringView(text).mid(at, wordEnd - at)))
        return -1;
    // Words apart by one blank, hyphen or apostrophe, as ICU writes them; most first words are everyday ones
    // ("to", "on"), which the word after them tells without a copy.
    if (wordEnd + 1 >= text.size() || !isPhraseBreak(text[wordEnd]))
        return -1;
    const qsizetype secondEnd = wordEndFrom(wordEnd + 1);
    if (secondEnd == wordEnd + 1 ||
        !seconds.mayHold(QStringView(text).mid(wordEnd + 1, secondEnd - wordEnd - 1)))
        return -1;
    QString phrase = folded(text.mid(at, wordEnd - at));
    if (!words.phraseStarts.contains(phrase))
        return -1;
    qint64 found = -1;
    for (int count = 2; count <= words.longestPhrase; ++count) {
        if (wordEnd + 1 >= text.size() || !isPhraseBreak(text[wordEnd]))
            break;
        const qsizetype next = wordEnd + 1;
        const qsizetype nextEnd = wordEndFrom(next);
        if (nextEnd == next)
            break;
        phrase += u' ' + folded(text.mid(next, nextEnd - next));
        wordEnd = nextEnd;
        if (const auto value = words.phrases.constFind(phrase); value != words.phrases.constEnd()) {
            found = *value;
            if (end)
                *end = wordEnd;
        }
    }
    return found;
}

bool mayBeNumberWord(QStringView word) {
    // Seven letters or more may be a compound, which no list holds.
    static const WordFilter listed = WordFilter::of(numberWords().values.keys());
    return word.size() >= 7 || listed.mayHold(word);
}

bool mayBeNumberPart(QStringView word) {
    static const WordFilter listed = [] {
        WordFilter built = WordFilter::of(numberWords().values.keys());
        for (const QString& part : numberWords().parts.keys())
            built.add(part);
        return built;
    }();
    return listed.mayHold(word);
}

qint64 numberPart(const QString& lowerWord) {
    const NumberWords& words = numberWords();
    const qint64 value = words.values.value(lowerWord, -1);
    return value >= 0 ? value : words.parts.value(lowerWord, -1);
}

qint64 numberWord(const QString& lowerWord) {
    const qint64 value = numberWords().values.value(lowerWord, -1);
    if (value >= 0 || lowerWord.size() < 7 || !isLatin(lowerWord))
        return value;
    thread_local QHash<QString, qint64> compounds;
    const auto known = compounds.constFind(lowerWord);
    if (known != compounds.constEnd())
        return *known;
    const qint64 read = compoundValue(lowerWord, 0, 0, std::numeric_limits<qint64>::max());
    if (compounds.size() > 4096)
        compounds.clear();
    compounds.insert(lowerWord, read);
    return read;
}

bool isDecimalPointOf(const QString& language, const QString& lowerWord) {
    // The word each language's spell-out writes between the two digits of 0.5 ("zero point five",
    // "zéro virgule cinq", "không phẩy năm").
    static const QHash<QString, QString> points = [] {
        QHash<QString, QString> built;
        for (const char* language : lexiconLanguages) {
            UErrorCode status = U_ZERO_ERROR;
            UNumberFormat* format = unum_open(UNUM_SPELLOUT, nullptr, 0, language, nullptr, &status);
            UChar buffer[64];
            const int32_t length =
                U_SUCCESS(status) ? unum_formatDouble(format, 0.5, buffer, 64, nullptr, &status) : 0;
            if (U_SUCCESS(status)) {
                const QStringList words = folded(fromIcu(buffer, length)).split(u' ', Qt::SkipEmptyParts);
                if (words.size() == 3)
                    built.insert(QString::fromLatin1(language), words[1]);
            }
            if (format)
                unum_close(format);
        }
        return built;
    }();
    return !lowerWord.isEmpty() && points.value(language) == lowerWord;
}

bool isScaleWord(const QString& lowerWord) {
    return numberWords().scales.contains(lowerWord);
}

std::span<const char* const> languages() {
    return lexiconLanguages;
}

bool isQuestionMark(char32_t c) {
    // Read from the characters' names once: the punctuation and symbols of the planes in use.
    static const QSet<char32_t> marks = [] {
        QSet<char32_t> found;
        for (UChar32 code = 0; code < 0x20000; ++code) {
            const int8_t type = u_charType(code);
            if (type != U_OTHER_PUNCTUATION && type != U_OTHER_SYMBOL)
                continue;
            char name[128];
            UErrorCode status = U_ZERO_ERROR;
            u_charName(code, U_UNICODE_CHAR_NAME, name, sizeof name, &status);
            const std::string_view read(name);
            // "QUESTION EXCLAMATION MARK" too; the marks that open a question ask nothing yet.
            const auto has = [&](const char* word) { return read.find(word) != std::string_view::npos; };
            if (U_SUCCESS(status) && has("QUESTION") && has("MARK") && !has("INVERTED") && !has("INITIAL"))
                found.insert(char32_t(code));
        }
        return found;
    }();
    return marks.contains(c);
}

} // namespace orvane::gate::lexicon
