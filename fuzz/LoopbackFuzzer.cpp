// What a local process sends the sign-in's loopback listener, from arbitrary bytes: the request
// line, the start address it asks for and the answer to a wait for the redirect. Only a
// request to the awaited path that carries the awaited state may end the wait, and a redirect
// written the way an authorization server writes it is read back exactly.

#include "fuzz/FuzzCheck.h"

#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/oauth/NWLoopbackListener.h"

namespace {

using namespace orvane;

const QString& state() {
    static const QString text = QStringLiteral("hX3c-9_ZqW0");
    return text;
}

void checkAnswer(const QByteArray& request) {
    const LoopbackAnswer answer = loopbackAnswer(request, MCPOAuthConfiguration::callbackPath, state());
    FUZZ_CHECK(answer.status == "200 OK" || answer.status == "400 Bad Request" ||
               answer.status == "404 Not Found");
    FUZZ_CHECK(!answer.page.isEmpty());
    FUZZ_CHECK(answer.callback.has_value() == (answer.status == "200 OK"));
    if (answer.callback) {
        FUZZ_CHECK(answer.callback->state == state());
        FUZZ_CHECK(loopbackRequestTarget(request).has_value());
    }
    // The response a browser gets is well framed whatever the page.
    const QByteArray response = loopbackHTTPResponse(answer.status, answer.page);
    FUZZ_CHECK(response.startsWith("HTTP/1.1 " + answer.status + "\r\n"));
    FUZZ_CHECK(response.endsWith("\r\n\r\n" + answer.page));
}

// Form encoding as an authorization server writes a redirect's query: "+" for a space.
QByteArray formValue(const QString& text) {
    return QUrl::toPercentEncoding(text, " ").replace(' ', '+');
}

void checkRedirect(const QString& code, const QString& description) {
    if (!code.isValidUtf16() || !description.isValidUtf16())
        return;
    const QByteArray target = MCPOAuthConfiguration::callbackPath.toUtf8() + "?code=" + formValue(code) +
                              "&state=" + formValue(state()) +
                              "&error_description=" + formValue(description) + "&state=second";
    const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:49312\r\n\r\n";
    if (request.size() > NWLoopbackListener::maxRequestBytes)
        return; // the listener reads no further
    const LoopbackAnswer answer = loopbackAnswer(request, MCPOAuthConfiguration::callbackPath, state());
    if (!answer.callback) {
        std::fprintf(stderr, "the redirect %s was not taken\n", target.constData());
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(answer.callback->code == code);
    FUZZ_CHECK(answer.callback->errorDescription == description);
    FUZZ_CHECK(!answer.callback->error.has_value());
    FUZZ_CHECK(!loopbackStartKey(request).has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzQuietQtLogs();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const std::optional<QString> target = loopbackRequestTarget(bytes)) {
        FUZZ_CHECK(!target->isEmpty());
        FUZZ_CHECK(!target->contains(QLatin1Char(' ')));
    }
    if (const std::optional<QString> key = loopbackStartKey(bytes))
        FUZZ_CHECK(loopbackRequestTarget(bytes).has_value());
    checkAnswer(bytes);

    // A listener that waits for nothing answers everything with "not found".
    static NWLoopbackListener* idle = new NWLoopbackListener(AgentClock{});
    const LoopbackAnswer unexpected = idle->answer(bytes);
    FUZZ_CHECK(unexpected.status == "404 Not Found" && !unexpected.callback);

    const QString text = QString::fromUtf8(bytes);
    const qsizetype half = text.size() / 2;
    checkRedirect(text.left(half), text.mid(half));
    return 0;
}
