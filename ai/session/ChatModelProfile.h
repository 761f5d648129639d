/*
 * Maps a model's kind and context window to the limits a chat works within. Most limits have two
 * steps chosen by isCompact(), while the turn timeout depends on the kind alone. Profiles come
 * from the static factories, as the constructor is private.
 */
#pragma once

#include "ai/providers/LanguageModelProvider.h"

#include <chrono>

namespace orvane {

// The chat model's size class: the on-device model, or a model server's model with its
// context window. The agent chat sizes its limits from it.
class ChatModelProfile {
public:
    enum class Kind { localServer, appleIntelligence };
    static constexpr qint64 compactContextThreshold = 16384;

    static ChatModelProfile localServer(qint64 contextTokens) { return {Kind::localServer, contextTokens}; }
    // The 0 is no real window size; code that needs a token count must check the kind first.
    static ChatModelProfile appleIntelligence() { return {Kind::appleIntelligence, 0}; }
    static ChatModelProfile resolve(const LanguageModelProvider& provider);

    Kind kind() const { return m_kind; }
    qint64 contextTokens() const { return m_contextTokens; }
    bool isAppleIntelligence() const { return m_kind == Kind::appleIntelligence; }
    // The comparison is strict: a window of 8192 is compact, one of exactly 16384 is not.
    bool isCompact() const { return isAppleIntelligence() || m_contextTokens < compactContextThreshold; }

    int maxGroups() const { return isCompact() ? 1 : 2; }
    std::chrono::seconds turnTimeout() const {
        return std::chrono::seconds(isAppleIntelligence() ? 45 : 120);
    }
    int toolResultCharacters() const { return isCompact() ? 1200 : 4000; }
    int listLimit() const { return isCompact() ? 5 : 10; }
    int schemaLimit() const { return isCompact() ? 6 : 12; }
    int descriptionLimit() const { return isCompact() ? 200 : 400; }

    friend bool operator==(const ChatModelProfile&, const ChatModelProfile&) = default;

private:
    ChatModelProfile(Kind kind, qint64 contextTokens)
        : m_kind(kind)
        , m_contextTokens(contextTokens) {}
    Kind m_kind;
    qint64 m_contextTokens;
};

} // namespace orvane
