/*
 * Checks the pure decisions around the local agent: which state follows from the store's status
 * and the session, which sentences describe it, who owns it, and what chat may use of it. The
 * tests build plain input values, call a function and compare the whole result, so they need no
 * widget, server or event loop. Larger rule sets are tables, with the failing row's label or input
 * streamed into the message. Expected sentences are mostly spelled out, so a change of wording in
 * the app has to be repeated here. No test leaves anything behind for another, so their order does
 * not matter.
 */
#include "app/agent/LocalAgentAccess.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentOwnership.h"
#include "app/agent/LocalAgentState.h"
#include "app/agent/LocalAgentTexts.h"

#include <cmath>
#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using State = LocalAgentState;
using Pause = LocalAgentState::Pause;
using Owner = LocalAgentSettings::Owner;
namespace Own = LocalAgentOwnership;

namespace {

// Written out instead of taken from the app's own text, so that a changed wording shows up as a
// failure in the AI-off rows below.
const QString aiOffText =
    u"“Use AI in Orvane” is off, so the agent is stopped. Turn it on in Settings › AI to "
    u"answer inquiries again."_s;

} // namespace

// Equality covers what a state carries, not just its kind: a paused state must keep its reason and
// an attention state its message.
TEST(LocalAgentState, StatusMapsCaseByCase) {
    struct Case {
        AgentStatus status;
        State expected;
    };
    // The message comes from AgentAttention itself, so the last row checks that the state passes
    // it on unchanged and leaves its wording open.
    const AgentAttention repeated = AgentAttention::repeatedFailures(u"It failed."_s);
    const std::vector<Case> cases{
        {AgentStatus::disconnected(), State::disconnected()},
        {AgentStatus::authorizing(), State::authorizing()},
        {AgentStatus::idle(), State::idle()},
        {AgentStatus::connecting(), State::connecting()},
        {AgentStatus::listening(), State::listening()},
        {AgentStatus::handling(u"c1"_s), State::handling()},
        {AgentStatus::paused(AgentPauseReason::user), State::paused(Pause::user)},
        {AgentStatus::paused(AgentPauseReason::systemSleep), State::paused(Pause::systemSleep)},
        {AgentStatus::paused(AgentPauseReason::offline), State::paused(Pause::offline)},
        {AgentStatus::paused(AgentPauseReason::signedOut), State::paused(Pause::signedOut)},
        {AgentStatus::paused(AgentPauseReason::inboxOff), State::paused(Pause::inboxOff)},
        {AgentStatus::needsAttention(repeated), State::needsAttention(repeated.message())},
    };
    // The number printed on failure is only the kind; it does not tell which pause reason was
    // being mapped.
    for (const Case& c : cases)
        EXPECT_EQ(State(c.status), c.expected) << static_cast<int>(c.status.kind());
    // Handling two conversations is one state; the conversation is not the application's concern.
    EXPECT_EQ(State(AgentStatus::handling(u"a"_s)), State(AgentStatus::handling(u"b"_s)));
    // Goes round through text: a pause's raw value is parsed as an AgentPauseReason, then mapped
    // back. The two enums must therefore spell their values alike, and a pause added to one needs
    // its twin in the other.
    for (Pause pause : State::allPauses)
        EXPECT_EQ(State::pauseFor(*fromWireText<AgentPauseReason>(State::rawValue(pause))), pause);
}

// The order is: no store, then AI off while connected, then signed out while idle or paused, then
// the store's own status. Rows make several conditions true at once, so swapping two rules changes
// a result.
TEST(LocalAgentState, TheFirstRuleThatAppliesChoosesTheState) {
    struct Case {
        const char* name;
        LocalAgentStateInputs inputs;
        State expected;
    };
    // Four of the five arguments are bools and would compile in any order: has store, connected,
    // (status), AI on, signed out.
    const auto in = [](bool hasStore, bool connected, AgentStatus status, bool ai, bool signedOut) {
        return LocalAgentStateInputs{hasStore, connected, std::move(status), ai, signedOut};
    };
    // The first row also has AI off and a signed-out session, yet the missing store decides. AI
    // off asks for attention only when connected. Signing out does not hide work still under way:
    // listening, handling and connecting show until the status itself changes, while an idle or
    // user-paused agent shows the signed-out pause at once.
    const std::vector<Case> cases{
        {"no store", in(false, true, AgentStatus::listening(), false, true), State::disconnected()},
        {"AI off while connected", in(true, true, AgentStatus::listening(), false, false),
         State::needsAttention(aiOffText)},
        {"AI off beats signed out", in(true, true, AgentStatus::idle(), false, true),
         State::needsAttention(aiOffText)},
        {"AI off, not connected", in(true, false, AgentStatus::disconnected(), false, false),
         State::disconnected()},
        {"signed out while idle", in(true, true, AgentStatus::idle(), true, true),
         State::paused(Pause::signedOut)},
        {"signed out while paused by the person",
         in(true, true, AgentStatus::paused(AgentPauseReason::user), true, true),
         State::paused(Pause::signedOut)},
        {"signed out while still listening", in(true, true, AgentStatus::listening(), true, true),
         State::listening()},
        {"signed out while still handling", in(true, true, AgentStatus::handling(u"c"_s), true, true),
         State::handling()},
        {"signed out while connecting", in(true, true, AgentStatus::connecting(), true, true),
         State::connecting()},
        {"the store's status", in(true, true, AgentStatus::paused(AgentPauseReason::offline), true, false),
         State::paused(Pause::offline)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localAgentStateFor(c.inputs), c.expected) << c.name;
}

// A label is trimmed, has its addresses masked and is put in curly quotes. A missing or blank name
// gives the unquoted general phrase instead.
TEST(LocalAgentTexts, FormLabelsAndMasking) {
    EXPECT_EQ(LocalAgentTexts::formLabel(std::nullopt), u"a lead form"_s);
    EXPECT_EQ(LocalAgentTexts::formLabel(u"  \n\t "_s), u"a lead form"_s);
    EXPECT_EQ(LocalAgentTexts::formLabel(u"  Kitchen quotes \n"_s), u"“Kitchen quotes”"_s);
    // The address goes as a whole, with its plus part and two-part ending; the words on either
    // side stay.
    EXPECT_EQ(LocalAgentTexts::formLabel(u"Ask ann.lee+work@example.co.uk now"_s),
              u"“Ask [email hidden] now”"_s);
    EXPECT_EQ(LocalAgentTexts::maskingEmails(u"a@b.c and x@y.org, not me@host"_s),
              u"a@b.c and [email hidden], not me@host"_s);
    EXPECT_EQ(
        LocalAgentTexts::signedOutBody(),
        u"Signed out of Orvane: the agent is paused. Inquiries wait in Orvane for up to 7 days. Sign in to "
        u"resume."_s);
}

// A port is shown only when it is not the scheme's default, so 443 disappears under https but
// stays under http. A URL without a host, such as the mailto one, is returned whole instead of as
// an empty label.
TEST(LocalAgentTexts, HostLabels) {
    struct Case {
        QString url;
        QString expected;
    };
    const std::vector<Case> cases{
        {u"https://orvane.example"_s, u"orvane.example"_s},
        {u"https://orvane.example:443/x"_s, u"orvane.example"_s},
        {u"https://orvane.example:8443"_s, u"orvane.example:8443"_s},
        {u"http://localhost:80"_s, u"localhost"_s},
        {u"HTTP://localhost:8787"_s, u"localhost:8787"_s},
        {u"http://localhost:443"_s, u"localhost:443"_s},
        {u"mailto:someone"_s, u"mailto:someone"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalAgentModel::hostLabel(QUrl(c.url)), c.expected) << c.url.toStdString();
}

// A browser-step failure is recognised by phrases in its message, ignoring case. Rewording such a
// message where it is produced can therefore change the answer here.
TEST(LocalAgentTexts, ConnectFailuresScopesAndWorkspaces) {
    EXPECT_FALSE(LocalAgentModel::isBrowserStepFailure(std::nullopt));
    EXPECT_FALSE(LocalAgentModel::isBrowserStepFailure(u""_s));
    EXPECT_FALSE(LocalAgentModel::isBrowserStepFailure(u"The server refused."_s));
    EXPECT_TRUE(LocalAgentModel::isBrowserStepFailure(u"Sign-in CANCELLED in the browser"_s));
    EXPECT_TRUE(LocalAgentModel::isBrowserStepFailure(u"The request Timed Out"_s));
    EXPECT_TRUE(LocalAgentModel::isBrowserStepFailure(u"Sign-in not finished within 300 seconds"_s));

    // Empty scope names are dropped before deciding whether there is anything to say, so a list of
    // nothing but empty names gives no text. In the third call the remaining two are joined by a
    // comma, with each colon turned into a space.
    EXPECT_EQ(LocalAgentModel::narrowedScopesText({}), std::nullopt);
    EXPECT_EQ(LocalAgentModel::narrowedScopesText({u""_s, u""_s}), std::nullopt);
    EXPECT_EQ(
        LocalAgentModel::narrowedScopesText({u"deals:write"_s, u""_s, u"notes:read"_s}),
        u"You left out deals write, notes read at consent, so the agent cannot use those. Connect again to "
        u"add them."_s);

    // A name that is not blank is inserted exactly as given. The spaces around Acme are kept,
    // hence the doubled spaces and the gap before the full stop.
    EXPECT_EQ(
        LocalAgentModel::otherWorkspaceText(u" Acme "_s),
        u"This computer answers lead forms in  Acme . Switch to  Acme  to manage them, or Disconnect and "
        u"connect again here."_s);
    EXPECT_EQ(
        LocalAgentModel::otherWorkspaceText(u"  "_s),
        u"This computer answers lead forms in another workspace. Switch to it to manage them, or Disconnect "
        u"and connect again here."_s);
    // Only spaces and tabs make a name blank.
    EXPECT_EQ(LocalAgentModel::otherWorkspaceText(u"\t \u00a0"_s),
              LocalAgentModel::otherWorkspaceText(std::nullopt));
    // A line break is outside that set, so it counts as a name and ends up in the sentence.
    EXPECT_TRUE(LocalAgentModel::otherWorkspaceText(u"\n"_s).startsWith(
        u"This computer answers lead forms in \n."_s));
    // An empty host selects the wording for answers made on this computer, and a host is named in
    // the first sentence. With the flag false, the text ends by calling every reply a draft to
    // approve.
    EXPECT_TRUE(LocalAgentModel::dataFlowText(u""_s, true).startsWith(u"Inquiries are answered here"_s));
    EXPECT_TRUE(LocalAgentModel::dataFlowText(u"gpu.example"_s, true)
                    .startsWith(u"What chat reads from Orvane is sent to gpu.example,"_s));
    EXPECT_TRUE(LocalAgentModel::dataFlowText(u"10.0.0.2"_s, false)
                    .endsWith(u"every reply is a draft you approve on this computer or on the web."_s));
    EXPECT_TRUE(LocalAgentModel::connectHint().contains(u"“Orvane for Linux (local agent)”"_s));
}

// Ages are rounded down to the unit shown: 3599 s is 59 min, and hours run up to 47 before days
// begin at 172800 s. Staleness is a separate limit just past 1800 s, so 1800 and 1801 share a text
// but differ in the flag. A time in the future reads as just now.
TEST(LocalAgentAccess, LastSeenTexts) {
    // A fixed instant keeps the ages exact; with the real clock the rows at a limit could slip
    // over it.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    struct Case {
        double secondsAgo;
        QString elapsed;
        bool stale;
    };
    const std::vector<Case> cases{
        {59.9, u"just now"_s, false},  {60, u"1 min ago"_s, false},     {1800, u"30 min ago"_s, false},
        {1801, u"30 min ago"_s, true}, {3599, u"59 min ago"_s, true},   {3600, u"1 h ago"_s, true},
        {172799, u"47 h ago"_s, true}, {172800, u"2 days ago"_s, true}, {-120, u"just now"_s, false},
    };
    for (const Case& c : cases) {
        // Converted to milliseconds so that the fraction counts: 59.9 s must stay below the
        // one-minute limit.
        const QDateTime seen = now.addMSecs(static_cast<qint64>(-c.secondsAgo * 1000));
        EXPECT_EQ(LocalAgentAccess::lastSeenText(seen, now),
                  std::pair(u"Orvane last saw this computer "_s + c.elapsed + u"."_s, c.stale))
            << c.secondsAgo;
    }
    // Never having been seen is not reported as stale.
    EXPECT_EQ(LocalAgentAccess::lastSeenText(std::nullopt, now),
              std::pair(u"Orvane has not seen this computer check in yet."_s, false));
    // NaN fails every ordered comparison and has no integer value, so it needs a path that never
    // reaches the unit arithmetic.
    EXPECT_EQ(LocalAgentAccess::elapsedText(std::nan("")), u"just now"_s);
}

// Outside demo mode three things must hold together: a signed-in session, a known person, and that
// person's id in the record kept under the current server's key. Each false case breaks one of
// them.
TEST(LocalAgentOwnership, OnlyTheRecordedPersonOwnsTheAgentOutsideDemoMode) {
    const Own::Owners owners{{u"production"_s, Owner{u"u1"_s, u"w1"_s, u"Acme"_s}}};
    // Demo mode asks for nothing else: no session, no id and no record.
    EXPECT_TRUE(Own::isOwner(true, false, std::nullopt, {}, u"production"_s));
    EXPECT_TRUE(Own::isOwner(false, true, u"u1"_s, owners, u"production"_s));
    EXPECT_FALSE(Own::isOwner(false, false, u"u1"_s, owners, u"production"_s)); // signed out
    EXPECT_FALSE(Own::isOwner(false, true, u"u2"_s, owners, u"production"_s));  // another person
    EXPECT_FALSE(Own::isOwner(false, true, u"u1"_s, owners, u"staging"_s));     // another server
    EXPECT_FALSE(Own::isOwner(false, true, std::nullopt, owners, u"production"_s));
}

// The id in the result comes from the record, not from the session. The session's address is used
// only when its id equals the recorded one; otherwise the address already held is kept.
TEST(LocalAgentOwnership, TheStoresOwnerNeverTakesAnotherPersonsEmail) {
    const Own::Owners owners{{u"production"_s, Owner{u"u1"_s, std::nullopt, std::nullopt}}};
    const std::optional<AgentOwner> held = AgentOwner{u"u1"_s, u"owner@example.com"_s};
    // No owner results in demo mode, without a record for this server, or from a record that has
    // no user id, even though an owner is held and somebody is signed in.
    EXPECT_EQ(Own::ownerFor(true, owners, u"production"_s, u"u1"_s, u"a@b.co"_s, held), std::nullopt);
    EXPECT_EQ(Own::ownerFor(false, {}, u"production"_s, u"u1"_s, u"a@b.co"_s, held), std::nullopt);
    EXPECT_EQ(Own::ownerFor(false, {{u"production"_s, Owner{}}}, u"production"_s, u"u1"_s, u"a@b.co"_s, held),
              std::nullopt);
    // The owner signed in: their own address.
    EXPECT_EQ(Own::ownerFor(false, owners, u"production"_s, u"u1"_s, u"new@example.com"_s, held),
              (AgentOwner{u"u1"_s, u"new@example.com"_s}));
    // Another person signed in: the recorded owner keeps the address the store had.
    EXPECT_EQ(Own::ownerFor(false, owners, u"production"_s, u"u2"_s, u"intruder@example.com"_s, held),
              (AgentOwner{u"u1"_s, u"owner@example.com"_s}));
    // With nothing held there is no address to fall back on. The owner is left without one instead
    // of taking u2's.
    EXPECT_EQ(Own::ownerFor(false, owners, u"production"_s, u"u2"_s, u"intruder@example.com"_s, std::nullopt),
              (AgentOwner{u"u1"_s, std::nullopt}));
    // The owner signed in without an address keeps the held one.
    EXPECT_EQ(Own::ownerFor(false, owners, u"production"_s, u"u1"_s, u""_s, held), held);
}

// The identity's own id and name win. The owner record fills a gap, but its name may be used only
// if it belongs to the workspace being named.
TEST(LocalAgentOwnership, ConnectedWorkspaceNamesFromTheOwnerOnlyForTheSameWorkspace) {
    AgentIdentity identity;
    identity.workspaceId = u"w1"_s;
    const Owner same{u"u1"_s, u"w1"_s, u"Acme"_s};
    const Owner other{u"u1"_s, u"w2"_s, u"Other"_s};
    EXPECT_EQ(Own::connectedWorkspace(identity, same), (Own::Workspace{u"w1"_s, u"Acme"_s}));
    // The record's name belongs to w2, so w1 stays unnamed instead of being called Other.
    EXPECT_EQ(Own::connectedWorkspace(identity, other), (Own::Workspace{u"w1"_s, std::nullopt}));
    identity.workspaceName = u"Told"_s;
    EXPECT_EQ(Own::connectedWorkspace(identity, same), (Own::Workspace{u"w1"_s, u"Told"_s}));
    // An identity without a workspace takes both id and name from the record. A name alone, as in
    // the next check, is not enough to make a workspace.
    EXPECT_EQ(Own::connectedWorkspace(AgentIdentity{}, other), (Own::Workspace{u"w2"_s, u"Other"_s}));
    EXPECT_EQ(Own::connectedWorkspace(std::nullopt, Owner{u"u1"_s, std::nullopt, u"x"_s}), std::nullopt);
}

// Pauses caused by the inbox setting or by signing out leave the wish to run standing, while a
// pause by the person ends it. Idle, disconnected and needing attention do not count as wanting to
// run either.
TEST(LocalAgentOwnership, WantsToRunUnlessStoppedByThePerson) {
    EXPECT_TRUE(Own::wantsToRun(AgentStatus::authorizing()));
    EXPECT_TRUE(Own::wantsToRun(AgentStatus::handling(u"c"_s)));
    EXPECT_TRUE(Own::wantsToRun(AgentStatus::paused(AgentPauseReason::inboxOff)));
    EXPECT_TRUE(Own::wantsToRun(AgentStatus::paused(AgentPauseReason::signedOut)));
    EXPECT_FALSE(Own::wantsToRun(AgentStatus::paused(AgentPauseReason::user)));
    EXPECT_FALSE(Own::wantsToRun(AgentStatus::idle()));
    EXPECT_FALSE(Own::wantsToRun(AgentStatus::disconnected()));
    EXPECT_FALSE(Own::wantsToRun(AgentStatus::needsAttention(AgentAttention::inboxDisabled())));
}

// Starts from one input set with everything in order and changes a copy for each variant, so a
// difference in the result comes from the fields set on that copy.
TEST(LocalAgentOwnership, ChatLinkOffersTheToolsOnlyToTheOwnerInGoodStanding) {
    Own::ChatLinkInputs owner;
    owner.hasStore = true;
    owner.connected = true;
    owner.isOwner = true;
    owner.toolFingerprint = u"fp"_s;
    owner.clientName = u"Client"_s;
    owner.connectedWorkspace = Own::Workspace{u"w1"_s, u"Acme"_s};
    owner.currentWorkspaceId = u"w1"_s;

    const Own::ChatLinkParts good = Own::chatLinkParts(owner);
    // Stops the test here if the part is absent, because the next lines dereference it.
    ASSERT_TRUE(good.agent);
    EXPECT_TRUE(good.agent->hasToolSource);
    EXPECT_EQ(good.agent->grantWorkspaceName, u"Acme"_s);
    EXPECT_TRUE(good.offersTools);
    // The key joins the fingerprint, the connected and the current workspace id and three flags.
    // The second flag follows grantLost, as the next key shows.
    EXPECT_EQ(good.key, u"agent|fp|w1|w1|false|false|false"_s);

    // A lost grant keeps the agent part, with its flag set, and withdraws only the tools.
    Own::ChatLinkInputs lost = owner;
    lost.grantLost = true;
    const Own::ChatLinkParts grantLost = Own::chatLinkParts(lost);
    ASSERT_TRUE(grantLost.agent);
    EXPECT_TRUE(grantLost.agent->grantLost);
    EXPECT_FALSE(grantLost.offersTools);
    EXPECT_EQ(grantLost.key, u"agent|fp|w1|w1|false|true|false"_s);

    // Another person signed in: no agent, no tools, but the key still follows the store.
    Own::ChatLinkInputs other = owner;
    other.isOwner = false;
    other.currentWorkspaceId = u"w2"_s;
    other.answersAnotherWorkspace = true;
    const Own::ChatLinkParts notOwner = Own::chatLinkParts(other);
    EXPECT_FALSE(notOwner.agent);
    EXPECT_FALSE(notOwner.offersTools);
    // Only the prefix changes to none. The fingerprint and both workspace ids are still in the
    // key, so a change in one of them gives a new key.
    EXPECT_EQ(notOwner.key, u"none|fp|w1|w2|false|false|false"_s);

    // isOwner is still true in this copy, so demo mode alone removes the agent.
    Own::ChatLinkInputs demo = owner;
    demo.isDemo = true;
    EXPECT_FALSE(Own::chatLinkParts(demo).agent);
    EXPECT_TRUE(Own::chatLinkParts(demo).key.startsWith(u"none|"_s));
}

// Each provider is judged by its own address: ollama by the first URL, openAICompatible by the
// second. The private network address is accepted, and the public host is reported without its
// port. The Apple choice uses neither URL, so it has nothing to refuse. With the first argument
// false, no host is reported at all.
TEST(LocalAgentOwnership, RefusedModelHostAndSessionEnds) {
    const QUrl lan(u"http://192.168.1.20:11434"_s);
    const QUrl far(u"https://gpu.example.com:8000"_s);
    EXPECT_EQ(Own::refusedModelHost(true, AIProviderChoice::ollama, lan, far), std::nullopt);
    EXPECT_EQ(Own::refusedModelHost(true, AIProviderChoice::openAICompatible, lan, far),
              u"gpu.example.com"_s);
    EXPECT_EQ(Own::refusedModelHost(true, AIProviderChoice::appleIntelligence, far, far), std::nullopt);
    EXPECT_EQ(Own::refusedModelHost(false, AIProviderChoice::ollama, far, far), std::nullopt);

    using End = Own::SessionEnd;
    // Three reasons have an end of their own. A keychain problem, a general failure and a missing
    // reason all fall into other.
    EXPECT_EQ(Own::sessionEndFor(SignOutReason::userRequested()), End::chosen);
    EXPECT_EQ(Own::sessionEndFor(SignOutReason::sessionRevoked()), End::revoked);
    EXPECT_EQ(Own::sessionEndFor(SignOutReason::accountSuspended(u"x"_s)), End::accountSuspended);
    EXPECT_EQ(Own::sessionEndFor(SignOutReason::keychainUnavailable()), End::other);
    EXPECT_EQ(Own::sessionEndFor(SignOutReason::failed(u"x"_s)), End::other);
    EXPECT_EQ(Own::sessionEndFor(std::nullopt), End::other);
}

} // namespace orvane::ORVANE_TEST_FILE
