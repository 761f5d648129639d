#pragma once

// The closed answer lists of the sign-up questions and the record that carries all the
// answers to the service. Each option has a wire value, a label for its question's list
// and the words it puts into the sign-up sentence (none for the typed "other" answers).
// Unlike the service's lenient enumerations, these keep no unknown values.

#include "api/core/Coding.h"

#include <array>
#include <optional>
#include <QList>
#include <QString>

namespace orvane {

enum class SignupRole {
    founder,
    engineering,
    product,
    design,
    operations,
    sales,
    customerSuccess,
    siteLead,
    office,
    bookkeeping,
    other
};
enum class SignupCompanySize { upTo15, upTo50, upTo200, upTo500, upTo1000, over1000 };
enum class SignupIndustry {
    software,
    consulting,
    agency,
    construction,
    professionalServices,
    manufacturing,
    healthcare,
    nonprofit,
    trades,
    photography,
    retail,
    other
};
enum class SignupClientType { people, businesses, both };
enum class SignupGoal { leads, jobs, billing, exploring };
enum class SignupWork { projects, pipeline, service, invoicing, notes, other };
enum class SignupPeople { solo, team, clients, agents };
enum class SignupAgent { chatgpt, claude, gemini, grok, other };
enum class SignupTool {
    salesforce,
    hubspot,
    pipedrive,
    zoho,
    dynamics,
    linear,
    jira,
    asana,
    monday,
    notion,
    spreadsheets,
    email,
    nothingYet
};

// One row per case, in declaration order. A null phrase means the person types the words.
struct SentenceOptionRow {
    QLatin1StringView raw;
    const char16_t* label;
    const char16_t* phrase;
};

template <class E>
struct SentenceOptionTable;

#define ORVANE_SENTENCE_OPTION_TABLE(Type, Count)                                                            \
    template <>                                                                                              \
    struct SentenceOptionTable<Type> {                                                                       \
        static constexpr const char* name = #Type;                                                           \
        static const std::array<SentenceOptionRow, Count> rows;                                              \
    };

ORVANE_SENTENCE_OPTION_TABLE(SignupRole, 11)
ORVANE_SENTENCE_OPTION_TABLE(SignupCompanySize, 6)
ORVANE_SENTENCE_OPTION_TABLE(SignupIndustry, 12)
ORVANE_SENTENCE_OPTION_TABLE(SignupClientType, 3)
ORVANE_SENTENCE_OPTION_TABLE(SignupGoal, 4)
ORVANE_SENTENCE_OPTION_TABLE(SignupWork, 6)
ORVANE_SENTENCE_OPTION_TABLE(SignupPeople, 4)
ORVANE_SENTENCE_OPTION_TABLE(SignupAgent, 5)
ORVANE_SENTENCE_OPTION_TABLE(SignupTool, 13)
#undef ORVANE_SENTENCE_OPTION_TABLE

template <class E>
concept SentenceOption = requires {
    SentenceOptionTable<E>::rows;
};

template <SentenceOption E>
const SentenceOptionRow& sentenceOptionRow(E option) {
    return SentenceOptionTable<E>::rows[static_cast<size_t>(option)];
}

// The wire value, which is also the option's identity.
template <SentenceOption E>
QString toWire(E option) {
    return QString(sentenceOptionRow(option).raw);
}

template <SentenceOption E>
QString sentenceLabel(E option) {
    return QString::fromUtf16(sentenceOptionRow(option).label);
}

template <SentenceOption E>
std::optional<QString> sentencePhrase(E option) {
    const char16_t* phrase = sentenceOptionRow(option).phrase;
    if (!phrase)
        return std::nullopt;
    return QString::fromUtf16(phrase);
}

// Exact wire values only: no trimming, letter case matters.
template <SentenceOption E>
std::optional<E> sentenceOptionFromWire(QStringView text) {
    const auto& rows = SentenceOptionTable<E>::rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (text == rows[i].raw)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

template <SentenceOption E>
QList<E> allSentenceOptions() {
    QList<E> cases;
    for (size_t i = 0; i < SentenceOptionTable<E>::rows.size(); ++i)
        cases.append(static_cast<E>(i));
    return cases;
}

template <SentenceOption E>
struct JsonCodec<E> {
    static constexpr const char* name = SentenceOptionTable<E>::name;
    static E decode(JsonRef value, const CodingPath& path) {
        if (!value.isString())
            coding::throwMismatch(path, "String", value);
        const QString text = value.toString();
        if (const auto option = sentenceOptionFromWire<E>(text))
            return *option;
        throw DecodingError::dataCorrupted(path,
                                           QStringLiteral("Cannot initialize %1 from invalid String value %2")
                                               .arg(QString::fromLatin1(name), text));
    }
    static QJsonValue encode(E value) { return toWire(value); }
};

// A named section of the tool question.
struct SignupToolGroup {
    QString name;
    QList<SignupTool> options;

    friend bool operator==(const SignupToolGroup&, const SignupToolGroup&) = default;
};

// "CRM", "Projects & docs" and "Other"; every tool lies in exactly one.
const QList<SignupToolGroup>& signupToolGroups();

struct SentenceAnswers {
    QString name;
    SignupRole role = SignupRole::founder;
    std::optional<QString> roleOther;
    QString workspaceName;
    SignupCompanySize companySize = SignupCompanySize::upTo15;
    SignupIndustry industryChoice = SignupIndustry::software;
    std::optional<QString> industryOther;
    SignupClientType clientType = SignupClientType::people;
    SignupGoal useCase = SignupGoal::leads;
    QList<SignupWork> work;
    std::optional<QString> workOther;
    QList<SignupPeople> people;
    QList<SignupAgent> agents;
    QList<SignupTool> tools;

    friend bool operator==(const SentenceAnswers&, const SentenceAnswers&) = default;
};

template <>
struct JsonCodec<SentenceAnswers> {
    static constexpr const char* name = "SentenceAnswers";
    static SentenceAnswers decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const SentenceAnswers& value);
};

} // namespace orvane
