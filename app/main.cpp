#include "app/shell/MainWindowView.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setOrganizationName(QStringLiteral("orvane.app"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));

    orvane::MainWindowView window;
    window.show();
    return QApplication::exec();
}
