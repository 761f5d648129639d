#include "design/theme/OrvaneAppearance.h"

#include <QApplication>
#include <QWidget>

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
    return false;
}

void OrvaneAppearance::setTheme(OrvaneTheme theme) {
    theme_ = theme;
    apply();
}

void OrvaneAppearance::apply() {
    const bool dark = isDark();
    OrvaneColor::setDark(dark);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (!qobject_cast<OrvaneStyle*>(QApplication::style()) && !styleInstalled_) {
            styleInstalled_ = true;
            QApplication::setStyle(new OrvaneStyle);
        }
        FocusRing::install();
        app->setPalette(palette(dark));
        app->setStyleSheet(styleSheet(dark));
        // Custom-drawn views read the tokens when they paint.
        for (QWidget* widget : QApplication::allWidgets()) {
            widget->update();
        }
    }
    Q_EMIT changed();
}

QPalette OrvaneAppearance::palette(bool dark) {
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
    palette.setColor(QPalette::Disabled, QPalette::Text, c(OrvaneColor::Token::textTertiary));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, c(OrvaneColor::Token::textTertiary));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, c(OrvaneColor::Token::textTertiary));
    return palette;
}

QString OrvaneAppearance::styleSheet(bool dark) {
    auto c = [dark](OrvaneColor::Token token) { return styleColor(OrvaneColor::pair(token).resolve(dark)); };
    using T = OrvaneColor::Token;
    QString sheet;
    sheet += u"QLineEdit, QPlainTextEdit, QTextEdit { background: %1; color: %2; border: 1px solid %3;"
             " border-radius: %4px; padding: 3px 6px; }\n"_s
                 .arg(c(T::background), c(T::textPrimary), c(T::borderStrong))
                 .arg(OrvaneRadius::sm);
    sheet += u"QLineEdit:focus { border-color: %1; }\n"_s.arg(c(T::accent));
    sheet += u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
             " padding: 4px 12px; }\n"_s.arg(c(T::background), c(T::textPrimary), c(T::borderStrong))
                 .arg(OrvaneRadius::sm);
    sheet += u"QPushButton:hover { background: %1; }\n"_s.arg(c(T::fillHover));
    sheet += u"QPushButton:checked { background: %1; border-color: %2; }\n"_s.arg(c(T::controlSelected),
                                                                                  c(T::borderStrong));
    sheet += u"QPushButton:disabled { color: %1; }\n"_s.arg(c(T::textTertiary));
    sheet += u"QPushButton[prominent=\"true\"] { background: %1; color: %2; border-color: %1; }\n"_s.arg(
        c(T::textStrong), c(T::background));
    sheet +=
        u"QPushButton[prominent=\"true\"]:disabled { background: %1; color: %2; border-color: %1; }\n"_s.arg(
            c(T::fillSelected), c(T::textTertiary));
    // Labels laid inside a primary button (a title beside a key cap) take the button's text
    // colour: under a style sheet a label's own palette does not reach the screen.
    sheet += u"QPushButton[prominent=\"true\"] QLabel { color: %1; }\n"_s.arg(c(T::background));
    sheet += u"QPushButton[prominent=\"true\"] QLabel:disabled { color: %1; }\n"_s.arg(c(T::textTertiary));
    sheet += u"QPushButton[plain=\"true\"] { background: transparent; border: none; padding: 0; }\n"_s;
    // A button that reads as a link: the link colour, underlined, no frame.
    sheet += u"QPushButton[link=\"true\"] { background: transparent; border: none; padding: 0; color: %1;"
             " text-decoration: underline; }\n"_s.arg(c(T::info));
    // Tool buttons: flat until hovered; a checked one (a segment, a toggle) keeps a visible fill.
    sheet +=
        u"QToolButton { color: %1; border: 1px solid transparent; border-radius: %2px; padding: 3px 6px; }\n"_s
            .arg(c(T::textPrimary))
            .arg(OrvaneRadius::sm);
    sheet += u"QToolButton:hover { background: %1; }\n"_s.arg(c(T::fillHover));
    sheet += u"QToolButton:pressed { background: %1; }\n"_s.arg(c(T::fillSelected));
    sheet += u"QToolButton:checked { background: %1; border-color: %2; }\n"_s.arg(c(T::controlSelected),
                                                                                  c(T::borderStrong));
    sheet += u"QToolButton:disabled { color: %1; }\n"_s.arg(c(T::textTertiary));
    sheet += u"QCheckBox, QRadioButton { color: %1; spacing: 8px; }\n"_s.arg(c(T::textPrimary));
    sheet += u"QCheckBox:disabled, QRadioButton:disabled { color: %1; }\n"_s.arg(c(T::textTertiary));
    // A raised panel on a dimmed or busy background (a message over the window, say).
    sheet += u"QWidget[panel=\"true\"] { background: %1; border: 1px solid %2; border-radius: %3px; }\n"_s
                 .arg(c(T::surface), c(T::hairline))
                 .arg(OrvaneRadius::lg);
    sheet += u"QToolTip { background: %1; color: %2; border: 1px solid %3; }\n"_s.arg(
        c(T::surface), c(T::textPrimary), c(T::hairline));
    sheet += u"QScrollArea, QAbstractScrollArea { border: none; }\n"_s;
    sheet += u"QMenu { background: %1; color: %2; border: 1px solid %3; }\n"_s.arg(
        c(T::surface), c(T::textPrimary), c(T::hairline));
    sheet += u"QMenu::item:selected { background: %1; }\n"_s.arg(c(T::fillSelected));
    return sheet;
}

} // namespace orvane
