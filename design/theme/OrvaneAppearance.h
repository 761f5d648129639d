#pragma once

#include <QObject>
#include <QPalette>

#include "design/tokens/OrvaneEnums.h"

namespace orvane {

// The one place where the application's look is built from the tokens: a palette and a
// style sheet, applied to the whole application. Changing the theme restyles every open
// window at once; no restart.
class OrvaneAppearance : public QObject {
    Q_OBJECT
public:
    static OrvaneAppearance& instance();

    OrvaneTheme theme() const { return theme_; }
    // Applies the theme to the running application (light, dark, or the system's choice).
    void setTheme(OrvaneTheme theme);
    bool isDark() const;

    // The palette and style sheet of one appearance, for the application and for tests.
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
