#include "onboarding/views/PasskeyOfferPresenter.h"

#include "design/page/SheetOverlay.h"
#include "onboarding/model/OnboardingModel.h"
#include "onboarding/views/PasskeyOfferSheet.h"

namespace orvane {

PasskeyOfferPresenter::PasskeyOfferPresenter(QWidget* host, std::function<void()> onEnd, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_onEnd(std::move(onEnd)) {}

PasskeyOfferPresenter::~PasskeyOfferPresenter() {
    if (m_sheet) {
        // Going with the window is no answer to the offer.
        m_sheet->disconnect(this);
        delete m_sheet;
    }
}

void PasskeyOfferPresenter::setModel(OnboardingModel* model) {
    if (m_model == model)
        return;
    disconnect(m_watch);
    // Another model (or none): the sheet of the previous one goes without answering it.
    if (m_sheet)
        m_sheet->done(QDialog::Rejected);
    m_model = model;
    if (model)
        m_watch = connect(model, &OnboardingModel::changed, this, &PasskeyOfferPresenter::sync);
    sync();
}

void PasskeyOfferPresenter::sync() {
    if (m_sheet || !m_model || !m_model->passkeyOffer() || !m_host)
        return;
    // The sheet closes itself when the offer goes (saved, declined or given up).
    auto* sheet = new PasskeyOfferSheet(m_model, m_host);
    m_sheet = sheet;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        sheet->deleteLater();
        if (m_sheet == sheet)
            m_sheet = nullptr;
        if (m_onEnd)
            m_onEnd();
    });
    SheetOverlay::present(sheet, m_host);
}

} // namespace orvane
