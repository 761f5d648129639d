/*
 * Answers whether AI is switched on and builds labels for explanatory settings text, with
 * settingsNote colouring its label through setLabelColor.
 */
#include "app/assistant/AssistantSettingsParts.h"

#include <QLabel>

#include "kit/app/Settings.h"
#include "kit/platform/DefaultsSuite.h"

#include "app/assistant/AssistantModel.h"
#include "app/shell/AppModel.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane {

bool aiEnabledIn(const AppModel* app) {
    if (app && app->assistant())
        return app->assistant()->enabled();
    // Without an assistant the stored switch decides; with no app or settings to read, AI counts
    // as on.
    if (!app || !app->settings())
        return true;
    const DefaultsSuite& defaults = app->settings()->defaults();
    // An absent key counts as on, so only a stored false turns AI off.
    return !defaults.contains(AssistantModel::enabledKey) || defaults.boolean(AssistantModel::enabledKey);
}

QLabel* settingsNote(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(OrvaneFont::subheadline());
    label->setWordWrap(true);
    setLabelColor(label, OrvaneColor::textSecondary());
    return label;
}

// Changes one role in a copy of the palette, leaving the label's other colours as they were.
void setLabelColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace orvane
