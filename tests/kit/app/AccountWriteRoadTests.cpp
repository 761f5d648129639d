// The account's, the sessions', signing out's and the interaction scanner's writes on the road,
// each driven through the store the settings and the recorder use, on the application's own
// composition (a restored session, the client, the workspace it binds) against a loopback
// service behind a relay that loses answers after the service acted.

#include "kit/app/AppServices.h"

#include "api/auth/SessionRecords.h"
#include "api/core/WriteEndpoints.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/errors/PresentableError.h"
#include "kit/interactions/DeviceRecordingModel.h"
#include "kit/interactions/RecordingTexts.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/session/StoredSessionRecords.h"
#include "kit/stores/AccountStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"
#include "tests/kit/app/PageWriteRows.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/LosingRelay.h"
#include "tests/support/RestoredServices.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

const QDateTime kExpiry(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc());
// More copies than the network stack and the road send of one request.
constexpr int kEveryCopy = 10;

ScriptedResponse ok(const QJsonObject& body) {
    return ScriptedResponse::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Puts a failure into the title and message a person would read, for the output of a failed
// assertion. A null pointer has nothing to convert and gets words of its own.
std::string describe(const std::exception_ptr& failure) {
    if (!failure)
        return "no failure";
    const PresentableError error = PresentableError::from(failure);
    return (error.title() + ": " + error.message()).toStdString();
}

// The service: one person's profile, three signed-in sessions ("s1" this one), a push device,
// identity proofs, the account's deletion, sign-outs and the interactions recorded from Mail.
// It acts on every request it receives; a batch of interactions sent again is merged.
class AccountService {
public:
    test::TestHttpServer server;
    QString name = "Old name";
    QStringList sessions = {"s1", "s2", "s3"};
    QString pushToken; // none registered
    int proofs = 0;
    bool deleted = false;
    int signOuts = 0;
    QSet<QString> interactions; // the message ids recorded from Mail
    // A test's own rule, asked first.
    std::function<std::optional<ScriptedResponse>(const RecordedRequest&)> before;
    // The answer of the next request `holdWhen` picks waits for `hold` (the service acted at once).
    std::function<bool(const RecordedRequest&)> holdWhen;
    // Shared between the test and the answer it is attached to, so the test can release from
    // outside an answer the server is still keeping back.
    std::shared_ptr<test::AnswerHold> hold;

    // Cuts the answer of the next request it picks (test::cutAnswerOnce); the service acts on it.
    std::function<bool(const RecordedRequest&)> cutWhen;

    // The order in the handler matters: answer() changes the service's state first, and just then
    // is the answer cut or held. Whatever happens to the answer, the service has already acted,
    // which is the situation the cases are about.
    AccountService() {
        server.setHandler([this](const RecordedRequest& request) {
            ScriptedResponse scripted = answer(request);
            test::cutAnswerOnce(cutWhen, request, scripted);
            if (holdWhen && holdWhen(request)) {
                // Cleared at the first match, so one answer is held and a later write that matches
                // the same rule is answered directly.
                holdWhen = nullptr;
                scripted.hold = hold;
            }
            return scripted;
        });
    }

    QString listedSessions() const { return sessions.join(','); }
    // Counts what reached the server since its log was last cleared, copies sent again included.
    // This is how a case tells one delivery from several.
    int received(const QByteArray& method, const QString& path) const {
        int n = 0;
        for (const RecordedRequest& request : server.requests())
            n += request.method == method && request.path() == path ? 1 : 0;
        return n;
    }

private:
    QJsonObject account() const {
        return {{"userId", "u1"}, {"email", "ada@example.com"}, {"name", name}, {"hasPassword", true}};
    }
    QJsonObject sessionList() const {
        QJsonArray listed;
        for (const QString& id : sessions)
            listed.append(
                QJsonObject{{"id", id}, {"createdAt", "2025-01-01T00:00:00.000Z"}, {"current", id == "s1"}});
        return {{"sessions", listed}, {"currentSessionId", "s1"}};
    }

    ScriptedResponse answer(const RecordedRequest& request) {
        // An answer from this rule ends the request here, before any state below changes. A
        // refusal given this way therefore leaves the service exactly as it was.
        if (before) {
            if (auto scripted = before(request))
                return *scripted;
        }
        const QString path = request.path();
        const QByteArray method = request.method;
        const QJsonObject input = QJsonDocument::fromJson(request.body).object();
        // The session, the workspaces and the directory are encoded from the application's own
        // response types, so their JSON follows the same coding the client uses to read them.
        if (method == "GET" && path == "/api/session")
            return ok(QJsonDocument::fromJson(OrvaneCoding::encode(SessionResponse{
                                                  SessionUser{"u1", "ada@example.com", QString("Ada"),
                                                              WorkspaceRole::owner, std::nullopt},
                                                  "ws1"}))
                          .object());
        if (method == "GET" && path == "/api/workspaces")
            return ok(QJsonDocument::fromJson(OrvaneCoding::encode(WorkspacesResponse{
                                                  "ws1",
                                                  {{"ws1", "One", "one", WorkspaceRole::owner},
                                                   {"ws2", "Two", "two", WorkspaceRole::owner}}}))
                          .object());
        if (method == "GET" && path == "/api/meta")
            return ok(QJsonDocument::fromJson(OrvaneCoding::encode(test::directory("ws1"))).object());
        if (path == "/api/account" && method == "GET")
            return ok({{"account", account()}});
        if (path == "/api/account/profile" && method == "PATCH") {
            // A profile change without a name leaves the stored one alone; the answer carries the
            // whole account either way.
            if (input.contains("name"))
                name = input.value("name").toString();
            return ok({{"account", account()}});
        }
        if (path == "/api/account/sessions" && method == "GET")
            return ok(sessionList());
        if (path.startsWith("/api/account/sessions/") && method == "DELETE") {
            // The id is the last part of the path: "/api/account/sessions/s2" gives "s2".
            // removeOne returns false when the id is gone already, so a second copy of the same
            // request gets a 404 although the first one worked.
            if (!sessions.removeOne(path.section('/', -1)))
                return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
            return ok({});
        }
        if (path == "/api/account/sessions/revoke-others" && method == "POST") {
            sessions = {"s1"};
            return ok({});
        }
        if (path == "/api/account/push-devices" && method == "PUT") {
            pushToken = input.value("token").toString();
            return ok({});
        }
        if (path == "/api/account/push-devices/current" && method == "DELETE") {
            pushToken.clear();
            return ok({});
        }
        if (path == "/api/security/proof" && method == "POST") {
            // Every request makes a new proof, so a repeated one can be seen: the count would be 2
            // where the row expects "1".
            ++proofs;
            return ok({{"proof", QStringLiteral("proof-%1").arg(proofs)}});
        }
        if (path == "/api/account/delete" && method == "POST") {
            deleted = true;
            return ok({});
        }
        if (path == "/api/auth/sign-out" && method == "POST") {
            ++signOuts;
            return ok({});
        }
        if (path == "/api/contact-interactions" && method == "POST") {
            QJsonArray outcomes;
            const QJsonArray items = input.value("items").toArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString id = items.at(i).toObject().value("messageId").toString();
                // Looked up before the insert, so the first copy of a message is answered
                // "recorded" and a second copy "duplicate", while the set keeps its size. The
                // index ties each outcome to its item in the request.
                const bool known = interactions.contains(id);
                interactions.insert(id);
                outcomes.append(QJsonObject{{"index", i}, {"outcome", known ? "duplicate" : "recorded"}});
            }
            return ok({{"batchId", "b"},
                       {"counts", QJsonObject{}},
                       {"items", outcomes},
                       {"contacts", QJsonArray{}},
                       {"sources", QJsonArray{}}});
        }
        if (path == "/api/contact-interactions/sources/apple_mail" && method == "DELETE") {
            // The size is taken before the set is emptied. Sent twice with one interaction held,
            // the request answers 1 and then 0, and the 0 is not what the person should be told.
            const qint64 removed = interactions.size();
            interactions.clear();
            return ok({{"removed", removed}, {"contacts", 0}});
        }
        if (path == "/api/contact-interactions/sources" && method == "GET")
            return ok({{"sources", QJsonArray{}}});
        // A request no branch above knows is answered as not found, so a wrong path or method
        // shows up as a failure instead of passing quietly.
        return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    }
};

// One message in Mail, read by the recorder.
class MailSource : public InteractionDeviceSource {
public:
    RecordedInteractionSource source() const override { return RecordedInteractionSource::appleMail; }
    QCoro::Task<InteractionSourceAccess> requestAccess() override {
        co_return InteractionSourceAccess::granted;
    }
    QCoro::Task<QList<QString>> ownAddresses() override {
        QList<QString> none;
        co_return none;
    }
    QCoro::Task<QList<RecordedInteractionItem>> items(DateInterval, std::function<void(qint64)>,
                                                      CancellationToken) override {
        // The interval, the progress callback and the cancellation token are ignored. The one
        // message is an hour old, which lies within the seven days scanMail() asks for, and its id
        // is the same in every scan, so the service can recognise it.
        QList<RecordedInteractionItem> found;
        found.append(RecordedInteractionItem::emailReceived(RecordedInteractionSource::appleMail,
                                                            QDateTime::currentDateTimeUtc().addSecs(-3600),
                                                            QString("Ann <ann@x.io>"), QString("<m1@x.io>")));
        co_return found;
    }
};

// The application's composition, one per case: a restored session in the workspace "ws1", the
// account's store as the settings make it and the recorder as the application binds it.
struct Composition {
    // Members are destroyed in reverse order, so the stores and the services go before the relay,
    // the service and the folder they were built on. Keep that order when adding a member.
    QTemporaryDir dir;
    AccountService service;
    test::LosingRelay relay{service.server.baseUrl()};
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<AccountStore> account;
    std::shared_ptr<MailSource> mail = std::make_shared<MailSource>();
    std::unique_ptr<DeviceRecordingModel> recording;
    QStringList told;       // what the application hears of dropped writes, as AppModel shows it
    QString recorded = "0"; // what the recorder last told of Mail: the interactions Orvane holds
    QString words;          // what the person last read of a scan or a forgetting

    // Builds the rest of the composition. False means the stores did not appear within five
    // seconds or the recorder got no scanner; the case must stop then, as the later steps use
    // both.
    bool start() {
        // The client is given the relay's address and not the server's, so every answer passes the
        // place where it can be lost.
        test::RestoredServices made =
            test::restoredServices(relay.baseUrl(), "orvane.test.account-road", dir.path(), kExpiry);
        settings = made.settings;
        services = std::move(made.services);
        // The stores exist once the workspace is bound, which happens while events run; qWaitFor
        // keeps the event loop turning meanwhile.
        if (!QTest::qWaitFor([&] { return services->stores() != nullptr; }, 5000))
            return false;
        AppServices* held = services.get();
        // The function asks the services for their client each time it is called instead of
        // keeping the one found here. The raw pointer in it is good for as long as the store
        // lives, because services is declared before account and destroyed after it.
        account = std::make_unique<AccountStore>(
            [held]() -> std::shared_ptr<AccountAPI> {
                const ServiceAPI& api = held->api();
                // The shared pointer takes its ownership from the client's owner but points at the
                // account part, so whoever holds the account part keeps the owner alive as well.
                return std::shared_ptr<AccountAPI>(api.owner(), &api.account());
            },
            services->session());
        recording = std::make_unique<DeviceRecordingModel>(nullptr, mail);
        recording->bind(services.get());
        const auto hear = [this](const QString& message) { told.append(message); };
        // Dropped writes are reported in two places, the session's writes and the workspace's.
        // Both feed the same list, so a test sees a drop whichever one the write waited in, and
        // sees it twice if both tell it.
        QObject::connect(&services->session()->writes(), &RecordWrites::writeDropped, hear);
        QObject::connect(&RecordWrites::of(services->workspace(), services.get()),
                         &RecordWrites::writeDropped, hear);
        return recording->scanner() != nullptr;
    }

    QCoro::Task<void> scanMail() {
        // The local shared pointer keeps the scanner alive across the co_await, even if the
        // recorder takes another one in the meantime.
        const std::shared_ptr<InteractionScanner> scanner = recording->scanner();
        const InteractionScanReport report = co_await scanner->scan(mail, InteractionScanRange::pastDays(7));
        // A duplicate is held by the service just as a newly recorded message is, so both count.
        // If one message is sent twice and the second answer says "duplicate", the sum is 0 + 1 =
        // 1, the same as after a single copy.
        const qint64 held = report.count(RecordedInteractionOutcome::recorded) +
                            report.count(RecordedInteractionOutcome::duplicate);
        // Reached only when the scan did not throw. After a failure both texts keep their former
        // values, which the cases that expect an unchanged store rely on.
        recorded = QString::number(held);
        words = RecordingTexts::summary(report);
    }
    QCoro::Task<void> forgetMail() {
        const std::shared_ptr<InteractionScanner> scanner = recording->scanner();
        const ForgetInteractionSourceResult result =
            co_await scanner->forget(RecordedInteractionSource::appleMail);
        // Set after the wait for the same reason: a forgetting that throws leaves the earlier
        // count standing.
        recorded = "0";
        words = RecordingTexts::forgotten(result, RecordedInteractionSource::appleMail);
    }
    QString signedIn() const {
        return services->session()->state().session() ? QStringLiteral("signed in")
                                                      : QStringLiteral("signed out");
    }
};

// late and switched hold back an answer while a second write waits behind it. The other five run
// one write and lose, cut or refuse its answer.
enum class Variant { lost, cut, firstCopyLost, late, refused, readBackLost, switched };

// One write described as data, so that runCase can take each of them through the same steps. The
// parts must agree: load leads to values[0], first to values[1] and second to values[2], both in
// the store and in the service. For updateProfile these are "Old name", "First" and "Second".
struct Row {
    // Also the key for declaredWrite(), which tells whether the write may be repeated and whether
    // anything reads it back, so it has to match the declared name exactly.
    const char* call;
    QByteArray method;
    QString path;   // the write's
    QString readAt; // read back after a lost answer; none: the write is sent again instead
    std::function<QCoro::Task<void>(Composition&)> load;
    std::function<QCoro::Task<void>(Composition&)> first;
    std::function<QCoro::Task<void>(Composition&)> second; // a quick second write to the same record
    std::function<QString(Composition&)> shown;            // by the store; none: it holds nothing of it
    std::function<QString(const AccountService&)> held;    // by the service
    // Rows without a second write list two values. The third is read in the late case alone, so
    // such a row has to mark that case as not applicable.
    QStringList values;                                    // before, after the first, after the second
    QString named;                                         // how the person is told which change was dropped
    QString lostWords; // for a step nothing reads back: what the person reads when its answer is lost
    // The case is left out when its key is present; the text is the reason, written for whoever
    // reads the row.
    QHash<Variant, const char*> notApplicable = {};
    bool workspaceBound = false; // switched by choosing another workspace rather than signing out
};

// For rows whose starting state needs no loading. runCase awaits load without checking it, so an
// empty function would not do in its place.
QCoro::Task<void> nothing(Composition&) {
    co_return;
}

// Builds the table that drives the test. The small functions at the top make the steps that
// several rows share, and each row then fills Row by position, so a field put in the middle of Row
// shifts the values after it in every row.
QList<Row> accountRows() {
    // A list that was not loaded reads "none", which keeps it apart from a loaded list without any
    // session, which reads as an empty text.
    const auto names = [](const std::optional<AccountSessionsResponse>& listed) {
        if (!listed)
            return QStringLiteral("none");
        QStringList ids;
        for (const AccountSession& session : listed->sessions)
            ids.append(session.id);
        return ids.join(',');
    };
    const auto rename = [](QString value) {
        // The inner lambda is a coroutine, and its captured value lives in the lambda object, not
        // in the running task. The row holds that object, so the row must outlive the task.
        return [value](Composition& c) -> QCoro::Task<void> {
            UpdateProfileInput input;
            input.name = value;
            co_await c.account->updateProfile(input);
        };
    };
    const auto revoke = [](QString id) {
        return [id](Composition& c) -> QCoro::Task<void> { co_await c.account->revokeSession(id); };
    };
    const auto registerToken = [](QString token) {
        return [token](Composition& c) -> QCoro::Task<void> {
            co_await c.account->registerPushDevice(
                PushDeviceInput(token, PushDeviceInput::Environment::sandbox));
        };
    };
    // Store and service both write "none" for a missing token, so the same entry of values can be
    // compared with either side.
    const auto pushShown = [](Composition& c) { return c.account->pushDevice().value_or("none"); };
    const auto pushHeld = [](const AccountService& s) {
        return s.pushToken.isEmpty() ? QString("none") : s.pushToken;
    };
    const auto loadSessions = [](Composition& c) -> QCoro::Task<void> {
        co_await c.account->refreshSessions();
    };
    // Left empty on purpose: a row with this entry has nothing in the store to compare, and
    // runCase takes the service's value instead.
    const std::function<QString(Composition&)> holdsNothing;
    const char* oneStep = "a step the person takes once: nothing is queued behind it";
    const QString deletionLost = "may have been deleted";
    return {
        {"updateProfile",
         "PATCH",
         "/api/account/profile",
         "/api/account",
         [](Composition& c) -> QCoro::Task<void> { co_await c.account->refreshProfile(); },
         rename("First"),
         rename("Second"),
         [](Composition& c) {
             // Tells a profile that is not there ("none") from one that has no name (an empty
             // text).
             return c.account->profile() ? c.account->profile()->name.value_or("") : "none";
         },
         [](const AccountService& s) { return s.name; },
         {"Old name", "First", "Second"},
         "your profile"},
        {"revokeSession",
         "DELETE",
         "/api/account/sessions/s2",
         "/api/account/sessions",
         loadSessions,
         revoke("s2"),
         revoke("s3"),
         [names](Composition& c) { return names(c.account->sessions()); },
         [](const AccountService& s) { return s.listedSessions(); },
         {"s1,s2,s3", "s1,s3", "s1"},
         "your signed-in sessions"},
        {"revokeOtherSessions",
         "POST",
         "/api/account/sessions/revoke-others",
         {},
         loadSessions,
         [](Composition& c) -> QCoro::Task<void> { co_await c.account->revokeOtherSessions(); },
         [](Composition& c) -> QCoro::Task<void> { co_await c.account->revokeOtherSessions(); },
         [names](Composition& c) { return names(c.account->sessions()); },
         [](const AccountService& s) { return s.listedSessions(); },
         {"s1,s2,s3", "s1", "s1"},
         "your signed-in sessions"},
        {"registerPushDevice",
         "PUT",
         "/api/account/push-devices",
         {},
         nothing,
         registerToken("tokA"),
         registerToken("tokB"),
         pushShown,
         pushHeld,
         {"none", "tokA", "tokB"},
         "this computer's notifications"},
        {"unregisterPushDevice",
         "DELETE",
         "/api/account/push-devices/current",
         {},
         registerToken("tok0"),
         [](Composition& c) -> QCoro::Task<void> { co_await c.account->unregisterPushDevice(); },
         registerToken("tokB"),
         pushShown,
         pushHeld,
         {"tok0", "none", "tokB"},
         "this computer's notifications"},
        {"reauthenticationProof",
         "POST",
         "/api/security/proof",
         {},
         nothing,
         [](Composition& c) -> QCoro::Task<void> {
             // The proof itself is not used; the row compares how many proofs the service gave
             // out.
             const ReauthenticationProof proof =
                 co_await c.account->reauthenticationProof("secret", std::nullopt, false);
             Q_UNUSED(proof);
         },
         {},
         holdsNothing,
         [](const AccountService& s) { return QString::number(s.proofs); },
         {"0", "1"},
         "your account",
         "Nothing was deleted",
         {{Variant::late, oneStep}, {Variant::readBackLost, "nothing reads a proof back"}}},
        {"deleteAccount",
         "POST",
         "/api/account/delete",
         {},
         nothing,
         [](Composition& c) -> QCoro::Task<void> {
             DeleteAccountInput input;
             input.password = QString("secret");
             input.confirmEmail = "ada@example.com";
             co_await c.account->deleteAccount(input);
         },
         {},
         holdsNothing,
         [](const AccountService& s) { return QString(s.deleted ? "deleted" : "held"); },
         {"held", "deleted"},
         "your account",
         deletionLost,
         {{Variant::late, oneStep}, {Variant::readBackLost, "nothing reads a deleted account back"}}},
        {"deleteAccountWithProof",
         "POST",
         "/api/account/delete",
         {},
         nothing,
         [](Composition& c) -> QCoro::Task<void> {
             // This service does not look at the proof, so a fixed text is enough and no proof has
             // to be requested first, which would add another write to the log.
             co_await c.account->deleteAccountWithProof("ada@example.com", "proof-1");
         },
         {},
         holdsNothing,
         [](const AccountService& s) { return QString(s.deleted ? "deleted" : "held"); },
         {"held", "deleted"},
         "your account",
         deletionLost,
         {{Variant::late, oneStep}, {Variant::readBackLost, "nothing reads a deleted account back"}}},
        {"signOut",
         "POST",
         "/api/auth/sign-out",
         {},
         nothing,
         [](Composition& c) -> QCoro::Task<void> { co_await c.services->session()->signOut(); },
         {},
         [](Composition& c) { return c.signedIn(); },
         [](const AccountService& s) { return QString(s.signOuts > 0 ? "signed out" : "signed in"); },
         {"signed in", "signed out"},
         {},
         {},
         {{Variant::late, "each sign-out has a line of its own: nothing waits behind it"},
          {Variant::switched, "signing out is the switch of every other row's switched case"}}},
        {"recordInteractions",
         "POST",
         "/api/contact-interactions",
         {},
         nothing,
         [](Composition& c) { return c.scanMail(); },
         [](Composition& c) { return c.forgetMail(); },
         [](Composition& c) { return c.recorded; },
         [](const AccountService& s) { return QString::number(s.interactions.size()); },
         {"0", "1", "0"},
         "the interactions recorded from Mail",
         {},
         {},
         true},
        {"forgetInteractionSource",
         "DELETE",
         "/api/contact-interactions/sources/apple_mail",
         {},
         [](Composition& c) { return c.scanMail(); },
         [](Composition& c) { return c.forgetMail(); },
         [](Composition& c) { return c.scanMail(); },
         [](Composition& c) { return c.recorded; },
         [](const AccountService& s) { return QString::number(s.interactions.size()); },
         {"1", "0", "1"},
         "the interactions recorded from Mail",
         {},
         {},
         true},
    };
}

// Waits for the task and turns what it throws into a value, null for success. This lets a case
// finish two tasks first and judge their failures afterwards.
std::exception_ptr outcome(QCoro::Task<void>&& task) {
    try {
        await(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// A write safe to repeat reached the service at least once (each copy with the same effect); a
// send-once write exactly once.
void expectReceivedOnce(const Row& row, int received) {
    const WriteEndpoint* declared = declaredWrite(QString::fromLatin1(row.call));
    ASSERT_NE(declared, nullptr);
    // What counts as correct comes from the write's declaration and not from the row: a write
    // declared safe may arrive several times when an answer is lost, any other must arrive once
    // even then.
    if (declared->repeat == WriteRepeat::safe)
        EXPECT_GE(received, 1);
    else
        EXPECT_EQ(received, 1);
}

// Plays one row in one case on a composition of its own, so no state passes between cases. After
// loading, late and switched take the branch with a held answer and return from it; the rest set
// up a loss or a refusal, run the first write, undo the set-up and then compare store, service and
// message.
void runCase(const Row& row, Variant variant) {
    Composition c;
    ASSERT_TRUE(c.start());
    AccountService& service = c.service;
    await(row.load(c));
    // Rows whose store keeps nothing fall back on the service's value, so the checks below need no
    // special case for them.
    const auto shown = [&] { return row.shown ? row.shown(c) : row.held(c.service); };
    ASSERT_EQ(shown(), row.values[0]);
    ASSERT_EQ(row.held(service), row.values[0]);
    // Loading may have sent writes itself, as for unregisterPushDevice, which registers a token
    // first. Clearing the log makes the counts cover just the write under test.
    service.server.clear();
    const auto sameWrite = [&row](const RecordedRequest& request) {
        return request.method == row.method && request.path() == row.path;
    };
    const WriteEndpoint* declared = declaredWrite(QString::fromLatin1(row.call));
    ASSERT_NE(declared, nullptr);
    // With no landing declared, nothing can settle a lost answer afterwards, so the person has to
    // be told that the outcome is unknown.
    const bool readsNothingBack = declared->landing == WriteLanding::none;

    if (variant == Variant::late || variant == Variant::switched) {
        service.hold = std::make_shared<test::AnswerHold>();
        service.holdWhen = sameWrite;
        // Both tasks are started before either is awaited: QCoro tasks run at once up to their
        // first wait, so the second write is asked for while the first has no answer yet.
        auto one = row.first(c);
        // A row without a second write repeats its first, so that something is queued for the
        // switched case to drop.
        auto two = row.second ? row.second(c) : row.first(c);
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.received(row.method, row.path) >= 1; }, 5000));
        // Nothing more of the record may go out while the first answer is held.
        const auto writesReceived = [&] {
            // Counts each request that is not a GET, not just the row's own path, because the
            // second write may go elsewhere: after recordInteractions it is the DELETE that
            // forgets the source.
            int n = 0;
            for (const RecordedRequest& request : service.server.requests())
                n += request.method != "GET" ? 1 : 0;
            return n;
        };
        const int sentAtOnce = writesReceived();
        // The wait is meant to run out. If the condition comes true within the 200 milliseconds,
        // the second write has overtaken the answer it should wait for.
        EXPECT_FALSE(QTest::qWaitFor([&] { return writesReceived() > sentAtOnce; }, 200));
        if (variant == Variant::switched) {
            if (row.workspaceBound)
                await(c.services->workspace()->switchTo("ws2"));
            else
                await(c.services->session()->signOut()); // does not wait for the held answer
            // The answer is still held at this point, which shows that leaving did not depend on
            // it.
            EXPECT_FALSE(service.hold->released());
            // The write queued is dropped, and told, then: not once the one ahead of it answers.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !c.told.isEmpty(); }, 5000));
        }
        // Has to come before the tasks are awaited: the first one cannot finish while its answer
        // is held.
        service.hold->release();
        const std::exception_ptr oneFailed = outcome(std::move(one));
        const std::exception_ptr twoFailed = outcome(std::move(two));
        // Holds in the switched case too: a write the service received before the person left is a
        // success, not a dropped one.
        EXPECT_EQ(oneFailed, nullptr) << describe(oneFailed);
        if (variant == Variant::late) {
            EXPECT_EQ(twoFailed, nullptr) << describe(twoFailed);
            EXPECT_TRUE(c.told.isEmpty());
            // The last value wins on both sides. For registerPushDevice that is "tokB"; had the
            // writes changed places, "tokA" would be left.
            EXPECT_EQ(row.held(service), row.values[2]);
            EXPECT_EQ(shown(), row.values[2]);
            return;
        }
        ASSERT_NE(twoFailed, nullptr);
        EXPECT_TRUE(isDroppedWriteFailure(twoFailed)) << describe(twoFailed);
        const QString message = PresentableError::from(twoFailed).message();
        EXPECT_TRUE(message.contains(row.named)) << message.toStdString();
        EXPECT_TRUE(message.contains(row.workspaceBound ? "you switched workspaces" : "you signed out"))
            << message.toStdString();
        // Compares the whole list, so the drop must be told exactly once and in the same words the
        // failed call carries.
        EXPECT_EQ(c.told, QStringList{message});
        // The service acted on the first write and did not get the second. For
        // reauthenticationProof the count stays "1", where a queued copy that slipped out would
        // have made it "2".
        EXPECT_EQ(row.held(service), row.values[1]);
        if (row.workspaceBound)
            EXPECT_EQ(shown(), row.values[1]);
        else // another person's account, or none: nothing of the one signed out is held
            EXPECT_FALSE(c.account->profile() || c.account->sessions() || c.account->pushDevice());
        return;
    }

    bool written = false;
    // This rule captures local variables by reference, so it is taken off the service again right
    // after the write, before the outcome is judged.
    service.before = [&](const RecordedRequest& request) -> std::optional<ScriptedResponse> {
        if (sameWrite(request)) {
            // Set when the write arrives, so that reads are turned away from then on and an
            // earlier read of the same path would still be answered.
            written = true;
            if (variant == Variant::refused)
                return ScriptedResponse::json(422, R"({"error":{"message":"Not allowed"}})");
        } else if (written && variant == Variant::readBackLost && request.method == "GET" &&
                   request.path() == row.readAt) {
            // The service has acted by now, but the read that could confirm it fails, which leaves
            // the client with no word at all.
            return ScriptedResponse::json(503, R"({"error":{"message":"Unavailable"}})");
        }
        return std::nullopt;
    };
    // A write that is sent again instead of read back has its read-back lost with every copy.
    const int copies =
        variant == Variant::readBackLost || declared->repeat == WriteRepeat::safe ? kEveryCopy : 1;
    if (variant == Variant::firstCopyLost && declared->repeat != WriteRepeat::safe)
        return; // sent once: there is no second copy
    // Picks how the answer goes missing. A safe write without a read-back loses one answer, so the
    // copy sent again settles it. With a read-back the answers to all its copies are lost, so
    // reading is the one way left to find out. A refused write loses nothing, as its answer is the
    // point of the case.
    if (variant == Variant::cut)
        service.cutWhen = sameWrite;
    else if ((variant == Variant::lost && declared->repeat == WriteRepeat::safe && row.readAt.isEmpty()) ||
             variant == Variant::firstCopyLost)
        c.relay.loseAnswers(sameWrite, 1); // the first lost; what is sent again is answered
    else if (variant != Variant::refused)
        c.relay.loseAnswers(sameWrite, copies);
    const std::exception_ptr failure = outcome(row.first(c));
    // The set-up is undone before the checks, so that a request made from here on is answered
    // normally.
    service.before = nullptr;
    service.cutWhen = nullptr;
    c.relay.loseAnswers({}, 0);
    expectReceivedOnce(row, service.received(row.method, row.path));
    // Wrapped in a QByteArray to compare the characters; two plain char pointers would be compared
    // by address.
    const bool signOut = QByteArray(row.call) == "signOut";
    switch (variant) {
    case Variant::refused:
        if (signOut) { // signing out here happens whatever the service answers
            EXPECT_EQ(failure, nullptr) << describe(failure);
            // Just the application's side is compared here. The refused service counted no
            // sign-out, so its own value still reads "signed in".
            EXPECT_EQ(shown(), row.values[1]);
            break;
        }
        ASSERT_NE(failure, nullptr);
        // The service's own words must come through unchanged, not a general message put in their
        // place.
        EXPECT_EQ(PresentableError::from(failure).message(), "Not allowed");
        // The refusal came before the service acted, and the store must agree with it: a new value
        // shown early has to be gone again by now.
        EXPECT_EQ(row.held(service), row.values[0]);
        EXPECT_EQ(shown(), row.values[0]);
        break;
    case Variant::lost:
        EXPECT_EQ(row.held(service), row.values[1]);
        // Nothing can be read back here, so the loss itself has to reach the person, in the row's
        // own words. An invitation to try again would be wrong, since the service has already
        // acted, as with a deleted account.
        if (readsNothingBack) {
            ASSERT_NE(failure, nullptr);
            const PresentableError error = PresentableError::from(failure);
            EXPECT_TRUE(error.message().contains(row.lostWords)) << describe(failure);
            EXPECT_FALSE(error.message().contains("try again")) << describe(failure);
            break;
        }
        // Otherwise the loss is repaired by a read-back or a second copy, and the person does not
        // hear of it.
        EXPECT_EQ(failure, nullptr) << describe(failure);
        EXPECT_EQ(shown(), row.values[1]);
        break;
    case Variant::cut:
        // The service acted and said so; what it answered cannot be read. Never told it failed.
        EXPECT_EQ(row.held(service), row.values[1]);
        // Two endings are accepted: a failure that admits the outcome is unknown, or a success
        // that shows the new value. What may not happen is a plain failure for something the
        // service did.
        if (failure) {
            const PresentableError error = PresentableError::from(failure);
            EXPECT_TRUE(readsNothingBack ? error.message().contains(row.lostWords)
                                         : isUnconfirmedWriteFailure(failure))
                << describe(failure);
            EXPECT_FALSE(error.message().contains("try again")) << describe(failure);
            break;
        }
        EXPECT_EQ(shown(), row.values[1]);
        break;
    case Variant::firstCopyLost:
        // The second copy's "not found" or "nothing new" is not this write's outcome.
        EXPECT_EQ(failure, nullptr) << describe(failure);
        // For revokeSession the second copy would find "s2" gone and get a 404, and the write must
        // still count as done, with "s1,s3" left on both sides.
        EXPECT_EQ(row.held(service), row.values[1]);
        EXPECT_EQ(shown(), row.values[1]);
        // A repeated scan is answered "duplicate" and a repeated forgetting "0 removed". Read
        // literally, these answers would tell the person that nothing happened, so the summaries
        // are checked for such words.
        EXPECT_FALSE(c.words.contains("Nothing new recorded")) << c.words.toStdString();
        EXPECT_FALSE(c.words.startsWith("Removed 0")) << c.words.toStdString();
        break;
    case Variant::readBackLost:
        EXPECT_EQ(row.held(service), row.values[1]);
        // Signing out has no read-back to lose, and the application signs out whatever becomes of
        // the answer, so the result is the same as after a refusal.
        if (signOut) {
            EXPECT_EQ(failure, nullptr) << describe(failure);
            EXPECT_EQ(shown(), row.values[1]);
            break;
        }
        ASSERT_NE(failure, nullptr);
        EXPECT_TRUE(isUnconfirmedWriteFailure(failure)) << describe(failure);
        EXPECT_TRUE(PresentableError::from(failure).message().contains("may not have been saved"));
        EXPECT_EQ(shown(), row.values[0]); // no word from the service: as it was
        break;
    // late and switched have returned further up and do not get here.
    default:
        break;
    }
}

} // namespace

// Each account write in each case, on the application's composition behind the losing relay:
// the service got it once (or, safe to repeat, again with the same effect), the store shows
// what the service holds, and the person is told the truth: never "try again" once the service
// may have acted, and by name which change was dropped when they left before it went out.
TEST(AccountWriteRoad, EveryAccountWriteKeepsItsOrderItsSessionAndTheTruth) {
    const std::pair<Variant, const char*> variants[] = {
        {Variant::lost, "answer lost"},
        {Variant::cut, "a success whose answer comes cut short"},
        {Variant::firstCopyLost, "first copy's answer lost, the second's answered"},
        {Variant::late, "two quick writes, the first answer late"},
        {Variant::refused, "refused"},
        {Variant::readBackLost, "answer and read-back lost"},
        {Variant::switched, "signed out (or switched) with a write queued"}};
    for (const Row& row : accountRows()) {
        for (const auto& [variant, variantName] : variants) {
            if (row.notApplicable.contains(variant))
                continue;
            // Names the row and the case in each failure below. A failed ASSERT leaves runCase and
            // not this loop, so the remaining cases still run, each on a new composition.
            SCOPED_TRACE(std::string(row.call) + ", " + variantName);
            runCase(row, variant);
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::test {

// Gives the names of the writes in the table, in its order. accountRows() sits in an unnamed
// namespace and cannot be called from another source file, so this function with an ordinary name
// passes the list on; a new row appears in it by itself.
QStringList accountRoadWriteCalls() {
    QStringList calls;
    for (const auto& row : ORVANE_TEST_FILE::accountRows())
        calls.append(QString::fromLatin1(row.call));
    return calls;
}

} // namespace orvane::test
