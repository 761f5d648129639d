#include "app/assistant/AssistantSettingsParts.h"

#include <QLabel>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane {

QLabel* settingsNote(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(OrvaneFont::subheadline());
    label->setWordWrap(true);
    setLabelColor(label, OrvaneColor::textSecondary());
    return label;
}

void setLabelColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace orvane
