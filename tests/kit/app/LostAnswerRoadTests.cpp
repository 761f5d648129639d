// Writes whose answer is lost after the service acted, on the application's own composition
// (a restored session, the client and the stores it binds), against a loopback service behind
// a relay that resets the connection instead of passing the answer on.

#include "kit/app/AppServices.h"

#include "api/core/WriteEndpoints.h"

#include "api/crm/CrmActivityRecords.h"
#include "api/crm/DealRecords.h"
#include "api/crm/NoteRecords.h"
#include "api/inbox/NotificationRecords.h"
#include "api/inbox/WaitingRecords.h"
#include "api/issues/AttachmentRecords.h"
#include "api/issues/IssueDetailRecords.h"
#include "api/issues/IssueRecords.h"
#include "api/issues/RecordAttachmentRecords.h"
#include "api/planning/CycleRecords.h"
#include "api/planning/InitiativeRecords.h"
#include "api/planning/ProjectRecords.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/session/StoredSessionRecords.h"
#include "kit/stores/ActionsStore.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/CycleStore.h"
#include "kit/stores/InboxStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/stores/PreferencesStore.h"
#include "kit/stores/ProjectDetailStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/stores/RecordAttachmentsStore.h"
#include "kit/stores/RecordWrites.h"
#include "kit/workspace/PresentableError.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/LosingRelay.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WatchedWrites.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

// More copies than the stack sends of one request.
constexpr int kEveryCopy = 10;

const QDateTime kExpiry(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc());
const QDateTime kThen = kExpiry.addYears(-5);

Issue serviceIssue(const QString& id, const QString& title) {
    Issue issue;
    issue.id = id;
    issue.workspaceId = "ws1";
    issue.teamId = "t1";
    issue.number = 1;
    issue.identifier = "ORVN-1";
    issue.title = title;
    issue.statusId = "s1";
    issue.createdAt = kThen;
    issue.updatedAt = kThen;
    return issue;
}

std::string describe(const std::exception_ptr& failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const APIError& error) {
        return error.message().toStdString() + " " + std::to_string(int(error.kind())) + " " +
               std::to_string(error.urlError() ? error.urlError()->code : 0);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

ScriptedResponse ok(const QByteArray& body) {
    return ScriptedResponse::json(200, body);
}

// The service: one issue "a" that renames, comments and creations change, and every other write
// acknowledged. It acts on each request it receives, keys included: a creation repeated with
// its key is answered as the first one was, without a second issue.
class Service {
public:
    test::TestHttpServer server;
    Issue issue = serviceIssue("a", "Old name");
    Deal deal = [] {
        Deal d;
        d.id = "d1";
        d.workspaceId = "ws1";
        d.stageId = "lead";
        d.name = "Alder";
        d.createdAt = d.updatedAt = kThen;
        return d;
    }();
    QList<IssueComment> comments;
    QList<IssueAttachment> links;
    QList<RecordAttachment> projectLinks; // the links of project "p1"
    // The other stores' records, as the service encodes them, by the path that reads and changes
    // one: a PATCH merges its body in ("archived" and "read" set their instants), and the list
    // under the path's parent holds it.
    struct Held {
        QString one;  // the key of its envelope
        QString many; // the key of its list's envelope; none: no list
        QJsonObject record;
        QJsonObject detail; // the rest of the answer that reads it
    };
    QHash<QString, Held> held;
    // One waiting item, a follow-up: open until it is resolved or its activity is no longer open.
    WaitingItem waiting = [] {
        WaitingItem item;
        item.key = "w1";
        item.type = WaitingItemType(WaitingItemType::followUp);
        item.subjectKind = "follow_up";
        item.subjectId = "f1";
        item.title = "Call back";
        item.since = kThen;
        return item;
    }();
    bool waitingResolved = false;
    QHash<QString, QByteArray> keyed; // idempotency key -> the answer it got
    int created = 0;
    std::function<std::optional<ScriptedResponse>(const RecordedRequest&)> before; // a test's own rule

    Service() {
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }

    // The answer of the next request `holdWhen` picks waits for `hold` (the service acted at once).
    std::function<bool(const RecordedRequest&)> holdWhen;
    std::shared_ptr<test::AnswerHold> hold;

    ScriptedResponse answer(const RecordedRequest& request) {
        ScriptedResponse scripted = answerNow(request);
        if (holdWhen && holdWhen(request)) {
            holdWhen = nullptr;
            scripted.hold = hold;
        }
        return scripted;
    }

    ScriptedResponse answerNow(const RecordedRequest& request) {
        if (before) {
            if (auto scripted = before(request))
                return *scripted;
        }
        const QString path = request.path();
        if (request.method == "GET")
            return read(request);
        if (const auto key = request.header("Idempotency-Key")) {
            if (const auto replay = keyed.constFind(QString::fromLatin1(*key)); replay != keyed.cend())
                return ok(*replay);
            const QByteArray body = write(request);
            keyed.insert(QString::fromLatin1(*key), body);
            return ok(body);
        }
        return ok(write(request));
    }

    ScriptedResponse read(const RecordedRequest& request) const {
        const QString path = request.path();
        if (const auto it = held.constFind(path); it != held.cend()) {
            // The records held under it (".../milestones/ms1") come in its lists.
            QJsonObject answer = QJsonDocument::fromJson(answerOf(*it)).object();
            for (auto child = held.cbegin(); child != held.cend(); ++child) {
                if (child.key().section('/', 0, -3) == path)
                    answer.insert(child.key().section('/', -2, -2), QJsonArray{child->record});
            }
            return ok(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        }
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            if (it->many.isEmpty() || path != it.key().section('/', 0, -2))
                continue;
            QJsonObject answer{{it->many, QJsonArray{it->record}}};
            if (it->many == "notifications") {
                answer.insert("unreadCount", isUnread(it->record) ? 1 : 0);
                answer.insert("nextCursor", QJsonValue::Null);
            }
            return ok(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        }
        if (path == "/api/waiting") {
            WaitingList list;
            const auto activity = held.constFind("/api/crm/activities/f1");
            if (!waitingResolved && (activity == held.cend() || activity->record.value("status") == "open"))
                list.items.append(waiting);
            list.counts.total = list.items.size();
            return ok(OrvaneCoding::encode(list));
        }
        if (path == "/api/notifications/unread-count") {
            int unread = 0;
            for (const Held& one : held)
                unread += one.many == "notifications" && isUnread(one.record) ? 1 : 0;
            return ok(QJsonDocument(QJsonObject{{"unreadCount", unread}}).toJson(QJsonDocument::Compact));
        }
        if (path == "/api/session")
            return ok(OrvaneCoding::encode(SessionResponse{
                SessionUser{"u1", "ada@example.com", QString("Ada"), WorkspaceRole::owner, std::nullopt},
                "ws1"}));
        if (path == "/api/workspaces")
            return ok(OrvaneCoding::encode(WorkspacesResponse{
                "ws1",
                {{"ws1", "One", "one", WorkspaceRole::owner}, {"ws2", "Two", "two", WorkspaceRole::owner}}}));
        if (path == "/api/meta") {
            WorkspaceMeta meta = test::directory("ws1");
            WorkflowStatus todo; // where triage sends an issue to be done
            todo.id = "s2";
            todo.workspaceId = "ws1";
            todo.name = "Todo";
            todo.type = WorkflowStatusType(WorkflowStatusType::unstarted);
            meta.statuses.append(todo);
            return ok(OrvaneCoding::encode(meta));
        }
        if (path == "/api/issues")
            return ok(OrvaneCoding::encode(IssuesEnvelope{{IssueListItem{issue, {}}}}));
        if (path == "/api/deals")
            return ok(OrvaneCoding::encode(DealsEnvelope{{deal}}));
        if (path == "/api/deals/d1")
            return ok(OrvaneCoding::encode(DealDetail{deal, {}}));
        if (path == "/api/companies")
            return ok(R"({"companies":[]})");
        if (path == "/api/contacts")
            return ok(R"({"contacts":[]})");
        if (path == "/api/notes")
            return ok(R"({"notes":[]})");
        if (path == "/api/deal-stages")
            return ok(R"({"stages":[]})");
        if (path == "/api/projects/p1/attachments")
            return ok(OrvaneCoding::encode(RecordAttachmentsEnvelope{projectLinks}));
        if (path == "/api/issues/a") {
            IssueDetail detail;
            detail.issue = issue;
            detail.comments = comments;
            detail.attachments = links;
            return ok(OrvaneCoding::encode(detail));
        }
        return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    }

    QByteArray write(const RecordedRequest& request) {
        const QString path = request.path();
        const QJsonObject input = QJsonDocument::fromJson(request.body).object();
        if (request.method == "PATCH" && held.contains(path)) {
            Held& one = held[path];
            merge(one.record, input);
            return answerOf(one);
        }
        if (request.method == "PUT" && held.contains(path)) { // the whole record, at its revision
            Held& one = held[path];
            merge(one.record, input.value("input").toObject());
            one.record.insert("revision", one.record.value("revision").toInt() + 1);
            return answerOf(one);
        }
        if (request.method == "POST" && path == "/api/waiting/w1/resolve") {
            waitingResolved = true;
            return OrvaneCoding::encode(WaitingResolveResult{waiting, std::nullopt});
        }
        if (request.method == "POST" && path.endsWith("/close") && held.contains(path.section('/', 0, -2))) {
            Held& one = held[path.section('/', 0, -2)];
            one.record.insert("status", "completed");
            return QJsonDocument(
                       QJsonObject{{"cycle", one.record}, {"incompleteCount", 0}, {"movedCount", 0}})
                .toJson(QJsonDocument::Compact);
        }
        if (request.method == "POST" && path.endsWith("/favorite") &&
            held.contains(path.section('/', 0, -2))) {
            Held& one = held[path.section('/', 0, -2)];
            one.record.insert("isFavorite", true);
            return answerOf(one);
        }
        if (request.method == "POST" && path == "/api/notifications/read-all") {
            int changed = 0;
            for (Held& one : held) {
                if (one.many == "notifications" && isUnread(one.record)) {
                    one.record.insert("readAt", OrvaneCoding::formatISO8601(kThen));
                    ++changed;
                }
            }
            return QJsonDocument(QJsonObject{{"changedCount", changed}}).toJson(QJsonDocument::Compact);
        }
        if (request.method == "PATCH" && path == "/api/deals/d1") {
            if (input.contains("name"))
                deal.name = input.value("name").toString();
            return OrvaneCoding::encode(DealEnvelope{deal});
        }
        if (request.method == "PATCH" && path == "/api/issues/a") {
            if (input.contains("title"))
                issue.title = input.value("title").toString();
            if (input.contains("statusId"))
                issue.statusId = input.value("statusId").toString();
            ++issue.revision;
            return OrvaneCoding::encode(IssueEnvelope{issue});
        }
        if (request.method == "POST" && path == "/api/deals/d1/move") {
            deal.stageId = input.value("stageId").toString();
            return OrvaneCoding::encode(DealEnvelope{deal});
        }
        if (request.method == "POST" && path == "/api/issues/a/attachments") {
            IssueAttachment link;
            link.id = QStringLiteral("l%1").arg(links.size() + 1);
            link.issueId = "a";
            link.title = input.value("title").toString();
            link.kind = AttachmentKind(AttachmentKind::link);
            link.url = input.value("url").toString();
            link.createdAt = link.updatedAt = kThen;
            links.append(link);
            return OrvaneCoding::encode(AttachmentEnvelope{link});
        }
        if (request.method == "POST" && path == "/api/projects/p1/attachments") {
            RecordAttachment link;
            link.id = QStringLiteral("pl%1").arg(projectLinks.size() + 1);
            link.projectId = QString("p1");
            link.title = input.value("title").toString();
            link.kind = AttachmentKind(AttachmentKind::link);
            link.url = input.value("url").toString();
            link.createdAt = link.updatedAt = kThen;
            projectLinks.append(link);
            return OrvaneCoding::encode(RecordAttachmentEnvelope{link});
        }
        if (request.method == "DELETE" && path.startsWith("/api/projects/p1/attachments/")) {
            const qsizetype at = indexOfId(projectLinks, path.section('/', -1));
            if (at < 0) // gone already: a body no removal answer decodes from
                return R"({"error":{"message":"Not found"}})";
            return OrvaneCoding::encode(RecordAttachmentEnvelope{projectLinks.takeAt(at)});
        }
        if (request.method == "POST" && path == "/api/issues/a/comments") {
            IssueComment comment;
            comment.id = QStringLiteral("c%1").arg(comments.size() + 1);
            comment.issueId = "a";
            comment.authorId = QString("u1");
            comment.bodyMd = input.value("bodyMd").toString();
            comment.createdAt = comment.updatedAt = kThen;
            comments.append(comment);
            return OrvaneCoding::encode(CommentEnvelope{comment});
        }
        if (request.method == "POST" && path == "/api/issues") {
            ++created;
            return OrvaneCoding::encode(IssueEnvelope{
                serviceIssue(QStringLiteral("n%1").arg(created), input.value("title").toString())});
        }
        if (path.endsWith("/attachments/uploads")) {
            ++created;
            QJsonObject attachment{{"id", "f1"},
                                   {"issueId", "a"},
                                   {"title", "plan.pdf"},
                                   {"kind", "file"},
                                   {"createdAt", "2025-01-01T00:00:00.000Z"},
                                   {"updatedAt", "2025-01-01T00:00:00.000Z"}};
            return QJsonDocument(QJsonObject{{"attachment", attachment}}).toJson(QJsonDocument::Compact);
        }
        return "{}";
    }

    static bool isUnread(const QJsonObject& notification) {
        const QJsonValue readAt = notification.value("readAt");
        return readAt.isNull() || readAt.isUndefined();
    }

    static QByteArray answerOf(const Held& one) {
        QJsonObject answer = one.detail;
        answer.insert(one.one, one.record);
        return QJsonDocument(answer).toJson(QJsonDocument::Compact);
    }

    static void merge(QJsonObject& record, const QJsonObject& input) {
        for (auto it = input.constBegin(); it != input.constEnd(); ++it) {
            const QJsonValue at = OrvaneCoding::formatISO8601(kThen);
            if (it.key() == "archived" || it.key() == "read" || it.key() == "completed")
                record.insert(it.key() + "At", it.value().toBool() ? at : QJsonValue(QJsonValue::Null));
            else if (it.value().isObject() && record.value(it.key()).isObject()) {
                QJsonObject inner = record.value(it.key()).toObject();
                merge(inner, it.value().toObject());
                record.insert(it.key(), inner);
            } else
                record.insert(it.key(), it.value());
        }
    }

    // Requests that reached the service, by method and path.
    int received(const QByteArray& method, const QString& path) const {
        int n = 0;
        for (const RecordedRequest& request : server.requests())
            n += request.method == method && request.path() == path ? 1 : 0;
        return n;
    }
};

class LostAnswerRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ServerEnvironment environment = ServerEnvironment::custom(relay.baseUrl());
        settings = std::make_shared<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.lost" + QUuid::createUuid().toString(QUuid::Id128)));
        settings->setEnvironment(environment);
        auto storage = std::make_shared<InMemorySessionStorage>();
        await(storage->save(StoredSession{"tok", kExpiry, environment.baseURL}, environment.id));
        services = std::make_unique<AppServices>(
            ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"}, settings,
            std::make_shared<DiskCache>(environment.id, dir.path()), storage, nullptr,
            std::make_shared<AppleSignInCoordinator>(), std::make_shared<PasskeyCoordinator>());
        await(services->start());
        watched = std::make_unique<test::WatchedWrites>(services->client());
        ASSERT_TRUE(QTest::qWaitFor([&] { return services->stores() != nullptr; }, 5000));
        issues()->reload();
        ASSERT_TRUE(QTest::qWaitFor([&] { return issues()->items().size() == 1; }, 5000));
    }
    void TearDown() override {
        // Every case drives the stores, and each of their writes goes by the road; the client-level
        // table alone calls the client itself, on purpose.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (watched && name != "EveryWriteOfTheClientReachesTheServiceOnceWhenItsAnswerIsLost")
            watched->expectNoneUnrouted();
        relay.loseAnswers({}, 0);
        watched.reset();
    }

    IssueStore* issues() const { return services->stores()->issues(); }
    std::shared_ptr<IssueDetailStore> openedIssue() {
        auto detail = issues()->detailStore("a");
        await(detail->refresh());
        return detail;
    }
    // The answer of the next request to `path` with `method` is lost once the service acted. A
    // write the client lets the network stack send again is sent again when its answer is lost;
    // every copy of it loses its answer here, so that what follows a lost answer is what is tried.
    void loseAnswerOf(const QByteArray& method, const QString& path, int times = 1) {
        auto left = std::make_shared<int>(times);
        relay.loseAnswers(
            [this, method, path, left](const RecordedRequest& request) {
                if (request.method != method || request.path() != path)
                    return false;
                if (*left <= 0 && !watched->mayRepeat(method, path))
                    return false;
                --*left;
                return true;
            },
            std::max(times, kEveryCopy));
    }
    // How often a write reached the service: once, or for one the stack may repeat at least once.
    void expectReceivedOnce(int received, const QByteArray& method, const QString& path) const {
        if (watched && watched->mayRepeat(method, path))
            EXPECT_GE(received, 1);
        else
            EXPECT_EQ(received, 1);
    }

    QTemporaryDir dir;
    Service service;
    test::LosingRelay relay{service.server.baseUrl()};
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<test::WatchedWrites> watched;
};

// The records the store tables start from, each in the workspace "ws1".
Project projectNamed(const QString& name) {
    Project project;
    project.id = "p1";
    project.workspaceId = "ws1";
    project.name = name;
    project.createdAt = project.updatedAt = kThen;
    return project;
}

Cycle activeCycle(std::optional<QString> name) {
    Cycle cycle;
    cycle.id = "y1";
    cycle.workspaceId = "ws1";
    cycle.teamId = "t1";
    cycle.name = std::move(name);
    cycle.status = CycleStatus(CycleStatus::active);
    cycle.startsAt = cycle.createdAt = cycle.updatedAt = kThen;
    cycle.endsAt = kExpiry;
    return cycle;
}

Initiative initiativeNamed(const QString& name) {
    Initiative initiative;
    initiative.id = "i1";
    initiative.workspaceId = "ws1";
    initiative.name = name;
    initiative.createdAt = initiative.updatedAt = kThen;
    return initiative;
}

Note noteTitled(const QString& title) {
    Note note;
    note.id = "n1";
    note.workspaceId = "ws1";
    note.title = title;
    note.createdAt = note.updatedAt = kThen;
    return note;
}

} // namespace

// Every write the client's code can send, by the name of the interface call that sends it, with
// the methods it sends: each function of the interfaces' implementation that builds a POST, PATCH,
// PUT or DELETE endpoint, itself or through a helper of its own (a function that names every
// method translates methods and builds none). Read from the source, so that a write added there
// is found without anyone listing it.
QMap<QString, QSet<QString>> writesInTheClientsCode() {
    static const QRegularExpression definition(
        QStringLiteral(R"(^(?=\S)(?!namespace|using|static_assert|#)[^\n;{}]*?((?:\w+::)*)(~?\w+)\()"),
        QRegularExpression::MultilineOption);
    // A method compared with is not one sent.
    static const QRegularExpression writeMethod(
        QStringLiteral(R"((?<!== )(?<!!= )(?<!case )HTTPMethod::(post|patch|put|del)\b)"));
    QHash<QString, QString> bodies; // qualified name -> body
    QDirIterator files(QStringLiteral(ORVANE_SOURCE_DIR "/api"), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = definition.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype open = text.indexOf(QLatin1Char('{'), match.capturedEnd());
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'), match.capturedEnd());
            if (open < 0 || (semicolon >= 0 && semicolon < open))
                continue;
            const qsizetype close = text.indexOf(QStringLiteral("\n}"), open);
            bodies[match.captured(1) + match.captured(2)] += text.mid(open, close - open);
        }
    }
    QHash<QString, QSet<QString>> writes;
    for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
        if (it->contains(QStringLiteral("HTTPMethod::get")))
            continue;
        for (auto found = writeMethod.globalMatch(*it); found.hasNext();)
            writes[it.key()].insert(found.next().captured(1));
    }
    // Through helpers: a function calling one that builds a write builds it too.
    for (bool grew = true; grew;) {
        grew = false;
        const QHash<QString, QSet<QString>> known = writes;
        for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
            for (auto helper = known.cbegin(); helper != known.cend(); ++helper) {
                const QString name = helper.key().section(QStringLiteral("::"), -1);
                if (helper.key() == it.key() || helper.key().startsWith(QStringLiteral("OrvaneClient::")) ||
                    !it->contains(QRegularExpression(QStringLiteral("\\b") + name + QStringLiteral("\\("))))
                    continue;
                QSet<QString>& methods = writes[it.key()];
                const qsizetype before = methods.size();
                methods.unite(helper.value());
                grew = grew || methods.size() != before;
            }
        }
    }
    QMap<QString, QSet<QString>> calls;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it) {
        if (it.key().startsWith(QStringLiteral("OrvaneClient::")))
            calls.insert(it.key().section(QStringLiteral("::"), -1), it.value());
    }
    return calls;
}

QString methodWord(HTTPMethod method) {
    switch (method) {
    case HTTPMethod::post:
        return QStringLiteral("post");
    case HTTPMethod::patch:
        return QStringLiteral("patch");
    case HTTPMethod::put:
        return QStringLiteral("put");
    case HTTPMethod::del:
        return QStringLiteral("del");
    case HTTPMethod::get:
        break;
    }
    return QStringLiteral("get");
}

// One row per write the client can send: the call, made with whatever input it takes.
struct ClientWrite {
    const char* call;
    std::function<QCoro::Task<void>(OrvaneClient&, const QUuid& key)> send;
};

QList<ClientWrite> clientWrites() {
    const auto discard = [](auto task) -> QCoro::Task<void> { co_await std::move(task); };
    CreateIssueInput newIssue;
    newIssue.title = "New";
    const PostStatusUpdateInput statusUpdate{Health(Health::onTrack), "On track"};
    const LinkRelationInput relation{"b", IssueRelationType(IssueRelationType::blocks)};
    AddAttachmentLinkInput link;
    link.title = "Design";
    link.url = "https://example.com/design";
    ActivityInput activity;
    activity.title = "Call back";
    activity.dueAt = kExpiry;
    MoveDealInput move;
    move.stageId = "won";
    UpdateIssueInput rename;
    rename.title = "New name";
    UpdateProjectInput projectName;
    projectName.name = "New name";
    UpdateMilestoneInput milestoneDone;
    milestoneDone.completed = true;
    UpdateCycleInput cycleName;
    cycleName.name = "New name";
    UpdateInitiativeInput initiativeName;
    initiativeName.name = "New name";
    UpdateCompanyInput companyName;
    companyName.name = "New name";
    UpdateContactInput contactName;
    contactName.name = "New name";
    UpdateDealInput dealName;
    dealName.name = "New name";
    UpdateNoteInput noteTitle;
    noteTitle.title = "New name";
    UpdateProfileInput profile;
    profile.name = "Ada";
    UpdateAccountPreferencesInput preferences;
    preferences.firstDayOfWeek = 1;
    const auto project = AttachmentTarget::project("p1");
    return {
        {"createIssue",
         [=](OrvaneClient& c, const QUuid& key) { return discard(c.createIssue(newIssue, key, {})); }},
        {"updateIssue",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updateIssue("a", rename, {})); }},
        {"setFollowing",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.setFollowing(NotificationSubjectType::issue, "a", true, {}));
         }},
        {"addComment",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.addComment("a", AddCommentInput{"Hi", std::nullopt}, {}));
         }},
        {"editComment",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.editComment("a", "c1", EditCommentInput::body("Hello"), {}));
         }},
        {"linkRelation",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.linkRelation("a", relation, {})); }},
        {"removeRelation",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.removeRelation("a", "r1", {})); }},
        {"addAttachmentLink",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.addAttachmentLink("a", link, {})); }},
        {"removeAttachment",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.removeAttachment("a", "l1", {})); }},
        {"uploadAttachment",
         [=](OrvaneClient& c, const QUuid& key) {
             return discard(c.uploadAttachment("a", "%PDF", "plan.pdf", key, {}));
         }},
        {"createDownloadTicket",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.createDownloadTicket("a", "f1", {})); }},
        {"addRecordAttachmentLink",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.addRecordAttachmentLink(project, link, {}));
         }},
        {"removeRecordAttachment",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.removeRecordAttachment(project, "l1", {})); }},
        {"uploadRecordAttachment",
         [=](OrvaneClient& c, const QUuid& key) {
             return discard(c.uploadRecordAttachment(project, "%PDF", "plan.pdf", key, {}));
         }},
        {"createRecordDownloadTicket",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.createRecordDownloadTicket(project, "f1", {}));
         }},
        {"createProject",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.createProject(CreateProjectInput{}, {})); }},
        {"updateProject",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updateProject("p1", projectName, {})); }},
        {"createMilestone",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.createMilestone("p1", MilestoneInput{"M1"}, {}));
         }},
        {"updateMilestone",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.updateMilestone("p1", "ms1", milestoneDone, {}));
         }},
        {"deleteMilestone",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.deleteMilestone("p1", "ms1", {})); }},
        {"postProjectUpdate",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.postProjectUpdate("p1", statusUpdate, {})); }},
        {"editProjectUpdate",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.editProjectUpdate("p1", "u1", EditStatusUpdateInput::archived(true), {}));
         }},
        {"createCycle",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.createCycle(CreateCycleInput{"ENG", std::nullopt, kThen, kExpiry}, {}));
         }},
        {"updateCycle",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updateCycle("y1", cycleName, {})); }},
        {"closeCycle",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.closeCycle("y1", CloseCycleInput{}, {})); }},
        {"createInitiative",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.createInitiative(CreateInitiativeInput{}, {}));
         }},
        {"updateInitiative",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.updateInitiative("i1", initiativeName, {}));
         }},
        {"postInitiativeUpdate",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.postInitiativeUpdate("i1", statusUpdate, {}));
         }},
        {"editInitiativeUpdate",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.editInitiativeUpdate("i1", "u1", EditStatusUpdateInput::archived(true), {}));
         }},
        {"createCompany",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.createCompany(CreateCompanyInput{}, {})); }},
        {"updateCompany",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updateCompany("k1", companyName, {})); }},
        {"createContact",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.createContact(CreateContactInput{}, {})); }},
        {"updateContact",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updateContact("c1", contactName, {})); }},
        {"createDeal",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.createDeal(CreateDealInput{}, {})); }},
        {"updateDeal",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updateDeal("d1", dealName, {})); }},
        {"moveDeal", [=](OrvaneClient& c, const QUuid&) { return discard(c.moveDeal("d1", move, {})); }},
        {"createNote",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.createNote(CreateNoteInput{}, {})); }},
        {"updateNote",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updateNote("n1", noteTitle, {})); }},
        {"setNoteFavorite",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.setNoteFavorite("n1", true, {})); }},
        {"recordInteractions",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.recordInteractions(RecordInteractionsInput{}, {}));
         }},
        {"forgetInteractionSource",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.forgetInteractionSource(RecordedInteractionSource::gmail, {}));
         }},
        {"createActivity",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.createActivity(activity, {})); }},
        {"updateActivity",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updateActivity("f1", activity, 1, {})); }},
        {"setNotificationRead",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.setNotificationRead("m1", true, {})); }},
        {"markAllNotificationsRead",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.markAllNotificationsRead({})); }},
        {"resolveWaiting",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.resolveWaiting("w1", WaitingResolution{}, {}));
         }},
        {"updateProfile",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updateProfile(profile, {})); }},
        {"updatePreferences",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.updatePreferences(preferences, {})); }},
        {"registerPushDevice",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(
                 c.registerPushDevice(PushDeviceInput("tok", PushDeviceInput::Environment::sandbox), {}));
         }},
        {"unregisterPushDevice",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.unregisterPushDevice({})); }},
        {"revokeSession", [=](OrvaneClient& c, const QUuid&) { return discard(c.revokeSession("s2", {})); }},
        {"revokeOtherSessions",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.revokeOtherSessions({})); }},
        {"reauthenticationProof",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.reauthenticationProof("secret", std::nullopt, false, {}));
         }},
        {"deleteAccount",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.deleteAccount(DeleteAccountInput{}, {})); }},
        {"deleteAccountWithProof",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.deleteAccountWithProof("ada@example.com", "proof", {}));
         }},
        {"signOut", [=](OrvaneClient& c, const QUuid&) { return discard(c.signOut({})); }},
        {"startSignUp",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.startSignUp(SignUpRequest{}, {})); }},
        {"resendCode", [=](OrvaneClient& c,
                           const QUuid&) { return discard(c.resendCode("ada@example.com", "proof", {})); }},
        {"verifyCode",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.verifyCode(VerifyOTPRequest{}, {})); }},
        {"finishSignUp",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.finishSignUp(SignUpFinishRequest{}, {})); }},
        {"signInWithApple",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.signInWithApple(AppleSignInRequest{}, {})); }},
        {"completeAppleSignIn",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.completeAppleSignIn(AppleCompleteRequest{}, {}));
         }},
        {"startProviderSignIn",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.startProviderSignIn(ProviderSignInRequest{}, {}));
         }},
        {"exchangeCode",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.exchangeCode("code", "verifier", {})); }},
        {"completeProviderSignIn",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.completeProviderSignIn(ProviderCompleteRequest{}, {}));
         }},
        {"exchange",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.exchange("code", "verifier", {})); }},
        {"passkeyRegistrationOptions",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.passkeyRegistrationOptions({})); }},
        {"verifyPasskeyRegistration",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.verifyPasskeyRegistration(PasskeyRegistrationVerifyRequest{}, {}));
         }},
        {"passkeyAuthenticationOptions",
         [=](OrvaneClient& c, const QUuid&) { return discard(c.passkeyAuthenticationOptions({})); }},
        {"verifyPasskeyAuthentication",
         [=](OrvaneClient& c, const QUuid&) {
             return discard(c.verifyPasskeyAuthentication(PasskeyAuthenticationVerifyRequest{}, {}));
         }},
    };
}

// What is written is said once, and the road sends by it: every write the client's code can send
// is declared with the methods it sends, and has its row in the lost-answer table below.
TEST(WriteEndpoints, EveryWriteTheClientCanSendIsDeclaredAndHasALostAnswerRow) {
    const QMap<QString, QSet<QString>> found = writesInTheClientsCode();
    ASSERT_GT(found.size(), 0) << "no write found in the client's code";
    QMap<QString, QSet<QString>> declared;
    for (const WriteEndpoint& write : writeEndpoints()) {
        for (HTTPMethod method : write.methods)
            declared[write.name.toString()].insert(methodWord(method));
    }
    EXPECT_EQ(found, declared);
    QSet<QString> rows;
    for (const ClientWrite& row : clientWrites())
        rows.insert(QString::fromLatin1(row.call));
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        EXPECT_TRUE(rows.contains(it.key())) << it.key().toStdString() << " has no lost-answer row";
}

// Each write the client can send, its answer lost once the service acted. A send-once write
// reaches the service once and fails as lost in transit (the road then reads back); one safe to
// repeat may be sent again by the stack, and a keyed creation sent again, by the stack or by the
// person, gets the first answer and makes nothing new.
TEST_F(LostAnswerRoadTest, EveryWriteOfTheClientReachesTheServiceOnceWhenItsAnswerIsLost) {
    const auto isWrite = [](const RecordedRequest& request) { return request.method != "GET"; };
    const auto writesReceived = [&] {
        int n = 0;
        for (const RecordedRequest& request : service.server.requests())
            n += isWrite(request) ? 1 : 0;
        return n;
    };
    for (const ClientWrite& c : clientWrites()) {
        SCOPED_TRACE(c.call);
        const WriteEndpoint* declared = declaredWrite(QString::fromLatin1(c.call));
        ASSERT_NE(declared, nullptr);
        service.server.clear();
        service.created = 0;
        const QUuid key = QUuid::createUuid();
        relay.loseAnswers(isWrite);
        const int lostBefore = relay.lost();
        std::exception_ptr failure;
        try {
            await(c.send(*services->client(), key));
        } catch (...) {
            failure = std::current_exception();
        }
        relay.loseAnswers({}, 0);
        EXPECT_EQ(relay.lost(), lostBefore + 1) << "the relay lost no answer";
        const bool keyed = service.server.requests().size() > 0 &&
                           service.server.requests().first().hasHeader("Idempotency-Key");
        if (keyed) {
            if (failure) {
                EXPECT_NO_THROW(await(c.send(*services->client(), key)));
            }
            EXPECT_EQ(service.created, 1) << describe(failure);
            QSet<QByteArray> keys;
            for (const RecordedRequest& request : service.server.requests())
                keys.insert(request.header("Idempotency-Key").value_or(QByteArray()));
            EXPECT_EQ(keys, (QSet<QByteArray>{key.toString(QUuid::WithoutBraces).toLatin1()}));
            continue;
        }
        if (declared->repeat == WriteRepeat::safe) {
            // Harmless when repeated: the stack may send it once more.
            EXPECT_GE(writesReceived(), 1);
            EXPECT_LE(writesReceived(), 2);
            continue;
        }
        EXPECT_EQ(writesReceived(), 1);
        ASSERT_TRUE(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const APIError& error) {
            EXPECT_TRUE(error.isLostInTransit()) << error.what();
            EXPECT_EQ(error.urlError(), URLError{URLError::networkConnectionLost});
        }
    }
}

TEST_F(LostAnswerRoadTest, ACommentWhoseAnswerIsLostShowsOnceAndCountsAsPosted) {
    const auto detail = openedIssue();
    loseAnswerOf("POST", "/api/issues/a/comments");
    const IssueComment posted = await(detail->addComment("Looks good"));
    EXPECT_EQ(service.comments.size(), 1);
    EXPECT_EQ(posted.id, "c1");
    ASSERT_TRUE(detail->detail());
    ASSERT_EQ(detail->detail()->comments.size(), 1);
    EXPECT_EQ(detail->detail()->comments.first().bodyMd, "Looks good");
}

TEST_F(LostAnswerRoadTest, ALinkWhoseAnswerIsLostIsFoundOnThePageAndCountsAsAdded) {
    const auto detail = openedIssue();
    loseAnswerOf("POST", "/api/issues/a/attachments");
    await(detail->addAttachmentLink("Design", "https://example.com/design"));
    EXPECT_EQ(service.links.size(), 1);
    EXPECT_EQ(detail->attachmentItems().size(), 1);
}

TEST_F(LostAnswerRoadTest, AFileWhoseUploadAnswerIsLostIsStoredOnceWhenTriedAgain) {
    const auto detail = openedIssue();
    // Every copy of the first attempt loses its answer, however often the stack sends it.
    loseAnswerOf("POST", "/api/issues/a/attachments/uploads", 10);
    EXPECT_THROW(await(detail->uploadAttachment("%PDF", "plan.pdf")), APIError);
    relay.loseAnswers({}, 0);
    await(detail->uploadAttachment("%PDF", "plan.pdf")); // the person tries again
    EXPECT_EQ(service.created, 1);
}

TEST_F(LostAnswerRoadTest, ARenameWhoseAnswerIsLostShowsWhatTheServiceHolds) {
    struct Case {
        const char* name;
        bool fromList; // through the list's menus, else on the issue's page
        bool serviceActs;
        bool rereadFails = false; // the issue cannot be read again either
    };
    const Case cases[] = {{"page, applied", false, true},
                          {"list, applied", true, true},
                          {"list, not applied", true, false},
                          {"page, not read again", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.issue.title = "Old name";
        const auto detail = openedIssue();
        ASSERT_EQ(detail->issue()->title, "Old name");
        service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
            // Refused on the way in (a proxy's timeout, say): the service never acted.
            if (!c.serviceActs && request.method == "PATCH")
                return ScriptedResponse::json(200, "{}");
            if (c.rereadFails && request.method == "GET" && request.path() == "/api/issues/a")
                return ScriptedResponse::json(503, R"({"error":{"message":"Unavailable"}})");
            return std::nullopt;
        };
        loseAnswerOf("PATCH", "/api/issues/a");
        UpdateIssueInput rename;
        rename.title = "New name";
        std::exception_ptr failure;
        try {
            if (c.fromList)
                await(issues()->updateIssue("a", rename));
            else
                await(detail->update(rename, IssueDetailStore::fieldsChangedBy(rename)));
        } catch (...) {
            failure = std::current_exception();
        }
        service.before = nullptr;
        const QString held = service.issue.title;
        EXPECT_EQ(held, c.serviceActs ? "New name" : "Old name");
        // The person is told it failed only when it did not land, and that it may have when
        // that is not known; the page then shows the issue as it was.
        EXPECT_EQ(failure != nullptr, !c.serviceActs || c.rereadFails);
        if (c.rereadFails) {
            EXPECT_TRUE(isUnconfirmedWriteFailure(failure)) << describe(failure);
            EXPECT_EQ(detail->issue()->title, "Old name");
            continue;
        }
        EXPECT_EQ(detail->issue()->title, held);
        if (c.fromList) { // the page passes its own answers to the list itself
            EXPECT_EQ(issues()->items().first().issue.title, held);
        }
        EXPECT_TRUE(detail->saving().isEmpty());
    }
}

TEST_F(LostAnswerRoadTest, EveryStoreWriteWhoseAnswerIsLostShowsWhatTheServiceHolds) {
    const auto encoded = [](const auto& value) { return encodeValue(value).toObject(); };
    const Project project = projectNamed("Old name");
    const Cycle cycle = activeCycle(QString("Old name"));
    const Initiative initiative = initiativeNamed("Old name");
    const Note note = noteTitled("Old name");
    NotificationInboxEntry notification;
    notification.id = "m1";
    notification.createdAt = kThen;
    notification.payload.title = "Mentioned";
    CrmActivity activity;
    activity.id = "f1";
    activity.revision = 1;
    activity.title = "Call back";
    activity.dueAt = kExpiry;
    activity.ownerId = "u1";
    activity.createdAt = activity.updatedAt = kThen;
    AccountPreferences preferences;
    preferences.firstDayOfWeek = 0;
    QJsonObject projectDetail = encoded(ProjectDetail{project, {}, {}, false, {}});
    projectDetail.remove("project");
    QJsonObject initiativeDetail = encoded(InitiativeDetail{initiative, {}, {}, {}, {}, {}, {}, false});
    initiativeDetail.remove("initiative");

    const std::shared_ptr<WorkspaceStores> stores = services->stores();
    std::shared_ptr<ProjectDetailStore> projectPage;
    // The inbox keeps a failure in its load state instead of throwing it.
    const auto inboxOutcome = [&]() -> QCoro::Task<void> {
        if (const std::optional<PresentableError>& error = stores->inbox()->load().error)
            throw *error;
        if (const std::optional<QString>& error = stores->inbox()->decisionError())
            throw std::runtime_error(error->toStdString());
        co_return;
    };
    struct Case {
        const char* name;
        QByteArray method;
        QString path;   // the write's
        QString readAt; // the record's, read again after the loss
        std::function<QCoro::Task<void>()> load;
        std::function<QCoro::Task<void>()> write;
        std::function<QString()> shown;
        QString before, after;
        bool serviceActs = true;
        bool rereadFails = false;
    };
    // A row's load: the store's own refresh.
    const auto refreshed = [](auto* store) -> std::function<QCoro::Task<void>()> {
        return [store]() -> QCoro::Task<void> { co_await store->refresh(); };
    };
    const auto waitingShown = [&] {
        return QStringLiteral("%1 waiting")
            .arg(stores->actions()->list() ? stores->actions()->list()->items.size() : -1);
    };
    const auto first = [](const auto& list) { return list.isEmpty() ? QString("none") : list.first().name; };
    const QList<Case> cases = {
        {"project page", "PATCH", "/api/projects/p1", "/api/projects/p1",
         [&]() -> QCoro::Task<void> {
             co_await stores->projects()->refresh();
             projectPage = stores->projects()->detailStore("p1");
             co_await projectPage->refresh();
         },
         [&]() -> QCoro::Task<void> {
             UpdateProjectInput input;
             input.name = "New name";
             co_await projectPage->update(input);
         },
         [&] { return projectPage->project()->name + " / " + first(stores->projects()->projects()); },
         "Old name / Old name", "New name / New name"},
        {"project page, not applied", "PATCH", "/api/projects/p1", "/api/projects/p1",
         [&]() -> QCoro::Task<void> { co_await projectPage->refresh(); },
         [&]() -> QCoro::Task<void> {
             UpdateProjectInput input;
             input.name = "New name";
             co_await projectPage->update(input);
         },
         [&] { return projectPage->project()->name; }, "Old name", "Old name", false},
        {"cycle", "PATCH", "/api/cycles/y1", "/api/cycles/y1", refreshed(stores->cycles()),
         [&]() -> QCoro::Task<void> {
             UpdateCycleInput input;
             input.name = "New name";
             co_await stores->cycles()->updateCycle("y1", input);
         },
         [&] { return stores->cycles()->cycles().first().name.value_or("none"); }, "Old name", "New name"},
        {"close cycle", "POST", "/api/cycles/y1/close", "/api/cycles/y1", refreshed(stores->cycles()),
         [&]() -> QCoro::Task<void> {
             const CloseCycleInput close;
             co_await stores->cycles()->closeCycle("y1", close);
         },
         [&] { return stores->cycles()->cycles().first().status.wireValue(); }, "active", "completed"},
        {"initiative", "PATCH", "/api/initiatives/i1", "/api/initiatives/i1",
         refreshed(stores->initiatives()),
         [&]() -> QCoro::Task<void> {
             UpdateInitiativeInput input;
             input.name = "New name";
             co_await stores->initiatives()->update("i1", input);
         },
         [&] { return first(stores->initiatives()->initiatives()); }, "Old name", "New name"},
        {"deal", "PATCH", "/api/deals/d1", "/api/deals/d1", refreshed(stores->clients()),
         [&]() -> QCoro::Task<void> {
             UpdateDealInput input;
             input.name = "New name";
             co_await stores->clients()->updateDeal("d1", input);
         },
         [&] { return first(stores->clients()->deals()); }, "Alder", "New name"},
        {"note", "PATCH", "/api/notes/n1", "/api/notes/n1", refreshed(stores->clients()),
         [&]() -> QCoro::Task<void> {
             UpdateNoteInput input;
             input.title = "New name";
             co_await stores->clients()->updateNote("n1", input);
         },
         [&] { return stores->clients()->notes().first().title; }, "Old name", "New name"},
        {"favourite note", "POST", "/api/notes/n1/favorite", "/api/notes/n1", refreshed(stores->clients()),
         [&]() -> QCoro::Task<void> { co_await stores->clients()->setNoteFavorite("n1", true); },
         [&] { return QString(stores->clients()->notes().first().isFavorite ? "favourite" : "plain"); },
         "plain", "favourite"},
        {"notification read", "PATCH", "/api/notifications/m1", "/api/notifications",
         refreshed(stores->inbox()),
         [&]() -> QCoro::Task<void> {
             co_await stores->inbox()->setRead("m1", true);
             co_await inboxOutcome();
         },
         [&] {
             return QStringLiteral("%1, %2 unread")
                 .arg(stores->inbox()->notifications().first().isUnread() ? "unread" : "read")
                 .arg(stores->inbox()->unreadCount());
         },
         "unread, 1 unread", "read, 0 unread"},
        {"all read", "POST", "/api/notifications/read-all", "/api/notifications/unread-count",
         refreshed(stores->inbox()),
         [&]() -> QCoro::Task<void> {
             co_await stores->inbox()->markAllRead();
             co_await inboxOutcome();
         },
         [&] {
             return QStringLiteral("%1, %2 unread")
                 .arg(stores->inbox()->notifications().first().isUnread() ? "unread" : "read")
                 .arg(stores->inbox()->unreadCount());
         },
         "unread, 1 unread", "read, 0 unread"},
        {"preferences", "PATCH", "/api/account/preferences", "/api/account/preferences",
         refreshed(stores->preferences()),
         [&]() -> QCoro::Task<void> { co_await stores->preferences()->setFirstDayOfWeek(1); },
         [&] { return QString::number(stores->preferences()->preferences()->firstDayOfWeek); }, "0", "1"},
        {"triage decision", "PATCH", "/api/issues/a", "/api/issues/a", refreshed(stores->inbox()),
         [&]() -> QCoro::Task<void> {
             co_await stores->inbox()->decide("a", TriageTarget::todo);
             co_await inboxOutcome();
         },
         [&] { return QStringLiteral("%1 in triage").arg(stores->inbox()->triage().size()); }, "1 in triage",
         "0 in triage"},
        {"resolve waiting", "POST", "/api/waiting/w1/resolve", "/api/waiting", refreshed(stores->actions()),
         [&]() -> QCoro::Task<void> {
             co_await stores->actions()->resolve("w1", WaitingResolution::noActionNeeded());
         },
         waitingShown, "1 waiting", "0 waiting"},
        {"complete follow-up", "PUT", "/api/crm/activities/f1", "/api/crm/activities/f1",
         refreshed(stores->actions()),
         [&]() -> QCoro::Task<void> {
             const WaitingItem item = stores->actions()->list()->items.first();
             co_await stores->actions()->completeFollowUp(item);
         },
         waitingShown, "1 waiting", "0 waiting"},
        // The record cannot be read again either: the page goes back and says the change may not
        // have been saved.
        {"preferences, not read again", "PATCH", "/api/account/preferences", "/api/account/preferences",
         refreshed(stores->preferences()),
         [&]() -> QCoro::Task<void> { co_await stores->preferences()->setFirstDayOfWeek(1); },
         [&] { return QString::number(stores->preferences()->preferences()->firstDayOfWeek); }, "0", "0",
         true, true},
        {"notification read, not read again", "PATCH", "/api/notifications/m1", "/api/notifications",
         refreshed(stores->inbox()),
         [&]() -> QCoro::Task<void> {
             co_await stores->inbox()->setRead("m1", true);
             co_await inboxOutcome();
         },
         [&] { return QString(stores->inbox()->notifications().first().isUnread() ? "unread" : "read"); },
         "unread", "unread", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.held = {
            {"/api/projects/p1", {"project", "projects", encoded(project), projectDetail}},
            {"/api/cycles/y1", {"cycle", "cycles", encoded(cycle), {}}},
            {"/api/initiatives/i1", {"initiative", "initiatives", encoded(initiative), initiativeDetail}},
            {"/api/notes/n1", {"note", "notes", encoded(note), {}}},
            {"/api/notifications/m1", {"notification", "notifications", encoded(notification), {}}},
            {"/api/crm/activities/f1", {"activity", {}, encoded(activity), {}}},
            {"/api/account/preferences",
             {"preferences", {}, encoded(preferences), {{"capabilities", QJsonValue::Null}}}},
        };
        service.deal.name = "Alder";
        service.waitingResolved = false;
        service.issue = serviceIssue("a", "Old name");
        service.server.clear();
        await(c.load());
        ASSERT_EQ(c.shown(), c.before);
        bool written = false;
        service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
            if (request.method == c.method && request.path() == c.path) {
                written = true;
                if (!c.serviceActs) // refused on the way in: the service never acted
                    return ScriptedResponse::json(200, "{}");
            } else if (written && c.rereadFails && request.method == "GET" && request.path() == c.readAt) {
                return ScriptedResponse::json(503, R"({"error":{"message":"Unavailable"}})");
            }
            return std::nullopt;
        };
        loseAnswerOf(c.method, c.path);
        std::exception_ptr failure;
        try {
            await(c.write());
        } catch (...) {
            failure = std::current_exception();
        }
        service.before = nullptr;
        EXPECT_TRUE(written);
        expectReceivedOnce(service.received(c.method, c.path), c.method, c.path);
        // Shown: what the service holds, or with no word from it, the state before the write.
        EXPECT_EQ(c.shown(), c.after);
        // Told it failed only when it did not land, and told it may have when that is not known.
        const bool landed = c.serviceActs && !c.rereadFails;
        EXPECT_EQ(failure == nullptr, landed) << describe(failure);
        if (c.rereadFails && failure) {
            EXPECT_TRUE(PresentableError::from(failure).message().contains("may not have been saved"))
                << describe(failure);
        }
    }
}

// A creation cannot be asked to land only once, and which listed record is the new one cannot be
// told: the list the service holds is shown, and the person is told the change may have landed
// rather than invited to make a second record. A delete read again as gone has landed.
TEST_F(LostAnswerRoadTest, EveryCreationWhoseAnswerIsLostShowsTheListTheServiceHolds) {
    const auto encoded = [](const auto& value) { return encodeValue(value).toObject(); };
    const Project project = projectNamed("Plan");
    const Cycle cycle = activeCycle(std::nullopt);
    const Initiative initiative = initiativeNamed("Grow");
    const Note note = noteTitled("Call notes");
    ProjectMilestone milestone;
    milestone.id = "ms1";
    milestone.projectId = "p1";
    milestone.name = "Beta";
    milestone.createdAt = milestone.updatedAt = kThen;
    QJsonObject projectDetail = encoded(ProjectDetail{project, {}, {}, false, {}});
    projectDetail.remove("project");

    const std::shared_ptr<WorkspaceStores> stores = services->stores();
    std::shared_ptr<ProjectDetailStore> projectPage;
    struct Case {
        const char* name;
        QByteArray method;
        QString path;   // the write's
        QString listAt; // where the service lists what the write makes
        QString many;   // the key of that list's envelope
        QJsonObject made;
        std::function<QCoro::Task<void>()> load;
        std::function<QCoro::Task<void>()> write;
        std::function<qsizetype()> shown;
        bool heldBefore = false; // a delete: the record is held until the write
    };
    const auto refreshed = [](auto* store) -> std::function<QCoro::Task<void>()> {
        return [store]() -> QCoro::Task<void> { co_await store->refresh(); };
    };
    const auto openProject = [&]() -> QCoro::Task<void> {
        co_await stores->projects()->refresh();
        projectPage = stores->projects()->detailStore("p1");
        co_await projectPage->refresh();
    };
    const auto milestones = [&] {
        return projectPage->detail() ? projectPage->detail()->milestones.size() : qsizetype(-1);
    };
    const QList<Case> cases = {
        {"cycle", "POST", "/api/cycles", "/api/cycles", "cycles", encoded(cycle), refreshed(stores->cycles()),
         [&]() -> QCoro::Task<void> {
             CreateCycleInput input;
             input.teamKey = "ORVN";
             input.startsAt = kThen;
             input.endsAt = kExpiry;
             co_await stores->cycles()->createCycle(input);
         },
         [&] { return stores->cycles()->cycles().size(); }},
        {"initiative", "POST", "/api/initiatives", "/api/initiatives", "initiatives", encoded(initiative),
         refreshed(stores->initiatives()),
         [&]() -> QCoro::Task<void> {
             CreateInitiativeInput input;
             input.name = "Grow";
             co_await stores->initiatives()->create(input);
         },
         [&] { return stores->initiatives()->initiatives().size(); }},
        {"note", "POST", "/api/notes", "/api/notes", "notes", encoded(note), refreshed(stores->clients()),
         [&]() -> QCoro::Task<void> {
             CreateNoteInput input;
             input.title = "Call notes";
             co_await stores->clients()->createNote(input);
         },
         [&] { return stores->clients()->notes().size(); }},
        {"deal", "POST", "/api/deals", "/api/deals", "deals", encoded(service.deal),
         refreshed(stores->clients()),
         [&]() -> QCoro::Task<void> {
             CreateDealInput input;
             input.name = "Alder";
             co_await stores->clients()->createDeal(input);
         },
         [&] { return stores->clients()->deals().size(); }},
        {"milestone", "POST", "/api/projects/p1/milestones", "/api/projects/p1", "milestones",
         encoded(milestone), openProject,
         [&]() -> QCoro::Task<void> {
             MilestoneInput input;
             input.name = "Beta";
             co_await projectPage->createMilestone(input);
         },
         milestones},
        {"delete milestone", "DELETE", "/api/projects/p1/milestones/ms1", "/api/projects/p1", "milestones",
         encoded(milestone), openProject,
         [&]() -> QCoro::Task<void> { co_await projectPage->deleteMilestone("ms1"); }, milestones, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.held = {{"/api/projects/p1", {"project", "projects", encoded(project), projectDetail}}};
        service.server.clear();
        bool held = c.heldBefore;
        bool written = false;
        const QString one = c.many.chopped(1);
        service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
            if (request.method == c.method && request.path() == c.path) {
                written = true;
                held = !c.heldBefore;
                return ok(QJsonDocument(QJsonObject{{one, c.made}}).toJson(QJsonDocument::Compact));
            }
            if (request.method != "GET" || request.path() != c.listAt)
                return std::nullopt;
            QJsonObject answer = c.listAt == "/api/projects/p1" ? projectDetail : QJsonObject();
            if (c.listAt == "/api/projects/p1")
                answer.insert("project", encoded(project));
            answer.insert(c.many, held ? QJsonArray{c.made} : QJsonArray());
            return ok(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        };
        await(c.load());
        ASSERT_EQ(c.shown(), c.heldBefore ? 1 : 0);
        loseAnswerOf(c.method, c.path);
        std::exception_ptr failure;
        try {
            await(c.write());
        } catch (...) {
            failure = std::current_exception();
        }
        service.before = nullptr;
        EXPECT_TRUE(written);
        expectReceivedOnce(service.received(c.method, c.path), c.method, c.path);
        // Shown: what the service holds, each record once.
        EXPECT_EQ(c.shown(), c.heldBefore ? 0 : 1);
        if (c.heldBefore) {
            EXPECT_EQ(failure, nullptr) << describe(failure);
        } else {
            ASSERT_NE(failure, nullptr);
            EXPECT_TRUE(isUnconfirmedWriteFailure(failure)) << describe(failure);
            EXPECT_FALSE(PresentableError::from(failure).message().contains("Could not reach"));
        }
    }
}

TEST_F(LostAnswerRoadTest, ADealMoveWhoseAnswerIsLostShowsWhereTheServicePutIt) {
    ClientsStore* clients = services->stores()->clients();
    await(clients->refresh());
    ASSERT_EQ(clients->deals().size(), 1);
    loseAnswerOf("POST", "/api/deals/d1/move");
    const Deal moved = await(clients->moveDeal("d1", "won"));
    EXPECT_EQ(service.received("POST", "/api/deals/d1/move"), 1);
    EXPECT_EQ(service.deal.stageId, "won");
    EXPECT_EQ(moved.stageId, "won");
    EXPECT_EQ(clients->deals().first().stageId, "won");
}

TEST_F(LostAnswerRoadTest, AWriteQueuedBehindA401NeverGoesOutWithTheEndedSessionsToken) {
    const auto detail = openedIssue();
    bool refused = false;
    service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
        if (request.method != "PATCH" || refused)
            return std::nullopt;
        refused = true;
        return ScriptedResponse::json(401, R"({"error":{"message":"Session expired."}})");
    };
    UpdateIssueInput first;
    first.title = "First";
    UpdateIssueInput second;
    second.title = "Second";
    auto one = detail->update(first, IssueDetailStore::fieldsChangedBy(first));
    auto two = detail->update(second, IssueDetailStore::fieldsChangedBy(second));
    EXPECT_THROW(await(std::move(one)), APIError);
    // Refused with the session, or dropped as the person was signed out before its turn.
    EXPECT_ANY_THROW(await(std::move(two)));
    EXPECT_EQ(service.received("PATCH", "/api/issues/a"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services->session()->state().isSignedIn(); }, 5000));
    // Nothing at all went out with the ended session's token after its 401.
    int afterRefusal = 0;
    bool seen = false;
    for (const RecordedRequest& request : service.server.requests()) {
        if (request.method == "PATCH")
            seen = true;
        else if (seen && request.header("Authorization") == QByteArray("Bearer tok"))
            ++afterRefusal;
    }
    EXPECT_EQ(afterRefusal, 0);
}

// The writes of one record, each row through its page's store: two quick writes with the first
// answer late go out in order and the page ends on the newer; a write queued behind a late answer
// when the person switches workspaces is not sent to the other workspace, and the person is told
// which change was dropped; a refusal leaves the page as the service holds it; a lost answer is
// read back, and when the read-back is lost too the person is told the change may not have been
// saved.
TEST_F(LostAnswerRoadTest, EveryRecordWriteKeepsItsOrderItsWorkspaceAndTheTruth) {
    const auto encoded = [](const auto& value) { return encodeValue(value).toObject(); };
    const auto without = [](QJsonObject object, const char* key) {
        object.remove(key);
        return object;
    };
    Contact contact;
    contact.id = "c1";
    contact.workspaceId = "ws1";
    contact.name = "Old name";
    contact.createdAt = contact.updatedAt = kThen;
    Company company;
    company.id = "k1";
    company.workspaceId = "ws1";
    company.name = "Old name";
    company.createdAt = company.updatedAt = kThen;
    const Project project = projectNamed("Old name");
    const Cycle cycle = activeCycle(QString("Old name"));
    const Initiative initiative = initiativeNamed("Old name");
    const Note note = noteTitled("Old name");
    AccountPreferences preferences;
    preferences.firstDayOfWeek = 0;
    ProjectMilestone milestone;
    milestone.id = "ms1";
    milestone.projectId = "p1";
    milestone.name = "Beta";
    milestone.createdAt = milestone.updatedAt = kThen;
    const auto reset = [&] {
        service.held = {
            {"/api/projects/p1/milestones/ms1", {"milestone", {}, encoded(milestone), {}}},
            {"/api/projects/p1",
             {"project", "projects", encoded(project),
              without(encoded(ProjectDetail{project, {}, {}, false, {}}), "project")}},
            {"/api/cycles/y1", {"cycle", "cycles", encoded(cycle), {}}},
            {"/api/initiatives/i1",
             {"initiative", "initiatives", encoded(initiative),
              without(encoded(InitiativeDetail{initiative, {}, {}, {}, {}, {}, {}, false}), "initiative")}},
            {"/api/notes/n1", {"note", "notes", encoded(note), {}}},
            {"/api/contacts/c1", {"contact", "contacts", encoded(contact), {{"deals", QJsonArray()}}}},
            {"/api/companies/k1",
             {"company", "companies", encoded(company),
              without(encoded(CompanyDetail{company, false, {}, {}, {}, {}}), "company")}},
            {"/api/account/preferences",
             {"preferences", {}, encoded(preferences), {{"capabilities", QJsonValue::Null}}}},
        };
        service.deal.name = "Old name";
        service.issue = serviceIssue("a", "Old name");
    };
    std::shared_ptr<WorkspaceStores> stores = services->stores();
    std::shared_ptr<ProjectDetailStore> projectPage;
    std::shared_ptr<IssueDetailStore> issuePage;
    const auto heldField = [&](const QString& path, const char* field) {
        return [&, path, field] { return service.held[path].record.value(field).toVariant().toString(); };
    };
    struct Row {
        const char* call;
        QByteArray method;
        QString path;   // the write's
        QString readAt; // the record's, read back after a loss
        std::function<QCoro::Task<void>()> load;
        std::function<QCoro::Task<void>(QString)> write;
        std::function<QString()> shown; // on the page
        std::function<QString()> held;  // by the service
        QStringList values = {"Old name", "First", "Second"};
        QString named = "Old name"; // how the person is told which change was dropped
    };
    const QList<Row> rows = {
        {"updateProject", "PATCH", "/api/projects/p1", "/api/projects/p1",
         [&]() -> QCoro::Task<void> {
             projectPage = stores->projects()->detailStore("p1");
             co_await projectPage->refresh();
         },
         [&](QString value) -> QCoro::Task<void> {
             UpdateProjectInput input;
             input.name = value;
             co_await projectPage->update(input);
         },
         [&] { return projectPage->project()->name; }, heldField("/api/projects/p1", "name")},
        {"updateCycle", "PATCH", "/api/cycles/y1", "/api/cycles/y1",
         [&]() -> QCoro::Task<void> { co_await stores->cycles()->refresh(); },
         [&](QString value) -> QCoro::Task<void> {
             UpdateCycleInput input;
             input.name = value;
             co_await stores->cycles()->updateCycle("y1", input);
         },
         [&] { return stores->cycles()->cycles().first().name.value_or("none"); },
         heldField("/api/cycles/y1", "name")},
        {"updateInitiative", "PATCH", "/api/initiatives/i1", "/api/initiatives/i1",
         [&]() -> QCoro::Task<void> { co_await stores->initiatives()->refresh(); },
         [&](QString value) -> QCoro::Task<void> {
             UpdateInitiativeInput input;
             input.name = value;
             co_await stores->initiatives()->update("i1", input);
         },
         [&] { return stores->initiatives()->initiatives().first().name; },
         heldField("/api/initiatives/i1", "name")},
        {"updateNote", "PATCH", "/api/notes/n1", "/api/notes/n1",
         [&]() -> QCoro::Task<void> { co_await stores->clients()->refresh(); },
         [&](QString value) -> QCoro::Task<void> {
             UpdateNoteInput input;
             input.title = value;
             co_await stores->clients()->updateNote("n1", input);
         },
         [&] { return stores->clients()->notes().first().title; }, heldField("/api/notes/n1", "title")},
        {"updateContact", "PATCH", "/api/contacts/c1", "/api/contacts/c1",
         [&]() -> QCoro::Task<void> { co_await stores->clients()->refresh(); },
         [&](QString value) -> QCoro::Task<void> {
             UpdateContactInput input;
             input.name = value;
             co_await stores->clients()->updateContact("c1", input);
         },
         [&] { return stores->clients()->contacts().first().name; }, heldField("/api/contacts/c1", "name")},
        {"updateCompany", "PATCH", "/api/companies/k1", "/api/companies/k1",
         [&]() -> QCoro::Task<void> { co_await stores->clients()->refresh(); },
         [&](QString value) -> QCoro::Task<void> {
             UpdateCompanyInput input;
             input.name = value;
             co_await stores->clients()->updateCompany("k1", input);
         },
         [&] { return stores->clients()->companies().first().name; }, heldField("/api/companies/k1", "name")},
        {"updateDeal", "PATCH", "/api/deals/d1", "/api/deals/d1",
         [&]() -> QCoro::Task<void> { co_await stores->clients()->refresh(); },
         [&](QString value) -> QCoro::Task<void> {
             UpdateDealInput input;
             input.name = value;
             co_await stores->clients()->updateDeal("d1", input);
         },
         [&] { return stores->clients()->deals().first().name; }, [&] { return service.deal.name; }},
        {"updatePreferences", "PATCH", "/api/account/preferences", "/api/account/preferences",
         [&]() -> QCoro::Task<void> { co_await stores->preferences()->refresh(); },
         [&](QString value) -> QCoro::Task<void> {
             co_await stores->preferences()->setFirstDayOfWeek(value.toInt());
         },
         [&] { return QString::number(stores->preferences()->preferences()->firstDayOfWeek); },
         heldField("/api/account/preferences", "firstDayOfWeek"), QStringList{"0", "1", "2"}, "preferences"},
        {"updateMilestone", "PATCH", "/api/projects/p1/milestones/ms1", "/api/projects/p1",
         [&]() -> QCoro::Task<void> {
             projectPage = stores->projects()->detailStore("p1");
             co_await projectPage->refresh();
         },
         [&](QString value) -> QCoro::Task<void> {
             UpdateMilestoneInput input;
             input.completed = value == "done";
             co_await projectPage->updateMilestone("ms1", input);
         },
         [&] {
             const auto& milestones = projectPage->detail()->milestones;
             return milestones.isEmpty() ? QString("none") : milestones.first().completedAt ? "done" : "open";
         },
         [&] {
             const QJsonValue at =
                 service.held["/api/projects/p1/milestones/ms1"].record.value("completedAt");
             return QString(at.isNull() || at.isUndefined() ? "open" : "done");
         },
         QStringList{"open", "done", "open"}, "Beta"},
        {"updateIssue", "PATCH", "/api/issues/a", "/api/issues/a",
         [&]() -> QCoro::Task<void> {
             issuePage = stores->issues()->detailStore("a");
             co_await issuePage->refresh();
         },
         [&](QString value) -> QCoro::Task<void> {
             UpdateIssueInput input;
             input.title = value;
             co_await issuePage->update(input, IssueDetailStore::fieldsChangedBy(input));
         },
         [&] { return issuePage->issue()->title; }, [&] { return service.issue.title; }},
    };
    const auto outcome = [](QCoro::Task<void>&& task) {
        std::exception_ptr failure;
        try {
            await(std::move(task));
        } catch (...) {
            failure = std::current_exception();
        }
        return failure;
    };
    const auto sameWrite = [](const Row& row) {
        return [method = row.method, path = row.path](const RecordedRequest& request) {
            return request.method == method && request.path() == path;
        };
    };
    enum class Variant { late, switched, refused, lost, readBackLost };
    const std::pair<Variant, const char*> variants[] = {
        {Variant::late, "two quick writes, the first answer late"},
        {Variant::switched, "a switch with a write queued"},
        {Variant::refused, "refused"},
        {Variant::lost, "answer lost"},
        {Variant::readBackLost, "answer and read-back lost"}};
    for (const Row& row : rows) {
        for (const auto& [variant, variantName] : variants) {
            SCOPED_TRACE(std::string(row.call) + ", " + variantName);
            reset();
            await(row.load());
            ASSERT_EQ(row.shown(), row.values[0]);
            service.server.clear();
            const QString& first = row.values[1];
            const QString& second = row.values[2];
            if (variant == Variant::late || variant == Variant::switched) {
                service.hold = std::make_shared<test::AnswerHold>();
                service.holdWhen = sameWrite(row);
                bool secondBeforeRelease = false;
                service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                    if (sameWrite(row)(request) && service.received(row.method, row.path) > 1)
                        secondBeforeRelease = secondBeforeRelease || !service.hold->released();
                    return std::nullopt;
                };
                auto one = row.write(first);
                auto two = row.write(second);
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return service.received(row.method, row.path) >= 1; }, 5000));
                // Nothing more may go out while the first answer is held; a second write that did
                // would show up here.
                const bool sentAtOnce =
                    QTest::qWaitFor([&] { return service.received(row.method, row.path) >= 2; }, 200);
                EXPECT_FALSE(sentAtOnce);
                QStringList told; // what the application hears of dropped writes, whichever page made them
                const QMetaObject::Connection hearing = QObject::connect(
                    &RecordWrites::of(services->workspace(), services.get()), &RecordWrites::writeDropped,
                    [&](const QString& message) { told.append(message); });
                if (variant == Variant::switched)
                    await(services->workspace()->switchTo("ws2"));
                service.hold->release();
                const std::exception_ptr oneFailed = outcome(std::move(one));
                const std::exception_ptr twoFailed = outcome(std::move(two));
                QObject::disconnect(hearing);
                service.before = nullptr;
                EXPECT_FALSE(secondBeforeRelease);
                EXPECT_EQ(oneFailed, nullptr) << describe(oneFailed);
                for (const RecordedRequest& request : service.server.requests()) {
                    if (sameWrite(row)(request)) {
                        EXPECT_EQ(request.header("x-workspace-id"), QByteArray("ws1"));
                    }
                }
                if (variant == Variant::late) {
                    EXPECT_EQ(twoFailed, nullptr) << describe(twoFailed);
                    EXPECT_TRUE(told.isEmpty());
                    EXPECT_EQ(row.held(), second);
                    EXPECT_EQ(row.shown(), second);
                } else {
                    ASSERT_NE(twoFailed, nullptr);
                    EXPECT_TRUE(isDroppedWriteFailure(twoFailed)) << describe(twoFailed);
                    EXPECT_TRUE(PresentableError::from(twoFailed).message().contains(row.named))
                        << describe(twoFailed);
                    EXPECT_EQ(told, QStringList{PresentableError::from(twoFailed).message()});
                    EXPECT_EQ(row.held(), first);
                    EXPECT_EQ(row.shown(), first);
                    EXPECT_LE(service.received(row.method, row.path), 2); // the first, resent at most once
                    await(services->workspace()->switchTo("ws1"));
                    stores = services->stores();
                }
                continue;
            }
            bool written = false;
            service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                if (sameWrite(row)(request)) {
                    written = true;
                    if (variant == Variant::refused)
                        return ScriptedResponse::json(422, R"({"error":{"message":"Not allowed"}})");
                } else if (written && variant == Variant::readBackLost && request.method == "GET" &&
                           request.path() == row.readAt) {
                    return ScriptedResponse::json(503, R"({"error":{"message":"Unavailable"}})");
                }
                return std::nullopt;
            };
            if (variant != Variant::refused)
                loseAnswerOf(row.method, row.path);
            const std::exception_ptr failure = outcome(row.write(first));
            service.before = nullptr;
            relay.loseAnswers({}, 0);
            expectReceivedOnce(service.received(row.method, row.path), row.method, row.path);
            switch (variant) {
            case Variant::refused:
                ASSERT_NE(failure, nullptr);
                EXPECT_EQ(row.held(), row.values[0]);
                EXPECT_EQ(row.shown(), row.values[0]);
                break;
            case Variant::lost:
                EXPECT_EQ(failure, nullptr) << describe(failure);
                EXPECT_EQ(row.held(), first);
                EXPECT_EQ(row.shown(), first);
                break;
            default:
                ASSERT_NE(failure, nullptr);
                EXPECT_TRUE(isUnconfirmedWriteFailure(failure)) << describe(failure);
                EXPECT_TRUE(PresentableError::from(failure).message().contains("may not have been saved"));
                EXPECT_EQ(row.held(), first);
                EXPECT_EQ(row.shown(), row.values[0]); // no word from the service: as it was
                break;
            }
        }
    }
}

// Links, comments and their removal, each with its answer lost, and then with the read-back lost
// too: made (or gone) once on the service, shown as the service holds it, and never "try again"
// once the service may have acted.
TEST_F(LostAnswerRoadTest, EveryThreadAndLinkWriteWhoseAnswerIsLostIsReadBack) {
    const std::shared_ptr<WorkspaceStores> stores = services->stores();
    std::shared_ptr<IssueDetailStore> issuePage;
    std::shared_ptr<RecordAttachmentsStore> projectLinks;
    RecordAttachment held;
    held.id = "pl1";
    held.projectId = QString("p1");
    held.title = "Plan";
    held.kind = AttachmentKind(AttachmentKind::link);
    held.url = QString("https://example.com/plan");
    held.createdAt = held.updatedAt = kThen;
    struct Row {
        const char* call;
        QByteArray method;
        QString path, readAt;
        std::function<QCoro::Task<void>()> load;
        std::function<QCoro::Task<void>()> write;
        std::function<qsizetype()> shown; // on the page
        std::function<qsizetype()> onService;
        qsizetype after; // shown and on the service once the write landed
    };
    const auto openIssue = [&]() -> QCoro::Task<void> {
        issuePage = stores->issues()->detailStore("a");
        co_await issuePage->refresh();
    };
    const auto openLinks = [&]() -> QCoro::Task<void> {
        projectLinks = stores->attachmentStore(AttachmentTarget::project("p1"));
        co_await projectLinks->refresh();
    };
    const QList<Row> rows = {
        {"addComment", "POST", "/api/issues/a/comments", "/api/issues/a", openIssue,
         [&]() -> QCoro::Task<void> { co_await issuePage->addComment("Looks good"); },
         [&] { return issuePage->detail()->comments.size(); }, [&] { return service.comments.size(); }, 1},
        {"addAttachmentLink", "POST", "/api/issues/a/attachments", "/api/issues/a", openIssue,
         [&]() -> QCoro::Task<void> {
             co_await issuePage->addAttachmentLink("Design", "https://example.com/d");
         },
         [&] { return issuePage->detail()->attachments.size(); }, [&] { return service.links.size(); }, 1},
        {"addRecordAttachmentLink", "POST", "/api/projects/p1/attachments", "/api/projects/p1/attachments",
         openLinks,
         [&]() -> QCoro::Task<void> { co_await projectLinks->attachLink("Design", "https://example.com/d"); },
         [&] { return projectLinks->attachmentItems().size(); }, [&] { return service.projectLinks.size(); },
         1},
        {"removeRecordAttachment", "DELETE", "/api/projects/p1/attachments/pl1",
         "/api/projects/p1/attachments",
         [&]() -> QCoro::Task<void> {
             service.projectLinks = {held};
             co_await openLinks();
         },
         [&]() -> QCoro::Task<void> { co_await projectLinks->removeAttachment("pl1"); },
         [&] { return projectLinks->attachmentItems().size(); }, [&] { return service.projectLinks.size(); },
         0},
    };
    for (const Row& row : rows) {
        for (const bool readBackLost : {false, true}) {
            SCOPED_TRACE(std::string(row.call) + (readBackLost ? ", read-back lost" : ", answer lost"));
            service.comments.clear();
            service.links.clear();
            service.projectLinks.clear();
            await(row.load());
            const qsizetype before = row.shown();
            ASSERT_EQ(before, row.onService());
            service.server.clear();
            bool written = false;
            service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                if (request.method == row.method && request.path() == row.path)
                    written = true;
                else if (written && readBackLost && request.method == "GET" && request.path() == row.readAt)
                    return ScriptedResponse::json(503, R"({"error":{"message":"Unavailable"}})");
                return std::nullopt;
            };
            loseAnswerOf(row.method, row.path);
            std::exception_ptr failure;
            try {
                await(row.write());
            } catch (...) {
                failure = std::current_exception();
            }
            service.before = nullptr;
            relay.loseAnswers({}, 0);
            expectReceivedOnce(service.received(row.method, row.path), row.method, row.path);
            EXPECT_EQ(row.onService(), row.after);
            if (!readBackLost) {
                EXPECT_EQ(failure, nullptr) << describe(failure);
                EXPECT_EQ(row.shown(), row.after);
                continue;
            }
            ASSERT_NE(failure, nullptr);
            EXPECT_TRUE(isUnconfirmedWriteFailure(failure)) << describe(failure);
            EXPECT_FALSE(PresentableError::from(failure).message().contains("try again"))
                << describe(failure);
            EXPECT_EQ(row.shown(), before); // no word from the service: as it was
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
