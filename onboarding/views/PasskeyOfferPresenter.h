#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "onboarding/model/OnboardingModel.h"
#include "onboarding/views/PasskeyOfferSheet.h"

#include <functional>

namespace orvane {

// Shows the passkey offer sheet over a window while the model it is given offers a passkey.
// The sheet goes as soon as the offer does; a dismissal while the offer stands declines it;
// `onEnd` runs once after each sheet has gone.
class PasskeyOfferPresenter : public QObject {
    Q_OBJECT
public:
    PasskeyOfferPresenter(QWidget* host, std::function<void()> onEnd, QObject* parent = nullptr);
    ~PasskeyOfferPresenter() override;

    // None means there is nothing to offer.
    void setModel(OnboardingModel* model);
    OnboardingModel* model() const { return m_model; }
    PasskeyOfferSheet* sheet() const { return m_sheet; }

private:
    void sync();

    QPointer<QWidget> m_host;
    std::function<void()> m_onEnd;
    QPointer<OnboardingModel> m_model;
    QMetaObject::Connection m_watch;
    QPointer<PasskeyOfferSheet> m_sheet;
};

} // namespace orvane
