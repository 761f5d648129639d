// A responder process killed between saving a reply attempt and sending it: the test program
// runs itself again as the child that is killed, then answers as the next start.

#include "agent/responder/AgentResponder.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/responder/ResponderFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

#include <chrono>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <thread>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using Outcome = ReplyAttempt::Outcome;

// Names the child's agent folder; set only in the child.
constexpr char childFolderVariable[] = "ORVANE_KILLED_RESPONDER_FOLDER";
const QString sendingMarker = u"sending"_s;

InboxConversation answered(InboxConversation c, const QString& clientMessageId) {
    c.messages.append(businessMessage(clientMessageId, InboxMessage::State::visible, c.sequence + 1));
    c.sequence += 1;
    return c;
}

// Stores on `path`, the fixture's scripted inbox and strategy.
ResponderFixture storesOn(const QString& path) {
    ResponderFixture f;
    f.journal = std::make_shared<AgentJournalStore>(path);
    f.configuration = std::make_shared<AgentConfigurationStore>(
        path, [journal = f.journal] { return journal->holdsRecords(); });
    return f;
}

// The child: handles the conversation and hangs in the send, once the service has the message
// or before it has, until it is killed.
[[noreturn]] void runChild(const QString& path) {
    ResponderFixture f = storesOn(path);
    f.transport->onRead = [](const QString&) { return buyerConversation(u"conv-1"_s, 4); };
    f.transport->onSend = [path](const SendInquiryMessageArguments&) -> InboxConversation {
        QFile marker(QDir(path).filePath(sendingMarker));
        marker.open(QIODevice::WriteOnly);
        marker.close();
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    };
    (void)await(ConversationHandler(f.deps(), {u"form-1"_s}, {}).handle(u"conv-1"_s));
    ADD_FAILURE() << "the child's send returned";
    std::_Exit(3);
}

TEST(KilledResponder, AnAttemptSavedBeforeTheProcessWasKilledIsSentOnceWithItsIdOnTheNextStart) {
    if (const QByteArray folder = qgetenv(childFolderVariable); !folder.isEmpty())
        runChild(QString::fromLocal8Bit(folder));

    // The message did not reach the service before the kill, or it did and the answer was lost.
    for (const bool reachedService : {false, true}) {
        SCOPED_TRACE(reachedService ? "the service had the message" : "the message was not sent");
        AgentFolder folder;
        QDir().mkpath(folder.path);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childFolderVariable), folder.path);
        // The child is killed before it can remove its own temporary folders: they are made in
        // this one's, which goes with it.
        const QString childTemp = folder.root.filePath(u"child-tmp"_s);
        QDir().mkpath(childTemp);
        environment.insert(u"TMPDIR"_s, childTemp);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_filter="_s + QString::fromLatin1(test->test_suite_name()) + u'.' +
                     QString::fromLatin1(test->name())});
        ASSERT_TRUE(child.waitForStarted(10000));
        const bool sending = QTest::qWaitFor(
            [&] { return folder.exists(sendingMarker) || child.state() == QProcess::NotRunning; }, 30000);
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_TRUE(sending && folder.exists(sendingMarker)) << child.readAllStandardOutput().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

        // On disk: the attempt, pending.
        const auto left = AgentJournalStore(folder.path).conversationRecord(u"conv-1"_s);
        ASSERT_TRUE(left);
        ASSERT_EQ(left->attempts.size(), 1);
        const ReplyAttempt saved = left->attempts[0];
        EXPECT_EQ(saved.outcome, Outcome::pending);
        EXPECT_EQ(saved.expectedSequence, 4);

        // The next start: the responder connects, and the inbox hands it the conversation's event
        // twice.
        ResponderFixture next = storesOn(folder.path);
        InboxConversation conversation = buyerConversation(u"conv-1"_s, 4);
        if (reachedService)
            conversation = answered(conversation, saved.id);
        next.configuration->setMonitoredProfiles({MonitoredProfile{u"form-1"_s, u"Floors"_s, testNow()}});
        next.transport->onHandshake = [] {
            AgentHandshake h;
            h.protocolVersion = u"2025-06-18"_s;
            h.tools = {u"read_inquiry_conversation"_s, u"list_inquiry_conversations"_s,
                       u"send_inquiry_message"_s, u"reply_discovery_request"_s};
            h.supportsEvents = true;
            return h;
        };
        next.transport->onSubscribe = [&](const MCPSubscribeRequest&) {
            MCPSubscription subscription;
            subscription.id = u"sub-"_s + QString::number(next.transport->subscribes.size());
            subscription.refreshBefore = next.clock->current.addSecs(3600);
            return subscription;
        };
        next.transport->onList = [](const ListInquiryConversationsArguments&) {
            return InboxConversationPage{};
        };
        next.transport->onPoll = [&](const MCPPollRequest&) {
            MCPPollResult result;
            result.refreshBefore = next.clock->current.addSecs(3600);
            if (next.transport->polls.size() == 1) {
                for (const QString& id : {u"e1"_s, u"e2"_s}) {
                    AgentInboxEvent event;
                    event.eventId = id;
                    event.name = AgentInboxEventName::messageReceived;
                    event.data.conversationId = u"conv-1"_s;
                    event.data.profileId = u"form-1"_s;
                    event.data.sequence = 4;
                    result.events.append(event);
                }
            }
            return result;
        };
        next.transport->onRead = [&](const QString&) { return conversation; };
        next.transport->onSend = [&](const SendInquiryMessageArguments& a) {
            conversation = answered(conversation, a.clientMessageId);
            return conversation;
        };
        const auto responder = std::make_shared<AgentResponder>(next.deps());
        responder->start();
        const bool acknowledged = QTest::qWaitFor(
            [&] {
                for (const MCPPollRequest& poll : next.transport->polls) {
                    if (poll.ack && poll.ack->contains(u"e2"_s))
                        return true;
                }
                return false;
            },
            10000);
        responder->stop();
        // The run holds the responder until it has ended at its next wait; let it end, so that
        // nothing of it is left when the test does.
        EXPECT_TRUE(QTest::qWaitFor([&] { return responder.use_count() == 1; }, 10000));
        ASSERT_TRUE(acknowledged);

        if (reachedService) {
            EXPECT_TRUE(next.transport->sends.isEmpty());
        } else {
            ASSERT_EQ(next.transport->sends.size(), 1);
            EXPECT_EQ(next.transport->sends[0].clientMessageId, saved.id);
            EXPECT_EQ(next.transport->sends[0].message, saved.storedBody.message);
            EXPECT_EQ(next.transport->sends[0].expectedSequence, 4);
        }
        EXPECT_EQ(next.strategy->calls, 0);
        const auto settled = AgentJournalStore(folder.path).conversationRecord(u"conv-1"_s);
        ASSERT_TRUE(settled);
        ASSERT_EQ(settled->attempts.size(), 1);
        EXPECT_EQ(settled->attempts[0].outcome, Outcome::replied);
        EXPECT_EQ(settled->state, ReplyState::replied);
    }
}

} // namespace orvane::test::ORVANE_TEST_FILE
