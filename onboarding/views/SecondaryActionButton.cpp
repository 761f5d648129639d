/*
 * Styles a push button as a transparent outlined pill, turning colour tokens into style sheet text
 * once, at construction.
 */
#include "onboarding/views/SecondaryActionButton.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane {

SecondaryActionButton::SecondaryActionButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent) {
    // The 20px radius below is half of this height, which rounds the ends into half circles;
    // change the two together.
    setMinimumHeight(40);
    setCursor(Qt::PointingHandCursor);
    setFont(OrvaneFont::body(QFont::Medium));
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                 " border-radius: 20px; padding: 0 16px; }"
                                 "QPushButton:disabled { color: %3; }")
                      .arg(styleColor(OrvaneColor::textPrimary()), styleColor(OrvaneColor::borderStrong()),
                           styleColor(OrvaneColor::textTertiary())));
}

} // namespace orvane
