/*
 * Forwards growing answer text to the event sink at a limited rate. m_latest and m_emitted differ
 * just while text is being held back.
 */
#include "ai/providers/TextEmitter.h"

namespace orvane {

TextEmitter::TextEmitter(AssistantEventSink events, Clock clock)
    : m_events(std::move(events))
    , m_clock(std::move(clock)) {
    reset();
}

std::chrono::steady_clock::time_point TextEmitter::now() const {
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

void TextEmitter::reset() {
    m_latest.clear();
    m_emitted.clear();
    // Dates the last send one interval back, so the first text after a reset goes out at once
    // instead of waiting 80 ms.
    m_lastEmit = now() - interval;
}

void TextEmitter::push(const QString& snapshot) {
    m_latest = snapshot;
    flushIfDue();
}

void TextEmitter::append(QStringView piece) {
    m_latest.append(piece);
    flushIfDue();
}

void TextEmitter::flushIfDue() {
    if (now() - m_lastEmit >= interval)
        flush();
}

void TextEmitter::flush() {
    if (m_latest == m_emitted)
        return;
    m_emitted = m_latest;
    m_lastEmit = now();
    if (m_events)
        m_events(AssistantEvent::makeText(m_latest));
}

} // namespace orvane
