#pragma once

class QTextLayout;

namespace orvane {

// Breaks the layout's text into lines of the width, as a word-wrapped label does (a word too
// long for a line breaks anywhere), and returns the height of the lines. Drawn views lay their
// wrapped texts out with it once per width and paint from the same layout.
int wrapText(QTextLayout& layout, int width);

} // namespace orvane
