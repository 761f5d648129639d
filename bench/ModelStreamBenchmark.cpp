// Streamed model answers through each back end's reader: 20,000 NDJSON lines (Ollama) and
// 20,000 server-sent events (OpenAI-compatible), cut into lines from 16 KB reads, parsed, and
// their text pushed to the text emitter. Bytes per second give the parsing rate (goal: over
// 50 MB/s); the time per item is the cost of one token from the wire to the emitter (goal:
// under 50 µs).

#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OllamaConversation.h"
#include "ai/providers/OllamaWire.h"
#include "ai/providers/OpenAICompatibleConversation.h"
#include "ai/providers/OpenAIWire.h"
#include "ai/providers/TextEmitter.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace orvane::bench {

namespace {

// Shared by the body builders and the item counts, so time per item is time per token; the closing
// line of each body is not counted. The eval_count in the Ollama closing line is written out
// separately and does not follow a change here.
constexpr int tokenCount = 20000;
// Picked by i % 10, so the modulus in both body builders has to match the number of entries.
// Leading spaces sit inside the pieces, as tokens carry them, so joining them gives running text.
const char* const words[] = {" the",      " issue", " is",  " open", " and",
                             " assigned", " to",    " Ada", ".",     " It"};

QByteArray ndjsonBody() {
    QByteArray body;
    for (int i = 0; i < tokenCount; ++i) {
        body += R"({"model":"qwen3:4b-instruct-2507-q4_K_M","created_at":"2026-12-17T12:00:00.123456Z",)"
                R"("message":{"role":"assistant","content":")";
        body += words[i % 10];
        // The newline is an ordinary literal beside the raw one, because inside R"(...)" a \n
        // would stay a backslash and an n, and the body would be one endless line.
        body += R"("},"done":false})"
                "\n";
    }
    // The closing line has empty content and the only done of true, which is what ends an answer.
    body +=
        R"({"model":"qwen3","message":{"role":"assistant","content":""},"done":true,"done_reason":"stop",)"
        R"("prompt_eval_count":900,"eval_count":20000})"
        "\n";
    return body;
}

QByteArray sseBody() {
    QByteArray body;
    for (int i = 0; i < tokenCount; ++i) {
        body += R"(data: {"id":"chatcmpl-123","object":"chat.completion.chunk","created":1765972800,)"
                R"("model":"qwen3-4b-instruct-2507","choices":[{"index":0,"delta":{"content":")";
        body += words[i % 10];
        // Two newlines end an event, so the splitter meets a blank line after each data line and
        // that cost is part of the measurement.
        body += R"("},"finish_reason":null}]})"
                "\n\n";
    }
    body += "data: [DONE]\n\n";
    return body;
}

// Cuts the body into lines as the transport does, reading it in 16 KB pieces.
template <class Feed>
void splitAndFeed(const QByteArray& body, Feed&& feed) {
    // One splitter serves the whole body, because a 16 KB read usually ends inside a line and the
    // start of that line has to wait for the next read.
    LineSplitter splitter;
    std::deque<QByteArray> lines;
    constexpr qsizetype read = 16 * 1024;
    for (qsizetype at = 0; at < body.size(); at += read) {
        // The last read is cut to what is left: a body of 40,000 bytes is read as 16,384, 16,384
        // and 7,232.
        splitter.feed(body.constData() + at, std::min(read, body.size() - at), lines);
        // Emptied after each read, so the queue does not build up the whole body. The line is
        // popped after feed returns, since feed is given a reference into the queue.
        while (!lines.empty()) {
            feed(lines.front());
            lines.pop_front();
        }
    }
    // Picks up a last line that has no newline after it.
    if (auto last = splitter.finish())
        feed(*last);
}

} // namespace

static void BM_OllamaStreamToEmitter(benchmark::State& state) {
    const QByteArray body = ndjsonBody();
    int events = 0;
    for (auto _ : state) {
        // Emitter, separator and reader are new in each iteration, so no text carries over from
        // the last answer. Declared in this order, the reader is destroyed before the two objects
        // handed to it.
        TextEmitter emitter([&](const AssistantEvent&) { ++events; });
        QString separator;
        OllamaRoundReader reader(separator, emitter);
        splitAndFeed(body, [&](const QByteArray& line) { reader.feed(line); });
        benchmark::DoNotOptimize(reader.round().content.size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.SetItemsProcessed(state.iterations() * tokenCount);
}
BENCHMARK(BM_OllamaStreamToEmitter)->Unit(benchmark::kMillisecond);

// The same body and splitting as the emitter run but with parsing alone, so the gap between the
// two is roughly what the reader and emitter add.
static void BM_OllamaParseLines(benchmark::State& state) {
    const QByteArray body = ndjsonBody();
    for (auto _ : state) {
        // Counts lines marked done, which is just the closing one; the sum gives the parsed result
        // a use.
        qsizetype total = 0;
        splitAndFeed(body,
                     [&](const QByteArray& line) { total += OllamaWire::parseLine(line)->done ? 1 : 0; });
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.SetItemsProcessed(state.iterations() * tokenCount);
}
BENCHMARK(BM_OllamaParseLines)->Unit(benchmark::kMillisecond);

static void BM_OpenAIStreamToEmitter(benchmark::State& state) {
    const QByteArray body = sseBody();
    LocalServerConfiguration configuration;
    int events = 0;
    for (auto _ : state) {
        TextEmitter emitter([&](const AssistantEvent&) { ++events; });
        QString separator;
        OpenAIRoundReader reader(separator, emitter, configuration);
        // Turns false when the reader says the stream is over; lines after that are still split
        // but no longer handed to it.
        bool reading = true;
        splitAndFeed(body, [&](const QByteArray& line) {
            if (reading)
                reading = reader.feed(line);
        });
        // The round is asked for after the whole body has been split, so finishing it is timed
        // too.
        benchmark::DoNotOptimize(reader.finish().content.size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.SetItemsProcessed(state.iterations() * tokenCount);
}
BENCHMARK(BM_OpenAIStreamToEmitter)->Unit(benchmark::kMillisecond);

static void BM_OpenAIParseEvents(benchmark::State& state) {
    const QByteArray body = sseBody();
    for (auto _ : state) {
        // Each JSON event carries one choice, so 20,000 events add 20,000. A line that yields no
        // event adds nothing.
        qsizetype total = 0;
        splitAndFeed(body, [&](const QByteArray& line) {
            if (const auto event = OpenAIWire::parseEventLine(line))
                total += event->chunk.choices.size();
        });
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.SetItemsProcessed(state.iterations() * tokenCount);
}
BENCHMARK(BM_OpenAIParseEvents)->Unit(benchmark::kMillisecond);

} // namespace orvane::bench
