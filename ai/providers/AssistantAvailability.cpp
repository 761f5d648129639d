/*
 * Keeps one availability answer per provider id in a cache shared by the whole process, and asks
 * the provider again once that answer is too old.
 */
#include "ai/providers/AssistantAvailability.h"

#include <map>

namespace orvane::AssistantAvailability {

namespace {

struct Entry {
    ModelAvailability value;
    std::chrono::steady_clock::time_point at;
};

struct Cache {
    std::map<LanguageModelProviderID, Entry> entries;
    Clock clock;
    std::chrono::steady_clock::time_point now() const {
        return clock ? clock() : std::chrono::steady_clock::now();
    }
};

Cache& cache() {
    static Cache shared;
    return shared;
}

} // namespace

QCoro::Task<ModelAvailability> check(std::shared_ptr<LanguageModelProvider> provider) {
    const LanguageModelProviderID key = provider->id();
    if (const auto found = cache().entries.find(key); found != cache().entries.end()) {
        // An entry 29 seconds old is reused; at exactly 30 it is asked for again.
        if (cache().now() - found->second.at < ttl) {
            ModelAvailability value = found->second.value;
            co_return value;
        }
    }
    ModelAvailability answer = co_await provider->checkAvailability();
    // Stamped after the await, so a slow answer still gets its full 30 seconds.
    cache().entries[key] = Entry{answer, cache().now()};
    co_return answer;
}

void invalidate() {
    cache().entries.clear();
}

// An empty function brings `steady_clock` back; cached entries stay.
void setClockForTesting(Clock clock) {
    cache().clock = std::move(clock);
}

} // namespace orvane::AssistantAvailability
