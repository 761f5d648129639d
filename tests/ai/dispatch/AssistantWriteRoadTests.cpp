// The assistant's card writes on the application's own composition (a restored session, the
// client, the workspace and its stores' write road, the assistant's API and session as the app
// makes them), against a loopback service behind a relay that loses answers after the service
// acted. Every write tool of the catalogue needs a row.

#include "ai/dispatch/AssistantToolDispatcher.h"
#include "ai/dispatch/LostAnswer.h"
#include "ai/dispatch/OrvaneAssistantAPI.h"
#include "ai/session/AssistantSession.h"
#include "ai/tools/AssistantToolCatalogue.h"
#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/DealRecords.h"
#include "api/inbox/WaitingRecords.h"
#include "api/issues/IssueDetailRecords.h"
#include "api/planning/CycleRecords.h"
#include "api/planning/InitiativeRecords.h"
#include "api/planning/ProjectRecords.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/StoredSessionRecords.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/stores/ProjectDetailStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordKeys.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/LosingRelay.h"
#include "tests/support/RestoredServices.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

// UTC on purpose, so that the instants encode the same whatever time zone the machine runs in.
// kExpiry is the moment handed to the restored session and also the end of the running cycle;
// kThen is five years earlier, 1 January 2025, and stamps the records the service starts with.
const QDateTime kExpiry(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc());
const QDateTime kThen = kExpiry.addYears(-5);

// More copies than the network stack sends of one request it may repeat.
constexpr int kEveryCopy = 10;

// For values that encode to a JSON object. Anything else would come out as an empty object without
// complaint, because toObject() falls back to that.
template <class T>
QJsonObject encoded(const T& value) {
    return encodeValue(value).toObject();
}

// QJsonObject keeps its keys sorted, so equal objects give equal bytes. Service::state() relies on
// this when two snapshots are compared as text.
QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

ScriptedResponse ok(const QJsonObject& body) {
    return ScriptedResponse::json(200, compact(body));
}

// The service: records in collections by path ("/api/projects", "/api/issues/a/comments"), each
// read as a list, one by one (with the collections under it), created, changed, removed. It acts
// on each request it receives; a creation repeated under its key is answered as the first was.
class Service {
public:
    // What a path stands for, and enough to answer for it without code of its own per kind of
    // record. A creation copies blank and lays the input over it; a field that blank does not have
    // is dropped there, except the two switches merge() turns into instants. So blank is a whole
    // encoded record in the collections the write tools create in.
    struct Collection {
        QString one;       // the key of a record's envelope
        QString many;      // the key of the list's envelope
        QJsonObject blank; // what a created record starts from
        QList<QJsonObject> records;
        QJsonObject detail; // the rest of the answer that reads one record
    };

    test::TestHttpServer server;
    QMap<QString, Collection> collections;
    WorkspaceMeta meta;
    WaitingItem waiting;
    bool waitingResolved = false;
    // Holds the whole body the first request got, put in before answer() cuts or holds anything,
    // so a copy sent after a cut answer is told everything. A scripted answer from `before` never
    // gets this far and is not remembered. fill() empties it between cases.
    QHash<QByteArray, QByteArray> keyed; // idempotency key -> the answer it got
    std::function<std::optional<ScriptedResponse>(const RecordedRequest&)> before; // a case's own rule
    // The answer of the next request `holdWhen` picks waits for `hold` (the service acted at once).
    std::function<bool(const RecordedRequest&)> holdWhen;
    // The case must set this before it sets holdWhen, and release it itself; until then the
    // request that was picked stays unanswered although its change is already in the collections.
    std::shared_ptr<test::AnswerHold> hold;

    // The handler keeps a pointer to this object, so a Service has to stay where it was built for
    // as long as its server may answer.
    Service() {
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }

    // Every record the service holds.
    int held() const {
        // Used to notice a second record after a repeated creation. The waiting item lies outside
        // the collections, so resolving it leaves the number as it was; state() is the one that
        // notices that change.
        int n = 0;
        for (const Collection& collection : collections)
            n += int(collection.records.size());
        return n;
    }
    // Requests that reached it other than reads.
    QList<RecordedRequest> writes() const {
        // In order of arrival since the server's record was last cleared, with copies sent by the
        // network stack listed separately. The cases read first() as the write the card sent, so
        // they clear the server before they apply it.
        QList<RecordedRequest> out;
        for (const RecordedRequest& request : server.requests())
            if (request.method != "GET")
                out.append(request);
        return out;
    }
    // Everything it holds, to tell whether a write changed it.
    QByteArray state() const {
        // The collections are a sorted map and the records keep their order, so two calls without
        // a write between them return the same bytes. waitingResolved is added because a
        // resolution changes nothing else here; without it that tool would look as if the service
        // had not acted.
        QJsonObject all;
        for (auto it = collections.cbegin(); it != collections.cend(); ++it) {
            QJsonArray records;
            for (const QJsonObject& record : it->records)
                records.append(record);
            all.insert(it.key(), records);
        }
        all.insert("waitingResolved", waitingResolved);
        return compact(all);
    }

    // The two comparisons joined by && form the condition of the ternary, so a request adds 1 only
    // when both method and path match. Copies of one request count separately.
    int received(const QByteArray& method, const QString& path) const {
        int n = 0;
        for (const RecordedRequest& request : server.requests())
            n += request.method == method && request.path() == path ? 1 : 0;
        return n;
    }

    // Cuts the answer of the next request it picks (test::cutAnswerOnce); the service acts on it.
    std::function<bool(const RecordedRequest&)> cutWhen;

    // The next request `lateWhen` picks is still on its way: the service acts on it, and answers,
    // only at `arrive()`. Reads meanwhile find what it held before.
    std::function<bool(const RecordedRequest&)> lateWhen;
    // Set by the case before lateWhen. It holds the answer back, while m_lateState holds back the
    // effect.
    std::shared_ptr<test::AnswerHold> late;
    // True from the moment the late request was received until arrive() puts its effect in place.
    // Afterwards it is false again, so a case has to ask before it calls arrive().
    bool lateReceived() const { return m_lateState.has_value(); }
    // The state set aside replaces the collections as a whole, so a write the service took in the
    // meantime would be overwritten. The case must make sure nothing else was written first. The
    // state goes in before the answer is released, so a client that reads as soon as it is
    // answered finds the change.
    void arrive() {
        if (m_lateState)
            collections = *std::exchange(m_lateState, std::nullopt);
        late->release();
    }

private:
    std::optional<QMap<QString, Collection>> m_lateState;

    // With a late request the service works out the effect at once, then swaps it away. With one
    // comment held, answerNow() makes it two; the exchange moves the two into m_lateState and puts
    // the one back, which is what reads find until arrive(). Only the collections are rewound: a
    // remembered key or a resolved waiting item counts immediately. lateWhen is cleared first so
    // that the next write is answered in the ordinary way.
    ScriptedResponse answer(const RecordedRequest& request) {
        if (lateWhen && lateWhen(request)) {
            lateWhen = nullptr;
            const QMap<QString, Collection> before = collections;
            ScriptedResponse scripted = answerNow(request);
            m_lateState = std::exchange(collections, before);
            scripted.hold = late;
            return scripted;
        }
        // The service acts before its answer is cut or held. That order is what makes these cases
        // a lost answer and not a lost request: the change exists although the client cannot know
        // it yet.
        ScriptedResponse scripted = answerNow(request);
        test::cutAnswerOnce(cutWhen, request, scripted);
        // Cleared at the first match, so that a second write to the same record, such as the
        // card's behind the page's, is answered without waiting.
        if (holdWhen && holdWhen(request)) {
            holdWhen = nullptr;
            scripted.hold = hold;
        }
        return scripted;
    }

    // The case's own rule comes first and ends the matter: when it answers, the service neither
    // changes a record nor remembers a key. Reads go past the key check, so only writes can be
    // replayed.
    ScriptedResponse answerNow(const RecordedRequest& request) {
        if (before) {
            if (auto scripted = before(request))
                return *scripted;
        }
        if (request.method == "GET")
            return read(request.path());
        // A creation sent twice under one key makes one record. The first copy runs write() and
        // its body is kept; the second finds the key and gets that body back, with the id of the
        // record already made. A request without a key runs write() again each time.
        if (const auto key = request.header("Idempotency-Key")) {
            if (const auto replay = keyed.constFind(*key); replay != keyed.cend())
                return ScriptedResponse::json(200, *replay);
            const ScriptedResponse first = write(request);
            keyed.insert(*key, first.body);
            return first;
        }
        return write(request);
    }

    static ScriptedResponse notFound() {
        return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    }

    // The collection `path` names, or the one a record of it lies in, with the record's place.
    std::pair<Collection*, qsizetype> recordAt(const QString& path) {
        // The last part of the path is taken as the record's id and the rest as its collection:
        // "/api/issues/a" gives "/api/issues" and "a". Two failures are told apart, no such
        // collection (null) and a collection without that record (-1), and callers test for both.
        // The pointer leads into the map, so it must not be kept after the map is assigned anew.
        const auto collection = collections.find(path.section('/', 0, -2));
        if (collection == collections.end())
            return {nullptr, -1};
        const QString id = path.section('/', -1);
        for (qsizetype i = 0; i < collection->records.size(); ++i)
            if (collection->records[i].value("id").toString() == id)
                return {&*collection, i};
        return {&*collection, -1};
    }

    // Builds the answer that reads one record from three sources, the later replacing the earlier:
    // the fixed rest of the envelope, the record as it is now, and the collections that lie
    // directly under its path.
    QJsonObject detailOf(const QString& path, const Collection& collection, const QJsonObject& record) const {
        QJsonObject answer = collection.detail;
        answer.insert(collection.one, record);
        // An issue's labels, set by name, are read back as the labels of its detail.
        if (record.value("labels").isArray() && answer.contains("labels")) {
            // A change of labels stores the bare names on the record, because merge() copies the
            // input as it came. A reader of the detail expects objects, so "Bug" becomes id
            // "l-Bug" with its name and a null color. The ids follow the same pattern as those in
            // workspaceMeta(). Details without a labels list are left alone.
            QJsonArray labels;
            for (const QJsonValue& name : record.value("labels").toArray())
                labels.append(
                    QJsonObject{{"id", "l-" + name.toString()}, {"name", name}, {"color", QJsonValue()}});
            answer.insert("labels", labels);
        }
        // For "/api/issues/a" this finds "/api/issues/a/comments" and puts its records under
        // "comments", in place of the empty list from the template. Issue b has no collections
        // under it, so its detail keeps the empty lists.
        for (auto child = collections.cbegin(); child != collections.cend(); ++child) {
            if (child.key().section('/', 0, -2) != path)
                continue;
            QJsonArray records;
            for (const QJsonObject& one : child->records)
                records.append(one);
            answer.insert(child->many, records);
        }
        return answer;
    }

    // The paths that are not plain collections are answered first: the session, the workspaces,
    // the directory, the deal stages and the waiting list. After them an exact collection path
    // gives a list, and what is left is tried as a single record. An unknown path ends in a 404.
    ScriptedResponse read(const QString& path) {
        if (path == "/api/session")
            return ScriptedResponse::json(
                200, OrvaneCoding::encode(SessionResponse{SessionUser{"u1", "ada@example.com", QString("Ada"),
                                                                      WorkspaceRole::owner, std::nullopt},
                                                          "ws1"}));
        if (path == "/api/workspaces")
            return ScriptedResponse::json(
                200, OrvaneCoding::encode(WorkspacesResponse{"ws1",
                                                             {{"ws1", "One", "one", WorkspaceRole::owner},
                                                              {"ws2", "Two", "two", WorkspaceRole::owner}}}));
        if (path == "/api/meta")
            return ScriptedResponse::json(200, OrvaneCoding::encode(meta));
        if (path == "/api/deal-stages")
            return ScriptedResponse::json(200, OrvaneCoding::encode(StagesEnvelope{meta.dealStages}));
        // The list has one item or none, and the total is taken from the list itself so that the
        // two cannot disagree after a resolution.
        if (path == "/api/waiting") {
            WaitingList list;
            if (!waitingResolved)
                list.items.append(waiting);
            list.counts.total = list.items.size();
            return ScriptedResponse::json(200, OrvaneCoding::encode(list));
        }
        if (const auto collection = collections.constFind(path); collection != collections.cend()) {
            QJsonArray records;
            for (const QJsonObject& record : collection->records)
                records.append(record);
            return ok({{collection->many, records}});
        }
        const auto [collection, at] = recordAt(path);
        if (!collection || at < 0)
            return notFound();
        return ok(detailOf(path, *collection, collection->records[at]));
    }

    // A change may add fields the record did not have, such as labels; a creation may not. The
    // switches become instants in both: "completed": true sets completedAt to kThen, and false
    // sets it to null. With creating true a key ending in "At" is skipped, so a new cycle sent
    // with startsAt 2026-04-06 keeps the start that its blank holds.
    static void merge(QJsonObject& record, const QJsonObject& input, bool creating) {
        for (auto it = input.constBegin(); it != input.constEnd(); ++it) {
            const QString key = it.key();
            if (key == "archived" || key == "completed")
                record.insert(key + "At", it.value().toBool() ? QJsonValue(OrvaneCoding::formatISO8601(kThen))
                                                              : QJsonValue(QJsonValue::Null));
            // A creation's days and instants are the service's to set.
            else if (!creating || (record.contains(key) && !key.endsWith("At")))
                record.insert(key, it.value());
        }
    }

    // The special POST paths must be tried before the general one. "/api/cycles/cy1/close" is not
    // a collection, so the creation branch would answer it with a 404.
    ScriptedResponse write(const RecordedRequest& request) {
        const QString path = request.path();
        const QJsonObject input = QJsonDocument::fromJson(request.body).object();
        // The path is compared in its encoded form: the key "reply:w1" is expected as
        // "reply%3Aw1". The body is not looked at, and a second resolution gets the same answer as
        // the first.
        if (request.method == "POST" &&
            path ==
                "/api/waiting/" + QString::fromLatin1(QUrl::toPercentEncoding(waiting.key)) + "/resolve") {
            waitingResolved = true;
            return ScriptedResponse::json(200,
                                          OrvaneCoding::encode(WaitingResolveResult{waiting, std::nullopt}));
        }
        // The action is stripped to find the record: "/api/deals/d1/move" leads to
        // "/api/deals/d1". A close ignores the input and sets the status; a move merges its input
        // like any other change. Neither adds a record, so held() stays the same although the
        // method is POST.
        if (request.method == "POST" && (path.endsWith("/close") || path.endsWith("/move"))) {
            const auto [collection, at] = recordAt(path.section('/', 0, -2));
            if (!collection || at < 0)
                return notFound();
            QJsonObject& record = collection->records[at];
            if (path.endsWith("/close")) {
                record.insert("status", "completed");
                return ok({{"cycle", record}, {"incompleteCount", 0}, {"movedCount", 0}});
            }
            merge(record, input, false);
            return ok({{collection->one, record}});
        }
        if (request.method == "POST") {
            const auto collection = collections.find(path);
            if (collection == collections.end())
                return notFound();
            // The id is set after the merge, so neither the blank's id nor one in the input
            // survives. It counts the records already there: with the two issues of fill(), the
            // new one is "issue-new3". The id therefore depends on what was created before it,
            // which is why leftBy() leaves it out.
            QJsonObject record = collection->blank;
            merge(record, input, true);
            record.insert(
                "id", QStringLiteral("%1-new%2").arg(collection->one).arg(collection->records.size() + 1));
            collection->records.append(record);
            return ok({{collection->one, record}});
        }
        // What arrives here names an existing record: DELETE takes it out and returns it, and any
        // other method is treated as a change. Since a removed record is gone, a second copy of
        // the same DELETE gets a 404, the situation one of the cases below is built on.
        const auto [collection, at] = recordAt(path);
        if (!collection || at < 0)
            return notFound();
        if (request.method == "DELETE")
            return ok({{collection->one, collection->records.takeAt(at)}});
        merge(collection->records[at], input, false);
        return ok({{collection->one, collection->records[at]}});
    }
};

// Team and status ids are the ones workspaceMeta() defines, so the issue points at entries of the
// directory. Cards find the issue by its identifier, not by the number, which is 1 for both
// issues.
Issue issueNamed(const QString& id, const QString& identifier, const QString& title) {
    Issue issue;
    issue.id = id;
    issue.workspaceId = "ws1";
    issue.teamId = "t1";
    issue.number = 1;
    issue.identifier = identifier;
    issue.title = title;
    issue.statusId = "s-todo";
    issue.createdAt = issue.updatedAt = kThen;
    return issue;
}

// Fits the record types that carry id, workspaceId, name and both timestamps: here projects,
// initiatives, deals, contacts and companies. What else a type needs is set by the caller, as the
// deal's stage is.
template <class T>
T named(const QString& id, const QString& name) {
    T record;
    record.id = id;
    record.workspaceId = "ws1";
    record.name = name;
    record.createdAt = record.updatedAt = kThen;
    return record;
}

// What the service holds at the start of each case.
void fill(Service& service) {
    // The ids "a" and "b" have to stay in step with newChat(), which ties the handles ENG-1 and
    // ENG-2 to them, and with the paths of the collections under "/api/issues/a".
    const Issue login = issueNamed("a", "ENG-1", "Login");
    const Issue signup = issueNamed("b", "ENG-2", "Signup");
    // Written by u1, the user of the session, and the single comment on the issue. The row of
    // edit_issue_comment gives no comment id, so this is the one it can mean.
    IssueComment comment;
    comment.id = "c0";
    comment.issueId = "a";
    comment.authorId = QString("u1");
    comment.bodyMd = "First look";
    comment.createdAt = comment.updatedAt = kThen;
    // The link from a to b is what unlink_issues takes away. It relates the two, while link_issues
    // asks for "blocks", so a new link differs from the one already there.
    IssueRelation relation;
    relation.id = "r1";
    relation.sourceIssueId = "a";
    relation.targetIssueId = "b";
    relation.relation = IssueRelationType(IssueRelationType::relatesTo);
    relation.createdAt = kThen;
    IssueAttachment attachment;
    attachment.id = "a1";
    attachment.issueId = "a";
    attachment.title = "Spec";
    attachment.kind = AttachmentKind(AttachmentKind::link);
    attachment.url = QString("https://example.com/spec");
    attachment.createdAt = attachment.updatedAt = kThen;
    // Turns a typed detail into the part of the envelope around its record. The record is removed
    // because detailOf() puts in the current one; what remains are the other keys the client's
    // decoder meets, with their empty lists. The object is taken by value, so the caller's stays
    // whole.
    const auto without = [](QJsonObject object, const char* key) {
        object.remove(key);
        return object;
    };
    IssueDetail issueDetail;
    issueDetail.issue = login;
    const Project project = named<Project>("p1", "Mobile App");
    ProjectMilestone milestone;
    milestone.id = "m1";
    milestone.projectId = "p1";
    milestone.name = "Beta";
    milestone.createdAt = milestone.updatedAt = kThen;
    ProjectUpdate update;
    update.id = "pu1";
    update.projectId = "p1";
    update.authorId = "u1";
    update.bodyMd = "Started";
    update.health = Health(Health::onTrack);
    update.createdAt = update.updatedAt = kThen;
    const Initiative initiative = named<Initiative>("in1", "Growth");
    InitiativeUpdate initiativeUpdate;
    initiativeUpdate.id = "iu0";
    initiativeUpdate.initiativeId = "in1";
    initiativeUpdate.authorId = "u1";
    initiativeUpdate.bodyMd = "Begun";
    initiativeUpdate.health = Health(Health::onTrack);
    initiativeUpdate.createdAt = initiativeUpdate.updatedAt = kThen;
    // Named "Cycle 3" because the cards refer to it by that name, and active so that closing it
    // changes the status to "completed" and shows in the state.
    Cycle cycle;
    cycle.id = "cy1";
    cycle.workspaceId = "ws1";
    cycle.teamId = "t1";
    cycle.number = 3;
    cycle.name = QString("Cycle 3");
    cycle.status = CycleStatus(CycleStatus::active);
    cycle.startsAt = cycle.createdAt = cycle.updatedAt = kThen;
    cycle.endsAt = kExpiry;
    // Starts in the "lead" stage, so that moving it to Won is a real change. A card that moved it
    // to where it already stood would leave the state as it was.
    Deal deal = named<Deal>("d1", "Alder");
    deal.stageId = "lead";
    const Contact contact = named<Contact>("ct1", "Dana Lee");
    const Company company = named<Company>("co1", "Acme");

    using Collection = Service::Collection;
    // The whole map is replaced, which also drops the records earlier cases created. The keys
    // matter beyond lookup: a path under a record's path makes that collection a list in the
    // record's detail. For most kinds the blank is the sample record itself, so a creation
    // inherits its fields; the issue's blank has an empty id and title instead.
    service.collections = {
        {"/api/issues", Collection{"issue",
                                   "issues",
                                   encoded(issueNamed("", "ENG-9", "")),
                                   {encoded(login), encoded(signup)},
                                   without(encoded(issueDetail), "issue")}},
        {"/api/issues/a/comments",
         Collection{"comment", "comments", encoded(comment), {encoded(comment)}, {}}},
        {"/api/issues/a/relations",
         Collection{"relation", "relations", encoded(relation), {encoded(relation)}, {}}},
        {"/api/issues/a/attachments",
         Collection{"attachment", "attachments", encoded(attachment), {encoded(attachment)}, {}}},
        {"/api/projects", Collection{"project",
                                     "projects",
                                     encoded(project),
                                     {encoded(project)},
                                     without(encoded(ProjectDetail{project, {}, {}, false, {}}), "project")}},
        {"/api/projects/p1/milestones",
         Collection{"milestone", "milestones", encoded(milestone), {encoded(milestone)}, {}}},
        {"/api/projects/p1/updates", Collection{"update", "updates", encoded(update), {encoded(update)}, {}}},
        {"/api/initiatives",
         Collection{"initiative",
                    "initiatives",
                    encoded(initiative),
                    {encoded(initiative)},
                    without(encoded(InitiativeDetail{initiative, {}, {}, {}, {}, {}, {}, false, {}}),
                            "initiative")}},
        {"/api/initiatives/in1/updates",
         Collection{"update", "updates", encoded(initiativeUpdate), {encoded(initiativeUpdate)}, {}}},
        {"/api/cycles", Collection{"cycle", "cycles", encoded(cycle), {encoded(cycle)}, {}}},
        {"/api/deals",
         Collection{"deal", "deals", encoded(deal), {encoded(deal)}, {{"projects", QJsonArray()}}}},
        {"/api/contacts",
         Collection{"contact", "contacts", encoded(contact), {encoded(contact)}, {{"deals", QJsonArray()}}}},
        {"/api/companies",
         Collection{"company",
                    "companies",
                    encoded(company),
                    {encoded(company)},
                    without(encoded(CompanyDetail{company, false, {}, {}, {}, {}, {}}), "company")}},
        // The clients page reads its notes with the rest.
        {"/api/notes", Collection{"note", "notes", {}, {}, {}}},
    };
    // These two lie outside the map and need their own reset. meta and waiting are not touched,
    // because no request changes them: a resolution sets the flag and leaves the item as SetUp()
    // made it.
    service.waitingResolved = false;
    service.keyed.clear();
}

WorkspaceMeta workspaceMeta() {
    Team engineering = test::team("t1");
    engineering.key = "ENG";
    engineering.name = "Engineering";
    engineering.createdAt = engineering.updatedAt = kThen;
    WorkspaceMeta meta = test::directory("ws1", {engineering});
    User ada;
    ada.id = "u1";
    ada.email = "ada@example.com";
    ada.name = QString("Ada");
    ada.createdAt = ada.updatedAt = kThen;
    meta.users = {ada};
    WorkflowStatus todo;
    todo.id = "s-todo";
    todo.workspaceId = "ws1";
    todo.teamId = "t1";
    todo.name = "Todo";
    todo.type = WorkflowStatusType(WorkflowStatusType::unstarted);
    meta.statuses = {todo};
    DealStage lead;
    lead.id = "lead";
    lead.name = "Lead";
    lead.createdAt = lead.updatedAt = kThen;
    DealStage won;
    won.id = "won";
    won.name = "Won";
    won.createdAt = won.updatedAt = kThen;
    meta.dealStages = {lead, won};
    // The third field is the name in lower case. The id is the name behind "l-", the same rule
    // detailOf() uses, so a label read in an issue's detail carries the id it has in the
    // directory.
    for (const QString& name : {QStringLiteral("Bug"), QStringLiteral("Client request")})
        meta.labels.append(Label{"l-" + name, name, name.toLower(), std::nullopt});
    return meta;
}

// The app's services talk to the relay, the relay to the service, and the answers come back the
// same way, so a case can spoil an answer at either place. A case fills the service, opens a page,
// plans a card and applies it, then compares three views: what the service received, what it
// holds, and what the page's store shows.
class AssistantWriteRoadTest : public ::testing::Test {
protected:
    // The service is filled before the app's services are made, since they read from it as soon as
    // the session is restored. They are ready only when both the stores and the directory have
    // arrived; if that takes more than five seconds the fatal assertion keeps the test body from
    // running against half a workspace.
    void SetUp() override {
        service.meta = workspaceMeta();
        service.waiting.key = "reply:w1";
        service.waiting.type = WaitingItemType(WaitingItemType::followUp);
        service.waiting.subjectKind = "follow_up";
        service.waiting.subjectId = "f1";
        service.waiting.title = "Call back";
        service.waiting.since = kThen;
        fill(service);
        test::RestoredServices made =
            test::restoredServices(relay.baseUrl(), "orvane.test.assistantroad", dir.path(), kExpiry);
        settings = made.settings;
        services = std::move(made.services);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return services->stores() != nullptr && services->workspace()->meta().has_value(); },
            5000));
    }
    // The session is deleted here, while the services it was made over still exist; they go later,
    // with the fixture's members. QPointer is null if the session is already gone, and deleting
    // null does nothing.
    void TearDown() override { delete session.data(); }

    // A new chat of the assistant, as the app starts one over its services.
    std::shared_ptr<AssistantToolDispatcher> newChat() {
        // The earlier session goes first, so one chat exists at a time and nothing learned in the
        // last case carries over. The handles have to be registered again for each chat, because a
        // row says "ENG-1" without a listing having been read before it.
        delete session.data();
        session =
            new AssistantSession(std::make_shared<test::ScriptedModel>(),
                                 OrvaneAssistantAPI::of(services.get()), AssistantSession::nativeOptions());
        session->workspace = OrvaneAssistantAPI::workspaceOf(services.get());
        // The handles the model read in earlier listings.
        session->dispatcher()->identifiers()->registerHandle("ENG-1", "a");
        session->dispatcher()->identifiers()->registerHandle("ENG-2", "b");
        return session->dispatcher();
    }

    // The pages a card's write shows on, each through the store the app's page uses.
    enum class Page { issues, issue, projects, project, initiative, cycles, clients, waiting };

    // Each write tool's arguments, and the page that shows what it changes.
    struct WriteToolRow {
        // The arguments as JSON text, the form in which a model hands them to planTool(). The page
        // decides which store is opened before the write and compared after it.
        QString arguments;
        Page page;
    };
    // The rows and fill() belong together: a name such as "Mobile App", "Beta" or "Spec" must be
    // one the service holds. A changed value should appear among the fields showsHeld() compares,
    // or the page check would not notice it. Linking a project to an initiative is looked for on
    // the project page, and assigning a cycle on the issue's, because the field changes on that
    // record.
    static QMap<QString, WriteToolRow> writeToolRows() {
        return {
            {"create_issue", {R"({"title":"Call Ana"})", Page::issues}},
            {"update_issue", {R"({"issue":"ENG-1","title":"Login page"})", Page::issue}},
            {"add_issue_comment", {R"({"issue":"ENG-1","bodyMd":"Looks good"})", Page::issue}},
            {"edit_issue_comment", {R"({"issue":"ENG-1","bodyMd":"Looks fine"})", Page::issue}},
            {"link_issues", {R"({"issue":"ENG-1","target":"ENG-2","relation":"blocks"})", Page::issue}},
            {"unlink_issues", {R"({"issue":"ENG-1","target":"ENG-2"})", Page::issue}},
            {"attach_link_to_issue",
             {R"({"issue":"ENG-1","title":"Doc","url":"https://example.com/doc"})", Page::issue}},
            {"remove_issue_attachment", {R"({"issue":"ENG-1","attachment":"Spec"})", Page::issue}},
            {"create_project", {R"({"name":"Website"})", Page::projects}},
            {"update_project", {R"({"project":"Mobile App","name":"Mobile"})", Page::project}},
            {"create_project_milestone", {R"({"project":"Mobile App","name":"GA"})", Page::project}},
            {"update_project_milestone",
             {R"({"project":"Mobile App","milestone":"Beta","completed":true})", Page::project}},
            {"post_project_update",
             {R"({"project":"Mobile App","bodyMd":"On track","health":"on_track"})", Page::project}},
            {"edit_project_update", {R"({"project":"Mobile App","bodyMd":"Slipping"})", Page::project}},
            {"create_initiative", {R"({"name":"Retention"})", Page::initiative}},
            {"update_initiative", {R"({"initiative":"Growth","name":"Growth 2027"})", Page::initiative}},
            {"link_project_to_initiative",
             {R"({"project":"Mobile App","initiative":"Growth"})", Page::project}},
            {"post_initiative_update",
             {R"({"initiative":"Growth","bodyMd":"Going well","health":"on_track"})", Page::initiative}},
            {"create_cycle", {R"({"startsAt":"2026-04-06","endsAt":"2026-04-19"})", Page::cycles}},
            {"assign_issue_to_cycle", {R"({"issue":"ENG-1","cycle":"Cycle 3"})", Page::issue}},
            {"close_cycle", {R"({"cycle":"Cycle 3"})", Page::cycles}},
            {"move_deal", {R"({"deal":"Alder","stageName":"Won"})", Page::clients}},
            {"create_deal", {R"({"name":"Birch"})", Page::clients}},
            {"update_deal", {R"({"deal":"Alder","name":"Alder Oak"})", Page::clients}},
            {"create_contact", {R"({"name":"Eli Park"})", Page::clients}},
            {"update_contact", {R"({"contact":"Dana Lee","phone":"555-0100"})", Page::clients}},
            {"create_company", {R"({"name":"Birchworks"})", Page::clients}},
            {"update_company", {R"({"company":"Acme","name":"Acme Floors"})", Page::clients}},
            {"resolve_waiting_item", {R"({"item":"reply:w1","action":"no_action_needed"})", Page::waiting}},
        };
    }

    // Loads the page's store from what the service holds now.
    void open(Page page) {
        // The detail pages are bound to the records a, p1 and in1, the same ones the rows write
        // to. The check at the end matters for what follows: only when page and service agree at
        // the start does a later agreement say something about the write.
        const std::shared_ptr<WorkspaceStores> stores = services->stores();
        switch (page) {
        case Page::issues:
            await(stores->issues()->reload());
            break;
        case Page::issue:
            await(stores->issues()->detailStore("a")->refresh());
            break;
        case Page::projects:
            await(stores->projects()->refresh());
            break;
        case Page::project:
            await(stores->projects()->detailStore("p1")->refresh());
            break;
        case Page::initiative:
            // The initiative page needs both the list and the detail, since shown() adds the
            // status updates only once the detail of in1 is there. The result of loadDetail() is
            // dropped; a load that failed shows up in the comparison below.
            await(stores->initiatives()->refresh());
            (void)await(stores->initiatives()->loadDetail("in1"));
            break;
        case Page::cycles:
            await(stores->cycles()->refresh());
            break;
        case Page::clients:
            await(stores->clients()->refresh());
            break;
        case Page::waiting:
            await(stores->actions()->refresh());
            break;
        }
        EXPECT_TRUE(showsHeld(page)) << "the page did not load: " << pages(page);
    }

    // The records the page's store shows, as the service encodes them.
    QJsonArray shown(Page page) const {
        // Reads the stores without asking the service, so the result is what a person would see at
        // this moment. A detail that has not loaded contributes nothing, and the page then comes
        // out shorter than held().
        const std::shared_ptr<WorkspaceStores> stores = services->stores();
        QJsonArray out;
        const auto add = [&out](const auto& records) {
            for (const auto& record : records)
                out.append(encodeValue(record));
        };
        switch (page) {
        case Page::issues:
            for (const IssueListItem& item : stores->issues()->items())
                out.append(encodeValue(item.issue));
            break;
        case Page::issue:
            if (const std::optional<IssueDetail>& detail = stores->issues()->detailStore("a")->detail()) {
                out.append(encodeValue(detail->issue));
                add(detail->comments);
                add(detail->relations);
                add(detail->attachments);
            }
            break;
        case Page::projects:
            add(stores->projects()->projects());
            break;
        case Page::project:
            if (const std::optional<ProjectDetail>& detail =
                    stores->projects()->detailStore("p1")->detail()) {
                out.append(encodeValue(detail->project));
                add(detail->milestones);
                add(detail->updates);
            }
            break;
        case Page::initiative:
            add(stores->initiatives()->initiatives());
            if (const auto detail = stores->initiatives()->details().constFind("in1");
                detail != stores->initiatives()->details().cend())
                add(detail->updates);
            break;
        case Page::cycles:
            add(stores->cycles()->cycles());
            break;
        case Page::clients:
            add(stores->clients()->contacts());
            add(stores->clients()->companies());
            add(stores->clients()->deals());
            break;
        // Reduced to the key under the name "id", as held() does for the same page. A waiting item
        // is either there or not, and showsHeld() finds records by "id".
        case Page::waiting:
            if (const std::optional<WaitingList>& list = stores->actions()->list())
                for (const WaitingItem& item : list->items)
                    out.append(QJsonObject{{"id", item.key}});
            break;
        }
        return out;
    }

    // The same records as the service holds them.
    QJsonArray held(Page page) const {
        // Must list the same kinds of record as shown() for each page, because showsHeld() also
        // compares their number. The filter is for the issue page, which shows issue a while its
        // collection holds b as well. The project page takes the whole collection, which is p1
        // alone as long as the case creates no other project.
        QJsonArray out;
        const auto add = [&](const char* path, const QString& only = {}) {
            for (const QJsonObject& record : service.collections.value(path).records)
                if (only.isEmpty() || record.value("id").toString() == only)
                    out.append(record);
        };
        switch (page) {
        case Page::issues:
            add("/api/issues");
            break;
        case Page::issue:
            add("/api/issues", "a");
            add("/api/issues/a/comments");
            add("/api/issues/a/relations");
            add("/api/issues/a/attachments");
            break;
        case Page::projects:
            add("/api/projects");
            break;
        case Page::project:
            add("/api/projects");
            add("/api/projects/p1/milestones");
            add("/api/projects/p1/updates");
            break;
        case Page::initiative:
            add("/api/initiatives");
            add("/api/initiatives/in1/updates");
            break;
        case Page::cycles:
            add("/api/cycles");
            break;
        case Page::clients:
            add("/api/contacts");
            add("/api/companies");
            add("/api/deals");
            break;
        case Page::waiting:
            if (!service.waitingResolved)
                out.append(QJsonObject{{"id", service.waiting.key}});
            break;
        }
        return out;
    }

    // Whether the page shows the records the service holds, with the values a write changes.
    bool showsHeld(Page page) const {
        // Compares chosen fields, not whole records, as the service keeps some in another form
        // than the page: an issue's labels are names there and objects here. A field the service's
        // record does not have is skipped. For a field it does have, an absent value on the page
        // is not equal to null.
        static const QStringList compared{"title",   "name",        "bodyMd",        "stageId",
                                          "status",  "completedAt", "phones",        "initiativeId",
                                          "cycleId", "relation",    "targetIssueId", "url"};
        // Matched by id, so the order in which a store sorts its records does not matter. That
        // needs ids that differ between the kinds on one page, as ct1, co1 and d1 do.
        QHash<QString, QJsonObject> onPage;
        for (const QJsonValue& record : shown(page))
            onPage.insert(record.toObject().value("id").toString(), record.toObject());
        const QJsonArray service = held(page);
        if (onPage.size() != service.size())
            return false;
        for (const QJsonValue& value : service) {
            const QJsonObject record = value.toObject();
            const auto found = onPage.constFind(record.value("id").toString());
            if (found == onPage.cend())
                return false;
            for (const QString& key : compared)
                if (record.contains(key) && found->value(key) != record.value(key))
                    return false;
        }
        return true;
    }
    std::string pages(Page page) const {
        return "shown " + QJsonDocument(shown(page)).toJson(QJsonDocument::Compact).toStdString() +
               "\nheld " + QJsonDocument(held(page)).toJson(QJsonDocument::Compact).toStdString();
    }

    // The order of these members is also their lifetime. The relay is built from the service's
    // address and so follows it, and the app's services are destroyed before the relay, the
    // service and the folder they were given.
    QTemporaryDir dir;
    Service service;
    test::LosingRelay relay{service.server.baseUrl()};
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    QPointer<AssistantSession> session;
};

// Exactly one of the two is set once applied() returns. json() gives the text for the model in
// either case, so a check for an unknown outcome can be made without asking first which it was.
struct Applied {
    std::optional<ToolResult> result;
    std::optional<ToolCallFailure> failure;
    QString json() const { return result ? result->json : failure ? failure->json : QString(); }
};

// Runs the card as a person's confirmation does, and turns an exception into a value so that the
// case can go on and look at the service. Calling it twice with the same plan is how a card
// applied again is played. current_exception() has to be read inside the handler, where the
// exception is still the one being handled.
Applied applied(const ToolPlan& plan) {
    Applied out;
    try {
        out.result = await(plan.confirmation()->execute());
    } catch (const ToolCallFailure& failure) {
        out.failure = failure;
    } catch (...) {
        // As the session tells the card and the model of any other failure.
        out.failure = ToolCallFailure(AssistantToolDispatcher::errorMessage(std::current_exception()));
    }
    return out;
}

std::string said(const Applied& outcome) {
    return (outcome.failure ? outcome.failure->message.toStdString() + " | " : std::string()) +
           outcome.json().toStdString();
}

} // namespace

// Each write tool, its answer lost once the service acted: the card and the model are told it may
// have been saved (or, read back, that it was), the service got it once, and the same card applied
// again or the same call made again makes no second record. With the read-back lost too, only
// "may have been saved" is true, and the open page keeps what it held; a refusal is told as the
// service said it.
TEST_F(AssistantWriteRoadTest, EveryWriteToolOnTheAppsRoadIsHonestWhenItsAnswerIsLost) {
    const QMap<QString, WriteToolRow> rows = writeToolRows();
    // What goes wrong, by the place it happens. With answer, the relay drops the replies to
    // writes, but reads still work. With cut, the service itself shortens one reply. With
    // answerAndReadBack, reads after the write get a 503 too. With refused, the service says no
    // and does nothing, and the reply arrives.
    enum class Lost { answer, cut, answerAndReadBack, refused };
    // The second try takes one of two ways: the same plan is executed again, or the chat plans a
    // new card from the same arguments. Both must end without a second record.
    enum class Again { sameCard, sameCall };
    const struct {
        Lost lost;
        Again again;
        const char* name;
    } cases[] = {
        {Lost::answer, Again::sameCard, "answer lost, the same card applied again"},
        {Lost::answer, Again::sameCall, "answer lost, the same call made again"},
        {Lost::cut, Again::sameCard, "a success whose answer comes cut short, the same card applied again"},
        {Lost::answerAndReadBack, Again::sameCard, "answer and read-back lost, the same card applied again"},
        {Lost::answerAndReadBack, Again::sameCall, "answer and read-back lost, the same call made again"},
        {Lost::refused, Again::sameCard, "refused"}};
    const auto isWrite = [](const RecordedRequest& request) { return request.method != "GET"; };
    for (const BridgedTool& tool : AssistantToolCatalogue::usable()) {
        if (!tool.isWrite)
            continue;
        // What this computer records is the recorder's, which the app's settings hold.
        if (tool.name == recordingToolName(DeviceRecordingKind::calendar) ||
            tool.name == recordingToolName(DeviceRecordingKind::mail))
            continue;
        // Recorded as a failure without stopping, so one run names all the tools that have no row
        // yet.
        if (!rows.contains(tool.name)) {
            ADD_FAILURE() << "no row for the assistant's write " << tool.name.toStdString();
            continue;
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(tool.name.toStdString() + ", " + c.name);
            // Every case starts from the same records and an empty list of requests, and the page
            // is loaded after the refill. The stores live on from case to case, so without open()
            // the page would still show the outcome of the last one.
            fill(service);
            service.server.clear();
            const Page page = rows.value(tool.name).page;
            open(page);
            const QJsonArray pageBefore = shown(page);
            const std::shared_ptr<AssistantToolDispatcher> dispatcher = newChat();
            const std::optional<ToolPlan> card =
                await(dispatcher->planTool(tool.name, rows.value(tool.name).arguments));
            ASSERT_TRUE(card && card->isConfirm())
                << (card && card->clarification() ? card->clarification()->json.toStdString() : "no card");
            // Taken after the card was planned, so that any difference found later comes from
            // applying it.
            const QByteArray before = service.state();
            const int heldBefore = service.held();
            bool written = false;
            // The rule refers to locals of this round and is taken away again before the second
            // try. `written` separates the reads: those made before the write succeed, those after
            // it are the read-back and get the 503. The refusal is given here, before write() is
            // reached, so nothing changes and no key is remembered.
            service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                if (isWrite(request)) {
                    written = true;
                    if (c.lost == Lost::refused)
                        return ScriptedResponse::json(422, R"({"error":{"message":"Not allowed here"}})");
                } else if (written && c.lost == Lost::answerAndReadBack) {
                    return ScriptedResponse::json(503, R"({"error":{"message":"Unavailable"}})");
                }
                return std::nullopt;
            };
            // Losing answers is set for several copies, because the network stack may repeat a
            // keyed request and a later copy's answer would otherwise get through. A refusal needs
            // neither rule, since its answer must arrive.
            if (c.lost == Lost::cut)
                service.cutWhen = isWrite;
            else if (c.lost != Lost::refused)
                relay.loseAnswers(isWrite, kEveryCopy);
            const Applied first = applied(*card);
            service.cutWhen = nullptr;
            if (c.lost == Lost::answerAndReadBack) {
                // Not known to have landed: the page neither shows the change as made nor takes
                // anything back as failed; it keeps what it held until a later read finds more.
                EXPECT_EQ(shown(page), pageBefore) << pages(page);
            }
            // From here the service and the relay behave again, so the second try shows what the
            // app does with a good connection after a bad one.
            service.before = nullptr;
            relay.loseAnswers({}, 0);

            const QList<RecordedRequest> sent = service.writes();
            ASSERT_FALSE(sent.isEmpty());
            // A creation without a key reaches the service once; with one, the network stack may
            // send it again under that key.
            if (sent.first().method == "POST" && !sent.first().hasHeader("Idempotency-Key")) {
                EXPECT_EQ(sent.size(), 1) << "sent more than once";
            }
            // A refusal is a known outcome: the service's own words reach the card, nothing marks
            // it as possibly saved, and the state is byte for byte what it was. There is no second
            // try to follow.
            if (c.lost == Lost::refused) {
                ASSERT_TRUE(first.failure) << said(first);
                EXPECT_TRUE(first.failure->message.contains("Not allowed here")) << said(first);
                EXPECT_FALSE(isOutcomeUnknown(first.json()));
                EXPECT_EQ(service.state(), before);
                continue;
            }
            // Had the service not acted, the checks after this would speak of a write that never
            // happened, and the claim that it may have been saved would go untested.
            EXPECT_TRUE(service.state() != before)
                << "the service did not act on " << sent.first().method.toStdString() << " "
                << sent.first().path().toStdString();
            // A result alone is not enough, as the text for the model could still mark the outcome
            // as unknown. Only when neither a failure nor that mark is there does the case count
            // as told that it landed.
            const bool confirmed = first.result && !isOutcomeUnknown(first.json());
            // The open page shows what the service holds, whether the write was read back or not.
            const bool answerNotHad = c.lost == Lost::answer || c.lost == Lost::cut;
            // The two cases in which reads still work. The page may be brought up to date after
            // the card has finished, so the check waits for it for up to five seconds.
            if (answerNotHad) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return showsHeld(page); }, 5000)) << pages(page);
            }
            // A change of a record the service holds is read back, and found.
            if (answerNotHad && sent.first().method != "POST") {
                EXPECT_TRUE(confirmed) << said(first);
            }
            // With the read-back lost the first half holds by itself, so a success there fails the
            // assertion: nothing could have told the app that the write landed. In the other cases
            // this covers the writes the app could not confirm.
            if (c.lost == Lost::answerAndReadBack || !confirmed) {
                // It may have been saved: never "failed", never "try again".
                ASSERT_TRUE(first.failure) << said(first);
                EXPECT_EQ(first.failure->message, lostAnswerCardText());
                EXPECT_TRUE(isOutcomeUnknown(first.json())) << said(first);
            }
            // Told it landed, the person has nothing to try again.
            if (confirmed)
                continue;
            // The person asks again, the service answering as it should.

            const int heldAfter = service.held();
            // Both numbers are taken after the first try and before the second, so what is
            // compared below is the effect of asking again and nothing else.
            const qsizetype sends = service.writes().size();
            Applied again;
            if (c.again == Again::sameCard) {
                again = applied(*card);
            } else {
                // The same chat plans again, so whatever it remembers of the first call is in
                // play. If it returns something other than a card to confirm, there is nothing to
                // apply and the case ends there.
                const std::optional<ToolPlan> asked =
                    await(dispatcher->planTool(tool.name, rows.value(tool.name).arguments));
                if (!asked || !asked->isConfirm()) // nothing left to do, and told so
                    continue;
                again = applied(*asked);
            }
            // A second send is allowed as long as it adds nothing. A repeated creation under the
            // first one's key gets the remembered answer, so the number of records stays the same.
            EXPECT_EQ(service.held(), heldAfter) << "a second record: " << said(again);
            // A creation is never sent a second time without its key.
            if (!confirmed && heldAfter != heldBefore && sent.first().method == "POST" &&
                !sent.first().hasHeader("Idempotency-Key")) {
                EXPECT_EQ(service.writes().size(), sends) << said(again);
            }
        }
    }
}

// With the issue's page open and the issue list showing it, a card's change of the issue shows on
// both without the person reloading either.
TEST_F(AssistantWriteRoadTest, AnOpenPageShowsACardsChangeOfItsRecord) {
    // Both pages are loaded first, so the old title is in two stores. No refresh is called after
    // the card is applied; the waits only give the stores time to follow by themselves.
    open(Page::issues);
    open(Page::issue);
    const std::shared_ptr<AssistantToolDispatcher> dispatcher = newChat();
    const std::optional<ToolPlan> card =
        await(dispatcher->planTool("update_issue", R"({"issue":"ENG-1","title":"From the card"})"));
    ASSERT_TRUE(card && card->isConfirm());
    const Applied outcome = applied(*card);
    ASSERT_TRUE(outcome.result) << said(outcome);
    const std::shared_ptr<IssueDetailStore> page = services->stores()->issues()->detailStore("a");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return page->issue() && page->issue()->title == "From the card"; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsHeld(Page::issues); }, 5000)) << pages(Page::issues);
}

// A card's write of a record the issue page is writing waits for the page's answer, then goes to
// the workspace both were made in; when the person has switched workspaces by then, it is not sent
// and the card says which change was not saved.
TEST_F(AssistantWriteRoadTest, ACardsWriteWaitsBehindThePagesWriteOfTheSameRecord) {
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "switched workspaces meanwhile" : "the page's answer late");
        fill(service);
        service.server.clear();
        // The card is planned before the page starts its write, and in ws1. Applying it is then
        // the only step that falls into the time the page's answer is held.
        const std::shared_ptr<AssistantToolDispatcher> dispatcher = newChat();
        const std::optional<ToolPlan> card =
            await(dispatcher->planTool("update_issue", R"({"issue":"ENG-1","title":"From the card"})"));
        ASSERT_TRUE(card && card->isConfirm());
        // The store is held by a shared pointer of its own, so the page's write can finish after
        // the switch to the other workspace.
        std::shared_ptr<IssueDetailStore> page = services->stores()->issues()->detailStore("a");
        await(page->refresh());
        const auto rename = [](const RecordedRequest& request) {
            return request.method == "PATCH" && request.path() == "/api/issues/a";
        };
        // The hold must exist before holdWhen can pick a request. The rename rule matches the
        // page's and the card's write alike; because holdWhen clears itself, it holds the page's,
        // which is sent first.
        service.hold = std::make_shared<test::AnswerHold>();
        service.holdWhen = rename;
        UpdateIssueInput input;
        input.title = "From the page";
        // QCoro tasks start running when they are called, so the request goes out although nothing
        // awaits the task yet. The wait below makes sure the service has it before the card is
        // applied; otherwise the order of the two would be open.
        auto pageWrite = page->update(input, IssueDetailStore::fieldsChangedBy(input));
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.received("PATCH", "/api/issues/a") >= 1; }, 5000));
        auto cardWrite = card->confirmation()->execute();
        // Nothing more may go out while the page's answer is held; the card's write would show here.
        EXPECT_FALSE(QTest::qWaitFor([&] { return service.received("PATCH", "/api/issues/a") >= 2; }, 200));
        // Switched while the page's answer is still held, that is, while the card's write is
        // waiting its turn and has not been sent.
        if (switched)
            await(services->workspace()->switchTo("ws2"));
        service.hold->release();
        (void)await(std::move(pageWrite));
        Applied outcome;
        // applied() cannot be used here, since it would execute the card a second time. The task
        // is already running, so it is awaited directly, with exceptions turned into a failure in
        // the same manner.
        try {
            outcome.result = await(std::move(cardWrite));
        } catch (...) {
            outcome.failure =
                ToolCallFailure(AssistantToolDispatcher::errorMessage(std::current_exception()));
        }
        // Holds in both rounds: whatever was sent for the issue belongs to ws1, also when ws2 was
        // the current workspace by the time the queue moved on.
        for (const RecordedRequest& request : service.server.requests()) {
            if (rename(request)) {
                EXPECT_EQ(request.header("x-workspace-id"), QByteArray("ws1"));
            }
        }
        // The first record is issue a, because fill() puts it first and a change is merged in
        // place. The title tells which write came last: the card's if it was sent, the page's if
        // it was held back.
        const QString held = service.collections["/api/issues"].records.first().value("title").toString();
        if (!switched) {
            EXPECT_TRUE(outcome.result) << said(outcome);
            EXPECT_EQ(held, "From the card");
            continue;
        }
        ASSERT_TRUE(outcome.failure) << said(outcome);
        EXPECT_TRUE(outcome.failure->message.contains("you switched workspaces before it was sent"))
            << said(outcome);
        EXPECT_EQ(held, "From the page");
        // Leaves the fixture in the workspace whose records the service holds, the one it started
        // in.
        await(services->workspace()->switchTo("ws1"));
    }
}

// Each write tool whose first copy's answer is lost once the service acted, the network stack
// sending it again: the second copy's answer (a "not found" for a removal whose first copy
// removed the record) is not the write's outcome. The card and the model are told what landed,
// so the chat's "Done." is true; never "not found", never "may have been saved".
TEST_F(AssistantWriteRoadTest, AWriteWhoseFirstCopysAnswerIsLostIsToldWhatLanded) {
    const QMap<QString, WriteToolRow> rows = writeToolRows();
    const auto isWrite = [](const RecordedRequest& request) { return request.method != "GET"; };
    // Collects the tools whose write really arrived more than once. Whether the network stack
    // repeats a request is its own decision, so the list is needed to know that the loop below
    // tested something.
    QStringList sentTwice;
    for (const BridgedTool& tool : AssistantToolCatalogue::usable()) {
        if (!tool.isWrite || !rows.contains(tool.name))
            continue; // the table above names every write tool
        SCOPED_TRACE(tool.name.toStdString());
        fill(service);
        service.server.clear();
        open(rows.value(tool.name).page);
        const std::shared_ptr<AssistantToolDispatcher> dispatcher = newChat();
        const std::optional<ToolPlan> card =
            await(dispatcher->planTool(tool.name, rows.value(tool.name).arguments));
        ASSERT_TRUE(card && card->isConfirm());
        // One answer is lost and the next gets through. A repeated keyed creation then brings the
        // remembered answer, while a repeated removal brings a 404 for a record the first copy
        // took away. The app has to tell the person of the removal, not of the 404.
        relay.loseAnswers(isWrite, 1);
        const Applied first = applied(*card);
        relay.loseAnswers({}, 0);
        // Sent once (a creation, or one the stack does not repeat): the table above covers it.
        if (service.writes().size() < 2)
            continue;
        sentTwice.append(tool.name);
        // Stricter than the table above: here an unknown outcome is not accepted either. The text
        // for the model must read as applied, since the chat decides from it whether to say that
        // the work is done.
        EXPECT_FALSE(first.failure) << said(first);
        EXPECT_EQ(AssistantToolDispatcher::decisionOutcome(first.json()),
                  ToolDispatchResult::Outcome::applied)
            << said(first);
    }
    // The removals are among those the stack repeats, and their second copy finds nothing.
    EXPECT_TRUE(sentTwice.contains("unlink_issues")) << sentTwice.join(", ").toStdString();
    // Both removals are asked for by name, as they are the ones whose second answer contradicts
    // the first. If the stack stopped repeating them, the loop would pass over them in silence.
    EXPECT_TRUE(sentTwice.contains("remove_issue_attachment")) << sentTwice.join(", ").toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

namespace {

using Held = QMap<QString, Service::Collection>;

// One thing a write left at the service, to be found there afterwards.
struct Left {
    // A list is described by its elements and other fields by their value, so that two writes to
    // one list can both be found afterwards. made and gone concern the whole record and leave key
    // empty; made has no id either.
    enum class Kind { value, inList, offList, made, gone } kind;
    QString collection;
    QString id;
    QString key;
    QJsonValue value; // the field's value, the list's element, or the record made (without its id)

    // The names are picked by the enum's number, so their order must follow Kind. The value is
    // wrapped in an array because a JSON document takes an object or an array, not a bare string
    // or number.
    std::string said() const {
        const char* kinds[] = {"value", "in list", "off list", "made", "gone"};
        return collection.toStdString() + " " + id.toStdString() + " " + key.toStdString() + " " +
               kinds[int(kind)] + " " +
               QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
    }
};

// What the service holds in `after` that it did not in `before`: each field set, each element
// added to or taken off a list, each record made or removed.
QList<Left> leftBy(const Held& before, const Held& after) {
    // Records are paired by id within a collection. What is only in `after` was made, what is only
    // in `before` is gone, and the pairs are compared field by field. The collections are taken
    // from `after`, which is enough because no request removes one.
    QList<Left> left;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        QHash<QString, QJsonObject> was;
        for (const QJsonObject& record : before.value(it.key()).records)
            was.insert(record.value("id").toString(), record);
        QSet<QString> kept;
        for (const QJsonObject& record : it->records) {
            const QString id = record.value("id").toString();
            const auto old = was.constFind(id);
            // The id is left out because it depends on what was created earlier. A card that
            // creates an issue alone gets "issue-new3"; behind the page's new issue it gets
            // "issue-new4", with the same content.
            if (old == was.cend()) {
                QJsonObject made = record;
                made.remove("id");
                left.append({Left::Kind::made, it.key(), {}, {}, made});
                continue;
            }
            kept.insert(id);
            // Keys from both sides, so that a field which was added or dropped is noticed too. An
            // absent field reads as undefined, which differs from null.
            QStringList keys = record.keys() + old->keys();
            keys.removeDuplicates();
            for (const QString& key : keys) {
                const QJsonValue now = record.value(key);
                const QJsonValue then = old->value(key);
                if (now == then)
                    continue;
                // If a list goes from [x] to [x, y], this notes that y was put in and says nothing
                // of x. Comparing whole lists would demand exactly [x, y] and fail once another
                // write had added z. A field that did not exist before counts as an empty list.
                if (now.isArray() || then.isArray()) {
                    for (const QJsonValue& element : now.toArray())
                        if (!then.toArray().contains(element))
                            left.append({Left::Kind::inList, it.key(), id, key, element});
                    for (const QJsonValue& element : then.toArray())
                        if (!now.toArray().contains(element))
                            left.append({Left::Kind::offList, it.key(), id, key, element});
                } else {
                    left.append({Left::Kind::value, it.key(), id, key, now});
                }
            }
        }
        for (auto old = was.cbegin(); old != was.cend(); ++old)
            if (!kept.contains(old.key()))
                left.append({Left::Kind::gone, it.key(), old.key(), {}, {}});
    }
    return left;
}

// Whether the service holds `left` in `held`.
bool holds(const Held& held, const Left& left) {
    // For a record that was made, any record with the same content will do, since its id is not
    // known. The lambda takes the record by value, so removing the id does not touch the list
    // searched.
    const QList<QJsonObject> records = held.value(left.collection).records;
    if (left.kind == Left::Kind::made) {
        return std::any_of(records.begin(), records.end(), [&](QJsonObject record) {
            record.remove("id");
            return record == left.value.toObject();
        });
    }
    // From here on the record is found by id. If it is not there, that is success for gone and
    // failure for the other kinds; those then look at the single field. The default is not reached
    // in practice, as made and gone have returned before the switch.
    const auto at = std::find_if(records.begin(), records.end(),
                                 [&](const QJsonObject& record) { return record.value("id") == left.id; });
    if (left.kind == Left::Kind::gone)
        return at == records.end();
    if (at == records.end())
        return false;
    const QJsonValue now = at->value(left.key);
    switch (left.kind) {
    case Left::Kind::value:
        return now == left.value;
    case Left::Kind::inList:
        return now.toArray().contains(left.value);
    case Left::Kind::offList:
        return !now.toArray().contains(left.value);
    default:
        return false;
    }
}

} // namespace

// Each tool is run three times from the same start: the card alone, the page's write alone, then
// the card behind the page's write. The first two runs yield lists of changes, and the third must
// end with the service holding both lists. Nothing has to be spelled out per tool beyond which
// writes meet.
class AssistantCardRaceTest : public AssistantWriteRoadTest {
protected:
    // A write a page makes through its store, and the line of the record it writes.
    struct PageWrite {
        // record names the line in which writes of one record wait for each other. It must be the
        // line the page's store really uses, because the test counts the writes in it to know that
        // the card's has joined.
        Page page;
        QString record;
        std::function<QCoro::Task<void>(WorkspaceStores&)> send;
    };
    // The store methods return tasks of different types; awaiting them inside one wrapper drops
    // the value and gives a single type to store. The wrapper is a coroutine that reads its
    // captured `send` from the closure, not from a copy in its frame, so the PageWrite has to
    // outlive the task it started. The same goes for the stores, passed by reference.
    template <class Send>
    static PageWrite pageWrite(Page page, QString record, Send send) {
        return {page, std::move(record),
                [send](WorkspaceStores& stores) -> QCoro::Task<void> { co_await send(stores); }};
    }
    static QMap<QString, PageWrite> pageWrites() {
        // A text that no card's arguments use, so that what the page wrote can be told from what
        // the card wrote. The names in this table are the ones races() refers to.
        const QString mine = "From the page";
        return {
            {"issue labels", pageWrite(Page::issue, RecordKey::issue("a"),
                                       [](WorkspaceStores& stores) {
                                           // Adds one label and removes none. The card racing it
                                           // sets "Bug", so at the end the issue has to hold both
                                           // names.
                                           return stores.issues()->detailStore("a")->changeLabels(
                                               {"Client request"}, {});
                                       })},
            {"issue comment", pageWrite(Page::issue, RecordKey::issueThread("a"),
                                        [mine](WorkspaceStores& stores) {
                                            return stores.issues()->detailStore("a")->addComment(mine);
                                        })},
            {"new issue", pageWrite(Page::issues, RecordKey::issue.list(),
                                    [mine](WorkspaceStores& stores) {
                                        // A new issue has no id to queue under, so it uses the
                                        // line of the list, as the other creations of top-level
                                        // records here do.
                                        CreateIssueInput input;
                                        input.title = mine;
                                        input.teamKey = QString("ENG");
                                        return stores.issues()->createIssue(input);
                                    })},
            {"project summary", pageWrite(Page::project, RecordKey::project("p1"),
                                          [mine](WorkspaceStores& stores) {
                                              UpdateProjectInput input;
                                              input.summary = Patch<QString>(mine);
                                              return stores.projects()->detailStore("p1")->update(input);
                                          })},
            {"new milestone", pageWrite(Page::project, RecordKey::projectMilestones("p1"),
                                        [mine](WorkspaceStores& stores) {
                                            return stores.projects()->detailStore("p1")->createMilestone(
                                                MilestoneInput{mine, {}, {}, {}});
                                        })},
            {"milestone description",
             pageWrite(Page::project, RecordKey::milestone("m1"),
                       [mine](WorkspaceStores& stores) {
                           UpdateMilestoneInput input;
                           input.descriptionMd = Patch<QString>(mine);
                           return stores.projects()->detailStore("p1")->updateMilestone("m1", input);
                       })},
            {"new project update",
             pageWrite(Page::project, RecordKey::projectUpdates("p1"),
                       [mine](WorkspaceStores& stores) {
                           return stores.projects()->detailStore("p1")->postStatusUpdate(
                               Health(Health::atRisk), mine);
                       })},
            {"project update health",
             pageWrite(Page::project, RecordKey::projectUpdate("pu1"),
                       [](WorkspaceStores& stores) {
                           // "Started" is the text the update already has, so what the page leaves
                           // behind is the health alone. The card changes the text, and both
                           // changes can then stand side by side.
                           return stores.projects()->detailStore("p1")->editStatusUpdate(
                               "pu1", Health(Health::atRisk), "Started");
                       })},
            {"new initiative", pageWrite(Page::initiative, RecordKey::initiative.list(),
                                         [mine](WorkspaceStores& stores) {
                                             CreateInitiativeInput input;
                                             input.name = mine;
                                             return stores.initiatives()->create(input);
                                         })},
            {"initiative objective", pageWrite(Page::initiative, RecordKey::initiative("in1"),
                                               [mine](WorkspaceStores& stores) {
                                                   UpdateInitiativeInput input;
                                                   input.objectiveMd = Patch<QString>(mine);
                                                   return stores.initiatives()->update("in1", input);
                                               })},
            {"new initiative update", pageWrite(Page::initiative, RecordKey::initiativeUpdates("in1"),
                                                [mine](WorkspaceStores& stores) {
                                                    return stores.initiatives()->postUpdate(
                                                        "in1", Health(Health::atRisk), mine);
                                                })},
            {"new cycle", pageWrite(Page::cycles, RecordKey::cycle.list(),
                                    [](WorkspaceStores& stores) {
                                        CreateCycleInput input;
                                        input.teamKey = "ENG";
                                        // Starts the day after the cycle of fill() ends, on 2
                                        // January 2030, so the two do not overlap.
                                        input.startsAt = kExpiry.addDays(1);
                                        input.endsAt = kExpiry.addDays(14);
                                        return stores.cycles()->createCycle(input);
                                    })},
            {"cycle description", pageWrite(Page::cycles, RecordKey::cycle("cy1"),
                                            [mine](WorkspaceStores& stores) {
                                                UpdateCycleInput input;
                                                input.descriptionMd = Patch<QString>(mine);
                                                return stores.cycles()->updateCycle("cy1", input);
                                            })},
            {"deal scope", pageWrite(Page::clients, RecordKey::deal("d1"),
                                     [mine](WorkspaceStores& stores) {
                                         UpdateDealInput input;
                                         input.scopeMd = mine;
                                         return stores.clients()->updateDeal("d1", input);
                                     })},
            {"new deal", pageWrite(Page::clients, RecordKey::deal.list(),
                                   [mine](WorkspaceStores& stores) {
                                       CreateDealInput input;
                                       input.name = mine;
                                       return stores.clients()->createDeal(input);
                                   })},
            {"contact phones", pageWrite(Page::clients, RecordKey::contact("ct1"),
                                         [](WorkspaceStores& stores) {
                                             UpdateContactInput input;
                                             // A list the card writes too: the page's number ends
                                             // in 0199, the card's in 0100. Found as single
                                             // elements, both have to be among the phones
                                             // afterwards.
                                             input.phones = QList<QString>{"555-0199"};
                                             return stores.clients()->updateContact("ct1", input);
                                         })},
            {"new contact", pageWrite(Page::clients, RecordKey::contact.list(),
                                      [mine](WorkspaceStores& stores) {
                                          CreateContactInput input;
                                          input.name = mine;
                                          return stores.clients()->createContact(input);
                                      })},
            {"company domains", pageWrite(Page::clients, RecordKey::company("co1"),
                                          [](WorkspaceStores& stores) {
                                              UpdateCompanyInput input;
                                              input.domains = QList<QString>{"acme-page.example"};
                                              return stores.clients()->updateCompany("co1", input);
                                          })},
            {"new company", pageWrite(Page::clients, RecordKey::company.list(),
                                      [mine](WorkspaceStores& stores) {
                                          CreateCompanyInput input;
                                          input.name = mine;
                                          return stores.clients()->createCompany(input);
                                      })},
        };
    }

    // For each write tool: the page write of the same record it races, and the card's arguments
    // where they differ from the lost-answer table's (a list the page writes too). None where no
    // page writes that record.
    struct Race {
        // Empty means the tool is left out of the race, though it still needs its entry. Where
        // arguments is empty, the row of writeToolRows() serves.
        std::optional<QString> pageWrite;
        std::optional<QString> arguments;
    };
    static QMap<QString, Race> races() {
        // Shared by the six tools for comments, links and attachments: their writes stand in the
        // line of the issue's thread, not in that of the issue itself.
        const Race thread{"issue comment", {}};
        return {
            {"create_issue", {"new issue", {}}},
            {"update_issue", {"issue labels", R"({"issue":"ENG-1","labels":["Bug"]})"}},
            {"assign_issue_to_cycle", {"issue labels", {}}},
            {"add_issue_comment", thread},
            {"edit_issue_comment", thread},
            {"link_issues", thread},
            {"unlink_issues", thread},
            {"attach_link_to_issue", thread},
            {"remove_issue_attachment", thread},
            {"create_project", {}}, // no page makes a project
            {"update_project", {"project summary", {}}},
            {"link_project_to_initiative", {"project summary", {}}},
            {"create_project_milestone", {"new milestone", {}}},
            {"update_project_milestone", {"milestone description", {}}},
            {"post_project_update", {"new project update", {}}},
            {"edit_project_update", {"project update health", {}}},
            {"create_initiative", {"new initiative", {}}},
            {"update_initiative", {"initiative objective", {}}},
            {"post_initiative_update", {"new initiative update", {}}},
            {"create_cycle", {"new cycle", {}}},
            {"close_cycle", {"cycle description", {}}},
            {"move_deal", {"deal scope", {}}},
            {"update_deal", {"deal scope", {}}},
            {"create_deal", {"new deal", {}}},
            {"update_contact", {"contact phones", {}}},
            {"create_contact", {"new contact", {}}},
            {"update_company", {"company domains", R"({"company":"Acme","domain":"acme.example"})"}},
            {"create_company", {"new company", {}}},
            {"resolve_waiting_item",
             {}}, // an item is resolved once: a page's second resolution keeps nothing
        };
    }

    // What the card alone leaves at the service, from a fresh start.
    QList<Left> cardAlone(const QString& tool, const QString& arguments, Page page) {
        // The page is opened before the snapshot is taken and the card planned after it, so the
        // difference is the card's work. Without a card it records a failure and returns an empty
        // list, which lets the loop go on to the next tool.
        fill(service);
        open(page);
        const Held start = service.collections;
        const std::optional<ToolPlan> card = await(newChat()->planTool(tool, arguments));
        if (!card || !card->isConfirm()) {
            ADD_FAILURE() << "no card";
            return {};
        }
        const Applied outcome = applied(*card);
        EXPECT_TRUE(outcome.result) << said(outcome);
        return leftBy(start, service.collections);
    }
    QList<Left> pageAlone(const PageWrite& write) {
        // Starts from fill() again, so the card's changes from the run before are not counted as
        // the page's.
        fill(service);
        open(write.page);
        const Held start = service.collections;
        await(write.send(*services->stores()));
        return leftBy(start, service.collections);
    }
};

// Each write tool's card applied while a page's write of the same record is still on its way
// (the service has not yet acted on it): the card's write goes after it, and the service ends
// holding what each left alone, the page's label, address or number beside the card's.
TEST_F(AssistantCardRaceTest, EveryWriteToolAppliedBehindAPageWriteOfItsRecordKeepsBoth) {
    const QMap<QString, WriteToolRow> rows = writeToolRows();
    const QMap<QString, PageWrite> writes = pageWrites();
    const QMap<QString, Race> raced = races();
    int tools = 0;
    int racedTools = 0;
    for (const BridgedTool& tool : AssistantToolCatalogue::usable()) {
        if (!tool.isWrite || tool.name == recordingToolName(DeviceRecordingKind::calendar) ||
            tool.name == recordingToolName(DeviceRecordingKind::mail))
            continue;
        ++tools;
        // A tool new to the catalogue needs an entry in both tables. One without any page write to
        // meet still needs an empty Race, which states that this was considered.
        if (!rows.contains(tool.name) || !raced.contains(tool.name)) {
            ADD_FAILURE() << "no race for the assistant's write " << tool.name.toStdString();
            continue;
        }
        const Race race = raced.value(tool.name);
        if (!race.pageWrite)
            continue;
        // Checked first, because looking up an unknown name would give an empty PageWrite, and
        // calling its empty function would throw.
        ASSERT_TRUE(writes.contains(*race.pageWrite)) << race.pageWrite->toStdString();
        ++racedTools;
        SCOPED_TRACE(tool.name.toStdString() + " behind the page's " + race.pageWrite->toStdString());
        // Kept as a local for the whole round: the coroutine started from it below still refers to
        // the function stored inside.
        const PageWrite page = writes.value(*race.pageWrite);
        const QString arguments = race.arguments.value_or(rows.value(tool.name).arguments);
        const Page cardPage = rows.value(tool.name).page;

        QList<Left> both = cardAlone(tool.name, arguments, cardPage);
        const QList<Left> ofThePage = pageAlone(page);
        // A page write that changes nothing would make the second half of the comparison empty,
        // and the race would prove nothing about the page's side.
        ASSERT_FALSE(ofThePage.isEmpty());
        both.append(ofThePage);

        fill(service);
        service.server.clear();
        // Both pages are opened, since the card's and the page's may differ. The card is planned
        // while the service still holds the old values, so it cannot know of the page's write.
        open(cardPage);
        open(page.page);
        const std::optional<ToolPlan> card = await(newChat()->planTool(tool.name, arguments));
        ASSERT_TRUE(card && card->isConfirm());
        // lateWhen takes the next write whatever it is. That is the page's, because the card is
        // applied only after the service reported it received.
        service.late = std::make_shared<test::AnswerHold>();
        service.lateWhen = [](const RecordedRequest& request) { return request.method != "GET"; };
        QCoro::Task<void> pageSent = page.send(*services->stores());
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.lateReceived(); }, 5000));
        QCoro::Task<ToolResult> cardSent = card->confirmation()->execute();
        // Waits until the page's write and the card's stand in the same line, hence the 2. Letting
        // the page's write arrive sooner could finish it before the card had joined, and the two
        // would merely follow one another. A card queued under another record fails here, with the
        // line's name in the message.
        RecordWrites& road = RecordWrites::of(services->workspace(), services.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return road.writesOf(page.record) >= 2; }, 5000))
            << "the card's write is not in the line of " << page.record.toStdString();
        // Now the page's change takes effect and its answer goes out, which frees the line for the
        // card's write. Until this call reads found the old records, so a card that had worked
        // from such a read would take the page's change back.
        service.arrive();
        await(std::move(pageSent));
        Applied outcome;
        try {
            outcome.result = await(std::move(cardSent));
        } catch (...) {
            outcome.failure =
                ToolCallFailure(AssistantToolDispatcher::errorMessage(std::current_exception()));
        }
        EXPECT_TRUE(outcome.result) << said(outcome);
        // For update_issue the list says that "Bug" and "Client request" are both among the labels
        // of issue a. If the card had sent its list without the page's label, the second entry
        // would be reported as lost.
        for (const Left& left : both)
            EXPECT_TRUE(holds(service.collections, left)) << "lost: " << left.said();
    }
    std::printf("raced %d of the %d write tools against a page write of their record\n", racedTools, tools);
    // Guards against a run in which the catalogue or the tables leave nothing to race and the loop
    // passes without having compared anything.
    EXPECT_GT(racedTools, 0);
}

} // namespace orvane::ORVANE_TEST_FILE
