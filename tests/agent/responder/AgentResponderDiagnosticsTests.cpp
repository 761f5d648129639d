#include "agent/mcp/MCPClientError.h"
#include "agent/responder/AgentResponderDiagnostics.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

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
        std::optional<bool> advertisesPoll;
        QList<QString> events;
    };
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
            h.supportsEvents = true;
            return h;
        };
        transport->onListEvents = c.list;
        const auto report = await(AgentResponderDiagnostics::connectionReport(transport));
        EXPECT_EQ(report.supportsEvents, c.supportsEvents) << c.name;
        EXPECT_EQ(report.advertisesPoll, c.advertisesPoll) << c.name;
        EXPECT_EQ(report.events, c.events) << c.name;
        EXPECT_EQ(report.missingTools,
                  (QList<QString>{u"list_inquiry_conversations"_s, u"send_inquiry_message"_s,
                                  u"reply_discovery_request"_s}));
    }
    auto failing = std::make_shared<FakeInboxTransport>();
    failing->onHandshake = [] { return AgentHandshake{}; };
    failing->onListEvents = []() -> MCPEventsList { throw MCPClientError::forbidden(u"No."_s); };
    EXPECT_THROW(await(AgentResponderDiagnostics::connectionReport(failing)), MCPClientError);
}

} // namespace orvane::test::ORVANE_TEST_FILE
