/*
 * Builds the passkey offer dialog and keeps it in step with the model, which owns the offer, the
 * busy state and the error. The buttons only call the model; its changed signal then leads to
 * render(), which refreshes the texts or closes the sheet once the offer is gone. Dismissing the
 * dialog goes through reject(), which declines a standing offer first.
 */
#include "onboarding/views/PasskeyOfferSheet.h"

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/views/InlineNoticeView.h"
#include "onboarding/views/PrimaryActionButton.h"
#include "onboarding/views/SecondaryActionButton.h"
#include "onboarding/views/StepViewSupport.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

PasskeyOfferSheet::PasskeyOfferSheet(OnboardingModel* model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("PasskeyOfferSheet"));
    setWindowModality(Qt::WindowModal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->setSpacing(24);
    m_symbol = new QLabel(this);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_symbol->setPixmap(
        OrvaneSymbols::icon(QStringLiteral("key"), OrvaneColor::textPrimary(), 40).pixmap(40, 40));
    outer->addWidget(m_symbol);
    m_title = plainLabel(QString(), OrvaneFont::title(QFont::DemiBold), OrvaneColor::textPrimary(), this);
    m_title->setAlignment(Qt::AlignCenter);
    m_body = plainLabel(QString(), OrvaneFont::callout(), OrvaneColor::textSecondary(), this);
    m_body->setAlignment(Qt::AlignCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(m_title);
    texts->addWidget(m_body);
    outer->addLayout(texts);
    m_notice = new InlineNoticeView(this);
    outer->addWidget(m_notice);
    // The title, body and this button start out empty; render() at the end of the constructor
    // fills them from the offer.
    m_save = new PrimaryActionButton(QString(), this);
    m_decline = new SecondaryActionButton(QStringLiteral("Not now"), this);
    m_decline->setObjectName(QStringLiteral("NotNow"));
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_save);
    buttons->addWidget(m_decline);
    outer->addLayout(buttons);
    setMaximumWidth(392);
    // A guarded pointer, as the model may be destroyed while the sheet is still up; a click then
    // does nothing.
    QPointer<OnboardingModel> weak = model;
    connect(m_save, &QPushButton::clicked, this,
            [weak] { run(weak, [](OnboardingModel* m) { return m->savePasskey(); }); });
    connect(m_decline, &QPushButton::clicked, this, [weak] {
        if (weak)
            weak->declinePasskeyOffer();
    });
    connect(model, &OnboardingModel::changed, this, &PasskeyOfferSheet::render);
    render();
}

void PasskeyOfferSheet::render() {
    if (!m_model)
        return;
    const std::optional<OnboardingModel::PasskeyOffer>& offer = m_model->passkeyOffer();
    if (!offer) {
        // Saved, declined or given up: the sheet goes with the offer.
        if (isVisible())
            QDialog::accept();
        return;
    }
    m_title->setText(QStringLiteral("Use ") + offer->biometricName + QStringLiteral(" next time?"));
    m_body->setText(QStringLiteral("Save a passkey on this ") + offer->deviceName +
                    QStringLiteral(" so you can sign in with ") + offer->biometricName +
                    QStringLiteral(" instead of a password. You can add one later in Settings too."));
    m_save->setTitle(QStringLiteral("Use ") + offer->biometricName);
    m_save->setBusy(m_model->isBusy());
    // Declining is blocked during a save here as well as in reject(), so neither the button nor
    // Escape can withdraw the offer halfway.
    m_decline->setEnabled(!m_model->isBusy());
    if (const std::optional<QString>& error = m_model->error())
        m_notice->show(*error, InlineNoticeView::Tone::bad);
    else
        m_notice->hide();
}

// Escape and the window's close button arrive here. The presenter's done() call does not, which is
// how it removes a sheet without declining the offer.
void PasskeyOfferSheet::reject() {
    // While a passkey is being saved the sheet stays; closing it otherwise declines.
    if (m_model && m_model->isBusy())
        return;
    // Declining takes the offer away, which already closes the sheet: it ends once.
    if (m_model && m_model->passkeyOffer())
        m_model->declinePasskeyOffer();
    // If render() has already accepted the dialog during the decline, it is hidden by now, and a
    // second close would emit finished() again.
    if (isVisible())
        QDialog::reject();
}

} // namespace orvane
