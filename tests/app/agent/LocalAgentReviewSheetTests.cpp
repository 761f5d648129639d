/*
 * Drives the review sheet against a loopback server and checks the phase, labels, buttons and
 * requests that follow. A test queues answers under "METHOD path", opens the sheet through the
 * fixture, then presses buttons by object name. Approving reads the conversation a second time
 * before it posts, so a test that presses approve queues that second read first. Answers are taken
 * in the order queued, once each, and a request with nothing queued gets a 404. The last test
 * needs no server and checks the draft text widget by itself.
 */
#include "agent/approvals/AgentApprovalsModel.h"
#include "app/agent/AgentDraftText.h"
#include "app/agent/LocalAgentReviewSheet.h"
#include "tests/agent/approvals/LoopbackClient.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using test::AnswerHold;
using test::RecordedRequest;
using test::ScriptedResponse;
using test::TestHttpServer;
using Failure = AgentApprovals::Failure;

// The draft is the message "d-<id>"; passing "visible" as its state makes it an already approved
// reply. The buyer's name is padded on purpose, so a meta line reading "for Dana" shows that it
// was trimmed. The sequence comes back later as the review's expectedSequence.
QByteArray conversation(const QString& id, qint64 sequence, const QString& draftState = "draft") {
    return QStringLiteral(
               R"({"id":"%1","sequence":%2,"state":"open","profileName":"Quotes","requestId":"r/%1",
        "submission":{"buyer":{"name":"  Dana  "}},"messages":[{"id":"b-%1","senderRole":"buyer","state":"visible","message":"Hi"},
        {"id":"d-%1","clientMessageId":"k-%1","senderRole":"business","state":"%3","message":"Our reply"}]})")
        .arg(id)
        .arg(sequence)
        .arg(draftState)
        .toUtf8();
}

// The code and message go into the JSON unescaped, so neither may hold a quote or a backslash.
ScriptedResponse error(int status, const char* code, const char* message) {
    return ScriptedResponse::json(
        status, QStringLiteral(R"({"error":{"code":"%1","message":"%2"}})").arg(code, message).toUtf8());
}

// A sheet over a model bound to a loopback service; each "METHOD path" answers from its queue.
class ReviewSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.setHandler([this](const RecordedRequest& request) {
            // The key is built exactly as answerRead and answerApprove write it, such as "GET
            // /api/agent-inbox/conversations/c1". Looking up an unknown key adds an empty queue,
            // which then answers 404.
            auto& queue = answers[QString::fromLatin1(request.method) + " " + request.path()];
            return queue.isEmpty() ? error(404, "NOT_FOUND", "Not found") : queue.takeFirst();
        });
        model.setSource(client);
    }
    void answerRead(const QString& id, ScriptedResponse response) {
        answers["GET /api/agent-inbox/conversations/" + id].append(std::move(response));
    }
    void answerRead(const QString& id, const QByteArray& body) {
        answerRead(id, ScriptedResponse::json(200, body));
    }
    // The path names the draft message that conversation() makes, so for "c1" only an approval of
    // "d-c1" finds this answer.
    void answerApprove(const QString& id, ScriptedResponse response) {
        answers["POST /api/agent-inbox/conversations/" + id + "/messages/d-" + id + "/approve"].append(
            std::move(response));
    }
    // Counts a POST on any path, not just approvals, so zero means that nothing at all was sent.
    int posts() const {
        int n = 0;
        for (const auto& request : server.requests())
            n += request.method == "POST";
        return n;
    }
    // Opens the sheet on `id` and waits for its draft.
    void open(const QString& id, std::optional<QString> requestId = std::nullopt) {
        // The target must be set first, because the sheet is built from the model's current one.
        model.setSheet(AgentApprovalsModel::Sheet{id, requestId});
        sheet = std::make_unique<LocalAgentReviewSheet>(&model, *model.sheet());
        sheet->environment = [this] {
            return std::optional<ServerEnvironment>(ServerEnvironment::custom(server.baseUrl()));
        };
        // The member is read at each call, so a test chooses demo mode by setting it before
        // open().
        sheet->isDemo = [this] { return demo; };
        // Addresses are recorded here, and no browser starts.
        sheet->openUrl = [this](const QUrl& url) { opened.append(url); };
        sheet->show();
    }
    // Runs the event loop until the phase matches, for at most three seconds. A phase that already
    // matches returns at once, so this cannot tell a new "ready" from the one before it.
    bool phaseBecomes(AgentApprovalsModel::Phase::Kind kind) {
        return QTest::qWaitFor([&] { return sheet->shownPhase().kind == kind; }, 3000);
    }
    QPushButton* button(const char* name) const { return sheet->findChild<QPushButton*>(name); }
    // A missing label reads as empty text, so a comparison fails without dereferencing null.
    QString shown(const char* name) const {
        const auto* label = sheet->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }

    // The order of these members matters: the client is made from the server, and the sheet, which
    // points at the model, is destroyed before it.
    TestHttpServer server;
    std::shared_ptr<OrvaneClient> client = test::loopbackClient(server);
    AgentApprovalsModel model;
    QHash<QString, QList<ScriptedResponse>> answers;
    std::unique_ptr<LocalAgentReviewSheet> sheet;
    bool demo = false;
    QList<QUrl> opened;
};

TEST_F(ReviewSheetTest, ShowsTheDraftAndSaysSoWhenItWasApprovedOnTheWeb) {
    answerRead("c1", conversation("c1", 3));
    open("c1");
    ASSERT_TRUE(phaseBecomes(AgentApprovalsModel::Phase::Kind::ready));
    ASSERT_NE(sheet->draftText(), nullptr);
    EXPECT_EQ(sheet->findChild<QLabel*>("draftMeta")->text(), "Quotes · for Dana");
    EXPECT_EQ(shown("draftReply"), "Our reply");
    ASSERT_NE(button("approve"), nullptr);
    EXPECT_TRUE(button("approve")->isEnabled());

    // Someone approved it on the web meanwhile: the second read says so and nothing is sent.
    answerRead("c1", conversation("c1", 4, "visible"));
    button("approve")->click();
    ASSERT_TRUE(phaseBecomes(AgentApprovalsModel::Phase::Kind::nothing));
    EXPECT_EQ(shown("phaseMessage"), "Already approved: the buyer has this reply.");
    EXPECT_EQ(posts(), 0);
    // The button is looked up on each pass because it may not exist until the new phase is drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button("done") && button("done")->isVisible(); }, 1000));
    EXPECT_TRUE(button("done")->isDefault());

    // Return finishes; the model's target goes with the sheet.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(model.sheet());
}

TEST_F(ReviewSheetTest, ARefusedOrUnreadableApprovalShowsWhy) {
    // One refusal: what the second read returns and, if the approval gets as far as a POST, what
    // that returns. No approveAnswer means the attempt ends at the read.
    struct Case {
        const char* name;
        ScriptedResponse secondRead;
        std::optional<ScriptedResponse> approveAnswer;
        AgentApprovalsModel::Phase::Kind phase;
        QString text;
    };
    const Case cases[] = {
        {"stale sequence", ScriptedResponse::json(200, conversation("c1", 3)),
         error(409, "INBOX_STALE_SEQUENCE", "Sequence moved"), AgentApprovalsModel::Phase::Kind::ready,
         Failure::conversationChanged().message()},
        {"signed out on the second read", error(401, "UNAUTHORIZED", "Sign in"), std::nullopt,
         AgentApprovalsModel::Phase::Kind::failed, Failure::signIn().message()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use "c1", so the target is cleared and then set anew by open().
        model.setSheet(std::nullopt);
        answerRead("c1", conversation("c1", 3));
        open("c1");
        ASSERT_TRUE(phaseBecomes(AgentApprovalsModel::Phase::Kind::ready));
        answerRead("c1", c.secondRead);
        if (c.approveAnswer)
            answerApprove("c1", *c.approveAnswer);
        button("approve")->click();
        // The phase alone is not enough here: in the stale case it is "ready" both before and
        // after the press. Waiting for an idle model and the expected text together shows that the
        // attempt has ended. A draft still on screen carries the text in "phaseNotice", a failure
        // in "phaseMessage".
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return model.busy().isEmpty() &&
                       shown(c.phase == AgentApprovalsModel::Phase::Kind::ready ? "phaseNotice"
                                                                                : "phaseMessage") == c.text;
            },
            3000));
        EXPECT_EQ(sheet->shownPhase().kind, c.phase);
        if (c.phase == AgentApprovalsModel::Phase::Kind::ready) {
            // The draft stays on screen for another read or a rejection.
            EXPECT_TRUE(button("reject")->isEnabled());
        } else {
            EXPECT_NE(button("close"), nullptr);
        }
        // Escape closes.
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
        EXPECT_FALSE(sheet->isVisible());
    }
}

TEST_F(ReviewSheetTest, ADoubleApproveSendsOneRequest) {
    answerRead("c1", conversation("c1", 3));
    open("c1");
    ASSERT_TRUE(phaseBecomes(AgentApprovalsModel::Phase::Kind::ready));
    const auto hold = std::make_shared<AnswerHold>();
    // Holding back the second read keeps the approval under way long enough to look at the
    // disabled buttons and press again.
    ScriptedResponse held = ScriptedResponse::json(200, conversation("c1", 3));
    held.hold = hold;
    answerRead("c1", held);
    answerApprove("c1", ScriptedResponse::json(200, "{}"));

    button("approve")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button("approve") && !button("approve")->isEnabled(); }, 1000));
    EXPECT_FALSE(button("reject")->isEnabled());
    EXPECT_TRUE(button("close")->isEnabled());
    // Calls the method directly, since a click on a disabled button does nothing.
    sheet->approve(); // a second press that slipped through
    hold->release();
    ASSERT_TRUE(phaseBecomes(AgentApprovalsModel::Phase::Kind::done));
    EXPECT_EQ(shown("phaseMessage"), AgentApprovalsModel::approvedText);
    EXPECT_EQ(posts(), 1);
    // The 3 is the sequence from the read, sent back so that the service can refuse if the
    // conversation has moved on.
    EXPECT_EQ(server.lastRequest().body, R"({"expectedSequence":3})");
}

TEST_F(ReviewSheetTest, AnotherConversationsPhaseOrARebindNeverShowsStaleDrafts) {
    answerRead("c1", conversation("c1", 3));
    open("c1", QString("r/1"));
    // Attached after open(), so it counts only loads started from here on.
    QSignalSpy started(sheet.get(), &LocalAgentReviewSheet::loadStarted);
    ASSERT_TRUE(phaseBecomes(AgentApprovalsModel::Phase::Kind::ready));

    // The model moves to another conversation: its draft is not shown in this sheet.
    model.setSheet(AgentApprovalsModel::Sheet{"c2", std::nullopt});
    answerRead("c2", conversation("c2", 1));
    test::await(model.loadSheet("c2"));
    EXPECT_EQ(model.sheetPhase().review->conversationId, "c2");
    // The model holds a finished review of "c2", yet this sheet was opened for "c1" and reports
    // loading.
    EXPECT_EQ(sheet->shownPhase().kind, AgentApprovalsModel::Phase::Kind::loading);
    EXPECT_EQ(sheet->draftText(), nullptr);

    // Back on c1, a new source of drafts reads it again.
    model.setSheet(AgentApprovalsModel::Sheet{"c1", QString("r/1")});
    // Queued before the source is set, as that starts the read. Sequence 9 tells the new draft
    // from the earlier one at 3.
    answerRead("c1", conversation("c1", 9));
    model.setSource(client);
    // Checked with no wait in between: the signal has to come before setSource returns.
    EXPECT_EQ(started.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sheet->shownPhase().review && sheet->shownPhase().review->expectedSequence == 9; },
        3000));
}

TEST_F(ReviewSheetTest, TheWebButtonOpensTheInquiryOnThisServerOnly) {
    const auto hold = std::make_shared<AnswerHold>();
    // The held read keeps the sheet loading while the button is pressed.
    ScriptedResponse held = ScriptedResponse::json(200, conversation("c1", 3));
    held.hold = hold;
    answerRead("c1", held);
    open("c1", QString("a/b"));
    ASSERT_NE(button("openOnWeb"), nullptr) << "a target with an inquiry shows the button while loading";
    button("openOnWeb")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].path(), "/settings/discovery");
    // The slash in "a/b" must be escaped to stay part of the value, hence "a%2Fb".
    EXPECT_EQ(opened[0].query(QUrl::FullyEncoded), "inquiry=a%2Fb");
    EXPECT_FALSE(sheet->isVisible());
    hold->release();

    demo = true;
    answerRead("c1", conversation("c1", 3));
    open("c1", QString("a/b"));
    ASSERT_TRUE(phaseBecomes(AgentApprovalsModel::Phase::Kind::ready));
    // The request id is the same as before, so demo mode alone removes the button.
    EXPECT_EQ(button("openOnWeb"), nullptr);
}

TEST(AgentDraftTextTest, MetaLineAndWarnings) {
    AgentDraftReview review;
    review.formName = "Quotes";
    // A name of nothing but white space counts as no name, and the "for" part is left out.
    review.buyerName = QString(" \t ");
    EXPECT_EQ(AgentDraftText::metaLine(review), "Quotes");
    const QDateTime now = QDateTime::currentDateTime();
    review.buyerName = QString("Dana");
    review.createdAt = now;
    // The same moment serves as draft time and as now, so the line gives the time of day alone.
    // The expected text uses the default locale, as the result depends on the machine's.
    EXPECT_EQ(AgentDraftText::metaLine(review, now),
              "Quotes · for Dana · drafted " + QLocale().toString(now.time(), QLocale::ShortFormat));

    review.structuredLines = {{"Area", "450 sq ft"}};
    // Three states matter: false shows the warning, while an unset value, tested below, shows
    // none.
    review.matchesJournal = false;
    AgentDraftText limited(review, 110);
    EXPECT_EQ(limited.textArea()->maximumHeight(), 110);
    const auto* changed = limited.findChild<QLabel*>("draftChanged");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->text(), AgentDraftText::changedWarning);
    review.matchesJournal.reset();
    AgentDraftText unlimited(review);
    EXPECT_EQ(unlimited.findChild<QLabel*>("draftChanged"), nullptr);
}

} // namespace orvane::ORVANE_TEST_FILE
