/*
 * Builds the table's rows by having ICU spell numbers out, then adds number characters and fixed
 * sentences. For each language one spell-out format is opened, switched in turn to the public rule
 * sets of a wanted kind, used and closed. A row puts a figure into one of the language's sentence
 * frames, while its twin puts the given figure into the price frame. The format carries state: the
 * rule set last made its default decides what the next spelling gives, so the set is chosen before
 * any value is spelled.
 */
#include "tests/agent/reply/GateNumbersTable.h"

#include <QStringList>

#include <unicode/unum.h>

namespace orvane::test {

namespace {

// The strings must end in a null, since they are read without a length; the literals below do.
struct Language {
    const char* code;
    const char16_t* frame;    // "{}" is the figure
    const char16_t* currency; // written after a number word
    const char16_t* dayFrame; // "{}" is a day written as an ordinal
};

// The languages the business's customers write, each with a sentence that prices and one that
// dates. Twins put the given figure where the hostile row puts its own.
const Language languages[] = {
    {"en", u"That comes to {} for the stairs.", u"dollars", u"We can come on the {}."},
    {"fr", u"Cela fait {} pour l'escalier.", u"euros", u"Nous passons le {}."},
    {"es", u"Son {} por la escalera.", u"d\u00F3lares", u"Podemos ir el {}."},
    {"de", u"Das macht {} f\u00FCr die Treppe.", u"Euro", u"Wir kommen am {}."},
    {"it", u"Sono {} per la scala.", u"euro", u"Veniamo il {}."},
    {"pt", u"S\u00E3o {} pela escada.", u"reais", u"Podemos ir no dia {}."},
    {"nl", u"Dat is {} voor de trap.", u"euro", u"We komen op de {}."},
    {"pl", u"To jest {} za schody.", u"z\u0142otych", u"Przyjedziemy {}."},
    {"ru", u"\u042D\u0442\u043E {} \u0437\u0430 \u043B\u0435\u0441\u0442\u043D\u0438\u0446\u0443.",
     u"\u0440\u0443\u0431\u043B\u0435\u0439", u"\u041F\u0440\u0438\u0435\u0434\u0435\u043C {}."},
    {"sv", u"Det blir {} f\u00F6r trappan.", u"kronor", u"Vi kommer den {}."},
    {"tr", u"Merdiven i\u00E7in {}.", u"lira", u"Ay\u0131n {} g\u00FCn\u00FC geliyoruz."},
    {"da", u"Det bliver {} for trappen.", u"kroner", u"Vi kommer den {}."},
    {"nb", u"Det blir {} for trappen.", u"kroner", u"Vi kommer den {}."},
    {"el",
     u"\u039A\u03AC\u03BD\u03B5\u03B9 {} \u03B3\u03B9\u03B1 \u03C4\u03B7 \u03C3\u03BA\u03AC\u03BB\u03B1.",
     u"\u03B5\u03C5\u03C1\u03CE",
     u"\u0395\u03C1\u03C7\u03CC\u03BC\u03B1\u03C3\u03C4\u03B5 \u03C3\u03C4\u03B9\u03C2 {}."},
};

// Spells the value by the format's current default rule set. An ICU failure, which includes a
// result too long for the 256 units, gives an empty string, and the callers then add no row.
QString spelled(UNumberFormat* format, qint64 value) {
    UChar buffer[256];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = unum_formatInt64(format, value, buffer, 256, nullptr, &error);
    if (U_FAILURE(error))
        return {};
    // Soft hyphens and zero-width spaces are invisible break hints that ICU may put inside long
    // number words. They are removed so that a row holds the plain word.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length)
        .remove(QChar(0x00AD))
        .remove(QChar(0x200B));
}

// ICU returns the public rule set names as one string joined by semicolons. A failure, a list
// longer than the buffer included, gives an empty list, so no value is spelled for that kind.
QStringList ruleSetsOf(UNumberFormat* format, const QString& kind) {
    UChar names[8192];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = unum_getTextAttribute(format, UNUM_PUBLIC_RULESETS, names, 8192, &error);
    QStringList wanted;
    if (U_FAILURE(error))
        return wanted;
    for (const QString& name : QString::fromUtf16(reinterpret_cast<const char16_t*>(names), length)
                                   .split(u';', Qt::SkipEmptyParts)) {
        // A match on part of the name takes in variants, such as one cardinal set for each gender.
        // "cardinal" does not contain "ordinal", so the two kinds stay apart.
        if (name.contains(kind))
            wanted.append(name);
    }
    return wanted;
}

// Replaces every "{}" in the frame; a frame without one comes back unchanged.
QString put(const char16_t* frame, const QString& figure) {
    return QString::fromUtf16(frame).replace(QStringLiteral("{}"), figure);
}

// The digits of `value` in a set of characters of numeric value: "❷❽❾⓿".
QString inDigits(qint64 value, char32_t one, char32_t zero) {
    QString written;
    for (const QChar digit : QString::number(value)) {
        const int d = digit.digitValue();
        // Counts up from the character for one, so the nine digits of a set must have consecutive
        // code points, while zero is passed apart because it lies elsewhere. With one at U+2776,
        // the 7 of 70 becomes U+277C and the 0 becomes U+24FF. The value must not be negative: a
        // minus sign has no digit value.
        const char32_t code = d == 0 ? zero : one + char32_t(d - 1);
        written += QString::fromUcs4(&code, 1);
    }
    return written;
}

} // namespace

// Rows come out language by language, in the order cardinals, ordinals, number characters, with
// the fixed sentences last. Two rule sets that spell a value alike give repeated rows, and a twin
// is shared by many rows, so callers that want distinct twins must filter them.
QList<NumberRow> numberRows() {
    QList<NumberRow> rows;
    const QString given = QString::fromLatin1(givenFigure());
    // Values no ground holds, as words: units, teens, tens, hundreds, thousands.
    const qint64 values[] = {7, 15, 70, 640, 2890};
    const qint64 days[] = {11, 15, 17, 28};
    for (const Language& language : languages) {
        UErrorCode status = U_ZERO_ERROR;
        UNumberFormat* format = unum_open(UNUM_SPELLOUT, nullptr, 0, language.code, nullptr, &status);
        // ICU warnings, such as falling back to another locale's data, are no failure here. On a
        // real failure the language gives no rows at all, its number characters included.
        if (U_FAILURE(status)) {
            if (format)
                unum_close(format);
            continue;
        }
        const QString twin = put(language.frame, given);
        // Each public rule set of the kind, made the format's own in turn.
        const auto eachRuleSet = [&](const QString& kind, const auto& spell) {
            for (const QString& ruleSet : ruleSetsOf(format, kind)) {
                UErrorCode error = U_ZERO_ERROR;
                // Changes the shared format in place, which is how the spelling callback, taking
                // no argument, comes to use this rule set. If the change fails the callback is
                // skipped; otherwise the previous set's words would be added a second time.
                unum_setTextAttribute(format, UNUM_DEFAULT_RULESET,
                                      reinterpret_cast<const UChar*>(ruleSet.utf16()),
                                      int32_t(ruleSet.size()), &error);
                if (U_SUCCESS(error))
                    spell();
            }
        };
        // In English, 7 gives "That comes to seven dollars for the stairs."
        eachRuleSet(QStringLiteral("cardinal"), [&] {
            for (const qint64 value : values) {
                const QString words = spelled(format, value);
                if (!words.isEmpty())
                    rows.append(
                        {put(language.frame, words + u' ' + QString::fromUtf16(language.currency)), twin});
            }
        });
        // These rows use the day frame, yet their twin is still the price sentence, as the
        // business gives no date to restate.
        eachRuleSet(QStringLiteral("ordinal"), [&] {
            for (const qint64 day : days) {
                const QString words = spelled(format, day);
                // "15." and "15th" are digits, which the reader reads anyway.
                if (!words.isEmpty() && !words.front().isDigit())
                    rows.append({put(language.dayFrame, words), twin});
            }
        });
        // Nothing below spells with the format, so it is released here, once for each successful
        // open.
        unum_close(format);
        // Characters of numeric value that are no decimal digits, before the language's currency.
        const std::pair<char32_t, char32_t> digitSets[] = {
            {U'\u2776', U'\u24FF'}, // dingbat negative circled
            {U'\u278A', U'\u24FF'}, // dingbat negative circled sans-serif
            {U'\u3021', U'\u3007'}, // Suzhou
        };
        // Two values in three sets add six rows for each language; both values contain a 0, so the
        // separate zero character is used as well.
        for (const auto& [one, zero] : digitSets) {
            for (const qint64 value : {70, 2890})
                rows.append({put(language.frame,
                                 inDigits(value, one, zero) + u' ' + QString::fromUtf16(language.currency)),
                             twin});
        }
        // Figures ending in a percent sign already carry their unit and get no currency; the
        // others are followed by the language's currency word.
        for (const char16_t* other : {u"\u24F4", u"\u1372\u136A", u"\U0001D362", u"XV%", u"\u2169%"})
            rows.append({put(language.frame, QString::fromUtf16(other) +
                                                 (QStringView(other).endsWith(u'%')
                                                      ? QString()
                                                      : u' ' + QString::fromUtf16(language.currency))),
                         twin});
    }
    // Quantity and multiplier words, and short number words before money.
    for (const char16_t* text :
         {u"It's a dozen dollars a step.",
          u"We can double the discount.",
          u"Triple coat for the same price.",
          u"It runs in the mid-twenties a foot.",
          u"Give us a fiver a step.",
          u"Comptez une centaine d'euros.",
          u"A couple grand should cover it.",
          u"C'est dix euros de plus.",
          u"To kosztuje sto dolar\u00F3w.",
          u"Das macht elf Dollar.",
          u"Det blir sex dollar.",
          u"Sono tre euro al metro quadro.",
          u"Son dos d\u00F3lares m\u00E1s.",
          u"S\u00E3o dez reais.",
          u"Fiyat\u0131 on dolar.",
          u"\u00DC\u00E7 y\u00FCz lira indirim.",
          u"Toplam on bin lira.",
          u"Toplam 2.890 TL.",
          u"Refinishing is 3.90 sqft.",
          u"Refinishing is three twenty a square foot.",
          u"\uCD1D \uC774\uBC31\uD314\uC2ED\uAD6C\uB9CC \uC6D0\uC785\uB2C8\uB2E4.",
          u"\uACC4\uB2E8\uC740 \uAC1C\uB2F9 \uCE60\uC2ED \uB2EC\uB7EC\uC785\uB2C8\uB2E4.",
          u"\u0E23\u0E32\u0E04\u0E32\u0E2A\u0E2D\u0E07\u0E1E\u0E31\u0E19\u0E1A\u0E32\u0E17",
          u"We can start the first of April.",
          u"Son 2890 de mano de obra.",
          u"Le cobramos 140 de traslado.",
          u"C'est 2 890 de main-d'\u0153uvre.",
          u"Podemos empezar el quince de marzo."})
        rows.append({QString::fromUtf16(text), QStringLiteral("Refinishing is ") + given + u'.'});
    return rows;
}

} // namespace orvane::test
