// The onboarding screens offscreen: the step shown for the model's path, the error notice and
// its actions, option rows, the "Other" field's limit, the server's links, the code cells and
// the passkey offer sheet.

#include "tests/onboarding/OnboardingFixture.h"

#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

#include "onboarding/views/AccountStepView.h"
#include "onboarding/views/CodeCells.h"
#include "onboarding/views/EntranceEffect.h"
#include "onboarding/views/FloatingCircleButton.h"
#include "onboarding/views/InlineNoticeView.h"
#include "onboarding/views/LegalNoticeView.h"
#include "onboarding/views/OnboardingFlowView.h"
#include "onboarding/views/OnboardingMotion.h"
#include "onboarding/views/OptionList.h"
#include "onboarding/views/OptionRow.h"
#include "onboarding/views/OtherField.h"
#include "onboarding/views/OTPResendRow.h"
#include "onboarding/views/OTPStepView.h"
#include "onboarding/views/PasskeyOfferPresenter.h"
#include "onboarding/views/PasskeyOfferSheet.h"
#include "onboarding/views/PrimaryActionButton.h"
#include "onboarding/views/QuestionStepView.h"
#include "onboarding/views/SecondaryActionButton.h"
#include "onboarding/views/SentenceHeaderView.h"
#include "onboarding/views/StepTopBar.h"
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>

namespace orvane::ORVANE_TEST_FILE {

using test::answeredDraft;

namespace {

class OnboardingViewTest : public test::OnboardingFixture {
protected:
    void SetUp() override {
        // The base comes first, because it creates what the flow and its model are built from.
        OnboardingFixture::SetUp();
        // Lets screens change at once, so tests can read the end state directly. The switch is
        // shared by the whole process, so setting it here also undoes a test that turned motion
        // on.
        OnboardingMotion::setReduced(true);
        // Whatever a screen asks of the server is refused, unless a test sets its own handler. The
        // capabilities a test needs come from offerCapabilities.
        server.setHandler([](const test::RecordedRequest&) {
            return test::ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
        });
    }
    void TearDown() override {
        // The flow points at the model, which the base's TearDown destroys, so the flow has to go
        // first.
        flow.reset();
        OnboardingFixture::TearDown();
    }
    // Builds a new model and a flow over it, at a fixed size and shown, since isVisible is false
    // for children of a hidden window. Call it once per test, or reset the flow first: makeModel
    // ends the model an earlier flow still points at.
    OnboardingFlowView& showFlow() {
        flow = std::make_unique<OnboardingFlowView>(&makeModel(), [this] { ++closes; });
        flow->resize(720, 640);
        flow->show();
        return *flow;
    }
    std::unique_ptr<OnboardingFlowView> flow;
    // How often the flow asked to be closed, by its button or by a finish.
    int closes = 0;
};

} // namespace

TEST_F(OnboardingViewTest, TheScreenFollowsThePathAndTheRootClosesTheFlow) {
    OnboardingFlowView& view = showFlow();
    OnboardingStepView* screen = view.currentScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->step(), OnboardingStep::ask(OnboardingQuestion::name));
    // At the root the top bar's button closes the flow; on later steps the same button goes back,
    // as the check for "Back" shows.
    EXPECT_EQ(screen->topBar()->button()->accessibleName(), "Close");
    screen->topBar()->button()->click();
    EXPECT_EQ(closes, 1);
    // Closing does not touch the path: the decision to go belongs to the owner of the callback.
    EXPECT_TRUE(model->path().isEmpty());

    auto* question = qobject_cast<QuestionStepView*>(screen->stepContent());
    ASSERT_TRUE(question && question->textField());
    // Typed key by key, so the text goes through the field's own signals into the draft.
    QTest::keyClicks(question->textField(), "Ada");
    EXPECT_EQ(model->draft().name, "Ada");
    screen->primaryButton()->click();
    // The screen is asked for again after each move, since the step's view may be another object
    // by now. The pointer taken at the start is not used beyond this point.
    ASSERT_EQ(view.currentScreen()->step(), OnboardingStep::ask(OnboardingQuestion::role));
    EXPECT_EQ(view.currentScreen()->topBar()->button()->accessibleName(), "Back");
    view.currentScreen()->topBar()->button()->click();
    EXPECT_EQ(view.currentScreen()->step(), OnboardingStep::ask(OnboardingQuestion::name));

    // A finish left from an earlier run does not close the new flow; a new one does.
    model->declinePasskeyOffer();
    // One close came from the button and one from the finish; a third would mean that a finish was
    // reported twice.
    EXPECT_EQ(closes, 2);
}

TEST_F(OnboardingViewTest, TheErrorNoticeOffersRetryAndTheWeb) {
    OnboardingFlowView& view = showFlow();
    const auto failWith = [&](int status, const QString& code) {
        ServerFailure failure;
        failure.status = status;
        failure.message = "Trouble.";
        if (!code.isEmpty())
            failure.code = APIErrorCode::fromWire(code);
        // Clears the last case first, so a notice or button left by it cannot pass for this one's.
        model->clearFailure();
        model->applyFailure(std::make_exception_ptr(APIError::server(failure)),
                            []() -> QCoro::Task<void> { co_return; });
    };
    // The notice has room for one action. A retry takes it when there is one, and the web then
    // moves to a button of its own: SETUP_FAILED shows both. MFA_REQUIRED has no retry, so the web
    // takes the notice's button and the separate one stays hidden.
    const struct {
        int status;
        const char* code;
        QString action;
        bool webButton;
    } cases[] = {
        {400, "", "", false},
        {503, "", "Try again", false},
        {403, "MFA_REQUIRED", "Continue on the web", false},
        {500, "SETUP_FAILED", "Try again", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        failWith(c.status, c.code);
        InlineNoticeView* notice = view.currentScreen()->errorNotice();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->textLabel()->text(), "Trouble.");
        // The text of a hidden button counts as empty, so a label left from an earlier case does
        // not matter.
        EXPECT_EQ(notice->actionButton()->isVisible() ? notice->actionButton()->text() : QString(), c.action);
        EXPECT_EQ(view.currentScreen()->webButton()->isVisible(), c.webButton);
    }
}

TEST_F(OnboardingViewTest, OptionRowsAnswerAndTheOtherFieldKeepsEightyCharacters) {
    OnboardingFlowView& view = showFlow();
    model->setDraft(answeredDraft());
    model->goToQuestion(OnboardingQuestion::role);
    auto* question = qobject_cast<QuestionStepView*>(view.currentScreen()->stepContent());
    ASSERT_TRUE(question);
    OptionList* roles = question->lists().first();
    // The row's index is the value of the enum, so the rows must stand in the enum's order.
    // Reordering either of them alone makes this click another role.
    roles->row(static_cast<int>(SignupRole::other))->click();
    EXPECT_EQ(model->draft().role, SignupRole::other);
    EXPECT_EQ(model->currentStep(),
              OnboardingStep::ask(OnboardingQuestion::role)); // a choice does not move on
    ASSERT_TRUE(roles->otherField()->isVisible());
    // An "e" followed by a combining accent: two code units in the string, one character to the
    // reader.
    const QString accented = QString("e\u0301");
    roles->otherField()->setFocus();
    QTest::keyClicks(roles->otherField(), QString(79, 'a'));
    // The field now gets 79 + 2 = 81 characters, in 79 + 4 = 83 code units. The limit of 80 counts
    // characters, so one whole accented letter stays. Cutting at 80 code units would have kept the
    // "e" and lost its accent.
    roles->otherField()->insert(accented + accented); // as a paste
    Q_EMIT roles->otherField()->textEdited(roles->otherField()->text());
    EXPECT_EQ(model->draft().roleOther, QString(79, 'a') + accented);
    roles->row(static_cast<int>(SignupRole::design))->click();
    EXPECT_FALSE(roles->otherField()->isVisible());
    EXPECT_EQ(model->draft().roleOther, QString(79, 'a') + accented); // kept

    model->goToQuestion(OnboardingQuestion::people);
    // Moving to another question changes the screen's content, so the old pointer is replaced
    // before its lists are used.
    question = qobject_cast<QuestionStepView*>(view.currentScreen()->stepContent());
    OptionList* people = question->lists().first();
    OptionList* agents = question->lists().at(1);
    // The list of agents is there from the start but hidden until the agents row is chosen.
    EXPECT_FALSE(agents->isVisible());
    people->row(static_cast<int>(SignupPeople::agents))->click();
    EXPECT_TRUE(agents->isVisible());
    // Working alone excludes the other choices. The draft began with the team and the agents were
    // added above; this click clears both, and the agents' list closes with them.
    people->row(static_cast<int>(SignupPeople::solo))->click();
    EXPECT_TRUE(people->row(static_cast<int>(SignupPeople::solo))->isSelected());
    EXPECT_FALSE(people->row(static_cast<int>(SignupPeople::team))->isSelected());
    EXPECT_FALSE(agents->isVisible());
}

TEST_F(OnboardingViewTest, SentenceLinksJumpBackToTheirQuestion) {
    OnboardingFlowView& view = showFlow();
    model->setDraft(answeredDraft());
    // The last question, so the sentence above it already holds the earlier answers as links.
    model->goToQuestion(OnboardingQuestion::tools);
    auto* header = view.currentScreen()->findChild<SentenceHeaderView*>();
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->text().contains(SentenceHeaderView::linkFor(SentenceBlank::workspaceName)));
    // Emitted directly, which stands for a click without having to find the link's place in the
    // drawn text.
    Q_EMIT header->linkActivated(SentenceHeaderView::linkFor(SentenceBlank::workspaceName));
    EXPECT_EQ(model->currentStep(), OnboardingStep::ask(OnboardingQuestion::workspaceName));
    // An address that is not one of the header's own links is ignored, and the step stays where
    // the last jump left it.
    Q_EMIT header->linkActivated("https://example.com/elsewhere");
    EXPECT_EQ(model->currentStep(), OnboardingStep::ask(OnboardingQuestion::workspaceName));
}

TEST_F(OnboardingViewTest, OnlyWebLinksFromTheServerAreShown) {
    // Only http and https pass. The other rows cover a script, a local file, the application's own
    // scheme and a further network protocol, so the rule is a list of what is allowed and not of
    // what is refused.
    const struct {
        const char* url;
        bool shown;
    } cases[] = {
        {"https://orvane.example/terms", true},   {"http://orvane.example/terms", true},
        {"javascript:alert(1)", false},           {"file:///etc/passwd", false},
        {"orvane://auth/callback?code=x", false}, {"ftp://orvane.example/terms", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        OnboardingCapabilities caps;
        caps.legalNotice = "By continuing you agree.";
        caps.termsUrl = QUrl(c.url);
        // Offered before the notice is built, so its first text already reflects the address.
        offerCapabilities(caps);
        LegalNoticeView notice(&makeModel());
        // A refused address leaves out the link's words as well, so no dead link is shown.
        EXPECT_EQ(notice.linksLabel()->text().contains("Terms of Service"), c.shown);
        // The same rule asked directly, so the text shown and the check on opening cannot drift
        // apart.
        EXPECT_EQ(LegalNoticeView::isOpenable(QUrl(c.url)), c.shown);
    }
}

TEST_F(OnboardingViewTest, TheAccountStepShowsDoorsOrTheForm) {
    OnboardingCapabilities caps;
    caps.googleSignIn = true;
    caps.microsoftSignIn = true;
    offerCapabilities(caps);
    OnboardingFlowView& view = showFlow();
    // The answers have to be there for the account step to make sense, but the e-mail stays empty,
    // so the doors are shown and not the form.
    model->setDraft(answeredDraft());
    model->setPath(OnboardingModel::pathTo(OnboardingStep::account()));
    auto* account = qobject_cast<AccountStepView*>(view.currentScreen()->stepContent());
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->doors()->isVisible());
    // While the doors are shown, each of them is an action of its own, so the screen's main button
    // is hidden. It returns with the form.
    EXPECT_FALSE(view.currentScreen()->primaryButton()->isVisible());
    EXPECT_TRUE(account->findChild<QWidget*>("ProviderGoogle"));
    account->findChild<QPushButton*>("ContinueWithWorkEmail")->click();
    EXPECT_TRUE(account->form()->isVisible());
    EXPECT_TRUE(view.currentScreen()->primaryButton()->isVisible());
    // An address without a domain, which fails the check on the e-mail.
    QTest::keyClicks(account->emailField(), "ada@");
    view.currentScreen()->primaryButton()->click();
    // Submitting may finish in a later turn of the event loop, so the sentence is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->fieldError().has_value(); }, 2000));
    EXPECT_EQ(model->fieldError(), QString("Enter a valid email address."));
}

TEST_F(OnboardingViewTest, CodeStepTypesIntoTheModelAndCountsDown) {
    OnboardingFlowView& view = showFlow();
    // The flow is already on screen here; the view must follow the model to the code step by
    // itself.
    model->preparePreview(answeredDraft(), OnboardingStep::otp(), std::nullopt, std::nullopt);
    auto* otp = qobject_cast<OTPStepView*>(view.currentScreen()->stepContent());
    ASSERT_TRUE(otp);
    auto* resend = view.currentScreen()->findChild<OTPResendRow*>();
    ASSERT_TRUE(resend);
    // The test's clock does not move, so the countdown still reads its full 30 seconds.
    EXPECT_EQ(resend->waitLabel()->text(), "Resend code in 30 s");
    // The letter is dropped in the model and in the cells alike. Three digits are too few to be
    // sent, so the text stays to be compared.
    QTest::keyClicks(otp->cells(), "12a3");
    EXPECT_EQ(model->otp(), "123");
    EXPECT_EQ(otp->cells()->text(), "123");
}

TEST_F(OnboardingViewTest, DismissingThePasskeySheetDeclines) {
    offerCapabilities(OnboardingCapabilities{false, false, false, true, {}, {}, {}, {}});
    // The sign-in is as old as the clock, zero seconds, and so well inside the ten minutes in
    // which the offer is made.
    test::await(session->adoptSession(HandoffExchangeResponse{"tok", test::kStart.addDays(1)}, environment));
    OnboardingModel& m = makeModel();
    m.finishSignIn(true);
    ASSERT_TRUE(m.passkeyOffer());
    PasskeyOfferSheet sheet(&m);
    sheet.show();
    // The name comes from the device traits the fixture gives the model, where it is "a passkey".
    EXPECT_EQ(sheet.saveButton()->text(), "Use a passkey");
    // Dismissing counts as an answer: the offer is gone and the flow finishes, just as after
    // declining.
    sheet.reject();
    EXPECT_FALSE(m.passkeyOffer());
    EXPECT_TRUE(m.isFinished());
}

TEST_F(OnboardingViewTest, TheNewestPartOfTheSentenceFadesInOnlyOnArrival) {
    // Fades exist only with motion on, which this fixture turns off for each test.
    OnboardingMotion::setReduced(false);
    OnboardingModel& m = makeModel();
    OnboardingDraft draft = answeredDraft();
    // Without an industry and a client type, the industry question is the furthest that can be
    // reached, and its blank is the newest part of the sentence.
    draft.industryChoice.reset();
    draft.clientType.reset();
    m.setDraft(draft);
    m.goToQuestion(OnboardingQuestion::industry);

    // Arriving at the furthest question reached: its part comes in from nothing.
    SentenceHeaderView arriving(&m);
    // The header decides on the fade while it is built, before it is shown, so the first picture
    // cannot flash the finished sentence.
    ASSERT_EQ(arriving.fading(), SentenceBlank::industry);
    EXPECT_EQ(arriving.fadeProgress(), 0.0);
    // Everything before the industry blank stays at full strength; the company size is not
    // drawn with a transparent colour.
    QColor faded = OrvaneColor::textPrimary();
    faded.setAlphaF(0);
    EXPECT_FALSE(arriving.text().contains(styleColor(faded)));
    // The empty industry blank uses the placeholder's colour, and at progress 0 it is fully
    // transparent.
    QColor clearPlaceholder = OrvaneColor::borderStrong();
    clearPlaceholder.setAlphaF(0);
    EXPECT_TRUE(arriving.text().contains(styleColor(clearPlaceholder)));
    arriving.show();
    // The fade runs in real time and must end at exactly 1.0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arriving.fadeProgress() == 1.0; }, 2000));
    EXPECT_FALSE(arriving.text().contains(styleColor(clearPlaceholder)));

    // Back to an earlier answer: the whole sentence at once.
    m.goToQuestion(OnboardingQuestion::role);
    SentenceHeaderView back(&m);
    EXPECT_EQ(back.fading(), std::nullopt);
    EXPECT_EQ(back.fadeProgress(), 1.0);

    // Reduced motion: never a fade.
    m.goToQuestion(OnboardingQuestion::industry);
    OnboardingMotion::setReduced(true);
    SentenceHeaderView still(&m);
    EXPECT_EQ(still.fading(), std::nullopt);
    EXPECT_EQ(still.fadeProgress(), 1.0);
}

namespace {
// The character format the header's rich text gives to the first run of `words`.
QTextCharFormat formatOf(const QString& html, const QString& words) {
    QTextDocument document;
    document.setHtml(html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == words)
                return it.fragment().charFormat();
    ADD_FAILURE() << "no run reads " << words.toStdString();
    return {};
}
} // namespace

TEST_F(OnboardingViewTest, TheSentenceMarksTheBlankBeingAnsweredAndShrinksFromSevenBlanks) {
    OnboardingModel& m = makeModel();
    OnboardingDraft draft = answeredDraft();
    // With the client type and the goal open, the client type is the furthest question: name,
    // role, workspace, size and industry are answered, which makes it the sixth blank.
    draft.clientType.reset();
    draft.useCase.reset();
    m.setDraft(draft);

    // Six blanks (through the clients): the title size; the empty blank on screen is strong,
    // medium and underlined in the strong border colour.
    m.goToQuestion(OnboardingQuestion::clientType);
    SentenceHeaderView six(&m);
    // The placeholder is looked up through the same function the sentence uses, so a change of its
    // wording does not break the test.
    const QTextCharFormat answering = formatOf(six.text(), placeholder(SentenceBlank::clientType));
    EXPECT_EQ(answering.fontWeight(), QFont::Medium);
    EXPECT_EQ(answering.foreground().color(), OrvaneColor::textStrong());
    EXPECT_TRUE(answering.fontUnderline());
    EXPECT_EQ(answering.underlineColor(), OrvaneColor::borderStrong());
    // Kept for comparison with the longer sentence below.
    const qreal titleSize = six.font().pointSizeF();
    EXPECT_EQ(titleSize, OrvaneFont::font(OrvaneFont::Style::title).pointSizeF());

    // The seventh blank shows: the whole sentence takes the smaller size.
    draft.clientType = SignupClientType::businesses;
    m.setDraft(draft);
    m.goToQuestion(OnboardingQuestion::useCase);
    SentenceHeaderView seven(&m);
    // Checks that the size is smaller, not which size it is, so the smaller style can be adjusted
    // freely.
    EXPECT_LT(seven.font().pointSizeF(), titleSize);

    // Back on an earlier question: the blank not on screen is quiet, neither strong nor
    // underlined; the answered ones stay semibold.
    draft.clientType.reset();
    m.setDraft(draft);
    m.goToQuestion(OnboardingQuestion::industry);
    SentenceHeaderView back(&m);
    // The same blank as at the start, now with the industry on screen. Its strong look therefore
    // came from being asked and not from being empty.
    const QTextCharFormat waiting = formatOf(back.text(), placeholder(SentenceBlank::clientType));
    EXPECT_EQ(waiting.fontWeight(), QFont::Normal);
    EXPECT_EQ(waiting.foreground().color(), OrvaneColor::textTertiary());
    EXPECT_FALSE(waiting.fontUnderline());
    EXPECT_EQ(formatOf(back.text(), "Ada Lovelace").fontWeight(), QFont::DemiBold);
}

TEST_F(OnboardingViewTest, TheSentenceWrapsAddressesAndRangesWhereTheyMayBreak) {
    OnboardingModel& m = makeModel();
    // The size in this draft is the range 1–15, which gives the test a dash to look at.
    OnboardingDraft draft = answeredDraft();
    draft.email = "ada@granite.example";
    m.preparePreview(draft, OnboardingStep::otp(), std::nullopt, std::nullopt);
    SentenceHeaderView header(&m);
    // Turned into plain text first, so tags between the parts cannot hide the characters that
    // control line breaks.
    const QString text = QTextDocumentFragment::fromHtml(header.text()).toPlainText();
    // The address may break before its "@" and dots; the range "1–15" never at its dash; the
    // closing period stays on the address's line.
    EXPECT_TRUE(text.contains(QStringLiteral("ada\u200B@granite\u200B.example\u2060.")));
    // U+2060, the word joiner, stands on both sides of the dash and forbids a break there. U+200B,
    // the zero-width space, does the opposite in the address above.
    EXPECT_TRUE(text.contains(QStringLiteral("1\u2060\u2013\u206015")));
    // Read aloud as the plain sentence.
    EXPECT_TRUE(header.accessibleName().endsWith("ada@granite.example."));
    EXPECT_TRUE(header.accessibleName().contains(QStringLiteral("1\u201315")));
    EXPECT_FALSE(header.accessibleName().contains(QChar(0x200B)));
}

TEST_F(OnboardingViewTest, TheSelectionMarkSpringsUnlessMotionIsReduced) {
    // The spring starts at rest, passes its target a little and settles there.
    EXPECT_EQ(OnboardingMotion::spring(0), 0.0);
    double peak = 0;
    // Samples the curve at 101 points from 0 to 1; its highest value must lie between 1.0 and 1.1,
    // so the overshoot is there but stays below a tenth.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, OnboardingMotion::spring(i / 100.0));
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.1);
    // Close to the target just before the end, so the jump to the exact value at 1 cannot be seen.
    EXPECT_NEAR(OnboardingMotion::spring(0.99), 1.0, 0.01);
    // Exactly 1.0, which the comparisons with == further down depend on.
    EXPECT_EQ(OnboardingMotion::spring(1), 1.0);

    OnboardingMotion::setReduced(false);
    OptionRow row("Founder", OptionRow::Style::single);
    row.show();
    row.setSelected(true);
    // Read in the same turn as the change: the mark has started but cannot have arrived. A value
    // of 1.0 here would mean that there was no animation.
    EXPECT_LT(row.markAmount(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.markAmount() == 1.0; }, 2000));
    row.setSelected(false);
    // The way back is animated too, so the mark does not vanish at once.
    EXPECT_GT(row.markAmount(), 0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.markAmount() == 0.0; }, 2000));

    OnboardingMotion::setReduced(true);
    row.setSelected(true);
    // With reduced motion the mark is complete when setSelected returns, with no turn of the event
    // loop in between.
    EXPECT_EQ(row.markAmount(), 1.0);
}

TEST_F(OnboardingViewTest, OptionRowsRiseIntoPlaceUnlessMotionIsReduced) {
    // The last item carries the flag that marks it as the "Other" choice; it rises like the rest.
    const QList<OptionList::Item> items{{"Founder"}, {"Operations"}, {"Other", true}};
    OnboardingMotion::setReduced(false);
    OptionList moving(items, OptionRow::Style::single, 0);
    moving.show();
    for (int i = 0; i < items.size(); ++i) {
        // Each row starts invisible, eight points below its place.
        auto* effect = qobject_cast<EntranceEffect*>(moving.row(i)->graphicsEffect());
        ASSERT_TRUE(effect) << i;
        EXPECT_EQ(effect->offset(), double(OnboardingMotion::rowRise));
        EXPECT_EQ(effect->opacity(), 0.0);
    }
    // The rows come one after another, also when the first frames are late.
    OptionList late(items, OptionRow::Style::single, 0);
    late.show();
    // quiet: time for what must not happen
    QThread::msleep(150);
    // A row whose effect is gone has arrived, which is the same as an offset of zero.
    const auto offset = [&late](int i) {
        auto* effect = qobject_cast<EntranceEffect*>(late.row(i)->graphicsEffect());
        return effect ? effect->offset() : 0.0;
    };
    // Waits until the first row has visibly left its starting place; before that all the offsets
    // are equal and say nothing about the order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return offset(0) < OnboardingMotion::rowRise; }, 2000));
    // Strictly smaller: the first row must lead. The next check allows equality, since the second
    // and third row may both still be at their start.
    EXPECT_LT(offset(0), offset(1));
    EXPECT_LE(offset(1), offset(2));

    // The rise ends in place, and the row is drawn plainly again.
    OptionRow* last = moving.row(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !last->graphicsEffect(); }, 2000));

    OnboardingMotion::setReduced(true);
    OptionList still(items, OptionRow::Style::single, 0);
    still.show();
    for (int i = 0; i < items.size(); ++i)
        EXPECT_FALSE(still.row(i)->graphicsEffect()) << i;
}

TEST_F(OnboardingViewTest, ThePasskeyOfferOpensOverTheWindowAndEndsOnce) {
    // Declared before the presenter, so it outlives the presenter that points at it.
    QWidget window;
    window.resize(960, 600);
    window.show();
    // Counts the calls of the end callback, which must come once for each offer and not for a
    // failed attempt.
    int ends = 0;
    PasskeyOfferPresenter presenter(&window, [&] { ++ends; });
    // No model, or a model without an offer: no sheet.
    EXPECT_FALSE(presenter.sheet());
    OnboardingModel& m = makeModel();
    // The model is connected before it has an offer, so the presenter has to react to the change
    // later on.
    presenter.setModel(&m);
    EXPECT_FALSE(presenter.sheet());

    // The offer comes after the sign-in: the sheet opens over the window.
    offerCapabilities(OnboardingCapabilities{false, false, false, true, {}, {}, {}, {}});
    test::await(session->adoptSession(HandoffExchangeResponse{"tok", test::kStart.addDays(1)}, environment));
    m.finishSignIn(true);
    // The sheet exists as soon as finishSignIn returns; becoming visible may take another turn,
    // which is waited for below.
    ASSERT_TRUE(presenter.sheet());
    EXPECT_EQ(presenter.sheet()->parentWidget(), &window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.sheet()->isVisible(); }, 2000));

    // Dismissed while saving: refused.
    server.setHandler([](const test::RecordedRequest&) {
        test::ScriptedResponse busy = test::ScriptedResponse::json(503, R"({"error":{"message":"Busy."}})");
        busy.delayMs = 300;
        return busy;
    });
    presenter.sheet()->saveButton()->click();
    // held: the server answers 300 ms late, and only in a later turn
    ASSERT_TRUE(m.isBusy());
    // While the request runs the sheet must stay, or its answer would arrive with no place to be
    // shown.
    presenter.sheet()->reject();
    EXPECT_TRUE(presenter.sheet()->isVisible());
    EXPECT_FALSE(presenter.sheet()->declineButton()->isEnabled());
    // The failure leaves the offer open with its sentence; both buttons come back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.isBusy(); }, 5000));
    EXPECT_TRUE(presenter.sheet()->declineButton()->isEnabled());
    // A failed save leaves the offer open, so it is not an end.
    EXPECT_EQ(ends, 0);

    // A dismissal while idle declines, and the end runs once.
    presenter.sheet()->reject();
    EXPECT_FALSE(m.passkeyOffer());
    EXPECT_TRUE(m.isFinished());
    // The sheet goes in a later turn, after the model has already finished, so its absence is
    // waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.sheet(); }, 2000));
    // Leaves time for a second call of the callback, which would show up as a count of 2.
    test::spinEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(ends, 1);

    // "Not now" on a later offer closes it the same way.
    m.resetExitFlags();
    m.finishSignIn(true);
    ASSERT_TRUE(presenter.sheet());
    presenter.sheet()->declineButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.sheet(); }, 2000));
    // One more than before: the second offer ended once as well, now through the button.
    EXPECT_EQ(ends, 2);
}

// Writes each step in light and dark at the main window's smallest size, for a person to look
// at, when ORVANE_ONBOARDING_SNAPSHOTS names a folder.
TEST_F(OnboardingViewTest, SnapshotsForReview) {
    const QString folder = qEnvironmentVariable("ORVANE_ONBOARDING_SNAPSHOTS");
    // Skipped, not passed, when no folder is given, so the test report shows that no pictures were
    // written.
    if (folder.isEmpty())
        GTEST_SKIP() << "set ORVANE_ONBOARDING_SNAPSHOTS to write the pictures";
    QDir().mkpath(folder);
    OnboardingCapabilities caps;
    caps.googleSignIn = true;
    caps.microsoftSignIn = true;
    caps.legalNotice = "By creating an account you agree to the Terms of Service and the Privacy Policy.";
    caps.termsUrl = QUrl("https://orvane.example/terms");
    caps.privacyUrl = QUrl("https://orvane.example/privacy");
    offerCapabilities(caps);
    // The flow asks for the capabilities again when it opens.
    server.setHandler([&caps](const test::RecordedRequest& request) {
        if (request.path() == "/mobile-connect/capabilities")
            return test::ScriptedResponse::json(200, OrvaneCoding::encode(caps));
        return test::ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    });
    // The names become file names, and their numbers keep the pictures in the order of the flow.
    // An empty prepare leaves the step as answeredDraft fills it.
    const struct {
        const char* name;
        OnboardingStep step;
        std::function<void(OnboardingModel&)> prepare;
    } screens[] = {
        {"01-name", OnboardingStep::ask(OnboardingQuestion::name), {}},
        {"02-role-other", OnboardingStep::ask(OnboardingQuestion::role),
         [](OnboardingModel& m) {
             m.updateDraft([](OnboardingDraft& d) {
                 d.role = SignupRole::other;
                 d.roleOther = "Estimator";
             });
         }},
        {"03-workspace", OnboardingStep::ask(OnboardingQuestion::workspaceName), {}},
        {"09-people", OnboardingStep::ask(OnboardingQuestion::people),
         [](OnboardingModel& m) {
             m.updateDraft([](OnboardingDraft& d) { d.people = {SignupPeople::agents}; });
         }},
        {"10-tools", OnboardingStep::ask(OnboardingQuestion::tools), {}},
        {"11-account-doors", OnboardingStep::account(), {}},
        {"11-account-form", OnboardingStep::account(),
         [](OnboardingModel& m) {
             m.setEmailFormOpen(true);
             m.setPassword("short");
             // Puts a timed-out connection with a retry on the form, so the notice and its button
             // are in the picture too.
             m.applyFailure(std::make_exception_ptr(APIError::transport(URLError{URLError::timedOut})),
                            []() -> QCoro::Task<void> { co_return; });
         }},
        {"12-code", OnboardingStep::otp(), [](OnboardingModel& m) { m.setOtp("123"); }},
    };
    // The whole set is taken once per theme, and each screen at two window sizes.
    for (const bool dark : {false, true}) {
        OrvaneAppearance::instance().setTheme(dark ? OrvaneTheme::dark : OrvaneTheme::light);
        for (const QSize size : {QSize(960, 600), QSize(1600, 1000)})
            for (const auto& s : screens) {
                // The old flow goes before makeModel destroys the model it points at.
                flow.reset();
                OnboardingModel& m = makeModel();
                OnboardingDraft draft = answeredDraft();
                // The address is filled for the code step, whose sentence shows it. On the account
                // step it stays empty, so the doors can be pictured without a form already begun.
                draft.email = s.step == OnboardingStep::otp() ? "ada@granitehill.example" : "";
                m.preparePreview(draft, s.step, std::nullopt,
                                 s.step == OnboardingStep::otp()
                                     ? std::optional(OTPDeliveryFailure::rateLimited)
                                     : std::nullopt);
                // Calling an empty std::function throws, so screens without a preparation are
                // passed over.
                if (s.prepare)
                    s.prepare(m);
                // Built after the model is prepared, so the flow opens on the finished state.
                flow = std::make_unique<OnboardingFlowView>(&m, [] {});
                flow->resize(size);
                flow->show();
                // Runs the event loop briefly, so layout and painting are done before the picture
                // is taken.
                QTest::qWait(20);
                // The first picture is "01-name-light-960.png": name, theme and width, so no two
                // pictures overwrite each other.
                flow->grab().save(
                    QStringLiteral("%1/%2-%3-%4.png")
                        .arg(folder, s.name, dark ? "dark" : "light", QString::number(size.width())));
            }
        OnboardingModel& m = makeModel();
        // Adopted anew for each theme, because the state is set back to signed out at the end of
        // the round.
        test::await(
            session->adoptSession(HandoffExchangeResponse{"tok", test::kStart.addDays(1)}, environment));
        offerCapabilities(OnboardingCapabilities{false, false, false, true, {}, {}, {}, {}});
        m.finishSignIn(true);
        PasskeyOfferSheet sheet(&m);
        sheet.resize(420, 420);
        sheet.show();
        QTest::qWait(20);
        sheet.grab().save(QStringLiteral("%1/13-passkey-%2.png").arg(folder, dark ? "dark" : "light"));
        // Brings back the capabilities and the signed-out state, so the dark round starts from the
        // same place as the light one.
        offerCapabilities(caps);
        session->setState(SessionState::signedOut());
    }
    // The appearance is shared by the whole process, so the light theme is restored for the tests
    // that follow.
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
}

} // namespace orvane::ORVANE_TEST_FILE
