#pragma once

#include "api/core/OrvaneClient.h"

#include <gtest/gtest.h>
#include <memory>
#include <QHash>
#include <QStringList>

namespace orvane::test {

// Watches the writes leaving a client, for the fixtures that drive the application's stores. A
// store that sends a write past the write road fails the case that made it send, naming the call;
// and whether the network stack may send a write again is read from what the client decided for
// it, not guessed from its method.
class WatchedWrites {
public:
    explicit WatchedWrites(std::shared_ptr<OrvaneClient> client)
        : m_client(std::move(client)) {
        m_client->setWriteObserver([state = m_state](const SentWrite& write) {
            const QString request = wireText(write.method) + QLatin1Char(' ') + write.path;
            state->resend.insert(request, write.resend);
            if (!write.onRoad)
                state->unrouted.append(write.call + QLatin1Char(' ') + request);
        });
    }
    ~WatchedWrites() { m_client->setWriteObserver({}); }
    WatchedWrites(const WatchedWrites&) = delete;
    WatchedWrites& operator=(const WatchedWrites&) = delete;

    // Each write sent outside the road, as "call METHOD path", in the order sent.
    const QStringList& unrouted() const { return m_state->unrouted; }
    // Fails the running case when a write left outside the road, listing each.
    void expectNoneUnrouted() const {
        EXPECT_TRUE(m_state->unrouted.isEmpty())
            << "writes sent outside the write road:\n  "
            << m_state->unrouted.join(QStringLiteral("\n  ")).toStdString();
    }

    // Whether the stack may have sent the latest write of `method` to `path` (as the request log
    // shows it) more than once.
    bool mayRepeat(const QByteArray& method, const QString& path) const {
        const auto found = m_state->resend.constFind(QString::fromLatin1(method) + QLatin1Char(' ') + path);
        if (found == m_state->resend.cend())
            return false;
        return *found == Resend::safe ||
               (*found == Resend::byMethod && method != "POST" && method != "PATCH");
    }

private:
    struct State {
        QStringList unrouted;
        QHash<QString, Resend> resend;
    };
    std::shared_ptr<OrvaneClient> m_client;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace orvane::test
