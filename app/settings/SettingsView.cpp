#include "app/settings/SettingsView.h"

#include "app/settings/SettingsNavigationList.h"
#include "app/shell/AppModel.h"
#include "app/shell/ShellParts.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

QString SettingsView::tabTitle(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general:
        return QStringLiteral("General");
    case SettingsTab::ai:
        return QStringLiteral("AI");
    case SettingsTab::agent:
        return QStringLiteral("Local agent");
    case SettingsTab::account:
        return QStringLiteral("Account");
    case SettingsTab::advanced:
        return QStringLiteral("Advanced");
    }
    return {};
}

SettingsView::SettingsView(AppModel* app, MacRouter* router, std::optional<std::function<void()>> onDone,
                           PageFactory pages, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_pages(std::move(pages)) {
    setObjectName(QStringLiteral("SettingsView"));
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (onDone) {
        m_navigation = new SettingsNavigationList(app, router, QStringLiteral("Back"), *onDone, this);
        m_navigation->setFixedWidth(220);
        row->addWidget(m_navigation);
        row->addWidget(new PageRule(true, this));
    }
    // A page taller than the window scrolls rather than squeezing its sections.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // A click on the page's blank space may give it focus (its keys then scroll it), but the Tab
    // chain never stops on it: a focus passed along the chain would ring the whole page.
    scroll->setFocusPolicy(Qt::ClickFocus);
    m_pageFrame = new QWidget;
    m_pageFrame->setAutoFillBackground(false);
    // One column for every page, under the page's title: the same margins, and at most the
    // reading width.
    auto* column = new QVBoxLayout(m_pageFrame);
    column->setContentsMargins(OrvaneSpacing::xxl, OrvaneSpacing::xxl, OrvaneSpacing::xxl,
                               OrvaneSpacing::xxl);
    column->setSpacing(OrvaneSpacing::xl);
    m_pageTitle = new TokenLabel(
        QString(), OrvaneFont::title(), [] { return OrvaneColor::textPrimary(); }, m_pageFrame);
    m_pageTitle->setObjectName(QStringLiteral("SettingsPageTitle"));
    m_pageTitle->setAccessibleName(QString());
    // The title keeps to the page's column, so on a wide window both stand centred together.
    m_pageTitle->setMaximumWidth(OrvaneLayout::readingWidth);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(m_pageTitle, 1);
    column->addLayout(titleRow);
    m_pageLayout = new QHBoxLayout;
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(0);
    column->addLayout(m_pageLayout, 1);
    scroll->setWidget(m_pageFrame);
    row->addWidget(scroll, 1);

    if (m_router)
        connect(m_router, &MacRouter::settingsTabChanged, this, &SettingsView::showPage);
    if (m_app && m_app->services())
        connect(m_app->services()->session(), &SessionStore::stateChanged, this, &SettingsView::showPage);
    showPage();
}

void SettingsView::showPage() {
    const SettingsTab tab = SettingsNavigationList::shownSettingsTab(m_app, m_router);
    if (m_hasPage && tab == m_shown)
        return; // the page keeps its state while its tab stays
    m_shown = tab;
    m_hasPage = true;
    if (m_page) {
        m_pageLayout->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_pageTitle->setText(tabTitle(tab));
    QWidget* page = m_pages ? m_pages(tab, m_pageFrame) : nullptr;
    if (!page)
        page = ShellParts::placeholder(tabTitle(tab), m_pageFrame);
    page->setParent(m_pageFrame);
    page->setMaximumWidth(OrvaneLayout::readingWidth);
    m_page = page;
    m_pageLayout->addWidget(page, 1);
    page->show();
}

} // namespace orvane
