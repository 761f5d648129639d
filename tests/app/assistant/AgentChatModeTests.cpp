/*
 * Checks which chat mode follows from an optional local agent and from whether chat acted as the
 * agent before, and how a mode words its label. The expected notices are spelled out here as
 * constants, so a change of wording has to be made in both places. Modes are compared whole,
 * notice included.
 */
#include "app/assistant/AgentChatMode.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using Agent = AgentChatMode::Agent;

const QString disconnected =
    "The local agent was disconnected, so chat uses your own Orvane session: changes are saved as you.";
const QString signInEnded =
    "The local agent’s sign-in ended, so chat uses your own Orvane session: changes are "
    "saved as you. Connect again in Settings › Local agent to chat as the agent.";
const QString unconfirmed =
    "The local agent was connected to another workspace. Confirm it in Settings › Local "
    "agent before chat acts as the agent; until then chat uses your own Orvane session.";
const QString noTools =
    "The local agent’s tools are not available right now, so chat uses your own Orvane session.";

// The workspace text goes in as given, so the caller adds the quotation marks: a known name
// arrives as “Acme” in quotes, a missing one as the plain words "another workspace".
QString otherWorkspace(const QString& workspace) {
    return "The local agent answers for " + workspace +
           ", so chat in this workspace uses your own Orvane session: changes are saved as you.";
}

Agent agent(bool tools, std::optional<QString> workspace = std::nullopt, bool mismatch = false,
            bool lost = false, bool unconfirmed = false) {
    return Agent{tools, "Orvane agent", std::move(workspace), mismatch, lost, unconfirmed};
}

TEST(AgentChatModeTest, ResolvesInItsOrderOfRules) {
    const struct {
        const char* name;
        std::optional<Agent> agent;
        // Decides the rows that have no agent or no tools: false gives plain native mode without a
        // notice, true gives the notice that explains the change.
        bool wasAgent;
        AgentChatMode mode;
    } cases[] = {
        {"no agent, never agent", std::nullopt, false, AgentChatMode::native()},
        {"no agent, was agent", std::nullopt, true, AgentChatMode::native(disconnected)},
        {"lost beats mismatch", agent(true, QString("Acme"), true, true), false,
         AgentChatMode::native(signInEnded)},
        {"unconfirmed beats mismatch", agent(true, QString("Acme"), true, false, true), false,
         AgentChatMode::native(unconfirmed)},
        {"mismatch with a name beats tools", agent(true, QString("Acme"), true), false,
         AgentChatMode::native(otherWorkspace("“Acme”"))},
        {"mismatch without a name", agent(false, std::nullopt, true), true,
         AgentChatMode::native(otherWorkspace("another workspace"))},
        {"tools", agent(true, QString("Acme")), false, AgentChatMode::agent("Orvane agent", QString("Acme"))},
        {"no tools, was agent", agent(false), true, AgentChatMode::native(noTools)},
        {"no tools, never agent", agent(false), false, AgentChatMode::native()},
    };
    // The row's name is printed on a failure, since the loop gives all rows the same source line.
    for (const auto& c : cases)
        EXPECT_EQ(AgentChatMode::resolve(c.agent, c.wasAgent), c.mode) << c.name;
}

TEST(AgentChatModeTest, LabelNamesTheClientAndWorkspace) {
    EXPECT_EQ(AgentChatMode::agent("Orvane agent", QString("Acme")).label(), "Acts as Orvane agent in Acme");
    // An empty name is not a missing one: the label keeps " in " and ends with a space, while
    // nullopt drops that part.
    EXPECT_EQ(AgentChatMode::agent("Orvane agent", QString("")).label(), "Acts as Orvane agent in ");
    EXPECT_EQ(AgentChatMode::agent("Orvane agent", std::nullopt).label(), "Acts as Orvane agent");
    EXPECT_FALSE(AgentChatMode::native(noTools).label());
}

} // namespace orvane::ORVANE_TEST_FILE
