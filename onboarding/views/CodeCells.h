#pragma once

#include <QLineEdit>
#include <QSize>

namespace orvane {

// The six cells of the e-mailed code, over a field that takes typing and pasting.
class CodeCells : public QLineEdit {
    Q_OBJECT
public:
    explicit CodeCells(QWidget* parent = nullptr);
    void setInvalid(bool invalid);
    QSize sizeHint() const override { return {6 * 52 + 5 * 8, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_invalid = false;
};

} // namespace orvane
