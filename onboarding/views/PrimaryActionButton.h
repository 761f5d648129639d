#pragma once

#include <QPushButton>
#include <QString>

namespace orvane {

// The strong, full-width button of a screen; busy shows a progress text and refuses presses.
class PrimaryActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit PrimaryActionButton(const QString& title, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setTitle(const QString& title);

private:
    void restyle();
    QString m_title;
    bool m_busy = false;
};

} // namespace orvane
