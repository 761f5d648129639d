#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "onboarding/model/OnboardingModel.h"

#include <QPointer>
#include <QTimer>

class QLabel;

namespace orvane {

class CodeCells;
class InlineNoticeView;
class QuestionTitle;

class OTPStepView : public QWidget {
    Q_OBJECT
public:
    explicit OTPStepView(OnboardingModel* model, QWidget* parent = nullptr);
    void render();
    CodeCells* cells() const { return m_cells; }
    QLabel* statusLine() const { return m_status; }

private:
    QPointer<OnboardingModel> m_model;
    QuestionTitle* m_title;
    CodeCells* m_cells;
    InlineNoticeView* m_delivery;
    InlineNoticeView* m_notice;
    QLabel* m_status;
    QTimer m_tick;
};

} // namespace orvane
