#pragma once

#include <QAbstractButton>
#include <QSize>
#include <QString>

class QVariantAnimation;

namespace orvane {

// One choice of a list: a round (single) or square (multi) mark and its label, which wraps.
class OptionRow : public QAbstractButton {
    Q_OBJECT
public:
    enum class Style { single, multi };
    OptionRow(const QString& label, Style style, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // How selected the mark is drawn, 0 to 1 (a spring passes 1 on its way): the check's scale
    // and strength, and the fill's.
    double markAmount() const { return m_mark; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    bool m_selected = false;
    double m_mark = 0;
    QVariantAnimation* m_markAnimation = nullptr;
};

} // namespace orvane
