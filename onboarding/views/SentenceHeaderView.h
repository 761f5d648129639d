#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QLabel>

#include "onboarding/model/OnboardingModel.h"

#include <optional>
#include <QFont>
#include <QPointer>
#include <QString>

namespace orvane {

// The answers as one sentence; answered blanks up to the furthest reached are links back to
// their question.
class SentenceHeaderView : public QLabel {
    Q_OBJECT
public:
    explicit SentenceHeaderView(OnboardingModel* model, QWidget* parent = nullptr);
    void render();
    // The in-app link of a blank.
    static QString linkFor(SentenceBlank blank);
    // From this many blanks on the sentence takes the smaller title size.
    static constexpr int longBlanks = 7;
    static QFont sentenceFont(int blanks);

    // The blank from which on the sentence fades in when the header first shows: the newest
    // part, on arriving at a question never reached before. None with reduced motion.
    const std::optional<SentenceBlank>& fading() const { return m_fading; }
    // How far the fading part has come in, 0 to 1.
    double fadeProgress() const { return m_progress; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<OnboardingModel> m_model;
    std::optional<SentenceBlank> m_fading;
    double m_progress = 1;
    bool m_arrived = false;
};

} // namespace orvane
