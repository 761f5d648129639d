#pragma once

namespace orvane::bench {

// The widget application the benchmarks of this program share, made off screen by the first
// one that needs it: Qt's Markdown reader sets fonts, and tables and transcripts are widgets.
void ensureApplication();

} // namespace orvane::bench
