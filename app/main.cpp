#include "app/shell/MainWindowView.h"
#include "design/theme/OrvaneAppearance.h"
#include "kit/platform/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setOrganizationName(QStringLiteral("orvane.app"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    // One window per person: a second start (an orvane:// link, say) hands its arguments to
    // the running instance and ends.
    orvane::SingleInstance instance;
    if (!instance.claimOrForward(QApplication::arguments()))
        return 0;

    // The look is built from the design tokens before the first window appears.
    orvane::OrvaneAppearance::instance().setTheme(orvane::OrvaneTheme::system);

    orvane::MainWindowView window;
    window.show();
    QObject::connect(&instance, &orvane::SingleInstance::argumentsReceived, &window, [&window] {
        window.raise();
        window.activateWindow();
    });
    return QApplication::exec();
}
