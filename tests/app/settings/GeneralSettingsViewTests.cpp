/*
 * Drives the general settings page through its widgets and compares the result with the settings
 * and the services behind it. The fixture replaces the page's server switch with a recorder, so a
 * test sees which server was asked for while the application stays where it was. Tests that need
 * another starting server move the services there before the page is built. The update controls
 * are tested with a scripted updater in place of a real one.
 */
#include "app/settings/GeneralSettingsView.h"
#include "app/shell/AppUpdater.h"
#include "kit/app/Settings.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

class GeneralSettingsViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    // A view whose server switches are recorded instead of run.
    std::unique_ptr<GeneralSettingsView> makeView() {
        auto view = std::make_unique<GeneralSettingsView>(app.get());
        // Replaced before anything can be picked, so no real switch starts. The body never
        // suspends, so the environment is already in switched when the call returns.
        view->switchServer = [this](ServerEnvironment environment) -> QCoro::Task<void> {
            switched.append(environment);
            co_return;
        };
        // A child reports isVisible only once its window is shown, and the tests of the address
        // field rely on that.
        view->show();
        return view;
    }
    // Goes to the services directly and not through a view, so switched stays empty. The assertion
    // leaves only this helper when it fails; the calling test runs on.
    void moveTo(const ServerEnvironment& environment) {
        test::await(app->services()->switchEnvironment(environment));
        ASSERT_EQ(app->services()->environment(), environment);
    }
    QList<ServerEnvironment> switched;
};

} // namespace

TEST_F(GeneralSettingsViewTest, TheAppearancePickerWritesAndFollowsTheSettings) {
    auto view = makeView();
    Settings* settings = app->services()->settings();
    EXPECT_TRUE(view->appearanceButton(OrvaneTheme::system)->isChecked());
    QTest::mouseClick(view->appearanceButton(OrvaneTheme::dark), Qt::LeftButton);
    EXPECT_EQ(settings->appearance(), OrvaneTheme::dark);
    // Changed behind the view's back: the buttons must follow the settings, not just their own
    // clicks.
    settings->setAppearance(OrvaneTheme::light);
    EXPECT_TRUE(view->appearanceButton(OrvaneTheme::light)->isChecked());
    EXPECT_FALSE(view->appearanceButton(OrvaneTheme::dark)->isChecked());

    // The section names the picker once: no row label under it says "Appearance" again.
    auto* section =
        qobject_cast<QGroupBox*>(view->appearanceButton(OrvaneTheme::dark)->parentWidget()->parentWidget());
    // The button sits in a holder, and the holder in the group box. If that nesting changes the
    // cast gives null, and the test stops here before section is used.
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->title(), "Appearance");
    for (const QLabel* label : section->findChildren<QLabel*>())
        EXPECT_NE(label->text(), "Appearance");
    EXPECT_EQ(view->appearanceButton(OrvaneTheme::dark)->parentWidget()->accessibleName(), "Appearance");
}

TEST_F(GeneralSettingsViewTest, OnProductionThereIsNoServerSection) {
    // The hidden section means something only if the fixture starts on production, so that is
    // checked first.
    ASSERT_EQ(app->services()->environment(), ServerEnvironment::production());
    auto view = makeView();
    EXPECT_TRUE(view->serverSection()->isHidden());
}

TEST_F(GeneralSettingsViewTest, PickingCustomShowsTheStoredAddressUntilANamedServerIsPicked) {
    moveTo(ServerEnvironment::staging());
    app->services()->settings()->setCustomServerURL(QUrl("https://old.example.com"));
    auto view = makeView();
    EXPECT_FALSE(view->serverSection()->isHidden());
    EXPECT_EQ(view->serverSelection(), "staging");
    EXPECT_FALSE(view->showsCustomAddress());
    EXPECT_EQ(view->currentLabel()->text(), ServerEnvironment::staging().baseURL.toString());

    // Setting the index from code would not emit activated, which stands for a pick by the person,
    // so the signal is sent by hand with the index of the "custom" entry.
    view->serverPicker()->activated(view->serverPicker()->findData("custom"));
    EXPECT_EQ(view->serverSelection(), "custom");
    EXPECT_TRUE(view->showsCustomAddress());
    EXPECT_TRUE(view->customField()->isVisible());
    EXPECT_EQ(view->customField()->text(), "https://old.example.com");
    // Picking custom only opens the address field; no switch is asked for until an address is
    // applied.
    EXPECT_TRUE(switched.isEmpty());
    EXPECT_EQ(app->services()->environment(), ServerEnvironment::staging());

    // A named server needs no address, so this pick asks for the switch at once. The list holds
    // exactly one entry, which also shows that the custom pick before it added none.
    view->setServerSelection(ServerEnvironment::local().id);
    EXPECT_FALSE(view->showsCustomAddress());
    EXPECT_FALSE(view->customField()->isVisible());
    EXPECT_EQ(switched, (QList<ServerEnvironment>{ServerEnvironment::local()}));
}

TEST_F(GeneralSettingsViewTest, OnlyAddressesASessionMayTravelToAreApplied) {
    moveTo(ServerEnvironment::staging());
    auto view = makeView();
    view->setServerSelection("custom");
    struct Case {
        const char* typed;
        std::optional<QString> id; // none: refused
    };
    // An accepted address becomes "custom:", the host, a colon and the port. A port left out is
    // filled in from the scheme, 443 for https and 80 for http, and a trailing slash is dropped.
    // Plain http passes only for the loopback hosts; an address on the local network is refused
    // like any other.
    const Case cases[] = {
        {"https://orvane.example.com", QString("custom:orvane.example.com:443")},
        {"https://orvane.example.com:8443/", QString("custom:orvane.example.com:8443")},
        {"http://localhost:9000", QString("custom:localhost:9000")},
        {"http://127.0.0.1", QString("custom:127.0.0.1:80")},
        {"http://orvane.example.com", std::nullopt}, // the token would travel in clear
        {"http://192.168.1.5:8080", std::nullopt},
        {"ftp://orvane.example.com", std::nullopt},
        {"localhost:9000", std::nullopt}, // no scheme
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The recorder adds up over the cases; without this the second accepted address would find
        // two entries where one is expected.
        switched.clear();
        view->customField()->setText(c.typed);
        EXPECT_EQ(view->useServerButton()->isEnabled(), c.id.has_value());
        // An empty field is the special case: the button is disabled, but no refusal is shown
        // because nothing wrong was typed yet. The ftp address, by contrast, has no id and is not
        // empty, so a refusal must appear.
        EXPECT_EQ(view->customURLRefusal().isEmpty(), c.id.has_value() || QString(c.typed).isEmpty());
        // Return reaches the view without the button, so a refused address must be stopped on this
        // path as well.
        QTest::keyClick(view->customField(), Qt::Key_Return);
        if (c.id) {
            // Fatal, since the next line reads the first entry and an empty list has none.
            ASSERT_EQ(switched.size(), 1);
            EXPECT_EQ(switched[0].id, *c.id);
        } else {
            EXPECT_TRUE(switched.isEmpty());
        }
    }
}

TEST_F(GeneralSettingsViewTest, OnACustomServerThePickerReadsCustomWithoutAPick) {
    const ServerEnvironment custom = ServerEnvironment::custom(QUrl("https://own.example.com"));
    moveTo(custom);
    auto view = makeView();
    EXPECT_EQ(view->serverSelection(), "custom");
    EXPECT_EQ(view->serverPicker()->currentData().toString(), "custom");
    EXPECT_TRUE(view->showsCustomAddress());
}

TEST_F(GeneralSettingsViewTest, TheDemoWorkspaceKeepsTheServerFixed) {
    moveTo(ServerEnvironment::staging());
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    // The rest proves nothing outside the demo or on production, where the server section is
    // hidden anyway, so both conditions are checked first.
    ASSERT_TRUE(app->services()->isDemo());
    ASSERT_EQ(app->services()->environment(), ServerEnvironment::staging());
    auto view = makeView();
    view->setServerSelection("custom");
    // An address that is accepted outside the demo, so the disabled button below can only be due
    // to the demo and not to a refused address.
    view->customField()->setText("https://orvane.example.com");
    EXPECT_FALSE(view->serverPicker()->isEnabled());
    EXPECT_FALSE(view->customField()->isEnabled());
    EXPECT_FALSE(view->useServerButton()->isEnabled());
    EXPECT_FALSE(view->demoCaption()->isHidden());
    // Called directly, past the disabled widgets: the method has to hold back by itself, not rely
    // on the button being out of reach.
    view->applyCustomURL();
    EXPECT_TRUE(switched.isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Stands in for the platform's updater: it counts the checks asked for and keeps the automatic
// setting in a plain field.
class GeneralSettingsFakeUpdater : public UpdaterController {
public:
    using UpdaterController::UpdaterController;
    void checkForUpdates() override { ++checks; }
    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool value) override { automatic = value; }
    void setCanCheck(bool value) {
        // Stored before the signal goes out, so a listener that asks canCheckForUpdates in
        // response gets the new value.
        canCheck = value;
        Q_EMIT canCheckForUpdatesChanged(value);
    }
    int checks = 0;
    bool canCheck = true;
    bool automatic = true;
};

} // namespace

TEST_F(GeneralSettingsViewTest, UpdateControlsShowOnlyForABuildThatUpdatesItself) {
    auto view = makeView();
    EXPECT_TRUE(view->updatesSection()->isHidden()); // this build has no update feed

    // Filled in by the factory passed to the updater below, so it may be used only after that
    // factory has run.
    GeneralSettingsFakeUpdater* controller = nullptr;
    AppUpdater updater(
        QVariantMap{{"SUFeedURL", "https://updates.example.com/feed.xml"}, {"SUPublicEDKey", "key"}},
        [&](QObject* parent) { return controller = new GeneralSettingsFakeUpdater(parent); });
    // Declared after the updater it points to, so it is destroyed first and never outlives it.
    GeneralSettingsView withUpdates(app.get(), nullptr, &updater);
    EXPECT_FALSE(withUpdates.updatesSection()->isHidden());
    EXPECT_TRUE(withUpdates.automaticChecks()->isChecked());
    // The caption names only the host taken from the feed address, not the whole address.
    EXPECT_TRUE(withUpdates.updatesCaption()->text().contains("Orvane asks updates.example.com about"));
    withUpdates.automaticChecks()->click();
    EXPECT_FALSE(controller->automatic);
    withUpdates.checkNowButton()->click();
    EXPECT_EQ(controller->checks, 1);
    controller->setCanCheck(false);
    // Waits up to a second with the event loop running, so the button may follow the signal late
    // without failing the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !withUpdates.checkNowButton()->isEnabled(); }, 1000));
}

} // namespace orvane::ORVANE_TEST_FILE
