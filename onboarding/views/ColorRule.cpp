#include "onboarding/views/ColorRule.h"

#include "design/tokens/OrvaneColor.h"

namespace orvane {

QString colorRule(const QColor& color) {
    return QStringLiteral("color: %1;").arg(styleColor(color));
}

} // namespace orvane
