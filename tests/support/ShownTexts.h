#pragma once

// The texts a widget shows, in the order its views were made: its labels' and those of the
// drawn section headers (title, count, description) and empty states (title, message). Tests
// read what a page shows without knowing which of its views draw their own text.

#include <QLabel>
#include <QStringList>

#include "design/views/StateViews.h"

namespace orvane::test {

inline void appendShownTexts(const QWidget* widget, QStringList& texts) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        texts.append(label->text());
    } else if (const auto* header = qobject_cast<const SectionHeaderView*>(widget)) {
        texts.append(header->title());
        if (!header->countText().isEmpty())
            texts.append(header->countText());
        if (header->description())
            texts.append(*header->description());
    } else if (const auto* empty = qobject_cast<const EmptyStateView*>(widget)) {
        texts.append(empty->title());
        texts.append(empty->message());
    }
}

// With `visibleOnly`, only what is visible within `root`.
inline QStringList shownTexts(const QWidget* root, bool visibleOnly = false) {
    QStringList texts;
    appendShownTexts(root, texts);
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!visibleOnly || widget->isVisibleTo(root))
            appendShownTexts(widget, texts);
    }
    return texts;
}

} // namespace orvane::test
