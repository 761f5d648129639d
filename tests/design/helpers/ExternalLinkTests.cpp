#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "design/helpers/ExternalLink.h"
#include "design/theme/FocusRing.h"
#include "design/theme/OrvaneSymbols.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

// A stand-in for `xdg-open`: writes the arguments it was given, one a line, then ends with
// `status` after `delay` seconds.
QString fakeOpener(const QTemporaryDir& dir, int status, const QString& delay = QStringLiteral("0")) {
    const QString path = dir.filePath(QStringLiteral("opener-%1-%2").arg(status).arg(delay));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"%1\"; done\nsleep %2\n"
                       "exit %3\n")
            .arg(dir.filePath(QStringLiteral("args")), delay)
            .arg(status)
            .toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

QStringList argumentsSeen(const QTemporaryDir& dir) {
    QFile file(dir.filePath(QStringLiteral("args")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// `xdg-open` starts at once even with no browser behind it; only its status says whether the
// address was taken. Each case: the opener's status (or a program that is not there), and
// whether the address was taken.
TEST(ExternalLinkProgram, JudgesTheOpenerByItsStatusWithoutWaitingForIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An address a shell would act on, handed on as one argument.
    const QUrl address(QStringLiteral("https://app.example.com/invoices/a b;$(touch x)/edit"));
    struct Case {
        QString program;
        bool opened;
    };
    const QList<Case> cases{
        {fakeOpener(dir, 0), true},
        {fakeOpener(dir, 3), false}, // xdg-open: no application for the address
        {fakeOpener(dir, 4, QStringLiteral("0.3")), false},
        {dir.filePath(QStringLiteral("missing")), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.program.toStdString());
        QFile::remove(dir.filePath(QStringLiteral("args")));
        std::optional<bool> answer;
        int answers = 0;
        ExternalLink::programOpener(each.program)(address, [&](bool opened) {
            answer = opened;
            ++answers;
        });
        // Never an answer before the program has run: the window keeps going meanwhile.
        EXPECT_FALSE(answer.has_value());
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        EXPECT_EQ(*answer, each.opened);
        if (!each.program.endsWith(QStringLiteral("missing"))) {
            EXPECT_EQ(argumentsSeen(dir), QStringList{address.toString(QUrl::FullyEncoded)});
        }
        // quiet: time for what must not happen
        QTest::qWait(50);
        EXPECT_EQ(answers, 1);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
}

// A browser the opener keeps in the foreground counts as opened once patience runs out; its
// later end says nothing more.
TEST(ExternalLinkProgram, AnOpenerStillRunningAfterPatienceCountsAsOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<bool> answers;
    ExternalLink::programOpener(fakeOpener(dir, 1, QStringLiteral("0.6")), 150)(
        QUrl(QStringLiteral("https://app.example.com/")), [&](bool opened) { answers << opened; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 5000));
    // quiet: time for what must not happen
    QTest::qWait(900);
    EXPECT_EQ(answers, QList<bool>{true});
}

// The whole road: an opener that finds no browser shows the address to copy over the window.
TEST(ExternalLinkProgram, AFailedOpenerShowsTheAddressOverTheWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ExternalLink::setOpener(ExternalLink::programOpener(fakeOpener(dir, 3)));
    QWidget window;
    window.show();
    const QUrl address(QStringLiteral("https://app.example.com/invoices/inv-1/edit"));
    ExternalLink::open(address, &window);
    EXPECT_EQ(window.findChild<QDialog*>(QStringLiteral("BrowserDidNotOpen")), nullptr);
    QDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dialog = window.findChild<QDialog*>(QStringLiteral("BrowserDidNotOpen"))) != nullptr; },
        5000));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("Address"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), address.toString());
    dialog->close();
    ExternalLink::setOpener(nullptr);
}

// Closing the message with Escape puts the focus back where it was once the window is active
// again: on the control that had it, or, when that went meanwhile (its row rebuilt, say), on the
// window itself; never on the window's first control (a sidebar list, framed).
TEST(ExternalLinkProgram, ClosingTheMessagePutsTheFocusBackWhereItWas) {
    FocusRing& ring = FocusRing::install();
    ExternalLink::setOpener([](const QUrl&, std::function<void(bool)> done) { done(false); });
    for (const bool goneMeanwhile : {false, true}) {
        SCOPED_TRACE(goneMeanwhile ? "the control went meanwhile" : "the control is still there");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* sidebar = new QListWidget(&window);
        sidebar->addItems({QStringLiteral("Focus"), QStringLiteral("Inbox")});
        layout->addWidget(sidebar);
        auto* other = new QPushButton(QStringLiteral("Archive"), &window);
        layout->addWidget(other);
        auto* link = new QPushButton(QStringLiteral("Open on the web"), &window);
        layout->addWidget(link);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        link->setFocus(Qt::MouseFocusReason);
        ExternalLink::open(QUrl(QStringLiteral("https://app.example.com/crm-import")), link);
        QPointer<QDialog> dialog = window.findChild<QDialog*>(QStringLiteral("BrowserDidNotOpen"));
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        if (goneMeanwhile)
            link->hide();
        QWidget* inDialog = dialog->focusWidget();
        QTest::keyClick(inDialog ? inDialog : dialog.data(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 2000));
        // The window manager makes the window active again.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 2000));
        EXPECT_FALSE(sidebar->hasFocus());
        EXPECT_NE(ring.target(), sidebar);
        EXPECT_FALSE(other->hasFocus());
        if (goneMeanwhile)
            EXPECT_EQ(QApplication::focusWidget(), &window);
        else
            EXPECT_TRUE(link->hasFocus());
    }
    ExternalLink::setOpener(nullptr);
}

// Quitting while a hand-off runs, in a process of its own whose `xdg-open` is a stand-in that
// takes a while and finds no browser: the process ends cleanly, without a message, and the
// opener (which may be running the browser) is left to end on its own.
TEST(ExternalLinkAtQuit, AHandOffStillRunningEndsNeitherTheProcessBadlyNorTheOpener) {
    const struct {
        const char* name;
        QStringList arguments;
    } cases[] = {{"quit while the opener runs", {}},
                 {"the opener answers once quitting has begun", {QStringLiteral("--while-quitting")}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString started = dir.filePath(QStringLiteral("started"));
        const QString ended = dir.filePath(QStringLiteral("ended"));
        QFile opener(dir.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\n: > \"%1\"\nsleep 1\n: > \"%2\"\nexit 3\n")
                         .arg(started, ended)
                         .toUtf8());
        opener.close();
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"),
                           dir.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("ORVANE_OPENER_STARTED"), started);
        environment.insert(QStringLiteral("ORVANE_OPENER_ENDED"), ended);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/orvane_hand_off_at_quit"),
                      each.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
        EXPECT_TRUE(QFile::exists(started));
        // Not killed with the application: it ends by itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ended); }, 5000));
    }
}

// The external-link mark is not the globe, which at its small size reads as a reload arrow.
TEST(ExternalLinkMark, IsItsOwnPictureNotTheGlobe) {
    const QString mark = OrvaneSymbols::resourcePath(QStringLiteral("arrow.up.right.square"));
    EXPECT_FALSE(mark.isEmpty());
    EXPECT_TRUE(QFile::exists(mark));
    EXPECT_NE(mark, OrvaneSymbols::resourcePath(QStringLiteral("globe")));
}

// A hand-off asked for by no window (the menu bar, a route) says it found no browser inside the
// main window, as a hand-off from a control of that window does, not in a window of its own.
TEST(ExternalLink, AHandOffFromNoWindowShowsItsMessageInTheMainWindow) {
    ExternalLink::setOpener([](const QUrl&, std::function<void(bool)> done) { done(false); });
    QMainWindow main;
    main.resize(640, 480);
    main.show();
    ExternalLink::open(QUrl(QStringLiteral("https://app.example.com/help")));
    QPointer<QDialog> dialog = main.findChild<QDialog*>(QStringLiteral("BrowserDidNotOpen"));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isWindow());
    dialog->reject();
    ExternalLink::setOpener(nullptr);
}

} // namespace orvane::ORVANE_TEST_FILE
