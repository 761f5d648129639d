/*
 * Turns the chosen theme into the look of the running application. setTheme() stores the choice
 * and apply() carries it out: it switches the tokens, installs the style and the application-wide
 * helpers, then sets the palette and the controls' rules, and finally announces the change. The
 * system's choice is judged from a palette saved at construction, so instance() must first be
 * called before anything replaces the platform's palette.
 */
#include "design/theme/OrvaneAppearance.h"

#include <QApplication>
#include <QWidget>

#include "design/theme/ButtonKeys.h"
#include "design/theme/ControlSheets.h"
#include "design/theme/FocusRing.h"
#include "design/theme/OrvaneStyle.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

using namespace Qt::StringLiterals;

namespace orvane {

OrvaneAppearance& OrvaneAppearance::instance() {
    static OrvaneAppearance* appearance = new OrvaneAppearance();
    return *appearance;
}

OrvaneAppearance::OrvaneAppearance() {
    // The palette the platform gave before ours replaced it tells the system's choice.
    systemPalette_ = QApplication::palette();
}

bool OrvaneAppearance::systemIsDark() const {
    // Lightness runs from 0 to 255 and the split is at its middle: a window grey of 32 counts as
    // dark, one of 240 as light.
    return systemPalette_.color(QPalette::Window).lightness() < 128;
}

bool OrvaneAppearance::isDark() const {
    switch (theme_) {
    case OrvaneTheme::light:
        return false;
    case OrvaneTheme::dark:
        return true;
    case OrvaneTheme::system:
        return systemIsDark();
    }
    // Reached only if theme_ holds a value outside the cases above; it then counts as light.
    return false;
}

void OrvaneAppearance::setTheme(OrvaneTheme theme) {
    theme_ = theme;
    // Runs even when the theme is unchanged, so each call restyles and emits changed().
    apply();
}

void OrvaneAppearance::apply() {
    const bool dark = isDark();
    // Comes first because what follows draws from the tokens. It also happens without a
    // QApplication, when the block below is skipped.
    OrvaneColor::setDark(dark);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // The flag keeps the installation to one time, even if style() later returns an object
        // that is not an OrvaneStyle. The application takes ownership of the new style.
        if (!qobject_cast<OrvaneStyle*>(QApplication::style()) && !styleInstalled_) {
            styleInstalled_ = true;
            QApplication::setStyle(new OrvaneStyle);
        }
        FocusRing::install();
        ButtonKeys::install();
        app->setPalette(palette(dark));
        // Each control carries the rules of its kind; the widgets that are none of them are
        // drawn by the style alone.
        ControlSheets::applyToAll();
        // Custom-drawn views read the tokens when they paint.
        for (QWidget* widget : QApplication::allWidgets()) {
            widget->update();
        }
    }
    // Emitted last, so directly connected listeners already find the new tokens, palette and rules
    // in place.
    Q_EMIT changed();
}

QPalette OrvaneAppearance::palette(bool dark) {
    // Resolves each token for the appearance passed in, not the current one, so either palette can
    // be built at any time.
    auto c = [dark](OrvaneColor::Token token) { return OrvaneColor::pair(token).resolve(dark); };
    QPalette palette;
    palette.setColor(QPalette::Window, c(OrvaneColor::Token::windowBackground));
    palette.setColor(QPalette::WindowText, c(OrvaneColor::Token::textPrimary));
    palette.setColor(QPalette::Base, c(OrvaneColor::Token::background));
    palette.setColor(QPalette::AlternateBase, c(OrvaneColor::Token::groupedBackground));
    palette.setColor(QPalette::Text, c(OrvaneColor::Token::textPrimary));
    palette.setColor(QPalette::PlaceholderText, c(OrvaneColor::Token::textTertiary));
    palette.setColor(QPalette::Button, c(OrvaneColor::Token::background));
    palette.setColor(QPalette::ButtonText, c(OrvaneColor::Token::textPrimary));
    palette.setColor(QPalette::Highlight, c(OrvaneColor::Token::accent));
    palette.setColor(QPalette::HighlightedText, c(OrvaneColor::Token::background));
    palette.setColor(QPalette::ToolTipBase, c(OrvaneColor::Token::surface));
    palette.setColor(QPalette::ToolTipText, c(OrvaneColor::Token::textPrimary));
    palette.setColor(QPalette::Link, c(OrvaneColor::Token::info));
    palette.setColor(QPalette::Mid, c(OrvaneColor::Token::textTertiary));
    // The calls above set a colour for all groups, disabled included, so these overrides must
    // follow them or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, c(OrvaneColor::Token::textTertiary));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, c(OrvaneColor::Token::textTertiary));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, c(OrvaneColor::Token::textTertiary));
    return palette;
}

QString OrvaneAppearance::styleSheet(bool dark) {
    return ControlSheets::wholeSheet(dark);
}

} // namespace orvane
