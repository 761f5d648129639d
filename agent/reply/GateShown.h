#pragma once

// The gate's reading of a text as its reader is shown it: the direction controls that change
// how a figure shows, and the figures a link carries in its query or fragment.

#include "agent/reply/GateFindings.h"

#include <optional>

namespace orvane::gate {

// The first finding of `found` (read on `view`) whose shown form the direction controls change:
// one inside it ("$\u202E45\u202C" shows "$54"), or an embedding, override or isolate still open
// where it starts. Its span in the view, or nothing.
std::optional<Span> figureTurnedByDirection(const View& view, const Findings& found);

// Whether `text` carries tag characters (U+E0000 to U+E007F) outside an emoji's flag of a region
// ("\U0001F3F4" and its tag letters, ended by the cancel tag): they show nothing, yet spell out
// words a reader who decodes them reads, and the gate's own reading drops them.
bool carriesHiddenTags(const QString& text);

// The figures, amounts, shares and contacts written in the queries and fragments of the links
// found ("?price=45", "#sqft-450"), each with its link's span: a link that may be sent carries
// no figure that nothing grounds.
Findings findingsInLinks(const Findings& found, const Context& context);

} // namespace orvane::gate
