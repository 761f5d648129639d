/*
 * Drives the composer window against scripted services and checks what each action leaves in the
 * draft store, the issue service, the toasts and the window itself. ComposerViewTest puts its
 * fakes into the demo service and opens the window through the router; VoiceDraftTest adds a
 * scripted recogniser and a loopback model server, so spoken words become a draft the same way as
 * in use. The fakes' gates and the answers' holds park a call halfway, which lets a test look at
 * the state in between and choose which of two answers lands first. A gate or an answer has to be
 * set up before the action that meets it, and most results are waited for, since they arrive
 * through the event loop.
 */
#include "app/composer/ComposerView.h"

#include "ai/providers/OllamaProvider.h"
#include "app/composer/ComposerChipsRow.h"
#include "app/composer/VoiceDraftChips.h"
#include "app/dictation/DictationModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/ShellParts.h"
#include "app/shell/ToastCenter.h"
#include "design/page/SectionLoading.h"
#include "design/views/Chips.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/speech/SpeechTranscriptionService.h"
#include "kit/stores/ComposerDraftStore.h"
#include "kit/stores/IssueStore.h"
#include "tests/ai/providers/ProviderTestSupport.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The window deletes itself on close, so `view` is the one handle a test should use, and only
// while it is not null. What outlasts the window (the stores, the toasts, the fake's record of
// creates) is read from the other members.
class ComposerViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        // The same id, w1, has to appear in the workspace list, the directory data, the addressed
        // workspace and the session, so that they all describe one workspace.
        WorkspaceMeta meta = test::issueDirectory();
        fake->workspaces = WorkspacesResponse{"w1", {workspace("w1", "Alder")}};
        fake->metas["w1"] = meta;
        fake->addressed = "w1";
        fake->session = SessionResponse{person(), "w1"};
        // Starts from the demo's parts and swaps in only the session, the workspace and the
        // issues; the other parts stay the demo's.
        ServiceAPI::Parts parts = ServiceAPI(demo).parts();
        // The parts below are plain pointers taken with get(), which keep nothing alive; this
        // tuple shares ownership of the fakes and the demo behind them for as long as the parts
        // are held.
        parts.owner =
            std::make_shared<std::tuple<std::shared_ptr<test::FakeDirectory>, std::shared_ptr<DemoBackend>,
                                        std::shared_ptr<test::FakeIssues>>>(fake, demo, issues);
        parts.session = fake.get();
        parts.workspace = fake.get();
        parts.issues = issues.get();
        // Entering has to finish before the stores are read on the next line.
        test::await(app->services()->enterDemo(ServiceAPI(parts)));
        stores = app->services()->stores();
        ASSERT_TRUE(stores);
        int number = 0;
        // The lambda keeps its own copy of the counter, and `mutable` lets it grow from call to
        // call: the first create answers id n1 and ORVN-101, the second n2 and ORVN-102.
        issues->onCreate = [number](const CreateIssueInput& input) mutable {
            Issue issue = test::makeIssue(QStringLiteral("n%1").arg(++number), "s-todo");
            issue.identifier = QStringLiteral("ORVN-%1").arg(100 + number);
            issue.title = input.title;
            return issue;
        };
    }
    // A failed ASSERT leaves a test early, perhaps with a create or a comment still parked at a
    // gate; letting those go here keeps a failed test from leaving them waiting.
    void TearDown() override { issues->releaseAll(); }

    // The composer as the main window opens it, shown.
    ComposerView* open(ComposerAssistant assistant = {}) {
        // The router is told first, because the seed title is read from it when the view is built.
        router.openComposer();
        view = new ComposerView(app.get(), &router, stores, router.composerSeedTitle(), std::move(assistant));
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
        // EXPECT and not ASSERT: a fatal check returns without a value, which a function that
        // returns the view cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        EXPECT_TRUE(view->model());
        return view;
    }
    void type(const QString& title) {
        view->titleField()->setFocus();
        QTest::keyClicks(view->titleField(), title);
    }
    QStringList toastTitles() const {
        QStringList out;
        for (const ToastModel& toast : app->toasts()->toasts())
            out.append(toast.title);
        return out;
    }

    MacRouter router;
    std::shared_ptr<test::FakeIssues> issues = std::make_shared<test::FakeIssues>();
    std::shared_ptr<WorkspaceStores> stores;
    // Turns null by itself once the closed window is deleted, which the last test waits for before
    // it opens another.
    QPointer<ComposerView> view;
};

// The composer with "Describe the issue": the application's dictation over a scripted
// recogniser, and the spoken words understood by an Ollama server on loopback.
class VoiceDraftTest : public ComposerViewTest {
protected:
    // Runs after the base has entered the workspace, since the dictation model needs the
    // application and its settings. The microphone reports itself as granted, so no test depends
    // on the machine's permission.
    void SetUp() override {
        ComposerViewTest::SetUp();
        DictationModel::Microphone microphone;
        microphone.status = [] { return MicrophoneAccess::Status::granted; };
        dictation = new DictationModel(speech, microphone, app.get());
        dictation->setSettings(app->settings());
        // Looking the model up from the application has to give this very object: speak() stops
        // and watches it through the `dictation` pointer, while the recording is started from the
        // composer's button.
        ASSERT_EQ(DictationModel::of(app.get()), dictation);
        // Records each posted text in order of arrival and numbers the reply from the list's new
        // length, so the first comment is c1 and the second c2.
        issues->onAddComment = [this](const AddCommentInput& input) {
            comments.append(input.bodyMd);
            IssueComment comment;
            comment.id = QStringLiteral("c%1").arg(comments.size());
            comment.bodyMd = input.bodyMd;
            return comment;
        };
    }
    // "Create more" is switched on so the window stays after a create and can take a second spoken
    // draft. The lambda holds the provider by shared pointer, which keeps it alive as long as the
    // assistant is.
    ComposerView* openWithModel() {
        OllamaConfiguration configuration;
        configuration.host = server.baseUrl();
        configuration.model = "m";
        auto provider =
            std::make_shared<OllamaProvider>(configuration, std::make_shared<NetworkOllamaTransport>());
        ComposerAssistant assistant;
        assistant.isModelReady = [] { return true; };
        assistant.provider = [provider] { return provider; };
        open(assistant);
        view->createMoreToggle()->setChecked(true);
        return view;
    }
    // The model's answer to the next spoken description, held back while `hold` is not released.
    void answerNext(const QString& title, const QString& comment,
                    std::shared_ptr<test::AnswerHold> hold = {}) {
        // The draft is JSON inside JSON: it is first written out as text, then placed as the
        // `content` string of the chat reply. An empty `comment` leaves the key out altogether, so
        // the model's answer then has no comment at all.
        QJsonObject fields{{"title", title}};
        if (!comment.isEmpty())
            fields.insert("commentBody", comment);
        const QString draft = test::compact(fields);
        test::ScriptedResponse response = test::ScriptedResponse::json(
            200, test::compact({{"message", QJsonObject{{"role", "assistant"}, {"content", draft}}},
                                {"done", true},
                                {"done_reason", "stop"}}));
        // Queue this before speak(): the request goes out once the words are taken, and the server
        // needs its answer ready by then.
        response.hold = std::move(hold);
        server.enqueue(response);
    }
    // Says `words` through "Describe the issue"; the understanding starts once the panel closes.
    void speak(const QString& words) {
        // The button has to be enabled and the capture running before any words are given. A fatal
        // check in here returns from this helper only, so callers go on to wait for the effect
        // they need.
        ASSERT_TRUE(view->voiceDraftButton()->isEnabled());
        view->voiceDraftButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return speech->hasCapture(); }, 5000));
        backend->engines.last()->results().yield({words, true});
        // Lets the words just given reach the dictation before it is stopped.
        QCoreApplication::processEvents();
        dictation->stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dictation->isOpen(); }, 5000));
    }
    // Picks the comments out of the queued voice notes, in their order; notes of another kind are
    // passed over.
    QList<QString> queuedComments() const {
        QList<QString> out;
        for (const VoiceNote& note : view->model()->voiceNotes()) {
            if (const auto* comment = std::get_if<VoiceNote::Comment>(&note.kind))
                out.append(comment->text);
        }
        return out;
    }

    // Members are initialised in the order they are declared: the backend takes this clock, and
    // the service takes both, so the three must stay in this order.
    std::shared_ptr<test::ManualSpeechClock> clock = std::make_shared<test::ManualSpeechClock>();
    std::shared_ptr<test::ScriptedSpeechBackend> backend =
        std::make_shared<test::ScriptedSpeechBackend>(clock);
    std::shared_ptr<SpeechTranscriptionService> speech =
        std::make_shared<SpeechTranscriptionService>(backend, SpeechTranscriptionConfiguration(), clock);
    // Set in SetUp(), once the application exists; null until then.
    DictationModel* dictation = nullptr;
    test::TestHttpServer server;
    QList<QString> comments;
};

} // namespace

// The tooltip is the user's notice of where the spoken words go. `remote` is captured by
// reference, so the test can move the model from this computer to a server while the window is
// open.
TEST_F(ComposerViewTest, TheVoiceDraftSaysWhereTheWordsAreUnderstood) {
    std::optional<QString> remote;
    std::function<void()> refresh;
    ComposerAssistant assistant;
    assistant.isModelReady = [] { return true; };
    assistant.remoteHost = [&] { return remote; };
    // Keeps the view's callback instead of watching anything. Changing `remote` tells nobody; the
    // view learns of it when the test calls `refresh`.
    assistant.watch = [&](QObject*, std::function<void()> changed) { refresh = std::move(changed); };
    open(assistant);
    ASSERT_TRUE(view->voiceDraftButton()->isVisible());
    EXPECT_EQ(view->voiceDraftButton()->toolTip(),
              "Say the whole issue; Orvane fills the form on this computer");
    remote = "models.example.com";
    ASSERT_TRUE(refresh);
    refresh();
    EXPECT_EQ(view->voiceDraftButton()->toolTip(),
              "Say the whole issue; the words go to the model server at models.example.com, which fills "
              "the form");
}

TEST_F(ComposerViewTest, CtrlReturnCreatesTheIssueListsItAndCloses) {
    open();
    EXPECT_TRUE(view->titleField()->hasFocus());
    EXPECT_EQ(view->statusLabel()->text(), QString::fromUtf8("Ctrl+\u21B5 to create"));
    EXPECT_FALSE(view->createButton()->isEnabled());
    type("Fix the gutter");
    EXPECT_EQ(stores->composer()->draft().title, "Fix the gutter"); // kept on every change
    EXPECT_TRUE(view->createButton()->isEnabled());

    // The spy is set before the key press so that it can't miss the signal. From `finished` on the
    // window may be gone, so the checks after it read the service, the toasts and the stores, not
    // `view`.
    QSignalSpy finished(view.data(), &QDialog::finished);
    QTest::keyClick(view->titleField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 5000));
    ASSERT_EQ(issues->creates.size(), 1);
    EXPECT_EQ(issues->creates.first().first.title, "Fix the gutter");
    // The test never picked a team: this key comes from the composer's own default.
    EXPECT_EQ(issues->creates.first().first.teamKey, "ORVN");
    EXPECT_EQ(toastTitles(), QStringList{"Created ORVN-101"});
    EXPECT_EQ(app->toasts()->toasts().first().body, "Fix the gutter");
    ASSERT_FALSE(stores->issues()->items().isEmpty());
    EXPECT_EQ(stores->issues()->items().first().issue.title, "Fix the gutter");
    EXPECT_FALSE(stores->composer()->hasDraft());
}

// Made from the Issues page into a status its view leaves out, the issue would seem lost: the
// toast says where it went, and its "Open" brings up the issue's page.
TEST_F(ComposerViewTest, TheCreatedToastOpensTheIssueAndSaysWhereAnUnlistedOneWent) {
    // The Issues page has to be the selected one, because the toast's second line compares the new
    // issue's status with the view shown there.
    router.select(SidebarItem::of(SidebarItem::Kind::issues));
    issues->onCreate = [](const CreateIssueInput& input) {
        Issue issue = test::makeIssue("n1", "s-backlog");
        issue.identifier = "ORVN-16";
        issue.title = input.title;
        return issue;
    };
    open();
    type("Fix the gutter");
    QSignalSpy finished(view.data(), &QDialog::finished);
    QTest::keyClick(view->titleField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 5000));
    ASSERT_EQ(toastTitles(), QStringList{"Created ORVN-16"});
    const ToastModel toast = app->toasts()->toasts().first();
    EXPECT_EQ(toast.body, "Fix the gutter\nIn Backlog, which the Active view does not show.");
    ASSERT_TRUE(toast.action);
    EXPECT_EQ(toast.action->label, "Open");
    toast.action->run();
    ASSERT_FALSE(router.path().isEmpty());
    // The page is addressed by the issue's id, n1, not by the identifier ORVN-16 that the toast
    // shows.
    EXPECT_EQ(router.path().last(), ContentSelection::of(ContentSelection::Kind::issue, "n1"));
}

TEST_F(ComposerViewTest, CreateMoreStaysOpenAndFieldsAreReadOnlyWhileCreating) {
    open();
    view->createMoreToggle()->setChecked(true);
    // Parks the create at the service, so the state while it runs can be looked at; it has to be
    // set before Return is pressed.
    issues->createGate.hold = true;
    type("First");
    QTest::keyClick(view->titleField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return issues->createGate.parked() == 1; }, 5000));
    EXPECT_TRUE(view->titleField()->isReadOnly());
    EXPECT_TRUE(view->descriptionField()->isReadOnly());
    EXPECT_EQ(view->createButton()->text(), QString::fromUtf8("Creating\u2026"));
    EXPECT_FALSE(view->createButton()->isEnabled());
    // The hold is lifted before the parked call is let go, so the second create further down
    // passes straight through.
    issues->createGate.hold = false;
    issues->createGate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles().size() == 1; }, 5000));
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->titleField()->isReadOnly());
    EXPECT_EQ(view->titleField()->text(), "");
    EXPECT_TRUE(view->titleField()->hasFocus());
    // With "Create more" on, the model goes back to an uncreated state, ready for the next title.
    EXPECT_FALSE(view->model()->created());

    type("Second");
    QTest::keyClick(view->titleField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles().size() == 2; }, 5000));
    EXPECT_EQ(toastTitles(), (QStringList{"Created ORVN-101", "Created ORVN-102"}));
    view->close();
}

TEST_F(ComposerViewTest, EscapeClosesABlankDraftAndAsksBeforeDroppingText) {
    open();
    // Spaces and a line break are no title, and a priority alone is nothing worth keeping, so
    // Escape closes at once. The draft is edited through the model because a one-line field can't
    // take the line break.
    view->model()->editDraft([](ComposerDraft& d) {
        d.title = "  \n";
        d.priority = IssuePriority(IssuePriority::high);
    });
    QSignalSpy finished(view.data(), &QDialog::finished);
    int asked = 0;
    QTest::keyClick(view->titleField(), Qt::Key_Escape);
    EXPECT_EQ(finished.size(), 1);

    open();
    bool discard = false;
    // Stands in for the question's dialog, which would otherwise wait for a person. It returns
    // `discard` by reference: false keeps the window open, true lets it close.
    view->discardGuard()->ask = [&](QWidget*, const QString& title, const QString&) {
        ++asked;
        EXPECT_EQ(title, "Discard your changes?");
        return discard;
    };
    // One label is enough to make the draft worth asking about, even with no text in it.
    view->model()->editDraft([](ComposerDraft& d) { d.labelNames = {"Bug"}; });
    QSignalSpy second(view.data(), &QDialog::finished);
    QTest::keyClick(view->titleField(), Qt::Key_Escape);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(second.size(), 0); // "Keep editing"
    EXPECT_EQ(stores->composer()->draft().labelNames, (QList<QString>{"Bug"}));
    discard = true;
    // The close button goes through the same guard as Escape; this time the answer drops the draft
    // from the store as well.
    view->closeButton()->click();
    EXPECT_EQ(second.size(), 1);
    EXPECT_TRUE(stores->composer()->draft().labelNames.isEmpty());
}

// The error's own message goes to the footer, no toast is made, and the window keeps the typed
// title so the user can try again.
TEST_F(ComposerViewTest, AFailedCreateShowsInTheFooter) {
    issues->onCreate = [](const CreateIssueInput&) -> Issue {
        throw test::serverError(500, "The service is down");
    };
    open();
    type("Broken");
    view->createButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->statusLabel()->text() == "The service is down"; }, 5000));
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(app->toasts()->toasts().isEmpty());
    EXPECT_EQ(view->titleField()->text(), "Broken");
    // Emptied first, so that close() has no text to ask about; this test scripts no answer to that
    // question.
    view->model()->discard();
    view->close();
}

TEST_F(ComposerViewTest, TheChipsMenusWriteTheDraft) {
    open();
    ComposerChipsRow* chips = view->chipsRow();
    ASSERT_TRUE(chips->chip(ComposerChoices::Chip::priority));
    EXPECT_FALSE(chips->chip(ComposerChoices::Chip::milestone));
    // Made without being shown: the test owns the menu and triggers its action directly, so no
    // popup has to be opened or closed.
    std::unique_ptr<QMenu> menu(chips->makeMenu(ComposerChoices::Chip::priority, nullptr));
    ASSERT_EQ(menu->actions().size(), 5);
    menu->actions().at(1)->trigger(); // Urgent
    EXPECT_EQ(stores->composer()->draft().priority, IssuePriority(IssuePriority::urgent));
    EXPECT_EQ(chips->chip(ComposerChoices::Chip::priority)->value(), "Urgent");

    // The date is put into the calendar, and setDue() then carries it to the draft and hides the
    // editor.
    chips->openDueEditor();
    chips->dueCalendar()->setSelectedDate(QDate(2026, 7, 4));
    chips->setDue();
    EXPECT_EQ(view->model()->draft().dueDate, (CalendarDay{2026, 7, 4}));
    EXPECT_FALSE(chips->dueEditor()->isVisible());
    view->model()->discard();
    view->close();
}

TEST_F(ComposerViewTest, EveryChipRowShowsAtTheDefaultAndTheMinimumSize) {
    open();
    ComposerChipsRow* chips = view->chipsRow();
    for (const QSize size : {QSize(700, 540), view->minimumSize()}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        view->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->size() == size; }, 2000));
        // Gives the layout a turn to settle after the resize before the chips are measured.
        QCoreApplication::processEvents();
        int checked = 0;
        for (PropertyChipView* chip : chips->findChildren<PropertyChipView*>()) {
            if (!chip->isVisible())
                continue;
            ++checked;
            // Nothing of the chip is clipped away by the window or a scrolled area.
            EXPECT_EQ(chip->visibleRegion().boundingRect(), chip->rect())
                << chip->accessibleName().toStdString() << " at " << chip->mapTo(view, QPoint(0, 0)).y();
        }
        // Hidden chips are skipped above, so without this count a row that showed none at all
        // would pass unchecked. The height below guards the other side: the chips may not take
        // their room from the description.
        EXPECT_GE(checked, 9);
        EXPECT_GE(view->descriptionField()->height(), 120);
    }
    view->close();
}

// Tab leaves the description for the next control, as in any plain-text field of a form; the
// text stays as typed.
TEST_F(ComposerViewTest, TabLeavesTheDescription) {
    open();
    view->descriptionField()->setFocus();
    QTest::keyClicks(view->descriptionField(), "Steps");
    QTest::keyClick(view->descriptionField(), Qt::Key_Tab);
    EXPECT_FALSE(view->descriptionField()->hasFocus());
    // The unchanged text shows that the key moved the focus and put no tab character into the
    // field.
    EXPECT_EQ(view->descriptionField()->toPlainText(), "Steps");
    view->descriptionField()->setFocus();
    // Shift+Tab reaches a Qt widget as its own key, Backtab, so it needs its own check besides
    // Tab.
    QTest::keyClick(view->descriptionField(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(view->descriptionField()->hasFocus());
    EXPECT_EQ(view->descriptionField()->toPlainText(), "Steps");
    view->model()->discard();
    view->close();
}

// While "Understanding…" shows, the draft is about to be replaced: nothing creates it, by the
// button, Return in the title or Ctrl+Return.
TEST_F(VoiceDraftTest, NothingCreatesWhileTheVoiceDraftIsUnderstood) {
    openWithModel();
    // A title is typed first so that the button is enabled to begin with; when it is disabled
    // later, the cause is the running voice draft and not an empty title.
    type("Typed first");
    ASSERT_TRUE(view->createButton()->isEnabled());
    auto hold = std::make_shared<test::AnswerHold>();
    answerNext("Spoken title", "", hold);
    speak("the spoken title");
    // The request has arrived and its answer is held, so the window stays in the state under test
    // until `hold` is released.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    ASSERT_TRUE(view->model()->extracting());
    EXPECT_TRUE(view->findChild<QWidget*>("ComposerUnderstanding")->isVisible());
    EXPECT_FALSE(view->createButton()->isEnabled());
    QTest::keyClick(view->titleField(), Qt::Key_Return);
    QTest::keyClick(view->titleField(), Qt::Key_Return, Qt::ControlModifier);
    view->createButton()->click();
    // A create started by mistake would reach the service only after some turns of the event loop;
    // this wait gives it time to show up before the list is found empty.
    test::spinEventLoop(std::chrono::milliseconds(50));
    EXPECT_TRUE(issues->creates.isEmpty());

    hold->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model()->extracting(); }, 5000));
    EXPECT_EQ(view->titleField()->text(), "Spoken title");
    EXPECT_TRUE(view->createButton()->isEnabled());
    view->model()->discard();
    view->close();
}

// A voice draft spoken while a create runs is the next issue: its comment is not posted on the
// issue being created, and it stays queued for the next create, whichever answer comes first.
TEST_F(VoiceDraftTest, AVoiceDraftSpokenWhileACreateRunsIsKeptForTheNextIssue) {
    for (const bool draftFirst : {true, false}) {
        SCOPED_TRACE(draftFirst ? "the voice draft understood before the create's answer"
                                : "the voice draft understood after the create's answer");
        // Both passes share one fixture, so the records of the first are cleared; otherwise the
        // counts below, one create and two requests, would be off in the second pass.
        comments.clear();
        issues->creates.clear();
        server.clear();
        openWithModel();
        answerNext("First issue", "first note");
        speak("first issue, comment first note");
        ASSERT_TRUE(QTest::qWaitFor([&] { return queuedComments() == QList<QString>{"first note"}; }, 5000));

        issues->createGate.hold = true;
        issues->otherGate.hold = true; // the first issue's comment is posted late
        // Parks the first create, so that the second description is spoken while it is still
        // running.
        view->createButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return issues->createGate.parked() == 1; }, 5000));
        auto hold = std::make_shared<test::AnswerHold>();
        answerNext("Second issue", "second note", hold);
        speak("second issue, comment second note");
        // One request from each description: the second is now at the server with its answer held,
        // and the create is held too, so either can be let go first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 5000));
        if (draftFirst) {
            hold->release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model()->extracting(); }, 5000));
            // `hold` stays set on this gate; only the create already parked is let through.
            issues->createGate.release();
        } else {
            issues->createGate.release();
            // The create has answered and its comment is on its way, parked at the other gate. The
            // second draft therefore lands between the create and its comment, the moment when the
            // two comments could be mixed up.
            ASSERT_TRUE(QTest::qWaitFor([&] { return issues->otherGate.parked() == 1; }, 5000));
            hold->release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model()->extracting(); }, 5000));
        }
        // When the draft came first, the comment may not have reached the gate yet. Lifting the
        // hold before releasing lets it through whether it is already parked or still to come.
        issues->otherGate.hold = false;
        issues->otherGate.releaseAll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model()->creating(); }, 5000));
        ASSERT_EQ(issues->creates.size(), 1);
        EXPECT_EQ(issues->creates.last().first.title, "First issue");
        // Only the first issue's comment has been posted; the second is still queued, next to its
        // own title in the form.
        EXPECT_EQ(comments, QList<QString>{"first note"});
        EXPECT_EQ(view->titleField()->text(), "Second issue");
        EXPECT_EQ(queuedComments(), QList<QString>{"second note"});
        EXPECT_TRUE(view->findChild<VoiceDraftChips*>()->isVisible());

        // The second create is not held. Its comment has to follow the first one in `comments`,
        // and the queue has to be empty afterwards.
        issues->createGate.hold = false;
        view->createButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return comments.size() == 2; }, 5000));
        EXPECT_EQ(issues->creates.last().first.title, "Second issue");
        EXPECT_EQ(comments, (QList<QString>{"first note", "second note"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->model()->creating(); }, 5000));
        EXPECT_TRUE(queuedComments().isEmpty());
        view->close();
        // Waits for the deletion and not just the close, so the next pass doesn't open its
        // composer beside the old one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view; }, 2000));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
