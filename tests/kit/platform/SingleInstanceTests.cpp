#include "kit/platform/SingleInstance.h"
#include "kit/session/HandoffSignIn.h"

#include "tests/support/Await.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace orvane::ORVANE_TEST_FILE {

TEST(SingleInstance, SecondProcessHandsItsArgumentsToTheFirst) {
    QTemporaryDir dir;
    const QString name = dir.filePath("orvane.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.claimOrForward({}), SingleInstance::Claim::primary);
    EXPECT_TRUE(first.isPrimary());
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    SingleInstance second(name);
    EXPECT_EQ(second.claimOrForward({"orvane", "orvane://auth/callback?code=x&state=y"}),
              SingleInstance::Claim::forwarded);
    EXPECT_TRUE(second.forwardError().isEmpty());
    EXPECT_FALSE(second.isPrimary());
    ASSERT_TRUE(received.wait(2000));
    EXPECT_EQ(received.first().first().toStringList(),
              (QStringList{"orvane", "orvane://auth/callback?code=x&state=y"}));
}

// In a folder others may enter, the socket itself admits only this user; the runtime folder
// (only the user's) needs no more than the folder.
TEST(SingleInstance, OutsideAPrivateFolderTheSocketAdmitsOnlyTheUser) {
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    const QString name = dir.filePath("orvane.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.claimOrForward({}), SingleInstance::Claim::primary);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFileInfo(name).permissions() & others);
    SingleInstance second(name);
    EXPECT_EQ(second.claimOrForward({"orvane"}), SingleInstance::Claim::forwarded);
}

// A long link is handed over whole; one past the bound is refused by the sender, which says
// why, instead of being dropped unseen by the running instance.
TEST(SingleInstance, LongArgumentsArriveAndTooLongOnesAreReported) {
    QTemporaryDir dir;
    const QString name = dir.filePath("orvane.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.claimOrForward({}), SingleInstance::Claim::primary);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    // The second start runs apart, as its own process would, while the first one reads.
    const auto secondStart = [&](const QStringList& arguments) {
        std::atomic<bool> done = false;
        std::pair<SingleInstance::Claim, QString> outcome;
        std::thread thread([&] {
            SingleInstance second(name);
            outcome.first = second.claimOrForward(arguments, 5000);
            outcome.second = second.forwardError();
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
        thread.join();
        return outcome;
    };

    const QString longLink = "orvane://issues/" + QString(200'000, 'a');
    const auto delivered = secondStart({"orvane", longLink});
    EXPECT_EQ(delivered.first, SingleInstance::Claim::forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
    EXPECT_EQ(received.first().first().toStringList(), (QStringList{"orvane", longLink}));

    const auto refused = secondStart({"orvane", QString(SingleInstance::maxMessageBytes / 2, 'a')});
    EXPECT_EQ(refused.first, SingleInstance::Claim::notDelivered);
    EXPECT_TRUE(refused.second.contains("too long")) << refused.second.toStdString();
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(received.size(), 1);
}

QByteArray sizeOnly(quint32 size) {
    QByteArray message;
    QDataStream writer(&message, QIODevice::WriteOnly);
    writer << size;
    return message;
}

// What an older instance sends, through Qt's own QLocalSocket: the size, then the arguments.
QByteArray handOver(const QStringList& arguments) {
    QByteArray payload;
    QDataStream writer(&payload, QIODevice::WriteOnly);
    writer << arguments;
    return sizeOnly(payload.size()) + payload;
}

void shareFolder(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A bound AF_UNIX socket at `path`, listening with `backlog` unless that is negative.
int boundSocket(const QString& path, int backlog) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), encoded.size());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    if (backlog >= 0) {
        EXPECT_EQ(::listen(fd, backlog), 0);
    }
    return fd;
}

class RunningSingleInstance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(primary.claimOrForward({}), SingleInstance::Claim::primary); }

    void connectTo(QLocalSocket& client) {
        client.connectToServer(name);
        ASSERT_TRUE(client.waitForConnected(2000));
    }

    // Writes `pieces` as an older instance's sender would, the event loop running in between.
    static void send(QLocalSocket& client, const QList<QByteArray>& pieces) {
        for (const QByteArray& piece : pieces) {
            client.write(piece);
            client.flush();
            QTest::qWait(20);
        }
    }

    QTemporaryDir dir;
    const QString name = dir.filePath("orvane.socket");
    SingleInstance primary{name};
    QSignalSpy received{&primary, &SingleInstance::argumentsReceived};
};

// The kernel hands a message over in whatever pieces it likes; only a whole one is delivered,
// after which the running instance closes the connection.
TEST_F(RunningSingleInstance, AHandOverCutIntoPiecesArrivesWhole) {
    const QStringList arguments{"orvane", "orvane://issues/" + QString(5000, 'x')};
    const QByteArray message = handOver(arguments);
    for (const QList<qsizetype>& cuts :
         QList<QList<qsizetype>>{{1}, {4}, {3, 5, 4000}, {message.size() - 1}}) {
        SCOPED_TRACE(testing::PrintToString(cuts));
        received.clear();
        QList<QByteArray> pieces;
        qsizetype from = 0;
        for (const qsizetype cut : cuts) {
            pieces.append(message.mid(from, cut - from));
            from = cut;
        }
        QLocalSocket client;
        connectTo(client);
        send(client, pieces);
        EXPECT_EQ(received.size(), 0);
        send(client, {message.mid(from)});
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 2000));
        EXPECT_EQ(received.first().first().toStringList(), arguments);
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 2000));
    }
}

// Nothing is delivered from a connection that announces too much or ends early, and what it
// left unread does not spoil the next hand-over.
TEST_F(RunningSingleInstance, WhatIsNoHandOverIsDroppedAndTheNextOneArrives) {
    struct Case {
        const char* what;
        QByteArray sent;
        bool droppedByTheInstance;
    };
    const QList<Case> cases{
        {"announces more than the bound", sizeOnly(SingleInstance::maxMessageBytes + 1) + "abc", true},
        {"ends inside the size", sizeOnly(8).left(2), false},
        {"ends inside the arguments", handOver({"orvane", "orvane://x"}).chopped(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLocalSocket client;
        connectTo(client);
        send(client, {c.sent});
        if (c.droppedByTheInstance) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 2000));
        }
        client.abort();
        // quiet: time for what must not happen
        QTest::qWait(20);
    }
    EXPECT_EQ(received.size(), 0);
    SingleInstance second(name);
    EXPECT_EQ(second.claimOrForward({"orvane", "orvane://y"}), SingleInstance::Claim::forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 2000));
    EXPECT_EQ(received.first().first().toStringList(), (QStringList{"orvane", "orvane://y"}));
}

// An older build listens and connects through QLocalServer and QLocalSocket; under the fallback
// name (relative, so in the temporary folder) both ways still meet.
TEST(SingleInstance, AnOlderInstanceAndANewerOneMeetUnderARelativeName) {
    QTemporaryDir temporary;
    const std::optional<QByteArray> savedTemporary =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const auto restore = qScopeGuard([&] {
        if (savedTemporary)
            qputenv("TMPDIR", *savedTemporary);
        else
            qunsetenv("TMPDIR");
    });
    const QString name = "orvane-test";

    {
        QLocalServer older;
        ASSERT_TRUE(older.listen(name));
        SingleInstance newer(name);
        EXPECT_EQ(newer.claimOrForward({"orvane", "orvane://a"}), SingleInstance::Claim::forwarded);
        ASSERT_TRUE(older.waitForNewConnection(2000));
        QLocalSocket* peer = older.nextPendingConnection();
        QByteArray sent = peer->readAll();
        while (peer->waitForReadyRead(2000))
            sent += peer->readAll();
        EXPECT_EQ(sent, handOver({"orvane", "orvane://a"}));
    }

    SingleInstance newer(name);
    ASSERT_EQ(newer.claimOrForward({}), SingleInstance::Claim::primary);
    EXPECT_TRUE(QFileInfo::exists(QDir(temporary.path()).filePath(name)));
    QSignalSpy received(&newer, &SingleInstance::argumentsReceived);
    QLocalSocket older;
    older.connectToServer(name);
    ASSERT_TRUE(older.waitForConnected(2000));
    older.write(handOver({"orvane", "orvane://b"}));
    older.disconnectFromServer();
    ASSERT_TRUE(received.wait(2000));
    EXPECT_EQ(received.first().first().toStringList(), (QStringList{"orvane", "orvane://b"}));
}

// A crash leaves the socket file behind, which the next start replaces; a file of any other kind
// at that path is not the instance's to delete, so the start runs alone instead. Either way no
// temporary folder stays behind.
TEST(SingleInstance, ASocketLeftByACrashIsReplacedAnythingElseIsLeftAlone) {
    for (const bool shared : {false, true}) {
        for (const bool leftSocket : {true, false}) {
            SCOPED_TRACE(testing::Message() << (shared ? "shared folder, " : "private folder, ")
                                            << (leftSocket ? "socket" : "regular file"));
            QTemporaryDir dir;
            if (shared)
                shareFolder(dir.path());
            const QString name = dir.filePath("orvane.socket");
            if (leftSocket) {
                ::close(boundSocket(name, -1));
            } else {
                QFile file(name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("keep");
            }
            SingleInstance first(name);
            EXPECT_EQ(first.claimOrForward({}, 500), SingleInstance::Claim::primary);
            EXPECT_EQ(first.isPrimary(), leftSocket);
            EXPECT_EQ(entries(dir.path()), QStringList{"orvane.socket"});
            if (leftSocket) {
                SingleInstance second(name);
                EXPECT_EQ(second.claimOrForward({"orvane"}), SingleInstance::Claim::forwarded);
            } else {
                QFile file(name);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), "keep");
            }
        }
    }
}

// An instance that listens but does not take the connection in time is still running: its
// socket is not taken for a stale one.
TEST(SingleInstance, AnInstanceThatDoesNotAcceptKeepsItsSocket) {
    QTemporaryDir dir;
    const QString name = dir.filePath("orvane.socket");
    const int listener = boundSocket(name, 0);
    const auto closeListener = qScopeGuard([&] { ::close(listener); });
    QLocalSocket waiting; // fills the queue of a backlog of 0
    waiting.connectToServer(name);
    ASSERT_TRUE(waiting.waitForConnected(2000));

    SingleInstance second(name);
    EXPECT_EQ(second.claimOrForward({"orvane"}, 100), SingleInstance::Claim::notDelivered);
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(second.forwardError().startsWith("Orvane is already running, but the hand-over to it failed"))
        << second.forwardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(name));
}

// Ending closes the connections still open and removes the socket, but only the instance's own:
// one that a later instance made after this one's was deleted stays.
TEST(SingleInstance, AnEndingInstanceClosesItsConnectionsAndRemovesOnlyItsOwnSocket) {
    QTemporaryDir dir;
    const QString name = dir.filePath("orvane.socket");
    auto first = std::make_unique<SingleInstance>(name);
    ASSERT_EQ(first->claimOrForward({}), SingleInstance::Claim::primary);
    QLocalSocket halfway;
    halfway.connectToServer(name);
    ASSERT_TRUE(halfway.waitForConnected(2000));
    halfway.write(sizeOnly(100));
    halfway.flush();
    // quiet: time for what must not happen
    QTest::qWait(20);
    first.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return halfway.state() == QLocalSocket::UnconnectedState; }, 2000));
    EXPECT_FALSE(QFileInfo::exists(name));

    first = std::make_unique<SingleInstance>(name);
    ASSERT_EQ(first->claimOrForward({}), SingleInstance::Claim::primary);
    ASSERT_TRUE(QFile::remove(name));
    SingleInstance later(name);
    ASSERT_EQ(later.claimOrForward({}), SingleInstance::Claim::primary);
    ASSERT_TRUE(later.isPrimary());
    first.reset();
    SingleInstance third(name);
    EXPECT_EQ(third.claimOrForward({"orvane"}), SingleInstance::Claim::forwarded);
}

// Tells whether anything still waits on the runner's signal: a waiter left behind once an
// attempt has ended is never woken, so its coroutine is never freed.
class WatchedHandoff : public HandoffSignIn {
public:
    using HandoffSignIn::HandoffSignIn;
    bool hasWaiter() const { return isSignalConnected(QMetaMethod::fromSignal(&HandoffSignIn::finished)); }
};

TEST(HandoffSignIn, WaitsForTheCallbackOrACancel) {
    QList<QUrl> opened;
    HandoffSignIn runner([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    const QUrl callback("orvane://auth/callback?code=c&state=s");
    QTimer::singleShot(10, [&] { EXPECT_TRUE(runner.deliverCallback(callback)); });
    EXPECT_EQ(test::await(runner.authenticate(QUrl("https://h/mobile-connect"), "macos/1 (1)", false)),
              callback);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://h/mobile-connect")}));
    EXPECT_FALSE(runner.deliverCallback(callback)); // nobody waits any more

    QTimer::singleShot(10, [&] { runner.cancel(); });
    const auto cancelled = test::awaitError<HandoffSignInError>(
        runner.authenticate(QUrl("https://h/mobile-connect"), "", false));
    EXPECT_EQ(cancelled.kind(), HandoffSignInError::Kind::cancelled);

    WatchedHandoff refusing([](const QUrl&) { return false; });
    EXPECT_EQ(
        test::awaitError<HandoffSignInError>(refusing.authenticate(QUrl("https://h"), "", false)).kind(),
        HandoffSignInError::Kind::presentationUnavailable);
    EXPECT_FALSE(refusing.hasWaiter());

    HandoffSignIn slow([](const QUrl&) { return true; }, 30);
    const auto late = test::awaitError<HandoffSignInError>(slow.authenticate(QUrl("https://h"), "", false));
    EXPECT_EQ(late.kind(), HandoffSignInError::Kind::failed);
}

TEST(HandoffSignIn, ANewAttemptCancelsTheRunningOne) {
    HandoffSignIn runner([](const QUrl&) { return true; });
    auto first = runner.authenticate(QUrl("https://h/1"), "", false);
    auto second = runner.authenticate(QUrl("https://h/2"), "", false);
    EXPECT_EQ(test::awaitError<HandoffSignInError>(std::move(first)).kind(),
              HandoffSignInError::Kind::cancelled);
    QTimer::singleShot(5, [&] { runner.deliverCallback(QUrl("orvane://auth/callback")); });
    EXPECT_EQ(test::await(std::move(second)), QUrl("orvane://auth/callback"));
}

} // namespace orvane::ORVANE_TEST_FILE
