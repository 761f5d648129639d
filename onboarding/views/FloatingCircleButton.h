#pragma once

#include <QAbstractButton>
#include <QSize>
#include <QString>

namespace orvane {

// The round button of the top bar: close on the first screen, back on the others.
class FloatingCircleButton : public QAbstractButton {
    Q_OBJECT
public:
    FloatingCircleButton(const QString& symbol, const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

} // namespace orvane
