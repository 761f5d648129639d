// The local agent's page in demo mode, on the application as `--demo` launches it: what it says
// matches what the demo does, nothing spins for ever, and the desktop session is left alone.

#include "app/agent/LeadFormsSection.h"
#include "app/agent/LocalAgentBackgroundSection.h"
#include "app/agent/LocalAgentSettingsView.h"
#include "app/agent/LocalAgentStatusCard.h"
#include "app/shell/MacRouter.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/LoginItem.h"
#include "tests/app/agent/LocalAgentApp.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::await;

namespace {

class DemoAgentPage : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = qgetenv("XDG_CONFIG_HOME");
        m_hadPrevious = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        app.launch.demoMode = true;
        app.make();
        app.app->makeDemoBackend = [] {
            return ServiceAPI(
                DemoBackend::create(&DemoBackend::systemNow, DemoBackend::SeedFiles::onFirstUse));
        };
        app.start();
        ASSERT_TRUE(app.agent->isDemo());
        ASSERT_NE(app.agent->store(), nullptr);
        page = std::make_unique<LocalAgentSettingsView>(app.app.get(), &router);
        page->show();
    }
    void TearDown() override {
        page.reset();
        if (m_hadPrevious)
            qputenv("XDG_CONFIG_HOME", m_previous);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QWidget* named(QWidget* in, const char* name) const {
        QCoreApplication::processEvents();
        return in->findChild<QWidget*>(QString::fromLatin1(name));
    }
    QString text(QWidget* in, const char* name) const {
        auto* label = qobject_cast<QLabel*>(named(in, name));
        return label ? label->text() : QString();
    }

    QTemporaryDir config;
    test::LocalAgentApp app;
    MacRouter router;
    std::unique_ptr<LocalAgentSettingsView> page;

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

} // namespace

// Before connecting the page says what the demo's Connect does; once connected it no longer
// says what connecting will do, and the web listing, which the demo has none of, is never told.
TEST_F(DemoAgentPage, TheConnectionTextsSayWhatTheDemoDoes) {
    EXPECT_TRUE(named(page.get(), "connectHint")->isVisible());
    EXPECT_EQ(text(page.get(), "connectHint"), LocalAgentSettingsView::demoConnectHint);
    EXPECT_FALSE(named(page.get(), "listingHint")->isVisible());

    await(app.agent->connect());
    ASSERT_TRUE(app.agent->store()->isConnected());
    EXPECT_TRUE(app.opened.isEmpty()) << "no browser";
    EXPECT_FALSE(named(page.get(), "connectHint")->isVisible());
    EXPECT_FALSE(named(page.get(), "listingHint")->isVisible());
    // The demo monitors no form, so it never waits for a first check.
    EXPECT_EQ(text(page.get(), "lastCheckedValue"), LocalAgentStatusCard::noFormsCheckedText);
    // Disconnect's question speaks of no browser the demo does not open.
    auto* disconnect = qobject_cast<QPushButton*>(named(page.get(), "disconnect"));
    ASSERT_TRUE(disconnect);
    disconnect->click();
    ASSERT_TRUE(page->disconnectConfirmation());
    EXPECT_EQ(text(page->disconnectConfirmation(), "SheetPromptMessage"),
              LocalAgentSettingsView::demoDisconnectMessage);
    page->disconnectConfirmation()->reject();
}

// The demo reads no lead forms: the section says so at once, with no spinner and no refresh
// that would do nothing.
TEST_F(DemoAgentPage, TheLeadFormsSectionSaysTheDemoHasNone) {
    await(app.agent->connect());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->leadFormsSection() != nullptr; }, 2000));
    LeadFormsSection* forms = page->leadFormsSection();
    app.agent->leadForms()->reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(forms, "state") == LeadFormsSection::demoText; }, 5000));
    EXPECT_FALSE(named(forms, "refresh")->isVisible());
    for (QLabel* label : forms->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text().contains(u"Loading"_s))
            << label->text().toStdString();
}

// Ticking "Open at login" in the demo writes no autostart entry: the control is unavailable
// and says why.
TEST_F(DemoAgentPage, OpenAtLoginLeavesTheDesktopSessionAlone) {
    auto* section = qobject_cast<LocalAgentBackgroundSection*>(page->backgroundSection());
    ASSERT_NE(section, nullptr);
    const QString entry = XdgAutostartEntry::forApplication().filePath();
    ASSERT_TRUE(entry.startsWith(config.path()));
    EXPECT_FALSE(section->openAtLoginToggle()->isEnabled());
    EXPECT_TRUE(section->demoLoginNote()->isVisible());
    EXPECT_EQ(section->demoLoginNote()->text(), LocalAgentBackgroundSection::demoLoginText);
    section->openAtLoginToggle()->click();
    section->setOpensAtLogin(true);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(section->openAtLoginToggle()->isChecked());
}

} // namespace orvane::ORVANE_TEST_FILE
