/*
 * Checks three diagnostic calls against the parts they rest on: a connection report over a fake
 * transport, a rules report compared with the engine and the validator run directly, and a trial
 * reply over a fake model. Tables and loops send the good answers and the refusals through one
 * body of checks. The tests share no state with each other. The calls that run as coroutines go
 * through await, so the checks see a finished report, or the exception the call ended with.
 */
#include "agent/core/CanonicalJSON.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/reply/ReplyComposer.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/responder/AgentResponderDiagnostics.h"
#include "ai/providers/ProviderError.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

// Sets the name and the delivery modes and leaves the other fields at their defaults, since the
// report checks below look at nothing else of an event.
MCPEventsList::Event offered(const QString& name, std::optional<QStringList> delivery) {
    MCPEventsList::Event e;
    e.name = name;
    e.delivery = std::move(delivery);
    return e;
}

TEST(AgentResponderDiagnosticsTest, ConnectionReportReadsTheEventList) {
    struct Case {
        const char* name;
        std::function<MCPEventsList()> list;
        bool supportsEvents;
        // Has three values: true, false, or none where the server gave no listing to judge by.
        std::optional<bool> advertisesPoll;
        QList<QString> events;
    };
    // An empty list is still a listing, so it gives false and not none. One event without poll is
    // enough for false as well: "a" offers poll and "b" offers push alone, so the whole counts as
    // not polling, though both names are reported.
    const Case cases[] = {
        {"empty list", [] { return MCPEventsList{}; }, true, false, {}},
        {"one without poll",
         [] {
             return MCPEventsList{
                 {offered(u"a"_s, QStringList{u"poll"_s}), offered(u"b"_s, QStringList{u"push"_s})},
                 std::nullopt};
         },
         true,
         false,
         {u"a"_s, u"b"_s}},
        {"every one polls",
         [] {
             // Push beside poll does no harm: poll has to be among the modes, not the sole one.
             return MCPEventsList{{offered(u"a"_s, QStringList{u"push"_s, u"poll"_s})}, std::nullopt};
         },
         true,
         true,
         {u"a"_s}},
        {"no listing",
         []() -> MCPEventsList { throw MCPClientError::methodNotFound(u"events/list"_s); },
         false,
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        auto transport = std::make_shared<FakeInboxTransport>();
        transport->onHandshake = [] {
            AgentHandshake h;
            h.protocolVersion = u"2025-06-18"_s;
            h.tools = {u"read_inquiry_conversation"_s};
            // The handshake claims events in all rows, so the false expected in the last row can
            // come only from the listing that throws methodNotFound.
            h.supportsEvents = true;
            return h;
        };
        transport->onListEvents = c.list;
        const auto report = await(AgentResponderDiagnostics::connectionReport(transport));
        EXPECT_EQ(report.supportsEvents, c.supportsEvents) << c.name;
        EXPECT_EQ(report.advertisesPoll, c.advertisesPoll) << c.name;
        EXPECT_EQ(report.events, c.events) << c.name;
        // The handshake offers one tool, and the other three must come back as missing. The
        // comparison of lists minds the order too.
        EXPECT_EQ(report.missingTools,
                  (QList<QString>{u"list_inquiry_conversations"_s, u"send_inquiry_message"_s,
                                  u"reply_discovery_request"_s}));
    }
    auto failing = std::make_shared<FakeInboxTransport>();
    failing->onHandshake = [] { return AgentHandshake{}; };
    // Unlike methodNotFound, a forbidden listing is a failure of the call and not a property of
    // the server. It has to reach the caller instead of turning into a report.
    failing->onListEvents = []() -> MCPEventsList { throw MCPClientError::forbidden(u"No."_s); };
    EXPECT_THROW(await(AgentResponderDiagnostics::connectionReport(failing)), MCPClientError);
}

TEST(AgentResponderDiagnosticsTest, FlooringRulesReportShowsTheRulesDecisionItsTextAndItsCheck) {
    const ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    const QDateTime now = SampleInquiries::now();
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held for approval" : "sent at once");
        const FlooringInquiry inquiry = SampleInquiries::inspection(now, AgentClock::calendar());
        const FlooringRulesReport report =
            AgentResponderDiagnostics::flooringRulesReport(playbook, inquiry, now, held);
        // The expected decision comes from the engine with the same inputs, so the test does not
        // fix the wording or the times of a reply, just that the report passes them on unchanged.
        const auto expected =
            FlooringRulesEngine::evaluate(inquiry, playbook, now, held, AgentClock::calendar());
        // Ends the test when no rule applies, because expected is dereferenced below.
        ASSERT_TRUE(expected);
        EXPECT_EQ(report.decision, expected);
        EXPECT_EQ(report.message, expected->body.message());
        EXPECT_TRUE(report.violations.isEmpty());
        ASSERT_TRUE(report.structuredJSON);
        // Indented, and the same document as the body sent on the wire.
        EXPECT_TRUE(report.structuredJSON->contains(u"\n "_s));
        // The report is indented and the wire form need not be, so the bytes can differ. Parsing
        // both compares the content alone.
        const QByteArray wire = CanonicalJSON::encoder().encode(expected->body);
        EXPECT_EQ(QJsonDocument::fromJson(report.structuredJSON->toUtf8()), QJsonDocument::fromJson(wire));
    }

    // Held for approval, the offered times stay open longer.
    const FlooringInquiry inspection = SampleInquiries::inspection(now, AgentClock::calendar());
    // The loop above would still pass if the held setting were ignored on both sides. Comparing
    // the two decisions with each other shows that it changes the result.
    EXPECT_NE(AgentResponderDiagnostics::flooringRulesReport(playbook, inspection, now, true).decision,
              AgentResponderDiagnostics::flooringRulesReport(playbook, inspection, now, false).decision);

    const FlooringInquiry estimate = SampleInquiries::estimateLVP();
    const FlooringRulesReport priced =
        AgentResponderDiagnostics::flooringRulesReport(playbook, estimate, now, false);
    ASSERT_TRUE(priced.decision);
    EXPECT_EQ(priced.decision->rule, FlooringDecision::Rule::estimate);
    EXPECT_TRUE(priced.violations.isEmpty());
    // The check is the validator's, at the same time.
    EXPECT_EQ(FlooringResultValidator::violations(priced.decision->body, estimate, now), priced.violations);

    // With the flooring rules off there is nothing to show.
    ResponderPlaybook off = playbook;
    // Switched off on a copy. The same estimate got a decision just above, so the empty report can
    // come only from this setting.
    off.flooring.enabled = false;
    EXPECT_EQ(AgentResponderDiagnostics::flooringRulesReport(off, estimate, now, false),
              FlooringRulesReport{});
}

TEST(AgentResponderDiagnosticsTest, DraftGenericReplyIsTheComposersTrialOfTheModel) {
    using Answer = FakeReplyModel::Answer;
    using Outcome = ReplyComposer::GenericOutcome;
    // Built outside the table because the last row captures it by reference.
    const auto unreachable = ModelAvailability::unavailable(
        ModelAvailability::UnavailableReason::ollamaUnreachable(u"localhost"_s));
    struct Case {
        const char* name;
        std::function<void(FakeReplyModel&)> setUp;
        std::optional<Outcome::Kind> kind; // none: the exact text below
        Outcome outcome;
        // The number of calls the model may get. It is 0 where the trial has to end before the
        // model is asked.
        int requests;
    };
    // The fake answers in the JSON the composer reads, while the expected outcome holds the plain
    // sentence taken out of it. A guardrail error becomes a hand-over to a person with a fixed
    // sentence, not an unavailable model.
    const Case cases[] = {
        {"a reply",
         [](FakeReplyModel& m) {
             m.answers = {Answer::text(replyJSON(u"Yes, small kitchens are welcome. When may we call?"_s))};
         },
         std::nullopt, Outcome::reply(u"Yes, small kitchens are welcome. When may we call?"_s), 1},
        {"a request for a person",
         [](FakeReplyModel& m) {
             m.answers = {Answer::text(needsHumanJSON(u"Wants a site visit first."_s))};
         },
         std::nullopt, Outcome::needsHuman(u"Wants a site visit first."_s), 1},
        {"a model that declines",
         [](FakeReplyModel& m) { m.answers = {Answer::fails(ProviderError::guardrail())}; }, std::nullopt,
         Outcome::needsHuman(u"The model declined to answer this message."_s), 1},
        {"a model server outside the network",
         [](FakeReplyModel& m) { m.host = QUrl(u"https://models.example.net"_s); },
         Outcome::Kind::modelUnavailable,
         {},
         0},
        {"a model that is not running",
         [&](FakeReplyModel& m) { m.availability = unreachable; },
         Outcome::Kind::modelUnavailable,
         {},
         0},
    };
    const ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    const InboxConversation conversation = SampleInquiries::genericConversation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each row, so that requests counts the calls of that row alone.
        auto model = std::make_shared<FakeReplyModel>();
        c.setUp(*model);
        const Outcome outcome =
            await(AgentResponderDiagnostics::draftGenericReply(model, playbook, conversation));
        // Rows with a kind leave the wording open and ask just for some text. The other rows
        // compare the whole outcome, kind and text.
        if (c.kind) {
            EXPECT_EQ(outcome.kind, *c.kind);
            EXPECT_FALSE(outcome.text.isEmpty());
        } else {
            EXPECT_EQ(outcome, c.outcome);
        }
        // Has to hold before requests[0] is read.
        ASSERT_EQ(model->requests.size(), c.requests);
        if (c.requests > 0) {
            // The prompt must carry the conversation, and the request the composer's own settings.
            EXPECT_TRUE(model->requests[0].prompt.contains(u"redo a small kitchen in Golden"_s));
            EXPECT_EQ(model->requests[0].settings, ReplyComposer::settings());
        }
    }
    // A null model is an accepted argument: it gives an outcome with its own sentence, not an
    // exception.
    EXPECT_EQ(await(AgentResponderDiagnostics::draftGenericReply(nullptr, playbook, conversation)),
              Outcome::modelUnavailable(u"No local model is set up for replies."_s));
}

} // namespace orvane::test::ORVANE_TEST_FILE
