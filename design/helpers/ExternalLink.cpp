#include "design/helpers/ExternalLink.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "design/page/PageChrome.h"
#include "design/page/SheetOverlay.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

namespace orvane::ExternalLink {

namespace {

Opener& opener() {
    static Opener current = desktopOpener();
    return current;
}

// The openers still running. They belong to no object, so the application's end never kills one:
// a browser that `xdg-open` runs in the foreground would go with it. Those still running when the
// application ends are left to end on their own (the list is never freed, so they stay in it).
QSet<QProcess*>& runningOpeners() {
    static auto* running = new QSet<QProcess*>;
    return *running;
}

bool& quitting() {
    static bool value = false;
    return value;
}

// Once quitting has begun, what a hand-off answers is dropped: no message is made over windows
// that are about to go, or after the application has gone.
bool answersDropped() {
    return quitting() || QCoreApplication::closingDown() || !QCoreApplication::instance();
}

void watchForQuit() {
    static bool watching = false;
    if (watching || !QCoreApplication::instance())
        return;
    watching = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { quitting() = true; });
}

// The application's main window on screen, for a message asked for by no window (a link opened
// from the menu bar or a notification while no window is active).
QWidget* shownMainWindow() {
    if (QWidget* active = QApplication::activeWindow(); qobject_cast<QMainWindow*>(active))
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) && window->isVisible() && !window->isMinimized())
            return window;
    }
    return nullptr;
}

void showUnopened(const QUrl& url, QWidget* parent) {
    // Where the focus was goes back there when the message closes; left to itself, a window
    // whose focused control went meanwhile gives the focus to its first control that takes it:
    // the sidebar, framed.
    const QPointer<QWidget> before(QApplication::focusWidget());
    const QPointer<QWidget> window(parent ? parent->window() : nullptr);
    auto* dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("BrowserDidNotOpen"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("No browser opened"));
    dialog->setAccessibleName(dialog->windowTitle());
    dialog->setMinimumWidth(440);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    if (window) {
        // In a window the sheet has no title bar: the title is the sheet's heading, and the sheet
        // paints its own surface over the dimmed window.
        fillWithToken(dialog, [] { return OrvaneColor::surface(); });
        auto* heading = new TokenLabel(
            dialog->windowTitle(), OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); }, dialog);
        heading->setObjectName(QStringLiteral("Title"));
        heading->setWordWrap(true);
        layout->addWidget(heading);
    }
    auto* text = new QLabel(unopenedMessage(), dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* address = new QLineEdit(url.toString(), dialog);
    address->setObjectName(QStringLiteral("Address"));
    address->setReadOnly(true);
    address->selectAll();
    layout->addWidget(address);
    // Plain buttons, as the window's other questions have (a standard Close carries the style's
    // icon and Copy none); Return in the address field copies it.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), dialog);
    close->setObjectName(QStringLiteral("Close"));
    close->setAutoDefault(false);
    auto* copy = new QPushButton(QStringLiteral("Copy Address"), dialog);
    copy->setObjectName(QStringLiteral("CopyAddress"));
    copy->setDefault(true);
    QObject::connect(copy, &QPushButton::clicked, dialog, [url, copy] {
        QGuiApplication::clipboard()->setText(url.toString());
        copy->setText(QStringLiteral("Copied"));
    });
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(close);
    buttons->addWidget(copy);
    layout->addLayout(buttons);
    QObject::connect(dialog, &QDialog::finished, dialog, [before, window] {
        // A control gone meanwhile (a row rebuilt, say) leaves the focus on the window itself.
        if (before && before->isVisible())
            before->setFocus(Qt::OtherFocusReason);
        else if (window)
            window->setFocus(Qt::OtherFocusReason);
    });
    if (window) {
        // Over the window, as the application's other questions and notices are.
        dialog->adjustSize();
        SheetOverlay::present(dialog, window, SheetOverlay::Placement::centre);
        address->setFocus(Qt::OtherFocusReason);
        return;
    }
    dialog->open();
}

} // namespace

void setOpener(Opener replacement) {
    opener() = replacement ? std::move(replacement) : desktopOpener();
}

Opener programOpener(const QString& program, int patienceMs) {
    return [program, patienceMs](const QUrl& url, std::function<void(bool)> done) {
        auto* process = new QProcess;
        runningOpeners().insert(process);
        const auto release = [process] {
            runningOpeners().remove(process);
            process->deleteLater();
        };
        // The answer is given once: by the program's end, its failure to start, or patience.
        auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
        auto give = [answer](bool opened) {
            if (!*answer)
                return;
            const std::function<void(bool)> done = std::move(*answer);
            *answer = nullptr;
            done(opened);
        };
        QObject::connect(process, &QProcess::finished, process,
                         [give, release](int code, QProcess::ExitStatus status) {
                             give(status == QProcess::NormalExit && code == 0);
                             release();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [give, release](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart)
                                 return; // a crash also ends in `finished`
                             give(false);
                             release();
                         });
        QTimer::singleShot(patienceMs, process, [give] { give(true); });
        process->setProgram(program);
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(QIODevice::NotOpen);
    };
}

Opener desktopOpener() {
    return [](const QUrl& url, std::function<void(bool)> done) {
#if defined(Q_OS_LINUX)
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!xdgOpen.isEmpty()) {
            programOpener(xdgOpen)(url, std::move(done));
            return;
        }
#endif
        done(QDesktopServices::openUrl(url));
    };
}

QString unopenedMessage() {
    return QStringLiteral("Orvane could not open a web browser. Choose a default browser in your desktop's "
                          "settings, or copy this address into a browser yourself.");
}

void applicationQuitting() {
    quitting() = true;
}

void open(const QUrl& url, QWidget* parent) {
    watchForQuit();
    QPointer<QWidget> over(parent);
    const bool hadParent = parent != nullptr;
    opener()(url, [url, over, hadParent](bool opened) {
        if (opened || answersDropped())
            return;
        QWidget* host = over ? over.data() : nullptr;
        if (!host && hadParent)
            host = QApplication::activeWindow();
        if (!host)
            host = shownMainWindow();
        showUnopened(url, host);
    });
}

QIcon icon() {
    return OrvaneSymbols::icon(QStringLiteral("arrow.up.right.square"), OrvaneColor::textSecondary(), 12);
}

void mark(QAbstractButton* button) {
    if (!button)
        return;
    button->setLayoutDirection(Qt::RightToLeft); // the mark after the text, as a link's
    button->setIcon(icon());
    if (button->toolTip().isEmpty())
        button->setToolTip(QStringLiteral("Opens in your browser"));
    button->setProperty("external", true);
}

void mark(QAction* action) {
    if (!action)
        return;
    action->setIcon(icon());
    action->setIconVisibleInMenu(true);
    if (action->toolTip() == action->iconText() || action->toolTip().isEmpty())
        action->setToolTip(action->iconText() + QStringLiteral(" (opens in your browser)"));
    action->setStatusTip(QStringLiteral("Opens in your browser"));
    action->setProperty("external", true);
}

} // namespace orvane::ExternalLink
