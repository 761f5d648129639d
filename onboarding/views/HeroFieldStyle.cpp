#include "onboarding/views/HeroFieldStyle.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

#include <QLineEdit>

namespace orvane {

void styleHeroField(QLineEdit* field, bool invalid) {
    field->setFont(OrvaneFont::font(OrvaneFont::Style::title, QFont::Normal));
    field->setMinimumHeight(44);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none;"
                                        " border-bottom: %2px solid %3; padding: 4px 0; }"
                                        "QLineEdit:focus { border-bottom: 2px solid %4; }")
                             .arg(styleColor(OrvaneColor::textPrimary()),
                                  invalid ? QStringLiteral("2") : QStringLiteral("1"),
                                  styleColor(invalid ? OrvaneColor::bad() : OrvaneColor::borderStrong()),
                                  styleColor(invalid ? OrvaneColor::bad() : OrvaneColor::textStrong())));
}

} // namespace orvane
