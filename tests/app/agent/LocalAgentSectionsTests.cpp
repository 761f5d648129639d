/*
 * Drives the local agent's test-reply and background settings sections as real widgets, over an
 * application assembled from in-memory and temporary parts. A rig builds the AppModel, normally
 * starts it and waits until the agent has its store; a test then constructs a section over that
 * model, clicks its controls and compares labels, colours and stored settings. Model replies come
 * from a scripted local HTTP server, and the autostart entry is redirected to a temporary folder
 * through the environment. Replies, notification status and agent start-up arrive later, so the
 * tests spin the Qt event loop until the expected state shows or a time limit passes.
 */
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/responder/AgentResponder.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentDirectories.h"
#include "app/agent/LocalAgentBackgroundSection.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentNotifier.h"
#include "app/agent/LocalAgentSettings.h"
#include "app/agent/LocalAgentTestReplySection.h"
#include "app/shell/AppModel.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneEnums.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/platform/DesktopNotifications.h"
#include "kit/platform/LoginItem.h"
#include "kit/platform/NetworkReachability.h"
#include "kit/platform/SystemSleepMonitor.h"
#include "kit/session/SessionStorage.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using Outcome = ReplyComposer::GenericOutcome;
using Rule = FlooringDecision::Rule;
using Violation = FlooringResultValidator::Violation;

namespace {

// Posted notifications vanish, and the desktop's answer is whatever the flag holds when it is
// asked, so a test can withdraw the service halfway through.
class SwitchableNotifications : public DesktopNotifications {
public:
    bool available = true;
    void post(const DesktopNotification&, OnFailure) override {}
    QCoro::Task<bool> serviceAvailable() override { co_return available; }
};

// Every attempt to open a page reports failure and launches nothing, so the store cannot bring up
// a browser during a test run.
class NoBrowser : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

// The empty start() keeps the base class from beginning to watch the machine's network, so changes
// there cannot disturb a test.
class SteadyNetwork : public NetworkReachability {
public:
    using NetworkReachability::NetworkReachability;
    void start() override {}
};

// The application with its local agent, whose store keeps its files in a temporary folder and
// reaches no server; nobody is signed in.
struct AgentApp {
    // The order of these members matters: they are destroyed in reverse, so the folder, the
    // network manager and the notifications outlive the application. The agent holds plain
    // pointers to the latter two and its store keeps files in the folder.
    QTemporaryDir dir;
    QNetworkAccessManager network;
    SwitchableNotifications notifications;
    // A random suite name gives each rig its own defaults; with a fixed one, a setting saved by
    // one test would be read by the next.
    std::shared_ptr<Settings> settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
        u"orvane.test.sections"_s + QUuid::createUuid().toString(QUuid::Id128)));
    std::unique_ptr<AppModel> app;

    // Passing false leaves the application built but not started, which is the state in which
    // localAgent() is still null.
    explicit AgentApp(bool start = true) {
        AppModel::Parts parts{settings,
                              std::make_shared<DiskCache>(u"production"_s, dir.path() + u"/cache"_s),
                              std::make_shared<InMemorySessionStorage>()};
        // The factory runs later, when the application makes its agent, and reads this rig through
        // the captured pointer. The rig must therefore stay at its address for as long as the
        // application lives.
        parts.makeLocalAgent = [this](QObject* parent) { return new LocalAgentModel(options(), parent); };
        app = std::make_unique<AppModel>(LaunchOptions{}, std::move(parts));
        if (!start)
            return;
        test::await(app->start());
        // The agent appears some time after start() is done, so the event loop is run for up to
        // five seconds. The store is checked after reconciled() has been awaited, not as soon as
        // the agent exists.
        EXPECT_TRUE(QTest::qWaitFor([this] { return app->localAgent() != nullptr; }, 5000));
        test::await(agent()->reconciled());
        EXPECT_NE(agent()->store(), nullptr);
    }
    // Stops the responder while its store still exists, then drops the application. Each link is
    // tested because a rig that was never started has no agent. The last short wait lets queued
    // events and deferred deletions run while the network manager and the folder are still there.
    ~AgentApp() {
        if (agent() && agent()->store() && agent()->store()->responder())
            agent()->store()->responder()->stop();
        app.reset();
        QTest::qWait(20);
    }

    LocalAgentModel* agent() const { return app->localAgent(); }

    LocalAgentModel::Options options() {
        LocalAgentModel::Options options;
        // This shared pointer addresses the defaults inside Settings but shares ownership of the
        // whole Settings object. The agent thus reads and writes the same suite as the
        // application, and the suite cannot disappear before the agent lets go.
        options.suite = std::shared_ptr<DefaultsSuite>(settings, &settings->defaults());
        options.credentials = std::make_shared<InMemoryAgentCredentialStorage>();
        options.notifications = &notifications;
        // No D-Bus connection is registered under this name, so the sleep monitor gets a
        // disconnected one and hears nothing of the machine going to sleep.
        options.presence = new LocalAgentPresence(
            std::make_unique<LogindSleepMonitor>(u"x"_s, QDBusConnection(u"orvane-no-such-bus"_s)),
            std::make_unique<SteadyNetwork>());
        // Each store gets a folder named after its server environment and a fresh, empty
        // credential storage, which is why nobody is signed in. The network manager is lent, not
        // handed over.
        options.makeStore = [this](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                                   std::shared_ptr<LanguageModelProvider> provider) {
            return std::make_unique<AgentResponderStore>(
                environment, clientInfo, std::move(provider),
                std::make_shared<InMemoryAgentCredentialStorage>(),
                dir.path() + u"/"_s + AgentDirectories::folderName(environment.id),
                std::make_shared<NoBrowser>(), AgentClock::live(), &network);
        };
        options.openURL = [](const QUrl&) {};
        return options;
    }

    // Switches AI in the application and returns once the agent has followed. The flag is waited
    // for first, since awaiting reconciled() before the change has reached the agent could end on
    // the earlier state. A failed ASSERT here leaves just this helper; the calling test goes on.
    void setAIEnabled(bool on) {
        app->assistant()->setEnabled(on);
        ASSERT_TRUE(QTest::qWaitFor([&] { return agent()->aiEnabled() == on; }, 5000));
        test::await(agent()->reconciled());
    }
};

// Fields other than the rule and the downgrade mark keep their defaults, which is enough for the
// tests that check how a decision is drawn.
FlooringDecision decision(Rule rule, bool downgraded) {
    FlooringDecision made;
    made.rule = rule;
    made.downgraded = downgraded;
    return made;
}

// Reads the palette role with which a QLabel draws plain text, so a colour can be compared without
// rendering or sampling pixels.
QColor drawnColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// The wording is checked through static functions, with no application or widget. A rule's name
// becomes lower-case words, a downgrade adds a suffix, and refusals are written as "code: detail"
// and joined with semicolons.
TEST(TestReplySectionTexts, RuleCodesAndRefusals) {
    const struct {
        Rule rule;
        bool downgraded;
        const char* shown;
    } cases[] = {
        {Rule::outsideServiceArea, false, "outside service area"},
        {Rule::inspectionRequested, false, "inspection requested"},
        {Rule::noAvailability, true, "no availability (downgraded)"},
        {Rule::materialUndecided, false, "material undecided"},
        {Rule::pricingNotConfigured, false, "pricing not configured"},
        {Rule::siteReviewNeeded, true, "site review needed (downgraded)"},
        {Rule::estimate, false, "estimate"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalAgentTestReplySection::ruleText(decision(c.rule, c.downgraded)),
                  QString::fromUtf8(c.shown));

    EXPECT_EQ(LocalAgentTestReplySection::refusalText({Violation(u"price_range"_s, u"low above high"_s),
                                                       Violation(u"links"_s, u"not allowed"_s)}),
              u"The validator refused: price_range: low above high; links: not allowed"_s);
}

// Three reports go through one section in turn: one with everything, one with a bare decision and
// one without a decision. Using the same section also proves that rows from the previous report
// are put away.
TEST(TestReplySection, DrawsEachKindOfReport) {
    AgentApp rig;
    LocalAgentTestReplySection section(*rig.app);
    section.resize(640, 400);
    // isVisible() is false for any child of a window that is not shown, so without this the checks
    // for visible rows would fail and those for hidden rows would prove nothing.
    section.show();

    FlooringRulesReport downgraded;
    downgraded.decision = decision(Rule::noAvailability, true);
    downgraded.violations = {Violation(u"a"_s, u"one"_s), Violation(u"b"_s, u"two"_s)};
    downgraded.structuredJSON = u"{\n  \"outcome\" : \"needs_information\"\n}"_s;
    section.setEstimate(downgraded);
    EXPECT_FALSE(section.flooringOffLabel()->isVisible());
    EXPECT_EQ(section.ruleLabel()->text(), u"no availability (downgraded)"_s);
    EXPECT_TRUE(section.summaryLabel()->isVisible());
    ASSERT_TRUE(section.refusalLabel()->isVisible());
    EXPECT_EQ(section.refusalLabel()->text(), u"The validator refused: a: one; b: two"_s);
    EXPECT_EQ(drawnColor(section.refusalLabel()), OrvaneColor::bad());
    // The JSON is folded away until asked for.
    ASSERT_TRUE(section.structuredToggle()->isVisible());
    EXPECT_FALSE(section.structuredArea()->isVisible());
    section.structuredToggle()->click();
    EXPECT_TRUE(section.structuredArea()->isVisible());
    // The unfolded area is capped in height, so a long reply cannot push the rest of the page
    // away.
    EXPECT_LE(section.structuredArea()->height(), 220);
    EXPECT_EQ(section.structuredLabel()->text(), *downgraded.structuredJSON);

    FlooringRulesReport clean;
    clean.decision = decision(Rule::estimate, false);
    section.setEstimate(clean);
    EXPECT_EQ(section.ruleLabel()->text(), u"estimate"_s);
    EXPECT_FALSE(section.refusalLabel()->isVisible());
    EXPECT_FALSE(section.structuredToggle()->isVisible());
    // The area was unfolded for the previous report. One without JSON has to close it as well as
    // hide its toggle, or the old text would stay on show.
    EXPECT_FALSE(section.structuredArea()->isVisible());

    // An empty report carries no decision, which the section takes to mean that flooring inquiries
    // are off: the notice replaces both the rule and the summary.
    section.setEstimate(FlooringRulesReport{});
    EXPECT_TRUE(section.flooringOffLabel()->isVisible());
    EXPECT_EQ(section.flooringOffLabel()->text(), LocalAgentTestReplySection::flooringOffText);
    EXPECT_EQ(drawnColor(section.flooringOffLabel()), OrvaneColor::warn());
    EXPECT_FALSE(section.ruleLabel()->isVisible());
    EXPECT_FALSE(section.summaryLabel()->isVisible());
}

// The estimate is worked out from the playbook as it stands at the click: the same section gives a
// different result after savePlaybook(), without being rebuilt.
TEST(TestReplySection, EstimateUsesTheSavedPlaybook) {
    AgentApp rig;
    LocalAgentTestReplySection section(*rig.app);
    section.show();
    EXPECT_FALSE(section.estimate());

    // The store's default playbook answers no flooring inquiries.
    section.estimateButton()->click();
    // Two levels of "nothing" are told apart here. The outer optional is filled once an estimate
    // has been run; the decision inside it stays empty while the playbook does not answer flooring
    // inquiries.
    ASSERT_TRUE(section.estimate());
    EXPECT_FALSE(section.estimate()->decision);
    EXPECT_TRUE(section.flooringOffLabel()->isVisible());

    rig.agent()->store()->savePlaybook(ResponderPlaybook::sampleFlooringContractor());
    section.estimateButton()->click();
    ASSERT_TRUE(section.estimate() && section.estimate()->decision);
    EXPECT_EQ(section.summaryLabel()->text(), section.estimate()->decision->message());
    EXPECT_FALSE(section.summaryLabel()->text().isEmpty());
    EXPECT_TRUE(section.structuredToggle()->isVisible());
}

// The two halves use separate rigs: the first has a store but no AI, the second has no agent at
// all. The inner scope tears the first application down before the second is built.
TEST(TestReplySection, WithoutAIOnlyTheEstimateWorksAndWithoutAStoreNothing) {
    {
        AgentApp rig;
        rig.setAIEnabled(false);
        LocalAgentTestReplySection section(*rig.app);
        EXPECT_TRUE(section.estimateButton()->isEnabled());
        EXPECT_FALSE(section.textButton()->isEnabled());
        // Called directly because a click on a disabled button does nothing. This shows that the
        // method itself declines to start without AI, not just its button.
        section.composeTextReply();
        EXPECT_FALSE(section.composing());
        // The section stays alive across the switch, so its button has to follow the change by
        // itself.
        rig.setAIEnabled(true);
        EXPECT_TRUE(section.textButton()->isEnabled());
    }
    // The agent is not made yet: no store.
    AgentApp rig(false);
    ASSERT_EQ(rig.agent(), nullptr);
    LocalAgentTestReplySection section(*rig.app);
    // Both actions must return quietly without a store, leaving no estimate, no outcome and no
    // compose under way.
    section.estimateButton()->click();
    section.composeTextReply();
    EXPECT_FALSE(section.estimate());
    EXPECT_FALSE(section.generic());
    EXPECT_FALSE(section.composing());
    EXPECT_FALSE(section.textButton()->isEnabled());
}

// The sample text reply through the model chosen in Settings › AI, on both wire formats.
class TestReplyServerTest : public ::testing::TestWithParam<AIProviderChoice> {
protected:
    // A GET is answered with the model list and does not use up a scripted answer. Any other
    // request takes the next one in order, and a request beyond the script gets status 500, so a
    // test cannot pass on an answer it did not plan.
    void SetUp() override {
        server.setHandler([this](const test::RecordedRequest& request) {
            if (request.method == "GET")
                return modelList();
            if (chatAnswers.isEmpty())
                return test::ScriptedResponse::json(500, R"({"error":"nothing scripted"})");
            return chatAnswers.takeFirst();
        });
    }
    // Points the settings at the given address for the provider under test. The model names must
    // match those in modelList(). It may be called again within a test to move to another server.
    void chooseServer(const QUrl& url) {
        rig.settings->setAiProvider(GetParam());
        if (GetParam() == AIProviderChoice::ollama) {
            rig.settings->setOllamaHost(url);
            rig.settings->setOllamaModel(u"qwen3:8b"_s);
        } else {
            rig.settings->setLocalServerHost(url);
            rig.settings->setLocalServerModel(u"m"_s);
        }
    }
    test::ScriptedResponse modelList() const {
        if (GetParam() == AIProviderChoice::ollama)
            return test::ScriptedResponse::json(200,
                                                R"({"models":[{"name":"qwen3:8b","model":"qwen3:8b"}]})");
        return test::ScriptedResponse::json(200, R"({"data":[{"id":"m","object":"model"}]})");
    }
    // The model's structured answer, as the server wraps it.
    test::ScriptedResponse answer(const QString& message) const {
        // The structured answer is JSON inside JSON: it is serialised to a string first and that
        // string becomes the message content. For the message "Hi" the content is
        // {"message":"Hi","needsHuman":false}, whose quotes are escaped when the body is
        // serialised in turn.
        const QString json =
            QString::fromUtf8(QJsonDocument(QJsonObject{{u"message"_s, message}, {u"needsHuman"_s, false}})
                                  .toJson(QJsonDocument::Compact));
        const QJsonObject said{{u"role"_s, u"assistant"_s}, {u"content"_s, json}};
        QJsonObject body;
        // The two wire formats differ in where the message sits: at the top level next to a done
        // flag, or inside the first entry of a choices array with a finish reason.
        if (GetParam() == AIProviderChoice::ollama)
            body = {{u"model"_s, u"qwen3:8b"_s}, {u"message"_s, said}, {u"done"_s, true}};
        else
            body = {{u"choices"_s,
                     QJsonArray{QJsonObject{{u"message"_s, said}, {u"finish_reason"_s, u"stop"_s}}}}};
        return test::ScriptedResponse::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    AgentApp rig;
    test::TestHttpServer server;
    // Answers still to be given, taken from the front, one for each request that is not a GET.
    QList<test::ScriptedResponse> chatAnswers;
};

INSTANTIATE_TEST_SUITE_P(Servers, TestReplyServerTest,
                         ::testing::Values(AIProviderChoice::ollama, AIProviderChoice::openAICompatible),
                         [](const ::testing::TestParamInfo<AIProviderChoice>& info) {
                             // These names end the test names in the output and in filters.
                             // GoogleTest accepts letters, digits and underscores here, so the
                             // second is written without a hyphen.
                             return info.param == AIProviderChoice::ollama ? "Ollama" : "OpenAICompatible";
                         });

// Holding back the server's answer freezes the compose midway, so the busy state can be examined
// without racing against the reply.
TEST_P(TestReplyServerTest, TheModelsReplyArrivesWhileTheEstimateStaysUsable) {
    chooseServer(server.baseUrl());
    const QString text =
        u"Thanks for reaching out! Kitchens of that size suit us well; could you share a few "
        u"photos and your rough measurements?"_s;
    test::ScriptedResponse held = answer(text);
    // The hold is shared between copies of the response. It has to be set before the response is
    // copied into the queue; releasing it through this copy then frees the one the server is
    // serving.
    held.hold = std::make_shared<test::AnswerHold>();
    chatAnswers = {held};
    LocalAgentTestReplySection section(*rig.app);
    section.show();

    section.textButton()->click();
    EXPECT_TRUE(section.composing());
    EXPECT_TRUE(section.spinner()->isVisible());
    EXPECT_FALSE(section.textButton()->isEnabled());
    // The window keeps running, and an estimate meanwhile leaves the compose going.
    section.estimateButton()->click();
    EXPECT_TRUE(section.estimate());
    EXPECT_TRUE(section.composing());
    EXPECT_TRUE(section.spinner()->isVisible());

    held.hold->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.generic().has_value(); }, 10000));
    EXPECT_EQ(*section.generic(), Outcome::reply(text));
    EXPECT_FALSE(section.composing());
    EXPECT_FALSE(section.spinner()->isVisible());
    EXPECT_TRUE(section.textButton()->isEnabled());
    EXPECT_EQ(section.outcomeLabel()->text(), text);
    EXPECT_EQ(drawnColor(section.outcomeLabel()), OrvaneColor::textBody());
    // The finished compose must not clear the estimate made while it was running: the two results
    // are kept side by side.
    EXPECT_TRUE(section.estimate());
    // The sample conversation went to the model.
    bool sentSample = false;
    // All requests are searched because the model list may have been fetched as well. One POST
    // carrying a phrase from the sample conversation is enough.
    for (const test::RecordedRequest& request : server.requests())
        sentSample =
            sentSample || (request.method == "POST" && request.body.contains("small kitchen in Golden"));
    EXPECT_TRUE(sentSample);
}

TEST_P(TestReplyServerTest, AFailingOrAbsentServerEndsInTheWarningColour) {
    // The server answers the chat with an error: the agent would leave the inquiry to a person.
    chooseServer(server.baseUrl());
    // One failure is scripted. Should the client try again, the handler's own answer for an empty
    // queue is also a 500, so the outcome does not depend on the number of attempts.
    chatAnswers = {test::ScriptedResponse::json(500, R"({"error":"boom"})")};
    LocalAgentTestReplySection section(*rig.app);
    section.show();
    section.textButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.generic().has_value(); }, 10000));
    EXPECT_EQ(section.generic()->kind, Outcome::Kind::needsHuman);
    EXPECT_EQ(section.outcomeLabel()->text(),
              u"The agent would leave this inquiry for you: "_s + section.generic()->text);
    EXPECT_EQ(drawnColor(section.outcomeLabel()), OrvaneColor::warn());

    // No server at all: the model is unavailable, and the earlier outcome stays until then.
    quint16 port = 0;
    {
        // This server exists to obtain a port number. It is gone at the end of the block, so
        // nothing is expected to listen there when the section connects.
        test::TestHttpServer gone;
        port = gone.port();
    }
    chooseServer(QUrl(u"http://127.0.0.1:%1"_s.arg(port)));
    // Copied before the click, since the section replaces its outcome when the second run ends.
    const Outcome before = *section.generic();
    section.textButton()->click();
    EXPECT_EQ(section.generic(), before);
    // Waiting for an outcome to exist would end at once, as the first run left one. The end of
    // composing is what marks the second run as finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.composing(); }, 10000));
    EXPECT_EQ(section.generic()->kind, Outcome::Kind::modelUnavailable);
    EXPECT_FALSE(section.generic()->text.isEmpty());
    EXPECT_EQ(section.outcomeLabel()->text(), section.generic()->text);
    EXPECT_EQ(drawnColor(section.outcomeLabel()), OrvaneColor::warn());
}

// The autostart entry under a temporary XDG_CONFIG_HOME.
class BackgroundSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value and whether the variable was set are kept separately, so that TearDown can
        // tell an empty variable from a missing one. The fixture's members, the started rig among
        // them, are built before this runs; whatever must see the temporary folder has to happen
        // in the test body.
        m_previous = qgetenv("XDG_CONFIG_HOME");
        m_hadPrevious = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override {
        if (m_hadPrevious)
            qputenv("XDG_CONFIG_HOME", m_previous);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QString entryPath() const { return XdgAutostartEntry::forApplication().filePath(); }

    QTemporaryDir config;
    AgentApp rig;

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

TEST_F(BackgroundSectionTest, OpenAtLoginWritesAndRemovesTheAutostartEntry) {
    // Stops the test before any click if the redirect did not take hold, because the clicks would
    // otherwise write to and delete from the user's real autostart folder.
    ASSERT_TRUE(entryPath().startsWith(config.path()));
    LocalAgentBackgroundSection section(*rig.app);
    section.show();
    EXPECT_EQ(section.loginStatus(), LoginItem::Status::notRegistered);
    EXPECT_FALSE(section.openAtLoginToggle()->isChecked());

    section.openAtLoginToggle()->click();
    EXPECT_TRUE(QFile::exists(entryPath()));
    EXPECT_EQ(section.loginStatus(), LoginItem::Status::enabled);
    EXPECT_TRUE(section.openAtLoginToggle()->isChecked());
    EXPECT_FALSE(section.loginErrorLabel()->isVisible());

    section.openAtLoginToggle()->click();
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_EQ(section.loginStatus(), LoginItem::Status::notRegistered);
    EXPECT_FALSE(section.openAtLoginToggle()->isChecked());

    // An entry made elsewhere shows once the application is active again.
    XdgAutostartEntry::forApplication().registerItem();
    EXPECT_FALSE(section.openAtLoginToggle()->isChecked());
    // The section does not notice the new file by itself, as the check before this line shows.
    // Emitting the signal by hand stands for the user returning to the application, upon which the
    // status is read again.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(section.openAtLoginToggle()->isChecked());
}

TEST_F(BackgroundSectionTest, ARefusedChangeShowsTheReasonAndTheRealStatus) {
    // A file where the autostart folder belongs: the entry cannot be written.
    QFile blocker(config.path() + u"/autostart"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LocalAgentBackgroundSection section(*rig.app);
    section.show();

    section.openAtLoginToggle()->click();
    // The click has already ticked the box, so after the refusal the section must set it back to
    // the real status.
    EXPECT_FALSE(section.openAtLoginToggle()->isChecked());
    EXPECT_EQ(section.loginStatus(), LoginItem::Status::notRegistered);
    ASSERT_TRUE(section.loginError());
    EXPECT_TRUE(section.loginError()->startsWith(u"The system did not change the login item: The folder "_s))
        << section.loginError()->toStdString();
    EXPECT_TRUE(section.loginErrorLabel()->isVisible());
    EXPECT_EQ(section.loginErrorLabel()->text(), *section.loginError());
    EXPECT_EQ(drawnColor(section.loginErrorLabel()), OrvaneColor::bad());

    // The next change starts without the old error.
    ASSERT_TRUE(QFile::remove(config.path() + u"/autostart"_s));
    // With the blocking file gone the same click succeeds, and the earlier reason has to vanish
    // from both the stored error and its label.
    section.openAtLoginToggle()->click();
    EXPECT_TRUE(section.openAtLoginToggle()->isChecked());
    EXPECT_FALSE(section.loginError());
    EXPECT_FALSE(section.loginErrorLabel()->isVisible());
}

TEST_F(BackgroundSectionTest, TogglesWriteTheAgentsSettingsAndNotifyAsksOnce) {
    LocalAgentSettings* settings = rig.agent()->settings();
    // Set before the section is built, so that the later click on the toggle turns notifications
    // on and not off.
    settings->setNotify(false);
    LocalAgentBackgroundSection section(*rig.app);
    section.show();
    // The first showing reads the notification status.
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.notificationStatus().has_value(); }, 5000));
    // Reading the status must not count as asking: the mark is still clear after the section has
    // looked.
    EXPECT_FALSE(settings->notificationsAsked());

    // Pairs each toggle with the reading and writing of its setting, so that one loop can check
    // the binding in both directions.
    const struct {
        QCheckBox* toggle;
        std::function<bool()> stored;
        std::function<void(bool)> store;
    } bound[] = {
        {section.keepListeningToggle(), [=] { return settings->keepListeningWhenClosed(); },
         [=](bool on) { settings->setKeepListeningWhenClosed(on); }},
        {section.showMenuBarToggle(), [=] { return settings->showMenuBar(); },
         [=](bool on) { settings->setShowMenuBar(on); }},
    };
    // A click must invert the stored value, and writing the old value back must move the box.
    // Comparing with the value found at the start makes this work whatever the default is; with
    // true stored, the click gives false and the write returns both to true.
    for (const auto& b : bound) {
        const bool before = b.stored();
        EXPECT_EQ(b.toggle->isChecked(), before) << b.toggle->text().toStdString();
        b.toggle->click();
        EXPECT_EQ(b.stored(), !before) << b.toggle->text().toStdString();
        b.store(before);
        EXPECT_EQ(b.toggle->isChecked(), before) << b.toggle->text().toStdString();
    }

    // Turning it on asks for permission, which the desktop refuses here.
    rig.notifications.available = false;
    EXPECT_FALSE(section.notifyToggle()->isChecked());
    section.notifyToggle()->click();
    // The wish for notifications is stored even though the desktop then refuses them; the refusal
    // shows in the status alone, which arrives later.
    EXPECT_TRUE(settings->notify());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return section.notificationStatus() == LocalAgentNotifier::AuthorizationStatus::denied; },
        5000));
    EXPECT_TRUE(settings->notificationsAsked());

    // Turning it off leaves the permission alone: no request marks it asked again.
    settings->setNotificationsAsked(false);
    section.notifyToggle()->click();
    EXPECT_FALSE(settings->notify());
    // quiet: time for what must not happen
    QTest::qWait(30);
    EXPECT_FALSE(settings->notificationsAsked());
}

// The tray option goes by the desktop's word for it; where there is no tray, the section says what
// closing the window then does.
TEST_F(BackgroundSectionTest, WithoutATrayTheSectionSaysWhatClosingDoes) {
    LocalAgentBackgroundSection section(*rig.app);
    EXPECT_EQ(section.showMenuBarToggle()->text(), u"Show in the system tray"_s);
    for (const bool tray : {false, true}) {
        // The question about the tray is replaced by a fixed answer, which takes effect at the
        // next refreshStatus(). The round without a tray comes first, so the second also proves
        // that the note goes away again.
        section.trayAvailable = [tray] { return tray; };
        section.refreshStatus();
        section.show();
        EXPECT_EQ(section.noTrayNote()->isVisible(), !tray) << tray;
        EXPECT_EQ(section.noTrayNote()->text(),
                  u"This desktop has no tray: while “Keep listening when the window is closed” is on and the "
                  u"agent is connected, closing the window leaves Orvane running out of sight. Open Orvane "
                  u"again to bring the window back."_s);
    }
}

// Both sections at a narrow and a wide page, light and dark, with every row shown: each text
// fits its label. With ORVANE_AGENT_SECTION_SNAPSHOTS set to a folder, the images go there.
TEST_F(BackgroundSectionTest, TheSectionsFitInBothAppearancesAtNarrowAndWideSizes) {
    // The appearance is shared by the whole process. Restoring it in a destructor also covers an
    // early return from a failed ASSERT, after which later tests would otherwise run in the dark
    // theme.
    struct RestoreLight {
        ~RestoreLight() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    // The blocked autostart folder makes the login change fail in every round, so that the error
    // row is among the texts measured.
    QFile blocker(config.path() + u"/autostart"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Built to fill every row of the estimate: a downgraded rule, two refusals, and JSON of 32
    // lines, made of 30 fields and two braces.
    FlooringRulesReport report;
    report.decision = decision(Rule::noAvailability, true);
    report.violations = {Violation(u"price_range"_s, u"the low end is above the high end"_s),
                         Violation(u"links"_s, u"https://example.com is not an allowed link"_s)};
    QStringList json;
    for (int line = 0; line < 30; ++line)
        json << u"  \"field%1\" : \"value of a structured reply line\","_s.arg(line);
    report.structuredJSON = u"{\n"_s + json.join(u'\n') + u"\n}"_s;

    const QString folderOut = qEnvironmentVariable("ORVANE_AGENT_SECTION_SNAPSHOTS");
    // Two themes and two widths give four rounds, each with a new page. The scroll area owns the
    // page and the page owns both sections, so a round's widgets go when the area leaves scope.
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        for (const int width : {480, 1100}) {
            QScrollArea area;
            // Makes the page follow the width of the view, so long texts really have to wrap at
            // the narrow size instead of spreading beyond it.
            area.setWidgetResizable(true);
            auto* page = new QWidget;
            auto* column = new QVBoxLayout(page);
            column->setContentsMargins(20, 20, 20, 20);
            column->setSpacing(20);
            auto* reply = new LocalAgentTestReplySection(*rig.app, page);
            auto* background = new LocalAgentBackgroundSection(*rig.app, page);
            column->addWidget(reply);
            column->addWidget(background);
            // Takes up the spare height. Without it the sections could be stretched, and a label
            // that is too low at its natural size might pass.
            column->addStretch(1);
            area.setWidget(page);
            area.resize(width, 900);
            area.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
            reply->setEstimate(report);
            reply->structuredToggle()->click();
            reply->textButton()->click();
            // Any outcome will do here; what counts is that the outcome row has text before the
            // labels are measured.
            ASSERT_TRUE(QTest::qWaitFor([&] { return reply->generic().has_value(); }, 5000));
            background->openAtLoginToggle()->click();
            ASSERT_TRUE(background->loginError());
            // The rows just shown change the layout through posted events; measuring before these
            // are handled would read old sizes.
            QApplication::processEvents();
            for (QLabel* label : page->findChildren<QLabel*>()) {
                if (!label->isVisibleTo(page) || label->text().isEmpty())
                    continue;
                // A label that wraps reports the height its text needs at the present width. One
                // that does not wrap reports -1, and its size hint is used. A text wrapping to
                // three lines of 16 pixels needs at least 48.
                const int needed = label->heightForWidth(label->width()) > 0
                                       ? label->heightForWidth(label->width())
                                       : label->sizeHint().height();
                EXPECT_GE(label->height(), needed) << label->text().toStdString();
                // The right edge is converted to page coordinates, since labels lie at different
                // depths. One starting at 20 and 400 wide ends at 420, which fits a page 440 wide.
                EXPECT_LE(label->mapTo(page, QPoint(label->width(), 0)).x(), page->width())
                    << label->text().toStdString();
            }
            for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(page))
                    continue;
                // Below its minimum size hint a button would cut off its own text.
                EXPECT_GE(button->width(), button->minimumSizeHint().width()) << button->text().toStdString();
            }
            // Without the variable the folder name is empty and nothing is written. Otherwise each
            // round saves one image named after its theme and width, showing the visible part of
            // the scroll area.
            if (!folderOut.isEmpty())
                area.grab().save(QDir(folderOut).filePath(u"%1-%2.png"_s.arg(toWire(theme)).arg(width)));
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
