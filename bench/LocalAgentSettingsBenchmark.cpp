// Settings › Local agent opened on a connected agent whose workspace has 100 lead forms and 20
// agent connections, with 50 activity entries: the page built and drawn once, the part of it a
// window of 960 by 800 shows, as the first paint has it. The lead forms come from a loopback
// service before the measurement, as the page finds them loaded once the agent has started.
// The sections of the connected agent (lead forms, playbook editor, test reply) come on the
// next turn; `wholePage_ms` is the time from opening until they are built and drawn too.
#include "bench/BenchApplication.h"
#include <benchmark/benchmark.h>

#include "agent/approvals/LeadFormsModel.h"
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/service/AgentResponderStore.h"
#include "api/core/OrvaneClient.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentSettingsView.h"
#include "app/assistant/AssistantModel.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/platform/DesktopNotifications.h"
#include "kit/platform/NetworkReachability.h"
#include "kit/platform/SystemSleepMonitor.h"
#include "kit/session/SessionStorage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>

using namespace orvane;

namespace {

// These three counts are used twice: to make the data, and to check before timing that all of it
// arrived.
constexpr int formCount = 100;
constexpr int connectionCount = 20;
constexpr int activityCount = 50;

// Runs a task to its end on the calling thread, from ordinary code, by turning a local event loop
// until the task is done. A result the task may have is dropped. The loop also serves sockets and
// timers of this thread, so ListsServer can answer a request that the awaited task is waiting for.
template <class T>
void run(QCoro::Task<T>&& task) {
    // Tells whether the task ended before the loop was entered: a quit() on a loop not yet running
    // is lost, and exec() would then wait for ever.
    bool done = false;
    QEventLoop loop;
    // The coroutine reaches its captures through this lambda object, not through copies in its own
    // frame, so the lambda is a named local that lives until the loop has ended.
    auto runner = [&]() -> QCoro::Task<void> {
        co_await std::move(task);
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
}

// Drops each notification and its failure callback, yet reports the service as available.
class SilentNotifications : public DesktopNotifications {
public:
    void post(const DesktopNotification&, OnFailure) override {}
    QCoro::Task<bool> serviceAvailable() override { co_return true; }
};

// Opens nothing and reports that to the caller as false.
class NoBrowser : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

// The empty start() keeps the base class's own start from running, so no watching of the real
// network begins here.
class SteadyNetwork : public NetworkReachability {
public:
    void start() override {}
};

// Hands out one fixed token. ListsServer looks at the request line alone, so what the token says
// does not matter.
class BenchTokens : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return QStringLiteral("token"); }
};

// The lead forms as a JSON array, varied by index: those divisible by 3 are unpublished (34 of
// 100), and those divisible by 4 (25) have the connection "me" as their primary, the others a JSON
// null.
QByteArray formsBody() {
    QJsonArray forms;
    for (int i = 0; i < formCount; ++i) {
        forms.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("form-%1").arg(i)},
                                 {QStringLiteral("slug"), QStringLiteral("form-%1").arg(i)},
                                 {QStringLiteral("name"), QStringLiteral("Flooring estimate %1").arg(i)},
                                 {QStringLiteral("published"), i % 3 != 0},
                                 {QStringLiteral("primaryConnectionId"),
                                  i % 4 == 0 ? QJsonValue(QStringLiteral("me")) : QJsonValue()}});
    }
    return QJsonDocument(forms).toJson(QJsonDocument::Compact);
}

// The connections as a JSON array. The first has the id "me", which formsBody names as primary
// connection; the two must stay the same.
QByteArray connectionsBody() {
    QJsonArray connections;
    for (int i = 0; i < connectionCount; ++i) {
        QJsonArray monitored;
        // Stepping by the number of connections deals the forms out without overlap, five to each:
        // connection 3 gets form-3, form-23, form-43, form-63 and form-83.
        for (int form = i; form < formCount; form += connectionCount)
            monitored.append(QStringLiteral("form-%1").arg(form));
        connections.append(
            QJsonObject{{QStringLiteral("id"), i == 0 ? QStringLiteral("me") : QStringLiteral("c%1").arg(i)},
                        {QStringLiteral("name"), QStringLiteral("Agent %1").arg(i)},
                        {QStringLiteral("kind"), QStringLiteral("mcp")},
                        {QStringLiteral("state"), QStringLiteral("active")},
                        {QStringLiteral("monitoredProfileIds"), monitored}});
    }
    return QJsonDocument(connections).toJson(QJsonDocument::Compact);
}

// The service's two lists on a loopback port, each answered whole and the connection closed.
class ListsServer : public QObject {
public:
    ListsServer() {
        // With no port given the system picks a free one, which baseUrl() reads back, so runs side
        // by side do not collide.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may come in pieces. They are gathered per socket, and nothing is
                    // answered until the blank line that ends the headers is there.
                    m_buffer[socket] += socket->readAll();
                    const QByteArray& request = m_buffer[socket];
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // The spaces around the paths below make the match exact: "GET
                    // /api/agent-inbox/connections HTTP/1.1" matches, the same path with a query
                    // after it does not.
                    const QByteArray line = request.left(request.indexOf("\r\n"));
                    const QByteArray body = line.contains(" /api/agent-discovery/profiles ") ? formsBody()
                                            : line.contains(" /api/agent-inbox/connections ")
                                                ? connectionsBody()
                                                : QByteArray("{}");
                    // "{}" doubles as the mark of an unknown path. Both lists are arrays and start
                    // with a bracket, so neither can be taken for it.
                    const QByteArray status = body == "{}" ? "404 Not Found" : "200 OK";
                    socket->write("HTTP/1.1 " + status +
                                  "\r\nContent-Type: application/json\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // `request` refers into this entry, so the entry goes only after the last use
                    // of it. The disconnect that follows still lets the written bytes go out
                    // first.
                    m_buffer.remove(socket);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffer;
};

// Credentials of an agent connected twelve days ago, with a token good for another hour. The
// environment id "bench" has to equal the storage key and the id in the snapshot bound later.
MCPAgentCredentials connected() {
    MCPAgentCredentials credentials;
    credentials.environmentId = QStringLiteral("bench");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    credentials.registration = MCPClientRegistration{
        QStringLiteral("client"), MCPOAuthConfiguration::clientName, {}, QStringLiteral("deals:read"), now};
    MCPOAuthTokens tokens;
    tokens.accessToken = QStringLiteral("access");
    tokens.expiresAt = now.addSecs(3600);
    tokens.issuedAt = now;
    tokens.scopes = {QStringLiteral("deals:read"), QStringLiteral("deals:write"),
                     QStringLiteral("contacts:read"), QStringLiteral("notes:read")};
    credentials.tokens = tokens;
    credentials.connectedAt = now.addDays(-12);
    credentials.workspace = AgentWorkspace{QStringLiteral("w1"), QStringLiteral("Oak & Ash Floors")};
    return credentials;
}

void BM_LocalAgentSettingsFirstPaint(benchmark::State& state) {
    bench::ensureApplication();
    // The locals from here to `credentials` are declared before `app` because its factories hold
    // them by reference; being destroyed in reverse order, they outlive it.
    QTemporaryDir dir;
    QNetworkAccessManager network;
    SilentNotifications desktop;
    ListsServer lists;
    auto credentials = std::make_shared<InMemoryAgentCredentialStorage>(
        QMap<QString, MCPAgentCredentials>{{QStringLiteral("bench"), connected()}});

    // The random part of the name gives each call a suite of its own, so no settings of an earlier
    // run show in the page.
    auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
        QStringLiteral("orvane.bench.agentpage") + QUuid::createUuid().toString(QUuid::Id128)));
    AppModel::Parts parts{settings, std::make_shared<DiskCache>(QStringLiteral("production"), dir.path()),
                          std::make_shared<InMemorySessionStorage>()};
    parts.makeLocalAgent = [&](QObject* parent) {
        LocalAgentModel::Options options;
        options.suite = std::make_shared<DefaultsSuite>(QStringLiteral("orvane.bench.agentpage.agent") +
                                                        QUuid::createUuid().toString(QUuid::Id128));
        options.credentials = credentials;
        options.notifications = &desktop;
        // No bus connection of this name has been opened, so the sleep monitor gets an unconnected
        // one and hears nothing from the system.
        options.presence =
            new LocalAgentPresence(std::make_unique<LogindSleepMonitor>(
                                       QStringLiteral("x"), QDBusConnection(QStringLiteral("orvane-none"))),
                                   std::make_unique<SteadyNetwork>());
        options.makeStore = [&](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                                std::shared_ptr<LanguageModelProvider> provider) {
            return std::make_unique<AgentResponderStore>(
                environment, clientInfo, std::move(provider), credentials, dir.filePath(environment.id),
                std::make_shared<NoBrowser>(), AgentClock::live(), &network);
        };
        options.openURL = [](const QUrl&) {};
        return new LocalAgentModel(std::move(options), parent);
    };
    AppModel app(LaunchOptions{}, std::move(parts));
    run(app.start());
    LocalAgentModel* agent = app.localAgent();
    run(agent->reconciled());
    // The assistant would bring the agent back in line with the application's services.
    app.assistant()->onConfigure = nullptr;

    // The agent of a loopback server, connected and not started: with nobody signed in here it
    // is nobody's to run, so nothing of it runs while the page is measured.
    LocalAgentModel::Snapshot snapshot;
    snapshot.environment = ServerEnvironment{QStringLiteral("bench"), lists.baseUrl()};
    snapshot.aiEnabled = true;
    agent->bindSnapshot(snapshot);
    run(agent->reconciled());
    // The store may not exist yet, so it is tested before it is asked whether it is connected.
    while (!agent->store() || !agent->store()->isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    AgentResponderStore* store = agent->store();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < activityCount; ++i) {
        AgentActivityEntry entry;
        entry.id = QStringLiteral("a%1").arg(i);
        // Entries go in oldest first, ten minutes apart: the first is 30,000 seconds old (8 h 20
        // min), the last 600.
        entry.at = now.addSecs(-600 * (activityCount - i));
        entry.kind =
            i % 5 == 0 ? AgentActivityEntry::Kind::draftAwaitingApproval : AgentActivityEntry::Kind::replied;
        entry.conversationId = QStringLiteral("conv-%1").arg(i);
        entry.profileName = QStringLiteral("Flooring estimate %1").arg(i % formCount);
        entry.summary = QStringLiteral("Answered an inquiry about %1 m² of oak flooring.").arg(20 + i);
        store->apply(AgentResponderEvent::activityAdded(entry));
    }

    LeadFormsModel* forms = agent->leadForms();
    forms->bind(OrvaneClient::create(ServerEnvironment::custom(lists.baseUrl()),
                                     ClientInfo{ClientInfo::Platform::macos, QStringLiteral("1.0.0"),
                                                QStringLiteral("1"), QStringLiteral("Linux; Bench")},
                                     std::make_shared<BenchTokens>()));
    run(forms->reload());
    // A page with less data would draw faster and look like an improvement, so a short list ends
    // the benchmark with an error instead of a figure.
    if (forms->forms().size() != formCount || forms->connections().size() != connectionCount ||
        store->activity().size() != activityCount) {
        state.SkipWithError("the page's data did not load");
        return;
    }

    MacRouter router;
    router.setSettingsTab(SettingsTab::agent);
    constexpr int width = 960;
    constexpr int windowHeight = 800;
    QImage image(width, windowHeight, QImage::Format_ARGB32_Premultiplied);
    int height = 0;
    double wholeMs = 0;
    // Laid out at its whole height, as the settings' scroll area holds it; drawn where the
    // window shows it.
    const auto paint = [&](QWidget& page) {
        // A layout whose height does not depend on its width answers with a negative number here;
        // the size hint then stands in.
        height = page.layout()->totalHeightForWidth(width);
        if (height <= 0)
            height = page.sizeHint().height();
        page.resize(width, height);
        page.render(&image, QPoint(), QRegion(0, 0, width, windowHeight));
    };
    for (auto _ : state) {
        QElapsedTimer opened;
        opened.start();
        auto page = std::make_unique<LocalAgentSettingsView>(&app, &router);
        paint(*page);
        // The benchmark's own time stops at the first paint, while `opened` runs on through the
        // pause and so covers the late sections and the second paint.
        state.PauseTiming();
        while (!page->testReplySection())
            QCoreApplication::processEvents();
        paint(*page);
        wholeMs += static_cast<double>(opened.nsecsElapsed()) / 1e6;
        // Tearing down the page and handling the events it leaves stay within the pause, so they
        // do not count towards the next iteration.
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // The height from the last paint, thus of the page with its late sections.
    state.counters["pageHeight"] = height;
    // The sum is divided by the iterations when reported: 420 ms over 10 iterations shows as 42.
    state.counters["wholePage_ms"] = benchmark::Counter(wholeMs, benchmark::Counter::kAvgIterations);
}

} // namespace

// With no fixed iteration count the library may call the function several times with growing
// counts, and each call sets up its server, stores and application anew.
BENCHMARK(BM_LocalAgentSettingsFirstPaint)->Unit(benchmark::kMillisecond);
