/*
 * Declares the outlined button that other buttons, such as provider sign-in, build on.
 */
#pragma once

#include <QPushButton>
#include <QString>

namespace orvane {

class SecondaryActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit SecondaryActionButton(const QString& title, QWidget* parent = nullptr);
};

} // namespace orvane
