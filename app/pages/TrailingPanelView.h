#pragma once

#include <QPointer>
#include <QWidget>

#include "app/pages/DetailPages.h"

class QHBoxLayout;

namespace orvane {

class AppModel;

// The column at the trailing edge of the detail area: the assistant panel, or the inspector of
// the top page, or nothing (then it hides and the pages take the whole width).
class TrailingPanelView : public QWidget {
    Q_OBJECT
public:
    enum class Content { none, assistant, inspector };

    static constexpr int assistantWidth = 360;
    static constexpr int inspectorWidth = 320;

    TrailingPanelView(AppModel* app, MacRouter* router, DetailPages pages, QWidget* parent = nullptr);

    Content content() const { return m_content; }
    QWidget* panel() const { return m_panel; }

private:
    void sync();

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    DetailPages m_pages;
    QHBoxLayout* m_layout;
    QPointer<QWidget> m_rule;
    QPointer<QWidget> m_panel;
    Content m_content = Content::none;
};

} // namespace orvane
