#pragma once

// A loopback relay in front of a test server that can lose answers: the request reaches the
// server, which acts on it, and the relay then resets the client's connection instead of
// passing the answer on, as a network that drops the line at the wrong moment would.

#include "tests/support/TestHttpServer.h"

#include <functional>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace orvane::test {

class LosingRelay : public QObject {
    Q_OBJECT
public:
    // Relays to the server at `target`.
    explicit LosingRelay(QUrl target, QObject* parent = nullptr);
    ~LosingRelay() override;

    QUrl baseUrl() const; // http://127.0.0.1:<port>, to give the client in place of the server's

    // The answers of the next `times` requests that `matches` picks are lost once the server
    // has begun to answer them.
    void loseAnswers(std::function<bool(const RecordedRequest&)> matches, int times = 1);
    // Requests whose answer was lost so far.
    int lost() const { return m_lost; }

private:
    struct Link;
    void onConnection();
    void fromClient(Link* link);
    void fromServer(Link* link);
    void close(Link* link, bool reset);

    QTcpServer m_listener;
    QUrl m_target;
    QList<Link*> m_links;
    std::function<bool(const RecordedRequest&)> m_matches;
    int m_times = 0;
    int m_lost = 0;
};

} // namespace orvane::test
