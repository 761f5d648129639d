#include "app/shell/MainWindowView.h"

namespace orvane {

MainWindowView::MainWindowView(QWidget* parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Orvane"));
    setMinimumSize(960, 600);
    resize(1480, 900);
}

} // namespace orvane
