// Writes whose answer is lost after the service acted, on the application's own composition
// (a restored session, the client and the stores it binds), against a loopback service behind
// a relay that resets the connection instead of passing the answer on.

#include "kit/app/AppServices.h"

#include "api/core/WriteEndpoints.h"

#include "api/crm/ContactRecords.h"
#include "api/crm/CrmActivityRecords.h"
#include "api/crm/DealRecords.h"
#include "api/crm/NoteRecords.h"
#include "api/inbox/NotificationRecords.h"
#include "api/inbox/WaitingRecords.h"
#include "api/invoices/CustomerInvoice.h"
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
#include "kit/composer/ComposerModel.h"
#include "kit/crm/CompanyDraft.h"
#include "kit/crm/ContactDraft.h"
#include "kit/crm/DealDraft.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/session/StoredSessionRecords.h"
#include "kit/stores/AccountStore.h"
#include "kit/stores/ActionsStore.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/CycleStore.h"
#include "kit/stores/FormChanges.h"
#include "kit/stores/InboxStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/stores/PendingIssueDraft.h"
#include "kit/stores/PreferencesStore.h"
#include "kit/stores/ProjectDetailStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/stores/RecordAttachmentsStore.h"
#include "kit/stores/StoreLoads.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"
#include "kit/writes/ShownRecords.h"
#include "tests/kit/app/PageWriteRows.h"
#include "tests/kit/app/WritesAboveTheKit.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/LosingRelay.h"
#include "tests/support/RestoredServices.h"
#include "tests/support/RoadTurnForTests.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WatchedWrites.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

// More copies than the stack sends of one request.
constexpr int kEveryCopy = 10;

// How often a write reached the service: once, or for a write declared safe to repeat at least once.
void expectReceivedAsDeclared(int received, const WriteEndpoint& declared) {
    // A write declared `WriteRepeat::safe` may go out again from the network stack when its
    // connection drops, so its number of copies is left open and a lower bound is all that can be
    // checked. Any other write has to arrive exactly once: 0 means it was not sent, and 2 means
    // something repeated a write whose first copy may already have acted.
    if (declared.repeat == WriteRepeat::safe)
        EXPECT_GE(received, 1);
    else
        EXPECT_EQ(received, 1);
}

// Both instants are fixed and in UTC, so that encoded dates and the texts compared below come out
// the same in each run and time zone. `kExpiry` is the restored session's expiry and also the due
// date given to follow-ups, where `waitingFollowUp` reads any other due date as "open later".
const QDateTime kExpiry(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc());
// Five years before 2030-01-01 is 2025-01-01 00:00 UTC, the same instant as the literal in the
// upload answer. `Service::merge` writes it as the time a record was archived, read or completed,
// so a change applied twice leaves the same text.
const QDateTime kThen = kExpiry.addYears(-5);

// The number 1 and the identifier "ORVN-1" are given whatever the id, so an issue created later as
// "n1" carries that identifier too; the composer's case counts on it when it looks for "your
// comment on ORVN-1". The status "s1" is the one from which the inbox cases see one issue in
// triage, while the service gives creations "s2".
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

// Turns a caught failure into text for the message of a failed check. An `exception_ptr` cannot be
// looked into, so it is rethrown and caught by type, `APIError` first so that its kind and URL
// error code are kept beside the message. A null pointer gives an empty text, and an error without
// a URL part prints 0 as its code.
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
    // Logs each request it receives, and the counts in the cases (`received`, `requests()`) are
    // taken from that log. Cases call `server.clear()` after loading a page, so that what they
    // count is the write under test and not the reads that prepared it.
    test::TestHttpServer server;
    // The typed record behind "/api/issues/a". Cases replace or edit it directly to set the scene,
    // and the PATCH branch of `write` changes it as a client would, so comparing a store with this
    // member compares the page with the service.
    Issue issue = serviceIssue("a", "Old name");
    // Used when `held` has no "/api/deals/d1". Both `read` and `write` look in `held` first, so
    // the page table, which puts a deal there, bypasses this member, while the store cases rename
    // it here and read it from the "/api/deals" answers.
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
    // The labels on issue "a", and every label the service holds: the directory read at the start
    // (`directoryLabels`) does not hold those a colleague made since.
    QList<Label> labels;
    QList<Label> allLabels = {label("l1", "Tooling"), label("l2", "Fieldwork"), label("l3", "Survey 2027")};
    QList<Label> directoryLabels = {label("l1", "Tooling"), label("l2", "Fieldwork")};
    // Derives the slug from the name, lower case with spaces turned to hyphens: "Survey 2027"
    // becomes "survey-2027". The last field stays unset, so a label carries no color unless a case
    // adds one to the encoded answer.
    static Label label(const QString& id, const QString& name) {
        return Label{id, name, name.toLower().replace(' ', '-'), std::nullopt};
    }
    QList<IssueAttachment> links;
    QList<RecordAttachment> projectLinks; // the links of project "p1"
    // The other stores' records, as the service encodes them, by the path that reads and changes
    // one: a PATCH merges its body in ("archived" and "read" set their instants), and the list
    // under the path's parent holds it.
    struct Held {
        // Left empty for a record that is answered bare, as the follow state is; `answerOf` then
        // sends the record itself with no key around it, and the `detail` part is not used.
        QString one;  // the key of its envelope
        QString many; // the key of its list's envelope; none: no list
        QJsonObject record;
        // Merged under the envelope by `answerOf`, with the record put in last, so a stale copy of
        // the record in here would be overwritten. The cases still remove that key first, to keep
        // one source for the record. For "project" this holds the milestones, updates and other
        // parts of the page's answer.
        QJsonObject detail; // the rest of the answer that reads it
    };
    // The path is the identity of a record: the last part is its id and what stands before it is
    // the list it belongs to. A new record must therefore be stored under a path that ends in its
    // own id, or it would be listed but not found by the requests that name it.
    QHash<QString, Held> held;
    // What a POST to a path makes: a record like `like` with the input merged in, held under the
    // path and listed there.
    struct Made {
        QString one, many;
        // Holds the fields a new record starts with, so that what the service answers decodes
        // whole even when the input names only a title. It carries no id: `write` sets one after
        // the input is merged in.
        QJsonObject like;
    };
    QHash<QString, Made> makes;
    // One counter for all kinds of made records and for relations, so ids differ across kinds too:
    // a note made first is "note1" and a relation made next is "r2". `reset` puts it back to 0,
    // which makes the ids of a case independent of the cases before it.
    int made = 0;
    QList<IssueRelation> relations;
    QList<Issue> madeIssues;
    // Compared byte for byte with an incoming body. It tells a second copy of the same PUT, which
    // is answered as the first was, from a new change, which must name the current revision.
    QHash<QString, QByteArray> lastPut; // the body of the change each record last took
    // One waiting item, a follow-up: open until it is resolved or its activity is no longer open.
    WaitingItem waiting = [] {
        // `subjectId` "f1" ties this item to the activity held at "/api/crm/activities/f1": `read`
        // takes the due date from that activity and hides the item once the activity is completed.
        // Without such an activity the item stands alone and goes away when it is resolved.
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
    // Filled by the first request carrying a key and consulted before `write` runs, so a repeated
    // creation gets the stored bytes and changes nothing. An entry stays for the whole case, so
    // two different creations need two different keys.
    QHash<QString, QByteArray> keyed; // idempotency key -> the answer it got
    // Counts issues created and files uploaded, the writes that really acted. A replay answered
    // from `keyed` does not raise it, so a value of 1 after several copies shows that the key did
    // its work.
    int created = 0;
    // Runs ahead of the service's own routes. Returning nothing lets the request through to them;
    // returning an answer means the service's state stays untouched unless the rule changes it
    // itself. The answer still passes through the cutting and holding in `answer`, so a refusal
    // made here can be delivered late like any other.
    std::function<std::optional<ScriptedResponse>(const RecordedRequest&)> before; // a test's own rule

    Service() {
        // The handler keeps `this`, so the service has to stay at one address for as long as its
        // server runs; the fixture holds it as a plain member for that reason.
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }

    // The answer of the next request `holdWhen` picks waits for `hold` (the service acted at once).
    std::function<bool(const RecordedRequest&)> holdWhen;
    // Shared with the test, which keeps its own way to release the answer. One object can be put
    // on the answers of several requests; releasing it lets all of them go.
    std::shared_ptr<test::AnswerHold> hold;

    // Answers held at once, each the first request its rule picks after it was set.
    struct Held1 {
        // A rule stays armed until it has picked one request, and `met` then tells the test that
        // this request arrived and was acted on while its answer is still parked. That is the
        // moment in which the race cases let something else happen.
        std::function<bool(const RecordedRequest&)> when;
        std::shared_ptr<test::AnswerHold> hold = std::make_shared<test::AnswerHold>();
        bool met = false;
    };
    // Arms a hold and returns its handle: wait for `met`, do what should come in between, then
    // call `release` on `hold`. Unlike `holdWhen`, several can be armed together, which the race
    // cases need to park a read and a write at the same time.
    std::shared_ptr<Held1> holdNext(std::function<bool(const RecordedRequest&)> when) {
        auto one = std::make_shared<Held1>();
        one->when = std::move(when);
        holds.append(one);
        return one;
    }
    // Rules already met stay in the list and are skipped, so the cases clear it between rounds.
    // Clearing does not release an answer already parked: its hold lives on in the answer and must
    // have been released by the test.
    QList<std::shared_ptr<Held1>> holds;

    // Cuts the answer of the next request it picks (test::cutAnswerOnce); the service acts on it.
    std::function<bool(const RecordedRequest&)> cutWhen;

    // The service acts first and its answer is cut or held afterwards. This order is the point of
    // the whole program: when the answer goes missing or comes late, the change has already
    // landed, and a read made meanwhile shows it. A held read likewise carries the state of the
    // moment it was asked, not that of its delivery.
    ScriptedResponse answer(const RecordedRequest& request) {
        ScriptedResponse scripted = answerNow(request);
        test::cutAnswerOnce(cutWhen, request, scripted);
        if (holdWhen && holdWhen(request)) {
            // Disarming makes the hold apply to one request. It is also the signal some tests wait
            // for: `!service.holdWhen` becomes true when the picked request has reached the
            // service.
            holdWhen = nullptr;
            scripted.hold = hold;
        }
        for (const std::shared_ptr<Held1>& one : holds) {
            // The first unmet rule wins and the search stops there, so two rules that match the
            // same kind of request pick two successive requests. A rule met here replaces a hold
            // set by `holdWhen` on the same answer.
            if (!one->met && one->when(request)) {
                one->met = true;
                scripted.hold = one->hold;
                break;
            }
        }
        return scripted;
    }

    // Decides what a request is answered with, in a fixed order: the test's own rule, then reads,
    // then writes with a key, then the other writes. Reads come before the key is looked at, so a
    // GET cannot use up or replay an entry of `keyed`.
    ScriptedResponse answerNow(const RecordedRequest& request) {
        if (before) {
            if (auto scripted = before(request))
                return *scripted;
        }
        const QString path = request.path();
        if (request.method == "GET")
            return read(request);
        if (const auto key = request.header("Idempotency-Key")) {
            // A key seen before returns the stored body and skips `write`. For an upload sent
            // twice under one key, the first copy raises `created` to 1 and stores its answer; the
            // second gets the same file id back and `created` stays 1.
            if (const auto replay = keyed.constFind(QString::fromLatin1(*key)); replay != keyed.cend())
                return ok(*replay);
            const QByteArray body = write(request);
            keyed.insert(QString::fromLatin1(*key), body);
            return ok(body);
        }
        // `write` reports a refusal through this member, as its return value is the body alone. It
        // has to be put back to 200 before each write, or the 404 of a removal sent twice would
        // stick to the next write that succeeds.
        status = 200;
        const QByteArray body = write(request);
        return ScriptedResponse::json(status, body);
    }
    int status = 200;      // of the answer `write` gives
    // Lets a second DELETE of the same path be told "not found", as a real service would, instead
    // of reaching the closing acknowledgement. `held` is consulted before it, so a path that a
    // later case fills again is removed normally.
    QSet<QString> removed; // the held records removed so far, by path
    QByteArray notFound() {
        status = 404;
        return R"({"error":{"message":"Not found"}})";
    }

    // Builds the answer from the state and changes nothing, being const. The tests call it from
    // their own rules to take the normal answer and alter one part of it, without going through
    // `before` again.
    ScriptedResponse read(const RecordedRequest& request) const {
        const QString path = request.path();
        if (const auto it = held.constFind(path); it != held.cend()) {
            // The records held under it (".../milestones/ms1") come in its lists.
            QJsonObject answer = QJsonDocument::fromJson(answerOf(*it)).object();
            for (const QString& key : sortedKeys()) {
                // Finds the records one level below this one. For the key
                // "/api/projects/p1/milestones/ms1", dropping the last two parts gives
                // "/api/projects/p1", the path being read, and the part before the id,
                // "milestones", is the key of the list it joins. Deeper paths and other parents do
                // not match.
                if (key.section('/', 0, -3) != path)
                    continue;
                QJsonArray list = answer.value(key.section('/', -2, -2)).toArray();
                list.append(held[key].record);
                answer.insert(key.section('/', -2, -2), list);
            }
            return ok(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        }
        QJsonObject listed;
        // Collects the list kept under a path: "/api/notes/n1" belongs to "/api/notes". Records
        // without a `many` key are left out, which keeps activities, milestones and updates from
        // turning up as lists of their own.
        for (const QString& key : sortedKeys()) {
            const Held& one = held[key];
            if (one.many.isEmpty() || path != key.section('/', 0, -2))
                continue;
            QJsonArray list = listed.value(one.many).toArray();
            list.append(one.record);
            listed.insert(one.many, list);
            if (one.many == "notifications") {
                // Adds up over the loop: the first time the key is missing and counts as 0, and
                // each unread notification raises it by one. The store gets the list and its count
                // from one answer, so the two agree.
                listed.insert("unreadCount",
                              listed.value("unreadCount").toInt() + (isUnread(one.record) ? 1 : 0));
                listed.insert("nextCursor", QJsonValue::Null);
            }
        }
        // An empty result means that no held record belongs under this path, not that the list is
        // empty. The fixed answers below then apply: "/api/notes" with nothing held gives an empty
        // list, and a path nobody knows ends in a 404.
        if (!listed.isEmpty())
            return ok(QJsonDocument(listed).toJson(QJsonDocument::Compact));
        if (path == "/api/waiting") {
            WaitingList list;
            const auto activity = held.constFind("/api/crm/activities/f1");
            // The follow-up waits as long as nothing resolved it and its activity, if one is held,
            // is open. Both ways of finishing are covered: resolving the item sets the flag, and
            // completing the follow-up changes the activity's status through the PUT branch.
            if (!waitingResolved && (activity == held.cend() || activity->record.value("status") == "open")) {
                WaitingItem item = waiting;
                if (activity != held.cend())
                    item.dueAt = OrvaneCoding::parseISO8601(activity->record.value("dueAt").toString());
                list.items.append(item);
            }
            for (const QString& key : sortedKeys()) { // follow-ups made since
                const QJsonObject& made = held[key].record;
                // "f1" is left out because the block above already placed it, under the key "w1".
                // A follow-up made later, such as "activity1", becomes an item of its own with
                // that id as its key and the posted title.
                if (key.section('/', 0, -2) != "/api/crm/activities" || key.endsWith("/f1") ||
                    made.value("status") != "open")
                    continue;
                WaitingItem item = waiting;
                item.key = made.value("id").toString();
                item.subjectId = item.key;
                item.title = made.value("title").toString();
                list.items.append(item);
            }
            list.counts.total = list.items.size();
            return ok(OrvaneCoding::encode(list));
        }
        if (path == "/api/notifications/unread-count") {
            int unread = 0;
            for (const Held& one : held)
                unread += one.many == "notifications" && isUnread(one.record) ? 1 : 0;
            return ok(QJsonDocument(QJsonObject{{"unreadCount", unread}}).toJson(QJsonDocument::Compact));
        }
        // Answers the same person whatever token is sent. A case in which someone else signs in
        // has to answer this path itself for the second token, or the second person would look
        // like the first.
        if (path == "/api/session") // with invoicing, so that the invoices are read and paged too
            return ok(OrvaneCoding::encode(
                SessionResponse{SessionUser{"u1", "ada@example.com", QString("Ada"), WorkspaceRole::owner,
                                            InvoicingAccess(InvoicingAccess::draft)},
                                "ws1"}));
        if (path == "/api/workspaces")
            return ok(OrvaneCoding::encode(WorkspacesResponse{
                "ws1",
                {{"ws1", "One", "one", WorkspaceRole::owner}, {"ws2", "Two", "two", WorkspaceRole::owner}}}));
        // The statuses here decide where a triage decision can send an issue: "s2" is added as an
        // unstarted one. The labels are the narrower directory list, without "Survey 2027", so an
        // issue can carry a label that the client cannot look up.
        if (path == "/api/meta") {
            WorkspaceMeta meta = test::directory("ws1");
            meta.deployment.invoicingAvailable = true;
            WorkflowStatus todo; // where triage sends an issue to be done
            todo.id = "s2";
            todo.workspaceId = "ws1";
            todo.name = "Todo";
            todo.type = WorkflowStatusType(WorkflowStatusType::unstarted);
            meta.statuses.append(todo);
            meta.labels = directoryLabels;
            return ok(OrvaneCoding::encode(meta));
        }
        // The query is not looked at: the Issues list, a cycle's issues and a project's issues all
        // get every issue the service has. Cases that need pages or another selection answer this
        // path through `before`.
        if (path == "/api/issues") {
            IssuesEnvelope listed{{IssueListItem{issue, {}}}};
            for (const Issue& made : madeIssues)
                listed.issues.append(IssueListItem{made, {}});
            return ok(OrvaneCoding::encode(listed));
        }
        // One draft is enough for the invoice store to have something to show and to page. The key
        // `nextCursor` is set explicitly to null, since `asPage` recognizes a list paged by cursor
        // by the presence of that key.
        if (path == "/api/invoices") {
            CustomerInvoice invoice;
            invoice.id = "v1";
            invoice.workspaceId = "ws1";
            invoice.kind = InvoiceKind(InvoiceKind::invoice);
            invoice.status = invoice.displayStatus = InvoiceStatus(InvoiceStatus::draft);
            invoice.title = "Fieldwork";
            invoice.currency = "EUR";
            invoice.total = invoice.amountDue = "10.00";
            invoice.createdAt = invoice.updatedAt = kThen;
            QJsonObject page = encodeValue(InvoiceListPage{{invoice}, std::nullopt, std::nullopt}).toObject();
            page.insert("nextCursor", QJsonValue::Null); // the last page
            return ok(QJsonDocument(page).toJson(QJsonDocument::Compact));
        }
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
            detail.relations = relations;
            detail.labels = labels;
            return ok(OrvaneCoding::encode(detail));
        }
        // A read of an unknown path fails loudly instead of giving an empty success, so a store
        // that asks for something the service does not model shows an error and not an empty page.
        return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    }

    // Applies a change and returns the body of the answer, leaving a status other than 200 in
    // `status`. The held records are tried first and the typed members after them, so the order of
    // the branches matters: a path held as a record does not reach the branch written for the
    // member of the same path.
    QByteArray write(const RecordedRequest& request) {
        const QString path = request.path();
        const QJsonObject input = QJsonDocument::fromJson(request.body).object();
        // Changes the record by what the body names and leaves the rest. A second identical copy
        // leads to the same state, which is why a PATCH can be repeated here without a check on
        // its revision.
        if (request.method == "PATCH" && held.contains(path)) {
            Held& one = held[path];
            merge(one.record, input);
            return answerOf(one);
        }
        if (request.method == "PUT" && held.contains(path)) { // the whole record, at its revision
            // Example with the follow-up at revision 1: a body expecting 1 is merged and leaves
            // revision 2. The same bytes sent again are answered with the current record and
            // change nothing. A different body that still expects 1 is refused with 409, and one
            // expecting 2 is taken.
            Held& one = held[path];
            // A copy of the change that landed is answered as it was; another change must name
            // the revision it read.
            if (lastPut.value(path) == request.body)
                return answerOf(one);
            if (input.contains("expectedVersion") &&
                input.value("expectedVersion").toInt() != one.record.value("revision").toInt()) {
                status = 409;
                return R"({"error":{"message":"Changed meanwhile"}})";
            }
            lastPut.insert(path, request.body);
            // A PUT comes in two shapes: an activity wraps its fields in "input" beside
            // "expectedVersion", while a follow state is sent bare. Merging the wrapper itself
            // would add an "input" field to the record and leave its real fields as they were.
            merge(one.record, input.contains("input") ? input.value("input").toObject() : input);
            if (one.record.contains("revision"))
                one.record.insert("revision", one.record.value("revision").toInt() + 1);
            return answerOf(one);
        }
        if (request.method == "DELETE" && held.contains(path)) {
            // The answer is the record as it was when it was taken away, and the path is
            // remembered, so that a copy of the same DELETE is answered 404. A road that lost the
            // first answer meets exactly this, and must not report the removal as failed.
            removed.insert(path);
            return answerOf(held.take(path));
        }
        if (request.method == "DELETE" && removed.contains(path)) // a second copy of a removal
            return notFound();
        if (request.method == "POST" && makes.contains(path)) {
            const Made& kind = makes[path];
            QJsonObject record = kind.like;
            merge(record, input);
            // The id is set after the merge, so an id in the posted body has no effect. It joins
            // the envelope's name and the shared counter: the first company made is "company1",
            // stored and listed under "/api/companies/company1".
            record.insert("id", QStringLiteral("%1%2").arg(kind.one).arg(++made));
            Held one{kind.one, kind.many, record, {}};
            held.insert(path + "/" + record.value("id").toString(), one);
            return answerOf(one);
        }
        // Strips "/move" to find the record: "/api/deals/d1/move" acts on "/api/deals/d1". Where
        // the deal is not held, the request goes on to the later branch, which moves the typed
        // `deal` instead.
        if (request.method == "POST" && path.endsWith("/move") && held.contains(path.section('/', 0, -2))) {
            Held& one = held[path.section('/', 0, -2)];
            merge(one.record, input);
            return answerOf(one);
        }
        // Changes no record. The same answer goes to issues and to other records, as the path's
        // ending is the only part that is looked at.
        if (request.method == "POST" && path.endsWith("/download-ticket"))
            return R"({"token":"t1","expiresAt":"2030-01-01T00:00:00.000Z"})";
        if (request.method == "PATCH" && path.startsWith("/api/issues/a/comments/")) {
            // The position is looked up by id for each request. A comment that is gone gives -1
            // and a 404, which has to be handled before the list is indexed.
            const qsizetype at = indexOfId(comments, path.section('/', -1));
            if (at < 0)
                return notFound();
            comments[at].bodyMd = input.value("bodyMd").toString();
            return OrvaneCoding::encode(CommentEnvelope{comments.at(at)});
        }
        if (request.method == "POST" && path == "/api/issues/a/relations") {
            IssueRelation relation;
            // Ids come from the shared counter and not from the list's size, so an id is not given
            // twice when a relation was removed in between.
            relation.id = QStringLiteral("r%1").arg(++made);
            relation.targetIssueId = input.value("targetIssueId").toString();
            relation.relation = IssueRelationType::fromWire(input.value("relation").toString());
            relation.createdAt = kThen;
            relations.append(relation);
            return OrvaneCoding::encode(RelationEnvelope{relation});
        }
        if (request.method == "DELETE" && path.startsWith("/api/issues/a/relations/")) {
            // The removed relation is returned, and a second copy of the request no longer finds
            // it and gets a 404. Removals of attachments below follow the same pattern.
            const qsizetype at = indexOfId(relations, path.section('/', -1));
            if (at < 0)
                return notFound();
            return OrvaneCoding::encode(RelationEnvelope{relations.takeAt(at)});
        }
        if (request.method == "DELETE" && path.startsWith("/api/issues/a/attachments/")) {
            const qsizetype at = indexOfId(links, path.section('/', -1));
            if (at < 0)
                return notFound();
            return OrvaneCoding::encode(AttachmentEnvelope{links.takeAt(at)});
        }
        if (request.method == "POST" && path == "/api/waiting/w1/resolve") {
            waitingResolved = true;
            return OrvaneCoding::encode(WaitingResolveResult{waiting, std::nullopt});
        }
        if (request.method == "POST" && path.endsWith("/close") && held.contains(path.section('/', 0, -2))) {
            // Closing is modelled as a status change alone: no issue is moved, so both counts in
            // the answer are 0. Closing a cycle twice leaves it "completed".
            Held& one = held[path.section('/', 0, -2)];
            one.record.insert("status", "completed");
            return QJsonDocument(
                       QJsonObject{{"cycle", one.record}, {"incompleteCount", 0}, {"movedCount", 0}})
                .toJson(QJsonDocument::Compact);
        }
        if (path.endsWith("/favorite") && held.contains(path.section('/', 0, -2))) {
            Held& one = held[path.section('/', 0, -2)];
            // One path serves both directions: POST marks and DELETE clears. The DELETE does not
            // fall into the removal branch above, because the path with "/favorite" at its end is
            // no key of `held`.
            one.record.insert("isFavorite", request.method == "POST");
            return answerOf(one);
        }
        if (request.method == "POST" && path == "/api/notifications/read-all") {
            int changed = 0;
            // Walks the records by reference and stamps the unread ones, so the answer's count is
            // the number that changed: with one unread notification the first call gives 1 and a
            // second copy gives 0.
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
        // Acts on the typed issue. Only the fields named in the body change, but the revision
        // rises with each request handled here, so two copies of one rename leave the same title
        // and a revision two higher.
        if (request.method == "PATCH" && path == "/api/issues/a") {
            if (input.contains("title"))
                issue.title = input.value("title").toString();
            if (input.contains("statusId"))
                issue.statusId = input.value("statusId").toString();
            if (input.contains("labels")) { // by name, as the service knows them
                QList<Label> next;
                // The list in the body replaces the whole list, which is why a client that leaves
                // out a label it does not know would take it off the issue. Names match without
                // regard to case, an unknown name is skipped and a repeated one is added once:
                // "tooling" and "Tooling" together leave the single label "l1".
                for (const QJsonValue& name : input.value("labels").toArray()) {
                    for (const Label& one : allLabels) {
                        if (one.name.compare(name.toString(), Qt::CaseInsensitive) == 0 &&
                            indexOfId(next, one.id) < 0)
                            next.append(one);
                    }
                }
                labels = next;
            }
            // A null here means that nobody is assigned, which differs from a body without the
            // key, where the assignee stays as it was. The distinction has to be made before the
            // value is read as text, since null would read as an empty id.
            if (input.contains("assigneeId"))
                issue.assigneeId = input.value("assigneeId").isNull()
                                       ? std::nullopt
                                       : std::optional<QString>(input.value("assigneeId").toString());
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
            if (at < 0) // gone already
                return notFound();
            return OrvaneCoding::encode(RecordAttachmentEnvelope{projectLinks.takeAt(at)});
        }
        if (request.method == "POST" && path == "/api/issues/a/comments") {
            // A POST without a key adds a comment for each copy it receives, so a repeated send
            // would show as a second comment with the same text. The id is the list's new length:
            // the first comment of an empty thread is "c1".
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
            // A creation lands in `madeIssues`, which the list answer puts after issue "a". The
            // count gives the id, so the first is "n1", and the lasting trace of a double creation
            // is a second entry with the same title.
            ++created;
            madeIssues.append(
                serviceIssue(QStringLiteral("n%1").arg(created), input.value("title").toString()));
            madeIssues.last().statusId = "s2"; // to do: in the list's view
            return OrvaneCoding::encode(IssueEnvelope{madeIssues.last()});
        }
        if (path.endsWith("/attachments/uploads")) {
            ++created;
            // The file's name travels percent-encoded in a header, since the body is the file
            // itself. Without the header the title falls back to "plan.pdf". Ids share the
            // `created` counter, so a case that uploads one file and repeats it under its key
            // finds one attachment "f1".
            const QString title = QUrl::fromPercentEncoding(request.header("X-Orvane-Filename").value_or(""));
            QJsonObject attachment{{"id", QStringLiteral("f%1").arg(created)},
                                   {"title", title.isEmpty() ? QStringLiteral("plan.pdf") : title},
                                   {"kind", "file"},
                                   {"createdAt", "2025-01-01T00:00:00.000Z"},
                                   {"updatedAt", "2025-01-01T00:00:00.000Z"}};
            // The path decides whose list the file joins and which owner field the answer carries:
            // the record's attachments decode with "projectId", the issue's with "issueId". The
            // list is changed here, so the next read shows the file even if this answer is lost.
            if (path.startsWith("/api/projects/p1/")) {
                attachment.insert("projectId", "p1");
                projectLinks.append(decodeValue<RecordAttachment>(attachment));
            } else {
                attachment.insert("issueId", "a");
                links.append(decodeValue<IssueAttachment>(attachment));
            }
            return QJsonDocument(QJsonObject{{"attachment", attachment}}).toJson(QJsonDocument::Compact);
        }
        // Any write without a branch is acknowledged with an empty object and changes nothing. The
        // client-level table relies on it: it sends each kind of write and looks at how often it
        // arrived, not at what the service made of it.
        return "{}";
    }

    static bool isUnread(const QJsonObject& notification) {
        const QJsonValue readAt = notification.value("readAt");
        // A record that was made without the field counts as unread just like one whose field is
        // null. `merge` writes null when a notification is marked unread again, so both forms
        // occur here.
        return readAt.isNull() || readAt.isUndefined();
    }

    // Gives the body for one record: bare when it has no envelope key, otherwise the detail with
    // the record inserted under its key. Reads, changes and removals share it, so the answer to a
    // write has the same shape as a read of that record.
    static QByteArray answerOf(const Held& one) {
        if (one.one.isEmpty()) // not enveloped
            return QJsonDocument(one.record).toJson(QJsonDocument::Compact);
        QJsonObject answer = one.detail;
        answer.insert(one.one, one.record);
        return QJsonDocument(answer).toJson(QJsonDocument::Compact);
    }

    // In the order they were made, so that lists read alike each time.
    QStringList sortedKeys() const {
        // A hash gives its keys in no fixed order, so they are sorted by their text.
        // "/api/companies/company1" therefore stands before "/api/companies/k1"; the rows that
        // compare whole lists sort their texts and do not depend on it.
        QStringList keys = held.keys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // The values of `field` of the records held under `path` (its list), sorted, as one text.
    QString listedUnder(const QString& path, const char* field) const {
        QStringList values;
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            // Counts direct children alone: for "/api/projects/p1/updates" the key
            // ".../updates/u1" matches, while the project itself and its milestones do not. With
            // the names sorted, "First" and "Old name" read "First, Old name" in whatever order
            // they were made.
            if (it.key().section('/', 0, -2) == path)
                values.append(it->record.value(field).toString());
        }
        values.sort();
        return values.join(", ");
    }

    // Applies an input to a record as the service would. The three flags arrive as booleans and
    // are stored as instants: "read": true writes "readAt" as the instant of `kThen`, and false
    // writes null. Other values replace the field, and null replaces it too.
    static void merge(QJsonObject& record, const QJsonObject& input) {
        for (auto it = input.constBegin(); it != input.constEnd(); ++it) {
            const QJsonValue at = OrvaneCoding::formatISO8601(kThen);
            if (it.key() == "archived" || it.key() == "read" || it.key() == "completed")
                record.insert(it.key() + "At", it.value().toBool() ? at : QJsonValue(QJsonValue::Null));
            else if (it.value().isObject() && record.value(it.key()).isObject()) {
                // Two objects are merged field by field, so an input that names one setting inside
                // a nested object leaves its siblings alone. If either side is not an object, the
                // new value replaces the old one whole.
                QJsonObject inner = record.value(it.key()).toObject();
                merge(inner, it.value().toObject());
                record.insert(it.key(), inner);
            } else
                record.insert(it.key(), it.value());
        }
    }

    // What the service holds, to be put back: a write it acts on only later, after other reads.
    struct State {
        // Covers what writes change. The label directories, the waiting item, the armed holds and
        // the test's rule are not part of it, so they stay as they are when a state is put back. A
        // new changeable member has to be added here, in `state` and in `restore`.
        Issue issue;
        Deal deal;
        QList<IssueComment> comments;
        QList<Label> labels;
        QList<IssueAttachment> links;
        QList<RecordAttachment> projectLinks;
        QHash<QString, Held> held;
        int made = 0;
        QList<IssueRelation> relations;
        QList<Issue> madeIssues;
        QHash<QString, QByteArray> lastPut;
        bool waitingResolved = false;
        QHash<QString, QByteArray> keyed;
        int created = 0;
        QSet<QString> removed;
    };
    State state() const {
        // Initializes the struct by position, so the order must be that of the fields in `State`.
        // Containers are copied, so the snapshot stays as it is when the service goes on changing.
        return {issue,     deal,       comments, labels,          links, projectLinks, held,   made,
                relations, madeIssues, lastPut,  waitingResolved, keyed, created,      removed};
    }
    // What it holds, as one text: whether a page's load changed it.
    QString digest() const {
        // Leaves out what a page's load does not set up, such as the counters, the keys and the
        // deal member. Two equal digests around a load mean that the load only read, and a
        // different one that it placed records for its row to start from.
        QStringList parts;
        for (const QString& key : sortedKeys())
            parts.append(key + QJsonDocument(held[key].record).toJson(QJsonDocument::Compact));
        for (const IssueRelation& one : relations)
            parts.append(one.id);
        for (const IssueAttachment& one : links)
            parts.append(one.id);
        for (const RecordAttachment& one : projectLinks)
            parts.append(one.id);
        for (const IssueComment& one : comments)
            parts.append(one.id + one.bodyMd);
        parts.append(issue.title);
        return parts.join('|');
    }
    // Puts the records back without touching the request log or an armed hold. A test can thus
    // have a write arrive, undo its effect while the answer is parked, and make the effect appear
    // later, as if the service had been slow to act.
    void restore(const State& at) {
        issue = at.issue;
        deal = at.deal;
        comments = at.comments;
        labels = at.labels;
        links = at.links;
        projectLinks = at.projectLinks;
        held = at.held;
        made = at.made;
        relations = at.relations;
        madeIssues = at.madeIssues;
        lastPut = at.lastPut;
        waitingResolved = at.waitingResolved;
        keyed = at.keyed;
        created = at.created;
        removed = at.removed;
    }

    // Requests that reached the service, by method and path.
    int received(const QByteArray& method, const QString& path) const {
        // Counts from the last `server.clear()` on. The path is compared without its query, so all
        // pages of a list count together, and each copy the stack sends counts as one.
        int n = 0;
        for (const RecordedRequest& request : server.requests())
            n += request.method == method && request.path() == path ? 1 : 0;
        return n;
    }
};

// Joins the three parts each case needs: the service, the relay in front of it and the
// application's services talking to the relay. `SetUp` leaves a signed-in person in "ws1" with the
// Issues list loaded, so a case can start with its own page. Helpers lose an answer, open an issue
// and judge how often a write arrived.
class LostAnswerRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application is given the relay's address and not the service's, so each of its
        // requests crosses the relay. The session is restored from storage under the temporary
        // directory, which also holds the caches that some cases read back.
        test::RestoredServices made =
            test::restoredServices(relay.baseUrl(), "orvane.test.lost", dir.path(), kExpiry);
        settings = made.settings;
        services = std::move(made.services);
        // Set up before the first store is used, so that it sees the writes of the whole case. It
        // is replaced or dropped by the tests that install an observer of their own, as the client
        // has one observer at a time.
        watched = std::make_unique<test::WatchedWrites>(services->client());
        // The stores appear once the restored session has found its workspace, which takes several
        // requests. Without this wait `issues()` would follow a null pointer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return services->stores() != nullptr; }, 5000));
        issues()->reload();
        // One item is the issue "a". Waiting for it also means that the list's first load is over,
        // and no longer races with what the case does next.
        ASSERT_TRUE(QTest::qWaitFor([&] { return issues()->items().size() == 1; }, 5000));
    }
    void TearDown() override {
        // Every case drives the stores, and each of their writes goes by the road; the client-level
        // table alone calls the client itself, on purpose.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (watched && name != "EveryWriteOfTheClientReachesTheServiceOnceWhenItsAnswerIsLost")
            watched->expectNoneUnrouted();
        // Nothing more is to be lost while the application shuts down. The watcher goes here too,
        // ahead of the services, since it was made on their client.
        relay.loseAnswers({}, 0);
        watched.reset();
    }

    // Looks the store up anew at each call. A switch of workspace replaces the stores, so a
    // pointer kept from before it would belong to the workspace the person left.
    IssueStore* issues() const { return services->stores()->issues(); }
    // Once a PATCH has reached the service, the person signs out and someone else (whose token is
    // "tok2") signs in.
    void signInAnotherOncePatched() {
        // Waits for the PATCH first, so that the write has left under the first person's token;
        // the caller must have arranged for its answer to be held. Without the wait, the sign-out
        // could come before the write was sent and there would be no late answer to examine.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::any_of(service.server.requests().cbegin(), service.server.requests().cend(),
                                   [](const RecordedRequest& request) { return request.method == "PATCH"; });
            },
            5000));
        await(services->session()->signOut());
        await(services->session()->adoptSession(HandoffExchangeResponse{"tok2", kExpiry}));
    }
    std::shared_ptr<IssueDetailStore> openedIssue() {
        auto detail = issues()->detailStore("a");
        await(detail->refresh());
        return detail;
    }
    // The answer of the next request to `path` with `method` is lost once the service acted. A
    // write the client lets the network stack send again is sent again when its answer is lost;
    // every copy of it loses its answer here, so that what follows a lost answer is what is tried.
    void loseAnswerOf(const QByteArray& method, const QString& path, int times = 1) {
        // The count is shared with the rule, which the relay keeps after this function has
        // returned. A send-once write stops losing answers when it reaches 0. For a write the
        // stack may repeat the second check does not apply, so the count goes below 0 and the
        // copies go on being lost up to the limit of at least ten.
        auto left = std::make_shared<int>(times);
        relay.loseAnswers(
            [this, method, path, left](const RecordedRequest& request) {
                if (request.method != method || request.path() != path)
                    return false;
                // Asked when the request passes by and not when the rule is made: whether a write
                // may be repeated is known to the watcher, and the write has been sent by then.
                if (*left <= 0 && !watched->mayRepeat(method, path))
                    return false;
                --*left;
                return true;
            },
            std::max(times, kEveryCopy));
    }
    // How often a write reached the service: once, or for one the stack may repeat at least once.
    void expectReceivedOnce(int received, const QByteArray& method, const QString& path) const {
        // The watcher knows how the write was declared, by its method and path. A case that
        // dropped the watcher gets the strict count of one.
        if (watched && watched->mayRepeat(method, path))
            EXPECT_GE(received, 1);
        else
            EXPECT_EQ(received, 1);
    }

    // The fields of each write's body as the client's calls build it, found from the body's own
    // type, by the write's name; a body written by hand has none (`handWritten` names those).
    struct WrittenBody {
        // The method tells an edit from a creation: the list case asks for a row for each list of
        // an edit and merely counts those sent by POST.
        HTTPMethod method;
        QList<FieldDescription> fields;
    };
    QMap<QString, WrittenBody> writtenBodies(QStringList* handWritten = nullptr);

    QTemporaryDir dir;
    Service service;
    // Built from the service's address, so `service` has to be declared before it. `services`
    // comes later still and is destroyed earlier, so the application is gone before the relay and
    // the service it talks to.
    test::LosingRelay relay{service.server.baseUrl()};
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<test::WatchedWrites> watched;
};

// The records the store tables start from, each in the workspace "ws1".
Project projectNamed(const QString& name) {
    // The ids given by these builders must match the last part of the paths under which the tables
    // hold the records: "p1" is stored at "/api/projects/p1". With another id a store would ask
    // for a path the service does not know.
    Project project;
    project.id = "p1";
    project.workspaceId = "ws1";
    project.name = name;
    project.createdAt = project.updatedAt = kThen;
    return project;
}

// Runs from `kThen` to `kExpiry` and says so in its status as well, which makes it the team's
// active cycle. The name is optional, as a cycle may have none; the page table uses that for the
// pattern from which new cycles are made.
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

Contact contactNamed(const QString& name) {
    Contact contact;
    contact.id = "c1";
    contact.workspaceId = "ws1";
    contact.name = name;
    contact.createdAt = contact.updatedAt = kThen;
    return contact;
}

// Takes the id as well, unlike the builders above, because the cases need several companies side
// by side, such as "k1" and "k9".
Company companyNamed(const QString& id, const QString& name) {
    Company company;
    company.id = id;
    company.workspaceId = "ws1";
    company.name = name;
    company.createdAt = company.updatedAt = kThen;
    return company;
}

// A workspace's cached documents under `root`, by name, with what they hold.
QMap<QString, QByteArray> documentsOf(const QString& root, const QString& workspace) {
    // Compares a cache as a whole: the file's name is the key and its bytes the value, so a file
    // added, removed or rewritten shows as a difference. The directory document is left out,
    // because a switch legitimately reads and keeps it. A file that cannot be opened counts as
    // empty.
    QMap<QString, QByteArray> found;
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.contains("/" + workspace + "/") || path.section('/', -1).startsWith("meta.json"))
            continue;
        QFile file(path);
        found.insert(path.section('/', -1), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return found;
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
    // Has to be the declared name of the write, letter for letter: the tests look up the
    // declaration by it and the road's turn is opened under it.
    const char* call;
    // The key matters to the creations that carry one: an issue and the two uploads. Passing it in
    // from outside lets a test send the same creation twice, as a person who tries again does; the
    // other rows ignore it.
    std::function<QCoro::Task<void>(OrvaneClient&, const QUuid& key)> send;
};

QList<ClientWrite> clientWrites() {
    // Brings calls with different results to one type by awaiting the task and dropping what it
    // returns; a failure still comes through. The task is taken by value and so lives in the
    // coroutine's frame. The helper captures nothing, so it can be copied into each row without
    // leaving anything behind.
    const auto discard = [](auto task) -> QCoro::Task<void> { co_await std::move(task); };
    // The inputs are locals, and the rows capture them by copy, so the list can be used after this
    // function has returned. Most are filled with one changed field, enough for the client to
    // build a body.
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
    // A new write endpoint needs its row here, unless it is sent from above the kit: the first
    // test below compares this list with the declarations in both directions.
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

// Sends `row` in the road's turn for its write; what the service answers does not matter here.
void sendInItsTurn(OrvaneClient& client, const ClientWrite& row) {
    try {
        await([&] {
            // The pin puts the call into the road's turn for the write named by the row. A QCoro
            // task starts running as soon as it is called, so the request is built while the pin
            // is in scope, and the pin may go once the task is returned.
            WorkspacePin turn(RoadTurnForTests::make(QStringLiteral("ws1"), QString::fromLatin1(row.call)));
            return row.send(client, QUuid::createUuid());
        }());
    } catch (...) {
    }
}

// What is written is said once, and the road sends by it: every kind of write has one
// declaration, found by its kind and by its name, with the methods it may be sent by; and each has
// its row in the lost-answer table below or, sent from above the kit, in the app program's.
TEST(WriteEndpoints, EveryKindOfWriteIsDeclaredOnceAndHasALostAnswerRow) {
    QSet<QString> rows;
    for (const ClientWrite& row : clientWrites())
        rows.insert(QString::fromLatin1(row.call));
    // The table and the enumeration must have the same length, as the loop below turns each index
    // into a kind. A kind added without a declaration stops the test here, before anything is
    // looked up.
    ASSERT_EQ(writeEndpoints().size(), writeKindCount);
    QSet<QString> names;
    for (int at = 0; at < writeKindCount; ++at) {
        const auto kind = static_cast<WriteKind>(at);
        const WriteEndpoint& declared = declaredWrite(kind);
        const QString name = declared.name.toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(declared.kind, kind);
        EXPECT_FALSE(names.contains(name)) << "declared twice";
        names.insert(name);
        // Compares addresses: looking up by name has to lead to the very entry found by kind, not
        // to an equal copy, so that the two ways of asking cannot drift apart.
        EXPECT_EQ(declaredWrite(name), &declared);
        EXPECT_FALSE(declared.methods.isEmpty());
        EXPECT_FALSE(declared.methods.contains(HTTPMethod::get));
        // Both sides are booleans and must differ, so a write has to be in exactly one of the two
        // tables. In neither, nothing tries its lost answer; in both, it would have two owners.
        EXPECT_NE(rows.contains(name), test::writesSentAboveTheKit().contains(name))
            << "a write needs its lost-answer row in one program's tables";
    }
    for (const QString& row : rows)
        EXPECT_TRUE(names.contains(row)) << row.toStdString() << " is no declared write";
}

// Each call of the client builds its request as the write it is declared as, by a method that
// declaration names: sent in the road's turn for that write, it is on the road, however the call
// builds and sends it.
TEST_F(LostAnswerRoadTest, EachCallOfTheClientSendsTheWriteItIsDeclaredAs) {
    watched.reset(); // this case watches the writes itself
    // The observer refers to this local list, which is why it is taken off again at the end of the
    // test, before the list goes.
    QList<SentWrite> sent;
    services->client()->setWriteObserver([&](const SentWrite& write) { sent.append(write); });
    for (const ClientWrite& row : clientWrites()) {
        SCOPED_TRACE(row.call);
        sent.clear();
        sendInItsTurn(*services->client(), row);
        ASSERT_FALSE(sent.isEmpty());
        // The first write seen is the one the row asked for; a call may cause more, such as a
        // second copy. The name comes from the request as built, so a client method that uses
        // another write's declaration fails here.
        EXPECT_EQ(sent.first().call, QString::fromLatin1(row.call));
        EXPECT_TRUE(sent.first().onRoad);
    }
    services->client()->setWriteObserver({});
}

// Sends each row once and collects the described fields of its body through the client's observer.
// The first body of a name is kept. As the watcher and this observer cannot both listen, the
// watcher is put aside and a new one made afterwards, if there was one; it starts without what the
// old one had seen.
QMap<QString, LostAnswerRoadTest::WrittenBody> LostAnswerRoadTest::writtenBodies(QStringList* handWritten) {
    const bool watching = watched != nullptr;
    watched.reset(); // its observer gives way to this one
    QMap<QString, WrittenBody> found;
    services->client()->setWriteObserver([&](const SentWrite& write) {
        if (write.bodyFields && !found.contains(write.call))
            found.insert(write.call, {write.method, *write.bodyFields});
        else if (write.undescribedBody && handWritten && !handWritten->contains(write.call))
            handWritten->append(write.call);
    });
    for (const ClientWrite& row : clientWrites())
        sendInItsTurn(*services->client(), row);
    services->client()->setWriteObserver({});
    if (watching)
        watched = std::make_unique<test::WatchedWrites>(services->client());
    return found;
}

// Every enumeration a write's body carries, found from the body's type: a value the client does
// not know (a later service's) goes back as it came, never as a default of the client's.
TEST_F(LostAnswerRoadTest, EveryEnumerationOfAWriteBodyGoesBackAsItCame) {
    QStringList handWritten;
    const QMap<QString, WrittenBody> bodies = writtenBodies(&handWritten);
    int found = 0;
    QStringList writtenOnly;
    for (auto body = bodies.cbegin(); body != bodies.cend(); ++body) {
        for (const FieldDescription& field : body->fields) {
            // Fields of other shapes are of no interest here. The fields come from the body's
            // type, so an enumeration added to an input later is checked without a change to this
            // test.
            if (field.shape != FieldShape::enumeration)
                continue;
            ++found;
            const QString name = body.key() + "." + field.key;
            SCOPED_TRACE(name.toStdString());
            // Without a way back the field is not read from the service at all, so no unknown
            // value can reach it. It is listed in the output, for whoever wonders why it was not
            // tried.
            if (!field.writtenBackAs) { // never read: the client's own value
                writtenOnly.append(name);
                continue;
            }
            // Kept as it came, or refused when read (nothing is then built on it); never another.
            const std::optional<QString> back = field.writtenBackAs("from_a_later_version");
            EXPECT_TRUE(!back || *back == "from_a_later_version") << back->toStdString();
            // The counterpart of the unknown value: each value the client does know must come back
            // under its own wire name, which catches two names mapped to one value.
            for (const QLatin1StringView known : field.wireValues)
                EXPECT_EQ(field.writtenBackAs(known), QString(known));
        }
    }
    std::cout << "[          ] enumerations in write bodies: " << found
              << "; only written by the client: " << writtenOnly.join(", ").toStdString()
              << "; bodies skipped, written by hand and not described: " << handWritten.size() << "\n";
    // Guards against a test that passes because it found nothing, for instance if the bodies were
    // no longer described.
    EXPECT_GT(found, 0);
    EXPECT_EQ(handWritten, QStringList()) << "a body written by hand describes its fields";
}

// Each write the client can send, its answer lost once the service acted. A send-once write
// reaches the service once and fails as lost in transit (the road then reads back); one safe to
// repeat may be sent again by the stack, and a keyed creation sent again, by the stack or by the
// person, gets the first answer and makes nothing new.
TEST_F(LostAnswerRoadTest, EveryWriteOfTheClientReachesTheServiceOnceWhenItsAnswerIsLost) {
    // The client itself, past the road, which the application's client would refuse.
    services->client()->setRefusesWritesOffTheRoad(false);
    // Any method but GET counts as a write, as in the service's own routing. The reads the client
    // makes on its own are neither lost nor counted.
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
        // Each row starts with an empty log and a zero count, since both are judged below. The
        // stored keys can stay, because the row's key is new.
        service.server.clear();
        service.created = 0;
        const QUuid key = QUuid::createUuid();
        // One answer is lost and not more, as the check after the call confirms. If the stack
        // sends the write again, the second copy is answered, which is how a repeatable write can
        // succeed here.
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
        // Read from the request as it arrived and not from the declaration, so the test follows
        // what the client really sent. Writes with a key are judged by what was made, the others
        // by how often they came.
        const bool keyed = service.server.requests().size() > 0 &&
                           service.server.requests().first().hasHeader("Idempotency-Key");
        if (keyed) {
            // A failure here means that the stack did not send it again, so the person does, with
            // the same key. Either way two copies have reached the service and one thing was made.
            if (failure) {
                EXPECT_NO_THROW(await(c.send(*services->client(), key)));
            }
            EXPECT_EQ(service.created, 1) << describe(failure);
            QSet<QByteArray> keys;
            // A copy that came without the header adds an empty entry to the set, so the
            // comparison fails for a missing key as well as for a changed one.
            for (const RecordedRequest& request : service.server.requests())
                keys.insert(request.header("Idempotency-Key").value_or(QByteArray()));
            EXPECT_EQ(keys, (QSet<QByteArray>{key.toString(QUuid::WithoutBraces).toLatin1()}));
            continue;
        }
        if (declared->repeat == WriteRepeat::safe) {
            // Harmless when repeated: the stack may send it once more.
            EXPECT_GE(writesReceived(), 1);
            // The relay lost a single answer, so a second copy is answered and there is no reason
            // for a third. More would mean that something beyond the stack repeats the write.
            EXPECT_LE(writesReceived(), 2);
            continue;
        }
        EXPECT_EQ(writesReceived(), 1);
        // A send-once write cannot know what became of it, so the client must report a failure,
        // and precisely the kind that says the connection broke after sending. The road recognizes
        // that kind and reads the record back; a general error would be shown to the person as a
        // refusal.
        ASSERT_TRUE(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const APIError& error) {
            EXPECT_TRUE(error.isLostInTransit()) << error.what();
            EXPECT_EQ(error.urlError(), URLError{URLError::networkConnectionLost});
        }
    }
}

TEST_F(LostAnswerRoadTest, AFileWhoseUploadAnswerIsLostIsStoredOnceWhenTriedAgain) {
    const auto detail = openedIssue();
    // Every copy of the first attempt loses its answer, however often the stack sends it.
    loseAnswerOf("POST", "/api/issues/a/attachments/uploads", 10);
    // All ten copies lose their answers, so the stack's own repeats cannot save the upload and the
    // store has to report the failure, although the file was stored by the first copy.
    EXPECT_THROW(await(detail->uploadAttachment("%PDF", "plan.pdf")), APIError);
    relay.loseAnswers({}, 0);
    await(detail->uploadAttachment("%PDF", "plan.pdf")); // the person tries again
    // The service tells a repeat by its key alone, so a count of 1 shows that the store sent the
    // same key for the same file the second time. With a new key the issue would have two copies
    // of "plan.pdf".
    EXPECT_EQ(service.created, 1);
}

TEST_F(LostAnswerRoadTest, ARenameWhoseAnswerIsLostShowsWhatTheServiceHolds) {
    struct Case {
        const char* name;
        bool fromList; // through the list's menus, else on the issue's page
        bool serviceActs;
        bool rereadFails = false; // the issue cannot be read again either
    };
    // The four rows cover both ways to rename and each outcome: the change landed and the
    // read-back shows it, it did not land and the read-back shows that, or the read-back fails and
    // nobody can tell.
    const Case cases[] = {{"page, applied", false, true},
                          {"list, applied", true, true},
                          {"list, not applied", true, false},
                          {"page, not read again", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.issue.title = "Old name";
        const auto detail = openedIssue();
        ASSERT_EQ(detail->issue()->title, "Old name");
        // When the service does not act, the rule still gives a 200, and that answer is lost by
        // the relay like the others. The client sees the same broken connection in both cases and
        // can tell them apart only by reading the issue again.
        service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
            // Refused on the way in (a proxy's timeout, say): the service never acted.
            if (!c.serviceActs && request.method == "PATCH")
                return ScriptedResponse::json(200, "{}");
            if (c.rereadFails && request.method == "GET" && request.path() == "/api/issues/a")
                return ScriptedResponse::json(503, R"({"error":{"message":"Unavailable"}})");
            return std::nullopt;
        };
        loseAnswerOf("PATCH", "/api/issues/a");
        // The list and the page send the same PATCH, but through different stores; the page also
        // names the fields it changes, so that it can show them as being saved and put them back.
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
        // The mark on the changed field must be gone once the outcome is known, whether the write
        // succeeded or failed. One left behind would show the title as being saved for good.
        EXPECT_TRUE(detail->saving().isEmpty());
    }
}

// A write made on one page reaches the other open stores showing its record: the Issues list takes
// the service's answer without a read of its own, the issue's page (whose thread no answer carries)
// reads itself again when another page wrote, and the page that wrote reads nothing more. An older
// answer coming late never shows over a newer write; with the answer and the read-back both lost,
// the page keeps what it held and the list reads what the service holds.
TEST_F(LostAnswerRoadTest, AWriteOnOnePageShowsInTheOtherOpenStoresAsTheServiceHoldsIt) {
    enum class From { page, inbox };
    struct Case {
        const char* name;
        From from;
        // The three flags combine with the page that writes. `rereadLost` is used with `lost`,
        // since the road reads back when an answer is missing, and `late` is used on its own, with
        // a second write made while the first answer is held.
        bool lost = false;       // its answer is lost after the service acted
        bool rereadLost = false; // and the issue cannot be read again either
        bool late = false;       // its answer comes after a newer write of the issue was made
    };
    const Case cases[] = {
        {"renamed on its page, answered", From::page},
        {"renamed on its page, answer lost and read back", From::page, true},
        {"renamed on its page, answer and read-back lost", From::page, true, true},
        {"renamed on its page, late behind a rename in the list", From::page, false, false, true},
        {"assigned from the inbox, answered", From::inbox},
        {"assigned from the inbox, answer lost and read back", From::inbox, true},
        {"assigned from the inbox, late behind a rename on the page", From::inbox, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.issue.title = "Old name";
        service.issue.assigneeId.reset();
        relay.loseAnswers({}, 0);
        const auto page = openedIssue();
        await(issues()->reload());
        ASSERT_EQ(issues()->items().first().issue.title, "Old name");
        ASSERT_EQ(issues()->items().first().issue.assigneeId, std::nullopt);
        service.server.clear();
        // Counts the reads of one path since the log was cleared, which happens after both stores
        // have loaded. What is counted is thus the extra reading that the write caused.
        const auto reads = [&](const QString& path) {
            const QList<RecordedRequest>& requests = service.server.requests();
            return std::count_if(requests.cbegin(), requests.cend(), [&](const RecordedRequest& request) {
                return request.method == "GET" && request.path() == path;
            });
        };
        // Records each change of the title shown and skips repeats, so that a brief return to an
        // older title would leave a trace even if the list ends on the right one.
        QStringList listShown; // the titles the list showed, in turn
        const QMetaObject::Connection watching = QObject::connect(issues(), &IssueStore::itemsChanged, [&] {
            const QString title = issues()->items().first().issue.title;
            if (listShown.isEmpty() || listShown.last() != title)
                listShown.append(title);
        });
        if (c.rereadLost) {
            service.before = [](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                if (request.method == "GET" && request.path() == "/api/issues/a")
                    return ScriptedResponse::json(503, R"({"error":{"message":"Unavailable"}})");
                return std::nullopt;
            };
        }
        if (c.lost)
            loseAnswerOf("PATCH", "/api/issues/a");
        if (c.late) {
            // The answer to the first PATCH is parked after the service has acted. The newer write
            // goes through another store and can be answered first, so the older answer arrives
            // last.
            service.hold = std::make_shared<test::AnswerHold>();
            service.holdWhen = [](const RecordedRequest& request) { return request.method == "PATCH"; };
        }
        UpdateIssueInput rename;
        rename.title = "New name";
        // A coroutine lambda keeps its captures in the closure and not in its frame, so this one
        // captures nothing and takes the store and the input by value. They then live as long as
        // the task does.
        const auto renamed = [](std::shared_ptr<IssueDetailStore> store,
                                UpdateIssueInput input) -> QCoro::Task<void> {
            co_await store->update(input, IssueDetailStore::fieldsChangedBy(input));
        };
        QCoro::Task<void> write = c.from == From::inbox
                                      ? services->stores()->inbox()->assign("a", QString("u1"))
                                      : renamed(page, rename);
        std::optional<QCoro::Task<void>> newer;
        if (c.late) {
            // The newer write may start only when the older one has reached the service, or the
            // two could arrive in the other order and there would be no older answer to come late.
            ASSERT_TRUE(QTest::qWaitFor([&] { return service.server.requests().size() >= 1; }, 5000));
            UpdateIssueInput newest;
            // From the inbox the first write sets the assignee, so the page's rename touches
            // another field and both changes must be visible at the end. From the page both writes
            // change the title, and the later one has to win.
            newest.title = c.from == From::inbox ? "New name" : "Newest";
            if (c.from == From::inbox) {
                newer.emplace(renamed(page, newest));
            } else {
                newer.emplace([](IssueStore* list, UpdateIssueInput input) -> QCoro::Task<void> {
                    co_await list->updateIssue("a", std::move(input));
                }(issues(), newest));
            }
            service.hold->release();
        }
        std::exception_ptr failure;
        try {
            await(std::move(write));
            if (newer)
                await(std::move(*newer));
        } catch (...) {
            failure = std::current_exception();
        }
        service.before = nullptr;
        QObject::disconnect(watching);
        // A copy taken when all writes have ended. The stores may still be reading, and what they
        // show is compared with this state.
        const Issue held = service.issue;
        const QString heldTitle = held.title;
        EXPECT_EQ(heldTitle, c.late && c.from == From::page ? "Newest"
                             : c.from == From::page         ? "New name"
                             : c.late                       ? "New name"
                                                            : "Old name");
        EXPECT_EQ(held.assigneeId, c.from == From::inbox ? std::optional<QString>("u1") : std::nullopt);
        // The list, which did not write, shows what the service holds, and read it only when no
        // answer could tell it.
        const auto listShowsHeld = [&] {
            // Title and assignee are compared together, because a write of the one must not bring
            // back an old value of the other.
            const Issue& row = issues()->items().first().issue;
            return row.title == heldTitle && row.assigneeId == held.assigneeId;
        };
        EXPECT_TRUE(QTest::qWaitFor(listShowsHeld, 5000));
        // With nothing in hand, each list showing the issue (the Issues list, the Focus list and
        // the inbox's triage) reads once.
        EXPECT_EQ(reads("/api/issues"), c.rereadLost ? 3 : 0);
        if (c.late && c.from == From::page) { // never back to the older answer once the newer showed
            // From the moment "Newest" is shown, the recorded titles must hold nothing else. The
            // sequence "Old name", "Newest" passes, and "Old name", "Newest", "New name" would
            // not.
            EXPECT_EQ(listShown.mid(listShown.indexOf("Newest")), QStringList{"Newest"})
                << listShown.join(", ").toStdString();
        }
        if (c.rereadLost) {
            // Neither made nor failed: the page keeps what it held, and says the change may not
            // have been saved.
            EXPECT_TRUE(isUnconfirmedWriteFailure(failure)) << describe(failure);
            EXPECT_EQ(page->issue()->title, "Old name");
            continue;
        }
        EXPECT_FALSE(failure) << describe(failure);
        // The page shows what the service holds: its own answer when it wrote (read back once after
        // a lost one), read again when another page wrote and the page's own later write did not
        // answer for both.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return page->issue()->title == heldTitle && page->issue()->assigneeId == held.assigneeId; },
            5000));
        // Assigned from the inbox and answered, the page reads once to follow. With a lost answer
        // the road's read-back comes on top, which makes 2. With a later write of its own the page
        // takes that write's answer and reads 0 times. A rename on the page costs 1 read after a
        // lost answer and otherwise none.
        const qsizetype pageReads = c.from == From::inbox ? (c.late ? 0 : 1) + (c.lost ? 1 : 0)
                                    : c.lost              ? 1
                                                          : 0;
        EXPECT_EQ(reads("/api/issues/a"), pageReads);
    }
}

// The cases of store writes the page table does not hold: the project list told of its page's
// change, a change the service never acted on, a triage decision from the inbox, and a
// follow-up completed.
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
    // Encoding the whole detail gives each list the page expects, even if empty. The project is
    // taken out because `answerOf` inserts the current one, and the copy here would keep the old
    // name.
    QJsonObject projectDetail = encoded(ProjectDetail{project, {}, {}, false, {}});
    projectDetail.remove("project");
    QJsonObject initiativeDetail = encoded(InitiativeDetail{initiative, {}, {}, {}, {}, {}, {}, false, {}});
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
        // The path that `rereadFails` answers with an error; with that flag unset it merely
        // documents where the store looks.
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
        // The returned lambda is a coroutine that captures the store's pointer, so the function
        // object must outlive the task it starts. The list of cases holds it until the test ends.
        return [store]() -> QCoro::Task<void> { co_await store->refresh(); };
    };
    const auto waitingShown = [&] {
        // A list that was not loaded prints as -1, so it cannot be mistaken for a list with
        // nothing waiting, which is what two of the outcomes look for.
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
        {"triage decision", "PATCH", "/api/issues/a", "/api/issues/a", refreshed(stores->inbox()),
         [&]() -> QCoro::Task<void> {
             co_await stores->inbox()->decide("a", TriageTarget::todo);
             co_await inboxOutcome();
         },
         [&] { return QStringLiteral("%1 in triage").arg(stores->inbox()->triage().size()); }, "1 in triage",
         "0 in triage"},
        {"complete follow-up", "PUT", "/api/crm/activities/f1", "/api/crm/activities/f1",
         refreshed(stores->actions()),
         [&]() -> QCoro::Task<void> {
             const WaitingItem item = stores->actions()->list()->items.first();
             co_await stores->actions()->completeFollowUp(item);
         },
         waitingShown, "1 waiting", "0 waiting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records are set anew for each case, so that what one case changed does not feed the
        // next. A case must not rely on anything but the stores that earlier cases opened.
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
        // The rule notes that the write arrived and, for the case in which the service does not
        // act, answers in its place. As that answer is lost as well, the store has to find the old
        // name by reading.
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
        // The service's log shows one copy for a send-once write. A road that answered a loss by
        // sending again would be caught here even when the result looks right.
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

// A read asked before a write of its record and answered by the service before the write landed,
// but delivered after the write's answer, never shows over the write: every store that shows a
// record (the code's own list of them) shows what the service holds once both are in, with the
// person's change in it. Each store has its rows here; a store added to the list without one fails.
TEST_F(LostAnswerRoadTest, EveryStoreShowingARecordKeepsAWriteOverAReadAnsweredBeforeIt) {
    const auto encoded = [](const auto& value) { return encodeValue(value).toObject(); };
    const Project project = projectNamed("Old name");
    const Cycle cycle = activeCycle(QString("Old name"));
    const Initiative initiative = initiativeNamed("Old name");
    Contact contact = contactNamed("Ada Byron");
    contact.jobTitle = QString("Analyst");
    CrmActivity activity;
    activity.id = "f1";
    activity.revision = 1;
    activity.title = "Call back";
    activity.dueAt = kExpiry;
    activity.ownerId = "u1";
    activity.createdAt = activity.updatedAt = kThen;
    Company company = companyNamed("co1", "Alder Works");
    company.slug = "alder-works";
    // Makes a signed-in session; "s1" is the one in use. The case revokes "s2", so the list must
    // end with "s1" alone.
    const auto signedIn = [&](const QString& id) {
        AccountSession session;
        session.id = id;
        session.createdAt = kThen;
        session.current = id == "s1";
        return encoded(session);
    };
    AccountPreferences preferences;
    preferences.firstDayOfWeek = 0;
    QJsonObject projectDetail = encoded(ProjectDetail{project, {}, {}, false, {}});
    projectDetail.remove("project");
    QJsonObject initiativeDetail = encoded(InitiativeDetail{initiative, {}, {}, {}, {}, {}, {}, false, {}});
    initiativeDetail.remove("initiative");
    ProjectMilestone milestone;
    milestone.id = "ms1";
    milestone.projectId = "p1";
    milestone.name = "Beta";
    milestone.createdAt = milestone.updatedAt = kThen;
    // The milestone and the two status updates are held under their parent's path, so the reads of
    // "p1" and "i1" include them and a change of one shows in the parent's detail.
    ProjectUpdate projectUpdate;
    projectUpdate.id = "u1";
    projectUpdate.projectId = "p1";
    projectUpdate.health = Health(Health::onTrack);
    projectUpdate.bodyMd = "Old name";
    projectUpdate.createdAt = projectUpdate.updatedAt = kThen;
    InitiativeUpdate initiativeUpdate;
    initiativeUpdate.id = "iu1";
    initiativeUpdate.initiativeId = "i1";
    initiativeUpdate.health = Health(Health::onTrack);
    initiativeUpdate.bodyMd = "Old name";
    initiativeUpdate.createdAt = initiativeUpdate.updatedAt = kThen;
    Note note = noteTitled("Old name");
    note.projectId = QString("p1");
    NotificationInboxEntry notification;
    notification.id = "m1";
    notification.createdAt = kThen;
    notification.payload.title = "Mentioned";
    AccountProfile profile;
    profile.userId = "u1";
    profile.email = "ada@example.com";
    profile.name = QString("Ada");
    const FollowState follow{NotificationSubjectType::issue, "a", false, false};

    const std::shared_ptr<WorkspaceStores> stores = services->stores();
    std::shared_ptr<IssueDetailStore> issuePage;
    std::shared_ptr<ProjectDetailStore> projectPage;
    const std::shared_ptr<RecordAttachmentsStore> projectLinks =
        stores->attachmentStore(AttachmentTarget::project("p1"));
    // The settings' account store, made as the account settings make it.
    AccountStore account(
        [this]() -> std::shared_ptr<AccountAPI> {
            const ServiceAPI& api = services->api();
            // Shares ownership with the services' API object while pointing at its account part,
            // so the account calls stay valid as long as the store uses them, without a second
            // object to manage.
            return std::shared_ptr<AccountAPI>(api.owner(), &api.account());
        },
        services->session());
    struct Case {
        // Must be the name that `recordShowingStores()` uses, because the closing check looks up
        // the covered records by it. A misspelt name would leave the real store without a case and
        // fail there.
        QString store; // as the list of record-showing stores names it
        const char* name;
        // A path alone holds back any read of it. With a word after the question mark, the read
        // must carry that word in its query: "/api/issues?cycleId" picks a cycle's issues and lets
        // the Issues list through.
        QString readAt; // the path of the read whose answer comes late, "?" and a word its query holds
        std::function<QCoro::Task<void>()> read;
        std::function<QCoro::Task<void>()> write;
        std::function<QString()> shown;
        QString after;
        // Shown once read again, after the write, rather than taken from its answer at once.
        bool readAgain = false;
    };
    const auto refreshed = [](auto* store) -> std::function<QCoro::Task<void>()> {
        return [store]() -> QCoro::Task<void> { co_await store->refresh(); };
    };
    const auto renamedOnItsPage = [&]() -> QCoro::Task<void> {
        UpdateIssueInput input;
        input.title = "New name";
        co_await issuePage->update(input, IssueDetailStore::fieldsChangedBy(input));
    };
    const auto firstTitle = [](const QList<IssueListItem>& items) {
        return items.isEmpty() ? QString("none") : items.first().issue.title;
    };
    const auto firstName = [](const auto& list) {
        return list.isEmpty() ? QString("none") : list.first().name;
    };
    // The initiative's detail lists, under `key`, the record `listed` gives as the service holds it.
    const auto listedInInitiative = [&](const QString& key, std::function<QJsonValue()> listed) {
        // Installs a rule that rewrites the initiative's answer each time it is read. The record
        // is fetched through a function at that moment, so a read made after the write carries the
        // new name and the one held back carries the old.
        service.before = [&, key, listed](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
            if (request.method != "GET" || request.path() != "/api/initiatives/i1")
                return std::nullopt;
            QJsonObject answer = QJsonDocument::fromJson(service.read(request).body).object();
            answer.insert(key, QJsonArray{listed()});
            return ok(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        };
    };
    // Takes a pointer to the member list to look at, so projects, deals and companies share the
    // code. Before the detail is loaded the text is "none", which the loop does not accept as a
    // starting point.
    const auto initiativeListed = [&](auto member) {
        const auto detail = stores->initiatives()->details().constFind("i1");
        return detail == stores->initiatives()->details().cend() ? QString("none")
                                                                 : firstName((*detail).*member);
    };
    const QList<Case> cases = {
        {"IssueDetailStore", "issue page, renamed from the list", "/api/issues/a",
         [&]() -> QCoro::Task<void> { co_await issuePage->refresh(); },
         [&]() -> QCoro::Task<void> {
             // The page did not make this change: it is sent by the list's store. The page must
             // nevertheless keep the new title when its own older read arrives.
             UpdateIssueInput input;
             input.title = "New name";
             co_await issues()->updateIssue("a", input);
         },
         [&] { return issuePage->issue()->title; }, "New name"},
        {"IssueDetailStore", "issue page, a comment posted", "/api/issues/a",
         [&]() -> QCoro::Task<void> { co_await issuePage->refresh(); },
         [&]() -> QCoro::Task<void> { co_await issuePage->addComment("Noted"); },
         [&] {
             QStringList bodies;
             for (const IssueComment& comment : issuePage->detail()->comments)
                 bodies.append(comment.bodyMd);
             return bodies.join(", ");
         },
         "Noted"},
        {"IssueDetailStore", "issue page, a link attached", "/api/issues/a",
         [&]() -> QCoro::Task<void> { co_await issuePage->refresh(); },
         [&]() -> QCoro::Task<void> {
             co_await issuePage->addAttachmentLink("Brief", "https://example.com/brief");
         },
         [&] { return QStringLiteral("%1 links").arg(issuePage->detail()->attachments.size()); }, "1 links"},
        {"IssueStore", "Issues list", "/api/issues", refreshed(issues()), renamedOnItsPage,
         [&] { return firstTitle(issues()->items()); }, "New name"},
        {"WorkStore", "Focus list", "/api/issues", refreshed(stores->work()), renamedOnItsPage,
         [&] { return firstTitle(stores->work()->items()); }, "New name"},
        {"InboxStore", "inbox triage", "/api/issues", refreshed(stores->inbox()), renamedOnItsPage,
         [&] { return firstTitle(stores->inbox()->triage()); }, "New name"},
        {"ProjectStore", "Projects list", "/api/projects", refreshed(stores->projects()),
         [&]() -> QCoro::Task<void> {
             UpdateProjectInput input;
             input.name = "New name";
             co_await projectPage->update(input);
         },
         [&] { return firstName(stores->projects()->projects()); }, "New name"},
        {"ProjectDetailStore", "project page", "/api/projects/p1",
         [&]() -> QCoro::Task<void> { co_await projectPage->refresh(); },
         [&]() -> QCoro::Task<void> {
             UpdateProjectInput input;
             input.name = "New name";
             co_await projectPage->update(input);
         },
         [&] { return projectPage->project()->name; }, "New name"},
        {"CycleStore", "cycles", "/api/cycles", refreshed(stores->cycles()),
         [&]() -> QCoro::Task<void> {
             UpdateCycleInput input;
             input.name = QString("New name");
             co_await stores->cycles()->updateCycle("y1", input);
         },
         [&] {
             const QList<Cycle>& cycles = stores->cycles()->cycles();
             return cycles.isEmpty() ? QString("none") : cycles.first().name.value_or(QString());
         },
         "New name"},
        {"CycleStore", "a cycle's issues", "/api/issues?cycleId",
         [&]() -> QCoro::Task<void> { co_await stores->cycles()->loadIssues("y1"); }, renamedOnItsPage,
         [&] { return firstTitle(stores->cycles()->issuesByCycle().value("y1")); }, "New name", true},
        {"InitiativeStore", "initiatives", "/api/initiatives", refreshed(stores->initiatives()),
         [&]() -> QCoro::Task<void> {
             UpdateInitiativeInput input;
             input.name = "New name";
             co_await stores->initiatives()->update("i1", input);
         },
         [&] { return firstName(stores->initiatives()->initiatives()); }, "New name"},
        {"InitiativeStore", "initiative detail", "/api/initiatives/i1",
         [&]() -> QCoro::Task<void> { co_await stores->initiatives()->loadDetail("i1"); },
         [&]() -> QCoro::Task<void> {
             UpdateInitiativeInput input;
             input.name = "New name";
             co_await stores->initiatives()->update("i1", input);
         },
         [&] {
             const auto detail = stores->initiatives()->details().constFind("i1");
             return detail == stores->initiatives()->details().cend() ? QString("none")
                                                                      : detail->initiative.name;
         },
         "New name"},
        {"ClientsStore", "contacts list", "/api/contacts", refreshed(stores->clients()),
         [&]() -> QCoro::Task<void> {
             UpdateContactInput input;
             input.jobTitle = QString("Director");
             co_await stores->clients()->updateContact("c1", input);
         },
         [&] {
             const QList<Contact>& contacts = stores->clients()->contacts();
             return contacts.isEmpty() ? QString("none") : contacts.first().jobTitle.value_or(QString());
         },
         "Director"},
        {"ClientsStore", "contact's details", "/api/contacts/c1",
         [&]() -> QCoro::Task<void> { co_await stores->clients()->contactDetail("c1"); },
         [&]() -> QCoro::Task<void> {
             UpdateContactInput input;
             input.jobTitle = QString("Director");
             co_await stores->clients()->updateContact("c1", input);
         },
         [&] {
             const auto detail = stores->clients()->contactDetails().constFind("c1");
             return detail == stores->clients()->contactDetails().cend()
                        ? QString("none")
                        : detail->contact.jobTitle.value_or(QString());
         },
         "Director"},
        {"ClientsStore", "company's details", "/api/companies/co1",
         [&]() -> QCoro::Task<void> { co_await stores->clients()->companyDetail("co1"); },
         [&]() -> QCoro::Task<void> {
             UpdateCompanyInput input;
             input.name = QString("Alder Group");
             co_await stores->clients()->updateCompany("co1", input);
         },
         [&] {
             const auto detail = stores->clients()->companyDetails().constFind("co1");
             return detail == stores->clients()->companyDetails().cend() ? QString("none")
                                                                         : detail->company.name;
         },
         "Alder Group"},
        // The first page is full of other issues; the renamed one comes on the next.
        {"IssueStore", "Issues list, a later page", "/api/issues?beforeId",
         [&]() -> QCoro::Task<void> {
             // The first page is exactly full, which makes the list ask for another, and its
             // issues carry a later update time than issue "a". The keyset word "beforeId" tells
             // the second request from the first, and that page holds "a" alone.
             service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                 if (request.method != "GET" || request.path() != "/api/issues")
                     return std::nullopt;
                 IssuesEnvelope listed;
                 if (request.query().contains("beforeId")) {
                     listed.issues.append(IssueListItem{service.issue, {}});
                 } else {
                     for (int n = 0; n < IssueFilter::pageSize; ++n) {
                         Issue other = serviceIssue(QStringLiteral("o%1").arg(n), "Other");
                         other.updatedAt = kExpiry;
                         listed.issues.append(IssueListItem{other, {}});
                     }
                 }
                 return ok(OrvaneCoding::encode(listed));
             };
             co_await issues()->refresh();
             co_await issues()->loadMore();
         },
         renamedOnItsPage,
         [&] {
             const QList<IssueListItem>& items = issues()->items();
             const auto a = std::find_if(items.cbegin(), items.cend(),
                                         [](const IssueListItem& item) { return item.issue.id == "a"; });
             return a == items.cend() ? QString("none") : a->issue.title;
         },
         "New name"},
        {"RecordAttachmentsStore", "project's links", "/api/projects/p1/attachments",
         refreshed(projectLinks.get()),
         [&]() -> QCoro::Task<void> {
             co_await projectLinks->attachLink("Brief", "https://example.com/brief");
         },
         [&] { return QStringLiteral("%1 links").arg(projectLinks->attachments().size()); }, "1 links"},
        {"AccountStore", "signed-in sessions", "/api/account/sessions",
         [&]() -> QCoro::Task<void> { co_await account.refreshSessions(); },
         [&]() -> QCoro::Task<void> { co_await account.revokeSession("s2"); },
         [&] {
             QStringList ids;
             // The sessions are empty until they are first loaded, so an empty list stands in for
             // them and the text is empty too.
             for (const AccountSession& session :
                  account.sessions() ? account.sessions()->sessions : QList<AccountSession>())
                 ids.append(session.id);
             return ids.join(", ");
         },
         "s1"},
        {"ActionsStore", "waiting list, an item resolved", "/api/waiting", refreshed(stores->actions()),
         [&]() -> QCoro::Task<void> {
             co_await stores->actions()->resolve("w1", WaitingResolution::noActionNeeded());
         },
         [&] {
             return QStringLiteral("%1 waiting")
                 .arg(stores->actions()->list() ? stores->actions()->list()->items.size() : -1);
         },
         "0 waiting"},
        {"ActionsStore", "waiting list", "/api/waiting", refreshed(stores->actions()),
         [&]() -> QCoro::Task<void> {
             // The item is taken from the list as it stands when the write starts, as a click on
             // its row would do.
             const WaitingItem item = stores->actions()->list()->items.first();
             co_await stores->actions()->completeFollowUp(item);
         },
         [&] {
             return QStringLiteral("%1 waiting")
                 .arg(stores->actions()->list() ? stores->actions()->list()->items.size() : -1);
         },
         "0 waiting"},
        {"PreferencesStore", "preferences", "/api/account/preferences", refreshed(stores->preferences()),
         [&]() -> QCoro::Task<void> { co_await stores->preferences()->setFirstDayOfWeek(3); },
         [&] { return QString::number(stores->preferences()->firstDayOfWeek()); }, "3"},
        {"IssueDetailStore", "issue page, followed", "/api/follows/issue/a",
         [&]() -> QCoro::Task<void> { co_await issuePage->loadFollowState(); },
         [&]() -> QCoro::Task<void> { co_await issuePage->setFollowing(true); },
         [&] {
             return QString(issuePage->following() && issuePage->following()->following ? "following"
                                                                                        : "not");
         },
         "following"},
        {"InboxStore", "notifications", "/api/notifications",
         [&]() -> QCoro::Task<void> { co_await stores->inbox()->loadNotifications(); },
         [&]() -> QCoro::Task<void> { co_await stores->inbox()->setRead("m1", true); },
         [&] {
             const QList<NotificationInboxEntry>& listed = stores->inbox()->notifications();
             return listed.isEmpty() ? QString("none")
                                     : QString(listed.first().isUnread() ? "unread" : "read");
         },
         "read"},
        {"ProjectDetailStore", "project page, a milestone", "/api/projects/p1",
         [&]() -> QCoro::Task<void> { co_await projectPage->refresh(); },
         [&]() -> QCoro::Task<void> {
             UpdateMilestoneInput input;
             input.name = "Gamma";
             co_await projectPage->updateMilestone("ms1", input);
         },
         [&] { return firstName(projectPage->detail()->milestones); }, "Gamma"},
        {"ProjectDetailStore", "project page, a status update", "/api/projects/p1",
         [&]() -> QCoro::Task<void> { co_await projectPage->refresh(); },
         [&]() -> QCoro::Task<void> {
             co_await projectPage->editStatusUpdate("u1", Health(Health::onTrack), "New name");
         },
         [&] {
             const auto& updates = projectPage->detail()->updates;
             return updates.isEmpty() ? QString("none") : updates.first().bodyMd;
         },
         "New name"},
        {"ProjectDetailStore", "project page, its issues", "/api/issues?projectId",
         [&]() -> QCoro::Task<void> { co_await projectPage->refresh(); }, renamedOnItsPage,
         [&] { return firstTitle(projectPage->issues()); }, "New name", true},
        {"ProjectDetailStore", "project page, its notes", "/api/notes?projectId",
         [&]() -> QCoro::Task<void> { co_await projectPage->refresh(); },
         [&]() -> QCoro::Task<void> {
             UpdateNoteInput input;
             input.title = QString("New name");
             co_await stores->clients()->updateNote("n1", input);
         },
         [&] {
             const QList<Note>& notes = projectPage->notes();
             return notes.isEmpty() ? QString("none") : notes.first().title;
         },
         "New name", true},
        {"InitiativeStore", "initiative detail, a status update", "/api/initiatives/i1",
         [&]() -> QCoro::Task<void> { co_await stores->initiatives()->loadDetail("i1"); },
         [&]() -> QCoro::Task<void> {
             co_await stores->initiatives()->editUpdate("i1", "iu1", Health(Health::onTrack), "New name");
         },
         [&] {
             const auto detail = stores->initiatives()->details().constFind("i1");
             return detail == stores->initiatives()->details().cend() || detail->updates.isEmpty()
                        ? QString("none")
                        : detail->updates.first().bodyMd;
         },
         "New name"},
        {"ClientsStore", "companies list", "/api/companies", refreshed(stores->clients()),
         [&]() -> QCoro::Task<void> {
             UpdateCompanyInput input;
             input.name = QString("Alder Group");
             co_await stores->clients()->updateCompany("co1", input);
         },
         [&] { return firstName(stores->clients()->companies()); }, "Alder Group"},
        {"ClientsStore", "deals list", "/api/deals", refreshed(stores->clients()),
         [&]() -> QCoro::Task<void> {
             UpdateDealInput input;
             input.name = QString("Birch");
             co_await stores->clients()->updateDeal("d1", input);
         },
         [&] { return firstName(stores->clients()->deals()); }, "Birch"},
        {"ClientsStore", "notes list", "/api/notes", refreshed(stores->clients()),
         [&]() -> QCoro::Task<void> {
             UpdateNoteInput input;
             input.title = QString("New name");
             co_await stores->clients()->updateNote("n1", input);
         },
         [&] {
             const QList<Note>& notes = stores->clients()->notes();
             return notes.isEmpty() ? QString("none") : notes.first().title;
         },
         "New name"},
        {"ClientsStore", "company's details, its projects", "/api/companies/co1",
         [&]() -> QCoro::Task<void> {
             // The details list the projects as the service holds them.
             service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                 if (request.method != "GET" || request.path() != "/api/companies/co1")
                     return std::nullopt;
                 // Takes the normal answer and puts in the project as the service holds it at that
                 // moment. Company details list projects in an answer of their own, so a renamed
                 // project has to be read again there and cannot come from the write's answer.
                 QJsonObject answer = QJsonDocument::fromJson(service.read(request).body).object();
                 answer.insert("projects", QJsonArray{service.held["/api/projects/p1"].record});
                 return ok(QJsonDocument(answer).toJson(QJsonDocument::Compact));
             };
             co_await stores->clients()->companyDetail("co1");
         },
         [&]() -> QCoro::Task<void> {
             UpdateProjectInput input;
             input.name = "New name";
             co_await projectPage->update(input);
         },
         [&] {
             const auto detail = stores->clients()->companyDetails().constFind("co1");
             return detail == stores->clients()->companyDetails().cend() ? QString("none")
                                                                         : firstName(detail->projects);
         },
         "New name", true},
        // An initiative's details list its projects, deals and companies as the service holds them.
        {"InitiativeStore", "initiative detail, its projects", "/api/initiatives/i1",
         [&]() -> QCoro::Task<void> {
             listedInInitiative("projects", [&] { return service.held["/api/projects/p1"].record; });
             co_await stores->initiatives()->loadDetail("i1");
         },
         [&]() -> QCoro::Task<void> {
             UpdateProjectInput input;
             input.name = "New name";
             co_await projectPage->update(input);
         },
         [&] { return initiativeListed(&InitiativeDetail::projects); }, "New name", true},
        {"InitiativeStore", "initiative detail, its deals", "/api/initiatives/i1",
         [&]() -> QCoro::Task<void> {
             listedInInitiative("deals", [&] { return encoded(service.deal); });
             co_await stores->initiatives()->loadDetail("i1");
         },
         [&]() -> QCoro::Task<void> {
             UpdateDealInput input;
             input.name = QString("Birch");
             co_await stores->clients()->updateDeal("d1", input);
         },
         [&] { return initiativeListed(&InitiativeDetail::deals); }, "Birch", true},
        {"InitiativeStore", "initiative detail, its companies", "/api/initiatives/i1",
         [&]() -> QCoro::Task<void> {
             // The company sits under the initiative's own key for its targets, so the row shows
             // that a rename in the clients' store reaches a list in another store.
             listedInInitiative("targetCompanies", [&] { return service.held["/api/companies/co1"].record; });
             co_await stores->initiatives()->loadDetail("i1");
         },
         [&]() -> QCoro::Task<void> {
             UpdateCompanyInput input;
             input.name = QString("Alder Group");
             co_await stores->clients()->updateCompany("co1", input);
         },
         [&] { return initiativeListed(&InitiativeDetail::targetCompanies); }, "Alder Group", true},
        {"AccountStore", "profile", "/api/account",
         [&]() -> QCoro::Task<void> { co_await account.refreshProfile(); },
         [&]() -> QCoro::Task<void> {
             // The profile is written at "/api/account/profile" and read at "/api/account", so the
             // general PATCH branch would not find the record. The rule applies the body to the
             // held account and answers it, which makes the next read show the new name.
             service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                 if (request.method != "PATCH" || request.path() != "/api/account/profile")
                     return std::nullopt;
                 Service::Held& held = service.held["/api/account"];
                 Service::merge(held.record, QJsonDocument::fromJson(request.body).object());
                 return ok(Service::answerOf(held));
             };
             UpdateProfileInput input;
             input.name = QString("Ada Lovelace");
             co_await account.updateProfile(input);
         },
         [&] { return account.profile() ? account.profile()->name.value_or(QString()) : QString("none"); },
         "Ada Lovelace"},
    };
    // What each case's write left, as the roads tell the stores: the records its row covers.
    QHash<QString, QStringList> covered; // store -> the records its cases wrote
    QStringList written;
    // Serves as the context of the connections, which end when it is destroyed. It is declared
    // after the lists the handlers write to and so goes before them.
    QObject hearing;
    for (RecordWrites* road :
         {&RecordWrites::of(services->workspace(), services.get()), &services->session()->writes()})
        QObject::connect(road, &RecordWrites::recordWritten, &hearing,
                         [&](const QString& record) { written.append(record); });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set of records for each case. The paths cover each store's reads, including the
        // parents' details, because all of them are loaded before the write.
        service.held = {
            {"/api/projects/p1", {"project", "projects", encoded(project), projectDetail}},
            {"/api/cycles/y1", {"cycle", "cycles", encoded(cycle), {}}},
            {"/api/initiatives/i1", {"initiative", "initiatives", encoded(initiative), initiativeDetail}},
            {"/api/contacts/c1", {"contact", "contacts", encoded(contact), {{"deals", QJsonArray()}}}},
            {"/api/companies/co1",
             {"company",
              "companies",
              encoded(company),
              {{"contacts", QJsonArray()},
               {"deals", QJsonArray()},
               {"notes", QJsonArray()},
               {"projects", QJsonArray()}}}},
            {"/api/crm/activities/f1", {"activity", {}, encoded(activity), {}}},
            {"/api/account/preferences",
             {"preferences", {}, encoded(preferences), {{"capabilities", QJsonValue::Null}}}},
            {"/api/account/sessions/s1", {"session", "sessions", signedIn("s1"), {}}},
            {"/api/account/sessions/s2", {"session", "sessions", signedIn("s2"), {}}},
            {"/api/projects/p1/milestones/ms1", {"milestone", {}, encoded(milestone), {}}},
            {"/api/projects/p1/updates/u1", {"update", {}, encoded(projectUpdate), {}}},
            {"/api/initiatives/i1/updates/iu1", {"update", {}, encoded(initiativeUpdate), {}}},
            {"/api/notes/n1", {"note", "notes", encoded(note), {}}},
            {"/api/notifications/m1", {"notification", "notifications", encoded(notification), {}}},
            {"/api/follows/issue/a", {{}, {}, encoded(follow), {}}},
            {"/api/account", {"account", {}, encoded(profile), {}}},
        };
        service.deal.name = "Alder";
        service.before = nullptr;
        // The typed members are reset along with the held records; the comment and link cases
        // would otherwise find the entries that earlier cases added and count one too many.
        service.projectLinks.clear();
        service.links.clear();
        service.comments.clear();
        service.waitingResolved = false;
        service.issue = serviceIssue("a", "Old name");
        service.issue.statusId = "s1";
        // Every store shows the records as the service holds them before the write.
        issuePage = issues()->detailStore("a");
        // The pages are opened before the read under test, so that each store has something older
        // to fall back to and the writes that go through a page have one.
        await(issuePage->refresh());
        await(issues()->refresh());
        await(stores->projects()->refresh());
        projectPage = stores->projects()->detailStore("p1");
        await(projectPage->refresh());
        await(c.read());
        const QString before = c.shown();
        // These two checks keep a case honest. If the store already showed the final text, or
        // nothing, the comparison at the end would pass without the late read having been a
        // threat.
        ASSERT_NE(before, c.after);
        ASSERT_NE(before, "none");

        // The read reaches the service, which answers it at once with what it holds; the answer
        // is delivered only after the write landed and was answered.
        service.hold = std::make_shared<test::AnswerHold>();
        service.holdWhen = [&c](const RecordedRequest& request) {
            // The part before the question mark is compared with the path and the part after it
            // searched in the query. Without a question mark that second part is empty, and any
            // query contains the empty text.
            return request.method == "GET" && request.path() == c.readAt.section('?', 0, 0) &&
                   request.query().contains(c.readAt.section('?', 1));
        };
        QCoro::Task<void> reading = c.read();
        // The service clears the rule when it picks the request, so this waits until the read was
        // answered from the old state. A write started earlier could overtake it, and the read
        // would then carry the new value.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.holdWhen; }, 5000));
        // What was announced while the pages loaded does not belong to this case. From here to the
        // next line's end only the write under test runs.
        written.clear();
        await(c.write());
        covered[c.store].append(written);
        // A record that only the late read brings (a later page) is not shown before it comes.
        if (const QString during = c.shown(); during != "none") {
            if (c.readAgain) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return c.shown() == c.after; }, 5000))
                    << c.shown().toStdString();
            } else {
                EXPECT_EQ(during, c.after);
            }
        }
        service.hold->release();
        // The old answer is now processed in full. If the store took it as the newest word, the
        // old text would come back and the next check would fail.
        await(std::move(reading));
        EXPECT_EQ(c.shown(), c.after) << "was " << before.toStdString();
    }
    service.before = nullptr;
    // Every store that shows records has a case for each record it shows ("issue/%1": one of them).
    for (const ShownRecords& listed : recordShowingStores()) {
        for (const QStringView shown : listed.records) {
            const QString name = shown.toString();
            // For a name with a placeholder, such as "issue/%1", the text before it is what
            // counts: "issue/a" starts with "issue/" and covers it. A name without one is compared
            // by the same rule the stores use to decide whether a record concerns them.
            const QString prefix = name.left(name.indexOf(u"%1"));
            const QStringList& wrote = covered.value(listed.store.toString());
            const bool rowed = std::ranges::any_of(wrote, [&](const QString& record) {
                return name.contains(u"%1") ? record.startsWith(prefix)
                                            : RecordWrites::isShown({name}, record);
            });
            EXPECT_TRUE(rowed) << "no case for " << listed.store.toString().toStdString() << " showing "
                               << name.toStdString();
        }
    }
}

TEST_F(LostAnswerRoadTest, AWriteQueuedBehindA401NeverGoesOutWithTheEndedSessionsToken) {
    const auto detail = openedIssue();
    bool refused = false;
    // The first PATCH gets a 401 and the flag lets later ones through to the service. If the
    // queued write were sent, it would therefore succeed and be counted, not be refused again.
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
    // Both writes are started without waiting, so the second stands in the road's queue while the
    // first is under way. Its turn comes only after the 401 has ended the session.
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
    // Goes through the log in order of arrival. The PATCH marks the refusal; any later request
    // still bearing the first token is one too many, reads included.
    for (const RecordedRequest& request : service.server.requests()) {
        if (request.method == "PATCH")
            seen = true;
        else if (seen && request.header("Authorization") == QByteArray("Bearer tok"))
            ++afterRefusal;
    }
    EXPECT_EQ(afterRefusal, 0);
}

// One write as its page sends it, through the store the page uses, for the table below. A row
// writes a value (`inputs`) and reads back, as one text, what the page shows and what the
// service holds: before any write, after the first, and after both.
struct PageRow {
    // The declared name, by which the table finds whether the write may be repeated and by which
    // the coverage test ticks it off.
    const char* call;
    QByteArray method;
    QString path;   // the write's
    QString readAt; // what the store reads back after a lost answer
    std::function<QCoro::Task<void>()> load;
    // Takes the value as text, whatever the write really needs. A row turns it into its own input:
    // a title, an id to remove, or a word like "done" or "following".
    std::function<QCoro::Task<void>(QString)> write;
    std::function<QString()> shown; // on the page
    std::function<QString()> held;  // by the service
    // Read by position: before any write, after the first and after the second. The default suits
    // a rename: "Old name", "First", "Second". A row that adds to a list gives the joined lists
    // instead.
    QStringList values = {"Old name", "First", "Second"};
    // The two values handed to `write` in turn. A row whose write takes no value gives empty
    // texts, and the write is then simply made twice.
    QStringList inputs = {"First", "Second"};
    QString named = "Old name"; // in the words that tell the person a queued write was dropped
    // The cases that do not apply, each saying why (the case then runs what does apply).
    const char* noSecondWrite = nullptr; // late: one write, late; the switch: not run
    const char* noReadBack = nullptr;    // lost: the person may try again; read-back lost: not run
    const char* noPage = nullptr;        // no case: no page sends it
    // The list read again after a lost answer cannot tell which record is the new one: it is
    // shown, and the person told the creation may not have been saved.
    bool listedUnconfirmed = false;
    // For a write no second of its kind can follow (a removal): a change of the same record made
    // before it, whose late answer it waits behind. It leaves the texts as they were.
    std::function<QCoro::Task<void>()> ahead;
};

// Joins texts as the rows compare them: sorted, so that the order of a list does not matter.
template <class List, class Text>
QString joined(const List& list, Text text) {
    // For titles "Old name" and "First", in either order, the text is "First, Old name". An empty
    // list gives an empty text, which the rows that start from nothing use as their first value.
    QStringList texts;
    for (const auto& one : list)
        texts.append(text(one));
    texts.sort();
    return texts.join(", ");
}

class LostAnswerRoadPageTest : public LostAnswerRoadTest {
protected:
    std::shared_ptr<WorkspaceStores> stores;
    std::shared_ptr<ProjectDetailStore> projectPage;
    std::shared_ptr<IssueDetailStore> issuePage;
    std::shared_ptr<RecordAttachmentsStore> projectLinks;

    static QJsonObject encoded(const auto& value) { return encodeValue(value).toObject(); }
    // Drops the record from its encoded detail, so that the copy in `held` is the single one.
    // Taken by value, so the caller's object keeps the key.
    static QJsonObject without(QJsonObject object, const char* key) {
        object.remove(key);
        return object;
    }

    // What the service holds before each case.
    void reset() {
        // Everything starts as "Old name", the text the default row expects before a write. This
        // is called ahead of each variant, so a row may change the service freely and needs no
        // cleaning up of its own.
        const Contact contact = contactNamed("Old name");
        const Company company = companyNamed("k1", "Old name");
        // Goes into `held`, so here the page table reads and changes the deal there and not in the
        // typed member, which keeps its own name throughout.
        Deal deal = service.deal;
        deal.name = "Old name";
        deal.stageId = "lead";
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
        ProjectUpdate projectUpdate;
        projectUpdate.id = "u1";
        projectUpdate.projectId = "p1";
        projectUpdate.health = Health(Health::onTrack);
        projectUpdate.bodyMd = "Old name";
        projectUpdate.createdAt = projectUpdate.updatedAt = kThen;
        InitiativeUpdate initiativeUpdate;
        initiativeUpdate.id = "iu1";
        initiativeUpdate.initiativeId = "i1";
        initiativeUpdate.health = Health(Health::onTrack);
        initiativeUpdate.bodyMd = "Old name";
        initiativeUpdate.createdAt = initiativeUpdate.updatedAt = kThen;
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
        activity.status = ActivityStatus(ActivityStatus::open);
        activity.createdAt = activity.updatedAt = kThen;
        const FollowState follow{NotificationSubjectType::issue, "a", false, false};
        service.held = {
            {"/api/projects/p1/milestones/ms1", {"milestone", {}, encoded(milestone), {}}},
            {"/api/projects/p1/updates/u1", {"update", {}, encoded(projectUpdate), {}}},
            {"/api/projects/p1",
             {"project", "projects", encoded(project),
              without(encoded(ProjectDetail{project, {}, {}, false, {}}), "project")}},
            {"/api/cycles/y1", {"cycle", "cycles", encoded(cycle), {}}},
            {"/api/initiatives/i1/updates/iu1", {"update", {}, encoded(initiativeUpdate), {}}},
            {"/api/initiatives/i1",
             {"initiative", "initiatives", encoded(initiative),
              without(encoded(InitiativeDetail{initiative, {}, {}, {}, {}, {}, {}, false, {}}),
                      "initiative")}},
            {"/api/notes/n1", {"note", "notes", encoded(note), {}}},
            {"/api/contacts/c1", {"contact", "contacts", encoded(contact), {{"deals", QJsonArray()}}}},
            {"/api/companies/k1",
             {"company", "companies", encoded(company),
              without(encoded(CompanyDetail{company, false, {}, {}, {}, {}, {}}), "company")}},
            {"/api/deals/d1",
             {"deal", "deals", encoded(deal), without(encoded(DealDetail{deal, {}}), "deal")}},
            {"/api/account/preferences",
             {"preferences", {}, encoded(preferences), {{"capabilities", QJsonValue::Null}}}},
            {"/api/notifications/m1", {"notification", "notifications", encoded(notification), {}}},
            {"/api/crm/activities/f1", {"activity", {}, encoded(activity), {}}},
            {"/api/follows/issue/a", {{}, {}, encoded(follow), {}}},
        };
        // Encodes an example record without its id. What a POST makes then has all the fields the
        // client must decode, and takes from the body whatever the person entered.
        const auto like = [&](const auto& record) {
            QJsonObject made = encoded(record);
            made.remove("id");
            return made;
        };
        Cycle newCycle = cycle;
        // The name is left out of the pattern, so a cycle created without one would have none, and
        // a cycle made by the row gets the name that was sent.
        newCycle.name = std::nullopt;
        CrmActivity newActivity = activity;
        newActivity.revision = 1;
        service.makes = {
            {"/api/cycles", {"cycle", "cycles", like(newCycle)}},
            {"/api/initiatives", {"initiative", "initiatives", like(initiative)}},
            {"/api/initiatives/i1/updates", {"update", {}, like(initiativeUpdate)}},
            {"/api/projects/p1/milestones", {"milestone", {}, like(milestone)}},
            {"/api/projects/p1/updates", {"update", {}, like(projectUpdate)}},
            {"/api/notes", {"note", "notes", like(note)}},
            {"/api/contacts", {"contact", "contacts", like(contact)}},
            {"/api/companies", {"company", "companies", like(company)}},
            {"/api/deals", {"deal", "deals", like(deal)}},
            {"/api/crm/activities", {"activity", {}, like(newActivity)}},
        };
        // With the counters and stored keys cleared, the ids and answers of a variant do not
        // depend on those before it. `removed` needs no clearing: the paths filled above are found
        // in `held` first.
        service.made = 0;
        service.lastPut.clear();
        service.keyed.clear();
        service.created = 0;
        service.madeIssues.clear();
        service.waitingResolved = false;
        service.issue = serviceIssue("a", "Old name");
        IssueComment comment;
        // The thread starts with one comment of the signed-in person, "c1", which the row that
        // edits a comment changes. It also explains why the texts of the comment rows begin with
        // "Old name".
        comment.id = "c1";
        comment.issueId = "a";
        comment.authorId = QString("u1");
        comment.bodyMd = "Old name";
        comment.createdAt = comment.updatedAt = kThen;
        service.comments = {comment};
        service.relations.clear();
        service.labels.clear();
        service.links.clear();
        service.projectLinks.clear();
    }

    QCoro::Task<void> openIssue() {
        // Keeps the store in the member that the rows' functions read, so a row always looks at
        // the page opened last. After a switch of workspace the same call opens the page in the
        // new stores.
        issuePage = stores->issues()->detailStore("a");
        co_await issuePage->refresh();
    }
    QCoro::Task<void> openProject() {
        projectPage = stores->projects()->detailStore("p1");
        co_await projectPage->refresh();
    }
    QCoro::Task<void> openProjectLinks() {
        projectLinks = stores->attachmentStore(AttachmentTarget::project("p1"));
        co_await projectLinks->refresh();
    }
    // The inbox keeps a failure in its load state instead of throwing it.
    QCoro::Task<void> inboxOutcome() {
        if (const std::optional<PresentableError>& error = stores->inbox()->load().error)
            throw *error;
        if (const std::optional<QString>& error = stores->inbox()->decisionError())
            throw std::runtime_error(error->toStdString());
        co_return;
    }
    std::function<QString()> heldField(const QString& path, const char* field) {
        // Returns a function and not a value, since the record changes between the checks. Going
        // through a variant gives numbers as text as well, so the first weekday 0 reads "0".
        return [this, path, field] { return service.held[path].record.value(field).toVariant().toString(); };
    }
    std::function<QString()> listedUnder(const QString& path, const char* field) {
        return [this, path, field] { return service.listedUnder(path, field); };
    }
    QString waitingFollowUp() const {
        const auto& list = stores->actions()->list();
        if (!list)
            return "none";
        // A completed follow-up is no longer in the waiting list, so not finding "w1" means
        // completed. One that was moved is told by its due date: the original is `kExpiry`, and
        // anything else reads "open later".
        for (const WaitingItem& item : list->items) {
            if (item.key == "w1")
                return item.dueAt && *item.dueAt != kExpiry ? "open later" : "open";
        }
        return "completed";
    }
    QCoro::Task<void> changeFollowUp(QString value) {
        const WaitingItem item = stores->actions()->list()->items.first();
        // The row's two inputs are two different actions on the same activity, and both go out as
        // a PUT. The second needs the revision that the first one left, so sending them in the
        // wrong order would be refused with 409.
        if (value == "later")
            co_await stores->actions()->rescheduleFollowUp(item, kExpiry.addDays(1));
        else
            co_await stores->actions()->completeFollowUp(item);
    }

    // One row per write endpoint a workspace store sends; the account, sign-in and sign-out
    // tables hold the rest.
    QList<PageRow> rows();
};

QList<PageRow> LostAnswerRoadPageTest::rows() {
    const std::function<QCoro::Task<void>()> issuePageLoad = [this] { return openIssue(); };
    const std::function<QCoro::Task<void>()> projectPageLoad = [this] { return openProject(); };
    const std::function<QCoro::Task<void>()> linksLoad = [this] { return openProjectLinks(); };
    const std::function<QCoro::Task<void>()> clientsLoad = [this]() -> QCoro::Task<void> {
        co_await stores->clients()->refresh();
    };
    // The joined texts are sorted, so "First" stands before "Old name" and "Second" after it. Each
    // position is the list after one more creation.
    const QStringList made = {"Old name", "First, Old name", "First, Old name, Second"};
    const QStringList added = {"", "First", "First, Second"};
    const auto project = AttachmentTarget::project("p1");
    // These texts explain in the table why a case does not apply. The tests only ask whether one
    // is present; the words are for whoever wonders about the gap.
    const char* ticket = "a download ticket changes no record: nothing queues behind it";
    const char* ticketRead = "a ticket changes nothing to read back, and asking again is harmless";
    const char* keyed = "sent again with its key, which the service answers as the first";
    return {
        // Issues, their threads, links and files.
        {"createIssue",
         "POST",
         "/api/issues",
         {},
         [this]() -> QCoro::Task<void> { co_await stores->issues()->refresh(); },
         [this](QString value) -> QCoro::Task<void> {
             CreateIssueInput input;
             input.title = value;
             co_await stores->issues()->createIssue(input);
         },
         [this] {
             return joined(stores->issues()->items(),
                           [](const IssueListItem& item) { return item.issue.title; });
         },
         [this] {
             // The service keeps the first issue apart from those made later, while the store
             // lists them together, so they are joined here before the comparison.
             QList<Issue> all = service.madeIssues;
             all.prepend(service.issue);
             return joined(all, [](const Issue& issue) { return issue.title; });
         },
         made,
         {"First", "Second"},
         "Second",
         nullptr,
         keyed},
        {"updateIssue", "PATCH", "/api/issues/a", "/api/issues/a", issuePageLoad,
         [this](QString value) -> QCoro::Task<void> {
             UpdateIssueInput input;
             input.title = value;
             co_await issuePage->update(input, IssueDetailStore::fieldsChangedBy(input));
         },
         [this] { return issuePage->issue()->title; }, [this] { return service.issue.title; }},
        {"setFollowing",
         "PUT",
         "/api/follows/issue/a",
         "/api/follows/issue/a",
         [this]() -> QCoro::Task<void> {
             // The follow state is not part of the issue's answer, so it is loaded as a second
             // step. Without that step the text could not tell "not" from "not known yet".
             co_await openIssue();
             co_await issuePage->loadFollowState();
         },
         [this](QString value) -> QCoro::Task<void> {
             co_await issuePage->setFollowing(value == "following");
         },
         [this] {
             return QString(issuePage->following() && issuePage->following()->following ? "following"
                                                                                        : "not");
         },
         [this] {
             return QString(service.held["/api/follows/issue/a"].record.value("following").toBool()
                                ? "following"
                                : "not");
         },
         {"not", "following", "not"},
         {"following", "not"},
         "following"},
        {"addComment",
         "POST",
         "/api/issues/a/comments",
         "/api/issues/a",
         issuePageLoad,
         [this](QString value) -> QCoro::Task<void> { co_await issuePage->addComment(value); },
         [this] {
             return joined(issuePage->detail()->comments, [](const IssueComment& c) { return c.bodyMd; });
         },
         [this] { return joined(service.comments, [](const IssueComment& c) { return c.bodyMd; }); },
         made,
         {"First", "Second"},
         "your comment"},
        {"editComment",
         "PATCH",
         "/api/issues/a/comments/c1",
         "/api/issues/a",
         issuePageLoad,
         [this](QString value) -> QCoro::Task<void> { co_await issuePage->editComment("c1", value); },
         [this] {
             return joined(issuePage->detail()->comments, [](const IssueComment& c) { return c.bodyMd; });
         },
         [this] { return joined(service.comments, [](const IssueComment& c) { return c.bodyMd; }); },
         {"Old name", "First", "Second"},
         {"First", "Second"},
         "a comment"},
        {"linkRelation",
         "POST",
         "/api/issues/a/relations",
         "/api/issues/a",
         issuePageLoad,
         [this](QString value) -> QCoro::Task<void> {
             co_await issuePage->linkRelation(value, IssueRelationType(IssueRelationType::blocks));
         },
         [this] {
             return joined(issuePage->detail()->relations,
                           [](const IssueRelation& r) { return r.targetIssueId; });
         },
         [this] { return joined(service.relations, [](const IssueRelation& r) { return r.targetIssueId; }); },
         added,
         {"First", "Second"},
         "the relations"},
        {"removeRelation",
         "DELETE",
         "/api/issues/a/relations/r1",
         "/api/issues/a",
         [this]() -> QCoro::Task<void> {
             // Places the two relations on the service before the page is opened, since the row
             // starts from them. A load like this changes what the service holds; some tests below
             // detect that and treat the row differently.
             for (const char* id : {"r1", "r2"}) {
                 IssueRelation relation;
                 relation.id = id;
                 relation.targetIssueId = "b";
                 relation.relation = IssueRelationType(IssueRelationType::blocks);
                 relation.createdAt = kThen;
                 service.relations.append(relation);
             }
             co_await openIssue();
         },
         [this](QString value) -> QCoro::Task<void> { co_await issuePage->removeRelation(value); },
         [this] {
             return joined(issuePage->detail()->relations, [](const IssueRelation& r) { return r.id; });
         },
         [this] { return joined(service.relations, [](const IssueRelation& r) { return r.id; }); },
         {"r1, r2", "r2", ""},
         {"r1", "r2"},
         "the relations"},
        {"addAttachmentLink",
         "POST",
         "/api/issues/a/attachments",
         "/api/issues/a",
         issuePageLoad,
         [this](QString value) -> QCoro::Task<void> {
             co_await issuePage->addAttachmentLink(value, "https://example.com/" + value);
         },
         [this] {
             return joined(issuePage->detail()->attachments,
                           [](const IssueAttachment& a) { return a.title; });
         },
         [this] { return joined(service.links, [](const IssueAttachment& a) { return a.title; }); },
         added,
         {"First", "Second"},
         "the links"},
        {"removeAttachment",
         "DELETE",
         "/api/issues/a/attachments/l1",
         "/api/issues/a",
         [this]() -> QCoro::Task<void> {
             for (const char* id : {"l1", "l2"}) {
                 IssueAttachment link;
                 link.id = id;
                 link.issueId = "a";
                 link.title = id;
                 link.kind = AttachmentKind(AttachmentKind::link);
                 link.url = QString("https://example.com/") + id;
                 link.createdAt = link.updatedAt = kThen;
                 service.links.append(link);
             }
             co_await openIssue();
         },
         [this](QString value) -> QCoro::Task<void> { co_await issuePage->removeAttachment(value); },
         [this] {
             return joined(issuePage->detail()->attachments, [](const IssueAttachment& a) { return a.id; });
         },
         [this] { return joined(service.links, [](const IssueAttachment& a) { return a.id; }); },
         {"l1, l2", "l2", ""},
         {"l1", "l2"},
         "the attachments"},
        {"uploadAttachment",
         "POST",
         "/api/issues/a/attachments/uploads",
         {},
         issuePageLoad,
         [this](QString value) -> QCoro::Task<void> {
             // The file's bytes and name both come from the value, so the two uploads differ in
             // content and title: "First.pdf" and "Second.pdf".
             co_await issuePage->uploadAttachment("%PDF " + value.toUtf8(), value + ".pdf");
         },
         [this] {
             return joined(issuePage->detail()->attachments,
                           [](const IssueAttachment& a) { return a.title; });
         },
         [this] { return joined(service.links, [](const IssueAttachment& a) { return a.title; }); },
         {"", "First.pdf", "First.pdf, Second.pdf"},
         {"First", "Second"},
         "Second.pdf",
         nullptr,
         keyed},
        {"createDownloadTicket",
         "POST",
         "/api/issues/a/attachments/f1/download-ticket",
         {},
         issuePageLoad,
         [this](QString) -> QCoro::Task<void> {
             // Asks for the ticket as the page does, with the store as the object it is asked for.
             // There is nothing to compare afterwards, so the row's texts are all empty; what
             // counts is how often the request arrived.
             co_await downloadTicket(stores->api(), stores->workspace(), stores.get(),
                                     AttachmentTarget::issue("a"), "f1");
         },
         [] { return QString(); },
         [] { return QString(); },
         {"", "", ""},
         {"", ""},
         {},
         ticket,
         ticketRead},
        {"addRecordAttachmentLink",
         "POST",
         "/api/projects/p1/attachments",
         "/api/projects/p1/attachments",
         linksLoad,
         [this](QString value) -> QCoro::Task<void> {
             co_await projectLinks->attachLink(value, "https://example.com/" + value);
         },
         [this] {
             return joined(projectLinks->attachments(), [](const RecordAttachment& a) { return a.title; });
         },
         [this] { return joined(service.projectLinks, [](const RecordAttachment& a) { return a.title; }); },
         added,
         {"First", "Second"},
         "the links"},
        {"removeRecordAttachment",
         "DELETE",
         "/api/projects/p1/attachments/pl1",
         "/api/projects/p1/attachments",
         [this]() -> QCoro::Task<void> {
             // Two links are placed on the service first, as for the relations. Their titles equal
             // their ids, and the ids are what the row compares.
             for (const char* id : {"pl1", "pl2"}) {
                 RecordAttachment link;
                 link.id = id;
                 link.projectId = QString("p1");
                 link.title = id;
                 link.kind = AttachmentKind(AttachmentKind::link);
                 link.url = QString("https://example.com/") + id;
                 link.createdAt = link.updatedAt = kThen;
                 service.projectLinks.append(link);
             }
             co_await openProjectLinks();
         },
         [this](QString value) -> QCoro::Task<void> { co_await projectLinks->removeAttachment(value); },
         [this] {
             return joined(projectLinks->attachments(), [](const RecordAttachment& a) { return a.id; });
         },
         [this] { return joined(service.projectLinks, [](const RecordAttachment& a) { return a.id; }); },
         {"pl1, pl2", "pl2", ""},
         {"pl1", "pl2"},
         "the links"},
        {"uploadRecordAttachment",
         "POST",
         "/api/projects/p1/attachments/uploads",
         {},
         linksLoad,
         [this](QString value) -> QCoro::Task<void> {
             co_await projectLinks->upload("%PDF " + value.toUtf8(), value + ".pdf");
         },
         [this] {
             return joined(projectLinks->attachments(), [](const RecordAttachment& a) { return a.title; });
         },
         [this] { return joined(service.projectLinks, [](const RecordAttachment& a) { return a.title; }); },
         {"", "First.pdf", "First.pdf, Second.pdf"},
         {"First", "Second"},
         "Second.pdf",
         nullptr,
         keyed},
        {"createRecordDownloadTicket",
         "POST",
         "/api/projects/p1/attachments/f1/download-ticket",
         {},
         linksLoad,
         [this, project](QString) -> QCoro::Task<void> {
             // As the attachments section asks for it, through the workspace's stores.
             co_await downloadTicket(stores->api(), stores->workspace(), stores.get(), project, "f1");
         },
         [] { return QString(); },
         [] { return QString(); },
         {"", "", ""},
         {"", ""},
         {},
         ticket,
         ticketRead},
        // Planning.
        {"createProject",
         "POST",
         "/api/projects",
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         nullptr,
         nullptr,
         "no page creates a project: only the assistant's card does, on its own road"},
        {"updateProject", "PATCH", "/api/projects/p1", "/api/projects/p1", projectPageLoad,
         [this](QString value) -> QCoro::Task<void> {
             UpdateProjectInput input;
             input.name = value;
             co_await projectPage->update(input);
         },
         [this] { return projectPage->project()->name; }, heldField("/api/projects/p1", "name")},
        {"createMilestone",
         "POST",
         "/api/projects/p1/milestones",
         "/api/projects/p1",
         projectPageLoad,
         [this](QString value) -> QCoro::Task<void> {
             // The service cannot say which of the milestones it lists is the one just sent, so
             // after a lost answer this row expects both: the list shows it, and the person hears
             // that it may not have been saved.
             MilestoneInput input;
             input.name = value;
             co_await projectPage->createMilestone(input);
         },
         [this] {
             return joined(projectPage->detail()->milestones,
                           [](const ProjectMilestone& m) { return m.name; });
         },
         listedUnder("/api/projects/p1/milestones", "name"),
         {"Beta", "Beta, First", "Beta, First, Second"},
         {"First", "Second"},
         "Second",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"updateMilestone",
         "PATCH",
         "/api/projects/p1/milestones/ms1",
         "/api/projects/p1",
         projectPageLoad,
         [this](QString value) -> QCoro::Task<void> {
             UpdateMilestoneInput input;
             // Goes out as a boolean and comes back as an instant: the service stores
             // "completedAt" for "done" and null for "open". Both texts are derived from whether
             // that instant is there.
             input.completed = value == "done";
             co_await projectPage->updateMilestone("ms1", input);
         },
         [this] {
             const auto& milestones = projectPage->detail()->milestones;
             return milestones.isEmpty() ? QString("none") : milestones.first().completedAt ? "done" : "open";
         },
         [this] {
             const QJsonValue at =
                 service.held["/api/projects/p1/milestones/ms1"].record.value("completedAt");
             return QString(at.isNull() || at.isUndefined() ? "open" : "done");
         },
         {"open", "done", "open"},
         {"done", "open"},
         "Beta"},
        {"deleteMilestone",
         "DELETE",
         "/api/projects/p1/milestones/ms1",
         "/api/projects/p1",
         projectPageLoad,
         [this](QString) -> QCoro::Task<void> { co_await projectPage->deleteMilestone("ms1"); },
         [this] {
             return joined(projectPage->detail()->milestones,
                           [](const ProjectMilestone& m) { return m.name; });
         },
         listedUnder("/api/projects/p1/milestones", "name"),
         {"Beta", "", ""},
         {"", ""},
         "Beta",
         nullptr,
         nullptr,
         nullptr,
         false,
         [this]() -> QCoro::Task<void> {
             // A change of the milestone made ahead of its removal. It has the same path, so it
             // can hold the removal back in the queue, and it leaves the name "Beta" that the row
             // compares.
             UpdateMilestoneInput input;
             input.completed = true;
             co_await projectPage->updateMilestone("ms1", input);
         }},
        {"postProjectUpdate",
         "POST",
         "/api/projects/p1/updates",
         "/api/projects/p1",
         projectPageLoad,
         [this](QString value) -> QCoro::Task<void> {
             co_await projectPage->postStatusUpdate(Health(Health::onTrack), value);
         },
         [this] {
             return joined(projectPage->detail()->updates, [](const ProjectUpdate& u) { return u.bodyMd; });
         },
         listedUnder("/api/projects/p1/updates", "bodyMd"),
         made,
         {"First", "Second"},
         "status update",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"editProjectUpdate",
         "PATCH",
         "/api/projects/p1/updates/u1",
         "/api/projects/p1",
         projectPageLoad,
         [this](QString value) -> QCoro::Task<void> {
             co_await projectPage->editStatusUpdate("u1", Health(Health::onTrack), value);
         },
         [this] {
             return joined(projectPage->detail()->updates, [](const ProjectUpdate& u) { return u.bodyMd; });
         },
         heldField("/api/projects/p1/updates/u1", "bodyMd"),
         {"Old name", "First", "Second"},
         {"First", "Second"},
         "status update"},
        {"createCycle",
         "POST",
         "/api/cycles",
         "/api/cycles",
         [this]() -> QCoro::Task<void> { co_await stores->cycles()->refresh(); },
         [this](QString value) -> QCoro::Task<void> {
             CreateCycleInput input;
             input.teamKey = "ORVN";
             input.name = value;
             input.startsAt = kThen;
             input.endsAt = kExpiry;
             co_await stores->cycles()->createCycle(input);
         },
         [this] {
             return joined(stores->cycles()->cycles(), [](const Cycle& c) { return c.name.value_or(""); });
         },
         listedUnder("/api/cycles", "name"),
         made,
         {"First", "Second"},
         "the new cycle",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"updateCycle", "PATCH", "/api/cycles/y1", "/api/cycles/y1",
         [this]() -> QCoro::Task<void> { co_await stores->cycles()->refresh(); },
         [this](QString value) -> QCoro::Task<void> {
             UpdateCycleInput input;
             input.name = value;
             co_await stores->cycles()->updateCycle("y1", input);
         },
         [this] { return stores->cycles()->cycles().first().name.value_or("none"); },
         heldField("/api/cycles/y1", "name")},
        {"closeCycle",
         "POST",
         "/api/cycles/y1/close",
         "/api/cycles/y1",
         [this]() -> QCoro::Task<void> { co_await stores->cycles()->refresh(); },
         [this](QString) -> QCoro::Task<void> {
             // Closing takes no value, so the row closes twice. The second leaves the cycle as it
             // is, which is why the last two texts are both "completed".
             const CloseCycleInput close;
             co_await stores->cycles()->closeCycle("y1", close);
         },
         [this] { return stores->cycles()->cycles().first().status.wireValue(); },
         heldField("/api/cycles/y1", "status"),
         {"active", "completed", "completed"},
         {"", ""}},
        {"createInitiative",
         "POST",
         "/api/initiatives",
         "/api/initiatives",
         [this]() -> QCoro::Task<void> { co_await stores->initiatives()->refresh(); },
         [this](QString value) -> QCoro::Task<void> {
             CreateInitiativeInput input;
             input.name = value;
             co_await stores->initiatives()->create(input);
         },
         [this] {
             return joined(stores->initiatives()->initiatives(), [](const Initiative& i) { return i.name; });
         },
         listedUnder("/api/initiatives", "name"),
         made,
         {"First", "Second"},
         "Second",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"updateInitiative", "PATCH", "/api/initiatives/i1", "/api/initiatives/i1",
         [this]() -> QCoro::Task<void> { co_await stores->initiatives()->refresh(); },
         [this](QString value) -> QCoro::Task<void> {
             UpdateInitiativeInput input;
             input.name = value;
             co_await stores->initiatives()->update("i1", input);
         },
         [this] { return stores->initiatives()->initiatives().first().name; },
         heldField("/api/initiatives/i1", "name")},
        {"postInitiativeUpdate",
         "POST",
         "/api/initiatives/i1/updates",
         "/api/initiatives/i1",
         [this]() -> QCoro::Task<void> {
             // The list comes first and the detail after it; the updates that the row reads are
             // part of the detail. A detail that was not loaded would read as an empty list here.
             co_await stores->initiatives()->refresh();
             co_await stores->initiatives()->loadDetail("i1");
         },
         [this](QString value) -> QCoro::Task<void> {
             co_await stores->initiatives()->postUpdate("i1", Health(Health::onTrack), value);
         },
         [this] {
             return joined(stores->initiatives()->details().value("i1").updates,
                           [](const InitiativeUpdate& u) { return u.bodyMd; });
         },
         listedUnder("/api/initiatives/i1/updates", "bodyMd"),
         made,
         {"First", "Second"},
         "status update",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"editInitiativeUpdate",
         "PATCH",
         "/api/initiatives/i1/updates/iu1",
         "/api/initiatives/i1",
         [this]() -> QCoro::Task<void> {
             co_await stores->initiatives()->refresh();
             co_await stores->initiatives()->loadDetail("i1");
         },
         [this](QString value) -> QCoro::Task<void> {
             co_await stores->initiatives()->editUpdate("i1", "iu1", Health(Health::onTrack), value);
         },
         [this] {
             return joined(stores->initiatives()->details().value("i1").updates,
                           [](const InitiativeUpdate& u) { return u.bodyMd; });
         },
         heldField("/api/initiatives/i1/updates/iu1", "bodyMd"),
         {"Old name", "First", "Second"},
         {"First", "Second"},
         "status update"},
        // Clients.
        {"createCompany",
         "POST",
         "/api/companies",
         "/api/companies",
         clientsLoad,
         [this](QString value) -> QCoro::Task<void> {
             CreateCompanyInput input;
             input.name = value;
             co_await stores->clients()->createCompany(input);
         },
         [this] { return joined(stores->clients()->companies(), [](const Company& c) { return c.name; }); },
         listedUnder("/api/companies", "name"),
         made,
         {"First", "Second"},
         "Second",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"updateCompany", "PATCH", "/api/companies/k1", "/api/companies/k1", clientsLoad,
         [this](QString value) -> QCoro::Task<void> {
             // The clients' lists are refreshed as one, so the row reads the first company of the
             // list although the write names it by id; the service holds a single one.
             UpdateCompanyInput input;
             input.name = value;
             co_await stores->clients()->updateCompany("k1", input);
         },
         [this] { return stores->clients()->companies().first().name; },
         heldField("/api/companies/k1", "name")},
        {"createContact",
         "POST",
         "/api/contacts",
         "/api/contacts",
         clientsLoad,
         [this](QString value) -> QCoro::Task<void> {
             CreateContactInput input;
             input.name = value;
             co_await stores->clients()->createContact(input);
         },
         [this] { return joined(stores->clients()->contacts(), [](const Contact& c) { return c.name; }); },
         listedUnder("/api/contacts", "name"),
         made,
         {"First", "Second"},
         "Second",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"updateContact", "PATCH", "/api/contacts/c1", "/api/contacts/c1", clientsLoad,
         [this](QString value) -> QCoro::Task<void> {
             UpdateContactInput input;
             input.name = value;
             co_await stores->clients()->updateContact("c1", input);
         },
         [this] { return stores->clients()->contacts().first().name; },
         heldField("/api/contacts/c1", "name")},
        {"createDeal",
         "POST",
         "/api/deals",
         "/api/deals",
         clientsLoad,
         [this](QString value) -> QCoro::Task<void> {
             CreateDealInput input;
             input.name = value;
             co_await stores->clients()->createDeal(input);
         },
         [this] { return joined(stores->clients()->deals(), [](const Deal& d) { return d.name; }); },
         listedUnder("/api/deals", "name"),
         made,
         {"First", "Second"},
         "Second",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"updateDeal", "PATCH", "/api/deals/d1", "/api/deals/d1", clientsLoad,
         [this](QString value) -> QCoro::Task<void> {
             UpdateDealInput input;
             input.name = value;
             co_await stores->clients()->updateDeal("d1", input);
         },
         [this] { return stores->clients()->deals().first().name; }, heldField("/api/deals/d1", "name")},
        {"moveDeal",
         "POST",
         "/api/deals/d1/move",
         "/api/deals/d1",
         clientsLoad,
         [this](QString value) -> QCoro::Task<void> { co_await stores->clients()->moveDeal("d1", value); },
         [this] { return stores->clients()->deals().first().stageId; },
         heldField("/api/deals/d1", "stageId"),
         {"lead", "won", "lost"},
         {"won", "lost"}},
        {"createNote",
         "POST",
         "/api/notes",
         "/api/notes",
         clientsLoad,
         [this](QString value) -> QCoro::Task<void> {
             CreateNoteInput input;
             input.title = value;
             co_await stores->clients()->createNote(input);
         },
         [this] { return joined(stores->clients()->notes(), [](const Note& n) { return n.title; }); },
         listedUnder("/api/notes", "title"),
         made,
         {"First", "Second"},
         "Second",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"updateNote", "PATCH", "/api/notes/n1", "/api/notes/n1", clientsLoad,
         [this](QString value) -> QCoro::Task<void> {
             UpdateNoteInput input;
             input.title = value;
             co_await stores->clients()->updateNote("n1", input);
         },
         [this] { return stores->clients()->notes().first().title; }, heldField("/api/notes/n1", "title")},
        {"setNoteFavorite",
         "POST",
         "/api/notes/n1/favorite",
         "/api/notes/n1",
         clientsLoad,
         [this](QString value) -> QCoro::Task<void> {
             // The flag travels in the method, POST to set and DELETE to clear, which is why the
             // tests match this write by its path and leave the method open.
             co_await stores->clients()->setNoteFavorite("n1", value == "favourite");
         },
         [this] { return QString(stores->clients()->notes().first().isFavorite ? "favourite" : "plain"); },
         [this] {
             return QString(service.held["/api/notes/n1"].record.value("isFavorite").toBool() ? "favourite"
                                                                                              : "plain");
         },
         {"plain", "favourite", "plain"},
         {"favourite", "plain"}},
        {"createActivity",
         "POST",
         "/api/crm/activities",
         "/api/waiting",
         [this]() -> QCoro::Task<void> { co_await stores->actions()->refresh(); },
         [this](QString value) -> QCoro::Task<void> {
             ActivityInput input;
             input.title = value;
             input.dueAt = kExpiry;
             co_await stores->actions()->createFollowUp(input);
         },
         [this] {
             // A new follow-up has no page of its own; it is shown as a waiting item. That makes
             // "/api/waiting" the list to be read back, while the service's side is read from its
             // activities.
             return joined(stores->actions()->list()->items, [](const WaitingItem& i) { return i.title; });
         },
         listedUnder("/api/crm/activities", "title"),
         {"Call back", "Call back, First", "Call back, First, Second"},
         {"First", "Second"},
         "Second",
         nullptr,
         nullptr,
         nullptr,
         true},
        {"updateActivity",
         "PUT",
         "/api/crm/activities/f1",
         "/api/crm/activities/f1",
         [this]() -> QCoro::Task<void> { co_await stores->actions()->refresh(); },
         [this](QString value) -> QCoro::Task<void> { co_await changeFollowUp(value); },
         [this] { return waitingFollowUp(); },
         [this] {
             // Completed is asked first, since a completed activity still has its due date.
             // Otherwise the encoded date is compared with the original one, text against text.
             const QJsonObject& held = service.held["/api/crm/activities/f1"].record;
             if (held.value("status") == "completed")
                 return QString("completed");
             return QString(held.value("dueAt").toString() == OrvaneCoding::formatISO8601(kExpiry)
                                ? "open"
                                : "open later");
         },
         {"open", "open later", "completed"},
         {"later", "completed"},
         "Call back"},
        // Inbox and actions.
        {"setNotificationRead",
         "PATCH",
         "/api/notifications/m1",
         "/api/notifications",
         [this]() -> QCoro::Task<void> { co_await stores->inbox()->refresh(); },
         [this](QString value) -> QCoro::Task<void> {
             co_await stores->inbox()->setRead("m1", value == "read");
             // `setRead` ends normally even when the service refused, so the error it left in the
             // store is raised here. Without this the row would report success in each case that
             // expects a failure.
             co_await inboxOutcome();
         },
         [this] { return QString(stores->inbox()->notifications().first().isUnread() ? "unread" : "read"); },
         [this] {
             return QString(Service::isUnread(service.held["/api/notifications/m1"].record) ? "unread"
                                                                                            : "read");
         },
         {"unread", "read", "unread"},
         {"read", "unread"},
         "read mark"},
        {"markAllNotificationsRead",
         "POST",
         "/api/notifications/read-all",
         "/api/notifications/unread-count",
         [this]() -> QCoro::Task<void> { co_await stores->inbox()->refresh(); },
         [this](QString) -> QCoro::Task<void> {
             co_await stores->inbox()->markAllRead();
             co_await inboxOutcome();
         },
         [this] { return QStringLiteral("%1 unread").arg(stores->inbox()->unreadCount()); },
         [this] {
             // There is one notification, so the count is 1 or 0. The page's side prints the count
             // that the store keeps, which has to follow without the list being read again.
             return QStringLiteral("%1 unread")
                 .arg(Service::isUnread(service.held["/api/notifications/m1"].record));
         },
         {"1 unread", "0 unread", "0 unread"},
         {"", ""},
         "read marks"},
        {"resolveWaiting",
         "POST",
         "/api/waiting/w1/resolve",
         "/api/waiting",
         [this]() -> QCoro::Task<void> { co_await stores->actions()->refresh(); },
         [this](QString) -> QCoro::Task<void> {
             // The resolution leaves the activity alone and marks the item itself, the other of
             // the two ways in which `read` drops it from the waiting list.
             co_await stores->actions()->resolve("w1", WaitingResolution::noActionNeeded());
         },
         [this] { return QStringLiteral("%1 waiting").arg(stores->actions()->list()->items.size()); },
         [this] { return QStringLiteral("%1 waiting").arg(service.waitingResolved ? 0 : 1); },
         {"1 waiting", "0 waiting", "0 waiting"},
         {"", ""},
         "Call back"},
        // Preferences.
        {"updatePreferences",
         "PATCH",
         "/api/account/preferences",
         "/api/account/preferences",
         [this]() -> QCoro::Task<void> { co_await stores->preferences()->refresh(); },
         [this](QString value) -> QCoro::Task<void> {
             co_await stores->preferences()->setFirstDayOfWeek(value.toInt());
         },
         [this] { return QString::number(stores->preferences()->preferences()->firstDayOfWeek); },
         heldField("/api/account/preferences", "firstDayOfWeek"),
         {"0", "1", "2"},
         {"1", "2"},
         "preferences"},
    };
}

// Every write a page sends, each row through its page's store, in five cases. Two quick writes
// with the first answer late go out in order and the page ends on the newer. A write queued behind
// a late answer when the person switches workspaces is not sent to the other workspace, and the
// person is told which change was dropped. A refusal leaves the page as the service holds it and
// says why. A lost answer is read back; when the read-back is lost too, the person is told the
// change may not have been saved, never to try again. In each, the service got the write once
// (one safe to repeat may have reached it more often, to the same effect).
TEST_F(LostAnswerRoadPageTest, EveryPageWriteKeepsItsOrderItsWorkspaceAndTheTruth) {
    stores = services->stores();
    // Waits for a write and returns what it threw, or null. The variants judge failures after
    // other checks, so a thrown one must not end the case.
    const auto outcome = [](QCoro::Task<void>&& task) {
        std::exception_ptr failure;
        try {
            await(std::move(task));
        } catch (...) {
            failure = std::current_exception();
        }
        return failure;
    };
    const auto told = [](const std::exception_ptr& failure) {
        return PresentableError::from(failure).message();
    };
    enum class Variant { late, switched, refused, lost, cut, firstCopyLost, readBackLost };
    // The order matters little to the rows, as each variant starts from `reset`, but the second
    // one leaves the workspace and has to bring the person back before the next begins.
    const std::pair<Variant, const char*> variants[] = {
        {Variant::late, "two quick writes, the first answer late"},
        {Variant::switched, "a switch with a write queued"},
        {Variant::refused, "refused"},
        {Variant::lost, "answer lost"},
        {Variant::cut, "a success whose answer comes cut short"},
        {Variant::firstCopyLost, "first copy's answer lost, the second's answered"},
        {Variant::readBackLost, "answer and read-back lost"}};
    for (const PageRow& row : rows()) {
        if (row.noPage)
            continue;
        // Any write to the row's path: a favourite is set with a POST and cleared with a DELETE.
        const auto sameWrite = [path = row.path](const RecordedRequest& request) {
            // Matching by path alone also catches the change made ahead of a removal, which is a
            // PATCH to the path the removal will use, so it is the one whose answer gets held.
            return request.method != "GET" && request.path() == path;
        };
        const auto received = [&] {
            int n = 0;
            for (const RecordedRequest& request : service.server.requests())
                n += sameWrite(request) ? 1 : 0;
            return n;
        };
        for (const auto& [variant, variantName] : variants) {
            SCOPED_TRACE(std::string(row.call) + ", " + variantName);
            // Only a write the stack may send again has a second copy: a send-once write's one
            // copy losing its answer is the lost case.
            const bool resent = declaredWrite(QString::fromLatin1(row.call))->repeat == WriteRepeat::safe;
            // A variant that has no meaning for a row is left out: no queue without a second
            // write, no lost read-back where nothing is read, no second copy of a write that is
            // sent once.
            if ((variant == Variant::switched && row.noSecondWrite) ||
                (variant == Variant::readBackLost && row.noReadBack) ||
                (variant == Variant::firstCopyLost && !resent))
                continue;
            reset();
            await(row.load());
            // Page and service must both show the starting text, or the later comparisons would
            // say nothing. These checks stop the test, since a wrong start would make each variant
            // after it fail for the same reason.
            ASSERT_EQ(row.shown(), row.values[0]);
            ASSERT_EQ(row.held(), row.values[0]);
            service.server.clear();
            const QString& first = row.inputs[0];
            if (variant == Variant::late || variant == Variant::switched) {
                // A removal counts as two writes because of the change ahead of it. A ticket,
                // which has neither, makes one write and merely gets its answer late.
                const bool two = !row.noSecondWrite || row.ahead;
                service.hold = std::make_shared<test::AnswerHold>();
                service.holdWhen = sameWrite;
                bool secondBeforeRelease = false;
                // Answers nothing and only watches: a further request for the path that arrives
                // while the first answer is held means that the queue let it overtake.
                service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                    if (sameWrite(request) && received() > 1)
                        secondBeforeRelease = secondBeforeRelease || !service.hold->released();
                    return std::nullopt;
                };
                auto one = row.ahead ? row.ahead() : row.write(first);
                std::optional<QCoro::Task<void>> second;
                if (row.ahead)
                    second.emplace(row.write(first));
                else if (two)
                    second.emplace(row.write(row.inputs[1]));
                // What the page and the service hold once both writes landed, and once the first did.
                const QString& both = row.values[row.ahead ? 1 : two ? 2 : 1];
                const QString& firstOnly = row.values[row.ahead ? 0 : 1];
                ASSERT_TRUE(QTest::qWaitFor([&] { return received() >= 1; }, 5000));
                if (two) { // nothing more may go out while the first answer is held
                    // Gives a wrongly sent second write 50 ms to appear. Silence is what is
                    // expected here, so this wait runs its full length in a passing test and is
                    // kept short.
                    EXPECT_FALSE(QTest::qWaitFor([&] { return received() >= 2; }, 50));
                }
                QStringList dropped; // what the application hears, whichever page made the write
                // Listens to the road of the workspace and not to the page, as the application
                // does, since the page may be closed by the time a write is dropped.
                const QMetaObject::Connection hearing = QObject::connect(
                    &RecordWrites::of(services->workspace(), services.get()), &RecordWrites::writeDropped,
                    [&](const QString& message) { dropped.append(message); });
                if (variant == Variant::switched)
                    await(services->workspace()->switchTo("ws2"));
                // In the variant with a switch, the person is in "ws2" by now. The first write was
                // sent from "ws1" and is answered as usual; the one behind it has lost its turn.
                service.hold->release();
                std::exception_ptr oneFailed = outcome(std::move(one));
                // The inbox shows one failure for all its writes: once a switch dropped the queued
                // write, the first, answered after it, reads that drop as the page's failure.
                const bool failureShared = row.path.startsWith(QStringLiteral("/api/notifications"));
                if (variant == Variant::switched && failureShared && isDroppedWriteFailure(oneFailed))
                    oneFailed = nullptr;
                const std::exception_ptr twoFailed = two ? outcome(std::move(*second)) : nullptr;
                QObject::disconnect(hearing);
                service.before = nullptr;
                EXPECT_FALSE(secondBeforeRelease);
                EXPECT_EQ(oneFailed, nullptr) << describe(oneFailed);
                for (const RecordedRequest& request : service.server.requests()) {
                    if (sameWrite(request)) {
                        // Checked for each copy: a write that was queued in "ws1" and sent after
                        // the switch would carry the other workspace's id, or change a record of
                        // the same id there.
                        EXPECT_EQ(request.header("x-workspace-id"), QByteArray("ws1"));
                    }
                }
                if (variant == Variant::late) {
                    EXPECT_EQ(twoFailed, nullptr) << describe(twoFailed);
                    EXPECT_TRUE(dropped.isEmpty());
                    EXPECT_EQ(row.held(), both);
                    EXPECT_EQ(row.shown(), both);
                } else {
                    ASSERT_NE(twoFailed, nullptr);
                    EXPECT_TRUE(told(twoFailed).contains(row.named)) << told(twoFailed).toStdString();
                    EXPECT_TRUE(told(twoFailed).contains("switched workspaces"))
                        << told(twoFailed).toStdString();
                    // The person hears of the dropped write once, in the same words the page got
                    // as its failure. Two messages, or one that differs, would fail here.
                    EXPECT_EQ(dropped, QStringList{told(twoFailed)});
                    EXPECT_EQ(row.held(), firstOnly);
                    EXPECT_EQ(row.shown(), firstOnly);
                    EXPECT_LE(received(), 2); // the first, resent at most once
                    // Returning makes new stores, so the member is looked up again. The row's load
                    // then opens its page in them.
                    await(services->workspace()->switchTo("ws1"));
                    stores = services->stores();
                }
                continue;
            }
            // The read-back may fail only once the write has come through, because the same path
            // was read to open the page. The flag also proves that the write reached the service.
            bool written = false;
            service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                if (sameWrite(request)) {
                    written = true;
                    if (variant == Variant::refused)
                        return ScriptedResponse::json(422, R"({"error":{"message":"Not allowed"}})");
                } else if (written && variant == Variant::readBackLost && request.method == "GET" &&
                           request.path() == row.readAt) {
                    return ScriptedResponse::json(503, R"({"error":{"message":"Unavailable"}})");
                }
                return std::nullopt;
            };
            // Told to lose one answer, the relay lets the second copy's through. `loseAnswerOf`
            // would go on losing the answers of a repeatable write, and the case would become that
            // of a lost answer.
            if (variant == Variant::firstCopyLost)
                relay.loseAnswers(sameWrite, 1);
            else if (variant == Variant::cut)
                service.cutWhen = sameWrite;
            else if (variant != Variant::refused)
                loseAnswerOf(row.method, row.path);
            // The write is awaited while the answers are still being lost, so the read-back or the
            // stack's repeats happen inside this call. The relay is set back to passing everything
            // before the result is judged.
            std::exception_ptr failure = outcome(row.write(first));
            relay.loseAnswers({}, 0);
            service.cutWhen = nullptr;
            EXPECT_TRUE(written);
            expectReceivedAsDeclared(received(), *declaredWrite(QString::fromLatin1(row.call)));
            switch (variant) {
            case Variant::refused:
                ASSERT_NE(failure, nullptr);
                EXPECT_TRUE(told(failure).contains("Not allowed")) << told(failure).toStdString();
                // A refusal changed nothing, so the service still has the first text, and the page
                // has to return to it from whatever it showed while saving.
                EXPECT_EQ(row.held(), row.values[0]);
                EXPECT_EQ(row.shown(), row.values[0]);
                break;
            case Variant::firstCopyLost:
                // The second copy's answer ("not found" after a removal) is not the outcome: what
                // the first copy did is.
                EXPECT_EQ(failure, nullptr) << describe(failure);
                EXPECT_EQ(row.held(), row.values[1]);
                EXPECT_EQ(row.shown(), row.values[1]);
                break;
            case Variant::lost:
            case Variant::cut: // the service acted; what it answered cannot be read
                // For writes with a key and for tickets the connection error reaches the person,
                // who tries again. The second try is the same call with the same value, and the
                // row's text after it must show one record, not two.
                if (row.noReadBack) {
                    // Safe to send again: the person may, and it is made once. After an answer
                    // that came but could not be read, the road sends it again itself.
                    EXPECT_TRUE(variant != Variant::cut || !failure) << describe(failure);
                    if (failure)
                        failure = outcome(row.write(first));
                    EXPECT_EQ(failure, nullptr) << describe(failure);
                } else if (row.listedUnconfirmed) {
                    ASSERT_NE(failure, nullptr);
                    // The creation is there and is listed, but the list cannot prove that it is
                    // this one. The words must not invite another try, as that could make a second
                    // record.
                    EXPECT_TRUE(isUnconfirmedWriteFailure(failure)) << describe(failure);
                    EXPECT_TRUE(told(failure).contains("may not have been saved"))
                        << told(failure).toStdString();
                    EXPECT_FALSE(told(failure).contains("try again")) << told(failure).toStdString();
                } else {
                    EXPECT_EQ(failure, nullptr) << describe(failure);
                }
                EXPECT_EQ(row.held(), row.values[1]);
                EXPECT_EQ(row.shown(), row.values[1]);
                break;
            default:
                ASSERT_NE(failure, nullptr);
                EXPECT_TRUE(isUnconfirmedWriteFailure(failure)) << describe(failure);
                EXPECT_TRUE(told(failure).contains("may not have been saved")) << told(failure).toStdString();
                EXPECT_FALSE(told(failure).contains("try again")) << told(failure).toStdString();
                // The service holds the change and the page does not show it: with the answer and
                // the read-back both gone, nothing told the page, so it keeps the last state it
                // knew and says that the outcome is open.
                EXPECT_EQ(row.held(), row.values[1]);
                EXPECT_EQ(row.shown(), row.values[0]); // no word from the service: as it was
                break;
            }
            service.before = nullptr;
        }
    }
}

// Every write the kit sends has its row in a table that drives it through the store a page uses:
// this one, the account's or the sign-in's.
TEST_F(LostAnswerRoadPageTest, EveryWriteTheClientCanSendHasAPageRow) {
    QSet<QString> rowed;
    for (const PageRow& row : rows()) {
        // A second row for the same write would run the whole table again and hide that one of the
        // two was meant for another write.
        EXPECT_FALSE(rowed.contains(row.call)) << row.call << " has two rows";
        rowed.insert(row.call);
    }
    for (const QString& call : test::accountRoadWriteCalls() + test::signInRoadWriteCalls())
        rowed.insert(call);
    QSet<QString> found;
    for (const WriteEndpoint& write : writeEndpoints()) {
        // Writes sent from above the kit are covered by the application program's own tables and
        // are left out on this side.
        if (!test::writesSentAboveTheKit().contains(write.name))
            found.insert(write.name.toString());
    }
    ASSERT_GT(found.size(), 0);
    QStringList missing, unknown;
    for (const QString& call : found) {
        if (!rowed.contains(call))
            missing.append(call);
    }
    std::sort(missing.begin(), missing.end());
    for (const QString& call : rowed) {
        if (!found.contains(call))
            unknown.append(call);
    }
    std::sort(unknown.begin(), unknown.end());
    // Both directions are compared. `missing` names a declared write without a row, and `unknown`
    // a row whose write is no longer declared. Sorting keeps the message the same from run to run.
    EXPECT_EQ(missing, QStringList()) << "no row drives these through a page";
    EXPECT_EQ(unknown, QStringList()) << "rows for writes the client cannot send";
}

namespace {

// Runs `task` to its end, keeping its failure, and says when it has ended.
QCoro::Task<void> runToEnd(QCoro::Task<void> task, std::shared_ptr<bool> done,
                           std::shared_ptr<std::exception_ptr> failure) {
    // The failure is stored before `done` is set, so whoever sees `done` can read it. Nothing is
    // thrown out of here: the wrapped task ends normally and its outcome is taken from the shared
    // pointers, which stay valid if the `Running` object goes first.
    try {
        co_await std::move(task);
    } catch (...) {
        *failure = std::current_exception();
    }
    *done = true;
}

// Runs the event loop until `done`, waking on each event rather than every few milliseconds.
bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    // The condition is looked at before the deadline, so one that already holds returns true even
    // with no time left. A wait that ran out returns false and leaves the judgement to the caller.
    const QDeadlineTimer deadline(ms);
    QTimer wake; // so that a wait with nothing to handle still looks at the deadline
    // `WaitForMoreEvents` sleeps until something happens. In a quiet loop that might be long after
    // the deadline; the timer makes an event every 50 ms, which bounds how late the check can be.
    wake.start(50);
    QEventLoop loop;
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        // Objects given to `deleteLater` are not destroyed by a loop run by hand at this level, so
        // their deletion is asked for explicitly. Otherwise replaced stores and replies would pile
        // up during the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// A task that is under way together with what can be asked about it without awaiting it. The race
// cases need this, because they have to look at the page while a read and a write are both
// unfinished.
struct Running {
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    std::shared_ptr<std::exception_ptr> failure = std::make_shared<std::exception_ptr>();
    std::optional<QCoro::Task<void>> task;

    // The task is already running when it is passed in, and wrapping it starts the bookkeeping at
    // once. A task that has ended by then sets `done` before the constructor returns.
    explicit Running(QCoro::Task<void> started) { task.emplace(runToEnd(std::move(started), done, failure)); }
    bool ended(int ms = 5000) const {
        return waitUntil([this] { return *done; }, ms);
    }
};

} // namespace

// Every page write against the page's own read of the record, asked before the write and answered
// by the service at once, with its answer delivered at each point of one or two writes: after the
// first landed but before its answer, after its answer (and before a second write built on the
// page), after the second landed. The page ends on what the service holds, and the service on what
// the person asked for last.
TEST_F(LostAnswerRoadPageTest, EveryPageWriteStaysOverAReadAnsweredBeforeIt) {
    stores = services->stores();
    enum class Delivered { firstLanded, firstAnswered, betweenWrites, secondLanded };
    // Four moments at which the old answer can arrive. The first and the last fall between a
    // write's landing and its answer, when the page shows a change that it has no confirmation for
    // yet.
    const std::pair<Delivered, const char*> orderings[] = {
        {Delivered::firstLanded, "read delivered after the write landed, before its answer"},
        {Delivered::firstAnswered, "read delivered after the write's answer (no second write)"},
        {Delivered::betweenWrites, "read delivered after the first write's answer, before a second"},
        {Delivered::secondLanded, "read delivered after the second write landed, before its answer"}};
    QStringList unread; // rows whose load reads no record they write, or cannot be asked again
    int ran = 0;
    for (const PageRow& row : rows()) {
        if (row.noPage || row.ahead)
            continue;
        // The record as the store reads it back, or the list it is written under.
        const QStringList readPaths = {row.readAt.section('?', 0, 0), row.path.section('/', 0, -2)};
        const auto sameWrite = [path = row.path](const RecordedRequest& request) {
            return request.method != "GET" && request.path() == path;
        };
        for (const auto& [delivered, orderingName] : orderings) {
            SCOPED_TRACE(std::string(row.call) + ", " + orderingName);
            // Orderings that mention a second write make two, the others one. A row whose write
            // cannot be followed by another leaves out the former, and runs `firstAnswered`, which
            // the rows with two writes cover by `betweenWrites`.
            const int writes =
                delivered == Delivered::betweenWrites || delivered == Delivered::secondLanded ? 2 : 1;
            // A second write built on the page follows a first answered as this one is.
            if ((writes == 2 && row.noSecondWrite) ||
                (delivered == Delivered::firstAnswered && !row.noSecondWrite))
                continue;
            reset();
            await(row.load());
            ASSERT_EQ(row.shown(), row.values[0]);
            service.holds.clear();
            // Armed after the page has loaded, so it picks the read of the second load. The
            // service answers that one from the state before any write.
            const auto read = service.holdNext([readPaths](const RecordedRequest& request) {
                return request.method == "GET" && readPaths.contains(request.path());
            });
            Running reading(row.load());
            // Either the read is parked or the load has ended without making it. Waiting for the
            // first alone would run into the time limit for rows that read nothing of the kind.
            ASSERT_TRUE(waitUntil([&] { return read->met || *reading.done; }));
            // A load that also sets up what the service holds (the relations it starts from) is
            // not a read the page can simply ask again.
            if (!read->met || row.held() != row.values[0]) {
                read->hold->release();
                EXPECT_TRUE(reading.ended());
                // Such a row is noted once and its remaining orderings are skipped by leaving the
                // loop. The answer is released first, as the load could not end otherwise.
                if (!unread.contains(row.call))
                    unread.append(row.call);
                break;
            }
            ++ran;
            const auto deliverRead = [&] {
                read->hold->release();
                EXPECT_TRUE(reading.ended()) << "the read never ended";
            };
            // Each round parks the write's answer after it landed, delivers the read if this
            // ordering asks for it, and lets the answer go. In round 0 the page moves from
            // `values[0]` to `values[1]`, in round 1 to `values[2]`.
            for (int n = 0; n < writes; ++n) {
                const auto written = service.holdNext(sameWrite);
                Running writing(row.write(row.inputs[n]));
                EXPECT_TRUE(waitUntil([&] { return written->met || *writing.done; }));
                EXPECT_TRUE(written->met) << "the write never reached the service";
                if ((delivered == Delivered::firstLanded && n == 0) ||
                    (delivered == Delivered::secondLanded && n == 1))
                    deliverRead();
                written->hold->release();
                EXPECT_TRUE(writing.ended()) << "the write never ended";
                EXPECT_FALSE(*writing.failure)
                    << PresentableError::from(*writing.failure).message().toStdString();
                if (delivered == Delivered::firstAnswered ||
                    (delivered == Delivered::betweenWrites && n == 0)) {
                    deliverRead();
                    // What the next change is made on.
                    EXPECT_EQ(row.shown(), row.values[n + 1]) << "the page as the read is delivered";
                }
            }
            if (!read->hold->released())
                deliverRead();
            // `writes` is also the index of the expected text: 1 after one write, 2 after two. The
            // service is compared as well, since a page that looks right may still have sent an
            // old value.
            EXPECT_EQ(row.held(), row.values[writes]) << "the service";
            EXPECT_EQ(row.shown(), row.values[writes]) << "the page";
            service.holds.clear();
        }
    }
    // At least one row must have been raced. The list printed after it shows which rows were not,
    // so that a growing list does not go unnoticed.
    EXPECT_GT(ran, 0);
    std::cout << "page rows not raced: " << unread.join(", ").toStdString() << "\n";
}

// Every page write whose answer comes only after the person switched to "ws2": what became of it
// (it landed; the service refused it, with its reason; its answer was lost and the road read back)
// is told once, naming the change and the workspace it went to, and nothing of its answer is shown
// or cached in ws2, which shows what it read itself. Answered in its own turn, it tells nothing new.
TEST_F(LostAnswerRoadPageTest, EveryPageWriteAnsweredAfterASwitchIsToldAndNeitherShownNorCachedThere) {
    using Late = RecordWrites::LateOutcome;
    enum class Variant { ownTurn, landed, refused, lost };
    const std::pair<Variant, const char*> variants[] = {{Variant::ownTurn, "answered in its own turn"},
                                                        {Variant::landed, "landed"},
                                                        {Variant::refused, "refused"},
                                                        {Variant::lost, "answer lost, read back"}};
    const auto documents = [&](const QString& workspace) { return documentsOf(dir.path(), workspace); };
    // What the person hears, as the application shows it, from the workspace's road and the account's.
    QList<std::pair<Late, QString>> late;
    QStringList dropped;
    QObject hearing; // ends the hearing with the test
    for (RecordWrites* road :
         {&RecordWrites::of(services->workspace(), services.get()), &services->session()->writes()}) {
        QObject::connect(road, &RecordWrites::answeredAfterItsTurn, &hearing,
                         [&](Late outcome, const QString& title, const QString& message) {
                             late.append({outcome, title + ": " + message});
                         });
        QObject::connect(road, &RecordWrites::writeDropped, &hearing,
                         [&](const QString& message) { dropped.append(message); });
    }
    for (const PageRow& row : rows()) {
        if (row.noPage)
            continue;
        const auto sameWrite = [path = row.path](const RecordedRequest& request) {
            return request.method != "GET" && request.path() == path;
        };
        // A change is named by the record as the page showed it, a creation by what it makes.
        const auto namesIt = [&](const QString& told) {
            // Either name will do: a change speaks of the record it changed, "Old name", while a
            // creation can name only what was entered, "First".
            return told.contains(row.named) || told.contains(row.inputs[0]);
        };
        for (const auto& [variant, variantName] : variants) {
            SCOPED_TRACE(std::string(row.call) + ", " + variantName);
            stores = services->stores();
            reset();
            await(row.load());
            ASSERT_EQ(row.shown(), row.values[0]);
            service.server.clear();
            late.clear();
            dropped.clear();
            // All variants start the same way, with the answer to the write parked after the
            // service acted or refused. In the first one it is released without a switch, which
            // gives the comparison for the other three.
            service.hold = std::make_shared<test::AnswerHold>();
            service.holdWhen = sameWrite;
            service.before =
                [&, variant = variant](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                if (variant == Variant::refused && sameWrite(request))
                    return ScriptedResponse::json(422, R"({"error":{"message":"Not allowed"}})");
                return std::nullopt;
            };
            if (variant == Variant::lost)
                loseAnswerOf(row.method, row.path);
            QCoro::Task<void> written = row.write(row.inputs[0]);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return std::ranges::any_of(service.server.requests(), sameWrite); }, 5000));
            // The page that made the write stays open, as a window holds it.
            const auto ws1 = std::tuple(stores, projectPage, issuePage, projectLinks);
            QString shownThere;
            QMap<QString, QByteArray> cachedThere;
            bool seededAgain = false; // the page's load in ws2 put the row's records there once more
            if (variant != Variant::ownTurn) {
                await(services->workspace()->switchTo("ws2"));
                stores = services->stores();
                // Some loads place records on the service for their row, and running one again in
                // "ws2" would undo the write's effect there. Comparing the service before and
                // after tells those rows, whose final state is then not compared.
                const QString heldBefore = row.held();
                await(row.load());
                seededAgain = row.held() != heldBefore;
                shownThere = row.shown();
                // The state of "ws2" just before the answer is released: what its page shows and
                // what its cache holds. Both have to be the same afterwards.
                cachedThere = documents("ws2");
            }
            // What the road tells the stores of the current turn, which show the record there.
            QStringList toStores;
            // Connected only now, so the announcements of the write itself and of the loads are
            // not counted. Anything heard from here on comes from the late answer.
            const QMetaObject::Connection telling = QObject::connect(
                &RecordWrites::of(services->workspace(), services.get()), &RecordWrites::recordWritten,
                [&](const QString& record) { toStores.append(record); });
            service.hold->release();
            try {
                await(std::move(written));
            } catch (...) { // the page that made it tells its own outcome, as it always did
            }
            QObject::disconnect(telling);
            relay.loseAnswers({}, 0);
            service.before = nullptr;
            EXPECT_EQ(dropped, QStringList());
            if (variant == Variant::ownTurn) {
                EXPECT_TRUE(late.isEmpty()) << late.value(0).second.toStdString();
                continue;
            }
            // One message for each write, from whichever road carried it. None would leave the
            // person guessing, and two would suggest two changes.
            ASSERT_EQ(late.size(), 1);
            const auto& [outcome, told] = late.first();
            EXPECT_TRUE(namesIt(told)) << told.toStdString();
            // "One" is the name of the workspace "ws1" in the service's answer. The person is
            // looking at the other one, so the message has to say where the change went.
            EXPECT_TRUE(told.contains(" in One")) << told.toStdString();
            switch (variant) {
            case Variant::refused:
                EXPECT_EQ(outcome, Late::failed) << told.toStdString();
                EXPECT_TRUE(told.contains("not saved in One: Not allowed.")) << told.toStdString();
                if (!seededAgain) {
                    EXPECT_EQ(row.held(), row.values[0]);
                }
                break;
            case Variant::lost:
                // For these rows "landed" cannot be claimed from a read-back. The outcome is that
                // the change may not have been saved, except that a write with a key or a ticket
                // may have been answered on the stack's second copy.
                if (row.listedUnconfirmed || row.noReadBack) {
                    // Nothing tells which record it made, or the stack's own resend answered it.
                    EXPECT_TRUE(outcome == Late::unconfirmed || (row.noReadBack && outcome == Late::landed))
                        << told.toStdString();
                    if (outcome == Late::unconfirmed) {
                        EXPECT_TRUE(told.contains("may not have been saved in One")) << told.toStdString();
                    }
                    break;
                }
                [[fallthrough]];
            default:
                EXPECT_EQ(outcome, Late::landed) << told.toStdString();
                EXPECT_TRUE(told.contains("was saved in One.")) << told.toStdString();
                if (!seededAgain) {
                    EXPECT_EQ(row.held(), row.values[1]);
                }
                break;
            }
            // The service holds the change (the fake answers every workspace alike), yet ws2 shows
            // and keeps only what it read, and its stores are not told to read it again.
            EXPECT_EQ(toStores, QStringList());
            EXPECT_EQ(row.shown(), shownThere);
            EXPECT_EQ(documents("ws2"), cachedThere);
            // The next variant starts in "ws1" again and looks up its stores at the top of the
            // loop.
            await(services->workspace()->switchTo("ws1"));
        }
    }
}

// Every list a write's body carries, found from the body's type: an edit sends it whole, so an
// element of the record the page cannot place (a label a colleague made since the directory was
// read, one sent without its slug, a linked record no list of the page holds, one that does not
// decode whole) is on the page as it came and survives the next change of that list; the change
// sends only what the person changed. A creation's lists are the person's own: they are counted,
// and an edit's list without a row here fails.
TEST_F(LostAnswerRoadPageTest, EveryListWriteKeepsAnElementTheDirectoryDoesNotKnow) {
    const QMap<QString, WrittenBody> bodies = writtenBodies();
    stores = services->stores();
    const auto names = [](const QList<Label>& labels) {
        QStringList all;
        for (const Label& label : labels)
            all.append(label.name);
        return all.join(", ");
    };
    // The first two are in the directory that the client reads and the third is not, so "Survey
    // 2027" stands for a label that a colleague made later.
    const Label tooling = service.allLabels[0], fieldwork = service.allLabels[1],
                survey = service.allLabels[2];
    enum class Odd { unknown, withoutSlug, unreadColor };
    const auto labelsRow = [&](Odd odd) {
        SCOPED_TRACE(odd == Odd::withoutSlug   ? "sent without its slug"
                     : odd == Odd::unreadColor ? "sent with a color that is not text"
                                               : "made after the directory was read");
        reset();
        // The unknown label stands between the two known ones, so a page that keeps it must also
        // take it from the middle of the list.
        service.labels = {tooling, survey, fieldwork};
        if (odd != Odd::unknown) {
            service.before = [this, odd](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                if (request.method != "GET" || request.path() != "/api/issues/a")
                    return std::nullopt;
                QJsonObject detail = QJsonDocument::fromJson(service.read(request).body).object();
                QJsonArray labels;
                // Alters the one label in the encoded answer, since a typed record could not
                // express it: a missing slug, or a number where text belongs. The service's own
                // list stays whole, so it can still match the name when the change comes back.
                for (const QJsonValue& one : detail.value("labels").toArray()) {
                    QJsonObject label = one.toObject();
                    if (label.value("name") == "Survey 2027" && odd == Odd::withoutSlug)
                        label.remove("slug");
                    if (label.value("name") == "Survey 2027" && odd == Odd::unreadColor)
                        label.insert("color", 7);
                    labels.append(label);
                }
                detail.insert("labels", labels);
                return ok(QJsonDocument(detail).toJson(QJsonDocument::Compact));
            };
        }
        await(openIssue());
        EXPECT_EQ(names(issuePage->detail()->labels), "Tooling, Survey 2027, Fieldwork") << "the page";
        // Takes off a label that the directory knows. The whole list is sent, by name, so "Survey
        // 2027" has to be in it, or the service would drop it together with "Tooling".
        await(issuePage->changeLabels({}, {"Tooling"}));
        EXPECT_EQ(names(service.labels), "Survey 2027, Fieldwork") << "the service";
        EXPECT_EQ(names(issuePage->detail()->labels), "Fieldwork, Survey 2027") << "the page";
        // The next change is built on the page as the first left it.
        await(issuePage->changeLabels({"Tooling"}, {"Fieldwork"}));
        EXPECT_EQ(names(service.labels), "Survey 2027, Tooling") << "the service";
        EXPECT_EQ(names(issuePage->detail()->labels), "Tooling, Survey 2027") << "the page";
        service.before = nullptr;
    };
    // The CRM forms send a list only when the person changed it, and then the form's own, which
    // starts from the record's.
    Contact contact = contactNamed("Old name");
    contact.emails = {"ada@example.com", "ada@elsewhere.example"};
    contact.phones = {"+1 555 0100"};
    Company company = companyNamed("k1", "Old name");
    company.domains = {"example.com", "example.org"};
    Deal deal = service.deal;
    deal.contactIds = {"c1", "c-unknown"};
    // The deals a contact's or company's detail links, one sent without its stage: the sheets take
    // their ids from the references read beside the decoded deals.
    const auto linkedIds = [](const QList<RecordReference>& references) {
        QList<QString> ids;
        for (const RecordReference& reference : references)
            ids.append(reference.id);
        return ids;
    };
    // A deal without its stage does not decode as a deal, so it is missing from the decoded list.
    // Its id and name are still in the references, which is where the forms have to take it from.
    QJsonObject stageless = encodeValue(service.deal).toObject();
    stageless.insert("id", "d-unknown");
    stageless.remove("stageId");
    const QJsonArray linkedDeals{encodeValue(service.deal), stageless};
    const ContactDetail contactDetail =
        decodeValue<ContactDetail>(QJsonObject{{"contact", encodeValue(contact)}, {"deals", linkedDeals}});
    const CompanyDetail companyDetail =
        decodeValue<CompanyDetail>(QJsonObject{{"company", encodeValue(company)}, {"deals", linkedDeals}});
    const QList<QString> dealIds = {service.deal.id, "d-unknown"};
    // First changes the name alone and expects each list to be left out of the input, then removes
    // one element and expects the rest to be sent. For the deals the rest is "d-unknown", the one
    // the page could not decode.
    const auto contactRow = [&](bool deals) {
        ASSERT_EQ(contactDetail.deals.size(), 1) << "the deal without its stage does not decode whole";
        ASSERT_EQ(linkedIds(contactDetail.dealReferences), dealIds);
        ContactDraft draft(contact, dealIds);
        draft.name = "New name";
        const UpdateContactInput other = draft.updateInput(contact, dealIds);
        EXPECT_FALSE(other.emails || other.phones || other.dealIds) << "a change of the name alone";
        if (deals)
            draft.dealIds.removeFirst();
        else
            draft.emails.removeFirst();
        const UpdateContactInput edited = draft.updateInput(contact, dealIds);
        if (deals)
            EXPECT_EQ(edited.dealIds, QList<QString>{"d-unknown"});
        else
            EXPECT_EQ(edited.emails, QList<QString>{"ada@elsewhere.example"});
    };
    const auto companyRow = [&](bool deals) {
        ASSERT_EQ(linkedIds(companyDetail.dealReferences), dealIds);
        CompanyDraft draft(company, dealIds);
        draft.name = "New name";
        const UpdateCompanyInput other = draft.updateInput(company, dealIds);
        EXPECT_FALSE(other.domains || other.categories || other.dealIds) << "a change of the name alone";
        if (deals) {
            draft.dealIds.removeFirst();
            EXPECT_EQ(draft.updateInput(company, dealIds).dealIds, QList<QString>{"d-unknown"});
        } else {
            draft.domains.removeFirst();
            EXPECT_EQ(draft.updateInput(company, dealIds).domains, QList<QString>{"example.org"});
        }
    };
    // Keyed by the write's name and the field's, as the loop at the end builds them from the
    // described bodies. An edit that gains a list finds no entry here and fails until someone says
    // how its unknown elements are kept.
    const QHash<QString, std::function<void()>> rows = {
        {"updateIssue.labels",
         [&] {
             for (Odd odd : {Odd::unknown, Odd::withoutSlug, Odd::unreadColor})
                 labelsRow(odd);
         }},
        {"updateContact.emails", [&] { contactRow(false); }},
        {"updateContact.phones", [&] { contactRow(false); }},
        {"updateContact.dealIds", [&] { contactRow(true); }},
        {"updateCompany.domains", [&] { companyRow(false); }},
        {"updateCompany.categories", [&] { companyRow(false); }},
        {"updateCompany.dealIds", [&] { companyRow(true); }},
        {"updateInitiative.companyIds",
         [&] {
             // A target sent without its dates or workspace is no company the app can decode,
             // yet it is one of the initiative's.
             QJsonObject undated = encodeValue(companyNamed("k9", "Cedar")).toObject();
             undated.remove("createdAt");
             undated.remove("workspaceId");
             const InitiativeDetail detail = decodeValue<InitiativeDetail>(QJsonObject{
                 {"initiative", encodeValue(initiativeNamed("Harbour"))},
                 {"targetCompanies", QJsonArray{encodeValue(companyNamed("k1", "Alder")), undated}}});
             EXPECT_EQ(detail.targetCompanies.size(), 1);
             EXPECT_EQ(detail.targetCompanyReferences,
                       (QList<RecordReference>{{"k1", QString("Alder")}, {"k9", QString("Cedar")}}));
             // The sheet's target companies: the initiative's own first, as the service named them
             // with it, or by id, then the rest of the companies list's.
             const QList<RecordChoice> choices =
                 choicesKeeping({{"k1", "Alder"}, {"k2", "Birch"}}, {{"k9", "Cedar"}, {"k1", "Old Alder"}},
                                {"k1", "k9", "k-unknown"});
             QStringList shown;
             for (const RecordChoice& choice : choices)
                 shown.append(choice.id + "=" + choice.label);
             EXPECT_EQ(shown.join(", "), "k1=Old Alder, k9=Cedar, k-unknown=k-unknown, k2=Birch");
         }},
        {"updateDeal.contactIds",
         [&] {
             DealDraft draft(deal);
             draft.name = "New name";
             EXPECT_FALSE(draft.updateInput(deal).contactIds) << "a change of the name alone";
             draft.contactIds.removeFirst();
             EXPECT_EQ(draft.updateInput(deal).contactIds, QList<QString>{"c-unknown"});
         }},
        // The people a change of an activity tells: the activity as the service gives it holds no
        // such list, so the empty one the follow-ups send takes nothing away from it. Were the
        // record to carry them, this row would have to build them from it.
        {"updateActivity.input.mentionIds",
         [&] {
             // Looks at the described fields of the activity itself. As long as none is called
             // "mentionIds", there is nothing on the record that an empty list could erase.
             for (const FieldDescription& field : describeFields<CrmActivity>())
                 EXPECT_NE(QString(field.key), "mentionIds") << "the activity holds its mentions";
             CrmActivity activity;
             activity.id = "f1";
             activity.title = "Call back";
             activity.dueAt = kThen;
             const QJsonObject sent =
                 encodeValue(UpdateActivityBody{ActivityInput::from(activity), 3}).toObject();
             EXPECT_EQ(sent.value("input").toObject().value("mentionIds"), QJsonArray());
         }},
    };
    int edited = 0;
    QStringList made;
    for (auto body = bodies.cbegin(); body != bodies.cend(); ++body) {
        for (const FieldDescription& field : body->fields) {
            if (field.shape != FieldShape::list)
                continue;
            const QString name = body.key() + "." + field.key;
            // A list in a POST belongs to something that is being made, so there is no older
            // content it could drop. It is counted for the output and not looked at further.
            if (body->method == HTTPMethod::post) {
                made.append(name);
                continue;
            }
            ++edited;
            SCOPED_TRACE(name.toStdString());
            const auto row = rows.constFind(name);
            if (row == rows.cend()) {
                ADD_FAILURE() << "an edit sending a list has no row here";
                continue;
            }
            (*row)();
        }
    }
    std::cout << "[          ] lists in write bodies: " << edited + made.size() << ", " << edited
              << " of them edits; made with their record or step: " << made.join(", ").toStdString() << "\n";
}

// A label added just before a switch away and back, whose answer comes after the return's page
// read the issue: that page ends on the label, and its next change keeps it at the service.
TEST_F(LostAnswerRoadPageTest, ALabelAddedBeforeASwitchAwayAndBackIsKeptByTheReturnsNextChange) {
    const auto names = [](const QList<Label>& labels) {
        QStringList all;
        for (const Label& label : labels)
            all.append(label.name);
        return all.join(", ");
    };
    stores = services->stores();
    reset();
    service.labels = {service.allLabels[0]}; // Tooling
    await(openIssue());
    // Taken before the label is added, to be put back once the write has arrived. The page that
    // returns then reads the issue without the label.
    const Service::State before = service.state();
    const auto sent = [](const RecordedRequest& request) {
        return request.method == "PATCH" && request.path() == "/api/issues/a";
    };
    service.hold = std::make_shared<test::AnswerHold>();
    service.holdWhen = sent;
    QCoro::Task<void> adding = issuePage->changeLabels({"Fieldwork"}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::ranges::any_of(service.server.requests(), sent); }, 5000));
    // The service acts only after the return read the issue.
    const Service::State acted = service.state();
    service.restore(before);
    const auto ws1 = std::tuple(stores, issuePage); // the page that made it stays open
    await(services->workspace()->switchTo("ws2"));
    await(services->workspace()->switchTo("ws1"));
    stores = services->stores();
    await(openIssue());
    // Proves that the scene is right: the new page has read the issue without the label. Otherwise
    // it would have nothing to learn from the late answer.
    ASSERT_EQ(names(issuePage->detail()->labels), "Tooling");
    service.restore(acted);
    service.hold->release();
    await(std::move(adding));
    // The page in use did not send the change, so it learns of it through the road and has to read
    // again, which may take a moment.
    EXPECT_TRUE(waitUntil([&] { return names(issuePage->detail()->labels) == "Tooling, Fieldwork"; }))
        << names(issuePage->detail()->labels).toStdString();
    await(issuePage->changeLabels({"Survey 2027"}, {}));
    // The last change is built on the page's list. If the page had missed the late label, the
    // names sent would be "Tooling" and "Survey 2027", and "Fieldwork" would be taken off the
    // issue.
    EXPECT_EQ(names(service.labels), "Tooling, Fieldwork, Survey 2027");
}

// Every page write answered only after the person switched away and back: the service acts on it
// after the return's stores read the record (as a slow line has it), so they show the state before
// it, and its answer comes in a turn of the same person in the same workspace. Those stores hear of
// it before the person is told, and the page ends on what the service holds.
TEST_F(LostAnswerRoadPageTest, EveryPageWriteAnsweredAfterASwitchAwayAndBackEndsShowingTheServicesState) {
    using Late = RecordWrites::LateOutcome;
    RecordWrites& road = RecordWrites::of(services->workspace(), services.get());
    QList<Late> late;
    // Counts the announcements to the stores. The copy taken when the person is told shows how
    // many came earlier; -1 means that the person has not been told yet.
    int toldStores = 0;
    int toldStoresBeforeThePerson = -1;
    QObject hearing;
    QObject::connect(&road, &RecordWrites::recordWritten, &hearing, [&] { ++toldStores; });
    QObject::connect(&road, &RecordWrites::answeredAfterItsTurn, &hearing, [&](Late outcome) {
        late.append(outcome);
        toldStoresBeforeThePerson = toldStores;
    });
    for (const PageRow& row : rows()) {
        if (row.noPage)
            continue;
        SCOPED_TRACE(row.call);
        const auto sameWrite = [path = row.path](const RecordedRequest& request) {
            return request.method != "GET" && request.path() == path;
        };
        stores = services->stores();
        reset();
        // Taken before the load, for the rows whose load places records. Returning to "ws1" runs
        // that load once more, and starting it from this state keeps the records from being placed
        // twice.
        const Service::State unset = service.state();
        const QString unsetDigest = service.digest();
        await(row.load());
        ASSERT_EQ(row.shown(), row.values[0]);
        late.clear();
        toldStores = 0;
        toldStoresBeforeThePerson = -1;
        // A load that sets up what the service holds (the relation a removal starts from) sets it
        // up again on the return: it starts from the service as it was before it.
        const Service::State before = service.digest() != unsetDigest ? unset : service.state();
        service.hold = std::make_shared<test::AnswerHold>();
        service.holdWhen = sameWrite;
        QCoro::Task<void> written = row.write(row.inputs[0]);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return std::ranges::any_of(service.server.requests(), sameWrite); }, 5000));
        const auto ws1 = std::tuple(stores, projectPage, issuePage, projectLinks); // the page stays open
        // The service acts only after the return's reads.
        const Service::State acted = service.state();
        service.restore(before);
        await(services->workspace()->switchTo("ws2"));
        await(services->workspace()->switchTo("ws1"));
        stores = services->stores();
        await(row.load());
        service.restore(acted);
        EXPECT_EQ(row.shown(), row.values[0]) << "the return, before the service acted";
        // The reads of the return are not of interest any more; what follows is caused by the late
        // answer.
        service.server.clear();
        service.hold->release();
        try {
            await(std::move(written));
        } catch (...) { // the page that made it tells its own outcome
        }
        ASSERT_EQ(late.size(), 1);
        if (late.first() == Late::landed) {
            // The stores have to hear first, because a message that says the change was saved
            // sends the person to look at the page.
            EXPECT_GE(toldStoresBeforeThePerson, 1) << "the person was told before the stores";
        }
        // Compared with the service and not with a fixed text, since the page has to follow by
        // reading. The next check then makes sure that the service itself holds the first change.
        EXPECT_TRUE(waitUntil([&] { return row.shown() == row.held(); }))
            << "the page shows " << row.shown().toStdString() << ", the service holds "
            << row.held().toStdString();
        EXPECT_EQ(row.held(), row.values[1]);
    }
}

// The composer's dictated comment follows its issue's creation only in the turn it was asked in.
// A creation answered after a switch is told once as made in its workspace, and the comment,
// never sent, once as dropped.
TEST_F(LostAnswerRoadTest, AComposedIssueAnsweredAfterASwitchIsToldOnceAndItsCommentOnce) {
    QList<std::pair<RecordWrites::LateOutcome, QString>> late;
    QStringList dropped;
    QObject hearing;
    RecordWrites& road = RecordWrites::of(services->workspace(), services.get());
    QObject::connect(&road, &RecordWrites::answeredAfterItsTurn, &hearing,
                     [&](RecordWrites::LateOutcome outcome, const QString&, const QString& message) {
                         late.append({outcome, message});
                     });
    QObject::connect(&road, &RecordWrites::writeDropped, &hearing,
                     [&](const QString& message) { dropped.append(message); });
    auto composer = std::make_shared<ComposerModel>(services->stores(), services->workspace(), std::nullopt);
    PendingIssueDraft pending;
    // A draft with a title and a dictated comment: the composer makes the issue first and adds the
    // comment to it afterwards, so there are two writes and the second depends on the first one's
    // answer.
    pending.title = "Gate sticks";
    pending.comment = "Seen on mobile";
    composer->applyPending(pending, std::nullopt, std::nullopt);
    ASSERT_TRUE(composer->canCreate());
    const auto creation = [](const RecordedRequest& request) {
        return request.method == "POST" && request.path() == "/api/issues";
    };
    service.hold = std::make_shared<test::AnswerHold>();
    service.holdWhen = creation;
    QCoro::Task<void> created = composer->create();
    // The creation has reached the service and its answer is held. The switch that follows falls
    // between the two writes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.received("POST", "/api/issues") == 1; }, 5000));
    await(services->workspace()->switchTo("ws2"));
    service.hold->release();
    await(std::move(created));
    ASSERT_EQ(late.size(), 1);
    EXPECT_EQ(late.first().first, RecordWrites::LateOutcome::landed);
    // Names the issue by its title, as the person entered it, and the workspace by its name. The
    // curly quotation marks are part of the wording.
    EXPECT_EQ(late.first().second,
              QStringLiteral("Your change to the new issue \u201cGate sticks\u201d was saved in One."));
    ASSERT_EQ(dropped.size(), 1);
    // The comment can name the issue by its identifier because the creation was answered before
    // the comment was dropped.
    EXPECT_TRUE(dropped.first().contains("your comment on ORVN-1")) << dropped.first().toStdString();
    EXPECT_TRUE(dropped.first().contains("switched workspaces")) << dropped.first().toStdString();
    // Nothing was added on the service, and the loop below shows that no request for a comment was
    // even sent, to either workspace.
    EXPECT_EQ(service.comments.size(), 0);
    for (const RecordedRequest& request : service.server.requests())
        EXPECT_FALSE(request.path().endsWith("/comments")) << request.path().toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// A list's answer as one page of it: a first page is filled to the limit it was asked with (its
// first record copied under ids of their own) and names a next page; a later one (asked with a
// cursor, a keyset or an offset) holds one record of its own and names none.
ScriptedResponse asPage(const RecordedRequest& request, ScriptedResponse answer) {
    // The request's query decides the page: its limit says how many records to give, and any of
    // the three ways to ask for more marks it as a later one. An offset of 0 is the first page.
    const QUrlQuery query(request.query());
    const int limit = query.queryItemValue("limit").toInt();
    const bool later = query.hasQueryItem("cursor") || query.hasQueryItem("beforeId") ||
                       query.queryItemValue("offset").toInt() > 0;
    QJsonObject page = QJsonDocument::fromJson(answer.body).object();
    // An answer that is no page is passed on as it is: a request without a limit, an error, or a
    // body that is not an object.
    if (limit <= 0 || answer.status != 200 || page.isEmpty())
        return answer;
    const auto copied = [](QJsonObject record, const QString& suffix) {
        // Issues come wrapped, as {"issue": {...}}, and other records bare. The pointer leads to
        // whichever object carries the id, and a wrapped issue is put back into its record
        // afterwards.
        QJsonObject* named = record.value("issue").isObject() ? nullptr : &record;
        QJsonObject issue = record.value("issue").toObject();
        if (!named)
            named = &issue;
        named->insert("id", named->value("id").toString() + suffix);
        if (!issue.isEmpty())
            record.insert("issue", issue);
        return record;
    };
    // The keys are taken as a list first, so replacing values while going through them is
    // harmless. Fields that are not lists of records, such as counts and cursors, are left alone.
    for (const QString& key : page.keys()) {
        const QJsonArray listed = page.value(key).toArray();
        if (listed.isEmpty() || !listed.first().isObject())
            continue;
        QJsonArray records;
        if (later)
            records.append(copied(listed.first().toObject(), "-later"));
        else {
            records = listed;
            // With a limit of 50 and one record "a", copies "a-1" to "a-49" are added, 50 in all.
            // A full page is what makes a store offer the next one, and different ids keep it from
            // merging the copies.
            for (qsizetype at = records.size(); at < limit; ++at)
                records.append(copied(listed.first().toObject(), QStringLiteral("-%1").arg(at)));
        }
        page.insert(key, records);
    }
    if (page.contains("nextCursor"))
        page.insert("nextCursor", later ? QJsonValue(QJsonValue::Null) : QJsonValue("next"));
    answer.body = QJsonDocument(page).toJson(QJsonDocument::Compact);
    return answer;
}

// Every load of every store of workspace content (those the workspace's stores hold, and the
// pages they make), as each store lists them (`StoreLoads`): its refresh, and each later page
// once the first was shown. Asked in "ws1" and answered only after the person moved on: to "ws2",
// where nothing answers, or to "ws2" and back to "ws1", which is a session turn of its own. The
// old answer is kept in no cache (neither ws2's nor, after the return, ws1's) and shown nowhere:
// the store tells no change of what it shows.
TEST_F(LostAnswerRoadTest, AnAnswerDeliveredAfterASwitchIsNeverCachedOrShownInAnotherTurn) {
    // Each list a store pages holds a record, so that every page has records to add.
    const auto encoded = [](const auto& value) { return encodeValue(value).toObject(); };
    const Contact contact = contactNamed("Ada");
    const Company company = companyNamed("k1", "Alder");
    NotificationInboxEntry notification;
    notification.id = "m1";
    notification.createdAt = kThen;
    notification.payload.title = "Mentioned";
    service.held = {
        {"/api/projects/p1", {"project", "projects", encoded(projectNamed("Plan")), {}}},
        {"/api/notes/n1", {"note", "notes", encoded(noteTitled("Plan")), {}}},
        {"/api/contacts/c1", {"contact", "contacts", encoded(contact), {{"deals", QJsonArray()}}}},
        {"/api/companies/k1", {"company", "companies", encoded(company), {}}},
        {"/api/notifications/m1", {"notification", "notifications", encoded(notification), {}}},
    };
    // The stores are kept alive for the whole test, like those of a page that stays open, so that
    // a late answer finds its store and could really be shown by it.
    const std::shared_ptr<WorkspaceStores> held = services->stores(); // as an open page holds them
    std::vector<std::shared_ptr<QObject>> pages{held->projects()->detailStore("p1"),
                                                held->issues()->detailStore("a")};
    QList<QObject*> stores;
    // Finds the stores by what they implement and not by a list kept here, so a store added to the
    // workspace is tried without a change to this test. The pages are made on demand and belong to
    // nobody's children, so they are added by hand.
    for (QObject* child : held->findChildren<QObject*>()) {
        if (dynamic_cast<StoreLoads*>(child))
            stores.append(child);
    }
    for (const std::shared_ptr<QObject>& page : pages)
        stores.append(page.get());
    // A lower bound, so that the search failing to find them does not let the test pass with
    // nothing tried.
    ASSERT_GE(stores.size(), 10);
    const auto documents = [&](const QString& workspace) { return documentsOf(dir.path(), workspace); };
    // The signals by which a store tells that what it shows changed. Those that tell of its load
    // state too are left aside: the dropped answer ends the refresh or the later page's load. A
    // store with one signal for everything is checked by its cache alone after a refresh, and by
    // that signal after a later page, whose dropped answer changes nothing.
    const auto shownChanges = [](QObject* store, const StoreLoads::Load& load) {
        static const QSet<QByteArray> loadSignals{"loadChanged", "changed", "refreshEnded",
                                                  "isLoadingMoreChanged", "loadingMoreChanged"};
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject* meta = store->metaObject();
        std::optional<QMetaMethod> everything;
        // Starts behind the signals that each QObject has, such as the one for its destruction.
        // All others count as telling of a change in what is shown, unless they are named above.
        for (int at = QObject::staticMetaObject.methodCount(); at < meta->methodCount(); ++at) {
            const QMetaMethod method = meta->method(at);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            if (!loadSignals.contains(method.name()))
                spies.push_back(std::make_unique<QSignalSpy>(store, method));
            else if (method.name() == "changed")
                everything = method;
        }
        // For a store whose one signal covers both its content and its loading, a refresh that
        // ends would be taken for a change. A dropped later page leaves even that signal silent,
        // so there it can be watched.
        if (spies.empty() && everything && load.laterPage)
            spies.push_back(std::make_unique<QSignalSpy>(store, *everything));
        return spies;
    };
    QSet<QString> laterPagesUnasked;
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "a switch to ws2 and back" : "a switch to ws2");
        for (QObject* store : std::as_const(stores)) {
            SCOPED_TRACE(store->metaObject()->className());
            const QList<StoreLoads::Load> loads = dynamic_cast<StoreLoads*>(store)->loads();
            ASSERT_FALSE(loads.isEmpty());
            for (const StoreLoads::Load& load : loads) {
                SCOPED_TRACE(load.name.toStdString());
                ASSERT_EQ(services->workspace()->currentId(), QString("ws1"));
                // For the time of preparation the service answers at once, but in full pages, so
                // that the first page leaves a second one to be asked for.
                service.before = [this](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                    if (request.method != "GET")
                        return std::nullopt;
                    return asPage(request, service.read(request));
                };
                // A later page follows the first, shown as it came.
                if (load.laterPage)
                    await(loads.first().start());
                // The old answer differs from what the store shows: shown, it would be told.
                service.issue.title =
                    QStringLiteral("Asked before %1 in %2 by %3")
                        .arg(back ? "a return" : "a switch", store->metaObject()->className(), load.name);
                auto hold = std::make_shared<test::AnswerHold>();
                // Once the person came back, what reaches the service is the new turn's alone (the
                // road sends no read of a turn that ended), answered as the service holds it then:
                // only the old answers are held, and delivered late.
                auto asked = std::make_shared<int>(0);
                auto returned = std::make_shared<bool>(false);
                service.before = [this, hold, asked, returned](
                                     const RecordedRequest& request) -> std::optional<ScriptedResponse> {
                    // The directory is let through, since a switch waits for it. Other reads in
                    // "ws2" fail, so that workspace has nothing of its own to keep, and anything
                    // found in its cache came from the old answer.
                    const QString path = request.path();
                    if (request.method != "GET" || path == "/api/meta")
                        return std::nullopt;
                    if (request.header("x-workspace-id") == "ws2")
                        return ScriptedResponse::json(500, R"({"error":{"message":"Unavailable"}})");
                    if (*returned || hold->released())
                        return asPage(request, service.read(request));
                    if (request.header("x-workspace-id") != "ws1")
                        return std::nullopt;
                    // Built at once from the current state and then held, so the old title is
                    // already in it when the service moves on. The counter tells the test that the
                    // load really asked for something.
                    ScriptedResponse later = asPage(request, service.read(request));
                    ++*asked;
                    later.hold = hold;
                    return later;
                };
                QCoro::Task<void> loaded = load.start();
                // A store with nothing to ask in this workspace has nothing to place, nor a list
                // with no later page (read whole by its refresh).
                ASSERT_TRUE(QTest::qWaitFor([&] { return *asked > 0 || loaded.isReady(); }, 5000));
                if (load.laterPage && *asked == 0)
                    laterPagesUnasked.insert(QString::fromLatin1(store->metaObject()->className()) + "." +
                                             load.name);
                const QString oldTitle = service.issue.title;
                await(services->workspace()->switchTo("ws2"));
                if (back) {
                    // The service moved on meanwhile: an old request answered now would show it.
                    service.issue.title = QStringLiteral("Held in the new turn");
                    *returned = true;
                    await(services->workspace()->switchTo("ws1"));
                }
                // Taken after the return, so it includes what the new turn has read and kept. The
                // comparison after the release then shows whether the old answer wrote into it.
                const QMap<QString, QByteArray> ws1Before = documents("ws1");
                // The spies are set up just before the release. The changes that the switches
                // themselves bring are over by then and are not counted.
                const auto spies = shownChanges(store, load);
                hold->release();
                await(std::move(loaded));
                EXPECT_EQ(documents("ws2").keys(), QStringList());
                EXPECT_EQ(documents("ws1"), ws1Before);
                QStringList told;
                for (const auto& spy : spies) {
                    if (!spy->isEmpty())
                        told.append(QString::fromLatin1(spy->signal()));
                }
                EXPECT_EQ(told, QStringList()) << "shown from an answer of another turn";
                if (back) {
                    // The new turn's own refresh is answered and kept as the service holds it now.
                    await(loads.first().start());
                    // One more check, on the content: after a refresh of the new turn, no document
                    // may contain the old title. This catches an old answer that was kept
                    // somewhere in memory and written out later.
                    const QMap<QString, QByteArray> kept = documents("ws1");
                    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                        EXPECT_FALSE(it->contains(oldTitle.toUtf8())) << it.key().toStdString();
                }
                service.before = nullptr;
                await(services->workspace()->switchTo("ws1"));
            }
        }
    }
    // Every later page a store names was asked, and held, but the deals' (the refresh reads them
    // whole).
    EXPECT_EQ(laterPagesUnasked, QSet<QString>({"orvane::ClientsStore.loadMore(deals)"}));
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// A refusal "not a member" speaks of the workspace the request went to. Each request the app
// sends outside the road's turns (the session check, the workspace's directory, a search) is
// asked in "ws1" and refused only after the person moved to "ws2": the person stays in ws2, which
// stays listed, with its stores.
TEST_F(LostAnswerRoadTest, ARefusalOfAWorkspaceLeftNeverDropsTheOneThePersonIsIn) {
    struct Row {
        const char* name;
        QString path;
        std::function<QCoro::Task<void>()> start;
    };
    // Filled by the search row and empty for the others, which the loop uses to decide whether
    // there is a search to wait for.
    std::shared_ptr<WorkspaceStores> held; // as an open palette holds them
    const QList<Row> rows{
        {"the session check", "/api/session", [this] { return services->refresh(); }},
        {"the workspace's directory", "/api/meta", [this] { return services->workspace()->refreshMeta(); }},
        {"a search", "/api/search",
         [this, &held]() -> QCoro::Task<void> {
             held = services->stores();
             // Setting the query starts the search by itself, so there is no task to await; the
             // row returns at once, and the loop waits for the request and later for the search to
             // end.
             held->search()->setQuery("Plan");
             co_return;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(services->workspace()->currentId(), QString("ws1"));
        auto hold = std::make_shared<test::AnswerHold>();
        auto asked = std::make_shared<bool>(false);
        service.before = [hold, asked, path = row.path](
                             const RecordedRequest& request) -> std::optional<ScriptedResponse> {
            // One request is refused, the first one for this path in "ws1". The same path asked
            // after the switch is answered normally, so a refusal that hits "ws2" can only have
            // been carried over from the old request.
            if (*asked || request.path() != path || request.header("x-workspace-id") != "ws1")
                return std::nullopt;
            *asked = true;
            // Uses the client's own constant for the message, because the client tells this
            // refusal from other 403 answers by its words.
            ScriptedResponse refused = ScriptedResponse::json(
                403, QJsonDocument(
                         QJsonObject{
                             {"error", QJsonObject{{"message", ServerFailure::notWorkspaceMemberMessage}}}})
                         .toJson(QJsonDocument::Compact));
            refused.hold = hold;
            return refused;
        };
        QCoro::Task<void> started = row.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return *asked; }, 5000));
        await(services->workspace()->switchTo("ws2"));
        // The stores of "ws2" must be there before the refusal is released; the same is checked
        // again afterwards, and only then does it say anything.
        ASSERT_TRUE(services->stores());
        hold->release();
        await(std::move(started));
        if (held) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !held->search()->isSearching(); }, 5000));
        }
        // The refusal reaches the session layer on the next turn of the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Three things could go wrong with a refusal taken for the current workspace: the person
        // is moved out, the workspace vanishes from the list, or its stores are dropped. Each has
        // its check here.
        EXPECT_EQ(services->workspace()->currentId(), QString("ws2"));
        QStringList listed;
        for (const AccessibleWorkspace& workspace : services->workspace()->workspaces())
            listed.append(workspace.id);
        EXPECT_TRUE(listed.contains("ws2")) << listed.join(", ").toStdString();
        EXPECT_TRUE(services->stores());
        service.before = nullptr;
        held.reset();
        // Back as it was: both workspaces listed, ws1 chosen.
        await(services->workspace()->refresh());
        await(services->workspace()->switchTo("ws1"));
    }
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// The workspace's directory asked in "ws1", then the person goes to "ws2" and back, and the
// service's directory moves on meanwhile: the return's own answer is shown and kept, and the
// first turn's answer, delivered last, changes neither.
TEST_F(LostAnswerRoadTest, ADirectoryAskedBeforeASwitchAndBackNeverReplacesTheReturnsOwn) {
    // The flags are shared with the rule, which the service may still call while tasks end.
    // `asked` limits the hold to the first request, and `movedOn` changes what the service has
    // from then on.
    auto hold = std::make_shared<test::AnswerHold>();
    auto asked = std::make_shared<bool>(false);
    auto movedOn = std::make_shared<bool>(false);
    service.before = [this, hold, asked,
                      movedOn](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
        if (request.path() != "/api/meta")
            return std::nullopt;
        ScriptedResponse answer = service.read(request);
        if (*movedOn) {
            // Adds a status with an id of its own to the encoded directory. Whoever shows or keeps
            // "s-new" has the later answer, and whoever lacks it has the first.
            QJsonObject meta = QJsonDocument::fromJson(answer.body).object();
            QJsonArray statuses = meta.value("statuses").toArray();
            QJsonObject status = statuses.first().toObject();
            status.insert("id", "s-new");
            status.insert("name", "Held in the new turn");
            statuses.append(status);
            meta.insert("statuses", statuses);
            answer.body = QJsonDocument(meta).toJson(QJsonDocument::Compact);
        } else if (!*asked && request.header("x-workspace-id") == "ws1") {
            *asked = true;
            answer.hold = hold;
        }
        return answer;
    };
    QCoro::Task<void> first = services->workspace()->refreshMeta();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *asked; }, 5000));
    // The first request is still unanswered when the person leaves. It belongs to a turn that has
    // ended, even though the person returns to the same workspace, so the id of the workspace
    // alone cannot tell the two answers apart.
    await(services->workspace()->switchTo("ws2"));
    *movedOn = true;
    await(services->workspace()->switchTo("ws1"));
    const auto holdsNew = [&] {
        const std::optional<WorkspaceMeta>& meta = services->workspace()->meta();
        return meta && std::any_of(meta->statuses.cbegin(), meta->statuses.cend(),
                                   [](const WorkflowStatus& status) { return status.id == "s-new"; });
    };
    // The return must have its own directory before the old one is let go, or the check after the
    // release would not show which of the two won.
    ASSERT_TRUE(holdsNew());
    hold->release();
    await(std::move(first));
    EXPECT_TRUE(holdsNew()) << "the first turn's directory is shown after the return";
    // Read from the cache itself, for the first person and "ws1". A directory that is right on the
    // screen but wrong here would come back at the next start.
    const std::optional<WorkspaceMeta> kept =
        await(services->cache()->read<WorkspaceMeta>(CacheKey::meta({"u1", "ws1"})));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(std::any_of(kept->statuses.cbegin(), kept->statuses.cend(), [](const WorkflowStatus& status) {
        return status.id == "s-new";
    })) << "the first turn's directory is cached after the return";
    service.before = nullptr;
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// A change of the person's preferences answered after they signed out and someone else signed in
// (an open settings window holding the stores): the answer is the first person's; the one now
// signed in keeps no copy of it, and their pages do not follow it.
TEST_F(LostAnswerRoadTest, APreferencesChangeAnsweredAfterAnotherPersonSignedInIsNotKeptAsTheirs) {
    AccountPreferences preferences;
    preferences.firstDayOfWeek = 0;
    // Gives the first person's preferences a path on the service, which the PATCH branch needs in
    // order to act on the change.
    service.held.insert(
        "/api/account/preferences",
        {"preferences", {}, encodeValue(preferences).toObject(), {{"capabilities", QJsonValue::Null}}});
    const std::shared_ptr<WorkspaceStores> held = services->stores(); // as an open window holds them
    await(held->preferences()->refresh());
    auto hold = std::make_shared<test::AnswerHold>();
    service.before = [](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
        // The second person is told apart by the token. Session and preferences are answered as
        // theirs, with `showInitiatives` true, the opposite of what the first person is about to
        // set.
        const bool theirs = request.header("Authorization") == "Bearer tok2";
        if (theirs && request.path() == "/api/session")
            return ScriptedResponse::json(200, OrvaneCoding::encode(SessionResponse{
                                                   SessionUser{"u2", "grace@example.com", QString("Grace"),
                                                               WorkspaceRole::owner, std::nullopt},
                                                   "ws1"}));
        if (theirs && request.path() == "/api/account/preferences" && request.method == "GET") {
            AccountPreferences own;
            own.firstDayOfWeek = 1;
            own.showInitiatives = true;
            return ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"preferences", encodeValue(own)},
                                                                         {"capabilities", QJsonValue::Null}})
                                                   .toJson(QJsonDocument::Compact));
        }
        return std::nullopt;
    };
    service.hold = hold;
    service.holdWhen = [](const RecordedRequest& request) {
        return request.method == "PATCH" && request.path() == "/api/account/preferences";
    };
    // The change is sent through the stores that the open window holds, under the first person's
    // token, and its answer is parked by the service.
    QCoro::Task<void> change = held->preferences()->setShowInitiatives(false);
    signInAnotherOncePatched();
    // Waits until the second person is in the workspace and their own preferences have been read.
    // Both people use "ws1", so the person's id is the part of the scope that makes the
    // difference.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return services->workspace()->workspaceScope() == WorkspaceScope{"u2", "ws1"} &&
                   services->stores() && services->stores()->preferences()->preferences();
        },
        5000));
    hold->release();
    try {
        await(std::move(change));
    } catch (...) {
    }
    // Nothing kept for the second person is acceptable too; what may not happen is that the entry
    // under their id carries the first person's choice.
    const std::optional<AccountPreferences> kept =
        await(services->cache()->read<AccountPreferences>(CacheKey::preferences("u2")));
    if (kept) {
        EXPECT_TRUE(kept->showInitiatives) << "the first person's preferences are kept as the second's";
    }
    // Looks at the stores of the second person and at the workspace, which decides what the
    // navigation shows. A value of false in either would be the first person's.
    EXPECT_TRUE(services->stores()->preferences()->showInitiatives());
    EXPECT_TRUE(services->workspace()->showInitiatives()) << "the first person's preferences are shown";
    service.before = nullptr;
}

// A rename of an issue answered after its maker signed out and someone else signed in to the same
// workspace: what became of it is the first person's, and the second is told nothing of it.
TEST_F(LostAnswerRoadTest, AChangeAnsweredAfterAnotherPersonSignedInIsNotToldToThem) {
    const auto detail = openedIssue();
    service.before = [](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
        // Signs the second person in to the same workspace. With the workspace unchanged, only the
        // change of person can be the reason to keep quiet.
        if (request.header("Authorization") == "Bearer tok2" && request.path() == "/api/session")
            return ScriptedResponse::json(200, OrvaneCoding::encode(SessionResponse{
                                                   SessionUser{"u2", "grace@example.com", QString("Grace"),
                                                               WorkspaceRole::owner, std::nullopt},
                                                   "ws1"}));
        return std::nullopt;
    };
    auto hold = std::make_shared<test::AnswerHold>();
    service.hold = hold;
    service.holdWhen = [](const RecordedRequest& request) { return request.method == "PATCH"; };
    QStringList told;
    QObject hearing;
    // Both roads are heard, the workspace's and the account's, so a message cannot slip through on
    // the one that was not watched.
    for (RecordWrites* road :
         {&RecordWrites::of(services->workspace(), services.get()), &services->session()->writes()})
        QObject::connect(
            road, &RecordWrites::answeredAfterItsTurn, &hearing,
            [&](RecordWrites::LateOutcome, const QString&, const QString& message) { told.append(message); });
    UpdateIssueInput input;
    input.title = "Renamed by Ada";
    QCoro::Task<Issue> rename = detail->update(input, IssueDetailStore::fieldsChangedBy(input));
    signInAnotherOncePatched();
    // The second person has to be fully signed in when the answer comes. An answer released
    // earlier would fall into the time when nobody is, and prove less.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return services->workspace()->workspaceScope() == WorkspaceScope{"u2", "ws1"};
        },
        5000));
    hold->release();
    // How the call itself ends is left open; it belongs to the first person's page. What is
    // checked is that no message reached the application.
    try {
        (void)await(std::move(rename));
    } catch (...) {
    }
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    service.before = nullptr;
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// An issue listed twice on the Issues page and on the person's work (their pages read while the
// list moved) is one record: renamed from the list or from its page, every row shows the new title.
TEST_F(LostAnswerRoadTest, AnIssueListedTwiceShowsItsRenameOnEveryRow) {
    for (const bool fromList : {true, false}) {
        SCOPED_TRACE(fromList ? "renamed from the list" : "renamed on its page");
        service.issue.title = "Old name";
        // Gives the same issue twice in one answer, both rows taken from the service's current
        // state. The rule stays in place during the rename, so a store that reads again gets two
        // rows once more.
        service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
            if (request.method == "GET" && request.path() == "/api/issues")
                return ScriptedResponse::json(
                    200, OrvaneCoding::encode(IssuesEnvelope{
                             {IssueListItem{service.issue, {}}, IssueListItem{service.issue, {}}}}));
            return std::nullopt;
        };
        await(issues()->reload());
        // The second list is loaded as well, because it belongs to another store. The rename has
        // to reach both, and in each of them both rows.
        await(services->stores()->work()->refresh());
        ASSERT_EQ(issues()->items().size(), 2);
        ASSERT_EQ(services->stores()->work()->items().size(), 2);
        UpdateIssueInput input;
        input.title = fromList ? "From the list" : "From the page";
        if (fromList)
            (void)await(issues()->updateIssue("a", input));
        else
            (void)await(openedIssue()->update(input, IssueDetailStore::fieldsChangedBy(input)));
        // Each row is checked and not just the first: a store that stops at the first match would
        // leave the second with the old title.
        for (const IssueListItem& row : issues()->items())
            EXPECT_EQ(row.issue.title, *input.title);
        // The person's own work lists it twice too, and follows on every row.
        for (const IssueListItem& row : services->stores()->work()->items())
            EXPECT_EQ(row.issue.title, *input.title) << "on the person's work";
        service.before = nullptr;
    }
}

// An issue's page names the issues it relates to; renamed on its own page, a related issue is
// named by its new title on the first page too.
TEST_F(LostAnswerRoadTest, AnOpenIssuePageNamesARelatedIssueByItsNewTitle) {
    // Made outside the service, which knows the issue "a" alone. The rule below answers for "b"
    // and refers to this variable, so a rename changes it for the reads that follow.
    Issue related = serviceIssue("b", "Signup");
    related.identifier = "ORVN-2";
    IssueRelation relation;
    relation.id = "r1";
    relation.sourceIssueId = "a";
    relation.targetIssueId = "b";
    relation.relation = IssueRelationType(IssueRelationType::relatesTo);
    relation.createdAt = kThen;
    service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
        if (request.method == "GET" && request.path() == "/api/issues/a") {
            IssueDetail detail;
            detail.issue = service.issue;
            detail.relations = {relation};
            // The page of "a" carries the related issue as a copy inside its own detail. That copy
            // is what becomes stale when "b" is renamed elsewhere.
            detail.relatedIssues = {related};
            return ScriptedResponse::json(200, OrvaneCoding::encode(detail));
        }
        if (request.method == "GET" && request.path() == "/api/issues/b") {
            IssueDetail detail;
            detail.issue = related;
            return ScriptedResponse::json(200, OrvaneCoding::encode(detail));
        }
        if (request.method == "PATCH" && request.path() == "/api/issues/b") {
            // Takes the new title from the body and answers with the changed issue, as the service
            // does for "a". The relation is not touched, so its page has to follow the issue and
            // not the link.
            related.title = QJsonDocument::fromJson(request.body).object().value("title").toString();
            return ScriptedResponse::json(200, OrvaneCoding::encode(IssueEnvelope{related}));
        }
        return std::nullopt;
    };
    // Both pages are open at the same time, each with its store. The rename is made in the second,
    // and the first has sent nothing and can only follow what it is told.
    const std::shared_ptr<IssueDetailStore> page = openedIssue();
    ASSERT_EQ(page->detail()->relatedIssues.size(), 1);
    const std::shared_ptr<IssueDetailStore> other = issues()->detailStore("b");
    await(other->refresh());
    UpdateIssueInput input;
    input.title = "Sign-up flow";
    (void)await(other->update(input, IssueDetailStore::fieldsChangedBy(input)));
    // The page may have to read again to learn the title, so this waits. `value(0)` gives an empty
    // issue when the list is empty for a moment, which simply does not match yet.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return page->detail() && page->detail()->relatedIssues.value(0).title == "Sign-up flow"; },
        5000));
    service.before = nullptr;
}

} // namespace orvane::ORVANE_TEST_FILE
