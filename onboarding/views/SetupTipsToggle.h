#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QCheckBox>

#include "onboarding/model/OnboardingModel.h"

#include <QPointer>

namespace orvane {

class SetupTipsToggle : public QCheckBox {
    Q_OBJECT
public:
    explicit SetupTipsToggle(OnboardingModel* model, QWidget* parent = nullptr);
    void render();

private:
    QPointer<OnboardingModel> m_model;
};

} // namespace orvane
