// The physical units by their whole names, as ICU's unit data writes them after a number in the
// languages the business's customers write: "metros cuadrados", "cucharadas de postre", "sq ft",
// "平方メートル". A word of a name is no unit alone: "de" of "cucharadas de postre" is a preposition.

#include "agent/reply/GateLexicon.h"
#include "agent/reply/GateWordFilter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::lexicon {

namespace {

QString unitFromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

bool isUnitBlank(QChar c) {
    return c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'\u2009' || c == u'\t';
}

// Lower case, compatibility forms folded, every run of blanks one space.
QString foldedUnitName(const QString& text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    const QString folded = ascii ? text.toLower() : text.normalized(QString::NormalizationForm_KC).toLower();
    QString name;
    for (const QChar c : folded) {
        if (isUnitBlank(c)) {
            if (!name.isEmpty() && name.back() != u' ')
                name.append(u' ');
        } else {
            name.append(c);
        }
    }
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

bool isUnitIdeograph(QChar c) {
    if (c.unicode() < 0x1100)
        return false;
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || script == QChar::Script_Hangul;
}

struct UnitNames {
    QSet<QString> names;
    QSet<QString> firstWords; // the first word of each name, to rule most words out at once
    int longestWords = 1;
};

const UnitNames& unitNames() {
    static const UnitNames built = [] {
        UnitNames names;
        constexpr const char* types[] = {"length", "area", "volume", "mass", "temperature"};
        constexpr const char* languages[] = {"en", "es", "fr", "de", "nl", "pt", "it", "pl",
                                             "ru", "uk", "sv", "da", "nb", "el", "tr", "ja",
                                             "zh", "ko", "hi", "ar", "vi", "id"};
        constexpr UNumberUnitWidth widths[] = {UNUM_UNIT_WIDTH_FULL_NAME, UNUM_UNIT_WIDTH_SHORT,
                                               UNUM_UNIT_WIDTH_NARROW};
        for (const char* type : types) {
            UErrorCode status = U_ZERO_ERROR;
            const int32_t count = icu::MeasureUnit::getAvailable(type, nullptr, 0, status);
            if (count <= 0)
                continue;
            auto units = std::make_unique<icu::MeasureUnit[]>(count);
            status = U_ZERO_ERROR;
            icu::MeasureUnit::getAvailable(type, units.get(), count, status);
            if (U_FAILURE(status))
                continue;
            for (const char* language : languages) {
                const icu::number::LocalizedNumberFormatter plain =
                    icu::number::NumberFormatter::withLocale(language);
                // The values with their numbers as the language writes them, read once for every
                // unit; a unit's name is chosen by the value's plural form alone, so one value of
                // each form is enough ("1 metro", "2 metros"; "1 метр", "2 метра", "5 метров").
                UErrorCode pluralStatus = U_ZERO_ERROR;
                const std::unique_ptr<icu::PluralRules> plurals(
                    icu::PluralRules::forLocale(language, pluralStatus));
                QSet<QString> forms;
                QList<std::pair<double, QString>> values;
                for (const double value : {1.0, 2.0, 5.0, 1.5}) {
                    UErrorCode error = U_ZERO_ERROR;
                    const QString number = unitFromIcu(plain.formatDouble(value, error).toString(error));
                    if (U_FAILURE(error) || number.isEmpty())
                        continue;
                    if (plurals && U_SUCCESS(pluralStatus)) {
                        const QString form = unitFromIcu(plurals->select(value));
                        if (forms.contains(form))
                            continue;
                        forms.insert(form);
                    }
                    values.append({value, number});
                }
                for (int32_t u = 0; u < count; ++u) {
                    for (const UNumberUnitWidth width : widths) {
                        const icu::number::LocalizedNumberFormatter format =
                            plain.unit(units[u]).unitWidth(width);
                        for (const auto& [value, number] : values) {
                            UErrorCode error = U_ZERO_ERROR;
                            const QString formatted =
                                unitFromIcu(format.formatDouble(value, error).toString(error));
                            if (U_FAILURE(error))
                                continue;
                            // The name is what is written besides the number, before it or after.
                            const qsizetype at = formatted.indexOf(number);
                            if (at < 0)
                                continue;
                            const QString name =
                                foldedUnitName(formatted.left(at) + u' ' + formatted.mid(at + number.size()));
                            if (name.isEmpty())
                                continue;
                            names.names.insert(name);
                            names.longestWords = std::max<int>(names.longestWords, int(name.count(u' ')) + 1);
                        }
                    }
                }
            }
        }
        // Names that are everyday words too, or letters alone of Latin script ("l", "g", "t").
        for (auto it = names.names.begin(); it != names.names.end();) {
            if (it->size() == 1 && !isUnitIdeograph(it->at(0)))
                it = names.names.erase(it);
            else
                ++it;
        }
        for (const char* common :
             {"in", "pt", "st", "ct", "gr", "c", "f", "k", "°", "am", "pm", "a.m.", "p.m."})
            names.names.remove(QString::fromLatin1(common));
        for (const char* kept : {"km", "mi", "yd", "sq", "sf", "m2", "ft2", "m3", "ft3"})
            names.names.insert(QString::fromLatin1(kept));
        for (const QString& name : names.names)
            names.firstWords.insert(name.section(u' ', 0, 0));
        return names;
    }();
    return built;
}

bool isUnitNameUnit(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == u'\'' || c == u'\u2019' || c == u'.' || c == u'-' ||
           c == u'\u00B2' || c == u'\u00B3' || c == u'\u00B0';
}

} // namespace

bool isPhysicalUnitName(const QString& lowerName) {
    return unitNames().names.contains(lowerName);
}

qsizetype physicalUnitEnd(const QString& text, qsizetype at) {
    const UnitNames& names = unitNames();
    // The text is a view, folded already: a name is its words lower case, one blank apart.
    const auto nameOf = [&](qsizetype end) {
        QString name;
        name.reserve(end - at);
        for (qsizetype k = at; k < end; ++k) {
            if (!isUnitBlank(text[k]))
                name.append(text[k].toLower());
            else if (!name.endsWith(u' '))
                name.append(u' ');
        }
        return name;
    };
    // The ends of the first words, each a candidate; the longest whole name wins.
    std::array<qsizetype, 8> ends{};
    int count = 0;
    qsizetype cursor = at;
    for (int n = 0; n < std::min<int>(names.longestWords, int(ends.size())) && cursor < text.size(); ++n) {
        qsizetype end = cursor;
        while (end < text.size() && isUnitNameUnit(text[end]) && !isUnitIdeograph(text[end]))
            ++end;
        if (end == cursor)
            break;
        // A word that begins no name begins none of the longer ones either.
        if (n == 0) {
            const QStringView first = QStringView(text).mid(cursor, end - cursor);
            static const WordFilter firstWords = WordFilter::of(names.firstWords);
            const bool chops = first.endsWith(u'.') || first.endsWith(u'-');
            if (!firstWords.mayHold(first) && !(chops && firstWords.mayHold(first.chopped(1))))
                return -1;
            const QString lower = nameOf(end);
            if (!names.firstWords.contains(lower) && !(chops && names.firstWords.contains(lower.chopped(1))))
                return -1;
        }
        ends[count++] = end;
        cursor = end;
        while (cursor < text.size() && isUnitBlank(text[cursor]))
            ++cursor;
        if (cursor == end)
            break;
    }
    for (int k = count - 1; k >= 0; --k) {
        qsizetype end = ends[k];
        // A sentence's end after the name is no part of it ("sq ft."), an abbreviation's dot is.
        for (int chop = 0; chop < 2 && end > at; ++chop) {
            if (isPhysicalUnitName(nameOf(end)))
                return end;
            if (text[end - 1] != u'.' && text[end - 1] != u'-')
                break;
            --end;
        }
    }
    return -1;
}

} // namespace orvane::gate::lexicon
