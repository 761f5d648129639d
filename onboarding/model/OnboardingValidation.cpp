/*
 * Turns the draft and the typed account fields into either no value, meaning the person may go on,
 * or the sentence to show. The per-question check also drives the search for the first blocking
 * question, so both always agree. The email, password and code checks stand apart and take the
 * typed text directly. Nothing here changes the draft or keeps state beyond a few sentences built
 * once.
 */
#include "onboarding/model/OnboardingValidation.h"

#include "onboarding/model/OnboardingText.h"

namespace orvane::OnboardingValidation {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const QString& pickOne() {
    static const QString text = SentenceCopy::pickOne();
    return text;
}

const QString& pickAtLeastOne() {
    static const QString text = SentenceCopy::pickAtLeastOne();
    return text;
}

const QString& tooLong() {
    static const QString text =
        QStringLiteral("Keep it to ") + QString::number(otherLimit) + QStringLiteral(" characters or fewer.");
    return text;
}

// Blank is tested before length, and both use the trimmed text: 80 characters with spaces around
// them pass, 81 do not.
std::optional<QString> otherTextMessage(const QString& text, const QString& blankMessage) {
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty())
        return blankMessage;
    if (graphemeCount(trimmed) <= otherLimit)
        return std::nullopt;
    return tooLong();
}

// An empty optional means the question is answered. For role and industry, choosing "other" also
// requires its text.
std::optional<QString> message(OnboardingQuestion question, const OnboardingDraft& draft) {
    switch (question) {
    case OnboardingQuestion::name:
        return trimmedText(draft.name).isEmpty() ? std::optional(nameMissing) : std::nullopt;
    case OnboardingQuestion::role:
        if (!draft.role)
            return pickOne();
        if (*draft.role == SignupRole::other)
            return otherTextMessage(draft.roleOther, roleOtherMissing);
        return std::nullopt;
    case OnboardingQuestion::workspaceName:
        return trimmedText(draft.workspaceName).isEmpty() ? std::optional(workspaceMissing) : std::nullopt;
    case OnboardingQuestion::companySize:
        return draft.companySize ? std::nullopt : std::optional(pickOne());
    case OnboardingQuestion::industry:
        if (!draft.industryChoice)
            return pickOne();
        if (*draft.industryChoice == SignupIndustry::other)
            return otherTextMessage(draft.industryOther, industryOtherMissing);
        return std::nullopt;
    case OnboardingQuestion::clientType:
        return draft.clientType ? std::nullopt : std::optional(pickOne());
    case OnboardingQuestion::useCase:
        return draft.useCase ? std::nullopt : std::optional(pickOne());
    case OnboardingQuestion::work:
        // At least one choice is required, but unlike role and industry a blank "other" text does
        // not block.
        if (draft.work.isEmpty())
            return pickAtLeastOne();
        // Measured as typed, whether or not "other" is chosen.
        if (graphemeCount(draft.workOther) > otherLimit)
            return tooLong();
        return std::nullopt;
    case OnboardingQuestion::people:
        return draft.people.isEmpty() ? std::optional(pickAtLeastOne()) : std::nullopt;
    case OnboardingQuestion::tools:
        return draft.tools.isEmpty() ? std::optional(pickAtLeastOne()) : std::nullopt;
    }
    return std::nullopt;
}

// Follows the order of OnboardingQuestions::all(), so the earliest unanswered question is returned
// even when later ones block too.
std::optional<OnboardingQuestion> firstBlockingQuestion(const OnboardingDraft& draft) {
    for (OnboardingQuestion question : OnboardingQuestions::all()) {
        if (message(question, draft))
            return question;
    }
    return std::nullopt;
}

// Returns the trimmed, lower-case form, or none if the shape is wrong. This checks shape only, not
// whether the mailbox exists.
std::optional<QString> normalizedEmail(const QString& typed) {
    const QString text = trimmedText(typed).toLower();
    const qsizetype length = graphemeCount(text);
    if (length < emailMinimum || length > emailMaximum)
        return std::nullopt;
    // The ends are already trimmed, so this catches white space inside the address.
    for (QChar c : text) {
        if (c.isSpace())
            return std::nullopt;
    }
    // Empty parts are kept so that each @ counts: two of them give three pieces and fail, and a
    // leading one leaves an empty first piece.
    const QStringList pieces = text.split(QLatin1Char('@'), Qt::KeepEmptyParts);
    if (pieces.size() != 2 || pieces.at(0).isEmpty())
        return std::nullopt;
    const QString& domain = pieces.at(1);
    if (!domain.contains(QLatin1Char('.')) || domain.startsWith(QLatin1Char('.')) ||
        domain.endsWith(QLatin1Char('.')))
        return std::nullopt;
    return text;
}

std::optional<QString> emailMessage(const QString& typed) {
    return normalizedEmail(typed) ? std::nullopt : std::optional(invalidEmail);
}

// Length is judged first, so a short password gets the length sentence even when the two also
// differ. Nothing is trimmed: spaces count as characters.
std::optional<QString> passwordMessage(const QString& password, const QString& confirmation) {
    const qsizetype length = graphemeCount(password);
    if (length < passwordMinimum || length > passwordMaximum)
        return passwordLength;
    // An accented letter can be one code point or a letter plus a mark, depending on the keyboard.
    // Composing both sides first makes the two forms compare equal.
    if (password.normalized(QString::NormalizationForm_C) ==
        confirmation.normalized(QString::NormalizationForm_C))
        return std::nullopt;
    return passwordMismatch;
}

bool isValidCode(const QString& code) {
    // Both counts must be 6: five digits and a combining mark fill 6 code units but only 5
    // clusters, while digits outside the basic plane take two units each.
    if (graphemeCount(code) != codeLength || code.size() != codeLength)
        return false;
    for (QChar c : code) {
        if (!c.isNumber())
            return false;
    }
    return true;
}

} // namespace orvane::OnboardingValidation
