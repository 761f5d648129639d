/*
 * Lays out the window's toolbar buttons, turns their clicks into router calls and derives their
 * state from the router. A click does not change the buttons directly: the router reports the
 * change and refresh() reads everything again. When the symbols cannot be drawn, the buttons
 * switch to text and the reason is added to their tips.
 */
#include "app/shell/MainToolbar.h"

#include "app/shell/MacRouter.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"

#include <QAction>
#include <QSizePolicy>

namespace orvane {

namespace {

// A toolbar has no stretch of its own, so an expanding empty widget pushes what follows to the
// trailing end; the fixed kind only separates buttons.
QWidget* spacer(QWidget* parent, bool flexible) {
    auto* widget = new QWidget(parent);
    if (flexible)
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        widget->setFixedWidth(12);
    return widget;
}

// The title is not seen while the buttons show icons alone, but it is what they display once
// showSymbolsUnavailable() switches them to text.
QAction* button(QToolBar* bar, const QString& title, const QString& symbol, const QString& tooltip) {
    QAction* action = bar->addAction(OrvaneSymbols::icon(symbol, OrvaneColor::textSecondary()), title);
    action->setToolTip(tooltip);
    return action;
}

} // namespace

MainToolbar::MainToolbar(MacRouter* router, std::function<bool()> assistantEnabled, QWidget* parent)
    : QToolBar(parent)
    , m_router(router)
    , m_assistantEnabled(std::move(assistantEnabled)) {
    setObjectName(QStringLiteral("MainToolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);

    // The order in which the actions and spacers are added is their order on the bar.
    m_back = button(this, QStringLiteral("Back"), QStringLiteral("chevron.backward"),
                    QStringLiteral("Back (Alt+\u2190)"));
    addWidget(spacer(this, true));
    m_search = button(this, QStringLiteral("Search"), QStringLiteral("magnifyingglass"),
                      QStringLiteral("Search and commands (Ctrl+K)"));
    // Its tip depends on whether the assistant is shown, so refresh() supplies it.
    m_assistant = button(this, QStringLiteral("Assistant"), QStringLiteral("sparkles"), QString());
    addWidget(spacer(this, false));
    m_capture = button(this, QStringLiteral("Capture"), QStringLiteral("pencil.line"),
                       QStringLiteral("Capture an issue (C)"));
    addWidget(spacer(this, false));
    m_properties = button(this, QStringLiteral("Properties"), QStringLiteral("sidebar.trailing"),
                          QStringLiteral("Show or hide the properties (Alt+Ctrl+I)"));

    // The router may be destroyed before the toolbar, so each handler tests the pointer when
    // clicked.
    connect(m_back, &QAction::triggered, this, [this] {
        if (m_router)
            m_router->pop();
    });
    connect(m_search, &QAction::triggered, this, [this] {
        if (!m_router)
            return;
        m_router->setPaletteQuery(QString());
        m_router->setPaletteShown(true);
    });
    connect(m_assistant, &QAction::triggered, this, [this] {
        if (m_router)
            m_router->setAssistantShown(!m_router->assistantShown());
    });
    connect(m_capture, &QAction::triggered, this, [this] {
        if (m_router)
            m_router->openComposer();
    });
    connect(m_properties, &QAction::triggered, this, [this] {
        if (m_router)
            m_router->toggleInspector();
    });
    if (m_router)
        connect(m_router, &MacRouter::changed, this, &MainToolbar::refresh);
    // Must follow the creation of the actions, because the call rewrites their tips.
    if (const QString missing = OrvaneSymbols::unavailableReason(); !missing.isEmpty())
        showSymbolsUnavailable(missing);
    refresh();
}

void MainToolbar::showSymbolsUnavailable(const QString& reason) {
    // Stored first, since tip() reads it and adds nothing while it is empty.
    m_symbolsUnavailable = reason;
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The assistant is left out because refresh() builds its tip anew, with the reason included.
    for (QAction* action : {m_back, m_search, m_capture, m_properties})
        action->setToolTip(tip(action->toolTip()));
    refresh();
}

QString MainToolbar::tip(const QString& text) const {
    if (m_symbolsUnavailable.isEmpty())
        return text;
    // With the reason "no file", "Capture an issue (C)" gains a second line, "Symbols cannot be
    // shown: no file."
    const QString why = QStringLiteral("Symbols cannot be shown: %1.").arg(m_symbolsUnavailable);
    return text.isEmpty() ? why : text + u'\n' + why;
}

void MainToolbar::refresh() {
    if (!m_router)
        return;
    const auto& path = m_router->path();
    // Hidden when there is no page to go back from, and also while the router has a triage issue.
    m_back->setVisible(!path.isEmpty() && !m_router->triageIssueId());
    // An empty function counts as enabled, so a toolbar made without the check shows the button.
    m_assistant->setVisible(!m_assistantEnabled || m_assistantEnabled());
    m_assistant->setToolTip(tip(m_router->assistantShown()
                                    ? QStringLiteral("Hide the assistant (Ctrl+Shift+A)")
                                    : QStringLiteral("Talk to Orvane (Ctrl+Shift+A)")));
    // The emptiness test comes first because last() needs an element.
    const bool recordOnTop = !path.isEmpty() && (path.last().kind == ContentSelection::Kind::issue ||
                                                 path.last().kind == ContentSelection::Kind::project);
    // Disabled rather than hidden, so the button keeps its place as pages change.
    m_properties->setEnabled(recordOnTop);
}

} // namespace orvane
