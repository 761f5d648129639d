#pragma once

// The small helpers the step views share: a label of plain text, and starting a model
// operation.

#include "onboarding/model/OnboardingModel.h"

#include <functional>
#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>

class QColor;
class QFont;
class QLabel;
class QWidget;

namespace orvane {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent);

// Starts a model operation in its own task; the view neither keeps nor cancels it.
void run(QPointer<OnboardingModel> model, const std::function<QCoro::Task<void>(OnboardingModel*)>& work);

} // namespace orvane
