/*
 * Lays out the rows of a choice question in a column and reports clicks by index, without changing
 * a selection itself. A click leaves through pressed(); the marks change when the owner calls
 * setSelection() with new flags. An open-ended item also gets a hidden text field beneath its row,
 * which needs a non-empty placeholder from setOther() before setSelection() will show it.
 */
#include "onboarding/views/OptionList.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/model/OnboardingText.h"
#include "onboarding/model/OnboardingValidation.h"
#include "onboarding/views/HeroFieldStyle.h"
#include "onboarding/views/OnboardingMotion.h"
#include "onboarding/views/OptionRowMetrics.h"
#include "onboarding/views/OtherField.h"

#include <algorithm>
#include <QVBoxLayout>

namespace orvane {

OptionList::OptionList(QList<Item> items, OptionRow::Style style, int firstIndex, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) {
            auto* divider = new QWidget(this);
            divider->setFixedHeight(1);
            divider->setAttribute(Qt::WA_StyledBackground, true);
            divider->setStyleSheet(
                QStringLiteral("background: %1;").arg(styleColor(OrvaneColor::hairline())));
            column->addWidget(divider);
        }
        auto* row = new OptionRow(items[i].label, style, this);
        row->setObjectName(QStringLiteral("Option%1").arg(i));
        connect(row, &QAbstractButton::clicked, this, [this, i] { Q_EMIT pressed(i); });
        column->addWidget(row);
        m_rows.append(row);
        // The delay grows by 32 ms a row and stops growing at 320 ms, so a long list does not keep
        // its last rows waiting: with firstIndex 2, row 3 waits 5 * 32 = 160 ms.
        OnboardingMotion::enter(row, std::min(firstIndex + i, 10) * 32, OnboardingMotion::rowRise);
        if (items[i].openEnded) {
            m_openEnded = i;
            m_other = new OtherField(QString(), this);
            m_other->setContentsMargins(markSize + markSpacing, 0, 0, 8);
            m_other->hide();
            column->addWidget(m_other);
        }
    }
}

void OptionList::setOther(const QString& placeholder, std::function<void(const QString&)> edited,
                          std::function<void()> submitted) {
    if (!m_other)
        return;
    m_other->setPlaceholderText(placeholder);
    m_other->setAccessibleName(placeholder);
    connect(m_other, &OtherField::answerEdited, this, [edited](const QString& text) { edited(text); });
    if (submitted)
        connect(m_other, &QLineEdit::returnPressed, this, [submitted] { submitted(); });
}

void OptionList::setSelection(const QList<bool>& selected, const QString& otherText) {
    // value() gives false past the end, so a short list of flags clears the remaining rows.
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setSelected(selected.value(i));
    if (!m_other)
        return;
    const bool open = selected.value(m_openEnded) && !m_other->placeholderText().isEmpty();
    // setText() moves the cursor to the end, so equal text is left alone; otherwise a person
    // typing in the middle of an answer would lose their place.
    if (m_other->text() != otherText)
        m_other->setText(otherText);
    styleHeroField(m_other, graphemeCount(otherText) > OnboardingValidation::otherLimit);
    m_other->setFont(OrvaneFont::body());
    m_other->setVisible(open);
}

} // namespace orvane
