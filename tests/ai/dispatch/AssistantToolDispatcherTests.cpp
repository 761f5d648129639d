/*
 * Drives the tool dispatcher and checks both things a call produces: the JSON answered to the
 * model and the lines its sink logs for the chat. A read is answered without waiting for a person.
 * A write suspends on a card until the broker gets a decision for its call id, so those tests keep
 * the task in a variable, wait for the card, decide, and then wait for the result. A turn
 * remembers its calls and whether it has asked a question, so a test that needs a fresh start
 * installs a new turn before its next call.
 */
#include "ai/providers/ProviderError.h"

#include "tests/ai/dispatch/DispatchFixture.h"

#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Outcome = ToolDispatchResult::Outcome;

class AssistantToolDispatcherTest : public DispatchFixture {
protected:
    // Starts a dispatch and returns once its card is proposed; the result lands in `result`.
    QCoro::Task<void> propose(QString id, QString name, QString arguments,
                              std::optional<ToolDispatchResult>& result) {
        // The strings are taken by value so that they live in the coroutine across the wait.
        // `result` is a reference, so the caller's optional must still exist when the decision
        // arrives.
        result = co_await dispatcher->dispatch(id, name, arguments);
    }
};

TEST_F(AssistantToolDispatcherTest, AReadToolAnswersLabelsItsCardAndIsRecorded) {
    api->projectList = {project("p1", "Mobile App Redesign")};
    // "mob app" is not a substring of "Mobile App Redesign", yet it finds the project, so matching
    // is looser than a plain text search.
    const auto result = call("c1", "find_project", R"({"project":"mob app"})");
    EXPECT_EQ(result, (ToolDispatchResult{R"({"id":"p1","name":"Mobile App Redesign"})", Outcome::applied}));
    EXPECT_EQ(log.lines, (QStringList{"labelled c1 mob app", "applied c1"}));
    ASSERT_EQ(dispatcher->turn()->records().size(), 1);
    // The same call again in the turn is answered from the ledger.
    const auto again = call("c2", "find_project", R"({ "project" : " MOB APP " })");
    // Calls are compared by meaning, not by text: spacing in the JSON, spaces around the value and
    // letter case make no difference.
    EXPECT_EQ(again.outcome, Outcome::duplicate);
    EXPECT_EQ(again.json, "Already retrieved above; use it and answer. " + result.json);
    // Still one request, so the repeat did not reach the service.
    EXPECT_EQ(api->projectRequests.size(), 1);
}

TEST_F(AssistantToolDispatcherTest, AWriteWaitsForItsCardThenAppliesOrCancels) {
    std::optional<ToolDispatchResult> applied;
    auto first = propose("w1", "create_project", R"({"name":"Atlas"})", applied);
    // The wait runs the event loop, which lets the dispatch go on; it ends as soon as the card is
    // there, or after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.cards.isEmpty(); }, 5000));
    EXPECT_FALSE(applied);
    EXPECT_EQ(log.cards.first().summary.first().value, "Atlas");
    // The session runs the card's write and settles the hold with its answer.
    const ToolResult written = await(log.cards.first().execute());
    // The broker only passes on the answer of the write. The outcome is read from its status:
    // "created" becomes applied.
    broker->decide("w1", written.json);
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.has_value(); }, 5000));
    EXPECT_EQ(*applied, (ToolDispatchResult{R"({"status":"created","id":"p1"})", Outcome::applied}));

    dispatcher->setTurn(std::make_shared<AssistantTurn>());
    std::optional<ToolDispatchResult> cancelled;
    auto second = propose("w2", "create_project", R"({"name":"Zeus"})", cancelled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.cards.size() == 2; }, 5000));
    // The card's `execute` is not called for this one, so the decision alone ends the dispatch.
    broker->decide("w2", ToolJSON::statusOnly("cancelled_by_user"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.has_value(); }, 5000));
    EXPECT_EQ(cancelled->outcome, Outcome::cancelled);
    // The single creation is Atlas; the cancelled Zeus was not sent.
    EXPECT_EQ(api->created.size(), 1);
}

TEST_F(AssistantToolDispatcherTest, AReplacedProposalIsSettledAsCancelledAndDecisionsKeepToTheirCard) {
    std::optional<ToolDispatchResult> old;
    auto first = propose("w1", "create_project", R"({"name":"Atlas"})", old);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.cards.size() == 1; }, 5000));
    // The person writes again and the model proposes anew: the old card is replaced.
    dispatcher->setTurn(std::make_shared<AssistantTurn>());
    std::optional<ToolDispatchResult> replacement;
    auto second = propose("w2", "create_project", R"({"name":"Atlas 2"})", replacement);
    // Waits for the old result, not the new one: proposing w2 is what settles w1, without any
    // decision for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return old.has_value(); }, 5000));
    EXPECT_EQ(*old, (ToolDispatchResult{R"({"status":"cancelled_by_user"})", Outcome::cancelled}));
    EXPECT_TRUE(log.lines.contains("withdrawn w1"));
    EXPECT_FALSE(replacement);
    // Applying the old card later touches nothing; the new card waits for its own decision.
    broker->decide("w1", R"({"status":"created"})");
    // quiet: time for what must not happen
    QTest::qWait(20);
    // Decisions are matched by call id, so a late one for w1 does not complete w2.
    EXPECT_FALSE(replacement);
    EXPECT_EQ(broker->pendingCallIds(), QStringList{"w2"});
    broker->decide("w2", R"({"status":"created"})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return replacement.has_value(); }, 5000));
    EXPECT_EQ(replacement->outcome, Outcome::applied);
}

TEST_F(AssistantToolDispatcherTest, AWritePastItsHoldIsAnsweredAsNotSavedAndAStoppedOneIsWithdrawn) {
    std::optional<ToolDispatchResult> expired;
    auto first = propose("w1", "create_project", R"({"name":"Atlas"})", expired);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.cards.size() == 1; }, 5000));
    // Ends the hold by hand with the timeout error, so the test need not wait for the real limit.
    broker->resolve("w1", std::make_exception_ptr(ProviderError::toolHoldTimedOut()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return expired.has_value(); }, 5000));
    // The expected JSON is built from the same message, so its wording can change without touching
    // this test.
    const ToolCallFailure notSaved(AssistantToolDispatcher::holdExpiredMessage());
    EXPECT_EQ(*expired, (ToolDispatchResult{notSaved.json, Outcome::failed}));
    EXPECT_EQ(log.lines.last(), "failed w1 " + AssistantToolDispatcher::holdExpiredMessage());
    EXPECT_TRUE(api->created.isEmpty());

    bool stopped = false;
    // The dispatcher and the flag are parameters, not captures. The lambda object is gone at the
    // end of this statement while its coroutine is still suspended, so captures would dangle;
    // parameters are kept in the coroutine.
    auto stop = [](std::shared_ptr<AssistantToolDispatcher> dispatcher, bool& stopped) -> QCoro::Task<void> {
        try {
            co_await dispatcher->dispatch("w2", "create_project", R"({"name":"Zeus"})");
        } catch (const APIError& error) {
            // A stop comes out as a cancelled `APIError`, unlike an expired hold, which gives the
            // model a normal failed result.
            stopped = error.isCancelled();
        }
    }(dispatcher, stopped);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.cards.size() == 2; }, 5000));
    broker->cancelAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped; }, 5000));
    EXPECT_EQ(log.lines.last(), "withdrawn w2");
}

TEST_F(AssistantToolDispatcherTest, AmbiguousNamesAskOnceAndStoreTheReplay) {
    api->projectList = {project("p1", "Alpha One"), project("p2", "Alpha Two"), project("p3", "Beta")};
    // "alpha" fits p1 and p2 but not Beta, so there are two candidates to ask about.
    const auto asked = call("c1", "find_project", R"({"project":"alpha"})");
    EXPECT_EQ(asked.outcome, Outcome::clarify);
    EXPECT_EQ(ToolJSON::clarificationQuestion(asked.json), "Which project: Alpha One or Alpha Two?");
    EXPECT_EQ(log.lines,
              (QStringList{"labelled c1 Which project: Alpha One or Alpha Two?", "clarified c1 2"}));
    // A second ambiguity of the turn takes the first candidate and says so.
    const auto assumed = call("c2", "find_project", R"({"project":"alp"})");
    // "alp" is just as ambiguous, but the turn has already used its one question, so p1, the first
    // in the list, is taken.
    EXPECT_EQ(assumed.outcome, Outcome::applied);
    EXPECT_EQ(assumed.json,
              QString(R"({"id":"p1","name":"Alpha One","assumed":"Alpha One for “alp” (2 projects match))"
                      R"( — tell the user which one was taken"})"));
    // Missing and exact names.
    dispatcher->setTurn(std::make_shared<AssistantTurn>());
    // An unknown name also comes back as a question, one without candidates to choose from.
    EXPECT_EQ(ToolJSON::clarificationQuestion(call("c3", "find_project", R"({"project":"gamma"})").json),
              "There is no project named “gamma” in this team.");
    EXPECT_EQ(call("c4", "find_project", R"({"project":"beta"})").outcome, Outcome::applied);
}

TEST_F(AssistantToolDispatcherTest, PersonQuestionsAreReplayedWithTheSpokenArgument) {
    User a;
    a.id = "u2";
    a.name = "North";
    a.email = "north@example.com";
    // Two members with the same name, so that only the address can tell them apart.
    User b = a;
    b.id = "u3";
    b.email = "northb@example.com";
    facts->users = {a, b};
    const auto asked = call("c1", "pick_owner", R"({"owner":"north"})");
    // Each candidate is labelled with the part of the address before the @, which is enough to
    // separate them.
    EXPECT_EQ(ToolJSON::clarificationQuestion(asked.json),
              "Which north: North (north@…) or North (northb@…)?");
    const auto replay = dispatcher->turn()->replay();
    // The replay keeps the argument the question was about, so the answer can be put back into the
    // same call.
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->parameter, "owner");
    EXPECT_EQ(replay->candidates.size(), 2);
    // A label taken from the question leads back to exactly one member, although the bare name
    // fits both.
    EXPECT_EQ(AssistantToolContext::matchMember("North (northb@…)", facts->users)->id, "u3");
}

TEST_F(AssistantToolDispatcherTest, EveryFailureClassReachesTheModelAsItsOwnStatus) {
    api->issues = {issue("i1", "ORVN-1", "One")};
    // Holding the failure as an `exception_ptr` lets one table carry errors made in different
    // ways.
    struct Case {
        const char* name;
        std::exception_ptr failure;
        QString message;
    };
    const QList<Case> serviceCases{
        {"network", std::make_exception_ptr(networkError()), networkError().message()},
        {"5xx", std::make_exception_ptr(serverError(503)), serverError(503).message()},
        {"403", std::make_exception_ptr(serverError(403)), serverError(403).message()},
    };
    for (const Case& c : serviceCases) {
        SCOPED_TRACE(c.name);
        // Each case repeats the same call, so it needs a turn with no record of the one before.
        dispatcher->setTurn(std::make_shared<AssistantTurn>());
        log.lines.clear();
        api->updateFailure = c.failure;
        const auto result = call("c1", "touch_issue", R"({"issue":"i1"})");
        EXPECT_EQ(result.outcome, Outcome::failed);
        const auto object = ToolJSON::parseObject(result.json);
        EXPECT_EQ(object.value("status").stringValue(), "failed");
        // The model is told the service error's own message, and the chat line below carries the
        // same text.
        EXPECT_EQ(object.value("error").stringValue(), c.message);
        EXPECT_EQ(log.lines, QStringList{"failed c1 " + c.message});
    }
    dispatcher->setTurn(std::make_shared<AssistantTurn>());
    log.lines.clear();
    EXPECT_EQ(call("c2", "no_such_tool", "{}"), ToolDispatchResult::unknownTool());
    // `[1]` is valid JSON but not an object, so it counts as malformed arguments.
    EXPECT_EQ(call("c3", "find_project", "[1]"), ToolDispatchResult::invalidArguments());
    EXPECT_EQ(log.lines, (QStringList{"failed c2 Unknown tool", "failed c3 Malformed arguments"}));
    facts.reset();
    // Without workspace facts the model gets the same answer as for malformed arguments; only the
    // log line names the real cause.
    EXPECT_EQ(call("c4", "find_project", R"({"project":"x"})"), ToolDispatchResult::invalidArguments());
    EXPECT_EQ(log.lines.last(), "failed c4 AssistantToolDispatcher.MissingWorkspace");
    // The one call counted is c4, which was well formed even though it failed.
    EXPECT_EQ(dispatcher->turn()->calls(), 1); // unknown and malformed calls are not counted
}

TEST_F(AssistantToolDispatcherTest, TheTurnsLimitsExhaustTheWholeTurn) {
    api->projectList = {project("p1", "Alpha")};
    EXPECT_EQ(call("c1", "find_project", R"({"project":"alpha"})").outcome, Outcome::applied);
    EXPECT_EQ(call("c2", "find_project", R"({"project":"alpha"})").outcome, Outcome::duplicate);
    // After one answer and one duplicate, the third call throws although its argument is new.
    EXPECT_THROW(call("c3", "find_project", R"({"project":"other"})"), ProviderError);
    EXPECT_EQ(log.lines.last(), "folded c3 -");
    // Another tool is refused as well, so it is the turn that is used up, not `find_project`.
    EXPECT_THROW(call("c4", "pick_owner", R"({"owner":"me"})"), ProviderError);
}

TEST_F(AssistantToolDispatcherTest, AHeadlessBrokerRefusesWritesAtOnce) {
    // With `true` the broker refuses to hold a write. It is handed over at construction, so the
    // test needs a dispatcher of its own.
    auto refusing = std::make_shared<ConfirmBroker>(ConfirmBroker::defaultHoldCap, true);
    auto headless = AssistantToolDispatcher::create(
        api,
        [this]() -> QCoro::Task<std::optional<AssistantWorkspaceContext>> {
            std::optional<AssistantWorkspaceContext> copy = facts;
            co_return copy;
        },
        testTools(), refusing, {}, false);
    headless->setSink(log.sink());
    // The await returns without any decision being made. The model sees invalid arguments, while
    // the log line below gives the refusal as the reason.
    EXPECT_EQ(await(headless->dispatch("w1", "create_project", R"({"name":"X"})")),
              ToolDispatchResult::invalidArguments());
    EXPECT_EQ(log.lines.last(), "failed w1 ConfirmBroker.HoldRefused");
}

TEST_F(AssistantToolDispatcherTest, AFailedListLoadIsReportedAndLoadedAgainNextTime) {
    api->projectList = {project("p1", "Alpha")};
    // One failure is queued, so the first list request fails and the second succeeds.
    api->projectFailures = {std::make_exception_ptr(networkError())};
    const auto failed = call("c1", "find_project", R"({"project":"alpha"})");
    EXPECT_EQ(failed.outcome, Outcome::failed);
    EXPECT_EQ(ToolJSON::parseObject(failed.json).value("status").stringValue(), "failed");
    dispatcher->setTurn(std::make_shared<AssistantTurn>());
    const auto found = call("c2", "find_project", R"({"project":"alpha"})");
    EXPECT_EQ(found.outcome, Outcome::applied);
    // Two requests: the failed load was not kept as an empty list.
    EXPECT_EQ(api->projectRequests.size(), 2);
}

TEST_F(AssistantToolDispatcherTest, ListsAreSharedPerTeamAndAllTeamsListsEveryTeam) {
    api->projectList = {project("p1", "Alpha")};
    // Two concurrent loaders share one request.
    auto a = dispatcher->projects(QString("ENG"));
    // Both loads are started before either is awaited; otherwise the second could simply find the
    // finished list.
    auto b = dispatcher->projects(QString("ENG"));
    EXPECT_EQ(await(std::move(a)).size(), 1);
    EXPECT_EQ(await(std::move(b)).size(), 1);
    EXPECT_EQ(api->projectRequests.size(), 1);
    // The scope "all teams" has no team key: the projects of every team are listed.
    facts->teamKey.reset();
    EXPECT_EQ(call("c1", "find_project", R"({"project":"alpha"})").outcome, Outcome::applied);
    // No key is sent at all, rather than the key of the earlier team.
    EXPECT_EQ(api->projectRequests.last(), std::nullopt);
    EXPECT_EQ(api->projectRequests.size(), 2);
    await(dispatcher->projects(QString("ENG")));
    // ENG was loaded at the start, but after the all-teams list it is requested again: the third
    // request.
    EXPECT_EQ(api->projectRequests.size(), 3);
    dispatcher->resetCaches();
    await(dispatcher->projects(QString("ENG")));
    // Clearing the caches costs a fourth request for the same team.
    EXPECT_EQ(api->projectRequests.size(), 4);
}

TEST_F(AssistantToolDispatcherTest, AProjectCreatedInTheChatCanBeNamedInTheNextCall) {
    // This lookup comes first so that the team's list has already been loaded without Atlas when
    // the project is created.
    EXPECT_EQ(ToolJSON::clarificationQuestion(call("c1", "find_project", R"({"project":"atlas"})").json),
              "There is no project named “atlas” in this team.");
    std::optional<ToolDispatchResult> created;
    auto write = propose("w1", "create_project", R"({"name":"Atlas"})", created);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.cards.isEmpty(); }, 5000));
    broker->decide("w1", await(log.cards.first().execute()).json);
    ASSERT_TRUE(QTest::qWaitFor([&] { return created.has_value(); }, 5000));
    dispatcher->setTurn(std::make_shared<AssistantTurn>());
    // The same arguments now find p1, so the list loaded earlier no longer hides the new project.
    // The new turn is needed because this call repeats c1.
    EXPECT_EQ(call("c2", "find_project", R"({"project":"atlas"})").json, R"({"id":"p1","name":"Atlas"})");
}

TEST_F(AssistantToolDispatcherTest, AnIssueKeyResolvesOnlyToTheIssueWithThatKey) {
    // ORVN-42 starts with the wanted key and the title of ORVN-7 contains it, so a match by prefix
    // or by text would pick the wrong issue.
    api->issues = {issue("i42", "ORVN-42", "Login fails"), issue("i7", "ORVN-7", "Follow up on ORVN-4"),
                   issue("i4", "ORVN-4", "Crash on start")};
    auto hit = [](const QString& id, const QString& title) {
        return SearchResult{SearchEntityType(SearchEntityType::issue), id, title, std::nullopt, QDateTime()};
    };
    // The search finds titles containing the key; none of them is ORVN-4 itself.
    api->searchResults = {hit("i42", "ORVN-42 Login fails"), hit("i7", "ORVN-7 Follow up on ORVN-4")};
    // Two hits, yet neither is taken: the answer is a question that repeats the reference as
    // typed.
    EXPECT_EQ(ToolJSON::clarificationQuestion(call("c1", "get_issue", R"({"issue":"orvn-4"})").json),
              "I couldn’t find orvn-4. Search for the issue first.");
    api->searchResults.append(hit("i4", "ORVN-4 Crash on start"));
    dispatcher->setTurn(std::make_shared<AssistantTurn>());
    std::optional<ToolDispatchResult> renamed;
    // Spaces and lower case around the key are accepted, as a model may pass them on.
    auto write = propose("w1", "rename_issue", R"({"issue":" orvn-4 "})", renamed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.cards.isEmpty(); }, 5000));
    // The card names the issue it found, not the reference as typed.
    EXPECT_EQ(log.cards.first().summary.first().value, "ORVN-4 — Crash on start");
    // Finding the issue also records its key, so ORVN-4 now resolves to the id i4.
    EXPECT_EQ(dispatcher->identifiers()->resolve("ORVN-4"), "i4");
    // Settles the open card, so the dispatch finishes while `renamed` still exists.
    broker->decide("w1", ToolJSON::statusOnly("cancelled_by_user"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return renamed.has_value(); }, 5000));
}

TEST_F(AssistantToolDispatcherTest, InvoicingAccessComesFromTheFactsOrTheMemberList) {
    facts->invoicingAccess = InvoicingAccess(InvoicingAccess::send);
    // Access given in the facts is used as it is, and the member list is not requested.
    EXPECT_EQ(await(dispatcher->currentInvoicingAccess()).kind(), InvoicingAccess::send);
    EXPECT_EQ(api->memberRequests, 0);
    facts->invoicingAccess.reset();
    WorkspaceMember me;
    me.id = "u1";
    me.invoicingAccess = InvoicingAccess(InvoicingAccess::draft);
    api->members = {me};
    // With no access in the facts, it comes from the member list. Asking twice makes one request,
    // so the answer is kept.
    EXPECT_EQ(await(dispatcher->currentInvoicingAccess()).kind(), InvoicingAccess::draft);
    EXPECT_EQ(await(dispatcher->currentInvoicingAccess()).kind(), InvoicingAccess::draft);
    EXPECT_EQ(api->memberRequests, 1);
}

TEST(AssistantToolDispatcherShared, AssumptionsDecisionsAndReplayKeys) {
    const QString note = QString(R"("assumed":"a; b — tell the user which one was taken")");
    // The note is added inside the closing brace, with a comma only when the object already has
    // members: `{}` gets none, `{"x":1}` gets one. Several notes are joined with "; ".
    EXPECT_EQ(AssistantToolDispatcher::appendAssumed("{}", {"a", "b"}), "{" + note + "}");
    EXPECT_EQ(AssistantToolDispatcher::appendAssumed(R"({"x":1})", {"a", "b"}), R"({"x":1,)" + note + "}");
    // An array has no place for a named field and is returned unchanged.
    EXPECT_EQ(AssistantToolDispatcher::appendAssumed("[1]", {"a"}), "[1]");
    using O = ToolDispatchResult::Outcome;
    EXPECT_EQ(AssistantToolDispatcher::decisionOutcome(R"({"status":"revision_conflict"})"), O::failed);
    // A write whose answer was lost is not done: the chat never follows it with "Done.".
    EXPECT_EQ(AssistantToolDispatcher::decisionOutcome(R"({"status":"outcome_unknown","error":"x"})"),
              O::failed);
    EXPECT_EQ(AssistantToolDispatcher::decisionOutcome(R"({"status":"moved_to_composer"})"),
              O::movedToComposer);
    // A status that is not text, or an answer that is not JSON, counts as applied; a failure has
    // to be stated by a known status.
    EXPECT_EQ(AssistantToolDispatcher::decisionOutcome(R"({"status":3})"), O::applied);
    EXPECT_EQ(AssistantToolDispatcher::decisionOutcome("nope"), O::applied);
    // `a` is the answer although `b`, holding the same word with spaces around it, is written
    // first. Letter case is ignored.
    EXPECT_EQ(AssistantToolDispatcher::keyForValue(R"({"b":" Alpha ","a":"alpha"})", "ALPHA"), "a");
    EXPECT_FALSE(AssistantToolDispatcher::keyForValue(R"({"a":"beta"})", "alpha"));
}

TEST(AssistantToolContextDates, SpokenPhrasesBecomeDaysFromToday) {
    AssistantToolContext context;
    // A fixed clock keeps the expected days below constant.
    context.now = [] { return QDateTime(QDate(2026, 12, 16), QTime(12, 0)); }; // a Wednesday
    // Counted from Wednesday 16 December: "friday" is two days on, "in two weeks" is 14 days on,
    // and the end of the week is Friday the 18th, not Sunday. A date already in ISO form passes
    // through, and an unknown phrase gives no date rather than a guess.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"2027-01-05", "2027-01-05"},         {"tomorrow", "2026-12-17"},
        {"yesterday", "2026-12-15"},          {"friday", "2026-12-18"},
        {"in two weeks", "2026-12-30"},       {"end of the month", "2026-12-31"},
        {"by end of the week", "2026-12-18"}, {"someday", std::nullopt},
    };
    for (const auto& [phrase, day] : cases)
        EXPECT_EQ(context.resolveDatePhrase(phrase), day) << phrase.toStdString();
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
