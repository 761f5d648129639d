#include "app/shell/DefaultShellParts.h"

#include "app/shell/CommandPaletteView.h"

namespace orvane {

ShellParts defaultShellParts() {
    ShellParts parts;
    // The palette offers the navigation commands; the workspace search joins through a
    // PaletteSearch once the search store takes queries.
    parts.palette = [](AppModel* app, MacRouter* router, QWidget* parent) -> QDialog* {
        return new CommandPaletteView(app, router, nullptr, parent);
    };
    return parts;
}

} // namespace orvane
