#pragma once

#include <functional>
#include <memory>
#include <QWidget>

#include "app/shell/MacRouter.h"

namespace orvane {

class WorkspaceStores;

// The pages the detail column shows, each made by the part of the application that owns it.
// A factory left empty, or one that returns null, leaves a placeholder naming the page.
struct DetailPages {
    using Root = std::function<QWidget*(const SidebarItem& section,
                                        const std::shared_ptr<WorkspaceStores>& stores, QWidget* parent)>;
    using Item = std::function<QWidget*(const ContentSelection& item,
                                        const std::shared_ptr<WorkspaceStores>& stores, QWidget* parent)>;
    using Plain = std::function<QWidget*(QWidget* parent)>;

    Plain settings;  // the settings section's page; needs no workspace
    Root root;       // a section's root page
    Item item;       // a detail page over the section
    Item inspector;  // the inspector of an issue or project page
    Plain assistant; // the assistant side panel
};

} // namespace orvane
