#include "onboarding/views/LegalNoticeView.h"

#include "design/helpers/ExternalLink.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/session/CapabilitiesStore.h"
#include "onboarding/views/StepViewSupport.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace orvane {

LegalNoticeView::LegalNoticeView(OnboardingModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_notice = plainLabel(QString(), OrvaneFont::subheadline(), OrvaneColor::textTertiary(), this);
    m_links = new QLabel(this);
    m_links->setObjectName(QStringLiteral("LegalLinks"));
    m_links->setTextFormat(Qt::RichText);
    m_links->setFont(OrvaneFont::subheadline());
    m_links->setOpenExternalLinks(false);
    m_links->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_links, &QLabel::linkActivated, this, [](const QString& link) {
        const QUrl url(link);
        if (isOpenable(url))
            ExternalLink::open(url, QApplication::activeWindow());
    });
    column->addWidget(m_notice);
    column->addWidget(m_links);
    render();
}

bool LegalNoticeView::isOpenable(const std::optional<QUrl>& url) {
    if (!url || !url->isValid() || url->host().isEmpty())
        return false;
    const QString scheme = url->scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void LegalNoticeView::render() {
    CapabilitiesStore* caps = m_model ? m_model->capabilities() : nullptr;
    const std::optional<QString> notice = caps ? caps->legalNotice() : std::nullopt;
    setVisible(notice.has_value());
    if (!notice)
        return;
    m_notice->setText(*notice);
    QStringList links;
    const auto& capabilities = caps->capabilities();
    const QString tint = styleColor(OrvaneColor::textSecondary());
    const auto add = [&](const std::optional<QUrl>& url, const QString& title) {
        if (isOpenable(url))
            links.append(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                             .arg(url->toString(QUrl::FullyEncoded).toHtmlEscaped(), tint, title));
    };
    add(capabilities->termsUrl, QStringLiteral("Terms of Service"));
    add(capabilities->privacyUrl, QStringLiteral("Privacy Policy"));
    m_links->setText(links.join(QStringLiteral("&nbsp;&nbsp;&nbsp;")));
    m_links->setVisible(!links.isEmpty());
}

} // namespace orvane
