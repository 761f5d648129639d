#pragma once

// The size of an option row's mark and the space between it and the label: the list lines the
// free-text field under an open-ended option up with the label.

namespace orvane {

inline constexpr int markSize = 20;
inline constexpr int markSpacing = 14;

} // namespace orvane
