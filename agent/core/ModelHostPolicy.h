#pragma once

#include <optional>
#include <QString>

namespace orvane {

class LanguageModelProvider;

// Whether a model server counts as on this computer or its local network. Customers' inquiries
// go only to such a server; the on-device model always qualifies. Judged from the text alone:
// names are never resolved.
namespace ModelHostPolicy {

bool isLocal(const QString& host);

// None when the agent may send inquiries to the provider, else the sentence to show.
std::optional<QString> refusal(const LanguageModelProvider* provider);

} // namespace ModelHostPolicy

} // namespace orvane
