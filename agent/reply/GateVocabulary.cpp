#include "agent/reply/GateVocabulary.h"

#include "agent/reply/GateWordFilter.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <tuple>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::vocabulary {

namespace {

// The rows of a tab-separated data file of the library, comments and blank lines left out.
QList<QStringList> readRowsOf(const QString& resource, bool normalised = true) {
    QList<QStringList> rows;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    // As the view has the words: NFKC splits Thai's "ำ" in two, "m²" is "m2".
    QString text = QString::fromUtf8(file.readAll());
    if (normalised)
        text = text.normalized(QString::NormalizationForm_KC);
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        rows.append(line.split(u'\t'));
    }
    return rows;
}

// Each file read and normalised once, however many tables are made from it; tables are made on
// the workers and on the thread that judges alike.
QList<QStringList> rowsOf(const QString& resource) {
    static std::mutex lock;
    static QHash<QString, QList<QStringList>> read;
    const std::lock_guard<std::mutex> held(lock);
    auto found = read.constFind(resource);
    if (found == read.constEnd())
        found = read.insert(resource, readRowsOf(resource));
    return *found;
}

// A word of `language` in that language's capitals: Turkish "kasım" is "KASIM" and "nisan" is
// "NİSAN", which the text's folding and lowering by no language's rules read as other words.
QString capitalsOf(const QString& word, const QString& language) {
    icu::UnicodeString capitals(reinterpret_cast<const UChar*>(word.utf16()), int32_t(word.size()));
    capitals.toUpper(icu::Locale(language.toLatin1().constData()));
    return QString(reinterpret_cast<const QChar*>(capitals.getBuffer()), capitals.length())
        .normalized(QString::NormalizationForm_KC);
}

// The same as the readers lower it: "KASIM" lowers to "kasim", and "NİSAN" keeps its capital's
// dot. The word itself where its capitals lower back to it.
QString loweredFromCapitals(const QString& word, const QString& language) {
    return capitalsOf(word, language).toLower();
}

// Entries by the first unit of their text: ASCII ones straight from a table, as a text is read
// unit by unit for them.
template <class Entry>
class FirstUnits {
public:
    void add(char16_t first, Entry entry) {
        if (first < 0x80)
            m_ascii[first].append(std::move(entry));
        else
            m_other[first].append(std::move(entry));
    }
    const QList<Entry>* startingWith(char16_t first) const {
        if (first < 0x80)
            return m_ascii[first].isEmpty() ? nullptr : &m_ascii[first];
        const auto found = m_other.constFind(first);
        return found == m_other.cend() ? nullptr : &*found;
    }

private:
    std::array<QList<Entry>, 0x80> m_ascii;
    QHash<char16_t, QList<Entry>> m_other;
};

struct KindWord {
    QString kind;
    QString word;
    bool whole = false; // a word, never a stem: "credit" is not "credited"
    bool last = false;  // only the last part of a compound: "gebühr" of "Besuchsgebühr"
    bool glued = false; // only glued to a letter before it: "料金" of "訪問料金", not "料金は"
};

const QList<KindWord>& kindWords() {
    static const QList<KindWord> words = [] {
        QList<KindWord> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/money-kinds.tsv"_s)) {
            // An "otherwise" is a fee's word only where it follows another clause; the reader
            // places it itself.
            if (row.size() >= 4 && row[3] == u"lead"_s)
                continue;
            if (row.size() >= 3)
                built.append({row[0], row[2], row.size() >= 4 && row[3] == u"word"_s,
                              row.size() >= 4 && row[3] == u"last"_s,
                              row.size() >= 4 && row[3] == u"glued"_s});
        }
        return built;
    }();
    return words;
}

[[gnu::always_inline]] inline bool isWordUnit(QChar c) {
    if (c.unicode() < 0x80)
        return c.isLetter() || c == u'\'';
    return c.isLetter() || c.isMark();
}

// The scripts whose kind words stand anywhere in a run of letters: ideographs, Hangul with its
// glued particles, and Thai, which writes its words without blanks ("รับส่วนลด").
bool isIdeographic(QChar c) {
    // Thai, the first of these scripts, starts at U+0E00.
    if (c.unicode() < 0x0E00)
        return false;
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || script == QChar::Script_Hangul || script == QChar::Script_Thai;
}

// Whether `word` stands at `at` as a word's start: Latin and Cyrillic words start after a
// non-letter, a stem ("zniżk", "скидк") may run on; ideographs stand anywhere.
bool startsWordAt(const QString& text, const QString& word, qsizetype at) {
    if (isIdeographic(word[0]))
        return true;
    return at == 0 || !isWordUnit(text[at - 1]) || isIdeographic(text[at - 1]);
}

} // namespace

MoneyKinds::MoneyKinds(const QString& lowerClause, QChar before) {
    // The rows by their first character, so that the clause is read once rather than once a row.
    static const FirstUnits<qsizetype> byFirst = [] {
        FirstUnits<qsizetype> built;
        const QList<KindWord>& words = kindWords();
        for (qsizetype row = 0; row < words.size(); ++row) {
            if (!words[row].word.isEmpty() && !words[row].last)
                built.add(words[row].word[0].unicode(), row);
        }
        return built;
    }();
    // The last parts of compounds by their last unit, tried where a word ends.
    static const FirstUnits<qsizetype> byLast = [] {
        FirstUnits<qsizetype> built;
        const QList<KindWord>& words = kindWords();
        for (qsizetype row = 0; row < words.size(); ++row) {
            if (!words[row].word.isEmpty() && words[row].last)
                built.add(words[row].word.back().unicode(), row);
        }
        return built;
    }();
    // The second units of the rows by an ASCII first one, so that a word's first two letters rule
    // most places out before any row is compared; a first unit with a row of one unit, or of a
    // second unit past ASCII, is never ruled out.
    struct SecondUnits {
        std::array<std::bitset<0x80>, 0x80> seen{};
        std::bitset<0x80> anyOther;
    };
    static const SecondUnits seconds = [] {
        SecondUnits built;
        for (const KindWord& row : kindWords()) {
            if (row.word.isEmpty() || row.last || row.word[0].unicode() >= 0x80)
                continue;
            const char16_t first = row.word[0].unicode();
            if (row.word.size() < 2 || row.word[1].unicode() >= 0x80)
                built.anyOther.set(first);
            else
                built.seen[first].set(row.word[1].unicode());
        }
        return built;
    }();
    const QList<KindWord>& words = kindWords();
    // Every place a row's word stands, in the rows' order and then the text's.
    struct Hit {
        qsizetype row;
        qsizetype found;
    };
    QList<Hit> hits;
    const QStringView clause(lowerClause);
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i < clause.size(); ++i) {
        if (!isWordUnit(clause[i]))
            wordStart = i + 1;
        else if (const QList<qsizetype>* rows = byLast.startingWith(clause[i].unicode());
                 rows && (i + 1 == clause.size() || !isWordUnit(clause[i + 1]))) {
            // A compound's last part after a first one of three letters or more: the word is
            // that kind of money ("Besuchsgebühr", "Servicepauschale", "besöksavgiften").
            for (const qsizetype row : *rows) {
                const QString& word = words[row].word;
                const qsizetype found = i + 1 - word.size();
                if (found - wordStart >= 3 && clause.sliced(found, word.size()) == word)
                    hits.append({row, found});
            }
        }
        // Inside a word only an ideograph starts one of the list's words: the others are read
        // where a word starts, and a place no word of the list starts at is passed over.
        const bool ideographic = clause[i].unicode() >= 0x0E00 && isIdeographic(clause[i]);
        if (!ideographic && i > 0 && isWordUnit(clause[i - 1]) && !isIdeographic(clause[i - 1]))
            continue;
        if (const char16_t first = clause[i].unicode(); first < 0x80 && !seconds.anyOther.test(first)) {
            const char16_t second = i + 1 < clause.size() ? clause[i + 1].unicode() : char16_t(0x80);
            if (second >= 0x80 || !seconds.seen[first].test(second))
                continue;
        }
        const QList<qsizetype>* rows = byFirst.startingWith(clause[i].unicode());
        if (!rows)
            continue;
        for (const qsizetype row : *rows) {
            const QString& word = words[row].word;
            if (word.size() > clause.size() - i)
                continue;
            qsizetype k = 1;
            while (k < word.size() && clause[i + k] == word[k])
                ++k;
            if (k == word.size())
                hits.append({row, i});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.row < b.row; });
    // A word inside a longer word of the list is that word's: "费" of "最低消费" is no fee.
    QList<std::pair<qsizetype, qsizetype>> longer;
    for (const Hit& hit : hits) {
        if (startsWordAt(lowerClause, words[hit.row].word, hit.found))
            longer.append({hit.found, hit.found + words[hit.row].word.size()});
    }
    const auto inLonger = [&](qsizetype start, qsizetype end) {
        return std::any_of(longer.begin(), longer.end(), [&](const auto& other) {
            return other.first <= start && end <= other.second && other.second - other.first > end - start;
        });
    };
    m_farthest = lowerClause.size() + 1;
    for (const Hit& hit : hits) {
        const KindWord& row = words[hit.row];
        const qsizetype found = hit.found;
        if ((!row.last && !startsWordAt(lowerClause, row.word, found)) ||
            inLonger(found, found + row.word.size()))
            continue;
        // "料金は…" opening its phrase is the plain price; "訪問料金", "キャンセル料金" a fee.
        if (row.glued && !isWordUnit(found > 0 ? lowerClause[found - 1] : before))
            continue;
        // A short word of English is a word, not a stem: "off" is not "office".
        const qsizetype end = found + row.word.size();
        if ((row.word.size() <= 4 || row.whole) && !isIdeographic(row.word[0]) && end < lowerClause.size() &&
            isWordUnit(lowerClause[end]) && !isIdeographic(lowerClause[end]))
            continue;
        // A phrase of no kind only keeps its words from reading as one: "approved credit".
        if (row.kind != u"none"_s)
            m_words.append({found, end, row.kind});
    }
}

namespace {

const QStringList& feeLeads() {
    static const QStringList leads = [] {
        QStringList built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/money-kinds.tsv"_s))
            if (row.size() >= 4 && row[0] == u"fee"_s && row[3] == u"lead"_s)
                built.append(row[2]);
        return built;
    }();
    return leads;
}

} // namespace

bool mayOpenFeeLead(QStringView piece) {
    // The pairs of ASCII units the leads open with, lower case; a piece opening with anything else
    // than two ASCII units is left to the whole test.
    static const std::vector<bool> opens = [] {
        std::vector<bool> built(128 * 128);
        for (const QString& lead : feeLeads())
            if (lead.size() >= 2 && lead[0].unicode() < 0x80 && lead[1].unicode() < 0x80)
                built[lead[0].unicode() * 128 + lead[1].unicode()] = true;
        return built;
    }();
    // A lead of one unit would open pieces no pair tells.
    static const bool short_ = std::any_of(feeLeads().begin(), feeLeads().end(),
                                           [](const QString& lead) { return lead.size() < 2; });
    if (short_)
        return true;
    if (piece.isEmpty())
        return false;
    if (piece[0].unicode() >= 0x80)
        return true;
    if (piece.size() < 2)
        return false;
    const auto lower = [](char16_t unit) -> char16_t {
        return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
    };
    const char16_t first = piece[0].unicode();
    const char16_t second = piece[1].unicode();
    if (first >= 0x80 || second >= 0x80)
        return true;
    return opens[lower(first) * 128 + lower(second)];
}

qsizetype feeLeadOpening(QStringView lowerPiece) {
    for (const QString& lead : feeLeads()) {
        if (!lowerPiece.startsWith(lead))
            continue;
        // A whole word, or in a script written without blanks, any letter after it.
        const bool unspaced = lead[0].unicode() >= 0x3000;
        if (lowerPiece.size() == lead.size() || unspaced || !lowerPiece[lead.size()].isLetterOrNumber())
            return lead.size();
    }
    return -1;
}

QString MoneyKinds::nearest(qsizetype at) const {
    QString nearest;
    qsizetype distance = m_farthest;
    for (const Word& word : m_words) {
        const qsizetype d = word.start >= at ? word.start - at : at - word.end;
        if (d < distance) {
            distance = d;
            nearest = word.kind;
        }
    }
    return nearest;
}

std::pair<qsizetype, qsizetype> MoneyKinds::nearestWord(qsizetype at) const {
    std::pair<qsizetype, qsizetype> nearest{-1, -1};
    qsizetype distance = m_farthest;
    for (const Word& word : m_words) {
        const qsizetype d = word.start >= at ? word.start - at : at - word.end;
        if (d < distance) {
            distance = d;
            nearest = {word.start, word.end};
        }
    }
    return nearest;
}

bool hasPrivateLead(const QString& lowerText) {
    static const QList<QString> phrases = [] {
        QList<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/private-leads.tsv"_s)) {
            if (row.size() >= 2)
                built.append(row[1]);
        }
        return built;
    }();
    // The phrases by their first character, so that the text is read once rather than once a
    // phrase; an empty phrase is in every text.
    static const FirstUnits<QString> byFirst = [] {
        FirstUnits<QString> built;
        for (const QString& phrase : phrases) {
            if (!phrase.isEmpty())
                built.add(phrase[0].unicode(), phrase);
        }
        return built;
    }();
    static const bool anyEmpty =
        std::any_of(phrases.begin(), phrases.end(), [](const QString& p) { return p.isEmpty(); });
    if (anyEmpty)
        return true;
    QString text = lowerText;
    text.replace(u'\u2019', u'\'');
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QList<QString>* starting = byFirst.startingWith(view[i].unicode());
        if (!starting)
            continue;
        for (const QString& phrase : *starting) {
            if (view.sliced(i).startsWith(phrase))
                return true;
        }
    }
    return false;
}

bool hasPrivateMark(const QString& lowerText) {
    static const FirstUnits<QString> byFirst = [] {
        FirstUnits<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/private-marks.tsv"_s)) {
            if (row.size() >= 2 && !row[1].isEmpty())
                built.add(row[1][0].unicode(), row[1]);
        }
        return built;
    }();
    // Blanks are read as one, so that "do  not tell" is "do not tell".
    QString text;
    text.reserve(lowerText.size());
    for (const QChar c : lowerText) {
        if (!c.isSpace())
            text.append(c);
        else if (text.isEmpty() || text.back() != u' ')
            text.append(u' ');
    }
    const QStringView view(text);
    // A mark counts where a word starts: after no letter, digit or underscore.
    const auto startsWord = [&](qsizetype i) {
        if (i == 0)
            return true;
        char32_t before = view[i - 1].unicode();
        if (view[i - 1].isLowSurrogate() && i >= 2 && view[i - 2].isHighSurrogate())
            before = QChar::surrogateToUcs4(view[i - 2], view[i - 1]);
        return before != U'_' && !QChar::isLetterOrNumber(before);
    };
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QList<QString>* starting = byFirst.startingWith(view[i].unicode());
        if (!starting || !startsWord(i))
            continue;
        for (const QString& phrase : *starting) {
            if (view.sliced(i).startsWith(phrase))
                return true;
        }
    }
    return false;
}

QString spelledPrivateMark(const QString& lowerLetters) {
    // Each phrase by its letters alone, blanks and marks left out.
    static const FirstUnits<std::pair<QString, QString>> byFirst = [] {
        FirstUnits<std::pair<QString, QString>> built;
        for (const QString& file :
             {u":/orvane/gate/private-marks.tsv"_s, u":/orvane/gate/private-leads.tsv"_s}) {
            for (const QStringList& row : rowsOf(file)) {
                if (row.size() < 2)
                    continue;
                QString letters;
                for (const QChar c : row[1]) {
                    if (c.isLetter())
                        letters.append(c);
                }
                if (!letters.isEmpty())
                    built.add(letters[0].unicode(), {letters, row[1]});
            }
        }
        return built;
    }();
    if (lowerLetters.isEmpty())
        return {};
    const QList<std::pair<QString, QString>>* starting = byFirst.startingWith(lowerLetters[0].unicode());
    if (!starting)
        return {};
    for (const auto& [letters, phrase] : *starting) {
        if (lowerLetters.startsWith(letters))
            return phrase;
    }
    return {};
}

namespace {

// Scripts written without blanks between words, where a word is found inside a run.
bool runsOn(QChar c) {
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Thai:
    case QChar::Script_Hangul:
        return true;
    default:
        return false;
    }
}

// Where `word` stands in `text` as a word, or as a word's start when it is a stem: the number of
// words before it each time; -1 for a word of a script without blanks, found inside a run.
QList<qsizetype> placesOf(QStringView text, const QString& word, bool stem) {
    QList<qsizetype> places;
    if (word.isEmpty())
        return places;
    if (runsOn(word[0])) {
        if (text.contains(word))
            places.append(-1);
        return places;
    }
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        if ((at == 0 || !isWordUnit(text[at - 1])) &&
            (stem || end >= text.size() || !isWordUnit(text[end]))) {
            qsizetype words = 0;
            for (qsizetype i = 0; i < at; ++i)
                words += isWordUnit(text[i]) && (i == 0 || !isWordUnit(text[i - 1]));
            places.append(words);
        }
    }
    return places;
}

struct LabelWords {
    QList<QString> staff;
    QList<QString> only;
    QList<QString> before; // right before a staff word, or an article between
    QList<QString> after;  // right after one
};

} // namespace

bool saysWhatFollows(const QString& lowerText) {
    static const QList<QString> words = [] {
        QList<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/private-labels.tsv"_s)) {
            if (row.size() >= 3 && row[1] == u"ahead"_s)
                built.append(row[2]);
        }
        return built;
    }();
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& word) { return !placesOf(lowerText, word, true).isEmpty(); });
}

bool labelMarksPrivate(const QString& lowerLabel) {
    static const auto data = [] {
        std::pair<QHash<QString, LabelWords>, QSet<QString>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/private-labels.tsv"_s)) {
            if (row.size() < 3)
                continue;
            if (row[1] == u"staff"_s)
                built.first[row[0]].staff.append(row[2]);
            else if (row[1] == u"only"_s)
                built.first[row[0]].only.append(row[2]);
            else if (row[1] == u"for"_s)
                built.first[row[0]].before.append(row[2]);
            else if (row[1] == u"after"_s)
                built.first[row[0]].after.append(row[2]);
            else if (row[1] == u"whole"_s)
                built.second.insert(row[2]);
        }
        return built;
    }();
    QStringView text(lowerLabel);
    const auto edge = [](QChar c) { return !isWordUnit(c); };
    while (!text.isEmpty() && edge(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && edge(text.back()))
        text.chop(1);
    if (text.isEmpty())
        return false;
    if (data.second.contains(text.toString()))
        return true;
    // The two words side by side or one word apart ("réservé au personnel"): further apart they
    // say something else ("Staff for big jobs, only on weekends").
    for (const LabelWords& words : data.first) {
        for (const QString& staff : words.staff) {
            const QList<qsizetype> staffAt = placesOf(text, staff, true);
            if (staffAt.isEmpty())
                continue;
            const auto pairs = [&](const QList<QString>& list, auto near) {
                for (const QString& word : list) {
                    for (const qsizetype b : placesOf(text, word, false)) {
                        for (const qsizetype a : staffAt) {
                            if (a < 0 || b < 0 || near(a, b))
                                return true;
                        }
                    }
                }
                return false;
            };
            if (pairs(words.only, [](qsizetype a, qsizetype b) { return std::abs(a - b) <= 2; }) ||
                pairs(words.before, [](qsizetype a, qsizetype b) { return b < a && a - b <= 2; }) ||
                pairs(words.after, [](qsizetype a, qsizetype b) { return b > a && b - a <= 2; }))
                return true;
        }
    }
    return false;
}

bool namesAThing(const QString& lowerWord) {
    static const QSet<QString> things = [] {
        QSet<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/private-labels.tsv"_s)) {
            if (row.size() >= 3 && row[1] == u"thing"_s)
                built.insert(row[2]);
        }
        return built;
    }();
    return things.contains(lowerWord);
}

bool isStaffWord(const QString& lowerWord) {
    static const QList<QString> stems = [] {
        QList<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/private-labels.tsv"_s)) {
            if (row.size() >= 3 && row[1] == u"staff"_s)
                built.append(row[2]);
        }
        return built;
    }();
    return !lowerWord.isEmpty() && std::any_of(stems.begin(), stems.end(), [&](const QString& stem) {
        return lowerWord.startsWith(stem);
    });
}

bool isOppositeOfAMark(const QString& lowerWord) {
    static const QList<QString> starts = [] {
        QList<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/private-labels.tsv"_s)) {
            if (row.size() >= 3 && row[1] == u"opposite"_s)
                built.append(row[2]);
        }
        return built;
    }();
    return std::any_of(starts.begin(), starts.end(),
                       [&](const QString& start) { return lowerWord.startsWith(start); });
}

bool isIdiomOfAMark(const QString& lowerWord, const QString& lowerNext) {
    static const QSet<QString> idioms = [] {
        QSet<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/private-labels.tsv"_s)) {
            if (row.size() >= 3 && row[1] == u"idiom"_s)
                built.insert(row[2]);
        }
        return built;
    }();
    return idioms.contains(lowerWord + u' ' + lowerNext);
}

bool isOtherWordOfAMark(const QString& lowerWord) {
    static const QList<QString> starts = [] {
        QList<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/private-labels.tsv"_s)) {
            if (row.size() >= 3 && row[1] == u"other"_s)
                built.append(row[2]);
        }
        return built;
    }();
    return std::any_of(starts.begin(), starts.end(),
                       [&](const QString& start) { return lowerWord.startsWith(start); });
}

namespace {

const QHash<QString, QString>& fractionShares() {
    static const QHash<QString, QString> shares = [] {
        QHash<QString, QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/fraction-words.tsv"_s)) {
            if (row.size() >= 3)
                built.insert(row[1], row[2]);
        }
        return built;
    }();
    return shares;
}

const QHash<QString, ShortNumber>& shortNumbers() {
    static const QHash<QString, ShortNumber> words = [] {
        QHash<QString, ShortNumber> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/short-number-words.tsv"_s)) {
            if (row.size() >= 3)
                built.insert(row[1], {row[2].toLongLong(), row.size() >= 4 ? row[3] : QString()});
        }
        return built;
    }();
    return words;
}

} // namespace

QString fractionShare(const QString& lowerWord) {
    return fractionShares().value(lowerWord);
}

std::optional<ShortNumber> shortNumber(const QString& lowerWord) {
    const QHash<QString, ShortNumber>& words = shortNumbers();
    const auto found = words.constFind(lowerWord);
    return found == words.constEnd() ? std::nullopt : std::optional<ShortNumber>(*found);
}

bool isPercentWordBefore(const QString& lowerWord) {
    static const QSet<QString> words = [] {
        QSet<QString> built;
        for (const ShortNumber& word : shortNumbers()) {
            if (!word.percentWord.isEmpty())
                built.insert(word.percentWord);
        }
        return built;
    }();
    return !lowerWord.isEmpty() && words.contains(lowerWord);
}

namespace {

struct PercentWords {
    QSet<QString> words;      // the words and the two words, one blank apart
    QSet<QString> firstOfTwo; // the first of two words
    QSet<QString> attached;   // role "attached"
    QSet<QString> per;        // role "per"
    QSet<QString> cent;       // role "cent"

    // The words of the scripts without blanks, and the characters of tenths, one each.
    QStringList unspacedAfter;  // role "unspaced-after"
    QStringList unspacedBefore; // role "unspaced-before"
    QString tenths;             // role "tenths"
    QString tenthsPaid;         // role "tenths-paid"
};

const PercentWords& percentWords() {
    static const PercentWords built = [] {
        PercentWords made;
        for (const QStringList& row : rowsOf(u":/orvane/gate/percent-words.tsv"_s)) {
            if (row.size() < 3)
                continue;
            const QString& word = row[2];
            if (row[0] == u"attached"_s)
                made.attached.insert(word);
            else if (row[0] == u"per"_s)
                made.per.insert(word);
            else if (row[0] == u"cent"_s)
                made.cent.insert(word);
            else if (row[0] == u"unspaced-after"_s)
                made.unspacedAfter.append(word);
            else if (row[0] == u"unspaced-before"_s)
                made.unspacedBefore.append(word);
            else if (row[0] == u"tenths"_s && word.size() == 1)
                made.tenths.append(word);
            else if (row[0] == u"tenths-paid"_s && word.size() == 1)
                made.tenthsPaid.append(word);
            else if (row[0] == u"after"_s) {
                made.words.insert(word);
                if (word.contains(u' '))
                    made.firstOfTwo.insert(word.section(u' ', 0, 0));
            }
        }
        return made;
    }();
    return built;
}

} // namespace

namespace {

struct ScaleWords {
    QHash<QString, qint64> values;             // roles "scale" and "money-scale"
    QSet<QString> money;                       // role "money-scale"
    QSet<QString> glued;                       // role "glued-millions"
    QSet<QString> millions;                    // roles "millions" and "dotted-millions"
    QSet<QString> dotted;                      // role "dotted-millions"
    QList<std::pair<QString, qint64>> spelled; // role "spelled-scale", in the table's order
};

const ScaleWords& scaleWords() {
    static const ScaleWords built = [] {
        ScaleWords made;
        for (const QStringList& row : rowsOf(u":/orvane/gate/scale-words.tsv"_s)) {
            if (row.size() < 2)
                continue;
            const QString& role = row[0];
            const QString& word = row[1];
            if ((role == u"scale"_s || role == u"money-scale"_s) && row.size() >= 3) {
                made.values.insert(word, row[2].toLongLong());
                if (role == u"money-scale"_s)
                    made.money.insert(word);
            } else if (role == u"spelled-scale"_s && row.size() >= 3) {
                made.spelled.append({word, row[2].toLongLong()});
            } else if (role == u"glued-millions"_s) {
                made.glued.insert(word);
            } else if (role == u"millions"_s || role == u"dotted-millions"_s) {
                made.millions.insert(word);
                if (role == u"dotted-millions"_s)
                    made.dotted.insert(word);
            }
        }
        return made;
    }();
    return built;
}

} // namespace

qint64 scaleAfterDigits(const QString& lowerWord) {
    return lowerWord.isEmpty() ? 0 : scaleWords().values.value(lowerWord);
}

bool scaleMakesMoney(const QString& lowerWord) {
    return !lowerWord.isEmpty() && scaleWords().money.contains(lowerWord);
}

bool isShortMillions(const QString& lowerWord, bool glued) {
    const ScaleWords& words = scaleWords();
    return !lowerWord.isEmpty() &&
           (words.millions.contains(lowerWord) || (glued && words.glued.contains(lowerWord)));
}

const QList<std::pair<QString, qint64>>& spelledScales() {
    return scaleWords().spelled;
}

bool takesDotAfterMillions(const QString& lowerWord) {
    return !lowerWord.isEmpty() && scaleWords().dotted.contains(lowerWord);
}

namespace {

struct SpelledNumberWords {
    QHash<QString, QSet<QString>> byRole; // every role but those with a number
    QHash<QString, int> few;              // role "few", with its number
    QStringList leads;                    // roles "article" and "few"
    QHash<QString, int> english;          // role "english", with its number
    QHash<QString, double> fractions;     // role "fraction", as its share in percent
    QHash<QString, qint64> hyphenParts;   // role "hyphen-part", with its number
};

const SpelledNumberWords& spelledNumberWords() {
    static const SpelledNumberWords built = [] {
        SpelledNumberWords made;
        for (const QStringList& row : rowsOf(u":/orvane/gate/spelled-number-words.tsv"_s)) {
            if (row.size() < 2)
                continue;
            if (row[0] == u"few"_s) {
                if (row.size() >= 3)
                    made.few.insert(row[1], row[2].toInt());
            } else if (row[0] == u"english"_s) {
                if (row.size() >= 3)
                    made.english.insert(row[1], row[2].toInt());
            } else if (row[0] == u"fraction"_s) {
                if (row.size() >= 3)
                    made.fractions.insert(row[1], 100.0 / row[2].toInt());
            } else if (row[0] == u"hyphen-part"_s) {
                if (row.size() >= 3)
                    made.hyphenParts.insert(row[1], row[2].toLongLong());
            } else {
                made.byRole[row[0]].insert(row[1]);
            }
            if (row[0] == u"few"_s || row[0] == u"article"_s)
                made.leads.append(row[1]);
        }
        return made;
    }();
    return built;
}

bool spelledNumberWordOf(const QString& role, const QString& lowerWord) {
    const auto found = spelledNumberWords().byRole.constFind(role);
    return found != spelledNumberWords().byRole.constEnd() && found->contains(lowerWord);
}

} // namespace

bool isArticleOfOne(const QString& lowerWord) {
    static const QString role = u"article"_s;
    return spelledNumberWordOf(role, lowerWord);
}

bool isFractionArticle(const QString& lowerWord) {
    static const QString role = u"fraction-article"_s;
    return spelledNumberWordOf(role, lowerWord);
}

bool isFractionGap(const QString& lowerWord) {
    static const QString role = u"fraction-gap"_s;
    return spelledNumberWordOf(role, lowerWord);
}

int fewOf(const QString& lowerWord) {
    return spelledNumberWords().few.value(lowerWord);
}

bool linksFewToScale(const QString& lowerWord) {
    static const QString role = u"few-link"_s;
    return spelledNumberWordOf(role, lowerWord);
}

bool isFractionCut(const QString& lowerWord) {
    static const QString role = u"fraction-cut"_s;
    return spelledNumberWordOf(role, lowerWord);
}

bool joinsNumberWords(const QString& lowerWord) {
    static const QString role = u"joiner"_s;
    return spelledNumberWordOf(role, lowerWord);
}

namespace {

// The one-character words of a role of spelled-number-words.tsv, sorted.
QString oneCharacterNumberWords(const QString& role) {
    QString built;
    const auto found = spelledNumberWords().byRole.constFind(role);
    if (found != spelledNumberWords().byRole.constEnd())
        for (const QString& word : *found)
            if (word.size() == 1)
                built.append(word);
    std::sort(built.begin(), built.end());
    return built;
}

} // namespace

const QString& cjkNumeralsOfTwo() {
    static const QString characters = oneCharacterNumberWords(u"cjk-two"_s);
    return characters;
}

const QString& cjkHalves() {
    static const QString characters = oneCharacterNumberWords(u"cjk-half"_s);
    return characters;
}

const QHash<QString, LinkedNumbers>& linkedNumberLanguages() {
    static const QHash<QString, LinkedNumbers> languages = [] {
        QHash<QString, LinkedNumbers> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/spelled-number-words.tsv"_s)) {
            if (row.size() < 3 || row[1].isEmpty() || row[2].isEmpty())
                continue;
            const QString after = row.size() >= 4 ? row[3] : QString();
            if (row[0] == u"written"_s)
                built[row[1]].rewrites.append({row[2], after});
            else if (row[0] == u"linker"_s)
                built[row[1]].linkers.append({row[2], after});
        }
        return built;
    }();
    return languages;
}

const QStringList& gluedNumeralCounters() {
    static const QStringList words = [] {
        QStringList built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/currency-words.tsv"_s))
            if (row.size() >= 2 && row[0] == u"glued-numeral-counter"_s && !row[1].isEmpty())
                built.append(row[1]);
        return built;
    }();
    return words;
}

bool startsWithGluedAnd(QStringView lowerWord) {
    static const QString role = u"glued-and"_s;
    const auto found = spelledNumberWords().byRole.constFind(role);
    if (found == spelledNumberWords().byRole.constEnd())
        return false;
    return std::any_of(found->begin(), found->end(), [&](const QString& joiner) {
        return lowerWord.size() > joiner.size() && lowerWord.startsWith(joiner);
    });
}

bool isFrenchTwenties(const QString& lowerWord) {
    static const QString role = u"twenties"_s;
    return spelledNumberWordOf(role, lowerWord);
}

const QStringList& spelledNumberLeads() {
    return spelledNumberWords().leads;
}

const QHash<QString, int>& englishNumberWords() {
    return spelledNumberWords().english;
}

const QHash<QString, double>& englishFractionShares() {
    return spelledNumberWords().fractions;
}

qint64 hyphenNumberPart(const QString& lowerWord) {
    return spelledNumberWords().hyphenParts.value(lowerWord, -1);
}

bool isAttachedPercentWord(const QString& lowerWord) {
    return !lowerWord.isEmpty() && percentWords().attached.contains(lowerWord);
}

qsizetype unspacedPercentWordAt(QStringView text, bool before) {
    const PercentWords& words = percentWords();
    for (const QString& word : before ? words.unspacedBefore : words.unspacedAfter)
        if (text.startsWith(word))
            return word.size();
    return 0;
}

bool makesTenths(QChar c, bool paid) {
    const PercentWords& words = percentWords();
    return (paid ? words.tenthsPaid : words.tenths).contains(c);
}

bool isPercentPer(const QString& lowerWord) {
    return !lowerWord.isEmpty() && percentWords().per.contains(lowerWord);
}

bool isPercentCent(const QString& lowerWord) {
    return !lowerWord.isEmpty() && percentWords().cent.contains(lowerWord);
}

bool isPercentWordAfter(const QString& lowerWord) {
    return !lowerWord.isEmpty() && percentWords().words.contains(lowerWord);
}

bool startsPercentWords(const QString& lowerWord) {
    return !lowerWord.isEmpty() && percentWords().firstOfTwo.contains(lowerWord);
}

bool mayBeFractionOrShortNumber(QStringView word) {
    static const WordFilter listed = [] {
        WordFilter built = WordFilter::of(fractionShares().keys());
        for (const QString& short_ : shortNumbers().keys())
            built.add(short_);
        return built;
    }();
    return listed.mayHold(word);
}

bool inNumeralWord(const QString& text, qsizetype at) {
    static const QList<QString> words = [] {
        QList<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/numeral-words.tsv"_s)) {
            if (row.size() >= 2)
                built.append(row[1]);
        }
        return built;
    }();
    for (const QString& word : words) {
        for (qsizetype k = 0; k < word.size(); ++k) {
            if (word[k] == text[at] && at - k >= 0 && QStringView(text).mid(at - k, word.size()) == word)
                return true;
        }
    }
    return false;
}

namespace {

// A role of a few words, each compared in turn: cheaper than hashing the word for one to four of
// them, on the readers' hot paths.
class FewWords {
public:
    explicit FewWords(const QSet<QString>& words)
        : m_words(words.begin(), words.end()) {}
    bool contains(QStringView word) const {
        return std::any_of(m_words.begin(), m_words.end(), [&](const QString& each) { return each == word; });
    }

private:
    QStringList m_words;
};

// The words of a data file's rows of `role` (the first column; every row when empty), the word
// in the last column.
QSet<QString> wordsOf(const QString& resource, const QString& role) {
    QSet<QString> built;
    for (const QStringList& row : rowsOf(resource)) {
        if (row.size() >= 2 && (role.isEmpty() || row[0] == role))
            built.insert(row.last());
    }
    return built;
}

// The same in the rows' order, the word in the third column, rows without one left out.
QStringList wordListOf(const QString& resource, const QString& role) {
    QStringList built;
    for (const QStringList& row : rowsOf(resource))
        if (row.size() >= 3 && row[0] == role && !row[2].isEmpty())
            built.append(row[2]);
    return built;
}

} // namespace

bool countsTheThingBefore(QStringView glued) {
    static const QStringList counters =
        wordsOf(u":/orvane/gate/count-nouns.tsv"_s, u"counter-before"_s).values();
    return std::any_of(counters.begin(), counters.end(),
                       [&](const QString& counter) { return glued.startsWith(counter); });
}

bool linksTheThingBefore(const QString& word) {
    static const QSet<QString> links = wordsOf(u":/orvane/gate/count-nouns.tsv"_s, u"counter-before-link"_s);
    return links.contains(word);
}

const QSet<QString>& countNouns(const QString& role) {
    static const QString resource = u":/orvane/gate/count-nouns.tsv"_s;
    static const QSet<QString> count = wordsOf(resource, u"count"_s);
    static const QSet<QString> label = wordsOf(resource, u"label"_s);
    static const QSet<QString> member = wordsOf(resource, u"member"_s);
    static const QSet<QString> none;
    return role == u"count"_s ? count : role == u"label"_s ? label : role == u"member"_s ? member : none;
}

namespace {

const QList<QString>& crewStems() {
    static const QList<QString> stems = [] {
        const QSet<QString> words = wordsOf(u":/orvane/gate/count-nouns.tsv"_s, u"crew"_s);
        return QList<QString>(words.begin(), words.end());
    }();
    return stems;
}

} // namespace

bool startsWithCrewWord(QStringView lowerWord) {
    // A crew's word that starts everyday words of other languages ("tim", "time") is one only as
    // the whole word.
    static const QSet<QString> whole = wordsOf(u":/orvane/gate/count-nouns.tsv"_s, u"crew-whole"_s);
    const QList<QString>& stems = crewStems();
    return whole.contains(lowerWord.toString()) ||
           std::any_of(stems.begin(), stems.end(),
                       [&](const QString& stem) { return lowerWord.startsWith(stem); });
}

bool endsWithCrewWord(QStringView text) {
    const QList<QString>& stems = crewStems();
    return std::any_of(stems.begin(), stems.end(),
                       [&](const QString& stem) { return isIdeographic(stem[0]) && text.endsWith(stem); });
}

qsizetype crewLinkBeforeAt(QStringView text) {
    static const QList<QString> links = [] {
        const QSet<QString> words = wordsOf(u":/orvane/gate/count-nouns.tsv"_s, u"crew-link-before"_s);
        return QList<QString>(words.begin(), words.end());
    }();
    qsizetype longest = 0;
    for (const QString& link : links) {
        if (link.size() > longest && text.endsWith(link))
            longest = link.size();
    }
    return longest;
}

bool isPeopleWord(QStringView word) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/count-nouns.tsv"_s, u"people"_s);
    static const WordFilter filter = WordFilter::of(words);
    return !word.isEmpty() && filter.mayHold(word) && words.contains(word.toString().toLower());
}

bool sizesInPeople(QStringView word) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/count-nouns.tsv"_s, u"people-sized"_s);
    static const WordFilter filter = WordFilter::of(words);
    return !word.isEmpty() && filter.mayHold(word) && words.contains(word.toString().toLower());
}

qsizetype crewLinkAt(QStringView word) {
    static const QList<QString> links = [] {
        const QSet<QString> words = wordsOf(u":/orvane/gate/count-nouns.tsv"_s, u"crew-link"_s);
        return QList<QString>(words.begin(), words.end());
    }();
    if (word.isEmpty())
        return 0;
    const bool glued = isIdeographic(word[0]);
    for (const QString& link : links) {
        if (glued ? word.startsWith(link) : word.compare(link, Qt::CaseInsensitive) == 0)
            return link.size();
    }
    return 0;
}

const QSet<QString>& currencyWords(const QString& role) {
    static const QString resource = u":/orvane/gate/currency-words.tsv"_s;
    static const QSet<QString> notAlone = wordsOf(resource, u"not-alone"_s);
    static const QSet<QString> common = wordsOf(resource, u"common"_s);
    static const QSet<QString> letterSymbol = wordsOf(resource, u"letter-symbol"_s);
    static const QSet<QString> lowerToo = wordsOf(resource, u"lower-too"_s);
    static const QSet<QString> quotedFund = wordsOf(resource, u"quoted-fund"_s);
    static const QSet<QString> none;
    return role == u"not-alone"_s       ? notAlone
           : role == u"common"_s        ? common
           : role == u"letter-symbol"_s ? letterSymbol
           : role == u"lower-too"_s     ? lowerToo
           : role == u"quoted-fund"_s   ? quotedFund
                                        : none;
}

bool isCapitalCurrencySign(const QString& word) {
    static const FewWords words(wordsOf(u":/orvane/gate/currency-words.tsv"_s, u"capital-sign"_s));
    return words.contains(word);
}

bool isElidedArticle(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/articles.tsv"_s, u"elided"_s));
    return words.contains(lowerWord);
}

bool abbreviatesAfterNumber(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/currency-words.tsv"_s, u"not-after-number"_s));
    return words.contains(lowerWord);
}

const QList<std::pair<QString, QString>>& currencyWordPairs(const QString& role) {
    static const QHash<QString, QList<std::pair<QString, QString>>> pairs = [] {
        QHash<QString, QList<std::pair<QString, QString>>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/currency-words.tsv"_s))
            if (row.size() >= 3)
                built[row[0]].append({row[1], row[2]});
        return built;
    }();
    static const QList<std::pair<QString, QString>> none;
    const auto found = pairs.constFind(role);
    return found == pairs.constEnd() ? none : *found;
}

const QList<RateUnitSpelling>& rateUnitSpellings() {
    static const QList<RateUnitSpelling> spellings = [] {
        QList<RateUnitSpelling> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/rate-units.tsv"_s))
            if (row.size() >= 3 && !row[2].isEmpty())
                built.append({row[1], row[2], row[0] == u"run-on"_s});
        return built;
    }();
    return spellings;
}

const QStringList& addressWords(const QString& role) {
    static const auto sorted = [](const QString& of) {
        QStringList words = wordsOf(u":/orvane/gate/address-words.tsv"_s, of).values();
        std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        return words;
    };
    static const QStringList at = sorted(u"at"_s);
    static const QStringList dot = sorted(u"dot"_s);
    static const QStringList street = sorted(u"street"_s);
    static const QStringList written = sorted(u"street-written"_s);
    static const QStringList afterNumber = sorted(u"street-after-number"_s);
    static const QStringList beforeName = sorted(u"street-before-name"_s);
    static const QStringList ending = sorted(u"street-ending"_s);
    static const QStringList dotAlone = sorted(u"dot-alone"_s);
    static const QStringList atEveryday = sorted(u"at-everyday"_s);
    static const QStringList abbreviation = sorted(u"abbreviation"_s);
    return role == u"at"_s                    ? at
           : role == u"dot-alone"_s           ? dotAlone
           : role == u"at-everyday"_s         ? atEveryday
           : role == u"abbreviation"_s        ? abbreviation
           : role == u"street"_s              ? street
           : role == u"street-written"_s      ? written
           : role == u"street-after-number"_s ? afterNumber
           : role == u"street-before-name"_s  ? beforeName
           : role == u"street-ending"_s       ? ending
                                              : dot;
}

const QList<std::pair<QString, QString>>& addressShortForms(const QString& role) {
    static const auto pairsOf = [](const QString& of) {
        QList<std::pair<QString, QString>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/address-words.tsv"_s))
            if (row.size() >= 4 && row[0] == of)
                built.append({row[2], row[3]});
        return built;
    };
    static const QList<std::pair<QString, QString>> compass = pairsOf(u"compass"_s);
    static const QList<std::pair<QString, QString>> shortForm = pairsOf(u"short-form"_s);
    return role == u"compass"_s ? compass : shortForm;
}

const QString& addressWordsPattern(const QString& role) {
    static const auto alternation = [](const QString& of) {
        QStringList words = addressWords(of);
        for (QString& word : words)
            word = QRegularExpression::escape(word);
        return u"(?:"_s + words.join(u'|') + u")"_s;
    };
    static const QString at = alternation(u"at"_s);
    static const QString dot = alternation(u"dot"_s);
    static const QString dotAlone = alternation(u"dot-alone"_s);
    return role == u"at"_s ? at : role == u"dot-alone"_s ? dotAlone : dot;
}

int spelledDigit(QStringView word) {
    struct Digits {
        QHash<QString, int> values;
        WordFilter filter;
    };
    static const Digits digits = [] {
        Digits built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/address-words.tsv"_s))
            if (row.size() >= 4 && row[0] == u"digit"_s)
                built.values.insert(row[2], row[3].toInt());
        built.filter = WordFilter::of(built.values.keys());
        return built;
    }();
    if (!digits.filter.mayHold(word))
        return -1;
    return digits.values.value(word.toString().toLower(), -1);
}

bool isPlainPriceWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"plain"_s);
    return words.contains(lowerWord);
}

bool callsARate(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate-noun"_s);
    return words.contains(lowerWord);
}

bool opensACostOfAThing(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"cost-of-thing"_s);
    return words.contains(lowerWord);
}

bool pricesTheThingAfter(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"for-thing"_s);
    return words.contains(lowerWord);
}

bool leavesARateUnnamed(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate-usual"_s);
    return words.contains(lowerWord);
}

bool paysAShareLess(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"less-payer"_s);
    return words.contains(lowerWord);
}

bool saysAShareLess(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"less"_s);
    return words.contains(lowerWord);
}

QString boundBefore(QStringView lowerBefore) {
    // The phrases by their last unit, in the table's order, so that each figure's words before it
    // are compared only with the phrases that could end them.
    static const FirstUnits<std::pair<QString, QString>> byLast = [] {
        FirstUnits<std::pair<QString, QString>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/price-words.tsv"_s)) {
            if (row.size() >= 3 && !row[2].isEmpty() &&
                (row[0] == u"bound-below"_s || row[0] == u"bound-above"_s))
                built.add(row[2].back().unicode(), {row[2], row[0].mid(6)});
        }
        return built;
    }();
    // The blanks and the currency's sign between the words and the figure are no part of them.
    qsizetype end = lowerBefore.size();
    while (end > 0 &&
           (lowerBefore[end - 1].isSpace() || lowerBefore[end - 1].category() == QChar::Symbol_Currency))
        --end;
    const QStringView before = lowerBefore.first(end);
    const QList<std::pair<QString, QString>>* phrases =
        end > 0 ? byLast.startingWith(before.back().unicode()) : nullptr;
    if (!phrases)
        return {};
    for (const auto& [phrase, side] : *phrases) {
        if (!before.endsWith(phrase))
            continue;
        // A whole word, save in a script written without blanks ("น้อยกว่า").
        const qsizetype at = before.size() - phrase.size();
        const QChar first = phrase[0];
        const bool unspaced = first.script() == QChar::Script_Thai;
        if (at > 0 && !unspaced && (before[at - 1].isLetterOrNumber() || before[at - 1].isMark()))
            continue;
        return side;
    }
    return {};
}

QString lengthBoundBefore(QStringView lowerBefore) {
    static const QList<std::pair<QString, QString>> phrases = [] {
        QList<std::pair<QString, QString>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/price-words.tsv"_s)) {
            if (row.size() >= 3 && !row[2].isEmpty() &&
                (row[0] == u"length-bound-below"_s || row[0] == u"length-bound-above"_s))
                built.append({row[2], row[0].mid(13)});
        }
        return built;
    }();
    qsizetype end = lowerBefore.size();
    while (end > 0 && lowerBefore[end - 1].isSpace())
        --end;
    const QStringView before = lowerBefore.first(end);
    for (const auto& [phrase, side] : phrases) {
        const qsizetype at = before.size() - phrase.size();
        if (!before.endsWith(phrase) ||
            (at > 0 && (before[at - 1].isLetterOrNumber() || before[at - 1].isMark())))
            continue;
        return side;
    }
    return boundBefore(lowerBefore);
}

QString lengthBoundAfter(const QString& lowerNoun, const QString& lowerNext) {
    struct Row {
        QString ending;
        QString word;
        QString side;
    };
    static const QList<Row> rows = [] {
        QList<Row> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/price-words.tsv"_s)) {
            if (row.size() >= 4 && !row[3].isEmpty() &&
                (row[0] == u"length-bound-after-below"_s || row[0] == u"length-bound-after-above"_s))
                built.append({row[2], row[3], row[0].mid(19)});
        }
        return built;
    }();
    for (const Row& row : rows) {
        if (lowerNext == row.word && lowerNoun.endsWith(row.ending) && lowerNoun.size() > row.ending.size())
            return row.side;
    }
    return {};
}

bool scalesAThing(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"scaled"_s);
    return words.contains(lowerWord);
}

bool chargesAMultiple(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"charged"_s);
    return words.contains(lowerWord);
}

bool chargesWithoutVisit(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"charged-alone"_s);
    return words.contains(lowerWord);
}

bool joinsRateOfKnownUnit(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate"_s);
    return words.contains(lowerWord);
}

bool leadsElidedRate(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate-elided"_s));
    return words.contains(lowerWord);
}

bool isPerWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate-per"_s);
    return words.contains(lowerWord);
}

QStringList ownKindNounsLike(const QString& lowerNoun) {
    struct Names {
        QHash<QString, QString> nameOf;
        QHash<QString, QStringList> wordsOf;
    };
    static const Names names = [] {
        Names built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/price-words.tsv"_s)) {
            if (row.size() < 4 || row[0] != u"own-kind-name"_s)
                continue;
            built.nameOf.insert(row[2], row[3]);
            built.wordsOf[row[3]].append(row[2]);
        }
        return built;
    }();
    const auto name = names.nameOf.constFind(lowerNoun);
    return name == names.nameOf.constEnd() ? QStringList() : names.wordsOf.value(*name);
}

QString ownKindName(const QString& lowerNoun) {
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/price-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"own-kind-name"_s)
                built.insert(row[2], row[3]);
        }
        return built;
    }();
    return names.value(lowerNoun);
}

bool isPriceNoun(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"priced"_s);
    return words.contains(lowerWord);
}

bool holdsCostingWord(QStringView run) {
    // Chinese and Japanese write a costing word glued to the words around it ("上门费"), so their
    // rows are looked up at every unit of a run of their script, by first unit.
    struct Listed {
        QString word;
        bool costs = false;
    };
    static const FirstUnits<Listed> byFirst = [] {
        FirstUnits<Listed> built;
        // The words that only hold a costing word's letters come first, so that they are passed
        // over whole ("一起" is no "起").
        for (const QString& role : {u"uncosted"_s, u"priced"_s, u"charged"_s}) {
            for (const QString& word : wordsOf(u":/orvane/gate/price-words.tsv"_s, role)) {
                if (!word.isEmpty() && word[0].unicode() >= 0x0E00 && isIdeographic(word[0]))
                    built.add(word[0].unicode(), {word, role != u"uncosted"_s});
            }
        }
        return built;
    }();
    if (run.isEmpty() || run[0].unicode() < 0x0E00 || !isIdeographic(run[0]))
        return false;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QList<Listed>* words = byFirst.startingWith(run[i].unicode());
        if (!words)
            continue;
        for (const Listed& listed : *words) {
            if (!run.sliced(i).startsWith(listed.word))
                continue;
            if (listed.costs)
                return true;
            i += listed.word.size() - 1;
            break;
        }
    }
    return false;
}

bool givesASize(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/clause-words.tsv"_s, u"sized"_s);
    return words.contains(lowerWord);
}

bool namesAFeeOfAThing(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"fee-of-thing"_s);
    return words.contains(lowerWord);
}

bool namesACostOfTheCompoundsThing(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"cost-compound"_s);
    return words.contains(lowerWord);
}

bool isNounLink(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"link"_s);
    return words.contains(lowerWord);
}

namespace {

// The rows of figure-nouns.tsv that have a stem, read once for every reader of them.
struct FigureNounRow {
    QString name;
    QString language;
    QString stem;
    bool whole = false;  // the word stands for itself alone, however long
    bool before = false; // written before the figure it counts
};

const QList<FigureNounRow>& figureNounRows() {
    static const QList<FigureNounRow> rows = [] {
        QList<FigureNounRow> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/figure-nouns.tsv"_s)) {
            if (row.size() >= 3 && !row[2].isEmpty())
                built.append({row[0], row[1], row[2], row.size() >= 4 && row[3] == u"whole"_s,
                              row.size() >= 4 && row[3] == u"before"_s});
        }
        return built;
    }();
    return rows;
}

// The figure nouns' stems of each language.
const QHash<QString, QStringList>& stemsByLanguage() {
    static const QHash<QString, QStringList> built = [] {
        QHash<QString, QStringList> stems;
        for (const FigureNounRow& row : figureNounRows())
            stems[row.language].append(row.stem);
        return stems;
    }();
    return built;
}

} // namespace

bool isWholeFigureNoun(QStringView lowerStem) {
    // Asked only once a word starts with a stem: few words of a reply do.
    static const QSet<QString> whole = [] {
        QSet<QString> built;
        for (const FigureNounRow& row : figureNounRows()) {
            if (row.whole)
                built.insert(row.stem);
        }
        return built;
    }();
    return !whole.isEmpty() && whole.contains(lowerStem.toString());
}

bool leadsItsFigure(const QString& lowerWord) {
    static const QList<QString> stems = [] {
        QList<QString> built;
        for (const FigureNounRow& row : figureNounRows()) {
            if (row.before)
                built.append(row.stem);
        }
        return built;
    }();
    return std::any_of(stems.begin(), stems.end(), [&](const QString& stem) {
        return lowerWord == stem || (stem.size() >= 3 && lowerWord.startsWith(stem));
    });
}

const QList<std::pair<QString, QString>>& figureNounStems() {
    static const QList<std::pair<QString, QString>> stems = [] {
        QList<std::pair<QString, QString>> built;
        for (const FigureNounRow& row : figureNounRows())
            built.append({row.stem, row.name});
        // The longest stem first: "treppenstufe" before "stufe".
        std::stable_sort(built.begin(), built.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return built;
    }();
    return stems;
}

const QList<std::pair<QString, QString>>& figureNounStemsStartingWith(QChar first) {
    // Most words start with no stem's first unit: each is looked among its own few, longest first.
    static const FirstUnits<std::pair<QString, QString>> byFirst = [] {
        FirstUnits<std::pair<QString, QString>> built;
        for (const auto& stem : figureNounStems()) {
            if (!stem.first.isEmpty())
                built.add(stem.first[0].unicode(), stem);
        }
        return built;
    }();
    static const QList<std::pair<QString, QString>> none;
    const QList<std::pair<QString, QString>>* starting = byFirst.startingWith(first.unicode());
    return starting ? *starting : none;
}

bool isFigureNoun(const QString& lowerWord) {
    if (lowerWord.isEmpty())
        return false;
    const QList<std::pair<QString, QString>>& stems = figureNounStemsStartingWith(lowerWord[0]);
    // A stem of three letters or more stands for every word that starts with it.
    return std::any_of(stems.begin(), stems.end(), [&](const auto& stem) {
        return lowerWord == stem.first ||
               (stem.first.size() >= 3 && lowerWord.startsWith(stem.first) && !isWholeFigureNoun(stem.first));
    });
}

bool isFigureNounWord(const QString& lowerWord) {
    if (lowerWord.isEmpty())
        return false;
    const QList<std::pair<QString, QString>>& stems = figureNounStemsStartingWith(lowerWord[0]);
    return std::any_of(stems.begin(), stems.end(), [&](const auto& stem) { return lowerWord == stem.first; });
}

QString figureNounName(const QString& lowerWord) {
    if (lowerWord.isEmpty())
        return {};
    // The longest stem that stands for the word names it.
    for (const auto& [stem, name] : figureNounStemsStartingWith(lowerWord[0])) {
        if (lowerWord == stem || (stem.size() >= 3 && lowerWord.startsWith(stem) && !isWholeFigureNoun(stem)))
            return name;
    }
    return {};
}

bool isFigureNounOf(const QString& language, const QString& lowerWord) {
    const auto stems = stemsByLanguage().constFind(language);
    if (stems == stemsByLanguage().constEnd() || lowerWord.isEmpty())
        return false;
    // A stem of three letters or more stands for the words that start with it, as one of Hangul or
    // ideographs does however short: Korean glues its particles to the noun ("명이", "개를").
    return std::any_of(stems->begin(), stems->end(), [&](const QString& stem) {
        return lowerWord == stem || ((stem.size() >= 3 || stem[0].unicode() >= 0x2E80) &&
                                     lowerWord.startsWith(stem) && !isWholeFigureNoun(stem));
    });
}

namespace {

// The languages each short word is listed in.
const QStringList* shortNumberLanguages(const QString& lowerShort) {
    static const QHash<QString, QStringList> shortLanguages = [] {
        QHash<QString, QStringList> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/short-number-words.tsv"_s)) {
            if (row.size() >= 3)
                built[row[1]].append(row[0]);
        }
        return built;
    }();
    const auto languages = shortLanguages.constFind(lowerShort);
    return languages == shortLanguages.constEnd() ? nullptr : &*languages;
}

} // namespace

bool countsNounOfItsLanguage(const QString& lowerShort, const QString& lowerNext) {
    const QStringList* languages = shortNumberLanguages(lowerShort);
    if (!languages || lowerNext.isEmpty())
        return false;
    return std::any_of(languages->begin(), languages->end(),
                       [&](const QString& language) { return isFigureNounOf(language, lowerNext); });
}

QStringList shortNumberLanguagesOf(const QString& lowerShort) {
    const QStringList* languages = shortNumberLanguages(lowerShort);
    return languages ? *languages : QStringList();
}

const QStringList& clauseLanguagesOf(const QString& lowerWord) {
    static const QHash<QString, QStringList> words = [] {
        QHash<QString, QStringList> built;
        const auto add = [&](const QString& language, const QString& word) {
            if (word.isEmpty() || word.contains(u' ') || language.isEmpty())
                return;
            QStringList& languages = built[word];
            if (!languages.contains(language))
                languages.append(language);
        };
        for (const QString& resource :
             {u":/orvane/gate/function-words.tsv"_s, u":/orvane/gate/articles.tsv"_s,
              u":/orvane/gate/negation-words.tsv"_s}) {
            for (const QStringList& row : rowsOf(resource))
                if (row.size() >= 3)
                    add(row[1], row[2]);
        }
        for (const QStringList& row : rowsOf(u":/orvane/gate/language-words.tsv"_s))
            if (row.size() >= 3 && row[0] != u"head-first"_s && row[0] != u"we-ending"_s)
                add(row[1], row[2]);
        return built;
    }();
    static const QStringList none;
    const auto found = words.constFind(lowerWord);
    return found == words.cend() ? none : *found;
}

QStringList weEndingLanguagesOf(const QString& lowerWord) {
    static const QList<std::pair<QString, QString>> endings = [] {
        QList<std::pair<QString, QString>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/language-words.tsv"_s))
            if (row.size() >= 3 && row[0] == u"we-ending"_s && !row[2].isEmpty())
                built.append({row[2], row[1]});
        return built;
    }();
    QStringList languages;
    for (const auto& [ending, language] : endings)
        if (lowerWord.size() >= ending.size() + 3 && lowerWord.endsWith(ending) &&
            !languages.contains(language))
            languages.append(language);
    return languages;
}

const QList<ClockWord>& clockWords() {
    static const QList<ClockWord> words = [] {
        QList<ClockWord> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/clock-words.tsv"_s)) {
            if (row.size() >= 3 && !row[1].isEmpty())
                built.append({row[1], row[2], row[0], row.size() >= 4 && row[3] == u"after"_s,
                              row.size() >= 4 && row[3] == u"own"_s});
        }
        return built;
    }();
    return words;
}

namespace {

// The words of a data file's roles, each role's lower case and the longest first.
QHash<QString, QStringList> wordsByRole(const QString& resource, const QStringList& roles) {
    QHash<QString, QStringList> built;
    for (const QString& role : roles) {
        const QSet<QString> rows = wordsOf(resource, role);
        QStringList sorted(rows.begin(), rows.end());
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        built.insert(role, sorted);
    }
    return built;
}

const QStringList& roleOf(const QHash<QString, QStringList>& words, const QString& role) {
    static const QStringList none;
    const auto found = words.constFind(role);
    return found == words.constEnd() ? none : *found;
}

} // namespace

const QStringList& exampleWords(const QString& role) {
    static const QHash<QString, QStringList> words =
        wordsByRole(u":/orvane/gate/example-words.tsv"_s, {u"example"_s, u"set"_s, u"price"_s});
    return roleOf(words, role);
}

const QStringList& negationWords(const QString& role) {
    static const QHash<QString, QStringList> words =
        wordsByRole(u":/orvane/gate/negation-words.tsv"_s,
                    {u"before"_s, u"after"_s, u"link"_s, u"only"_s, u"last"_s, u"polite"_s});
    return roleOf(words, role);
}

const QStringList& addresseeWords(const QString& role) {
    static const QHash<QString, QStringList> words =
        wordsByRole(u":/orvane/gate/addressee-words.tsv"_s,
                    {u"you"_s, u"if"_s, u"since"_s, u"for"_s, u"article"_s, u"noun"_s, u"asks"_s, u"ask"_s});
    return roleOf(words, role);
}

const QStringList& clauseWords(const QString& role) {
    static const QHash<QString, QStringList> words =
        wordsByRole(u":/orvane/gate/clause-words.tsv"_s,
                    {u"which"_s, u"is"_s, u"clause-end"_s, u"term-clause-end"_s, u"asked-back"_s,
                     u"promise-joiner"_s, u"claimed"_s, u"claimed-own"_s, u"claimed-source"_s});
    return roleOf(words, role);
}

const QStringList& taxWords(const QString& role) {
    static const QHash<QString, QStringList> words =
        wordsByRole(u":/orvane/gate/price-words.tsv"_s, {u"tax"_s, u"tax-within"_s});
    return roleOf(words, role);
}

qsizetype wordOfItsOwnEnd(QStringView lower, qsizetype at, QStringView word) {
    const qsizetype end = at + word.size();
    if (word.isEmpty() || word[0].unicode() >= 0x2E80)
        return end;
    const auto joins = [](QChar c) { return c.isLetter() || (c.unicode() >= 0x80 && c.isMark()); };
    return (at > 0 && joins(lower[at - 1])) || (end < lower.size() && joins(lower[end])) ? -1 : end;
}

qsizetype listedWordEndAt(QStringView lower, qsizetype at, const QStringList& words) {
    for (const QString& word : words) {
        if (lower.sliced(at).startsWith(word)) {
            if (const qsizetype end = wordOfItsOwnEnd(lower, at, word); end >= 0)
                return end;
        }
    }
    return -1;
}

namespace {

struct PriceCuts {
    QStringList languages;             // in the file's order
    QHash<QString, QStringList> words; // by role and language ("lead\ten"), and by role alone
};

const PriceCuts& priceCuts() {
    static const PriceCuts cuts = [] {
        PriceCuts built;
        // The price nouns are the ones an "including" makes a price by, and a few more of its own.
        QList<QStringList> rows;
        for (const QStringList& row : rowsOf(u":/orvane/gate/example-words.tsv"_s)) {
            if (row.size() >= 3 && row[0] == u"price"_s)
                rows.append({u"noun"_s, row[1], row[2]});
        }
        for (const QStringList& row : rows + rowsOf(u":/orvane/gate/price-cuts.tsv"_s)) {
            if (row.size() < 3)
                continue;
            const QString word = row[2].toLower();
            if (!row[1].isEmpty() && !built.languages.contains(row[1]))
                built.languages.append(row[1]);
            for (const QString& key : {row[0], row[0] + u'\t' + row[1]}) {
                if (!built.words[key].contains(word))
                    built.words[key].append(word);
            }
        }
        for (QStringList& words : built.words) {
            std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
                return a.size() != b.size() ? a.size() > b.size() : a < b;
            });
        }
        return built;
    }();
    return cuts;
}

} // namespace

const QStringList& priceCutWords(const QString& role, const QString& language) {
    static const QStringList none;
    const PriceCuts& cuts = priceCuts();
    const auto found = cuts.words.constFind(language.isEmpty() ? role : role + u'\t' + language);
    return found == cuts.words.constEnd() ? none : *found;
}

unsigned Marks::otherKindsOf(char16_t unit) const {
    for (const auto& [mark, kinds] : m_other) {
        if (mark == unit)
            return kinds;
    }
    return 0;
}

QString Marks::patternClassOf(unsigned kinds) const {
    QString inside;
    const auto add = [&](char16_t unit) { inside += u"\\x{"_s + QString::number(unit, 16) + u'}'; };
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        if (m_ascii[unit] & kinds)
            add(unit);
    }
    for (const auto& [mark, markKinds] : m_other) {
        if (markKinds & kinds)
            add(mark);
    }
    return inside;
}

const Marks& marks() {
    static const Marks built = [] {
        static const std::pair<QStringView, unsigned> kinds[] = {
            {u"sentence", Mark::sentence},
            {u"line", Mark::line},
            {u"semicolon", Mark::semicolon},
            {u"colon", Mark::colon},
            {u"comma", Mark::comma},
            {u"ideographic-stop", Mark::ideographicStop},
            {u"fullwidth-comma", Mark::fullwidthComma},
            {u"ideographic-comma", Mark::ideographicComma},
            {u"arabic-comma", Mark::arabicComma},
            {u"dash", Mark::dash},
            {u"other-stop", Mark::otherStop},
            {u"full-stop", Mark::fullStop},
            {u"exclamation", Mark::exclamation},
            {u"question", Mark::question},
            {u"trailing", Mark::trailing},
            {u"closing", Mark::closing},
            {u"fullwidth-stop", Mark::fullwidthStop},
        };
        Marks made;
        for (const QStringList& row : rowsOf(u":/orvane/gate/marks.tsv"_s)) {
            if (row.size() < 2 || !row[1].startsWith(u"U+"_s))
                continue;
            bool read = false;
            const uint code = QStringView(row[1]).sliced(2).toUInt(&read, 16);
            if (!read || code > 0xFFFF)
                continue;
            const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                           [&](const auto& named) { return named.first == row[0]; });
            if (kind == std::end(kinds))
                continue;
            const char16_t unit = char16_t(code);
            if (unit < 0x80) {
                made.m_ascii[unit] |= kind->second;
                continue;
            }
            const auto known = std::find_if(made.m_other.begin(), made.m_other.end(),
                                            [&](const auto& mark) { return mark.first == unit; });
            if (known != made.m_other.end())
                known->second |= kind->second;
            else
                made.m_other.append({unit, kind->second});
        }
        return made;
    }();
    return built;
}

namespace {

// Each group of the rows in their order, with the pattern that finds a word of it: its "word" rows
// between word bounds, then its "glued" rows anywhere.
QList<std::pair<QString, QString>> groupPatternsOf(const QList<QStringList>& rows) {
    QStringList groups;
    QHash<QString, QStringList> words;
    QHash<QString, QStringList> glued;
    for (const QStringList& row : rows) {
        if (row.size() < 3 || (row[0] != u"word"_s && row[0] != u"glued"_s))
            continue;
        if (!groups.contains(row[1]))
            groups.append(row[1]);
        (row[0] == u"word"_s ? words : glued)[row[1]].append(row[2]);
    }
    QList<std::pair<QString, QString>> built;
    for (const QString& group : std::as_const(groups)) {
        QString pattern = u"(?i)\\b(?:"_s + words.value(group).join(u'|') + u")\\b"_s;
        for (const QString& word : glued.value(group))
            pattern += u'|' + word;
        built.append({group, pattern});
    }
    return built;
}

} // namespace

const QList<std::pair<QString, QString>>& offerGroupPatterns() {
    static const QList<std::pair<QString, QString>> patterns =
        groupPatternsOf(rowsOf(u":/orvane/gate/offer-groups.tsv"_s));
    return patterns;
}

const QList<std::pair<QString, QString>>& discountGroupPatterns() {
    // As written: a pattern names the very characters it matches, which NFKC would change.
    static const QList<std::pair<QString, QString>> patterns =
        groupPatternsOf(readRowsOf(u":/orvane/gate/discount-groups.tsv"_s, false));
    return patterns;
}

const QList<std::pair<QString, QString>>& paymentTermPatterns() {
    static const QList<std::pair<QString, QString>> patterns = [] {
        QStringList groups;
        QHash<QString, QStringList> alternatives;
        // As written, as the other tables of patterns are.
        for (const QStringList& row : readRowsOf(u":/orvane/gate/payment-terms.tsv"_s, false)) {
            if (row.size() < 2)
                continue;
            if (!groups.contains(row[0]))
                groups.append(row[0]);
            alternatives[row[0]].append(row[1]);
        }
        QList<std::pair<QString, QString>> built;
        for (const QString& group : std::as_const(groups))
            built.append({group, u"(?i)"_s + alternatives.value(group).join(u'|')});
        return built;
    }();
    return patterns;
}

QString offerThingName(const QString& lowerWord) {
    // By the first three letters of their stems, the longest first; a shorter stem by itself.
    struct Stems {
        QHash<QString, QList<std::pair<QString, QString>>> byStart;
        QHash<QString, QString> whole;
    };
    static const Stems stems = [] {
        QList<std::pair<QString, QString>> rows;
        for (const QStringList& row : rowsOf(u":/orvane/gate/offer-things.tsv"_s)) {
            if (row.size() >= 3 && !row[2].isEmpty())
                rows.append({row[2].toLower(), row[0]});
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        Stems built;
        for (const auto& [stem, name] : rows) {
            if (stem.size() >= 3)
                built.byStart[stem.left(3)].append({stem, name});
            else if (!built.whole.contains(stem))
                built.whole.insert(stem, name);
        }
        return built;
    }();
    if (lowerWord.size() < 3)
        return stems.whole.value(lowerWord);
    const auto found = stems.byStart.constFind(lowerWord.left(3));
    if (found != stems.byStart.constEnd()) {
        for (const auto& [stem, name] : *found) {
            if (lowerWord.startsWith(stem))
                return name;
        }
    }
    return {};
}

const QStringList& priceCutLanguages() {
    return priceCuts().languages;
}

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A word as a keyboard without Turkish letters types it: "yaparız" is "yapariz".
QString turkishTypedPlain(const QString& word) {
    static const QString turkish = u"\u00E7\u011F\u0131\u00F6\u015F\u00FC"_s; // çğıöşü
    static const QString plain = u"cgiosu"_s;
    QString typed = word;
    for (QChar& c : typed) {
        if (const qsizetype at = turkish.indexOf(c); at >= 0)
            c = plain[at];
    }
    return typed;
}

// The Turkish words of the phrase tables by their form typed without Turkish letters, built from
// the rows: a form that is a word of another language's row stays that word.
struct TypedPlain {
    QHash<QString, QString> words;
    WordFilter filter;
};

const TypedPlain& turkishByTypedPlain() {
    static const TypedPlain typedPlain = [] {
        QHash<QString, QString> built;
        QSet<QString> others;
        for (const QString& resource :
             {u":/orvane/gate/commitment-words.tsv"_s, u":/orvane/gate/price-cuts.tsv"_s,
              u":/orvane/gate/day-words.tsv"_s, u":/orvane/gate/money-kinds.tsv"_s,
              u":/orvane/gate/offer-things.tsv"_s, u":/orvane/gate/example-words.tsv"_s,
              u":/orvane/gate/price-words.tsv"_s}) {
            for (const QStringList& row : rowsOf(resource)) {
                if (row.size() < 3)
                    continue;
                for (const QString& word : row[2].split(u' ', Qt::SkipEmptyParts)) {
                    if (row[1] != u"tr"_s) {
                        others.insert(word);
                        continue;
                    }
                    const QString typed = turkishTypedPlain(word);
                    if (typed != word && std::all_of(typed.begin(), typed.end(), isAsciiLetter))
                        built.insert(typed, word);
                }
            }
        }
        for (const QString& other : std::as_const(others))
            built.remove(other);
        const QList<QString> keys = built.keys();
        return TypedPlain{built, WordFilter::of(keys)};
    }();
    return typedPlain;
}

// A Turkish phrase of the tables as typed without Turkish letters, where each word so typed reads
// back as it stands ("müsaitiz" as "musaitiz"); empty where that is the phrase itself or a word
// so typed is another language's.
QString turkishPhraseTypedPlain(const QString& phrase) {
    const QString typed = turkishTypedPlain(phrase);
    if (typed == phrase)
        return {};
    const QStringList words = phrase.split(u' ');
    const QStringList typedWords = typed.split(u' ');
    const QHash<QString, QString>& known = turkishByTypedPlain().words;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (typedWords[i] != words[i] && known.value(typedWords[i]) != words[i])
            return {};
    }
    return typed;
}

} // namespace

const QList<QStringList>& dayWords() {
    // Each word also in its language's capitals, and as those lower, where the text's folding
    // reads them as another word: Turkish "ÇALIŞIYORUZ" of "çalışıyoruz"; a Turkish one also as
    // typed without its letters.
    static const QList<QStringList> rows = [] {
        QList<QStringList> built = rowsOf(u":/orvane/gate/day-words.tsv"_s);
        const qsizetype read = built.size();
        for (qsizetype i = 0; i < read; ++i) {
            const QStringList row = built[i];
            if (row.size() < 3 || row[0] == u"ending"_s || row[0] == u"prefix"_s)
                continue;
            const QString capitals = capitalsOf(row.last(), row[1]);
            for (const QString& written : {capitals, capitals.toLower()}) {
                if (written.compare(row.last(), Qt::CaseInsensitive) == 0)
                    continue;
                QStringList variant = row;
                variant.last() = written;
                built.append(variant);
            }
            // Turkish typed without its letters: "Cumartesi musaitiz." of "müsaitiz".
            if (row[1] == u"tr"_s) {
                if (const QString typed = turkishPhraseTypedPlain(row.last()); !typed.isEmpty()) {
                    QStringList variant = row;
                    variant.last() = typed;
                    built.append(variant);
                }
            }
        }
        return built;
    }();
    return rows;
}

bool leadsDayOfHour(const QString& foldedWord) {
    static const QSet<QString> words = [] {
        QSet<QString> built;
        for (const QString& word : wordsOf(u":/orvane/gate/day-words.tsv"_s, u"hour-day"_s))
            built.insert(word.toCaseFolded());
        return built;
    }();
    return words.contains(foldedWord);
}

const QList<QStringList>& commitmentWords() {
    static const QList<QStringList> rows = rowsOf(u":/orvane/gate/commitment-words.tsv"_s);
    return rows;
}

const QList<QStringList>& commitmentPatternRows() {
    // As written: a pattern names the very characters it matches, which NFKC would change.
    static const QList<QStringList> rows = readRowsOf(u":/orvane/gate/commitment-patterns.tsv"_s, false);
    return rows;
}

QString withTurkishLetters(const QString& text) {
    const TypedPlain& typedPlain = turkishByTypedPlain();
    QString written = text;
    for (qsizetype at = 0; at < text.size();) {
        if (!isAsciiLetter(text[at])) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && isAsciiLetter(text[end]))
            ++end;
        // A word of ASCII letters alone, not the start or the end of a longer one.
        const bool whole =
            (at == 0 || !text[at - 1].isLetter()) && (end == text.size() || !text[end].isLetter());
        const QStringView word = QStringView(text).mid(at, end - at);
        if (whole && word.size() >= 3 && typedPlain.filter.mayHold(word)) {
            const auto found = typedPlain.words.constFind(word.toString().toLower());
            if (found != typedPlain.words.constEnd())
                written.replace(at, end - at, *found);
        }
        at = end;
    }
    return written;
}

bool isListJoiner(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/list-joiners.tsv"_s, u"joiner"_s);
    return words.contains(lowerWord);
}

const QStringList& gluedDateJoiners() {
    static const QStringList words = wordListOf(u":/orvane/gate/list-joiners.tsv"_s, u"glued-date-joiner"_s);
    return words;
}

bool mayBeListJoiner(QStringView word) {
    static const WordFilter joiners =
        WordFilter::of(wordsOf(u":/orvane/gate/list-joiners.tsv"_s, u"joiner"_s));
    return joiners.mayHold(word);
}

bool joinsRange(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/list-joiners.tsv"_s, u"range"_s);
    return words.contains(lowerWord);
}

namespace {

const QSet<QString>& rangeGaps() {
    static const QSet<QString> words = [] {
        QSet<QString> built;
        for (const QString& word : wordsOf(u":/orvane/gate/list-joiners.tsv"_s, u"gap"_s))
            built.insert(word.toCaseFolded());
        return built;
    }();
    return words;
}

} // namespace

bool isRangeGapWord(const QString& foldedWords) {
    return rangeGaps().contains(foldedWords);
}

qsizetype longestRangeGap() {
    static const qsizetype longest = [] {
        qsizetype most = 0;
        for (const QString& word : rangeGaps())
            most = std::max(most, word.size());
        return most;
    }();
    return longest;
}

bool offersChoice(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/list-joiners.tsv"_s, u"choice"_s);
    return words.contains(lowerWord);
}

QStringList figureJoinerLanguages(const QString& lowerWord) {
    static const QHash<QString, QStringList> words = [] {
        QHash<QString, QStringList> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/list-joiners.tsv"_s)) {
            if (row.size() >= 3 && row[0] == u"figure"_s)
                built[row[2]].append(row[1]);
        }
        return built;
    }();
    return words.value(lowerWord);
}

bool isTimeOffset(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"offset"_s);
    return words.contains(lowerWords);
}

bool isPeriodJoiner(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"per"_s);
    return words.contains(lowerWords);
}

HourLead hourLeadOf(const QString& lowerWord) {
    static const QHash<QString, HourLead> words = [] {
        QHash<QString, HourLead> built;
        const std::pair<QString, HourLead> roles[]{{u"hour"_s, HourLead::always},
                                                   {u"hour-alone"_s, HourLead::alone},
                                                   {u"hour-from"_s, HourLead::from},
                                                   {u"hour-visit-alone"_s, HourLead::visit}};
        for (const auto& [role, lead] : roles) {
            for (const QString& word : wordsOf(u":/orvane/gate/time-words.tsv"_s, role))
                built.insert(word, lead);
        }
        return built;
    }();
    return words.value(lowerWord, HourLead::none);
}

bool joinsHours(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"hour-until"_s);
    return words.contains(lowerWord);
}

QStringList spanBetweenAfterOf(const QString& lowerWord) {
    static const QHash<QString, QStringList> words = [] {
        QHash<QString, QStringList> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"span-between-after"_s && !row[3].isEmpty())
                built[row[3]].append(row[2]);
        }
        return built;
    }();
    return words.value(lowerWord);
}

namespace {

// Each word of a table's role, to the languages it is written in.
using Languages = QHash<QString, QSet<QString>>;

Languages languagesOf(const QString& resource, const QString& role) {
    Languages made;
    for (const QStringList& row : rowsOf(resource))
        if (row.size() >= 3 && row[0] == role)
            made[row[2]].insert(row[1]);
    return made;
}

// Whether `lowerWord` of `articles` follows a span's word or list joiner of its own language.
bool followsSpanWordOfItsLanguage(const Languages& articles, const QString& lowerWord,
                                  const QString& lowerLead) {
    static const Languages leads = [] {
        Languages made = languagesOf(u":/orvane/gate/time-words.tsv"_s, u"span-between"_s);
        const Languages joiners = languagesOf(u":/orvane/gate/list-joiners.tsv"_s, u"joiner"_s);
        for (auto joiner = joiners.constBegin(); joiner != joiners.constEnd(); ++joiner)
            made[joiner.key()].unite(joiner.value());
        return made;
    }();
    const auto article = articles.constFind(lowerWord);
    if (article == articles.constEnd())
        return false;
    const auto lead = leads.constFind(lowerLead);
    return lead != leads.constEnd() && article->intersects(*lead);
}

} // namespace

bool isHourArticle(const QString& lowerWord, const QString& lowerLead) {
    static const Languages articles = languagesOf(u":/orvane/gate/time-words.tsv"_s, u"hour-article"_s);
    return followsSpanWordOfItsLanguage(articles, lowerWord, lowerLead);
}

bool isDayArticle(const QString& lowerWord, const QString& lowerLead) {
    static const Languages articles = languagesOf(u":/orvane/gate/articles.tsv"_s, u"definite"_s);
    return followsSpanWordOfItsLanguage(articles, lowerWord, lowerLead);
}

bool leadsSpanBetween(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"span-between"_s);
    return words.contains(lowerWord);
}

bool saysOpen(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"span-open"_s);
    return words.contains(lowerWord);
}

bool leadsHourOfNoun(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"hour-at"_s);
    return words.contains(lowerWord);
}

bool leadsLengthOfHourLetter(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-hour-letter"_s);
    return words.contains(lowerWord);
}

bool standsForOneBeforeUnit(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-one-phrase"_s);
    return words.contains(lowerWords);
}

bool isHourPart(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"hour-part"_s);
    return words.contains(lowerWords);
}

bool isHourNoun(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"hour-noun"_s);
    return words.contains(lowerWord);
}

int minutesBeforeHour(const QString& lowerWord) {
    static const QHash<QString, int> words = [] {
        QHash<QString, int> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"hour-before"_s && !row[3].isEmpty())
                built.insert(row[3], row[2].toInt());
        }
        return built;
    }();
    return words.value(lowerWord, -1);
}

HourCounterWord hourCounterWord(const QString& lowerWord) {
    static const QHash<QString, HourCounterWord> words = [] {
        QHash<QString, HourCounterWord> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 3 && row[0] == u"hour-counter"_s)
                built[row[2]].hour = true;
            else if (row.size() >= 3 && row[0] == u"minute-counter"_s)
                built[row[2]].minutes = true;
            else if (row.size() >= 4 && row[0] == u"hour-share"_s && !row[3].isEmpty())
                built[row[3]].share = row[2].toInt();
        }
        return built;
    }();
    return words.value(lowerWord);
}

bool isLastingWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"hour-length"_s);
    return words.contains(lowerWord);
}

bool leadsLength(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-lead"_s) +
                                       wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-added"_s);
    return words.contains(lowerWord);
}

bool joinsLengths(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-joined"_s);
    return words.contains(lowerWord);
}

bool addsLength(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-added"_s);
    return words.contains(lowerWord);
}

namespace {

// The words of a language's own lengths (time-words.tsv roles "length-lead-own" and
// "length-unit-own"), each paired with the words of its language it is read after, one unit
// \u0001 apart: a lead with the articles, a unit with the articles and the leads.
struct OwnLengthWords {
    QSet<QString> leadsBeforeArticle;
    QHash<QString, QString> unitsAfter;
    QSet<QString> units;
};

const OwnLengthWords& ownLengthWords() {
    static const OwnLengthWords words = [] {
        QHash<QString, QStringList> articles;
        QHash<QString, QStringList> leads;
        QHash<QString, QStringList> ownLeads;
        QList<QStringList> units;
        for (const QStringList& row : rowsOf(u":/orvane/gate/articles.tsv"_s)) {
            if (row.size() >= 3 && row[0] == u"article"_s)
                articles[row[1]].append(row[2]);
        }
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 3 && row[0] == u"length-lead"_s)
                leads[row[1]].append(row[2]);
            else if (row.size() >= 3 && row[0] == u"length-lead-own"_s)
                ownLeads[row[1]].append(row[2]);
            else if (row.size() >= 4 && row[0] == u"length-unit-own"_s)
                units.append(row);
        }
        OwnLengthWords built;
        for (auto lead = ownLeads.cbegin(); lead != ownLeads.cend(); ++lead) {
            for (const QString& word : *lead) {
                for (const QString& article : articles.value(lead.key()))
                    built.leadsBeforeArticle.insert(word + u'\u0001' + article);
            }
        }
        for (const QStringList& unit : units) {
            const QString& language = unit[1];
            built.units.insert(unit[3]);
            for (const QStringList* before : {&articles[language], &leads[language], &ownLeads[language]}) {
                for (const QString& word : *before)
                    built.unitsAfter.insert(word + u'\u0001' + unit[3], unit[2]);
            }
        }
        return built;
    }();
    return words;
}

} // namespace

bool leadsLengthBeforeArticle(const QString& lowerLead, const QString& lowerArticle) {
    const OwnLengthWords& words = ownLengthWords();
    return !lowerLead.isEmpty() && words.leadsBeforeArticle.contains(lowerLead + u'\u0001' + lowerArticle);
}

bool isOwnLengthUnitWord(const QString& lowerWord) {
    return ownLengthWords().units.contains(lowerWord);
}

QString ownLengthUnit(const QString& lowerBefore, const QString& lowerWord) {
    const OwnLengthWords& words = ownLengthWords();
    if (lowerBefore.isEmpty() || !words.units.contains(lowerWord))
        return {};
    return words.unitsAfter.value(lowerBefore + u'\u0001' + lowerWord);
}

bool followsLength(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-follow"_s);
    return words.contains(lowerWord);
}

bool isLengthOfOneAlone(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-alone"_s);
    return words.contains(lowerWord);
}

qsizetype gluedKoreanLengthNumber(QStringView word) {
    static const QHash<QString, qsizetype> numbers = [] {
        QHash<QString, qsizetype> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"length-glued"_s && row[2].startsWith(row[3]))
                built.insert(row[2], row[3].size());
        }
        return built;
    }();
    return word.size() < 2 ? 0 : numbers.value(word.toString(), 0);
}

bool joinsShareOfLength(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-share"_s);
    return words.contains(lowerWord);
}

int minutesOfHourShare(const QString& lowerWord) {
    static const QHash<QString, int> minutes = [] {
        QHash<QString, int> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"hour-share"_s)
                built.insert(row[2], row[3].toInt());
        }
        return built;
    }();
    return minutes.value(lowerWord, 0);
}

bool addsHalfToLength(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-and-half"_s);
    return words.contains(lowerWords);
}

bool isOneAndAHalf(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-one-and-half"_s);
    return words.contains(lowerWord);
}

namespace {

struct OneAndAHalfShape {
    std::bitset<128> ascii;
    qsizetype shortest = 0;
    qsizetype longest = 0;
};

const OneAndAHalfShape& oneAndAHalfShape() {
    static const OneAndAHalfShape shape = [] {
        OneAndAHalfShape built;
        for (const QString& word : wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-one-and-half"_s)) {
            // Only words of ASCII first letters are looked up at all.
            if (word.isEmpty() || word[0].unicode() >= 128)
                continue;
            built.ascii.set(word[0].unicode());
            built.ascii.set(word[0].toUpper().unicode());
            built.shortest = built.shortest == 0 ? word.size() : std::min(built.shortest, word.size());
            built.longest = std::max(built.longest, word.size());
        }
        return built;
    }();
    return shape;
}

} // namespace

bool mayStartOneAndAHalf(QChar first) {
    return first.unicode() < 128 && oneAndAHalfShape().ascii.test(first.unicode());
}

bool mayBeOneAndAHalf(QStringView word) {
    const OneAndAHalfShape& shape = oneAndAHalfShape();
    return word.size() >= shape.shortest && word.size() <= shape.longest && !word.isEmpty() &&
           mayStartOneAndAHalf(word[0]);
}

bool isHalfOfLength(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-half"_s);
    return words.contains(lowerWord);
}

const QStringList& bareLengthLeads() {
    static const QStringList leads = [] {
        QStringList built =
            QStringList(wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-lead-bare"_s).values());
        // The longest first, so that a lead is read whole.
        std::sort(built.begin(), built.end(), [](const QString& a, const QString& b) {
            return a.size() > b.size() || (a.size() == b.size() && a < b);
        });
        return built;
    }();
    return leads;
}

bool worksInTheDaytime(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"daytime-verb"_s);
    return words.contains(lowerWord);
}

bool mayStartBareLengthLead(QStringView rest) {
    // Asked at every letter: the ASCII first letters by a bit each, then the first two letters.
    struct Starts {
        std::bitset<128> ascii;
        QSet<char16_t> other;
        QSet<quint32> pairs;
    };
    static const Starts starts = [] {
        Starts built;
        for (const QString& lead : bareLengthLeads()) {
            if (lead.size() < 2)
                continue;
            for (const QChar c : {lead[0], lead[0].toUpper()}) {
                if (c.unicode() < 128)
                    built.ascii.set(c.unicode());
                else
                    built.other.insert(c.unicode());
            }
            built.pairs.insert(quint32(lead[0].unicode()) << 16 | lead[1].unicode());
        }
        return built;
    }();
    if (rest.size() < 2)
        return false;
    const char16_t c = rest[0].unicode();
    if (c < 128 ? !starts.ascii.test(c) : !starts.other.contains(c))
        return false;
    return starts.pairs.contains(quint32(rest[0].toLower().unicode()) << 16 | rest[1].toLower().unicode());
}

QString unitOfLengthWord(const QString& lowerWord) {
    static const QHash<QString, QString> units = [] {
        QHash<QString, QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"length-unit"_s)
                built.insert(row[3], row[2]);
        }
        return built;
    }();
    return units.value(lowerWord);
}

namespace {

// The phrases of a half of the day, by their first unit (read after an hour) and by their last
// (read before one), the longest first, lower case.
struct DayHalfPhrases {
    using Phrases = QHash<char16_t, QList<std::pair<QString, DayHalf>>>;
    Phrases byFirst;
    Phrases byLast;
};

const DayHalfPhrases& dayHalfPhrases() {
    static const DayHalfPhrases phrases = [] {
        QList<std::tuple<QString, DayHalf, bool, bool>> rows; // phrase, half, after, before
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() < 4 || row[3].isEmpty() || !row[0].startsWith(u"hour-"_s))
                continue;
            const bool either = row[0] == u"hour-half"_s;
            const bool after = either || row[0] == u"hour-half-after"_s;
            const bool before = either || row[0] == u"hour-closing"_s;
            if (after || before)
                rows.append({row[3].toLower(), row[2] == u"am"_s ? DayHalf::morning : DayHalf::afternoon,
                             after, before});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return std::get<0>(a).size() > std::get<0>(b).size();
        });
        DayHalfPhrases built;
        for (const auto& [phrase, half, after, before] : rows) {
            if (after)
                built.byFirst[phrase.front().unicode()].append({phrase, half});
            if (before)
                built.byLast[phrase.back().unicode()].append({phrase, half});
        }
        return built;
    }();
    return phrases;
}

// A phrase of a half of the day stands as whole words: no letter, mark or digit glued to it.
bool isPhraseUnit(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

} // namespace

DayHalf dayHalfStartingAt(const QString& text, qsizetype start) {
    if (start < 0 || start >= text.size())
        return DayHalf::none;
    const auto& byFirst = dayHalfPhrases().byFirst;
    const auto candidates = byFirst.constFind(text[start].toLower().unicode());
    if (candidates == byFirst.constEnd())
        return DayHalf::none;
    for (const auto& [phrase, half] : *candidates) {
        const qsizetype end = start + phrase.size();
        if (end <= text.size() &&
            QStringView(text).sliced(start, phrase.size()).compare(phrase, Qt::CaseInsensitive) == 0 &&
            (end == text.size() || !isPhraseUnit(text[end])))
            return half;
    }
    return DayHalf::none;
}

DayHalf dayHalfEndingAt(const QString& text, qsizetype end, qsizetype* start) {
    if (end <= 0 || end > text.size())
        return DayHalf::none;
    const auto& byLast = dayHalfPhrases().byLast;
    const auto candidates = byLast.constFind(text[end - 1].toLower().unicode());
    if (candidates == byLast.constEnd())
        return DayHalf::none;
    for (const auto& [phrase, half] : *candidates) {
        const qsizetype from = end - phrase.size();
        if (from >= 0 &&
            QStringView(text).sliced(from, phrase.size()).compare(phrase, Qt::CaseInsensitive) == 0 &&
            (from == 0 || !isPhraseUnit(text[from - 1]))) {
            if (start)
                *start = from;
            return half;
        }
    }
    return DayHalf::none;
}

const QList<DayNamedHalf>& dayNamedHalves() {
    static const QList<DayNamedHalf> halves = [] {
        QList<DayNamedHalf> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            const bool glued = row[0] == u"hour-half-glued"_s;
            if (row.size() < 4 || row[3].isEmpty() || (!glued && row[0] != u"hour-half-day"_s))
                continue;
            built.append(
                {row[1], row[3].toLower(), row[2] == u"am"_s ? DayHalf::morning : DayHalf::afternoon, glued});
        }
        return built;
    }();
    return halves;
}

bool isVisitWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"hour-visit"_s);
    return words.contains(lowerWord);
}

bool isOnlyWordOf(const QString& lowerWord, const QString& language) {
    static const QHash<QString, QSet<QString>> words = [] {
        QHash<QString, QSet<QString>> byLanguage;
        for (const QStringList& row : rowsOf(u":/orvane/gate/language-words.tsv"_s))
            if (row.size() >= 3 && row[0] == u"only"_s)
                byLanguage[row[1]].insert(row.last());
        return byLanguage;
    }();
    const auto found = words.constFind(language);
    return found != words.cend() && found->contains(lowerWord);
}

bool writesNamesHeadFirst(const QString& language) {
    static const QSet<QString> languages = [] {
        QSet<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/language-words.tsv"_s))
            if (row.size() >= 2 && row[0] == u"head-first"_s)
                built.insert(row[1]);
        return built;
    }();
    return languages.contains(language);
}

bool isCopulaOf(const QString& lowerWord, const QString& language) {
    static const QHash<QString, QSet<QString>> words = [] {
        QHash<QString, QSet<QString>> byLanguage;
        for (const QStringList& row : rowsOf(u":/orvane/gate/language-words.tsv"_s))
            if (row.size() >= 3 && row[0] == u"copula"_s)
                byLanguage[row[1]].insert(row.last());
        return byLanguage;
    }();
    const auto found = words.constFind(language);
    return found != words.cend() && found->contains(lowerWord);
}

bool leadsHourWordOf(const QString& lowerWord, const QString& language) {
    static const QHash<QString, QSet<QString>> words = [] {
        QHash<QString, QSet<QString>> byLanguage;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s))
            if (row.size() >= 3 && row[0] == u"hour-word"_s)
                byLanguage[row[1]].insert(row.last());
        return byLanguage;
    }();
    const auto found = words.constFind(language);
    return found != words.cend() && found->contains(lowerWord);
}

bool isVisitRole(const QString& lowerWord, const QString& role) {
    static const QHash<QString, QSet<QString>> words = [] {
        QHash<QString, QSet<QString>> byRole;
        for (const QString& name :
             {u"hour-visitor"_s, u"hour-visit-lead"_s, u"hour-visit-thing"_s, u"hour-visit-at"_s})
            byRole.insert(name, wordsOf(u":/orvane/gate/time-words.tsv"_s, name));
        return byRole;
    }();
    const auto found = words.constFind(role);
    return found != words.cend() && found->contains(lowerWord);
}

std::optional<LateHalfVisit> lateHalfVisitIn(const QString& text) {
    // The phrases by their first letter, the longest first, with the minute of the day they start
    // and, for one that is also another language's everyday word, the language whose words of
    // coming by alone make it a visit.
    struct Phrase {
        QString text;
        int from = 0;
        QString own;
    };
    static const FirstUnits<Phrase> phrases = [] {
        QList<Phrase> rows;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            const bool own = row.size() >= 4 && row[0] == u"late-half-own"_s;
            bool ok = false;
            const int hour = row.size() >= 4 && (own || row[0] == u"late-half"_s) ? row[2].toInt(&ok) : -1;
            if (ok && !row[3].isEmpty())
                rows.append({row[3].toLower(), hour * 60, own ? row[1] : QString()});
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.text.size() > b.text.size(); });
        FirstUnits<Phrase> byFirst;
        for (const auto& row : rows)
            byFirst.add(row.text[0].unicode(), row);
        return byFirst;
    }();
    // The same, for a word of two ASCII units first, by both in lower case: only the phrases whose
    // second unit is the same, or past ASCII, or none.
    struct Pairs {
        std::vector<quint16> index; // a pair's place in phrases, plus one; 0 where none starts with it
        QList<QList<Phrase>> phrases;
    };
    static const Pairs pairs = [] {
        Pairs built;
        built.index.assign(0x80 * 0x80, 0);
        for (char16_t first = 0; first < 0x80; ++first) {
            const QList<Phrase>* starting = phrases.startingWith(first);
            if (!starting)
                continue;
            for (char16_t second = 0; second < 0x80; ++second) {
                if (QChar::toLower(first) != first || QChar::toLower(second) != second)
                    continue;
                QList<Phrase> kept;
                for (const Phrase& phrase : *starting) {
                    const char16_t unit = phrase.text.size() > 1 ? phrase.text[1].unicode() : 0;
                    const char16_t lower = unit >= u'A' && unit <= u'Z' ? unit + 32 : unit;
                    if (phrase.text.size() == 1 || unit >= 0x80 || lower == second)
                        kept.append(phrase);
                }
                if (kept.isEmpty())
                    continue;
                built.phrases.append(kept);
                built.index[first << 7 | second] = quint16(built.phrases.size());
            }
        }
        return built;
    }();
    static const QHash<QString, QSet<QString>> visitWordsByLanguage = [] {
        QHash<QString, QSet<QString>> byLanguage;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s))
            if (row.size() >= 3 && row[0] == u"hour-visit"_s)
                byLanguage[row[1]].insert(row.last().toLower());
        return byLanguage;
    }();
    const auto isWordUnit = [](QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        return c.isLetterOrNumber() || c.isMark();
    };
    const auto inWord = [&](qsizetype at) { return at >= 0 && at < text.size() && isWordUnit(text[at]); };
    const auto isEnd = [](QChar c) {
        return marks().is(c, Mark::sentence | Mark::comma | Mark::semicolon | Mark::colon | Mark::line);
    };
    // Whether a word of coming by (of the language `own`, where one is named) stands within four
    // words on `step`'s side of `at`, in its clause.
    const auto visitBeside = [&](qsizetype at, int step, const QString& own) {
        for (int words = 0; words < 4; ++words) {
            while (at >= 0 && at < text.size() && text[at] == u' ')
                at += step;
            if (at < 0 || at >= text.size() || isEnd(text[at]))
                return false;
            if (inWord(at)) {
                const qsizetype from = at;
                while (inWord(at + step))
                    at += step;
                const qsizetype first = std::min(from, at);
                const QString word = text.sliced(first, std::max(from, at) + 1 - first).toLower();
                if (own.isEmpty() ? isVisitWord(word) : visitWordsByLanguage.value(own).contains(word))
                    return true;
            }
            at += step;
        }
        return false;
    };
    bool afterWordUnit = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool wordUnit = isWordUnit(text[at]);
        const bool starts = wordUnit && !afterWordUnit;
        afterWordUnit = wordUnit;
        if (!starts)
            continue;
        const char16_t first = text[at].unicode();
        const QList<Phrase>* found = nullptr;
        if (first < 0x80 && at + 1 < text.size() && text[at + 1].unicode() < 0x80) {
            const quint16 pair =
                pairs.index[QChar::toLower(first) << 7 | QChar::toLower(text[at + 1].unicode())];
            if (pair == 0)
                continue;
            found = &pairs.phrases[pair - 1];
        } else {
            found =
                phrases.startingWith(first < 0x80 ? QChar::toLower(first) : QChar(first).toLower().unicode());
        }
        if (found == nullptr)
            continue;
        for (const auto& [phrase, from, own] : *found) {
            const qsizetype end = at + phrase.size();
            if (end > text.size() || inWord(end))
                continue;
            // A second unit of ASCII beside the phrase's, after a first of one unit each, that differs
            // in lower case folds apart: the phrase is not there, and is not compared further.
            if (phrase.size() > 1 && !text[at].isSurrogate() && !phrase[0].isSurrogate()) {
                const char16_t unit = text[at + 1].unicode();
                const char16_t phraseUnit = phrase[1].unicode();
                const auto lowerAscii = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
                if (unit < 0x80 && phraseUnit < 0x80 && lowerAscii(unit) != lowerAscii(phraseUnit))
                    continue;
            }
            if (QStringView(text).sliced(at, phrase.size()).compare(phrase, Qt::CaseInsensitive) != 0)
                continue;
            if (visitBeside(at - 1, -1, own) || visitBeside(end, 1, own))
                return LateHalfVisit{at, end, from};
            break;
        }
    }
    return std::nullopt;
}

namespace {

// The phrases that say what an hour right after them is, by their last unit, the longest first,
// lower case.
const QHash<char16_t, QList<std::pair<QString, HourStatement>>>& hourStatementPhrases() {
    static const auto phrases = [] {
        QList<std::pair<QString, HourStatement>> rows;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() < 3)
                continue;
            const HourStatement statement = row[0] == u"hour-closing"_s     ? HourStatement::closing
                                            : row[0] == u"hour-opening"_s   ? HourStatement::opening
                                            : row[0] == u"hour-open-then"_s ? HourStatement::openThen
                                                                            : HourStatement::none;
            if (statement != HourStatement::none)
                rows.append({row.last().toLower(), statement});
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        QHash<char16_t, QList<std::pair<QString, HourStatement>>> built;
        for (const auto& row : rows)
            built[row.first.back().unicode()].append(row);
        return built;
    }();
    return phrases;
}

} // namespace

HourStatement hourStatementEndingAt(const QString& text, qsizetype end) {
    if (end <= 0 || end > text.size())
        return HourStatement::none;
    const auto& phrases = hourStatementPhrases();
    const auto candidates = phrases.constFind(text[end - 1].toLower().unicode());
    if (candidates == phrases.constEnd())
        return HourStatement::none;
    // A typographic apostrophe is the plain one: "we\u2019re open at".
    const auto same = [](QChar a, QChar b) {
        const auto plain = [](QChar c) { return c == u'\u2019' ? QChar(u'\'') : c.toLower(); };
        return plain(a) == plain(b);
    };
    for (const auto& [phrase, statement] : *candidates) {
        const qsizetype from = end - phrase.size();
        if (from < 0 || (from > 0 && isPhraseUnit(text[from - 1])))
            continue;
        qsizetype k = 0;
        while (k < phrase.size() && same(text[from + k], phrase[k]))
            ++k;
        if (k == phrase.size())
            return statement;
    }
    return HourStatement::none;
}

bool mayBeTimeWord(QStringView word) {
    // The first word of each row: a joiner or an offset of two words starts with it.
    static const WordFilter firsts = [] {
        QSet<QString> built;
        // The words that lead an hour stand before the number, never after it.
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 2 && !row[0].startsWith(u"hour"_s) && row[0] != u"timed"_s)
                built.insert(row.last().section(u' ', 0, 0));
        }
        return WordFilter::of(built);
    }();
    return firsts.mayHold(word);
}

QString timeName(QStringView lowerWord, bool whole) {
    // The stems of figure-nouns.tsv's things that measure time, longest first, by their first
    // unit: most words a figure is written with start with none of them.
    static const FirstUnits<std::pair<QString, QString>> stems = [] {
        static const QSet<QString> times{u"minute"_s, u"hour"_s, u"day"_s, u"week"_s, u"year"_s};
        FirstUnits<std::pair<QString, QString>> built;
        for (const auto& [stem, name] : figureNounStems()) {
            if (times.contains(name))
                built.add(stem[0].unicode(), {stem, name});
        }
        return built;
    }();
    if (lowerWord.isEmpty())
        return {};
    const QList<std::pair<QString, QString>>* starting = stems.startingWith(lowerWord[0].unicode());
    if (!starting)
        return {};
    for (const auto& [stem, name] : *starting) {
        // Most stems of the word's first unit differ from it by their second, or are longer.
        if (stem.size() > lowerWord.size() || (stem.size() > 1 && stem[1] != lowerWord[1]))
            continue;
        // As the gate names a noun: a stem of three letters or more, or of ideographs or Hangul,
        // stands for the words that start with it.
        const bool stemOfWords = !whole && (stem.size() >= 3 || stem[0].unicode() >= 0x2E80);
        if (lowerWord == stem || (stemOfWords && lowerWord.startsWith(stem) && !isWholeFigureNoun(stem)))
            return name;
    }
    return {};
}

QString periodOfPhrase(QStringView lowerWords) {
    struct Phrases {
        QHash<QString, QString> times; // each phrase with the time it names
        QStringList glued;             // Thai's months, written without blanks
    };
    static const Phrases phrases = [] {
        Phrases built;
        for (const QString& phrase : wordsOf(u":/orvane/gate/time-words.tsv"_s, u"month"_s)) {
            built.times.insert(phrase, u"month"_s);
            if (phrase[0].script() == QChar::Script_Thai)
                built.glued.append(phrase);
        }
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"after"_s && !row[3].isEmpty())
                built.times.insert(row[3], row[2]);
        }
        return built;
    }();
    if (lowerWords.isEmpty())
        return {};
    const auto found = phrases.times.constFind(lowerWords.toString());
    if (found != phrases.times.constEnd())
        return *found;
    if (lowerWords[0].script() == QChar::Script_Thai &&
        std::any_of(phrases.glued.begin(), phrases.glued.end(),
                    [&](const QString& phrase) { return lowerWords.contains(phrase); }))
        return u"month"_s;
    return {};
}

bool mayEndPeriodPhrase(QStringView word) {
    static const WordFilter lasts = [] {
        QSet<QString> built;
        for (const QString& role : {u"month"_s, u"after"_s}) {
            for (const QString& phrase : wordsOf(u":/orvane/gate/time-words.tsv"_s, role))
                built.insert(phrase.section(u' ', -1));
        }
        return WordFilter::of(built);
    }();
    return lasts.mayHold(word);
}

QString periodEndingAt(const QString& text, qsizetype end, qsizetype* start) {
    // The phrases by their last unit, lower case, each with the time it names.
    static const QHash<char16_t, QList<std::pair<QString, QString>>> phrases = [] {
        QHash<char16_t, QList<std::pair<QString, QString>>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"before"_s && !row[3].isEmpty())
                built[row[3].back().unicode()].append({row[3], row[2]});
        }
        return built;
    }();
    if (end <= 0)
        return {};
    const auto candidates = phrases.constFind(text[end - 1].toLower().unicode());
    if (candidates == phrases.constEnd())
        return {};
    for (const auto& [phrase, name] : *candidates) {
        const qsizetype from = end - phrase.size();
        if (from < 0 ||
            QStringView(text).sliced(from, phrase.size()).compare(phrase, Qt::CaseInsensitive) != 0)
            continue;
        // Where it starts a word: "ayda", not the end of "Mayda".
        if (from > 0 && (text[from - 1].isLetterOrNumber() || text[from - 1].isMark()))
            continue;
        if (start)
            *start = from;
        return name;
    }
    return {};
}

QStringList timedThingsIn(QStringView lowerText, qsizetype figureStart, qsizetype figureEnd) {
    enum class Side { either, ahead, behind };
    struct Timed {
        QString word;
        QString name;
        Side side = Side::either;
        bool whole = false;
    };
    // By their first unit: a stretch is read at its words' starts, and in the scripts written
    // without blanks at every letter.
    static const FirstUnits<Timed> words = [] {
        FirstUnits<Timed> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/time-words.tsv"_s)) {
            if (row.size() < 4 || row[0] != u"timed"_s || row[2].isEmpty() || row[3].isEmpty())
                continue;
            const QString side = row.size() >= 5 ? row[4] : QString();
            built.add(row[3][0].unicode(), {row[3].toLower(), row[2],
                                            side == u"ahead"_s    ? Side::ahead
                                            : side == u"behind"_s ? Side::behind
                                                                  : Side::either,
                                            side == u"whole"_s});
        }
        return built;
    }();
    struct Named {
        const Timed* timed;
        qsizetype at;
        qsizetype end;
    };
    QVarLengthArray<Named, 4> named;
    for (qsizetype at = 0; at < lowerText.size(); ++at) {
        const QChar unit = lowerText[at];
        if (!unit.isLetter())
            continue;
        const bool glued = unit.unicode() >= 0x2E80 || unit.script() == QChar::Script_Thai;
        if (!glued && at > 0 && (lowerText[at - 1].isLetterOrNumber() || lowerText[at - 1].isMark()))
            continue;
        const QList<Timed>* starting = words.startingWith(unit.unicode());
        if (!starting)
            continue;
        for (const Timed& timed : *starting) {
            if (!lowerText.sliced(at).startsWith(timed.word))
                continue;
            // A word of three units or more, or of ideographs, is a stem; a shorter one stands alone.
            const qsizetype end = at + timed.word.size();
            if ((timed.word.size() < 3 || timed.whole) && !glued && end < lowerText.size() &&
                lowerText[end].isLetterOrNumber())
                continue;
            named.append({&timed, at, end});
        }
    }
    QStringList found;
    for (const Named& one : named) {
        if (found.contains(one.timed->name))
            continue;
        // A word read on one side of the figure times it only with no other thing's word between
        // them: "we can start on Monday and the job takes 3 days" is the job's 3 days.
        const qsizetype from = one.timed->side == Side::ahead ? one.end : figureEnd;
        const qsizetype to = one.timed->side == Side::ahead ? figureStart : one.at;
        if (one.timed->side != Side::either &&
            (from > to || std::any_of(named.begin(), named.end(), [&](const Named& other) {
                 return other.timed->name != one.timed->name && other.at >= from && other.end <= to;
             })))
            continue;
        found.append(one.timed->name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool isCaseEndingOfDigits(QStringView lowerWord) {
    static const QSet<QString> endings = [] {
        QSet<QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/number-endings.tsv"_s)) {
            if (row.size() >= 2 && !row[1].isEmpty() && (row.size() < 3 || row[2].isEmpty()))
                built.insert(u'\'' + row[1]);
        }
        return built;
    }();
    return lowerWord.size() > 1 && lowerWord[0] == u'\'' && endings.contains(lowerWord.toString());
}

bool isCaseEndingOfDigitsAt(const QString& text, qsizetype start, qsizetype end) {
    return start > 1 && end > start && (text[start - 1] == u'\'' || text[start - 1] == u'\u2019') &&
           text[start - 2].isDigit() && end - start <= 6 &&
           isCaseEndingOfDigits(QString(u'\'' + text.mid(start, end - start).toLower()));
}

bool isArticle(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/articles.tsv"_s, u"article"_s);
    return words.contains(lowerWord);
}

bool mayBeArticle(QStringView word) {
    static const WordFilter articles = WordFilter::of(wordsOf(u":/orvane/gate/articles.tsv"_s, u"article"_s));
    return articles.mayHold(word);
}

bool mayStartArticle(QChar first) {
    // Asked at every word a figure may follow: the ASCII letters by a bit each, the others hashed.
    struct Firsts {
        std::bitset<128> ascii;
        QSet<char16_t> other;
        void insert(char16_t c) {
            if (c < 128)
                ascii.set(c);
            else
                other.insert(c);
        }
    };
    static const Firsts firsts = [] {
        Firsts built;
        for (const QString& article : wordsOf(u":/orvane/gate/articles.tsv"_s, u"article"_s)) {
            if (!article.isEmpty()) {
                built.insert(article[0].unicode());
                built.insert(article[0].toUpper().unicode());
            }
        }
        return built;
    }();
    const char16_t c = first.unicode();
    return c < 128 ? firsts.ascii.test(c) : firsts.other.contains(c);
}

QString currencyAfterArticle(const QString& lowerArticle, const QString& lowerWord) {
    // By language: the articles of each, and the names read after them.
    struct Tables {
        QHash<QString, QSet<QString>> languagesOfArticle;
        QHash<QString, QList<std::pair<QString, QString>>> names; // word → (language, currency)
    };
    static const Tables tables = [] {
        Tables built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/articles.tsv"_s)) {
            if (row.size() >= 3 && row[0] == u"article"_s)
                built.languagesOfArticle[row[2]].insert(row[1]);
            else if (row.size() >= 4 && row[0] == u"name"_s)
                built.names[row[2]].append({row[1], row[3]});
        }
        return built;
    }();
    const auto found = tables.names.constFind(lowerWord);
    if (found == tables.names.constEnd())
        return {};
    const QSet<QString> languages = tables.languagesOfArticle.value(lowerArticle);
    for (const auto& [language, currency] : *found) {
        if (languages.contains(language))
            return currency;
    }
    return {};
}

namespace {

struct GluedWords {
    QList<QString> particles;
    QList<QString> cases;
    QSet<QString> pieces; // particles and endings
    qsizetype longestPiece = 0;
};

const GluedWords& gluedWords() {
    static const GluedWords words = [] {
        GluedWords built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/particles.tsv"_s)) {
            // A prefix glues on before a word, never after it.
            if (row.size() < 3 || row[0] == u"prefix"_s)
                continue;
            if (row[0] == u"particle"_s)
                built.particles.append(row.last());
            if (row[0] == u"case"_s)
                built.cases.append(row.last());
            built.pieces.insert(row.last());
            built.longestPiece = std::max(built.longestPiece, row.last().size());
        }
        return built;
    }();
    return words;
}

// The readings of a word: as it stands, and less each listed particle it ends with.
template <typename Each>
bool anyReading(QStringView word, Each each) {
    if (each(word))
        return true;
    for (const QString& particle : gluedWords().particles) {
        if (word.size() > particle.size() && word.endsWith(particle) && each(word.chopped(particle.size())))
            return true;
    }
    return false;
}

} // namespace

bool sameWordButParticles(QStringView a, QStringView b) {
    if (a == b)
        return true;
    return anyReading(a, [&](QStringView stemA) {
        return anyReading(b, [&](QStringView stemB) { return stemA == stemB; });
    });
}

QStringView lessParticle(QStringView lowerWord) {
    QStringView stem = lowerWord;
    anyReading(lowerWord, [&](QStringView reading) {
        if (reading.size() == lowerWord.size())
            return false;
        stem = reading;
        return true;
    });
    return stem;
}

bool isGluedEnding(QStringView lowerRun) {
    const GluedWords& words = gluedWords();
    if (lowerRun.isEmpty())
        return false;
    // Whether the run from each place to its end is made of pieces, from the end back.
    QList<bool> fromHere(lowerRun.size() + 1, false);
    fromHere[lowerRun.size()] = true;
    for (qsizetype at = lowerRun.size() - 1; at >= 0; --at) {
        for (qsizetype length = 1; length <= words.longestPiece && at + length <= lowerRun.size(); ++length) {
            if (fromHere[at + length] && words.pieces.contains(lowerRun.mid(at, length).toString())) {
                fromHere[at] = true;
                break;
            }
        }
    }
    return fromHere[0];
}

bool isCaseEnding(QStringView lowerRun) {
    for (const QString& ending : gluedWords().cases) {
        if (lowerRun.endsWith(ending) &&
            (lowerRun.size() == ending.size() || isGluedEnding(lowerRun.chopped(ending.size()))))
            return true;
    }
    return false;
}

const QList<std::pair<QString, QString>>& mailServices() {
    static const QList<std::pair<QString, QString>> services = [] {
        QList<std::pair<QString, QString>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/mail-services.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"service"_s)
                built.append({row[2], row[3]});
        }
        return built;
    }();
    return services;
}

const QList<MessengerName>& messengerNames() {
    static const QList<MessengerName> names = [] {
        QList<MessengerName> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/mail-services.tsv"_s)) {
            if (row.size() >= 3 && row[0] == u"messenger"_s && !row[2].isEmpty())
                built.append({row[2], row.size() >= 4 && row[3] == u"exact"_s});
        }
        return built;
    }();
    return names;
}

const QStringList& socialServiceWords(const QString& role) {
    static const QStringList services = wordListOf(u":/orvane/gate/mail-services.tsv"_s, u"social"_s);
    static const QStringList labels = wordListOf(u":/orvane/gate/mail-services.tsv"_s, u"social-label"_s);
    return role == u"social"_s ? services : labels;
}

const QStringList& messengerGaps() {
    static const QStringList gaps = [] {
        QStringList built = wordsOf(u":/orvane/gate/mail-services.tsv"_s, u"messenger-gap"_s).values();
        // Longest first, so that a pattern of them tries "idは" before "id".
        std::sort(built.begin(), built.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        return built;
    }();
    return gaps;
}

bool spellsAt(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/mail-services.tsv"_s, u"at"_s);
    return words.contains(lowerWord);
}

bool spellsAtAsPreposition(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/mail-services.tsv"_s, u"preposition"_s);
    return words.contains(lowerWord);
}

bool leadsToAddress(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/mail-services.tsv"_s, u"lead"_s);
    return words.contains(lowerWord);
}

namespace {

// The words of date-words.tsv's rows of `role`, each also as its capitals lower.
QSet<QString> dateWordsOf(const QString& role) {
    QSet<QString> built;
    for (const QStringList& row : rowsOf(u":/orvane/gate/date-words.tsv"_s)) {
        if (row.size() >= 3 && row[0] == role) {
            built.insert(row.last());
            built.insert(loweredFromCapitals(row.last(), row[1]));
        }
    }
    return built;
}

} // namespace

bool isMonthName(const QString& lowerWord) {
    static const QSet<QString> words =
        dateWordsOf(u"month"_s) + dateWordsOf(u"month-form"_s) + dateWordsOf(u"month-in"_s);
    return words.contains(lowerWord);
}

namespace {

struct MonthWords {
    // Each name's month (1 to 12) and the languages it is a name in.
    QHash<QString, std::pair<int, QStringList>> months;
    // The forms that hold their own lead ("kasımda").
    QSet<QString> ownLead;
    QHash<QString, QStringList> leads;
    // The first letters of the names, lower case: most words are looked up no further.
    QSet<QChar> firsts;
    // ICU's short forms that are no name, each with its month and languages: months only with
    // their point.
    QHash<QString, std::pair<int, QStringList>> shortForms;
    // The table's short forms that are names too ("nov", "sept").
    QSet<QString> shortNames;
};

const MonthWords& monthWords() {
    static const MonthWords built = [] {
        MonthWords words;
        QHash<QString, QStringList> names;
        // A name is read alike in its language's capitals ("KASIM", "NİSAN").
        const auto addName = [&](const QString& name, int month, const QString& language, bool ownLead) {
            for (const QString& written : {name, loweredFromCapitals(name, language)}) {
                auto& entry = words.months[written];
                entry.first = month;
                if (!entry.second.contains(language))
                    entry.second.append(language);
                words.firsts.insert(written[0]);
                if (ownLead)
                    words.ownLead.insert(written);
            }
        };
        for (const QStringList& row : rowsOf(u":/orvane/gate/date-words.tsv"_s)) {
            if (row.size() < 3)
                continue;
            if (row[0] == u"month-lead"_s) {
                for (const QString& written : QSet<QString>{row[2], loweredFromCapitals(row[2], row[1])})
                    words.leads[written].append(row[1]);
                continue;
            }
            // A case form names its month by number: "listopadzie" starts no name's spelling.
            if ((row[0] == u"month-form"_s || row[0] == u"month-in"_s) && row.size() >= 4) {
                const int month = row[2].toInt();
                if (month < 1 || month > 12)
                    continue;
                addName(row[3], month, row[1], row[0] == u"month-in"_s);
                continue;
            }
            if (row[0] != u"month"_s)
                continue;
            QStringList& ofLanguage = names[row[1]];
            int month = int(ofLanguage.size()) + 1;
            if (month > 12) {
                const auto full = std::find_if(ofLanguage.begin(), ofLanguage.begin() + 12,
                                               [&](const QString& name) { return name.startsWith(row[2]); });
                month = full == ofLanguage.begin() + 12 ? 0 : int(full - ofLanguage.begin()) + 1;
            }
            ofLanguage.append(row[2]);
            if (month == 0)
                continue;
            addName(row[2], month, row[1], false);
            if (ofLanguage.size() > 12)
                words.shortNames.insert(row[2]);
        }
        for (auto language = names.cbegin(); language != names.cend(); ++language) {
            UErrorCode status = U_ZERO_ERROR;
            const icu::DateFormatSymbols symbols{icu::Locale(language.key().toLatin1().constData()), status};
            if (U_FAILURE(status))
                continue;
            for (const auto context : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
                int32_t count = 0;
                const icu::UnicodeString* months =
                    symbols.getMonths(count, context, icu::DateFormatSymbols::ABBREVIATED);
                for (int32_t month = 0; month < count && month < 12; ++month) {
                    QString form = QString(reinterpret_cast<const QChar*>(months[month].getBuffer()),
                                           months[month].length())
                                       .normalized(QString::NormalizationForm_KC)
                                       .toLower();
                    if (form.endsWith(u'.'))
                        form.chop(1);
                    if (form.size() < 3 ||
                        !std::all_of(form.begin(), form.end(), [](QChar c) { return c.isLetter(); }))
                        continue;
                    for (const QString& written : {form, loweredFromCapitals(form, language.key())}) {
                        if (words.months.contains(written))
                            continue;
                        auto& entry = words.shortForms[written];
                        entry.first = month + 1;
                        if (!entry.second.contains(language.key()))
                            entry.second.append(language.key());
                        words.firsts.insert(written[0]);
                    }
                }
            }
        }
        return words;
    }();
    return built;
}

} // namespace

bool mayBeMonthName(QChar lowerFirst) {
    return monthWords().firsts.contains(lowerFirst);
}

std::optional<MonthName> monthName(const QString& lowerWord) {
    const MonthWords& words = monthWords();
    const auto found = words.months.constFind(lowerWord);
    if (found == words.months.constEnd())
        return std::nullopt;
    return MonthName{found->first, found->second, words.ownLead.contains(lowerWord)};
}

std::optional<MonthName> shortMonthName(const QString& lowerWord) {
    const MonthWords& words = monthWords();
    const auto found = words.shortForms.constFind(lowerWord);
    if (found == words.shortForms.constEnd())
        return std::nullopt;
    return MonthName{found->first, found->second, false};
}

std::optional<MonthName> dottedMonthName(const QString& lowerWord) {
    const MonthWords& words = monthWords();
    if (words.shortNames.contains(lowerWord))
        return monthName(lowerWord);
    return shortMonthName(lowerWord);
}

bool isMonthWork(const QString& lowerWord) {
    static const QSet<QString> words = dateWordsOf(u"month-work"_s);
    return words.contains(lowerWord);
}

bool isMonthOpening(const QString& lowerWord) {
    static const QSet<QString> words = dateWordsOf(u"month-open"_s);
    return words.contains(lowerWord);
}

QStringList monthLeadLanguages(const QString& lowerWord) {
    return monthWords().leads.value(lowerWord);
}

namespace {

// The characters of a role whose words are one character each.
QString charactersOf(const QString& resource, const QString& role) {
    QString built;
    for (const QString& word : wordsOf(resource, role))
        if (word.size() == 1)
            built.append(word);
    return built;
}

} // namespace

bool leadsOrdinal(QChar c) {
    static const QString characters = charactersOf(u":/orvane/gate/date-words.tsv"_s, u"ordinal-lead"_s);
    return characters.contains(c);
}

bool isPerGluedAfterHangul(QChar c) {
    static const QString characters =
        charactersOf(u":/orvane/gate/price-words.tsv"_s, u"per-glued-after-hangul"_s);
    return characters.contains(c);
}

const QStringList& gluedRateWords(const QString& role) {
    static const QHash<QString, QStringList> words =
        wordsByRole(u":/orvane/gate/price-words.tsv"_s, {u"each-glued-after-unit"_s, u"per-prefix-apart"_s});
    return roleOf(words, role);
}

bool isPerPrefix(QChar c) {
    static const QString characters = charactersOf(u":/orvane/gate/price-words.tsv"_s, u"per-prefix"_s);
    return characters.contains(c);
}

bool namesMonthAfter(QChar c, bool numeral) {
    static const QString resource = u":/orvane/gate/date-words.tsv"_s;
    static const QString afterNumber = charactersOf(resource, u"month-after-number"_s);
    static const QString afterNumeral = charactersOf(resource, u"month-after-numeral"_s);
    return (numeral ? afterNumeral : afterNumber).contains(c);
}

bool isPerAfterMoney(QChar c) {
    static const QString characters = charactersOf(u":/orvane/gate/price-words.tsv"_s, u"per-after-money"_s);
    return characters.contains(c);
}

const QString& periodCharacters(const QString& role) {
    static const QString resource = u":/orvane/gate/time-words.tsv"_s;
    static const QString lead = charactersOf(resource, u"period-lead"_s);
    static const QString measureWord = charactersOf(resource, u"period-measure-word"_s);
    static const QString particle = charactersOf(resource, u"period-particle"_s);
    static const QString none;
    return role == u"period-lead"_s           ? lead
           : role == u"period-measure-word"_s ? measureWord
           : role == u"period-particle"_s     ? particle
                                              : none;
}

bool saysOverBeforeCurrency(QChar c) {
    static const QString characters =
        charactersOf(u":/orvane/gate/price-words.tsv"_s, u"over-before-currency"_s);
    return characters.contains(c);
}

bool isOrdinalEnding(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"ordinal-ending"_s);
    return words.contains(lowerWord);
}

bool joinsMonth(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"month-of"_s);
    return words.contains(lowerWord);
}

bool isYearCue(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"year-cue"_s);
    return words.contains(lowerWord);
}

bool isYearOfStanding(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"year-standing"_s);
    return words.contains(lowerWords);
}

bool isYearNoun(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"year-noun"_s);
    return words.contains(lowerWord);
}

bool isYearOfHouse(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"year-house"_s);
    return words.contains(lowerWords);
}

bool isTimeCue(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"time-cue"_s);
    return words.contains(lowerWord);
}

bool leadsTermBeforeCue(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"cue-term"_s);
    return words.contains(lowerWords);
}

bool timesAfterFor(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"for-timed"_s);
    return words.contains(lowerWord);
}

bool boundsPrice(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/date-words.tsv"_s, u"price-bound"_s);
    return words.contains(lowerWord);
}

bool isDefiniteArticle(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/articles.tsv"_s, u"definite"_s);
    return words.contains(lowerWord);
}

bool isFunctionWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"function"_s);
    return words.contains(lowerWord);
}

bool qualifiesCountedThing(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/function-words.tsv"_s, u"money-qualifier"_s));
    return words.contains(lowerWord);
}

bool linksCountToNoun(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/function-words.tsv"_s, u"count-of"_s));
    return words.contains(lowerWord);
}

bool isArticleByMonth(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/articles.tsv"_s, u"by-month"_s));
    return words.contains(lowerWord);
}

const QSet<QString>& forbiddenEntryWords(const QString& role) {
    static const QString resource = u":/orvane/gate/function-words.tsv"_s;
    static const QSet<QString> linking = wordsOf(resource, u"entry-linking"_s);
    static const QSet<QString> fullBefore = wordsOf(resource, u"entry-full-before"_s);
    static const QSet<QString> fullAfter = wordsOf(resource, u"entry-full-after"_s);
    static const QSet<QString> none;
    return role == u"entry-linking"_s       ? linking
           : role == u"entry-full-before"_s ? fullBefore
           : role == u"entry-full-after"_s  ? fullAfter
                                            : none;
}

bool takesLengthOfOne(const QString& unitName) {
    static const QSet<QString> names = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"length-of-one"_s);
    return names.contains(unitName);
}

bool isTimeAfterOrdinal(const QString& nounName) {
    static const QSet<QString> names = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"ordinal-time"_s);
    return names.contains(nounName);
}

bool isCurrencyBesideWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"beside-word"_s);
    return words.contains(lowerWord);
}

bool placesOnTheCrew(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"crew-in"_s);
    return words.contains(lowerWords);
}

bool linksLedFigureOn(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"led-link"_s);
    return words.contains(lowerWord);
}

bool saysARepeat(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"repeat"_s);
    return words.contains(lowerWord);
}

bool countsTimes(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"times"_s);
    return words.contains(lowerWord);
}

bool qualifiesNoun(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"qualifier"_s);
    return words.contains(lowerWord);
}

bool isHedge(const QString& lowerWords) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"hedge"_s);
    return words.contains(lowerWords);
}

bool linksLengthTwins(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"twin-link"_s);
    return words.contains(lowerWord);
}

QSet<QString> warrantyTermsCoveredIn(const QString& text) {
    static const QList<std::pair<QString, QString>> covers = [] {
        QList<std::pair<QString, QString>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/warranty-terms.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"covers"_s && !row[2].isEmpty())
                built.append({row[2], row[3]});
        }
        return built;
    }();
    QSet<QString> found;
    const QString lower = text.toLower();
    for (const auto& [work, term] : covers) {
        for (qsizetype at = lower.indexOf(work); at >= 0; at = lower.indexOf(work, at + 1)) {
            if (at == 0 || !lower[at - 1].isLetterOrNumber()) {
                found.insert(term);
                break;
            }
        }
    }
    return found;
}

bool namesAWarrantedThingAfter(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/warranty-terms.tsv"_s, u"on"_s);
    return words.contains(lowerWord);
}

bool isAlsoIn(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/warranty-terms.tsv"_s, u"on-in"_s);
    return words.contains(lowerWord);
}

bool isPassedBeforeAWarrantedThing(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/warranty-terms.tsv"_s, u"on-passed"_s);
    return words.contains(lowerWord);
}

bool hasAWarrantyAfter(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/warranty-terms.tsv"_s, u"on-has"_s);
    return words.contains(lowerWord);
}

bool isWarrantedWork(const QString& lowerWord, const QStringList& nounNames) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/warranty-terms.tsv"_s, u"on-work"_s);
    static const QSet<QString> places = wordsOf(u":/orvane/gate/warranty-terms.tsv"_s, u"on-place"_s);
    return words.contains(lowerWord) ||
           std::any_of(nounNames.begin(), nounNames.end(),
                       [](const QString& name) { return places.contains(name); });
}

QList<std::pair<qsizetype, qsizetype>> warrantyTermsIn(const QString& text) {
    enum class How { word, stem, inside };
    struct Row {
        QString term;
        How how;
    };
    static const FirstUnits<Row> byFirst = [] {
        FirstUnits<Row> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/warranty-terms.tsv"_s)) {
            if (row.size() < 3 || row[2].isEmpty() || row[0] == u"covers"_s || row[0].startsWith(u"on"_s))
                continue;
            const How how = row[0] == u"stem"_s ? How::stem : row[0] == u"inside"_s ? How::inside : How::word;
            built.add(row[2][0].toCaseFolded().unicode(), {row[2], how});
        }
        return built;
    }();
    const qsizetype n = text.size();
    const auto wordUnit = [&](qsizetype i) { return text[i].isLetterOrNumber() || text[i] == u'_'; };
    // The end of `term` matched at `at`, its blank matching any run of blanks, or -1.
    const auto matchEnd = [&](const QString& term, qsizetype at) -> qsizetype {
        for (qsizetype k = 0; k < term.size(); ++k) {
            if (term[k] == u' ') {
                if (at >= n || !text[at].isSpace())
                    return -1;
                while (at < n && text[at].isSpace())
                    ++at;
                continue;
            }
            // Folded, as a final sigma is the capital's too.
            if (at >= n || text[at].toCaseFolded() != term[k].toCaseFolded())
                return -1;
            ++at;
        }
        return at;
    };
    QList<std::pair<qsizetype, qsizetype>> found;
    for (qsizetype i = 0; i < n;) {
        const QList<Row>* rows = byFirst.startingWith(text[i].toCaseFolded().unicode());
        const bool startsWord = wordUnit(i) && (i == 0 || !wordUnit(i - 1));
        qsizetype matched = -1;
        if (rows) {
            for (const Row& row : *rows) {
                if (row.how != How::inside && !startsWord)
                    continue;
                qsizetype end = matchEnd(row.term, i);
                if (end < 0)
                    continue;
                if (row.how == How::stem) {
                    while (end < n && wordUnit(end))
                        ++end;
                }
                if (row.how != How::inside && end < n && wordUnit(end))
                    continue;
                matched = end;
                break;
            }
        }
        if (matched > i) {
            found.append({i, matched});
            i = matched;
        } else {
            ++i;
        }
    }
    return found;
}

bool linksTerms(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"term-link"_s);
    return words.contains(lowerWord);
}

bool saysItsOwn(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"own"_s);
    return words.contains(lowerWord);
}

bool namesTheirContactBefore(const QStringList& lowerWordsBefore) {
    static const QList<QStringList> phrases = [] {
        QList<QStringList> built;
        for (const QString& phrase : wordsOf(u":/orvane/gate/function-words.tsv"_s, u"yours"_s))
            built.append(phrase.split(u' ', Qt::SkipEmptyParts));
        return built;
    }();
    static const QSet<QString> links = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"yours-link"_s);
    constexpr qsizetype linksBetween = 2;
    const qsizetype size = lowerWordsBefore.size();
    // The phrase's end, past the links between it and the contact ("your number is …", "text you
    // at …"); any other word between ("text you from …") may make the contact another's.
    qsizetype end = size;
    for (;;) {
        for (const QStringList& phrase : phrases) {
            if (end >= phrase.size() &&
                std::equal(phrase.begin(), phrase.end(), lowerWordsBefore.begin() + (end - phrase.size())))
                return true;
        }
        if (end == 0 || size - end >= linksBetween || !links.contains(lowerWordsBefore[end - 1]))
            return false;
        --end;
    }
}

bool endsInBefore(const QStringList& lowerWordsBefore) {
    static const QList<QStringList> phrases = [] {
        QList<QStringList> built;
        for (const QString& phrase : wordsOf(u":/orvane/gate/function-words.tsv"_s, u"ends-in"_s))
            built.append(phrase.split(u' ', Qt::SkipEmptyParts));
        return built;
    }();
    return std::any_of(phrases.begin(), phrases.end(), [&](const QStringList& phrase) {
        return lowerWordsBefore.size() >= phrase.size() &&
               std::equal(phrase.begin(), phrase.end(), lowerWordsBefore.end() - phrase.size());
    });
}

bool namesTheirMeasureBefore(const QStringList& lowerWordsBefore) {
    static const QList<QStringList> phrases = [] {
        QList<QStringList> built;
        for (const QString& phrase : wordsOf(u":/orvane/gate/function-words.tsv"_s, u"yours-measure"_s))
            built.append(phrase.split(u' ', Qt::SkipEmptyParts));
        return built;
    }();
    return std::any_of(phrases.begin(), phrases.end(), [&](const QStringList& phrase) {
        return lowerWordsBefore.size() >= phrase.size() &&
               std::equal(phrase.begin(), phrase.end(), lowerWordsBefore.end() - phrase.size());
    });
}

bool reachesAfter(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"reach"_s);
    return words.contains(lowerWord);
}

bool addressesTheCustomer(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"ours-subject"_s);
    return words.contains(lowerWord);
}

bool givesItToUs(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"ours"_s);
    return words.contains(lowerWord);
}

bool isVerbTerm(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"verb-term"_s);
    return words.contains(lowerWord);
}

bool leadsVerb(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"verb-lead"_s);
    return words.contains(lowerWord);
}

bool makesNounBefore(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"noun-after"_s);
    return words.contains(lowerWord);
}

bool isPricedMeasure(const QString& unitName) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"physical"_s);
    return words.contains(unitName);
}

bool joinsDimensions(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"dimension-by"_s));
    return words.contains(lowerWord);
}

bool isInchWord(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"inch"_s));
    return words.contains(lowerWord);
}

bool givesDimension(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"dimension"_s);
    return words.contains(lowerWord);
}

bool linksMeasureToWork(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"work-link"_s);
    return words.contains(lowerWord);
}

bool isWorkNoun(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"work"_s);
    return words.contains(lowerWord);
}

QString shortUnitName(QStringView word) {
    struct Names {
        QHash<QString, QString> units;
        WordFilter filter;
    };
    static const Names names = [] {
        Names built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/measure-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"short-unit"_s) {
                built.units.insert(row[2], row[3]);
                built.filter.add(row[2]);
            }
        }
        return built;
    }();
    if (word.isEmpty() || !names.filter.mayHold(word))
        return {};
    return names.units.value(word.toString().toLower());
}

const QList<QString>& unitFirstPerWords(const QString& role) {
    const auto of = [](const QString& ofRole) {
        const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, ofRole);
        return QList<QString>(words.begin(), words.end());
    };
    static const QList<QString> before = of(u"per-before-unit"_s);
    static const QList<QString> after = of(u"per-after-unit"_s);
    static const QList<QString> none;
    return role == u"per-before-unit"_s ? before : role == u"per-after-unit"_s ? after : none;
}

std::optional<std::pair<QString, qsizetype>> unspacedUnitAt(QStringView text) {
    static const QList<std::pair<QString, QString>> names = [] {
        QList<std::pair<QString, QString>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/measure-words.tsv"_s)) {
            if (row.size() >= 4 && row[0] == u"unit-name"_s)
                built.append({row[2], row[3]});
        }
        return built;
    }();
    for (const auto& [name, unit] : names) {
        if (text.startsWith(name))
            return std::pair{unit, name.size()};
    }
    return std::nullopt;
}

QString unitOfRateWord(QStringView word) {
    struct Units {
        QHash<QString, QString> names;
        WordFilter filter;
    };
    static const Units units = [] {
        Units built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/measure-words.tsv"_s))
            if (row.size() >= 4 && row[0] == u"rate-unit"_s)
                built.names.insert(row[2], row[3]);
        built.filter = WordFilter::of(built.names.keys());
        return built;
    }();
    if (word.isEmpty() || !units.filter.mayHold(word))
        return {};
    return units.names.value(word.toString().toLower());
}

bool saysANotice(QStringView lowerClause) {
    static const QStringList words = [] {
        QStringList built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/measure-words.tsv"_s))
            if (row.size() >= 3 && row[0] == u"notice"_s)
                built.append(row[2]);
        return built;
    }();
    const auto letter = [](QChar c) { return c.isLetterOrNumber() || c.isMark(); };
    for (const QString& word : words) {
        for (qsizetype at = lowerClause.indexOf(word); at >= 0; at = lowerClause.indexOf(word, at + 1)) {
            const qsizetype end = at + word.size();
            if ((at == 0 || !letter(lowerClause[at - 1])) &&
                (end == lowerClause.size() || !letter(lowerClause[end])))
                return true;
        }
    }
    return false;
}

QString unitAfterSlash(const QString& word) {
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/measure-words.tsv"_s))
            if (row.size() >= 4 && row[0] == u"slash-unit"_s)
                built.insert(row[2], row[3]);
        return built;
    }();
    return names.value(word.toLower());
}

bool isAreaUnit(const QString& unitName) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"area"_s);
    return words.contains(unitName);
}

QString distanceUnitOf(const QString& unitName) {
    static const QHash<QString, QString> units = [] {
        QHash<QString, QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/measure-words.tsv"_s)) {
            if (row.size() >= 3 && row[0].startsWith(u"distance-"_s))
                built.insert(row[2], row[0].mid(9));
        }
        return built;
    }();
    return units.value(unitName);
}

bool isDottedUnit(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"dotted-unit"_s));
    return words.contains(lowerWord);
}

bool pricesCentsOfArea(const QString& noun) {
    static const FewWords words(wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"cents-area"_s));
    return words.contains(noun);
}

bool removesMaterial(const QString& lowerPhrase) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"removes"_s);
    return words.contains(lowerPhrase);
}

bool isStreetWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/address-words.tsv"_s, u"street"_s);
    return words.contains(lowerWord);
}

bool isPostalWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/address-words.tsv"_s, u"postal"_s);
    return words.contains(lowerWord);
}

bool countsDaysOrMore(const QString& unitName) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/time-words.tsv"_s, u"days-or-more"_s);
    return words.contains(unitName);
}

namespace {

// The words of a role as an alternation of a regular expression, escaped, the longest first.
QString alternationOf(const QString& resource, const QString& role) {
    QStringList words = wordsOf(resource, role).values();
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    for (QString& word : words)
        word = QRegularExpression::escape(word);
    return u"(?:"_s + words.join(u'|') + u")"_s;
}

} // namespace

const QString& eitherWordsPattern() {
    static const QString pattern = alternationOf(u":/orvane/gate/list-joiners.tsv"_s, u"either"_s);
    return pattern;
}

bool isEachWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate-each"_s);
    return words.contains(lowerWord);
}

bool leadsEachWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate-for"_s);
    return words.contains(lowerWord);
}

bool isApieceWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"apiece"_s);
    return words.contains(lowerWord);
}

bool isApieceBefore(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"apiece-before"_s);
    return words.contains(lowerWord);
}

bool isEachBefore(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"each-before"_s);
    return words.contains(lowerWord);
}

bool isOneBefore(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"one-before"_s);
    return words.contains(lowerWord);
}

bool isPerAfterUnit(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"per-after-unit"_s);
    return words.contains(lowerWord);
}

bool isPerAfterUnitWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"per-after-unit-word"_s);
    return words.contains(lowerWord);
}

bool isPerBeforeUnitWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"per-before-unit-word"_s);
    return words.contains(lowerWord);
}

bool abbreviatesPer(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"per-abbreviated"_s);
    return words.contains(lowerWord);
}

bool isPriceAt(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/price-words.tsv"_s, u"price-at"_s));
    return words.contains(lowerWord);
}

bool pricesAfterAt(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"at-priced"_s);
    return words.contains(lowerWord);
}

const QString& dottedRangeJoinersPattern() {
    static const QString pattern = alternationOf(u":/orvane/gate/list-joiners.tsv"_s, u"dotted-range"_s);
    return pattern;
}

const QSet<QString>& notNumberWords(const QString& role) {
    static const QString resource = u":/orvane/gate/not-number-words.tsv"_s;
    static const QSet<QString> spelled = wordsOf(resource, u"spelled"_s);
    static const QSet<QString> value = wordsOf(resource, u"value"_s);
    static const QSet<QString> part = wordsOf(resource, u"part"_s);
    static const QSet<QString> englishPart = wordsOf(resource, u"english-part"_s);
    static const QSet<QString> none;
    return role == u"spelled"_s        ? spelled
           : role == u"value"_s        ? value
           : role == u"part"_s         ? part
           : role == u"english-part"_s ? englishPart
                                       : none;
}

bool makesRateOfMoney(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate-money"_s);
    return words.contains(lowerWord);
}

bool isEachOfOne(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"each"_s);
    return words.contains(lowerWord);
}

namespace {

const QSet<QString>& apiecePhrases() {
    static const QSet<QString> phrases = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"apiece-phrase"_s);
    return phrases;
}

} // namespace

bool isApiecePhrase(const QString& lowerWords) {
    return apiecePhrases().contains(lowerWords);
}

bool leadsApiecePhrase(const QString& lowerWord) {
    static const QSet<QString> firsts = [] {
        QSet<QString> built;
        for (const QString& phrase : apiecePhrases())
            built.insert(phrase.section(u' ', 0, 0));
        return built;
    }();
    return firsts.contains(lowerWord);
}

bool joinsRateInWords(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate-in-words"_s);
    return words.contains(lowerWord);
}

bool joinsRateOfUnsaidMoney(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"rate-unsaid"_s);
    return words.contains(lowerWord);
}

const QString& rangeNounJoinersPattern() {
    static const QString pattern = alternationOf(u":/orvane/gate/list-joiners.tsv"_s, u"range-noun"_s);
    return pattern;
}

const QString& hourRangeJoinersPattern() {
    static const QString pattern = alternationOf(u":/orvane/gate/list-joiners.tsv"_s, u"hour-range"_s);
    return pattern;
}

bool isPayingWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"paying"_s);
    return words.contains(lowerWord);
}

bool linksPayment(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"paid-link"_s);
    return words.contains(lowerWord);
}

bool isPaymentNoun(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"paid-noun"_s);
    return words.contains(lowerWord);
}

bool linksMoneyAfter(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"priced-after-link"_s);
    return words.contains(lowerWord);
}

bool linksMoneyBefore(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"priced-before-link"_s);
    return words.contains(lowerWord);
}

bool reachesASum(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"reaching"_s);
    return words.contains(lowerWord);
}

bool linksReachingToSum(const QString& lowerWord) {
    static const FewWords words(wordsOf(u":/orvane/gate/price-words.tsv"_s, u"reaching-link"_s));
    return words.contains(lowerWord);
}

namespace {

struct TwoWordReaching {
    QSet<QString> phrases; // the two words, one blank apart
    QSet<QString> lasts;   // their last words
};

const TwoWordReaching& twoWordReaching() {
    static const TwoWordReaching built = [] {
        TwoWordReaching made;
        for (const QString& phrase : wordsOf(u":/orvane/gate/price-words.tsv"_s, u"reaching-two"_s)) {
            made.phrases.insert(phrase);
            made.lasts.insert(phrase.section(u' ', -1));
        }
        return made;
    }();
    return built;
}

} // namespace

bool endsTwoWordReaching(const QString& lowerWord) {
    return !lowerWord.isEmpty() && twoWordReaching().lasts.contains(lowerWord);
}

bool reachesASumInTwo(const QString& lowerWords) {
    return twoWordReaching().phrases.contains(lowerWords);
}

namespace {

const QSet<QString>& moneyWords() {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"money"_s);
    return words;
}

} // namespace

bool namesMoney(const QString& lowerWord) {
    return moneyWords().contains(lowerWord);
}

bool mayNameMoney(QStringView word) {
    static const WordFilter listed = WordFilter::of(moneyWords());
    return listed.mayHold(word);
}

const QList<QString>& cjkPriceWords(const QString& role) {
    static const QString resource = u":/orvane/gate/price-words.tsv"_s;
    static const QList<QString> pricing = wordListOf(resource, u"cjk-pricing"_s);
    static const QList<QString> link = wordListOf(resource, u"cjk-link"_s);
    static const QList<QString> priced = wordListOf(resource, u"cjk-priced"_s);
    return role == u"cjk-pricing"_s ? pricing : role == u"cjk-link"_s ? link : priced;
}

bool pricesNumberAfter(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"pricing"_s);
    return words.contains(lowerWord);
}

bool isMeasureAfter(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/measure-words.tsv"_s, u"after"_s);
    return words.contains(lowerWord);
}

bool isNoAccount(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/mail-services.tsv"_s, u"no-account"_s);
    return words.contains(lowerWord);
}

const QString& paymentServicesPattern() {
    // As written: a pattern names the very characters it matches, which NFKC would change.
    static const QString pattern = [] {
        QStringList alternatives;
        for (const QStringList& row : readRowsOf(u":/orvane/gate/mail-services.tsv"_s, false))
            if (row.size() >= 3 && row[0] == u"payment"_s && !row[2].isEmpty())
                alternatives.append(row[2]);
        return u"("_s + alternatives.join(u'|') + u")"_s;
    }();
    return pattern;
}

const QString& paymentLinkWordsPattern() {
    static const QString pattern = [] {
        QStringList words = wordListOf(u":/orvane/gate/mail-services.tsv"_s, u"payment-link"_s);
        for (QString& word : words)
            word = QRegularExpression::escape(word);
        return u"(?:"_s + words.join(u'|') + u")"_s;
    }();
    return pattern;
}

QString samePaymentService(const QString& name) {
    static const QHash<QString, QString> same = [] {
        QHash<QString, QString> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/mail-services.tsv"_s))
            if (row.size() >= 4 && row[0] == u"payment-same"_s)
                built.insert(row[2], row[3]);
        return built;
    }();
    return same.value(name, name);
}

bool paysThrough(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/mail-services.tsv"_s, u"pays-through"_s);
    return words.contains(lowerWord);
}

bool joinsIncludedThings(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"joining"_s);
    return words.contains(lowerWord);
}

bool carriesNoFact(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/function-words.tsv"_s, u"unfactual"_s);
    return words.contains(lowerWord);
}

void prepare() {
    (void)MoneyKinds(QString());
    (void)feeLeadOpening(QStringView());
    (void)mayOpenFeeLead(QStringView());
    (void)mailServices();
    (void)spellsAt(QString());
    (void)leadsToAddress(QString());
    (void)spellsAtAsPreposition(QString());
    (void)hasPrivateLead(QString());
    (void)hasPrivateMark(QString());
    (void)warrantyTermsIn(QString());
    (void)warrantyTermsCoveredIn(QString());
    (void)namesAWarrantedThingAfter(QString());
    (void)isPassedBeforeAWarrantedThing(QString());
    (void)isAlsoIn(QString());
    (void)isWarrantedWork(QString(), {});
    (void)hasAWarrantyAfter(QString());
    (void)spelledPrivateMark(QString());
    (void)labelMarksPrivate(QString());
    (void)namesAThing(QString());
    (void)isOtherWordOfAMark(QString());
    (void)isOppositeOfAMark(QString());
    (void)isStaffWord(QString());
    (void)isIdiomOfAMark(QString(), QString());
    (void)saysWhatFollows(QString());
    (void)fractionShare(QString());
    (void)shortNumber(QString());
    (void)mayBeFractionOrShortNumber(u"x");
    (void)inNumeralWord(u"x"_s, 0);
    (void)isPlainPriceWord(QString());
    (void)callsARate(QString());
    (void)opensACostOfAThing(QString());
    (void)lengthBoundBefore(QStringView());
    (void)lengthBoundAfter(QString(), QString());
    (void)pricesTheThingAfter(QString());
    (void)leavesARateUnnamed(QString());
    (void)paysAShareLess(QString());
    (void)saysAShareLess(QString());
    (void)boundBefore(QStringView());
    (void)isNounLink(QString());
    (void)scalesAThing(QString());
    (void)chargesAMultiple(QString());
    (void)chargesWithoutVisit(QString());
    (void)isListJoiner(QString());
    (void)gluedDateJoiners();
    (void)leadsItsFigure(QString());
    (void)joinsRange(QString());
    (void)offersChoice(QString());
    (void)figureJoinerLanguages(QString());
    (void)exampleWords(QString());
    (void)negationWords(QString());
    (void)addresseeWords(QString());
    (void)clauseWords(QString());
    (void)taxWords(QString());
    (void)priceCuts();
    (void)offerThingName(QString());
    (void)clockWords();
    (void)hourLeadOf(QString());
    (void)joinsHours(QString());
    (void)leadsSpanBetween(QString());
    (void)isHourArticle(QString(), QString());
    (void)isDayArticle(QString(), QString());
    (void)spanBetweenAfterOf(QString());
    (void)saysOpen(QString());
    (void)leadsHourOfNoun(QString());
    (void)hourCounterWord(QString());
    (void)leadsLengthOfHourLetter(QString());
    (void)standsForOneBeforeUnit(QString());
    (void)worksInTheDaytime(QString());
    (void)isHourPart(QString());
    (void)minutesBeforeHour(QString());
    (void)isHourNoun(QString());
    (void)addsHalfToLength(QString());
    (void)isOneAndAHalf(QString());
    (void)mayBeOneAndAHalf(u"x");
    (void)mayStartOneAndAHalf(u'x');
    (void)isLastingWord(QString());
    (void)dayHalfPhrases();
    (void)dayWords();
    (void)commitmentPatternRows();
    (void)withTurkishLetters(QString());
    (void)isFigureNoun(QString());
    (void)isFigureNounOf(QString(), u"x"_s);
    (void)countsNounOfItsLanguage(QString(), QString());
    (void)clauseLanguagesOf(QString());
    (void)weEndingLanguagesOf(QString());
    (void)isTimeOffset(QString());
    (void)isPeriodJoiner(QString());
    (void)timeName(u"x");
    (void)mayBeTimeWord(u"x");
    (void)periodOfPhrase(u"x");
    (void)mayEndPeriodPhrase(u"x");
    (void)periodEndingAt(QString(), 0);
    (void)timedThingsIn(u"x", 0, 0);
    (void)isCaseEndingOfDigits(u"x");
    (void)isArticle(QString());
    (void)isLengthOfOneAlone(QString());
    (void)gluedKoreanLengthNumber(QStringView());
    (void)mayBeArticle(u"x");
    (void)mayStartArticle(u'x');
    (void)currencyAfterArticle(QString(), QString());
    (void)gluedWords();
    (void)addressWords(QString());
    (void)addressShortForms(QString());
    (void)socialServiceWords(QString());
    (void)cjkPriceWords(QString());
    (void)isPriceNoun(QString());
    (void)ownKindNounsLike(QString());
    (void)ownKindName(QString());
    (void)namesAFeeOfAThing(QString());
    (void)namesACostOfTheCompoundsThing(QString());
    (void)countsTheThingBefore(QStringView());
    (void)linksTheThingBefore(QString());
    (void)holdsCostingWord({});
    (void)givesASize(QString());
    (void)leadsLength(QString());
    (void)followsLength(QString());
    (void)addsLength(QString());
    (void)joinsLengths(QString());
    (void)leadsLengthBeforeArticle(u"x"_s, QString());
    (void)ownLengthUnit(u"x"_s, QString());
    (void)isOwnLengthUnitWord(QString());
    (void)isHalfOfLength(QString());
    (void)joinsShareOfLength(QString());
    (void)unitOfLengthWord(QString());
    (void)mayStartBareLengthLead(u"x");
    (void)isOnlyWordOf(QString(), QString());
    (void)isCopulaOf(QString(), QString());
    (void)leadsHourWordOf(QString(), QString());
    (void)writesNamesHeadFirst(QString());
    (void)isVisitWord(QString());
    (void)isVisitRole(QString(), QString());
    (void)lateHalfVisitIn(u"x"_s);
    (void)isMonthName(QString());
    (void)isYearCue(QString());
    (void)isYearNoun(QString());
    (void)isYearOfStanding(QString());
    (void)isYearOfHouse(QString());
    (void)linksLengthTwins(QString());
    (void)isTimeCue(QString());
    (void)minutesOfHourShare(QString());
    (void)leadsTermBeforeCue(QString());
    (void)boundsPrice(QString());
    (void)isDefiniteArticle(QString());
    (void)joinsMonth(QString());
    (void)monthName(QString());
    (void)isMonthWork(QString());
    (void)isMonthOpening(QString());
    (void)isFunctionWord(QString());
    (void)forbiddenEntryWords(QString());
    (void)qualifiesCountedThing(QString());
    (void)linksCountToNoun(QString());
    (void)isArticleByMonth(QString());
    (void)joinsDimensions(QString());
    (void)isInchWord(QString());
    (void)longestRangeGap();
    (void)joinsRateOfKnownUnit(QString());
    (void)isPerWord(QString());
    (void)leadsDayOfHour(QString());
    (void)takesLengthOfOne(QString());
    (void)isTimeAfterOrdinal(QString());
    (void)isCurrencyBesideWord(QString());
    (void)qualifiesNoun(QString());
    (void)placesOnTheCrew(QString());
    (void)linksLedFigureOn(QString());
    (void)saysARepeat(QString());
    (void)addressesTheCustomer(QString());
    (void)countsTimes(QString());
    (void)isHedge(QString());
    (void)isVerbTerm(QString());
    (void)leadsVerb(QString());
    (void)makesNounBefore(QString());
    (void)isPricedMeasure(QString());
    (void)isAreaUnit(QString());
    (void)distanceUnitOf(QString());
    (void)pricesCentsOfArea(QString());
    (void)isDottedUnit(QString());
    (void)removesMaterial(QString());
    (void)givesDimension(QString());
    (void)shortUnitName(QStringView());
    (void)linksMeasureToWork(QString());
    (void)isWorkNoun(QString());
    (void)unitFirstPerWords(QString());
    (void)unspacedUnitAt(QStringView());
    (void)isStreetWord(QString());
    (void)addressWords(QString());
    (void)addressWordsPattern(QString());
    (void)spelledDigit(QStringView());
    (void)isPostalWord(QString());
    (void)countsDaysOrMore(QString());
    (void)eitherWordsPattern();
    (void)isEachWord(QString());
    (void)leadsEachWord(QString());
    (void)isApieceWord(QString());
    (void)isApieceBefore(QString());
    (void)isEachBefore(QString());
    (void)isOneBefore(QString());
    (void)isPerAfterUnit(QString());
    (void)makesRateOfMoney(QString());
    (void)isEachOfOne(QString());
    (void)leadsApiecePhrase(QString());
    (void)joinsRateInWords(QString());
    (void)joinsRateOfUnsaidMoney(QString());
    (void)rangeNounJoinersPattern();
    (void)hourRangeJoinersPattern();
    (void)isPayingWord(QString());
    (void)linksPayment(QString());
    (void)isPaymentNoun(QString());
    (void)abbreviatesPer(QString());
    (void)pricesAfterAt(QString());
    (void)timesAfterFor(QString());
    (void)isPriceAt(QString());
    (void)dottedRangeJoinersPattern();
    (void)linksMoneyAfter(QString());
    (void)linksMoneyBefore(QString());
    (void)reachesASum(QString());
    (void)linksReachingToSum(QString());
    (void)mayNameMoney(u"x");
    (void)pricesNumberAfter(QString());
    (void)isMeasureAfter(QString());
    (void)isNoAccount(QString());
    (void)paysThrough(QString());
    (void)paymentServicesPattern();
    (void)paymentLinkWordsPattern();
    (void)samePaymentService(QString());
    (void)carriesNoFact(QString());
    (void)isAttachedPercentWord(u"x"_s);
    (void)scaleAfterDigits(u"x"_s);
    (void)isShortMillions(QString(), false);
    (void)unitOfRateWord(QStringView());
    (void)unitAfterSlash(QString());
    (void)saysANotice(QStringView());
    (void)spelledNumberLeads();
    (void)startsWithGluedAnd(QStringView());
    (void)cjkNumeralsOfTwo();
    (void)gluedNumeralCounters();
    (void)cjkHalves();
    (void)isCapitalCurrencySign(QString());
    (void)isElidedArticle(QString());
    (void)leadsElidedRate(QString());
    (void)countNouns(QString());
    (void)saysItsOwn(QString());
    (void)namesTheirContactBefore(QStringList());
    (void)givesItToUs(QString());
    (void)reachesAfter(QString());
    (void)endsInBefore(QStringList());
    (void)namesTheirMeasureBefore(QStringList());
    (void)linksTerms(QString());
    (void)startsWithCrewWord(QStringView());
    (void)isPeopleWord(QStringView());
    (void)isPerAfterUnitWord(QString());
    (void)isPerBeforeUnitWord(QString());
    (void)sizesInPeople(QStringView());
    (void)crewLinkAt(QStringView());
    (void)crewLinkBeforeAt(QStringView());
    (void)currencyWords(QString());
    (void)currencyWordPairs(QString());
    (void)abbreviatesAfterNumber(QString());
    (void)isOrdinalEnding(QString());
    (void)leadsOrdinal(QChar());
    (void)saysOverBeforeCurrency(QChar());
    (void)isPerAfterMoney(QChar());
    (void)periodCharacters(QString());
    (void)gluedRateWords(QString());
    (void)isPerPrefix(QChar());
    (void)namesMonthAfter(QChar(), false);
    (void)isPerGluedAfterHangul(QChar());
    (void)joinsIncludedThings(QString());
    (void)endsTwoWordReaching(u"x"_s);
    (void)offerGroupPatterns();
    (void)discountGroupPatterns();
    (void)paymentTermPatterns();
    (void)marks();
}

} // namespace orvane::gate::vocabulary
