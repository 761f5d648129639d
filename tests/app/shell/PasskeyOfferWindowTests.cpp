// The sign-up flow's model after its sign-in: the application keeps it, the main window shows
// its passkey offer, and it goes once the offer has been answered or never came.

#include "tests/onboarding/OnboardingFixture.h"

#include "app/shell/AppModel.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/SignedInOnboarding.h"
#include "onboarding/views/OnboardingMotion.h"
#include "onboarding/views/PasskeyOfferPresenter.h"
#include "onboarding/views/PasskeyOfferSheet.h"
#include "onboarding/views/SecondaryActionButton.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

class PasskeyOfferWindowTest : public test::OnboardingFixture {
protected:
    void SetUp() override {
        OnboardingFixture::SetUp();
        OnboardingMotion::setReduced(true);
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
        window = std::make_unique<MainWindowView>(app.get());
        window->show();
        offerCapabilities(OnboardingCapabilities{false, false, false, true, {}, {}, {}, {}});
        test::await(
            session->adoptSession(HandoffExchangeResponse{"tok", test::kStart.addDays(1)}, environment));
    }
    void TearDown() override {
        window.reset();
        app.reset();
        OnboardingFixture::TearDown();
    }
    // The flow's model, handed to the application as the sign-in view does.
    QPointer<OnboardingModel> handOver() {
        makeModel();
        QPointer<OnboardingModel> adopted = model.get();
        SignedInOnboarding::of(app.get())->adopt(std::move(model));
        return adopted;
    }

    std::unique_ptr<AppModel> app;
    std::unique_ptr<MainWindowView> window;
};

} // namespace

TEST_F(PasskeyOfferWindowTest, TheOfferShowsOverTheMainWindowAndTheModelGoesAfterIt) {
    QPointer<OnboardingModel> flow = handOver();
    ASSERT_EQ(SignedInOnboarding::of(app.get())->model(), flow.data());
    PasskeyOfferPresenter* presenter = window->passkeyOffer();
    ASSERT_TRUE(presenter);
    EXPECT_EQ(presenter->model(), flow.data());
    EXPECT_FALSE(presenter->sheet());

    flow->finishSignIn(true);
    ASSERT_TRUE(presenter->sheet());
    EXPECT_EQ(presenter->sheet()->parentWidget(), window.get());
    presenter->sheet()->declineButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flow; }, 2000));
    EXPECT_EQ(SignedInOnboarding::of(app.get())->model(), nullptr);
    EXPECT_FALSE(presenter->sheet());
}

TEST_F(PasskeyOfferWindowTest, AFlowThatFinishesWithoutAnOfferIsDropped) {
    QPointer<OnboardingModel> flow = handOver();
    // No passkey can be offered (as on this system): the flow ends at once.
    offerCapabilities(OnboardingCapabilities{});
    flow->finishSignIn(true);
    EXPECT_FALSE(window->passkeyOffer()->sheet());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flow; }, 2000));
    EXPECT_EQ(SignedInOnboarding::of(app.get())->model(), nullptr);
}

} // namespace orvane::ORVANE_TEST_FILE
