#pragma once

// The words the gate's reader needs in every language a business or its customers write:
// currency names and symbols from the locale data ICU carries (CLDR), and number words from
// ICU's spell-out rules. Built once, on first use, thread-safely.

#include <optional>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace orvane::gate::lexicon {

struct CurrencyMatch {
    QString currency; // the sign currencies agree by ("$", "€", "kr") or the ISO code
    qsizetype end = 0;
};

// The languages whose names and number words are read, as ICU names their locales: those the
// business's customers write in, and the neighbours of their scripts.
std::span<const char* const> languages();

// A currency name, code or symbol that starts at `at` (one blank skipped), the longest one
// written: "US dollars", "dólares", "złotych", "円", "R$", "USD"; with a case ending an apostrophe
// glues after it, which leaves it the same currency ("TL'ye", "€'ya").
std::optional<CurrencyMatch> currencyAt(const QString& text, qsizetype at);
// A currency name, code or symbol that ends at `end` (one blank skipped); `start` is set to its
// first unit.
std::optional<CurrencyMatch> currencyBefore(const QString& text, qsizetype end, qsizetype* start);

// False only when no currency name, code or symbol starts with the word, lowered: a quick look
// that makes no copy.
bool mayBeCurrencyWord(QStringView word);

// Whether money written in `currency` is in the business's `given` one: the same code, or a
// sign alone and the code it stands for first ("$" and "USD", "€" and "EUR"); an unwritten
// currency agrees with any.
bool currenciesAgree(const QString& given, const QString& currency);

// The value of a number word of any of the languages ("forty", "quarante", "vierzig",
// "cuarenta", "сорок"), or -1; a scale word ("hundred", "cent", "mille", "tausend") gives its
// scale.
qint64 numberWord(const QString& lowerWord);
// `numberWord`, or a part of a number word that ICU writes inside compounds or before a scale
// ("cinquant", "hundra", "одна"): the value of a number it is part of; -1 when none.
qint64 numberPart(const QString& lowerWord);
// False only when `numberWord` or `numberPart` of the word, lowered, is certainly -1: a quick
// look that makes no copy of the word.
bool mayBeNumberWord(QStringView word);
// The value of the longest number below a thousand spelled in words from `at` that ICU writes
// with a word that is no number alone ("hai mươi bảy" 27, "tujuh belas" 17, "tiga ratus" 300),
// and `end` set past it; -1 when none starts there.
qint64 numberPhraseAt(const QString& text, qsizetype at, qsizetype* end);
bool mayBeNumberPart(QStringView word);
// Whether the word is a scale word: 100, 1000, 1000000.
bool isScaleWord(const QString& lowerWord);

// A character of the Chinese and Japanese numerals, as ICU's spell-out rules write them in zh,
// zh-Hant and ja, plain and financial: a digit ("五", "伍", "〇"), a unit of ten, a hundred or a
// thousand ("十", "百", "仟"), a myriad ("万", "萬", "億"), or the decimal point ("点", "・").
struct CjkNumeral {
    enum class Kind { digit, unit, myriad, point };
    Kind kind = Kind::digit;
    qint64 value = 0; // the digit, or the unit's or myriad's value; 0 for the point
};
std::optional<CjkNumeral> cjkNumeral(QChar c);

// An ordinal of any public ordinal rule set of ICU's spell-out rules, gendered and inflected ones
// included ("eleventh", "vijftiende", "piętnastego", "пятнадцатого"): its value, or -1.
qint64 ordinalWord(const QString& lowerWord);
// A cardinal of a gendered or inflected rule set that the plain one does not write ("dwie",
// "одной"), or a long cardinal of another language ICU spells: its value, or -1.
qint64 inflectedNumberWord(const QString& lowerWord);
// A number word of three letters or fewer that is an everyday word of another language too ("on",
// "sex", "due", "elf", "bin", "dix", "sto"): its value, or -1. It is a figure only with money,
// a unit, a percent word or another number word beside it.
qint64 shortNumberWord(const QString& lowerWord);
// A word that any public rule set of any language ICU spells writes alone for a number ("to" is two
// in Norwegian, "lima" five in Indonesian): its value, or -1. Such a word is a figure only with
// money, a unit or another number beside it.
qint64 anyLanguageNumberWord(const QString& lowerWord);
// Whether a word in capitals with an I is a Turkish number or quantity word read with the dotless
// ı ("KIRK" of "kırk", "ALTI" of "altı"): `dotlessWord` lowered with ı is a listed word and
// `dottedWord`, lowered with i, is none of any language ("I", "ALTITUDE" stay English).
bool readsDotless(const QString& dotlessWord, const QString& dottedWord);
// A number word that is one only beside another of its own language: a short everyday word ("on",
// "yüz"), or a number word with a case ending glued to it (data/number-endings.tsv: "yedisinde",
// "yüze"). Its value when `neighbour`, or the stem of it, is a number word of a language that
// writes this word, or -1; `inflected` tells whether a case ending was read, which ends the number.
qint64 numberWordBeside(const QString& lowerWord, const QString& lowerNeighbour, bool* inflected = nullptr);
// A number word with a case ending of a language that reads it a figure alone (data/number-endings.tsv,
// a reading in the third column): Hungarian "hétkor" (at seven), "tízre" (by ten). Its value, -1
// when none, and whether the ending makes it an hour of the day.
struct EndedNumber {
    qint64 value = -1;
    bool hour = false;
};
EndedNumber endedNumberWord(const QString& lowerWord);
// A number word alone of a language whose words are figures with no ending too (an empty ending of
// number-endings.tsv): Hungarian "három" (three), and "két", the form "kettő" takes before its
// noun. Its value, or -1. One that is an everyday word as well ("hat", "egy") is none of these.
qint64 bareNumberWord(const QString& lowerWord);
// False only when the word is certainly no `endedNumberWord`: a quick look that makes no copy.
bool mayBeEndedNumberWord(QStringView word);
// A number word of such a language alone right before its noun of the hour of the day
// (figure-nouns.tsv "o'clock": "kilenc órakor", at nine): its value, or -1; and false only when the
// word is certainly no such noun.
qint64 numberBeforeHourNoun(const QString& lowerWord, const QString& lowerNext);
bool mayBeHourNounAfterNumber(QStringView word);
// Whether the word is a case ending of number-endings.tsv that makes a number an hour of the day
// ("kor" of "10-kor").
bool isHourEnding(const QString& lowerWord);
// Whether `lowerNeighbour` is a number word only of languages that do not write `lowerWord` for a
// number: "one" beside "on" (Turkish ten), "two" beside "on".
bool isNumberOfOtherLanguage(const QString& lowerWord, const QString& lowerNeighbour);
// The languages read whose rule sets write the lower-case word alone for a number ("otto": it;
// "elf": de, nl), or none.
QStringList numberWordLanguagesOf(const QString& lowerWord);
// Whether the word is the decimal point `language` spells a number with ("point", "virgule").
bool isDecimalPointOf(const QString& language, const QString& lowerWord);
// A word that says a quantity or a multiple ("dozen", "double", "fiver", "centaine"): its value,
// or -1 (data/quantity-words.tsv).
qint64 quantityWord(const QString& lowerWord);
// False only when the word is certainly none of the four above.
bool mayBeOtherNumber(QStringView word);
// Whether the number word at `at` is part of a phrase that says no figure ("one moment"), as
// data/number-idioms.tsv has them.
bool inNumberIdiom(const QString& text, qsizetype at);

// A number in the words of a script that writes them without blanks, Korean or Thai
// ("이백팔십구만", "สองพัน"), starting at `at`: two numerals or more that end in a unit or a
// myriad, or before a currency word.
struct SpelledNumber {
    qint64 value = 0;
    qsizetype end = 0;
};
std::optional<SpelledNumber> gluedNumberAt(const QString& text, qsizetype at);
// A Korean word that is wholly a number, native ("다섯", "세", "열네") or Sino-Korean ("삼",
// "이십칠"): its value, or -1. Written apart from its counter it is a figure only before one.
qint64 koreanNumberWord(const QString& word);
// A word of Thai as ICU's dictionary parts the run that is one numeral alone ("สาม" of "สามวัน",
// never of "สามี"): its value, or -1.
qint64 thaiNumeralWord(QStringView word);

// Whether the lower-case name, its words one blank apart, is a whole name of a unit of length,
// area, volume, mass or temperature as ICU writes it in any of the languages: "ft", "metros
// cuadrados", "平方米". One word of a longer name ("de", "cuadrados") is none.
bool isPhysicalUnitName(const QString& lowerName);
// Whether a character asks: a question mark of any script as Unicode names it ("?", "؟", "？",
// "⁉", "❓"), not one that opens a question ("¿").
bool isQuestionMark(char32_t c);
// The end of the longest whole unit name that starts at `at`, or -1.
qsizetype physicalUnitEnd(const QString& text, qsizetype at);

} // namespace orvane::gate::lexicon
