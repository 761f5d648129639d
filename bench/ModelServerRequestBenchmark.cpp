// A chat request to a model server on this computer, as the assistant sends it (a POST of its
// messages and tool definitions through the model-server transport), answered at once by a
// loopback server that keeps the system's own socket settings, as Ollama's does: the time from
// sending to the end of the answer. The first request of a run opens the connection and is not
// counted, so every counted one is a later chat's question. The argument is the body's size in
// KiB: Qt writes a body in pieces of 16 KiB at most, and a piece after the first on a kept-alive
// connection waits for the server's acknowledgement of the one before (Nagle's algorithm against
// a delayed ACK, some 40 ms).
#include "bench/BenchApplication.h"
#include <benchmark/benchmark.h>

#include "ai/providers/ModelServerTransport.h"
#include "api/core/NetworkRequests.h"

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <QNetworkAccessManager>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace orvane;

namespace {

// Answers every request on its connection with one NDJSON line, and closes the connection
// after a request that asks for that, as HTTP servers do.
class LoopbackModelServer {
public:
    LoopbackModelServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { acceptAll(); });
    }
    ~LoopbackModelServer() {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    quint16 port() const { return m_port; }
    int connections() const { return m_connections; }

private:
    void acceptAll() {
        while (!m_stopping) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            ++m_connections;
            std::thread([connection] { serve(connection); }).detach();
        }
    }
    static void serve(int connection) {
        QByteArray received;
        char buffer[65536];
        for (;;) {
            const qsizetype headEnd = received.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                const QByteArray head = received.left(headEnd).toLower();
                qsizetype length = 0;
                if (const qsizetype at = head.indexOf("content-length:"); at >= 0)
                    length = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                if (received.size() >= headEnd + 4 + length) {
                    const bool close = head.contains("\r\nconnection: close");
                    const QByteArray line = R"({"message":{"role":"assistant","content":"Yes."},"done":true})"
                                            "\n";
                    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\n"
                                              "Content-Length: " +
                                              QByteArray::number(line.size()) + "\r\n" +
                                              (close ? "Connection: close\r\n" : "") + "\r\n" + line;
                    if (::send(connection, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL) < 0 ||
                        close)
                        break;
                    received.remove(0, headEnd + 4 + length);
                    continue;
                }
            }
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            received.append(buffer, count);
        }
        ::close(connection);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

QByteArray chatBody(qsizetype bytes) {
    QByteArray body = R"({"model":"qwen3:4b","stream":true,"messages":[{"role":"user","content":")";
    while (body.size() < bytes - 4)
        body += "What is open? ";
    body.truncate(bytes - 4);
    body += R"("}]})";
    return body;
}

// Sends one chat request and reads its answer to the end.
QCoro::Task<void> ask(NetworkOllamaTransport& transport, HTTPRequest request, bool& done) {
    ModelServerLines answer = co_await transport.lines(std::move(request));
    while (const auto line = co_await answer.lines->next()) {
    }
    done = true;
}

bool send(NetworkOllamaTransport& transport, const HTTPRequest& request) {
    bool done = false;
    QCoro::Task<void> task = ask(transport, request, done);
    bench::spinUntil([&] { return done || task.isReady(); }, 5'000);
    return done;
}

void BM_ModelServerLaterRequest(benchmark::State& state) {
    bench::ensureApplication();
    LoopbackModelServer server;
    QNetworkAccessManager* network = makeEphemeralNetworkAccessManager(nullptr);
    NetworkOllamaTransport transport(network);
    HTTPRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/api/chat").arg(server.port()));
    request.method = "POST";
    request.headers.set("Content-Type", "application/json");
    request.body = chatBody(state.range(0) * 1024);
    if (!send(transport, request)) {
        state.SkipWithError("the first request got no answer");
        delete network;
        return;
    }
    for (auto _ : state) {
        if (!send(transport, request)) {
            state.SkipWithError("a request got no answer");
            break;
        }
    }
    state.counters["connections"] = server.connections();
    delete network;
}
BENCHMARK(BM_ModelServerLaterRequest)
    ->Arg(4)
    ->Arg(40)
    ->ArgName("body_kib")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
