/*
 * Gives the provider and session tests a way to record events, script streamed replies and stand
 * in for tools. A test hands EventLog's sink to a conversation, waits for the terminal event, then
 * compares the recorded list. The sink and the tools keep pointers into the objects that made
 * them, so those objects must stay in place while a conversation can still call back.
 */
#pragma once

// Shared helpers of the provider tests: an event log and line builders for the two
// model-server wire formats.

#include "ai/providers/AssistantEvent.h"
#include "ai/providers/LanguageModelProvider.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

namespace orvane {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must sit in the
// namespace of the types they print, not in orvane::test.
inline void PrintTo(const AssistantEvent& event, std::ostream* out) {
    *out << event.describe().toStdString();
}

inline void PrintTo(const ProviderError& error, std::ostream* out) {
    *out << "ProviderError(" << error.summary().toStdString() << ")";
}

} // namespace orvane

namespace orvane::test {

struct EventLog {
    QList<AssistantEvent> events;

    AssistantEventSink sink() {
        // Captures this, so the log must outlive the sink and must not be moved; a copy of the log
        // would not receive the events.
        return [this](const AssistantEvent& event) { events.append(event); };
    }
    int terminalCount() const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [](const auto& e) { return e.isTerminal(); }));
    }
    // Waits for the turn's terminal event, then a little longer so a second one would show.
    bool waitForTerminal(int count = 1, int ms = 5000) {
        // Runs the event loop while it waits, so replies can arrive. The result tells whether
        // enough terminal events came within ms, but not that there were no extra ones; check
        // terminalCount() for that.
        const bool seen = QTest::qWaitFor([&] { return terminalCount() >= count; }, ms);
        spinEventLoop(std::chrono::milliseconds(30));
        return seen;
    }
    QStringList described() const {
        QStringList out;
        for (const auto& e : events)
            out.append(e.describe());
        return out;
    }
    QList<AssistantEvent> ofKind(AssistantEvent::Kind kind) const {
        QList<AssistantEvent> out;
        for (const auto& e : events) {
            if (e.kind == kind)
                out.append(e);
        }
        return out;
    }
    // Needs at least one recorded event, since QList::last() must not be called on an empty list.
    const AssistantEvent& last() const { return events.last(); }
    void clear() { events.clear(); }
};

inline QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

inline QJsonObject bodyOf(const RecordedRequest& request) {
    // A body that is not a JSON object gives an empty object, so a bad body shows up as missing
    // keys.
    return QJsonDocument::fromJson(request.body).object();
}

// A streamed body from pieces, each after `gapMs`.
inline ScriptedResponse streamOf(const QList<QByteArray>& pieces, int gapMs = 0, int status = 200) {
    ScriptedResponse response;
    response.status = status;
    // The gap applies before each piece, the first included: three pieces at 10 ms take about 30
    // ms.
    for (const auto& piece : pieces)
        response.pieces.append({gapMs, piece});
    return response;
}

// A tool whose invoke answers `result` and records its calls.
struct RecordingTool {
    QStringList calls; // "callId|arguments"
    AssistantToolDescriptor descriptor(const QString& name, const QString& result = "{\"ok\":true}") {
        AssistantToolDescriptor tool;
        tool.name = name;
        tool.description = name + " tool";
        tool.jsonSchema = R"({"type":"object","properties":{"id":{"type":"string"}}})";
        // The tool appends to this object's list through a pointer, so the RecordingTool must
        // outlive the descriptors it hands out.
        QStringList* log = &calls;
        // The captures live in the lambda object, not in the coroutine frame. The body has no
        // co_await, so it is done with them before the call returns; adding one would require the
        // descriptor to stay alive until the task ends.
        tool.invoke = [log, result](QString callId, QString arguments) -> QCoro::Task<QString> {
            log->append(callId + "|" + arguments);
            co_return result;
        };
        return tool;
    }
};

inline bool isUppercaseUuid(const QString& text) {
    // Anchored at both ends and limited to A-F, so a UUID in lower case or in braces does not
    // match. The pattern is compiled once and reused.
    static const QRegularExpression pattern("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    return pattern.match(text).hasMatch();
}

} // namespace orvane::test
