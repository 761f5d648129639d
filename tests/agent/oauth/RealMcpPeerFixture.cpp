/*
 * Runs the Node test peer as a child process and plays the browser that walks through its consent
 * pages. The constructor finds the script, starts it and reads its output until a line announces
 * the base address, which control and postForm then resolve their paths against; check failure()
 * before using them. StandInBrowser answers open early and follows the redirects on its own,
 * counting finished up when a walk ends.
 */
#include "tests/agent/oauth/RealMcpPeerFixture.h"

#include "agent/oauth/OAuthHTTP.h"
#include "api/core/HTTPTransfer.h"
#include "tests/support/Await.h"

#include <QCoreApplication>
#include <qcoro/qcoronetworkreply.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QProcessEnvironment>

namespace orvane::test {

namespace {

// ORVANE_MCP_PEER (set by CTest), else the source tree above the test program.
QString peerScript() {
    // Returned without checking that it exists; the constructor does that.
    const QString configured = qEnvironmentVariable("ORVANE_MCP_PEER");
    if (!configured.isEmpty())
        return configured;
    QDir dir(QCoreApplication::applicationDirPath());
    // Tries the program's own directory first, then up to five above it: from /src/build/tests the
    // script is found on the third try, under /src.
    for (int up = 0; up < 6; ++up) {
        const QString candidate = dir.filePath(QStringLiteral("tests/peers/mcp/server.mjs"));
        if (QFileInfo::exists(candidate))
            return candidate;
        if (!dir.cdUp())
            break;
    }
    return {};
}

} // namespace

// Blocks for up to 10 seconds while the process starts and 30 more for its address. Problems are
// kept in m_failure, not thrown.
RealMcpPeer::RealMcpPeer() {
    const QString script = peerScript();
    if (script.isEmpty() || !QFileInfo::exists(script)) {
        m_failure = QStringLiteral("The MCP test peer (tests/peers/mcp/server.mjs) was not found.");
        return;
    }
    m_process.setWorkingDirectory(QFileInfo(script).absolutePath());
    m_process.setProgram(QStringLiteral("node"));
    m_process.setArguments({script});
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_failure = QStringLiteral("Node.js could not be started (%1); scripts/setup.sh installs it.")
                        .arg(m_process.errorString());
        return;
    }
    QByteArray out;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // Buffered lines are checked first, because waitForReadyRead waits for new output and
        // would sit on a line already received. When it fails, a peer that has ended stops the
        // loop, while a running one goes back to the deadline.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            if (m_process.state() != QProcess::Running)
                break;
            continue;
        }
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PEER ")) {
                m_base = QUrl(
                    QJsonDocument::fromJson(line.mid(5)).object().value(QStringLiteral("base")).toString());
                return;
            }
            // Other output is kept only to explain a failed start.
            out += line + '\n';
        }
    }
    m_failure = QStringLiteral("The MCP test peer did not start (run npm ci in tests/peers/mcp): ") +
                QString::fromUtf8(out + m_process.readAllStandardError()).left(2000);
}

RealMcpPeer::~RealMcpPeer() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks politely first, then kills after five seconds; the second wait lets the process be
    // reaped before QProcess is destroyed.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

// A body makes it a JSON POST. The status is not looked at, and an answer that is not a JSON
// object comes back as an empty one.
QJsonObject RealMcpPeer::control(const QString& path, const std::optional<QJsonObject>& body) {
    HTTPRequest request;
    request.url = m_base.resolved(QUrl(path));
    if (body) {
        request.method = "POST";
        request.headers.set("Content-Type", "application/json");
        request.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    }
    const HTTPOutcome outcome = await(performTransfer(&m_network, std::move(request)));
    return QJsonDocument::fromJson(outcome.body).object();
}

int RealMcpPeer::postForm(const QString& path, const QList<std::pair<QString, QString>>& fields) {
    HTTPRequest request;
    request.url = m_base.resolved(QUrl(path));
    request.method = "POST";
    request.headers.set("Content-Type", "application/x-www-form-urlencoded");
    request.body = OAuthHTTP::formEncode(fields).toUtf8();
    const HTTPOutcome outcome = await(performTransfer(&m_network, std::move(request)));
    return outcome.response.status;
}

QCoro::Task<bool> StandInBrowser::open(QUrl url) {
    opened.append(url);
    // Not awaited, so the caller gets its answer while the redirects are still running. The
    // browser must outlive the walk, which writes its members after each reply.
    browse(url); // goes on by itself, as a browser window does
    co_return true;
}

QCoro::Task<void> StandInBrowser::browse(QUrl url) {
    for (int hop = 0; hop < 20; ++hop) {
        visited.append(url);
        QNetworkRequest request(url);
        // Redirects are followed by hand so that each hop lands in visited; the shared m_network
        // carries the cookies from one to the next.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = m_network.get(request);
        co_await qCoro(reply).waitForFinished();
        // Deletion waits for the event loop, and nothing below suspends before the reply's last
        // use, so it can still be read.
        reply->deleteLater();
        // Without an HTTP answer the attribute is empty and this becomes 0, which ends the walk.
        lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (lastStatus >= 300 && lastStatus < 400 && location.isValid()) {
            // Location may be relative, so it is resolved against the page that sent it.
            url = url.resolved(location);
            continue;
        }
        lastPage = reply->readAll();
        break;
    }
    // Counted last, also when the 20 hops run out, so whoever waits for it finds lastStatus and
    // lastPage settled.
    ++finished;
}

} // namespace orvane::test
