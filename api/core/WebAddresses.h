#pragma once

// Addresses of the service's web application under a server environment, for the pages the
// application opens in the browser.

#include "api/core/ServerEnvironment.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace orvane::WebAddresses {

// `path` is already percent-encoded and begins with "/"; `query` is percent-encoded, without
// "?". The path goes after the base address's own path (a final "/" of the base counts for
// nothing); any fragment is dropped. Never fails: at worst the base address comes back.
QUrl webURL(const ServerEnvironment& environment, const QString& path,
            const std::optional<QString>& query = std::nullopt);

// A path of the web application as received or typed ("/settings/agents?tab=keys"), encoded
// and checked so that the result can only point at the environment's own server. None for a
// text that is not such a path: no leading "/", a leading "//", a backslash, or a control
// character or line break anywhere.
std::optional<QUrl> webURLForAppPath(const ServerEnvironment& environment, const QString& appPath);

// True when any character is a control or format character or a line break.
bool containsControlOrNewline(const QString& text);

} // namespace orvane::WebAddresses
