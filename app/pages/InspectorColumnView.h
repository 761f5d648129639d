#pragma once

#include <QPointer>
#include <QWidget>

#include "app/pages/DetailPages.h"

#include <optional>

class QVBoxLayout;

namespace orvane {

class AppModel;
class WorkspaceStores;

// The properties inspector of the top page: an issue's or a project's. A new identifier gets a
// new inspector; anything else, or no workspace yet, leaves the column empty.
class InspectorColumnView : public QWidget {
    Q_OBJECT
public:
    InspectorColumnView(AppModel* app, MacRouter* router, DetailPages::Item make, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    const std::optional<ContentSelection>& inspected() const { return m_inspected; }

private:
    void sync();

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    DetailPages::Item m_make;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    std::optional<ContentSelection> m_inspected;
    const WorkspaceStores* m_stores = nullptr;
};

} // namespace orvane
