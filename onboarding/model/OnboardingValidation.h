/*
 * Holds the limits and sentences of the sign-up checks next to the functions that apply them. The
 * functions returning an optional sentence give none when the input passes, while normalizedEmail
 * gives none when it fails. The sentences also serve as identifiers, since AccountStepView
 * compares them to pick the field to mark.
 */
#pragma once

// Whether the person may move on in the sign-up flow, and the sentence shown when not.

#include "onboarding/model/OnboardingDraft.h"

#include <optional>
#include <QString>

namespace orvane::OnboardingValidation {

// Counted in grapheme clusters, like the email and password limits below.
inline constexpr int otherLimit = 80;
inline constexpr int emailMinimum = 3;
inline constexpr int emailMaximum = 320;
// The passwordLength sentence spells out both password limits, so a change here needs the same
// change there.
inline constexpr int passwordMinimum = 12;
inline constexpr int passwordMaximum = 128;
// The codeInvalid sentence names this length in words of its own and must be kept in step.
inline constexpr int codeLength = 6;

inline const QString nameMissing = QStringLiteral("Add your name to continue.");
inline const QString workspaceMissing = QStringLiteral("Name the workspace to continue.");
const QString& pickOne();
const QString& pickAtLeastOne();
inline const QString roleOtherMissing = QStringLiteral("Say what you do.");
inline const QString industryOtherMissing = QStringLiteral("Say what kind of work it is.");
const QString& tooLong();
// Must differ from the other account sentences, or the wrong field would be marked.
inline const QString invalidEmail = QStringLiteral("Enter a valid email address.");
inline const QString passwordLength = QStringLiteral("Choose a password between 12 and 128 characters.");
inline const QString passwordMismatch = QStringLiteral("The passwords do not match.");
inline const QString codeInvalid = QStringLiteral("Enter the 6-digit code from your email.");

std::optional<QString> message(OnboardingQuestion question, const OnboardingDraft& draft);
// The first question, in order, that blocks; none when all are answered.
std::optional<OnboardingQuestion> firstBlockingQuestion(const OnboardingDraft& draft);
std::optional<QString> otherTextMessage(const QString& text, const QString& blankMessage);
std::optional<QString> normalizedEmail(const QString& typed);
std::optional<QString> emailMessage(const QString& typed);
std::optional<QString> passwordMessage(const QString& password, const QString& confirmation);
bool isValidCode(const QString& code);

} // namespace orvane::OnboardingValidation
