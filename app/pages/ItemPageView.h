#pragma once

#include <QPointer>
#include <QWidget>

#include "app/pages/DetailPages.h"

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace orvane {

class AppModel;
class WorkspaceStores;

// One detail page of the stack. It keeps the identity of its selection: another selection at
// its depth gets a new page.
class ItemPageView : public QWidget {
    Q_OBJECT
public:
    ItemPageView(AppModel* app, MacRouter* router, ContentSelection item, DetailPages::Item make,
                 QWidget* parent = nullptr);

    const ContentSelection& item() const { return m_item; }
    QWidget* content() const { return m_content; }
    bool showsLoading() const { return m_loading; }

    // Reloads the stores behind the page when it is the top of the stack.
    void refreshIfTop();
    // Replaced in tests to watch which refreshes run.
    std::function<QCoro::Task<void>(ContentSelection, std::shared_ptr<WorkspaceStores>)> refresh;

    // The name of the page a selection opens, for its placeholder.
    static QString pageTitle(ContentSelection::Kind kind);
    static QCoro::Task<void> refreshStores(ContentSelection item, std::shared_ptr<WorkspaceStores> stores);

private:
    void sync();

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    ContentSelection m_item;
    DetailPages::Item m_make;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    const WorkspaceStores* m_stores = nullptr;
    bool m_loading = false;
};

} // namespace orvane
