#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace orvane {

// A wrapping explanation in the subheadline style and the secondary text colour.
QLabel* settingsNote(const QString& text, QWidget* parent);
// Paints a label's text in a colour of the design tokens.
void setLabelColor(QLabel* label, const class QColor& color);

} // namespace orvane
