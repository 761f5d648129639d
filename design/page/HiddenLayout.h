#pragma once

class QWidget;

namespace orvane {

// Lays out a window that is about to be shown the way showing it does, without showing it: from
// the window down, every widget that shows with it gets the resize showing would send it (a
// splitter or a scroll area places its children then) and lays out its own children. A page
// filled while its window waits to appear can then be made for the width it will have, rather
// than for none and again once shown. Does nothing for a window already visible, or one not yet
// given a size, which showing would size first.
void layOutBeforeShowing(QWidget* window);

// The same for a widget filled inside a window already shown, before the widget itself is: a
// widget just put in a layout is shown by it a turn later, after whatever it is filled with
// now, which is then laid out for no width and again once shown. The widget and the ancestors
// waiting with it are shown and laid out at once. Does nothing, and answers false, when the
// window is not shown, the widget or an ancestor was hidden on purpose, or the outermost of
// them is not yet in its parent's layout.
bool showWithItsWindow(QWidget* widget);

} // namespace orvane
