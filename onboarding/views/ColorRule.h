#pragma once

#include <QString>

class QColor;

namespace orvane {

// A style sheet rule that sets the text colour.
QString colorRule(const QColor& color);

} // namespace orvane
