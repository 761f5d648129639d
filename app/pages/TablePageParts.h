#pragma once

// The wiring every table page repeats: its section load, its row menus and the views it
// shows in the table's empty place.

#include <QPointer>
#include <QWidget>

#include "design/page/SectionLoading.h"

class QMenu;

namespace orvane {

class MacRouter;
class PageTable;

namespace TablePage {

// The page's section load, run when the page is first shown and on every refresh of the
// router, never while a detail page covers the section.
LoadsOnce* routedSectionLoad(QWidget* page, SectionLoad load, MacRouter* router);

// Moves the actions of a row menu made for the purpose into the table's menu; the made menu
// (none: nothing to add) is deleted later.
void takeMenuActions(QMenu* made, QMenu* menu);

// Shows `next` (none: nothing) in the table's empty place instead of `current`, which is
// deleted later.
void replaceEmptyView(PageTable* table, QPointer<QWidget>& current, QWidget* next);

} // namespace TablePage

} // namespace orvane
