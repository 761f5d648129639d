#include "app/shell/MainWindowView.h"
#include "design/theme/OrvaneAppearance.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setOrganizationName(QStringLiteral("orvane.app"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    // The look is built from the design tokens before the first window appears.
    orvane::OrvaneAppearance::instance().setTheme(orvane::OrvaneTheme::system);

    orvane::MainWindowView window;
    window.show();
    return QApplication::exec();
}
