#pragma once

#include <QMainWindow>

namespace orvane {

// The main window: "Orvane", 1480 by 900 by default, never smaller than 960 by 600.
class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindowView(QWidget* parent = nullptr);
};

} // namespace orvane
