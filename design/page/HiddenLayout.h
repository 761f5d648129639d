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

} // namespace orvane
