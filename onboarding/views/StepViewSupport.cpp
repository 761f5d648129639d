/*
 * Implements the step views' wrapped label and their way of starting model work.
 */
#include "onboarding/views/StepViewSupport.h"

#include "onboarding/views/ColorRule.h"

#include <QLabel>

namespace orvane {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setStyleSheet(colorRule(color));
    return label;
}

// The pointer is tested once, before the start; the returned task is dropped, so callers get no
// result.
void run(QPointer<OnboardingModel> model, const std::function<QCoro::Task<void>(OnboardingModel*)>& work) {
    if (model)
        work(model.data());
}

} // namespace orvane
