#include "onboarding/views/CodeCells.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/model/OnboardingValidation.h"

#include <algorithm>
#include <QPainter>

namespace orvane {

CodeCells::CodeCells(QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(QStringLiteral("CodeCells"));
    setAccessibleName(QStringLiteral("6-digit code"));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setMinimumHeight(60);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: transparent; }"));
}

void CodeCells::setInvalid(bool invalid) {
    m_invalid = invalid;
    update();
}

void CodeCells::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int cells = OnboardingValidation::codeLength;
    const int gap = 8;
    const int cellWidth = std::min(52, (width() - gap * (cells - 1)) / cells);
    const QString digits = text();
    const int active =
        hasFocus() && isEnabled() ? std::min<int>(static_cast<int>(digits.size()), cells - 1) : -1;
    QFont font = OrvaneFont::font(OrvaneFont::Style::largeTitle, QFont::Medium);
    painter.setFont(font);
    for (int i = 0; i < cells; ++i) {
        const QRect cell(i * (cellWidth + gap), 0, cellWidth, height() - 4);
        painter.setPen(OrvaneColor::textPrimary());
        if (i < digits.size())
            painter.drawText(cell, Qt::AlignCenter, digits.mid(i, 1));
        const bool isActive = i == active;
        const QColor bar = isActive ? OrvaneColor::textStrong()
                                    : (m_invalid ? OrvaneColor::bad() : OrvaneColor::borderStrong());
        painter.fillRect(QRect(cell.left(), height() - (isActive ? 3 : 2), cellWidth, isActive ? 3 : 2), bar);
    }
}

} // namespace orvane
