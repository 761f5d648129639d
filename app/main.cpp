#include "agent/reply/ReplyGate.h"
#include "api/core/ThreadPlacement.h"
#include "api/core/WorkerPool.h"
#include "app/agent/LocalAgentMenuBar.h"
#include "app/agent/LocalAgentReviewPresenter.h"
#include "app/assistant/AssistantModel.h"
#include "app/launcher/ProgramEntry.h"
#include "app/shell/AppCommands.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppIntents.h"
#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/FirstPaintWatch.h"
#include "app/shell/MainWindowView.h"
#include "design/helpers/ExternalLink.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/platform/DesktopNotifications.h"
#include "kit/platform/QuitSignals.h"
#include "kit/platform/SingleInstance.h"
#include "kit/workspace/DateText.h"

#include <cstdio>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <latch>
#include <optional>
#include <pthread.h>
#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>

namespace {

// `--help` and `--version` are answered before any of the application is made: no window, no
// display, no second look for a running instance. Anything else is the application's to read.
std::optional<int> answerHelpOrVersion(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i) {
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            asked = asked || std::strcmp(argv[i], option) == 0;
    }
    if (!asked)
        return std::nullopt;
    QCoreApplication information(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Orvane: your workspace's issues, projects, clients and invoices, with an assistant."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Start in the demo workspace.")});
    parser.addOption({QStringLiteral("intent"),
                      QStringLiteral("Hand one action to the window: create-issue, open-my-work, ask-orvane, "
                                     "record-meetings or record-email."),
                      QStringLiteral("action")});
    parser.addOption({QStringLiteral("title"), QStringLiteral("The title create-issue starts with."),
                      QStringLiteral("text")});
    parser.addOption({QStringLiteral("question"), QStringLiteral("The question ask-orvane asks."),
                      QStringLiteral("text")});
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("An orvane:// link to open."),
                                 QStringLiteral("[link...]"));
    // The launch options are not listed here; parsing only says whether help or the version was
    // asked for (an option's value may be "-v").
    (void)parser.parse(QCoreApplication::arguments());
    // "-?" is the same question on every platform, and --help-all, listed in the help, gets it
    // with the toolkit's own options after it.
    const bool helpAll = parser.isSet(QStringLiteral("help-all"));
    if (parser.isSet(help) || helpAll || parser.unknownOptionNames().contains(QStringLiteral("?"))) {
        // The program by its name, not the path it was started by.
        const QString path = QCoreApplication::arguments().constFirst();
        QString text = parser.helpText();
        text.replace(QStringLiteral("Usage: ") + path,
                     QStringLiteral("Usage: ") + QFileInfo(path).fileName());
        if (helpAll)
            text += QStringLiteral(
                "\nToolkit options:\n"
                "  -platform <name>             The windowing platform (xcb, wayland, offscreen...).\n"
                "  -display <display>           The X server display to use.\n"
                "  -platformtheme <name>        The platform theme.\n"
                "  -style <style>               The widget style.\n"
                "  -stylesheet <file>           A style sheet for the widgets.\n"
                "  -reverse                     Lays out the window right to left.\n"
                "  -qwindowgeometry <geometry>  The main window's size and place, as WxH+X+Y.\n");
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

// Links handed over on the command line (by the desktop entry's handler, or a second start).
void openLinks(orvane::AppServices* services, const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QUrl url(arguments[i]);
        if (url.scheme() == u"orvane")
            services->handleOpenURL(url);
    }
}

// Reading the desktop's font configuration and font list is the longest single step before the
// first picture. Both are read on a thread of this program's own while the application and the
// window are made, on another CPU than the main thread's (see ThreadPlacement). It starts once the
// program is loaded: while the loader writes the program's pages, each write would also flush the
// translations of a CPU another thread of the process runs on. The first text measured waits for
// whatever is left of it.
class FontsAhead {
public:
    FontsAhead() {
        m_started = orvane::ThreadPlacement::startBesideMainThread(&m_thread, &FontsAhead::run, this);
        if (!m_started)
            m_configured.count_down(); // the main thread reads the fonts when it first needs them
    }
    ~FontsAhead() { finish(); }
    FontsAhead(const FontsAhead&) = delete;
    FontsAhead& operator=(const FontsAhead&) = delete;

    // The font list goes through the application's font database, so only once it is made.
    // `fonts` are those the window draws with, read on this thread as they stand now.
    void readFontList(QList<QFont> fonts) {
        m_fonts = std::move(fonts);
        m_listFonts = true;
        release();
    }
    // Waits for the font configuration. Text measured meanwhile would read it a second time on
    // the measuring thread; the font list is read under Qt's font lock, which text waits for.
    void waitForConfiguration() { m_configured.wait(); }
    // Waits for the thread; before the application goes, once the font list was asked for.
    void finish() {
        release();
        if (m_started) {
            pthread_join(m_thread, nullptr);
            m_started = false;
        }
    }

private:
    static void* run(void* self) {
        static_cast<FontsAhead*>(self)->read();
        return nullptr;
    }

    void read() {
        FcInit();
        m_configured.count_down();
        m_go.wait();
        if (!m_listFonts)
            return;
        // Font engines are kept per thread, and the window's first text waits under Qt's font
        // lock for whatever this thread still holds it for: the list, then the fallback families
        // of the window's fonts, which are worked out once for every thread (a sort of all the
        // system's fonts, about a millisecond each).
        (void)QFontDatabase::families();
        for (const QFont& font : m_fonts)
            (void)QFontMetrics(font).height();
    }

    void release() {
        if (!m_released) {
            m_released = true;
            m_go.count_down();
        }
    }

    std::latch m_go{1};
    std::latch m_configured{1};
    QList<QFont> m_fonts;
    bool m_listFonts = false;
    bool m_released = false;
    bool m_started = false;
    pthread_t m_thread{};
};

} // namespace

int orvane_main(int argc, char** argv) {
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv)) {
        std::fflush(stdout);
        return *answered;
    }
    orvane::ThreadPlacement::noteMainThreadCpu();
    FontsAhead fonts;
    // The program's own options are read before the toolkit's: on X11 Qt would take "--title".
    const QStringList ownOptions = orvane::AppIntents::takeOwnOptions(argc, argv);
    QApplication application(argc, argv);
    // Work still on the workers once the window and the model have gone ends before the
    // application and the program's own tables do: a worker still reading a table that the
    // program's exit had torn down crashed it.
    const auto workersDone = qScopeGuard([] { orvane::WorkerPool::instance()->waitForDone(); });
    const QStringList programArguments = orvane::AppIntents::programArguments(ownOptions);
    orvane::WorkerPool::leaveGlobalPoolToPainting();
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setOrganizationName(QStringLiteral("orvane.app"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("app.orvane.Orvane"));
    // One window per person: a second start (an orvane:// link, say) hands its arguments to
    // the running instance and ends.
    orvane::SingleInstance instance;
    switch (instance.claimOrForward(programArguments)) {
    case orvane::SingleInstance::Claim::primary:
        break;
    case orvane::SingleInstance::Claim::forwarded:
        return 0;
    case orvane::SingleInstance::Claim::notDelivered:
        std::fprintf(stderr, "orvane: %s\n", qPrintable(instance.forwardError()));
        return 1;
    }
    // Qt's menu bar and its accessibility bridge join the session bus as the window is made, and
    // wait on this thread for the bus's handshake (for the bus itself to be started where the
    // session has none): it is begun now on a worker, beside the making of the window.
    (void)QtConcurrent::run(orvane::WorkerPool::instance(), [] { (void)QDBusConnection::sessionBus(); });
    fonts.readFontList({QApplication::font(), QFontDatabase::systemFont(QFontDatabase::FixedFont)});
    const auto fontsDone = qScopeGuard([&fonts] { fonts.finish(); });
    // The symbols the rows and buttons draw are parsed meanwhile on a worker thread, and the
    // locale's day formats made (the Focus page's header writes the day).
    orvane::OrvaneSymbols::parseAhead();
    (void)QtConcurrent::run(orvane::WorkerPool::instance(), [] { orvane::DateText::prepare(); });

    // What the first picture of the window does not need waits until it is painted.
    orvane::AfterFirstPaint::hold();
    // Long lists come later; start-up's many short-lived blocks keep glibc's quicker road.
    orvane::AfterFirstPaint::run(&application, [] { orvane::WorkerPool::coalesceFreesWhereTheyHappen(); });
    // The reply gate's words (ICU's unit names among them) are made on a worker once the window
    // is up: the first inquiry's judgement would otherwise make them on this thread.
    orvane::AfterFirstPaint::run(&application, [] { orvane::ReplyGate::prepareAhead(); });

    // Listening for notification taps before any window, so the tap that started us is kept
    // (the session bus itself is joined after the first picture, or at the first post).
    orvane::FreedesktopNotifications notifications;
    orvane::AppDelegate delegate(&notifications);
    delegate.install();
    // A signal to end (the session's at log-out, a terminal's) quits as File › Quit does.
    orvane::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &orvane::QuitSignals::quitRequested, &delegate,
                     [&delegate] { delegate.requestQuit(); });

    // An action asked for on the command line (the desktop entry's actions) waits for the
    // window; what is left over are launch options and links.
    const QStringList arguments = orvane::AppIntents::perform(programArguments);
    const orvane::LaunchOptions launch = orvane::LaunchOptions::fromProcess(arguments);
    orvane::AppModel app(launch);
    app.makeDemoBackend = [&application] {
        // The demo's files wait for their first use; the floor plan they need is drawn on a
        // worker thread once the window is up.
        orvane::AfterFirstPaint::run(&application, [] {
            (void)QtConcurrent::run(orvane::WorkerPool::instance(),
                                    [] { orvane::DemoData::kitchenLayoutPNG(); });
        });
        return orvane::ServiceAPI(orvane::DemoBackend::create(&orvane::DemoBackend::systemNow,
                                                              orvane::DemoBackend::SeedFiles::onFirstUse));
    };
    // The look is built from the design tokens before the first window appears, and follows the
    // appearance setting while the application runs.
    orvane::OrvaneAppearance::instance().setTheme(app.settings()->appearance());
    QObject::connect(app.settings(), &orvane::Settings::changed, &app, [&app](const QString& key) {
        if (key == u"appearance")
            orvane::OrvaneAppearance::instance().setTheme(app.settings()->appearance());
    });

    orvane::MainWindowView window(&app, orvane::defaultShellParts());
    orvane::FirstPaintWatch firstPaint(&window);
    if (launch.exitAfterContentPaint)
        firstPaint.exitAfterContentPaint();
    else if (launch.exitAfterFirstPaint)
        firstPaint.exitAfterUsablePaint();
    // One orderly quit for File › Quit and the tray panel's Quit Orvane.
    app.quit = [&delegate] { delegate.requestQuit(); };
    orvane::AppCommands commands(&app);
    commands.quit = app.quit;
    app.openMainWindow = [&window] {
        // Back from minimised; a maximised or full-screen window stays so.
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    };
    // The local agent's tray icon, while the agent is connected here and the desktop has a tray.
    orvane::LocalAgentMenuBar trayIcon(app);
    // While the icon is there, or with no icon while the agent is asked to keep listening and is
    // connected, closing the window leaves the agent listening behind it (a second launch brings
    // the window back). Once that has ended for good with no window open, the application quits.
    // A rebind (a sign-out, say) can end it for a moment: look again a little later.
    QObject::connect(&trayIcon, &orvane::LocalAgentMenuBar::keepsRunningChanged, &delegate,
                     [&delegate, &window, &trayIcon](bool keeps) {
                         delegate.setKeepsRunningWithoutWindows(keeps);
                         if (keeps)
                             return;
                         QTimer::singleShot(2000, &delegate, [&delegate, &window, &trayIcon] {
                             if (!trayIcon.keepsRunningWithoutWindows() && !window.isVisible())
                                 delegate.requestQuit();
                         });
                     });
    delegate.setKeepsRunningWithoutWindows(trayIcon.keepsRunningWithoutWindows());
    // The draft review sheet over the window, whenever the agent's approvals model holds a draft.
    new orvane::LocalAgentReviewPresenter(app, &window);
    delegate.setOnNotificationTap(
        [&app](const orvane::LocalAgentNotificationTap& tap) { app.handleLocalAgentTap(tap); });
    delegate.flushPendingTaps();
    // Quitting waits until the chat shown is saved. A browser hand-off still running is left to
    // end on its own, unanswered.
    delegate.setPrepareToQuit([&app]() -> QCoro::Task<void> {
        orvane::ExternalLink::applicationQuitting();
        co_await app.assistant()->history()->saveBeforeQuit();
    });
    openLinks(app.services(), arguments);
    QObject::connect(&instance, &orvane::SingleInstance::argumentsReceived, &window,
                     [&window, &app](const QStringList& received) {
                         // An action brings the window up itself when it is hidden.
                         openLinks(app.services(), orvane::AppIntents::perform(received));
                         window.show();
                         window.raise();
                         window.activateWindow();
                     });
    // What is left of reading the font configuration is waited for here, where nothing else is
    // left to do; the window's first text then waits only for whatever is left of the font list.
    fonts.waitForConfiguration();
    app.start();
    // The menu bar asks the session bus whether the desktop shows menus itself, and waits for the
    // bus's handshake: made after the window's page, the handshake begun above has had that time.
    commands.populate(window.menuBar());
    // Shown last, with what the window is made of in place; its first picture waits for the page.
    firstPaint.showWhenReady();
    return QApplication::exec();
}
