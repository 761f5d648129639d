// The sign-in's check of the connection that asked for a start address, with none and with
// 16,000 other loopback connections open (as many as the descriptor limit allows; the counter
// says how many): the kernel is asked for that one socket, and lists every socket of the
// connection's ports when the asking one was closed.
#include <benchmark/benchmark.h>

#include "agent/oauth/NWLoopbackListener.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace orvane;

namespace {

// `count` loopback connections to a listening socket, both ends held.
class Connections {
public:
    explicit Connections(int count) {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, SOMAXCONN);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        // Both ends of each take a descriptor; some are left for the check itself.
        count = std::min<int>(count, int((limit.rlim_cur - 256) / 2));
        for (int i = 0; i < count; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM, 0);
            if (client < 0 || ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                break;
            m_open.push_back(client);
            m_open.push_back(::accept(m_listener, nullptr, nullptr));
        }
    }
    ~Connections() {
        for (const int fd : m_open)
            ::close(fd);
        ::close(m_listener);
    }
    int opened() const { return int(m_open.size() / 2); }
    // The last connection's asking end closed by its program: the listener's end stays.
    void closeLastClient() {
        ::close(m_open[m_open.size() - 2]);
        m_open.erase(m_open.end() - 2);
    }
    // The last connection as the listener's side sees it.
    LoopbackConnectionEnds lastAsSeenByTheListener() const {
        sockaddr_in local{};
        sockaddr_in remote{};
        socklen_t localSize = sizeof local;
        socklen_t remoteSize = sizeof remote;
        ::getsockname(m_open.back(), reinterpret_cast<sockaddr*>(&local), &localSize);
        ::getpeername(m_open.back(), reinterpret_cast<sockaddr*>(&remote), &remoteSize);
        return {ntohl(local.sin_addr.s_addr), ntohs(local.sin_port), ntohl(remote.sin_addr.s_addr),
                ntohs(remote.sin_port)};
    }

private:
    int m_listener = -1;
    std::vector<int> m_open;
};

void connectionThatAsked(benchmark::State& state, bool gone) {
    Connections connections(int(state.range(0)) + 1);
    const LoopbackConnectionEnds asking = connections.lastAsSeenByTheListener();
    if (gone)
        connections.closeLastClient();
    for (auto _ : state)
        benchmark::DoNotOptimize(NWLoopbackListener::whoAsked(asking));
    state.counters["connections"] = connections.opened();
}

} // namespace

BENCHMARK_CAPTURE(connectionThatAsked, live, false)->Arg(0)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(connectionThatAsked, gone, true)->Arg(0)->Arg(16000)->Unit(benchmark::kMillisecond);
