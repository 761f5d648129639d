#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "onboarding/model/OnboardingModel.h"

#include <optional>
#include <QPointer>
#include <QUrl>

class QLabel;

namespace orvane {

// The server's legal notice with its terms and privacy links; links open only when they are
// http or https addresses.
class LegalNoticeView : public QWidget {
    Q_OBJECT
public:
    explicit LegalNoticeView(OnboardingModel* model, QWidget* parent = nullptr);
    void render();
    static bool isOpenable(const std::optional<QUrl>& url);
    QLabel* linksLabel() const { return m_links; }

private:
    QPointer<OnboardingModel> m_model;
    QLabel* m_notice;
    QLabel* m_links;
};

} // namespace orvane
