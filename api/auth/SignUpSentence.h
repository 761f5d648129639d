#pragma once

// The sign-up questions shown as one growing sentence, filled in one blank at a time:
// the blanks, the words each answer puts into its blank, the runs of fixed text and
// blanks, and the fixed texts of the questions.

#include "api/auth/SentenceOptions.h"

#include <array>
#include <optional>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

// In sentence order; the value is the blank's order.
enum class SentenceBlank {
    name,
    role,
    workspaceName,
    companySize,
    industry,
    clientType,
    useCase,
    work,
    people,
    tools,
    email
};

const std::array<SentenceBlank, 11>& allSentenceBlanks();
inline int order(SentenceBlank blank) {
    return static_cast<int>(blank);
}
QString toWire(SentenceBlank blank);
std::optional<SentenceBlank> sentenceBlankFromWire(const QString& text);
// The word an empty blank shows.
QString placeholder(SentenceBlank blank);

// One piece of the rendered sentence: fixed text, a blank with its words, or an empty blank.
struct SentenceRun {
    enum class Kind { text, filled, empty };

    Kind kind = Kind::text;
    std::optional<SentenceBlank> blank; // for filled and empty runs
    QString text;                       // the fixed text, or the words of a filled blank

    static SentenceRun fixed(QString text) { return {Kind::text, std::nullopt, std::move(text)}; }
    static SentenceRun filled(SentenceBlank blank, QString words) {
        return {Kind::filled, blank, std::move(words)};
    }
    static SentenceRun empty(SentenceBlank blank) { return {Kind::empty, blank, QString()}; }

    friend bool operator==(const SentenceRun&, const SentenceRun&) = default;
};

// Texts joined for a sentence: "x", "x and y", "x, y and z".
QString sentenceList(const QList<QString>& texts);

struct SentencePhrases {
    std::optional<QString> name;
    std::optional<SignupRole> role;
    std::optional<QString> roleOther;
    std::optional<QString> workspaceName;
    std::optional<SignupCompanySize> companySize;
    std::optional<SignupIndustry> industryChoice;
    std::optional<QString> industryOther;
    std::optional<SignupClientType> clientType;
    std::optional<SignupGoal> useCase;
    QList<SignupWork> work;
    std::optional<QString> workOther;
    QList<SignupPeople> people;
    QList<SignupAgent> agents;
    QList<SignupTool> tools;
    std::optional<QString> email;

    static SentencePhrases empty() { return {}; }
    static SentencePhrases fromAnswers(const SentenceAnswers& answers, std::optional<QString> email);

    // The words of a blank; none when the blank has none.
    std::optional<QString> phrase(SentenceBlank blank) const;
    // The sentence up to and including `blank`; through `email` it ends with ".".
    QList<SentenceRun> runs(SentenceBlank through = SentenceBlank::email) const;
    // The first of name to tools without words; `email` once those all have words.
    SentenceBlank firstOpenBlank() const;

    friend bool operator==(const SentencePhrases&, const SentencePhrases&) = default;
};

// The fixed texts of the sign-up questions.
namespace SentenceCopy {

const std::array<QString, 11>& connectives(); // the i-th stands before the blank of order i
QString ending();
QString question(SentenceBlank blank);
QString hint(SentenceBlank blank, const std::optional<QString>& workspaceKey = std::nullopt);

QString intro();
QString pickOne();
QString pickAtLeastOne();
QString agentsQuestion();
QString rolePlaceholder();
QString industryPlaceholder();
QString workOtherPlaceholder();
QString setupTipsLabel();

} // namespace SentenceCopy

} // namespace orvane
