#include "agent/reply/GateVocabulary.h"

#include "agent/reply/GateWordFilter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::vocabulary {

namespace {

// The rows of a tab-separated data file of the library, comments and blank lines left out.
QList<QStringList> rowsOf(const QString& resource) {
    QList<QStringList> rows;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    // As the view has the words: NFKC splits Thai's "ำ" in two, "m²" is "m2".
    const QString text = QString::fromUtf8(file.readAll()).normalized(QString::NormalizationForm_KC);
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        rows.append(line.split(u'\t'));
    }
    return rows;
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
};

const QList<KindWord>& kindWords() {
    static const QList<KindWord> words = [] {
        QList<KindWord> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/money-kinds.tsv"_s)) {
            if (row.size() >= 3)
                built.append({row[0], row[2], row.size() >= 4 && row[3] == u"word"_s});
        }
        return built;
    }();
    return words;
}

bool isWordUnit(QChar c) {
    if (c.unicode() < 0x80)
        return c.isLetter() || c == u'\'';
    return c.isLetter() || c.isMark();
}

// The scripts whose kind words stand anywhere in a run of letters: ideographs, Hangul with its
// glued particles, and Thai, which writes its words without blanks ("รับส่วนลด").
bool isIdeographic(QChar c) {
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

MoneyKinds::MoneyKinds(const QString& lowerClause) {
    // The rows by their first character, so that the clause is read once rather than once a row.
    static const FirstUnits<qsizetype> byFirst = [] {
        FirstUnits<qsizetype> built;
        const QList<KindWord>& words = kindWords();
        for (qsizetype row = 0; row < words.size(); ++row) {
            if (!words[row].word.isEmpty())
                built.add(words[row].word[0].unicode(), row);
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
    for (qsizetype i = 0; i < clause.size(); ++i) {
        // Inside a word only an ideograph starts one of the list's words: the others are read
        // where a word starts, and a place no word of the list starts at is passed over.
        const bool ideographic = clause[i].unicode() >= 0x0E00 && isIdeographic(clause[i]);
        if (!ideographic && i > 0 && isWordUnit(clause[i - 1]) && !isIdeographic(clause[i - 1]))
            continue;
        const QList<qsizetype>* rows = byFirst.startingWith(clause[i].unicode());
        if (!rows)
            continue;
        for (const qsizetype row : *rows) {
            if (clause.sliced(i).startsWith(words[row].word))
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
        if (!startsWordAt(lowerClause, row.word, found) || inLonger(found, found + row.word.size()))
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

} // namespace

bool isPlainPriceWord(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"plain"_s);
    return words.contains(lowerWord);
}

bool isNounLink(const QString& lowerWord) {
    static const QSet<QString> words = wordsOf(u":/orvane/gate/price-words.tsv"_s, u"link"_s);
    return words.contains(lowerWord);
}

QString figureNounName(const QString& lowerWord) {
    static const QList<std::pair<QString, QString>> stems = [] {
        QList<std::pair<QString, QString>> built;
        for (const QStringList& row : rowsOf(u":/orvane/gate/figure-nouns.tsv"_s)) {
            if (row.size() >= 3 && !row[2].isEmpty())
                built.append({row[2], row[0]});
        }
        return built;
    }();
    if (lowerWord.isEmpty())
        return {};
    // A stem of three letters or more stands for every word that starts with it.
    for (const auto& [stem, name] : stems) {
        if (lowerWord == stem || (stem.size() >= 3 && lowerWord.startsWith(stem)))
            return name;
    }
    return {};
}

bool isFigureNoun(const QString& lowerWord) {
    return !figureNounName(lowerWord).isEmpty();
}

bool isListJoiner(const QString& lowerWord) {
    static const QSet<QString> words{u"and"_s, u"und"_s, u"et"_s, u"y"_s,  u"e"_s,
                                     u"en"_s,  u"i"_s,   u"ve"_s, u"och"_s};
    return words.contains(lowerWord);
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
    static const QSet<char16_t> firsts = [] {
        QSet<char16_t> built;
        for (const QString& article : wordsOf(u":/orvane/gate/articles.tsv"_s, u"article"_s)) {
            if (!article.isEmpty()) {
                built.insert(article[0].unicode());
                built.insert(article[0].toUpper().unicode());
            }
        }
        return built;
    }();
    return firsts.contains(first.unicode());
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
            if (row.size() < 3)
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

void prepare() {
    (void)MoneyKinds(QString());
    (void)hasPrivateLead(QString());
    (void)fractionShare(QString());
    (void)shortNumber(QString());
    (void)mayBeFractionOrShortNumber(u"x");
    (void)inNumeralWord(u"x"_s, 0);
    (void)isPlainPriceWord(QString());
    (void)isNounLink(QString());
    (void)isListJoiner(QString());
    (void)isArticle(QString());
    (void)mayBeArticle(u"x");
    (void)mayStartArticle(u'x');
    (void)currencyAfterArticle(QString(), QString());
    (void)gluedWords();
}

} // namespace orvane::gate::vocabulary
