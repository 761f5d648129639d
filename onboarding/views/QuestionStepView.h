/*
 * Declares the widget for a single onboarding question, built once in the constructor and
 * refreshed by render.
 */
#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "onboarding/model/OnboardingModel.h"
#include "onboarding/views/OptionList.h"

#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;

namespace orvane {

class InlineNoticeView;
class QuestionTitle;

class QuestionStepView : public QWidget {
    Q_OBJECT
public:
    QuestionStepView(OnboardingModel* model, OnboardingQuestion question, QWidget* parent = nullptr);
    void render();
    QLineEdit* textField() const { return m_field; }
    QList<OptionList*> lists() const { return m_lists; }

private:
    OptionList* addList(QList<OptionList::Item> items, OptionRow::Style style, int firstIndex);
    QPointer<OnboardingModel> m_model;
    OnboardingQuestion m_question;
    QuestionTitle* m_title;
    // Stays null for questions answered with lists.
    QLineEdit* m_field = nullptr;
    // In the order added: people then agents, or one per tool group; empty for text questions.
    QList<OptionList*> m_lists;
    QLabel* m_agentsHeading = nullptr;
    // Null except on the tools question.
    QWidget* m_doorExtras = nullptr;
    InlineNoticeView* m_notice;
};

} // namespace orvane
