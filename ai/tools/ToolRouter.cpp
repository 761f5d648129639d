/*
 * Decides which tool groups a message needs. route() scores the message against each group's
 * keywords, lets keywordPick() choose from the scores, and depending on the strategy asks the
 * language model through classify() before it settles for a fixed fallback. Whether the
 * configuration is standard runs through all of it: it selects the keyword matching, the tie
 * order, the prompt and the record the model fills in. The rest gives strategies and decision
 * sources their raw text and reads it back.
 */
#include "ai/tools/ToolRouter.h"

#include "ai/providers/LanguageModelProvider.h"

#include <algorithm>
#include <array>

namespace orvane {

// The cast holds only while the argument enum lists its areas in the order of ToolGroup's first
// six; `waiting` is 3 in both.
ToolGroup toToolGroup(ToolGroupArgument area) {
    return static_cast<ToolGroup>(static_cast<int>(area));
}

ToolGroup toToolGroup(AgentToolGroupArgument area) {
    return static_cast<ToolGroup>(static_cast<int>(area));
}

namespace {

// The names "first" and "second" are also the keys under which both choice records are coded, so
// schema and coding have to change together.
template <class Area>
DynamicSchema choiceSchema(const char* typeName) {
    return argument::record(
        typeName, {argument::choice<Area>("first", "The area most likely needed.", true),
                   argument::choice<Area>("second", "A second area, only when clearly needed.", false)});
}

// Ties among equal scores outside the standard configuration: the narrowest areas first.
constexpr std::array<ToolGroup, 10> extendedTieOrder = {
    ToolGroup::knowledge, ToolGroup::inbox,  ToolGroup::initiatives, ToolGroup::invoices,
    ToolGroup::planning,  ToolGroup::people, ToolGroup::clients,     ToolGroup::waiting,
    ToolGroup::lookups,   ToolGroup::work};

// A lower rank wins a tie: `knowledge` has 0 and `work` 9. A group absent from the order would
// rank 10, behind the others.
int tieRank(ToolGroup group) {
    return static_cast<int>(std::find(extendedTieOrder.begin(), extendedTieOrder.end(), group) -
                            extendedTieOrder.begin());
}

QString instructions(const QList<ToolGroup>& groups, QString (*describe)(ToolGroup)) {
    QStringList lines{QStringLiteral("Classify which Orvane areas a message needs. Areas:")};
    for (ToolGroup group : groups)
        lines.append(QStringLiteral("- ") + toWire(group) + QStringLiteral(": ") + describe(group));
    lines.append(
        QStringLiteral("Pick the one area most likely needed, and a second only when clearly needed."));
    return lines.join(QLatin1Char('\n'));
}

// Apostrophe and hyphen count as part of a word, so keywords such as "who's" and "follow-up"
// survive normalising in one piece.
bool isWordCharacter(char32_t c) {
    if (c == U'\'' || c == U'-')
        return true;
    if (QChar::isLetterOrNumber(c))
        return true;
    // Combining marks are kept so that a letter followed by a separate accent does not split its
    // word in two.
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

} // namespace

DynamicSchema ToolGroupChoice::generationSchema() {
    return choiceSchema<ToolGroupArgument>("ToolGroupChoice");
}

QString ToolGroupChoice::jsonSchema() {
    static const QString text = toolJSONSchema<ToolGroupChoice>();
    return text;
}

DynamicSchema AgentToolGroupChoice::generationSchema() {
    return choiceSchema<AgentToolGroupArgument>("AgentToolGroupChoice");
}

QString AgentToolGroupChoice::jsonSchema() {
    static const QString text = toolJSONSchema<AgentToolGroupChoice>();
    return text;
}

ToolRouter::Decision::Decision(ToolGroupSet groups_, std::optional<ToolGroup> primary_, Source source_,
                               QMap<ToolGroup, int> scores_)
    : groups(std::move(groups_))
    , source(source_)
    , scores(std::move(scores_)) {
    // Reads the member, since `groups_` has been moved from. Without a given primary it takes the
    // first group in enum order, not the best-scoring one, so route() passes the primary itself
    // when it has a pick.
    primary = primary_ ? *primary_ : (groups.isEmpty() ? ToolGroup::work : groups.groups().first());
}

// The limit is raised to at least 1: with 0, classify() could return an empty list, and route()
// takes its first element.
ToolRouter::ToolRouter(Strategy strategy_, QList<ToolGroup> groups_, int maximumGroups_,
                       QMap<ToolGroup, QStringList> vocabulary_)
    : strategy(strategy_)
    , groups(std::move(groups_))
    , maximumGroups(std::max(1, maximumGroups_))
    , vocabulary(std::move(vocabulary_)) {}

// Works on whole code points, so a letter stored as a surrogate pair is judged as one character.
// "Follow-up: ACME, now!" becomes "follow-up acme now".
QString ToolRouter::normalise(const QString& text) {
    const QList<uint> scalars = text.toLower().toUcs4();
    QString spaced;
    spaced.reserve(text.size());
    for (uint scalar : scalars) {
        const auto c = static_cast<char32_t>(scalar);
        if (isWordCharacter(c))
            spaced.append(QString::fromUcs4(&c, 1));
        else
            spaced.append(QLatin1Char(' '));
    }
    return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// One vocabulary entry is enough to make the router non-standard, even for a standard group. An
// empty group list with no vocabulary counts as standard.
bool ToolRouter::isStandardConfiguration() const {
    if (!vocabulary.isEmpty())
        return false;
    return std::all_of(groups.begin(), groups.end(),
                       [](ToolGroup group) { return assistantToolGroups().contains(group); });
}

// Each keyword adds to its group's score at most once, however often the message repeats it.
// Groups that match nothing are left out of the result.
QMap<ToolGroup, int> ToolRouter::scores(const QString& message) const {
    const bool standard = isStandardConfiguration();
    QString text = message;
    if (!standard) {
        // Curly quotes are not word characters, so without this step a typographic "who's" would
        // fall apart into "who" and "s". The standard configuration scores the text without it.
        text.replace(QChar(0x2019), QLatin1Char('\''));
        text.replace(QChar(0x2018), QLatin1Char('\''));
    }
    const QString normalised = normalise(text);
    const QStringList words = normalised.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The leading space lets a phrase at the very start of the message match the search for a
    // space followed by the phrase.
    const QString padded = QLatin1Char(' ') + normalised + QLatin1Char(' ');

    QMap<ToolGroup, int> out;
    for (ToolGroup group : groups) {
        // A vocabulary entry replaces the built-in list outright; the two are not merged.
        const QStringList& list = vocabulary.contains(group) ? vocabulary[group] : toolGroupKeywords(group);
        int score = 0;
        for (const QString& raw : list) {
            const QString keyword = normalise(raw);
            // An entry made only of punctuation normalises to nothing, and an empty prefix would
            // match every word.
            if (keyword.isEmpty())
                continue;
            if (keyword.contains(QLatin1Char(' '))) {
                // A phrase must begin at a word start, but its end is open: "follow up" is also
                // found in "follow ups". Outside the standard configuration it weighs twice as
                // much as a single word.
                if (padded.contains(QLatin1Char(' ') + keyword))
                    score += standard ? 1 : 2;
                continue;
            }
            // Standard matching takes any prefix, so "bill" finds "billing". Otherwise a keyword
            // under five characters needs the whole word or its plural in "s": "bill" then finds
            // "bills" but not "billing".
            const bool counts = std::any_of(words.begin(), words.end(), [&](const QString& word) {
                if (standard || keyword.size() >= 5)
                    return word.startsWith(keyword);
                return word == keyword || word == keyword + QLatin1Char('s');
            });
            if (counts)
                ++score;
        }
        if (score > 0)
            out.insert(group, score);
    }
    return out;
}

QList<ToolGroup> ToolRouter::keywordPick(const QMap<ToolGroup, int>& scores) const {
    QList<ToolGroup> scored;
    for (auto it = scores.begin(); it != scores.end(); ++it) {
        if (it.value() > 0)
            scored.append(it.key());
    }
    if (scored.isEmpty())
        return {};
    const bool standard = isStandardConfiguration();
    // No two groups share a rank, so the order is fully determined. A 1 to 1 tie between `work`
    // and `invoices` goes to `work` in the standard configuration and to `invoices` outside it.
    std::sort(scored.begin(), scored.end(), [&](ToolGroup a, ToolGroup b) {
        if (scores[a] != scores[b])
            return scores[a] > scores[b];
        return standard ? a < b : tieRank(a) < tieRank(b);
    });
    QList<ToolGroup> pick{scored.first()};
    // The runner-up stays if it has at least half the top score. Against 5, a 3 stays (6 >= 5) and
    // a 2 goes (4 < 5); doubling avoids the rounding of 5 / 2, which would let the 2 in.
    if (scored.size() > 1 && 2 * scores[scored[1]] >= scores[scored[0]])
        pick.append(scored[1]);
    return pick.mid(0, maximumGroups);
}

const QString& ToolRouter::standardInstructions() {
    static const QString text = instructions(assistantToolGroups(), &areaDescription);
    return text;
}

QString ToolRouter::agentInstructions(const QList<ToolGroup>& groups) {
    return instructions(groups, &agentAreaDescription);
}

// The arguments are taken by value because the coroutine still needs them after it suspends. An
// empty optional means no usable answer, and a returned list has at least one group.
QCoro::Task<std::optional<QList<ToolGroup>>>
ToolRouter::classify(QString message, std::shared_ptr<LanguageModelProvider> provider,
                     CancellationToken cancel) const {
    const GenerationSettings settings{0.0, 40};
    QList<ToolGroup> answered;
    try {
        // The two records have different types, so each branch converts its answer to ToolGroup,
        // and the filtering below is shared.
        if (isStandardConfiguration()) {
            const auto choice = co_await provider->generate<ToolGroupChoice>(standardInstructions(), message,
                                                                             settings, cancel);
            answered.append(toToolGroup(choice.first));
            if (choice.second)
                answered.append(toToolGroup(*choice.second));
        } else {
            const auto choice = co_await provider->generate<AgentToolGroupChoice>(agentInstructions(groups),
                                                                                  message, settings, cancel);
            answered.append(toToolGroup(choice.first));
            if (choice.second)
                answered.append(toToolGroup(*choice.second));
        }
    } catch (...) {
        // any failure of the model means it gave no answer; the router falls back
        co_return std::nullopt;
    }
    // Keeps the model's order, so its first usable area becomes the primary. Areas this router
    // does not offer and a second equal to the first are dropped.
    QList<ToolGroup> collected;
    for (ToolGroup group : answered) {
        if (groups.contains(group) && !collected.contains(group))
            collected.append(group);
    }
    if (collected.isEmpty())
        co_return std::nullopt;
    co_return collected.mid(0, maximumGroups);
}

// Under `hybrid` a keyword hit returns without calling the model. The keyword scores go into the
// decision whichever way it was reached.
QCoro::Task<ToolRouter::Decision> ToolRouter::route(QString message,
                                                    std::shared_ptr<LanguageModelProvider> provider,
                                                    CancellationToken cancel) const {
    const ToolRouter self = *this; // the caller's router may change while the model answers
    const QMap<ToolGroup, int> scored = self.scores(message);
    const QList<ToolGroup> pick = self.keywordPick(scored);
    // The set sorts its groups, so the best one is passed separately: a pick of `clients`, `work`
    // is stored as {work, clients} with `clients` as primary.
    if (self.strategy != Strategy::model && !pick.isEmpty())
        co_return Decision(ToolGroupSet(pick), pick.first(), Decision::Source::keywords, scored);
    // A null provider skips the model and leads straight to the fallback.
    if (self.strategy != Strategy::keywords && provider) {
        if (const auto answer = co_await self.classify(message, provider, cancel))
            co_return Decision(ToolGroupSet(*answer), answer->first(), Decision::Source::model, scored);
    }
    co_return Decision(ToolGroupSet::workOnly(), std::nullopt, Decision::Source::fallback, scored);
}

// `hybrid` leaves the switch and shares the final return, so every path yields a text. With no
// default label, compilers can warn when a new enumerator is not handled.
QString toWire(ToolRouter::Strategy strategy) {
    switch (strategy) {
    case ToolRouter::Strategy::keywords:
        return QStringLiteral("keywords");
    case ToolRouter::Strategy::model:
        return QStringLiteral("model");
    case ToolRouter::Strategy::hybrid:
        break;
    }
    return QStringLiteral("hybrid");
}

QString toWire(ToolRouter::Decision::Source source) {
    switch (source) {
    case ToolRouter::Decision::Source::keywords:
        return QStringLiteral("keywords");
    case ToolRouter::Decision::Source::model:
        return QStringLiteral("model");
    case ToolRouter::Decision::Source::fallback:
        break;
    }
    return QStringLiteral("fallback");
}

namespace {

// Compares against toWire(), so reading and writing share one spelling. Only the listed cases can
// be decoded: a new enumerator must be added to the caller's list as well.
template <class E>
E decodeRaw(JsonRef value, const CodingPath& path, std::initializer_list<E> cases, const char* typeName) {
    if (!value.isString())
        coding::throwMismatch(path, "String", value);
    const QString text = value.toString();
    for (E candidate : cases) {
        if (toWire(candidate) == text)
            return candidate;
    }
    throw DecodingError::dataCorrupted(path, QStringLiteral("Cannot initialize ") +
                                                 QString::fromLatin1(typeName) +
                                                 QStringLiteral(" from invalid String value ") + text);
}

} // namespace

ToolRouter::Strategy JsonCodec<ToolRouter::Strategy>::decode(JsonRef value, const CodingPath& path) {
    using S = ToolRouter::Strategy;
    return decodeRaw(value, path, {S::keywords, S::model, S::hybrid}, name);
}

ToolRouter::Decision::Source JsonCodec<ToolRouter::Decision::Source>::decode(JsonRef value,
                                                                             const CodingPath& path) {
    using S = ToolRouter::Decision::Source;
    return decodeRaw(value, path, {S::keywords, S::model, S::fallback}, name);
}

} // namespace orvane
