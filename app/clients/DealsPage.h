#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace orvane {

class AppModel;
class MacRouter;
class WorkspaceStores;

// The root page of the Deals section: the store's deals as a list of rows.
class DealsPage : public QWidget {
    Q_OBJECT
public:
    DealsPage(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
              QWidget* parent = nullptr);

private:
    void render();

    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    class PageHead* m_head = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_list;
    class LoadsOnce* m_loads = nullptr;
};

} // namespace orvane
