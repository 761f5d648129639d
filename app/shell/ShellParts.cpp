/*
 * Builds the placeholder page from the shared empty-state view, with a document symbol and the
 * caller's title, under a fixed object name.
 */
#include "app/shell/ShellParts.h"

#include "design/page/PageChrome.h"

namespace orvane {

QWidget* ShellParts::placeholder(const QString& title, QWidget* parent) {
    auto* page = new PageEmptyState(QStringLiteral("doc.text"), title, QString(), std::nullopt, parent);
    page->setObjectName(QStringLiteral("Placeholder"));
    return page;
}

} // namespace orvane
