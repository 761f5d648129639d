#include "onboarding/views/LabeledField.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/views/ColorRule.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace orvane {

QWidget* labeledField(const QString& label, QWidget* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(label, box);
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(OrvaneFont::subheadline(QFont::Medium));
    caption->setStyleSheet(colorRule(OrvaneColor::textSecondary()));
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    field->setAccessibleName(label);
    return box;
}

} // namespace orvane
