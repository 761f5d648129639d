// A sign-in's states request by request, with no socket: who asked is played by the test.

#include "agent/oauth/LoopbackSignIn.h"
#include "tests/agent/oauth/OAuthFixture.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using A = LoopbackAsker;

const QUrl firstPage("https://auth.example/authorize?state=A");
const QUrl secondPage("https://auth.example/authorize?state=B");

// A sign-in waiting for "/cb" with the state W, and two start addresses: "k1" to the page of
// state A, "k2" to the page of state B.
struct SignInRig {
    LoopbackSignIn signIn;
    SignInRig() {
        signIn.addStart("k1", firstPage, "A");
        signIn.addStart("k2", secondPage, "B");
        signIn.expect("/cb", "W");
    }
    LoopbackReply ask(const QByteArray& target, A asker = A::person) {
        return signIn.reply("GET " + target + " HTTP/1.1\r\n\r\n", [asker] { return asker; });
    }
};

std::optional<MCPOAuthError> endedWith(const LoopbackReply& reply) {
    if (!reply.ended)
        return std::nullopt;
    try {
        std::rethrow_exception(reply.ended);
    } catch (const MCPOAuthError& error) {
        return error;
    }
    return std::nullopt;
}

const QByteArray expired = loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired());
const QByteArray connectedAlready = loopbackHTTPResponse("200 OK", LoopbackPages::alreadyConnected());
const QByteArray notFound = loopbackHTTPResponse("404 Not Found", LoopbackPages::notFound());

// Before the check: a start address leads to its page once, and only for the person's program; a
// second use, another user's program or one that cannot be told ends the sign-in; a connection
// gone already ends nothing.
TEST(LoopbackSignIn, AStartAddressLeadsToItsPageOnceAndOnlyForThePerson) {
    struct Case {
        const char* name;
        QList<A> askers; // of k1, in order; the last one's reply is the case's
        std::optional<QByteArray> response;
        std::optional<MCPOAuthError> ended;
    };
    const QList<Case> cases{
        {"the person", {A::person}, loopbackRedirectResponse(firstPage), std::nullopt},
        {"the person twice", {A::person, A::person}, expired, LoopbackSignIn::startAddressReused()},
        {"another user", {A::otherUser}, expired, LoopbackSignIn::startAddressForeign()},
        {"another user after the person",
         {A::person, A::otherUser},
         expired,
         LoopbackSignIn::startAddressForeign()},
        {"unlisted", {A::unfound}, expired, LoopbackSignIn::startAddressUnchecked(true)},
        {"unchecked", {A::unchecked}, expired, LoopbackSignIn::startAddressUnchecked(false)},
        {"gone", {A::gone}, expired, std::nullopt},
        {"gone, then the person", {A::gone, A::person}, loopbackRedirectResponse(firstPage), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInRig rig;
        LoopbackReply reply;
        for (const A asker : c.askers)
            reply = rig.ask("/start/k1", asker);
        EXPECT_EQ(reply.response, c.response);
        EXPECT_EQ(endedWith(reply), c.ended);
        EXPECT_EQ(rig.signIn.hasEnded(), c.ended.has_value());
        // An ended sign-in's tabs are told it expired; a running one's redirect is still taken.
        const LoopbackReply redirect = rig.ask("/cb?code=C&state=W");
        EXPECT_EQ(redirect.callback.has_value(), !c.ended);
        EXPECT_EQ(redirect.response,
                  c.ended ? expired : loopbackHTTPResponse("200 OK", LoopbackPages::connected()));
    }
}

// Once a redirect is taken, a page's start address first used then and the other page's redirect
// wait for the sign-in's end; once the check has passed, a second use waits too, ending nothing,
// and another user's program asking is noted. Every tab then gets the page of the real end.
TEST(LoopbackSignIn, OnceCheckedTheOutcomeIsDecidedAndEveryTabLearnsTheRealEnd) {
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        SignInRig rig;
        EXPECT_EQ(rig.ask("/start/k1").response, loopbackRedirectResponse(firstPage));
        const LoopbackReply taken = rig.ask("/cb?code=C&state=A");
        ASSERT_TRUE(taken.callback);
        EXPECT_EQ(*taken.callback, (LoopbackCallback{QString("C"), "A", std::nullopt, std::nullopt}));
        rig.signIn.take(*taken.callback);
        EXPECT_FALSE(rig.ask("/start/k2").response) << "a page first opened now waits";
        EXPECT_FALSE(rig.ask("/cb?code=D&state=B").response) << "another page's redirect waits";
        const LoopbackReply again = rig.ask("/cb?code=C&state=A");
        EXPECT_EQ(again.response, taken.response) << "a reload is answered alike";
        EXPECT_FALSE(again.callback);

        rig.signIn.decide();
        for (const A asker : {A::person, A::otherUser, A::unfound, A::gone}) {
            const LoopbackReply reused = rig.ask("/start/k1", asker);
            EXPECT_FALSE(reused.response);
            EXPECT_FALSE(reused.ended);
        }
        EXPECT_FALSE(rig.signIn.hasEnded());
        EXPECT_TRUE(rig.signIn.otherUserAskedSinceCheck());

        rig.signIn.finish(connected);
        const QByteArray end = connected ? connectedAlready : expired;
        EXPECT_EQ(rig.signIn.endedAnswer(), end);
        for (const QByteArray& late : {QByteArray("/start/k1"), QByteArray("/start/k2"),
                                       QByteArray("/cb?code=C&state=A"), QByteArray("/cb?code=E&state=W")}) {
            const LoopbackReply reply = rig.ask(late, A::otherUser);
            EXPECT_EQ(reply.response, end) << late.toStdString();
            EXPECT_FALSE(reply.callback);
        }
        EXPECT_EQ(rig.ask("/start/other").response, notFound);
        EXPECT_EQ(rig.ask("/cb?code=C&state=X").response, expired);
    }
}

// A sign-in that ended itself before the flow finished it did not connect, whatever the flow says;
// one stopped while it ran did not either.
TEST(LoopbackSignIn, ASignInThatEndedItselfOrWasStoppedDidNotConnect) {
    SignInRig ended;
    EXPECT_TRUE(endedWith(ended.ask("/start/k1", A::otherUser)));
    ended.signIn.finish(true);
    EXPECT_EQ(ended.signIn.endedAnswer(), expired);

    SignInRig stopped;
    stopped.signIn.stop();
    EXPECT_EQ(stopped.signIn.endedAnswer(), expired);
    SignInRig finished;
    finished.signIn.finish(true);
    finished.signIn.stop();
    EXPECT_EQ(finished.signIn.endedAnswer(), connectedAlready);
}

} // namespace orvane::ORVANE_TEST_FILE
