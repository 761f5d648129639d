#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/session/AssistantItem.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// A short plain-text summary of a chat, put before the next message when it goes to a
// conversation without memory of the chat (legacy context policy).
namespace Recap {

struct Limits {
    qsizetype budget;
    qsizetype lineLimit;
};
inline constexpr Limits onDevice{700, 160};
inline constexpr Limits server{3000, 600};
inline Limits limitsFor(LanguageModelProviderID provider) {
    return usesModelServer(provider) ? server : onDevice;
}

// Newest lines first until the budget is spent; none when no line fits.
std::optional<QString> build(const QList<AssistantItem>& items, qsizetype budget, qsizetype lineLimit);

} // namespace Recap

// The chips an empty chat offers.
namespace StarterSuggestions {
const QList<SuggestionChip>& all();
} // namespace StarterSuggestions

} // namespace orvane
