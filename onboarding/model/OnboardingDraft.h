#pragma once

// The answers and account fields of an unfinished sign-up, the ten questions and the steps of
// the flow. Plain values; the model saves the draft in the settings on every change.

#include "api/auth/HandoffRecords.h"
#include "api/auth/SignUpSentence.h"

#include <array>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

enum class OnboardingQuestion {
    name,
    role,
    workspaceName,
    companySize,
    industry,
    clientType,
    useCase,
    work,
    people,
    tools
};

namespace OnboardingQuestions {
const std::array<OnboardingQuestion, 10>& all();
std::optional<OnboardingQuestion> fromRaw(int raw);
inline int raw(OnboardingQuestion question) {
    return static_cast<int>(question);
}
std::optional<OnboardingQuestion> next(OnboardingQuestion question);
inline bool isLast(OnboardingQuestion question) {
    return question == OnboardingQuestion::tools;
}
// The sentence blank the question fills.
inline SentenceBlank blank(OnboardingQuestion question) {
    return static_cast<SentenceBlank>(raw(question));
}
} // namespace OnboardingQuestions

struct OnboardingStep {
    enum class Kind { question, account, otp, done };

    Kind kind = Kind::question;
    OnboardingQuestion question = OnboardingQuestion::name; // for `question` only

    static OnboardingStep ask(OnboardingQuestion q) { return {Kind::question, q}; }
    static OnboardingStep account() { return {Kind::account, OnboardingQuestion::name}; }
    static OnboardingStep otp() { return {Kind::otp, OnboardingQuestion::name}; }
    static OnboardingStep done() { return {Kind::done, OnboardingQuestion::name}; }

    std::optional<OnboardingQuestion> questionValue() const {
        if (kind == Kind::question)
            return question;
        return std::nullopt;
    }
    // 1-based position for the progress line; `done` counts as the last step.
    int number() const;
    static constexpr int count = 12;

    friend bool operator==(const OnboardingStep& a, const OnboardingStep& b) {
        return a.kind == b.kind && (a.kind != Kind::question || a.question == b.question);
    }
};

size_t qHash(const OnboardingStep& step, size_t seed = 0);

// A sign-in the service accepted that still waits for the answers.
struct AppleContinuation {
    QString token;
    QDateTime expiresAt;
    std::optional<QString> email;
    QString userID;

    static constexpr int lifetimeSeconds = 600;
    bool isValid(const QDateTime& now) const { return now < expiresAt; }
    friend bool operator==(const AppleContinuation&, const AppleContinuation&) = default;
};

struct ProviderContinuation {
    WebSignInProvider provider = WebSignInProvider::google;
    QString token;
    QDateTime expiresAt;

    static constexpr int lifetimeSeconds = 600;
    bool isValid(const QDateTime& now) const { return now < expiresAt; }
    friend bool operator==(const ProviderContinuation&, const ProviderContinuation&) = default;
};

struct OnboardingDraft {
    QString name;
    std::optional<SignupRole> role;
    QString roleOther;
    QString workspaceName;
    std::optional<SignupCompanySize> companySize;
    std::optional<SignupIndustry> industryChoice;
    QString industryOther;
    std::optional<SignupClientType> clientType;
    std::optional<SignupGoal> useCase;
    QList<SignupWork> work;
    QString workOther;
    QList<SignupPeople> people;
    QList<SignupAgent> agents;
    QList<SignupTool> tools;
    QString email;
    bool setupTipsOptIn = false;
    // The three secrets below never reach the settings file (see `encodeForSettings`).
    std::optional<QString> signupProof;
    std::optional<AppleContinuation> apple;
    std::optional<ProviderContinuation> provider;
    OnboardingStep resumeStep = OnboardingStep::ask(OnboardingQuestion::name);
    QDateTime updatedAt;

    static OnboardingDraft fresh(const QDateTime& now);

    bool isBlank() const;
    SentencePhrases phrases() const;
    std::optional<SentenceAnswers> answers() const;
    // Keeps only the secrets-free fields: the settings file is plain text on disk, so the
    // sign-up proof and the continuation tokens stay in memory.
    OnboardingDraft withoutSecrets() const;
    bool hasSecrets() const { return signupProof || apple || provider; }

    void togglePeople(SignupPeople option);
    void toggleTool(SignupTool option);
    void toggleWork(SignupWork option);
    void toggleAgent(SignupAgent option);

    // The JSON object of the draft, keys sorted. Decoding is strict about the keys that are
    // always written; it returns none for anything that does not fit.
    QByteArray encode() const;
    static std::optional<OnboardingDraft> decode(const QByteArray& bytes);

    friend bool operator==(const OnboardingDraft&, const OnboardingDraft&) = default;
};

} // namespace orvane
