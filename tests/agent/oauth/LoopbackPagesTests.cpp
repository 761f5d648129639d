// The listener's HTTP: the request line read, the start address a request asks for, the redirect
// it sends, and the pages' bytes.

#include "agent/oauth/LoopbackPages.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

TEST(LoopbackPages, AnswerBytesCountTheUtf8Page) {
    const QByteArray page = LoopbackPages::connected();
    EXPECT_TRUE(page.startsWith("<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"));
    EXPECT_TRUE(
        page.contains(QString::fromUtf8("<title>You\u2019re connected \u00b7 Orvane</title>").toUtf8()));
    EXPECT_TRUE(page.contains("Orvane for Linux can now answer your lead forms."));
    const QByteArray bytes = loopbackHTTPResponse("200 OK", page);
    EXPECT_EQ(bytes, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                         QByteArray::number(page.size()) +
                         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page);
    EXPECT_EQ(page.size(), QString::fromUtf8(page).size() + 2 * 2 + 1 * 1); // ’ twice (3 bytes), · once (2)
}

// What a request asks for: its target, the start address's key, and the redirect a wait of
// several states (the wait's own and each start address's page) takes.
TEST(LoopbackPages, ReadsTheTargetTheStartKeyAndARedirectOfAnyOfTheSignInsStates) {
    struct Case {
        QByteArray request;
        std::optional<QString> target;
        std::optional<QString> startKey;
        QByteArray status; // of the answer to a wait for "/cb" with the states A and B
    };
    const QList<Case> cases{
        {"GET /start/k3y HTTP/1.1\r\n", QString("/start/k3y"), QString("k3y"), "404 Not Found"},
        {"GET /start/a%20b?x=1 HTTP/1.1\r\n", QString("/start/a%20b?x=1"), QString("a b"), "404 Not Found"},
        {"GET /start HTTP/1.1\r\n", QString("/start"), std::nullopt, "404 Not Found"},
        {"POST /start/k3y HTTP/1.1\r\n", std::nullopt, std::nullopt, "404 Not Found"},
        {"GET /cb?code=C&state=B HTTP/1.1\r\n", QString("/cb?code=C&state=B"), std::nullopt, "200 OK"},
        {"GET /cb?code=C&state=A HTTP/1.1\r\n", QString("/cb?code=C&state=A"), std::nullopt, "200 OK"},
        {"GET /cb?code=C&state=C HTTP/1.1\r\n", QString("/cb?code=C&state=C"), std::nullopt,
         "400 Bad Request"},
        // A target past the limit is not read.
        {"GET" + QByteArray(loopbackMaxRequestBytes, ' ') + "/cb?code=C&state=A HTTP/1.1\r\n", std::nullopt,
         std::nullopt, "404 Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.left(60).toStdString());
        EXPECT_EQ(loopbackRequestTarget(c.request), c.target);
        EXPECT_EQ(loopbackStartKey(c.request), c.startKey);
        const LoopbackAnswer answer = loopbackAnswer(c.request, "/cb", QStringList{"A", "B"});
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.callback.has_value(), c.status == "200 OK");
    }
    EXPECT_EQ(loopbackRedirectResponse(QUrl("https://auth.example/authorize?state=S&x=a%20b")),
              "HTTP/1.1 302 Found\r\nLocation: https://auth.example/authorize?state=S&x=a%20b\r\n"
              "Content-Length: 0\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\n"
              "Connection: close\r\n\r\n");
}

} // namespace orvane::ORVANE_TEST_FILE
