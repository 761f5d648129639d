/*
 * Keeps one panel at the trailing edge in step with the router. Each path or panel change runs
 * sync, which works out the wanted content, stops if it already shows, and otherwise replaces the
 * rule and panel together.
 */
#include "app/pages/TrailingPanelView.h"

#include "app/pages/InspectorColumnView.h"
#include "app/shell/ShellParts.h"
#include "design/page/PageChrome.h"

#include <QHBoxLayout>

namespace orvane {

TrailingPanelView::TrailingPanelView(AppModel* app, MacRouter* router, DetailPages pages, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_pages(std::move(pages)) {
    setObjectName(QStringLiteral("TrailingPanelView"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (m_router) {
        connect(m_router, &MacRouter::pathChanged, this, &TrailingPanelView::sync);
        connect(m_router, &MacRouter::panelsChanged, this, &TrailingPanelView::sync);
    }
    // Hidden here because sync returns early when nothing is wanted: m_content already starts as
    // none.
    setVisible(false);
    sync();
}

void TrailingPanelView::sync() {
    Content wanted = Content::none;
    // The assistant wins when the router asks for both.
    if (m_router && m_router->assistantShown())
        wanted = Content::assistant;
    else if (m_router && m_router->showsInspector())
        wanted = Content::inspector;
    if (wanted == m_content)
        return;
    // The old pair is hidden at once and deleted later, since a control inside the panel may have
    // caused the change.
    for (QWidget* old : {m_rule.data(), m_panel.data()}) {
        if (!old)
            continue;
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_content = wanted;
    if (wanted == Content::none) {
        setVisible(false);
        return;
    }
    m_rule = new PageRule(true, this);
    QWidget* panel = nullptr;
    if (wanted == Content::assistant) {
        panel = m_pages.assistant ? m_pages.assistant(this) : nullptr;
        if (!panel)
            panel = ShellParts::placeholder(QStringLiteral("Assistant"), this);
        panel->setFixedWidth(assistantWidth);
    } else {
        // Takes the router itself, so this panel stays while the path changes under it.
        panel = new InspectorColumnView(m_app, m_router, m_pages.inspector, this);
        panel->setFixedWidth(inspectorWidth);
    }
    m_panel = panel;
    m_layout->addWidget(m_rule);
    m_layout->addWidget(panel);
    setVisible(true);
}

} // namespace orvane
