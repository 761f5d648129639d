#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace orvane {

class AppModel;

// "Use AI in Orvane": the assistant's switch, else the stored one (nothing stored is on). With
// it off nothing in the settings contacts a model server.
bool aiEnabledIn(const AppModel* app);

// A wrapping explanation in the subheadline style and the secondary text colour.
QLabel* settingsNote(const QString& text, QWidget* parent);
// Paints a label's text in a colour of the design tokens.
void setLabelColor(QLabel* label, const class QColor& color);

} // namespace orvane
