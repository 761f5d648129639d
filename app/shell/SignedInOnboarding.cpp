#include "app/shell/SignedInOnboarding.h"

#include "app/shell/AppModel.h"
#include "onboarding/model/OnboardingModel.h"

namespace orvane {

SignedInOnboarding* SignedInOnboarding::of(AppModel* app) {
    if (!app)
        return nullptr;
    if (auto* existing = app->findChild<SignedInOnboarding*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new SignedInOnboarding(app);
}

OnboardingModel* SignedInOnboarding::model() const {
    return m_model;
}

void SignedInOnboarding::adopt(std::unique_ptr<OnboardingModel> model) {
    if (m_model)
        m_model->deleteLater();
    m_model = model.release();
    if (m_model) {
        m_model->setParent(this);
        // A flow that finishes without an offer (none can be made here, or it was answered).
        OnboardingModel* adopted = m_model;
        connect(adopted, &OnboardingModel::changed, this, [this, adopted] {
            if (adopted == m_model && adopted->isFinished() && !adopted->passkeyOffer() && !adopted->isBusy())
                endPasskeyOffer();
        });
    }
    Q_EMIT modelChanged();
}

void SignedInOnboarding::endPasskeyOffer() {
    if (!m_model || m_model->passkeyOffer())
        return;
    // Later: the model may be in the middle of telling of its last change.
    m_model->deleteLater();
    m_model = nullptr;
    Q_EMIT modelChanged();
}

} // namespace orvane
