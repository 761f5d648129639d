/*
 * Builds a secondary button whose label and object name both come from the provider's display
 * name, and whose click starts that provider's sign-in on the model through run.
 */
#include "onboarding/views/ProviderSignInButton.h"

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "onboarding/views/StepViewSupport.h"

namespace orvane {

ProviderSignInButton::ProviderSignInButton(OnboardingModel* model, WebSignInProvider provider,
                                           OnboardingModel::AppleDoor door, QWidget* parent)
    : SecondaryActionButton(QStringLiteral("Continue with ") + displayName(provider), parent) {
    setObjectName(QStringLiteral("Provider") + displayName(provider));
    setIcon(OrvaneSymbols::icon(QStringLiteral("globe"), OrvaneColor::textPrimary()));
    // The handler holds a weak pointer, so a click after the model is destroyed does nothing.
    QPointer<OnboardingModel> weak = model;
    connect(this, &QPushButton::clicked, this, [weak, provider, door] {
        run(weak, [provider, door](OnboardingModel* m) { return m->signInWithProvider(provider, door); });
    });
}

} // namespace orvane
