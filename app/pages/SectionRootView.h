#pragma once

#include <QPointer>
#include <QWidget>

#include "app/pages/DetailPages.h"
#include "kit/errors/PresentableError.h"

#include <optional>

class QVBoxLayout;

namespace orvane {

class AppModel;
class WorkspaceStores;

// The bottom of the page stack: the root page of the selected section, or the workspace's
// loading row or load error while no workspace is open. Settings need no workspace.
class SectionRootView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { settings, loading, error, page };

    SectionRootView(AppModel* app, MacRouter* router, DetailPages pages, QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    QWidget* content() const { return m_content; }

private:
    void sync();
    void show(Shown shown, QWidget* content);
    void retry();

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    DetailPages m_pages;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    Shown m_shown = Shown::loading;
    std::optional<SidebarItem::Kind> m_kind;
    const WorkspaceStores* m_stores = nullptr;
    std::optional<PresentableError> m_error;
};

} // namespace orvane
