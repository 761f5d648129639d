#pragma once

#include <QString>

namespace orvane::TeamKey {

// The issue-number prefix a workspace name suggests: 2 to 12 upper-case ASCII letters and
// digits starting with a letter. Never fails.
QString derive(const QString& name);

} // namespace orvane::TeamKey
