#pragma once

#include "ai/providers/AssistantEvent.h"

#include <chrono>
#include <functional>
#include <QString>

namespace orvane {

// Turns a streamed answer's snapshots into text events: at most one per 80 ms from
// `push`, none equal to the last one sent, and `flush` sends the held one at once (before a
// tool call). There is no timer: the turn's `done` carries the final text.
class TextEmitter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds interval{80};

    explicit TextEmitter(AssistantEventSink events, Clock clock = {});

    void reset();
    void push(const QString& snapshot);
    // Extends the held snapshot by `piece`, then as `push`. The emitter keeps the growing
    // text itself, so no copy is shared with the writer and appending stays cheap.
    void append(QStringView piece);
    void flush();

    const QString& latest() const { return m_latest; }
    const QString& emitted() const { return m_emitted; }

private:
    std::chrono::steady_clock::time_point now() const;
    void flushIfDue();
    AssistantEventSink m_events;
    Clock m_clock;
    QString m_latest;
    QString m_emitted;
    std::chrono::steady_clock::time_point m_lastEmit;
};

} // namespace orvane
