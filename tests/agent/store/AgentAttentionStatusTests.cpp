/*
 * Checks the small values around the agent's status: the message an attention gives, how
 * attentions and statuses compare, the identity drawn from stored credentials, and the folder name
 * made from an environment key. The tests open no store; they build a value, ask it a question and
 * compare. The identity tests share the credentials helper, which grants the same two scopes each
 * time, so their cases differ in what was asked for and what the server supports.
 */
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/store/AgentDirectories.h"
#include "agent/store/AgentStatus.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

// The whole wording is compared, so a word changed in a message has to be changed here as well.
// Some rows show the edges of the fixed text: an empty scope list still prints its brackets, and a
// form without a name drops both the quotes and the colon.
TEST(AgentAttentionTest, MessagesPutTheValuesInTheirPlaces) {
    const std::pair<AgentAttention, QString> cases[] = {
        {AgentAttention::insufficientScopes({u"send_inquiry_message"_s, u"reply_discovery_request"_s}),
         u"The connection is missing permissions the agent needs (send_inquiry_message, "
         u"reply_discovery_request). "
         "Connect again and keep every permission ticked."_s},
        {AgentAttention::insufficientScopes({}),
         u"The connection is missing permissions the agent needs (). Connect again and keep every permission ticked."_s},
        {AgentAttention::notAssignedResponder(std::nullopt, u"Not yours."_s),
         u"Not yours. Set this computer as the form’s responder on the web, then publish the form again."_s},
        {AgentAttention::notAssignedResponder(u"Floors"_s, u"Not yours."_s),
         u"“Floors”: Not yours. Set this computer as the form’s responder on the web, then publish the form again."_s},
        {AgentAttention::workspaceChanged(u"Old"_s, u"New"_s),
         u"This computer is now connected to “New”, not “Old”. Its lead forms and history for “Old” are set "
         u"aside. "
         "Answer for “New” instead, or connect again and choose “Old”."_s},
        {AgentAttention::repeatedFailures(u"Timed out."_s),
         u"The agent stopped after several failed replies: Timed out. Check the playbook and the connection, then resume."_s},
        {AgentAttention::modelUnavailable(u"No model."_s),
         u"Replies to general lead forms need the local model. No model. Flooring answers continue."_s},
        {AgentAttention::conversationNeedsHuman(u"c"_s, u"r"_s, u"Asked for a person."_s),
         u"An inquiry needs you: Asked for a person."_s},
        {AgentAttention::actionsPaused(u"Too many writes."_s),
         u"The agent paused its own follow-ups, quote drafts and notes: Too many writes. "
         "Leads are still captured and replies continue."_s},
        {AgentAttention::fileSetAside(u"journal.json"_s, u"journal.json.unreadable-20261218T150000Z"_s),
         u"The agent could not read all of “journal.json”, so the file was kept aside as "
         "“journal.json.unreadable-20261218T150000Z” in the agent’s folder. The agent goes on with what it could read."_s},
    };
    for (const auto& [attention, message] : cases)
        EXPECT_EQ(attention.message(), message);
}

// a and b differ in the conversation alone, which the message leaves out, so equal messages do not
// mean equal attentions. Comparing by message would take two waiting conversations for one.
TEST(AgentAttentionTest, EqualityCoversEveryValue) {
    const auto a = AgentAttention::conversationNeedsHuman(u"c1"_s, u"r"_s, u"why"_s);
    const auto b = AgentAttention::conversationNeedsHuman(u"c2"_s, u"r"_s, u"why"_s);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.message(), b.message());
    EXPECT_NE(qHash(a, 0), qHash(b, 0));
    EXPECT_EQ(AgentAttention::inboxDisabled(), AgentAttention::inboxDisabled());
    EXPECT_NE(AgentAttention::inboxDisabled(), AgentAttention::reconsentRequired());
    EXPECT_NE(AgentAttention::notAssignedResponder(std::nullopt, u"m"_s),
              AgentAttention::notAssignedResponder(u""_s, u"m"_s));
    // Two cases that keep their texts in the same places stay apart.
    EXPECT_NE(AgentAttention::repeatedFailures(u"x"_s), AgentAttention::modelUnavailable(u"x"_s));

    // The reason for a pause and the conversation being handled are part of the status, so a move
    // from one conversation to the next counts as a change.
    EXPECT_NE(AgentStatus::paused(AgentPauseReason::offline), AgentStatus::paused(AgentPauseReason::user));
    EXPECT_NE(AgentStatus::handling(u"c1"_s), AgentStatus::handling(u"c2"_s));
    EXPECT_EQ(AgentStatus::needsAttention(a), AgentStatus::needsAttention(a));
    EXPECT_EQ(AgentStatus(), AgentStatus::disconnected());
    EXPECT_NE(AgentStatus::idle(), AgentStatus::connecting());
}

// A requested list of nullopt gives tokens with no record of what was asked for, which is tested
// apart from an empty list. The granted scopes stay deals:read and notes:read, and the issue time
// is fixed so that a date derived from it can be checked exactly.
MCPAgentCredentials credentials(std::optional<QList<QString>> requested, QList<QString> supported) {
    MCPAgentCredentials c;
    c.environmentId = u"production"_s;
    MCPOAuthEndpoints endpoints;
    endpoints.scopesSupported = std::move(supported);
    c.endpoints = endpoints;
    c.registration =
        MCPClientRegistration{u"client-1"_s, u"Orvane"_s, {}, {}, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)};
    MCPOAuthTokens tokens;
    tokens.accessToken = u"t"_s;
    tokens.scopes = {u"deals:read"_s, u"notes:read"_s};
    tokens.issuedAt = QDateTime::fromSecsSinceEpoch(1000000, Qt::UTC);
    tokens.requestedScopes = std::move(requested);
    c.tokens = tokens;
    c.workspace = AgentWorkspace{u"w1"_s, u"Acme"_s};
    return c;
}

TEST(AgentIdentityTest, BuiltFromCredentialsWithRegistrationAndTokensOnly) {
    auto c = credentials(QList<QString>{u"deals:read"_s, u"deals:write"_s, u"openid"_s}, {u"deals:read"_s});
    const auto identity = AgentIdentity::fromCredentials(c);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->clientId, u"client-1"_s);
    // Seven days after the issue time: 7 × 86400 = 604800, so 1000000 becomes 1604800.
    EXPECT_EQ(identity->reconnectBy, QDateTime::fromSecsSinceEpoch(1000000 + 604800, Qt::UTC));
    EXPECT_EQ(identity->narrowedScopes, QList<QString>{u"deals:write"_s}); // never "openid"
    EXPECT_EQ(identity->workspaceName, u"Acme"_s);
    EXPECT_FALSE(identity->connectionId);
    // Measured against the scopes the agent needs, not those asked for: contacts:read is listed
    // although this request left it out.
    EXPECT_EQ(identity->missingScopes(), (QList<QString>{u"deals:write"_s, u"contacts:read"_s}));
    EXPECT_TRUE(identity->scopeUpgradeAvailable); // "offline_access" was not asked for

    auto noTokens = c;
    noTokens.tokens.reset();
    EXPECT_FALSE(AgentIdentity::fromCredentials(noTokens));
    auto noRegistration = c;
    noRegistration.registration.reset();
    EXPECT_FALSE(AgentIdentity::fromCredentials(noRegistration));
}

TEST(AgentIdentityTest, ScopeUpgradeAndNarrowedScopesFollowWhatWasAskedFor) {
    const QList<QString> all{u"deals:read"_s, u"deals:write"_s, u"contacts:read"_s, u"notes:read"_s};
    const QList<QString> asked = all + QList<QString>{u"openid"_s, u"offline_access"_s};
    struct Case {
        std::optional<QList<QString>> requested;
        QList<QString> supported;
        bool withEndpoints;
        bool upgrade;
    };
    // The rows turn on what the server supports beyond what was asked for. memory:read is new to
    // the request and offers an upgrade, while a scope the agent does not use offers none. A
    // missing or empty request leaves the supported scopes still to be asked for; an empty
    // supported list or no endpoints leaves nothing to offer.
    const Case cases[] = {
        {asked, all, true, false},
        {asked, all + QList<QString>{u"memory:read"_s}, true, true},
        {asked, all + QList<QString>{u"not-an-agent-scope"_s}, true, false},
        {std::nullopt, all, true, true},
        {QList<QString>{}, all, true, true},
        {std::nullopt, {}, true, false},
        {std::nullopt, all, false, false},
    };
    for (const Case& c : cases) {
        auto creds = credentials(c.requested, c.supported);
        if (!c.withEndpoints)
            creds.endpoints.reset();
        const auto identity = AgentIdentity::fromCredentials(creds);
        EXPECT_EQ(identity->scopeUpgradeAvailable, c.upgrade) << c.supported.join(u' ').toStdString();
        // Without a recorded request there is nothing to compare the grant with, so no scope is
        // called narrowed even though deals:write was not granted.
        if (!c.requested) {
            EXPECT_TRUE(identity->narrowedScopes.isEmpty());
        }
    }
    AgentIdentity full;
    full.grantedScopes = all;
    EXPECT_TRUE(full.missingScopes().isEmpty());
}

// The key becomes a single path component: colons, slashes and spaces turn into underscores, while
// hyphens and underscores pass along with letters, digits and dots. A bare .. would name the
// parent folder, so its dots are replaced as well; in ../etc the slash is already gone and the
// dots may stay.
TEST(AgentDirectoriesTest, FolderNamesKeepLettersNumbersAndDotsOnly) {
    const std::pair<QString, QString> cases[] = {
        {u"production"_s, u"production"_s},
        {u"local:localhost:8787"_s, u"local_localhost_8787"_s},
        {u"custom:agent.floors.test:443"_s, u"custom_agent.floors.test_443"_s},
        {u"a/b c"_s, u"a_b_c"_s},
        {u"Zürich-é.٣_x"_s, u"Zürich-é.٣_x"_s},
        {u"e\u0301t\u00e9"_s, u"e\u0301t\u00e9"_s}, // a letter and its combining mark count as one
        {u".."_s, u"__"_s},
        {u"../etc"_s, u".._etc"_s},
    };
    for (const auto& [key, name] : cases)
        EXPECT_EQ(AgentDirectories::folderName(key), name) << key.toStdString();
}

TEST(AgentDirectoriesTest, TheAgentFolderIsInThePersonsDataFolder) {
    const QString folder = AgentDirectories::environmentFolder(u"local:localhost:8787"_s);
    EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    EXPECT_TRUE(folder.endsWith(u"/orvane.app/Agent/local_localhost_8787"_s));
}

} // namespace orvane::test::ORVANE_TEST_FILE
