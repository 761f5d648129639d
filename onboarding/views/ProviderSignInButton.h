#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPushButton>

#include "onboarding/model/OnboardingModel.h"
#include "onboarding/views/SecondaryActionButton.h"

namespace orvane {

// A web provider's door: "Continue with Google" or "Continue with Microsoft".
class ProviderSignInButton : public SecondaryActionButton {
    Q_OBJECT
public:
    ProviderSignInButton(OnboardingModel* model, WebSignInProvider provider, OnboardingModel::AppleDoor door,
                         QWidget* parent = nullptr);
};

} // namespace orvane
