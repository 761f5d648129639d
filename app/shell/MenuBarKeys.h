#pragma once

class QMenuBar;

namespace orvane {

// The menu bar's keys as a desktop person expects them. Opening a menu by Alt and its letter
// leaves the selection of the field beneath as it was, for the Edit menu to act on. Esc in a
// menu opened from the bar closes the menu and gives the keyboard back to the window at once;
// left alone, the bar kept the keyboard, unseen, until a second Esc.
namespace MenuBarKeys {

// Watches the bar, its window and the menus it holds now.
void install(QMenuBar* bar);

} // namespace MenuBarKeys

} // namespace orvane
