#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "design/helpers/ExternalLink.h"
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

// The external-link mark is not the globe, which at its small size reads as a reload arrow.
TEST(ExternalLinkMark, IsItsOwnPictureNotTheGlobe) {
    const QString mark = OrvaneSymbols::resourcePath(QStringLiteral("arrow.up.right.square"));
    EXPECT_FALSE(mark.isEmpty());
    EXPECT_TRUE(QFile::exists(mark));
    EXPECT_NE(mark, OrvaneSymbols::resourcePath(QStringLiteral("globe")));
}

} // namespace orvane::ORVANE_TEST_FILE
