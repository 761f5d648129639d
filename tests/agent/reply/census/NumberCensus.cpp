/*
 * Collects how numbers are written in ICU's languages and marks where such spellings, numeric
 * characters or listed quantity words stand in a text. The constructor does the costly work: it
 * spells a fixed set of values in each language and sorts the results into whole words and into
 * Hangul or Thai strings to be found inside a run of letters. The const methods then just read
 * these collections. Marks are half-open ranges in UTF-16 units, found in one pass from left to
 * right, so they are in order and do not overlap.
 */
#include "tests/agent/reply/census/NumberCensus.h"

#include <algorithm>
#include <QFile>
#include <QStringList>

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

namespace orvane::census {

namespace {

// Returns an empty string when ICU fails, which includes a spelling too long for the buffer. The
// result is in lower case because marks() looks words up in lower case.
QString spelledBy(UNumberFormat* format, qint64 value) {
    UChar buffer[256];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = unum_formatInt64(format, value, buffer, 256, nullptr, &error);
    if (U_FAILURE(error))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length).toLower();
}

// ICU returns the names as one list parted by semicolons. Rule sets that are neither cardinal nor
// ordinal, such as those for plain numbering, are left out. A failure gives an empty list, so the
// language then adds no words.
QStringList publicRuleSets(UNumberFormat* format) {
    UChar names[8192];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = unum_getTextAttribute(format, UNUM_PUBLIC_RULESETS, names, 8192, &error);
    QStringList wanted;
    if (U_FAILURE(error))
        return wanted;
    for (const QString& name : QString::fromUtf16(reinterpret_cast<const char16_t*>(names), length)
                                   .split(u';', Qt::SkipEmptyParts)) {
        if (name.contains(QStringLiteral("cardinal")) || name.contains(QStringLiteral("ordinal")))
            wanted.append(name);
    }
    return wanted;
}

// Combining marks count as part of a word. Without them, scripts that write vowels as marks would
// have their words split in the middle.
bool isWordChar(QChar c) {
    return c.isLetter() || c.isMark();
}

bool isGluedScript(QChar c) {
    return c.script() == QChar::Script_Hangul || c.script() == QChar::Script_Thai;
}

// The code point at `at` and its width.
char32_t codeAt(const QString& text, qsizetype at, qsizetype* width) {
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    }
    *width = 1;
    return text[at].unicode();
}

// Wider than a test for digits: fractions such as ½ and ideographs such as 五 have a numeric value
// too.
bool hasNumericValue(char32_t code) {
    return u_getNumericValue(UChar32(code)) != U_NO_NUMERIC_VALUE;
}

} // namespace

NumberCensus::NumberCensus() {
    // Values whose words are wanted one by one: 0 to 100, the round hundreds and thousands, and a
    // million.
    QList<qint64> values;
    for (qint64 v = 0; v <= 100; ++v)
        values.append(v);
    for (qint64 v = 200; v <= 900; v += 100)
        values.append(v);
    for (qint64 v = 1000; v <= 9000; v += 1000)
        values.append(v);
    values.append(1000000);
    // The compounds of a hundred and of a thousand with what follows them.
    QList<qint64> compounds;
    for (qint64 v = 101; v <= 199; ++v)
        compounds.append(v);
    for (qint64 v = 1001; v <= 1099; ++v)
        compounds.append(v);
    for (qint64 v = 1100; v <= 1900; v += 100)
        compounds.append(v);
    // Many locales share a language, as en_US and en_GB do, so the set has each one spelled once.
    QSet<QString> languages;
    for (int32_t k = 0; k < uloc_countAvailable(); ++k) {
        char language[16] = {};
        UErrorCode error = U_ZERO_ERROR;
        uloc_getLanguage(uloc_getAvailable(k), language, sizeof language, &error);
        if (U_SUCCESS(error))
            languages.insert(QString::fromLatin1(language));
    }
    QSet<QString> glued;
    for (const QString& language : languages) {
        UErrorCode status = U_ZERO_ERROR;
        UNumberFormat* format =
            unum_open(UNUM_SPELLOUT, nullptr, 0, language.toLatin1().constData(), nullptr, &status);
        if (U_FAILURE(status)) {
            if (format)
                unum_close(format);
            continue;
        }
        const bool blankless = language == QStringLiteral("ko") || language == QStringLiteral("th");
        // The language's ones, in each of its rule sets ("jeden", "jedna", "jedno").
        QSet<QString> ones;
        for (const QString& ruleSet : publicRuleSets(format)) {
            // The default rule set is state of the format. This loop leaves it at the last set it
            // tried, so the next loop must set it again before it spells anything.
            UErrorCode error = U_ZERO_ERROR;
            unum_setTextAttribute(format, UNUM_DEFAULT_RULESET,
                                  reinterpret_cast<const UChar*>(ruleSet.utf16()), int32_t(ruleSet.size()),
                                  &error);
            // U+00AD and U+200B are invisible break hints inside ICU's spellings. Ordinals are
            // passed over because "first" is not the one that a compound begins with.
            if (U_SUCCESS(error) && !ruleSet.contains(QStringLiteral("ordinal")))
                ones.insert(spelledBy(format, 1).remove(QChar(0x00AD)).remove(QChar(0x200B)));
        }
        for (const QString& ruleSet : publicRuleSets(format)) {
            UErrorCode error = U_ZERO_ERROR;
            unum_setTextAttribute(format, UNUM_DEFAULT_RULESET,
                                  reinterpret_cast<const UChar*>(ruleSet.utf16()), int32_t(ruleSet.size()),
                                  &error);
            if (U_FAILURE(error))
                continue;
            // The compounds of a hundred or a thousand ICU writes as one word ("ezer·két·száz",
            // "cento·venti"), and the same past the one ICU glues before its hundred or thousand,
            // its words run together as people write them: "ett·hundra·tjugo" as "hundratjugo",
            // "jedna·sto dvadsať" as "stodvadsať".
            if (!blankless) {
                // 100 and 1000 join in for the part after a glued one, as in "ett·hundra". Their
                // whole spellings are left to the loop over `values`.
                for (const qint64 value : compounds + QList<qint64>{100, 1000}) {
                    // The soft hyphens stay in `marked`, since the first of them shows where ICU
                    // glued two parts together.
                    const QString marked = spelledBy(format, value).remove(QChar(0x200B));
                    const QString whole = QString(marked).remove(QChar(0x00AD));
                    if (whole.isEmpty())
                        continue;
                    if (value != 100 && value != 1000 && std::all_of(whole.begin(), whole.end(), isWordChar))
                        m_spelled.insert(whole);
                    const qsizetype glue = marked.indexOf(QChar(0x00AD));
                    const qsizetype blank = marked.indexOf(u' ');
                    // Goes on only if the first joint ends a form of one. In "ett·hundra·tjugo"
                    // the joint is at 3 and "ett" matches, so the rest counts. In "cento·venti"
                    // the first part is "cento", which is no start of a one, so nothing more is
                    // taken. A blank before the joint means the first word stands apart.
                    if (glue < 2 || (blank >= 0 && blank < glue) ||
                        std::none_of(ones.begin(), ones.end(),
                                     [&](const QString& one) { return one.startsWith(marked.left(glue)); }))
                        continue;
                    const QString rest = marked.mid(glue + 1).remove(QChar(0x00AD)).remove(u' ');
                    // The minimum of four keeps short remnants out: "jedna·sto" would leave "sto",
                    // while "hundra" passes.
                    if (rest.size() >= 4 && std::all_of(rest.begin(), rest.end(), isWordChar))
                        m_spelled.insert(rest);
                }
            }
            for (const qint64 value : values) {
                QString spelled = spelledBy(format, value);
                spelled.remove(QChar(0x00AD)).remove(QChar(0x200B));
                if (blankless) {
                    spelled.remove(u' ');
                    // One syllable alone is a syllable of every other word; ten and below too.
                    if (value > 10 && spelled.size() >= 2 &&
                        std::all_of(spelled.begin(), spelled.end(), isGluedScript))
                        glued.insert(spelled);
                    continue;
                }
                // A word a rule set writes alone for a number, and the scale a longer one ends in.
                QStringList words;
                QString word;
                // The added blank ends the last word, so no extra step is needed after the loop.
                for (const QChar c : spelled + u' ') {
                    if (isWordChar(c)) {
                        word.append(c);
                    } else {
                        if (!word.isEmpty())
                            words.append(word);
                        word.clear();
                    }
                }
                // True if the spelling is a single word with no hyphen or other sign in it.
                // "twenty" goes in as it is. "twenty-one" gives two words and adds nothing, since
                // its parts come from their own values. "one hundred" adds "hundred", because 100
                // is one of the scales.
                const bool alone = words.size() == 1 && words.first().size() == spelled.trimmed().size();
                if (alone)
                    m_spelled.insert(words.first());
                else if (!words.isEmpty() && (value == 100 || value == 1000 || value == 1000000))
                    m_spelled.insert(words.last());
            }
        }
        unum_close(format);
    }
    // Ideographic spellings are characters of numeric value, marked as such.
    for (auto it = m_spelled.begin(); it != m_spelled.end();) {
        const bool numeric =
            std::all_of(it->begin(), it->end(), [](QChar c) { return hasNumericValue(c.unicode()); });
        if (it->isEmpty() || numeric || it->front().script() == QChar::Script_Han ||
            it->front().script() == QChar::Script_Hiragana || it->front().script() == QChar::Script_Katakana)
            it = m_spelled.erase(it);
        else
            ++it;
    }
    m_glued = QList<QString>(glued.begin(), glued.end());
    // Longest first, because marks() takes the first entry that fits: a short number must not win
    // over a longer one that begins with it. Equal lengths are sorted by text, as the order of a
    // QSet is not fixed.
    std::sort(m_glued.begin(), m_glued.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    // If the file can't be opened, the quantity words stay empty and no error is raised.
    QFile file(QStringLiteral(ORVANE_CENSUS_QUANTITY_WORDS));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            // Takes the second tab-separated column and skips comment lines and lines without a
            // tab. The word is stored as written, so it must be in lower case in the file to match
            // in marks().
            if (!line.startsWith(u'#') && line.contains(u'\t'))
                m_quantities.insert(line.section(u'\t', 1, 1).trimmed());
        }
    }
}

// Sorted, so the result does not depend on hash order. The glued spellings are not part of it, and
// a word found in both sets appears twice.
QList<QString> NumberCensus::words() const {
    QList<QString> all(m_spelled.begin(), m_spelled.end());
    all += QList<QString>(m_quantities.begin(), m_quantities.end());
    std::sort(all.begin(), all.end());
    return all;
}

// Numeric characters are tried first, then glued spellings, then whole words. Each branch moves
// `i` past what it has read, which ends the loop and keeps marks apart.
QList<Mark> NumberCensus::marks(const QString& text) const {
    QList<Mark> found;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype width = 1;
        const char32_t code = codeAt(text, i, &width);
        if (hasNumericValue(code)) {
            // A run of them, a comma or a point between two of them inside it.
            qsizetype end = i + width;
            while (end < text.size()) {
                qsizetype next = end;
                // "1,200.5" becomes one mark of seven units. In "95, and" the comma is followed by
                // a blank, so the mark ends after the 5, and a point at the very end of the text
                // stays outside as well.
                if ((text[end] == u',' || text[end] == u'.') && end + 1 < text.size())
                    ++next;
                qsizetype w = 1;
                if (!hasNumericValue(codeAt(text, next, &w)))
                    break;
                end = next + w;
            }
            found.append({i, end, Mark::Source::numeric});
            i = end;
            continue;
        }
        if (isGluedScript(text[i])) {
            // Looks for a spelling right at this position. If none fits, the scan moves on by one
            // unit, so a number in the middle of a run is found too.
            const auto spelled = std::find_if(m_glued.begin(), m_glued.end(), [&](const QString& s) {
                return QStringView(text).mid(i, s.size()) == s;
            });
            if (spelled != m_glued.end()) {
                found.append({i, i + spelled->size(), Mark::Source::spelled});
                i += spelled->size();
                continue;
            }
            ++i;
            continue;
        }
        if (isWordChar(text[i])) {
            qsizetype end = i;
            // The word ends before a numeric character or a glued script, so that the next round
            // can judge those by their own rules.
            while (end < text.size() && isWordChar(text[end]) && !hasNumericValue(text[end].unicode()) &&
                   !isGluedScript(text[end]))
                ++end;
            if (end == i) {
                ++i;
                continue;
            }
            const QString word = text.mid(i, end - i).toLower();
            // A word that is in both sets is reported as spelled, because that set is asked first.
            if (m_spelled.contains(word))
                found.append({i, end, Mark::Source::spelled});
            else if (m_quantities.contains(word))
                found.append({i, end, Mark::Source::quantity});
            i = end;
            continue;
        }
        // Steps over a surrogate pair as a whole, so the next round does not start on its second
        // half.
        i += width;
    }
    return found;
}

} // namespace orvane::census
