#pragma once

#include <QObject>
#include <QPointer>

#include "onboarding/model/OnboardingModel.h"

#include <memory>

namespace orvane {

class AppModel;

// The sign-up flow's model once its sign-in went through, kept while it may still offer a
// passkey, which the main window shows. It goes when the offer has been answered or the flow
// finishes without one. A child of the application model, made on first use.
class SignedInOnboarding : public QObject {
    Q_OBJECT
public:
    static SignedInOnboarding* of(AppModel* app);

    OnboardingModel* model() const;
    void adopt(std::unique_ptr<OnboardingModel> model);
    // The offer's sheet has gone: the model goes too unless it still offers a passkey.
    void endPasskeyOffer();

Q_SIGNALS:
    void modelChanged();

private:
    using QObject::QObject;
    QPointer<OnboardingModel> m_model;
};

} // namespace orvane
