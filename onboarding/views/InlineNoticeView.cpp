#include "onboarding/views/InlineNoticeView.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/views/ColorRule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace orvane {

InlineNoticeView::InlineNoticeView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("InlineNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(OrvaneFont::callout());
    m_action = new QPushButton(this);
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setFont(OrvaneFont::callout(QFont::DemiBold));
    row->addWidget(m_text, 1);
    row->addWidget(m_action, 0, Qt::AlignTop);
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run();
    });
    hide();
}

void InlineNoticeView::show(const QString& text, Tone tone, const QString& actionLabel,
                            std::function<void()> action) {
    const QColor color = tone == Tone::bad ? OrvaneColor::bad() : OrvaneColor::warn();
    m_text->setText(text);
    m_text->setStyleSheet(colorRule(color));
    QColor fill = color;
    fill.setAlphaF(0.08);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#InlineNotice { background: rgba(%1,%2,%3,%4); border-radius: 8px; }")
                      .arg(fill.red())
                      .arg(fill.green())
                      .arg(fill.blue())
                      .arg(fill.alphaF()));
    m_action->setText(actionLabel);
    m_action->setStyleSheet(colorRule(OrvaneColor::textPrimary()));
    m_action->setVisible(!actionLabel.isEmpty());
    m_run = std::move(action);
    QWidget::show();
}

} // namespace orvane
