/*
 * Styles the free-text field and trims what a person types before passing it on through
 * answerEdited().
 */
#include "onboarding/views/OtherField.h"

#include "design/tokens/OrvaneTokens.h"
#include "onboarding/model/OnboardingText.h"
#include "onboarding/model/OnboardingValidation.h"
#include "onboarding/views/HeroFieldStyle.h"

#include <algorithm>

namespace orvane {

OtherField::OtherField(const QString& placeholder, QWidget* parent)
    : QLineEdit(parent) {
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    styleHeroField(this, false);
    setFont(OrvaneFont::body());
    // Cut to the limit on every edit, counting the characters a person sees.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (graphemeCount(text) > OnboardingValidation::otherLimit) {
            // setText() sends the cursor to the end, so its place is put back, held within the
            // shortened text. It does not emit textEdited, so this handler does not run again.
            const int cursor = cursorPosition();
            setText(graphemePrefix(text, OnboardingValidation::otherLimit));
            setCursorPosition(std::min<int>(cursor, static_cast<int>(this->text().size())));
        }
        Q_EMIT answerEdited(this->text());
    });
}

} // namespace orvane
