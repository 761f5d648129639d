/*
 * Stacks a question and its help line in one column, both as wrapped plain text, so markup
 * characters in either appear as typed. The question is fixed at construction, while setHelp can
 * replace the help later.
 */
#include "onboarding/views/QuestionTitle.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/views/ColorRule.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

QuestionTitle::QuestionTitle(const QString& question, const QString& help, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new QLabel(question, this);
    title->setObjectName(QStringLiteral("QuestionTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(OrvaneFont::title(QFont::DemiBold));
    title->setStyleSheet(colorRule(OrvaneColor::textPrimary()));
    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("QuestionHelp"));
    m_help->setTextFormat(Qt::PlainText);
    m_help->setWordWrap(true);
    m_help->setFont(OrvaneFont::callout());
    m_help->setStyleSheet(colorRule(OrvaneColor::textSecondary()));
    column->addWidget(title);
    column->addWidget(m_help);
    setHelp(help);
}

// An empty help hides the label, so the layout keeps neither a blank line nor the spacing above
// it.
void QuestionTitle::setHelp(const QString& help) {
    m_help->setText(help);
    m_help->setVisible(!help.isEmpty());
}

} // namespace orvane
