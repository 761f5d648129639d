#pragma once

#include <QObject>
#include <QPalette>

#include "design/tokens/OrvaneEnums.h"

namespace orvane {

// The one place where the application's look is built from the tokens: a palette for the whole
// application and the controls' rules (ControlSheets), which each control carries. Changing the
// theme restyles every open window at once; no restart.
class OrvaneAppearance : public QObject {
    Q_OBJECT
public:
    static OrvaneAppearance& instance();

    OrvaneTheme theme() const { return theme_; }
    // Applies the theme to the running application (light, dark, or the system's choice).
    void setTheme(OrvaneTheme theme);
    bool isDark() const;

    // The palette of one appearance, and the controls' rules as one sheet (for tests, which
    // compare the controls with what an application-wide sheet draws).
    static QPalette palette(bool dark);
    static QString styleSheet(bool dark);

Q_SIGNALS:
    void changed();

private:
    OrvaneAppearance();
    void apply();
    bool systemIsDark() const;

    OrvaneTheme theme_ = OrvaneTheme::system;
    QPalette systemPalette_;
    bool styleInstalled_ = false;
};

} // namespace orvane
