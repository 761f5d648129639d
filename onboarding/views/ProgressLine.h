#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "onboarding/model/OnboardingDraft.h"

#include <QSize>

class QVariantAnimation;

namespace orvane {

// A thin line showing how far through the twelve steps the flow is.
class ProgressLine : public QWidget {
    Q_OBJECT
public:
    explicit ProgressLine(QWidget* parent = nullptr);
    void setStep(const OnboardingStep& step);
    double fraction() const { return m_fraction; }
    QSize sizeHint() const override { return {120, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace orvane
