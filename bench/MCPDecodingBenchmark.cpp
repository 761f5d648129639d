// Reading the MCP endpoint's answers as the agent's client does (payload extraction, error
// peek, typed decoding): a 2 MB tools/list page and a 50-event poll, each as plain JSON and as
// an event stream. Bytes per second give the rate (goal: over 60 MB/s, and at least the rate of
// Qt's own reader on the same page, BM_MCPToolsListQtReader); the poll's time per iteration is
// the cost of one poll answer (goal: under 1 ms).

#include "agent/mcp/OrvaneMCPClient.h"

#include <benchmark/benchmark.h>
#include <QJsonDocument>

namespace orvane::bench {

namespace {

// Builds the page by size, not by count: the size is tested before each tool is added, so the list
// passes 2 MiB by less than one tool, and the number of tools follows from the text's length.
QByteArray toolsListAnswer() {
    QByteArray tools;
    for (int i = 0; tools.size() < 2 * 1024 * 1024; ++i) {
        if (i)
            tools += ',';
        const QByteArray n = QByteArray::number(i);
        // Neighbouring raw strings are joined at compile time, before any `+`. None holds a line
        // break, so the page is one line, which the event stream form depends on.
        tools +=
            R"({"name":"tool_)" + n + R"(","title":"Tool )" + n +
            R"(","description":"Lists the records of the workspace that match the filters, newest first; )"
            R"(at most one page of results is returned and the cursor leads to the next.",)"
            R"("inputSchema":{"type":"object","properties":{)"
            R"("query":{"type":"string","description":"Words to look for in titles and descriptions"},)"
            R"("limit":{"type":"integer","minimum":1,"maximum":100,"default":25},)"
            R"("cursor":{"type":"string","description":"The cursor of the previous page"},)"
            R"("teamId":{"type":"string","format":"uuid"},)"
            R"("states":{"type":"array","items":{"type":"string","enum":["open","started","done","cancelled"]}},)"
            R"("updatedAfter":{"type":"string","format":"date-time"}},)"
            R"("required":["query"],"additionalProperties":false},)"
            R"("annotations":{"title":"Tool )" +
            n + R"(","readOnlyHint":true,"openWorldHint":false}})";
    }
    return R"({"jsonrpc":"2.0","id":7,"result":{"tools":[)" + tools + R"(],"nextCursor":"page-2"}})";
}

// Fifty events with distinct ids and cursors. The closing cursor, c_49, is that of the last event,
// so change it together with the loop's bound.
QByteArray pollAnswer() {
    QByteArray events;
    for (int i = 0; i < 50; ++i) {
        if (i)
            events += ',';
        const QByteArray n = QByteArray::number(i);
        // Padding keeps event ids equally long: 7 becomes evt_01JH00000007. The last digit of the
        // seconds is `i % 10`, so the times run from 10:15:30 to 10:15:39 and stay valid; event 12
        // gets 10:15:32.123Z.
        events += R"({"eventId":"evt_01JH)" + n.rightJustified(8, '0') +
                  R"(","name":"agent_inbox.message_received","timestamp":"2026-12-18T10:15:3)" +
                  QByteArray::number(i % 10) + R"(.123Z","data":{"conversationId":"conv_)" + n +
                  R"(","profileId":"prof_flooring","messageId":"msg_)" + n + R"(","sequence":)" +
                  QByteArray::number(i + 3) + R"(},"subscriptionId":"sub_1","cursor":"c_)" + n +
                  R"(","attempt":1})";
    }
    return R"({"jsonrpc":"2.0","id":42,"result":{"events":[)" + events +
           R"(],"cursor":"c_49","refreshBefore":"2026-12-18T11:00:00Z","acknowledged":3,)"
           R"("subscriptions":[{"id":"sub_1","name":"agent_inbox.message_received","profileId":"prof_flooring",)"
           R"("active":true,"expiresAt":"2026-12-18T12:00:00Z","cursor":"c_49","paused":false}]}})";
}

// Wraps the JSON as one server-sent event. A data field ends at a line break, so the JSON must
// hold none, and the blank line at the end completes the event. The framing adds 33 bytes, too few
// to affect the rate on the 2 MB page.
QByteArray asEventStream(const QByteArray& json) {
    return "event: message\r\nid: 1\r\ndata: " + json + "\r\n\r\n";
}

// Carries status and headers only; the body goes to the decoder as a separate argument. The
// content type is what differs between the plain and the event stream runs.
HTTPResponse answer(const char* contentType) {
    HTTPResponse response;
    response.status = 200;
    response.headers = {{"Content-Type", contentType}};
    return response;
}

// Times the decoding of one body into `R`. `expected` guards against a fast result that comes from
// dropped records; `count` only reads a list's size, so the check costs next to nothing inside the
// timed loop.
template <class R>
void decodeAnswer(benchmark::State& state, const QByteArray& body, const char* contentType,
                  qsizetype expected, qsizetype (*count)(const R&)) {
    const HTTPResponse response = answer(contentType);
    const QString method = QStringLiteral("bench");
    for (auto _ : state) {
        // Declared inside the loop, so freeing the decoded records is part of the measured time as
        // well.
        R result = OrvaneMCPClient::decodeResponse<R>(method, body, response);
        if (count(result) != expected)
            state.SkipWithError("records were lost");
        benchmark::DoNotOptimize(result);
    }
    // Bytes of the whole body, stream framing included, over all iterations; the library divides
    // by the time to give the rate.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

// Built on the first call and kept until the program ends, so the page's benchmarks read the same
// bytes and the reference stays valid.
const QByteArray& tools() {
    static const QByteArray bytes = toolsListAnswer();
    return bytes;
}

// Counts in the text itself how many tools were written, since the page is filled by size. The
// pattern occurs once per tool: titles spell "Tool" with a capital and follow another key.
qsizetype toolCount() {
    static const qsizetype count = tools().count(R"("name":"tool_)");
    return count;
}

qsizetype countTools(const MCPToolsList& list) {
    return list.tools.size();
}

qsizetype countEvents(const MCPPollResult& result) {
    return result.events.size();
}

void BM_MCPToolsListJSON(benchmark::State& state) {
    decodeAnswer<MCPToolsList>(state, tools(), "application/json", toolCount(), &countTools);
}
BENCHMARK(BM_MCPToolsListJSON)->Unit(benchmark::kMillisecond);

void BM_MCPToolsListEventStream(benchmark::State& state) {
    // Static, so the copy is made once although the library may call this function several times,
    // and before the timed loop starts.
    static const QByteArray body = asEventStream(tools());
    decodeAnswer<MCPToolsList>(state, body, "text/event-stream", toolCount(), &countTools);
}
BENCHMARK(BM_MCPToolsListEventStream)->Unit(benchmark::kMillisecond);

// The page with every tool's input schema read afterwards: what a caller pays that reads them
// all, since the decoding keeps each schema as its text until it is first read.
void BM_MCPToolsListEverySchemaRead(benchmark::State& state) {
    const HTTPResponse response = answer("application/json");
    for (auto _ : state) {
        // A new list for each iteration, so every schema is read for the first time again; a list
        // kept across iterations would show that cost only once.
        MCPToolsList list =
            OrvaneMCPClient::decodeResponse<MCPToolsList>(QStringLiteral("bench"), tools(), response);
        for (const MCPToolInfo& tool : list.tools) {
            // The presence test comes first because `value()` may only be reached through a schema
            // that is there; the call itself is what makes the text be read.
            if (!tool.inputSchema || tool.inputSchema->value().isNull())
                state.SkipWithError("a schema was lost");
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * tools().size());
}
BENCHMARK(BM_MCPToolsListEverySchemaRead)->Unit(benchmark::kMillisecond);

// The yardstick: Qt's own reader on the same bytes, building its document and nothing more.
void BM_MCPToolsListQtReader(benchmark::State& state) {
    for (auto _ : state) {
        QJsonParseError error;
        // Takes the bare JSON, without the content type handling or typed records of the other
        // runs, so it compares with the plain JSON form.
        QJsonDocument document = QJsonDocument::fromJson(tools(), &error);
        if (error.error != QJsonParseError::NoError)
            state.SkipWithError("Qt could not read the page");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * tools().size());
}
BENCHMARK(BM_MCPToolsListQtReader)->Unit(benchmark::kMillisecond);

void BM_MCPPollJSON(benchmark::State& state) {
    static const QByteArray body = pollAnswer();
    // The 50 is the loop bound in `pollAnswer`; the two must change together or the run reports
    // lost records.
    decodeAnswer<MCPPollResult>(state, body, "application/json", 50, &countEvents);
}
// Shown in microseconds, so the goal of 1 ms reads as 1000 here.
BENCHMARK(BM_MCPPollJSON)->Unit(benchmark::kMicrosecond);

void BM_MCPPollEventStream(benchmark::State& state) {
    // The same fifty events as the plain run, so the difference between the two times is the cost
    // of unwrapping the stream.
    static const QByteArray body = asEventStream(pollAnswer());
    decodeAnswer<MCPPollResult>(state, body, "text/event-stream", 50, &countEvents);
}
BENCHMARK(BM_MCPPollEventStream)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace orvane::bench
